// The short card types (summary with its structure groups, labels on sheets and on the roll)
// and the hours-bank reports (statement, printed summary, the export's employee rows).
#include "core/Globals.h"
#include "reports/cartao/CartaoPonto.h"
#include "reports/cartao/ExtratoBancoHoras.h"
#include "reports/cartao/ResumoCartao.h"
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace cartao;

namespace {

// One employee as a test row. The defaults let the bank tests give only code, name and structure.
struct Pessoa {
    int codigo;
    const char* nome;
    const char* estrutura;
    std::int64_t faltas = 0;  // days × 60
    std::int64_t dias = 0;
    // Event code and its overtime in minutes: {25, 90} prints as 25 with 1,30.
    std::vector<std::pair<int, std::int64_t>> eventos;
};

// The employee's members as the console and the day loop leave them.
EmpregadoConsole Prepara(ContextoConsole& ctx, const Pessoa& p) {
    // Has to come first: the event lists below are appended to, so the previous employee's entries
    // must be gone. The group and report totals survive it, which is why the sums over several
    // employees in the summary test hold.
    ZeraTotais(ctx);
    EmpregadoConsole e;
    e.CodigoEmpregado = p.codigo;
    // Ten times the code, so the two numbers cannot be mistaken for each other in the bank
    // summary, where they stand side by side (1 and 10, 2 and 20).
    e.NumeroChapa = QString::number(p.codigo * 10);
    e.DataAdmissao = QStringLiteral("20200115");
    ctx.mNomeEmpregado = QString::fromLatin1(p.nome).leftJustified(40);
    ctx.mFuncao = QStringLiteral("OPERADOR").leftJustified(30);
    ctx.mCodigoEstrutura = QString::fromLatin1(p.estrutura);
    ctx.mDescricaoEstrutura = (QString::fromLatin1(p.estrutura) + QStringLiteral(" ARMAZEM")).leftJustified(41);
    ctx.mFaltas = p.faltas;
    ctx.mDiasTrabalhados = p.dias;
    for (const auto& [ev, m] : p.eventos) {
        // The code and its minutes go into two parallel lists joined only by index, so both must
        // grow together. mHorasExtras has to stay their sum and mQtdEventosHE their length.
        ctx.mEventosHE << QString::number(ev);
        ctx.mMinutosHE << m;
        ctx.mHorasExtras += m;
    }
    ctx.mQtdEventosHE = int(p.eventos.size());
    return e;
}

// Page, line and total counters live in the context, so each test, and each case inside a loop,
// takes a fresh one.
ContextoConsole Contexto() {
    ContextoConsole ctx;
    ctx.zeraInicioExecucao();
    ctx.mRazaoSocial = QStringLiteral("ACME LTDA").leftJustified(40);
    ctx.mNumInscricao = QStringLiteral("12345678000199");
    return ctx;
}

// The text ends with a line end, so the split leaves an empty last piece. Dropping it makes the
// size the true number of printed lines, and gives an empty list for an empty text.
QStringList Linhas(const QString& texto) {
    QStringList l = texto.split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
}

} // namespace

