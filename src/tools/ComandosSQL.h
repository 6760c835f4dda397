#pragma once
// The SQL console's commands, without its window: which commands need the confirmation, the
// lock, and the runs of a command, of a command file ("ARQUIVO:" and its name) and of a
// script ("SCRIPT:" and its name, batches ended by "GO" lines).
//
// What runs at once (a query) runs read-only and is rolled back: several statements in one
// text cannot write through it. A confirmed run is one transaction, each statement, file
// line or batch under a savepoint of its own, which the caller commits or rolls back once
// the operator has answered whether to keep the changes.
#include "ResultadoComando.h"
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace ferramentas {

inline const QString kSelecaoParametros = QStringLiteral("Select * from dnvParametroGeral");

// True when the command runs at once: its first six characters, in capitals, are "BACKUP" or
// "SELECT", and it names no "DNVUSUARIOS" anywhere. Nothing is trimmed.
bool ExecutaSemConfirmacao(const QString& comando);
// The first six characters in capitals are "SELECT".
bool EhConsulta(const QString& comando);

// The lock: the typed text, exactly, is the maintenance password (core's one check).
bool SenhaConfirmacaoAceita(const QString& digitada);

// A text file of commands: UTF-8, or Windows-1252 when it is not valid UTF-8; a UTF-8 byte
// order mark is dropped. Nothing (and `erro` set) when it cannot be read.
std::optional<QString> LeArquivoComandos(const QString& caminho, QString* erro = nullptr);
// Its lines, the line ends (CR LF, LF, CR) dropped; a final line end makes no empty line.
QStringList LinhasDoTexto(const QString& texto);

// The statements of a text, in order, for the engines that run one at a time: PostgreSQL
// quotes, identifiers, dollar quotes and comments are respected; blank pieces are left out.
QStringList DivideComandosPostgres(const QString& texto);

// A query run at once: read-only (PostgreSQL SET TRANSACTION READ ONLY; SQLite query_only
// and an authorizer that refuses anything but reading), every statement of the text in
// order, then rolled back. The first statement that returns rows gives the result. Throws
// db::DbError with the database's message.
ResultadoComando ConsultaSomenteLeitura(db::Connection& c, const QString& comando);
// A backup statement: at once, outside any transaction; a text of more than one statement is
// refused (db::DbError) and nothing runs.
void ExecutaForaDeTransacao(db::Connection& c, const QString& comando);

// A confirmed run. The constructor begins the transaction; the destructor rolls back what
// was not kept.
class ExecucaoConfirmada {
public:
    explicit ExecucaoConfirmada(db::Connection& c);
    ~ExecucaoConfirmada();
    ExecucaoConfirmada(const ExecucaoConfirmada&) = delete;
    ExecucaoConfirmada& operator=(const ExecucaoConfirmada&) = delete;

    // Runs the command by its beginning: "ARQUIVO:" a command file line by line, stopping
    // at the first line that fails; "SCRIPT:" a script batch by batch, going on past a
    // failing batch and collecting the failures' descriptions one per line (a last batch
    // with no "GO" after it runs too); anything else the text itself. False, with erro(),
    // when anything failed; what ran before the failure stays in the transaction.
    bool executa(const QString& comando);

    // A statement, a line or a batch ran through (its changes are in the transaction).
    bool executouAlgo() const { return m_executou; }
    QString erro() const { return m_erro; }
    // The rows of the command when it was a query (a confirmed query of the users table).
    const std::optional<ResultadoComando>& resultado() const { return m_resultado; }

    void confirma();  // commit
    void desfaz();    // roll back

private:
    bool trecho(const QString& sql, bool guardaResultado);
    bool arquivo(const QString& nome);
    bool script(const QString& nome);

    db::Connection& m_c;
    std::unique_ptr<db::Transaction> m_tx;
    bool m_executou = false;
    QString m_erro;
    std::optional<ResultadoComando> m_resultado;
};

// Every statement of a text on the connection as it stands, in order; the rows of the first
// one that returns rows when `resultado` is given. Throws db::DbError.
void ExecutaTexto(db::Connection& c, const QString& texto, ResultadoComando* resultado,
                  bool somenteLeitura = false);

} // namespace ferramentas
