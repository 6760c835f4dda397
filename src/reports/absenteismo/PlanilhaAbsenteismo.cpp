/*
 * Turns a finished absenteeism count into tab-joined text: LinhasPlanilha builds a row per
 * measure, and ImprimePlanilha puts the period and the node codes above them and sends it all to
 * the output. Both walk c.nos in order and skip nodes by the same vazia() test, which keeps each
 * code above its own figures. A change to the test or the order in one has to be made in the
 * other.
 */
#include "PlanilhaAbsenteismo.h"
#include "core/Numeros.h"
#include "reports/SaidaRelatorio.h"
#include <functional>

namespace absenteismo {

namespace {

const QChar kTab = QLatin1Char('\t');

QString Dias(std::int64_t v, const QString& mascara = QStringLiteral("######")) {
    return FormataNumero(QVariant(qlonglong(v)), mascara);
}

// Days lost (absent and excused) over the days to be worked, in percent; blanks with nothing
// to be worked.
QString Percentual(const Quantidades& q) {
    const QString mascara = QStringLiteral("###.###");
    if (q.diasARealizar == 0)
        return QString(mascara.size(), QLatin1Char(' '));
    // The casts keep the fraction: 3 days absent and 1 excused out of 200 give 4 / 200 * 100 = 2,
    // where a whole-number division would give 0.
    return FormataNumero(QVariant(double(q.diasFaltas + q.diasAbonados) / double(q.diasARealizar) * 100.0),
                         mascara);
}

// Derived, not counted: 22 days due, 1 extra, 2 excused, 1 absent and 5 of holiday, with no leave,
// give 22 + 1 - 2 - 1 - 5 = 15.
std::int64_t Realizados(const Quantidades& q) {
    return q.diasARealizar + q.diasHoraExtraFerias - q.diasAbonados - q.diasFaltas - q.diasFerias -
           q.diasAfastamento;
}

} // namespace

QStringList LinhasPlanilha(const Contagem& c) {
    struct Linha {
        const char* rotulo;
        std::function<QString(const Quantidades&)> celula;
    };
    const Linha linhas[] = {
        {"Colaboradores ", [](const Quantidades& q) { return Dias(q.empregados, QStringLiteral("#####")); }},
        {"Dias a Realizar ", [](const Quantidades& q) { return Dias(q.diasARealizar); }},
        {"Dias Abonados ", [](const Quantidades& q) { return Dias(q.diasAbonados); }},
        {"Dias Perdidos ", [](const Quantidades& q) { return Dias(q.diasFaltas); }},
        {"Dias HoraExtra/Dias Desc.Ferias ", [](const Quantidades& q) { return Dias(q.diasHoraExtraFerias); }},
        {"Dias de Ferias ", [](const Quantidades& q) { return Dias(q.diasFerias); }},
        {"Dias Afastamento ", [](const Quantidades& q) { return Dias(q.diasAfastamento); }},
        {"Dias Realizados ", [](const Quantidades& q) { return Dias(Realizados(q)); }},
        {"Percentual ", Percentual},
    };
    QStringList saida;
    for (const Linha& l : linhas) {
        QString texto = QString::fromLatin1(l.rotulo);
        for (const NoAbsenteismo& no : c.nos)
            if (!no.q.vazia())
                texto += kTab + l.celula(no.q);
        // Added outside the vazia() test, so the row keeps its last column even when no node has a
        // figure.
        saida << texto + kTab + l.celula(c.total);
    }
    return saida;
}

bool ImprimePlanilha(relatorios::SaidaRelatorio& saida, const Contagem& c, const QDate& dataInicial,
                     const QDate& dataFinal) {
    QString cabecalho = QStringLiteral("PERIODO: ") + dataInicial.toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral(" A ") + dataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    for (const NoAbsenteismo& no : c.nos)
        if (!no.q.vazia())
            cabecalho += kTab + no.codigo;
    if (!saida.linha(cabecalho + kTab + QStringLiteral("TOTAL")) || !saida.linhaEmBranco())
        return false;
    for (const QString& l : LinhasPlanilha(c))
        if (!saida.linha(l))
            return false;
    return !saida.falhou();
}

} // namespace absenteismo
