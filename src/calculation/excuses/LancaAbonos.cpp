#include "LancaAbonos.h"
#include "RegrasAbono.h"
#include "core/Auditoria.h"
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace calculo {
namespace {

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

// Entries of older databases carry no order: an employee's entries of one first day go to the
// bank first, then whole, then in part.
int OrdemTipo(const QString& tipo) {
    const QString t = tipo.trimmed();
    if (t == QLatin1String("H"))
        return 0;
    if (t == QLatin1String("I"))
        return 1;
    if (t == QLatin1String("P"))
        return 2;
    return 3;
}

} // namespace

DestinoAbono DestinoDoLancamento(const LancamentoJustificativa& l) {
    using P = DestinoAbono::Para;
    const QString d = l.Destino.trimmed();
    return {d == QLatin1String("B") ? P::Banco : d == QLatin1String("C") ? P::Compensacao : P::PorTipo};
}

namespace {

// Whether occurrence `k` (two letters) of the entry's is one of the pass's: looked for in
// place, as every day the entry reaches asks it of each occurrence.
bool DoPasso(const QString& ocorrencia, const char* k, PassoAbonos passo) {
    const bool dsr = qstrcmp(k, "DS") == 0;
    if (passo != PassoAbonos::Todos && (passo == PassoAbonos::SoDSR) != dsr)
        return false;
    const QChar* u = ocorrencia.constData();
    for (qsizetype i = 0; i + 1 < ocorrencia.size(); ++i)
        if (u[i] == QLatin1Char(k[0]) && u[i + 1] == QLatin1Char(k[1]))
            return true;
    return false;
}

} // namespace

QString OcorrenciasDoPasso(const QString& ocorrencia, PassoAbonos passo) {
    QString r;
    for (const char* k : {"HE", "AN", "FA", "AT", "DS"})
        if (DoPasso(ocorrencia, k, passo))
            r += QLatin1String(k);
    return r;
}

EfeitoLancamento AplicaOcorrencias(ResultadosDia& d, const LancamentoJustificativa& l, PassoAbonos passo) {
    EfeitoLancamento r;
    const auto junta = [&r](const EfeitoAbono& e) {
        r.alterou = r.alterou || e.alterou;
        if (e.postagem)
            r.postagens.push_back(*e.postagem);
    };
    // Asked of the entry itself: every day of a collective excuse comes here, twice.
    const auto tem = [&](const char* k) { return DoPasso(l.Ocorrencia, k, passo); };
    const DestinoAbono destino = DestinoDoLancamento(l);
    if (tem("HE"))
        junta(AbonaHorasExtras(d, l.Tipo, l.HorasAbonadas, destino));
    if (tem("AN"))
        junta(AbonaAdicNoturno(d, l.Tipo, l.HorasAbonadas));
    if (tem("FA"))
        junta(AbonaFaltas(d, l.Tipo, l.HorasAbonadas, destino));
    if (tem("AT"))
        junta(AbonaAtrasos(d, l.Tipo, l.HorasAbonadas, destino));
    if (tem("DS"))
        junta(AbonaDSR(d, l.Tipo, l.HorasAbonadas, destino));
    return r;
}

void LegendaAbonos(Execucao* execucao, const QString& modo, const QString& texto) {
    if (!execucao)
        return;
    const bool modoImportacao = modo == QLatin1String("1") || modo == QLatin1String("5");
    execucao->legenda(modoImportacao ? PainelExecucao::Progresso : PainelExecucao::Aguarde, texto);
}

AplicacaoAbonos::AplicacaoAbonos(const QVector<LancamentoJustificativa>& lancamentos,
                                 const OpcoesExecucao& opcoes,
                                 const QVector<EmpregadoExecucao>& empregados)
    : m_opcoes(opcoes) {
    for (const LancamentoJustificativa& l : lancamentos) {
        if (l.CodigoEmpresa != opcoes.empresa)
            continue;
        if (const auto d = DiasNoPeriodo(l, opcoes.dataInicial, opcoes.dataFinal))
            m_selecao.push_back({&l, *d});
    }
    if (m_selecao.empty())
        return;
    // Each day sees its entries in the order they were made, each applying what it moved when
    // it was made; those of older databases, made before any numbered one, come first.
    std::stable_sort(m_selecao.begin(), m_selecao.end(), [](const Selecionado& a, const Selecionado& b) {
        const bool na = a.l->Ordem > 0, nb = b.l->Ordem > 0;
        if (na != nb)
            return nb;
        if (na)
            return a.l->Ordem < b.l->Ordem;
        const QString da = a.l->DataApontamento.trimmed(), db = b.l->DataApontamento.trimmed();
        if (da != db)
            return da < db;
        if (a.l->CodigoEmpregado != b.l->CodigoEmpregado)
            return a.l->CodigoEmpregado < b.l->CodigoEmpregado;
        return OrdemTipo(a.l->Tipo) < OrdemTipo(b.l->Tipo);
    });
    for (qsizetype i = 0; i < qsizetype(m_selecao.size()); ++i) {
        const LancamentoJustificativa& l = *m_selecao[size_t(i)].l;
        if (!PassaFiltrosLancamento(l, opcoes))
            continue;
        if (l.CodigoEmpregado > 0)
            m_doEmpregado[l.CodigoEmpregado].push_back(i);
        else
            m_deTodos.push_back(i);
    }
    for (const EmpregadoExecucao& e : empregados)
        m_estruturas.insert(e.CodigoEmpregado, e.EstruturaOrganizacional);
}

std::vector<const AplicacaoAbonos::Selecionado*> AplicacaoAbonos::entradas(int empregado) const {
    std::vector<qsizetype> indices = m_deTodos;
    if (empregado > 0) {
        const auto it = m_doEmpregado.constFind(empregado);
        if (it != m_doEmpregado.constEnd()) {
            const std::size_t meio = indices.size();
            indices.insert(indices.end(), it->cbegin(), it->cend());
            std::inplace_merge(indices.begin(), indices.begin() + qsizetype(meio), indices.end());
        }
    } else {
        for (const auto& v : m_doEmpregado)
            indices.insert(indices.end(), v.cbegin(), v.cend());
        std::sort(indices.begin(), indices.end());
    }
    std::vector<const Selecionado*> r;
    r.reserve(indices.size());
    for (const qsizetype i : indices)
        r.push_back(&m_selecao[size_t(i)]);
    return r;
}

QVector<qsizetype> AplicacaoAbonos::aplica(QVector<Apontamento>& dias,
                                           const QVector<qsizetype>& calculados,
                                           QVector<MovimentoBancoHoras>& banco,
                                           Execucao* execucao, PassoAbonos passo,
                                           AlcanceAbonos* alcance) const {
    std::vector<Apontamento*> linhas;
    linhas.reserve(size_t(dias.size()));
    for (Apontamento& d : dias)
        linhas.push_back(&d);
    return aplica(linhas, calculados, banco, execucao, passo, alcance);
}

QVector<qsizetype> AplicacaoAbonos::aplica(std::span<Apontamento* const> dias,
                                           const QVector<qsizetype>& calculados,
                                           QVector<MovimentoBancoHoras>& banco,
                                           Execucao* execucao, PassoAbonos passo,
                                           AlcanceAbonos* alcance, const SemanaDecidida& semanaDecidida) const {
    QVector<qsizetype> alterados;
    if (m_selecao.empty() || calculados.isEmpty())
        return alterados;
    const OpcoesExecucao& opcoes = m_opcoes;

    // The written rows in the order each entry visits them: employee, then date.
    QVector<qsizetype> ordem = calculados;
    std::stable_sort(ordem.begin(), ordem.end(), [&dias](qsizetype a, qsizetype b) {
        const Apontamento &x = *dias[size_t(a)], &y = *dias[size_t(b)];
        return x.CodigoEmpregado != y.CodigoEmpregado ? x.CodigoEmpregado < y.CodigoEmpregado
                                                      : x.DataApontamento < y.DataApontamento;
    });
    // One employee's rows see only the entries that may reach that employee.
    const int primeiro = dias[size_t(ordem.front())]->CodigoEmpregado;
    const bool umEmpregado = dias[size_t(ordem.back())]->CodigoEmpregado == primeiro;
    Sequencias sequencias(banco);
    QVector<bool> alterado(qsizetype(dias.size()), false);
    const int empregadoEscolhido = opcoes.empregado.value_or(0);
    // The rows are those the calculation wrote: in mode "2" a day excused before the run is
    // not among them. The code an earlier entry of this run gives a day passes it over for no
    // later entry, so that each entry of the day applies again as it did when it was made.
    OpcoesExecucao filtroDias = opcoes;
    filtroDias.importaSemHorario = true;

    for (const Selecionado* s : entradas(umEmpregado ? primeiro : 0)) {
        const LancamentoJustificativa& l = *s->l;
        // Only the occurrences of the pass.
        const QString ocorrencias = OcorrenciasDoPasso(l.Ocorrencia, passo);
        const bool vezDoDescanso = passo == PassoAbonos::SemDSR && semanaDecidida && alcance &&
                                   l.Ocorrencia.contains(QLatin1String("DS"));
        if (ocorrencias.isEmpty() && !vezDoDescanso)
            continue;
        const bool faltas = semanaDecidida && ocorrencias.contains(QLatin1String("FA"));
        // The rows the entry reaches in this pass.
        const auto alcanca = [&](const Apontamento& dia, PassoAbonos p) {
            if (dia.DataApontamento < s->dias.inicio || dia.DataApontamento > s->dias.fim)
                return false;
            if (empregadoEscolhido > 0 && dia.CodigoEmpregado != empregadoEscolhido)
                return false;
            const bool alcancado = p == PassoAbonos::SoDSR && alcance && alcance->dias.contains({&l, &dia});
            return alcancado || PassaFiltrosDia(l, dia, filtroDias, m_estruturas);
        };
        const bool naVez = passo == PassoAbonos::SoDSR && alcance && alcance->naVez;
        // The lost holidays the week no longer lost when the entry was made, before it reached
        // any of its days (a window decides the week after the whole entry).
        // And those it lost with no charge on their row yet (the week's charge stands on a day
        // this run passed over or did not calculate, so that only the week's decision after the
        // entries charges them): the entry finds the charge the window found.
        std::set<const Apontamento*> naoPerdidos;
        std::map<const Apontamento*, ResultadosDia> perdidos;
        if (faltas)
            for (const qsizetype i : ordem) {
                const Apontamento& dia = *dias[size_t(i)];
                if (dia.Feriado.trimmed() != QLatin1String("S") || dia.DiaSemana == QLatin1String("Dom") ||
                    !alcanca(dia, passo))
                    continue;
                const ResultadosDia& r = dia.atual;
                if (r.Faltas > 0) {
                    if (semanaDecidida(dia, {}).Faltas <= 0) naoPerdidos.insert(&dia);
                } else if (r.FaltasEmHoras <= 0 && r.FaltasAbonadas <= 0 && r.FaltasEmHorasAbonadas <= 0 &&
                           r.FaltasBH <= 0 && r.AtrasosCompensado <= 0) {
                    const ResultadosDia decidido = semanaDecidida(dia, {});
                    if (decidido.Faltas > 0) perdidos.emplace(&dia, decidido);
                }
            }
        for (const qsizetype i : ordem) {
            Apontamento& dia = *dias[size_t(i)];
            if (ocorrencias.isEmpty() || !alcanca(dia, passo))
                continue;
            if (naVez) {
                const auto it = alcance->restoNaVez.find(&dia);
                if (it == alcance->restoNaVez.end() || std::find(it->second.cbegin(), it->second.cend(), &l) ==
                                                           it->second.cend())
                    continue;
            }
            if (passo == PassoAbonos::SemDSR && alcance)
                alcance->dias.insert({&l, &dia});
            LegendaAbonos(execucao, opcoes.modo,
                          QStringLiteral("Lançando Abono do Empregado: ") +
                              QString::number(dia.CodigoEmpregado));
            if (naoPerdidos.count(&dia))
                continue;
            if (const auto it = perdidos.find(&dia); it != perdidos.end()) {
                dia.atual.Faltas = it->second.Faltas;
                dia.atual.FaltasEmHoras = it->second.FaltasEmHoras;
            }
            EfeitoLancamento efeito;
            if (!naVez || !alcance->retirados.count({&dia, &l})) efeito = AplicaOcorrencias(dia.atual, l, passo);
            // The rest the entry found at its turn and a later decision took away.
            efeito.alterou = efeito.alterou || naVez;
            for (const PostagemAbono& p : efeito.postagens) {
                MovimentoBancoHoras m;
                m.CodigoEmpresa = dia.CodigoEmpresa;
                m.CodigoEmpregado = dia.CodigoEmpregado;
                m.Data = dia.DataApontamento;
                m.Sequencia = sequencias.proxima(dia);
                m.Historico = p.Historico;
                m.HorasCredito = p.HorasCredito;
                m.HorasDebito = p.HorasDebito;
                m.Tipo = QStringLiteral("J");
                banco.push_back(m);
            }
            if (efeito.alterou) {
                // The last entry, in the order made, that carries a code gives the day its code
                // and remark; an entry without one leaves them as they stand.
                const std::ptrdiff_t vez = s - m_selecao.data();
                bool poe = l.CodigoJustificativa > 0;
                if (poe && alcance) {
                    const auto [it, novo] = alcance->codigoDe.try_emplace(&dia, vez);
                    poe = novo || it->second < vez;
                    if (poe) it->second = vez;
                }
                if (poe) {
                    dia.Observacoes = ObservacaoDoDia(dia, l.Obs);
                    dia.Justificativa = l.CodigoJustificativa;
                }
                alterado[i] = true;
            }
        }
        // The rows whose rest an earlier entry excused and that no longer carry the week's
        // charge once this entry is applied: that excuse is withdrawn for good.
        const auto retira = [&] {
            if (!semanaDecidida || !alcance || passo != PassoAbonos::SemDSR || alcance->restoNaVez.empty())
                return;
            // Each week by its Sunday.
            const auto domingo = [](const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); };
            std::set<std::pair<int, QDate>> semanas;
            for (const qsizetype i : ordem)
                if (alcanca(*dias[size_t(i)], passo))
                    semanas.insert({dias[size_t(i)]->CodigoEmpregado, domingo(dias[size_t(i)]->DataApontamento)});
            for (const auto& [dia, entradasDoDia] : alcance->restoNaVez) {
                if (entradasDoDia.empty() ||
                    !semanas.count({dia->CodigoEmpregado, domingo(dia->DataApontamento)}))
                    continue;
                if (semanaDecidida(*dia, {}).DSR > 0) continue;
                for (const LancamentoJustificativa* a : entradasDoDia) alcance->retirados.insert({dia, a});
            }
        };
        // The paid rest's turn: each row it reaches seen as the window saw it, the week decided
        // and the rest's earlier entries applied.
        if (!vezDoDescanso) {
            retira();
            continue;
        }
        alcance->naVez = true;
        alcance->daVez = &l;
        std::set<const Apontamento*> doDescanso;
        for (const qsizetype i : ordem)
            if (alcanca(*dias[size_t(i)], PassoAbonos::SoDSR)) doDescanso.insert(dias[size_t(i)]);
        for (const qsizetype i : ordem) {
            Apontamento& dia = *dias[size_t(i)];
            if (!doDescanso.count(&dia))
                continue;
            std::vector<const LancamentoJustificativa*>& antes = alcance->restoNaVez[&dia];
            ResultadosDia r = semanaDecidida(dia, doDescanso);
            for (const LancamentoJustificativa* a : antes)
                if (!alcance->retirados.count({&dia, a})) AplicaOcorrencias(r, *a, PassoAbonos::SoDSR);
            if (AplicaOcorrencias(r, l, PassoAbonos::SoDSR).alterou)
                antes.push_back(&l);
        }
        alcance->daVez = nullptr;
        retira();
    }

    for (qsizetype i = 0; i < alterado.size(); ++i)
        if (alterado[i])
            alterados.push_back(i);
    return alterados;
}

