// The monthly movement run end to end on the database: three employees (monthly with
// fractional absences and overtime bands, hourly, two tables with a "*" day), the rows and
// files of "1) SoftBras" and "2) Contimatic" against their golden files, a second run
// replacing the first, the band columns written and nothing else, and refusals that leave
// the database and the file as they were.
#include "ConsoleTeste.h"
#include "MovimentoTeste.h"
#include "core/ListasPermitidas.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "reports/folha/MovimentoMensal.h"
#include "support/BancoDoPrograma.h"
#include "support/DiscoCheio.h"
#include "support/TestDb.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include "ApoioTestes.h"
#include "CaminhosTeste.h"

using namespace console;
using namespace consoleteste;

namespace {

class DbMovimentoMensal : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        CriaEmpresa(gConexao);
        p = Parametros(gConexao);
        gRotina = QStringLiteral("08");
        gEmpresa = 1;
        gTipoHora = QStringLiteral("HM");
        LimpaCorposConsole();
        folha::InstalaMovimentoMensal();
        CriaMovimentoTeste(gConexao);
    }
    void TearDown() override {
        LimpaCorposConsole();
        gEmpresa = 0;
        gTipoHora.clear();
    }

    ResultadoConsole Executa(const QString& layout,
                             const std::function<void(OpcoesRunConsole&)>& ajusta = {}) {
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char('3'));
        ctx.execucao = &mensagens;
        AtivacaoConsole(gConexao, ctx, p);
        ctx.opcoes = Opcoes();
        ctx.opcoes.lstLayOutFolha = layout;
        if (ajusta)
            ajusta(ctx.opcoes);
        ctx.ambiente.pastaTrabalho = pastaTrabalho.isEmpty() ? pasta.path() : pastaTrabalho;
        return ExecutaConsole(gConexao, ctx, p);
    }
    // Mode "7" over January, posting to event 15.
    ResultadoConsole DiasTrabalhados() {
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char('7'));
        ctx.execucao = &mensagens;
        AtivacaoConsole(gConexao, ctx, p);
        ctx.opcoes = Opcoes();
        ctx.opcoes.lstEventoPresenca = QStringLiteral("15");
        return ExecutaConsole(gConexao, ctx, p);
    }
    void InsereMovimento(std::initializer_list<const char*> linhas) {
        for (const char* l : linhas)
            gConexao.exec(QStringLiteral("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, "
                                         "Referencia, Valor, Alterado) values (%1, 0, 'S')")
                              .arg(QLatin1String(l)));
    }
    QString Sucesso() const {
        return "Arquivo: " + QDir::toNativeSeparators(pasta.filePath(QStringLiteral("ArqFolha01.txt"))) +
               " gerado com sucesso !";
    }
    QStringList Movimento() { return MovimentoGravado(gConexao); }
    QByteArray Arquivo() { return LeArquivo(pasta.filePath(QStringLiteral("ArqFolha01.txt"))); }
    static QByteArray Golden(const char* nome) {
        return LeArquivo(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + QLatin1String(nome));
    }

    MensagensGravadas mensagens;
    testdb::BancoDoPrograma banco;
    ParametrosConsole p;
    QTemporaryDir pasta;
    QString pastaTrabalho;  // instead of pasta
};

const QStringList& kSoftBras = kMovimentoSoftBras;
const QStringList& kContimatic = kMovimentoContimatic;

} // namespace

TEST_F(DbMovimentoMensal, LayoutsGiveTheirRowsAndFilesAndASecondRunReplacesTheFirst) {
    gConexao.exec("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, "
                  "Valor, Alterado) values (1, 10, 99, 5, 0, 'S')");  // an earlier run's row of employee 10
    ASSERT_EQ(Executa(QStringLiteral("1) SoftBras")), ResultadoConsole::Concluida) << mensagens.textos.join(' ').toStdString();
    EXPECT_EQ(Movimento(), kSoftBras);
    EXPECT_EQ(Arquivo(), Golden("MovimentoSoftBras.txt"));

    ASSERT_EQ(Executa(QStringLiteral("2) Contimatic")), ResultadoConsole::Concluida) << mensagens.textos.join(' ').toStdString();
    EXPECT_EQ(Movimento(), kContimatic);
    EXPECT_EQ(Arquivo(), Golden("MovimentoContimatic.txt"));

    gTipoHora = QStringLiteral("HC");  // a repeated run under "HC" still replaces
    ASSERT_EQ(Executa(QStringLiteral("2) Contimatic")), ResultadoConsole::Concluida);
    EXPECT_EQ(Movimento(), kContimatic);

    // The band pairs of the day with overtime are written; the day without loses its own.
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("Select CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasEve1, "
                           "HorasExtrasQtd2, HorasExtrasEve2, Apont01 from dnvApontamentos Where "
                           "HorasExtrasQtd1 <> 0 Order by CodigoEmpregado"));
    QStringList pares;
    for (; !rs.eof(); rs.moveNext())
        pares << QStringLiteral("%1 %2 %3/%4 %5/%6 %7")
                     .arg(rs.integer("CodigoEmpregado"))
                     .arg(rs.text("DataApontamento").trimmed())
                     .arg(rs.cents("HorasExtrasQtd1"))
                     .arg(rs.integer("HorasExtrasEve1"))
                     .arg(rs.cents("HorasExtrasQtd2"))
                     .arg(rs.integer("HorasExtrasEve2"))
                     .arg(rs.text("Apont01").trimmed());
    EXPECT_EQ(pares, (QStringList{"10 20240110 30/4 40/5 "}));
}

