#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace modelo {

// Column types as the shared database declares them. Numeric is numeric(18,2): hour
// quantities h.mm and amounts, read to exact hundredths; a column with other `casas`
// (the rules' percentages: four) is numeric(18,casas).
enum class Tipo { Int, SmallInt, Numeric, Char, VarChar };

struct Coluna {
    QString nome;
    Tipo tipo = Tipo::Char;
    int tamanho = 0;        // characters, for Char and VarChar
    int casas = 2;          // decimal places, for Numeric
    bool notNull = false;
    int passo = 0;          // 0: held by the shared database; 1..kUltimoPasso: added by that upgrade step
};

// What a column refers to, so that a register can ask what still refers to a row before it
// deletes it.
enum class Referencia { Nenhuma, Empresa, Estrutura, Empregado, Horario, Regra, TabelaEventos,
                        Relogio, Justificativa, Situacao, CausaRescisao, Cargo };

struct ReferenciaColuna {
    QString coluna;
    Referencia alvo;
};

struct Tabela {
    QString nome;
    QList<Coluna> colunas;
    QStringList chave;                    // logical key; empty: match on all columns
    int passo = 0;                        // 0: base table; else the upgrade step that creates it
    QList<ReferenciaColuna> referencias;  // columns that refer to another register's rows
};

// Every table the program reads or writes, in one place.
const QList<Tabela>& tabelas();
const Tabela* tabela(const QString& nome);  // case-insensitive; nullptr when unknown

// Registers every logical key with db::Schema. Idempotent.
void registraChaves();

// Tables and columns that refer to rows of `alvo` (for "what still refers to this row?").
struct Referente {
    QString tabela;
    QString coluna;
};
QList<Referente> referentes(Referencia alvo);

} // namespace modelo
