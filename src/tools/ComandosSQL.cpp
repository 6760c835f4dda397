#include "ComandosSQL.h"
#include "core/Globals.h"
#include "core/RegistroBloqueado.h"
#include "core/Usuarios.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverError.h"
#include "platform/db/OneStatement.h"
#include "platform/text/Text.h"
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <sqlite3.h>

namespace ferramentas {

namespace {

db::DbError ErroDe(const QSqlError& e) { return db::driverError(e); }

// The handle of a SQLite connection, which every statement of the console runs on. A typed
// statement never registers a full-text tokenizer from a pointer it gives (the library may be
// built to allow it).
sqlite3* HandleExigido(db::Connection& c) {
    sqlite3* h = c.sqliteHandle();
    if (!h)
        throw db::DbError(0, QStringLiteral("A conexão SQLite não está disponível."));
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    return h;
}

// While a query runs at once on SQLite, nothing but reading is allowed: a write, a pragma
// (query_only turned off), an attachment or a transaction statement is refused when it is
// prepared; so is reading a stored secret (the users table, the companies' excuse-release
// password), however the text reaches it (a view, a join), and the tokenizer function, which
// hands out a module's address.
int SomenteLeitura(void*, int acao, const char* tabela, const char* coluna, const char*, const char*) {
    switch (acao) {
    case SQLITE_READ:
        if (tabela && qstricmp(tabela, "dnvusuarios") == 0)
            return SQLITE_DENY;
        return tabela && coluna && qstricmp(tabela, "dnvempresas") == 0 &&
                       qstricmp(coluna, "senhaliberaabono") == 0
                   ? SQLITE_DENY
                   : SQLITE_OK;
    case SQLITE_FUNCTION:
        return coluna && qstricmp(coluna, "fts3_tokenizer") == 0 ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

void Executa(db::Connection& c, const QString& sql) {
    // As every statement of the data layer: what the session holds back or has on its way
    // is settled first, or the driver would read it away.
    c.sendHeldWrites();
    QSqlQuery q(c.database());
    if (!q.exec(sql))
        throw ErroDe(q.lastError());
}

// A text through the driver (ODBC's confirmed texts, and what runs at once there); the rows of the
// first statement that returns any go into `resultado` (when it is given and still empty of
// fields).
void ExecutaUm(db::Connection& c, const QString& sql, ResultadoComando* resultado, bool& preenchido) {
    c.sendHeldWrites();
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw ErroDe(q.lastError());
    if (!resultado || preenchido || !q.isSelect())
        return;
    preenchido = true;
    const QSqlRecord rec = q.record();
    resultado->campos.clear();
    resultado->linhas.clear();
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        CampoResultado campo;
        campo.nome = f.name();
        campo.tipo = c.engine() == db::Engine::PostgreSQL ? TipoPorOid(f.typeID())
                                                          : TipoPorCodigoOdbc(f.typeID());
        resultado->campos << campo;
    }
    const int n = rec.count();
    while (q.next()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha << q.value(i);
        resultado->linhas << linha;
    }
    if (q.lastError().isValid())
        throw ErroDe(q.lastError());
}

// A statement prepared on SQLite's own handle, finalized when it goes.
struct Preparado {
    sqlite3_stmt* stmt = nullptr;
    Preparado() = default;
    Preparado(const Preparado&) = delete;
    Preparado& operator=(const Preparado&) = delete;
    ~Preparado() { sqlite3_finalize(stmt); }
};

// The first statement of `inicio`..`fim` prepared, `resto` where it ends; null when only
// blanks and comments are left.
void PreparaSqlite(sqlite3* h, const char* inicio, const char* fim, Preparado& p, const char** resto) {
    const int rc = sqlite3_prepare_v2(h, inicio, int(fim - inicio), &p.stmt, resto);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        throw db::DbError(rc, msg);
    }
}

// A step that failed, with the code and message the Qt driver gives: a generic error is
// told apart by the reset after it.
[[noreturn]] void FalhaPasso(sqlite3* h, sqlite3_stmt* stmt, int rc) {
    if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT)
        rc = sqlite3_reset(stmt);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(h)).trimmed();
    sqlite3_reset(stmt);
    throw db::DbError(rc, msg);
}

// A cell as the Qt driver reads it (high precision): an integer as qlonglong, a real as
// double, a blob as its bytes, a null as a null text, a text as its UTF-16. A text of ASCII
// alone is taken from its UTF-8 as it is, and shares the column's text of the row before
// when it is the same (a column repeats its codes, days and punches row after row); any
// other text goes through SQLite's own conversion, which is the driver's reading (it
// differs from Qt's on malformed UTF-8).
QVariant ValorSqlite(sqlite3_stmt* stmt, int i, QString& anterior) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(stmt, i)));
    }
    default: {
        const auto* p = sqlite3_column_text(stmt, i);
        const int n = sqlite3_column_bytes(stmt, i);
        unsigned char alto = 0;
        for (int k = 0; k < n; ++k)
            alto |= p[k];
        if (p && alto < 0x80) {
            const QLatin1String ascii(reinterpret_cast<const char*>(p), n);
            if (anterior.isNull() || anterior != ascii)
                anterior = QString(ascii);
            return QVariant(anterior);
        }
        const auto* u = static_cast<const QChar*>(sqlite3_column_text16(stmt, i));
        return QVariant(QString(u, sqlite3_column_bytes16(stmt, i) / qsizetype(sizeof(QChar))));
    }
    }
}

