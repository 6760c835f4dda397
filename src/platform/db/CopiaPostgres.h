#pragma once
// The bulk writes of a run on PostgreSQL: rows go by COPY ... FROM STDIN through libpq on the
// Qt connection's own session (so inside its open transaction), and changed or deleted rows by
// COPY into a temporary table and one UPDATE ... FROM or DELETE ... USING. Several times
// faster than a statement per row, whose round trip to the server is most of its cost.
//
//   db::LinhasCopia linhas;
//   linhas.inteiro(1); linhas.texto(u"Ana\tMaria"); linhas.fimLinha();
//   db::Copia(c, "dnvTabela", {"Codigo", "Nome"}, linhas);               // in a transaction
//
// A writer that gets its rows one at a time holds them in a CopiaRetida, which the connection
// sends before its next statement and before the commit (so every read sees them), in the
// order the writers were created; a rollback drops them.
#include "Connection.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>

namespace db {

// Rows in COPY's text format: fields apart by a tab, each row ended by a newline, NULL as \N;
// a backslash, tab, newline or carriage return inside a text is escaped, so any text arrives
// as it was.
class LinhasCopia {
public:
    void texto(QStringView v);  // the empty text stays empty, never NULL
    void utf8(QByteArrayView v);
    void inteiro(qint64 v);
    // A number with two decimals given in hundredths: 430 is "4.30", -5 is "-0.05".
    void centesimos(qint64 v);
    void nulo();
    void fimLinha();
    // Appends the rows of `outras`.
    void incorpora(const LinhasCopia& outras);

    int quantidade() const { return m_linhas; }
    bool vazia() const { return m_linhas == 0; }
    const QByteArray& dados() const { return m_dados; }
    void limpa();

private:
    void separa();
    void utf8Escapado(QByteArrayView v);
    QByteArray m_dados;
    bool m_primeiroCampo = true;
    int m_linhas = 0;
};

// Whether the connection writes by COPY: PostgreSQL with libpq's session under the driver.
bool CopiaDisponivel(const Connection& c);

// Sends the rows into `tabela`, `colunas` in the rows' order, in the connection's open
// transaction (refused without one). Throws DbError with the server's message and SQLSTATE.
void Copia(Connection& c, const QString& tabela, const QStringList& colunas, const LinhasCopia& linhas);

// Sets `colunas` of the stored rows whose key (`chave`) a row gives, each row holding the key
// then the columns: the rows go into a temporary table of the table's own column types, then
// one UPDATE ... FROM. A key may come once only. Returns the rows changed; when fewer than
// given and `semLinha` is not null, it gets the key of a row that found no stored row (as
// texts). Throws DbError with the server's message and SQLSTATE (a row another session holds
// past the lock timeout fails as lock_not_available).
int AtualizaPorCopia(Connection& c, const QString& tabela, const QStringList& chave,
                     const QStringList& colunas, const LinhasCopia& linhas,
                     QStringList* semLinha = nullptr);

// Deletes the stored rows whose key (`chave`) a row gives, each row holding the key only: the
// keys go into a temporary table of the table's own column types, then one DELETE ... USING.
// Returns the rows deleted; a key that finds no stored row deletes nothing. Throws DbError as
// AtualizaPorCopia does.
int ApagaPorCopia(Connection& c, const QString& tabela, const QStringList& chave, const LinhasCopia& linhas);

// The rows of one kind of write, held on the connection until it sends them (before its next
// statement, before the commit, or when they grow large). Each row's first fields are its key:
// a key the writer holds already, or one that a writer created after it holds for the same
// table, has what is held sent first, so that the rows reach the table in the order given.
class CopiaRetida : public HeldWrite {
public:
    enum class Modo { Insere, Atualiza };
    // The message of the ConcurrencyError for an update whose row is no longer stored, from
    // its key's texts.
    using SemLinha = std::function<QString(const QStringList& chave)>;

    // Created held on `c`: to be given its rows through acrescenta.
    static std::shared_ptr<CopiaRetida> cria(Connection& c, const QString& tabela,
                                             const QStringList& chave, const QStringList& colunas,
                                             Modo modo, SemLinha semLinha = {});

    // Takes the one row `linha` holds (key first) and empties `linha`. May send what is held
    // (and so throw DbError).
    void acrescenta(LinhasCopia& linha);

    void send() override;
    void drop() override;

    bool guarda(const QString& tabela, const QByteArray& chave) const;

private:
    CopiaRetida(Connection& c, const QString& tabela, const QStringList& chave,
                const QStringList& colunas, Modo modo, SemLinha semLinha);
    Connection& m_c;
    QString m_tabela;
    QStringList m_chave, m_colunas;
    Modo m_modo;
    SemLinha m_semLinha;
    LinhasCopia m_linhas;
    QSet<QByteArray> m_chaves;
};

} // namespace db
