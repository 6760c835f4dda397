#include "LeiturasExecucao.h"
#include "ExecucaoInterna.h"
#include "core/EmpregadosPeriodo.h"
#include "core/Globals.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace console {

namespace {

// An h.mm column summed as minutes by the database (a sum of h.mm numbers is no quantity).
QString MinutosSql(const QString& coluna) {
    const QString c = QStringLiteral("CAST(ROUND(COALESCE(%1,0)*100) AS INTEGER)").arg(coluna);
    return QStringLiteral("(%1 / 100 * 60 + %1 % 100)").arg(c);
}

// The rows of a table for the run's employees, one employee at a time, as the loop reaches
// him: one selection for the whole run, read alongside the loop (on PostgreSQL in batches
// through a cursor of the run's transaction), so that the run's statements do not grow with
// its employees, which on the server would cost a round trip each. Column 0 of the rows is
// the employee's code. The employees come in the run's order: in code order the selection
// is ordered by the code and bounded by the run's first and last codes; in another order
// (by name, by structure) the run's list of codes is joined to the rows with each code's
// place on PostgreSQL, and on SQLite, which has no round trips to spare, each employee's rows
// are a statement of their own, its last placeholder the code. One asked again or out of
// order runs the selection afresh.
class FluxoDoEmpregado {
public:
    struct Consulta {
        QString colunas;    // CodigoEmpregado first
        QString tabela;
        QString condicoes;  // its placeholders take `valores`
        QVariantList valores;
        // Rows grouped by the employee (sums), and by these columns besides (distinct rows).
        bool agrupada = false;
        QString agrupa;
        QString ordem;  // of an employee's rows
    };

    // `empregados`: the run's codes in the run's order; none for every employee of the table,
    // in code order.
    FluxoDoEmpregado(db::Connection& c, const Consulta& q, const std::vector<int>& empregados) {
        const bool porCodigo = std::is_sorted(empregados.begin(), empregados.end());
        m_umPorVez = !porCodigo && c.engine() != db::Engine::PostgreSQL;
        const bool pelaLista = !porCodigo && !m_umPorVez;
        QString sql = QStringLiteral("Select ") + q.colunas + QStringLiteral(" From ") + q.tabela;
        if (pelaLista) {
            QStringList codigos;
            for (size_t i = 0; i < empregados.size(); ++i) {
                m_lugares.insert(empregados[i], int(i));
                codigos << QString::number(empregados[i]);
            }
            m_valores << QLatin1Char('{') + codigos.join(QLatin1Char(',')) + QLatin1Char('}');
            sql += QStringLiteral(" JOIN unnest(CAST(? AS integer[])) WITH ORDINALITY AS ordem(EmpregadoOrdem, "
                                  "LugarOrdem) ON CodigoEmpregado = EmpregadoOrdem");
        }
        sql += QStringLiteral(" Where ") + q.condicoes;
        m_valores << q.valores;
        if (porCodigo && !empregados.empty()) {
            sql += QStringLiteral(" And CodigoEmpregado >= ? And CodigoEmpregado <= ?");
            m_valores << empregados.front() << empregados.back();
        }
        if (m_umPorVez)
            sql += QStringLiteral(" And CodigoEmpregado = ?");
        const QString primeiro = pelaLista ? QStringLiteral("LugarOrdem") : QStringLiteral("CodigoEmpregado");
        if (q.agrupada)
            sql += QStringLiteral(" Group by ") + (pelaLista ? QStringLiteral("LugarOrdem, ") : QString()) +
                   QStringLiteral("CodigoEmpregado") + (q.agrupa.isEmpty() ? QString() : QStringLiteral(", ") + q.agrupa);
        QStringList ordem;
        if (!m_umPorVez)
            ordem << primeiro;
        if (!q.ordem.isEmpty())
            ordem << q.ordem;
        if (!ordem.isEmpty())
            sql += QStringLiteral(" Order by ") + ordem.join(QStringLiteral(", "));
        m_st.emplace(c, sql, db::BulkStatement::Fetch::Batches);
        Liga(*m_st, m_valores);
    }