// A group's totals are written when an employee of another structure arrives, not after the
// group's last employee. Three employees in the order A, A, B therefore show A's block, while B's
// group is still open at the end.
TEST(ResumoCartaoTest, SummaryGroupsAABAndEventLinesOfShortCodes) {
    Separador sep;
    ContextoConsole ctx = Contexto();
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, ctx.mLinhasPagina);
    EscritaCartao w{ctx, pag};
    OpcoesResumo o;
    o.ordemEstrutura = true;
    o.inicio = QDate(2026, 3, 1);
    o.fim = QDate(2026, 3, 31);
    o.hoje = QDate(2026, 4, 2);
    ResumoCartao r(w, o);
    const std::vector<Pessoa> pessoas = {
        {1, "ANA", "A", 120, 22, {{25, 90}, {120, 45}, {7, 600}}},
        {2, "BETO", "A", 180, 22, {{25, 30}}},
        {3, "CAIO", "B", 0, 20, {}},
    };
    for (const Pessoa& p : pessoas)
        r.Executa(Prepara(ctx, p));
    previa.termina();
    const QStringList l = Linhas(previa.texto());
    const QString traco(130, '-');
    // Five header lines, four for A's employees (ANA has three events and so three lines), seven
    // for A's totals block with its two rules and empty line, and one for CAIO.
    ASSERT_EQ(l.size(), 5 + 4 + 7 + 1);
    EXPECT_EQ(l[0], ctx.mRazaoSocial + QString(71, ' ') + "02/04/2026");
    EXPECT_EQ(l[1], "CNPJ/CEI: 12345678000199                  RESUMO DO CARTAO DE PONTO: 01/03/2026 A 31/03/2026"
                    "                         FL.    1");
    EXPECT_EQ(l[3].size(), 130);
    // Codes below 1000 keep their lines; the further ones stand under the first.
    EXPECT_EQ(l[5], "     1 ANA                            OPERADOR             A ARMAZEM                 22,00   "
                    "25:  1,30          2,00              ");
    // The 91 blanks bring the further events under the first one. Minutes print as h,mm with no
    // zero hour, so 45 is ,45 and 600 is 10,00.
    EXPECT_EQ(l[6], QString(91, ' ') + " 120:   ,45");
    EXPECT_EQ(l[7], QString(91, ' ') + "   7: 10,00");
    EXPECT_TRUE(l[8].startsWith(QLatin1String("     2 BETO")));
    // Group A's block before B's first line, with the two employees' sums.
    EXPECT_EQ(l[9], traco);
    // Absences are kept as days × 60: 120 + 180 is 300, which prints as 5,00 days.
    EXPECT_EQ(l[10], "TOTAL >  H.Trab.:              H.DSR:               Atrasos:              Faltas (dias): "
                     "      5,00   Desc.DSR (dias):           ");
    EXPECT_EQ(l[10].size(), 129);
    // Days worked are 22 + 22. Event 25 was worked by both employees, 90 + 30 minutes, which makes
    // 2,00.
    EXPECT_EQ(l[11], "         D.Trab.:      44,00   A.Not:               HE 25:       2,00   Faltas(horas):       "
                     "       Desc.DSR(horas):           ");
    // The group's other events follow in the order they were first met, not sorted by code: 120
    // comes before 7.
    EXPECT_EQ(l[12], QString(51, ' ') + " HE 120:        ,45");
    EXPECT_EQ(l[13], QString(51, ' ') + " HE 7:      10,00");
    EXPECT_EQ(l[14], traco);
    EXPECT_EQ(l[15], "");
    EXPECT_TRUE(l[16].startsWith(QLatin1String("     3 CAIO")));
    EXPECT_EQ(l[16].mid(91, 11), QString(11, ' '));  // no overtime: eleven blanks
    EXPECT_EQ(ctx.mPagina, 1);
    // The report table has every event; the group's was emptied after A's block.
    EXPECT_EQ(ctx.mTotEventosHE, QStringList({"25", "120", "7"}));
    EXPECT_TRUE(ctx.mGrpEventosHE.isEmpty());
    EXPECT_EQ(ctx.mTotFaltasDias, 300);
    // The report total goes on across groups: 22 + 22 from A and 20 from B.
    EXPECT_EQ(ctx.mTotDiasTrabalhados, 64);
}

TEST(ResumoCartaoTest, SummaryPageCheckCountsTheEmployeesFurtherLines) {
    Separador sep;
    ContextoConsole ctx = Contexto();
    // Set before the paginador is built from it. Five header lines leave room for only three
    // employee lines on a page.
    ctx.mLinhasPagina = 8;
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, ctx.mLinhasPagina);
    EscritaCartao w{ctx, pag};
    ResumoCartao r(w, OpcoesResumo{});
    r.Executa(Prepara(ctx, {1, "ANA", "A", 0, 1, {}}));
    r.Executa(Prepara(ctx, {2, "BETO", "A", 0, 1, {}}));
    // Five header lines and one for each employee; an employee without events still takes a line.
    EXPECT_EQ(ctx.mLinha, 7);
    // Three lines do not fit the eighth: a new page comes first, closing the one before.
    r.Executa(Prepara(ctx, {3, "CAIO", "A", 0, 1, {{25, 60}, {26, 60}, {27, 60}}}));
    EXPECT_EQ(ctx.mPagina, 2);
    EXPECT_EQ(ctx.mLinha, 8);
    previa.termina();
    const QStringList l = Linhas(previa.texto());
    EXPECT_EQ(l[7], QString(130, '-'));
    EXPECT_EQ(l[8], "");
    EXPECT_EQ(previa.paginas(), 2);
}

