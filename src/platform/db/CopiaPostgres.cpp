#include "CopiaPostgres.h"
#include "DbInternal.h"
#include <QSqlDriver>
#include <libpq-fe.h>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <utility>
#include <vector>

namespace db {

namespace {

// What a writer holds before it sends, whatever the next statement: a few megabytes, so that
// a month's rows never sit in memory twice.
constexpr qsizetype kRetidoMaximo = 8 * 1024 * 1024;

using Resultado = detail::PgResult;

// The session to write on: the connection's, inside its transaction. The Qt driver leaves
// the last result of a statement unread until its next one, which reads it away first; so
// does this.
PGconn* sessao(const Connection& c) {
    if (!c.inTransaction())
        throw DbError(0, QStringLiteral("Gravação em lote recusada: nenhuma transação aberta."));
    PGconn* pg = detail::postgresHandle(c);
    if (!pg)
        throw DbError(0, QStringLiteral("Gravação por COPY indisponível nesta conexão."));
    detail::postgresFree(pg);
    return pg;
}

// Runs a statement with no values; returns its result, checked.
void executa(PGconn* pg, const QByteArray& sql, int* linhas = nullptr) {
    Resultado r(PQexec(pg, sql.constData()));
    const ExecStatusType s = PQresultStatus(r.r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        throw detail::postgresError(pg, r.r);
    if (linhas) {
        const char* n = PQcmdTuples(r.r);
        *linhas = n && *n ? std::atoi(n) : 0;
    }
}

void copiaEm(PGconn* pg, const QString& tabela, const QStringList& colunas, const QByteArray& dados) {
    const QByteArray sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(tabela, colunas.join(u", ")).toUtf8();
    {
        Resultado r(PQexec(pg, sql.constData()));
        if (PQresultStatus(r.r) != PGRES_COPY_IN)
            throw detail::postgresError(pg, r.r);
    }
    // The rows go in pieces: libpq buffers what it is given, and a failing row ends the COPY
    // on the server, which then says why in the result.
    constexpr qsizetype kPedaco = 256 * 1024;
    bool enviado = true;
    for (qsizetype i = 0; i < dados.size() && enviado; i += kPedaco) {
        const int n = int(std::min(kPedaco, dados.size() - i));
        enviado = PQputCopyData(pg, dados.constData() + i, n) == 1;
    }
    if (PQputCopyEnd(pg, enviado ? nullptr : "falha ao enviar as linhas") != 1)
        throw detail::postgresError(pg, nullptr);
    DbError erro(0, {});
    bool falhou = false;
    while (PGresult* x = PQgetResult(pg)) {
        Resultado r(x);
        if (!falhou && PQresultStatus(x) != PGRES_COMMAND_OK) {
            erro = detail::postgresError(pg, x);
            falhou = true;
        }
    }
    if (falhou)
        throw erro;
    if (!enviado)
        throw detail::postgresError(pg, nullptr);
}

// The key's fields of a row in COPY's form: the bytes up to the tab that ends the last of them.
QByteArray chaveDaLinha(const QByteArray& linha, int campos) {
    qsizetype fim = 0;
    for (int k = 0; k < campos; ++k) {
        fim = linha.indexOf('\t', fim);
        if (fim < 0)
            return linha.chopped(linha.endsWith('\n') ? 1 : 0);
        if (k + 1 < campos)
            ++fim;
    }
    return linha.left(fim);
}

} // namespace

detail::PgResult::~PgResult() { PQclear(r); }

PGconn* detail::postgresHandle(const Connection& c) {
    if (c.engine() != Engine::PostgreSQL || !c.isOpen())
        return nullptr;
    const QVariant v = c.database().driver()->handle();
    // The driver names the type by its typedef or by the struct behind it.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

namespace {

// The sessions with rows on their way to a reader. Few at a time (one per session, and a
// workstation has one or two sessions), so a short list; the count lets every statement of
// a connection with none pass without a lock.
std::mutex gAdiantadasMutex;
std::vector<std::pair<PGconn*, detail::ReadAhead*>> gAdiantadas;
std::atomic<int> gQuantasAdiantadas{0};

} // namespace

void detail::holdReadAhead(PGconn* pg, ReadAhead* r) {
    const std::lock_guard<std::mutex> trava(gAdiantadasMutex);
    gAdiantadas.emplace_back(pg, r);
    ++gQuantasAdiantadas;
}

void detail::collectReadAhead(PGconn* pg) {
    if (!pg || gQuantasAdiantadas.load() == 0)
        return;
    ReadAhead* r = nullptr;
    {
        const std::lock_guard<std::mutex> trava(gAdiantadasMutex);
        const auto i = std::find_if(gAdiantadas.begin(), gAdiantadas.end(), [pg](const auto& x) { return x.first == pg; });
        if (i == gAdiantadas.end())
            return;
        r = i->second;
        gAdiantadas.erase(i);
        --gQuantasAdiantadas;
    }
    r->collect();
}

void detail::collectReadAhead(const Connection& c) {
    if (gQuantasAdiantadas.load() == 0 || c.engine() != Engine::PostgreSQL)
        return;
    collectReadAhead(postgresHandle(c));
}

void detail::postgresFree(PGconn* pg) {
    collectReadAhead(pg);
    if (PQtransactionStatus(pg) != PQTRANS_ACTIVE)
        return;
    bool linhas = false;
    while (PGresult* r = PQgetResult(pg)) {
        linhas = linhas || PQresultStatus(r) == PGRES_SINGLE_TUPLE;
        PQclear(r);
    }
    // Rows of a selection still being read would be lost without a word.
    if (linhas)
        throw DbError(0, QStringLiteral("Gravação por COPY recusada: uma seleção ainda estava sendo lida "
                                        "nesta conexão."));
}

// As the Qt driver gives it: the text, with the SQLSTATE after it.
DbError detail::postgresError(PGconn* pg, const PGresult* r) {
    QString texto = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg)).trimmed();
    if (texto.isEmpty())
        texto = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
    const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString sqlState = estado ? QString::fromLatin1(estado) : QString();
    if (!sqlState.isEmpty() && !texto.contains(sqlState))
        texto += QStringLiteral(" [%1]").arg(sqlState);
    return refusalError(0, texto, sqlState);
}

void LinhasCopia::separa() {
    if (!m_primeiroCampo)
        m_dados.append('\t');
    m_primeiroCampo = false;
}

void LinhasCopia::texto(QStringView v) {
    separa();
    qsizetype k = 0;
    // Most texts are plain ASCII: their bytes go as they are.
    for (; k < v.size(); ++k) {
        const char16_t ch = v[k].unicode();
        if (ch >= 0x80 || ch == u'\\' || ch == u'\t' || ch == u'\n' || ch == u'\r')
            break;
        m_dados.append(char(ch));
    }
    if (k < v.size())
        utf8Escapado(v.mid(k).toUtf8());
}

void LinhasCopia::utf8(QByteArrayView v) {
    separa();
    utf8Escapado(v);
}

void LinhasCopia::utf8Escapado(QByteArrayView v) {
    for (const char ch : v) {
        switch (ch) {
        case '\\': m_dados.append("\\\\", 2); break;
        case '\t': m_dados.append("\\t", 2); break;
        case '\n': m_dados.append("\\n", 2); break;
        case '\r': m_dados.append("\\r", 2); break;
        default: m_dados.append(ch);
        }
    }
}

void LinhasCopia::inteiro(qint64 v) {
    separa();
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    m_dados.append(b, r.ptr - b);
}

void LinhasCopia::centesimos(qint64 v) {
    separa();
    const bool negativo = v < 0;
    const quint64 a = negativo ? 0 - quint64(v) : quint64(v);
    char b[32];
    auto r = std::to_chars(b, b + sizeof b, a / 100);
    char* p = r.ptr;
    *p++ = '.';
    *p++ = char('0' + a % 100 / 10);
    *p++ = char('0' + a % 10);
    if (negativo)
        m_dados.append('-');
    m_dados.append(b, p - b);
}

void LinhasCopia::nulo() {
    separa();
    m_dados.append("\\N", 2);
}

void LinhasCopia::fimLinha() {
    m_dados.append('\n');
    m_primeiroCampo = true;
    ++m_linhas;
}

void LinhasCopia::incorpora(const LinhasCopia& outras) {
    m_dados.append(outras.m_dados);
    m_linhas += outras.m_linhas;
}

void LinhasCopia::limpa() {
    m_dados.resize(0);
    m_primeiroCampo = true;
    m_linhas = 0;
}

bool CopiaDisponivel(const Connection& c) { return detail::postgresHandle(c) != nullptr; }

void Copia(Connection& c, const QString& tabela, const QStringList& colunas, const LinhasCopia& linhas) {
    PGconn* pg = sessao(c);
    c.sendHeldWrites();
    if (linhas.vazia())
        return;
    copiaEm(pg, tabela, colunas, linhas.dados());
}

namespace {

// The rows in a temporary table of `colunas` with the table's own column types, so that the
// values are read as a statement on each row would read them; returns its name. One table
// serves every send of the transaction for the same table and columns, emptied before each:
// a table created per send keeps its locks to the commit, and a run of many sends would fill
// the server's lock table, which every database on it shares. The table is looked up rather
// than remembered, as a rollback to a savepoint may have taken it away.
QString temporariaCom(PGconn* pg, const QString& tabela, const QStringList& colunas, const LinhasCopia& linhas) {
    const QString lista = colunas.join(u", ");
    const QString temporaria =
        QStringLiteral("tavrino_copia_%1")
            .arg(qHash(tabela.toLower() + QLatin1Char('|') + lista.toLower(), 0), 16, 16, QLatin1Char('0'));
    bool existe = false;
    {
        const QByteArray sql = QStringLiteral("SELECT to_regclass('pg_temp.%1') IS NOT NULL").arg(temporaria).toUtf8();
        Resultado r(PQexec(pg, sql.constData()));
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK)
            throw detail::postgresError(pg, r.r);
        existe = PQntuples(r.r) == 1 && qstrcmp(PQgetvalue(r.r, 0, 0), "t") == 0;
    }
    if (existe)
        executa(pg, QStringLiteral("TRUNCATE %1").arg(temporaria).toUtf8());
    else
        executa(pg, QStringLiteral("CREATE TEMP TABLE %1 ON COMMIT DROP AS SELECT %2 FROM %3 WITH NO DATA")
                        .arg(temporaria, lista, tabela)
                        .toUtf8());
    copiaEm(pg, temporaria, colunas, linhas.dados());
    return temporaria;
}

} // namespace

