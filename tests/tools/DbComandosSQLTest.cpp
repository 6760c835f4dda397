// The SQL console's commands on both engines: what runs at once and that it cannot write,
// the lock, the confirmed runs of a text, a command file and a script, kept or undone.
#include "TextoTeste.h"
#include "support/BancoDoPrograma.h"
#include "core/Globals.h"
#include "core/RegistroBloqueado.h"
#include "platform/db/DbError.h"
#include "platform/security/Senha.h"
#include "tools/ComandosSQL.h"
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>
#include <atomic>
#include <bit>
#include <thread>

namespace {

using namespace ferramentas;

TEST(ComandosSQL, WhatRunsAtOnce) {
    const std::pair<const char*, bool> casos[] = {
        {"select * from dnvLOG", true},
        {"SELECT 1", true},
        {"  select * from dnvLOG", false},   // a leading blank
        {"\nSELECT 1", false},
        {"backup database x", true},
        {"BACKUP", true},
        {"select * from DnvUsuarios", false},  // the users table, any case
        {"SELECT 1 -- dnvusuarios", false},
        {"UPDATE dnvLOG SET Acao = '1'", false},
        {"ARQUIVO:/tmp/a.sql", false},
        {"SCRIPT:/tmp/a.sql", false},
        {"", false},
        {"selec", false},
    };
    for (const auto& [comando, imediato] : casos)
        EXPECT_EQ(ExecutaSemConfirmacao(QString::fromUtf8(comando)), imediato) << comando;
}

TEST(ComandosSQL, TheLockTakesTheExactMaintenancePassword) {
    ResetVariaveisGlobais();
    EXPECT_FALSE(SenhaConfirmacaoAceita(QString()));       // no setting: nothing unlocks
    EXPECT_FALSE(SenhaConfirmacaoAceita(QStringLiteral("segredo")));
    gSenhaManutencaoHash = security::hash(QStringLiteral("segredo"));
    EXPECT_TRUE(SenhaConfirmacaoAceita(QStringLiteral("segredo")));
    for (const char* recusada : {"segredo ", " segredo", "Segredo", "", "outra"})
        EXPECT_FALSE(SenhaConfirmacaoAceita(QString::fromUtf8(recusada))) << recusada;
    ResetVariaveisGlobais();
}

TEST(ComandosSQL, OdbcTextsHoldOneStatementOrAreRefused) {
    const std::pair<const char*, bool> casos[] = {
        {"SELECT 1", true},
        {"SELECT 1;", true},
        {"SELECT 1; -- fim\n /* nada */", true},
        {"SELECT 1; SELECT 2", false},
        {"SELECT 1 DELETE FROM t", false},            // T-SQL needs no ";"
        {"select 1 exec('delete from t')", false},
        {"SELECT 1 COMMIT", false},
        {"SELECT * FROM OPENQUERY(srv, 'delete t')", false},
        {"BACKUP DATABASE x TO DISK = 'c:\\b.bak' WITH INIT", true},
        {"BACKUP DATABASE x TO DISK = 'x' UPDATE dnvLOG SET Acao = '1'", false},
        {"BACKUP DATABASE x; DROP TABLE t", false},
        {"SELECT 'update; delete', \"exec\", [insert] FROM t", true},   // quoted and bracketed
        {"SELECT 'it''s', [a]]b] FROM t -- delete\n", true},
        {"SELECT x.[update], dbo.Open FROM t", true},   // parts of names
        {"SELECT CASE WHEN a = 1 THEN 2 END FROM t ORDER BY a OFFSET 0 ROWS FETCH NEXT 5 ROWS ONLY", true},
        {"SELECT * INTO copia FROM t", true},           // one statement, undone with its transaction
        {"SELECT 1 /* /* ; */ delete */", true},        // nested comments
        {"SELECT 'aberto", false},                      // a quote never closed
        {"SELECT 1 §$q$; DELETE FROM t", false},
        // A backup is its own clauses and nothing after them: it runs outside any transaction.
        {"BACKUP DATABASE [Ponto] TO DISK = N'c:\\p.bak', DISK = 'd:\\p.bak' "
         "WITH FORMAT, INIT, NAME = N'Ponto', STATS = 10;", true},
        {"BACKUP DATABASE x FILEGROUP = 'PRIMARY' TO dispositivo MIRROR TO DISK = 'm' "
         "WITH COMPRESSION, ENCRYPTION (ALGORITHM = AES_256, SERVER CERTIFICATE = c)", true},
        {"backup log x to disk = @arquivo with norecovery -- fim\n", true},
        {"BACKUP DATABASE x TO DISK = 'b' SELECT * INTO copia FROM t", false},
        {"BACKUP DATABASE x TO DISK = 'b' WITH INIT ENABLE TRIGGER ALL ON t", false},
        {"BACKUP DATABASE x TO DISK = 'b' DISABLE TRIGGER ALL ON t", false},
        {"BACKUP LOG x TO DISK = N'b' THROW 50000, 'x', 1", false},
        {"BACKUP DATABASE x TO DISK = 'b' WITH INIT SEND ON CONVERSATION @h", false},
        {"BACKUP DATABASE x TO DISK = 'b' WITH INIT, RECEIVE * FROM fila", false},
        {"BACKUP DATABASE x TO DISK = 'b' WITH STATS = 10 BEGIN TRAN", false},
        {"BACKUP DATABASE x TO DISK = 'b' WITH INIT; SELECT 1", false},
        {"BACKUP DATABASE x TO DISK = 'b' WITH NAME = 'a' /* aberto", false},
        {"BACKUP CERTIFICATE c TO FILE = 'x'", false},
    };
    for (const auto& [texto, um] : casos)
        EXPECT_EQ(ComandoUnicoTSql(QString::fromUtf8(texto)), um) << texto;
}

TEST(ComandosSQL, FilesAreUtf8OrWindows1252AndKeepTheirLines) {
    QTemporaryDir pasta;
    const auto grava = [&](const char* nome, const QByteArray& bytes) {
        QFile f(pasta.filePath(QLatin1String(nome)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    EXPECT_EQ(LeArquivoComandos(grava("u.sql", "\xEF\xBB\xBFSELECT 'ação'\r\n")),
              QStringLiteral("SELECT 'ação'\r\n"));
    EXPECT_EQ(LeArquivoComandos(grava("w.sql", "SELECT 'a\xE7\xE3o'")),
              QStringLiteral("SELECT 'ação'"));
    QString erro;
    EXPECT_FALSE(LeArquivoComandos(pasta.filePath("falta.sql"), &erro).has_value());
    EXPECT_TRUE(erro.contains(QStringLiteral("falta.sql")));
    EXPECT_EQ(LinhasDoTexto(QStringLiteral("a\r\nb\nc\rd\r\n\r\n")),
              (QStringList{"a", "b", "c", "d", ""}));
    EXPECT_EQ(LinhasDoTexto(QStringLiteral("SELECT a\nFROM t")), (QStringList{"SELECT a", "FROM t"}));
}

class DbComandosSQL : public ::testing::Test {
protected:
    void SetUp() override {
        gConexao.exec(QStringLiteral("CREATE TABLE tt (a int)"));
        gConexao.exec(QStringLiteral("INSERT INTO dnvLOG (Usuario, Data, Hora, Chave, Rotina, Opcao, Acao) "
                                     "VALUES ('ANA', '20090102', '080503', ' ', '01', '001', '01')"));
    }
    int Conta(const QString& tabela) {
        return gConexao.scalar(QStringLiteral("SELECT count(*) FROM ") + tabela).toInt();
    }
    QList<int> Valores() {
        const ResultadoComando r = ConsultaSomenteLeitura(gConexao, "SELECT a FROM tt ORDER BY a");
        QList<int> v;
        for (const QVariantList& l : r.linhas)
            v << l[0].toInt();
        return v;
    }
    QString Arquivo(const char* nome, const QByteArray& conteudo) {
        QFile f(m_pasta.filePath(QLatin1String(nome)));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }
    testdb::BancoDoPrograma m_db;
    QTemporaryDir m_pasta;
};

TEST_F(DbComandosSQL, ColumnKindsFromEachDriver) {
    const bool pg = testdb::onPostgres();
    gConexao.exec(pg ? QStringLiteral("CREATE TABLE tipos (i int, p smallint, b bigint, n numeric(18,2), "
                                      "CodigoX numeric(18,2), v varchar(10), f float, m money)")
                     : QStringLiteral("CREATE TABLE tipos (i integer, p smallint, b bigint, n numeric(18,2), "
                                      "CodigoX numeric(18,2), v varchar(10), f float, m money)"));
    gConexao.exec(QStringLiteral("INSERT INTO tipos VALUES (1, 2, 3, 4.5, 6, 'x', 7.5, 8)"));
    const ResultadoComando r = ConsultaSomenteLeitura(gConexao, "SELECT *, 1 AS um FROM tipos");
    QList<TipoCampo> tipos;
    for (const CampoResultado& c : r.campos)
        tipos << c.tipo;
    using K = TipoCampo;
    EXPECT_EQ(tipos, (QList<K>{K::Inteiro, K::Texto, K::Texto, K::Numerico, K::Numerico, K::Texto,
                               K::Texto, K::Moeda, K::Inteiro}));
    EXPECT_TRUE(r.campos[4].codigo());
    EXPECT_FALSE(r.campos[3].codigo());
    ASSERT_EQ(r.quantidade(), 1);
    EXPECT_EQ(ValorNumerico(r.linhas[0][3]).toDouble(), 4.5);
    EXPECT_EQ(ValorNumerico(r.linhas[0][7]).toDouble(), 8.0);
}

// A query's names and cells, or its failure (the number and the message).
struct LeituraSql {
    QStringList nomes;
    QList<QVariantList> linhas;
    std::optional<std::pair<int, QString>> falha;
};

// As Qt's driver reads it (forward only, high precision), its failure as the console words one.
LeituraSql PeloDriverQt(const QString& sql) {
    LeituraSql l;
    QSqlQuery q(gConexao.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const auto falhou = [&] {
        const QSqlError e = q.lastError();
        const QString texto = e.databaseText().trimmed();
        l.falha = {e.nativeErrorCode().toInt(), texto.isEmpty() ? e.text().trimmed() : texto};
    };
    if (!q.exec(sql)) {
        falhou();
        return l;
    }
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        l.nomes << rec.fieldName(i);
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < rec.count(); ++i)
            linha << q.value(i);
        l.linhas << linha;
    }
    if (q.lastError().isValid()) {
        l.linhas.clear();
        falhou();
    }
    return l;
}

LeituraSql DoResultado(const ResultadoComando& r) {
    LeituraSql l;
    for (const CampoResultado& c : r.campos)
        l.nomes << c.nome;
    l.linhas = r.linhas;
    return l;
}

std::string Descreve(const QVariant& v) {
    return std::string(v.typeName() ? v.typeName() : "(invalid)") + (v.isNull() ? " null " : " ") +
           (v.typeId() == QMetaType::QByteArray ? v.toByteArray().toHex() : v.toString().toUtf8()).toStdString();
}

// The same type, nullness and value: a real bit for bit, a text or bytes with its nullness.
::testing::AssertionResult MesmaCelula(const QVariant& a, const QVariant& b) {
    bool igual = a.metaType() == b.metaType() && a.isNull() == b.isNull();
    if (igual && a.typeId() == QMetaType::Double)
        igual = std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    else if (igual && a.typeId() == QMetaType::QString)
        igual = a.toString() == b.toString() && a.toString().isNull() == b.toString().isNull();
    else if (igual && a.typeId() == QMetaType::QByteArray)
        igual = a.toByteArray() == b.toByteArray() && a.toByteArray().isNull() == b.toByteArray().isNull();
    else if (igual)
        igual = a == b;
    if (igual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Descreve(a) << " against " << Descreve(b);
}

void ComparaLeituras(const LeituraSql& console, const LeituraSql& driver, const std::string& onde) {
    EXPECT_EQ(console.falha, driver.falha) << onde;
    EXPECT_EQ(console.nomes, driver.nomes) << onde;
    ASSERT_EQ(console.linhas.size(), driver.linhas.size()) << onde;
    for (qsizetype i = 0; i < console.linhas.size(); ++i) {
        ASSERT_EQ(console.linhas[i].size(), driver.linhas[i].size()) << onde;
        for (qsizetype j = 0; j < console.linhas[i].size(); ++j)
            EXPECT_TRUE(MesmaCelula(console.linhas[i][j], driver.linhas[i][j]))
                << onde << ", row " << i + 1 << ", column " << j + 1;
    }
}

// SQLite's rows are read on the engine's own handle: every cell must be what Qt's driver
// gives (the grid, the listing and the exports tell the kinds apart by it), and so must the
// names, the kinds of undeclared columns and the failures.
TEST_F(DbComandosSQL, SqliteRowsAreReadAsTheQtDriverReadsThem) {
    if (testdb::onPostgres())
        GTEST_SKIP() << "SQLite's own reading";
    gConexao.exec(QStringLiteral("CREATE TABLE celulas (k integer, i integer, r real, t text, b blob, "
                                 "n numeric(18,2), v varchar(10))"));
    gConexao.exec(QStringLiteral(
        "INSERT INTO celulas VALUES "
        "(1, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(2, 9007199254740993, 0.1 + 0.2, 'ação ÇÃO', x'00ff', 4.5, '  x  '), "
        "(3, -1, -0.0, '', x'', 6, 'abc'), "
        "(4, 0, 1e300, '😀 a\"b', CAST('é' AS BLOB), 'texto', 12), "
        // Malformed UTF-8 (a lone continuation, a cut sequence), a non-character, a NUL.
        "(5, -9223372036854775807 - 1, 2.5, CAST(x'61806263' AS TEXT), x'c3', 1.0, CAST(x'efbfbec3' AS TEXT)), "
        "(6, 7, 1.000030517578125, CAST(x'610062' AS TEXT), NULL, x'01', ''), "
        // The same texts row after row, an empty one after an empty one, one of the same length.
        "(7, 7, 7.0, CAST(x'610062' AS TEXT), NULL, 7, ''), "
        "(8, 8, 8.5, 'a', NULL, 8, 'abd'), "
        "(9, 9, 9.5, 'a', NULL, 9, 'abc')"));
    using K = TipoCampo;
    const std::pair<const char*, QList<K>> consultas[] = {
        {"SELECT * FROM celulas ORDER BY k",
         {K::Inteiro, K::Inteiro, K::Texto, K::Texto, K::Texto, K::Numerico, K::Texto}},
        // A name's double quotes go, as the driver drops them; an undeclared column's kind is
        // its first value's.
        {"SELECT k AS \"a\"\"b\", t || '' AS junto, 1 + 1, NULL AS nada, typeof(r), "
         "CASE WHEN k = 1 THEN NULL ELSE k END AS depois FROM celulas ORDER BY k",
         {K::Inteiro, K::Texto, K::Inteiro, K::Texto, K::Texto, K::Texto}},
        {"SELECT CASE WHEN k = 1 THEN NULL ELSE k END AS depois FROM celulas ORDER BY k DESC", {K::Inteiro}},
        {"SELECT k + 1 AS e, n FROM celulas WHERE k > 99", {K::Texto, K::Numerico}},
    };
    for (const auto& [sql, tipos] : consultas) {
        const QString texto = QString::fromUtf8(sql);
        const LeituraSql driver = PeloDriverQt(texto);
        ASSERT_FALSE(driver.falha) << sql << ": " << driver.falha->second.toStdString();
        const ResultadoComando r = ConsultaSomenteLeitura(gConexao, texto);
        ComparaLeituras(DoResultado(r), driver, sql);
        QList<K> lidos;
        for (const CampoResultado& c : r.campos)
            lidos << c.tipo;
        EXPECT_EQ(lidos, tipos) << sql;
        // A confirmed query reads its rows the same way.
        ExecucaoConfirmada confirmada(gConexao);
        ASSERT_TRUE(confirmada.executa(texto)) << sql << ": " << confirmada.erro().toStdString();
        ASSERT_TRUE(confirmada.resultado().has_value()) << sql;
        ComparaLeituras(DoResultado(*confirmada.resultado()), driver, std::string("confirmed ") + sql);
    }
    ASSERT_EQ(PeloDriverQt("SELECT * FROM celulas").linhas.size(), 9);

    // Failures: a placeholder left unbound, an overflow on the first row and on a later one.
    for (const char* sql : {"SELECT ?", "SELECT abs(-9223372036854775807 - 1)",
                            "SELECT CASE WHEN k < 3 THEN k ELSE abs(-9223372036854775807 - 1) END FROM celulas "
                            "ORDER BY k"}) {
        const QString texto = QString::fromUtf8(sql);
        const LeituraSql driver = PeloDriverQt(texto);
        ASSERT_TRUE(driver.falha) << sql;
        LeituraSql console;
        try {
            ConsultaSomenteLeitura(gConexao, texto);
        } catch (const db::DbError& e) {
            console.falha = {e.number, e.description};
        }
        EXPECT_EQ(console.falha, driver.falha) << sql;
        EXPECT_FALSE(gConexao.inTransaction()) << sql;
    }
    // The connection writes again after a failed query.
    EXPECT_EQ(gConexao.exec("INSERT INTO tt VALUES (1)"), 1);
}

TEST_F(DbComandosSQL, AQueryAtOnceCannotWrite) {
    const int antes = Conta("dnvLOG");
    // A view over the users table, made by the program's role: reading through it is reading
    // the table.
    gConexao.exec(QStringLiteral("CREATE VIEW vu AS SELECT * FROM dnvUsuarios"));
    const char* tentativas[] = {
        "SELECT 1; DELETE FROM dnvLOG",
        "SELECT 1; COMMIT; DELETE FROM dnvLOG",
        "SELECT 1; PRAGMA query_only = 0; DELETE FROM dnvLOG",
        "SELECT * INTO copia FROM dnvLOG",
        "SELECT 1; CREATE TABLE outra (x int)",
        "SELECT 1 AS \"§$q$\"; DELETE FROM dnvLOG",
        "select Usuario from dnvLOG; select 2",  // one statement at once, even a second query
    };
    for (const char* t : tentativas) {
        EXPECT_THROW(ConsultaSomenteLeitura(gConexao, QString::fromUtf8(t)), db::DbError) << t;
        EXPECT_EQ(Conta("dnvLOG"), antes) << t;
        EXPECT_FALSE(gConexao.tableExists("copia")) << t;
        EXPECT_FALSE(gConexao.tableExists("outra")) << t;
        EXPECT_FALSE(gConexao.inTransaction()) << t;
    }
    // The backup that runs at once runs alone.
    EXPECT_THROW(ExecutaForaDeTransacao(gConexao, "BACKUP DATABASE x; DELETE FROM dnvLOG"), db::DbError);
    EXPECT_EQ(Conta("dnvLOG"), antes);
    // SQLite's authorizer keeps the users table out however the statement reaches it; on
    // PostgreSQL that is the reading role's missing right (DbComandosSQL.TheReadingRole...).
    if (!testdb::onPostgres()) {
        // So is the companies' excuse-release password, and the tokenizer function, which
        // hands out a module's address.
        gConexao.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, SenhaLiberaAbono) VALUES (1, 'Um', 'clara')");
        for (const char* t : {"SELECT * FROM vu", "SELECT (SELECT count(*) FROM DnvUsuarios x)",
                              "SELECT Codigo, SenhaLiberaAbono FROM dnvEmpresas", "SELECT * FROM dnvEmpresas",
                              "SELECT (SELECT max(e.senhaliberaabono) FROM DNVEMPRESAS e)",
                              "SELECT fts3_tokenizer('simple')", "SELECT FTS3_TOKENIZER('porter')"})
            EXPECT_THROW(ConsultaSomenteLeitura(gConexao, QString::fromUtf8(t)), db::DbError) << t;
        EXPECT_EQ(ConsultaSomenteLeitura(gConexao, "SELECT Codigo, RazaoSocial FROM dnvEmpresas").quantidade(), 1);
        // Not even a confirmed text registers a tokenizer from a pointer it gives.
        ExecucaoConfirmada run(gConexao);
        EXPECT_FALSE(run.executa("SELECT fts3_tokenizer('h45', fts3_tokenizer('simple'))"));
        EXPECT_TRUE(run.erro().contains(QStringLiteral("fts3tokenize disabled"))) << run.erro().toStdString();
        EXPECT_FALSE(run.executouAlgo());
        run.desfaz();
    }
    // Reading goes on as before, and the connection writes again afterwards.
    const ResultadoComando r = ConsultaSomenteLeitura(gConexao, "select Usuario from dnvLOG;");
    ASSERT_EQ(r.quantidade(), 1);
    EXPECT_EQ(r.linhas[0][0].toString().trimmed(), QStringLiteral("ANA"));
    EXPECT_EQ(gConexao.exec("INSERT INTO tt VALUES (1)"), 1);
}

TEST_F(DbComandosSQL, AConfirmedTextRunsEveryStatementAndIsKeptOrUndone) {
    for (const bool mantem : {false, true}) {
        gConexao.exec("DELETE FROM tt");
        ExecucaoConfirmada run(gConexao);
        EXPECT_TRUE(run.executa("INSERT INTO tt VALUES (1); INSERT INTO tt VALUES (2)"));
        EXPECT_TRUE(run.executouAlgo());
        EXPECT_FALSE(run.resultado().has_value());
        mantem ? run.confirma() : run.desfaz();
        EXPECT_EQ(Valores(), mantem ? (QList<int>{1, 2}) : QList<int>{}) << mantem;
    }
    ExecucaoConfirmada falha(gConexao);
    EXPECT_FALSE(falha.executa("INSERT INTO naoexiste VALUES (1)"));
    EXPECT_FALSE(falha.executouAlgo());
    EXPECT_FALSE(falha.erro().isEmpty());
    // A confirmed query keeps its rows.
    ExecucaoConfirmada consulta(gConexao);
    EXPECT_TRUE(consulta.executa("SELECT a FROM tt ORDER BY a"));
    ASSERT_TRUE(consulta.resultado().has_value());
    EXPECT_EQ(consulta.resultado()->quantidade(), 2);
}

TEST_F(DbComandosSQL, ACommandFileStopsAtItsFailingLine) {
    const QString nome = Arquivo("tres.sql", "INSERT INTO tt VALUES (1)\r\nINSERT INTO tt VALUES ('x', 2)\r\n"
                                             "INSERT INTO tt VALUES (3)\r\n");
    ExecucaoConfirmada run(gConexao);
    EXPECT_FALSE(run.executa(QStringLiteral("arquivo:") + nome));
    EXPECT_TRUE(run.executouAlgo());
    EXPECT_FALSE(run.erro().isEmpty());
    run.confirma();
    EXPECT_EQ(Valores(), QList<int>{1});

    ExecucaoConfirmada falta(gConexao);
    EXPECT_FALSE(falta.executa(QStringLiteral("ARQUIVO:") + m_pasta.filePath("falta.sql")));
    EXPECT_TRUE(falta.erro().contains(QStringLiteral("falta.sql")));
}

TEST_F(DbComandosSQL, AScriptGoesOnPastFailingBatchesAndRunsItsLastOne) {
    // Five batches, the second and fourth failing; the fifth has no "GO" after it.
    const QString nome = Arquivo("cinco.sql",
                                 "INSERT INTO tt VALUES (1)\r\nGO\r\n"
                                 "INSERT INTO naoexiste VALUES (2)\r\nGO \r\n"
                                 "INSERT INTO tt\r\nVALUES (3)\r\nGO\r\n"
                                 "INSERT INTO tt VALUES (4, 4)\r\nGO\r\n"
                                 "INSERT INTO tt VALUES (5)\r\n");
    ExecucaoConfirmada run(gConexao);
    EXPECT_FALSE(run.executa(QStringLiteral("SCRIPT:") + nome));
    EXPECT_EQ(run.erro().split(QStringLiteral("\r\n")).size(), 2) << run.erro().toStdString();
    run.confirma();
    EXPECT_EQ(Valores(), (QList<int>{1, 3, 5}));

    // "go" and "GO  " end no batch: the three lines around them are one failing batch.
    gConexao.exec("DELETE FROM tt");
    const QString juntos = Arquivo("juntos.sql", "INSERT INTO tt VALUES (1)\r\ngo\r\n"
                                                 "INSERT INTO tt VALUES (2)\r\nGO  \r\nINSERT INTO tt VALUES (3)\r\n");
    ExecucaoConfirmada outro(gConexao);
    EXPECT_FALSE(outro.executa(QStringLiteral("SCRIPT:") + juntos));
    EXPECT_FALSE(outro.executouAlgo());
    outro.confirma();
    EXPECT_EQ(Valores(), QList<int>{});

    const QString bom = Arquivo("bom.sql", "INSERT INTO tt VALUES (7)\r\nGO\r\n\r\nGO\r\n");
    ExecucaoConfirmada ok(gConexao);
    EXPECT_TRUE(ok.executa(QStringLiteral("SCRIPT:") + bom));
    ok.desfaz();
    EXPECT_EQ(Valores(), QList<int>{});
}

// The views and the function the reading-role cases make.
void RemoveVisoesEFuncoes(const QString& esquema) {
    gConexao.exec("DROP VIEW IF EXISTS " + esquema + ".h57_v2, " + esquema + ".h57_v1");
    gConexao.exec("DROP MATERIALIZED VIEW IF EXISTS " + esquema + ".h57_m");
    gConexao.exec("DROP FUNCTION IF EXISTS " + esquema + ".h57_f()");
}

// A reading role granted as the README says, then given one right too many: refused before
// anything runs, with the words that name what is wrong. Every check reads the tables the
// program's connection resolves.
TEST_F(DbComandosSQL, AReadingRoleWithOneRightTooManyIsRefused) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "the reading role is the PostgreSQL server's";
    const QString esquema = m_db.banco().schema();
    const QString marca = QUuid::createUuid().toString(QUuid::Id128).left(10);
    const QString fdw = "h45_fdw_" + marca;
    const struct {
        const char* nome;
        QString direito;  // %1 the role, %2 the schema
        const char* motivo;
    } casos[] = {
        {"grant all", "GRANT ALL ON ALL TABLES IN SCHEMA %2 TO %1", "gravar"},
        {"insert", "GRANT INSERT ON dnvLOG TO %1", "gravar"},
        {"update de uma coluna", "GRANT UPDATE (Acao) ON dnvLOG TO %1", "gravar"},
        {"truncate", "GRANT TRUNCATE ON tt TO %1", "gravar"},
        {"delete", "GRANT DELETE ON tt TO %1", "gravar"},
        {"tabela de empresas", "GRANT SELECT ON dnvEmpresas TO %1", "SenhaLiberaAbono"},
        {"coluna da senha", "GRANT SELECT (SenhaLiberaAbono) ON dnvEmpresas TO %1", "SenhaLiberaAbono"},
        {"usuarios", "GRANT SELECT ON dnvusuarios TO %1", "DNVUSUARIOS"},
        {"dblink_exec",
         "CREATE FUNCTION %2.dblink_exec(text, text) RETURNS text LANGUAGE sql AS 'SELECT $1'; "
         "REVOKE ALL ON FUNCTION %2.dblink_exec(text, text) FROM PUBLIC; "
         "GRANT EXECUTE ON FUNCTION %2.dblink_exec(text, text) TO %1", "dblink"},
        {"foreign-data wrapper", "CREATE FOREIGN DATA WRAPPER " + fdw + "; GRANT USAGE ON FOREIGN DATA WRAPPER " +
                                     fdw + " TO %1", "foreign-data"},
        {"pg_terminate_backend", "GRANT EXECUTE ON FUNCTION pg_terminate_backend(integer, bigint) TO %1",
         "pg_terminate_backend"},
        {"pg_cancel_backend", "GRANT EXECUTE ON FUNCTION pg_cancel_backend(integer) TO %1", "pg_cancel_backend"},
        {"membro de outro papel", "GRANT pg_signal_backend TO %1", "membro"},
        {"visao sobre usuarios", "CREATE VIEW %2.h57_v1 AS SELECT CodigoUsuario, Senha FROM %2.dnvusuarios; "
                                 "GRANT SELECT ON %2.h57_v1 TO %1", "visão"},
        {"visao de uma coluna qualquer de usuarios", "CREATE VIEW %2.h57_v1 AS SELECT CodigoUsuario FROM "
                                                     "%2.dnvusuarios; GRANT SELECT ON %2.h57_v1 TO %1", "visão"},
        {"visao da senha de liberacao", "CREATE VIEW %2.h57_v1 AS SELECT Codigo, SenhaLiberaAbono FROM "
                                        "%2.dnvempresas; GRANT SELECT ON %2.h57_v1 TO %1", "visão"},
        {"visao da linha inteira de empresas", "CREATE VIEW %2.h57_v1 AS SELECT row_to_json(e) AS j FROM "
                                               "%2.dnvempresas e; GRANT SELECT ON %2.h57_v1 TO %1", "visão"},
        {"visao sobre outra visao", "CREATE VIEW %2.h57_v1 AS SELECT Senha FROM %2.dnvusuarios; "
                                    "CREATE VIEW %2.h57_v2 AS SELECT upper(Senha) AS s FROM %2.h57_v1; "
                                    "GRANT SELECT ON %2.h57_v2 TO %1", "visão"},
        {"coluna de uma visao", "CREATE VIEW %2.h57_v1 AS SELECT CodigoUsuario, Senha FROM %2.dnvusuarios; "
                                "GRANT SELECT (CodigoUsuario) ON %2.h57_v1 TO %1", "visão"},
        {"visao materializada", "CREATE MATERIALIZED VIEW %2.h57_m AS SELECT Senha FROM %2.dnvusuarios; "
                                "GRANT SELECT ON %2.h57_m TO %1", "visão"},
        {"funcao definidora executavel por todos",
         "CREATE FUNCTION %2.h57_f() RETURNS SETOF text LANGUAGE sql SECURITY DEFINER AS "
         "'SELECT Senha FROM %2.dnvusuarios'", "SECURITY DEFINER"},
        {"funcao definidora dada ao papel",
         "CREATE FUNCTION %2.h57_f() RETURNS SETOF text LANGUAGE sql SECURITY DEFINER AS "
         "'SELECT SenhaLiberaAbono FROM %2.dnvempresas'; REVOKE ALL ON FUNCTION %2.h57_f() FROM PUBLIC; "
         "GRANT EXECUTE ON FUNCTION %2.h57_f() TO %1", "SECURITY DEFINER"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString papel = QStringLiteral("h45_ler_%1_%2").arg(marca).arg(++n);
        gConexao.exec("CREATE ROLE " + papel + " LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT");
        testdb::grantReader(gConexao, esquema, papel);
        db::Connection leitura;
        // As the README grants it, the role passes.
        AbreConexaoLeitura(leitura, gConexao, papel, QString());
        leitura.close();
        {
            db::Transaction tx(gConexao);  // a function is never seen executable by PUBLIC
            const QString direito = QString(c.direito).replace("%1", papel).replace("%2", esquema);
            for (const QString& d : direito.split(QStringLiteral("; ")))
                gConexao.exec(d);
            tx.commit();
        }
        try {
            AbreConexaoLeitura(leitura, gConexao, papel, QString());
            ADD_FAILURE() << "taken as a reading role";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.description.contains(QStringLiteral("direitos demais"))) << e.description.toStdString();
            EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.motivo))) << e.description.toStdString();
        }
        EXPECT_FALSE(leitura.isOpen());
        gConexao.exec("DROP FUNCTION IF EXISTS " + esquema + ".dblink_exec(text, text)");
        RemoveVisoesEFuncoes(esquema);
        gConexao.exec("DROP FOREIGN DATA WRAPPER IF EXISTS " + fdw);
        gConexao.exec("DROP OWNED BY " + papel);
        gConexao.exec("DROP ROLE " + papel);
    }
}