// One statement prepared on SQLite's handle, run there as the Qt driver runs it (a
// placeholder left unbound refuses it; without rows to keep, its first step alone). The
// rows of the first statement with columns go into `resultado` (when it is given and still
// empty of fields): the names as the driver gives them (without double quotes), the kinds
// by the declared types, an expression's by its first value.
void ExecutaSqlite(sqlite3* h, sqlite3_stmt* stmt, ResultadoComando* resultado, bool& preenchido) {
    if (sqlite3_bind_parameter_count(stmt) != 0)
        throw db::DbError(0, QStringLiteral("Parameter count mismatch"));
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        FalhaPasso(h, stmt, rc);
    const int n = sqlite3_column_count(stmt);
    if (!resultado || preenchido || n == 0)
        return;
    preenchido = true;
    resultado->campos.clear();
    resultado->linhas.clear();
    for (int i = 0; i < n; ++i) {
        CampoResultado campo;
        campo.nome = QString(static_cast<const QChar*>(sqlite3_column_name16(stmt, i))).remove(u'"');
        campo.tipo = TipoPorDeclaracao(QString::fromUtf8(sqlite3_column_decltype(stmt, i)),
                                       rc == SQLITE_ROW && sqlite3_column_type(stmt, i) == SQLITE_INTEGER);
        resultado->campos << campo;
    }
    QList<QString> anteriores(n);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i)
            linha.append(ValorSqlite(stmt, i, anteriores[i]));
        resultado->linhas.append(std::move(linha));
    }
    if (rc != SQLITE_DONE)
        FalhaPasso(h, stmt, rc);
}

const db::DbError kUmSo(0, QStringLiteral("O comando executado de imediato deve ser um só: o "
                                          "texto tem mais de um comando. Nada foi executado."));

// SQLite: the first statement of the text, prepared; a second statement after it (anything
// but blanks and comments) refuses the text before anything runs.
void UnicoSqlite(sqlite3* h, const QString& texto, Preparado& primeiro) {
    const QByteArray utf8 = texto.toUtf8();
    const char* const inicio = utf8.constData();
    const char* const fim = inicio + utf8.size();
    const char* resto = nullptr;
    PreparaSqlite(h, inicio, fim, primeiro, &resto);
    if (!primeiro.stmt)
        throw db::DbError(0, QStringLiteral("O comando está vazio."));
    sqlite3_stmt* segundo = nullptr;
    const int rc = sqlite3_prepare_v2(h, resto, int(fim - resto), &segundo, nullptr);
    const bool outro = rc != SQLITE_OK || segundo != nullptr;
    sqlite3_finalize(segundo);
    if (outro)
        throw kUmSo;
}

// PostgreSQL: rows the session read, as the console holds them.
void GuardaLinhas(db::StatementRows&& lidas, ResultadoComando* resultado) {
    if (!resultado || !lidas.hasFields)
        return;
    resultado->campos.clear();
    for (qsizetype i = 0; i < lidas.names.size(); ++i) {
        CampoResultado campo;
        campo.nome = lidas.names[i];
        campo.tipo = TipoPorOid(lidas.typeOids[i]);
        resultado->campos << campo;
    }
    resultado->linhas = std::move(lidas.rows);
}

// PostgreSQL: the statement alone through the extended protocol.
void UnicoPostgres(pg_conn* pg, const QString& sql, ResultadoComando* resultado) {
    GuardaLinhas(db::runOneStatement(pg, sql), resultado);
}

// A NUL would end the text where the engine reads it: only what stands before it would run,
// and the run would pass for the whole text's.
void RecusaNulo(const QString& texto) {
    if (TemCaractereNulo(texto))
        throw db::DbError(0, kMsgCaractereNulo);
}

// One statement, by the engine's rule, on the connection as it stands.
void ExecutaUnico(db::Connection& c, const QString& comando, ResultadoComando* resultado) {
    RecusaNulo(comando);
    bool preenchido = false;
    switch (c.engine()) {
    case db::Engine::SQLite: {
        sqlite3* h = HandleExigido(c);
        Preparado p;
        UnicoSqlite(h, comando, p);
        ExecutaSqlite(h, p.stmt, resultado, preenchido);
        return;
    }
    case db::Engine::PostgreSQL:
        UnicoPostgres(db::oneStatementSession(c), comando, resultado);
        return;
    default:
        if (!ComandoUnicoTSql(comando))
            throw kUmSo;
        ExecutaUm(c, comando, resultado, preenchido);
        return;
    }
}

