// The field map: each kind shows its column, clears, prepares a change and writes the column
// back; a change writes only what it changed; and a register declared with it runs its save
// and delete as one transaction each, whatever fails inside.
#include "CadastroTeste.h"
#include "core/Relogio.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DataOpcional.h"
#include "platform/db/Schema.h"
#include "platform/security/Senha.h"
#include "registers/JanelaCadastro.h"
#include "registers/MapaCampos.h"
#include <QCheckBox>
#include <QDateEdit>
#include <stdexcept>

namespace {

class DbMapaCampos : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        DefineRelogio([] { return QDateTime(QDate(2024, 1, 2), QTime(9, 0)); });
        gConexao.exec(
            "Create table tstCampos (Id integer not null, Texto varchar(20), Mascara char(9), "
            "Cpf char(11), Hora char(5), Inteiro integer, Valor numeric(10,2), Data char(8), "
            "DataOpc char(8), Lista integer, Sigla char(1), Opcao char(1), Marca char(1), "
            "Senha varchar(200), Fora varchar(10))");
        gConexao.exec(
            "Insert into tstCampos values (1, '  Alfa ', '01310-100', '11144477735', '08:30', "
            "123, 44.5, '20090305', '20090306', 12, '5', 'F', 'S', 'antiga', 'folha')");
        gConexao.exec("Insert into tstCampos (Id) values (2)");
        db::Schema::setLogicalKey("tstCampos", {"Id"});

        lista->setEditable(true);
        sigla->setEditable(true);
        m.texto("Texto", texto);
        m.mascara("Mascara", cep);
        m.mascara("Cpf", cpf).semLiterais();
        m.hora("Hora", hora);
        m.inteiro("Inteiro", inteiro, "######");
        m.decimal("Valor", valor, "###.##");
        m.data("Data", data);
        m.dataOpcional("DataOpc", dataOpc, marcaData);
        m.listaCodigos("Lista", lista, "####");
        m.listaSiglas("Sigla", sigla, 1);
        m.opcoes("Opcao", {{optM, "M"}, {optF, "F"}}).paraVazio(optM).paraOutros(optF);
        m.marca("Marca", marca);
        m.senha("Senha", senha);
    }
    void TearDown() override {
        rs.close();
        DefineRelogio({});
        DbCadastroBase::TearDown();
    }
    void Abre(int id) {
        rs.open(gConexao, "Select * from tstCampos where Id = ?", {id}, "tstCampos");
    }
    static QString Coluna(const QString& c, int id) {
        return gConexao.scalar("Select " + c + " from tstCampos where Id = ?", {id}).toString();
    }
    // What each field shows, by column.
    QStringList Mostrado() const {
        auto data = [](const QDateEdit* d) { return d->date().toString("yyyyMMdd"); };
        return {texto->text(),
                cep->text(),
                cpf->text(),
                hora->text(),
                inteiro->text(),
                valor->text(),
                data(this->data),
                marcaData->isChecked() ? data(dataOpc) : QStringLiteral("-"),
                lista->currentText(),
                sigla->currentText(),
                optM->isChecked()   ? "M"
                : optF->isChecked() ? "F"
                                    : "-",
                marca->isChecked() ? "[x]" : "[ ]",
                senha->text()};
    }

    QWidget janela;
    QLineEdit* texto = new QLineEdit(&janela);
    ui::MaskedEdit* cep = new ui::MaskedEdit("99999-999", &janela);
    ui::MaskedEdit* cpf = new ui::MaskedEdit("999.999.999-99", &janela);
    ui::MaskedEdit* hora = new ui::MaskedEdit(&janela);
    QLineEdit* inteiro = new QLineEdit(&janela);
    QLineEdit* valor = new QLineEdit(&janela);
    QDateEdit* data = new QDateEdit(&janela);
    QDateEdit* dataOpc = new QDateEdit(&janela);
    QCheckBox* marcaData = new QCheckBox(&janela);
    QComboBox* lista = new QComboBox(&janela);
    QComboBox* sigla = new QComboBox(&janela);
    QCheckBox* optM = new QCheckBox(&janela);
    QCheckBox* optF = new QCheckBox(&janela);
    QCheckBox* marca = new QCheckBox(&janela);
    QLineEdit* senha = new QLineEdit(&janela);
    MapaCampos m;
    db::Recordset rs;
};

