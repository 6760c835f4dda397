// The employee listing: the value rules of both layouts, the options dialog, and the run
// through the spool (goldens, page table, audit, what it selects).
#include "CadastroTeste.h"
#include "core/Auditoria.h"
#include "core/ListasPermitidas.h"
#include "core/Relogio.h"
#include "registers/FrmEmpregadosApontamento.h"
#include "registers/FrmRelEmpregadosApontamento.h"
#include "registers/ListagemEmpregados.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// ---- value rules without a database -------------------------------------------------

ReferenciasListagem ReferenciasListadas() {
    // Two jobs, one schedule and two structure nodes. Codes absent from these lists, such as job 7
    // or structure 0199, are what the tests use for a failed look-up.
    ReferenciasListagem r;
    r.cargos = {{12, "Analista"}, {30, "Coordenador De Projetos Especiais"}};
    r.horarios = {{5, "Comercial De Segunda A Sexta Com Sabado"}};
    r.estruturas = {{"010101", "Vendas"},
                    {"010102", "Departamento De Vendas Externas Regiao Sul E Sudeste"}};
    r.tamanhoEstrutura = 6;
    r.temEstruturas = true;
    return r;
}

// Only the code, name and structure are filled in. Each test sets the fields it examines, and the
// others print as blanks or go unchecked.
EmpregadoListagem Empregado() {
    EmpregadoListagem e;
    e.codigo = 45;
    e.nome = "Maria Silva";
    e.estrutura = "010101";
    return e;
}

// The record of `l` that starts with `rotulo`.
QString Linha(const QStringList& l, const QString& rotulo) {
    // The first record with the prefix wins, so the label must be long enough to tell it apart:
    // "Num. CPF", not "Num.".
    for (const QString& s : l)
        if (s.startsWith(rotulo)) return s;
    // A missing record comes back as a readable text, so the failed comparison names the label
    // that was looked for.
    return "<no line " + rotulo + ">";
}

TEST(ListagemEmpregados, PaymentFormsInBothLayouts) {
    // The summary pads the form to 12 characters and shows "3" with the text of "5". The complete
    // layout prints "3" as it is and gives one space for an empty form.
    struct Caso {
        const char* forma;
        const char* resumo;
        const char* completo;
    };
    const Caso casos[] = {
        {"1", "1-Mensalista", "1-Mensalista"},
        {"5", "5-Horista   ", "5-Horista   "},
        {"3", "5-Horista   ", "3"},
        {"", "            ", " "},
    };
    const ReferenciasListagem r = ReferenciasListadas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.forma);
        EmpregadoListagem e = Empregado();
        e.formaPagamento = c.forma;
        // The form is the last value of the summary's fourth record, from its 48th character on.
        EXPECT_EQ(BlocoResumoEmpregado(e, r)[3].mid(47), c.resumo);
        EXPECT_EQ(Linha(BlocoCompletoEmpregado(e, r), "Forma Pagto."),
                  QString("Forma Pagto.   : ") + c.completo);
    }
}

TEST(ListagemEmpregados, RemarksAndWorkingDaySplitIntoOneToThreeRecords) {
    // Remarks are cut every 60 characters and the first record is printed even when empty: 60
    // characters stay on one record, 61 take two, 121 take three. At 200 the count is still 32, so
    // what lies past 180 is not printed.
    const ReferenciasListagem r = ReferenciasListadas();
    // Blocks of 30 to 34 records: 33 to 37 with the page header.
    const std::pair<int, int> casos[] = {{0, 30}, {60, 30}, {61, 31}, {120, 31}, {121, 32}, {200, 32}};
    for (const auto& [tamanho, registros] : casos) {
        SCOPED_TRACE(tamanho);
        EmpregadoListagem e = Empregado();
        QString texto;
        for (int i = 0; i < tamanho; ++i) texto += QChar('A' + i % 26);
        e.observacoes = texto;
        const QStringList l = BlocoCompletoEmpregado(e, r);
        EXPECT_EQ(l.size(), registros);
        const int i = static_cast<int>(l.indexOf(Linha(l, "Observacoes")));
        EXPECT_EQ(l[i], "Observacoes    : " + (tamanho ? texto.left(60) : QString(60, ' ')));
        if (tamanho > 60) EXPECT_EQ(l[i + 1], QString(17, ' ') + texto.mid(60, 60));
        if (tamanho > 120) EXPECT_EQ(l[i + 2], QString(17, ' ') + texto.mid(120, 60));
        e.jornada = texto;  // both on three records
        // Remarks and working day each add two records to the 30 of the shortest block: 30 + 2 + 2
        // = 34.
        if (tamanho > 120) EXPECT_EQ(BlocoCompletoEmpregado(e, r).size(), 34);
    }
}

