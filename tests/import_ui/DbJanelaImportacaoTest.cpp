// The import window driven through the main window, with a stand-in for the run: its five
// modes, its first load and layout choice, what the confirm hands the run, and what the
// window does with each way a run ends.
#include "calculation/CalculoApontamento.h"
#include "import/ExecucaoImportacao.h"
#include "import/ui/FrmImportarArquivoRelogio.h"
#include "import/ui/RegistraImportacao.h"
#include "import/ui/RelogiosMemorizados.h"
#include "registers/CadastroTeste.h"
#include "core/Globals.h"
#include "support/BancoDoPrograma.h"
#include "support/TestDb.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <functional>

using importacao::ContextoImportacao;
using importacao::EntradaImportacao;
using importacao::ResultadoExecucao;
using Fim = importacao::ResultadoExecucao::Fim;

namespace {

const QString kJanela = QStringLiteral("FrmImportarArquivoRelogio");

// A calculation that does nothing: its presence alone offers the modes "2" and "4".
class CalculoFalso : public GanchoCalculo {
public:
    bool CalculaApontamento(db::Connection&, ContextoCalculo&, Execucao*,
                            RelatorioExecucao&) override { return true; }
    void LancaAbonos(db::Connection&, ContextoCalculo&, Execucao*,
                     RelatorioExecucao&) override {}
};

// The program's calculation, watched from inside the run: after each caption the run hands
// on to the window, what Label34 of the shown Frame17 then reads.
class CalculoObservado : public GanchoCalculo, Execucao {
public:
    FrmImportarArquivoRelogio* janela = nullptr;
    QStringList legendas;

    bool CalculaApontamento(db::Connection& c, ContextoCalculo& ctx, Execucao* corrida,
                            RelatorioExecucao& relatorio) override {
        m_corrida = corrida;
        return m_calculo.CalculaApontamento(c, ctx, this, relatorio);
    }
    void LancaAbonos(db::Connection& c, ContextoCalculo& ctx, Execucao* corrida,
                     RelatorioExecucao& relatorio) override {
        m_corrida = corrida;
        m_calculo.LancaAbonos(c, ctx, this, relatorio);
    }

private:
    void legenda(PainelExecucao p, const QString& t) override {
        m_corrida->legenda(p, t);
        if (p != PainelExecucao::Aguarde)
            return;
        const QString visto = janela->Frame17->isVisibleTo(janela) ? janela->Label34->text() : QString();
        if (!visto.isEmpty() && (legendas.isEmpty() || legendas.last() != visto))
            legendas << visto;
    }
    void mensagem(const QString& t) override { m_corrida->mensagem(t); }
    bool pergunta(const QString& t) override { return m_corrida->pergunta(t); }
    void progresso(qint64 atual, qint64 total) override { m_corrida->progresso(atual, total); }
    void travaBarra() override { m_corrida->travaBarra(); }

    calculo::CalculoApontamento m_calculo;
    Execucao* m_corrida = nullptr;
};

class DbJanelaImportacao : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        VerificaEstruturaBD(gConexao);  // the layouts' identifier kind, the staging tables
        gIdEmpregadoPadrao = QStringLiteral("CODIGO");
        gPastaTrabalho = m_pasta.path();
        DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EODescricao1, EOTam2, "
                      "EODescricao2, EOTam3, EODescricao3, EOTam4, EODescricao4, "
                      "ApontamentoInicio, ApontamentoFim) values "
                      "(1, 'Um', 2, 'Diretoria', 2, 'Setor', 2, 'Seção', 3, ' ', '20090301', "
                      "'20090331')");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                      "RescisaoDataSaida, DispensaPonto) values "
                      "(1, 10, 'Zeca', NULL, NULL), (1, 2, 'Ana', ' ', 'N'), "
                      "(1, 3, 'Bia', '20081231', 'N'), (1, 4, 'Caio', NULL, 'S'), "
                      "(2, 5, 'Outra', NULL, 'N')");
        gConexao.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) "
                      "values (1, '01', 'Matriz'), (1, '010203', 'Corte')");
        for (int c = 1; c <= 11; ++c)
            gConexao.exec("Insert into dnvLayOutRelogio (Codigo, Descricao, Arquivo, IdEmpregado) "
                          "values (?, ?, ?, ?)",
                          {c, QStringLiteral("Lay %1").arg(c),
                           c == 2 ? QStringLiteral(" ") : QStringLiteral("/ponto/%1.txt").arg(c),
                           c == 3 ? QStringLiteral("3") : QStringLiteral(" ")});
    }
    void TearDown() override {
        if (principal)
            FechaPrincipal(principal);
        InstalaCalculo(nullptr);
        DefineRelogio({});
        DbCadastroBase::TearDown();
    }

    // The main window as after a login, with the window registered over the stand-in run.
    void AbrePrincipal() {
        LimpaRegistroJanelas();
        RegistraCadastros();
        RegistraImportacao([this](ContextoImportacao& ctx, const EntradaImportacao& entrada) {
            ++chamadas;
            opcoes = ctx.opcoes;
            this->entrada = entrada;
            idEmpregado = ctx.mIdEmpregado;
            return execucao ? execucao(ctx) : ResultadoExecucao{};
        });
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
    }
    FrmImportarArquivoRelogio* AbrePeloMenu(const QString& menu) {
        principal->ClicaMenu(menu);
        return qobject_cast<FrmImportarArquivoRelogio*>(JanelaAberta(kJanela));
    }
    // The window of mode "1", loaded; the messages of its load are the script's.
    FrmImportarArquivoRelogio* AbreImportacao() {
        AbrePrincipal();
        return AbrePeloMenu(QStringLiteral("MnuImportacaoRelogio"));
    }
    void Clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    bool Visivel(FrmImportarArquivoRelogio* j, const char* nome) {
        return Controle(j, QString::fromLatin1(nome))->isVisibleTo(j);
    }
    // The run's first of the sixteen flag-governed buttons that the window leaves enabled.
    QString Botoes() {
        QString b;
        for (const char* k : {"BtnPrimeiro", "BtnGravar", "BtnConfirmar", "BtnCancelar", "BtnImprimir"})
            b += principal->BotaoHabilitado(QString::fromLatin1(k)) ? 'S' : 'N';
        return b;
    }

    QTemporaryDir m_pasta;
    testdb::TempCwd m_cwd;
    std::unique_ptr<MDIPrincipalPonto> principal;
    std::function<ResultadoExecucao(ContextoImportacao&)> execucao;
    int chamadas = 0;
    OpcoesExecucao opcoes;
    EntradaImportacao entrada;
    QString idEmpregado;
};

