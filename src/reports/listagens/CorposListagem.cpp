/*
 * Connects the console's run to the daily listings and to the time sheet through two body classes
 * registered by mode letter. A listing body turns the console's options into listing options, sets
 * up the pages and only then lists the punches; its totals are a separate call that builds the
 * same options again. The time sheet body only passes on the run's paginator and today's date.
 * Both also state the day columns they read, and that set has to keep pace with what the printing
 * code uses.
 */
#include "CorposListagem.h"
#include "ListaApontamentos.h"
#include "core/Relogio.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/OpcoesConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaConsole.h"
#include "reports/legais/EspelhoPonto.h"

namespace listagens {

namespace {

// The console's options as the listing takes them.
OpcoesListagem Opcoes(const ContextoConsole& ctx) {
    OpcoesListagem o;
    const OpcoesRunConsole& r = ctx.opcoes;
    // Without a current mode the options are built as for mode '2'.
    o.selecao = console::SelecaoDoConsole(r, ctx.modo ? ctx.modo->codigo : '2');
    // "Imprime só totais" and the per-employee totals are shown in mode "2" alone.
    o.chkColBH = r.chkColBH && o.selecao.modo == '2';
    o.chkImpTotEmpregados = r.chkImpTotEmpregados && o.selecao.modo == '2';
    // Being false outside mode '2', this also keeps ImprimeTotaisListagem from printing in the
    // other modes.
    o.optOrdemEstrutura = r.optOrdemEstrutura && o.selecao.modo == '2';
    // Both must hold: the structure panel is off and the list shows the "all" entry, compared by
    // its text.
    o.todasEstruturas = !r.painelEstruturas && r.lstEstruturaOrganizacional == QString::fromUtf8(console::kTodasEstruturas);
    // A preview turns the matrix layout off even when it was ticked.
    o.matricial = r.chkMatricial && !r.chkVisualisaAntes;
    o.inicio = r.dtpDataInicial;
    o.fim = r.dtpDataFinal;
    o.hoje = Agora().date();
    // Mode '4' replaces both ends of the entry range with a blank time.
    if (o.selecao.modo == '4')
        o.txtFaixaEntradaInicio = o.txtFaixaEntradaFim = QStringLiteral("  :  ");
    return o;
}

class CorpoListagem : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        if (!ctx.saida)
            return;
        relatorios::Paginador& pag = ctx.saida->paginador();
        const OpcoesListagem o = Opcoes(ctx);
        // The page setup comes before the listing, which writes through the same paginator.
        DefinePaginasListagem(pag, ctx, o);
        ListaApontamentos(ctx, pag, o);
    }
    // The day's selection, its lines and the totals: the punches, the schedule and the
    // day's kind, the excuse and remark, and the figures the listings print or select by.
    apontamento::Colunas ColunasLidas(const ContextoConsole&) const override {
        using namespace apontamento;
        // A static set built on the first call and shared by the listing modes, so it must cover
        // what each of them selects by or prints.
        static const Colunas c =
            ColunasDe({ColDiaSemana, ColFolga, ColFerias, ColJustificativa, ColObservacoes, ColHorasTotais,
                       ColHorasExtras, ColHorasExtrasEnt, ColHorasExtrasInt, ColHorasExtrasSai,
                       ColHorasExtrasCompensado, ColHorasExtrasAbonadas, ColAdicNoturno, ColAdicNoturnoAbonados,
                       ColFaltas, ColFaltasAbonadas, ColDSR, ColDSRAbonado, ColAtrasos, ColAtrasosEnt, ColAtrasosInt,
                       ColAtrasosSai, ColAtrasosCompensado, ColAtrasosAbonados}) |
            Serie(ColHorario1, 4) | Serie(ColApont01, 24);
        return c;
    }
    void ImprimeTotaisListagem(ContextoConsole& ctx) override {
        const OpcoesListagem o = Opcoes(ctx);
        // A page number of 0 means that no page was opened; the totals are then left out instead
        // of starting one.
        if (ctx.saida && o.optOrdemEstrutura && ctx.saida->paginador().pagina() > 0)
            listagens::ImprimeTotaisListagem(ctx, ctx.saida->paginador(), o);
    }
};

class CorpoEspelho : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        if (ctx.saida)
            legais::ImprimeEspelhoPonto(ctx, ctx.saida->paginador(), Agora().date());
    }
    // The schedule and the punches as registered, as treated and their reasons.
    apontamento::Colunas ColunasLidas(const ContextoConsole&) const override {
        using namespace apontamento;
        // 4 schedule times and three series of 24, 76 columns in all.
        static const Colunas c =
            Serie(ColHorario1, 4) | Serie(ColApont01, 24) | Serie(ColApontOrig01, 24) | Serie(ColApontJus01, 24);
        return c;
    }
};

} // namespace

void InstalaCorposListagem() {
    // The three modes get separate objects of one class, which tells them apart by ctx.modo when
    // it runs.
    for (char m : {'2', '4', '6'})
        InstalaCorpo(QLatin1Char(m), std::make_shared<CorpoListagem>());
    InstalaCorpo(QLatin1Char('E'), std::make_shared<CorpoEspelho>());
}

} // namespace listagens
