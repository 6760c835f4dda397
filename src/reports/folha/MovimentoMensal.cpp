/*
 * Turns an employee's day results into payroll rows, one per employee key and event.
 * GeraMovimentoMensal sums the days, has the overtime split into events, offsets lateness against
 * it and posts each quantity. A posting travels through context fields and m_emDias to
 * GravaMovimentoMensal, which inserts or updates a row in a sorted list and remembers the rows
 * counted in days. ExportaMovimentoFolha needs that memory to fill a row's record, so one object
 * must do both. A missing event table, a key error or a record error ends the work with
 * RecusaMovimento.
 */
#include "MovimentoMensal.h"
#include "RegistrosFolha.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Globals.h"
#include "platform/text/RegistroFixo.h"
#include "platform/text/Text.h"
#include <algorithm>

using relatorios::LayoutDoTexto;
using relatorios::LayoutFolha;

namespace folha {

namespace {

// Packs both codes into one key, the employee in the upper 32 bits. The unsigned cast keeps a
// negative event from spreading its sign over the employee's half. Employee 2 with event 5 gives 2
// * 4294967296 + 5 = 8589934597.
std::int64_t ChaveLinha(int empregado, int evento) {
    return (std::int64_t(empregado) << 32) | std::uint32_t(evento);
}

bool VarianteJustificativa33(int empresa) {
    static const int kEmpresas[] = {45, 52, 70, 71, 81};
    // The first flag is enough alone; the second counts only together with a listed company code.
    return gEspecial.qz ||
           (gEspecial.maveto && std::find(std::begin(kEmpresas), std::end(kEmpresas), empresa) != std::end(kEmpresas));
}

// Lateness absorbed by overtime minutes: both reduced by the smaller.
void Compensa(std::int64_t& atrasos, std::int64_t& minutos) {
    // Lateness 50 against 30 minutes of overtime leaves 20 and 0. Both must be 0 or more, because
    // subtracting a negative minimum would raise the other value.
    const std::int64_t m = std::min(atrasos, minutos);
    atrasos -= m;
    minutos -= m;
}

// The employee's accumulators the movement uses, from zero.
void ZeraTotaisMovimento(ContextoConsole& ctx) {
    // GeraMovimentoMensal adds to these with +=, so anything left from the employee before would
    // be posted again for this one.
    ctx.mHorasExtras = ctx.mHorasSemAbate = ctx.mAdicNoturno = ctx.mFaltas = ctx.mAtrasos = ctx.mDSR = 0;
    ctx.mAdicNoturnoTabela2 = ctx.mFaltasFeriado = 0;
    ctx.mHEEnt = ctx.mHEInt = ctx.mHESai = ctx.mHE = ctx.mHEPer = {};
    ctx.mQtdEventosHE = 0;
    ctx.mEventosHE.clear();
    ctx.mMinutosHE.clear();
    ctx.mFormulaSempreHE.clear();
    ctx.mHECompensacao = ctx.mMinutosHECompensaveis = 0;
    ctx.mIndiceHECompensacao = 0;
}

} // namespace

// Holds h.mm as one integer, hours times 100 plus minutes: 75 minutes give 115, read as 1.15.
std::int64_t HorasMinutos(std::int64_t minutos) { return (minutos / 60) * 100 + minutos % 60; }
// The inverse: 115 gives 75. Minutes above 59 are accepted too, so 175 counts as 60 + 75 = 135.
std::int64_t MinutosDeHoras(std::int64_t hmm) { return (hmm / 100) * 60 + hmm % 100; }

void MovimentoMensal::inicioExecucao(ContextoConsole& ctx) {
    // The installed object can serve several runs, and a mark left from an earlier one would have
    // an hours row exported as days.
    m_linhasEmDias.clear();
    if (ctx.mRsEventosApontamento.tabelas().empty())
        throw RecusaMovimento(QStringLiteral("Nenhuma Tabela de Eventos de Apontamento cadastrada! "
                                             "O movimento não foi gerado."));
    std::vector<EmpregadoChave> chaves;
    chaves.reserve(ctx.mRsEmpregados.size());
    // The keys of all employees go to one check, so a refusal comes before the first posting and
    // not halfway through the run.
    for (const EmpregadoConsole& e : ctx.mRsEmpregados)
        chaves.push_back({e.CodigoEmpregado, e.NumeroRegistro});
    const QString erro = ConfereChavesFolha(LayoutDoTexto(ctx.opcoes.lstLayOutFolha), chaves);
    if (!erro.isEmpty())
        throw RecusaMovimento(erro);
}

// GravaMovimentoMensal takes its input from these three members, and it may change mReferencia and
// resets the flag, so all three are set again for each posting.
void MovimentoMensal::posta(ContextoConsole& ctx, int evento, std::int64_t referencia, bool emDias) {
    ctx.mCodigoEvento = evento;
    ctx.mReferencia = referencia;
    m_emDias = emDias;
    GravaMovimentoMensal(ctx);
}

apontamento::Colunas MovimentoMensal::ColunasLidas(const ContextoConsole&) const {
    using namespace apontamento;
    // The sums, the overtime bands (the day's kind, its punches and overtime, the pairs) and
    // the days of absence the Dominio file lists.
    static const Colunas c =
        ColunasDe({ColDiaSemana, ColFeriado, ColFolga, ColFerias, ColFuncaoRelogio, ColJustificativa, ColHorasExtras,
                   ColHorasExtrasEnt, ColHorasExtrasInt, ColHorasExtrasSai, ColAdicNoturno, ColFaltas,
                   ColFaltasEmHoras, ColFaltasEmHorasAbonadas, ColDSR, ColDSREmHoras, ColAtrasos, ColAtrasosAbonados}) |
        Serie(ColApont01, 24) | Serie(ColHorasExtrasQtd1, 4) | Serie(ColHorasExtrasEve1, 4);
    return c;
}

// The order of the stages matters: sums first, then the overtime split, then the compensations
// that use it up, and only then the copy to the context and the postings.
void MovimentoMensal::GeraMovimentoMensal(ContextoConsole& ctx) {
    if (ctx.empregado == 0)
        inicioExecucao(ctx);
    const EmpregadoConsole& e = ctx.empregadoAtual();
    std::span<Apontamento> dias = ctx.mRsApontamentos.de(e.CodigoEmpregado);
    if (dias.empty())
        return;
    ZeraTotaisMovimento(ctx);

    ctx.mEventoApontamento = ctx.tabelaEmVigor(e);
    const TabelaEventosApontamento* tabela = ctx.tabelaEventos(ctx.mEventoApontamento);
    if (!tabela)
        throw RecusaMovimento(QStringLiteral("Nenhuma Tabela de Eventos de Apontamento cadastrada! "
                                             "O movimento não foi gerado."));
    const faixas::FlagsFaixas flags = faixas::FlagsDaTabela(*tabela);
    ctx.mSabadoComoSemana = flags.sabadoComoSemana;
    ctx.mFolgaComoDomingo = flags.folgaComoDomingo;

    const bool duasTabelas = e.EventoApontamento > 0 && e.EventoApontamento1 > 0;
    const TabelaEventosApontamento* tabela2 = nullptr;
    if (duasTabelas) {
        tabela2 = ctx.mRsEventosApontamento.tabela(e.EventoApontamento1);
        // The second table's night premium would be posted under an event nobody chose.
        if (!tabela2)
            throw RecusaMovimento(QStringLiteral("A Tabela de Eventos %1 do empregado %2 não está cadastrada! "
                                                 "O movimento não foi gerado.")
                                      .arg(e.EventoApontamento1)
                                      .arg(e.CodigoEmpregado));
    }

    faixas::ResultadoFaixas r;
    faixas::ClassificacaoHorasExtras classificacao(
        ctx.mRsEventosApontamento.tabelas(), ctx.mEventoApontamento,
        faixas::EmpregadoFaixas::de(e.DataAdmissao, e.RescisaoDataSaida, e.EventoApontamento, e.EventoApontamento1),
        faixas::OpcoesFaixas::de(QStringLiteral("3"), gEspecial, ctx.mSabadoComoSemana, ctx.mFolgaComoDomingo), r);

    // The pairs are copied before LimpaPares touches them, so that the end of the method can tell
    // which days ended up different.
    std::vector<faixas::ParesFaixa> antes(dias.size());
    for (size_t i = 0; i < dias.size(); ++i)
        antes[i] = {dias[i].HorasExtrasQtd, dias[i].HorasExtrasEve};
    classificacao.LimpaPares(dias);

    const bool justificativa33 = VarianteJustificativa33(gEmpresa);
    // Fixes the unit of absences and DSR for this employee; the sums, the conversion, the choice
    // of event and the day flag below must all follow it.
    const bool porHora = e.RemuneracaoFormaPagamento == QLatin1String("5");
    for (size_t i = 0; i < dias.size(); ++i) {
        const Apontamento& d = dias[i];
        if (!classificacao.admitido(d))
            continue;
        const ResultadosDia& a = d.atual;
        // Stands before the vacation test, so such a day adds its waived minutes even when that
        // test keeps it out of the other sums. Negative values count as 0.
        if (justificativa33 && d.Justificativa == 33) {
            ctx.mHorasSemAbate += std::max<std::int64_t>(a.FaltasEmHorasAbonadas, 0);
            ctx.mHorasSemAbate += std::max<std::int64_t>(a.AtrasosAbonados, 0);
        }
        if (gEspecial.tembris && d.Ferias == QLatin1String("S"))
            continue;
        // With this flag the night premium is taken out of the overtime, but not below 0: 120 less
        // 45 gives 75, and 30 less 45 gives 0.
        ctx.mHorasExtras += gEspecial.peldune ? std::max<std::int64_t>(a.HorasExtras - a.AdicNoturno, 0)
                                              : a.HorasExtras;
        (d.FuncaoRelogio.startsWith(QLatin1Char('*')) ? ctx.mAdicNoturnoTabela2 : ctx.mAdicNoturno) += a.AdicNoturno;
        ctx.mAtrasos += a.Atrasos;
        const bool feriado = d.Feriado == QLatin1String("S");
        // Hours in minutes for the hourly paid; otherwise day counts in hundredths of a day.
        (feriado ? ctx.mFaltasFeriado : ctx.mFaltas) += porHora ? a.FaltasEmHoras : a.Faltas;
        ctx.mDSR += porHora ? a.DSREmHoras : a.DSR;
        if (a.HorasExtras > 0)
            classificacao.DistribuiHorasExtrasDia(dias, i);
    }

    // The month's split first: both compensations below take what compensates from the
    // overtime table as a whole, so that under the monthly criterion as under the daily one
    // the minutes that paid the lateness are no longer paid as overtime.
    if (classificacao.mensal() && r.acumuladores.total() > 0)
        classificacao.DistribuiHorasExtrasMes(dias);

    // A reference, not a copy: the compensations lower these minutes in place and the last loop
    // posts what is left.
    auto& he = r.eventosHE;
    if (justificativa33) {
        // Takes the first match in the order of the event table, not in the order the codes are
        // written here.
        const auto it = std::find_if(he.begin(), he.end(), [](const faixas::EventoHE& x) {
            return x.evento == 1 || x.evento == 2 || x.evento == 23 || x.evento == 31 || x.evento == 39 ||
                   x.evento == 80;
        });
        if (it != he.end()) {
            // Counted from 1, so that 0 keeps meaning no entry was found.
            ctx.mIndiceHECompensacao = int(it - he.begin()) + 1;
            // A copy is used up, leaving mHorasSemAbate whole. With 100 minutes in the entry, 60
            // waived and 30 of lateness, the entry falls to 40 and then 10, and the lateness to 0.
            std::int64_t abonadas = ctx.mHorasSemAbate;
            Compensa(abonadas, it->minutos);
            if (ctx.mAtrasos > 0)
                Compensa(ctx.mAtrasos, it->minutos);
            ctx.mHECompensacao = it->minutos;
        }
    }

    if (ctx.mCompensaAtrasoHEMes == QLatin1String("S")) {
        // An event missing from mRsEventos stays true and can be offset; only one found with
        // FormulaSempre "N" is kept out.
        std::vector<bool> sempre(he.size(), true);
        for (size_t i = 0; i < he.size(); ++i) {
            for (const EventoConsole& ev : ctx.mRsEventos)
                if (ev.Codigo == he[i].evento) {
                    sempre[i] = ev.FormulaSempre != QLatin1String("N");
                    break;
                }
            ctx.mFormulaSempreHE << (sempre[i] ? QStringLiteral("S") : QStringLiteral("N"));
        }
        std::int64_t compensaveis = 0;
        for (size_t i = 0; i < he.size(); ++i)
            if (sempre[i])
                compensaveis += he[i].minutos;
        if (he.empty())
            compensaveis = ctx.mHorasExtras;
        // Stored before the offset, so it is the amount that was available and not what remains.
        ctx.mMinutosHECompensaveis = compensaveis;
        if (ctx.mAtrasos > 0 && compensaveis > 0) {
            // Without entries only lateness of at least the overtime total is reduced.
            if (he.empty() && ctx.mAtrasos >= compensaveis)
                ctx.mAtrasos -= compensaveis;
            // Entries are used up in table order until the lateness is gone: 50 minutes against
            // entries of 30 and 40 leave 0 and 20.
            for (size_t i = 0; i < he.size() && ctx.mAtrasos > 0; ++i)
                if (sempre[i])
                    Compensa(ctx.mAtrasos, he[i].minutos);
        }
    }

    // Only days whose pairs differ from the copy are marked, so a run that arrives at the same
    // split marks none.
    for (size_t i = 0; i < dias.size(); ++i)
        if (faixas::ParesFaixa{dias[i].HorasExtrasQtd, dias[i].HorasExtrasEve} != antes[i])
            ctx.marcaAlterado(dias[i], {apontamento::Coluna(apontamento::ColHorasExtrasQtd1),
                                        apontamento::Coluna(apontamento::ColHorasExtrasQtd1 + 1),
                                        apontamento::Coluna(apontamento::ColHorasExtrasQtd1 + 2),
                                        apontamento::Coluna(apontamento::ColHorasExtrasQtd1 + 3),
                                        apontamento::Coluna(apontamento::ColHorasExtrasEve1),
                                        apontamento::Coluna(apontamento::ColHorasExtrasEve1 + 1),
                                        apontamento::Coluna(apontamento::ColHorasExtrasEve1 + 2),
                                        apontamento::Coluna(apontamento::ColHorasExtrasEve1 + 3)});
    // Published after the compensations, so the context holds the reduced minutes. The lists match
    // by index, and entries that fell to 0 are kept in them.
    ctx.mQtdEventosHE = int(he.size());
    for (const faixas::EventoHE& x : he) {
        ctx.mEventosHE << QString::number(x.evento);
        ctx.mMinutosHE << x.minutos;
    }
    ctx.mEventoAdicNoturno = QString::number(r.mEventoAdicNoturno);

    // Without two tables there is no second event to post under, so the night premium of days
    // whose FuncaoRelogio starts with "*" joins the ordinary one.
    if (!duasTabelas) {
        ctx.mAdicNoturno += ctx.mAdicNoturnoTabela2;
        ctx.mAdicNoturnoTabela2 = 0;
    }
    // Holiday absences without an event of their own for the pay form join the ordinary ones.
    const int eventoFaltasFeriado = porHora ? tabela->evFaltasHorasFeriado : tabela->evFaltasDiasFeriado;
    if (eventoFaltasFeriado <= 0) {
        ctx.mFaltas += ctx.mFaltasFeriado;
        ctx.mFaltasFeriado = 0;
    }
    // Only sums in minutes are converted, 90 becoming 130. Day counts are already in hundredths:
    // 2.50 days, held as 250, would turn into 410.
    const std::int64_t adicNoturno = HorasMinutos(ctx.mAdicNoturno);
    const std::int64_t adicNoturno2 = HorasMinutos(ctx.mAdicNoturnoTabela2);
    const std::int64_t atrasos = HorasMinutos(ctx.mAtrasos);
    const std::int64_t faltas = porHora ? HorasMinutos(ctx.mFaltas) : ctx.mFaltas;
    const std::int64_t faltasFeriado = porHora ? HorasMinutos(ctx.mFaltasFeriado) : ctx.mFaltasFeriado;
    const std::int64_t dsr = porHora ? HorasMinutos(ctx.mDSR) : ctx.mDSR;
    const bool dominio = ctx.opcoes.lstLayOutFolha == QLatin1String("5) Dominio");

    // The quantity is tested before it is replaced, so when `dominio` holds, a positive absence or
    // DSR is still posted, with 0 as its quantity.
    auto seMaior = [&](int evento, std::int64_t quantidade, bool emDias, bool zeraDominio) {
        if (evento > 0 && quantidade > 0)
            posta(ctx, evento, zeraDominio && dominio ? 0 : quantidade, emDias);
    };
    seMaior(tabela->evAdicionalNoturno, adicNoturno, false, false);
    if (tabela2)
        seMaior(tabela2->evAdicionalNoturno, adicNoturno2, false, false);
    seMaior(porHora ? tabela->evFaltasHorasDesc : tabela->evFaltasDiasDesc, faltas, !porHora, true);
    seMaior(eventoFaltasFeriado, faltasFeriado, !porHora, true);
    seMaior(porHora ? tabela->evDSRHorasDesc : tabela->evDSRDiasDesc, dsr, !porHora, true);
    seMaior(tabela->evAtrasosDesc, atrasos, false, false);
    // An event the compensation used up, or a band that took nothing, posts no 0.00.
    for (const faixas::EventoHE& x : he)
        if (x.evento > 0 && x.minutos > 0)
            posta(ctx, x.evento, HorasMinutos(x.minutos), false);
}

void MovimentoMensal::GravaMovimentoMensal(ContextoConsole& ctx) {
    const EmpregadoConsole& e = ctx.empregadoAtual();
    const bool mensal = ctx.modo && ctx.modo->codigo == '3';
    // Mode "7" posts its count of days worked.
    const bool emDias = mensal ? m_emDias : true;
    // Cleared after one use, so a mode "3" call that does not come through posta is not taken for
    // days.
    m_emDias = false;
    // In mode "3" the key depends on the payroll layout, so a row's CodigoEmpregado may differ
    // from the employee's own code.
    const int chave = mensal ? ChaveEmpregadoFolha(LayoutDoTexto(ctx.opcoes.lstLayOutFolha), e.CodigoEmpregado,
                                                   e.NumeroRegistro)
                             : e.CodigoEmpregado;
    if (chave <= 0 || ctx.mCodigoEvento <= 0)
        return;  // no row can be found or told apart again for a key or an event of 0

    auto& linhas = ctx.mRsMovimentoMensal;
    const auto menor = [](const MovimentoMensalConsole& m, std::pair<int, int> k) {
        return std::pair(m.CodigoEmpregado, m.CodigoEvento) < k;
    };
    const std::pair<int, int> k(chave, ctx.mCodigoEvento);
    // This search needs the rows sorted by key and event; inserting at the place found keeps them
    // so.
    auto it = std::lower_bound(linhas.begin(), linhas.end(), k, menor);
    const bool existe = it != linhas.end() && it->CodigoEmpregado == chave && it->CodigoEvento == ctx.mCodigoEvento;
    if (!existe) {
        MovimentoMensalConsole m;
        m.CodigoEmpresa = gEmpresa;
        m.CodigoEmpregado = chave;
        m.CodigoEvento = ctx.mCodigoEvento;
        m.novo = true;
        // The iterator is taken from the result because inserting can invalidate the old one, and
        // it is used again below.
        it = linhas.insert(it, m);
    } else if (gTipoHora == QLatin1String("HC") || it->novo) {
        // Added as quantities, whatever the notation: days as days, hours in minutes (0.30 and
        // 0.45 make 1.15). Within a run a second posting (two tables naming one event) adds.
        ctx.mReferencia = emDias ? ctx.mReferencia + it->Referencia
                                 : HorasMinutos(MinutosDeHoras(ctx.mReferencia) + MinutosDeHoras(it->Referencia));
    } else {
        // A row that was not made in this run is replaced, not added to. For a quantity in h.mm
        // the round trip carries minutes above 59 into the hours: 175 becomes 215.
        ctx.mReferencia = HorasMinutos(MinutosDeHoras(ctx.mReferencia));
    }
    if (existe && !it->novo)
        it->alterado = true;
    it->Referencia = ctx.mReferencia;
    it->Valor = 0;
    it->Alterado = QStringLiteral("N");
    // Marked under the row's key, not the employee's code, because ExportaMovimentoFolha looks it
    // up with the row's own CodigoEmpregado.
    if (emDias)
        m_linhasEmDias.insert(ChaveLinha(chave, ctx.mCodigoEvento));
}

bool MovimentoMensal::ExportaMovimentoFolha(ContextoConsole& ctx, text::ArquivoRegistros& arquivo,
                                            const MovimentoMensalConsole& linha) {
    QString erro;
    const std::optional<text::RegistroFixo> r = PreencheRegistroFolha(
        LayoutDoTexto(ctx.opcoes.lstLayOutFolha),
        {linha.CodigoEmpresa, linha.CodigoEmpregado, linha.CodigoEvento, linha.Referencia,
         m_linhasEmDias.contains(ChaveLinha(linha.CodigoEmpregado, linha.CodigoEvento))},
        gTipoHora, ctx.opcoes.dtpDataFinal, &erro);
    if (!erro.isEmpty())
        throw RecusaMovimento(erro + QStringLiteral(" O movimento não foi gerado."));
    // No record and no error means there is nothing to write for this row, which counts as
    // success; false comes only from grava.
    return !r || arquivo.grava(*r);
}

void InstalaMovimentoMensal() {
    // Both installations share one object, since the day marks set while posting are read again at
    // export.
    auto m = std::make_shared<MovimentoMensal>();
    InstalaCorpo(QLatin1Char('3'), m);
    InstalaMovimentoFolha(m);
}

} // namespace folha