// What keeps the passwords out of reach is no refusal: a view without them, a definer function
// whose owner cannot read them, a function that runs with the caller's rights, a trigger
// function. A view over the users table made before the README's grants is granted by them,
// and refused until its SELECT is revoked.
TEST_F(DbComandosSQL, AReadingRoleMayUseWhatKeepsThePasswordsOut) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "the reading role is the PostgreSQL server's";
    const QString esquema = m_db.banco().schema();
    const QString marca = QUuid::createUuid().toString(QUuid::Id128).left(10);
    const QString papel = "h57_ler_" + marca;
    const QString dono = "h57_dono_" + marca;
    gConexao.exec("CREATE ROLE " + papel + " LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT");
    gConexao.exec("CREATE ROLE " + dono + " NOLOGIN");
    gConexao.exec("CREATE VIEW " + esquema + ".h57_v1 AS SELECT CodigoUsuario, Senha FROM " + esquema + ".dnvusuarios");
    testdb::grantReader(gConexao, esquema, papel);
    db::Connection leitura;
    try {
        AbreConexaoLeitura(leitura, gConexao, papel, QString());
        ADD_FAILURE() << "a view over the users table granted by the README's grants was taken";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description.contains(QStringLiteral("visão"))) << e.description.toStdString();
    }
    gConexao.exec("REVOKE ALL ON " + esquema + ".h57_v1 FROM " + papel);
    for (const QString& d : {
             "CREATE VIEW " + esquema + ".h57_v2 AS SELECT Codigo, RazaoSocial FROM " + esquema + ".dnvempresas",
             "GRANT SELECT ON " + esquema + ".h57_v2 TO " + papel,
             "CREATE FUNCTION " + esquema + ".h57_f() RETURNS SETOF text LANGUAGE sql SECURITY DEFINER AS "
             "'SELECT Usuario FROM " + esquema + ".dnvlog'",
             "ALTER FUNCTION " + esquema + ".h57_f() OWNER TO " + dono,
             "CREATE FUNCTION " + esquema + ".h57_g() RETURNS SETOF text LANGUAGE sql AS 'SELECT Senha FROM " +
                 esquema + ".dnvusuarios'",
             "CREATE FUNCTION " + esquema + ".h57_t() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS "
             "'BEGIN RETURN NEW; END'",
         })
        gConexao.exec(d);
    AbreConexaoLeitura(leitura, gConexao, papel, QString());
    EXPECT_EQ(ConsultaSomenteLeitura(leitura, "SELECT count(*) FROM h57_v2").quantidade(), 1);
    leitura.close();
    gConexao.exec("DROP FUNCTION " + esquema + ".h57_g()");
    gConexao.exec("DROP FUNCTION " + esquema + ".h57_t()");
    RemoveVisoesEFuncoes(esquema);
    gConexao.exec("DROP OWNED BY " + papel);
    gConexao.exec("DROP ROLE " + papel);
    gConexao.exec("DROP ROLE " + dono);
}

