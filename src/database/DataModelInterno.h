#pragma once
// Builders shared by the files that list the tables of the data model. Not for other folders.
#include "DataModel.h"
#include <initializer_list>

namespace modelo::interno {

// Texts that the registers let the operator type without a small limit (schedule
// descriptions, punch-file names, the general quick-print target).
inline constexpr int kTextoLongo = 4000;
// A salted password hash (libsodium's string form) fits in 128 characters.
inline constexpr int kSenha = 128;
// An organisational-structure code: up to six levels of up to ten characters.
inline constexpr int kEstrutura = 60;
// Observation typed with an excuse.
inline constexpr int kObsJustificativa = 255;

// One table being described: columns in order, key, references. Columns added after
// `aPartirDoPasso(k)` carry step k until the next call.
class Montador {
public:
    explicit Montador(const QString& nome, int passoTabela = 0) {
        m_t.nome = nome;
        m_t.passo = passoTabela;
        m_passo = passoTabela;
    }

    Montador& aPartirDoPasso(int passo) { m_passo = passo; return *this; }

    Montador& inteiro(const QString& nome) { return col(nome, Tipo::Int, 0); }
    Montador& pequeno(const QString& nome) { return col(nome, Tipo::SmallInt, 0); }
    Montador& numerico(const QString& nome, int casas = 2) {
        col(nome, Tipo::Numeric, 0);
        m_t.colunas.last().casas = casas;
        return *this;
    }
    Montador& fixo(const QString& nome, int tamanho) { return col(nome, Tipo::Char, tamanho); }
    Montador& texto(const QString& nome, int tamanho) { return col(nome, Tipo::VarChar, tamanho); }

    // Columns named prefix + 01..n (two digits) or prefix + 1..n.
    Montador& serie(const QString& prefixo, int n, Tipo tipo, int tamanho, bool doisDigitos) {
        for (int i = 1; i <= n; ++i)
            col(prefixo + (doisDigitos ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))
                                       : QString::number(i)),
                tipo, tamanho);
        return *this;
    }

    // Marks the last column added as NOT NULL.
    Montador& naoNulo() { m_t.colunas.last().notNull = true; return *this; }

    Montador& chave(std::initializer_list<const char*> colunas) {
        for (const char* c : colunas) m_t.chave << QString::fromLatin1(c);
        return *this;
    }

    Montador& refere(const QString& coluna, Referencia alvo) {
        m_t.referencias.append({coluna, alvo});
        return *this;
    }
    Montador& refereSerie(const QString& prefixo, int n, Referencia alvo, bool doisDigitos) {
        for (int i = 1; i <= n; ++i)
            refere(prefixo + (doisDigitos ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))
                                          : QString::number(i)),
                   alvo);
        return *this;
    }

    // The finished table. Key columns take no NULL (the tables the upgrade creates declare
    // theirs so as well).
    Tabela pronta() {
        for (Coluna& c : m_t.colunas)
            if (m_t.chave.contains(c.nome, Qt::CaseInsensitive)) c.notNull = true;
        return m_t;
    }

private:
    Montador& col(const QString& nome, Tipo tipo, int tamanho) {
        Coluna c;
        c.nome = nome;
        c.tipo = tipo;
        c.tamanho = tamanho;
        c.passo = m_passo;
        m_t.colunas.append(c);
        return *this;
    }

    Tabela m_t;
    int m_passo = 0;
};

// The groups of tables, each in its own file.
void tabelasPonto(QList<Tabela>& out);        // daily record, bank, excuses, access, movement, registers
void tabelasTrabalho(QList<Tabela>& out);     // working tables
void tabelasCadastros(QList<Tabela>& out);    // companies, users, reference, rules, employees
void tabelasFolha(QList<Tabela>& out);        // payroll accumulation tables
void tabelaseSocial(QList<Tabela>& out);      // eSocial code tables

} // namespace modelo::interno
