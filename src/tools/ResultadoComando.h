#pragma once
// What the SQL console holds of a command's result, in memory: the command it ran, its fields
// with their names and kinds, and its rows. The console's grid, listing and exports read it.
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

namespace ferramentas {

// The kinds the exports and the listing tell apart, by the data-access type code the
// console's layouts were written for: 3 four-byte integer, 6 currency, 131 exact numeric;
// every other type is text.
enum class TipoCampo { Inteiro = 3, Moeda = 6, Numerico = 131, Texto = 0 };

struct CampoResultado {
    QString nome;
    TipoCampo tipo = TipoCampo::Texto;
    // An exact numeric field whose name begins with "CODIGO" (in capitals): a code, written
    // as a whole number.
    bool codigo() const {
        return tipo == TipoCampo::Numerico && nome.left(6).toUpper() == QLatin1String("CODIGO");
    }
    bool numerico() const { return tipo != TipoCampo::Texto; }
};

struct ResultadoComando {
    QString comando;
    QList<CampoResultado> campos;
    QList<QVariantList> linhas;

    int quantidade() const { return int(linhas.size()); }
};

// A cell's text: the string it holds, without a copy, or its conversion kept in `outro`
// (valid until `outro` changes).
QStringView TextoDaCelula(const QVariant& v, QString& outro);

// A column's head fitted to its width: cut when longer, else blanks before a number's head
// and after a text's.
QString CabecaAjustada(const QString& nome, int largura, bool numero);
// The width of each text column: its longest value, turned to text and trimmed (nulls do not
// count); 0 when there is none, and for a numeric column. One pass over the rows.
QList<int> LargurasTexto(const ResultadoComando& r);

// The kind of a column by the type its table declares, as SQLite and ODBC sources name it
// ("integer", "numeric(18,2)", "money", "varchar(30)", ...); an empty name (an expression)
// takes `inteiroSemTipo` into account: a whole-number value counts as an integer.
TipoCampo TipoPorDeclaracao(const QString& declarado, bool inteiroSemTipo = false);
// The kind of a PostgreSQL column by its type's oid (int4 23, money 790, numeric 1700).
TipoCampo TipoPorOid(int oid);
// The kind of an ODBC column by its SQL type code (SQL_INTEGER 4, SQL_NUMERIC 2,
// SQL_DECIMAL 3).
TipoCampo TipoPorCodigoOdbc(int codigo);

// A numeric field's value as a number FormataNumero takes: the value itself, or, for a text
// the driver gives (an exact numeric, a currency with its symbol), its digits, sign and point.
QVariant ValorNumerico(const QVariant& v);

} // namespace ferramentas
