// The report totals of each mode and the time-card summary's blocks and page rule.
#include "reports/BlocosConsole.h"
#include "platform/text/Text.h"
#include "reports/listagens/LinhasListagem.h"
#include "reports/SaidaConsole.h"
#include "reports/SaidaRelatorio.h"
#include <QFile>
#include <QTemporaryDir>
#include "core/Globals.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

// Inside the namespace rather than under a using-directive, which would reach the files
// compiled after this one in its batch (relatorios::MovimentoFolha beside the console's).
namespace relatorios {

namespace {

// Drives the closing blocks of the reports through a Paginador and compares the exact text,
// spacing included, with what the output received. The Paginador wraps one output (a preview, a
// raw byte sink or a real file), begins pages and counts lines, so several tests check both the
// text and the line position. ImprimeTotaisRelatorio chooses its block by the mode letter, while
// ImprimeTotaisResumo prints a group block and then the general one. The FigurasResumo of a group
// is shared with the caller: printing it sets it back to zero, so expected values must be taken
// before the call.
class BlocosConsoleTest : public ComVirgula {
};

// Splits the preview at CRLF and drops the piece behind the last one, which is empty when the text
// ends with a line break. An untouched preview therefore gives an empty list, not one empty line,
// and sizes can be compared directly.
QStringList Linhas(const SaidaPrevia& p) {
    QStringList l = p.texto().split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
}

// A paginador past its first page, at line 10 of 60.
struct Pagina {
    // Must stay declared before pag, because members are built in declaration order and pag is
    // constructed from it.
    SaidaPrevia previa;
    Paginador pag{previa, 60};
    Pagina() {
        pag.novaPagina();
        // Gives the tests a start other than 0, so that a block which sets the line count instead
        // of adding to it is noticed. With no header defined the new page itself counts nothing:
        // the position is exactly 10.
        pag.somaLinhas(10);
    }
};

// The report totals are ruled at 131 columns and the time-card summary at 130, so the two rules
// are not interchangeable in the expected lines.
const QString T131(131, '-');
const QString T130(130, '-');

} // namespace

TEST_F(BlocosConsoleTest, ReportTotalsByMode) {
    // One set of figures serves every case below. Times are minutes: 1000 is 16 h 40, 135 is 2 h
    // 15, 1440 is 24 h, and 135 - 1440 gives the balance of -1305.
    TotaisRelatorio t;
    t.horasExtras = 1000;  // 16.40
    t.adicNoturno = 59;
    t.faltas = 200;        // two days, in hundredths
    t.totPresentes = 10;
    t.totAusentes = 1;
    t.totFolgas = 3;
    t.totFerias = 1;
    // Slot 0 is printed under "Mot.02", so the printed code is the slot plus 2.
    t.totMotivo[0] = 1;
    t.totCreditosBH = 135;
    t.totDebitosBH = 1440;
    t.totSaldoAtualBH = -1305;  // -21.45
    t.horasExtrasCompensadas = 90;
    // somaLinha is how far the paginator advances, which is not always the number of lines
    // written: the matricial summary writes three lines and advances by 0.
    struct Caso {
        char modo;
        bool resumos, matricial, compensadas;
        QStringList linhas;
        int somaLinha;
    };
    // Mode '9' reuses fields of the other modes: its access count is totPresentes (10) and its
    // total time is horasExtras (1000 minutes, 16,40). Mode 'B' prints totals only with resumos
    // set.
    const Caso casos[] = {
        {'8', false, false, false, {T131, ""}, 2},
        {'0', false, false, false, {T131, ""}, 2},
        {'2', false, false, true,
         {T131, "TOTAL RELATORIO  > Horas Compensadas (+):       1,30   (-):           ", T131, ""}, 4},
        {'2', false, false, false,
         {T131,
          "TOTAL RELATORIO  > H.Extras:      16,40   Adic.Noturno:        ,59   Faltas:       2,00"
          "   Atrasos:              DSR:           ",
          QString(19, ' ') + QString(112, '-'),
          "Presentes:     10  Folgas:      3  Ferias:      1  Afastados:      1 Mot.02:    1  03:"
          "       04:       05:       06:       07:     ",
          // heads: 10 + 1 + 3 + 1 + 1; the two absence days are no more heads
          "Ausentes :      1  Total Geral de Empregados:      16",
          T131, ""},
         7},
        {'9', false, false, false,
         {T131, "TOTAL RELATORIO  > Quantidade de Acessos:      10   Tempo Total:         16,40", T131, ""},
         4},
        {'B', true, false, false,
         {T131, QString(13, ' ') + "TOTAIS" + QString(80, ' ') + "      2,15      24,00     -21,45", T131, ""}, 4},
        {'B', true, true, false, {"", "\t\tTOTAIS\t\t\t\t     2,15\t    24,00\t   -21,45", ""}, 0},
        {'B', false, false, false, {}, 0},  // "Extrato (Completo)"
        {'6', false, false, false, {}, 0},
        {'E', false, false, false, {}, 0},
        {'3', false, false, false, {}, 0},
        {'1', false, false, false, {}, 0},  // "Completo"
    };
    for (const Caso& c : casos) {
        Pagina p;
        // The order differs from that of Caso: matricial comes before resumos here. Both are bool,
        // so swapping them would still compile and test the wrong combination.
        OpcoesTotais o{QLatin1Char(c.modo), c.matricial, c.resumos, false, c.compensadas};
        // Taken before the call so that mid(antes) compares only what the totals added.
        const qsizetype antes = Linhas(p.previa).size();
        ASSERT_TRUE(ImprimeTotaisRelatorio(p.pag, o, t));
        EXPECT_EQ(Linhas(p.previa).mid(antes), c.linhas) << c.modo;
        EXPECT_EQ(p.pag.linha(), 10 + c.somaLinha) << c.modo;
    }
    // The credits in column 100, the debits in column 111, the current balances in 122.
    const QString l = casos[5].linhas[1];
    // Each figure is right-aligned in 10 columns, so its start is the position of its text less
    // the padding: "2,15" has four characters and six blanks before it, which puts the field at 99
    // counted from zero.
    EXPECT_EQ(l.indexOf("2,15") - 6, 99);
    EXPECT_EQ(l.indexOf("24,00") - 5, 110);
    EXPECT_EQ(l.indexOf("-21,45") - 4, 121);
    EXPECT_EQ(l.size(), 131);
}

// The inconsistency listing closes with its dashes; one that found no day begins its page
// first, with the listing's header and the sentence, on both outputs (the raw one behind
// its form feed).
TEST_F(BlocosConsoleTest, InconsistencyListingWithNothingSaysSoUnderItsHeader) {
    listagens::CabecalhoListagem c;
    c.modo = '4';
    c.razaoSocial = QStringLiteral("ACME LTDA").leftJustified(40);
    c.numInscricao = QStringLiteral("12345678000199");
    c.inicio = QDate(2024, 3, 4);
    c.fim = QDate(2024, 3, 10);
    c.hoje = QDate(2024, 3, 11);
    const QStringList cabecalho = listagens::LinhasCabecalhoListagem(c, 1);
    const OpcoesTotais quatro{QLatin1Char('4'), false, false, false, false};
    {
        SaidaPrevia previa;
        Paginador pag(previa, 60);
        // The paginator calls this with the number of the page it begins. It captures c by
        // reference, so c has to outlive pag.
        pag.defineCabecalho([&](int p) { return listagens::LinhasCabecalhoListagem(c, p); });
        // No page has begun here, which is how the totals recognise a listing without days; the
        // call itself must bring the header out.
        ASSERT_TRUE(ImprimeTotaisRelatorio(pag, quatro, {}));
        EXPECT_EQ(Linhas(previa), cabecalho + (QStringList{"Nenhuma inconsistência encontrada.", T131, ""}));
        EXPECT_EQ(pag.pagina(), 1);
        EXPECT_EQ(previa.paginas(), 1);
    }
    {
        DestinoMemoria bytes;
        SaidaMatricial raw(bytes);
        Paginador pag(raw, 60);
        pag.defineCabecalho([&](int p) { return listagens::LinhasCabecalhoListagem(c, p); });
        ASSERT_TRUE(ImprimeTotaisRelatorio(pag, quatro, {}));
        // The raw output differs from the preview in three ways: a form feed on a line of its own
        // opens the page, the text is encoded in cp1252 (one byte for the accented letter), and an
        // empty line goes out as a single space.
        const QByteArray esperado = "\x0c\r\n" + text::toCp1252(cabecalho.join("\r\n")) + "\r\n" +
                                    text::toCp1252(QStringLiteral("Nenhuma inconsistência encontrada.")) + "\r\n" +
                                    QByteArray(131, '-') + "\r\n \r\n";
        EXPECT_EQ(bytes.bytes(), esperado);
    }
    // A listing with days closes with the dashes alone.
    Pagina p;
    const qsizetype antes = Linhas(p.previa).size();
    ASSERT_TRUE(ImprimeTotaisRelatorio(p.pag, quatro, {}));
    EXPECT_EQ(Linhas(p.previa).mid(antes), (QStringList{T131, ""}));
}

TEST_F(BlocosConsoleTest, DailyListingAsksForItsLastGroupOnlyOnceAPageBegan) {
    for (const bool comPagina : {false, true}) {
        SaidaPrevia previa;
        Paginador pag(previa, 60);
        if (comPagina) pag.novaPagina();
        int chamadas = 0;
        GanchosTotais g;
        // The comma expression counts the call and then returns true, the success result the hook
        // has to report.
        g.imprimeTotaisListagem = [&] { return ++chamadas, true; };
        ASSERT_TRUE(ImprimeTotaisRelatorio(pag, {QLatin1Char('2'), false, false, true, false}, {}, g));
        EXPECT_EQ(chamadas, comPagina ? 1 : 0);
        EXPECT_EQ(Linhas(previa).size(), 7);  // the report totals in both cases
    }
}

TEST_F(BlocosConsoleTest, SummaryBlocksWithNoneOneAndThreeEventsAndAGap) {
    // primeira is the event place on the "D.Trab." line and seguintes are the lines of the later
    // events.
    struct Caso {
        std::vector<std::pair<QString, qint64>> eventos;
        QString primeira;
        QStringList seguintes;
    };
    const QString recuo(51, ' ');
    // The place on the "D.Trab." line belongs to the first entry, not to the first one with
    // minutes. In the last case code 24 has 0 minutes, so that place stays blank and code 50 still
    // goes to a line of its own.
    const Caso casos[] = {
        {{}, QString(19, ' '), {}},
        {{{"23", 150}}, " HE 23:       2,30", {}},
        {{{"23", 150}, {"24", 0}, {"50", 61}, {"51", 60}},  // entry 2 without minutes
         " HE 23:       2,30",
         {recuo + " HE 50:       1,01", recuo + " HE 51:       1,00"}},
        {{{"24", 0}, {"50", 61}}, QString(19, ' '), {recuo + " HE 50:       1,01"}},
    };
    for (const Caso& c : casos) {
        FigurasResumo grupo;
        grupo.horasBaseTrabalho = 600;
        grupo.diasTrabalhados = 12;
        // Absence days are held as 60 per day, so 60 prints as 1,00.
        grupo.faltasDias = 60;
        for (const auto& [codigo, minutos] : c.eventos) grupo.eventos.soma(codigo, minutos);
        // Copied before printing, since the call clears grupo; the general block then shows the
        // same figures as the group block.
        FigurasResumo total = grupo;
        Pagina p;
        ASSERT_TRUE(ImprimeTotaisResumo(p.pag, true, grupo, total));
        const QStringList l = Linhas(p.previa);
        const QStringList bloco = l.mid(0, 5 + c.seguintes.size());
        ASSERT_EQ(bloco.size(), 5 + c.seguintes.size());
        EXPECT_EQ(bloco[0], T130);
        EXPECT_EQ(bloco[1],
                  "TOTAL >  H.Trab.:      10,00   H.DSR:               Atrasos:              "
                  "Faltas (dias):       1,00   Desc.DSR (dias):           ");
        EXPECT_EQ(bloco[1].size(), 129);
        EXPECT_EQ(bloco[2], "         D.Trab.:      12,00   A.Not:              " + c.primeira +
                                "   Faltas(horas):              Desc.DSR(horas):           ");
        EXPECT_EQ(bloco.mid(3, c.seguintes.size()), c.seguintes);
        EXPECT_EQ(bloco.back(), "");
        EXPECT_EQ(l.size(), 2 * bloco.size());
        EXPECT_TRUE(l.last(bloco.size())[2].startsWith("GERAL    D.Trab.: "));
        // The group block counts its further lines, the general block 5 whatever it holds.
        EXPECT_EQ(p.pag.linha(), 10 + 5 + c.seguintes.size() + 5);
        EXPECT_TRUE(grupo.eventos.entradas().empty());  // the group starts again from zero
        EXPECT_EQ(grupo.horasBaseTrabalho, 0);
    }
}

TEST_F(BlocosConsoleTest, SummaryPagesHeaderClosingAndNoGroupWithoutStructureOrder) {
    CabecalhoResumo c{"EMPRESA LTDA", "12.345.678/0001-90", QDate(2024, 3, 1), QDate(2024, 3, 31),
                      QDate(2024, 4, 2)};
    for (const bool matricial : {false, true}) {
        DestinoMemoria bytes;
        SaidaMatricial raw(bytes);
        SaidaPrevia previa;
        // The cast gives both branches the common base type, so one reference can stand for either
        // output.
        SaidaRelatorio& saida = matricial ? static_cast<SaidaRelatorio&>(raw) : previa;
        Paginador pag(saida, 60);
        DefinePaginasResumo(pag, c);
        FigurasResumo grupo, total;
        // Ordered by structure with no employee line yet: page 1 begins, no closing dashes.
        ASSERT_TRUE(ImprimeTotaisResumo(pag, true, grupo, total));
        // Fills the page's 60 lines, so the next block cannot fit and has to open page 2.
        pag.somaLinhas(60);
        ASSERT_TRUE(ImprimeGrupoResumo(pag, grupo));  // a new page with the dashes before it
        saida.termina();
        const QStringList l = matricial
                                  ? QString::fromLatin1(bytes.bytes()).split("\r\n")
                                  : previa.texto().split("\r\n");
        const QStringList h1 = LinhasCabecalhoResumo(c, 1);
        EXPECT_EQ(h1[0], "EMPRESA LTDA" + QString(28 + 71, ' ') + "02/04/2024");
        EXPECT_EQ(h1[1], "CNPJ/CEI: 12.345.678/0001-90                  RESUMO DO CARTAO DE PONTO: "
                         "01/03/2024 A 31/03/2024                         FL.    1");
        EXPECT_EQ(h1[3].size(), 130);
        EXPECT_TRUE(h1[3].contains("Funcao               Estr.Org.  H.Trab"));
        const qsizetype a = matricial ? 1 : 0;  // the form feed line of a raw page
        EXPECT_EQ(l.mid(a, 5), h1);
        // The first header line carries no page number and is the same on both pages, so the
        // search starts at 5, behind its occurrence on page 1.
        const qsizetype p2 = l.indexOf(LinhasCabecalhoResumo(c, 2)[0], 5);
        ASSERT_GT(p2, 0);
        // The closing dashes and an empty line end page 1. On the raw output the form feed line
        // stands between them and the new header, hence the further step back by a.
        EXPECT_EQ(l[p2 - 2 - a], T130);
        EXPECT_EQ(l[p2 - 1 - a], matricial ? " " : "");
        EXPECT_TRUE(l[p2 + 1].endsWith("FL.    2"));
        EXPECT_EQ(pag.pagina(), 2);
    }
    // Not by structure: only the general totals, no fit test, even past the page.
    SaidaPrevia previa;
    Paginador pag(previa, 60);
    pag.novaPagina();
    pag.somaLinhas(58);
    FigurasResumo grupo, total;
    ASSERT_TRUE(ImprimeTotaisResumo(pag, false, grupo, total));
    // 58 lines plus the 5 of the block make 63 on a page of 60, and still no page 2 begins.
    EXPECT_EQ(pag.pagina(), 1);
    EXPECT_EQ(Linhas(previa).size(), 5);
    EXPECT_EQ(pag.linha(), 63);
}

TEST_F(BlocosConsoleTest, EventTablesGrowPastThirtyCodes) {
    EventosHE grupo, total;
    for (int i = 1; i <= 35; ++i) grupo.soma(QString::number(100 + i), i);
    grupo.soma(QStringLiteral("101"), 59);  // same code: added, not a new entry
    total.soma(grupo);
    total.soma(grupo);
    ASSERT_EQ(total.entradas().size(), 35u);
    // Code 101 holds 1 + 59 = 60 minutes in grupo, and adding grupo twice gives 120. Entries keep
    // the order in which their codes first came, so 135 is the last.
    EXPECT_EQ(total.entradas()[0].minutos, 120);
    EXPECT_EQ(total.entradas()[34].codigo, "135");
    FigurasResumo f;
    f.eventos = total;
    // The first of the 35 events shares a line with the other figures and the other 34 take one
    // each. The count of 4 besides them is one less than the printed block occupies.
    EXPECT_EQ(BlocoResumo(f, kRotuloGeralResumo).size(), 4 + 34);
}

TEST_F(BlocosConsoleTest, SummaryTotalsAsARawFile) {
    QTemporaryDir dir;
    OpcoesSaida o = MatricialEmArquivo(dir.filePath("resumo.txt"));
    SaidaConsole s(o, {}, nullptr);
    ASSERT_TRUE(s.inicia());
    DefinePaginasResumo(s.paginador(), {"EMPRESA LTDA", "12.345.678/0001-90", QDate(2024, 3, 1),
                                        QDate(2024, 3, 31), QDate(2024, 4, 2)});
    FigurasResumo grupo, total;
    grupo.horasBaseTrabalho = 10560;  // 176.00
    grupo.horasBaseDSR = 1800;
    grupo.atrasos = 75;
    grupo.diasTrabalhados = 22;
    grupo.adicNoturno = 61;
    grupo.faltasHoras = 480;
    grupo.eventos.soma(QStringLiteral("23"), 150);
    grupo.eventos.soma(QStringLiteral("24"), 0);
    grupo.eventos.soma(QStringLiteral("50"), 90);
    // A copy taken before the group is printed and cleared; the absence and rest days that follow
    // are set in the total alone.
    total = grupo;
    total.faltasDias = 120;
    total.dsrDias = 60;
    ASSERT_TRUE(ImprimeGrupoResumo(s.paginador(), grupo));  // a structure ends
    // The group is back at zero after printing, so this is the whole lateness of the next
    // structure. The total is kept by the caller and has to be raised by the same 30, giving 105.
    grupo.atrasos = 30;
    total.atrasos += 30;
    // With resumos set, mode '1' needs the two sets of figures from the hooks structure; without
    // it the mode prints no totals. The empty first member leaves the listing hook unset.
    ASSERT_TRUE(ImprimeTotaisRelatorio(s.paginador(), {QLatin1Char('1'), true, true, true, false}, {},
                                       {{}, &grupo, &total}));
    ASSERT_TRUE(s.termina().ok);
    EXPECT_EQ(LeArquivo(o.nomeArquivo), LeArquivo(TAVRINO_GOLDEN_DIR "/ResumoCartaoTotais.txt"));
}

} // namespace relatorios
