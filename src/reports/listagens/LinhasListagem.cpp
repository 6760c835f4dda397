/*
 * Lays out the text of the daily listings in fixed columns: page header, day block, employee and
 * group totals, and an absence questionnaire. Day and only-totals lines share the helpers for the
 * identification and the figures, which keeps both under the same column titles. The choice of
 * layout decides which titles and which set of figures a day gets. The number of rows of a day is
 * worked out apart from the writing, under the same conditions, so those two functions must change
 * together.
 */
#include "LinhasListagem.h"
#include "core/Apontamento.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace listagens {

namespace {

QString B(int n) { return QString(n, QLatin1Char(' ')); }

// A text cut or padded to `n` characters.
QString Larg(QStringView s, int n) { return s.left(n).toString().leftJustified(n, QLatin1Char(' ')); }

// The three formatters differ in the unit they take: H minutes shown as hours, D hundredths, N
// whole numbers. Passing day counts to H, or minutes to D, would compile and print wrong figures.
QString H(std::int64_t minutos, const QString& mascara) { return FormataNumero(Horas::deMinutos(minutos), mascara); }
QString D(std::int64_t centesimos, const QString& mascara) { return FormataNumeroCentavos(centesimos, mascara); }
QString N(std::int64_t v, const QString& mascara) { return FormataNumero(QVariant(qlonglong(v)), mascara); }

const QString kMascaraDia = QStringLiteral("##.##");
const QString kMascaraBloco = QStringLiteral("###,###.##");

QLatin1StringView CabecaColunas(LayoutDia l) {
    switch (l) {
    case LayoutDia::Compensacao:
        return "Data       Codigo Chapa Nome                       Apontamentos             "
               "Horas Compensadas (+)     (-)   Just Observacoes"_L1;
    case LayoutDia::Abonados:
        return "Data       Codigo Chapa Nome                       Apontamentos *ABONADOS*  "
               "H.Ext A.Not  Falta Atras  DSR   Just Observacoes"_L1;
    // Also serves Nenhum: a run of totals only prints no day lines but still needs titles over its
    // figures.
    default:
        return "Data       Codigo Chapa Nome                       Apontamentos             "
               "H.Ext A.Not  Falta Atras  DSR   Just Observacoes"_L1;
    }
}

// Date, code, badge, name: columns 1-51 of the day and only-totals lines.
void Inicio(text::Cp1252Lines& l, QStringView data, const EmpregadoListagem& e) {
    // The widths add up to the 51 columns: 10 + 1 + 6 + 1 + 5 + 1 + 26 + 1. BlocoDia's fill(51)
    // for the rows below relies on this sum.
    l.padCut(data, 10).add(' ');
    AcrescentaInteiro(l, e.codigo, "######"_L1);
    l.add(' ');
    AcrescentaInteiro(l, e.chapa, "#####"_L1);
    l.add(' ').padCut(e.nome, 26).add(' ');
}

void HorasEm(text::Cp1252Lines& l, std::int64_t minutos, QLatin1StringView mascara) {
    AcrescentaNumero(l, Horas::deMinutos(minutos), mascara);
}

// The figures of a day line or of the only-totals line: minutes, the day counts in
// hundredths of a day.
struct FigurasLinha {
    // Filled by position in BlocoDia and LinhaSoTotais, and the fields share one type, so a
    // changed order here would swap figures without an error.
    std::int64_t horasExtras, adicNoturno, faltasDias, atrasos, dsrDias, compensadasMais, compensadasMenos;
};
// Columns 75 on: the compensated (+) and (-), or the hours and day counts.
void Figuras(text::Cp1252Lines& l, bool compensacao, const FigurasLinha& f) {
    // Both forms take 32 columns, 18 + 6 + 2 + 6 here and 2 + 5 + 1 + 5 + 2 + 5 + 1 + 5 + 1 + 5
    // below, so what follows starts at the same place in either layout.
    if (compensacao) {
        l.fill(18);
        HorasEm(l, f.compensadasMais, "###.##"_L1);
        l.fill(2);
        HorasEm(l, f.compensadasMenos, "###.##"_L1);
        return;
    }
    const auto dia = "##.##"_L1;
    l.fill(2);
    HorasEm(l, f.horasExtras, dia);
    l.add(' ');
    HorasEm(l, f.adicNoturno, dia);
    l.fill(2);
    AcrescentaNumeroCentavos(l, f.faltasDias, dia);
    l.add(' ');
    HorasEm(l, f.atrasos, dia);
    l.add(' ');
    AcrescentaNumeroCentavos(l, f.dsrDias, dia);
}

// Nothing but white space (what trimmed() would leave empty, with no string trimmed): a
// piece the block leaves off.
bool Vazia(QStringView s) {
    // An empty text runs no step of the loop and counts as blank.
    for (QChar c : s)
        if (!c.isSpace())
            return false;
    return true;
}

// Punches 4k+1..4k+4, each five characters, joined by blanks (23 characters).
bool MarcacoesVazias(const Apontamento& d, int k) {
    for (int j = 0; j < 4; ++j) {
        // Most of a day's 24 are empty: passed over with no look at their characters.
        const TextoCurto& t = d.Apont[size_t(4 * k + j)];
        // Only the five characters that Marcacoes prints are looked at; text beyond them does not
        // call for a row.
        if (!t.isEmpty() && !Vazia(t.vista().left(5)))
            return false;
    }
    return true;
}
void Marcacoes(text::Cp1252Lines& l, const Apontamento& d, int k) {
    // `k` runs from 0 to 5, so k = 5 reaches the last slots, 20 to 23.
    for (int j = 0; j < 4; ++j) {
        if (j)
            l.add(' ');
        l.padCut(d.Apont[size_t(4 * k + j)].vista(), 5);
    }
}

// The remark's second piece: its characters 16 to 30.
QStringView SegundaObservacao(const Apontamento& d) { return QStringView(d.Observacoes).mid(15); }

} // namespace

