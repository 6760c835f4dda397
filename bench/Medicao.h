#pragma once
// What the run benchmarks share: the generated company's database, a fresh copy of it per
// iteration and the peak resident memory of the process.
#include "platform/db/Connection.h"
#include "support/GeradorImportacao.h"
#include "support/PicoMemoria.h"
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

namespace medicao {

// The program's database with the generated company, in a temporary folder, and the copy
// each iteration works on. `completa` adds to the database before its WAL is checkpointed.
struct BancoGerado {
    using Completa = std::function<void(db::Connection&, const gerador::ImportacaoGerada&)>;
    explicit BancoGerado(int empregados, const Completa& completa = {}) {
        banco = pasta.filePath(QStringLiteral("Tavrino.db"));
        trabalho = pasta.filePath(QStringLiteral("trabalho.db"));
        db::Connection c;
        c.openSqlite(banco);
        g = gerador::GeraImportacao(c, pasta.filePath(QStringLiteral("PONTO.TXT")), empregados);
        if (completa) completa(c, g);
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QTemporaryDir pasta;
    QString banco;     // the program's database before the run
    QString trabalho;  // the copy each iteration works on
    gerador::ImportacaoGerada g;
};

// A fresh copy of `origem` as the working database (its WAL checkpointed before).
inline void Copia(const QString& origem, const QString& destino) {
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(destino + QLatin1String(s));
    if (!QFile::copy(origem, destino)) throw std::runtime_error("copy " + destino.toStdString());
}

using memoria::PicoMB;
using memoria::ZeraPico;

} // namespace medicao
