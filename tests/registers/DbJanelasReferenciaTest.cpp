// The five reference registers through the main window's menu and toolbar: a duplicate key
// refused at save, an insert with its key as stored, the search by key and by description
// pattern, a change that leaves the payroll system's columns alone, the delete and the
// audit rows; the listing equal to its golden file.
#include "CadastroTeste.h"
#include "TabelasReferencia.h"
#include "core/Relogio.h"
#include "database/EstruturaBD.h"
#include "registers/FrmCausaRescisao.h"
#include "registers/FrmSituacaoRAIS.h"
#include "registers/JanelaReferencia.h"
#include <QTextCursor>
#include "registers/RegistraCadastros.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QCoreApplication>
#include <QMdiArea>

namespace {

struct CasoReferencia;
void PrintTo(const CasoReferencia& c, std::ostream* os);

struct CasoReferencia {
    const char* menu;
    const char* janela;
    const char* opcao;            // audit option
    const char* duplicada;        // message of a key already present
    QString semente;              // a row already present: Insert statement
    QVariantList valores;
    QString chaveSemente;         // its key as typed for a search (letter case aside)
    QString chaveNova;            // the key typed for the insert
    QString chaveGravada;         // as stored
    QList<std::pair<QString, QString>> outros;  // the other boxes of the insert
    QStringList colunas;          // read back, joined by "|"
    QString inserida;             // the new row
    QString alterada;             // the row present after its description changed to "Alfa 2"
    Tabela (*listagem)();         // the rows of the golden listing
    const char* golden;
    QString chaveAoSair;          // the key box once left (empty: the key as stored)
    // The other boxes once a search starts (empty: as typed for the insert).
    QList<std::pair<QString, QString>> naProcura;
};

const QList<CasoReferencia>& Casos() {
    static const QList<CasoReferencia> c = {
        {"MnuEstados", "FrmEstados", "029", "Estado já Cadastrado!",
         "Insert into dnvEstados (Sigla, Descricao, CepIni, CepFim) values (?, ?, ?, ?)",
         {"AA", "Alfa", "00000", "00999"}, "aa", "sp", "SP",
         {{"txtCepIni", "01000"}, {"txtCepFim", "19999"}},
         {"Descricao", "CepIni", "CepFim"}, "São Paulo|01000|19999", "Alfa 2|00000|00999",
         Estados, "ListagemEstados.txt"},
        {"MnuCausasRescisao", "FrmCausaRescisao", "015", "Causa de Rescisão já Cadastrado!",
         "Insert into dnvCausaRescisao (Codigo, Descricao) values (?, ?)", {"AA", "Alfa"},
         "aa", "sp", "SP", {}, {"Descricao"}, "São Paulo", "Alfa 2", Causas,
         "ListagemCausasRescisao.txt"},
        {"MnuSituacaoRAIS", "FrmSituacaoRAIS", "026", "Situação do Empregado já Cadastrado!",
         "Insert into dnvSituacaoRAIS (Codigo, Descricao, CodigoMovimentacaoSaida, "
         "CodigoMovimentacaoDurante, CodigoMovimentacaoRetorno) values (?, ?, ?, ?, ?)",
         {"AA", "Alfa", "N1", "P2", "Z3"}, "aa", "sp", "SP", {},
         {"Descricao", "CodigoMovimentacaoSaida", "CodigoMovimentacaoDurante",
          "CodigoMovimentacaoRetorno"},
         "São Paulo| | | ", "Alfa 2|N1|P2|Z3", Situacoes, "ListagemSituacaoRAIS.txt"},
        // Numeric keys: typed with leading zeros, stored as the number.
        {"MnuCargoFuncao", "FrmCargos", "002", "Cargo/Função já Cadastrado!",
         "Insert into dnvCargo (Codigo, Descricao, NovoCBO, CBO) values (?, ?, ?, ?)",
         {12, "Alfa", "411005", "4-10.05"}, "0012", "0007", "7",
         {{"lstNovoCBO", "142305-Gerente comercial"}}, {"Descricao", "NovoCBO", "CBO"},
         "São Paulo|142305| ", "Alfa 2|411005|4-10.05", Cargos, "ListagemCargos.txt", "0007",
         {{"lstNovoCBO", ""}}},
        {"MnuDescricaoEventos", "FrmEventosFiscal", "003", "Evento já Cadastrado !",
         "Insert into dnvEventos (Codigo, Descricao, Tipo, Formula1Percentual, FormulaSempre) "
         "values (?, ?, ?, ?, ?)",
         {12, "Alfa", "R", 50, "S"}, "0012", " 007", "7", {{"txtFormula1Percentual", "7,5"}},
         {"Descricao", "Tipo", "FormulaSempre"}, "São Paulo|D|N", "Alfa 2|R|S", Eventos,
         "ListagemEventos.txt", "007", {{"txtFormula1Percentual", "  7,50"}}},
    };
    return c;
}

class DbJanelasReferencia : public DbCadastroBase, public ::testing::WithParamInterface<CasoReferencia> {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        VerificaEstruturaBD(gConexao);
        Semeia({"dnvCBO2002", {"Codigo", "Descricao"},
                {{"411005", "Auxiliar de escritorio"}, {"142305", "Gerente comercial"}}});
        DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
        principal = AbrePrincipalComCadastros();
    }
    void TearDown() override {
        FechaPrincipal(principal);
        DefineRelogio({});
        DbCadastroBase::TearDown();
    }
    void Clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    // The row of a key, its columns joined by "|" ("<none>" without it).
    static QString Linha(const CasoReferencia& c, const QString& chave) {
        auto* w = qobject_cast<JanelaCadastro*>(JanelaAberta(c.janela));
        const auto& cfg = w->configuracao();
        db::Recordset rs(gConexao);
        rs.open("Select * from " + cfg.tabela + " Order by " + cfg.chave);
        for (; !rs.eof(); rs.moveNext())
            if (rs.text(cfg.chave).trimmed() == chave) {
                QStringList r;
                for (const QString& col : c.colunas) r << rs.text(col);
                return r.join('|');
            }
        return "<none>";
    }
    std::unique_ptr<MDIPrincipalPonto> principal;
    testdb::TempCwd cwd;
};