// A NUL ends a text where the engine reads it: refused whole, at once, confirmed and as a
// command file's line, and nothing before it runs.
TEST_F(DbComandosSQL, ATextHoldingANulIsRefusedWhole) {
    const QString nulo = QStringLiteral("SELECT 1") + QChar(u'\0') + QStringLiteral("; DELETE FROM tt");
    gConexao.exec("INSERT INTO tt VALUES (1)");
    try {
        ConsultaSomenteLeitura(gConexao, nulo);
        ADD_FAILURE() << "ran at once";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.description, kMsgCaractereNulo);
    }
    EXPECT_THROW(ExecutaForaDeTransacao(gConexao, QStringLiteral("BACKUP DATABASE x") + QChar(u'\0')), db::DbError);
    const QString ins = QStringLiteral("INSERT INTO tt VALUES (2)") + QChar(u'\0') + QStringLiteral("; DELETE FROM tt");
    ExecucaoConfirmada run(gConexao);
    EXPECT_FALSE(run.executa(ins));
    EXPECT_FALSE(run.executouAlgo());
    EXPECT_EQ(run.erro(), kMsgCaractereNulo);
    run.confirma();
    const QString nome = Arquivo("nulo.sql", QByteArray("INSERT INTO tt VALUES (3)\r\nINSERT INTO tt VALUES (4)") + '\0' +
                                                 QByteArray("; DELETE FROM tt\r\nINSERT INTO tt VALUES (5)\r\n"));
    ExecucaoConfirmada arquivo(gConexao);
    EXPECT_FALSE(arquivo.executa(QStringLiteral("ARQUIVO:") + nome));
    EXPECT_EQ(arquivo.erro(), kMsgCaractereNulo);
    arquivo.confirma();
    EXPECT_EQ(Valores(), (QList<int>{1, 3}));
}