TEST_F(DbMovimentoMensal, RefusalsLeaveTheDatabaseAndTheFileAsTheyWere) {
    ASSERT_EQ(Executa(QStringLiteral("1) SoftBras")), ResultadoConsole::Concluida);
    const QByteArray arquivo = Arquivo();
    const int auditoria = gConexao.scalar("Select count(*) from dnvLOG").toInt();
    struct Caso {
        const char* nome;
        const char* sql;
        const char* layout;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"two employees with one register number", "Update dnvEmpregados Set NumeroRegistro = 110 Where CodigoEmpregado = 20",
         "2) Contimatic", "10 e 20 (chave 110)"},
        {"no register number", "Update dnvEmpregados Set NumeroRegistro = 0 Where CodigoEmpregado = 20",
         "2) Contimatic", "20"},
        {"a second table that does not exist", "Update dnvEmpregados Set EventoApontamento1 = 8 Where CodigoEmpregado = 30",
         "1) SoftBras", "empregado 30"},
        // The last employee's event does not fit the three places of "1) SoftBras".
        {"a record that does not fit", "Update dnvEventosApontamento Set EvAdicionalNoturno = 1000 Where Codigo = 2",
         "1) SoftBras", "evento 1000"},
        // The run refuses it itself, whoever calls it without the window's confirm.
        {"a layout that is none of the five", "Update dnvEmpregados Set NumeroRegistro = 0 Where 1 = 0", "1) softbras",
         "O Lay-Out da Folha de Pagamento \"1) softbras\" n"},
    };
    for (const Caso& c : casos) {
        gConexao.exec(QString::fromLatin1(c.sql));
        mensagens.textos.clear();
        EXPECT_EQ(Executa(QString::fromLatin1(c.layout)), ResultadoConsole::Recusada) << c.nome;
        ASSERT_EQ(mensagens.textos.size(), 1) << c.nome;
        EXPECT_TRUE(mensagens.textos[0].contains(QString::fromLatin1(c.mensagem))) << mensagens.textos[0].toStdString();
        EXPECT_EQ(Movimento(), kSoftBras) << c.nome;
        EXPECT_EQ(Arquivo(), arquivo) << c.nome;
        EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), auditoria) << c.nome;
        gConexao.exec("Update dnvEmpregados Set NumeroRegistro = 120, EventoApontamento1 = 0 Where CodigoEmpregado = 20");
        gConexao.exec("Update dnvEmpregados Set EventoApontamento1 = 2 Where CodigoEmpregado = 30");
        gConexao.exec("Update dnvEventosApontamento Set EvAdicionalNoturno = 51 Where Codigo = 2");
    }
}