TEST_P(DbJanelasReferencia, InsertFindChangeDeleteThroughTheMenu) {
    const CasoReferencia& c = GetParam();
    gConexao.exec(c.semente, c.valores);
    const QString tabela = [&] {
        ui::ScriptedDialogs s;
        principal->ClicaMenu(c.menu);
        return qobject_cast<JanelaCadastro*>(JanelaAberta(c.janela))->configuracao().tabela;
    }();
    auto* w = qobject_cast<JanelaReferencia*>(JanelaAberta(c.janela));
    ASSERT_NE(w, nullptr);
    const QString chave = w->findChild<QLineEdit*>("txtCodigo") ? "txtCodigo" : "txtSigla";
    const QString seed = c.valores[0].toString().trimmed();
    ui::ScriptedDialogs s;

    // A key already present, typed without leaving its box: the save refuses it.
    Clica("BtnIncluir");
    Digita(w, chave, c.chaveSemente);
    Digita(w, "txtDescricao", "Outra");
    for (const auto& [caixa, valor] : c.outros) Digita(w, caixa, valor);
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), QStringList{c.duplicada});
    EXPECT_EQ(Conta(tabela), 1);

    Clica("BtnIncluir");
    Digita(w, chave, c.chaveNova);
    w->txtChave_LostFocus();
    EXPECT_EQ(Texto(w, chave).trimmed(), c.chaveAoSair.isEmpty() ? c.chaveGravada : c.chaveAoSair);
    Digita(w, "txtDescricao", "São Paulo");
    for (const auto& [caixa, valor] : c.outros) Digita(w, caixa, valor);
    Clica("BtnGravar");
    EXPECT_EQ(Linha(c, c.chaveGravada), c.inserida);

    // Only the key and the description are cleared for a search; an inner "%" matches any
    // run, letter case ignored.
    Clica("BtnProcurar");
    EXPECT_EQ(Texto(w, chave).trimmed(), "");
    for (const auto& [caixa, valor] : c.naProcura.isEmpty() ? c.outros : c.naProcura)
        EXPECT_EQ(Texto(w, caixa), valor);
    Digita(w, "txtDescricao", "s%O");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, chave).trimmed(), c.chaveGravada);
    Clica("BtnProcurar");
    Digita(w, chave, c.chaveSemente);
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, chave).trimmed(), seed);

    Clica("BtnAlterar");
    EXPECT_FALSE(Habilitado(w, chave));
    Digita(w, "txtDescricao", "Alfa 2");
    Clica("BtnGravar");
    EXPECT_EQ(Linha(c, seed), c.alterada);

    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(Linha(c, seed), "<none>");
    EXPECT_EQ(Texto(w, chave).trimmed(), c.chaveGravada);
    const QString o = c.opcao;
    EXPECT_EQ(Auditoria(), (QStringList{c.chaveGravada + "|01|" + o + "|01",
                                        seed + "|01|" + o + "|02", seed + "|01|" + o + "|03"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_P(DbJanelasReferencia, ListingThroughTheToolbarMatchesItsGoldenFile) {
    const CasoReferencia& c = GetParam();
    Semeia(c.listagem());
    ui::ScriptedDialogs s;
    principal->ClicaMenu(c.menu);
    ASSERT_NE(JanelaAberta(c.janela), nullptr);
    s.answer(true, "Confirma emissão do Relatório ?");
    Clica("BtnImprimir");
    EXPECT_EQ(LinhasSpool(), LinhasGolden(c.golden));
    EXPECT_EQ(Auditoria(), QStringList{"TODOS|01|" + QString(c.opcao) + "|04"});
    EXPECT_EQ(s.expectNoMore(), "");
}

// A situation, termination cause or job title that an employee holds, of any company, is
// not deleted: the refusal names the employees; once none holds it, the delete goes.
class DbReferenciasEmUso : public DbJanelasReferencia {};

TEST_F(DbReferenciasEmUso, RowHeldByAnEmployeeIsNotDeleted) {
    struct Vinculo {
        const char* menu;
        const char* janela;
        const char* insere;
        QVariant codigo;
        const char* coluna;  // of dnvEmpregados
        const char* mensagem;
    };
    const Vinculo casos[] = {
        {"MnuSituacaoRAIS", "FrmSituacaoRAIS",
         "Insert into dnvSituacaoRAIS (Codigo, Descricao) values (?, 'Doença')", "05",
         "SituacaoEmpregado",
         "Não é possível excluir esta Situação do Empregado pois existem registros vinculados "
         "a ela: Empregados."},
        {"MnuCausasRescisao", "FrmCausaRescisao",
         "Insert into dnvCausaRescisao (Codigo, Descricao) values (?, 'Transferencia')", "31",
         "RescisaoCausa",
         "Não é possível excluir esta Causa de Rescisão pois existem registros vinculados a "
         "ela: Empregados."},
        {"MnuCargoFuncao", "FrmCargos",
         "Insert into dnvCargo (Codigo, Descricao) values (?, 'Torneiro')", 12, "Cargo",
         "Não é possível excluir este Cargo/Função pois existem registros vinculados a ele: "
         "Empregados."},
    };
    for (const Vinculo& c : casos) {
        SCOPED_TRACE(c.janela);
        gConexao.exec(c.insere, {c.codigo});
        gConexao.exec(QString("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, %1) "
                              "values (7, 1, 'ANA', ?)")
                          .arg(c.coluna),
                      {c.codigo});
        const QString tabela = [&] {
            ui::ScriptedDialogs s;
            principal->ClicaMenu(c.menu);
            return qobject_cast<JanelaCadastro*>(JanelaAberta(c.janela))->configuracao().tabela;
        }();
        ui::ScriptedDialogs s;
        Clica("BtnExcluir");
        EXPECT_EQ(s.shown(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(Conta(tabela), 1);
        gConexao.exec("Delete from dnvEmpregados");
        s.answer(true, "Confirma Exclusão ?");
        Clica("BtnExcluir");
        EXPECT_EQ(Conta(tabela), 0);
        EXPECT_EQ(s.expectNoMore(), "");
        principal->AreaMdi()->closeAllSubWindows();
    }
}

// No prefix: the names start with the suite, so the PostgreSQL run (tests named Db*) takes them.
INSTANTIATE_TEST_SUITE_P(, DbJanelasReferencia, ::testing::ValuesIn(Casos()),
                         [](const auto& i) { return std::string(i.param.janela); });

void PrintTo(const CasoReferencia& c, std::ostream* os) { *os << c.janela; }

} // namespace

namespace {

// The long descriptions are typed in multi-line boxes that keep what fits their column.
class DbDescricoesReferencia : public DbCadastroBase {};

TEST_F(DbDescricoesReferencia, MultiLineDescriptionKeepsWhatFitsItsColumn) {
    struct CasoReferencia {
        const char* janela;
        int limite;
        JanelaCadastro* (*cria)();
    };
    const CasoReferencia casos[] = {
        {"FrmCausaRescisao", 100, [] -> JanelaCadastro* { return new FrmCausaRescisao; }},
        {"FrmSituacaoRAIS", 80, [] -> JanelaCadastro* { return new FrmSituacaoRAIS; }},
    };
    for (const CasoReferencia& c : casos) {
        SCOPED_TRACE(c.janela);
        ui::ScriptedDialogs s;
        std::unique_ptr<JanelaCadastro> w(c.cria());
        w->BarraFer("incluir");
        auto* caixa = Controle<QPlainTextEdit>(w.get(), "txtDescricao");
        ASSERT_NE(caixa, nullptr);
        // Pasted at the end: what is past the limit is dropped, the cursor stays at the end.
        caixa->insertPlainText(QString(c.limite - 2, 'a'));
        caixa->insertPlainText("bcd");
        EXPECT_EQ(caixa->toPlainText(), QString(c.limite - 2, 'a') + "bc");
        EXPECT_EQ(caixa->textCursor().position(), c.limite);
        // Typed in the middle: the character typed goes, the text stays.
        QTextCursor cursor = caixa->textCursor();
        cursor.setPosition(1);
        caixa->setTextCursor(cursor);
        caixa->insertPlainText("Z");
        EXPECT_EQ(caixa->toPlainText(), QString(c.limite - 2, 'a') + "bc");
        EXPECT_EQ(s.expectNoMore(), "");
    }
}

} // namespace