// Counts the rows BlocoDia writes by the same tests: one for the day, one for punches 5-8 or the
// rest of the remark, and one for each later group of four that is not blank, six at most. Punches
// in slots 1-4 and 9-12 with a short remark give 2, since the blank group between takes no row.
// The layout is not considered: for Nenhum BlocoDia writes nothing, while this still returns 1.
int LinhasDoDia(const Apontamento& d) {
    int linhas = 1;
    if (!Vazia(SegundaObservacao(d).left(15)) || !MarcacoesVazias(d, 1))
        ++linhas;
    for (int k = 2; k < 6; ++k)
        if (!MarcacoesVazias(d, k))
            ++linhas;
    return linhas;
}

// The order of the tests is the precedence: totals only wins over compensated hours, and those
// over the excused figures. Outside mode '2' none of the flags counts.
LayoutDia LayoutDoDia(char modo, bool soTotais, bool horasCompensadas, bool comJustificativa) {
    if (modo != '2')
        return LayoutDia::Normal;
    if (soTotais)
        return LayoutDia::Nenhum;
    if (horasCompensadas)
        return LayoutDia::Compensacao;
    return comJustificativa ? LayoutDia::Abonados : LayoutDia::Normal;
}

void LinhasCabecalhoListagem(text::Cp1252Lines& l, const CabecalhoListagem& c, int pagina) {
    const bool diaria = c.modo == '2';
    const auto data = [&l](const QDate& d) { l.add(text::DateText(d, text::DateText::Dmy)); };
    l.add(c.razaoSocial);
    // Both branches fill 72 columns (7 + 41 + 24 in the daily one), so the date stands in the same
    // place.
    if (diaria)
        l.fill(7).padCut(c.descricaoEstrutura, 41).fill(24);
    else
        l.fill(72);
    data(c.hoje);
    l.endLine();
    l.add("CNPJ/CEI: "_L1).add(c.numInscricao);
    l.add(diaria ? "                  LISTAGEM DIARIA DE APONTAMENTOS: "_L1
                 : "                  LISTAGEM DE INCONSISTENCIAS: "_L1);
    data(c.inicio);
    l.add(" A "_L1);
    data(c.fim);
    // The daily title is four characters longer than the other (33 against 29 after the blanks),
    // and the smaller gap makes up for it, keeping "FL." in one column.
    l.fill(diaria ? 20 : 24).add("FL."_L1);
    AcrescentaInteiro(l, pagina, "#,###"_L1);
    l.endLine();
    l.fill(131, '-').endLine();
    // The layout matters only in the daily mode; the other listings take the normal titles
    // whatever it holds.
    l.add(CabecaColunas(diaria ? c.layout : LayoutDia::Normal)).endLine();
    l.fill(131, '-').endLine();
}

QStringList LinhasCabecalhoListagem(const CabecalhoListagem& c, int pagina) {
    text::Cp1252Lines l;
    LinhasCabecalhoListagem(l, c, pagina);
    return l.texts();
}