// Codes and minutes are parallel lists here too. A known code adds to its own entry and a new one
// appends, so the second call for 31 leaves 31 entries and makes the last one 10 + 5.
TEST(ResumoCartaoTest, MoreThanThirtyEventsAreKeptInTheTables) {
    QStringList ev;
    QVector<std::int64_t> mi;
    for (int i = 1; i <= 31; ++i)
        SomaEventoTabela(ev, mi, QString::number(i), 10);
    SomaEventoTabela(ev, mi, QStringLiteral("31"), 5);
    ASSERT_EQ(ev.size(), 31);
    EXPECT_EQ(mi[30], 15);
}

TEST(ResumoCartaoTest, LabelsPairIntoRowsOrGoToTheRoll) {
    Separador sep;
    // A row is stored only when a label arrives after a full pair. One label leaves the table
    // empty, the third stores labels 1 and 2, and the fourth completes a second pair that is not
    // in the table yet.
    for (int n : {1, 3, 4}) {
        SCOPED_TRACE(n);
        ContextoConsole ctx = Contexto();
        relatorios::SaidaPrevia previa;
        relatorios::Paginador pag(previa, ctx.mLinhasPagina);
        EscritaCartao w{ctx, pag};
        OpcoesResumo o;
        o.etiqueta = true;
        o.modeloEtiqueta = QStringLiteral("1) LASER (A4)");
        ResumoCartao r(w, o);
        for (int i = 1; i <= n; ++i) {
            ctx.mNomeEmpregado = QStringLiteral("%1-EMPREGADO NUMERO %1 DA SILVA SAURO").arg(i).leftJustified(40);
            EmpregadoConsole e = Prepara(ctx, {i, "X", "A", 0, 0, {}});
            // Set after Prepara, which writes its own name X and clears the totals; the hours and
            // the delay below would be lost in the same way if they were set earlier.
            ctx.mNomeEmpregado = QStringLiteral("%1-EMPREGADO NUMERO %1 DA SILVA SAURO").arg(i).leftJustified(40);
            ctx.mHorasExtras = 750;
            ctx.mAtrasos = 15;
            r.Executa(e);
        }
        // Sheet labels are collected in mRsAuxiliarCartao and write nothing to the output while
        // the employees run.
        EXPECT_TRUE(previa.texto().isEmpty());
        EXPECT_EQ(ctx.mRsAuxiliarCartao.size(), size_t(n >= 3 ? 1 : 0));
        // The position counts the labels still in hand, 1 or 2. After Executa returns, these are
        // not in the table, so a reader of the table alone would miss the last labels.
        EXPECT_EQ(ctx.mEtiquetaPosicao, n == 3 ? 1 : n == 4 ? 2 : 1);
        if (n >= 3) {
            const relatorios::LinhaEtiquetas& row = ctx.mRsAuxiliarCartao[0];
            EXPECT_EQ(row.esquerda.linhas[0], "   T O T A I S   __Descontos___");
            EXPECT_EQ(row.esquerda.linhas[1], "__Rendimentos__  Faltas :      ");
            EXPECT_EQ(row.esquerda.linhas[2], "H.Extras: 12,30  Atrasos:   ,15");
            EXPECT_EQ(row.esquerda.linhas[4], QString(31, '-'));
            // A label is 31 columns wide, like its dashed line, so the 40-column name is cut in
            // the middle of SAURO.
            EXPECT_EQ(row.esquerda.linhas[5], "1-EMPREGADO NUMERO 1 DA SILVA S");
            EXPECT_EQ(row.direita.linhas[5], "2-EMPREGADO NUMERO 2 DA SILVA S");
        }
    }
    // The roll: nine lines at once, no row.
    ContextoConsole ctx = Contexto();
    relatorios::DestinoMemoria bytes;
    relatorios::SaidaMatricial raw(bytes);
    relatorios::Paginador pag(raw, 60);
    EscritaCartao w{ctx, pag, true, false};
    OpcoesResumo o;
    o.etiqueta = true;
    o.modeloEtiqueta = QStringLiteral("9) 81mm X 36mm (1 col)");
    ResumoCartao r(w, o);
    EmpregadoConsole e = Prepara(ctx, {1, "ANA", "A", 0, 0, {}});
    r.Executa(e);
    EXPECT_TRUE(ctx.mRsAuxiliarCartao.empty());
    // The bytes begin with the label itself: inicia() was not called, and there is no form feed
    // because the label does not begin a page. Empty lines go out as one blank, as on other matrix
    // output.
    EXPECT_EQ(bytes.bytes(), QByteArray("   T O T A I S   __Descontos___\r\n__Rendimentos__  Faltas :      \r\n"
                                        "H.Extras:        Atrasos:      \r\nAdic.Not:        DSR's  :      \r\n"
                                        " \r\n \r\n-------------------------------\r\nANA                            \r\n"
                                        " \r\n"));
}

