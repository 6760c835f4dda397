/*
 * Turns accumulated figures into blocks of fixed-width text lines and writes them through a
 * Paginador. ImprimeTotaisRelatorio picks the closing block by the mode's character; for the
 * time-card summary it goes through ImprimeTotaisResumo, whose lines come from BlocoResumo, which
 * in turn takes the overtime lines from LinhasHE. The builders return lines and touch no output,
 * while the printing functions return false when a write fails. Printing a group empties its
 * figures, so the report total has to be added up separately.
 */
#include "BlocosConsole.h"
#include "listagens/LinhasListagem.h"
#include "SaidaRelatorio.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <numeric>

namespace relatorios {

namespace {

const QString kMascaraHoras = QStringLiteral("###,###.##");

// Day counts kept at 60 a day also pass through here: 2 days are held as 120 minutes and print as
// the quantity 2.
QString H(qint64 minutos, const QString& mascara = kMascaraHoras) {
    return FormataNumero(Horas::deMinutos(minutos), mascara);
}
// For plain counts, which reach the mask unconverted; H would take 22 worked days for 22 minutes.
QString N(qint64 valor, const QString& mascara) { return FormataNumero(QVariant(valor), mascara); }

QString Tracos(int n) { return QString(n, QLatin1Char('-')); }

// The blank line is tried only after the lines went out, and a failure of either gives false.
bool Escreve(Paginador& pag, const QStringList& linhas, bool branco = true) {
    return pag.escreveSemTeste(linhas) && (!branco || pag.linhaEmBranco());
}

} // namespace

void EventosHE::soma(const QString& codigo, qint64 minutos) {
    for (Entrada& e : m_entradas)
        if (e.codigo == codigo) {
            e.minutos += minutos;
            return;
        }
    // An entry is opened even for zero minutes; LinhasHE then keeps an empty line in its place.
    m_entradas.push_back({codigo, minutos});
}

void EventosHE::soma(const EventosHE& outros) {
    // Merging by code keeps this object's order; codes it lacks go to the end, in the order of the
    // other.
    for (const Entrada& e : outros.m_entradas) soma(e.codigo, e.minutos);
}

QStringList LinhasCabecalhoResumo(const CabecalhoResumo& c, int pagina) {
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    return {text::padKeep(c.razaoSocial, 40) + QString(71, QLatin1Char(' ')) + c.hoje.toString(fmt),
            QStringLiteral("CNPJ/CEI: ") + c.numInscricao +
                QStringLiteral("                  RESUMO DO CARTAO DE PONTO: ") +
                c.inicio.toString(fmt) + QStringLiteral(" A ") + c.fim.toString(fmt) +
                QStringLiteral("                         FL.") + N(pagina, QStringLiteral("#,###")),
            Tracos(130),
            QStringLiteral("Codigo Nome                           Funcao               ") +
                c.rotuloGrupo +
                QStringLiteral("  H.Trab  H.DSR D.Trab      H.Ext. Ad.Not Faltas Atras.  D.DSR"),
            Tracos(130)};
}

void DefinePaginasResumo(Paginador& pag, const CabecalhoResumo& c) {
    // The header data is captured by copy, so later changes to the caller's struct do not reach
    // the pages.
    pag.defineCabecalho([c](int p) { return LinhasCabecalhoResumo(c, p); });
    pag.defineFechamento([&pag](int) {
        // The blank line is the output's own (one blank raw, empty in the preview).
        pag.saida().linha(Tracos(130));
        pag.saida().linhaEmBranco();
        // Both lines have already gone straight to the output, so the list handed back is empty.
        return QStringList();
    });
}

QStringList LinhasHE(const EventosHE& eventos) {
    QStringList linhas;
    for (const EventosHE::Entrada& e : eventos.entradas())
        linhas << (e.minutos > 0 ? QStringLiteral(" HE ") + e.codigo + QStringLiteral(": ") +
                                       H(e.minutos)
                                 : QString());
    if (linhas.isEmpty()) linhas << QString();
    // A line with minutes is longer than 10 even when trimmed, so this catches only an empty first
    // line. The 19 blanks are the width of a line with a three-character code (4 + 3 + 2 + 10) and
    // keep the absence figures after it in their columns.
    if (text::trimBlanks(linhas.front()).size() < 10) linhas.front() = QString(19, QLatin1Char(' '));
    return linhas;
}

// Gives four lines plus one for each further overtime entry with minutes. It relies on LinhasHE
// returning at least one line, since the first is placed inside the second figure line.
QStringList BlocoResumo(const FigurasResumo& f, const QString& rotulo) {
    const QStringList he = LinhasHE(f.eventos);
    QStringList b{Tracos(130),
                  QStringLiteral("TOTAL >  H.Trab.: ") + H(f.horasBaseTrabalho) +
                      QStringLiteral("   H.DSR: ") + H(f.horasBaseDSR) +
                      QStringLiteral("    Atrasos: ") + H(f.atrasos) +
                      QStringLiteral("   Faltas (dias): ") + H(f.faltasDias) +
                      QStringLiteral("   Desc.DSR (dias): ") + H(f.dsrDias),
                  rotulo + N(f.diasTrabalhados, kMascaraHoras) + QStringLiteral("   A.Not: ") +
                      H(f.adicNoturno) + QStringLiteral("   ") + he.front() +
                      QStringLiteral("   Faltas(horas): ") + H(f.faltasHoras) +
                      QStringLiteral("   Desc.DSR(horas): ") + H(f.dsrHoras)};
    // The 51 blanks put further entries right under the first one: label 18, days 10, "   A.Not: "
    // 10, night hours 10 and 3 blanks come before it. Entries without minutes are skipped.
    for (qsizetype i = 1; i < he.size(); ++i)
        if (text::trimBlanks(he[i]).size() > 10) b << QString(51, QLatin1Char(' ')) + he[i];
    b << Tracos(130);
    return b;
}

bool ImprimeGrupoResumo(Paginador& pag, FigurasResumo& grupo) {
    // Five lines are the four fixed ones and the blank line; further overtime lines are not part
    // of the test.
    if (!pag.reserva(5)) return false;
    const bool ok = Escreve(pag, BlocoResumo(grupo, kRotuloGrupoResumo));
    // The figures are emptied even when the write failed, but stay untouched when the reservation
    // did.
    grupo = FigurasResumo();
    return ok;
}

bool ImprimeTotaisResumo(Paginador& pag, bool ordemEstrutura, FigurasResumo& grupo,
                         const FigurasResumo& total) {
    // The last group has no following group to trigger its block, so it is closed here, before the
    // general totals.
    if (ordemEstrutura && !ImprimeGrupoResumo(pag, grupo)) return false;
    const QStringList bloco = BlocoResumo(total, kRotuloGeralResumo);
    if (!Escreve(pag, bloco)) return false;
    // The block has 4 lines plus the further ones, so this takes back exactly those: with two
    // further lines the size is 6 and 5 - 6 - 1 = -2.
    pag.somaLinhas(5 - static_cast<int>(bloco.size()) - 1);  // further overtime lines uncounted
    return true;
}

QStringList BlocoTotaisBancoHoras(qint64 creditos, qint64 debitos, qint64 saldoAtual) {
    return {Tracos(131),
            QString(13, QLatin1Char(' ')) + QStringLiteral("TOTAIS") + QString(80, QLatin1Char(' ')) + H(creditos) +
                QLatin1Char(' ') + H(debitos) + QLatin1Char(' ') + H(saldoAtual),
            Tracos(131)};
}

bool ImprimeTotaisRelatorio(Paginador& pag, const OpcoesTotais& o, const TotaisRelatorio& t,
                            const GanchosTotais& g) {
    const QString tracos = Tracos(131);
    switch (o.modo.unicode()) {
    case '4':
        // A listing with nothing to report still says so under its header: a page of
        // dashes alone reads as a run that failed.
        if (pag.pagina() == 0 &&
            !(pag.novaPagina() && pag.escreveSemTeste({QString::fromUtf8(kNenhumaInconsistencia)})))
            return false;
        return Escreve(pag, {tracos});
    case '8':
    case '0':
        return Escreve(pag, {tracos});
    case '2': {
        // The listing's last group goes out first, and only if a page was begun; its failure stops
        // the totals.
        if (o.ordemEstrutura && pag.pagina() > 0 && g.imprimeTotaisListagem &&
            !g.imprimeTotaisListagem())
            return false;
        // The values are matched by position and share one type, so a swapped pair would still
        // compile. The order here differs from that of TotaisRelatorio, where days off come before
        // absences.
        listagens::TotaisBloco b{t.horasExtras, t.adicNoturno, t.faltas, t.atrasos, t.dsr,
                                 t.horasExtrasCompensadas, t.atrasosCompensados, t.totPresentes,
                                 t.totAusentes, t.totFerias, t.totFolgas};
        std::copy(t.totMotivo.begin(), t.totMotivo.end(), b.motivo.begin());
        return Escreve(pag, listagens::BlocoTotais(b, QStringLiteral("RELATORIO"), o.horasCompensadas));
    }
    // In this mode totPresentes carries the number of accesses and horasExtras the total time.
    case '9':
        return Escreve(pag, {tracos,
                             QStringLiteral("TOTAL RELATORIO  > Quantidade de Acessos: ") +
                                 N(t.totPresentes, QStringLiteral("###,###")) +
                                 QStringLiteral("   Tempo Total: ") +
                                 H(t.horasExtras, QStringLiteral("##,###,###.##")),
                             tracos});
    case 'B': {
        // Without the summary option there is nothing to write, which counts as success.
        if (!o.resumos) return true;
        if (o.matricial) {
            // The tab-separated summary: the page's line count stays.
            const QString m = QStringLiteral("######.##");
            SaidaRelatorio& s = pag.saida();
            return s.linha(QString()) &&
                   s.linha(QStringLiteral("\t\tTOTAIS\t\t\t\t") + H(t.totCreditosBH, m) +
                           QLatin1Char('\t') + H(t.totDebitosBH, m) + QLatin1Char('\t') + H(t.totSaldoAtualBH, m)) &&
                   s.linha(QString());
        }
        return Escreve(pag, BlocoTotaisBancoHoras(t.totCreditosBH, t.totDebitosBH, t.totSaldoAtualBH));
    }
    case '1':
    case 'G':
        // A missing figure pointer also means nothing to print; past this test both can be
        // dereferenced. The group's figures are emptied through the pointer when ordered by
        // structure.
        if (!o.resumos || !g.grupoResumo || !g.totalResumo) return true;
        return ImprimeTotaisResumo(pag, o.ordemEstrutura, *g.grupoResumo, *g.totalResumo);
    default:
        return true;
    }
}

} // namespace relatorios