// Each menu entry opens the window in its mode, laid out for it, with the ready toolbar and
// the mode's audit codes.
TEST_F(DbJanelaImportacao, EachMenuEntryOpensItsMode) {
    struct Caso {
        const char* menu;
        const char* modo;
        const char* legenda;
        bool importa;  // the layout, file and clock boxes show; else the calculation frames
        const char* caixa;
        bool marcada;
        const char* opcao;
    };
    const Caso casos[] = {
        {"MnuImportacaoRelogio", "1", "Importar Arquivo do Relógio de Ponto", true,
         "Importa Empregados sem Horário", true, "605"},
        {"MnuCalculoApontamento", "2", "Calcular Apontamento", false,
         "Limpa Justificativas (Abonos)", false, "607"},
        {"MnuImportacaoControleAcessos", "3", "Importar Arquivo do Relógio de Ponto (Acessos)", true,
         "Considera marcações repetidas", true, "620"},
        {"MnuCalculoOriginal", "4", "Calcular Apontamento (ORIGINAL)", false,
         "Limpa Justificativas (Abonos)", false, "631"},
        {"MnuImportarRelogioOriginal", "5", "Importar Arquivo Relógio ORIGINAL", true,
         "Importa Empregados sem Horário", true, "632"},
    };
    CalculoFalso calculo;
    InstalaCalculo(&calculo);
    gEspecial = Variante::de(QStringLiteral("KOLVA"));  // shows the entry of mode "5"
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.menu);
        ui::ScriptedDialogs s;
        s.answer(false, QStringLiteral("Importa todas as empresas ?"));
        AbrePrincipal();
        FrmImportarArquivoRelogio* j = AbrePeloMenu(QString::fromLatin1(c.menu));
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->Modo(), QString::fromLatin1(c.modo));
        EXPECT_EQ(j->windowTitle(), QString::fromUtf8(c.legenda));
        for (const char* f : {"Frame1", "Frame2", "txtRelogios(9)", "txtFuncao"})
            EXPECT_EQ(Visivel(j, f), c.importa) << f;
        for (const char* f : {"Frame4", "Frame5"})
            EXPECT_EQ(Visivel(j, f), !c.importa) << f;
        for (const char* f : {"Frame8", "Frame7", "chkImportaSemHorario"})
            EXPECT_TRUE(Visivel(j, f)) << f;
        for (const char* f : {"Frame17", "Frame3", "txtResultado", "cmdFecharResultado"})
            EXPECT_FALSE(Visivel(j, f)) << f;
        EXPECT_EQ(j->chkImportaSemHorario->text(), QString::fromUtf8(c.caixa));
        EXPECT_EQ(j->chkImportaSemHorario->isChecked(), c.marcada);
        EXPECT_EQ(j->Frame7->title(), c.importa ? QStringLiteral("Seleção de Filtros para Importação")
                                                : QStringLiteral("Seleção de Filtro para Cálculo"));
        EXPECT_EQ(j->chkCalculaDS->isChecked(), !c.importa);
        EXPECT_EQ(j->mBotoes, QStringLiteral("NNNNNNNNNNNNNSSNNN"));
        EXPECT_EQ(Botoes(), QStringLiteral("NNSSN"));
        EXPECT_EQ(gRotina, QStringLiteral("08"));
        EXPECT_EQ(gOpcao, QString::fromLatin1(c.opcao));
        FechaPrincipal(principal);
    }
}