namespace {

// Credit and debit in hundredths of h.mm, as stored (130 is 1.30).
BancoHorasConsole Mov(const char* data, std::int64_t credito, std::int64_t debito, const char* historico = "HORAS EXTRAS") {
    BancoHorasConsole m;
    // The same for all movements, even those the summary tests pass for employees 2 and 3. Executa
    // reports the list it is handed under the employee it is handed, so choosing the right
    // movements is the caller's work.
    m.CodigoEmpregado = 1;
    m.Data = QString::fromLatin1(data);
    m.Historico = QString::fromLatin1(historico);
    m.HorasCredito = credito;
    m.HorasDebito = debito;
    // Printed as the last column of the statement's movement lines.
    m.Tipo = QStringLiteral("A");
    return m;
}

// The flag chooses the report: true gives the statement with a line for each movement, false one
// row for each employee. The day of printing is fixed here so that the expected headers do not
// depend on the clock.
OpcoesExtrato Periodo(bool completo) {
    OpcoesExtrato o;
    o.completo = completo;
    o.empresa = 3;
    o.inicio = QDate(2026, 3, 1);
    o.fim = QDate(2026, 3, 31);
    o.hoje = QDate(2026, 4, 2);
    return o;
}

} // namespace

TEST(ExtratoBancoHorasTest, StatementOpensWithTheBalanceAndRunsIt) {
    Separador sep;
    ContextoConsole ctx = Contexto();
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, ctx.mLinhasPagina);
    EscritaCartao w{ctx, pag};
    ExtratoBancoHoras x(w, Periodo(true));
    EmpregadoConsole e = Prepara(ctx, {1, "ANA", "A"});
    const std::vector<BancoHorasConsole> movs = {Mov("20260220", 0, 200, "FALTA"), Mov("20260301", 130, 0),
                                                 Mov("20260310", 45, 0)};
    x.Executa(e, movs);
    previa.termina();
    const QStringList l = Linhas(previa.texto());
    // Nine header lines, the opening balance, two movements inside the period and four closing
    // lines. The February movement gets no line and is seen only in the opening balance; the one
    // dated on the period's first day does get a line.
    ASSERT_EQ(l.size(), 9 + 1 + 2 + 4);
    EXPECT_EQ(l[1], "   3-ACME LTDA                                               02/04/2026");
    EXPECT_EQ(l[2], "EXTRATO DO BANCO DE HORAS - 01/03/2026 A 31/03/2026                     FL.    1");
    EXPECT_EQ(l[4], "Empregado:      1-ANA                            Estrutura: A ARMAZEM           ");
    EXPECT_EQ(l[5], "Funcao   : OPERADOR                          Data Admissao: 15/01/2020");
    EXPECT_EQ(l[9], QString(11, ' ') + "SALDO INICIAL" + QString(41, ' ') + "     -2,00");
    // The balance runs in minutes: -120 + 90 is -30, shown as -,30, and the next 45 bring it to
    // 15.
    EXPECT_EQ(l[10], "01/03/2026 HORAS EXTRAS                         1,30                   -,30  A");
    EXPECT_EQ(l[11], "10/03/2026 HORAS EXTRAS                          ,45                    ,15  A");
    EXPECT_EQ(l[12], QString(80, '-'));
    // Credits of the period only, 90 + 45 minutes. The debit of 2,00 from February counts in the
    // balance but not in the totals.
    EXPECT_EQ(l[13], "           TOTAIS                               2,15                    ,15");
    EXPECT_EQ(l[15], "");

    // Only earlier movements: header and totals, the balance brought forward as final.
    ContextoConsole c2 = Contexto();
    relatorios::SaidaPrevia p2;
    relatorios::Paginador pag2(p2, c2.mLinhasPagina);
    EscritaCartao w2{c2, pag2};
    ExtratoBancoHoras x2(w2, Periodo(true));
    x2.Executa(Prepara(c2, {1, "ANA", "A"}), std::vector<BancoHorasConsole>{movs[0]});
    const QStringList l2 = Linhas(p2.texto());
    // Without a movement in the period there is no opening line either, so the totals follow the
    // header directly.
    ASSERT_EQ(l2.size(), 9 + 4);
    EXPECT_EQ(l2[10], "           TOTAIS                                                     -2,00");
}

