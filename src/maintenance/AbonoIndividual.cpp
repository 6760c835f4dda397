#include "AbonoIndividual.h"
#include "calculation/GravacaoResultados.h"
#include "calculation/excuses/LancaAbonos.h"
#include "calculation/excuses/RegrasAbono.h"
#include "core/Auditoria.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <limits>
#include <vector>

namespace manutencao {
namespace {

using namespace calculo;

using Regra = EfeitoAbono (*)(ResultadosDia&, const QString&, std::int64_t);

Regra RegraDe(const QString& ocorrencia) {
    if (ocorrencia == QLatin1String("HE")) return AbonaHorasExtras;
    if (ocorrencia == QLatin1String("AN")) return AbonaAdicNoturno;
    if (ocorrencia == QLatin1String("FA")) return AbonaFaltas;
    if (ocorrencia == QLatin1String("AT")) return AbonaAtrasos;
    if (ocorrencia == QLatin1String("DS")) return AbonaDSR;
    return nullptr;
}

// "Sim", or "Desc. DSR:" alone, excuses an occurrence; anything else only notes the day.
bool Feriado(const Apontamento& a) { return a.Feriado.trimmed() == QLatin1String("S"); }

bool Abona(const PedidoAbono& p) { return p.sim || p.ocorrencia == QLatin1String("DS"); }

std::optional<std::int64_t> ParDeDigitos(const QString& par) {
    const QString s = par.trimmed();
    if (s.isEmpty()) return 0;
    for (const QChar ch : s)
        if (!ch.isDigit()) return std::nullopt;
    return s.toLongLong();
}

// Where the entry sends the hours, as the collective window's entry says it: compensated with
// "Compensação" and not "Transf.p/B.Horas" (the night premium has no compensation), else as the
// entry's type says (the bank for "H").
QString DestinoDoPedido(const PedidoAbono& p, const QString& ocorrencia) {
    return p.compensacao && !p.transfereBH && ocorrencia != QLatin1String("AN") ? QStringLiteral("C")
                                                                              : QStringLiteral("A");
}

// The minutes an excuse moved out of its occurrence: what its excused, compensated and bank
// hours grew by.
std::int64_t Movidos(const ResultadosDia& antes, const ResultadosDia& depois, const QString& ocorrencia) {
    using Coluna = std::int64_t ResultadosDia::*;
    std::vector<Coluna> colunas;
    if (ocorrencia == QLatin1String("HE"))
        colunas = {&ResultadosDia::HorasExtrasAbonadas, &ResultadosDia::HorasExtrasCompensado,
                   &ResultadosDia::HorasExtrasBH};
    else if (ocorrencia == QLatin1String("AN"))
        colunas = {&ResultadosDia::AdicNoturnoAbonados};
    else if (ocorrencia == QLatin1String("FA"))
        colunas = {&ResultadosDia::FaltasEmHorasAbonadas, &ResultadosDia::AtrasosCompensado, &ResultadosDia::FaltasBH};
    else if (ocorrencia == QLatin1String("AT"))
        colunas = {&ResultadosDia::AtrasosAbonados, &ResultadosDia::AtrasosCompensado, &ResultadosDia::AtrasosBH};
    else if (ocorrencia == QLatin1String("DS"))
        colunas = {&ResultadosDia::DSREmHorasAbonado, &ResultadosDia::AtrasosCompensado, &ResultadosDia::DSRBH};
    std::int64_t r = 0;
    for (const Coluna k : colunas) r += depois.*k - antes.*k;
    return std::max<std::int64_t>(r, 0);
}

OrigemAbono* OrigemDe(const ContextoAbono& c, const QDate& dia, const QString& ocorrencia, const QString& tipo,
                      const QString& destino) {
    if (!c.origens) return nullptr;
    for (OrigemAbono& o : *c.origens)
        if (o.dia == dia && o.ocorrencia == ocorrencia && o.tipo == tipo && o.destino == destino) return &o;
    return nullptr;
}

// One occurrence excused on the day: false when an excuse by hours of nothing stores nothing.
// `origem` receives the origin of the entry the excuse went to, when the caller keeps them.
bool AplicaOcorrencia(Apontamento& dia, const QString& ocorrencia, bool integral, const PedidoAbono& p,
                      QVector<LancamentoJustificativa>& lancamentos, const ContextoAbono& c,
                      AbonoConfirmado& r, OrigemAbono*& origem) {
    const std::int64_t minutos =
        integral ? HorasPendentes(dia.atual, ocorrencia) : MinutosAbono(p.horas).value_or(0);
    if (!integral && minutos <= 0) return false;
    QString tipo = integral ? QStringLiteral("I") : QStringLiteral("P");
    if (ocorrencia == QLatin1String("AN")) {
        if (!integral && !p.parcial) tipo = QStringLiteral("H");
    } else if (p.transfereBH) {
        tipo = QStringLiteral("H");
    }
    const QString destino = DestinoDoPedido(p, ocorrencia);
    const QString ymd = text::ymd(p.dia);
    const ResultadosDia antes = dia.atual;
    origem = OrigemDe(c, p.dia, ocorrencia, tipo, destino);
    // An amount by hours added to the entry this copy made of the same occurrence, type and
    // destination, on a day nothing else has changed since: the entry's amount and this one
    // applied once to the day as it stood before it, as a recalculation applies the entry (the
    // segments depend on it). Otherwise the excuse is an entry of its own, applied after the
    // day's earlier ones, as every later run applies them.
    const qsizetype k = origem ? origem->lancamento : -1;
    const bool junta = origem && tipo != QLatin1String("I") && origem->depois == dia.atual && k >= 0 &&
                       k < lancamentos.size() && lancamentos[k].CodigoEmpregado == c.empregado &&
                       lancamentos[k].DataApontamento == ymd && lancamentos[k].Ocorrencia == ocorrencia &&
                       lancamentos[k].Tipo == tipo && lancamentos[k].Destino == destino;
    LancamentoJustificativa l;
    if (junta) {
        l = lancamentos[k];
        dia.atual = origem->antes;
    } else {
        l.CodigoEmpresa = c.empresa;
        l.CodigoEmpregado = c.empregado;
        l.DataApontamento = l.DataFinal = ymd;
        l.Ocorrencia = ocorrencia;
        l.Tipo = tipo;
        l.Destino = destino;
        l.Estado = QStringLiteral(" ");
        l.EstruturaOrganizacional = QStringLiteral("T");
        l.EntradaInicio = QStringLiteral("00:00");
        l.EntradaFim = QStringLiteral("23:59");
    }
    const ResultadosDia base = dia.atual;
    l.HorasAbonadas = (junta ? l.HorasAbonadas : 0) + minutos;
    calculo::AplicaOcorrencias(dia.atual, l);
    // The entry keeps what it moved, which is what it moves again after a recalculation.
    l.HorasAbonadas = Movidos(base, dia.atual, ocorrencia);
    // An entry with a code gives the day its remark and code, as the excuse run gives them
    // again; one without leaves them as they stand.
    l.Obs = text::trimRight(p.observacao.left(kTamanhoObservacao));
    l.CodigoJustificativa = CodigoJustificativa(p.justificativa);
    if (l.CodigoJustificativa > 0) {
        dia.Observacoes = ObservacaoDoDia(dia, l.Obs);
        dia.Justificativa = l.CodigoJustificativa;
    }
    qsizetype i = k;
    r.juntou = junta;
    if (junta) {
        lancamentos[i] = l;
    } else {
        i = lancamentos.size();
        lancamentos.push_back(l);
        if (origem) {
            origem->antes = antes;
            origem->lancamento = i;
        } else if (c.origens) {
            c.origens->push_back({p.dia, ocorrencia, tipo, destino, i, antes, {}});
            origem = &c.origens->back();
        }
    }
    if (!r.lancamentos.contains(i)) r.lancamentos.push_back(i);
    r.auditoria.push_back({AcaoProcessamento,
                           ChaveLog({c.empresa, c.empregado, p.dia.toString(QStringLiteral("dd/MM/yyyy"))})});
    return true;
}

} // namespace

QVector<qsizetype> DecideSemana(QVector<Apontamento>& dias, QVector<Apontamento>& vizinhos, const QDate& dia,
                               const calculo::RegraEmpregado& regra, QVector<qsizetype>* vizinhosAlterados,
                               const std::set<QDate>& descanso) {
    const auto [domingo, sabado] = Semana(dia);
    // The week's rows in date order, each with its place: >= 0 in `dias`, else -1 - its
    // place in `vizinhos`.
    std::vector<std::pair<Apontamento*, qsizetype>> linhas;
    for (qsizetype i = 0; i < dias.size(); ++i)
        if (dias[i].DataApontamento >= domingo && dias[i].DataApontamento <= sabado) linhas.push_back({&dias[i], i});
    for (qsizetype i = 0; i < vizinhos.size(); ++i)
        if (vizinhos[i].DataApontamento >= domingo && vizinhos[i].DataApontamento <= sabado)
            linhas.push_back({&vizinhos[i], -1 - i});
    std::sort(linhas.begin(), linhas.end(),
              [](const auto& a, const auto& b) { return a.first->DataApontamento < b.first->DataApontamento; });
    DiasEmpregado semana;
    for (const auto& l : linhas) {
        semana.dias.push_back({*l.first});
        // The entry about to be applied is the latest.
        if (descanso.count(l.first->DataApontamento)) semana.dias.back().lancamentoDSR = std::numeric_limits<int>::max();
    }
    OpcoesExecucao o;
    o.modo = QStringLiteral("2");
    GravacaoResultados g(o, Variante{});
    g.decideCorrecao(semana, dia, regra.regra, Decimal4{regra.BaseMensalHoras * 100});
    QVector<qsizetype> alterados;
    for (size_t k = 0; k < linhas.size(); ++k) {
        Apontamento& a = *linhas[k].first;
        if (semana.dias[k].linha.atual == a.atual) continue;
        a.atual = semana.dias[k].linha.atual;
        if (linhas[k].second >= 0)
            alterados.push_back(linhas[k].second);
        else if (vizinhosAlterados)
            vizinhosAlterados->push_back(-1 - linhas[k].second);
    }
    return alterados;
}

std::optional<std::int64_t> MinutosAbono(const QString& horas) {
    const QString t = horas.leftJustified(5, QLatin1Char(' '));
    const auto h = ParDeDigitos(t.mid(0, 2)), m = ParDeDigitos(t.mid(3, 2));
    if (t.size() > 5 || !h || !m || *h > 23 || *m > 59) return std::nullopt;
    return *h * 60 + *m;
}

int CodigoJustificativa(const QString& texto) {
    const QString t = texto.trimmed();
    return InteiroInicial(t.size() < 5 ? t : texto.left(4), Brancos::Iniciais);
}

std::int64_t Pendente(const ResultadosDia& d, const QString& ocorrencia) {
    if (ocorrencia == QLatin1String("HE")) return d.HorasExtras;
    if (ocorrencia == QLatin1String("AN")) return d.AdicNoturno;
    if (ocorrencia == QLatin1String("FA")) return d.Faltas;
    if (ocorrencia == QLatin1String("AT")) return d.Atrasos;
    if (ocorrencia == QLatin1String("DS")) return d.DSR;
    return 0;
}

std::int64_t HorasPendentes(const ResultadosDia& d, const QString& ocorrencia) {
    if (ocorrencia == QLatin1String("FA")) return d.FaltasEmHoras;
    if (ocorrencia == QLatin1String("DS")) return d.DSREmHoras;
    return Pendente(d, ocorrencia);
}

QString VerificaAbono(const PedidoAbono& p, const Apontamento* dia, const ContextoAbono& c) {
    if (Abona(p)) {
        if (!RegraDe(p.ocorrencia) || !dia || Pendente(dia->atual, p.ocorrencia) <= 0)
            return kMensagemMarqueItem;
        if (!p.integral && !MinutosAbono(p.horas)) return kMensagemHorasAbonarInvalido;
    }
    const int codigo = CodigoJustificativa(p.justificativa);
    if (codigo > 0 && c.justificativas.isEmpty()) return kMensagemNenhumaJustificativa;
    if (codigo > 0 && !c.justificativas.contains(codigo)) return kMensagemJustificativaNaoCadastrada;
    return {};
}

AbonoConfirmado ConfirmaAbono(QVector<Apontamento>& dias, QVector<LancamentoJustificativa>& lancamentos,
                              const ContextoAbono& c, const PedidoAbono& p) {
    AbonoConfirmado r;
    const auto achado = std::find_if(dias.begin(), dias.end(),
                                     [&](const Apontamento& a) { return a.DataApontamento == p.dia; });
    Apontamento* dia = achado == dias.end() ? nullptr : &*achado;
    r.mensagem = VerificaAbono(p, dia, c);
    if (!r.mensagem.isEmpty() || !dia) return r;
    const qsizetype indice = achado - dias.begin();
    const Apontamento antes = *dia;

    if (!Abona(p)) {
        if (!p.justificativa.trimmed().isEmpty()) dia->Justificativa = CodigoJustificativa(p.justificativa);
        if (!p.observacao.trimmed().isEmpty())
            dia->Observacoes = ObservacaoDoDia(*dia, p.observacao);
    } else {
        OrigemAbono* origem = nullptr;
        if (AplicaOcorrencia(*dia, p.ocorrencia, p.integral, p, lancamentos, c, r, origem) &&
            p.ocorrencia != QLatin1String("DS") && c.regra) {
            // The calculation decides the week after every excuse but the paid rest's.
            // The bank columns as the excuse left them (`dia` points into `dias`: no copy of it
            // is kept that a change would detach).
            QVector<ResultadosDia> lidos;
            for (const Apontamento& a : std::as_const(dias)) lidos.push_back(a.atual);
            QVector<Apontamento> vizinhos = c.vizinhos;
            QVector<qsizetype> fora;
            r.semanaDecidida = true;
            const auto foraDoBanco = [&r](const Apontamento& agora, const ResultadosDia& antes) {
                const QDate d = agora.DataApontamento;
                if (agora.atual.DSRBH < antes.DSRBH) r.semDSRNoBanco.push_back(d);
                if (agora.atual.FaltasBH == 0 && antes.FaltasBH > 0)
                    r.feriadosForaDoBanco.push_back({d, QStringLiteral("FALTA")});
                if (agora.atual.AtrasosBH == 0 && antes.AtrasosBH > 0)
                    r.feriadosForaDoBanco.push_back({d, QStringLiteral("ATRASOS")});
            };
            for (const qsizetype i : DecideSemana(dias, vizinhos, p.dia, *c.regra, &fora)) {
                if (i != indice) r.semana.push_back(i);
                foraDoBanco(dias[i], lidos[i]);
                // Another holiday of the week whose charge, and its excuse, the decision took
                // away holds no entry's code, as a calculation leaves it.
                if (i != indice && Feriado(dias[i]) && calculo::Excusou({}, lidos[i]) &&
                    !calculo::Excusou({}, dias[i].atual))
                    dias[i].Justificativa = 0;
            }
            for (const qsizetype i : fora) {
                foraDoBanco(vizinhos[i], c.vizinhos[i].atual);
                if (Feriado(vizinhos[i]) && calculo::Excusou({}, c.vizinhos[i].atual) &&
                    !calculo::Excusou({}, vizinhos[i].atual))
                    vizinhos[i].Justificativa = 0;
                r.vizinhos.push_back(vizinhos[i]);
            }
        }
        // A holiday whose charge's excuse the week's decision withdrew was not excused: it keeps
        // its code and text.
        if (Feriado(*dia) && !calculo::Excusou(antes.atual, dia->atual)) {
            dia->Justificativa = antes.Justificativa;
            dia->Observacoes = antes.Observacoes;
        }
        if (origem) origem->depois = dia->atual;
    }
    if (!(*dia == antes)) r.dia = indice;
    for (PostagemAbono m : PostagensAbono(antes.atual, dia->atual)) {
        MovimentoBancoHoras b;
        b.CodigoEmpresa = dia->CodigoEmpresa;
        b.CodigoEmpregado = dia->CodigoEmpregado;
        b.Data = dia->DataApontamento;
        b.Historico = m.Historico;
        b.HorasCredito = m.HorasCredito;
        b.HorasDebito = m.HorasDebito;
        b.Tipo = QStringLiteral("J");
        r.movimentos.push_back(b);
    }
    return r;
}

AbonoConfirmado ConfirmaAbono(db::Connection& c, CopiaTrabalho& copia, const ContextoAbono& ctx,
                              const PedidoAbono& p) {
    ContextoAbono semana = ctx;
    if (!semana.regra) semana.regra = calculo::CarregaRegraEmpregado(c, copia.chave().empresa, copia.chave().empregado);
    if (semana.vizinhos.isEmpty()) semana.vizinhos = copia.vizinhos();
    AbonoConfirmado r = ConfirmaAbono(copia.dias(), copia.lancamentos(), semana, p);
    if (!r.alterou()) return r;
    // The rows around the period whose charge the week's decision moved, and the week it read:
    // the save refuses it if another workstation has changed that week meanwhile.
    for (const Apontamento& v : r.vizinhos)
        for (Apontamento& a : copia.vizinhos())
            if (a.DataApontamento == v.DataApontamento) a = v;
    if (r.semanaDecidida) copia.leuSemana(p.dia);
    QVector<MovimentoBancoHoras>& movimentos = copia.movimentos();
    for (const MovimentoBancoHoras& m : r.movimentos) {
        // A joined entry's movement is the one it posted when it was made (nothing has changed
        // the day since): a recalculation posts the entry's whole amount once.
        qsizetype feito = r.juntou ? movimentos.size() - 1 : -1;
        for (; feito >= 0; --feito) {
            const MovimentoBancoHoras& x = movimentos[feito];
            if (x.Data == m.Data && x.Tipo.trimmed() == QLatin1String("J") &&
                x.Historico.trimmed() == m.Historico.trimmed())
                break;
        }
        if (feito < 0) {
            movimentos.push_back(m);
            continue;
        }
        movimentos[feito].HorasCredito += m.HorasCredito;
        movimentos[feito].HorasDebito += m.HorasDebito;
    }
    copia.movimentos().removeIf([&r](const MovimentoBancoHoras& m) {
        if (m.Tipo.trimmed() != QLatin1String("J")) return false;
        const QString h = m.Historico.trimmed();
        return (h == QLatin1String("DSR") && r.semDSRNoBanco.contains(m.Data)) ||
               r.feriadosForaDoBanco.contains({m.Data, h});
    });
    try {
        copia.grava(c);
    } catch (...) {
        copia.descarta();
        throw;
    }
    return r;
}

std::int64_t SaldoBancoHoras(const QVector<MovimentoBancoHoras>& movimentos) {
    std::int64_t saldo = 0;
    for (const MovimentoBancoHoras& m : movimentos) saldo += m.HorasCredito - m.HorasDebito;
    return saldo;
}

QVector<PostagemAbono> PostagensAbono(const ResultadosDia& lido, const ResultadosDia& novo) {
    struct Banco {
        std::int64_t ResultadosDia::*coluna;
        const char* historico;
        bool credito;
    };
    static constexpr Banco kBancos[] = {{&ResultadosDia::HorasExtrasBH, "HORAS EXTRAS", true},
                                        {&ResultadosDia::FaltasBH, "FALTA", false},
                                        {&ResultadosDia::AtrasosBH, "ATRASOS", false},
                                        {&ResultadosDia::DSRBH, "DSR", false}};
    QVector<PostagemAbono> r;
    for (const Banco& b : kBancos) {
        const std::int64_t aumento = novo.*b.coluna - lido.*b.coluna;
        if (aumento <= 0) continue;
        r.push_back({QString::fromLatin1(b.historico), b.credito ? aumento : 0, b.credito ? 0 : aumento});
    }
    return r;
}

} // namespace manutencao
