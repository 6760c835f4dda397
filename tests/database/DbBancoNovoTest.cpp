// A fresh database's creation cut short by a killed program, and two workstations starting
// on one new database. The creation runs in a child process of the test, on a connection of
// its own, and is killed at chosen moments.
#include "support/TestDb.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include <QElapsedTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs `corpo` in a child process on its own connection to the test's database. The child
// ends with status 0 when `corpo` returns true, 1 otherwise, or killed. The parent's
// connection is closed across the fork: a child must not inherit an open SQLite file.
pid_t filho(db::Connection& c, const testdb::FreshDb& fresh,
            const std::function<bool(db::Connection&)>& corpo) {
    c.close();
    const pid_t pid = fork();
    if (pid == 0) {
        bool ok = false;
        try {
            db::Connection proprio;
            fresh.openAnother(proprio);
            ok = corpo(proprio);
        } catch (...) {
        }
        _exit(ok ? 0 : 1);
    }
    fresh.openAnother(c);
    return pid;
}

int espera(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

int tabelasDoModelo(db::Connection& c) {
    int n = 0;
    for (const modelo::Tabela& t : modelo::tabelas())
        n += c.tableExists(t.nome) ? 1 : 0;
    return n;
}

// Every table and column of the data model, every probe passing, the code tables filled once.
void esperaCompleto(db::Connection& c) {
    for (const modelo::Tabela& t : modelo::tabelas()) {
        ASSERT_TRUE(c.tableExists(t.nome)) << t.nome.toStdString();
        for (const modelo::Coluna& col : t.colunas)
            ASSERT_TRUE(c.columnExists(t.nome, col.nome)) << (t.nome + "." + col.nome).toStdString();
    }
    for (int k = 1; k <= kUltimoPasso; ++k)
        EXPECT_NO_THROW(c.scalar(SondaPasso(dialetoDe(c.engine()), k))) << k;
    EXPECT_EQ(c.scalar("SELECT count(*) FROM dnvParteCorpoAtingida").toInt(), 45);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM dnvCodificacaoAcidenteTrabalho").toInt(), 22);
}

} // namespace

// A creation killed at one moment, with "BCODADOS" SQL or another; each case a test of its
// own, so that each runs in a process of its own and in parallel with the others (a whole
// creation per case is slow under the sanitizers).
struct Interrupcao {
    const char* nome;
    int rotulo;    // killed by itself when the wait window would show this step (1-based)
    int esperaMs;  // or killed by the test after this long (-1: not)
    bool sql;
};

// The case's name, which the test list shows for its number.
void PrintTo(const Interrupcao& i, std::ostream* os) { *os << i.nome; }

class DbBancoNovoInterrompido : public ::testing::TestWithParam<Interrupcao> {};

TEST_P(DbBancoNovoInterrompido, CriacaoInterrompidaVoltaCompletaNaProximaPartida) {
    const Interrupcao& m = GetParam();
    const int total = int(modelo::tabelas().size());
    db::Connection c;
    testdb::FreshDb fresh(c);
    const pid_t pid = filho(c, fresh, [&](db::Connection& proprio) {
        int rotulos = 0;
        PreparaBanco(
            proprio,
            [&](const QString&) {
                if (++rotulos == m.rotulo)
                    raise(SIGKILL);
            },
            m.sql);
        return true;
    });
    if (m.esperaMs >= 0) {
        usleep(useconds_t(m.esperaMs) * 1000);
        kill(pid, SIGKILL);
    }
    const int status = espera(pid);
    if (m.esperaMs < 0)
        ASSERT_TRUE(WIFSIGNALED(status));
    // Nothing of a creation cut short is left; one that finished is whole.
    const int achadas = tabelasDoModelo(c);
    EXPECT_TRUE(achadas == 0 || achadas == total) << achadas;

    const ResultadoVerificacao r = PreparaBanco(c, {}, m.sql);
    EXPECT_EQ(r.bancoCriado, achadas == 0);
    esperaCompleto(c);
}

// The Db prefix keeps the cases among the database tests that also run on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(
    DbMomentos, DbBancoNovoInterrompido,
    ::testing::ValuesIn(std::vector<Interrupcao>{
        {"TabelasBaseCriadasAntesDoPrimeiroPasso", 1, -1, false},
        {"NoMeioDosPassos", 10, -1, false},
        {"AntesDoUltimoPasso", kUltimoPasso, -1, false},
        {"LogoAoComecar", 0, 0, false},
        {"DuranteAsTabelasBase", 0, 15, false},
        {"MaisTarde", 0, 80, false},
        {"TabelasBaseCriadasAntesDoPrimeiroPassoSql", 1, -1, true},
        {"NoMeioDosPassosSql", 10, -1, true},
        {"AntesDoUltimoPassoSql", kUltimoPasso, -1, true},
        {"LogoAoComecarSql", 0, 0, true},
        {"DuranteAsTabelasBaseSql", 0, 15, true},
        {"MaisTardeSql", 0, 80, true},
    }));

TEST(DbBancoNovo, SegundaEstacaoEsperaACriacaoDaPrimeira) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    int sinal[2];
    ASSERT_EQ(pipe(sinal), 0);
    constexpr int kPausaMs = 400;
    const pid_t pid = filho(c, fresh, [&](db::Connection& proprio) {
        int rotulos = 0;
        const ResultadoVerificacao r = PreparaBanco(
            proprio,
            [&](const QString&) {
                // Mid-creation: the other workstation starts now, and this one takes its time.
                if (++rotulos == 6) {
                    (void)!write(sinal[1], "x", 1);
                    usleep(kPausaMs * 1000);
                }
            },
            false);
        return r.bancoCriado;
    });
    char x = 0;
    ASSERT_EQ(read(sinal[0], &x, 1), 1);
    close(sinal[0]);
    close(sinal[1]);

    QElapsedTimer relogio;
    relogio.start();
    const ResultadoVerificacao r = PreparaBanco(c, {}, false);
    EXPECT_GE(relogio.elapsed(), kPausaMs / 2) << "did not wait for the first creation";
    EXPECT_FALSE(r.bancoCriado);
    const int status = espera(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first workstation did not create the database";
    esperaCompleto(c);
}