TEST(ListagemEmpregados, LookUpsAndFixedWidthValues) {
    const ReferenciasListagem r = ReferenciasListadas();
    EmpregadoListagem e = Empregado();
    // Job 7 is not among the references. The code is still printed, right-aligned in four
    // characters, followed by the text for a missing job.
    e.cargo = 7;
    e.horarioTrabalho = 5;
    e.estrutura = "010102";
    e.numeroRegistro = 15;
    e.cpf = "11144477735";
    QStringList c = BlocoCompletoEmpregado(e, r);
    EXPECT_EQ(Linha(c, "Data Admissao").mid(48), "   7-Nao cadastrado!");
    EXPECT_EQ(Linha(c, "Horario Trab."), "Horario Trab.  :    5-Comercial De Segunda A Sexta Com Sabado");
    EXPECT_EQ(Linha(c, "Estrutura Org."),
              "Estrutura Org. : " + QString("010102-Departamento De Vendas Externas Regiao Sul E Sudeste").left(62));
    EXPECT_EQ(BlocoResumoEmpregado(e, r)[5], "010102-Departamento De Vendas Externas Regiao Sul E Sudeste");
    // The register number is right-aligned in six characters. The badge number was never set and
    // prints as blanks, not as 0.
    EXPECT_EQ(Linha(c, "Num.Registro"), "Num.Registro   :     15          Num.Chapa    :      ");
    EXPECT_EQ(Linha(c, "Num. CPF"), "Num. CPF       : 111.444.777-35  Num. RG      :                ");

    e.cargo = 30;  // cut at 31 characters when described
    e.numeroRegistro = 0;
    e.cpf = "";
    e.estrutura = "0199";
    c = BlocoCompletoEmpregado(e, r);
    // The 31 characters include the code: four for the number, one for the dash and 26 of the
    // description.
    EXPECT_EQ(Linha(c, "Data Admissao").mid(48), "  30-Coordenador De Projetos Es");
    EXPECT_EQ(Linha(c, "Num.Registro").mid(17, 6), "      ");
    // An empty CPF keeps the dots and the dash of its mask, with blanks for the digits: 14
    // characters in all.
    EXPECT_EQ(Linha(c, "Num. CPF").mid(17, 14), "   .   .   -  ");
    // The letter case differs between the look-ups, "Nao cadastrado!" for a job and "Nao
    // Cadastrado!" for a structure, and the comparison tells them apart.
    EXPECT_EQ(Linha(c, "Estrutura Org."), "Estrutura Org. : 0199-Nao Cadastrado!");

    // Without nodes the code is printed alone; with no job table the code alone.
    ReferenciasListagem vazia;
    e.cargo = 7;
    c = BlocoCompletoEmpregado(e, vazia);
    EXPECT_EQ(Linha(c, "Estrutura Org."), "Estrutura Org. : 0199");
    EXPECT_EQ(Linha(c, "Data Admissao").mid(48), "   7");
    EXPECT_EQ(BlocoResumoEmpregado(e, vazia)[5], "0199");
    // A blank structure is not looked up as a missing one: it gives blanks, 70 in the summary and
    // 60 in the complete layout, even with the nodes loaded.
    e.estrutura = " ";
    EXPECT_EQ(BlocoResumoEmpregado(e, r)[5], QString(70, ' '));
    EXPECT_EQ(Linha(BlocoCompletoEmpregado(e, r), "Estrutura Org."), "Estrutura Org. : " + QString(60, ' '));
}

// ---- the options dialog --------------------------------------------------------------

