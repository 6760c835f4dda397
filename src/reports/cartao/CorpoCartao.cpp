/*
 * Prints one employee's part of a time-card or hours-bank run, with the results left in the shared
 * context. A card run first tests the entry window, then prints and totals the days inside the
 * contract, then splits the overtime into bands, and last prints the totals block or hands over to
 * the summary. That order matters: the totals block and the summary read what the earlier steps
 * put in the context. The hours-bank body only builds its options and passes the employee's
 * movements on. ColunasLidas must name each column these steps read, so a new figure on the card
 * needs an entry there too.
 */
#include "CorpoCartao.h"
#include "EscritaCartao.h"
#include "ExtratoBancoHoras.h"
#include "ResumoCartao.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/EmpregadosPeriodo.h"
#include "core/Relogio.h"
#include "platform/db/Connection.h"
#include "reports/SaidaConsole.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

namespace cartao {

namespace {

// "HH:MM" as the number HHMM (07:30 is 730; blank parts count 0).
int HoraMinuto(const QString& h) {
    // Position 2 is skipped whatever it holds, and a part that is not a number counts 0. The
    // result keeps the order of times but is no count of minutes: 08:00 less 07:30 gives 70, so
    // use it for comparisons alone.
    return h.mid(0, 2).trimmed().toInt() * 100 + h.mid(3, 2).trimmed().toInt();
}

EscritaCartao Escrita(ContextoConsole& ctx) {
    const bool matricial = SaidaMatricialDaExecucao(ctx.opcoes);
    return EscritaCartao{ctx, ctx.saida->paginador(), matricial, ctx.opcoes.chkVisualisaAntes, ctx.opcoes.chkPDF};
}

// Without a mode in the context the answer is false, and the card falls back to the current
// figures.
bool Original(const ContextoConsole& ctx) { return ctx.modo && ctx.modo->codigo == 'G'; }

// A page of the complete card: the page before filled for "Formato PDF" without preview, the
// header.
void PaginaCartao(EscritaCartao& w, const EmpregadoConsole& e, const OpcoesCartao& o) {
    // The page rule keeps both functions after this call, while the writer is a local of Executa.
    // They therefore capture the context, the page rule and plain values, not the writer, which
    // would be gone when a later page calls them.
    const ContextoConsole* c = &w.ctx;
    const relatorios::Paginador* p = &w.pag;
    // Filling at page close is for PDF without preview alone; in the other cases the closing
    // function returns no lines.
    const bool preenche = !w.matricial && !w.previa && w.pdf;
    const bool matricial = w.matricial;
    // The employee by his place among the run's, which stay for the run: no copy of him.
    const EmpregadoConsole* pe = &e;
    // The filling is worked out when the page closes, not here, because it depends on the line
    // reached by then.
    w.novaPagina([=] { return preenche ? EscritaCartao::Preenchimento(*c, *p, matricial) : QStringList(); },
                 [=](text::Cp1252Lines& linhas) { CabecalhoCartao(linhas, *c, *pe, o); });
}

// A block of the complete card: a new page first when it does not fit (the preview's page
// filled to its length first).
void BlocoCartao(EscritaCartao& w, const EmpregadoConsole& e, const OpcoesCartao& o, int linhas) {
    if (w.cabe(linhas))
        return;
    w.preenchePagina();
    PaginaCartao(w, e, o);
}

} // namespace

// The preview wins when both boxes are ticked.
bool SaidaMatricialDaExecucao(const OpcoesRunConsole& o) { return o.chkMatricial && !o.chkVisualisaAntes; }

OpcoesCartao OpcoesDoCartao(const ContextoConsole& ctx, int empresa) {
    OpcoesCartao o;
    // The company comes from the caller; the other options are read from the context.
    o.empresa = empresa;
    o.competencia = ctx.opcoes.txtCompetencia;
    o.inicio = ctx.opcoes.dtpDataInicial;
    o.fim = ctx.opcoes.dtpDataFinal;
    o.original = Original(ctx);
    o.colunaBH = ctx.opcoes.chkColBH;
    o.variante = ctx.ambiente.variante;
    return o;
}

int TabelaEmVigor(const ContextoConsole& ctx, const EmpregadoConsole& e) { return ctx.tabelaEmVigor(e); }

bool DentroDaFaixaEntrada(const ContextoConsole& ctx, const Apontamento& primeiroDia) {
    const QString& ini = ctx.opcoes.txtFaixaEntradaInicio;
    const QString& fim = ctx.opcoes.txtFaixaEntradaFim;
    const QString vazio = QStringLiteral("  :  ");
    // A bound counts as set when it is neither blank nor its end of the day, and one set bound is
    // enough. 00:00 with 23:59 therefore lets everyone through without looking at the schedule.
    const bool vigora = (ini != vazio && ini != QLatin1String("00:00")) ||
                        (fim != vazio && fim != QLatin1String("23:59"));
    if (!vigora)
        return true;
    const QString& h1 = primeiroDia.Horario[0];
    // A day without a schedule time (two blanks, or the empty text one engine keeps where the
    // other pads) is judged by the Monday schedule.
    const int entrada = text::isBlank(h1.left(2)) ? HoraMinuto(ctx.mHorarioSeg) : HoraMinuto(h1);
    // Both ends are included: a window of 07:00 to 08:00 tests 700 <= 730 <= 800 for an entry at
    // 07:30, and 08:00 itself still passes.
    return HoraMinuto(ini) <= entrada && entrada <= HoraMinuto(fim);
}

bool TemCalculoOriginal(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim) {
    // Both dates are included. One day with either column filled is enough, so a true result does
    // not say that every day of the period was calculated.
    return c.scalar(QStringLiteral("Select count(*) from dnvApontamentos where CodigoEmpresa = ? and "
                                   "DataApontamento >= ? and DataApontamento <= ? and "
                                   "(Faltas_O is not null or Observacoes_O is not null)"),
                    {empresa, text::ymd(inicio), text::ymd(fim)})
               .toLongLong() > 0;
}

QString MensagemSemCalculoOriginal(const QDate& inicio, const QDate& fim) {
    return QStringLiteral("O Cálculo do Apontamento (ORIGINAL) não foi executado no período de %1 a %2: o "
                          "Cartão de Ponto (ORIGINAL) sairia sem figuras. Execute antes o \"Cálculo do Apont. "
                          "Original\" do período.")
        .arg(text::dmy(inicio), text::dmy(fim));
}

void CorpoCartao::Executa(ContextoConsole& ctx) {
    const EmpregadoConsole& e = ctx.empregadoAtual();
    // The span is a view of the run's own records, not a copy: the classification below changes
    // these days in place.
    std::span<Apontamento> dias = ctx.mRsApontamentos.de(e.CodigoEmpregado);
    if (dias.empty())
        return;
    // The result is stored in the context before the early return, so it is up to date for a
    // skipped employee too.
    ctx.mImprimeRegistro = DentroDaFaixaEntrada(ctx, dias.front());
    if (!ctx.mImprimeRegistro)
        return;

    const OpcoesRunConsole& op = ctx.opcoes;
    // "Só Totais" is the case where completo is false and divide is true; the label has both false
    // and skips the table lookup and the split.
    const bool completo = !op.optRelResumos && !op.optRelEtiqueta;
    const bool divide = !op.optRelEtiqueta;
    const OpcoesCartao o = OpcoesDoCartao(ctx, ctx.empresa);
    if (!ctx.saida)
        return;
    EscritaCartao w = Escrita(ctx);

    // Each complete card starts on a new page, whatever room the page before still has.
    if (completo)
        PaginaCartao(w, e, o);
    // The totals are sums kept in the context for one employee after another, so they must be
    // reset before the day loop adds to them.
    ZeraTotais(ctx);

    // Every card type that splits looks its table up; the flags follow that table alone.
    const TabelaEventosApontamento* tabela = nullptr;
    if (divide) {
        ctx.mEventoApontamento = TabelaEmVigor(ctx, e);
        tabela = ctx.tabelaEventos(ctx.mEventoApontamento);
        if (tabela) {
            const faixas::FlagsFaixas f = faixas::FlagsDaTabela(*tabela);
            ctx.mSabadoComoSemana = f.sabadoComoSemana;
            ctx.mFolgaComoDomingo = f.folgaComoDomingo;
        }
    }

    // These three depend on the employee and the options, not on the day, so they are worked out
    // once.
    const std::int64_t base = HorasBaseDia(e);
    const bool horista = Horista(e);
    const bool semAbate = RegraSemAbate(o.variante, o.empresa);
    // The contract's dates read once for the employee's days.
    const QDate admissao = text::dateFromYmd(e.DataAdmissao), rescisao = text::dateFromYmd(e.RescisaoDataSaida);
    for (const Apontamento& d : dias) {
        // A day outside the contract is neither printed nor added to the totals.
        if (!DentroDoContrato(d.DataApontamento, admissao, rescisao))
            continue;
        if (completo) {
            text::Cp1252Lines& linhas = ctx.linhasCorpo;
            // The buffer is shared by the run and is filled before the fit test, which needs its
            // line count. A new page may start between filling and writing, so header code must
            // not use ctx.linhasCorpo.
            linhas.clear();
            LinhasDiaCartao(linhas, d, horista, o);
            BlocoCartao(w, e, o, linhas.lineCount());
            w.escreve(linhas);
        }
        if (semAbate)
            ctx.mHorasSemAbate += HorasSemAbateDia(d);
        AcumulaTotaisDia(ctx, d, horista, base, o);
    }

    if (divide) {
        // The classification overwrites the pairs, so their values are saved first. Entry i
        // belongs to dias[i], which holds as long as the days are not reordered.
        std::vector<faixas::ParesFaixa> antes;
        antes.reserve(dias.size());
        for (const Apontamento& d : dias)
            antes.push_back({d.HorasExtrasQtd, d.HorasExtrasEve});
        faixas::ResultadoFaixas r;
        // The whole span goes in, days outside the contract included, together with the contract
        // dates.
        faixas::ClassificaEmpregado(
            dias, ctx.mRsEventosApontamento.tabelas(), ctx.mEventoApontamento,
            faixas::EmpregadoFaixas::de(e.DataAdmissao, e.RescisaoDataSaida, e.EventoApontamento,
                                        e.EventoApontamento1),
            faixas::OpcoesFaixas::de(o.original ? QStringLiteral("G") : QStringLiteral("1"), o.variante,
                                     ctx.mSabadoComoSemana, ctx.mFolgaComoDomingo),
            r);
        if (!o.original)
            for (size_t i = 0; i < dias.size(); ++i)
                if (antes[i] != faixas::ParesFaixa{dias[i].HorasExtrasQtd, dias[i].HorasExtrasEve}) {
                    using namespace apontamento;
                    // A difference in one pair marks all eight columns, so the day's bands are
                    // written as one set. Adding 1 to 3 to the first column relies on each group
                    // of four being consecutive in the enumeration.
                    ctx.marcaAlterado(dias[i], {ColHorasExtrasQtd1, Coluna(ColHorasExtrasQtd1 + 1),
                                                Coluna(ColHorasExtrasQtd1 + 2), Coluna(ColHorasExtrasQtd1 + 3),
                                                ColHorasExtrasEve1, Coluna(ColHorasExtrasEve1 + 1),
                                                Coluna(ColHorasExtrasEve1 + 2), Coluna(ColHorasExtrasEve1 + 3)});
                }
        ctx.mQtdEventosHE = int(r.eventosHE.size());
        for (const faixas::EventoHE& ev : r.eventosHE) {
            // The two lists run in parallel: the event at position i has its minutes at the same
            // position, so both must be appended to together.
            ctx.mEventosHE << QString::number(ev.evento);
            ctx.mMinutosHE << ev.minutos;
        }
        // These are assigned, not added: the classifier's sums replace whatever the context held.
        ctx.mHEEnt = r.acumuladores.mHEEnt;
        ctx.mHEInt = r.acumuladores.mHEInt;
        ctx.mHESai = r.acumuladores.mHESai;
        ctx.mHE = r.acumuladores.mHE;
        ctx.mHEPer = r.acumuladores.mHEPer;
    }

    // The summary comes after the split because it works over the same context, where the bands
    // and events now are.
    if (!completo) {
        OpcoesResumo ro;
        ro.etiqueta = op.optRelEtiqueta;
        ro.ordemEstrutura = op.optOrdemEstrutura;
        ro.inicio = op.dtpDataInicial;
        ro.fim = op.dtpDataFinal;
        ro.hoje = Agora().date();
        ro.modeloEtiqueta = op.lstModeloEtiqueta;
        ResumoCartao(w, ro).Executa(e);
        return;
    }
    // The night premium's event is that of the employee's own table.
    const int eventoAdic = tabela ? tabela->evAdicionalNoturno : 0;
    text::Cp1252Lines& bloco = ctx.linhasCorpo;
    bloco.clear();
    BlocoTotaisCartao(bloco, ctx, o, eventoAdic);
    // The fit test and the counter take the lines written, the closing blank one included.
    const int n = bloco.lineCount() + 1;
    BlocoCartao(w, e, o, n);
    w.escreve(bloco);
    w.linhaEmBranco();
}

apontamento::Colunas CorpoCartao::ColunasLidas(const ContextoConsole& ctx) const {
    using namespace apontamento;
    // The day lines, the totals and the overtime bands: the day's kind and schedule, its
    // excuse, the band pairs, and the punches, remark and figures of the card's kind.
    static const Colunas dia = ColunasDe({ColDiaSemana, ColFeriado, ColFolga, ColFerias, ColFuncaoRelogio,
                                          ColJustificativa}) |
                               Serie(ColHorario1, 4) | Serie(ColHorasExtrasQtd1, 4) | Serie(ColHorasExtrasEve1, 4);
    static const Colunas figuras = ColunasDe(
        {ColHorasTrabalhadas, ColHorasAusentes, ColHorasTotais, ColHorasExtras, ColHorasExtrasEnt, ColHorasExtrasInt,
         ColHorasExtrasSai, ColHorasExtrasCompensado, ColAdicNoturno, ColFaltas, ColFaltasEmHoras, ColFaltasAbonadas,
         ColFaltasEmHorasAbonadas, ColDSR, ColDSREmHoras, ColDSRAbonado, ColDSREmHorasAbonado, ColAtrasos,
         ColAtrasosCompensado, ColAtrasosAbonados});
    // The hours without deduction take the current excused figures on either card.
    static const Colunas semAbate = ColunasDe({ColFaltasEmHorasAbonadas, ColAtrasosAbonados});
    if (!Original(ctx))
        return dia | figuras | semAbate | Serie(ColApont01, 24) |
               ColunasDe({ColObservacoes, ColHorasExtrasBH, ColFaltasBH, ColDSRBH, ColAtrasosBH});
    Colunas originais;
    for (int c = 0; c < kQtdResultados; ++c)
        if (figuras.test(size_t(c)))
            originais.set(size_t(Original(Coluna(c))));
    // The mapping leaves only original columns, so the two current excused figures have to be
    // added back through semAbate. On the current card they are already among the figures and the
    // union changes nothing.
    return dia | originais | semAbate | Serie(ColApontOrig01, 24) | ColunasDe({ColObservacoes_O});
}

namespace {

OpcoesExtrato OpcoesDoExtrato(const ContextoConsole& ctx) {
    OpcoesExtrato o;
    o.completo = ctx.opcoes.optRelCompleto;
    o.ordemEstrutura = ctx.opcoes.optOrdemEstrutura;
    o.empresa = ctx.empresa;
    o.inicio = ctx.opcoes.dtpDataInicial;
    o.fim = ctx.opcoes.dtpDataFinal;
    o.hoje = Agora().date();
    return o;
}

} // namespace

void CorpoExtratoBancoHoras::Executa(ContextoConsole& ctx) {
    if (!ctx.saida)
        return;
    EscritaCartao w = Escrita(ctx);
    const EmpregadoConsole& e = ctx.empregadoAtual();
    // The report object lives for one employee, so its balance starts from zero each time; sums
    // that run across employees are kept in the context.
    ExtratoBancoHoras(w, OpcoesDoExtrato(ctx)).Executa(e, ctx.mRsBancoHoras.de(e.CodigoEmpregado));
}

void InstalaCorposCartao() {
    // One object can serve both card modes because it has no fields: the mode is read from the
    // context at each call.
    auto cartao = std::make_shared<CorpoCartao>();
    InstalaCorpo(QLatin1Char('1'), cartao);
    InstalaCorpo(QLatin1Char('G'), cartao);
    InstalaCorpo(QLatin1Char('B'), std::make_shared<CorpoExtratoBancoHoras>());
}

} // namespace cartao