    // The employee's rows: `linha` called on the statement standing on each.
    template <class F>
    void le(int empregado, F&& linha) {
        db::BulkStatement& st = *m_st;
        if (m_umPorVez) {
            Liga(st, m_valores);
            st.bindInt(int(m_valores.size()), empregado);
            while (st.next())
                linha(st);
            return;
        }
        const int aqui = lugar(empregado);
        if (aqui < 0)
            return;
        if (m_iniciada && aqui <= m_ultimo) {
            Liga(st, m_valores);
            m_iniciada = false;
        }
        if (!m_iniciada) {
            m_temLinha = st.next();
            m_iniciada = true;
        }
        m_ultimo = aqui;
        while (m_temLinha && lugar(int(st.integer(0))) < aqui)
            m_temLinha = st.next();
        while (m_temLinha && int(st.integer(0)) == empregado) {
            linha(st);
            m_temLinha = st.next();
        }
    }

private:
    int lugar(int empregado) const { return m_lugares.isEmpty() ? empregado : m_lugares.value(empregado, -1); }

    std::optional<db::BulkStatement> m_st;
    QVariantList m_valores;
    QHash<int, int> m_lugares;  // the run's list: each code's place
    bool m_umPorVez = false;
    bool m_iniciada = false, m_temLinha = false;
    int m_ultimo = 0;
};

// The run's employees' codes in the run's order, for the readers that follow it.
std::vector<int> CodigosDaExecucao(const ContextoConsole& ctx) {
    std::vector<int> codigos;
    codigos.reserve(ctx.mRsEmpregados.size());
    for (const EmpregadoConsole& e : ctx.mRsEmpregados)
        codigos.push_back(e.CodigoEmpregado);
    return codigos;
}


// The period's day rows of the run's employees, one employee at a time: the loop asks for
// each in its turn and the rows go into the context's one buffer (mRsApontamentos, reused
// from employee to employee), read by the day rows' own reader; the rows a body changed are
// written before the next employee's are read, so the period's rows are never held together.
class DiasDaExecucao {
public:
    DiasDaExecucao(db::Connection& c, const ContextoConsole& ctx, const ParametrosConsole& p, const QDate& de,
                   const QDate& ate, std::vector<apontamento::Coluna> colunas, bool bloqueia)
        : m_c(c),
          m_leitor(c, {p.empresa, de, ate, std::nullopt},
                   {.colunas = std::move(colunas), .bloqueia = bloqueia, .porEmpregado = true,
                    .partilhaTextos = true, .ordem = CodigosDaExecucao(ctx)}) {}

    void carrega(ContextoConsole& ctx, int empregado) {
        std::vector<Apontamento>& linhas = ctx.mRsApontamentos.linhas;
        linhas.clear();
        const Apontamento* naoLido = ctx.apontamentoNaoLido;
        m_leitor.carrega(empregado, [&linhas, naoLido]() -> Apontamento& {
            return naoLido ? linhas.emplace_back(*naoLido) : linhas.emplace_back();
        });
        ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
        ctx.apontamentosAlterados.assign(linhas.size(), 0);
        ctx.colunasAlteradas.reset();
    }

