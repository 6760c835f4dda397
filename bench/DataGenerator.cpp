/*
 * Builds tables from the column lists of the data model and fills the time-record table with
 * values worked out from the employee, day and column numbers, so repeated runs give the same
 * rows. Both table builders take their column types from sqlType. sharedTimeRecordsFile runs the
 * generator into a temporary SQLite file on its first call and hands the same path to later ones.
 */
#include "DataGenerator.h"
#include "database/DataModel.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <stdexcept>

namespace bench {

namespace {

QString sqlType(const modelo::Coluna& c) {
    switch (c.tipo) {
    case modelo::Tipo::Int: return QStringLiteral("int");
    case modelo::Tipo::SmallInt: return QStringLiteral("smallint");
    case modelo::Tipo::Numeric: return QStringLiteral("numeric(18,2)");
    case modelo::Tipo::Char: return QStringLiteral("char(%1)").arg(c.tamanho);
    case modelo::Tipo::VarChar: return QStringLiteral("varchar(%1)").arg(c.tamanho);
    }
    return QStringLiteral("varchar(255)");
}

} // namespace

void createTable(db::Connection& c, const QString& table) {
    const modelo::Tabela* t = modelo::tabela(table);
    if (!t || t->colunas.isEmpty())
        throw std::runtime_error(table.toStdString() + " is not in the data model");
    QStringList defs;
    for (const modelo::Coluna& col : t->colunas) defs << col.nome + u' ' + sqlType(col);
    c.exec(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") +
           defs.join(QStringLiteral(", ")) + u')');
}

void generateTimeRecords(db::Connection& c, int employees, int days) {
    const modelo::Tabela* t = modelo::tabela(QStringLiteral("dnvApontamentos"));
    if (!t || t->colunas.isEmpty())
        throw std::runtime_error("dnvApontamentos is not in the data model");
    modelo::registraChaves();

    // The three lists grow together in the model's column order, so that name i, placeholder i and
    // bindValue(i) below all mean the same column.
    QStringList defs, names, marks;
    for (const modelo::Coluna& col : t->colunas) {
        defs << col.nome + u' ' + sqlType(col);
        names << col.nome;
        marks << QStringLiteral("?");
    }
    c.exec(QStringLiteral("CREATE TABLE dnvApontamentos (") + defs.join(QStringLiteral(", ")) + u')');
    c.exec(QStringLiteral("CREATE INDEX IX_dnvApontamentos ON dnvApontamentos (") +
           t->chave.join(QStringLiteral(", ")) + u')');

    db::Transaction tx(c);
    QSqlQuery q(c.database());
    if (!q.prepare(QStringLiteral("INSERT INTO dnvApontamentos (") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')'))
        throw std::runtime_error(q.lastError().text().toStdString());
    const QString punches[] = {QStringLiteral("08.00"), QStringLiteral("12.00"),
                               QStringLiteral("13.00"), QStringLiteral("17.48")};
    const QString empty;
    for (int e = 1; e <= employees; ++e) {
        for (int d = 1; d <= days; ++d) {
            // Counts the day's five-character Apont columns: the first four take the punches, the
            // next twenty stay empty and the 25th starts again at 08.00. The condition has already
            // raised the counter when the index is read, hence punch - 1.
            int punch = 0;
            for (int i = 0; i < t->colunas.size(); ++i) {
                const modelo::Coluna& col = t->colunas[i];
                QVariant v;
                // Key columns are matched by name before the tests on type, or an integer key
                // would be 0 in every row. In a numeric column, employee 1, day 1 and index 3 give
                // 7919 + 104729 + 93 = 112741, whose remainder 12741 becomes 127.41.
                if (col.nome == u"CodigoEmpresa")
                    v = 1;
                else if (col.nome == u"CodigoEmpregado")
                    v = e;
                else if (col.nome == u"DataApontamento")
                    v = QStringLiteral("202401%1").arg(d, 2, 10, QLatin1Char('0'));
                else if (col.tipo == modelo::Tipo::Numeric)
                    v = double((e * 7919 + d * 104729 + i * 31) % 100000) / 100.0;
                else if (col.tipo == modelo::Tipo::Int || col.tipo == modelo::Tipo::SmallInt)
                    v = 0;
                else if (col.nome.startsWith(u"Apont") && col.tamanho == 5)
                    v = (punch++ % 24) < 4 ? punches[(punch - 1) % 24] : empty;
                else
                    v = empty;
                q.bindValue(i, v);
            }
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
        }
    }
    tx.commit();
}

QString sharedTimeRecordsFile() {
    // Declared before path, so the directory exists when the lambda asks for a file name, and
    // static, so it lasts until the program ends.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("Tavrino.db"));
        db::Connection c;
        c.openSqlite(p);
        generateTimeRecords(c, 1000, 31);
        // Moves the write-ahead log's content into the main file and empties the log, so the
        // database file is complete by itself.
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return p;
    }();
    return path;
}

} // namespace bench
