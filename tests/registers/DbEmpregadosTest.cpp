// The employee register through the main window's menu and toolbar: the code offered and
// saved, the search by name, a change, the delete refused while the employee's rows remain,
// the filter within the company and the user's structures, the audit rows; each field kind
// shown and written back; the save's messages; the photo, the colour of a dismissed
// employee, the header sort and the reclassification.
#include "CadastroTeste.h"
#include "core/ListasPermitidas.h"
#include "platform/ui/DataOpcional.h"
#include "registers/ControlesCadastro.h"
#include "registers/FrmEmpregadosApontamento.h"
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

namespace {

class DbEmpregados : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        VerificaEstruturaBD(gConexao);  // the program's own columns, as every start leaves them
        gConexao.exec(
            "Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, EOTam1, EOTam2, EOTam3, "
            "EODescricao1, EODescricao2, EODescricao3, DIRETORIOFOTOS) values (1, 'Um', '1', 2, "
            "2, 2, 'Diretoria', 'Setor', 'Seção', ?)",
            {m_fotos.path().replace('/', '\\')});
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1) values (2, 'Dois', 2)");
        for (const char* no : {"01", "0101", "010101", "010102"})
            gConexao.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, "
                          "CodigoEstrutura, Nome) values (1, ?, 'No')",
                          {QString::fromLatin1(no)});
        gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (7, 'Soldador')");
        gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (12, 'Torneiro')");
        Empregado(1, 1, "ANA SOUZA", "010101");
        Empregado(1, 5, "SILVIO LIMA", "010101");
        Empregado(1, 123, "SILAS COSTA", "010102");
        Empregado(2, 9, "SILVA DE OUTRA", "01");
        gEmpresa = 1;
        QApplication::setActiveWindow(nullptr);
        principal = AbrePrincipalComCadastros();
        QApplication::setActiveWindow(principal.get());
    }
    void TearDown() override {
        for (QMdiSubWindow* sub : principal->AreaMdi()->subWindowList()) delete sub;
        FechaPrincipal(principal);
        DbCadastroBase::TearDown();
    }
    static void Empregado(int empresa, int codigo, const char* nome, const char* estrutura) {
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                      "EstruturaOrganizacional, Funcao, SituacaoEmpregado, DataAdmissao, "
                      "DataNascimento, Sexo, RescisaoDataSaida) values (?, ?, ?, ?, 'Operador', "
                      "'01', '20080101', '19800101', 'M', '')",
                      {empresa, codigo, QString::fromLatin1(nome), QString::fromLatin1(estrutura)});
    }
    static void Situacao01() {
        gConexao.exec("Insert into dnvSituacaoRAIS (Codigo, Descricao) values ('01', 'Ativo')");
    }
    FrmEmpregadosApontamento* Abre() {
        principal->ClicaMenu("MnuEmpregados");
        return qobject_cast<FrmEmpregadosApontamento*>(JanelaAberta("FrmEmpregadosApontamento"));
    }
    void Clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    static QString Coluna(const QString& c, int codigo, int empresa = 1) {
        return gConexao
            .scalar("Select " + c +
                        " from dnvEmpregados where CodigoEmpresa = ? and CodigoEmpregado = ?",
                    {empresa, codigo})
            .toString();
    }
    // A column as read back: numbers compared as numbers (an engine gives "44.50" for 44.5),
    // texts without the blanks a fixed width pads them with.
    static QString Valor(const QString& c, int codigo) {
        QString v = Coluna(c, codigo);
        bool numero = false;
        const double d = v.toDouble(&numero);
        if (numero && v.contains('.')) return QString::number(d, 'g', 15);
        while (v.endsWith(' ')) v.chop(1);
        return v;
    }
    static QStringList AuditoriaEmpregados() {
        QStringList r;
        for (const QString& a : Auditoria())
            if (a.contains("|036|")) r << a;
        return r;
    }

    testdb::TempCwd m_cwd;
    QDir m_fotos{QDir::current()};
    std::unique_ptr<MDIPrincipalPonto> principal;
};

