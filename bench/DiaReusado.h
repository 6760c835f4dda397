#pragma once
// The console's bare loops read the day rows as the run's statement returns them, row by row,
// into one employee's worth of rows kept from one employee to the next: every column is read
// in its stored type (texts as their bytes, numbers as doubles), the figures go into the
// slots the report body reads, and of the texts only those the body prints, a flag or weekday
// kept as it is when the next row holds the same. Nothing is built for the columns the body
// does not use, and no row is made per day: the buffer grows to the longest month once.
#include "core/Apontamento.h"
#include "reports/ContextoConsole.h"
#include <sqlite3.h>
#include <QStringList>
#include <string_view>
#include <vector>

struct pg_result;
namespace libpq {
class Cursor;
}

namespace diareusado {

class Leitura {
public:
    // The columns of `st` (the run's selection of day rows), the texts the body reads among
    // them.
    Leitura(sqlite3_stmt* st, const std::vector<apontamento::Coluna>& textos);
    // The same for the columns of the server's selection (a cursor on its first batch).
    Leitura(const libpq::Cursor& c, const std::vector<apontamento::Coluna>& textos);

    // The row `st` stands on into `a` (the key, the figures, the chosen texts); the bytes
    // read besides.
    long long le(sqlite3_stmt* st, Apontamento& a) const;
    // The same from the row the cursor stands on, its values as the server's texts.
    long long le(const libpq::Cursor& c, Apontamento& a) const;

    int colunaEmpregado() const { return m_empregado; }

private:
    void lugares(const QStringList& nomes, const std::vector<apontamento::Coluna>& textos);
    template <class Linha>
    long long leLinha(const Linha& linha, Apontamento& a) const;
    // The columns by what is made of them, each kind walked in a loop of its own with no
    // choice per value: the texts put in place (TextoCurto, QString; `aparado` with their
    // trailing blanks cut), the integers, the figures (minutes or hundredths), and the texts
    // the body does not read, of which only the length is asked.
    struct Lugar {
        int indice;
        std::ptrdiff_t deslocamento;  // of the member in the row
        bool aparado = false;
    };
    std::vector<Lugar> m_curtos, m_textos, m_inteiros, m_minutos, m_centesimos, m_ignorados;
    int m_empresa = -1, m_empregado = -1, m_data = -1;
};

// Row `i` of the server's result of the run's selection of employees, its columns found by
// name, kept as the run keeps them (on SQLite: compara::LeitorEmpregados).
EmpregadoConsole Empregado(const pg_result* r, int i);

// One employee's rows, kept from one employee to the next.
class Buffer {
public:
    // The rows kept in `linhas` (the caller's), or in the buffer's own.
    Buffer() : m_linhas(m_proprias) {}
    explicit Buffer(std::vector<Apontamento>& linhas) : m_linhas(linhas) {}
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    // The next row to fill: the one after the last filled, made only when the buffer grows.
    Apontamento& proxima() {
        if (m_usadas == m_linhas.size()) m_linhas.emplace_back();
        Apontamento& a = m_linhas[m_usadas++];
        a.HorasExtrasQtd = {};
        a.HorasExtrasEve = {};
        return a;
    }
    void recomeca() { m_usadas = 0; }
    // The caller's vector cut to the rows filled (grown back by the next longer employee).
    void fecha() { m_linhas.resize(m_usadas); }
    std::span<Apontamento> dias() { return {m_linhas.data(), m_usadas}; }
    size_t tamanho() const { return m_usadas; }

private:
    std::vector<Apontamento> m_proprias;
    std::vector<Apontamento>& m_linhas;
    size_t m_usadas = 0;
};

// The run's selection of day rows, one employee at a time, as the run makes it: one for the
// period walked in employee order, or (outside PostgreSQL) one an employee, his code bound to
// its last placeholder and the statement run again for each.
class Fluxo {
public:
    // `st` bound but for the employee, not yet stepped.
    Fluxo(sqlite3_stmt* st, const Leitura& leitura)
        : m_st(st), m_leitura(leitura),
          m_porEmpregado(std::string_view(sqlite3_sql(st)).find("CodigoEmpregado = ?") != std::string_view::npos) {
        if (!m_porEmpregado) avanca();
    }
    // The rows of `empregado` (the next in code order) into `b`, started afresh; the bytes
    // read besides.
    long long empregado(int codigo, Buffer& b) {
        b.recomeca();
        long long lido = 0;
        if (m_porEmpregado) {
            sqlite3_bind_int64(m_st, sqlite3_bind_parameter_count(m_st), codigo);
            while (sqlite3_step(m_st) == SQLITE_ROW) lido += m_leitura.le(m_st, b.proxima());
            sqlite3_reset(m_st);
            return lido;
        }
        while (m_temLinha && m_codigo < codigo) avanca();
        while (m_temLinha && m_codigo == codigo) {
            lido += m_leitura.le(m_st, b.proxima());
            avanca();
        }
        return lido;
    }

private:
    // The next row, its employee's code read once for both tests.
    void avanca() {
        m_temLinha = sqlite3_step(m_st) == SQLITE_ROW;
        if (m_temLinha) m_codigo = sqlite3_column_int(m_st, m_leitura.colunaEmpregado());
    }
    sqlite3_stmt* m_st;
    const Leitura& m_leitura;
    bool m_porEmpregado;
    bool m_temLinha = false;
    int m_codigo = 0;
};

// The run's one selection of every employee's bank balance (the company, the period's first
// and last days, the run's first and last codes bound), walked in code order beside the day
// rows: an employee's balance, 0 when he has none.
class SaldosBanco {
public:
    // `st` bound with the run's values, not yet stepped.
    explicit SaldosBanco(sqlite3_stmt* st) : m_st(st) { m_temLinha = sqlite3_step(st) == SQLITE_ROW; }
    long long empregado(int codigo) {
        while (m_temLinha && sqlite3_column_int(m_st, 0) < codigo) m_temLinha = sqlite3_step(m_st) == SQLITE_ROW;
        long long saldo = 0;
        if (m_temLinha && sqlite3_column_int(m_st, 0) == codigo) {
            saldo = sqlite3_column_int64(m_st, 1);
            m_temLinha = sqlite3_step(m_st) == SQLITE_ROW;
        }
        return saldo;
    }

private:
    sqlite3_stmt* m_st;
    bool m_temLinha = false;
};

// The server's one ordered selection of day rows through its cursor, one employee at a time
// (the next in the selection's order) into `b`, started afresh; the bytes read besides.
class FluxoPostgres {
public:
    FluxoPostgres(libpq::Cursor& c, const Leitura& leitura);
    long long empregado(int codigo, Buffer& b);

private:
    libpq::Cursor& m_c;
    const Leitura& m_leitura;
    bool m_temLinha;
};

// The server's one selection of the bank balances through its cursor, walked beside the day
// rows as SaldosBanco.
class SaldosPostgres {
public:
    explicit SaldosPostgres(libpq::Cursor& c);
    long long empregado(int codigo);

private:
    libpq::Cursor& m_c;
    bool m_temLinha;
};

// A number in hundredths from the server's decimal text ("-4.305" gives -431: half away from
// zero), as the program reads it.
qint64 Centesimos(const char* p, int n);

} // namespace diareusado