// The database refuses the run's last write (the last posting): the movement, the day rows'
// band columns, the audit and the payroll file stay as the run before left them, and no
// temporary file is left in the folder.
TEST_F(DbMovimentoMensal, AFailedLastWriteLeavesTheDatabaseAndTheFileAsTheyWere) {
    ASSERT_EQ(Executa(QStringLiteral("1) SoftBras")), ResultadoConsole::Concluida);
    const QByteArray arquivo = Arquivo();
    const auto bandas = [] {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasEve1, "
                               "HorasExtrasQtd2, HorasExtrasEve2 from dnvApontamentos Order by CodigoEmpregado, "
                               "DataApontamento"));
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << QStringLiteral("%1 %2 %3/%4 %5/%6")
                     .arg(rs.integer("CodigoEmpregado"))
                     .arg(rs.text("DataApontamento"))
                     .arg(rs.cents("HorasExtrasQtd1"))
                     .arg(rs.integer("HorasExtrasEve1"))
                     .arg(rs.cents("HorasExtrasQtd2"))
                     .arg(rs.integer("HorasExtrasEve2"));
        return l;
    };
    gConexao.exec("Update dnvApontamentos Set HorasExtrasQtd1 = 0, HorasExtrasEve1 = 0, HorasExtrasQtd2 = 0, "
                  "HorasExtrasEve2 = 0");  // so that the run has band columns to write
    const QStringList antes = bandas();
    const int auditoria = gConexao.scalar("Select count(*) from dnvLOG").toInt();
    // The run deletes its employees' rows and inserts them again: the last insert finds all
    // the others in place.
    const int ultima = int(kContimatic.size()) - 1;
    if (gConexao.engine() == db::Engine::PostgreSQL) {
        gConexao.exec(QStringLiteral("CREATE FUNCTION falha_forcada() RETURNS trigger AS $$ BEGIN IF (SELECT count(*) "
                                     "FROM dnvMovimentoMensal) = %1 THEN RAISE EXCEPTION 'falha forçada'; END IF; "
                                     "RETURN NEW; END $$ LANGUAGE plpgsql")
                          .arg(ultima));
        gConexao.exec("CREATE TRIGGER falha BEFORE INSERT ON dnvMovimentoMensal FOR EACH ROW EXECUTE FUNCTION "
                      "falha_forcada()");
    } else {
        gConexao.exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON dnvMovimentoMensal WHEN (SELECT count(*) "
                                     "FROM dnvMovimentoMensal) = %1 BEGIN SELECT RAISE(ABORT, 'falha forçada'); END")
                          .arg(ultima));
    }
    mensagens.textos.clear();
    EXPECT_EQ(Executa(QStringLiteral("2) Contimatic")), ResultadoConsole::Falhou);
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_TRUE(mensagens.textos[0].contains(QStringLiteral("falha forçada"))) << mensagens.textos[0].toStdString();
    EXPECT_EQ(Movimento(), kSoftBras);
    EXPECT_EQ(bandas(), antes);
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), auditoria);
    EXPECT_EQ(Arquivo(), arquivo) << "the file of the run before";
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"ArqFolha01.txt"});
}

// The payroll file on a full disk fails the run before its commit: the movement, the band
// columns and the audit as they were, the file of the run before kept, and the message
// says that the folder's disk is full.
TEST_F(DbMovimentoMensal, APayrollFileOnAFullDiskFailsTheRunWhole) {
    DiscoCheio disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    pastaTrabalho = disco.pasta();
    ASSERT_EQ(Executa(QStringLiteral("1) SoftBras")), ResultadoConsole::Concluida);
    const QString arquivo = disco.caminho(QStringLiteral("ArqFolha01.txt"));
    const QByteArray anterior = LeArquivo(arquivo);
    ASSERT_FALSE(anterior.isEmpty());
    gConexao.exec("Update dnvApontamentos Set HorasExtrasQtd1 = 0, HorasExtrasEve1 = 0");
    const int auditoria = gConexao.scalar("Select count(*) from dnvLOG").toInt();
    const QStringList bandas = {gConexao.scalar("Select sum(HorasExtrasQtd1) from dnvApontamentos").toString(),
                                gConexao.scalar("Select sum(HorasExtrasEve1) from dnvApontamentos").toString()};
    disco.enche();
    mensagens.textos.clear();
    EXPECT_EQ(Executa(QStringLiteral("2) Contimatic")), ResultadoConsole::Falhou);
    ASSERT_EQ(mensagens.textos.size(), 1);
    const QString& m = mensagens.textos[0];
    EXPECT_TRUE(m.contains(QStringLiteral("o disco da pasta \"%1\" está cheio").arg(disco.pasta())))
        << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("ArqFolha01.txt"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("Unknown error"))) << m.toStdString();
    EXPECT_EQ(Movimento(), kSoftBras);
    EXPECT_EQ((QStringList{gConexao.scalar("Select sum(HorasExtrasQtd1) from dnvApontamentos").toString(),
                           gConexao.scalar("Select sum(HorasExtrasEve1) from dnvApontamentos").toString()}),
              bandas);
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), auditoria);
    EXPECT_EQ(LeArquivo(arquivo), anterior);
    EXPECT_EQ(QDir(disco.pasta()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("ArqFolha01.txt"), DiscoCheio::nomeEnchimento()}));
}

