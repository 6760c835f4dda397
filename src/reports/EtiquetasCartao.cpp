/*
 * Turns one employee's totals into a six-line label, pairs labels into rows of two, and gives what
 * is needed to put them out. The model's text is first mapped to an enum, which then decides
 * between sheet geometry and plain text through a Paginador. The functions share no state; they
 * agree only on the order of a label's six lines and on its width.
 */
#include "EtiquetasCartao.h"
#include "core/Numeros.h"
#include "platform/text/Text.h"

namespace relatorios {

namespace {
QString F(const Horas& h) { return FormataNumero(h, QStringLiteral("###.##")); }
} // namespace

Etiqueta MontaEtiqueta(const FigurasEtiqueta& f) {
    // The order is relied on by LinhasTextoEtiquetas: entries 0 to 3 are the figures, 4 the
    // dashes, 5 the name.
    return {{QStringLiteral("   T O T A I S   __Descontos___"),
             QStringLiteral("__Rendimentos__  Faltas :") + F(f.faltas),
             QStringLiteral("H.Extras:") + F(f.horasExtras) + QStringLiteral("  Atrasos:") +
                 F(f.atrasos),
             QStringLiteral("Adic.Not:") + F(f.adicNoturno) + QStringLiteral("  DSR's  :") + F(f.dsr),
             QString(kLarguraEtiqueta, QLatin1Char('-')),
             text::cut(f.nomeEmpregado, kLarguraEtiqueta)}};
}

std::vector<LinhaEtiquetas> PareiaEtiquetas(const std::vector<Etiqueta>& etiquetas) {
    // Rounds up: five labels give three rows, and label 4 goes to the left of row 2.
    std::vector<LinhaEtiquetas> linhas((etiquetas.size() + 1) / 2);
    if (linhas.empty()) linhas.resize(1);
    for (size_t i = 0; i < etiquetas.size(); ++i)
        (i % 2 ? linhas[i / 2].direita : linhas[i / 2].esquerda) = etiquetas[i];
    return linhas;
}

// The match is exact, and ModeloDuasColunas in ExecucaoConsole.cpp repeats the four texts, so
// change both together.
ModeloEtiqueta ModeloDoTexto(const QString& texto) {
    if (texto == QLatin1String("0) 8099F (46,56 X 77,79)")) return ModeloEtiqueta::Folha8099F;
    if (texto == QLatin1String("1) LASER (A4)")) return ModeloEtiqueta::Laser;
    if (texto == QLatin1String("2) 6083 (50,8 X 101,6)")) return ModeloEtiqueta::Folha6083;
    if (texto == QLatin1String("8) FANTREL")) return ModeloEtiqueta::Fantrel;
    return ModeloEtiqueta::Outro;
}

bool ModeloEmPares(ModeloEtiqueta m) { return m != ModeloEtiqueta::Outro; }

std::optional<GeometriaEtiquetas> GeometriaDoModelo(ModeloEtiqueta m) {
    // Whole millimetres at 56.7 twips; the 8099F band is the sheet's label pitch.
    switch (m) {
    // Margins are top, bottom, left, right: 18, 44, 19 and 1 mm; 2640 / 56.7 gives the 46.56 mm
    // pitch.
    case ModeloEtiqueta::Folha8099F: return GeometriaEtiquetas{1020.6, 2494.8, 1077.3, 56.7, 2640, true};
    case ModeloEtiqueta::Laser: return GeometriaEtiquetas{567, 793.8, 1077.3, 56.7, 3120, false};
    case ModeloEtiqueta::Folha6083: return GeometriaEtiquetas{567, 1927.8, 1077.3, 56.7, 2894, true};
    default: return std::nullopt;
    }
}

QStringList LinhasTextoEtiquetas(const LinhaEtiquetas& l) {
    auto linha = [&](int i) {
        // The right label starts after 9 + 31 + 10 = 50 columns.
        return QString(9, QLatin1Char(' ')) +
               text::padCut(l.esquerda.linhas[static_cast<size_t>(i)], kLarguraEtiqueta) +
               QString(10, QLatin1Char(' ')) +
               text::padCut(l.direita.linhas[static_cast<size_t>(i)], kLarguraEtiqueta);
    };
    QStringList t;
    for (int i = 0; i < 4; ++i) t << linha(i);
    t << QString() << QString() << QString();
    t << linha(4) << linha(5);
    for (int i = 0; i < 4; ++i) t << QString();
    return t;
}

bool ImprimeEtiquetasTexto(Paginador& pag, const std::vector<LinhaEtiquetas>& linhas) {
    // Set before the loop because reserva may begin a page.
    pag.defineCabecalho([](int) { return QStringList(4, QString()); });
    pag.defineFechamento({});
    for (const LinhaEtiquetas& l : linhas)
        if (!pag.reserva(12) || !pag.escreveSemTeste(LinhasTextoEtiquetas(l))) return false;
    return true;
}

} // namespace relatorios