TEST(FrmRelEmpregadosApontamento, OpensOnTheVariablesAndHandsTheAnswersBack) {
    struct Caso {
        const char* tipo;
        const char* ordem;
        const char* marcados;  // the two options selected at load
    };
    // The last case shows the fallback: an unknown type opens on the complete layout and an empty
    // order on the code.
    const Caso casos[] = {{"R", "N", "OptResumido optOrdemNome"},
                          {"C", "C", "OptCompleto optOrdemCodigo"},
                          {"X", "", "OptCompleto optOrdemCodigo"}};
    for (const Caso& c : casos) {
        // The variables must be set before the dialog is built, because it selects its options
        // from them as it loads.
        gTipoRelatorio = c.tipo;
        gOrdemRelatorio = c.ordem;
        FrmRelEmpregadosApontamento d;
        QStringList marcados;
        // The names are gathered in the order of this list, so an expected text always has the
        // type first and the order second.
        for (const char* n : {"OptResumido", "OptCompleto", "optOrdemCodigo", "optOrdemNome"})
            if (d.findChild<QRadioButton*>(n)->isChecked()) marcados << n;
        EXPECT_EQ(marcados.join(' '), c.marcados) << c.tipo;
    }
    // Cancel after changing the options keeps them; confirm stores them.
    gTipoRelatorio = "R";
    gOrdemRelatorio = "N";
    // Starts as "S" so that the "N" left by the cancel is a visible change.
    gRelatorioConfirmado = "S";
    {
        FrmRelEmpregadosApontamento d;
        d.findChild<QRadioButton*>("OptCompleto")->click();
        d.findChild<QPushButton*>("BtnCancela")->click();
    }
    // The three one-letter answers joined: not confirmed, then the type and the order as they were
    // before the click on the complete layout.
    EXPECT_EQ(gRelatorioConfirmado + gTipoRelatorio + gOrdemRelatorio, "NRN");
    {
        FrmRelEmpregadosApontamento d;
        d.findChild<QRadioButton*>("OptCompleto")->click();
        d.findChild<QRadioButton*>("optOrdemCodigo")->click();
        d.show();
        QTest::keyClick(&d, Qt::Key_Return);  // the default button
    }
    EXPECT_EQ(gRelatorioConfirmado + gTipoRelatorio + gOrdemRelatorio, "SCC");
    {
        FrmRelEmpregadosApontamento d;
        d.show();
        // Escape counts as an answer, the same as the cancel button: the dialog closes and the
        // confirmation becomes "N".
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(gRelatorioConfirmado, "N");
    gRelatorioConfirmado = "S";  // the close box answers nothing
    {
        FrmRelEmpregadosApontamento d;
        d.show();
        d.close();
    }
    EXPECT_EQ(gRelatorioConfirmado, "S");
}

// ---- the run -------------------------------------------------------------------------

class DbListagemEmpregados : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        // The clock stands still so that dates and times in the output match the golden files.
        // TearDown passes an empty function, which keeps this fixed time out of later tests.
        DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
        // All the tests but the last call the listing without opening the employee window, so its
        // audit codes are assigned here. The expected audit rows carry them as option 036.
        AtribuiCodigosAuditoria("FrmEmpregadosApontamento");
        // Three levels of two characters each, which gives the code lengths 2, 4 and 6 of the
        // nodes inserted below.
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EODescricao1, EOTam2, "
                      "EODescricao2, EOTam3, EODescricao3) values (1, 'Alfa', 2, 'Dir', 2, 'Dep', 2, 'Set')");
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (2, 'Beta')");
        for (const auto& [codigo, nome] : {std::pair{"01", "Diretoria"}, {"0101", "Comercial"},
                                           {"010101", "Vendas"}, {"010102", "Compras"}})
            gConexao.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, "
                          "Nome, CodigoContabil) values (1, ?, ?, ' ')",
                          {codigo, nome});
        // Job 12 and schedule 5 are the codes that Insere writes for every employee, so both
        // look-ups succeed unless a test changes them.
        gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (12, 'Analista')");
        gConexao.exec("Insert into dnvHorarios (Codigo, Descricao) values (5, 'Comercial')");
    }
    void TearDown() override {
        DefineRelogio({});
        DbCadastroBase::TearDown();
    }
    // The admission date is derived from the code and is valid for any code that is not negative:
    // the year takes its last digit, the day is 1 to 28 of January. Code 45 gives 2005 and 101 +
    // 17 = 118, so "20050118". Codes divisible by three get no function.
    static void Insere(int empresa, int codigo, const QString& nome, const QString& forma,
                       const QString& estrutura = "010101") {
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, DataAdmissao, "
                      "Funcao, RemuneracaoFormaPagamento, EstruturaOrganizacional, Cargo, "
                      "HorarioTrabalho) values (?, ?, ?, ?, ?, ?, ?, 12, 5)",
                      {empresa, codigo, nome, QString("200%1%2").arg(codigo % 10).arg(101 + codigo % 28, 4, 10, QChar('0')),
                       codigo % 3 ? QString("Vendedor") : QString(), forma, estrutura});
    }
    // The two employees of the complete listing's golden file.
    static void DoisEmpregados() {
        Insere(1, 45, "Maria Da Silva", "1");
        Insere(1, 123, "Jose Souza", "5", "010102");
        // The final X is character 61 and the final Z below is character 121, so each is alone on
        // the last record of its remarks. The page starts expected of the complete listing depend
        // on these two lengths.
        const QString r61 = QString("Transferida da filial de Campinas em marco, aviso cumprido. ") + "X";
        const QString r121 = QString("Observacao longa sobre a rescisao: pediu demissao, cumpriu o ").leftJustified(120, '.') + "Z";
        ASSERT_EQ(r61.size(), 61);
        ASSERT_EQ(r121.size(), 121);
        gConexao.exec("Update dnvEmpregados set RescisaoObservacoes = ?, NumeroRegistro = 45, "
                      "NumeroChapa = 9, DataNascimento = '19800215', Sexo = 'F', BaseMensalHoras = 220, "
                      "HorasSemanais = 44, SituacaoEmpregado = '01', RescisaoDataSaida = '20090301', "
                      "RescisaoDataAvisoPrevio = '20090201', RescisaoCausa = '31', Endereco = 'Rua A', "
                      "Numero = '10', Bairro = 'Centro', Complemento = 'Ap 1', Municipio = 'Campinas', "
                      "CEP = '13010-000', Estado = 'SP', Fone = '19-3333.4444', Celular = '19-9999.8888', "
                      "CPFNumero = '11144477735', RGNumero = '123456789', CTPSNumero = '1234567', "
                      "CTPSSerie = '001', PISNumero = '12345678901', LocalTrabalho = 'Matriz', "
                      "HorarioDescanso = '12:00 as 13:00', DescansoSemanalRemunerado = 'Domingo', "
                      "JornadaTrabalho = '08:00 as 17:00' where CodigoEmpregado = 45",
                      {r61});
        // Job 7 and schedule 0 have no row in their tables, so this employee covers the values
        // without a description.
        gConexao.exec("Update dnvEmpregados set RescisaoObservacoes = ?, Cargo = 7, HorarioTrabalho = 0, "
                      "DataSaidaAfastamento = '20090110', DataRetornoAfastamento = '20090120' "
                      "where CodigoEmpregado = 123",
                      {r121});
    }
    // The window's selection: every employee of the company.
    void AbrePrincipal(int empresa = 1) {
        m_rs.open(gConexao, "Select * from dnvEmpregados where CodigoEmpresa = ? Order by CodigoEmpregado",
                  {empresa});
    }
    // Answers the options dialog when it opens.
    static void Opcoes(bool completo, bool porCodigo, bool confirma = true) {
        // Must be called before the listing: the timer fires only once the dialog runs its own
        // event loop, when it is the active modal widget. The arguments are captured by value
        // because this call has returned by then.
        QTimer::singleShot(0, [=] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            // False leaves the option the dialog opened with; it does not select the summary or
            // the order by name.
            if (completo) d->findChild<QRadioButton*>("OptCompleto")->click();
            if (porCodigo) d->findChild<QRadioButton*>("optOrdemCodigo")->click();
            d->findChild<QPushButton*>(confirma ? "BtnConfirma" : "BtnCancela")->click();
        });
    }
    bool Lista(int empresa = 1) {
        // The structure filter is read from the globals at the moment of the call, so a test that
        // restricts the structures must build the filter first.
        return ListaEmpregados(m_rs, empresa, {gFiltroEstruturas, gFiltroEstruturasValores});
    }
    QStringList Codigos() {
        QStringList r;
        // Walks the selection as the listing left it and ends past the last row, so any check of
        // the position has to come before this call.
        for (m_rs.moveFirst(); !m_rs.eof(); m_rs.moveNext()) r << m_rs.text("CodigoEmpregado");
        return r;
    }
    testdb::TempCwd m_cwd;
    db::Recordset m_rs;
};

