#pragma once
// The calculation event tables (dnvEventosApontamento) as the overtime classification, the
// time card and the monthly movement read them, free of widgets: every column read once.
//
//   TabelasEventos tabelas;
//   tabelas.carrega(gConexao);
//   if (const TabelaEventosApontamento* t = tabelas.tabela(3)) {
//       const FaixaHE& f = t->faixas[DiaHESab][0];  // Saturday, band 1
//       ... f.limite.centesimos (hours x 100), f.evento, f.eventoEntrada ...
//   }
//
// Event codes are whole numbers (a stored fraction rounded half away from zero, NULL 0);
// band limits are exact hundredths of an hour; CriterioHE is the stored text (a table is
// monthly only for exactly "M", daily only for exactly "D": the readers decide).
//
// ColunasEventos() is the register's column list: the description, the 22 event codes,
// the criterion and the 150 band columns, each with its kind, in the order of the save.
#include "ColunasCadastro.h"
#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace db {
class Connection;
class Recordset;
}

// Hours with two decimals, as hundredths (1.75 is 175).
struct HorasCentesimos {
    qint64 centesimos = 0;
};

struct FaixaHE {
    HorasCentesimos limite;
    int evento = 0;           // the band's overtime as a whole
    int eventoEntrada = 0;
    int eventoIntervalo = 0;
    int eventoSaida = 0;
};

// Index of faixas, and the column infixes in that order.
enum DiaHE { DiaHESem, DiaHESab, DiaHEDom, DiaHEFer, DiaHEFol };
inline constexpr std::array<const char*, 5> kSufixosFaixas = {"Sem", "Sab", "Dom", "Fer", "Fol"};

struct TabelaEventosApontamento {
    int codigo = 0;
    QString descricao;
    int evHorasTrabalhadas = 0, evDiasTrabalhados = 0, evHorasDSR = 0, evAdicionalNoturno = 0;
    int evFaltasDiasDesc = 0, evFaltasDiasAbono = 0, evFaltasHorasDesc = 0,
        evFaltasHorasAbono = 0;
    int evDSRDiasDesc = 0, evDSRDiasAbono = 0, evDSRHorasDesc = 0, evDSRHorasAbono = 0;
    int evAtrasosDesc = 0, evAtrasosAbono = 0, evAtrasosEntDesc = 0, evAtrasosEntAbono = 0;
    int evAtrasosIntDesc = 0, evAtrasosIntAbono = 0, evAtrasosSaiDesc = 0,
        evAtrasosSaiAbono = 0;
    int evFaltasDiasFeriado = 0, evFaltasHorasFeriado = 0;
    QString criterioHE;
    std::array<std::array<FaixaHE, 6>, 5> faixas{};  // [day type][band 1..6 as 0..5]
};

// Calls f(column, field) for every column but the key, in the order of the save; the
// field's type says how its column reads (QString, int event code, HorasCentesimos).
template <class T, class F>
void PercorreEventos(T& t, F&& f) {
    f(QStringLiteral("Descricao"), t.descricao);
    f(QStringLiteral("EvHorasTrabalhadas"), t.evHorasTrabalhadas);
    f(QStringLiteral("EvDiasTrabalhados"), t.evDiasTrabalhados);
    f(QStringLiteral("EvHorasDSR"), t.evHorasDSR);
    f(QStringLiteral("EvAdicionalNoturno"), t.evAdicionalNoturno);
    f(QStringLiteral("EvFaltasDiasDesc"), t.evFaltasDiasDesc);
    f(QStringLiteral("EvFaltasDiasAbono"), t.evFaltasDiasAbono);
    f(QStringLiteral("EvFaltasHorasDesc"), t.evFaltasHorasDesc);
    f(QStringLiteral("EvFaltasHorasAbono"), t.evFaltasHorasAbono);
    f(QStringLiteral("EvFaltasDiasFeriado"), t.evFaltasDiasFeriado);
    f(QStringLiteral("EvFaltasHorasFeriado"), t.evFaltasHorasFeriado);
    f(QStringLiteral("EvDSRDiasDesc"), t.evDSRDiasDesc);
    f(QStringLiteral("EvDSRDiasAbono"), t.evDSRDiasAbono);
    f(QStringLiteral("EvDSRHorasDesc"), t.evDSRHorasDesc);
    f(QStringLiteral("EvDSRHorasAbono"), t.evDSRHorasAbono);
    f(QStringLiteral("EvAtrasosDesc"), t.evAtrasosDesc);
    f(QStringLiteral("EvAtrasosAbono"), t.evAtrasosAbono);
    f(QStringLiteral("EvAtrasosEntDesc"), t.evAtrasosEntDesc);
    f(QStringLiteral("EvAtrasosEntAbono"), t.evAtrasosEntAbono);
    f(QStringLiteral("EvAtrasosIntDesc"), t.evAtrasosIntDesc);
    f(QStringLiteral("EvAtrasosIntAbono"), t.evAtrasosIntAbono);
    f(QStringLiteral("EvAtrasosSaiDesc"), t.evAtrasosSaiDesc);
    f(QStringLiteral("EvAtrasosSaiAbono"), t.evAtrasosSaiAbono);
    f(QStringLiteral("CriterioHE"), t.criterioHE);
    for (int n = 0; n < 6; ++n)
        for (size_t d = 0; d < kSufixosFaixas.size(); ++d) {
            const QString s = QLatin1String(kSufixosFaixas[d]) + QString::number(n + 1);
            auto& faixa = t.faixas[d][static_cast<size_t>(n)];
            f(QStringLiteral("HE") + QLatin1String(kSufixosFaixas[d]) + QStringLiteral("Lim") +
                  QString::number(n + 1),
              faixa.limite);
            f(QStringLiteral("EvHE") + s, faixa.evento);
            f(QStringLiteral("EvHEEnt") + s, faixa.eventoEntrada);
            f(QStringLiteral("EvHEInt") + s, faixa.eventoIntervalo);
            f(QStringLiteral("EvHESai") + s, faixa.eventoSaida);
        }
}

// The description, the 22 event codes, the criterion and the 150 band columns.
const QList<ColunaCadastro>& ColunasEventos();

// The event table of the current row of `rs`.
TabelaEventosApontamento LeTabelaEventos(const db::Recordset& rs);

// Every event table, read once; looked up by code, the first row of a code winning.
class TabelasEventos {
public:
    static const QString kSql;  // "Select * from dnvEventosApontamento Order by Codigo"
    void carrega(db::Connection& c);
    // Tables already read (in code order), for an engine run on rows held in memory.
    void define(std::vector<TabelaEventosApontamento> tabelas) { m_tabelas = std::move(tabelas); }
    const TabelaEventosApontamento* tabela(int codigo) const;
    const std::vector<TabelaEventosApontamento>& tabelas() const { return m_tabelas; }

private:
    std::vector<TabelaEventosApontamento> m_tabelas;
};
