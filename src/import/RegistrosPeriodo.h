#pragma once
// The period's stored rows that the placement of days and the access pairs look at, read
// once per run in key order and held in memory: each day is looked up by company, employee
// and date, with no query per day.
#include "ContextoImportacao.h"
#include "EmBlocos.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <map>
#include <optional>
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
// chosen), or every company's under mTodasEmpresas. A row loaded holds what the placement of
// a day reads of it, the key, Apont01..24 (trimmed on the right) and ApontJus01..24, and its
// other texts empty: no write of the run takes them from the stored row. Rows taken as they
// are keep every column. `gravacao` is Nenhuma.
//
// A month of a big company is held compactly (the texts as bytes, each row's in one run) and
// a row's texts are built only when asked for; each row is built where it stays.
class ApontamentosGravados {
public:
    static ApontamentosGravados carrega(db::Connection& c, const ContextoImportacao& ctx);
    // The stored row of the day: its place, or -1 when it has none.
    int indice(const ChaveDia& chave) const;
    // The stored row at place `i` (of indice()), whole; its treated punches; the
    // justification of its first punch.
    DiaImportado linha(int i) const;
    std::array<QString, 24> apont(int i) const;
    // The same written over `r`, each text into the room its slot already holds.
    void apont(int i, std::array<QString, 24>& r) const;
    int apontJus1(int i) const { return m_linhas[i].jus[0]; }
    // The stored row of the day, whole, or empty when it has none.
    std::optional<DiaImportado> procura(const ChaveDia& chave) const;
    int quantidade() const { return int(m_linhas.size()); }
    // Takes rows as they are (tests, a run that already holds them), and orders them by key.
    void carregaLinhas(const QVector<DiaImportado>& linhas);

private:
    // The texts of a row in the order of ColunasDoDia, less ApontJus01..24.
    static constexpr int kTextos = 81;
    struct Linha {
        ChaveDia chave;
        const char* textos = nullptr;  // in m_textos, each one its length and its bytes
        std::array<int, 24> jus{};
    };
    // A new row of the key and texts; its justifications are the caller's to fill.
    Linha& adiciona(const ChaveDia& chave, const std::array<QByteArrayView, kTextos>& textos);
    void ordena();
    // The texts of the row from the k-th, one after the other.
    class Textos;
    Textos textos(const Linha& l, int k) const;

    EmBlocos<Linha> m_linhas;  // in key order
    BytesEmBlocos m_textos;    // the rows' texts, UTF-8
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
