// The hours-bank statement (mode "B", "Extrato (Completo)", raw output to a file) of 1,000
// employees over a month (bench/MesRelatorios: five years of bank movements before it and the
// month's own) through the console's run as the operator starts it, against a bare loop of the
// SQLite C API (compara::Relatorio): the run's own two selections and values (taken from its
// traced run), the count and sum of each employee's movements before the period and his
// movements of the period, each walked beside the employees as the run reads them, and the
// statement's bytes made from their columns as they come, into the output the run opens.
// Before timing, the two outputs are compared byte for byte and the loop's statements counted
// against the run's.
#include "ComparaExecucao.h"
#include "MesRelatorios.h"
#include "core/Horas.h"
#include "core/Relogio.h"
#include "platform/text/Text.h"
#include "platform/text/Datas.h"
#include "reports/SaidaRelatorio.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/cartao/ExtratoBancoHoras.h"
#include "reports/cartao/FormatosCartao.h"
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

struct SqlExtrato {
    compara::Instrucao periodo, anteriores;
};

// A figure through the statement's masks: h.mm in hundredths ("###,###.##": blanks for 0, the
// integer's digits grouped by '.' right-aligned in 7 places, ',' and the hundredths) or a
// whole number ("####", "######", "#,###").
void Numero(std::string& s, std::int64_t v, int inteira, bool agrupa, bool centesimos) {
    if (v == 0) {
        s.append(size_t(inteira + (centesimos ? 3 : 0)), ' ');
        return;
    }
    const bool negativo = v < 0;
    const std::uint64_t a = negativo ? 0 - std::uint64_t(v) : std::uint64_t(v);
    char d[32];  // the integer's digits and separators, last first
    int n = 0;
    int k = 0;
    for (std::uint64_t x = centesimos ? a / 100 : a; x > 0; x /= 10, ++k) {
        if (agrupa && k > 0 && k % 3 == 0)
            d[n++] = '.';
        d[n++] = char('0' + x % 10);
    }
    if (negativo)
        d[n++] = '-';
    if (n < inteira)
        s.append(size_t(inteira - n), ' ');
    while (n > 0)
        s.push_back(d[--n]);
    if (centesimos) {
        s.push_back(',');
        s.push_back(char('0' + a % 100 / 10));
        s.push_back(char('0' + a % 10));
    }
}

void Horas10(std::string& s, std::int64_t minutos) { Numero(s, Horas::deMinutos(minutos).centavos(), 7, true, true); }

// Printable ASCII, whose bytes are the same in Windows-1252.
bool Simples(std::string_view t) {
    for (char c : t)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

std::string_view Coluna(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(st, i))) : std::string_view();
}

void Cp1252(std::string& s, const QString& t) {
    const QByteArray b = text::toCp1252(t);
    s.append(b.constData(), size_t(b.size()));
}

void Fim(std::string& s) { s.append("\r\n"); }

// The statement ("Extrato (Completo)") on the raw output, written as bytes: the run's page
// rule (a page for each employee, another when a line no longer fits; the closing lines of
// the page before, the form feed, the header), his opening balance from the count and sum of
// his movements before the period, then the period's movements, each read from the run's
// selections as it comes and printed with the balance carried, then the totals.
class ExtratoDoLaco {
public:
    ExtratoDoLaco(compara::Laco& l, const SqlExtrato& sql) : m_periodo(l, sql.periodo), m_anteriores(l, sql.anteriores) {}