TEST_F(DbMapaCampos, EachKindShowsClearsAndWritesItsColumn) {
    const QStringList cheio{"  Alfa ",  "01310-100", "111.444.777-35", "08:30", "   123", " 44,50",
                            "20090305", "20090306",  "  12",           "5",     "F",      "[x]",
                            ""};
    const QStringList nulo{
        "",    "     -   ", "   .   .   -  ", "  :  ", "", "", "20240102", "-", "", "", "M",
        "[ ]", ""};
    const QStringList limpo{
        "",    "     -   ", "   .   .   -  ", "  :  ", "", "", "20240102", "-", "", "", "-",
        "[ ]", ""};
    Abre(1);
    m.mostra(rs);
    EXPECT_EQ(Mostrado(), cheio);
    EXPECT_EQ(m.alteradas(rs), QStringList{});  // shown as stored: nothing to write
    Abre(2);
    m.mostra(rs);
    EXPECT_EQ(Mostrado(), nulo);
    // A null text or number is what an empty field writes (blanks alike); a null masked box
    // with literals, date, option or mark is not, and the next save writes the field's value.
    EXPECT_EQ(m.alteradas(rs), (QStringList{"Mascara", "Hora", "Data", "Opcao", "Marca"}));
    m.limpa();
    EXPECT_EQ(Mostrado(), limpo);

    // Row 1 shown and saved as a new row gives row 1 again, a password typed its hash.
    Abre(1);
    m.mostra(rs);
    senha->setText("segredo");
    rs.addNew();
    rs.setValue("Id", 3);
    m.grava(rs, true);
    rs.update();
    for (const char* c : {"Texto", "Mascara", "Cpf", "Hora", "Inteiro", "Data", "DataOpc", "Lista",
                          "Sigla", "Opcao", "Marca"})
        EXPECT_EQ(Coluna(c, 3), Coluna(c, 1)) << c;
    EXPECT_DOUBLE_EQ(Coluna("Valor", 3).toDouble(), 44.5);
    EXPECT_TRUE(security::verify(Coluna("Senha", 3), "segredo"));
    EXPECT_EQ(Coluna("Fora", 3), "");  // no field: a new row gets nothing

    // Typed values as the operator leaves them.
    m.ajustaAlteracao();
    EXPECT_EQ(texto->text(), "Alfa");
    EXPECT_EQ(inteiro->text(), "123");
    EXPECT_EQ(valor->text(), "44,50");
    const std::pair<QWidget*, const char*> digitados[] = {
        {valor, "1.234,567"}, {lista, "   7-Turno"}, {sigla, "1-Mensalista"}};
    for (const auto& [w, t] : digitados) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(t);
        else
            static_cast<QComboBox*>(w)->setEditText(t);
    }
    marcaData->setChecked(false);
    m.grava(rs, false);
    rs.update();
    EXPECT_DOUBLE_EQ(Coluna("Valor", 3).toDouble(), 1234.57);
    EXPECT_EQ(Coluna("Lista", 3), "7");
    EXPECT_EQ(Coluna("Sigla", 3), "1");
    EXPECT_EQ(Coluna("DataOpc", 3).trimmed(), "");
}

// The optional-date control in the map: shown from the column, cleared unset, written "" or
// its date.
TEST_F(DbMapaCampos, AnOptionalDateControlShowsClearsAndWritesItsColumn) {
    MapaCampos mapa;
    auto* opcional = new ui::DataOpcional(&janela);
    mapa.dataOpcional("DataOpc", opcional);
    Abre(1);
    mapa.mostra(rs);
    EXPECT_EQ(opcional->text(), "20090306");
    EXPECT_EQ(mapa.alteradas(rs), QStringList{});
    Abre(2);
    mapa.mostra(rs);
    EXPECT_TRUE(opcional->isNull());
    EXPECT_EQ(opcional->proposta(), QDate(2024, 1, 2));  // what ticking it gives
    EXPECT_EQ(mapa.alteradas(rs), QStringList{});             // null and "" alike
    opcional->setNull(false);
    mapa.grava(rs, false);
    rs.update();
    EXPECT_EQ(Coluna("DataOpc", 2), "20240102");
    mapa.limpa();
    EXPECT_TRUE(opcional->isNull());
    mapa.grava(rs, false);
    rs.update();
    EXPECT_EQ(Coluna("DataOpc", 2).trimmed(), "");
    mapa.habilita(false);
    EXPECT_FALSE(opcional->marca()->isEnabled());
}

// Another workstation changed a column this one did not touch: the save writes its own
// change and leaves the other's, and the column no field names keeps its value.
TEST_F(DbMapaCampos, AChangeWritesOnlyTheColumnsItChanged) {
    db::Connection outra;
    m_db->banco().openAnother(outra);
    Abre(1);
    m.mostra(rs);
    inteiro->setText("77");
    EXPECT_EQ(m.alteradas(rs), QStringList{"Inteiro"});
    outra.exec("Update tstCampos set Texto = 'Dela' where Id = 1");
    m.grava(rs, false);
    rs.update();
    EXPECT_EQ(Coluna("Inteiro", 1), "77");
    EXPECT_EQ(Coluna("Texto", 1), "Dela");
    EXPECT_EQ(Coluna("Fora", 1), "folha");
    EXPECT_EQ(Coluna("Senha", 1), "antiga");  // a password box left empty writes nothing
    outra.close();
}

