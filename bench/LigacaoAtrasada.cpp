/*
 * Starts the delaying proxy as a child process and runs benchmark bodies on a connection that
 * passes through it. The constructor binds the listening socket and creates the shared counts,
 * then hands both to the child as inherited descriptors, so the port is known before the child
 * runs. AbreAtrasada connects to that port with the other conninfo options, and Mede reports how
 * far the counts moved during a run. Both take the same proxy from ProxyDoServidor, which gives
 * null without the variable, so Mede may be called only after AbreAtrasada has returned true.
 */
#include "LigacaoAtrasada.h"
#include "ComparaExecucao.h"
#include "MesConsole.h"
#include <QByteArray>
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace atraso {

namespace {

// The proxy's program, beside the benchmark's.
std::string Programa() {
    char caminho[4096];
    // readlink writes no terminating zero, so the string below takes its length from n.
    const ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n <= 0) throw std::runtime_error("the benchmark's own path is unknown");
    std::string s(caminho, size_t(n));
    // The slash that rfind finds is kept: /a/b/bench gives /a/b/ followed by the proxy's name.
    return s.substr(0, s.rfind('/') + 1) + "tavrino_bench_proxy";
}

} // namespace

Proxy::Proxy(const std::string& host, const std::string& porta, std::chrono::microseconds atraso) {
    const int escuta = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one; getsockname then writes the choice back into `a`.
    a.sin_port = 0;
    socklen_t t = sizeof a;
    if (escuta < 0 || bind(escuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(escuta, 16) != 0 ||
        getsockname(escuta, reinterpret_cast<sockaddr*>(&a), &t) != 0)
        throw std::runtime_error("the delaying proxy could not listen on loopback");
    m_porta = ntohs(a.sin_port);
    // The counts in memory the two processes share.
    const int memoria = memfd_create("tavrino-proxy", 0);
    // A new memfd has size zero; without ftruncate, touching the mapping would raise SIGBUS.
    if (memoria < 0 || ftruncate(memoria, sizeof(Contagens)) != 0)
        throw std::runtime_error("the delaying proxy's counts could not be shared");
    void* m = mmap(nullptr, sizeof(Contagens), PROT_READ | PROT_WRITE, MAP_SHARED, memoria, 0);
    if (m == MAP_FAILED) throw std::runtime_error("the delaying proxy's counts could not be shared");
    // Constructed before the child starts, so this cannot wipe anything the child has counted.
    m_contagens = new (m) Contagens;
    // Apart: the proxy on the last core the process may use, this thread (the runs') on the others.
    cpu_set_t permitidos;
    CPU_ZERO(&permitidos);
    if (sched_getaffinity(0, sizeof permitidos, &permitidos) == 0 && CPU_COUNT(&permitidos) >= 2) {
        for (int c = CPU_SETSIZE - 1; c >= 0 && m_cpu < 0; --c)
            if (CPU_ISSET(c, &permitidos)) m_cpu = c;
        // With cores 0 to 3 allowed, m_cpu is 3 and this thread keeps 0 to 2. The child inherits
        // the narrowed mask, so its core number is passed as the last argument.
        CPU_CLR(m_cpu, &permitidos);
        sched_setaffinity(0, sizeof permitidos, &permitidos);
    }
    const std::string programa = Programa();
    std::vector<std::string> args = {programa, std::to_string(escuta), std::to_string(memoria), host, porta,
                                     std::to_string(atraso.count()), std::to_string(m_cpu)};
    std::vector<char*> argv;
    // argv points into the strings of `args`, which must stay unchanged until posix_spawn returns.
    for (std::string& x : args) argv.push_back(x.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The two descriptors are inherited (neither is close-on-exec).
    if (const int erro = posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ); erro != 0)
        throw std::runtime_error("the delaying proxy " + programa + " could not start: " + std::strerror(erro));
    // Only this process's copies are closed: the child has its own, and the mapping outlives its
    // descriptor.
    close(escuta);
    close(memoria);
}

namespace {

// The conninfo of TAVRINO_BENCH_PG_TCP with its host and port replaced by `host` and `porta`
// (when given), or its host and port alone.
struct Endereco {
    // `resto` takes each remaining option with a leading space, such as " dbname='x'", so that it
    // can follow the port directly.
    std::string host = "127.0.0.1", porta = "5432", resto;
};

Endereco LeEndereco() {
    Endereco e;
    const QByteArray dado = qgetenv("TAVRINO_BENCH_PG_TCP");
    if (dado.isEmpty()) return e;
    char* erro = nullptr;
    PQconninfoOption* opcoes = PQconninfoParse(dado.constData(), &erro);
    if (!opcoes) {
        const std::string m = erro ? erro : "?";
        PQfreemem(erro);
        throw std::runtime_error("TAVRINO_BENCH_PG_TCP: " + m);
    }
    for (PQconninfoOption* o = opcoes; o->keyword; ++o) {
        // libpq lists every option it knows; those without a value have a null val.
        if (!o->val) continue;
        const std::string k = o->keyword, v = o->val;
        if (k == "host" || k == "hostaddr") e.host = v;
        else if (k == "port") e.porta = v;
        else e.resto += " " + k + "='" + v + "'";
    }
    PQconninfoFree(opcoes);
    return e;
}

} // namespace

Proxy* ProxyDoServidor() {
    if (qgetenv("TAVRINO_BENCH_PG_TCP").isEmpty()) return nullptr;
    // Left running (and never destroyed) until the process ends: its process outlives the runs.
    static Proxy* p = [] {
        const Endereco e = LeEndereco();
        // TAVRINO_BENCH_ATRASO_US: another delay (0: the proxy's own cost alone).
        bool ok = false;
        // Unset or not a number leaves `ok` false and gives 2000; "500" gives 500.
        const int us = qEnvironmentVariableIntValue("TAVRINO_BENCH_ATRASO_US", &ok);
        return new Proxy(e.host, e.porta, std::chrono::microseconds(ok ? us : 2000));
    }();
    return p;
}

bool AbreAtrasada(db::Connection& c, const QString& esquema) {
    Proxy* p = ProxyDoServidor();
    if (!p) return false;
    // Only `resto` is used here: the proxy already holds the server's host and port.
    const Endereco e = LeEndereco();
    c.openConnectionString(QString::fromStdString("host=127.0.0.1 port=" + std::to_string(p->porta()) + e.resto));
    c.setSearchPath(esquema);
    mesconsole::AbreAuditoria(c);
    return true;
}

void Mede(benchmark::State& state, db::Connection& c, const std::function<void(db::Connection&)>& roda,
          const std::function<void()>& prepara) {
    Proxy* p = ProxyDoServidor();
    long long recebidos = 0, viagens = 0;
    compara::Mede(
        state,
        [&] {
            // The counts grow for as long as the proxy lives, so one run is the difference of two
            // readings. Each run overwrites the last one's result.
            const long long r0 = p->recebidos(), v0 = p->viagens();
            roda(c);
            recebidos = p->recebidos() - r0;
            viagens = p->viagens() - v0;
        },
        prepara);
    state.counters["recebidos_MB"] = double(recebidos) / 1e6;
    state.counters["viagens"] = double(viagens);
}

} // namespace atraso