TEST_F(DbListagemEmpregados, SummaryOfThirteenEmployeesOnTwoPages) {
    const char* formas[] = {"1", "5", "3", ""};
    // Names run against the codes: the first employee is M with code 7, the last is A with code
    // 91, so the order by name is the reverse of the order by code. Employee 4 has an unknown
    // structure and employee 9 none, and all four payment forms occur.
    for (int i = 1; i <= 13; ++i)
        Insere(1, i * 7, QString("Empregado %1").arg(QChar('A' + (13 - i))), formas[i % 4],
               i == 4 ? "0199" : i == 9 ? "" : "010101");
    Insere(2, 1, "De Outra Empresa", "1");
    AbrePrincipal();
    ui::ScriptedDialogs s;
    Opcoes(false, false);
    EXPECT_TRUE(Lista());
    EXPECT_EQ(LinhasSpool(), LinhasGolden("EmpregadosResumo.txt"));
    EXPECT_EQ(gTotalPaginas, 2);
    EXPECT_EQ(gInicioPagina[1], 1);
    // A full page has 3 header records, 12 blocks of 7 and a closing dash record: 88, so the
    // second page starts at 89.
    EXPECT_EQ(gInicioPagina[2], 89);
    // The entry after the last page marks the end of the listing: 89 + 3 + 7 = 99.
    EXPECT_EQ(gInicioPagina[3], 99);
    EXPECT_EQ(Auditoria(), QStringList{"RESUMO-TODOS|01|036|04"});
    EXPECT_TRUE(m_rs.eof());  // left after its last row, in the listing's order
    EXPECT_EQ(Codigos().first(), "91");  // by name: "Empregado A" is code 91
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbListagemEmpregados, CompleteOfTwoEmployeesOnePageEach) {
    DoisEmpregados();
    AbrePrincipal();
    ui::ScriptedDialogs s;
    // By name Jose would come before Maria, so the sequence 45, 123 shows that the chosen order
    // was used.
    Opcoes(true, true);
    EXPECT_TRUE(Lista());
    EXPECT_EQ(LinhasSpool(), LinhasGolden("EmpregadosCompleto.txt"));
    EXPECT_EQ(gTotalPaginas, 2);
    EXPECT_EQ(gInicioPagina[1], 1);
    EXPECT_EQ(gInicioPagina[2], 35);  // header 3 + block of 31 (remarks on two records)
    EXPECT_EQ(gInicioPagina[3], 70);  // header 3 + block of 32 (remarks on three)
    EXPECT_EQ(Auditoria(), QStringList{"COMPLETO-TODOS|01|036|04"});
    EXPECT_EQ(Codigos(), (QStringList{"45", "123"}));  // by code
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbListagemEmpregados, TwentyFiveEmployeesFillThreePages) {
    // The two-digit number keeps the order by name equal to the order of insertion: "Nome 02"
    // comes before "Nome 10".
    for (int i = 1; i <= 25; ++i) Insere(1, i, QString("Nome %1").arg(i, 2, 10, QChar('0')), "1");
    AbrePrincipal();
    ui::ScriptedDialogs s;
    Opcoes(false, false);
    EXPECT_TRUE(Lista());
    EXPECT_EQ(gTotalPaginas, 3);
    const std::vector<int> inicios{1, 89, 177, 187};
    // The page table is indexed from 1 and the vector from 0. The fourth start, 187, is one past
    // the 186 records: 88 + 88 + 10.
    for (size_t p = 0; p < inicios.size(); ++p) EXPECT_EQ(gInicioPagina[p + 1], inicios[p]);
    const QStringList l = LinhasSpool();
    ASSERT_EQ(l.size(), 186);
    const QString tracos(79, '-');
    // Full pages end with two dash records, the last page with its last block's one.
    for (int fim : {88, 176}) {
        // The list counts from 0, so record 88 is l[87], and l[88] is the first header record of
        // the next page.
        EXPECT_EQ(l[fim - 1], tracos);
        EXPECT_EQ(l[fim - 2], tracos);
        EXPECT_TRUE(l[fim].startsWith("TAVRINO "));
    }
    EXPECT_EQ(l[185], tracos);
    EXPECT_NE(l[184], tracos);
    // Page 3 starts at l[176]; the page number is on its second header record.
    EXPECT_TRUE(l[177].endsWith("FL.    3"));
}

