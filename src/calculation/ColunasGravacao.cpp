#include "ColunasGravacao.h"
#include "core/Horas.h"
#include <QHash>
#include <array>

namespace calculo {

namespace {

struct Catalogo {
    std::array<QString, kQtdColunas> nomes;
    std::array<std::int64_t ResultadosDia::*, kQtdResultados> atuais{};
    std::array<std::int64_t OriginaisDia::*, kQtdResultados> originais{};  // nullptr: no twin
    std::array<std::vector<Coluna>, 6> grupos;
    std::array<bool, kQtdResultados> contagens{};

    Catalogo() {
        int i = 0;
#define TAVRINO_CAMPO(nome, contagem)                                   \
    nomes[i] = QStringLiteral(#nome);                                   \
    nomes[kDeslocamentoOriginal + i] = QStringLiteral(#nome "_O");      \
    contagens[i] = contagem;                                            \
    atuais[i++] = &ResultadosDia::nome;
        TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
        nomes[ColObservacoes] = QStringLiteral("Observacoes");
        nomes[ColJustificativa] = QStringLiteral("Justificativa");
        nomes[ColObservacoes_O] = QStringLiteral("Observacoes_O");

        QHash<QString, std::int64_t OriginaisDia::*> twins;
#define TAVRINO_CAMPO(nome, contagem) twins.insert(QStringLiteral(#nome), &OriginaisDia::nome);
        TAVRINO_ORIGINAIS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
        for (int c = 0; c < kQtdResultados; ++c) {
            originais[c] = twins.value(nomes[c], nullptr);
            grupos[int(grupoDe(Coluna(c)))].push_back(Coluna(c));
        }
    }

    // The row holds each group's columns together, from its first column to the next group's.
    static Grupo grupoDe(Coluna c) {
        if (c < ColHorasExtras) return Grupo::HT;
        if (c < ColAdicNoturno) return Grupo::HE;
        if (c < ColFaltas) return Grupo::AN;
        if (c < ColDSR) return Grupo::FA;
        if (c < ColAtrasos) return Grupo::DS;
        return Grupo::AT;
    }
};

const Catalogo& catalogo() {
    static const Catalogo c;
    return c;
}

} // namespace

QString NomeColuna(Coluna c) { return catalogo().nomes[c]; }

Grupo GrupoColuna(Coluna atual) { return Catalogo::grupoDe(atual); }

const std::vector<Coluna>& ColunasGrupo(Grupo g) { return catalogo().grupos[int(g)]; }

bool TemOriginal(Coluna atual) { return catalogo().originais[atual] != nullptr; }

std::int64_t& Valor(LinhaApontamento& l, Coluna c) {
    const Catalogo& k = catalogo();
    if (EhOriginal(c)) return l.original.*k.originais[c - kDeslocamentoOriginal];
    return l.atual.*k.atuais[c];
}

std::int64_t Valor(const LinhaApontamento& l, Coluna c) {
    return Valor(const_cast<LinhaApontamento&>(l), c);
}

std::int64_t Valor(const ResultadosDia& r, Coluna atual) { return r.*catalogo().atuais[atual]; }

bool EhContagem(Coluna c) {
    return catalogo().contagens[EhOriginal(c) ? c - kDeslocamentoOriginal : c];
}

std::int64_t CentavosArmazenados(const LinhaApontamento& l, Coluna c) {
    const std::int64_t v = Valor(l, c);
    return EhContagem(c) ? v : Horas::deMinutos(v).centavos();
}

bool GrupoMarcado(const OpcoesExecucao& op, Grupo g) {
    if (op.modo == QLatin1String("1")) return true;
    switch (g) {
    case Grupo::HT: return op.calculaHT;
    case Grupo::HE: return op.calculaHE;
    case Grupo::AN: return op.calculaAN;
    case Grupo::FA: return op.calculaFA;
    case Grupo::DS: return op.calculaDS;
    case Grupo::AT: return op.calculaAT;
    }
    return false;
}

bool TodosGruposMarcados(const OpcoesExecucao& op) {
    for (Grupo g : kGrupos)
        if (!GrupoMarcado(op, g)) return false;
    return true;
}

std::vector<Coluna> ColunasGravadas(const OpcoesExecucao& op) {
    const bool original = op.modo == QLatin1String("4");
    std::vector<Coluna> r;
    for (Grupo g : kGrupos) {
        if (!GrupoMarcado(op, g)) continue;
        for (Coluna c : ColunasGrupo(g)) {
            if (!original) r.push_back(c);
            else if (TemOriginal(c) && c != ColHorasExtrasAbonadas && c != ColAdicNoturnoAbonados)
                r.push_back(Original(c));
        }
    }
    if (op.modo == QLatin1String("1")) return r;
    if (!GrupoMarcado(op, Grupo::FA)) {
        r.push_back(original ? Original(ColFaltas) : ColFaltas);
        r.push_back(original ? Original(ColFaltasEmHoras) : ColFaltasEmHoras);
    }
    r.push_back(original ? ColObservacoes_O : ColObservacoes);
    if (!original && TodosGruposMarcados(op)) r.push_back(ColJustificativa);
    return r;
}

} // namespace calculo
