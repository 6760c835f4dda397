// A full-size import killed midway (SIGKILL, in a process of its own) leaves the embedded
// database as it was: killed while it stages, while it writes the day rows, just before it
// commits, and while a second import of the same file answered Yes rewrites the rows.
#include "platform/db/Connection.h"
#include "support/GeradorImportacao.h"
#include "support/TestDb.h"
#include "CaminhosTeste.h"
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Every table's row count and a digest of its rows in storage order, with the schema.
QMap<QString, QString> Conteudo(const QString& arquivo) {
    QMap<QString, QString> conteudo;
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error instead of a new empty database. Write
    // access lets SQLite recover the journal or log that a killed process left behind.
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
        // SQLite hands out a handle even when the open fails, and it has to be closed.
        sqlite3_close(db);
        return conteudo;
    }
    sqlite3_stmt* tabelas = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name", -1,
                       &tabelas, nullptr);
    while (sqlite3_step(tabelas) == SQLITE_ROW) {
        const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tabelas, 0)));
        QCryptographicHash h(QCryptographicHash::Sha1);
        h.addData(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(tabelas, 1))));
        sqlite3_stmt* linhas = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM " + nome + " ORDER BY rowid").toUtf8().constData(), -1,
                           &linhas, nullptr);
        int n = 0;
        while (sqlite3_step(linhas) == SQLITE_ROW) {
            ++n;
            for (int i = 0; i < sqlite3_column_count(linhas); ++i) {
                // The type goes into the digest ahead of the bytes, so the number 1 differs from
                // the text "1", and NULL from an empty text. It is read before the blob call,
                // which may convert the value.
                const char tipo = char('0' + sqlite3_column_type(linhas, i));
                h.addData(QByteArrayView(&tipo, 1));
                h.addData(QByteArrayView(static_cast<const char*>(sqlite3_column_blob(linhas, i)),
                                         sqlite3_column_bytes(linhas, i)));
            }
        }
        sqlite3_finalize(linhas);
        conteudo.insert(nome, QStringLiteral("%1 linhas %2").arg(n).arg(QString::fromLatin1(h.result().toHex())));
    }
    sqlite3_finalize(tabelas);
    sqlite3_close(db);
    return conteudo;
}

void Copia(const QString& origem, const QString& destino) {
    // QFile::copy does not overwrite, and a log left from the previous case would be taken for
    // part of the new copy.
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(destino + QLatin1String(s));
    ASSERT_TRUE(QFile::copy(origem, destino));
}

// Starts the import process; kills it once it stops at its point, or lets it end (quantidade 0).
struct Filho {
    bool parou = false;
    // Stays -1 for a process that was killed or crashed, so 0 means that it ended normally.
    int codigo = -1;
    QString saida;
};
Filho Importa(const QString& banco, const QString& arquivo, const char* tabela, int quantidade) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TAVRINO_IMPORTA_INTERROMPIDA),
            {banco, arquivo, QStringLiteral("S"), QLatin1String(tabela), QString::number(quantidade)});
    Filho e;
    // Waits up to two minutes for each piece of output, not for the whole run; output already
    // buffered is still read after the process ends.
    while (p.waitForReadyRead(120000) || p.bytesAvailable()) {
        e.saida += QString::fromLocal8Bit(p.readAll());
        // Searches all the output so far, because the marker may arrive split between two reads.
        if (e.saida.contains(QLatin1String("PARADO"))) {
            e.parou = true;
            p.kill();  // SIGKILL
            break;
        }
    }
    // The kill only sends the signal. The process must be gone before the caller opens the
    // database it was writing.
    p.waitForFinished(120000);
    e.saida += QString::fromLocal8Bit(p.readAll());
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return e;
}

// Makes one complete import as a reference, then for each case kills an import on a fresh copy and
// compares the digests from before and after.
TEST(DbImportacaoInterrompida, DeixaOBancoComoEstava) {
    if (testdb::onPostgres()) GTEST_SKIP() << "the kill is the embedded database's case";
    QTemporaryDir pasta;
    const QString novo = pasta.filePath(QStringLiteral("novo.db"));
    const QString importado = pasta.filePath(QStringLiteral("importado.db"));
    const QString trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
    const QString arquivo = pasta.filePath(QStringLiteral("PONTO.TXT"));
    {
        db::Connection c;
        c.openSqlite(novo);
        gerador::GeraImportacao(c, arquivo);
        // Copia takes the main file alone, so everything still in the write-ahead log has to be
        // moved into it first.
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    Copia(novo, importado);
    // With an empty table name and a count of 0 the process runs to its end.
    const Filho primeira = Importa(importado, arquivo, "", 0);
    ASSERT_EQ(primeira.codigo, 0) << qPrintable(primeira.saida);
    ASSERT_NE(Conteudo(importado), Conteudo(novo)) << "the digest must see an import";

    struct Caso {
        const char* nome;
        bool reimporta;  // on the imported month, the overwrite question answered Yes
        // Together with quantidade it sets where the child process stops: at 15000 for
        // dnvApontamentos, say, or at the first COMMIT.
        const char* tabela;
        int quantidade;
    };
    const Caso casos[] = {
        {"staging", false, "dnvAuxiliarApontamentos", 60000},
        {"day rows", false, "dnvApontamentos", 15000},
        {"before the commit", false, "COMMIT", 1},
        {"rewrite", true, "dnvApontamentos", 15000},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A rewrite needs the month already there, so that case starts from the finished import
        // and the others from the database before it.
        Copia(caso.reimporta ? importado : novo, trabalho);
        const QMap<QString, QString> antes = Conteudo(trabalho);
        const Filho e = Importa(trabalho, arquivo, caso.tabela, caso.quantidade);
        // An import that ended or failed before its stopping point would prove nothing about the
        // kill, so the comparison is not reached.
        ASSERT_TRUE(e.parou) << qPrintable(e.saida);
        EXPECT_EQ(Conteudo(trabalho), antes);
    }
}

} // namespace