TEST_F(DbComandosSQL, TheReadingRoleIsCheckedAndKeepsToReading) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "the reading role is the PostgreSQL server's";
    const QString leitor = testdb::pgReader();
    if (leitor.isEmpty())
        GTEST_SKIP() << testdb::kSemLeitor;
    const QString esquema = m_db.banco().schema();
    testdb::grantReader(gConexao, esquema, leitor);
    db::Connection leitura;
    AbreConexaoLeitura(leitura, gConexao, leitor, QString());
    // The program's schema, the program's rows; one statement, read-only, undone.
    const ResultadoComando r = ConsultaSomenteLeitura(leitura, "SELECT Usuario FROM dnvLOG");
    ASSERT_EQ(r.quantidade(), 1);
    EXPECT_EQ(r.linhas[0][0].toString().trimmed(), QStringLiteral("ANA"));
    EXPECT_EQ(r.campos[0].nome.toLower(), QStringLiteral("usuario"));
    const ResultadoComando tipos = ConsultaSomenteLeitura(
        leitura, "SELECT 1 AS i, 2.50::numeric(18,2) AS n, NULL::text AS t, true AS b");
    EXPECT_EQ(tipos.campos[0].tipo, TipoCampo::Inteiro);
    EXPECT_EQ(tipos.campos[1].tipo, TipoCampo::Numerico);
    EXPECT_EQ(tipos.linhas[0][0], QVariant(1));
    EXPECT_EQ(tipos.linhas[0][1].toString(), QStringLiteral("2.50"));
    EXPECT_TRUE(tipos.linhas[0][2].isNull());
    EXPECT_EQ(tipos.linhas[0][3], QVariant(true));
    for (const char* t : {"SELECT * FROM dnvusuarios", "SELECT 1; SELECT 2",
                          "SELECT query_to_xml('select * from dnv' || 'usuarios', true, false, '')"}) {
        EXPECT_THROW(ConsultaSomenteLeitura(leitura, QString::fromUtf8(t)), db::DbError) << t;
        EXPECT_FALSE(leitura.inTransaction()) << t;
    }
    // A session lock does not outlive the query.
    ConsultaSomenteLeitura(leitura, "SELECT pg_advisory_lock(4242)");
    EXPECT_EQ(gConexao.scalar("SELECT pg_try_advisory_lock(4242)").toBool(), true);
    gConexao.scalar("SELECT pg_advisory_unlock(4242)");
    leitura.close();

    // A role with more rights than reading is refused, and said so: the program's own role
    // (a superuser here), and the reading role once it may read the users table.
    const QString programa = gConexao.scalar("SELECT current_user").toString();
    try {
        AbreConexaoLeitura(leitura, gConexao, programa, QString());
        ADD_FAILURE() << "the program's role was taken as the reading one";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description.contains(QStringLiteral("direitos demais"))) << e.description.toStdString();
    }
    EXPECT_FALSE(leitura.isOpen());
    gConexao.exec("GRANT SELECT (CodigoUsuario) ON dnvusuarios TO " + leitor);
    EXPECT_THROW(AbreConexaoLeitura(leitura, gConexao, leitor, QString()), db::DbError);
    gConexao.exec("REVOKE SELECT (CodigoUsuario) ON dnvusuarios FROM " + leitor);
    EXPECT_THROW(AbreConexaoLeitura(leitura, gConexao, QString(), QString()), db::DbError);
}

} // namespace