TEST_F(DbEmpregados, InsertFindChangeDeleteAndFilterThroughTheMenu) {
    ui::ScriptedDialogs s;
    // The situation every save defaults to, added through its own register.
    principal->ClicaMenu("MnuSituacaoRAIS");
    QWidget* situacoes = JanelaAberta("FrmSituacaoRAIS");
    ASSERT_NE(situacoes, nullptr);
    Clica("BtnIncluir");
    Digita(situacoes, "txtCodigo", "01");
    Digita(situacoes, "txtDescricao", "Ativo");
    Clica("BtnGravar");
    ASSERT_EQ(Conta("dnvSituacaoRAIS"), 1);
    SubJanelaAberta("FrmSituacaoRAIS")->close();

    FrmEmpregadosApontamento* w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Texto(w, "txtCodigo"), "1     ");
    Clica("BtnIncluir");
    EXPECT_EQ(Texto(w, "txtCodigo"), "000124");
    Digita(w, "txtNome", "MARIA SILVA");
    Digita(w, "lstEstruturaOrganizacional", "010101 No");
    Digita(w, "txtFuncao", "Operadora");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{});
    EXPECT_EQ(w->mModo, " ");
    EXPECT_EQ(Coluna("EstruturaOrganizacional", 124), "010101");
    EXPECT_EQ(Coluna("SituacaoEmpregado", 124), "01");
    EXPECT_EQ(Coluna("NumeroRegistro", 124), "124");  // taken from the code
    EXPECT_DOUBLE_EQ(Coluna("BaseMensalHoras", 124).toDouble(), 220.0);
    EXPECT_EQ(Texto(w, "txtCodigo"), "124   ");

    Clica("BtnProcurar");
    Digita(w, "txtNome", "SIL");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtCodigo"), "5     ");

    Clica("BtnAlterar");
    EXPECT_FALSE(Habilitado(w, "txtCodigo"));
    Digita(w, "txtFuncao", "Gerente");
    Clica("BtnGravar");
    EXPECT_EQ(Coluna("Funcao", 5), "Gerente");

    // A time record keeps the employee; another company's does not.
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, "
                  "DataApontamento) values (1, 5, '20090101')");
    gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, "
                  "DataApontamento) values (2, 124, '20090101')");
    Clica("BtnExcluir");
    EXPECT_EQ(s.messages().last(), "Não é possível excluir este Empregado pois existem registros "
                                   "vinculados a ele: Apontamentos.");
    EXPECT_EQ(Conta("dnvEmpregados", "CodigoEmpresa = 1 and CodigoEmpregado = 5"), 1);
    Clica("BtnProcurar");
    Digita(w, "txtCodigo", "124");
    Clica("BtnConfirmar");
    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(Conta("dnvEmpregados", "CodigoEmpresa = 1 and CodigoEmpregado = 124"), 0);

    // Names beginning with SIL, within the company.
    Clica("BtnFiltrar");
    Digita(w, "lstFiltro(0)", "Nome");
    Digita(w, "lstSinal(0)", "%");
    Digita(w, "txtVariavel(0)", "SIL");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtVariavel(0)"), "SIL%");
    EXPECT_EQ(w->mRsPrincipal.recordCount(), 2);
    EXPECT_EQ(Texto(w, "txtCodigo"), "5     ");
    EXPECT_EQ(w->mModo, " ");

    EXPECT_EQ(AuditoriaEmpregados(),
              (QStringList{"1-124|01|036|01", "1-5|01|036|02", "1-124|01|036|03"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

// Each kind of field shows its column and a save of the unchanged employee writes it back;
// a blank admission date stays blank, the overtime authorisation is blanked.
TEST_F(DbEmpregados, EachFieldKindShowsAndWritesItsColumn) {
    testdb::RelogioFixo relogio;
    Situacao01();
    gConexao.exec(
        "Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, EstruturaOrganizacional, "
        "Funcao, SituacaoEmpregado, DataAdmissao, DataNascimento, Cargo, NumeroRegistro, "
        "BaseMensalHoras, HorasSemanais, CPFNumero, DispensaPonto, RescisaoDataSaida, "
        "AutorizacaoHE, EventoApontamento1, CEP) values (1, 7, 'JOSE', '010101', 'Torneiro', "
        "'01', '', '19750315', 12, 0, 40, 44.5, '11144477735', 'S', '20081231', 'SSSSSSSSSS', "
        "9, '01310-100')");
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = Abre();
    Clica("BtnProcurar");
    Digita(w, "txtCodigo", "7");
    Clica("BtnConfirmar");
    ASSERT_EQ(Texto(w, "txtCodigo"), "7     ");
    const std::pair<const char*, const char*> mostrados[] = {
        {"lstCargo", "  12"},         {"txtNumeroRegistro", "      "},
        {"txtBaseMensalHoras", " 40,00"}, {"txtHorasSemanais", "44,50"},
        {"txtCPF", "111.444.777-35"}, {"txtCEP", "01310-100"},
        {"txtFone", "  -    .    "},  {"lstEstado", ""},
    };
    for (const auto& [campo, texto] : mostrados) EXPECT_EQ(Texto(w, campo), texto) << campo;
    EXPECT_TRUE(Controle<QCheckBox>(w, "optSexoMasculino")->isChecked());  // a null sex
    EXPECT_FALSE(Controle<QCheckBox>(w, "optSexoFeminino")->isChecked());
    EXPECT_TRUE(Controle<QCheckBox>(w, "chkDispensaPonto")->isChecked());
    EXPECT_EQ(Controle<ui::DataOpcional>(w, "dtpRescisaoDataSaida")->text(), "20081231");
    EXPECT_TRUE(Controle<ui::DataOpcional>(w, "dtpSaidaAfastamento")->isNull());
    EXPECT_EQ(Controle<QDateEdit>(w, "dtpDataAdmissao")->date(), QDate(2009, 1, 2));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 192, 128));  // dismissed
    EXPECT_EQ(Controle(w, "Label1")->palette().color(QPalette::Window), QColor(255, 192, 128));

    Clica("BtnAlterar");
    EXPECT_EQ(Texto(w, "txtBaseMensalHoras"), "40,00");
    Controle<ui::DataOpcional>(w, "dtpRescisaoDataSaida")->setNull();
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{});
    const std::pair<const char*, const char*> gravados[] = {
        {"Cargo", "12"},       {"HorasSemanais", "44.5"}, {"CPFNumero", "11144477735"},
        {"Sexo", "M"},         {"DispensaPonto", "S"},    {"RescisaoDataSaida", ""},
        {"DataAdmissao", ""},  {"DataNascimento", "19750315"}, {"AutorizacaoHE", ""},
        {"EventoApontamento1", "9"}, {"NumeroRegistro", "7"},   {"CEP", "01310-100"},
    };
    for (const auto& [coluna, valor] : gravados) EXPECT_EQ(Valor(coluna, 7), valor) << coluna;
    EXPECT_EQ(Coluna("AutorizacaoHE", 7), QString(10, ' '));
    EXPECT_EQ(Conta("dnvEmpregados", "RescisaoDataSaida is null"), 0);
    EXPECT_EQ(w->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEmpregados, ANewEmployeeWithItsFieldsClearedGetsTheEmptyValues) {
    testdb::RelogioFixo relogio;
    Situacao01();
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = Abre();
    Clica("BtnIncluir");
    Digita(w, "txtNome", "NOVA");
    Digita(w, "lstEstruturaOrganizacional", "010102");
    Digita(w, "txtFuncao", "Ajudante");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{});
    const std::pair<const char*, const char*> colunas[] = {
        {"DataNascimento", "20090102"}, {"DataAdmissao", "20090102"},
        {"Sexo", "M"},                  {"CEP", "     -"},
        {"Fone", "  -    ."},           {"Celular", "  -    ."},
        {"CPFNumero", ""},              {"PISNumero", ""},
        {"DataSaidaAfastamento", ""},   {"DataRetornoAfastamento", ""},
        {"RescisaoDataAvisoPrevio", ""}, {"RescisaoDataSaida", ""},
        {"Cargo", "0"},                 {"NumeroChapa", "0"},
        {"HorasSemanais", "0"},         {"HorarioTrabalho", "0"},
        {"RegraApontamento", "0"},      {"HorarioApontamento6", "0"},
        {"Estado", ""},                 {"RescisaoCausa", ""},
        {"RemuneracaoFormaPagamento", ""}, {"SituacaoEmpregado", "01"},
        {"DispensaPonto", "N"},         {"NumeroRegistro", "124"},
    };
    for (const auto& [coluna, valor] : colunas) EXPECT_EQ(Valor(coluna, 124), valor) << coluna;
    EXPECT_EQ(Coluna("CPFNumero", 124).size(), 11);
    EXPECT_EQ(Coluna("AutorizacaoHE", 124), QString(10, ' '));
    EXPECT_EQ(Conta("dnvEmpregados", "CodigoEmpregado = 124 and (RescisaoDataSaida is null or "
                                     "DataSaidaAfastamento is null)"),
              0);
}