// Nothing brought forward, or earlier movements that cancel out: the opening line shows the
// balance of 0,00 in its column (66-75), where a blank would read as a missing figure; a
// running balance of zero keeps its blank column.
TEST(ExtratoBancoHorasTest, AZeroOpeningBalancePrintsAsZero) {
    Separador sep;
    // The trace shows which case failed by its number of movements, two or four. The second case
    // has 45 minutes credited and debited before the period, which must print the same lines as
    // having nothing earlier.
    const std::vector<std::vector<BancoHorasConsole>> casos = {
        {Mov("20260305", 130, 0), Mov("20260306", 0, 130)},
        {Mov("20260210", 45, 0), Mov("20260220", 0, 45), Mov("20260305", 130, 0), Mov("20260306", 0, 130)},
    };
    for (const auto& movs : casos) {
        SCOPED_TRACE(movs.size());
        ContextoConsole ctx = Contexto();
        relatorios::SaidaPrevia previa;
        relatorios::Paginador pag(previa, ctx.mLinhasPagina);
        EscritaCartao w{ctx, pag};
        ExtratoBancoHoras(w, Periodo(true)).Executa(Prepara(ctx, {1, "ANA", "A"}), movs);
        previa.termina();
        const QStringList l = Linhas(previa.texto());
        ASSERT_EQ(l.size(), 9 + 1 + 2 + 4);
        EXPECT_EQ(l[9], QString(11, ' ') + "SALDO INICIAL" + QString(41, ' ') + "      0,00");
        EXPECT_EQ(l[9].indexOf("0,00"), 71);  // ends in column 75
        const QString b10(10, ' ');
        EXPECT_EQ(l[11], "06/03/2026 HORAS EXTRAS" + QString(19, ' ') + b10 + "       1,30  " + b10 + "  A");
        EXPECT_EQ(l[13], "           TOTAIS                               1,30       1,30  " + b10);
    }
}