// A register in a few lines: job titles with a numeric key and their description, whose
// save also writes a row elsewhere and whose delete asks what refers to the row.
class FrmCargos : public JanelaCadastro {
public:
    static Configuracao cfg() {
        Configuracao c;
        c.nome = "FrmCargos";
        c.titulo = "Cargos";
        c.tabela = "dnvCargo";
        c.chave = "Codigo";
        c.colunaBusca = "Descricao";
        c.posicaoPermissao = 37;
        c.rotina = "01";
        c.opcao = "002";
        c.mensagemDuplicada = "Cargo/Função já Cadastrado!";
        c.tituloExclusao = "Cargos";
        c.temGrade = false;
        return c;
    }
    FrmCargos() : JanelaCadastro(cfg()) {
        campos().chave("Codigo", ui::maskedEdit(this, "txtCodigo", "9999", {120, 120, 735, 315}));
        campos().texto("Descricao", ui::lineEdit(this, "txtDescricao", {960, 120, 3000, 315}, 30));
        Carrega();
    }
    std::function<void()> vinculados;
    std::function<QString()> impedimento;
    QList<bool> impedimentoEmTransacao;

protected:
    void GravaVinculados() override {
        if (vinculados) vinculados();
    }
    QString ImpedimentoExclusao() override {
        impedimentoEmTransacao << gConexao.inTransaction();
        return impedimento ? impedimento() : QString();
    }
};

class DbCadastroComMapa : public DbCadastroBase {
protected:
    static QString Descricao(int codigo) {
        return gConexao.scalar("Select Descricao from dnvCargo where Codigo = ?", {codigo})
            .toString();
    }
};

TEST_F(DbCadastroComMapa, ASaveIsOneTransactionWithItsDependentWrites) {
    gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (1, 'Um')");
    ui::ScriptedDialogs s;
    FrmCargos w;
    w.Ativacao();
    w.vinculados = [] {
        gConexao.exec("Insert into dnvEventos (Codigo, Descricao) values (9, 'Vinculado')");
        throw std::runtime_error("falha depois do registro");
    };
    w.BarraFer("incluir");
    Digita(&w, "txtCodigo", "2");
    Digita(&w, "txtDescricao", "Dois");
    w.BarraFer("gravar");
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages()[0].contains("falha depois do registro"));
    EXPECT_EQ(Conta("dnvCargo"), 1);  // neither the row nor what depends on it
    EXPECT_EQ(Conta("dnvEventos"), 0);
    EXPECT_EQ(w.mModo, "I");  // the insert stays open as typed
    EXPECT_EQ(Texto(&w, "txtDescricao"), "Dois");

    w.vinculados = [] {
        gConexao.exec("Insert into dnvEventos (Codigo, Descricao) values (9, 'Vinculado')");
    };
    w.BarraFer("gravar");
    EXPECT_EQ(Descricao(2), "Dois");
    EXPECT_EQ(Conta("dnvEventos"), 1);
    EXPECT_EQ(w.mModo, " ");
    EXPECT_EQ(Auditoria(), QStringList{"2|01|002|01"});
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCadastroComMapa, TheDeleteChecksWhatRefersToTheRowInsideItsTransaction) {
    gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (1, 'Um')");
    ui::ScriptedDialogs s;
    FrmCargos w;
    // Something comes to refer to the row while the question is open.
    w.impedimento = [&w] {
        return w.impedimentoEmTransacao.size() > 1 ? QStringLiteral("Cargo em uso.") : QString();
    };
    s.answer(true, "Confirma Exclusão ?");
    w.BarraFer("excluir");
    EXPECT_EQ(w.impedimentoEmTransacao, (QList<bool>{false, true}));
    EXPECT_EQ(s.messages(), QStringList{"Cargo em uso."});
    EXPECT_EQ(Conta("dnvCargo"), 1);
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_FALSE(gConexao.inTransaction());
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCadastroComMapa, ARefusalByAnotherWorkstationSaysItsSentenceOnce) {
    gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (1, 'Um')");
    db::Connection outra;
    m_db->banco().openAnother(outra);
    ui::ScriptedDialogs s;
    FrmCargos w;
    w.BarraFer("alterar");
    Digita(&w, "txtDescricao", "Minha");
    outra.exec("Update dnvCargo set Descricao = 'Dela' where Codigo = 1");
    w.BarraFer("gravar");
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_EQ(s.messages()[0].count("alterado ou excluído por outro usuário"), 1)
        << s.messages()[0].toStdString();
    EXPECT_EQ(Descricao(1), "Dela");
    outra.close();
}

}  // namespace