// A user limited to some structures picks only their nodes, and the save puts no employee
// into another.
TEST_F(DbEmpregados, StructureListHoldsOnlyTheUsersNodes) {
    Situacao01();
    gEstruturasPermitidas = "0101-010101";
    MontaFiltroEstruturas();
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = Abre();
    ASSERT_NE(w, nullptr);
    Clica("BtnIncluir");  // the lists are read for the first edit
    QStringList nos;
    auto* lista = Controle<QComboBox>(w, "lstEstruturaOrganizacional");
    for (int i = 0; i < lista->count(); ++i) nos << lista->itemText(i).left(6).trimmed();
    EXPECT_EQ(nos, (QStringList{"0101", "010101"}));
    Digita(w, "txtNome", "MARIA SILVA");
    Digita(w, "txtFuncao", "Operadora");
    Digita(w, "lstEstruturaOrganizacional", "010102");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{"Código da Estrutura Organizacional inválido!"});
    EXPECT_EQ(Conta("dnvEmpregados"), 4);
    Digita(w, "lstEstruturaOrganizacional", "010101");
    Clica("BtnGravar");
    EXPECT_EQ(Conta("dnvEmpregados"), 5);
    EXPECT_EQ(s.messages().size(), 1);
}

TEST_F(DbEmpregados, TheSaveSaysWhatIsMissingInOrderAndRefusesADuplicateCode) {
    Situacao01();
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = Abre();
    Clica("BtnIncluir");
    Digita(w, "txtCodigo", "");
    Digita(w, "txtFuncao", "Ajudante");
    Controle<QTabWidget>(w, "SSTab1")->setCurrentIndex(1);
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), (QStringList{"Estrutura Organizacional é um obrigatório!",
                                         "Nome é um campo obrigatório!",
                                         "Código é um campo obrigatório!"}));
    EXPECT_EQ(Controle<QTabWidget>(w, "SSTab1")->currentIndex(), 0);
    EXPECT_TRUE(Controle(w, "txtCodigo")->hasFocus());
    EXPECT_EQ(Texto(w, "txtNumeroRegistro"), "      ");  // the code box's text, blank
    EXPECT_EQ(w->mModo, "I");
    EXPECT_EQ(Conta("dnvEmpregados"), 4);

    // A code already present, saved with the focus still in its box.
    Digita(w, "txtCodigo", "5");
    Digita(w, "txtNome", "OUTRO");
    Digita(w, "lstEstruturaOrganizacional", "010101");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages().last(), "Empregado já Cadastrado!");
    EXPECT_EQ(Coluna("Nome", 5), "SILVIO LIMA");
    EXPECT_EQ(w->mModo, " ");

    // A job title the check refuses stops the save though its box was never left.
    Clica("BtnIncluir");
    Digita(w, "txtNome", "OUTRO");
    Digita(w, "lstEstruturaOrganizacional", "010101");
    Digita(w, "txtFuncao", "Ajudante");
    Digita(w, "lstCargo", "99");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages().last(), "Código do Cargo inválido!");
    EXPECT_EQ(Conta("dnvEmpregados"), 4);
    // A job title found fills a blank function.
    Digita(w, "txtFuncao", "");
    Digita(w, "lstCargo", "   7 Soldador");
    w->CampoAoSair("lstCargo");
    EXPECT_EQ(Texto(w, "txtFuncao"), "Soldador");
}