// The calculation modes are offered only while a calculation is installed.
TEST_F(DbJanelaImportacao, CalculationModesNeedAnInstalledCalculation) {
    ui::ScriptedDialogs s;
    AbrePrincipal();
    for (const bool instalado : {false, true}) {
        CalculoFalso calculo;
        InstalaCalculo(instalado ? &calculo : nullptr);
        for (const char* menu : {"MnuCalculoApontamento", "MnuCalculoOriginal"}) {
            principal->ClicaMenu(QString::fromLatin1(menu));
            EXPECT_EQ(principal->Menu(QString::fromLatin1(menu))->isEnabled(), instalado) << menu;
            EXPECT_EQ(JanelaAberta(kJanela) != nullptr, instalado) << menu;
            principal->AreaMdi()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(principal->Menu(QStringLiteral("MnuImportacaoRelogio"))->isEnabled());
        InstalaCalculo(nullptr);
    }
}

// The first load: the first ten layouts with the first one chosen, the employees by name
// without the dismissed and the exempt, the structure nodes lined up to the named levels'
// width, the company's processing period.
TEST_F(DbJanelaImportacao, FirstLoadFillsTheListsForTheCurrentCompany) {
    ui::ScriptedDialogs s;
    FrmImportarArquivoRelogio* j = AbreImportacao();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(s.shown(), QStringList());
    ASSERT_EQ(j->lstLayOutRelogio->count(), 10);
    EXPECT_EQ(j->lstLayOutRelogio->itemText(0), QStringLiteral("   1-Lay 1"));
    EXPECT_EQ(j->lstLayOutRelogio->itemText(9), QStringLiteral("  10-Lay 10"));
    EXPECT_EQ(j->lstLayOutRelogio->currentText(), QStringLiteral("   1-Lay 1"));
    EXPECT_EQ(j->ArquivosLayOut().size(), 10);
    EXPECT_EQ(j->ArquivosLayOut().at(9), QStringLiteral("/ponto/10.txt"));
    EXPECT_EQ(j->txtArquivo->text(), QStringLiteral("/ponto/1.txt"));
    EXPECT_EQ(j->Contexto().mIdEmpregado, QStringLiteral("CODIGO"));

    QStringList empregados;
    for (int i = 0; i < j->lstCodigoEmpregado->count(); ++i)
        empregados << j->lstCodigoEmpregado->itemText(i);
    EXPECT_EQ(empregados, (QStringList{"Todos os Empregados...", "     2-Ana", "    10-Zeca"}));
    EXPECT_EQ(j->lstCodigoEmpregado->currentText(), QStringLiteral("Todos os Empregados..."));

    // Levels 1 to 3 are named: a code is 6 characters; level 4's width does not count.
    EXPECT_EQ(j->Contexto().mTamanhoEstrutura, 6);
    QStringList estruturas;
    for (int i = 0; i < j->lstEstruturaOrganizacional->count(); ++i)
        estruturas << j->lstEstruturaOrganizacional->itemText(i);
    EXPECT_EQ(estruturas, (QStringList{"Todas as Estruturas Organizacionais...",
                                       "01         -Matriz", "010203-Corte"}));
    EXPECT_EQ(j->dtpDataInicial->date(), QDate(2009, 3, 1));
    EXPECT_EQ(j->dtpDataFinal->date(), QDate(2009, 3, 31));
    EXPECT_EQ(j->dtpDataInicialFechamento->date(), QDate(2009, 3, 1));
    EXPECT_EQ(Texto(j, "txtQuantDiscos"), QStringLiteral("  "));
}

// A company without employees, structure levels or period; the all-companies import.
TEST_F(DbJanelaImportacao, FirstLoadOfBareCompanyAndOfAllCompanies) {
    gConexao.exec("Update dnvParametroGeral set EmpresaCorrente = 2");
    gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial) values (2, 'Dois'), (3, 'Tres')");
    gConexao.exec("Delete from dnvEmpregados where CodigoEmpresa = 2");
    {
        ui::ScriptedDialogs s;
        FrmImportarArquivoRelogio* j = AbreImportacao();
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(s.shown(), (QStringList{"Não foi encontrado a definição da Estrutura "
                                          "Organizacional na tabela de Empresas !"}));
        EXPECT_EQ(j->lstCodigoEmpregado->count(), 1);
        EXPECT_EQ(j->lstCodigoEmpregado->currentText(), QString());
        EXPECT_EQ(j->lstEstruturaOrganizacional->count(), 0);
        EXPECT_EQ(j->dtpDataInicial->date(), QDate(2009, 3, 5));
        FechaPrincipal(principal);
    }
    gEspecial = Variante::de(QStringLiteral("KOLVA"));
    ui::ScriptedDialogs s;
    s.answer(true, QStringLiteral("Importa todas as empresas ?"));
    FrmImportarArquivoRelogio* j = AbreImportacao();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(s.expectNoMore(), "");
    EXPECT_TRUE(j->Contexto().mTodasEmpresas);
    EXPECT_FALSE(j->lstCodigoEmpregado->isEnabled());
    EXPECT_FALSE(j->lstEstruturaOrganizacional->isEnabled());
    EXPECT_EQ(j->lstCodigoEmpregado->currentText(), QStringLiteral("Todos os Empregados..."));
    EXPECT_EQ(j->lstEstruturaOrganizacional->count(), 1);
    // The company with the lowest code stands for every company.
    EXPECT_EQ(j->Contexto().mTamanhoEstrutura, 6);
    EXPECT_EQ(j->dtpDataFinal->date(), QDate(2009, 3, 31));
}

