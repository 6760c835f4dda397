#include "ExtratoBancoHoras.h"
#include "FormatosCartao.h"
#include "reports/BlocosConsole.h"
#include "core/Numeros.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

namespace cartao {

namespace {

using namespace formatos;

QString brancos(int n) { return Brancos(n); }
QString tracos(int n) { return Tracos(n); }
QString F10(std::int64_t minutos) { return Hm(minutos, "###,###.##"); }
// The opening balance: a zero is a figure there ("0,00"), not a blank column.
QString F10Saldo(std::int64_t minutos) {
    return minutos == 0 ? FormataZero(QStringLiteral("###,###.##")) : F10(minutos);
}
// A movement's own figure, as stored.
QString F10Armazenado(std::int64_t centesimos) { return FormataNumeroCentavos(centesimos, QStringLiteral("###,###.##")); }
QString F9(std::int64_t minutos) { return Hm(minutos, "######.##"); }
QString Fi(qint64 n, const char* mascara) { return Inteiro(n, mascara); }
const QChar kTab = QLatin1Char('\t');

} // namespace

QStringList ExtratoBancoHoras::cabecalhoExtrato(const ContextoConsole& ctx, const OpcoesExtrato& m_o,
                                                const EmpregadoConsole& e) {
    return {tracos(80),
            Fi(m_o.empresa, "####") + QLatin1Char('-') + ctx.mRazaoSocial + brancos(16) + text::dmy(m_o.hoje),
            QStringLiteral("EXTRATO DO BANCO DE HORAS - ") + text::dmy(m_o.inicio) + QStringLiteral(" A ") +
                text::dmy(m_o.fim) + QStringLiteral("                     FL.") + Fi(ctx.mPagina, "#,###"),
            tracos(80),
            QStringLiteral("Empregado: ") + Fi(e.CodigoEmpregado, "######") + QLatin1Char('-') +
                text::padCut(ctx.mNomeEmpregado, 30) + QStringLiteral(" Estrutura: ") +
                text::padCut(ctx.mDescricaoEstrutura, 20),
            QStringLiteral("Funcao   : ") + ctx.mFuncao + QStringLiteral("    Data Admissao: ") + DataDmy(e.DataAdmissao),
            tracos(80),
            QStringLiteral("DATA       HISTORICO                         CREDITO     DEBITO       SALDO TIPO"),
            tracos(80)};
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

QStringList ExtratoBancoHoras::blocoTotaisResumo() const {
    const ContextoConsole& ctx = m_w.ctx;
    return relatorios::BlocoTotaisBancoHoras(ctx.mTotCreditosBH, ctx.mTotDebitosBH, ctx.mTotSaldoAtualBH);
}

void ExtratoBancoHoras::paginaExtrato(const EmpregadoConsole& e) {
    const QStringList fecha{tracos(80), m_w.branco()};
    const ContextoConsole* ctx = &m_w.ctx;
    const OpcoesExtrato o = m_o;
    m_w.novaPagina([fecha] { return fecha; }, [ctx, o, e] { return cabecalhoExtrato(*ctx, o, e); });
}

void ExtratoBancoHoras::paginaResumo() {
    const QStringList fecha{tracos(131), m_w.branco()};
    const ContextoConsole* ctx = &m_w.ctx;
    const OpcoesExtrato o = m_o;
    m_w.novaPagina([fecha] { return fecha; }, [ctx, o] { return cabecalhoResumo(*ctx, o); });
}

void ExtratoBancoHoras::Executa(const EmpregadoConsole& e, std::span<const BancoHorasConsole> movimentos) {
    if (movimentos.empty())
        return;
    ContextoConsole& ctx = m_w.ctx;
    const QString inicio = text::ymd(m_o.inicio);
    if (m_o.completo)
        paginaExtrato(e);
    m_saldoAtualBH = 0;
    ctx.mSaldoAnteriorBH = 0;
    ctx.mCreditosBH = ctx.mDebitosBH = 0;
    m_saldoInicialPendente = true;

    for (const BancoHorasConsole& m : movimentos) {
        if (m.Data < inicio) {
            m_saldoAtualBH += m.minutosCredito() - m.minutosDebito();
            continue;
        }
        if (m_o.completo) {
            if (m_saldoInicialPendente) {
                m_w.escreve(brancos(11) + QStringLiteral("SALDO INICIAL") + brancos(41) + F10Saldo(m_saldoAtualBH));
                m_saldoInicialPendente = false;
            }
            m_saldoAtualBH += m.minutosCredito() - m.minutosDebito();
            if (!m_w.cabe(1))
                paginaExtrato(e);
            m_w.escreve(DataDmy(m.Data) + QLatin1Char(' ') + text::padCut(m.Historico, 30) + QLatin1Char(' ') +
                        F10Armazenado(m.HorasCredito) + QLatin1Char(' ') + F10Armazenado(m.HorasDebito) +
                        QStringLiteral("  ") +
                        F10(m_saldoAtualBH) + QStringLiteral("  ") + m.Tipo);
        } else {
            if (m_saldoInicialPendente) {
                ctx.mSaldoAnteriorBH = m_saldoAtualBH;
                m_saldoInicialPendente = false;
            }
            m_saldoAtualBH += m.minutosCredito() - m.minutosDebito();
        }
        ctx.mCreditosBH += m.minutosCredito();
        ctx.mDebitosBH += m.minutosDebito();
    }

    if (m_o.completo) {
        m_w.escreve(QStringList{tracos(80),
                                QStringLiteral("           TOTAIS                         ") + F10(ctx.mCreditosBH) +
                                    QLatin1Char(' ') + F10(ctx.mDebitosBH) + QStringLiteral("  ") +
                                    F10(m_saldoAtualBH),
                                tracos(80)});
        m_w.linhaEmBranco();
        return;
    }
    if (m_saldoInicialPendente)
        ctx.mSaldoAnteriorBH = m_saldoAtualBH;

    if (exporta()) {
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

    if (m_o.ordemEstrutura && ctx.mEstruturaAnterior != ctx.mCodigoEstrutura) {
        if (ctx.mEstruturaAnterior != QLatin1String("x")) {
            m_w.escreve(blocoTotaisResumo());
            m_w.linhaEmBranco();
            paginaResumo();
            ctx.mTotCreditosBH = ctx.mTotDebitosBH = ctx.mTotSaldoAtualBH = 0;
        }
        ctx.mEstruturaAnterior = ctx.mCodigoEstrutura;
    }
    ctx.mTotCreditosBH += ctx.mCreditosBH;
    ctx.mTotDebitosBH += ctx.mDebitosBH;
    ctx.mTotSaldoAtualBH += m_saldoAtualBH;
    if (!m_w.cabe(1))
        paginaResumo();
    m_w.escreve(Fi(e.CodigoEmpregado, "######") + QLatin1Char(' ') + Fi(NumeroDe(e.NumeroChapa), "#####") +
                QLatin1Char(' ') + text::padCut(ctx.mNomeEmpregado, 32) + QLatin1Char(' ') +
                text::padCut(ctx.mFuncao, 20) + QLatin1Char(' ') + text::padCut(ctx.mDescricaoEstrutura, 20) +
                QLatin1Char(' ') + F10(ctx.mSaldoAnteriorBH) + QLatin1Char(' ') + F10(ctx.mCreditosBH) +
                QLatin1Char(' ') + F10(ctx.mDebitosBH) + QLatin1Char(' ') + F10(m_saldoAtualBH));
}

} // namespace cartao