// An employee dismissed within the month (70, on the 30th) is in the run: the days up to his
// dismissal are posted, the day after is not.
TEST_F(DbMovimentoMensal, AnEmployeeDismissedWithinTheMonthPostsHisDaysUpToTheDismissal) {
    for (const char* d : {"'20240129', 0.15", "'20240130', 0.10", "'20240131', 0.20"})
        gConexao.exec(QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                                     "Atrasos) values (1, 70, %1)")
                          .arg(QLatin1String(d)));
    ASSERT_EQ(Executa(QStringLiteral("1) SoftBras")), ResultadoConsole::Concluida) << mensagens.textos.join(' ').toStdString();
    // 0.15 + 0.10 of lateness to the first table's event 16 (employee 70 has no table of his own).
    EXPECT_EQ(Movimento(), kSoftBras + QStringList{"70/16/25/0/N"});
}

// A run over the whole company (no code range, no structure, a user without structures)
// replaces the company's whole movement, whoever it belongs to; a narrowed run replaces its
// own employees' rows only and says so. Another company's rows always stay.
TEST_F(DbMovimentoMensal, AWholeCompanyRunReplacesTheWholeMovementANarrowedOneItsEmployees) {
    struct Caso {
        const char* nome;
        std::function<void(OpcoesRunConsole&)> ajusta;
        const char* estruturasDoUsuario;  // "": no restriction
        QList<int> daExecucao;            // empty: the whole company
    };
    const Caso casos[] = {
        {"the whole company", {}, "", {}},
        {"a code range", [](OpcoesRunConsole& o) { o.lstCodigoFinal = QStringLiteral("    20-BRUNO"); }, "", {10, 20}},
        {"a structure", [](OpcoesRunConsole& o) { o.lstEstruturaOrganizacional = QStringLiteral("0101-LOJA"); }, "",
         {10}},
        {"the user's structures", {}, "01", {10, 20, 30}},
    };
    // Earlier rows: of run employees, of the exempt 40, of 60, and a dismissed employee's (99).
    const QStringList antigas{"10/99/500/0/S", "30/98/300/0/S", "40/97/100/0/S", "60/96/200/0/S", "99/95/700/0/S"};
    for (const Caso& c : casos) {
        gConexao.exec("Delete from dnvMovimentoMensal");
        InsereMovimento({"1, 10, 99, 5", "1, 30, 98, 3", "1, 40, 97, 1", "1, 60, 96, 2", "1, 99, 95, 7",
                         "2, 10, 1, 9"});
        p.filtroEstruturas = *c.estruturasDoUsuario
                                 ? CondicaoEstruturas(QString::fromLatin1(c.estruturasDoUsuario), p.sqlSubstring)
                                 : Condicao{};
        mensagens.textos.clear();
        ASSERT_EQ(Executa(QStringLiteral("1) SoftBras"), c.ajusta), ResultadoConsole::Concluida) << c.nome;
        const auto daExecucao = [&](const QString& linha) {
            return c.daExecucao.isEmpty() || c.daExecucao.contains(linha.section('/', 0, 0).toInt());
        };
        QStringList esperado;
        for (const QString& l : kSoftBras)
            if (daExecucao(l))
                esperado << l;
        for (const QString& l : antigas)
            if (!c.daExecucao.isEmpty() && !daExecucao(l))
                esperado << l;
        esperado.sort();
        QStringList gravado = Movimento();
        gravado.removeOne(QStringLiteral("10/1/900/0/S"));  // company 2's
        gravado.sort();
        EXPECT_EQ(gravado, esperado) << c.nome;
        EXPECT_EQ(gConexao.scalar("Select count(*) from dnvMovimentoMensal Where CodigoEmpresa = 2").toInt(), 1) << c.nome;
        const qsizetype n = c.daExecucao.size();
        const QString aviso = n == 0   ? QString()
                              : n == 1 ? QStringLiteral(" (movimento substituído para 1 empregado)")
                                       : QStringLiteral(" (movimento substituído para %1 empregados)").arg(n);
        EXPECT_EQ(mensagens.textos, QStringList{Sucesso() + aviso}) << c.nome;
    }
    p.filtroEstruturas = {};
}

