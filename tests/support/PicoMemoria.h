#pragma once
// The process's peak resident memory, from the kernel's high-water mark: what a run's rows
// held at once cost, whatever freed them after.
#include <fstream>
#include <string>

namespace memoria {

// Peak resident memory since the last reset, in MB.
inline double PicoMB() {
    std::ifstream f("/proc/self/status");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.rfind("VmHWM:", 0) == 0) return std::stod(linha.substr(6)) / 1024.0;
    return 0;
}

// Sets the high-water mark back to the resident size now.
inline void ZeraPico() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace memoria