// Choosing a layout from the list, by typing it and leaving the list, or by typing it and
// confirming from the toolbar: its default file replaces the typed one (a blank one keeps
// it) and its identifier kind is the run's.
TEST_F(DbJanelaImportacao, LayoutChoiceTakesFileAndKind) {
    ui::ScriptedDialogs s;
    FrmImportarArquivoRelogio* j = AbreImportacao();
    ASSERT_NE(j, nullptr);
    gIdEmpregadoPadrao = QStringLiteral("CHAPA");

    j->txtArquivo->setText(QStringLiteral("/meu.txt"));
    j->lstLayOutRelogio->activated(1);  // layout 2: no default file
    EXPECT_EQ(j->txtArquivo->text(), QStringLiteral("/meu.txt"));
    EXPECT_EQ(j->Contexto().mIdEmpregado, QStringLiteral("CHAPA"));
    j->lstLayOutRelogio->activated(2);  // layout 3: PIS
    EXPECT_EQ(j->txtArquivo->text(), QStringLiteral("/ponto/3.txt"));
    EXPECT_EQ(j->Contexto().mIdEmpregado, QStringLiteral("PIS"));

    // Typed, then the focus leaves the list.
    j->lstLayOutRelogio->setFocus();
    j->lstLayOutRelogio->setEditText(QStringLiteral("   4"));
    j->txtFuncao->setFocus();
    EXPECT_EQ(j->txtArquivo->text(), QStringLiteral("/ponto/4.txt"));
    EXPECT_EQ(j->Contexto().mIdEmpregado, QStringLiteral("CHAPA"));
    EXPECT_EQ(s.shown(), QStringList());
    for (const char* texto : {"  11", "xx", ""}) {  // not listed, no number
        j->lstLayOutRelogio->setFocus();
        j->lstLayOutRelogio->setEditText(QString::fromLatin1(texto));
        j->txtFuncao->setFocus();
        EXPECT_EQ(s.shown().value(s.shown().size() - 1),
                  QStringLiteral("Lay-Out de Relógio de Ponto não Cadastrado!"));
        EXPECT_EQ(j->Contexto().mIdEmpregado, QStringLiteral("CHAPA"));
    }

    // Typed and confirmed at once: chosen before the run looks it up. A file typed after
    // choosing stays.
    j->lstLayOutRelogio->setEditText(QStringLiteral("   3-Lay 3"));
    Clica("BtnConfirmar");
    EXPECT_EQ(entrada.codigoLayOut, 3);
    EXPECT_EQ(entrada.arquivo, QStringLiteral("/ponto/3.txt"));
    EXPECT_EQ(idEmpregado, QStringLiteral("PIS"));
    j->txtArquivo->setText(QStringLiteral("/outro.txt"));
    Clica("BtnConfirmar");
    EXPECT_EQ(entrada.arquivo, QStringLiteral("/outro.txt"));
    EXPECT_EQ(chamadas, 2);
}

