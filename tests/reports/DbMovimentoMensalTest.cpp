// The monthly movement run end to end on the database: three employees (monthly with
// fractional absences and overtime bands, hourly, two tables with a "*" day), the rows and
// files of "1) SoftBras" and "2) Contimatic" against their golden files, a second run
// replacing the first, the band columns written and nothing else, and refusals that leave
// the database and the file as they were.
#include "ConsoleTeste.h"
#include "MovimentoTeste.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "reports/folha/MovimentoMensal.h"
#include "support/BancoDoPrograma.h"
#include "support/TestDb.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

    ResultadoConsole Executa(const QString& layout) {
        ContextoConsole ctx;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char('3'));
        ctx.execucao = &mensagens;
        AtivacaoConsole(gConexao, ctx, p);
        ctx.opcoes = Opcoes();
                ctx.opcoes.lstLayOutFolha = layout;
        ctx.ambiente.pastaTrabalho = pasta.path();
        return ExecutaConsole(gConexao, ctx, p);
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

    // The band pairs of the day with overtime are written; the day without keeps its own.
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
    EXPECT_EQ(pares, (QStringList{"10 20240110 30/4 40/5 ", "30 20240110 20/0 0/0 08.00"}));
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
    };
    for (const Caso& c : casos) {
        gConexao.exec(QString::fromLatin1(c.sql));
        mensagens.textos.clear();
        EXPECT_EQ(Executa(QString::fromLatin1(c.layout)), ResultadoConsole::Falhou) << c.nome;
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
