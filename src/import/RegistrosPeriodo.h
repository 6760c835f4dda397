#pragma once
// The period's stored rows that the placement of days and the access pairs look at, read
// once per run in key order and held in memory: each day is looked up by company, employee
// and date, with no query per day.
#include "ContextoImportacao.h"
#include <QDate>
#include <QString>
#include <QVector>
#include <map>
#include <tuple>

namespace db {
class Connection;
}

namespace importacao {

// Company, employee and day: the key by which a run finds its stored rows.
struct ChaveDia {
    int CodigoEmpresa = 0;
    int CodigoEmpregado = 0;
    QDate data;
    auto operator<=>(const ChaveDia& o) const {
        return std::tie(CodigoEmpresa, CodigoEmpregado, data)
               <=> std::tie(o.CodigoEmpresa, o.CodigoEmpregado, o.data);
    }
    bool operator==(const ChaveDia&) const = default;
};

// The dnvApontamentos rows of the run's period: the company's (one employee's when one is
// chosen), or every company's under mTodasEmpresas. Each row holds the columns of
// DiaImportado as stored, texts trimmed on the right; `gravacao` is Nenhuma.
class ApontamentosGravados {
public:
    static ApontamentosGravados carrega(db::Connection& c, const ContextoImportacao& ctx);
    // The stored row of the day, or nullptr when it has none.
    const DiaImportado* procura(const ChaveDia& chave) const;
    int quantidade() const { return int(m_linhas.size()); }
    // Takes rows as they are (tests, a run that already holds them), and orders them by key.
    void carregaLinhas(QVector<DiaImportado> linhas);

private:
    QVector<DiaImportado> m_linhas;  // in key order
};

// The dnvControleAcessos rows of the run's period, with the same conditions, and the pairs
// the run adds, so that a day's numbering and the pairs already stored include them.
class AcessosGravados {
public:
    static AcessosGravados carrega(db::Connection& c, const ContextoImportacao& ctx);
    // The highest Sequencia stored or added for the day, as a number; 0 when none.
    int ultimaSequencia(const ChaveDia& chave) const;
    // The day's pairs as stored or added (Entrada and Saida trimmed), in Sequencia order.
    QVector<ParAcesso> pares(const ChaveDia& chave) const;
    void adiciona(const ParAcesso& p);
    int quantidade() const;

private:
    std::map<ChaveDia, QVector<ParAcesso>> m_dias;
};

} // namespace importacao