// The file box and the closing-period box.
TEST_F(DbJanelaImportacao, FileBoxAndClosingPeriod) {
    ui::ScriptedDialogs s;
    FrmImportarArquivoRelogio* j = AbreImportacao();
    ASSERT_NE(j, nullptr);
    QFile existe(m_pasta.filePath(QStringLiteral("ponto.txt")));
    ASSERT_TRUE(existe.open(QIODevice::WriteOnly));
    existe.close();
    const struct {
        QString texto;
        bool recusa;
    } casos[] = {{QStringLiteral("   "), false},
                 {existe.fileName(), false},
                 {m_pasta.filePath(QStringLiteral("falta.txt")), true},
                 {m_pasta.path(), true}};  // a folder
    for (const auto& c : casos) {
        const qsizetype antes = s.shown().size();
        j->txtArquivo->setFocus();
        j->txtArquivo->setText(c.texto);
        j->txtFuncao->setFocus();
        EXPECT_EQ(s.shown().size() - antes, c.recusa ? 1 : 0) << c.texto.toStdString();
        if (c.recusa)
            EXPECT_EQ(s.shown().last(), QStringLiteral("Arquivo não encontrado!"));
    }
    s.file(existe.fileName()).file(QString());
    j->cmdProcurar->click();
    EXPECT_EQ(j->txtArquivo->text(), existe.fileName());
    j->cmdProcurar->click();  // cancelled: the name stays
    EXPECT_EQ(j->txtArquivo->text(), existe.fileName());
    FechaPrincipal(principal);

    // Mode "2": the closing period only with a rule that tolerates lateness per period.
    CalculoFalso calculo;
    InstalaCalculo(&calculo);
    for (const bool regra : {false, true}) {
        if (regra)
            gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, ToleranciaAtrasoPeriodo) "
                          "values (1, 15)");
        AbrePrincipal();
        j = AbrePeloMenu(QStringLiteral("MnuCalculoApontamento"));
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->chkFechamento->isEnabled(), regra);
        EXPECT_FALSE(j->dtpDataInicialFechamento->isEnabled());
        if (regra) {
            j->chkFechamento->click();
            EXPECT_TRUE(j->dtpDataInicialFechamento->isEnabled());
            EXPECT_TRUE(j->dtpDataFinalFechamento->isEnabled());
            j->chkFechamento->click();
            EXPECT_FALSE(j->dtpDataFinalFechamento->isEnabled());
        }
        FechaPrincipal(principal);
    }
}

// What the confirm hands the run: the mode the window keeps, the period, the chosen
// employee and structure prefix, the filters.
TEST_F(DbJanelaImportacao, ConfirmHandsTheRunTheOperatorsInput) {
    ui::ScriptedDialogs s;
    FrmImportarArquivoRelogio* j = AbreImportacao();
    ASSERT_NE(j, nullptr);
    Clica("BtnConfirmar");
    EXPECT_EQ(opcoes.modo, QStringLiteral("1"));
    EXPECT_EQ(opcoes.empresa, 1);
    EXPECT_EQ(opcoes.dataInicial, QDate(2009, 3, 1));
    EXPECT_EQ(opcoes.dataFinal, QDate(2009, 3, 31));
    EXPECT_FALSE(opcoes.empregado.has_value());
    EXPECT_EQ(opcoes.estrutura, QString());
    EXPECT_TRUE(opcoes.importaSemHorario);
    EXPECT_EQ(entrada.quantidadeDiscos, 1);
    EXPECT_EQ(Texto(j, "txtQuantDiscos"), QStringLiteral("01"));

    j->lstCodigoEmpregado->setCurrentIndex(2);
    j->lstEstruturaOrganizacional->setCurrentIndex(1);
    j->txtRelogios[0]->setText(QStringLiteral("7"));
    j->txtRelogios[9]->setText(QStringLiteral("12"));
    j->txtFuncao->setText(QStringLiteral("3"));
    Digita(j, QStringLiteral("txtQuantDiscos"), QStringLiteral("02"));
    j->chkImportaSemHorario->setChecked(false);
    j->dtpDataFinal->setDate(QDate(2009, 3, 15));
    // A menu entry of another mode brings the open window back in its own mode.
    principal->ClicaMenu(QStringLiteral("MnuImportacaoControleAcessos"));
    EXPECT_EQ(JanelaAberta(kJanela), j);
    EXPECT_EQ(gModo, QStringLiteral("3"));
    Clica("BtnConfirmar");
    EXPECT_EQ(opcoes.modo, QStringLiteral("1"));
    EXPECT_EQ(opcoes.empregado, 10);
    EXPECT_EQ(opcoes.estrutura, QStringLiteral("01"));
    EXPECT_FALSE(opcoes.importaSemHorario);
    EXPECT_EQ(opcoes.dataFinal, QDate(2009, 3, 15));
    EXPECT_EQ(entrada.relogios.size(), 10);
    EXPECT_EQ(entrada.relogios.at(0), QStringLiteral("7"));
    EXPECT_EQ(entrada.relogios.at(9), QStringLiteral("12"));
    EXPECT_EQ(entrada.funcao, QStringLiteral("3"));
    EXPECT_EQ(entrada.quantidadeDiscos, 2);
    EXPECT_EQ(entrada.arquivoLayOut.size(), 10);
    EXPECT_EQ(s.shown(), QStringList());
}

