#pragma once
// The SQL console's commands, without its window: which commands need the confirmation, the
// lock, and the runs of a command, of a command file ("ARQUIVO:" and its name) and of a
// script ("SCRIPT:" and its name, batches ended by "GO" lines).
//
// What runs at once (a query, a backup) is one statement, a query read-only and rolled back;
// on PostgreSQL it runs on a connection of its own, logged in as a reading role that the server
// keeps to reading. A confirmed run is one transaction, each statement, file line or batch
// under a savepoint of its own, which the caller commits or rolls back once the operator has
// answered whether to keep the changes.
#include "ResultadoComando.h"
#include "platform/db/Connection.h"
#include "platform/db/OneStatement.h"
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ferramentas {

// "TEMPOSQL": seconds a query the console runs at once may run before it is stopped (read
// at start-up).
inline int gLimiteConsultaSQL = 300;

inline const QString kSelecaoParametros = QStringLiteral("Select * from dnvParametroGeral");

// True when the command runs at once: its first six characters, in capitals, are "BACKUP" or
// "SELECT", and it names no "DNVUSUARIOS" anywhere. Nothing is trimmed.
bool ExecutaSemConfirmacao(const QString& comando);
// A text holding a NUL character is refused whole, at once or confirmed, typed or a command
// file's line: the engines would run only what stands before it.
inline const QString kMsgCaractereNulo = QStringLiteral(
    "O texto do comando tem um caractere nulo (código 0), com o qual o banco de dados o daria "
    "por terminado. Nada foi executado.");
bool TemCaractereNulo(const QString& texto);

// The first six characters in capitals are "SELECT".
bool EhConsulta(const QString& comando);

// The lock: the typed text, exactly, is the maintenance password (core's one check).
bool SenhaConfirmacaoAceita(const QString& digitada);

// A text file of commands: UTF-8, or Windows-1252 when it is not valid UTF-8; a UTF-8 byte
// order mark is dropped. Nothing (and `erro` set) when it cannot be read.
std::optional<QString> LeArquivoComandos(const QString& caminho, QString* erro = nullptr);
// Its lines, the line ends (CR LF, LF, CR) dropped; a final line end makes no empty line.
QStringList LinhasDoTexto(const QString& texto);

// ODBC: true when the text holds one statement. T-SQL needs no ";" between statements, so
// beside a ";" with more after it, a word outside quotes, brackets and comments that begins
// a statement (INSERT, EXEC, COMMIT, BACKUP, ...) after the first word makes a second one.
// The driver offers no way to have the server refuse a second statement: this is the text's
// own test, and what runs at once still runs in a transaction that is rolled back. A backup,
// which runs outside any transaction, is read by its own grammar (BACKUP DATABASE or LOG, the
// database, files, TO and MIRROR TO devices, its WITH options, a ";"): anything after it
// refuses the text.
bool ComandoUnicoTSql(const QString& texto);

// PostgreSQL: opens `leitor` beside `programa`, logged in as the reading role `usuario`, on
// the schemas the program's connection reads (by name), and checks, on the program's
// connection and against the tables it resolves, that the server keeps the role to reading:
// no superuser, no creation of roles or databases, member of no other role, no right to read
// DNVUSUARIOS or dnvEmpresas.SenhaLiberaAbono, no right to write any table of the program's
// schema, to execute dblink's functions, to use a foreign-data wrapper or server, or to
// execute pg_terminate_backend or pg_cancel_backend. Throws db::DbError saying what is wrong
// (`leitor` is then closed).
void AbreConexaoLeitura(db::Connection& leitor, db::Connection& programa, const QString& usuario,
                        const QString& senha);

// A query run at once, as one statement that nothing can follow, read-only, then undone:
//   SQLite: query_only and an authorizer that refuses anything but reading, reading
//   DNVUSUARIOS or dnvEmpresas.SenhaLiberaAbono (a view or a subquery names them as well as
//   the text) and fts3_tokenizer; the handle never lets a statement register a tokenizer;
//   PostgreSQL: through the extended query protocol (the server refuses a second statement)
//   in a READ ONLY transaction rolled back after the rows are read; the session's advisory
//   locks are let go. Typed text runs on the reading connection (AbreConexaoLeitura);
//   ODBC: ComandoUnicoTSql, in a transaction rolled back.
// On SQLite every statement of the console runs on the engine's own handle, and its rows
// are read there into cells of the types Qt's driver gives: qlonglong, double, QString,
// QByteArray, a null QString for NULL.
// Throws db::DbError with the database's message.
//
// With `parada`, the query stops at its time limit or at the operator's stop (ParadaConsulta)
// and fails with ParadaConsulta::mensagem(); the statement itself runs through its `aguarda`.
class ParadaConsulta;
ResultadoComando ConsultaSomenteLeitura(db::Connection& c, const QString& comando, ParadaConsulta* parada = nullptr);

// The time limit of a query run at once (`limiteSegundos`; 0 none) and the operator's stop.
// SQLite checks both as the statement steps (a progress handler); on PostgreSQL the reading
// session takes the limit as its statement_timeout and the stop as the server's cancel.
// A confirmed command (`Comando`) takes the operator's stop alone, its messages saying
// "comando".
class ParadaConsulta {
public:
    enum class Motivo { Nenhum, Limite, Operador };
    enum class Alvo { Consulta, Comando };
    explicit ParadaConsulta(int limiteSegundos = 0, Alvo alvo = Alvo::Consulta)
        : m_limite(limiteSegundos), m_alvo(alvo) {}
    ParadaConsulta(const ParadaConsulta&) = delete;
    ParadaConsulta& operator=(const ParadaConsulta&) = delete;

    int limiteSegundos() const { return m_limite; }
    // The operator's stop, from any thread, while the query runs (or before it is sent).
    void para();
    // Why the query stopped; Nenhum while it did not.
    Motivo motivo() const { return m_motivo.load(); }
    // What the console tells when the query stopped.
    QString mensagem() const;

    // Runs the statement and returns when it is done: the window's runs it on a thread of its
    // own and keeps its events (its stop button among them) going meanwhile. Unset: at once.
    std::function<void(const std::function<void()>&)> aguarda;

    // The engine's side while the statement runs.
    void inicia();
    bool deveParar();  // the progress handler's test: sets the reason
    void marca(Motivo m) { m_motivo = m; }
    bool pedida() const { return m_pedida.load(); }
    db::StatementCancel cancelamento;

private:
    int m_limite;
    Alvo m_alvo;
    std::chrono::steady_clock::time_point m_prazo{};
    std::atomic<bool> m_pedida{false};
    std::atomic<Motivo> m_motivo{Motivo::Nenhum};
};
// A backup statement: at once, outside any transaction, under the same one-statement rule
// (a second statement is refused and nothing runs).
void ExecutaForaDeTransacao(db::Connection& c, const QString& comando);

// A confirmed run. The constructor begins the transaction; the destructor rolls back what
// was not kept.
class ExecucaoConfirmada {
public:
    // With `parada`, each statement runs through its waiting and stops at the operator's stop.
    explicit ExecucaoConfirmada(db::Connection& c, ParadaConsulta* parada = nullptr);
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
    // The operator stopped the run: it ran no further statement, line or batch, and nothing
    // of it is to be kept.
    bool interrompida() const;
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
    ParadaConsulta* m_parada;
    std::unique_ptr<db::Transaction> m_tx;
    bool m_executou = false;
    QString m_erro;
    std::optional<ResultadoComando> m_resultado;
};

// Every statement of a text on the connection as it stands, in order; the rows of the first
// one that returns rows when `resultado` is given. Throws db::DbError. With `parada`, the text
// runs through its waiting and stops at its stop, failing with ParadaConsulta::mensagem().
void ExecutaTexto(db::Connection& c, const QString& texto, ResultadoComando* resultado,
                  ParadaConsulta* parada = nullptr);

} // namespace ferramentas
