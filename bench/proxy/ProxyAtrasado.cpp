// The delaying proxy of the PostgreSQL benchmarks in a process of its own, so that forwarding
// and holding the link's bytes takes no CPU from the run it measures. Started by the benchmark
// (atraso::Proxy) with the loopback socket it listens on already bound, the shared counts and
// the server's address:
//
//     tavrino_bench_proxy <listening fd> <counts fd> <host> <port> <delay µs> <cpu or -1>
//
// Every chunk it forwards is held for the delay in each direction before it is passed on. It
// ends with the benchmark (its parent).
#include "ContagensProxy.h"
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <thread>

namespace {

using Relogio = std::chrono::steady_clock;
using atraso::Contagens;

// One direction of a connection: what `de` sends reaches `para` `atraso` later, in order.
// `pedido` is shared by the two directions: set when the client sends, taken when the
// server answers (a round trip).
void Encaminha(int de, int para, std::chrono::microseconds atraso, bool doServidor, std::atomic<bool>& pedido,
               Contagens& contagens) {
    struct Pedaco {
        Relogio::time_point quando;
        std::string dados;
    };
    std::deque<Pedaco> fila;
    bool fim = false;
    char buf[64 * 1024];
    for (;;) {
        const Relogio::time_point agora = Relogio::now();
        while (!fila.empty() && fila.front().quando <= agora) {
            const std::string& d = fila.front().dados;
            for (size_t feito = 0; feito < d.size();) {
                const ssize_t n = send(para, d.data() + feito, d.size() - feito, MSG_NOSIGNAL);
                if (n <= 0) {
                    shutdown(de, SHUT_RDWR);
                    return;
                }
                feito += size_t(n);
            }
            fila.pop_front();
        }
        if (fim && fila.empty()) {
            shutdown(para, SHUT_WR);
            return;
        }
        timespec espera{0, 100'000'000};
        if (!fila.empty()) {
            const auto falta =
                std::chrono::duration_cast<std::chrono::nanoseconds>(fila.front().quando - Relogio::now()).count();
            espera = {time_t(std::max<long long>(falta, 0) / 1'000'000'000),
                      long(std::max<long long>(falta, 0) % 1'000'000'000)};
        }
        pollfd p{de, short(fim ? 0 : POLLIN), 0};
        if (ppoll(&p, 1, &espera, nullptr) <= 0 || fim) continue;
        const ssize_t n = recv(de, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            fim = true;
            continue;
        }
        if (n < 0) continue;
        if (doServidor) {
            contagens.recebidos += n;
            if (pedido.exchange(false)) ++contagens.viagens;
        } else {
            pedido = true;
        }
        fila.push_back({Relogio::now() + atraso, std::string(buf, size_t(n))});
    }
}

int Conecta(const char* host, const char* porta) {
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* r = nullptr;
    int servidor = -1;
    if (getaddrinfo(host, porta, &dica, &r) != 0) return -1;
    for (addrinfo* i = r; i && servidor < 0; i = i->ai_next) {
        servidor = socket(i->ai_family, i->ai_socktype, i->ai_protocol);
        if (servidor >= 0 && connect(servidor, i->ai_addr, i->ai_addrlen) != 0) {
            close(servidor);
            servidor = -1;
        }
    }
    freeaddrinfo(r);
    return servidor;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s <listening fd> <counts fd> <host> <port> <delay us> <cpu|-1>\n", argv[0]);
        return 2;
    }
    // Gone with the benchmark that started it (and at once if it already went).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) return 1;
    const int escuta = std::atoi(argv[1]), memoria = std::atoi(argv[2]);
    const char* host = argv[3];
    const char* porta = argv[4];
    const std::chrono::microseconds atraso(std::atoll(argv[5]));
    const int cpu = std::atoi(argv[6]);
    // The benchmark's other descriptors (its database connections among them) are not held
    // open here: a connection the benchmark closes must end on the server.
    for (int fd = 3; fd < 4096; ++fd)
        if (fd != escuta && fd != memoria) close(fd);
    if (cpu >= 0) {
        cpu_set_t s;
        CPU_ZERO(&s);
        CPU_SET(cpu, &s);
        sched_setaffinity(0, sizeof s, &s);  // the threads it starts keep it
    }
    void* m = mmap(nullptr, sizeof(Contagens), PROT_READ | PROT_WRITE, MAP_SHARED, memoria, 0);
    if (m == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    Contagens& contagens = *static_cast<Contagens*>(m);
    for (;;) {
        const int cliente = accept(escuta, nullptr, nullptr);
        if (cliente < 0) {
            if (errno == EINTR) continue;
            std::perror("accept");
            return 1;
        }
        const int servidor = Conecta(host, porta);
        if (servidor < 0) {
            close(cliente);
            continue;
        }
        const int um = 1;
        setsockopt(cliente, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
        setsockopt(servidor, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
        // The two directions share the round-trip flag; the last to end closes both sockets.
        struct Par {
            int cliente, servidor;
            std::atomic<bool> pedido{false};
            std::atomic<int> vivos{2};
        };
        auto par = std::make_shared<Par>();
        par->cliente = cliente;
        par->servidor = servidor;
        auto fim = [par] {
            if (--par->vivos == 0) {
                close(par->cliente);
                close(par->servidor);
            }
        };
        std::thread([par, fim, atraso, &contagens] {
            Encaminha(par->cliente, par->servidor, atraso, false, par->pedido, contagens);
            fim();
        }).detach();
        std::thread([par, fim, atraso, &contagens] {
            Encaminha(par->servidor, par->cliente, atraso, true, par->pedido, contagens);
            fim();
        }).detach();
    }
}
