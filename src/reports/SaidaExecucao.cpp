/*
 * Translates between a console run and the report library at both ends of the run. Before the
 * loop, the mode and the window's choices become the options of the output; after it, the counters
 * gathered in the context are copied into the totals structures and printed through the run's
 * paginator. The hours-bank heading takes the shorter way, straight to the raw output. Both
 * printing functions use `ctx.saida` unchecked, so the output has to exist before either is
 * called.
 */
#include "SaidaExecucao.h"
#include "BlocosConsole.h"
#include "EtiquetasCartao.h"
#include "SaidaRelatorio.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <QStringList>
#include <algorithm>

namespace console {

namespace {

// Nine neighbouring parameters share one type, so two swapped arguments still compile and only
// show as wrong figures in the report. Both calls in ImprimeTotais list them in this order.
relatorios::FigurasResumo Figuras(qint64 horasBaseTrabalho, qint64 horasBaseDSR, qint64 atrasos, qint64 faltasDias,
                                  qint64 dsrDias, qint64 diasTrabalhados, qint64 adicNoturno, qint64 faltasHoras,
                                  qint64 dsrHoras, const QStringList& eventos, const QVector<std::int64_t>& minutos) {
    relatorios::FigurasResumo f;
    f.horasBaseTrabalho = horasBaseTrabalho;
    f.horasBaseDSR = horasBaseDSR;
    f.atrasos = atrasos;
    f.faltasDias = faltasDias;
    f.dsrDias = dsrDias;
    f.diasTrabalhados = diasTrabalhados;
    f.adicNoturno = adicNoturno;
    f.faltasHoras = faltasHoras;
    f.dsrHoras = dsrHoras;
    // Event and minutes are paired by index and the shorter list ends the loop: with 3 events and
    // 2 minutes, two pairs are added and the third event is left out.
    for (qsizetype i = 0; i < eventos.size() && i < minutos.size(); ++i)
        f.eventos.soma(eventos[i], minutos[i]);
    return f;
}

} // namespace

relatorios::OpcoesSaida OpcoesDaSaida(const ModoConsole& m, const OpcoesRunConsole& o) {
    relatorios::OpcoesSaida s;
    s.modo = m.modo();
    s.visualisaAntes = o.chkVisualisaAntes;
    s.matricial = o.chkMatricial;
    // Landscape is whatever is not portrait, so a window with neither orientation chosen prints
    // landscape.
    s.paisagem = !o.OptRetrato;
    s.pdf = o.chkPDF;
    s.arquivo = o.optSaidaArquivo;
    s.nomeArquivo = text::trimBlanks(o.txtArquivo);
    s.extratoCompleto = m.execucao.extrato && o.optRelCompleto;
    const bool cartao = m.temDados(DadosEtiquetas);
    // A label choice counts only in a mode that has label data; in other modes it leaves all three
    // label settings below false.
    s.etiqueta = cartao && o.optRelEtiqueta;
    const relatorios::ModeloEtiqueta modelo = relatorios::ModeloDoTexto(o.lstModeloEtiqueta);
    // A model with a sheet geometry sends its labels to the label report; one without it stays on
    // the ordinary output. Both this and the paper depend on `s.etiqueta`, which must be set
    // first.
    s.etiquetasEmFolha = s.etiqueta && relatorios::GeometriaDoModelo(modelo).has_value();
    s.papelCarta = s.etiqueta && modelo == relatorios::ModeloEtiqueta::Fantrel;
    return s;
}

void CabecalhoResumoBancoHoras(ContextoConsole& ctx) {
    const OpcoesRunConsole& o = ctx.opcoes;
    relatorios::SaidaRelatorio& s = ctx.saida->saida();
    s.linha(ctx.mRazaoSocial);
    s.linha(QStringLiteral("CNPJ/CEI: ") + ctx.mNumInscricao);
    s.linha(QStringLiteral("RESUMO DO BANCO DE HORAS: ") + text::dmy(o.dtpDataInicial) + QStringLiteral(" A ") +
            text::dmy(o.dtpDataFinal));
    s.linha(QString());
    // One line holds the nine column names with a tab between each two, so the data rows under it
    // need the same nine columns in the same order.
    s.linha(QStringList{QStringLiteral("Codigo"), QStringLiteral("Chapa"), QStringLiteral("Nome"), QStringLiteral("Funcao"),
                        QStringLiteral("Estrutura"), QStringLiteral("Saldo Ant."), QStringLiteral("Creditos"),
                        QStringLiteral("Debitos"), QStringLiteral("S.Atual")}
                .join(QLatin1Char('\t')));
    s.linha(QString());
}

void ImprimeTotais(ContextoConsole& ctx, CorpoConsole& corpo) {
    const OpcoesRunConsole& o = ctx.opcoes;
    relatorios::OpcoesTotais opcoes;
    opcoes.modo = ctx.modo->modo();
    // Preview wins over matrix: with both ticked the totals are laid out as for a run that is not
    // matrix.
    opcoes.matricial = o.chkMatricial && !o.chkVisualisaAntes;
    opcoes.resumos = o.optRelResumos;
    opcoes.ordemEstrutura = o.optOrdemEstrutura;
    opcoes.horasCompensadas = o.chkHorasCompensadas;
    relatorios::TotaisRelatorio t;
    const Totais de = ctx.modo->execucao.totais;
    const bool listagem = de == Totais::DaListagem;
    // The source of the figures has three cases. DaListagem takes all five from the listing's
    // counters and DaExecucao all five from the run's totals, while any other value mixes them:
    // overtime from `mHorasExtras`, the remaining four from the `mTot` counters.
    t.horasExtras = de != Totais::DaExecucao ? ctx.mHorasExtras : ctx.mTotHorasExtras;
    t.adicNoturno = listagem ? ctx.mAdicNoturno : ctx.mTotAdicNoturno;
    t.faltas = listagem ? ctx.mFaltas : ctx.mTotFaltasDias;
    t.atrasos = listagem ? ctx.mAtrasos : ctx.mTotAtrasos;
    t.dsr = listagem ? ctx.mDSR : ctx.mTotDSRDias;
    t.horasExtrasCompensadas = ctx.mHorasExtrasCompensadas;
    t.atrasosCompensados = ctx.mAtrasosCompensados;
    t.totPresentes = ctx.mTotPresentes;
    t.totFolgas = ctx.mTotFolgas;
    t.totFerias = ctx.mTotFerias;
    t.totAusentes = ctx.mTotAusentes;
    // The copy is bounded by the source alone, so `t.totMotivo` must have at least as many places
    // as `ctx.mTotMotivo`.
    std::copy(ctx.mTotMotivo.begin(), ctx.mTotMotivo.end(), t.totMotivo.begin());
    t.totCreditosBH = ctx.mTotCreditosBH;
    t.totDebitosBH = ctx.mTotDebitosBH;
    t.totSaldoAtualBH = ctx.mTotSaldoAtualBH;
    relatorios::FigurasResumo grupo =
        Figuras(ctx.mGrpHorasBaseTrabalho, ctx.mGrpHorasBaseDSR, ctx.mGrpAtrasos, ctx.mGrpFaltasDias, ctx.mGrpDSRDias,
                ctx.mGrpDiasTrabalhados, ctx.mGrpAdicNoturno, ctx.mGrpFaltasHoras, ctx.mGrpDSRHoras, ctx.mGrpEventosHE,
                ctx.mGrpMinutosHE);
    const relatorios::FigurasResumo total =
        Figuras(ctx.mTotHorasBaseTrabalho, ctx.mTotHorasBaseDSR, ctx.mTotAtrasos, ctx.mTotFaltasDias, ctx.mTotDSRDias,
                ctx.mTotDiasTrabalhados, ctx.mTotAdicNoturno, ctx.mTotFaltasHoras, ctx.mTotDSRHoras, ctx.mTotEventosHE,
                ctx.mTotMinutosHE);
    relatorios::GanchosTotais ganchos;
    // The hook captures by reference and the two summaries below are passed by address, all of
    // them living in this function. They are good only while ImprimeTotaisRelatorio runs and must
    // not be kept beyond it.
    ganchos.imprimeTotaisListagem = [&] {
        corpo.ImprimeTotaisListagem(ctx);
        return true;
    };
    ganchos.grupoResumo = &grupo;
    ganchos.totalResumo = &total;
    relatorios::ImprimeTotaisRelatorio(ctx.saida->paginador(), opcoes, t, ganchos);
}


} // namespace console
