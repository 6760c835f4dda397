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
#include <array>
#include <limits>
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

// The row `a`, which the run did not calculate, may hold what an entry made after `l` left: such
// an entry may reach it (by its days and employee) and carries no code, or the row holds a code
// (an entry with a code that changed a row gave it its code). An unnumbered entry's place is not
// known: every other may come after it.
bool AlcancadoDepois(const QVector<LancamentoJustificativa>& lancamentos, const LancamentoJustificativa& l,
                     const Apontamento& a) {
    const QString x = a.DataApontamento.toString(QStringLiteral("yyyyMMdd"));
    return std::any_of(lancamentos.cbegin(), lancamentos.cend(), [&](const LancamentoJustificativa& m) {
        if ((l.Ordem > 0 && m.Ordem <= l.Ordem) ||
            (m.CodigoEmpregado > 0 && m.CodigoEmpregado != a.CodigoEmpregado) ||
            (m.CodigoJustificativa > 0 && a.Justificativa <= 0))
            return false;
        const QString inicio = m.DataApontamento.trimmed(), fim = m.DataFinal.trimmed();
        return x >= inicio && x <= (fim.size() == 8 ? fim : inicio);
    });
}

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

// What the run loads once: the rules, the period's hours-bank movements and, where the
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
    // The run touches the movements of the days it calculates only.
    t.movimentos = CarregaMovimentos(c, o.empresa, o.dataInicial, o.dataFinal, o.empregado);
    const bool temNiveis = std::any_of(ctx.mTamanhoNivel.cbegin(), ctx.mTamanhoNivel.cend(),
                                       [](int w) { return w > 0; });
    if (temNiveis) t.regrasEstrutura = CarregaRegrasEstrutura(c, o.empresa);
    return true;
}

} // namespace