    long long empregado(ContextoConsole& ctx, const EmpregadoConsole& e, relatorios::DestinoBytes& alvo) {
        if (m_pagina == 0)
            constantes(ctx);
        long long lido = 0;
        bool existem = false;
        std::int64_t anterior = 0;
        m_anteriores.le(e.CodigoEmpregado, [&](sqlite3_stmt* st) {
            existem = sqlite3_column_int64(st, 1) > 0;
            anterior = sqlite3_column_int64(st, 2);
        });
        m_b.clear();
        bool aberto = false;
        std::int64_t saldo = 0, creditos = 0, debitos = 0;
        bool inicialPendente = true;
        const auto abre = [&] {
            empregadoDoCabecalho(ctx, e);
            novaPagina();
            aberto = true;
            saldo = existem ? anterior : 0;
        };
        m_periodo.le(e.CodigoEmpregado, [&](sqlite3_stmt* st) {
            if (!aberto)
                abre();
            const std::int64_t credito = compara::Centesimos(st, 5), debito = compara::Centesimos(st, 4);
            const std::int64_t mc = Horas::deCentavos(credito).minutos(), md = Horas::deCentavos(debito).minutos();
            lido += credito;
            const std::string_view data = Coluna(st, 1);
            if (data < m_inicio) {
                saldo += mc - md;
                return;
            }
            if (inicialPendente) {
                m_b.append(11, ' ').append("SALDO INICIAL").append(41, ' ');
                if (saldo == 0)
                    m_b.append("      0,00");
                else
                    Horas10(m_b, saldo);
                Fim(m_b);
                ++m_linha;
                inicialPendente = false;
            }
            saldo += mc - md;
            if (m_linha + 1 > m_linhasPagina)
                novaPagina();
            if (data.size() == 8 && Simples(data))
                m_b.append(data.substr(6, 2)).append(1, '/').append(data.substr(4, 2)).append(1, '/').append(data.substr(0, 4));
            else
                Cp1252(m_b, cartao::formatos::DataDmy(QString::fromUtf8(data.data(), qsizetype(data.size()))));
            m_b.push_back(' ');
            std::string_view historico = Coluna(st, 3);
            while (!historico.empty() && historico.back() == ' ')
                historico.remove_suffix(1);
            if (Simples(historico)) {
                historico = historico.substr(0, 30);
                m_b.append(historico).append(30 - historico.size(), ' ');
            } else {
                Cp1252(m_b, text::padCut(QString::fromUtf8(historico.data(), qsizetype(historico.size())), 30));
            }
            m_b.push_back(' ');
            Numero(m_b, credito, 7, true, true);
            m_b.push_back(' ');
            Numero(m_b, debito, 7, true, true);
            m_b.append("  ");
            Horas10(m_b, saldo);
            m_b.append("  ");
            std::string_view tipo = Coluna(st, 6);
            while (!tipo.empty() && tipo.back() == ' ')
                tipo.remove_suffix(1);
            while (!tipo.empty() && tipo.front() == ' ')
                tipo.remove_prefix(1);
            if (Simples(tipo))
                m_b.append(tipo);
            else
                Cp1252(m_b, QString::fromUtf8(tipo.data(), qsizetype(tipo.size())));
            Fim(m_b);
            ++m_linha;
            creditos += mc;
            debitos += md;
        });
        if (!aberto && existem)
            abre();
        if (!aberto)
            return lido;
        m_b.append(m_tracos);
        m_b.append("           TOTAIS                         ");
        Horas10(m_b, creditos);
        m_b.push_back(' ');
        Horas10(m_b, debitos);
        m_b.append("  ");
        Horas10(m_b, saldo);
        Fim(m_b);
        m_b.append(m_tracos).append(" \r\n");
        m_linha += 4;
        if (!alvo.grava(QByteArray::fromRawData(m_b.data(), qsizetype(m_b.size()))))
            throw std::runtime_error(alvo.erro().toStdString());
        return lido;
    }

private:
    // What every page's header holds whoever it is for.
    void constantes(const ContextoConsole& ctx) {
        cartao::OpcoesExtrato o;  // as the run's body takes them
        o.empresa = ctx.empresa;
        o.inicio = ctx.opcoes.dtpDataInicial;
        o.fim = ctx.opcoes.dtpDataFinal;
        o.hoje = Agora().date();
        m_linhasPagina = ctx.mLinhasPagina;
        m_inicio = text::ymd(o.inicio).toStdString();
        m_tracos = std::string(80, '-') + "\r\n";
        m_empresa.clear();
        Numero(m_empresa, o.empresa, 4, false, false);
        Cp1252(m_empresa, QLatin1Char('-') + ctx.mRazaoSocial + cartao::formatos::Brancos(16) + text::dmy(o.hoje));
        Fim(m_empresa);
        m_titulo.clear();
        Cp1252(m_titulo, QStringLiteral("EXTRATO DO BANCO DE HORAS - ") + text::dmy(o.inicio) + QStringLiteral(" A ") +
                             text::dmy(o.fim) + QStringLiteral("                     FL."));
        m_colunas = m_tracos + "DATA       HISTORICO                         CREDITO     DEBITO       SALDO TIPO\r\n" + m_tracos;
    }