    // The employee's rows the body changed, with the columns it changed, in the run's
    // transaction.
    void grava(ContextoConsole& ctx) {
        if (ctx.colunasAlteradas.none())
            return;
        std::unique_ptr<apontamento::Gravador>& gravador = m_gravadores[ctx.colunasAlteradas.to_string()];
        if (!gravador) {
            std::vector<apontamento::Coluna> colunas;
            for (apontamento::Coluna col : apontamento::ColunasTabela())
                if (ctx.colunasAlteradas.test(size_t(col)))
                    colunas.push_back(col);
            gravador = std::make_unique<apontamento::Gravador>(m_c, colunas);
        }
        for (size_t i = 0; i < ctx.apontamentosAlterados.size(); ++i)
            if (ctx.apontamentosAlterados[i])
                gravador->grava(ctx.mRsApontamentos.linhas[i]);
        ctx.colunasAlteradas.reset();
    }

private:
    db::Connection& m_c;
    apontamento::Leitor m_leitor;
    // One writer for each set of columns the bodies changed (a body changes the same few).
    std::map<std::string, std::unique_ptr<apontamento::Gravador>> m_gravadores;
};

// A table's rows of one employee at a time into `destino`, from one selection for the run.
template <class T>
class LinhasDoEmpregado {
public:
    LinhasDoEmpregado(db::Connection& c, const FluxoDoEmpregado::Consulta& q, const std::vector<int>& empregados,
                      std::function<T(const db::BulkStatement&)> linha, PorEmpregado<T>& destino)
        : m_fluxo(c, q, empregados), m_linha(std::move(linha)), m_destino(destino) {
        m_destino.limpa();
    }
    void carrega(int empregado) {
        m_destino.linhas.clear();
        m_fluxo.le(empregado, [this](const db::BulkStatement& st) { m_destino.linhas.push_back(m_linha(st)); });
        m_destino.indexa([](const T& t) { return t.CodigoEmpregado; });
    }

private:
    FluxoDoEmpregado m_fluxo;
    std::function<T(const db::BulkStatement&)> m_linha;
    PorEmpregado<T>& m_destino;
};

// The hours-bank entries of one employee at a time up to the period's end: those before the
// period as one entry of their balance (what the statement opens with), the period's own as
// stored. Two selections for the run: each employee's count and sum before the period, and
// the period's entries.
class BancoDaExecucao {
public:
    BancoDaExecucao(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p)
        : m_anteriores(c,
                       {.colunas = QStringLiteral("CodigoEmpregado, count(*), COALESCE(SUM(") +
                                   MinutosSql(QStringLiteral("HorasCredito")) + QStringLiteral(" - ") +
                                   MinutosSql(QStringLiteral("HorasDebito")) + QStringLiteral("), 0)"),
                        .tabela = QStringLiteral("dnvBancoHoras"),
                        .condicoes = QStringLiteral("CodigoEmpresa = ? And Data < ?"),
                        .valores = {p.empresa, text::ymd(ctx.opcoes.dtpDataInicial)},
                        .agrupada = true},
                       CodigosDaExecucao(ctx)),
          m_periodo(c,
                    {.colunas = QStringLiteral("CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, HorasCredito, "
                                               "Tipo"),
                     .tabela = QStringLiteral("dnvBancoHoras"),
                     .condicoes = QStringLiteral("CodigoEmpresa = ? And Data >= ? And Data <= ?"),
                     .valores = {p.empresa, text::ymd(ctx.opcoes.dtpDataInicial), text::ymd(ctx.opcoes.dtpDataFinal)},
                     .ordem = QStringLiteral("Data, Sequencia")},
                    CodigosDaExecucao(ctx),
                    [](const db::BulkStatement& st) {
                        return BancoHorasConsole{int(st.integer(0)), st.text(1), st.text(2),
                                                 text::trimRight(st.text(3)), st.cents(4), st.cents(5),
                                                 text::trimBlanks(st.text(6))};
                    },
                    ctx.mRsBancoHoras) {}

