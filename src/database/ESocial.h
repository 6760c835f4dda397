#pragma once
#include <QList>
#include <QString>

// The eSocial code tables that the structure upgrade creates and fills, with their rows as
// published (built into the program from data/esocial/*.tsv).

struct LinhaESocial {
    QString codigo;      // as published: "01", "753030000", "5.0.01"
    QString descricao;
};

struct TabelaESocial {
    QString nome;
    bool codigoNumerico = false;  // Codigo int (01 stored as 1); else char(larguraCodigo)
    int larguraCodigo = 0;
    int larguraDescricao = 0;
    bool descricaoNotNull = false;
    int linhasEsperadas = 0;
    QList<LinhaESocial> linhas;   // ascending code order
};

// The eight tables in creation order, rows loaded and checked (count, code shape, widths) on
// first use. Throws db::DbError when the built-in data do not match their tables.
const QList<TabelaESocial>& tabelasESocial();
