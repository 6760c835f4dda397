/*
 * Turns one employee's hours-bank movements into a statement, a summary line or a tab-separated
 * export line. Movements before the period only build the opening balance; later ones also count
 * as credits and debits. The employee's sums and the group totals live in the context, while the
 * running balance belongs to the object. The movements must come in date order, because the first
 * one inside the period fixes the opening balance.
 */
#include "ExtratoBancoHoras.h"
#include "FormatosCartao.h"
#include "reports/BlocosConsole.h"
#include "core/Numeros.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

using namespace Qt::Literals::StringLiterals;

namespace cartao {

namespace {

using namespace formatos;

QString brancos(int n) { return Brancos(n); }
QString tracos(int n) { return Tracos(n); }
const auto kMascara10 = "###,###.##"_L1;
QString F10(std::int64_t minutos) { return Hm(minutos, "###,###.##"); }
// The opening balance: a zero is a figure there ("0,00"), not a blank column.
QString F10Saldo(std::int64_t minutos) {
    // 90 minutes come out as 1.30; only zero needs its own path, since F10 would leave the column
    // blank.
    return minutos == 0 ? FormataZero(QStringLiteral("###,###.##")) : F10(minutos);
}
// Export fields use a mask without the thousands separator.
QString F9(std::int64_t minutos) { return Hm(minutos, "######.##"); }
QString Fi(qint64 n, const char* mascara) { return Inteiro(n, mascara); }
const QChar kTab = QLatin1Char('\t');

} // namespace

// Static, with all it needs as parameters, because the page rule may call it when the report
// object no longer exists. The m_o here is the parameter, not the field.
void ExtratoBancoHoras::cabecalhoExtrato(text::Cp1252Lines& l, const ContextoConsole& ctx, const OpcoesExtrato& m_o,
                                         const EmpregadoConsole& e) {
    const auto data = [&l](const QDate& d) { l.add(text::DateText(d, text::DateText::Dmy)); };
    l.fill(80, '-').endLine();
    AcrescentaInteiro(l, m_o.empresa, "####"_L1);
    l.add('-').add(ctx.mRazaoSocial).fill(16);
    data(m_o.hoje);
    l.endLine();
    l.add("EXTRATO DO BANCO DE HORAS - "_L1);
    data(m_o.inicio);
    l.add(" A "_L1);
    data(m_o.fim);
    l.add("                     FL."_L1);
    // The page number is current because novaPagina sets mPagina just before it calls the header.
    AcrescentaInteiro(l, ctx.mPagina, "#,###"_L1);
    l.endLine();
    l.fill(80, '-').endLine();
    l.add("Empregado: "_L1);
    AcrescentaInteiro(l, e.CodigoEmpregado, "######"_L1);
    // Cutting and padding to 30 and 20 characters keeps the rest of the line in place for names of
    // any length.
    l.add('-').padCut(ctx.mNomeEmpregado, 30).add(" Estrutura: "_L1).padCut(ctx.mDescricaoEstrutura, 20).endLine();
    l.add("Funcao   : "_L1).add(ctx.mFuncao).add("    Data Admissao: "_L1);
    AcrescentaDataDmy(l, e.DataAdmissao);
    l.endLine();
    l.fill(80, '-').endLine();
    l.add("DATA       HISTORICO                         CREDITO     DEBITO       SALDO TIPO"_L1).endLine();
    l.fill(80, '-').endLine();
}

QStringList ExtratoBancoHoras::cabecalhoResumo(const ContextoConsole& ctx, const OpcoesExtrato& m_o) {
    return {ctx.mRazaoSocial + brancos(71) + text::dmy(m_o.hoje),
            QStringLiteral("CNPJ/CEI: ") + ctx.mNumInscricao +
                QStringLiteral("                   RESUMO DO BANCO DE HORAS: ") + text::dmy(m_o.inicio) +
                QStringLiteral(" A ") + text::dmy(m_o.fim) + QStringLiteral("                         FL.") +
                Fi(ctx.mPagina, "#,###"),
            tracos(130),
            QStringLiteral("Codigo Chapa Nome                             Funcao               Estrutura            Saldo Ant.   Creditos    Debitos    S.Atual"),
            tracos(130)};
}

// Reads the totals as they stand at the call, so it must run before they are set back to zero.
QStringList ExtratoBancoHoras::blocoTotaisResumo() const {
    const ContextoConsole& ctx = m_w.ctx;
    return relatorios::BlocoTotaisBancoHoras(ctx.mTotCreditosBH, ctx.mTotDebitosBH, ctx.mTotSaldoAtualBH);
}

void ExtratoBancoHoras::paginaExtrato(const EmpregadoConsole& e) {
    const QStringList fecha{tracos(80), m_w.branco()};
    const ContextoConsole* ctx = &m_w.ctx;
    // The options are copied because the page rule keeps the header function longer than this
    // object lives.
    const OpcoesExtrato o = m_o;
    // The employee by his place among the run's, which stay for the run: no copy of him.
    const EmpregadoConsole* pe = &e;
    m_w.novaPagina([fecha] { return fecha; },
                   [ctx, o, pe](text::Cp1252Lines& linhas) { cabecalhoExtrato(linhas, *ctx, o, *pe); });
}

void ExtratoBancoHoras::paginaResumo() {
    const QStringList fecha{tracos(131), m_w.branco()};
    const ContextoConsole* ctx = &m_w.ctx;
    const OpcoesExtrato o = m_o;
    m_w.novaPagina([fecha] { return fecha; }, [ctx, o] { return cabecalhoResumo(*ctx, o); });
}

void ExtratoBancoHoras::Executa(const EmpregadoConsole& e, std::span<const BancoHorasConsole> movimentos) {
    // An employee without movements gets no page and no line, and leaves the context's totals and
    // last structure untouched.
    if (movimentos.empty())
        return;
    ContextoConsole& ctx = m_w.ctx;
    // Dates are compared as year-month-day text, whose alphabetical order is the order of the
    // dates.
    const QString inicio = text::ymd(m_o.inicio);
    if (m_o.completo)
        paginaExtrato(e);
    // Only the employee's own sums restart here. The mTot fields run across employees and must not
    // be cleared at this point.
    m_saldoAtualBH = 0;
    ctx.mSaldoAnteriorBH = 0;
    ctx.mCreditosBH = ctx.mDebitosBH = 0;
    m_saldoInicialPendente = true;

    for (const BancoHorasConsole& m : movimentos) {
        if (m.Data < inicio) {
            // Earlier movements change the balance alone. With +120 and -30 before the start, the
            // period opens at 90 minutes and its credits and debits are still 0.
            m_saldoAtualBH += m.minutosCredito() - m.minutosDebito();
            continue;
        }
        if (m_o.completo) {
            // The opening balance is complete only when the first movement of the period arrives,
            // so its line waits until then. No fit test is needed: the page was just started and
            // holds only its header.
            if (m_saldoInicialPendente) {
                // 11 + 13 + 41 = 65 characters stand before the figure, as on a movement line: 11
                // + 30 + 1 + 10 + 1 + 10 + 2 = 65. The balances line up only while both sums
                // agree.
                m_w.escreve(brancos(11) + QStringLiteral("SALDO INICIAL") + brancos(41) + F10Saldo(m_saldoAtualBH));
                m_saldoInicialPendente = false;
            }
            // Added before the line is built, so the printed balance includes this movement: 90
            // plus a credit of 60 shows 150 minutes, as 2.30.
            m_saldoAtualBH += m.minutosCredito() - m.minutosDebito();
            if (!m_w.cabe(1))
                paginaExtrato(e);
            // The movement's line built in place in the run's reused buffer.
            text::Cp1252Lines& l = ctx.linhasCorpo;
            l.clear();
            AcrescentaDataDmy(l, m.Data);
            l.add(' ').padCut(m.Historico, 30).add(' ');
            // the movement's own figures as stored
            AcrescentaNumeroCentavos(l, m.HorasCredito, kMascara10);
            l.add(' ');
            AcrescentaNumeroCentavos(l, m.HorasDebito, kMascara10);
            l.fill(2);
            AcrescentaNumero(l, Horas::deMinutos(m_saldoAtualBH), kMascara10);
            l.fill(2).add(m.Tipo).endLine();
            m_w.escreve(l);
        } else {
            if (m_saldoInicialPendente) {
                // Taken before this movement is added, or the opening balance would already
                // contain it.
                ctx.mSaldoAnteriorBH = m_saldoAtualBH;
                m_saldoInicialPendente = false;
            }
            m_saldoAtualBH += m.minutosCredito() - m.minutosDebito();
        }
        ctx.mCreditosBH += m.minutosCredito();
        ctx.mDebitosBH += m.minutosDebito();
    }

    if (m_o.completo) {
        // The balance printed here includes the part brought forward, so it need not equal credits
        // less debits: 90 brought forward and 60 credited close at 150.
        m_w.escreve(QStringList{tracos(80),
                                QStringLiteral("           TOTAIS                         ") + F10(ctx.mCreditosBH) +
                                    QLatin1Char(' ') + F10(ctx.mDebitosBH) + QStringLiteral("  ") +
                                    F10(m_saldoAtualBH),
                                tracos(80)});
        m_w.linhaEmBranco();
        return;
    }
    // Reached when every movement lies before the period: the opening and closing balances are
    // then the same, with no credits or debits.
    if (m_saldoInicialPendente)
        ctx.mSaldoAnteriorBH = m_saldoAtualBH;

    if (exporta()) {
        // The export has no break by structure, so nothing in this branch clears these totals and
        // they grow over all exported employees.
        ctx.mTotCreditosBH += ctx.mCreditosBH;
        ctx.mTotDebitosBH += ctx.mDebitosBH;
        ctx.mTotSaldoAtualBH += m_saldoAtualBH;
        m_w.escreve(QStringList{Fi(e.CodigoEmpregado, "######"), Fi(NumeroDe(e.NumeroChapa), "#####"),
                                ctx.mNomeEmpregado, ctx.mFuncao, ctx.mDescricaoEstrutura,
                                F9(ctx.mSaldoAnteriorBH), F9(ctx.mCreditosBH), F9(ctx.mDebitosBH),
                                F9(m_saldoAtualBH)}
                        .join(kTab));
        return;
    }

    // The break is tested before this employee's figures are added, so the block printed holds the
    // previous structure's totals alone. Employees must arrive grouped by structure, since each
    // change of code closes a group.
    if (m_o.ordemEstrutura && ctx.mEstruturaAnterior != ctx.mCodigoEstrutura) {
        // The value "x" stands for no previous structure, so the first employee closes no group.
        if (ctx.mEstruturaAnterior != QLatin1String("x")) {
            m_w.escreve(blocoTotaisResumo());
            m_w.linhaEmBranco();
            paginaResumo();
            // Cleared only after the block above has printed them; the new structure then starts
            // from zero.
            ctx.mTotCreditosBH = ctx.mTotDebitosBH = ctx.mTotSaldoAtualBH = 0;
        }
        ctx.mEstruturaAnterior = ctx.mCodigoEstrutura;
    }
    ctx.mTotCreditosBH += ctx.mCreditosBH;
    ctx.mTotDebitosBH += ctx.mDebitosBH;
    ctx.mTotSaldoAtualBH += m_saldoAtualBH;
    // This also opens the summary's first page, because cabe is false until there is one.
    if (!m_w.cabe(1))
        paginaResumo();
    // The columns add up to 6 + 5 + 32 + 20 + 20 + 4 x 10 characters and 8 blanks, 131 in all, the
    // length of the rule that closes the page.
    m_w.escreve(Fi(e.CodigoEmpregado, "######") + QLatin1Char(' ') + Fi(NumeroDe(e.NumeroChapa), "#####") +
                QLatin1Char(' ') + text::padCut(ctx.mNomeEmpregado, 32) + QLatin1Char(' ') +
                text::padCut(ctx.mFuncao, 20) + QLatin1Char(' ') + text::padCut(ctx.mDescricaoEstrutura, 20) +
                QLatin1Char(' ') + F10(ctx.mSaldoAnteriorBH) + QLatin1Char(' ') + F10(ctx.mCreditosBH) +
                QLatin1Char(' ') + F10(ctx.mDebitosBH) + QLatin1Char(' ') + F10(m_saldoAtualBH));
}

} // namespace cartao