void AplicacaoAbonos::registra(RelatorioExecucao& relatorio) const {
    if (!aplicado())
        return;
    const OpcoesExecucao& opcoes = m_opcoes;
    const ParteChave quem = opcoes.empregado
                                ? ParteChave(QString::number(*opcoes.empregado) + QStringLiteral("-J"))
                                : ParteChave("TODOS-J");
    relatorio.auditoria.push_back(
        {AcaoImportacao, ChaveLog({opcoes.empresa, opcoes.dataInicial, opcoes.dataFinal, quem})});
}

ResultadoAbonos LancaAbonos(const QVector<LancamentoJustificativa>& lancamentos,
                            const OpcoesExecucao& opcoes,
                            const QVector<EmpregadoExecucao>& empregados,
                            QVector<Apontamento>& dias, const QVector<qsizetype>& calculados,
                            QVector<MovimentoBancoHoras>& banco,
                            Execucao* execucao,
                            RelatorioExecucao& relatorio) {
    ResultadoAbonos r;
    r.primeiroMovimento = banco.size();
    const AplicacaoAbonos aplicacao(lancamentos, opcoes, empregados);
    if (!aplicacao.aplicado())
        return r;
    r.aplicado = true;
    r.diasAlterados = aplicacao.aplica(dias, calculados, banco, execucao);
    aplicacao.registra(relatorio);
    return r;
}

} // namespace calculo