bool Palavra(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$' || c.unicode() > 127;
}

// A T-SQL text read as the server's tokens: words (names, numbers, variables), quoted texts
// and names, and single marks; blanks and comments dropped. False when a quote, a bracket or
// a comment is never closed.
struct TokenTSql {
    enum Tipo { Palavra, Texto, Nome, Sinal } tipo;
    QString texto;
    bool eh(const char* palavra) const {
        return tipo == Palavra && texto.compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0;
    }
    bool sinal(char c) const { return tipo == Sinal && texto == QLatin1Char(c); }
};

bool TokensTSql(const QString& texto, QList<TokenTSql>& tokens) {
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = texto[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && texto[i + 1] == u'-') {
            while (i < n && texto[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && texto[i + 1] == u'*') {
            int nivel = 0;
            do {
                if (i + 1 < n && texto[i] == u'/' && texto[i + 1] == u'*') {
                    ++nivel;
                    i += 2;
                } else if (i + 1 < n && texto[i] == u'*' && texto[i + 1] == u'/') {
                    --nivel;
                    i += 2;
                } else {
                    ++i;
                }
            } while (nivel > 0 && i < n);
            if (nivel > 0)
                return false;
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar fecha = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (texto[j] != fecha)
                    continue;
                if (j + 1 < n && texto[j + 1] == fecha) {
                    ++j;
                    continue;
                }
                break;
            }
            if (j >= n)
                return false;
            tokens.append({c == u'\'' ? TokenTSql::Texto : TokenTSql::Nome, texto.mid(i, j + 1 - i)});
            i = j + 1;
        } else if (Palavra(c)) {
            const qsizetype inicio = i;
            while (i < n && Palavra(texto[i]))
                ++i;
            // N'...' is a text.
            if (i - inicio == 1 && (c == u'N' || c == u'n') && i < n && texto[i] == u'\'')
                continue;
            tokens.append({TokenTSql::Palavra, texto.mid(inicio, i - inicio)});
        } else {
            tokens.append({TokenTSql::Sinal, QString(c)});
            ++i;
        }
    }
    return true;
}

// A BACKUP DATABASE or BACKUP LOG statement and nothing after its own clauses: the database,
// its files or filegroups, TO and MIRROR TO devices, and WITH options of the statement's own
// list, then at most a ";". Whatever else follows (SELECT ... INTO, ENABLE TRIGGER, THROW,
// SEND, ...) would be a second statement, run at once outside any transaction.
bool BackupSemMais(const QList<TokenTSql>& t) {
    static const QStringList kOpcoes = {
        "BACKUP_OPTIONS", "BLOCKSIZE", "BUFFERCOUNT", "CHECKSUM", "COMPRESSION",
        "CONTINUE_AFTER_ERROR", "COPY_ONLY", "CREDENTIAL", "DESCRIPTION", "DIFFERENTIAL",
        "ENCRYPTION", "EXPIREDATE", "FILE_SNAPSHOT", "FORMAT", "INIT", "MAXTRANSFERSIZE",
        "MEDIADESCRIPTION", "MEDIANAME", "MEDIAPASSWORD", "METADATA_ONLY", "NAME", "NOFORMAT",
        "NOINIT", "NORECOVERY", "NOREWIND", "NOSKIP", "NOUNLOAD", "NO_CHECKSUM", "NO_COMPRESSION",
        "NO_TRUNCATE", "PASSWORD", "RESTART", "RETAINDAYS", "REWIND", "SKIP", "SNAPSHOT",
        "STANDBY", "STATS", "STOP_ON_ERROR", "UNLOAD"};
    qsizetype i = 0;
    const qsizetype n = t.size();
    const auto fim = [&] { return i >= n; };
    const auto palavra = [&](const char* p) {
        if (fim() || !t[i].eh(p))
            return false;
        ++i;
        return true;
    };
    const auto sinal = [&](char c) {
        if (fim() || !t[i].sinal(c))
            return false;
        ++i;
        return true;
    };
    // A name, a variable or a number (a word), or a quoted name.
    const auto nome = [&] {
        if (fim() || (t[i].tipo != TokenTSql::Palavra && t[i].tipo != TokenTSql::Nome))
            return false;
        ++i;
        return true;
    };
    const auto valor = [&] {
        if (!fim() && t[i].tipo == TokenTSql::Texto) {
            ++i;
            return true;
        }
        return nome();
    };
    // A device: DISK, TAPE or URL = its place, or a backup device's name.
    const auto dispositivos = [&] {
        do {
            if (palavra("DISK") || palavra("TAPE") || palavra("URL")) {
                if (!sinal('=') || !valor())
                    return false;
            } else if (!nome()) {
                return false;
            }
        } while (sinal(','));
        return true;
    };
    if (!palavra("BACKUP") || !(palavra("DATABASE") || palavra("LOG")) || !nome())
        return false;
    if (!fim() && (t[i].eh("FILE") || t[i].eh("FILEGROUP") || t[i].eh("PAGE") ||
                   t[i].eh("READ_WRITE_FILEGROUPS"))) {
        do {
            if (palavra("READ_WRITE_FILEGROUPS"))
                continue;
            if (!(palavra("FILE") || palavra("FILEGROUP") || palavra("PAGE")) || !sinal('=') || !valor())
                return false;
        } while (sinal(','));
    }
    if (!palavra("TO") || !dispositivos())
        return false;
    while (palavra("MIRROR"))
        if (!palavra("TO") || !dispositivos())
            return false;
    if (palavra("WITH")) {
        do {
            if (fim() || t[i].tipo != TokenTSql::Palavra || !kOpcoes.contains(t[i].texto, Qt::CaseInsensitive))
                return false;
            ++i;
            if (sinal('=')) {
                if (!valor())
                    return false;
            } else if (sinal('(')) {
                // ENCRYPTION (ALGORITHM = ..., SERVER CERTIFICATE = ...), COMPRESSION (...)
                while (!sinal(')')) {
                    if (fim() || t[i].sinal(';') || t[i].sinal('('))
                        return false;
                    ++i;
                }
            }
        } while (sinal(','));
    }
    sinal(';');
    return fim();
}

} // namespace