// The filter never reaches another company's employees nor those outside the user's
// structures; a quote is a value; a header click then sorts the company's employees, and
// the reclassification brings the configured order back.
TEST_F(DbEmpregados, FilterSortAndReclassifyStayWithinTheCompanyAndStructures) {
    Empregado(1, 40, "D'AVILA", "010101");
    gEstruturasPermitidas = "010101";
    MontaFiltroEstruturas();
    gOrdemEmpregados = "N";
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = Abre();
    EXPECT_EQ(w->mRsPrincipal.recordCount(), 3);  // 123 lies in 010102
    EXPECT_EQ(Texto(w, "txtCodigo"), "1     ");   // by name

    struct Caso {
        const char* campo;
        const char* sinal;
        const char* valor;
        int linhas;
    };
    const Caso casos[] = {
        {"Nome", "%", "SIL", 1},  // not 123 (structure) nor company 2's 9
        {"Nome", "=", "D'AVILA", 1},
        {"DataAdmissao", ">=", "01/01/2008", 3},
        {"CodigoEmpregado", "<", "40", 2},
    };
    auto filtra = [&](const Caso& c) {
        SCOPED_TRACE(std::string(c.sinal) + c.valor);
        Clica("BtnFiltrar");
        Digita(w, "lstFiltro(0)", c.campo);
        Digita(w, "lstSinal(0)", c.sinal);
        Digita(w, "txtVariavel(0)", c.valor);
        Clica("BtnConfirmar");
        EXPECT_EQ(w->mRsPrincipal.recordCount(), c.linhas);
        EXPECT_EQ(w->mModo, " ");
    };
    for (const Caso& c : casos) filtra(c);

    // A blank or NULL date is unset: no comparison takes it, "<>" included.
    gConexao.exec("Update dnvEmpregados set RescisaoDataSaida = NULL where CodigoEmpregado = 40");
    gConexao.exec("Update dnvEmpregados set RescisaoDataSaida = '20231130' where "
                  "CodigoEmpregado = 1");
    const Caso datas[] = {
        {"RescisaoDataSaida", "<", "01/01/2024", 1},
        {"RescisaoDataSaida", "<>", "01/01/2024", 1},
        {"RescisaoDataSaida", ">", "01/01/2023", 1},
        {"RescisaoDataSaida", "=", "30/11/2023", 1},
    };
    for (const Caso& c : datas) filtra(c);

    // After the filter, by name ascending then descending; the filter is gone.
    w->DataGrid1_HeaderClick(4);  // "Nome"
    EXPECT_EQ(w->mRsPrincipal.recordCount(), 3);
    EXPECT_EQ(w->ordemColuna(), "Nome");
    EXPECT_FALSE(w->ordemDescendente());
    w->DataGrid1_HeaderClick(4);
    EXPECT_TRUE(w->ordemDescendente());
    w->mRsPrincipal.moveFirst();
    EXPECT_EQ(w->mRsPrincipal.text("Nome"), "SILVIO LIMA");
    w->DataGrid1_HeaderClick(1);  // "Código"
    EXPECT_EQ(w->ordemColuna(), "CodigoEmpregado");
    EXPECT_FALSE(w->ordemDescendente());

    for (int vez = 0; vez < 2; ++vez) {
        Clica("BtnReclassificar");
        EXPECT_EQ(w->ordemColuna(), "Nome");
        EXPECT_FALSE(w->ordemDescendente());
        EXPECT_EQ(Texto(w, "txtCodigo"), "1     ");
    }
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbEmpregados, ThePhotoIsTheBitmapElseTheJpegWhateverTheLetterCase) {
    QImage foto(4, 4, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ui::ScriptedDialogs s;
    struct Caso {
        QStringList arquivos;  // written before the window shows employee 123
        const char* mostrado;  // "" none
    };
    const Caso casos[] = {
        {{"123.BMP", "123.jpg"}, "123.BMP"},
        {{"123.jpg"}, "123.jpg"},
        {{"123.Bmp"}, "123.Bmp"},
        {{}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mostrado);
        for (const QString& a : m_fotos.entryList({"123.*"}, QDir::Files)) m_fotos.remove(a);
        for (const QString& a : c.arquivos)
            foto.save(m_fotos.filePath(a), a.endsWith("jpg", Qt::CaseInsensitive) ? "JPG" : "BMP");
        FrmEmpregadosApontamento* w = Abre();
        Clica("BtnUltimo");
        ASSERT_EQ(Texto(w, "txtCodigo"), "123   ");
        EXPECT_EQ(QFileInfo(w->ArquivoFoto()).fileName(), c.mostrado);
        EXPECT_EQ(Controle(w, "ImgFoto")->isHidden(), QString(c.mostrado).isEmpty());
        delete SubJanelaAberta("FrmEmpregadosApontamento");
    }
}

}  // namespace