// How each end of a run leaves the window: ready again with the focus where the run says,
// closed, or showing the report; the committed audit records appended in order.
TEST_F(DbJanelaImportacao, EachEndOfARun) {
    struct Caso {
        const char* nome;
        Fim fim;
        const char* foco;
        QStringList linhas;
        bool fecha;
        QStringList auditoria;
    };
    const QString chave = QStringLiteral("1-20090301-20090331-TODOS");
    const Caso casos[] = {
        {"stopped", Fim::Parado, "dtpDataFinal", {}, false, {}},
        {"failed", Fim::Falhou, "", {}, false, {}},
        {"no employee", Fim::SemEmpregados, "", {}, false, {}},
        {"done", Fim::Concluido, "", {}, true, {chave + "|08|605|08"}},
        {"done with a report", Fim::Concluido, "", {"Linha 3 inválida", "Empregado 10 sem dias"},
         false, {chave + "|08|605|08", "x|08|605|06"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gConexao.exec("Delete from dnvLOG");
        ui::ScriptedDialogs s;
        s.answer(true, QStringLiteral("Pergunta da execução ?"));
        FrmImportarArquivoRelogio* j = AbreImportacao();
        ASSERT_NE(j, nullptr);
        QString durante;
        execucao = [&](ContextoImportacao& ctx) {
            ctx.execucao->travaBarra();
            ctx.execucao->legenda(PainelExecucao::Progresso, QStringLiteral("Lendo TXT: x"));
            const QCursor* ponteiro = QGuiApplication::overrideCursor();
            durante = Botoes() + (j->Frame3->isVisibleTo(j) ? "+Frame3 " : " ") +
                      j->Label11->text() + (ctx.execucao->pergunta("Pergunta da execução ?") ? " Sim" : "") +
                      (ponteiro && ponteiro->shape() == Qt::WaitCursor ? " ocupado" : "");
            ctx.execucao->mensagem(QStringLiteral("Aviso"));
            // What the run did: said once it has committed a complete run, never otherwise.
            ctx.relatorio.conclusao << QStringLiteral("Importação concluída. Linhas lidas: 3");
            for (const QString& l : c.linhas)
                ctx.relatorio.linhas << l;
            for (const QString& a : c.auditoria)
                ctx.relatorio.auditoria.push_back(
                    {a.section('|', 3, 3), a.section('|', 0, 0)});
            ResultadoExecucao r;
            r.fim = c.fim;
            r.foco = QString::fromLatin1(c.foco);
            return r;
        };
        Clica("BtnConfirmar");
        EXPECT_EQ(durante, QStringLiteral("NNNNN+Frame3 Lendo TXT: x Sim ocupado"));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QStringList mostradas{"Pergunta da execução ?", "Aviso"};
        if (c.fim == Fim::Concluido)
            mostradas << QStringLiteral("Importação concluída. Linhas lidas: 3");
        EXPECT_EQ(s.shown(), mostradas);
        EXPECT_EQ(s.titles().value(1), QStringLiteral("Tavrino"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(JanelaAberta(kJanela) == nullptr, c.fecha);
        const bool committed = c.fim == Fim::Concluido || c.fim == Fim::SemEmpregados;
        EXPECT_EQ(Auditoria(), committed ? c.auditoria : QStringList());
        if (c.fecha) {
            execucao = {};
            FechaPrincipal(principal);
            continue;
        }
        EXPECT_FALSE(Visivel(j, "Frame3"));
        if (c.linhas.isEmpty()) {
            EXPECT_EQ(Botoes(), QStringLiteral("NNSSN"));
            EXPECT_TRUE(Visivel(j, "Frame7"));
            EXPECT_FALSE(Visivel(j, "txtResultado"));
            if (*c.foco)
                EXPECT_TRUE(j->dtpDataFinal->hasFocus());
        } else {
            EXPECT_EQ(Botoes(), QStringLiteral("NNNNN"));
            EXPECT_TRUE(Visivel(j, "txtResultado"));
            EXPECT_FALSE(Visivel(j, "Frame7"));
            EXPECT_EQ(j->txtResultado->toPlainText(), c.linhas.join('\n'));
            EXPECT_TRUE(j->cmdFecharResultado->hasFocus());
            j->cmdFecharResultado->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(JanelaAberta(kJanela), nullptr);
        }
        execucao = {};
        FechaPrincipal(principal);
    }
}

// The report shows one line end per line, whether its writer ended the line (the
// calculation, CR LF) or not (the import); a caption of megabytes is cut to its panel.
TEST_F(DbJanelaImportacao, ReportLinesAndCaptionsFitTheWindow) {
    ui::ScriptedDialogs s;
    FrmImportarArquivoRelogio* j = AbreImportacao();
    ASSERT_NE(j, nullptr);
    QString legenda;
    execucao = [&](ContextoImportacao& ctx) {
        ctx.execucao->legenda(PainelExecucao::Progresso,
                              QStringLiteral("Lendo TXT: ") + QString(10'000'000, u'7'));
        legenda = j->Label11->text();
        ctx.relatorio.linhas << QStringLiteral("Arquivo: a.txt - Linha: 2 - data inválida: x")
                             << QStringLiteral("Empregado: 000010 - Não encontrado Apontamentos no "
                                               "período solicitado.\r\n")
                             << QStringLiteral("Empregado: 000011 - Não encontrado Apontamentos no "
                                               "período solicitado.\r\n")
                             << QStringLiteral("fim");
        return ResultadoExecucao{Fim::Concluido, {}, {}};
    };
    Clica("BtnConfirmar");
    EXPECT_TRUE(legenda.startsWith(QStringLiteral("Lendo TXT: 777")));
    EXPECT_LE(legenda.size(), j->Label11->width());  // no more than a character a pixel
    EXPECT_EQ(j->txtResultado->toPlainText(),
              QStringLiteral("Arquivo: a.txt - Linha: 2 - data inválida: x\n"
                             "Empregado: 000010 - Não encontrado Apontamentos no período solicitado.\n"
                             "Empregado: 000011 - Não encontrado Apontamentos no período solicitado.\n"
                             "fim"));
    execucao = {};
    FechaPrincipal(principal);
}

// A wrong file through the window and the program's run: the message names the file, the
// window stays open and ready, and nothing is written (no day row, period or audit record).
TEST_F(DbJanelaImportacao, AWrongFileIsRefusedAndTheWindowStays) {
    gConexao.exec("Update dnvLayOutRelogio set CrachaIni = 1, CrachaTam = 6, DiaIni = 8, DiaTam = 2, "
                  "MesIni = 10, MesTam = 2, AnoIni = 12, AnoTam = 4, HoraIni = 17, HoraTam = 2, "
                  "MinutoIni = 19, MinutoTam = 2 where Codigo = 1");
    gConexao.exec("Delete from dnvLOG");
    const QString arquivo = m_pasta.filePath(QStringLiteral("vazio.txt"));
    for (const QByteArray& conteudo : {QByteArray(), QByteArray("\x01\x02\xff\xfe\x00\x00\x7f", 7)}) {
        SCOPED_TRACE(conteudo.size());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        ui::ScriptedDialogs s;
        AbrePrincipal();
        RegistraImportacao();  // the run itself
        FrmImportarArquivoRelogio* j = AbrePeloMenu(QStringLiteral("MnuImportacaoRelogio"));
        ASSERT_NE(j, nullptr);
        j->lstLayOutRelogio->setEditText(QStringLiteral("   1-Lay 1"));
        j->txtArquivo->setText(arquivo);
        Clica("BtnConfirmar");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(JanelaAberta(kJanela), j);
        ASSERT_EQ(s.messages().size(), 1);
        EXPECT_TRUE(s.messages()[0].startsWith(QStringLiteral("O arquivo ") + QDir::toNativeSeparators(arquivo) +
                                               QStringLiteral(" não contém nenhuma marcação do período")))
            << s.messages()[0].toStdString();
        EXPECT_EQ(Botoes(), QStringLiteral("NNSSN"));
        EXPECT_TRUE(j->txtArquivo->hasFocus());
        EXPECT_EQ(gConexao.scalar("Select count(*) from dnvApontamentos").toInt(), 0);
        EXPECT_EQ(gConexao.scalar("Select ApontamentoInicio from dnvEmpresas where Codigo = 1").toString(),
                  QStringLiteral("20090301"));
        EXPECT_TRUE(Auditoria().isEmpty());
        FechaPrincipal(principal);
    }
}

// "cancelar" and "terminar" close the window without a question; a second activation puts
// back the toolbar and the audit codes of the window's own mode and reloads nothing.
TEST_F(DbJanelaImportacao, ClosingAndSecondActivation) {
    ui::ScriptedDialogs s;
    for (const char* botao : {"BtnCancelar", "BtnFinalizar"}) {
        AbreImportacao();
        Clica(botao);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(JanelaAberta(kJanela), nullptr) << botao;
        EXPECT_EQ(Botoes(), QStringLiteral("NNNNN")) << botao;
        FechaPrincipal(principal);
    }
    FrmImportarArquivoRelogio* j = AbreImportacao();
    ASSERT_NE(j, nullptr);
    j->txtFuncao->setText(QStringLiteral("9"));
    gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome) values (1, 77, 'Novo')");
    j->BarraFer(QStringLiteral("outra"));  // ignored
    principal->ClicaMenu(QStringLiteral("MnuHorarios"));
    ASSERT_NE(JanelaAberta(QStringLiteral("FrmHorarios")), nullptr) << s.shown().join('|').toStdString();
    EXPECT_EQ(gOpcao, QStringLiteral("006"));
    principal->ClicaMenu(QStringLiteral("MnuImportacaoRelogio"));
    EXPECT_EQ(gOpcao, QStringLiteral("605"));
    EXPECT_EQ(Botoes(), QStringLiteral("NNSSN"));
    EXPECT_EQ(j->txtFuncao->text(), QStringLiteral("9"));
    EXPECT_EQ(j->lstCodigoEmpregado->count(), 3);
}

// A recalculation through the window with the program's run and calculation: Label34 shows
// the loading of the tables and one caption per employee, in code order.
TEST_F(DbJanelaImportacao, CalculationCaptionsShowInTheWindow) {
    gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, Descricao) values (1, 'Normal')");
    for (int e : {2, 10})
        gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                      "DiaSemana, Feriado, Folga, Ferias) values (1, ?, '20090302', 'Seg', 'N', 'N', 'N')",
                      {e});
    CalculoObservado calculo;
    InstalaCalculo(&calculo);
    importacao::DefineIntervaloLegendas(0);
    ui::ScriptedDialogs s;
    AbrePrincipal();
    RegistraImportacao();  // the run itself
    FrmImportarArquivoRelogio* j = AbrePeloMenu(QStringLiteral("MnuCalculoApontamento"));
    ASSERT_NE(j, nullptr);
    calculo.janela = j;
    Clica("BtnConfirmar");
    importacao::DefineIntervaloLegendas(200);
    EXPECT_EQ(calculo.legendas,
              (QStringList{"Carregando tabela de Apontamentos",
                           "Carregando tabela de Regras de Apontamento",
                           "Carregando tabela de Empregados", "Calculando: 2-Ana",
                           "Calculando: 10-Zeca", "Carregando tabela de LancamentosApontamentos"}));
    EXPECT_EQ(Auditoria().size(), 1);
    FechaPrincipal(principal);  // while the script still answers
}

// The calculation window starts on its first date, and leaving a box checks no layout: the
// layout list and the file box are hidden there.
TEST_F(DbJanelaImportacao, TheCalculationWindowChecksNoLayout) {
    calculo::CalculoApontamento calculo;
    InstalaCalculo(&calculo);
    ui::ScriptedDialogs s;
    AbrePrincipal();
    FrmImportarArquivoRelogio* j = AbrePeloMenu(QStringLiteral("MnuCalculoApontamento"));
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->dtpDataInicial->hasFocus());
    j->dtpDataFinal->setFocus(Qt::TabFocusReason);
    j->chkCalculaHT->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.shown(), QStringList());
    FechaPrincipal(principal);
}