bool TemCaractereNulo(const QString& texto) { return texto.contains(QChar(u'\0')); }

bool EhConsulta(const QString& comando) {
    return comando.left(6).toUpper() == QLatin1String("SELECT");
}

bool ExecutaSemConfirmacao(const QString& comando) {
    const QString inicio = comando.left(6).toUpper();
    return (inicio == QLatin1String("BACKUP") || inicio == QLatin1String("SELECT")) &&
           !comando.toUpper().contains(QLatin1String("DNVUSUARIOS"));
}

bool SenhaConfirmacaoAceita(const QString& digitada) { return SenhaManutencaoConfere(digitada); }

std::optional<QString> LeArquivoComandos(const QString& caminho, QString* erro) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                        .arg(caminho, f.errorString());
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError())
        texto = text::fromCp1252(bytes);
    return texto;
}

QStringList LinhasDoTexto(const QString& texto) {
    QStringList linhas;
    QString atual;
    bool aberta = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar ch = texto[i];
        if (ch == u'\r' || ch == u'\n') {
            linhas << atual;
            atual.clear();
            aberta = false;
            if (ch == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
                ++i;
        } else {
            atual += ch;
            aberta = true;
        }
    }
    if (aberta)
        linhas << atual;
    return linhas;
}

bool ComandoUnicoTSql(const QString& texto) {
    // Words that begin a statement of their own; words that also stand inside a query
    // (SELECT, WITH, END, FETCH, INTO) are not among them. OPENQUERY, OPENROWSET and
    // OPENDATASOURCE run a statement of their own on another server from inside a query.
    static const QStringList kInicios = {
        "ALTER", "BACKUP", "BEGIN", "BREAK", "BULK", "CHECKPOINT", "CLOSE", "COMMIT", "CONTINUE",
        "CREATE", "DBCC", "DEALLOCATE", "DECLARE", "DELETE", "DENY", "DROP", "EXEC", "EXECUTE",
        "GO", "GOTO", "GRANT", "IF", "INSERT", "KILL", "MERGE", "OPEN", "OPENDATASOURCE",
        "OPENQUERY", "OPENROWSET", "PRINT", "RAISERROR", "READTEXT", "RECONFIGURE", "RESTORE",
        "RETURN", "REVERT", "REVOKE", "ROLLBACK", "SAVE", "SET", "SETUSER", "SHUTDOWN",
        "TRUNCATE", "UPDATE", "UPDATETEXT", "USE", "WAITFOR", "WHILE", "WRITETEXT"};
    {
        // A backup runs outside any transaction: its text is its own clauses and nothing more.
        QList<TokenTSql> tokens;
        if (!TokensTSql(texto, tokens))
            return false;
        if (!tokens.isEmpty() && tokens.first().eh("BACKUP"))
            return BackupSemMais(tokens);
    }
    const qsizetype n = texto.size();
    qsizetype i = 0;
    bool primeira = true;  // no word yet
    bool fechado = false;  // a ";" ended the statement
    while (i < n) {
        const QChar c = texto[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && texto[i + 1] == u'-') {
            while (i < n && texto[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && texto[i + 1] == u'*') {
            int nivel = 0;
            while (i < n) {
                if (texto[i] == u'/' && i + 1 < n && texto[i + 1] == u'*') {
                    ++nivel;
                    i += 2;
                } else if (texto[i] == u'*' && i + 1 < n && texto[i + 1] == u'/') {
                    i += 2;
                    if (--nivel == 0)
                        break;
                } else {
                    ++i;
                }
            }
            continue;
        }
        if (fechado)
            return false;  // something after the ";"
        if (c == u';') {
            fechado = true;
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[') {
            // Every closing character doubles itself.
            const QChar fecha = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (texto[i] == fecha) {
                    if (i + 1 < n && texto[i + 1] == fecha) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            if (i >= n)
                return false;  // never closed: the server would read it otherwise
            ++i;
            primeira = false;
            continue;
        }
        if (Palavra(c)) {
            const qsizetype inicio = i;
            while (i < n && Palavra(texto[i]))
                ++i;
            // A word after a point is a name's part (dbo.[Update], x.open).
            const bool qualificado = inicio > 0 && texto[inicio - 1] == u'.';
            if (!primeira && !qualificado &&
                kInicios.contains(texto.mid(inicio, i - inicio), Qt::CaseInsensitive))
                return false;
            primeira = false;
            continue;
        }
        ++i;
    }
    return true;
}

namespace {

// SQLite's check, every few thousand steps of the statement's program.
int ParaSqlite(void* dados) { return static_cast<ParadaConsulta*>(dados)->deveParar() ? 1 : 0; }

// `executa`, which needs only the engine's handle, through the stop's waiting when there is
// one (the waiting may hand it to a thread of its own); a stop given before it runs runs
// nothing, and a run that failed because it was stopped says so.
void ComParada(ParadaConsulta* parada, const std::function<void()>& executa) {
    const auto vez = [&] {
        if (parada->deveParar())
            throw db::DbError(0, parada->mensagem());
        executa();
    };
    try {
        if (parada->aguarda)
            parada->aguarda(vez);
        else
            vez();
    } catch (const db::DbError& e) {
        if (parada->motivo() == ParadaConsulta::Motivo::Nenhum && parada->pedida())
            parada->marca(ParadaConsulta::Motivo::Operador);
        else if (parada->motivo() == ParadaConsulta::Motivo::Nenhum && parada->limiteSegundos() > 0 &&
                 e.sqlState == QLatin1String("57014"))
            parada->marca(ParadaConsulta::Motivo::Limite);
        if (parada->motivo() != ParadaConsulta::Motivo::Nenhum)
            throw db::DbError(0, parada->mensagem());
        throw;
    }
}

} // namespace

void ExecutaTexto(db::Connection& c, const QString& texto, ResultadoComando* resultado, ParadaConsulta* parada) {
    RecusaNulo(texto);
    if (text::isBlank(texto) || texto.trimmed().isEmpty())
        return;
    bool preenchido = false;
    std::function<void()> executa;
    std::function<void()> solta = [] {};
    if (c.engine() == db::Engine::SQLite) {
        sqlite3* h = HandleExigido(c);
        // Each statement is found on the engine's own handle, prepared where the one before
        // it ended, and run in turn.
        executa = [&, h] {
            const QByteArray utf8 = texto.toUtf8();
            const char* p = utf8.constData();
            const char* const fim = p + utf8.size();
            while (p < fim) {
                Preparado st;
                const char* resto = nullptr;
                PreparaSqlite(h, p, fim, st, &resto);
                if (!st.stmt)
                    break;  // only blanks and comments are left
                p = resto;
                ExecutaSqlite(h, st.stmt, resultado, preenchido);
            }
        };
        if (parada) {
            sqlite3_progress_handler(h, 1000, &ParaSqlite, parada);
            solta = [h] { sqlite3_progress_handler(h, 0, nullptr, nullptr); };
        }
    } else if (pg_conn* pg = db::oneStatementSession(c)) {
        executa = [&, pg] { GuardaLinhas(db::runStatements(pg, texto), resultado); };
        if (parada) {
            parada->cancelamento.arm(c);
            solta = [parada] { parada->cancelamento.disarm(); };
        }
    } else {
        ExecutaUm(c, texto, resultado, preenchido);  // ODBC: on this thread, without a stop
        return;
    }
    if (!parada) {
        executa();
        return;
    }
    try {
        ComParada(parada, executa);
    } catch (...) {
        solta();
        throw;
    }
    solta();
}

namespace {

// What the reading role may not hold, each with the words that say so; every check runs on
// the program's connection, on the tables it resolves, for the role the reading session
// logged in as (its oid: ?). The program's schema is the one its users table is in.
struct DireitoDemais {
    const char* condicao;
    const char* motivo;
};
const DireitoDemais kDireitosDemais[] = {
    {"r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls",
     "ele deve ser NOSUPERUSER NOCREATEDB NOCREATEROLE"},
    {"EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.member = r.oid)",
     "ele não pode ser membro de outro papel"},
    {"coalesce(has_any_column_privilege(r.oid, to_regclass('dnvusuarios'), 'SELECT'), false)",
     "ele não pode ter acesso à tabela DNVUSUARIOS"},
    {"EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = to_regclass('dnvempresas') "
     "AND a.attname = 'senhaliberaabono' AND NOT a.attisdropped "
     "AND has_column_privilege(r.oid, a.attrelid, a.attnum, 'SELECT'))",
     "ele não pode ler a senha de liberação de abonos (dnvEmpresas.SenhaLiberaAbono)"},
    {"EXISTS (SELECT 1 FROM pg_class t WHERE t.relnamespace = (SELECT u.relnamespace FROM "
     "pg_class u WHERE u.oid = to_regclass('dnvusuarios')) AND t.relkind IN ('r', 'p', 'v', "
     "'m', 'f') AND (has_table_privilege(r.oid, t.oid, 'INSERT, UPDATE, DELETE, TRUNCATE') "
     "OR has_any_column_privilege(r.oid, t.oid, 'INSERT, UPDATE')))",
     "ele não pode gravar em nenhuma tabela do sistema (INSERT, UPDATE, DELETE, TRUNCATE)"},
    // A view reads its tables with its owner's rights: one over the users table, or over the
    // companies' release password (or their whole rows), read directly or through further
    // views, gives the passwords to whoever may select it.
    {"EXISTS (WITH RECURSIVE leem(oid) AS ("
     "SELECT w.ev_class FROM pg_rewrite w JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass "
     "AND d.objid = w.oid AND d.refclassid = 'pg_class'::regclass "
     "WHERE d.refobjid = to_regclass('dnvusuarios') OR (d.refobjid = to_regclass('dnvempresas') AND "
     "(d.refobjsubid = 0 OR d.refobjsubid = (SELECT a.attnum FROM pg_attribute a WHERE "
     "a.attrelid = to_regclass('dnvempresas') AND a.attname = 'senhaliberaabono'))) "
     "UNION SELECT w.ev_class FROM leem l JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass "
     "AND d.refobjid = l.oid AND d.classid = 'pg_rewrite'::regclass "
     "JOIN pg_rewrite w ON w.oid = d.objid WHERE w.ev_class <> l.oid) "
     "SELECT 1 FROM leem l JOIN pg_class v ON v.oid = l.oid WHERE v.relkind IN ('v', 'm') "
     "AND has_any_column_privilege(r.oid, v.oid, 'SELECT'))",
     "ele não pode ler uma visão (VIEW ou MATERIALIZED VIEW) feita sobre DNVUSUARIOS ou "
     "dnvEmpresas.SenhaLiberaAbono (revogue dele o SELECT dessas visões)"},
    // A SECURITY DEFINER function runs with its owner's rights: one of the program's schemas
    // whose owner reads the password columns gives them to whoever may execute it.
    {"EXISTS (SELECT 1 FROM pg_proc p WHERE p.prosecdef "
     "AND (p.pronamespace IN (SELECT n.oid FROM pg_namespace n WHERE n.nspname = ANY (current_schemas(false))) "
     "OR p.pronamespace = (SELECT u.relnamespace FROM pg_class u WHERE u.oid = to_regclass('dnvusuarios'))) "
     "AND p.prorettype NOT IN ('trigger'::regtype, 'event_trigger'::regtype) "
     "AND has_function_privilege(r.oid, p.oid, 'EXECUTE') "
     "AND (coalesce(has_any_column_privilege(p.proowner, to_regclass('dnvusuarios'), 'SELECT'), false) "
     "OR EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = to_regclass('dnvempresas') "
     "AND a.attname = 'senhaliberaabono' AND NOT a.attisdropped "
     "AND has_column_privilege(p.proowner, a.attrelid, a.attnum, 'SELECT'))))",
     "ele não pode executar uma função SECURITY DEFINER do sistema cujo dono lê DNVUSUARIOS ou "
     "dnvEmpresas.SenhaLiberaAbono (revogue dele e de PUBLIC o EXECUTE dessas funções)"},
    {"EXISTS (SELECT 1 FROM pg_proc p WHERE p.proname LIKE 'dblink%' "
     "AND has_function_privilege(r.oid, p.oid, 'EXECUTE'))",
     "ele não pode executar as funções do dblink (dblink, dblink_exec)"},
    {"EXISTS (SELECT 1 FROM pg_foreign_data_wrapper w "
     "WHERE has_foreign_data_wrapper_privilege(r.oid, w.oid, 'USAGE')) "
     "OR EXISTS (SELECT 1 FROM pg_foreign_server f WHERE has_server_privilege(r.oid, f.oid, 'USAGE'))",
     "ele não pode usar um foreign-data wrapper nem um servidor externo"},
    {"EXISTS (SELECT 1 FROM pg_proc p WHERE p.pronamespace = 'pg_catalog'::regnamespace "
     "AND p.proname IN ('pg_terminate_backend', 'pg_cancel_backend') "
     "AND has_function_privilege(r.oid, p.oid, 'EXECUTE'))",
     "ele não pode executar pg_terminate_backend nem pg_cancel_backend (revogue-as de PUBLIC)"},
};

} // namespace

void AbreConexaoLeitura(db::Connection& leitor, db::Connection& programa, const QString& usuario,
                        const QString& senha) {
    leitor.openBeside(programa, usuario, senha);
    try {
        // The schemas the program's connection reads, by their names: the text of its search
        // path would resolve "$user" as the reading role.
        const QVariant esquemas = programa.scalar(QStringLiteral(
            "SELECT coalesce(string_agg(quote_ident(s), ', ' ORDER BY n), '') "
            "FROM unnest(current_schemas(false)) WITH ORDINALITY AS e(s, n)"));
        leitor.scalar(QStringLiteral("SELECT set_config('search_path', ?, false)"), {esquemas});
        const QVariant papel =
            leitor.scalar(QStringLiteral("SELECT oid FROM pg_roles WHERE rolname = current_user"));
        QStringList motivos;
        for (const DireitoDemais& d : kDireitosDemais) {
            const QVariant tem = programa.scalar(
                QStringLiteral("SELECT %1 FROM pg_roles r WHERE r.oid = ?::oid").arg(QLatin1String(d.condicao)),
                {papel});
            if (!tem.isValid() || tem.isNull() || tem.toBool())
                motivos << QString::fromUtf8(d.motivo);
        }
        if (!papel.isValid() || !motivos.isEmpty())
            throw db::DbError(0, QStringLiteral(
                "O usuário de leitura \"%1\" (ILEITURA) tem direitos demais para os Comandos "
                "SQL: %2.").arg(usuario, motivos.join(QStringLiteral("; "))));
    } catch (...) {
        leitor.close();
        throw;
    }
}

namespace {

// The statement, through the stop's waiting when there is one; a statement that failed
// because it was stopped says so.
void ExecutaComParada(db::Connection& c, const QString& comando, ResultadoComando& r, ParadaConsulta* parada) {
    if (!parada) {
        ExecutaUnico(c, comando, &r);
        return;
    }
    // What needs the connection is taken here; the statement itself needs only the engine's
    // handle, which the waiting may hand to a thread of its own.
    RecusaNulo(comando);
    sqlite3* h = c.engine() == db::Engine::SQLite ? HandleExigido(c) : nullptr;
    pg_conn* pg = c.engine() == db::Engine::PostgreSQL ? db::oneStatementSession(c) : nullptr;
    const auto executa = [&] {
        if (h) {
            Preparado p;
            UnicoSqlite(h, comando, p);
            bool preenchido = false;
            ExecutaSqlite(h, p.stmt, &r, preenchido);
        } else {
            UnicoPostgres(pg, comando, &r);
        }
    };
    if (!h && !pg) {
        if (parada->deveParar())
            throw db::DbError(0, parada->mensagem());
        ExecutaUnico(c, comando, &r);  // ODBC: on this thread
        return;
    }
    ComParada(parada, executa);
}

} // namespace

void ParadaConsulta::para() {
    m_pedida = true;
    cancelamento.cancel();
}

void ParadaConsulta::inicia() {
    m_motivo = Motivo::Nenhum;
    m_prazo = std::chrono::steady_clock::now() + std::chrono::seconds(m_limite);
}

bool ParadaConsulta::deveParar() {
    if (m_motivo.load() != Motivo::Nenhum)
        return true;
    if (m_pedida.load())
        m_motivo = Motivo::Operador;
    else if (m_limite > 0 && std::chrono::steady_clock::now() >= m_prazo)
        m_motivo = Motivo::Limite;
    return m_motivo.load() != Motivo::Nenhum;
}

QString ParadaConsulta::mensagem() const {
    if (m_alvo == Alvo::Comando)
        return QStringLiteral("O comando foi interrompido a pedido do usuário. Nada foi alterado.");
    if (motivo() == Motivo::Limite)
        return QStringLiteral("A consulta foi interrompida ao passar do tempo limite de %1 segundo(s) "
                              "(TEMPOSQL nas configurações). Nada foi alterado.")
            .arg(m_limite);
    return QStringLiteral("A consulta foi interrompida a pedido do usuário. Nada foi alterado.");
}

ResultadoComando ConsultaSomenteLeitura(db::Connection& c, const QString& comando, ParadaConsulta* parada) {
    ResultadoComando r;
    r.comando = comando;
    if (parada)
        parada->inicia();
    if (sqlite3* h = c.sqliteHandle()) {
        Executa(c, QStringLiteral("PRAGMA query_only = 1"));
        sqlite3_set_authorizer(h, &SomenteLeitura, nullptr);
        if (parada)
            sqlite3_progress_handler(h, 1000, &ParaSqlite, parada);
        const auto solta = [&] {
            sqlite3_progress_handler(h, 0, nullptr, nullptr);
            sqlite3_set_authorizer(h, nullptr, nullptr);
            Executa(c, QStringLiteral("PRAGMA query_only = 0"));
        };
        try {
            ExecutaComParada(c, comando, r, parada);
        } catch (...) {
            solta();
            throw;
        }
        solta();
        return r;
    }
    // An advisory lock taken for the session outlives the rollback: it is let go after the
    // statement, whether it ran or failed.
    const auto solta = [&] {
        if (c.engine() == db::Engine::PostgreSQL && !c.inTransaction())
            Executa(c, QStringLiteral("SELECT pg_advisory_unlock_all()"));
    };
    try {
        db::Transaction tx(c);  // never committed: whatever the statement did is undone
        if (c.engine() == db::Engine::PostgreSQL) {
            Executa(c, QStringLiteral("SET TRANSACTION READ ONLY"));
            // The reading session's limit, for this transaction only.
            if (parada && parada->limiteSegundos() > 0)
                Executa(c, QStringLiteral("SET LOCAL statement_timeout = %1").arg(qint64(parada->limiteSegundos()) * 1000));
            if (parada)
                parada->cancelamento.arm(c);
        }
        ExecutaComParada(c, comando, r, parada);
        if (parada)
            parada->cancelamento.disarm();
    } catch (...) {
        if (parada)
            parada->cancelamento.disarm();
        try {
            solta();
        } catch (...) {
        }
        throw;
    }
    try {
        solta();
    } catch (const db::DbError& e) {
        // The rows were read whole: a session the server ended just after them took its
        // locks with it, and the next statement tells the operator.
        if (!db::sessionEnded(e))
            throw;
    }
    return r;
}

void ExecutaForaDeTransacao(db::Connection& c, const QString& comando) {
    // What runs at once outside a transaction is the backup statement alone: a second
    // statement in its text would write without the password.
    ExecutaUnico(c, comando, nullptr);
}

// ---------------------------------------------------------------------------------------

ExecucaoConfirmada::ExecucaoConfirmada(db::Connection& c, ParadaConsulta* parada)
    : m_c(c), m_parada(parada), m_tx(std::make_unique<db::Transaction>(c)) {
    if (m_parada)
        m_parada->inicia();
}

bool ExecucaoConfirmada::interrompida() const {
    return m_parada && m_parada->motivo() != ParadaConsulta::Motivo::Nenhum;
}

ExecucaoConfirmada::~ExecucaoConfirmada() {
    try {
        m_tx.reset();
    } catch (...) {
    }
}

bool ExecucaoConfirmada::trecho(const QString& sql, bool guardaResultado) {
    ResultadoComando r;
    try {
        db::Transaction ponto(m_c);  // a failure undoes this piece only
        ExecutaTexto(m_c, sql, guardaResultado ? &r : nullptr, m_parada);
        ponto.commit();
    } catch (const db::DbError& e) {
        m_erro = interrompida() ? e.description : MensagemFalhaGravacao(e, gEmpresa, e.description);
        return false;
    }
    m_executou = true;
    if (guardaResultado) {
        r.comando = sql;
        m_resultado = std::move(r);
    }
    return true;
}

bool ExecucaoConfirmada::arquivo(const QString& nome) {
    QString erro;
    const std::optional<QString> texto = LeArquivoComandos(nome, &erro);
    if (!texto) {
        m_erro = erro;
        return false;
    }
    for (const QString& linha : LinhasDoTexto(*texto))
        if (!text::isBlank(linha) && !trecho(linha, false))
            return false;
    return true;
}

bool ExecucaoConfirmada::script(const QString& nome) {
    QString erro;
    const std::optional<QString> texto = LeArquivoComandos(nome, &erro);
    if (!texto) {
        m_erro = erro;
        return false;
    }
    QString lote;
    QString erros;
    const auto envia = [&] {
        if (!lote.trimmed().isEmpty() && !trecho(lote, false))
            erros += m_erro + QStringLiteral("\r\n");
        lote.clear();
    };
    for (const QString& linha : LinhasDoTexto(*texto)) {
        if (linha == QLatin1String("GO") || linha == QLatin1String("GO "))
            envia();
        else
            lote += linha + QStringLiteral("\r\n");
        if (interrompida())
            return false;  // no batch after a stopped one
    }
    envia();  // the last batch needs no "GO" after it
    if (interrompida())
        return false;
    if (erros.trimmed().isEmpty()) {
        m_erro.clear();
        return true;
    }
    while (erros.endsWith(QLatin1String("\r\n")))
        erros.chop(2);
    m_erro = erros;
    return false;
}

bool ExecucaoConfirmada::executa(const QString& comando) {
    m_erro.clear();
    const QString maiusculo = comando.toUpper();
    if (maiusculo.startsWith(QLatin1String("ARQUIVO:")))
        return arquivo(comando.mid(8).trimmed());
    if (maiusculo.startsWith(QLatin1String("SCRIPT:")))
        return script(comando.mid(7).trimmed());
    return trecho(comando, EhConsulta(comando));
}

void ExecucaoConfirmada::confirma() {
    if (m_tx)
        m_tx->commit();
    m_tx.reset();
}

void ExecucaoConfirmada::desfaz() { m_tx.reset(); }

} // namespace ferramentas