int AtualizaPorCopia(Connection& c, const QString& tabela, const QStringList& chave,
                     const QStringList& colunas, const LinhasCopia& linhas, QStringList* semLinha) {
    PGconn* pg = sessao(c);
    c.sendHeldWrites();
    if (linhas.vazia() || colunas.isEmpty())
        return 0;
    const QString temporaria = temporariaCom(pg, tabela, chave + colunas, linhas);
    // Columns named through the temporary table's own name: an alias could be the table's.
    QStringList sets, onde;
    for (const QString& col : colunas)
        sets << QStringLiteral("%1 = %2.%1").arg(col, temporaria);
    for (const QString& k : chave)
        onde << QStringLiteral("%1.%3 = %2.%3").arg(tabela, temporaria, k);
    int n = 0;
    executa(pg, QStringLiteral("UPDATE %1 SET %2 FROM %3 WHERE %4")
                    .arg(tabela, sets.join(u", "), temporaria, onde.join(u" AND "))
                    .toUtf8(),
            &n);
    if (n < linhas.quantidade() && semLinha) {
        QStringList junta, campos;
        for (const QString& k : chave) {
            junta << QStringLiteral("%1.%3 = %2.%3").arg(tabela, temporaria, k);
            campos << temporaria + QLatin1Char('.') + k;
        }
        const QByteArray sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE NOT EXISTS (SELECT 1 FROM %3 WHERE %4) LIMIT 1")
                .arg(campos.join(u", "), temporaria, tabela, junta.join(u" AND "))
                .toUtf8();
        Resultado r(PQexec(pg, sql.constData()));
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK)
            throw detail::postgresError(pg, r.r);
        semLinha->clear();
        if (PQntuples(r.r) > 0)
            for (int k = 0; k < PQnfields(r.r); ++k)
                *semLinha << QString::fromUtf8(PQgetvalue(r.r, 0, k));
    }
    return n;
}