void BlocoDia(text::Cp1252Lines& l, const Apontamento& d, const EmpregadoListagem& e, LayoutDia layout) {
    if (layout == LayoutDia::Nenhum)
        return;
    // The figures come from the day's current results.
    const ResultadosDia& r = d.atual;
    Inicio(l, text::DateText(d.DataApontamento, text::DateText::Dmy), e);
    Marcacoes(l, d, 0);
    // The excused layout replaces the first five figures with their excused counterparts. The
    // compensated pair is the same in both sets, and Figuras prints it alone in the compensation
    // layout.
    Figuras(l, layout == LayoutDia::Compensacao,
            layout == LayoutDia::Abonados
                ? FigurasLinha{r.HorasExtrasAbonadas, r.AdicNoturnoAbonados, r.FaltasAbonadas, r.AtrasosAbonados,
                               r.DSRAbonado, r.HorasExtrasCompensado, r.AtrasosCompensado}
                : FigurasLinha{r.HorasExtras, r.AdicNoturno, r.Faltas, r.Atrasos, r.DSR, r.HorasExtrasCompensado,
                               r.AtrasosCompensado});
    l.fill(2);
    AcrescentaInteiro(l, d.Justificativa, "####"_L1);
    // The remark is split at 15 characters: a 20-character one leaves its last five for the second
    // row.
    l.add('-').padCut(d.Observacoes, 15);
    l.endLine();
    const QStringView obs2 = SegundaObservacao(d);
    // This test must stay the same as the one in LinhasDoDia, or the counted rows and the written
    // ones would differ.
    if (!MarcacoesVazias(d, 1) || !Vazia(obs2.left(15))) {
        l.fill(51);
        Marcacoes(l, d, 1);
        // 34 is the 32 columns of figures plus the two blanks after them, so the rest of the
        // remark starts at column 109, where the justification code stands in the row above.
        l.fill(34).padCut(obs2, 15);
        l.endLine();
    }
    // Groups 2 to 5 are punches 9-12 up to 21-24. A blank group is passed over and does not end
    // the block.
    for (int k = 2; k < 6; ++k)
        if (!MarcacoesVazias(d, k)) {
            l.fill(51);
            Marcacoes(l, d, k);
            l.endLine();
        }
}

QStringList BlocoDia(const Apontamento& d, const EmpregadoListagem& e, LayoutDia layout) {
    text::Cp1252Lines l;
    BlocoDia(l, d, e, layout);
    return l.texts();
}

QString LinhaSoTotais(const EmpregadoListagem& e, const TotaisEmpregado& t, bool compensacao) {
    text::Cp1252Lines l;
    // The date column is left blank, as the line stands for a whole period.
    Inicio(l, QStringView(), e);
    // Takes the place of the four punches (4 x 5 + 3 blanks), so that the totals fall under the
    // day figures.
    l.fill(23);
    Figuras(l, compensacao,
            {t.horasExtras, t.adicNoturno, t.faltasDias, t.atrasos, t.dsrDias, t.compensadasMais, t.compensadasMenos});
    l.endLine();
    return l.texts().front();
}

QStringList BlocoTotalEmpregado(const EmpregadoListagem& e, const TotaisEmpregado& t) {
    // Nine characters a figure bring the line to the 131 of the rules: 20 for the job title, 66 of
    // labels and 5 x 9 of figures.
    const QString m = QStringLiteral("##,###.##");
    return {kTracos131,
            QStringLiteral("  TOTAL EMPREGADO ") + Larg(e.funcao, 20) + QStringLiteral(" > H.Extras:") +
                H(t.horasExtras, m) + QStringLiteral(" Adic.Noturno:") + H(t.adicNoturno, m) +
                QStringLiteral(" Faltas:") + D(t.faltasDias, m) + QStringLiteral(" Atrasos:") + H(t.atrasos, m) +
                QStringLiteral(" DSR:") + D(t.dsrDias, m),
            kTracos131};
}

