#include "LigacaoAtrasada.h"
#include "ComparaExecucao.h"
#include "MesConsole.h"
#include <QByteArray>
#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <stdexcept>
#include <thread>

namespace atraso {

namespace {

using Relogio = std::chrono::steady_clock;

// One direction of a connection: what `de` sends reaches `para` `atraso` later, in order.
// `pedido` is shared by the two directions: set when the client sends, taken when the
// server answers (a round trip).
void Encaminha(int de, int para, std::chrono::microseconds atraso, bool doServidor, std::atomic<bool>& pedido,
               std::atomic<long long>& recebidos, std::atomic<long long>& viagens) {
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
            recebidos += n;
            if (pedido.exchange(false)) ++viagens;
        } else {
            pedido = true;
        }
        fila.push_back({Relogio::now() + atraso, std::string(buf, size_t(n))});
    }
}

} // namespace

Proxy::Proxy(const std::string& host, const std::string& porta, std::chrono::microseconds atraso)
    : m_host(host), m_portaServidor(porta), m_atraso(atraso) {
    m_escuta = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t t = sizeof a;
    if (m_escuta < 0 || bind(m_escuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_escuta, 16) != 0 ||
        getsockname(m_escuta, reinterpret_cast<sockaddr*>(&a), &t) != 0)
        throw std::runtime_error("the delaying proxy could not listen on loopback");
    m_porta = ntohs(a.sin_port);
    std::thread([this] { aceita(); }).detach();
}

void Proxy::aceita() {
    for (;;) {
        const int cliente = accept(m_escuta, nullptr, nullptr);
        if (cliente >= 0) liga(cliente);
    }
}

void Proxy::liga(int cliente) {
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* r = nullptr;
    int servidor = -1;
    if (getaddrinfo(m_host.c_str(), m_portaServidor.c_str(), &dica, &r) == 0) {
        for (addrinfo* i = r; i && servidor < 0; i = i->ai_next) {
            servidor = socket(i->ai_family, i->ai_socktype, i->ai_protocol);
            if (servidor >= 0 && connect(servidor, i->ai_addr, i->ai_addrlen) != 0) {
                close(servidor);
                servidor = -1;
            }
        }
        freeaddrinfo(r);
    }
    if (servidor < 0) {
        close(cliente);
        return;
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
    std::thread([this, par, fim] {
        Encaminha(par->cliente, par->servidor, m_atraso, false, par->pedido, m_recebidos, m_viagens);
        fim();
    }).detach();
    std::thread([this, par, fim] {
        Encaminha(par->servidor, par->cliente, m_atraso, true, par->pedido, m_recebidos, m_viagens);
        fim();
    }).detach();
}

namespace {

// The conninfo of TAVRINO_BENCH_PG_TCP with its host and port replaced by `host` and `porta`
// (when given), or its host and port alone.
struct Endereco {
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
    // Left running (and never destroyed) until the process ends: its threads outlive the runs.
    static Proxy* p = [] {
        const Endereco e = LeEndereco();
        // TAVRINO_BENCH_ATRASO_US: another delay (0: the proxy's own cost alone).
        bool ok = false;
        const int us = qEnvironmentVariableIntValue("TAVRINO_BENCH_ATRASO_US", &ok);
        return new Proxy(e.host, e.porta, std::chrono::microseconds(ok ? us : 2000));
    }();
    return p;
}

bool AbreAtrasada(db::Connection& c, const QString& esquema) {
    Proxy* p = ProxyDoServidor();
    if (!p) return false;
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