int ApagaPorCopia(Connection& c, const QString& tabela, const QStringList& chave, const LinhasCopia& linhas) {
    PGconn* pg = sessao(c);
    c.sendHeldWrites();
    if (linhas.vazia())
        return 0;
    const QString temporaria = temporariaCom(pg, tabela, chave, linhas);
    QStringList onde;
    for (const QString& k : chave)
        onde << QStringLiteral("%1.%3 = %2.%3").arg(tabela, temporaria, k);
    int n = 0;
    executa(pg, QStringLiteral("DELETE FROM %1 USING %2 WHERE %3").arg(tabela, temporaria, onde.join(u" AND ")).toUtf8(),
            &n);
    return n;
}

CopiaRetida::CopiaRetida(Connection& c, const QString& tabela, const QStringList& chave,
                         const QStringList& colunas, Modo modo, SemLinha semLinha)
    : m_c(c), m_tabela(tabela), m_chave(chave), m_colunas(colunas), m_modo(modo),
      m_semLinha(std::move(semLinha)) {}

std::shared_ptr<CopiaRetida> CopiaRetida::cria(Connection& c, const QString& tabela,
                                               const QStringList& chave, const QStringList& colunas,
                                               Modo modo, SemLinha semLinha) {
    std::shared_ptr<CopiaRetida> w(new CopiaRetida(c, tabela, chave, colunas, modo, std::move(semLinha)));
    c.holdWrite(w);
    return w;
}