namespace {

// What a new user meets through the real window: keys and clicks as the operator gives them.
class DbEmpregadosOperador : public DbEmpregados {
protected:
    FrmEmpregadosApontamento* AbreAtiva() {
        FrmEmpregadosApontamento* w = Abre();
        if (w) {
            principal->AreaMdi()->setActiveSubWindow(SubJanelaAberta("FrmEmpregadosApontamento"));
            QApplication::setActiveWindow(principal.get());
        }
        return w;
    }
    static QPoint SetaDa(QComboBox* lista) {
        QStyleOptionComboBox opcao;
        opcao.initFrom(lista);
        opcao.editable = lista->isEditable();
        return lista->style()
            ->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, lista)
            .center();
    }
};

// From the second employee on the code is proposed: typing replaces it, however the box
// takes the focus; what was typed is then kept as typed.
TEST_F(DbEmpregadosOperador, AProposedCodeIsReplacedByWhatIsTyped) {
    Situacao01();
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = AbreAtiva();
    ASSERT_NE(w, nullptr);
    auto* codigo = Controle<QLineEdit>(w, "txtCodigo");
    auto* nome = Controle<QLineEdit>(w, "txtNome");
    for (const char* como : {"inclui", "tab", "clique"}) {
        SCOPED_TRACE(como);
        Clica("BtnIncluir");
        ASSERT_EQ(Texto(w, "txtCodigo"), "000124");
        const QLatin1String c(como);
        if (c == QLatin1String("tab")) {
            nome->setFocus();
            QTest::keyClick(nome, Qt::Key_Backtab);
        } else if (c == QLatin1String("clique")) {
            nome->setFocus();
            QTest::mouseClick(codigo, Qt::LeftButton, {}, QPoint(codigo->width() - 4, codigo->height() / 2));
        }
        ASSERT_TRUE(codigo->hasFocus());
        QTest::keyClicks(codigo, "2");
        EXPECT_EQ(Texto(w, "txtCodigo"), "2     ");
        // Typed, no longer proposed: a click back into the box places the cursor.
        nome->setFocus();
        QTest::mouseClick(codigo, Qt::LeftButton, {}, QPoint(codigo->width() - 4, codigo->height() / 2));
        EXPECT_FALSE(codigo->hasSelectedText());
        EXPECT_EQ(Texto(w, "txtCodigo"), "2     ");
        s.answer(true);
        Clica("BtnCancelar");
    }
    EXPECT_EQ(s.expectNoMore(), "");
}

