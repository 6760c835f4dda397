#pragma once
// The PostgreSQL server of the benchmarks: a throwaway cluster of their own (initdb in a
// temporary folder, reached only through a unix socket there, fsync off so that the figures
// are the program's and the server's work rather than the disk's), stopped and removed when
// the process ends; or the server that TAVRINO_BENCH_PG names (a conninfo). Databases are
// made from templates, so that each iteration starts from a fresh copy as the SQLite runs
// start from a fresh copy of the file. With TAVRINO_BENCH_PG_PASTA (a folder that outlives
// the process, on a server thrown away after: scripts/bench) the templates stay, and the next
// process reuses them with the files kept in that folder.
#include "platform/db/Connection.h"
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

struct pg_conn;

namespace medicao {

class ServidorPostgres {
public:
    // The one server of the process, started on first use.
    static ServidorPostgres& instancia();
    ~ServidorPostgres();

    bool pronto() const { return m_pronto; }
    const QString& erro() const { return m_erro; }

    // A conninfo for database `banco` of the server.
    QString conninfo(const QString& banco) const;
    QString conninfoModelo(const QString& modelo) const;
    QString nomeModelo(const QString& modelo) const;
    // Creates database `modelo` once and fills it through `preenche`; false when a process
    // before made it and it stays (the files it made are in pasta()).
    bool criaModelo(const QString& modelo, const std::function<void(db::Connection&)>& preenche);
    // Where the files the templates need lie.
    QString pasta() const;
    // `destino` made afresh as a copy of `modelo`.
    void copia(const QString& modelo, const QString& destino);
    // The databases this process made go at the end.
    void apaga(const QString& banco);

private:
    ServidorPostgres();
    void executaManutencao(const std::string& sql);
    void sobe();
    void para();
    std::unique_ptr<QTemporaryDir> m_pasta;  // the own cluster's folder, when one was started
    QString m_pgbin;
    QString m_base;       // the conninfo without the database
    QString m_prefixo;    // of the databases this process makes
    QString m_mantidos;   // TAVRINO_BENCH_PG_PASTA
    std::unique_ptr<QTemporaryDir> m_arquivos;
    QStringList m_bancos;
    bool m_pronto = false;
    bool m_root = false;
    QString m_erro;
};

// Runs `copia` (a COPY ... FROM STDIN) on `pg` and sends `tamanho` bytes of `linhas` (COPY's
// text format) in pieces; throws with the server's message.
void EnviaCopia(pg_conn* pg, const std::string& copia, const char* linhas, size_t tamanho);

// The tables of `c`'s schema vacuumed and analysed, then a checkpoint: the generation's writes
// settled before anything is timed, so that neither the server's own vacuum of the fresh rows
// nor a checkpoint their WAL calls for lands in one contender's runs and not in its rival's.
// The checkpoint needs a superuser (the throwaway cluster's); without one it is left out.
void Assenta(db::Connection& c);

// libpq on its own, for the bare loops: a session, statements that must succeed, COPY.
class SessaoPostgres {
public:
    explicit SessaoPostgres(const QString& conninfo);
    ~SessaoPostgres();
    SessaoPostgres(const SessaoPostgres&) = delete;
    SessaoPostgres& operator=(const SessaoPostgres&) = delete;
    // Runs a statement (values as texts, "$n"); returns the bytes of every value read plus the
    // rows changed, for the optimiser and the counters.
    long long executa(const std::string& sql, const std::vector<std::string>& valores = {});
    // COPY ... FROM STDIN of `linhas` (COPY's text format).
    void copiaPara(const std::string& tabela, const std::string& colunas, const QByteArray& linhas);
    // COPY (selection) TO STDOUT: the rows in COPY's text format.
    QByteArray copiaDe(const std::string& selecao);
    pg_conn* pg() const { return m_pg; }

private:
    pg_conn* m_pg = nullptr;
};

} // namespace medicao
