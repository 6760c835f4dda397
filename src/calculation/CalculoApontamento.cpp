#include "CalculoApontamento.h"
#include "BancoHorasAutomatico.h"
#include "CalculoDia.h"
#include "ColunasGravacao.h"
#include "DadosCalculo.h"
#include "GravacaoResultados.h"
#include "core/Auditoria.h"
#include "core/RegrasApontamento.h"
#include "excuses/GravacaoAbonos.h"
#include "excuses/LancamentoJustificativa.h"
#include <algorithm>
#include <optional>
#include <memory>

namespace calculo {
namespace {





bool Modo1(const OpcoesExecucao& o) { return o.modo == QLatin1String("1"); }

// The rows to load: the weeks around the period (the day before the start included) and
// the closing period of the lateness tolerance.
apontamento::Periodo Filtro(const OpcoesExecucao& o) {
    apontamento::Periodo f;
    f.empresa = o.empresa;
    f.empregado = o.empregado;
    f.de = Semana(o.dataInicial.addDays(-1)).first;
    f.ate = Semana(o.dataFinal).second;
    if (o.fechamento && o.dataInicialFechamento.isValid() && o.dataFinalFechamento.isValid()) {
        f.de = std::min(f.de, o.dataInicialFechamento);
        f.ate = std::max(f.ate, o.dataFinalFechamento);
    }
    return f;
}

// The first day of the mode's day selection: the import's holds the period, a
// recalculation's also the day before it.
QDate InicioSelecao(const OpcoesExecucao& o) {
    return Modo1(o) ? o.dataInicial : o.dataInicial.addDays(-1);
}

// The weeks of the days an excuse entry of the period may reach, by employee (0: every
// employee): the rows of those weeks are kept for the excuse application and the weeks'
// second decision, the others written and dropped.
class AlcanceAbonos {
public:
    AlcanceAbonos(const QVector<LancamentoJustificativa>& lancamentos, const OpcoesExecucao& o) {
        for (const LancamentoJustificativa& l : lancamentos) {
            if (l.CodigoEmpresa != o.empresa) continue;
            if (const auto d = DiasNoPeriodo(l, o.dataInicial, o.dataFinal))
                m_semanas.push_back({l.CodigoEmpregado > 0 ? l.CodigoEmpregado : 0,
                                     {Semana(d->inicio).first, Semana(d->fim).second}});
        }
    }
    bool alcanca(const Apontamento& l) const {
        return std::any_of(m_semanas.cbegin(), m_semanas.cend(), [&](const auto& e) {
            return (e.first == 0 || e.first == l.CodigoEmpregado) &&
                   l.DataApontamento >= e.second.inicio && l.DataApontamento <= e.second.fim;
        });
    }

private:
    QVector<std::pair<int, DiasLancamento>> m_semanas;
};

// The run's captions (on the calculation's label, the recalculations only) and messages.
struct Avisos {
    Execucao* ui;
    bool modo1;
    void legendaCalculo(const QString& texto) const {
        if (ui && !modo1) ui->legenda(PainelExecucao::Aguarde, texto);
    }
    void mensagem(const QString& texto) const {
        if (ui) ui->mensagem(texto);
    }
};

// What the run loads once: the rules, the company's hours-bank movements and, where the
// company has structure levels, the rules of its structure nodes.
struct TabelasCalculo {
    RegrasCalculo regras;
    QVector<MovimentoBancoHoras> movimentos;
    QHash<QString, int> regrasEstrutura;
};

// The recalculations lock the toolbar and first make sure the period has day rows. False,
// after the message, when there is nothing to calculate: no day row of a recalculation's
// period, or no rule at all.
bool CarregaTabelasCalculo(db::Connection& c, const ContextoCalculo& ctx, Execucao* ui,
                           TabelasCalculo& t) {
    const OpcoesExecucao& o = ctx.opcoes;
    const bool modo1 = Modo1(o);
    const Avisos avisos{ui, modo1};
    if (!modo1) {
        if (ui) ui->travaBarra();
        avisos.legendaCalculo(QStringLiteral("Carregando tabela de Apontamentos"));
        if (!apontamento::Existem(c, {o.empresa, InicioSelecao(o), o.dataFinal, o.empregado})) {
            avisos.mensagem(QStringLiteral("Nenhum Apontamento encontrado no período selecionado ..."));
            return false;
        }
    }
    avisos.legendaCalculo(QStringLiteral("Carregando tabela de Regras de Apontamento"));
    t.regras.carrega(c);
    if (t.regras.regras().empty()) {
        avisos.mensagem(QStringLiteral("Nenhuma Regra de Apontamento encontrada ..."));
        return false;
    }
    t.movimentos = CarregaMovimentos(c, o.empresa);
    const bool temNiveis = std::any_of(ctx.mTamanhoNivel.cbegin(), ctx.mTamanhoNivel.cend(),
                                       [](int w) { return w > 0; });
    if (temNiveis) t.regrasEstrutura = CarregaRegrasEstrutura(c, o.empresa);
    return true;
}

} // namespace

void CalculoApontamento::esquece() {
    m_completo = false;
    // Released, not only emptied: a month of rows is the run's largest holding.
    m_semanas = {};
    m_banco = {};
    m_lancamentos = {};
}

bool CalculoApontamento::CalculaApontamento(db::Connection& c, ContextoCalculo& ctx,
                                            Execucao* ui,
                                            RelatorioExecucao& relatorio) {
    esquece();
    const OpcoesExecucao& o = ctx.opcoes;
    const bool modo1 = Modo1(o);
    const Avisos avisos{ui, modo1};

    // The tables of the run.
    TabelasCalculo tabelas;
    if (!CarregaTabelasCalculo(c, ctx, ui, tabelas)) {
        esquece();
        return false;
    }
    const RegrasCalculo& regras = tabelas.regras;
    const QVector<MovimentoBancoHoras>& armazenados = tabelas.movimentos;
    const QHash<QString, int>& regrasEstrutura = tabelas.regrasEstrutura;
    LivroBancoHoras livro({armazenados.cbegin(), armazenados.cend()});
    const apontamento::Periodo filtro = Filtro(o);
    const QDate inicioSelecao = InicioSelecao(o);
    auto naSelecao = [&](const Apontamento& l) {
        return l.DataApontamento >= inicioSelecao && l.DataApontamento <= o.dataFinal;
    };

    // The recalculation's employees (the run engine selected them in code order).
    if (!modo1) {
        avisos.legendaCalculo(QStringLiteral("Carregando tabela de Empregados"));
        if (ctx.empregados.isEmpty()) {
            avisos.mensagem(QStringLiteral("Nenhum empregado selecionado ..."));
            esquece();
            return false;
        }
    }

    const OpcoesCalculoDia opcoesDia = OpcoesCalculoDia::de(o.modo, ctx.ambiente.variante);
    // Each employee's rows are loaded, calculated and written in turn (every column of the
    // mode on each row the run changed); only those an excuse entry may reach stay.
    apontamento::Leitor leitor(c, filtro, {.bloqueia = true, .porEmpregado = true});
    apontamento::Gravador gravador(c, ColunasGravadas(o));
    m_lancamentos = CarregaLancamentos(c, o.empresa, o.dataInicial, o.dataFinal);
    const AlcanceAbonos alcance(m_lancamentos, o);
    QVector<Apontamento> linhas;

    for (const EmpregadoExecucao& e : std::as_const(ctx.empregados)) {
        LegendaAbonos(ui, o.modo, LegendaCalculo(e.CodigoEmpregado, e.Nome));

        const int codigoRegra =
            RegraDoEmpregado(e, ctx.mTamanhoNivel, regrasEstrutura, ctx.mRegraEmpresa);
        const RegraApontamento* regra = codigoRegra > 0 ? regras.regra(codigoRegra) : nullptr;
        if (!regra) regra = &regras.regras().front();  // the lowest code

        leitor.carrega(e.CodigoEmpregado, linhas);
        if (std::none_of(linhas.cbegin(), linhas.cend(), naSelecao)) {
            relatorio.linhas << LinhaSemApontamentos(e.CodigoEmpregado);
            continue;
        }

        DiasEmpregado dias;
        dias.dias.reserve(size_t(linhas.size()));
        for (Apontamento& l : linhas) dias.dias.push_back({std::move(l), false, false, false, {}});
        std::vector<bool> calculado(dias.dias.size(), false);

        GravacaoResultados escrita(o, ctx.ambiente.variante);
        escrita.preparaEmpregado(dias);
        const CalculoDia calculo(*regra, EmpregadoDia::de(e), opcoesDia);
        const Decimal4 base{e.BaseMensalHoras * 100};  // hundredths to ten-thousandths
        ResultadoDia r;
        for (QDate d = o.dataInicial; d <= o.dataFinal; d = d.addDays(1)) {
            DiaEmpregado* dia = dias.dia(d);
            if (!dia) continue;
            Apontamento& l = dia->linha;
            const AfastamentoExecucao* afastamento =
                modo1 ? nullptr : AfastamentoDoDia(ctx.afastamentos, e.CodigoEmpregado, d);
            calculo.calcula(l, afastamento, r);
            if (r.marcacoesInvalidas)
                relatorio.linhas << LinhaMarcacoesInvalidas(e.CodigoEmpregado, d);
            // Decided before the writer clears the excuse code on a full recalculation.
            const bool reescrito = !(o.modo == QLatin1String("2") && l.Justificativa > 0 &&
                                     !o.importaSemHorario);
            if (BancoHorasRoda(o, l))
                LancaBancoHoras(o, l, e.AutorizacaoHE, *regra, r.acumuladores, r.mObservacoes, livro);
            escrita.gravaDia(dias, *dia, r.acumuladores, r.mObservacoes, afastamento != nullptr,
                             *regra, base);
            if (reescrito) calculado[size_t(dia - dias.dias.data())] = true;
        }
        escrita.cobraFeriadosPerdidos(dias);

        DiasEmpregado guardados;
        std::vector<bool> guardadosCalculados;
        for (size_t i = 0; i < dias.dias.size(); ++i) {
            DiaEmpregado& d = dias.dias[i];
            if (d.gravar.any()) gravador.grava(d.linha);
            d.gravar.reset();
            if (alcance.alcanca(d.linha)) {
                guardados.dias.push_back(std::move(d));
                guardadosCalculados.push_back(calculado[i]);
            }
        }
        if (!guardados.dias.empty())
            m_semanas.push_back({std::move(guardados), std::move(guardadosCalculados),
                                 std::move(escrita), *regra, base});
    }

    // Then the movements.
    const std::vector<MovimentoBancoHoras> todos = livro.todos();
    m_banco = QVector<MovimentoBancoHoras>(todos.cbegin(), todos.cend());
    GravaMovimentos(c, armazenados, m_banco);

    relatorio.auditoria << RegistroAuditoria{AcaoProcessamento, ChaveExecucao(o)};
    m_completo = true;
    return true;
}

void CalculoApontamento::LancaAbonos(db::Connection& c, ContextoCalculo& ctx,
                                     Execucao* execucao,
                                     RelatorioExecucao& relatorio) {
    if (!m_completo) return;
    // The excuses reach the rows the day loop wrote, in employee and date order.
    QVector<Apontamento> linhas;
    QVector<qsizetype> calculados;
    std::vector<std::pair<size_t, size_t>> origem;  // (employee, row) of each of `linhas`
    for (size_t k = 0; k < m_semanas.size(); ++k) {
        SemanasEmpregado& e = m_semanas[k];
        for (size_t i = 0; i < e.dias.dias.size(); ++i) {
            if (!e.calculado[i]) continue;
            calculados << linhas.size();
            linhas.push_back(std::move(e.dias.dias[i].linha));
            origem.push_back({k, i});
        }
    }
    const ResultadoAbonos r =
        calculo::LancaAbonos(c, ctx, execucao, relatorio, m_lancamentos, linhas, calculados, m_banco);
    // The rows go back to their weeks as the excuses left them.
    for (size_t i = 0; i < origem.size(); ++i)
        m_semanas[origem[i].first].dias.dias[origem[i].second].linha = std::move(linhas[qsizetype(i)]);
    redecideSemanas(c, origem, r.diasAlterados);
    esquece();
}

void CalculoApontamento::redecideSemanas(db::Connection& c,
                                         const std::vector<std::pair<size_t, size_t>>& origem,
                                         const QVector<qsizetype>& alterados) {
    if (alterados.isEmpty()) return;
    std::vector<std::pair<size_t, QDate>> semanas;  // (employee, Sunday)
    for (const qsizetype i : alterados) {
        const auto [k, j] = origem[size_t(i)];
        semanas.push_back({k, Semana(m_semanas[k].dias.dias[j].linha.DataApontamento).first});
    }
    std::sort(semanas.begin(), semanas.end());
    semanas.erase(std::unique(semanas.begin(), semanas.end()), semanas.end());
    for (const auto& [k, domingo] : semanas) {
        SemanasEmpregado& e = m_semanas[k];
        e.escrita.redecideSemana(e.dias, domingo, e.regra, e.base);
    }
    // Only the loss and the holiday charge change here; the excuses' own columns are written.
    std::optional<apontamento::Gravador> gravador;
    for (SemanasEmpregado& e : m_semanas)
        for (DiaEmpregado& d : e.dias.dias) {
            if (d.gravar.none()) continue;
            if (!gravador) gravador.emplace(c, std::vector<Coluna>{ColFaltas, ColFaltasEmHoras, ColDSR, ColDSREmHoras});
            gravador->grava(d.linha);
        }
}

} // namespace calculo