// A click into a date box, Home, then the digits of a date: the whole date is typed.
TEST_F(DbEmpregadosOperador, DigitsTypedIntoAClickedDateBoxFillTheDate) {
    Situacao01();
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = AbreAtiva();
    ASSERT_NE(w, nullptr);
    Clica("BtnIncluir");
    Digita(w, "txtNome", "MARIA");
    Digita(w, "lstEstruturaOrganizacional", "010101");
    Digita(w, "txtFuncao", "Operadora");
    auto* admissao = Controle<QDateEdit>(w, "dtpDataAdmissao");
    QTest::mouseClick(admissao, Qt::LeftButton, {}, QPoint(admissao->width() - 30, admissao->height() / 2));
    QTest::keyClick(admissao, Qt::Key_Home);
    QTest::keyClicks(admissao, "10051990");
    EXPECT_EQ(admissao->date(), QDate(1990, 5, 10));
    auto* nascimento = Controle<QDateEdit>(w, "dtpDataNascimento");
    QTest::mouseClick(nascimento, Qt::LeftButton, {}, QPoint(nascimento->width() - 30, nascimento->height() / 2));
    QTest::keyClicks(nascimento, "02031970");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{});
    EXPECT_EQ(Coluna("DataAdmissao", 124), "19900510");
    EXPECT_EQ(Coluna("DataNascimento", 124), "19700302");
}

// A click on a list's arrow opens it; the list's check waits until the focus leaves it for
// another control.
TEST_F(DbEmpregadosOperador, AClickOnAListsArrowOpensItAndChecksNothingYet) {
    Situacao01();
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = AbreAtiva();
    ASSERT_NE(w, nullptr);
    Clica("BtnIncluir");
    auto* funcao = Controle<QLineEdit>(w, "txtFuncao");
    const std::tuple<const char*, const char*, const char*> listas[] = {
        {"lstEstruturaOrganizacional", "Estrutura Organizacional é um campo obrigatório !", "010101"},
        {"lstRemuneracaoFormaPagamento", "Forma de Pagamento é um campo obrigatório!", "1"},
    };
    for (const auto& [nome, mensagem, valido] : listas) {
        SCOPED_TRACE(nome);
        const qsizetype antes = s.messages().size();
        auto* lista = Controle<QComboBox>(w, nome);
        LimpaLista(lista);
        QTest::mouseClick(funcao, Qt::LeftButton);
        QTest::mouseClick(lista, Qt::LeftButton, {}, SetaDa(lista));
        EXPECT_TRUE(lista->view()->isVisible());
        lista->hidePopup();
        // Offscreen, the closed popup leaves no window active: the main window takes the
        // activation back, as the window system gives it.
        QApplication::setActiveWindow(principal.get());
        EXPECT_TRUE(lista->hasFocus());
        EXPECT_EQ(s.messages().mid(antes), QStringList{});
        // Leaving the list for another control runs its check.
        QTest::mouseClick(funcao, Qt::LeftButton);
        EXPECT_EQ(s.messages().mid(antes), QStringList{QString::fromUtf8(mensagem)});
        EXPECT_TRUE(lista->hasFocus());
        lista->setEditText(QString::fromLatin1(valido));
        QTest::mouseClick(funcao, Qt::LeftButton);
        EXPECT_EQ(s.messages().size(), antes + 1);
    }
}

