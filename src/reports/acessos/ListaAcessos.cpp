/*
 * Prints the access-control listing in one of three forms: a daily list, a list over a period with
 * totals after each employee, or a single totals line per employee. DefinePaginasAcessos gives the
 * paginator its page header and closing, and ListaAcessos then writes the current employee's rows
 * through that paginator. Both derive the form from the same console options, so headings and rows
 * agree only while those options stay unchanged during a run. Running totals are left in the
 * shared context.
 */
#include "CorposAcessos.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "platform/text/Text.h"
#include "reports/ContextoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include "reports/listagens/ListaApontamentos.h"

namespace acessos {

namespace {

const QString kTracos(131, QLatin1Char('-'));

QString Brancos(int n) { return QString(n, QLatin1Char(' ')); }
QString N(qint64 v, const char* mascara) { return FormataNumero(QVariant(v), QString::fromLatin1(mascara)); }
// The number passes through an integer, so leading zeros are lost and text that is not numeric
// becomes 0.
QString Chapa(const QString& numeroChapa) { return N(numeroChapa.trimmed().toLongLong(), "#####"); }
// A stored h.mm quantity (hundredths) as printed; 0 gives blanks.
QString Tempo(qint64 centavos) { return FormataNumeroCentavos(centavos, QStringLiteral("###.##")); }
// Cuts by position and checks nothing: "20240315" gives "15/03/2024".
QString Dma(const QString& ymd) { return ymd.mid(6, 2) + QLatin1Char('/') + ymd.mid(4, 2) + QLatin1Char('/') + ymd.left(4); }

using listagens::HHMM;

enum class Forma { Diaria, Completa, Totais };
// The daily option wins when both are set; with neither, only the totals are listed.
Forma FormaDe(const OpcoesRunConsole& o) {
    if (o.chkAcessoDiario)
        return Forma::Diaria;
    return o.chkCompletoAcesso ? Forma::Completa : Forma::Totais;
}

// The window counts as set only when one end narrows the day: a start that is blank or 00:00
// together with an end that is blank or 23:59 lets every row pass unread. Otherwise both ends are
// inclusive, so 08:00 to 10:00 keeps an entry at 10:00 and drops one at 10:01.
bool NaFaixa(const OpcoesRunConsole& o, const QString& entrada) {
    const QString vazio = QStringLiteral("  :  ");
    const QString& ini = o.txtHoraInicioAcesso;
    const QString& fim = o.txtHoraFimAcesso;
    const bool ativa = (ini != vazio && ini != QLatin1String("00:00")) || (fim != vazio && fim != QLatin1String("23:59"));
    if (!ativa)
        return true;
    const int n = HHMM(entrada);
    return HHMM(ini) <= n && n <= HHMM(fim);
}

} // namespace

void DefinePaginasAcessos(relatorios::Paginador& pag, const ContextoConsole& ctx, const QDate& hoje) {
    pag.defineReserva(0);
    // The context is captured by reference and read again for each header, so it must outlive the
    // paginator's use of this callback; the date is a copy.
    pag.defineCabecalho([&ctx, hoje](int p) {
        const OpcoesRunConsole& o = ctx.opcoes;
        const QString dma = QStringLiteral("dd/MM/yyyy");
        const Forma f = FormaDe(o);
        QString titulo = QStringLiteral("CNPJ/CEI: ") + ctx.mNumInscricao;
        if (f == Forma::Diaria)
            titulo += QStringLiteral("        LISTAGEM DIARIA DE CONTROLE DE ACESSOS: ") + o.dtpDataAcesso.toString(dma) +
                      QStringLiteral(" - RELOGIO: ") + o.txtRelogioAcesso + QStringLiteral("                      FL.");
        else
            titulo += QStringLiteral("   LISTAGEM DE CONTROLE DE ACESSOS PERIODO: ") + o.dtpDataInicioAcesso.toString(dma) +
                      QStringLiteral(" A ") + o.dtpDataFimAcesso.toString(dma) + QStringLiteral(" - RELOGIO: ") +
                      o.txtRelogioAcesso + QStringLiteral("             FL.");
        titulo += N(p, "#,###");
        QString colunas;
        if (f == Forma::Diaria && ctx.ambiente.variante.maveto)
            colunas = QStringLiteral("Codigo  Chapa  Nome                            Estrutura Organizacional        "
                                     "Horario Descanso               Entrada Saida   Tempo");
        else if (f == Forma::Diaria)
            colunas = QStringLiteral("Codigo  Chapa  Nome                                      Estrutura Organizacional"
                                     "                   Entrada   Saida   Tempo");
        else if (f == Forma::Completa)
            colunas = QStringLiteral("Codigo Chapa Nome                                     Estrutura Organizacional"
                                     "                 Data           Entrada  Saida  Tempo");
        else
            colunas = QStringLiteral("Codigo  Chapa  Nome                                      Estrutura Organizacional"
                                     "                   Total de Acessos    Tempo Total");
        return QStringList{ctx.mRazaoSocial + Brancos(72) + hoje.toString(dma), titulo, kTracos, colunas, kTracos};
    });
    pag.defineFechamento([&pag](int) {
        // the blank line is the output's own: one blank raw, empty in the preview
        pag.saida().linha(kTracos);
        pag.saida().linhaEmBranco();
        return QStringList();
    });
}

// Expects the context to hold the current employee with the name and structure texts already
// filled in; they are printed as found.
void ListaAcessos(ContextoConsole& ctx, relatorios::Paginador& pag) {
    const OpcoesRunConsole& o = ctx.opcoes;
    const Forma forma = FormaDe(o);
    const bool periodo = forma != Forma::Diaria;
    // Cleared before the early return below, so an employee without rows does not keep the
    // previous one's figures. The daily form leaves both fields alone.
    if (periodo) {
        ctx.mQtdAcessosEmpregado = 0;
        ctx.mTotHorasExtras = 0;
    }
    const EmpregadoConsole& e = ctx.empregadoAtual();
    const auto acessos = ctx.mRsControleAcessos.de(e.CodigoEmpregado);
    // No row at all: not even the period totals.
    if (acessos.empty())
        return;
    const bool maveto = ctx.ambiente.variante.maveto;
    for (const ControleAcessoConsole& a : acessos) {
        ctx.mImprimeRegistro = NaFaixa(o, a.Entrada);
        if (!ctx.mImprimeRegistro)
            continue;
        if (forma == Forma::Diaria) {
            const QString identidade = N(a.CodigoEmpregado, "######") + Brancos(2) + Chapa(e.NumeroChapa) + Brancos(2);
            if (maveto)
                pag.escreve({identidade + ctx.mNomeEmpregado.left(30) + Brancos(2) + ctx.mDescricaoEstrutura.left(30) +
                             Brancos(2) + ctx.mHorarioDescanso + Brancos(2) + a.Entrada + Brancos(2) + a.Saida +
                             Brancos(2) + Tempo(a.Tempo)});
            else
                pag.escreve({identidade + ctx.mNomeEmpregado + Brancos(2) + ctx.mDescricaoEstrutura + Brancos(3) +
                             a.Entrada + Brancos(4) + a.Saida + Brancos(2) + Tempo(a.Tempo)});
        } else if (forma == Forma::Completa) {
            // The identity stands on the employee's first listed access only.
            const QString identidade =
                ctx.mQtdAcessosEmpregado == 0
                    ? N(a.CodigoEmpregado, "######") + Brancos(1) + Chapa(e.NumeroChapa) + Brancos(1) +
                          ctx.mNomeEmpregado + Brancos(1) + ctx.mDescricaoEstrutura.left(40) + Brancos(1)
                    : Brancos(95);
            // With a 40-character name the identity takes 6+1+5+1+40+1+40+1 = 95 characters, the
            // width of the blanks that replace it on later rows, so the date column stays in
            // place.
            pag.escreve({identidade + Dma(a.DataAcesso) + Brancos(6) + a.Entrada + Brancos(3) + a.Saida + Brancos(1) +
                         Tempo(a.Tempo)});
        }
        // Stored times are h.mm and cannot be added as plain numbers: 0.45 and 0.30 would give
        // 0.75. As minutes they are 45 + 30 = 75, which prints as 1.15.
        const qint64 minutos = Horas::deCentavos(a.Tempo).minutos();
        // This and mHorasExtras run on across employees, since nothing here resets them. It counts
        // listed accesses, so a person with three rows adds 3.
        ++ctx.mTotPresentes;
        ctx.mHorasExtras += minutos;
        if (periodo) {
            ++ctx.mQtdAcessosEmpregado;
            ctx.mTotHorasExtras += minutos;
        }
    }
    // From here on the employee had at least one stored row, but the time window may have dropped
    // them all; the totals are then still written, with a count of zero.
    if (!periodo)
        return;
    // The employee's totals, kept in minutes; printed as h.mm.
    const QString tempoTotal = FormataNumero(Horas::deMinutos(ctx.mTotHorasExtras), QStringLiteral("###,###.##"));
    // The 53 blanks end where a 40-character name ends (6+1+5+1+40), and 53 + 78 makes the full
    // 131 columns of the rule.
    if (forma == Forma::Completa) {
        // The block follows the employee's last line with no page test.
        pag.escreveSemTeste({Brancos(53) + QString(78, QLatin1Char('-')),
                             Brancos(53) + QStringLiteral("TOTAL DO EMPREGADO  > Quantidade de Acessos: ") +
                                 N(ctx.mQtdAcessosEmpregado, "###,###") + QStringLiteral("   Tempo Total: ") + tempoTotal,
                             kTracos});
    } else {
        pag.escreve({N(e.CodigoEmpregado, "######") + Brancos(2) + Chapa(e.NumeroChapa) + Brancos(2) +
                     ctx.mNomeEmpregado + Brancos(2) + ctx.mDescricaoEstrutura + Brancos(7) +
                     N(ctx.mQtdAcessosEmpregado, "###,###") + Brancos(9) + tempoTotal});
    }
}

} // namespace acessos