// Under the Contimatic layouts a narrowed run replaces the rows keyed by its employees'
// register numbers only: employee 10's own rows under his code (mode "7") stay. A run whose
// key is also another employee's (his code, as mode "7" keys, or his register number) is
// refused: their rows could not be told apart. Over the whole company nothing is told apart.
TEST_F(DbMovimentoMensal, ContimaticRunsReplaceByRegisterNumberAndRefuseSharedKeys) {
    const auto narrowed = [](OpcoesRunConsole& o) { o.lstCodigoFinal = QStringLiteral("    20-BRUNO"); };
    InsereMovimento({"1, 10, 15, 3", "1, 60, 15, 2", "1, 110, 99, 5", "1, 160, 98, 4"});
    ASSERT_EQ(Executa(QStringLiteral("2) Contimatic"), narrowed), ResultadoConsole::Concluida)
        << mensagens.textos.join(' ').toStdString();
    EXPECT_EQ(Movimento(), (QStringList{"10/15/300/0/S", "60/15/200/0/S", "110/4/30/0/N", "110/5/40/0/N",
                                        "110/12/132/0/N", "120/13/130/0/N", "120/16/15/0/N", "160/98/400/0/S"}));
    const QStringList antes = Movimento();
    const QByteArray arquivo = Arquivo();

    struct Caso {
        const char* nome;
        const char* layout;
        const char* sql;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"10's register is 60's code", "2) Contimatic",
         "Update dnvEmpregados Set NumeroRegistro = 60 Where CodigoEmpregado = 10", "10 e 60 (chave 60)"},
        {"10's register is 30's register, 30 outside the run", "2) Contimatic",
         "Update dnvEmpregados Set NumeroRegistro = 130 Where CodigoEmpregado = 10", "10 e 30 (chave 130)"},
        {"20 without a register keys by his code, which is 50's register", "4) Contimatic 2",
         "Update dnvEmpregados Set NumeroRegistro = CASE CodigoEmpregado WHEN 20 THEN 0 ELSE 20 END "
         "Where CodigoEmpregado In (20, 50)",
         "20 e 50 (chave 20)"},
    };
    for (const Caso& c : casos) {
        gConexao.exec(QString::fromLatin1(c.sql));
        mensagens.textos.clear();
        EXPECT_EQ(Executa(QString::fromLatin1(c.layout), narrowed), ResultadoConsole::Recusada) << c.nome;
        ASSERT_EQ(mensagens.textos.size(), 1) << c.nome;
        EXPECT_TRUE(mensagens.textos[0].contains(QString::fromLatin1(c.mensagem))) << mensagens.textos[0].toStdString();
        EXPECT_EQ(Movimento(), antes) << c.nome;
        EXPECT_EQ(Arquivo(), arquivo) << c.nome;
        gConexao.exec("Update dnvEmpregados Set NumeroRegistro = 100 + CodigoEmpregado");
    }

    // The whole company: every row goes, 10's under register 60 included, and nothing is refused.
    gConexao.exec("Update dnvEmpregados Set NumeroRegistro = 60 Where CodigoEmpregado = 10");
    mensagens.textos.clear();
    ASSERT_EQ(Executa(QStringLiteral("2) Contimatic")), ResultadoConsole::Concluida)
        << mensagens.textos.join(' ').toStdString();
    QStringList esperado = kContimatic;
    for (QString& l : esperado)
        l.replace(QRegularExpression("^110/"), QStringLiteral("60/"));
    EXPECT_EQ(Movimento(), esperado);
}

// Mode "7" replaces its event's rows for its employees: a second run of the period under
// "HC" leaves the same count, an employee without days loses his old count; other events and
// employees outside the run keep theirs.
TEST_F(DbMovimentoMensal, DaysWorkedRunTwiceLeaveOneCount) {
    gTipoHora = QStringLiteral("HC");
    for (int d : {15, 16})
        gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, Apont01) "
                      "values (1, 60, ?, '08.00')",
                      {QStringLiteral("202401%1").arg(d)});
    InsereMovimento({"1, 60, 15, 5", "1, 60, 16, 0.2", "1, 50, 15, 3", "1, 40, 15, 1"});
    // 30 punched on the 10th; 60 on the 15th and 16th; 50 no day: his 3.00 goes. 40 is exempt.
    const QStringList esperado{"30/15/100/0/N", "40/15/100/0/S", "60/15/200/0/N", "60/16/20/0/S"};
    for (int vez = 1; vez <= 2; ++vez) {
        ASSERT_EQ(DiasTrabalhados(), ResultadoConsole::Concluida) << mensagens.textos.join(' ').toStdString();
        EXPECT_EQ(Movimento(), esperado) << vez;
    }
}