    void carrega(ContextoConsole& ctx, int empregado) {
        m_periodo.carrega(empregado);
        bool existem = false;
        std::int64_t saldo = 0;
        m_anteriores.le(empregado, [&](const db::BulkStatement& st) {
            existem = st.integer(1) > 0;
            saldo = st.integer(2);
        });
        if (!existem)
            return;
        BancoHorasConsole anterior;
        anterior.CodigoEmpregado = empregado;
        (saldo < 0 ? anterior.HorasDebito : anterior.HorasCredito) = Horas::deMinutos(saldo < 0 ? -saldo : saldo).centavos();
        auto& linhas = ctx.mRsBancoHoras.linhas;
        linhas.insert(linhas.begin(), anterior);
        ctx.mRsBancoHoras.indexa([](const BancoHorasConsole& b) { return b.CodigoEmpregado; });
    }

private:
    FluxoDoEmpregado m_anteriores;
    LinhasDoEmpregado<BancoHorasConsole> m_periodo;
};

// The access pairs of the run's dates and clock, an employee's at a time.
std::unique_ptr<LinhasDoEmpregado<ControleAcessoConsole>> AcessosDaExecucao(db::Connection& c, ContextoConsole& ctx,
                                                                            const ParametrosConsole& p) {
    OpcoesRunConsole& o = ctx.opcoes;
    QString condicoes = QStringLiteral("CodigoEmpresa = ?");
    QVariantList valores{p.empresa};
    if (ctx.modo->corte == Corte::DataCompara) {
        condicoes += QStringLiteral(" And DataAcesso = ?");
        valores << text::ymd(o.dtpDataComparaAcesso);
    } else if (o.chkAcessoDiario) {
        condicoes += QStringLiteral(" And DataAcesso = ?");
        valores << text::ymd(o.dtpDataAcesso);
    } else {
        condicoes += QStringLiteral(" And DataAcesso >= ? And DataAcesso <= ?");
        valores << text::ymd(o.dtpDataInicioAcesso) << text::ymd(o.dtpDataFimAcesso);
    }
    QString& relogio = ctx.modo->corte == Corte::DataCompara ? o.txtRelogioComparaAcesso : o.txtRelogioAcesso;
    if (text::trimBlanks(relogio).isEmpty()) {
        relogio = QStringLiteral("  ");
    } else {
        condicoes += QStringLiteral(" And FuncaoRelogio = ?");
        valores << text::trimBlanks(relogio);
    }
    return std::make_unique<LinhasDoEmpregado<ControleAcessoConsole>>(
        c,
        FluxoDoEmpregado::Consulta{.colunas = QStringLiteral("CodigoEmpregado, DataAcesso, Sequencia, Entrada, Saida, "
                                                             "Tempo, FuncaoRelogio"),
                                   .tabela = QStringLiteral("dnvControleAcessos"),
                                   .condicoes = condicoes,
                                   .valores = valores,
                                   .ordem = QStringLiteral("DataAcesso, Sequencia")},
        CodigosDaExecucao(ctx),
        [](const db::BulkStatement& st) {
            return ControleAcessoConsole{int(st.integer(0)), st.text(1), st.text(2), st.text(3),
                                         st.text(4), st.cents(5), text::trimRight(st.text(6))};
        },
        ctx.mRsControleAcessos);
}

// The distinct schedules of an employee's day rows in the period (the fiscal time sheet), an
// employee's at a time.
std::unique_ptr<LinhasDoEmpregado<HorarioEmpregadoConsole>> HorariosDaExecucao(db::Connection& c,
                                                                               ContextoConsole& ctx,
                                                                               const ParametrosConsole& p) {
    const OpcoesRunConsole& o = ctx.opcoes;
    const QString horarios = QStringLiteral("Horario1, Horario2, Horario3, Horario4");
    return std::make_unique<LinhasDoEmpregado<HorarioEmpregadoConsole>>(
        c,
        FluxoDoEmpregado::Consulta{
            .colunas = QStringLiteral("CodigoEmpregado, ") + horarios,
            .tabela = QStringLiteral("dnvApontamentos"),
            .condicoes = QStringLiteral("CodigoEmpresa = ? And DataApontamento >= ? And DataApontamento <= ? And "
                                        "COALESCE(%1(Horario1,1,2), '  ') <> '  '")
                             .arg(gSqlSubstring.isEmpty() ? QStringLiteral("substr") : gSqlSubstring),
            .valores = {p.empresa, text::ymd(o.dtpDataInicial), text::ymd(o.dtpDataFinal)},
            .agrupada = true,
            .agrupa = horarios,
            .ordem = horarios},
        CodigosDaExecucao(ctx),
        [](const db::BulkStatement& st) {
            HorarioEmpregadoConsole h;
            h.CodigoEmpregado = int(st.integer(0));
            for (int i = 0; i < 4; ++i)
                h.Horario[size_t(i)] = st.text(1 + i);
            return h;
        },
        ctx.mRsHorariosEmpregado);
}

} // namespace

void CarregaHorarios(db::Connection& c, ContextoConsole& ctx) {
    ctx.mRsHorarios.clear();
    db::BulkStatement st(c, QStringLiteral("Select Codigo, Descricao, HorarioSeg, HorarioTer, HorarioQua, "
                                           "HorarioQui, HorarioSex, HorarioSab, HorarioDom from "
                                           "dnvHorarios Order by Codigo"));
    while (st.next()) {
        HorarioConsole h;
        h.Codigo = int(st.integer(0));
        h.Descricao = text::trimRight(st.text(1));
        for (int i = 0; i < 7; ++i)
            h.Horario[size_t(i)] = st.text(2 + i);
        ctx.mRsHorarios.push_back(std::move(h));
    }
}

void CarregaMovimento(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p) {
    ctx.mRsMovimentoMensal.clear();
    db::BulkStatement st(c, QStringLiteral("Select CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, "
                                           "Valor, Alterado from dnvMovimentoMensal Where CodigoEmpresa = ? "
                                           "Order by CodigoEmpregado, CodigoEvento"));
    st.bindInt(0, p.empresa);
    while (st.next())
        ctx.mRsMovimentoMensal.push_back({int(st.integer(0)), int(st.integer(1)), int(st.integer(2)),
                                          st.cents(3), st.cents(4), text::trimBlanks(st.text(5))});
    ctx.esqueceIndiceMovimento();
}