// A movement's credit and debit print as stored: a stored 0.75 prints ,75, while the balance
// and the totals take its minutes (75, that is 1.15).
TEST(ExtratoBancoHorasTest, MovementFiguresPrintAsStored) {
    Separador sep;
    ContextoConsole ctx = Contexto();
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, ctx.mLinhasPagina);
    EscritaCartao w{ctx, pag};
    ExtratoBancoHoras x(w, Periodo(true));
    x.Executa(Prepara(ctx, {1, "ANA", "A"}), std::vector<BancoHorasConsole>{Mov("20260305", 75, 0), Mov("20260306", 0, 160)});
    previa.termina();
    const QStringList l = Linhas(previa.texto());
    ASSERT_EQ(l.size(), 9 + 1 + 2 + 4);
    // Right-aligns a figure in the ten columns the report gives it; an empty text makes the ten
    // blanks of a zero.
    auto f = [](const char* v) { return QStringLiteral("%1").arg(QLatin1String(v), 10); };
    const QString inicio = "HORAS EXTRAS" + QString(18, ' ') + ' ';
    EXPECT_EQ(l[10], "05/03/2026 " + inicio + f(",75") + ' ' + f("") + "  " + f("1,15") + "  A");
    // The stored 160 is one hour and 60 minutes, so 120 minutes: 75 - 120 leaves -45. The line
    // still shows 1,60 as stored, while the totals below show 2,00.
    EXPECT_EQ(l[11], "06/03/2026 " + inicio + f("") + ' ' + f("1,60") + "  " + f("-,45") + "  A");
    EXPECT_EQ(l[13], "           TOTAIS                               1,15       2,00        -,45");
}

TEST(ExtratoBancoHorasTest, TheFiftyFirstMovementStartsAPageWithoutAnotherOpening) {
    Separador sep;
    ContextoConsole ctx = Contexto();
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, ctx.mLinhasPagina);
    EscritaCartao w{ctx, pag};
    ExtratoBancoHoras x(w, Periodo(true));
    std::vector<BancoHorasConsole> movs;
    // Each credit is one minute. Page 1 has room for 50 movements below its nine header lines and
    // the opening line, page 2 for 51 without that line, and the 102nd goes to page 3.
    for (int i = 0; i < 102; ++i)
        movs.push_back(Mov("20260305", 1, 0));
    x.Executa(Prepara(ctx, {1, "ANA", "A"}), movs);
    previa.termina();
    ASSERT_EQ(previa.paginas(), 3);
    const QStringList p1 = Linhas(previa.textoPagina(1).toString());
    const QStringList p2 = Linhas(previa.textoPagina(2).toString());
    EXPECT_EQ(p1.size(), 9 + 1 + 50 + 2);  // with the closing dashes and empty line
    EXPECT_EQ(p2.size(), 9 + 51 + 2);
    EXPECT_FALSE(previa.textoPagina(2).contains(QLatin1String("SALDO INICIAL")));
}