QStringList BlocoTotais(const TotaisBloco& t, const QString& rotulo, bool horasCompensadas) {
    const QString inicio = QStringLiteral("TOTAL ") + Larg(rotulo, 9);
    // This form has three lines and the full one six; the head counts are left out here.
    if (horasCompensadas)
        return {kTracos131,
                inicio + QStringLiteral("  > Horas Compensadas (+): ") + H(t.compensadasMais, kMascaraBloco) +
                    QStringLiteral("   (-): ") + H(t.compensadasMenos, kMascaraBloco),
                kTracos131};
    // The starting value is 64-bit, so the sum is made in that type and not in int.
    const std::int64_t afastados = std::accumulate(t.motivo.begin(), t.motivo.end(), std::int64_t(0));
    // The labels go by position: motivo[0] prints as reason 02 and motivo[5] as 07.
    static const char* const kRotulos[] = {" Mot.02:", "  03:", "  04:", "  05:", "  06:", "  07:"};
    QString motivos;
    for (size_t k = 0; k < 6; ++k)
        motivos += QLatin1String(kRotulos[k]) + N(t.motivo[k], QStringLiteral("#,###"));
    const QString m6 = QStringLiteral("##,###");
    // heads, not days: an absent employee is among the absent already
    const std::int64_t geral = t.presentes + t.ausentes + t.folgas + t.ferias + afastados;
    // The 19 blanks before the inner rule are the width of "TOTAL ", the nine-character label and
    // "  > ", so the rule starts under the first figure's label and ends at 131 (19 + 112).
    return {kTracos131,
            inicio + QStringLiteral("  > H.Extras: ") + H(t.horasExtras, kMascaraBloco) +
                QStringLiteral("   Adic.Noturno: ") + H(t.adicNoturno, kMascaraBloco) + QStringLiteral("   Faltas: ") +
                D(t.faltasDias, kMascaraBloco) + QStringLiteral("   Atrasos: ") + H(t.atrasos, kMascaraBloco) +
                QStringLiteral("   DSR: ") + D(t.dsrDias, kMascaraBloco),
            B(19) + QString(112, QLatin1Char('-')),
            QStringLiteral("Presentes: ") + N(t.presentes, m6) + QStringLiteral("  Folgas: ") + N(t.folgas, m6) +
                QStringLiteral("  Ferias: ") + N(t.ferias, m6) + QStringLiteral("  Afastados: ") + N(afastados, m6) +
                motivos,
            QStringLiteral("Ausentes : ") + N(t.ausentes, m6) + QStringLiteral("  Total Geral de Empregados: ") +
                N(geral, QStringLiteral("###,###")),
            kTracos131};
}

QStringList LinhasQuestionarioFaltas(const QuestionarioFaltas& q) {
    const QString t77(77, QLatin1Char('-'));
    // Padded to eight characters, "yyyyMMdd" order, so that the cuts below work on a short or
    // empty date too.
    const QString adm = Larg(q.dataAdmissao, 8);
    // The matrix form prints 05/03/2024, the other 05 / 03 / 2024, four characters longer.
    const QString sep = q.matricial ? QStringLiteral("/") : QStringLiteral(" / ");
    const QString falta = q.falta.toString(QStringLiteral("dd")) + sep + q.falta.toString(QStringLiteral("MM")) + sep +
                          q.falta.toString(QStringLiteral("yyyy"));
    // A form of 30 lines whatever the data, blank ones included, with rules and writing lines
    // ending at column 77 (5 + 72 for the indented ones). Names and titles are not all cut, so a
    // long one can pass that width.
    return {t77,
            QStringLiteral("QUESTIONARIO DE FALTAS - ") + q.razaoSocial,
            t77,
            QString(),
            QStringLiteral("DATA DO ATENDIMENTO: ___/___/______"),
            QString(),
            QStringLiteral("CODIGO: ") + N(q.codigo, QStringLiteral("######")) + QStringLiteral("                   NOME: ") +
                q.nome.left(30),
            QStringLiteral("DATA DE ADMISSAO: ") + adm.mid(6, 2) + QLatin1Char('/') + adm.mid(4, 2) + QLatin1Char('/') +
                adm.left(4) + QStringLiteral("     FUNCAO: ") + q.funcao,
            QStringLiteral("SETOR: ") + Larg(q.descricaoEstrutura, 25) + QStringLiteral(" FALTA: ") + falta,
            QString(),
            QStringLiteral("MOTIVO DA FALTA:"),
            QStringLiteral("----------------"),
            QStringLiteral("[  ] MEDICO (ESPECIALIDADE) ") + QString(49, QLatin1Char('_')),
            QStringLiteral("[  ] DENTISTA"),
            QStringLiteral("[  ] FILHO DOENTE"),
            QStringLiteral("[  ] FALECIMENTO FAMILIAR"),
            QStringLiteral("[  ] PERDEU HORA - HORA DA CHEGADA: _______ HORA DE INICIO: _______"),
            QStringLiteral("[  ] PARTICULAR (OUTROS MOTIVOS)"),
            QString(),
            B(5) + QString(72, QLatin1Char('_')),
            QString(),
            B(5) + QString(72, QLatin1Char('_')),
            QString(),
            QString(77, QLatin1Char('_')),
            QStringLiteral("VISTO DO FUNCIONARIO"),
            QString(),
            B(16) + QStringLiteral("[  ] JUSTIFICADA") + B(11) + QStringLiteral("[  ] INJUSTIFICADA"),
            QString(),
            t77,
            QString()};
}

} // namespace listagens