// ---- Hours-bank balance -------------------------------------------------------------------

struct SaldoBancoHoras::Impl {
    FluxoDoEmpregado fluxo;
};

SaldoBancoHoras::SaldoBancoHoras(db::Connection& c, int empresa, const QDate& inicio, const QDate& fim,
                                 const std::vector<int>& empregados)
    : m(new Impl{FluxoDoEmpregado(
          c,
          {.colunas = QStringLiteral("CodigoEmpregado, COALESCE(SUM(") + MinutosSql(QStringLiteral("HorasCredito")) +
                      QStringLiteral(" - ") + MinutosSql(QStringLiteral("HorasDebito")) + QStringLiteral("), 0)"),
           .tabela = QStringLiteral("dnvBancoHoras"),
           .condicoes = QStringLiteral("CodigoEmpresa = ? And (Data < ? Or (Data <= ? And Tipo = 'M'))"),
           .valores = {empresa, text::ymd(inicio), text::ymd(fim)},
           .agrupada = true},
          empregados)}) {}

SaldoBancoHoras::~SaldoBancoHoras() = default;

std::int64_t SaldoBancoHoras::saldo(int empregado) {
    std::int64_t s = 0;
    m->fluxo.le(empregado, [&](const db::BulkStatement& st) { s = st.integer(1); });
    return s;
}

// ---- Days worked --------------------------------------------------------------------------

int ContaDiasTrabalhados(std::span<const Apontamento> dias, const EmpregadoConsole& e,
                         const std::array<QString, 6>& justificativasPresenca) {
    QSet<int> presenca;
    for (const QString& t : justificativasPresenca) {
        const int n = InteiroInicial(t.left(4), Brancos::Iniciais);
        if (n > 0)
            presenca.insert(n);
    }
    int conta = 0;
    for (const Apontamento& d : dias) {
        if (!DentroDoContrato(d.DataApontamento, e.DataAdmissao, e.RescisaoDataSaida))
            continue;
        if (!text::trimBlanks(d.Apont[0].vista().left(2)).isEmpty())
            ++conta;
        else if (d.Justificativa > 0 && presenca.contains(d.Justificativa))
            ++conta;
    }
    return conta;
}

// The loop's members of one employee (every mode).
void PreparaEmpregado(ContextoConsole& ctx) {
    const ModoConsole& m = *ctx.modo;
    const EmpregadoConsole& e = ctx.empregadoAtual();
    const bool etiqueta = m.temDados(DadosEtiquetas) && ctx.opcoes.optRelEtiqueta;
    // The label's last line is the code's digits and the name ("10-ANA"), no leading blanks.
    const QString nome = etiqueta ? QString::number(e.CodigoEmpregado) + QLatin1Char('-') + e.Nome : e.Nome;
    ctx.mNomeEmpregado = text::padCut(nome, 40);
    ctx.mHorarioDescanso = text::padKeep(e.HorarioDescanso, 30);
    ctx.mFuncao = text::padKeep(e.Funcao, 30);
    ctx.mCompensaAtrasoHEMes = ctx.mCompensaAtrasoHEMesEmpresa;
    ctx.mHorarioSeg = QString(20, QLatin1Char(' '));
    if (m.temDados(DadosHorarios) && e.HorarioTrabalho > 0)
        for (const HorarioConsole& h : ctx.mRsHorarios)
            if (h.Codigo == e.HorarioTrabalho) {
                ctx.mHorarioSeg = h.HorarioSeg();
                break;
            }
    const auto regra = [&](int codigo) {
        if (!ctx.regrasCarregadas)
            return;
        if (ctx.mRsRegras.empty()) {
            ctx.mCompensaAtrasoHEMes = QStringLiteral("N");
            return;
        }
        for (const RegraConsole& r : ctx.mRsRegras)
            if (r.CodigoRegra == codigo)
                ctx.mCompensaAtrasoHEMes = r.CompensaAtrasoHEMes;
    };
    if (m.temDados(DadosEstruturas)) {
        ctx.mCodigoEstrutura = text::trimBlanks(e.EstruturaOrganizacional);
        ctx.mDescricaoEstrutura = QString(41, QLatin1Char(' '));
        for (const EstruturaConsole& s : ctx.mRsEstruturas)
            if (s.CodigoEstrutura == ctx.mCodigoEstrutura) {
                ctx.mDescricaoEstrutura =
                    text::padCut(ctx.mCodigoEstrutura + QLatin1Char(' ') + text::trimBlanks(s.Nome), 41);
                if (s.RegraApontamento > 0)
                    regra(s.RegraApontamento);
                break;
            }
    }
    if (e.RegraApontamento > 0)
        regra(e.RegraApontamento);
}