// A fresh database has no situation: the save says where situations are kept; once one is
// added there, coming back to the open window offers it and the save goes through with
// everything typed.
TEST_F(DbEmpregadosOperador, ListsFollowTheirRegistersWhileTheWindowStaysOpen) {
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = AbreAtiva();
    ASSERT_NE(w, nullptr);
    Clica("BtnIncluir");
    Digita(w, "txtNome", "MARIA SILVA");
    Digita(w, "lstEstruturaOrganizacional", "010101");
    Digita(w, "txtFuncao", "Operadora");
    auto* situacao = Controle<QComboBox>(w, "lstSituacao");
    EXPECT_EQ(situacao->count(), 0);
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{"Nenhuma Situação do Empregado encontrada! Cadastre em "
                                        "\"Cadastros / Situação do Empregado\"."});
    EXPECT_EQ(w->mModo, "I");

    principal->ClicaMenu("MnuSituacaoRAIS");
    QWidget* situacoes = JanelaAberta("FrmSituacaoRAIS");
    ASSERT_NE(situacoes, nullptr);
    Clica("BtnIncluir");
    Digita(situacoes, "txtCodigo", "01");
    Digita(situacoes, "txtDescricao", "Ativo");
    Clica("BtnGravar");
    ASSERT_EQ(Conta("dnvSituacaoRAIS"), 1);
    gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (30, 'Prensista')");

    principal->AreaMdi()->setActiveSubWindow(SubJanelaAberta("FrmEmpregadosApontamento"));
    EXPECT_EQ(situacao->count(), 1);
    EXPECT_EQ(Controle<QComboBox>(w, "lstCargo")->count(), 3);
    EXPECT_EQ(Texto(w, "txtNome"), "MARIA SILVA");
    EXPECT_EQ(Texto(w, "lstEstruturaOrganizacional"), "010101");
    Digita(w, "lstCargo", "  30");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages().size(), 1);
    EXPECT_EQ(w->mModo, " ");
    EXPECT_EQ(Coluna("Nome", 124), "MARIA SILVA");
    EXPECT_EQ(Coluna("SituacaoEmpregado", 124), "01");
    EXPECT_EQ(Coluna("Cargo", 124), "30");
}

// After a save the lists show what the operator chose, code and name.
TEST_F(DbEmpregadosOperador, AfterASaveTheListsShowTheirCodeAndName) {
    Situacao01();
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = AbreAtiva();
    ASSERT_NE(w, nullptr);
    Clica("BtnIncluir");
    Digita(w, "txtNome", "MARIA SILVA");
    Digita(w, "txtFuncao", "Soldadora");
    auto* estrutura = Controle<QComboBox>(w, "lstEstruturaOrganizacional");
    auto* cargo = Controle<QComboBox>(w, "lstCargo");
    estrutura->setCurrentIndex(estrutura->findText("010101", Qt::MatchStartsWith));
    cargo->setCurrentIndex(0);
    const QString escolhidaEstrutura = estrutura->currentText();
    const QString escolhidoCargo = cargo->currentText();
    ASSERT_TRUE(escolhidoCargo.contains("Soldador")) << escolhidoCargo.toStdString();
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{});
    EXPECT_EQ(w->mModo, " ");
    EXPECT_EQ(estrutura->currentText(), escolhidaEstrutura);
    EXPECT_EQ(cargo->currentText(), escolhidoCargo);
    EXPECT_EQ(Coluna("Cargo", 124), "7");
    EXPECT_EQ(Coluna("EstruturaOrganizacional", 124), "010101");
}

// A click on the other tab while a box of the page shown has the focus: the page going away
// hands the focus on (in an insert, to the code box, whose focus brings the first tab
// forward). The tab clicked is the tab shown, header and page alike, before and after a save.
TEST_F(DbEmpregadosOperador, TheTabClickedIsThePageShownWhereverTheFocusWas) {
    Situacao01();
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = AbreAtiva();
    ASSERT_NE(w, nullptr);
    auto* abas = Controle<QTabWidget>(w, "SSTab1");
    auto mostrada = [abas] {
        int visivel = -1;
        for (int i = 0; i < abas->count(); ++i)
            if (abas->widget(i)->isVisible()) visivel = i;
        return visivel;
    };
    auto clicaAba = [abas](int i) {
        QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(i).center());
    };
    for (const char* modo : {"BtnIncluir", "BtnAlterar"}) {
        SCOPED_TRACE(modo);
        Clica(modo);
        if (QLatin1String(modo) == QLatin1String("BtnIncluir")) {
            Digita(w, "txtNome", "MARIA");
            Digita(w, "lstEstruturaOrganizacional", "010101");
            Digita(w, "txtFuncao", "Operadora");
            Digita(w, "lstSituacao", "01");
        }
        Digita(w, "lstRemuneracaoFormaPagamento", "1");
        Controle<QWidget>(w, "lstRemuneracaoFormaPagamento")->setFocus();
        clicaAba(1);
        EXPECT_EQ(abas->currentIndex(), 1);
        EXPECT_EQ(mostrada(), 1);
        Clica("BtnGravar");
        EXPECT_EQ(s.messages(), QStringList{});
        EXPECT_EQ(abas->currentIndex(), mostrada());
        clicaAba(0);
        EXPECT_EQ(abas->currentIndex(), 0);
        EXPECT_EQ(mostrada(), 0);
    }
    EXPECT_EQ(Coluna("RemuneracaoFormaPagamento", 124).trimmed(), "1");
}

