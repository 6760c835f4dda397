#pragma once
// The hours-bank reports of one employee after another: the statement ("Extrato
// (Completo)": balance brought forward, one line per movement of the period with its running
// balance, the period's totals), the printed summary ("Resumo (totais)": one line per
// employee, a totals block per structure in structure order) and its tab-separated export
// (the summary on the raw output). Sums and balances are whole minutes; a balance prints
// with its sign (-90 minutes as -1.30).
#include "EscritaCartao.h"
#include "reports/ContextoConsole.h"
#include <QDate>
#include <QStringList>
#include <span>

namespace cartao {

struct OpcoesExtrato {
    bool completo = true;         // optRelCompleto: the statement
    bool ordemEstrutura = false;  // optOrdemEstrutura
    int empresa = 0;              // gEmpresa
    QDate inicio, fim;
    QDate hoje;                   // the headers' date (the clock seam)
};

class ExtratoBancoHoras {
public:
    ExtratoBancoHoras(EscritaCartao& w, const OpcoesExtrato& o) : m_w(w), m_o(o) {}

    // Whether the summary goes out as the export (raw output) rather than printed.
    bool exporta() const { return !m_o.completo && m_w.matricial; }

    // The employee's movements up to the end date, in date order (those before the period may
    // come as one movement of their balance). The export's heading and the
    // closing totals (printed or exported) are the console's, before and after the employees.
    void Executa(const EmpregadoConsole& e, std::span<const BancoHorasConsole> movimentos);

    std::int64_t saldoAtual() const { return m_saldoAtualBH; }

private:
    static void cabecalhoExtrato(text::Cp1252Lines& l, const ContextoConsole& ctx, const OpcoesExtrato& o,
                                 const EmpregadoConsole& e);
    static QStringList cabecalhoResumo(const ContextoConsole& ctx, const OpcoesExtrato& o);
    QStringList blocoTotaisResumo() const;
    void paginaExtrato(const EmpregadoConsole& e);
    void paginaResumo();

    EscritaCartao& m_w;
    OpcoesExtrato m_o;
    std::int64_t m_saldoAtualBH = 0;   // mSaldoAtualBH
    bool m_saldoInicialPendente = true;
};

} // namespace cartao
