#include "ComandosSQL.h"
#include "core/Usuarios.h"
#include "platform/db/DbError.h"
#include "platform/text/Text.h"
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <sqlite3.h>
#include <vector>

namespace ferramentas {

namespace {

db::DbError ErroDe(const QSqlError& e) {
    bool ok = false;
    const int numero = e.nativeErrorCode().toInt(&ok);
    QString texto = e.databaseText().trimmed();
    if (texto.isEmpty())
        texto = e.text().trimmed();
    return db::DbError(ok ? numero : 0, texto);
}

sqlite3* HandleSqlite(db::Connection& c) {
    if (c.engine() != db::Engine::SQLite)
        return nullptr;
    const QVariant v = c.database().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

// While a query runs at once on SQLite, nothing but reading is allowed: a write, a pragma
// (query_only turned off), an attachment or a transaction statement is refused when it is
// prepared.
int SomenteLeitura(void*, int acao, const char*, const char*, const char*, const char*) {
    switch (acao) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

void Executa(db::Connection& c, const QString& sql) {
    QSqlQuery q(c.database());
    if (!q.exec(sql))
        throw ErroDe(q.lastError());
}

// One statement through the driver; the rows of the first statement that returns any go into
// `resultado` (when it is given and still empty of fields).
void ExecutaUm(db::Connection& c, const QString& sql, const std::vector<QString>& declarados,
               ResultadoComando* resultado, bool& preenchido) {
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
        switch (c.engine()) {
        case db::Engine::SQLite: {
            const int t = f.metaType().id();
            campo.tipo = TipoPorDeclaracao(size_t(i) < declarados.size() ? declarados[size_t(i)]
                                                                          : QString(),
                                           t == QMetaType::Int || t == QMetaType::LongLong);
            break;
        }
        case db::Engine::PostgreSQL: campo.tipo = TipoPorOid(f.typeID()); break;
        default: campo.tipo = TipoPorCodigoOdbc(f.typeID()); break;
        }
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

// PostgreSQL: the transaction a query at once runs in must still be the read-only one after
// each statement (a COMMIT in the text would leave the rest to run writable).
void ConfereSomenteLeitura(db::Connection& c) {
    QSqlQuery q(c.database());
    if (!q.exec(QStringLiteral("SELECT current_setting('transaction_read_only')")))
        throw ErroDe(q.lastError());
    if (!q.next() || q.value(0).toString() != QLatin1String("on"))
        throw db::DbError(0, QStringLiteral("O comando encerrou a transação de consulta: "
                                            "nada mais foi executado."));
}

} // namespace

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

QStringList DivideComandosPostgres(const QString& texto) {
    QStringList partes;
    QString atual;
    const qsizetype n = texto.size();
    const auto identificador = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = texto[i];
        if (c == u';') {
            if (!atual.trimmed().isEmpty())
                partes << atual;
            atual.clear();
            ++i;
            continue;
        }
        const qsizetype inicio = i;
        if (c == u'-' && i + 1 < n && texto[i + 1] == u'-') {
            while (i < n && texto[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && texto[i + 1] == u'*') {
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
        } else if (c == u'\'' || c == u'"') {
            // E'...' takes backslash escapes; every quote doubles itself.
            const bool escapes = c == u'\'' && i > 0 && (texto[i - 1] == u'E' || texto[i - 1] == u'e') &&
                                 (i < 2 || !identificador(texto[i - 2]));
            ++i;
            while (i < n) {
                if (escapes && texto[i] == u'\\') {
                    i += 2;
                    continue;
                }
                if (texto[i] == c) {
                    if (i + 1 < n && texto[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == u'$' && (i == 0 || !identificador(texto[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && identificador(texto[j]) && !(j == i + 1 && texto[j].isDigit()))
                ++j;
            if (j < n && texto[j] == u'$') {
                const QString marca = texto.mid(i, j - i + 1);
                const qsizetype fim = texto.indexOf(marca, j + 1);
                i = fim < 0 ? n : fim + marca.size();
            } else {
                ++i;
            }
        } else {
            ++i;
        }
        atual += texto.mid(inicio, i - inicio);
    }
    if (!atual.trimmed().isEmpty())
        partes << atual;
    return partes;
}

void ExecutaTexto(db::Connection& c, const QString& texto, ResultadoComando* resultado,
                  bool somenteLeitura) {
    if (text::isBlank(texto) || texto.trimmed().isEmpty())
        return;
    bool preenchido = false;
    if (sqlite3* h = HandleSqlite(c)) {
        // The driver runs only the first statement of a text: each is found on the engine's
        // own handle, prepared where the one before it ended, and run in turn.
        const QByteArray utf8 = texto.toUtf8();
        const char* p = utf8.constData();
        const char* const fim = p + utf8.size();
        while (p < fim) {
            sqlite3_stmt* stmt = nullptr;
            const char* resto = nullptr;
            const int rc = sqlite3_prepare_v2(h, p, int(fim - p), &stmt, &resto);
            if (rc != SQLITE_OK) {
                const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
                sqlite3_finalize(stmt);
                throw db::DbError(rc, msg);
            }
            if (!stmt)
                break;  // only blanks and comments are left
            std::vector<QString> declarados;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                declarados.push_back(QString::fromUtf8(sqlite3_column_decltype(stmt, i)));
            sqlite3_finalize(stmt);
            const QString sql = QString::fromUtf8(p, qsizetype(resto - p));
            p = resto;
            ExecutaUm(c, sql, declarados, resultado, preenchido);
        }
        return;
    }
    if (c.engine() == db::Engine::PostgreSQL && somenteLeitura) {
        for (const QString& sql : DivideComandosPostgres(texto)) {
            ExecutaUm(c, sql, {}, resultado, preenchido);
            ConfereSomenteLeitura(c);
        }
        return;
    }
    ExecutaUm(c, texto, {}, resultado, preenchido);
}

ResultadoComando ConsultaSomenteLeitura(db::Connection& c, const QString& comando) {
    ResultadoComando r;
    r.comando = comando;
    if (sqlite3* h = HandleSqlite(c)) {
        Executa(c, QStringLiteral("PRAGMA query_only = 1"));
        sqlite3_set_authorizer(h, &SomenteLeitura, nullptr);
        try {
            ExecutaTexto(c, comando, &r, true);
        } catch (...) {
            sqlite3_set_authorizer(h, nullptr, nullptr);
            Executa(c, QStringLiteral("PRAGMA query_only = 0"));
            throw;
        }
        sqlite3_set_authorizer(h, nullptr, nullptr);
        Executa(c, QStringLiteral("PRAGMA query_only = 0"));
        return r;
    }
    db::Transaction tx(c);  // never committed: whatever the text did is undone
    if (c.engine() == db::Engine::PostgreSQL)
        Executa(c, QStringLiteral("SET TRANSACTION READ ONLY"));
    ExecutaTexto(c, comando, &r, true);
    return r;
}

void ExecutaForaDeTransacao(db::Connection& c, const QString& comando) {
    // What runs at once without a read-only transaction is the backup statement alone: a
    // second statement in its text would write without the password.
    if (DivideComandosPostgres(comando).size() > 1)
        throw db::DbError(0, QStringLiteral("O comando BACKUP é executado sozinho: o texto tem outros "
                                            "comandos. Nada foi executado."));
    ExecutaTexto(c, comando, nullptr);
}

// ---------------------------------------------------------------------------------------

ExecucaoConfirmada::ExecucaoConfirmada(db::Connection& c)
    : m_c(c), m_tx(std::make_unique<db::Transaction>(c)) {}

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
        ExecutaTexto(m_c, sql, guardaResultado ? &r : nullptr);
        ponto.commit();
    } catch (const db::DbError& e) {
        m_erro = e.description;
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
    }
    envia();  // the last batch needs no "GO" after it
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