bool CopiaRetida::guarda(const QString& tabela, const QByteArray& chave) const {
    return !m_linhas.vazia() && m_chaves.contains(chave)
           && m_tabela.compare(tabela, Qt::CaseInsensitive) == 0;
}

void CopiaRetida::acrescenta(LinhasCopia& linha) {
    // Rows held outside a transaction would be sent by whatever statement came next.
    if (!m_c.inTransaction()) {
        linha.limpa();
        throw DbError(0, QStringLiteral("Gravação em lote recusada: nenhuma transação aberta."));
    }
    const QByteArray chave = chaveDaLinha(linha.dados(), int(m_chave.size()));
    // A row reaches the table after those given before it: a writer created later that holds
    // the same key would otherwise send its row first.
    bool antes = m_modo == Modo::Atualiza && m_chaves.contains(chave);
    if (!antes) {
        const auto& retidas = m_c.heldWrites();
        bool depois = false;
        for (const auto& w : retidas) {
            if (w.get() == this) {
                depois = true;
                continue;
            }
            if (!depois)
                continue;
            const auto* outra = dynamic_cast<const CopiaRetida*>(w.get());
            if (outra && outra->guarda(m_tabela, chave)) {
                antes = true;
                break;
            }
        }
    }
    if (antes)
        m_c.sendHeldWrites();
    m_linhas.incorpora(linha);
    m_chaves.insert(chave);
    linha.limpa();
    if (m_linhas.dados().size() >= kRetidoMaximo)
        m_c.sendHeldWrites();
}

void CopiaRetida::send() {
    if (m_linhas.vazia())
        return;
    // Taken first: a failure leaves nothing to send again.
    LinhasCopia linhas;
    std::swap(linhas, m_linhas);
    m_chaves.clear();
    if (m_modo == Modo::Insere) {
        Copia(m_c, m_tabela, m_chave + m_colunas, linhas);
        return;
    }
    QStringList semLinha;
    const int n = AtualizaPorCopia(m_c, m_tabela, m_chave, m_colunas, linhas, &semLinha);
    if (n < linhas.quantidade()) {
        if (m_semLinha)
            throw ConcurrencyError(m_semLinha(semLinha));
        throw ConcurrencyError(QStringLiteral("Uma linha de %1 não existe mais no banco de dados.").arg(m_tabela));
    }
}

void CopiaRetida::drop() {
    m_linhas.limpa();
    m_chaves.clear();
}

} // namespace db
