#pragma once
#include "Connection.h"
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {

// The updatable selection: rows held in memory, a cursor that can stand before the first
// row (bof) and after the last (eof), moves, finds forward, adds, changes, deletes and
// requeries. Writes go by the table's logical key (Schema) with optimistic locking: the
// UPDATE or DELETE also requires the original values of the columns it changes (all columns
// for a table without a key); when no row matches, ConcurrencyError is thrown and nothing
// is written. Field names match without regard to letter case.
class Recordset {
public:
    Recordset();
    explicit Recordset(Connection& c);
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    // Opens a selection; the table written to is the first one after FROM unless given.
    // Positions on the first row (eof and bof when empty). Throws DbError.
    void open(const QString& sql, const QVariantList& params = {}, const QString& table = {});
    void open(Connection& c, const QString& sql, const QVariantList& params = {},
              const QString& table = {});
    void close();
    bool isOpen() const;
    // Runs the same selection again; the cursor goes to the first row.
    void requery();

    bool bof() const;
    bool eof() const;
    int recordCount() const;
    // 0-based index of the current row, -1 before the first, recordCount() after the last.
    int position() const;
    void setPosition(int row);

    void moveFirst();
    void movePrevious();   // from the first row goes to bof
    void moveNext();       // from the last row goes to eof
    void moveLast();
    // Moves forward from the current row (included) to the first row that matches;
    // stays at eof when none does. Returns whether one was found.
    bool find(const std::function<bool(const Recordset&)>& match);
    // Convenience: first row from the current one whose field equals value (texts compared
    // after trimming trailing blanks, numbers by value).
    bool find(const QString& field, const QVariant& value);

    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;  // -1 when absent; case-insensitive
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Field `field` of row `row` (0-based) as the current row would show it, its pending
    // change included, without moving the cursor or writing anything (for views painting
    // the rows). Throws DbError on an unknown field or a row out of range.
    QVariant valueAt(int row, int field) const;
    QVariant valueAt(int row, const QString& field) const;

    // Reading the current row (throws DbError on an unknown field or no current row).
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    bool isNull(const QString& field) const;
    QString text(const QString& field) const;     // NULL gives ""
    qint64 cents(const QString& field) const;     // a number to exact hundredths, x100
    // A number to exact ten-thousandths, x10000 (the four-place percentages of the rules).
    qint64 tenThousandths(const QString& field) const;
    double number(const QString& field) const;    // cents / 100.0
    int integer(const QString& field) const;      // NULL gives 0

    // Editing. setValue on the current row starts a change; addNew starts a new row
    // (all fields NULL) that becomes the current row. update() writes the pending insert
    // or change in one statement; cancelUpdate() drops it. Moving the cursor writes a
    // pending change first; open/requery/close drop it. After a ConcurrencyError the change
    // is dropped and the row keeps the values read; after another DbError it stays pending.
    // setValue takes only columns of the table written to; a null QString is written as an
    // empty text, NULL as an empty QVariant. A write inside a Transaction runs in a savepoint
    // of it: a refused write undoes itself only, and the transaction stays usable.
    void addNew();
    void setValue(const QString& field, const QVariant& v);
    void setValue(int index, const QVariant& v);
    bool editing() const;
    void update();
    void cancelUpdate();
    // Deletes the current row in the database and the selection; the cursor stays at the
    // same index (eof when it was the last row).
    void deleteCurrent();

    // Columns whose values read are not required unchanged by this selection's UPDATE and
    // DELETE (a password, whose old value must not travel to the server). The other columns
    // still refuse a row changed elsewhere; the logical key is always required. Kept across
    // open() and requery(); names match without regard to letter case.
    void setUncheckedColumns(const QStringList& columns);

    QString table() const;
    Connection* connection() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A value read from the database in units of 10^-places, exact from decimal text and whole
// numbers, the nearest unit from a binary fraction (cents() of a Recordset, for bulk readers
// that go through QSqlQuery).
qint64 fixedValue(const QVariant& v, int places);

} // namespace db