    void empregadoDoCabecalho(const ContextoConsole& ctx, const EmpregadoConsole& e) {
        m_empregado.assign("Empregado: ");
        Numero(m_empregado, e.CodigoEmpregado, 6, false, false);
        Cp1252(m_empregado, QLatin1Char('-') + text::padCut(ctx.mNomeEmpregado, 30) + QStringLiteral(" Estrutura: ") +
                                text::padCut(ctx.mDescricaoEstrutura, 20));
        Fim(m_empregado);
        Cp1252(m_empregado, QStringLiteral("Funcao   : ") + ctx.mFuncao + QStringLiteral("    Data Admissao: ") +
                                cartao::formatos::DataDmy(e.DataAdmissao));
        Fim(m_empregado);
    }

    void novaPagina() {
        if (++m_pagina > 1)
            m_b.append(m_tracos).append(" \r\n");
        m_b.append("\f\r\n").append(m_tracos).append(m_empresa).append(m_titulo);
        Numero(m_b, m_pagina, 5, true, false);
        Fim(m_b);
        m_b.append(m_tracos).append(m_empregado).append(m_colunas);
        m_linha = 9;
    }

    compara::Corrente m_periodo, m_anteriores;
    int m_pagina = 0, m_linha = 0, m_linhasPagina = 0;
    std::string m_inicio, m_tracos, m_empresa, m_titulo, m_colunas, m_empregado;
    std::string m_b;  // the employee's bytes, its room kept from one to the next
};

compara::Relatorio& Extrato() {
    static SqlExtrato sql;
    static compara::Relatorio r(
        QLatin1Char('B'),
        [](ContextoConsole& ctx) {
            ctx.opcoes.optRelCompleto = true;
            ctx.opcoes.optRelResumos = false;
        },
        "the hours-bank statement and the loop's",
        [](const traco::Traco& tp) -> std::vector<std::string> {
            sql.periodo = compara::DoPrograma(tp, "Select CodigoEmpregado, Data, Sequencia", "from dnvBancoHoras");
            sql.anteriores = compara::DoPrograma(tp, "Select CodigoEmpregado, count(*), COALESCE(SUM(", "dnvBancoHoras");
            return {sql.periodo.sql, sql.anteriores.sql};
        },
        {}, cartao::InstalaCorposCartao, mesrelatorios::kMomento);
    static const bool proprio = [] {
        r.corpoProprio([](compara::Laco& l) -> compara::CorpoProprio {
            auto x = std::make_shared<ExtratoDoLaco>(l, sql);
            return [x](ContextoConsole& c, const EmpregadoConsole& e, relatorios::DestinoBytes& alvo) {
                return x->empregado(c, e, alvo);
            };
        });
        return true;
    }();
    (void)proprio;
    return r;
}


void BM_ExtratoBancoHorasBase(benchmark::State& state) { Extrato().laco(state, mesrelatorios::Origem()); }

// The run's own reads and writes replayed with no body.
void BM_ExtratoBancoHorasReproducao(benchmark::State& state) { Extrato().reproducao(state, mesrelatorios::Origem()); }

void BM_ExtratoBancoHoras(benchmark::State& state) { Extrato().programa(state, mesrelatorios::Origem()); }

// The peak memory of the run at 5,000 employees with five years of bank history.
void BM_ExtratoBancoHorasMemoria5000(benchmark::State& state) { Extrato().memoria(state, mesrelatorios::Origem5000()); }

} // namespace

BENCHMARK(BM_ExtratoBancoHorasBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtratoBancoHoras)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtratoBancoHorasReproducao)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExtratoBancoHorasMemoria5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