// Variant TEMBRIS remembers the clock boxes in the working folder: the run writes them at
// every confirm, even one that a check stops, and the next window's first load reads them.
TEST_F(DbJanelaImportacao, RememberedClockNumbers) {
    EXPECT_EQ(RelogiosDaLinha("012 03"), (QStringList{"01", "2", "03", "", "", "", "", "", "", ""}));
    gEspecial = Variante::de(QStringLiteral("TEMBRIS"));
    const QString caminho = QDir(gPastaTrabalho).filePath(QStringLiteral("Relogios.MEM"));
    {
        ui::ScriptedDialogs s;
        AbrePrincipal();
        RegistraImportacao();  // the run itself
        FrmImportarArquivoRelogio* j = AbrePeloMenu(QStringLiteral("MnuImportacaoRelogio"));
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->txtRelogios[0]->text(), QString());  // no file: the boxes stay empty
        j->txtRelogios[0]->setText(QStringLiteral("7"));
        j->txtRelogios[1]->setText(QStringLiteral("123"));
        j->txtRelogios[9]->setText(QStringLiteral("ç"));
        Clica("BtnConfirmar");
        EXPECT_EQ(s.shown(), (QStringList{"É necessário definir a posição do Crachá no lay-out de "
                                          "importação !"}));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("7 12") + QByteArray(14, ' ') + "\xE7 \r\n");
        EXPECT_EQ(Botoes(), QStringLiteral("NNSSN"));
        EXPECT_TRUE(j->lstLayOutRelogio->hasFocus());
        FechaPrincipal(principal);
    }
    ui::ScriptedDialogs s;
    FrmImportarArquivoRelogio* j = AbreImportacao();
    ASSERT_NE(j, nullptr);
    QStringList caixas;
    for (QLineEdit* c : j->txtRelogios)
        caixas << c->text();
    EXPECT_EQ(caixas, (QStringList{"7", "12", "", "", "", "", "", "", "", "ç"}));
}

}  // namespace