// A text-code list (the situation, the form of payment) shows its code and name after a
// save, as the numeric lists do: its check leaves the code alone in the box.
TEST_F(DbEmpregadosOperador, AfterASaveTheTextCodeListsShowTheirCodeAndName) {
    Situacao01();
    gConexao.exec("Insert into dnvSituacaoRAIS (Codigo, Descricao) values ('02', 'Afastado')");
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = AbreAtiva();
    ASSERT_NE(w, nullptr);
    auto* situacao = Controle<QComboBox>(w, "lstSituacao");
    auto* forma = Controle<QComboBox>(w, "lstRemuneracaoFormaPagamento");
    const int codigo = Texto(w, "txtCodigo").trimmed().toInt();
    ASSERT_GT(codigo, 0);
    Clica("BtnAlterar");
    situacao->setCurrentIndex(situacao->findText("02 ", Qt::MatchStartsWith));
    ASSERT_EQ(situacao->currentText(), "02 Afastado");
    forma->setCurrentIndex(forma->findText("5-Horista"));
    // The save's check cuts the situation's text to its code before the row is written.
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{});
    EXPECT_EQ(w->mModo, " ");
    EXPECT_EQ(Coluna("SituacaoEmpregado", codigo).trimmed(), "02");
    EXPECT_EQ(Coluna("RemuneracaoFormaPagamento", codigo).trimmed(), "5");
    EXPECT_EQ(situacao->currentText(), "02 Afastado");
    EXPECT_EQ(forma->currentText(), "5-Horista");
    // A change that leaves them as shown: the stored code's item shows all the same.
    Clica("BtnAlterar");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{});
    EXPECT_EQ(situacao->currentText(), "02 Afastado");
}

}  // namespace

namespace {

// The PIS is checked on leaving its box as the CPF is: a wrong check digit, or a PIS not
// typed whole, is said and the box keeps the focus; a right one, or none, passes.
TEST_F(DbEmpregadosOperador, AWrongPISIsSaidOnLeavingItsBox) {
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = AbreAtiva();
    ASSERT_NE(w, nullptr);
    Clica("BtnIncluir");
    auto* funcao = Controle<QLineEdit>(w, "txtFuncao");
    auto* pis = Controle<ui::MaskedEdit>(w, "txtPISNumero");
    const struct {
        const char* pis;
        bool aceito;
    } casos[] = {{"33344455566", false}, {"3334445556 ", false}, {"33344455560", true}, {"           ", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pis);
        const qsizetype antes = s.messages().size();
        QTest::mouseClick(pis, Qt::LeftButton);
        pis->setText(QString::fromLatin1(c.pis));
        QTest::mouseClick(funcao, Qt::LeftButton);
        EXPECT_EQ(s.messages().mid(antes), c.aceito ? QStringList{} : QStringList{"Número de PIS Inválido !"});
        EXPECT_EQ(pis->hasFocus(), !c.aceito);
    }
}

// A text-code list's item chosen shows whole as soon as its box is left, before any save.
TEST_F(DbEmpregadosOperador, AChosenTextCodeItemShowsWholeAtOnce) {
    Situacao01();
    ui::ScriptedDialogs s;
    FrmEmpregadosApontamento* w = AbreAtiva();
    ASSERT_NE(w, nullptr);
    Clica("BtnAlterar");
    auto* funcao = Controle<QLineEdit>(w, "txtFuncao");
    for (const auto& [nome, item] : {std::pair{"lstSituacao", "01 Ativo"}, {"lstRemuneracaoFormaPagamento", "1-Mensalista"}}) {
        SCOPED_TRACE(nome);
        auto* lista = Controle<QComboBox>(w, nome);
        QTest::mouseClick(funcao, Qt::LeftButton);
        lista->setFocus(Qt::MouseFocusReason);
        lista->setCurrentIndex(lista->findText(QString::fromUtf8(item)));
        QTest::mouseClick(funcao, Qt::LeftButton);
        EXPECT_EQ(lista->currentText(), QString::fromUtf8(item));
        EXPECT_EQ(lista->lineEdit()->cursorPosition(), 0);
    }
    EXPECT_EQ(s.messages(), QStringList{});
}

}  // namespace