// Unlike the short card's summary, a change of structure here also closes the page, so B starts on
// page 2 with a new header although page 1 has plenty of room.
TEST(ExtratoBancoHorasTest, BankSummaryByStructureAAB) {
    Separador sep;
    ContextoConsole ctx = Contexto();
    relatorios::SaidaPrevia previa;
    relatorios::Paginador pag(previa, ctx.mLinhasPagina);
    EscritaCartao w{ctx, pag};
    OpcoesExtrato o = Periodo(false);
    o.ordemEstrutura = true;
    ExtratoBancoHoras x(w, o);
    x.Executa(Prepara(ctx, {1, "ANA", "A"}), std::vector<BancoHorasConsole>{Mov("20260201", 30, 0),
                                                                            Mov("20260302", 130, 0),
                                                                            Mov("20260303", 45, 0),
                                                                            Mov("20260304", 0, 200)});
    x.Executa(Prepara(ctx, {2, "BETO", "A"}), std::vector<BancoHorasConsole>{Mov("20260201", 0, 130)});
    x.Executa(Prepara(ctx, {3, "CAIO", "B"}), std::vector<BancoHorasConsole>{Mov("20260310", 100, 0)});
    previa.termina();
    const QStringList l = Linhas(previa.texto());
    // Page 1 has its header, two employees, A's four totals lines and the closing dashes with an
    // empty line; page 2 has its header and CAIO.
    ASSERT_EQ(l.size(), 5 + 2 + 4 + 2 + 5 + 1);
    EXPECT_EQ(l[1], "CNPJ/CEI: 12345678000199                   RESUMO DO BANCO DE HORAS: 01/03/2026 A 31/03/2026"
                    "                         FL.    1");
    // The earlier credit of 30 minutes opens the row, the period adds 90 + 45 and takes 120, and
    // 45 are left. A movement before the period does not count in the credit column.
    EXPECT_EQ(l[5], "     1    10 ANA                              OPERADOR             A ARMAZEM                   ,30"
                    "       2,15       2,00        ,45");
    // No movement in the period: credit and debit stay blank and the current balance repeats the
    // opening one.
    EXPECT_EQ(l[6], "     2    20 BETO                             OPERADOR             A ARMAZEM                 -1,30"
                    "                            -1,30");
    EXPECT_EQ(l[7], QString(131, '-'));
    // Group A's totals: credits and debits, and the sum of its current balances (,45 and
    // -1,30) in the S.Atual column (122-131).
    EXPECT_EQ(l[8], QString(13, ' ') + "TOTAIS" + QString(80, ' ') + "      2,15       2,00       -,45");
    EXPECT_EQ(l[8].size(), 131);
    EXPECT_EQ(l[10], "");
    EXPECT_EQ(l[11], QString(131, '-'));  // page 1 closed
    EXPECT_EQ(l[12], "");
    EXPECT_TRUE(l[13].startsWith(ctx.mRazaoSocial));
    EXPECT_TRUE(l[18].startsWith(QLatin1String("     3    30 CAIO")));
    EXPECT_EQ(ctx.mTotCreditosBH, 60);  // B's, for the console's closing block
    EXPECT_EQ(ctx.mTotSaldoAtualBH, 60);
    EXPECT_EQ(previa.paginas(), 2);
}

// The export has no header, no group block and no form feed between employees: only the two rows
// stand between the control lines of inicia() and termina(). Text goes out at its full padded
// width, and figures take nine columns, blank when zero.
TEST(ExtratoBancoHorasTest, ExportRowsAreTabSeparated) {
    Separador sep;
    ContextoConsole ctx = Contexto();
    relatorios::DestinoMemoria bytes;
    relatorios::SaidaMatricial raw(bytes);
    raw.inicia();
    relatorios::Paginador pag(raw, 60);
    EscritaCartao w{ctx, pag, true, false};
    OpcoesExtrato o = Periodo(false);
    o.ordemEstrutura = true;  // no groups in the export whatever the order
    ExtratoBancoHoras x(w, o);
    x.Executa(Prepara(ctx, {1, "ANA", "A"}), std::vector<BancoHorasConsole>{Mov("20260201", 0, 130),
                                                                            Mov("20260302", 30, 0)});
    x.Executa(Prepara(ctx, {2, "BETO", "B"}), std::vector<BancoHorasConsole>{Mov("20260302", 100, 0)});
    raw.termina();
    const QByteArray nome1 = QByteArray("ANA").leftJustified(40), nome2 = QByteArray("BETO").leftJustified(40);
    const QByteArray funcao = QByteArray("OPERADOR").leftJustified(30);
    const QByteArray esperado =
        "\x0f\r\n"
        "     1\t   10\t" + nome1 + "\t" + funcao + "\t" + QByteArray("A ARMAZEM").leftJustified(41) +
        "\t    -1,30\t      ,30\t         \t    -1,00\r\n"
        "     2\t   20\t" + nome2 + "\t" + funcao + "\t" + QByteArray("B ARMAZEM").leftJustified(41) +
        "\t         \t     1,00\t         \t     1,00\r\n"
        "\x12\r\n\x0c\r\n";
    // Both employees' credits, 30 + 60 minutes. With no group block to empty them, the totals run
    // over the whole export, even though the structure changes from A to B.
    EXPECT_EQ(ctx.mTotCreditosBH, 90);
    EXPECT_EQ(ctx.mTotSaldoAtualBH, 0);  // -1,00 and 1,00: for the totals row
    EXPECT_EQ(bytes.bytes(), esperado);
}