struct LeiturasExecucao::Impl {
    std::optional<DiasDaExecucao> dias;
    std::optional<BancoDaExecucao> banco;
    std::unique_ptr<LinhasDoEmpregado<ControleAcessoConsole>> acessos;
    std::unique_ptr<LinhasDoEmpregado<HorarioEmpregadoConsole>> horarios;
    std::optional<SaldoBancoHoras> saldo;
};

LeiturasExecucao::LeiturasExecucao(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p,
                                   const CorpoConsole* corpo)
    : m(std::make_unique<Impl>()) {
    const ModoConsole& modo = *ctx.modo;
    const OpcoesRunConsole& o = ctx.opcoes;
    if (modo.temDados(DadosApontamentos)) {
        const bool presenca = modo.tipoCorpo == Corpo::DiasTrabalhados;
        // Only what the body reads: the days worked count the first punch and the excuse.
        const std::vector<apontamento::Coluna> colunas =
            presenca ? std::vector<apontamento::Coluna>{apontamento::ColApont01, apontamento::ColJustificativa}
                     : apontamento::EmOrdem(corpo->ColunasLidas(ctx));
        const bool diasPresenca = modo.corte == Corte::Presenca;
        m->dias.emplace(c, ctx, p, diasPresenca ? o.dtpDiaPresencaInicial : o.dtpDataInicial,
                        diasPresenca ? o.dtpDiaPresencaFinal : o.dtpDataFinal, colunas, modo.execucao.bloqueiaDias);
    } else if (modo.temDados(DadosPrimeiroApontamento)) {
        m->dias.emplace(c, ctx, p, o.dtpDataComparaAcesso, o.dtpDataComparaAcesso,
                        apontamento::EmOrdem(corpo->ColunasLidas(ctx)), false);
    }
    if (modo.temDados(DadosBancoHoras))
        m->banco.emplace(c, ctx, p);
    else if (modo.temDados(DadosBancoHorasVazio))
        ctx.mRsBancoHoras.limpa();
    if (modo.temDados(DadosControleAcessos))
        m->acessos = AcessosDaExecucao(c, ctx, p);
    if (modo.temDados(DadosHorariosEmpregado))
        m->horarios = HorariosDaExecucao(c, ctx, p);
}

LeiturasExecucao::~LeiturasExecucao() = default;

void LeiturasExecucao::abreSaldo(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p) {
    // The statement works its own out of the movements it reads (BancoDaExecucao): a second
    // walk of every stored year would go unread.
    if (ctx.modo->execucao.saldoBanco == SaldoBanco::DoBanco)
        m->saldo.emplace(c, p.empresa, ctx.opcoes.dtpDataInicial, ctx.opcoes.dtpDataFinal, CodigosDaExecucao(ctx));
}

void LeiturasExecucao::carrega(ContextoConsole& ctx, const EmpregadoConsole& e) {
    if (m->dias)
        m->dias->carrega(ctx, e.CodigoEmpregado);
    if (m->banco)
        m->banco->carrega(ctx, e.CodigoEmpregado);
    if (m->acessos)
        m->acessos->carrega(e.CodigoEmpregado);
    if (m->horarios)
        m->horarios->carrega(e.CodigoEmpregado);
    if (ctx.modo->execucao.saldoBanco != SaldoBanco::Nenhum)
        ctx.mSaldoAnteriorBH = m->saldo ? m->saldo->saldo(e.CodigoEmpregado) : 0;
}

bool LeiturasExecucao::leDias() const {
    return m->dias.has_value();
}

void LeiturasExecucao::gravaDias(ContextoConsole& ctx) {
    if (m->dias)
        m->dias->grava(ctx);
}

} // namespace console