void CalculoApontamento::esquece() {
    m_completo = false;
    // Released, not only emptied: a month of rows is the run's largest holding.
    m_aplicacao.reset();
    m_lancamentos = {};
    m_lancamentosDasSemanas = {};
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
    // The weeks are decided again from all of their rows when the run writes the current
    // figures of every group the decision reads and writes.
    const bool decideSemanas = (modo1 || o.modo == QLatin1String("2")) && GrupoMarcado(o, Grupo::DS) &&
                               GrupoMarcado(o, Grupo::FA) && GrupoMarcado(o, Grupo::AT);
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
    // mode on each row the run changed), then excused and released.
    apontamento::Leitor leitor(c, filtro, {.bloqueia = true, .porEmpregado = true});
    apontamento::Gravador gravador(c, ColunasGravadas(o));
    if (AbonosAposCalculo(o)) {
        m_lancamentos = CarregaLancamentos(c, o.empresa, o.dataInicial, o.dataFinal);
        m_aplicacao.emplace(m_lancamentos, o, ctx.empregados);
        m_lancamentosDasSemanas = CarregaLancamentos(c, o.empresa, Semana(InicioSelecao(o)).first,
                                                     Semana(o.dataFinal).second);
    }
    Abonos abonos{c, m_lancamentosDasSemanas};
    QVector<MovimentoBancoHoras> postagens;
    // Each employee's rows are read straight into their places, room kept from employee to
    // employee: a row of a hundred texts is never moved.
    DiasEmpregado dias;
    dias.dias.reserve(size_t(filtro.de.daysTo(filtro.ate) + 1));
    qint64 diasCalculados = 0, empregadosCalculados = 0;

    for (const EmpregadoExecucao& e : std::as_const(ctx.empregados)) {
        LegendaAbonos(ui, o.modo, LegendaCalculo(e.CodigoEmpregado, e.Nome));

        const int codigoRegra =
            RegraDoEmpregado(e, ctx.mTamanhoNivel, regrasEstrutura, ctx.mRegraEmpresa);
        const RegraApontamento* regra = codigoRegra > 0 ? regras.regra(codigoRegra) : nullptr;
        if (!regra) regra = &regras.regras().front();  // the lowest code

        dias.dias.clear();
        leitor.carrega(e.CodigoEmpregado, [&dias]() -> Apontamento& { return dias.dias.emplace_back().linha; });
        if (std::none_of(dias.dias.cbegin(), dias.dias.cend(),
                         [&](const DiaEmpregado& d) { return naSelecao(d.linha); })) {
            relatorio.linhas << LinhaSemApontamentos(e.CodigoEmpregado);
            continue;
        }
        std::vector<bool> calculado(dias.dias.size(), false);
        const qint64 calculadosAntes = diasCalculados;

        GravacaoResultados escrita(o, ctx.ambiente.variante);
        escrita.preparaEmpregado(dias);
        const CalculoDia calculo(*regra, EmpregadoDia::de(e), opcoesDia);
        const Decimal4 base{e.BaseMensalHoras * 100};  // hundredths to ten-thousandths
        ResultadoDia r;
        for (QDate d = o.dataInicial; d <= o.dataFinal; d = d.addDays(1)) {
            DiaEmpregado* dia = dias.dia(d);
            if (!dia) continue;
            ++diasCalculados;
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
        if (diasCalculados > calculadosAntes) ++empregadosCalculados;

        for (DiaEmpregado& d : dias.dias) {
            if (d.gravar.any()) gravador.grava(d.linha);
            d.gravar.reset();
        }
        const AplicacaoAbonos* aplicacao = m_aplicacao && m_aplicacao->aplicado() ? &*m_aplicacao : nullptr;
        if (aplicacao || decideSemanas)
            abonos.aplica(aplicacao, decideSemanas, inicioSelecao, o.dataFinal, dias, calculado,
                          livro.movimentos(e.CodigoEmpregado), escrita, *regra, base, ui, postagens);
    }

    // Then the movements, the excuses' postings after the calculation's own.
    const std::vector<MovimentoBancoHoras> todos = livro.todos();
    GravaMovimentos(c, armazenados, QVector<MovimentoBancoHoras>(todos.cbegin(), todos.cend()));
    GravaPostagens(c, postagens, 0);

    relatorio.auditoria << RegistroAuditoria{AcaoProcessamento, ChaveExecucao(o)};
    relatorio.conclusao << QStringLiteral("Cálculo concluído. Dias calculados: %1; empregados: %2.")
                               .arg(diasCalculados)
                               .arg(empregadosCalculados);
    m_completo = true;
    return true;
}

void CalculoApontamento::LancaAbonos(db::Connection&, ContextoCalculo& ctx,
                                     Execucao* execucao,
                                     RelatorioExecucao& relatorio) {
    if (!m_completo) return;
    // The calculation has applied and written the excuses employee by employee; what is left
    // is the run's caption and its audit record, after the calculation's.
    LegendaAbonos(execucao, ctx.opcoes.modo, QStringLiteral("Carregando tabela de LancamentosApontamentos"));
    if (m_aplicacao) m_aplicacao->registra(relatorio);
    esquece();
}

void CalculoApontamento::Abonos::aplica(const AplicacaoAbonos* aplicacao, bool decideSemanas, const QDate& de,
                                        const QDate& ate,
                                        DiasEmpregado& dias, const std::vector<bool>& calculado,
                                        const std::vector<MovimentoBancoHoras>& movimentos,
                                        GravacaoResultados& escrita, const RegraApontamento& regra,
                                        Decimal4 base, Execucao* ui,
                                        QVector<MovimentoBancoHoras>& postagens) {
    // The excuses reach the rows the day loop wrote, in date order, where they are.
    std::vector<Apontamento*> linhas;
    QVector<qsizetype> calculados;
    std::vector<size_t> origem;  // the row of `dias` of each of `linhas`
    const auto quantos = std::count(calculado.cbegin(), calculado.cend(), true);
    linhas.reserve(size_t(quantos));
    calculados.reserve(quantos);
    origem.reserve(size_t(quantos));
    for (size_t i = 0; i < dias.dias.size(); ++i) {
        if (!calculado[i]) continue;
        calculados << qsizetype(linhas.size());
        linhas.push_back(&dias.dias[i].linha);
        origem.push_back(i);
    }
    QVector<MovimentoBancoHoras> banco(movimentos.cbegin(), movimentos.cend());
    const qsizetype primeiro = banco.size();
    // A lost holiday's charge in the bank, as the rows were read or calculated.
    struct FeriadoNoBanco {
        const char* historico;
        std::int64_t ResultadosDia::*coluna;
    };
    static constexpr FeriadoNoBanco kFeriadoNoBanco[] = {{"FALTA", &ResultadosDia::FaltasBH},
                                                         {"ATRASOS", &ResultadosDia::AtrasosBH}};
    std::vector<std::array<std::int64_t, 2>> feriadoNoBanco;
    feriadoNoBanco.reserve(dias.dias.size());
    for (const DiaEmpregado& d : dias.dias) feriadoNoBanco.push_back({d.linha.atual.FaltasBH, d.linha.atual.AtrasosBH});
    // Every occurrence but the paid rest first; then every week of the period is decided
    // again from all of its rows, those outside the period or passed over included; then the
    // paid rest's entries excuse the rest each week still loses.
    AlcanceAbonos alcance;
    QVector<qsizetype> todos;
    // The rows as calculated, before any entry: a holiday whose charge's excuse the week's
    // decision withdraws keeps its code and text.
    struct AntesDosLancamentos {
        ResultadosDia atual;
        int Justificativa;
        QString Observacoes;
    };
    std::vector<AntesDosLancamentos> antesDosLancamentos;
    antesDosLancamentos.reserve(linhas.size());
    for (const Apontamento* a : linhas) antesDosLancamentos.push_back({a->atual, a->Justificativa, a->Observacoes});
    // What an entry of the paid rest, or one reaching a lost holiday, finds is the week as the
    // earlier entries left it, as the window that made the entry saw it: the week decided as
    // the run decides it after its entries below, on a copy of its rows (the decision reads and
    // writes no other).
    // The days of the rest's entries: where an earlier entry found the rest at its turn, and
    // those the entry at its turn reaches.
    const auto doDescanso = [&alcance](const Apontamento& a) {
        const auto it = alcance.restoNaVez.find(&a);
        int r = 0;
        if (it != alcance.restoNaVez.end())
            for (const LancamentoJustificativa* l : it->second)
                if (!alcance.retirados.count({&a, l})) r = std::max(r, PosicaoDescanso(l->Ordem));
        return r;
    };
    // A week with days the run did not calculate (passed over, or outside the period) finds
    // them as every entry left them, later ones included: where such a row may hold what an
    // entry after this one left (or an entry's excuse of the rest, the window's charge by an
    // entry the run cannot place in order), an entry of the rest takes the charge to its day
    // only where the row held such an excuse when the run read it. A day passed over that
    // only earlier entries reached stands as the entry's window saw it (its punches
    // corrected since, the entry's day may now cost the rest).
    const auto decidida = [&](const Apontamento& a, const std::set<const Apontamento*>& descanso) {
        const auto [domingo, sabado] = Semana(a.DataApontamento);
        DiasEmpregado copia;
        bool lida = false;
        for (size_t i = 0; i < dias.dias.size(); ++i) {
            const DiaEmpregado& d = dias.dias[i];
            if (d.linha.DataApontamento < domingo || d.linha.DataApontamento > sabado) continue;
            lida = lida || (!calculado[i] && (d.descansoLido || !alcance.daVez ||
                                              AlcancadoDepois(lancamentosDasSemanas, *alcance.daVez, d.linha)));
            copia.dias.push_back(d);
        }
        for (size_t k = 0, i = 0; i < dias.dias.size(); ++i) {
            const DiaEmpregado& d = dias.dias[i];
            if (d.linha.DataApontamento < domingo || d.linha.DataApontamento > sabado) continue;
            const bool preferido = descanso.count(&d.linha) && (!lida || d.descansoLido);
            copia.dias[k++].lancamentoDSR = preferido ? std::numeric_limits<int>::max() : doDescanso(d.linha);
        }
        GravacaoResultados g = escrita;
        if (decideSemanas) g.decideCorrecao(copia, a.DataApontamento, regra, base);
        else g.redecideSemana(copia, a.DataApontamento, regra, base);
        return copia.dia(a.DataApontamento)->linha.atual;
    };
    if (aplicacao) todos = aplicacao->aplica(linhas, calculados, banco, ui, PassoAbonos::SemDSR, &alcance, decidida);
    std::vector<std::int64_t> dsrNoBanco;
    dsrNoBanco.reserve(dias.dias.size());
    for (const DiaEmpregado& d : dias.dias) dsrNoBanco.push_back(d.linha.atual.DSRBH);
    for (DiaEmpregado& d : dias.dias) d.lancamentoDSR = doDescanso(d.linha);
    if (decideSemanas) {
        for (QDate domingo = Semana(de).first; domingo <= ate; domingo = domingo.addDays(7))
            escrita.decideCorrecao(dias, domingo, regra, base);
    } else {
        // Only the weeks the excuses changed, over the rows the run calculated.
        QDate semana;
        for (const qsizetype i : std::as_const(todos)) {
            const QDate domingo = Semana(dias.dias[origem[size_t(i)]].linha.DataApontamento).first;
            if (domingo == semana) continue;
            semana = domingo;
            escrita.redecideSemana(dias, domingo, regra, base);
        }
    }
    // A rest the decision took out of the bank on a row the run did not calculate (passed over,
    // or outside the period) takes its movement with it, as a window's save does.
    for (size_t i = 0; i < dias.dias.size(); ++i) {
        if (calculado[i] || dias.dias[i].linha.atual.DSRBH >= dsrNoBanco[i]) continue;
        if (!tiraDSR) tiraDSR.emplace(c);
        (*tiraDSR)(dias.dias[i].linha);
    }
    if (aplicacao) todos += aplicacao->aplica(linhas, calculados, banco, ui, PassoAbonos::SoDSR, &alcance);
    // A lost holiday the week no longer loses takes its charge's bank movements with it: this
    // run's postings, or the stored ones of a row the run did not calculate.
    for (size_t i = 0; i < dias.dias.size(); ++i) {
        const Apontamento& a = dias.dias[i].linha;
        if (a.Feriado.trimmed() != QLatin1String("S")) continue;
        for (size_t k = 0; k < std::size(kFeriadoNoBanco); ++k) {
            const QLatin1String historico(kFeriadoNoBanco[k].historico);
            if (a.atual.*kFeriadoNoBanco[k].coluna > 0) continue;
            if (calculado[i]) {
                banco.erase(std::remove_if(banco.begin() + primeiro, banco.end(),
                                           [&](const MovimentoBancoHoras& m) {
                                               return m.Data == a.DataApontamento && m.Historico.trimmed() == historico;
                                           }),
                            banco.end());
            } else if (feriadoNoBanco[i][k] > 0) {
                if (!tiraDSR) tiraDSR.emplace(c);
                (*tiraDSR)(a, historico);
            }
        }
    }
    std::sort(todos.begin(), todos.end());
    todos.erase(std::unique(todos.begin(), todos.end()), todos.end());
    for (const qsizetype i : std::as_const(todos)) {
        Apontamento& a = *linhas[size_t(i)];
        const AntesDosLancamentos& antes = antesDosLancamentos[size_t(i)];
        if (a.Feriado.trimmed() != QLatin1String("S") || Excusou(antes.atual, a.atual)) continue;
        a.Justificativa = antes.Justificativa;
        a.Observacoes = antes.Observacoes;
    }
    for (qsizetype i = primeiro; i < banco.size(); ++i) postagens.push_back(std::move(banco[i]));

    if (!todos.isEmpty() && !colunasAbonos) colunasAbonos.emplace(c, ColunasAbonos());
    for (const qsizetype i : todos) colunasAbonos->grava(dias.dias[origem[size_t(i)]].linha);
    // Only the loss, its excuses set aside or back, and the holiday charge (with what excuses
    // made of it) change here.
    for (DiaEmpregado& d : dias.dias) {
        if (d.gravar.none()) continue;
        if (!semanas)
            semanas.emplace(c, std::vector<Coluna>{ColFaltas, ColFaltasEmHoras, ColFaltasAbonadas,
                                                   ColFaltasEmHorasAbonadas, ColFaltasBH, ColAtrasos, ColAtrasosEnt,
                                                   ColAtrasosInt, ColAtrasosSai, ColAtrasosCompensado, ColDSR,
                                                   ColDSREmHoras, ColDSRAbonado, ColDSREmHorasAbonado, ColDSRBH,
                                                   ColDSRCompensado});
        semanas->grava(d.linha);
        d.gravar.reset();
    }
}

} // namespace calculo
