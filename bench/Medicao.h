#pragma once
// What the run benchmarks share: a fresh copy of the database per iteration and the peak
// resident memory of the process.
#include <QFile>
#include <QString>
#include <fstream>
#include <stdexcept>
#include <string>

namespace medicao {

// A fresh copy of `origem` as the working database (its WAL checkpointed before).
inline void Copia(const QString& origem, const QString& destino) {
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(destino + QLatin1String(s));
    if (!QFile::copy(origem, destino)) throw std::runtime_error("copy " + destino.toStdString());
}

// Peak resident memory since the last reset, in MB.
inline double PicoMB() {
    std::ifstream f("/proc/self/status");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.rfind("VmHWM:", 0) == 0) return std::stod(linha.substr(6)) / 1024.0;
    return 0;
}
inline void ZeraPico() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace medicao