// On the server a confirmed run left waiting for its answer holds the rows it wrote only until
// the idle limit: another workstation's run over them is refused within the row-lock wait
// with the table's message, the server then ends the waiting one, and the run goes through.
TEST_F(DbComandosSQL, AConfirmedRunWaitingOnTheServerIsEndedAndAnotherIsToldWhy) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "the server's row-lock wait and idle limit (the embedded database waits ESPERABD)";
    using namespace std::chrono_literals;
    db::Connection::setRowLockWait(1);
    db::Connection::setIdleTransactionLimit(1500ms);
    gEmpresa = 1;
    db::Connection outra;
    m_db.banco().openAnother(outra);
    const int pid = outra.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    auto parada = std::make_unique<ExecucaoConfirmada>(outra);
    ASSERT_TRUE(parada->executa(QStringLiteral("UPDATE dnvLOG SET Acao = '02'")));
    // The waiting run's limit held off while the other one is refused, however long that takes
    // on a busy machine; then put back, as the run had it.
    outra.pauseIdleLimit(true);
    QElapsedTimer t;
    t.start();
    {
        ExecucaoConfirmada run(gConexao);
        EXPECT_FALSE(run.executa(QStringLiteral("UPDATE dnvLOG SET Acao = '03'")));
        EXPECT_EQ(run.erro(), MensagemRegistroBloqueado(1, QStringLiteral("dnvlog")));
        EXPECT_TRUE(run.erro().contains(QStringLiteral("A tabela dnvLOG da empresa 1"))) << run.erro().toStdString();
    }
    EXPECT_GE(t.elapsed(), 900);
    outra.pauseIdleLimit(false);
    t.start();
    while (Conta(QStringLiteral("pg_stat_activity WHERE pid = ") + QString::number(pid)) && t.elapsed() < 120000)
        QThread::msleep(50);
    EXPECT_LT(t.elapsed(), 120000) << "the waiting run was not ended";
    EXPECT_GE(t.elapsed(), 1400);
    EXPECT_ANY_THROW(parada->confirma());
    parada.reset();
    ExecucaoConfirmada run(gConexao);
    EXPECT_TRUE(run.executa(QStringLiteral("UPDATE dnvLOG SET Acao = '03'")));
    run.confirma();
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT Acao FROM dnvLOG")).toString().trimmed(), QStringLiteral("03"));
    db::Connection::setRowLockWait(5);
    db::Connection::setIdleTransactionLimit(5);
}

