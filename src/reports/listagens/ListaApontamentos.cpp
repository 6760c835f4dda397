/*
 * Prints one employee's part of the daily listings or absence questionnaires and keeps the run's
 * sums in the shared context. DefinePaginasListagem has to come first, because it hands the
 * paginator the callbacks that draw page tops and closings. ListaApontamentos then filters the
 * employee's days by contract dates, entry window and SelecionaDia, writes the chosen ones and
 * passes them to AcumulaTotaisDia. The page header reads the context when a page opens, so the
 * structure's description must be in place before a break. Group sums live across employees, while
 * the employee's own sums restart on each call.
 */
#include "ListaApontamentos.h"
#include "core/Apontamento.h"
#include "core/EmpregadosPeriodo.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Datas.h"
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"

namespace listagens {

// Position 2 is dropped whatever it holds, so "07:30" and "07.30" both give 730. The result keeps
// the order of times but not their distance: 800 - 759 is 41, not one minute, so use it only to
// compare.
int HHMM(const QString& t) {
    const QString p = t.leftJustified(5, QLatin1Char(' '));
    return int(NumeroInicial(p.mid(0, 2) + p.mid(3, 2), Brancos::EmQualquerLugar));
}

namespace {

// Whether an entry-time window is set (its boxes off their blank and whole-day values).
bool FaixaDeEntradaAtiva(const OpcoesListagem& o) {
    const QString vazio = QStringLiteral("  :  ");
    return (o.txtFaixaEntradaInicio != vazio && o.txtFaixaEntradaInicio != QLatin1String("00:00")) ||
           (o.txtFaixaEntradaFim != vazio && o.txtFaixaEntradaFim != QLatin1String("23:59"));
}

// The entry-time window works on the scheduled entry, never on the punches.
bool NaFaixaDeEntrada(const Apontamento& d, const OpcoesListagem& o, const QString& horarioSeg) {
    // Padding makes an empty schedule test as two blanks too; such a day takes the employee's
    // mHorarioSeg as its entry.
    const QString h1 = d.Horario[0].leftJustified(2, QLatin1Char(' '));
    const int entrada = h1.left(2) == QLatin1String("  ") ? HHMM(horarioSeg) : HHMM(h1);
    // Both ends belong to the window: with 07:00 to 08:00, an entry at 08:00 gives 700 <= 800 <=
    // 800 and passes.
    return HHMM(o.txtFaixaEntradaInicio) <= entrada && entrada <= HHMM(o.txtFaixaEntradaFim);
}

EmpregadoListagem DoEmpregado(const ContextoConsole& ctx) {
    const EmpregadoConsole& e = ctx.empregadoAtual();
    return {e.CodigoEmpregado, e.NumeroChapa.trimmed().toLongLong(), ctx.mNomeEmpregado, ctx.mFuncao};
}

// Clears the group sums only. It must run after the old group's block is printed and before the
// first day of the new group is added.
void ZeraGrupo(ContextoConsole& ctx) {
    ctx.mGrpHorasExtras = ctx.mGrpAdicNoturno = ctx.mGrpFaltasDias = ctx.mGrpAtrasos = ctx.mGrpDSRDias = 0;
    ctx.mGrpHorasCompensadasMais = ctx.mGrpHorasCompensadasMenos = 0;
    ctx.mGrpPresentes = ctx.mGrpAusentes = ctx.mGrpFerias = ctx.mGrpFolgas = 0;
    ctx.mGrpMotivo = {};
}

LayoutDia Layout(const OpcoesListagem& o) {
    return LayoutDoDia(o.selecao.modo, o.chkColBH, o.selecao.chkHorasCompensadas, o.selecao.chkComJustificativa);
}

// The column heads follow "Horas Compensadas" and "com" with "Imprime só totais" too.
LayoutDia LayoutCabecalho(const OpcoesListagem& o) {
    return LayoutDoDia(o.selecao.modo, false, o.selecao.chkHorasCompensadas, o.selecao.chkComJustificativa);
}

} // namespace

TotaisBloco TotaisDoGrupo(const ContextoConsole& c) {
    // The values fill TotaisBloco by position, so their order must follow its fields; two swapped
    // sums would still compile.
    return {c.mGrpHorasExtras, c.mGrpAdicNoturno, c.mGrpFaltasDias, c.mGrpAtrasos, c.mGrpDSRDias,
            c.mGrpHorasCompensadasMais, c.mGrpHorasCompensadasMenos, c.mGrpPresentes, c.mGrpAusentes,
            c.mGrpFerias, c.mGrpFolgas, c.mGrpMotivo};
}

void DefinePaginasListagem(relatorios::Paginador& pag, ContextoConsole& ctx, const OpcoesListagem& o) {
    if (o.selecao.modo == '6') {
        pag.defineCabecalho({});
        pag.defineFechamento({});
        return;
    }
    // The options are copied into the callback, but ctx is held by reference and must outlive the
    // paginator's use of it. That reference lets a page opened later show the structure current at
    // that moment.
    pag.defineCabecalhoBytes([&ctx, o](int p, text::Cp1252Lines& linhas) {
        CabecalhoListagem c;
        c.modo = o.selecao.modo;
        c.razaoSocial = ctx.mRazaoSocial;
        c.numInscricao = ctx.mNumInscricao;
        c.descricaoEstrutura = ctx.mDescricaoEstrutura;
        c.inicio = o.inicio;
        c.fim = o.fim;
        c.hoje = o.hoje;
        c.layout = LayoutCabecalho(o);
        LinhasCabecalhoListagem(linhas, c, p);
    });
    pag.defineFechamento([&pag](int) {
        // the blank line is the output's own: one blank raw, empty in the preview
        pag.saida().linha(kTracos131);
        pag.saida().linhaEmBranco();
        return QStringList();
    });
}

void ImprimeTotaisListagem(ContextoConsole& ctx, relatorios::Paginador& pag, const OpcoesListagem& o) {
    ctx.mRotuloGrupo = QStringLiteral("ESTRUTURA");
    pag.escreveSemTeste(BlocoTotais(TotaisDoGrupo(ctx), ctx.mRotuloGrupo, o.selecao.chkHorasCompensadas));
    pag.linhaEmBranco();
}

void ListaApontamentos(ContextoConsole& ctx, relatorios::Paginador& pag, const OpcoesListagem& o) {
    const char modo = o.selecao.modo;
    const EmpregadoConsole& e = ctx.empregadoAtual();
    const EmpregadoListagem emp = DoEmpregado(ctx);
    // Only the employee's sums restart here. The head counts, also named mTot, are left alone and
    // go on adding up over the run.
    ctx.mTotHorasExtras = ctx.mTotAtrasos = ctx.mTotFaltasDias = ctx.mTotAdicNoturno = ctx.mTotDSRDias = 0;
    const std::span<const Apontamento> dias = ctx.mRsApontamentos.de(e.CodigoEmpregado);
    const LayoutDia layout = Layout(o);
    // The contract's dates read once for the employee's days.
    const QDate admissao = text::dateFromYmd(e.DataAdmissao), rescisao = text::dateFromYmd(e.RescisaoDataSaida);
    std::int64_t compensadasMais = 0, compensadasMenos = 0;
    // The options hold for the run: the window's boxes read once, not on each day.
    const bool faixa = FaixaDeEntradaAtiva(o);
    for (std::size_t i = 0; i < dias.size(); ++i) {
        const Apontamento& d = dias[i];
        bool marca = DentroDoContrato(d.DataApontamento, admissao, rescisao);
        marca = (!faixa || NaFaixaDeEntrada(d, o, ctx.mHorarioSeg)) && marca;
        // SelecionaDia gets the whole span and an index because some checks read the following
        // days, including days that this loop itself leaves out.
        ctx.mImprimeRegistro = marca && SelecionaDia(dias, i, o.selecao);
        if (!ctx.mImprimeRegistro)
            continue;
        if (modo == '6') {
            // The 30 must match the line count of LinhasQuestionarioFaltas.
            pag.reserva(30);
            QuestionarioFaltas q{ctx.mRazaoSocial, e.CodigoEmpregado, ctx.mNomeEmpregado, e.DataAdmissao, e.Funcao,
                                 ctx.mDescricaoEstrutura, d.DataApontamento, o.matricial};
            pag.escreveSemTeste(LinhasQuestionarioFaltas(q));
        } else {
            ctx.mLinhasBloco = LinhasDoDia(d);
            ctx.mQuebraGrupo = false;
            if (modo == '2') {
                // Only the order by structure breaks groups, and it needs employees to arrive
                // sorted by structure. The test sits behind the day filter, so a structure with no
                // listed day opens no page and prints no totals.
                if (!o.optOrdemEstrutura) {
                    if (o.todasEstruturas) {
                        // The same blanks each day, shared rather than made again.
                        static const QString kSemEstrutura(41, QLatin1Char(' '));
                        ctx.mDescricaoEstrutura = kSemEstrutura;
                    }
                } else if (ctx.mCodigoEstrutura != ctx.mEstruturaAnterior) {
                    ctx.mQuebraGrupo = true;
                    ctx.mEstruturaAnterior = ctx.mCodigoEstrutura;
                }
            }
            if (ctx.mQuebraGrupo) {
                // With no page yet there is no group to close. Otherwise the totals go out before
                // novaPagina, so that they stay with the group they sum.
                if (pag.pagina() > 0) {
                    // the group just ended closes at the foot of its last page
                    ImprimeTotaisListagem(ctx, pag, o);
                    ZeraGrupo(ctx);
                }
                pag.novaPagina();
            } else {
                pag.reserva(ctx.mLinhasBloco);
            }
            text::Cp1252Lines& bloco = ctx.linhasCorpo;
            bloco.clear();
            BlocoDia(bloco, d, emp, layout);
            pag.escreveSemTeste(bloco);
        }
        // Adding comes after the break, so the day that opens a group counts in the new group and
        // not in the one just printed.
        AcumulaTotaisDia(ctx, d, o.selecao);
        // AcumulaTotaisDia keeps compensated minutes for the report and the group only; the
        // employee's share is summed here.
        compensadasMais += d.atual.HorasExtrasCompensado;
        compensadasMenos += d.atual.AtrasosCompensado;
    }
    if (modo != '2')
        return;
    const TotaisEmpregado t{ctx.mTotHorasExtras, ctx.mTotAdicNoturno, ctx.mTotFaltasDias, ctx.mTotAtrasos,
                            ctx.mTotDSRDias,     compensadasMais,     compensadasMenos};
    // The single line prints even for an employee with no listed day. The block needs one of the
    // five sums that vazio() adds to be above zero; compensated minutes alone do not print it.
    if (o.chkColBH)
        pag.escreveSemTeste({LinhaSoTotais(emp, t, o.selecao.chkHorasCompensadas)});
    else if (o.chkImpTotEmpregados && !t.vazio())
        pag.escreveSemTeste(BlocoTotalEmpregado(emp, t));
}

} // namespace listagens