TEST_F(DbListagemEmpregados, ListsTheUsersStructuresWhateverTheWindowsSelection) {
    Insere(1, 1, "Ana", "1", "010101");
    Insere(1, 2, "Bia", "1", "010102");
    Insere(1, 3, "Caio", "1", "020101");
    // The permitted code covers what lies below it: 010101 and 010102 start with 0101, 020101 does
    // not.
    gEstruturasPermitidas = "0101";
    MontaFiltroEstruturas();
    // A window narrowed to one employee by its filter.
    m_rs.open(gConexao, "Select * from dnvEmpregados where CodigoEmpresa = 1 and CodigoEmpregado = 2");
    ui::ScriptedDialogs s;
    Opcoes(false, true);
    EXPECT_TRUE(Lista());
    EXPECT_EQ(Codigos(), (QStringList{"1", "2"}));
    // Two blocks do not fill a page, so there is no closing dash record: 3 + 14 = 17.
    EXPECT_EQ(LinhasSpool().size(), 3 + 2 * 7);
}

TEST_F(DbListagemEmpregados, NothingToListOrGivenUpWritesNothing) {
    ui::ScriptedDialogs s;
    AbrePrincipal();  // no employee yet: no dialog
    // No options are scheduled here because the dialog never opens; a timer left waiting would
    // fire in a later event loop.
    EXPECT_FALSE(Lista());
    EXPECT_EQ(s.messages(), QStringList{"Nenhum Empregado a Listar"});
    EXPECT_EQ(s.titles(), QStringList{"Empregados"});

    Insere(1, 5, "Ana", "1");
    AbrePrincipal();
    m_rs.moveFirst();
    Opcoes(false, false, false);  // cancelled: the window's selection untouched
    // False tells the caller that the selection was not replaced; it still stands on its first
    // row.
    EXPECT_FALSE(Lista());
    EXPECT_EQ(m_rs.position(), 0);

    // The reopened selection is empty (the company has no employee any more).
    Opcoes(false, false);
    // The selection still holds Ana, so the dialog opens. Once confirmed, the rows are read again
    // for company 2, which has none. The result is true although nothing is printed, since the
    // selection has been replaced.
    EXPECT_TRUE(Lista(2));
    EXPECT_EQ(s.messages().size(), 2);
    EXPECT_EQ(s.messages().last(), "Nenhum Empregado a Listar");
    EXPECT_FALSE(QFile::exists("Reltxt.dat"));
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_EQ(s.expectNoMore(), "");
}