namespace {

// Whether the session `pid` holds (or waits for) the advisory lock `chave`.
bool TemTrava(db::Connection& c, int pid, int chave, bool concedida) {
    return c.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = ? "
                                   "AND pid = ? AND granted = ?"),
                    {chave, pid, concedida})
               .toInt() > 0;
}

// Polls until `f` holds (a stuck run ends the wait after a minute).
template <class F>
bool Espera(F f) {
    QElapsedTimer t;
    t.start();
    while (!f()) {
        if (t.elapsed() > 60000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

// The server ends the console's session just after its rows were read: another workstation,
// waiting for a lock the query's transaction holds, ends the session from the server the
// moment that transaction lets it go, before the console lets its locks go. The rows read are
// shown; the next statement tells the operator the session was ended.
TEST_F(DbComandosSQL, ARowsReadStayWhenTheSessionEndsRightAfterThem) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "sessions are the PostgreSQL server's";
    db::Connection::setRowLockWait(300);
    db::Connection retem;
    m_db.banco().openAnother(retem);
    retem.scalar(QStringLiteral("SELECT pg_advisory_lock(77)"));
    std::atomic<int> pidConsole{0};
    // The server's end reached the console's session before its next statement, whatever the
    // machine's pace.
    std::atomic<bool> encerrada{false};
    ResultadoComando r;
    QString erro = QStringLiteral("(não executada)");
    QString depois;
    std::thread console([&] {
        db::Connection c;
        m_db.banco().openAnother(c);
        pidConsole = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        try {
            // Holds 78 for its transaction, then waits for 77.
            r = ConsultaSomenteLeitura(c, QStringLiteral("SELECT pg_advisory_xact_lock(78), "
                                                         "pg_advisory_xact_lock_shared(77), 'lida' AS linha"));
            erro.clear();
        } catch (const db::DbError& e) {
            erro = e.description;
        }
        Espera([&] { return encerrada.load(); });
        try {
            c.scalar(QStringLiteral("SELECT 1"));
        } catch (const db::DbError& e) {
            depois = e.description;
        }
    });
    ASSERT_TRUE(Espera([&] { return pidConsole && TemTrava(retem, pidConsole, 77, false); }));
    ASSERT_TRUE(TemTrava(retem, pidConsole, 78, true));
    std::atomic<int> pidVigia{0};
    std::thread vigia([&] {
        db::Connection w;
        m_db.banco().openAnother(w);
        pidVigia = w.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        // The session ended by the server as soon as the lock is granted, in the same statement.
        w.scalar(QStringLiteral("SELECT pg_terminate_backend(?) FROM (SELECT pg_advisory_lock(78) AS l OFFSET 0) s"),
                 {int(pidConsole)});
        encerrada = true;
    });
    const bool vigiando = Espera([&] { return pidVigia && TemTrava(retem, pidVigia, 78, false); });
    retem.scalar(QStringLiteral("SELECT pg_advisory_unlock(77)"));
    vigia.join();
    console.join();
    db::Connection::setRowLockWait(5);
    ASSERT_TRUE(vigiando);
    EXPECT_EQ(erro, QString());
    ASSERT_EQ(r.linhas.size(), 1);
    ASSERT_EQ(r.campos.size(), 3);
    EXPECT_EQ(r.linhas[0][2].toString(), QStringLiteral("lida"));
    EXPECT_TRUE(depois.startsWith(QStringLiteral("O servidor do banco de dados encerrou a sessão desta estação")))
        << depois.toStdString();
}
