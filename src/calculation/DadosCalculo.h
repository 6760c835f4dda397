#pragma once
// What a calculation run reads and writes besides the day rows (core/Apontamento), loaded
// once and written back in the caller's transaction: the company's hours-bank movements and
// the structure nodes' rules. Every value is bound; NULL and blank texts count alike.
#include "core/Apontamento.h"
#include "calculation/MovimentoBancoHoras.h"
#include "core/ContextoCalculo.h"
#include "core/RegrasApontamento.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>
#include <optional>

namespace db {
class BulkStatement;
class Connection;
class CopiaRetida;
class LinhasCopia;
}

namespace calculo {

// The hours-bank movements of a company, in employee, date and sequence order: every one, or
// with `de` and `ate` valid only those of the days from `de` to `ate` (of `empregado` alone
// when given). On PostgreSQL the rows loaded are locked for the transaction.
QVector<MovimentoBancoHoras> CarregaMovimentos(db::Connection& c, int empresa, const QDate& de = {},
                                               const QDate& ate = {}, std::optional<int> empregado = {});
// PostgreSQL: whether movements go by COPY (InsereMovimentosPorCopia), and the COPY of
// `movimentos` from `desde` on, in the caller's transaction.
bool MovimentosPorCopia(const db::Connection& c);
void InsereMovimentosPorCopia(db::Connection& c, const QVector<MovimentoBancoHoras>& movimentos,
                              qsizetype desde = 0);
// Inserts movements one at a time, in the caller's transaction: on PostgreSQL they are held
// on the connection and go by COPY with its other held writes (before its next statement or
// the commit, which then throws what the insert met); elsewhere each is a statement prepared
// once.
class InsereMovimentos {
public:
    explicit InsereMovimentos(db::Connection& c);
    ~InsereMovimentos();
    InsereMovimentos(const InsereMovimentos&) = delete;
    InsereMovimentos& operator=(const InsereMovimentos&) = delete;
    void insere(const MovimentoBancoHoras& m);

private:
    std::shared_ptr<db::CopiaRetida> m_copia;
    std::unique_ptr<db::LinhasCopia> m_linha;
    std::unique_ptr<db::BulkStatement> m_st;
};
// Brings the stored movements from `antes` to `depois` by their key (employee, date,
// sequence): deletes those gone, inserts the new, updates the changed.
void GravaMovimentos(db::Connection& c, const QVector<MovimentoBancoHoras>& antes,
                     const QVector<MovimentoBancoHoras>& depois);

// The recalculation's employees and the period's leaves are the run's own: it loads them
// into the context before it calls the calculation.

// The rule of every structure node of a company that has one, by node code.
QHash<QString, int> CarregaRegrasEstrutura(db::Connection& c, int empresa);

// The rule of an employee's node, or of the nearest node above it that has one, climbing by
// the level widths (deepest first, never cutting the code to nothing); 0 when none.
int BuscaRegraEstrutura(const QString& estrutura, const std::array<int, 6>& tamanhoNivel,
                        const QHash<QString, int>& regrasEstrutura);

// The code of the rule in force: the employee's own, else its structure's, else the
// company's; 0 when none is set.
int RegraDoEmpregado(const EmpregadoExecucao& e, const std::array<int, 6>& tamanhoNivel,
                     const QHash<QString, int>& regrasEstrutura, int regraEmpresa);

// The rule in force for one employee, as the calculation takes it (the code RegraDoEmpregado
// names, else the lowest code), and the employee's BaseMensalHoras in hundredths of an hour
// as stored. None when the register holds no rule or the employee is missing.
struct RegraEmpregado {
    RegraApontamento regra;
    qint64 BaseMensalHoras = 0;
};
std::optional<RegraEmpregado> CarregaRegraEmpregado(db::Connection& c, int empresa, int empregado);

// The same for many employees of one company: the company's levels, the nodes' rules and the
// rule register read once, and at the first employee asked the code of the rule in force and
// the BaseMensalHoras of each of the company's employees (a query an employee would cost a
// round trip each, and on PostgreSQL a send of the run's held writes).
class RegrasDosEmpregados {
public:
    RegrasDosEmpregados(db::Connection& c, int empresa);
    std::optional<RegraEmpregado> doEmpregado(db::Connection& c, int empregado) const;
    // The rule of an employee read by the caller.
    std::optional<RegraEmpregado> de(const EmpregadoExecucao& e) const;

private:
    struct Empregado {
        int regra = 0;  // RegraDoEmpregado's code
        qint64 BaseMensalHoras = 0;
    };
    std::optional<RegraEmpregado> regra(const Empregado& e) const;
    int m_empresa = 0;
    std::array<int, 6> m_niveis{};
    int m_regraEmpresa = 0;
    QHash<QString, int> m_estruturas;
    RegrasCalculo m_regras;
    mutable std::optional<QHash<int, Empregado>> m_empregados;
};

// The report line of an employee without day rows in the period (with its CR LF).
QString LinhaSemApontamentos(int empregado);
// The progress caption of an employee.
QString LegendaCalculo(int empregado, const QString& nome);
// The run's audit key is ChaveExecucao.

} // namespace calculo