// Through the employee window: "imprimir" lists every employee, the window's filter and order
// notwithstanding, and the window comes back to the employee it shows.
TEST_F(DbListagemEmpregados, TheEmployeeWindowPrintsThroughItsToolbar) {
    DoisEmpregados();
    VerificaEstruturaBD(gConexao);
    // The company has to be set before the menu opens the window, which shows that company's
    // employees.
    gEmpresa = 1;
    QApplication::setActiveWindow(nullptr);
    auto principal = AbrePrincipalComCadastros();
    QApplication::setActiveWindow(principal.get());
    ui::ScriptedDialogs s;
    principal->ClicaMenu("MnuEmpregados");
    auto* w = qobject_cast<FrmEmpregadosApontamento*>(JanelaAberta("FrmEmpregadosApontamento"));
    ASSERT_NE(w, nullptr);
    // Moves off the first row, so that coming back to the same employee cannot be mistaken for a
    // plain reload at the start.
    w->BarraFer("ultimo");
    const QString mostrado = Texto(w, "txtCodigo").trimmed();
    Opcoes(true, true);
    w->BarraFer("imprimir");
    EXPECT_EQ(LinhasSpool(), LinhasGolden("EmpregadosCompleto.txt"));
    EXPECT_EQ(Auditoria().last(), "COMPLETO-TODOS|01|036|04");
    EXPECT_TRUE(w->mRsPrincipal.eof());
    // The listing leaves the window's recordset past its end. The activation, called directly
    // here, must put it back on the employee shown before printing.
    w->Ativacao();
    EXPECT_EQ(w->mRsPrincipal.text("CodigoEmpregado"), mostrado);
    EXPECT_EQ(w->ordemColuna(), "CodigoEmpregado");
    // The list is a copy, so deleting while going through it is allowed. The employee window goes
    // with its subwindow, and w must not be used after this loop.
    for (QMdiSubWindow* sub : principal->AreaMdi()->subWindowList()) delete sub;
    FechaPrincipal(principal);
}

} // namespace
