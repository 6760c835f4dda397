#include "LancaAbonos.h"
#include "RegrasAbono.h"
#include "core/Auditoria.h"
#include <algorithm>
#include <map>
#include <tuple>

namespace calculo {
namespace {

constexpr int kTamanhoObservacoes = 30;

using ChaveMovimento = std::tuple<int, int, QDate>;  // company, employee, date

// The last Sequencia of each employee and date, kept up to date as the run posts.
class Sequencias {
public:
    explicit Sequencias(const QVector<MovimentoBancoHoras>& banco) {
        for (const MovimentoBancoHoras& m : banco) {
            int& s = m_ultima[{m.CodigoEmpresa, m.CodigoEmpregado, m.Data}];
            s = std::max(s, m.Sequencia.trimmed().toInt());
        }
    }
    QString proxima(const Apontamento& dia) {
        const int s = ++m_ultima[{dia.CodigoEmpresa, dia.CodigoEmpregado, dia.DataApontamento}];
        return QStringLiteral("%1").arg(s, 6, 10, QLatin1Char('0'));
    }

private:
    std::map<ChaveMovimento, int> m_ultima;
};

// The occurrence rules, in the order the run applies them to a day.
struct Regra {
    const char* codigo;
    EfeitoAbono (*aplica)(ResultadosDia&, const QString&, std::int64_t);
};
constexpr Regra kRegras[] = {
    {"HE", AbonaHorasExtras}, {"AN", AbonaAdicNoturno}, {"FA", AbonaFaltas},
    {"AT", AbonaAtrasos},     {"DS", AbonaDSR},
};

} // namespace

void LegendaAbonos(Execucao* execucao, const QString& modo, const QString& texto) {
    if (!execucao)
        return;
    const bool modoImportacao = modo == QLatin1String("1") || modo == QLatin1String("5");
    execucao->legenda(modoImportacao ? PainelExecucao::Progresso : PainelExecucao::Aguarde, texto);
}

ResultadoAbonos LancaAbonos(const QVector<LancamentoJustificativa>& lancamentos,
                            const OpcoesExecucao& opcoes,
                            const QVector<EmpregadoExecucao>& empregados,
                            QVector<Apontamento>& dias, const QVector<qsizetype>& calculados,
                            QVector<MovimentoBancoHoras>& banco,
                            Execucao* execucao, RelatorioExecucao& relatorio) {
    ResultadoAbonos r;
    r.primeiroMovimento = banco.size();

    struct Selecionado {
        const LancamentoJustificativa* l;
        DiasLancamento dias;
    };
    QVector<Selecionado> selecao;
    for (const LancamentoJustificativa& l : lancamentos) {
        if (l.CodigoEmpresa != opcoes.empresa)
            continue;
        if (const auto d = DiasNoPeriodo(l, opcoes.dataInicial, opcoes.dataFinal))
            selecao.push_back({&l, *d});
    }
    if (selecao.isEmpty())
        return r;
    r.aplicado = true;
    std::stable_sort(selecao.begin(), selecao.end(), [](const Selecionado& a, const Selecionado& b) {
        const QString da = a.l->DataApontamento.trimmed(), db = b.l->DataApontamento.trimmed();
        return da != db ? da < db : a.l->CodigoEmpregado < b.l->CodigoEmpregado;
    });

    // The written rows in the order each entry visits them: employee, then date.
    QVector<qsizetype> ordem = calculados;
    std::stable_sort(ordem.begin(), ordem.end(), [&dias](qsizetype a, qsizetype b) {
        const Apontamento &x = dias[a], &y = dias[b];
        return x.CodigoEmpregado != y.CodigoEmpregado ? x.CodigoEmpregado < y.CodigoEmpregado
                                                      : x.DataApontamento < y.DataApontamento;
    });
    EstruturasEmpregados estruturas;
    for (const EmpregadoExecucao& e : empregados)
        estruturas.insert(e.CodigoEmpregado, e.EstruturaOrganizacional);
    Sequencias sequencias(banco);
    QVector<bool> alterado(dias.size(), false);
    const int empregadoEscolhido = opcoes.empregado.value_or(0);

    for (const Selecionado& s : selecao) {
        const LancamentoJustificativa& l = *s.l;
        if (!PassaFiltrosLancamento(l, opcoes))
            continue;
        for (const qsizetype i : ordem) {
            Apontamento& dia = dias[i];
            if (dia.DataApontamento < s.dias.inicio || dia.DataApontamento > s.dias.fim)
                continue;
            if (empregadoEscolhido > 0 && dia.CodigoEmpregado != empregadoEscolhido)
                continue;
            if (!PassaFiltrosDia(l, dia, opcoes, estruturas))
                continue;
            LegendaAbonos(execucao, opcoes.modo,
                          QStringLiteral("Lançando Abono do Empregado: ") +
                              QString::number(dia.CodigoEmpregado));
            bool mudou = false;
            for (const Regra& regra : kRegras) {
                if (!l.Ocorrencia.contains(QLatin1String(regra.codigo)))
                    continue;
                const EfeitoAbono efeito = regra.aplica(dia.atual, l.Tipo, l.HorasAbonadas);
                mudou = mudou || efeito.alterou;
                if (!efeito.postagem)
                    continue;
                MovimentoBancoHoras m;
                m.CodigoEmpresa = dia.CodigoEmpresa;
                m.CodigoEmpregado = dia.CodigoEmpregado;
                m.Data = dia.DataApontamento;
                m.Sequencia = sequencias.proxima(dia);
                m.Historico = efeito.postagem->Historico;
                m.HorasCredito = efeito.postagem->HorasCredito;
                m.HorasDebito = efeito.postagem->HorasDebito;
                m.Tipo = QStringLiteral("J");
                banco.push_back(m);
            }
            if (mudou) {
                dia.Observacoes = l.Obs.left(kTamanhoObservacoes);
                dia.Justificativa = l.CodigoJustificativa;
                alterado[i] = true;
            }
        }
    }

    for (qsizetype i = 0; i < alterado.size(); ++i)
        if (alterado[i])
            r.diasAlterados.push_back(i);
    const ParteChave quem = opcoes.empregado
                                ? ParteChave(QString::number(*opcoes.empregado) + QStringLiteral("-J"))
                                : ParteChave("TODOS-J");
    relatorio.auditoria.push_back(
        {AcaoImportacao, ChaveLog({opcoes.empresa, opcoes.dataInicial, opcoes.dataFinal, quem})});
    return r;
}

} // namespace calculo
