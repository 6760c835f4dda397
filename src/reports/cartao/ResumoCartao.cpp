/*
 * Closes one employee of a short time-card report and turns the result into text. Executa drives
 * the rest: it adds the employee's minutes to the report totals, lets quebraGrupo print and clear
 * the previous structure's totals, adds to the group totals, applies the monthly compensation and
 * only then converts to h.mm for a summary line or a label. Totals, overtime tables and the
 * half-filled label row live in the shared ContextoConsole from one employee to the next, so with
 * the structure order on, employees must arrive grouped by structure. The line builders return
 * text, which EscritaCartao writes.
 */
#include "ResumoCartao.h"
#include "FormatosCartao.h"
#include "reports/BlocosConsole.h"
#include "reports/EtiquetasCartao.h"
#include "CartaoPonto.h"
#include "core/Numeros.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

namespace cartao {

namespace {

using namespace formatos;

QString brancos(int n) { return Brancos(n); }
QString F6(Horas h) { return FormataNumero(h, QStringLiteral("###.##")); }
QString Fi(qint64 n, const char* mascara) { return Inteiro(n, mascara); }

} // namespace

bool ModeloEmFolha(const QString& modelo) {
    return relatorios::ModeloEmPares(relatorios::ModeloDoTexto(modelo));
}

QStringList CabecalhoResumoCartao(const ContextoConsole& ctx, const OpcoesResumo& o) {
    relatorios::CabecalhoResumo c;
    c.razaoSocial = ctx.mRazaoSocial;
    c.numInscricao = ctx.mNumInscricao;
    c.inicio = o.inicio;
    c.fim = o.fim;
    c.hoje = o.hoje;
    c.rotuloGrupo = ctx.mRotuloGrupo;
    return relatorios::LinhasCabecalhoResumo(c, ctx.mPagina);
}

QStringList LinhasResumoEmpregado(const ContextoConsole& ctx, const EmpregadoConsole& e,
                                  const FigurasEmpregado& f, const QStringList& linhasHE) {
    const QString b = QStringLiteral(" ");
    // An empty overtime column still takes 11 characters, the width of a "####:###.##" entry, so
    // the columns after it stay aligned.
    const QString he1 = linhasHE.isEmpty() ? brancos(11) : linhasHE.first();
    QStringList l;
    // The days counted go through the hours' mask, as a count.
    l << Fi(e.CodigoEmpregado, "######") + b + text::padCut(ctx.mNomeEmpregado, 30) + b +
             text::padCut(ctx.mFuncao, 20) + b + text::padCut(ctx.mDescricaoEstrutura, 10) + b +
             F6(f.baseTrabalho) + b + F6(f.baseDSR) + b +
             FormataNumeroCentavos(f.diasTrabalhados * 100, QStringLiteral("###.##")) + b + he1 + b +
             F6(f.adicNoturno) + b + F6(f.faltas) + b + F6(f.atrasos) + b + F6(f.dsr);
    // 91 is the width of everything before the overtime column: fields of 6 + 30 + 20 + 10 + 6 + 6
    // + 6 characters and 7 blanks between them. A changed field width above must change it too, or
    // the further overtime lines slip out of their column.
    for (qsizetype i = 1; i < linhasHE.size(); ++i)
        l << brancos(91) + linhasHE[i];
    return l;
}

static relatorios::FigurasResumo FigurasDoResumo(const ContextoConsole& ctx, bool geral) {
    relatorios::FigurasResumo f;
    f.horasBaseTrabalho = geral ? ctx.mTotHorasBaseTrabalho : ctx.mGrpHorasBaseTrabalho;
    f.horasBaseDSR = geral ? ctx.mTotHorasBaseDSR : ctx.mGrpHorasBaseDSR;
    f.atrasos = geral ? ctx.mTotAtrasos : ctx.mGrpAtrasos;
    f.faltasDias = geral ? ctx.mTotFaltasDias : ctx.mGrpFaltasDias;
    f.dsrDias = geral ? ctx.mTotDSRDias : ctx.mGrpDSRDias;
    f.diasTrabalhados = geral ? ctx.mTotDiasTrabalhados : ctx.mGrpDiasTrabalhados;
    f.adicNoturno = geral ? ctx.mTotAdicNoturno : ctx.mGrpAdicNoturno;
    f.faltasHoras = geral ? ctx.mTotFaltasHoras : ctx.mGrpFaltasHoras;
    f.dsrHoras = geral ? ctx.mTotDSRHoras : ctx.mGrpDSRHoras;
    const QStringList& ev = geral ? ctx.mTotEventosHE : ctx.mGrpEventosHE;
    const QVector<std::int64_t>& mi = geral ? ctx.mTotMinutosHE : ctx.mGrpMinutosHE;
    // Codes and minutes are matched by index; value(i) gives 0 if the minutes list is shorter,
    // where [] would read out of range.
    for (qsizetype i = 0; i < ev.size(); ++i)
        f.eventos.soma(ev[i], mi.value(i));
    return f;
}

QStringList BlocoTotaisResumo(const ContextoConsole& ctx, bool geral) {
    return relatorios::BlocoResumo(FigurasDoResumo(ctx, geral),
                                   geral ? relatorios::kRotuloGeralResumo : relatorios::kRotuloGrupoResumo);
}

std::array<QString, 6> LinhasEtiqueta(const ContextoConsole& ctx, const FigurasEmpregado& f) {
    return relatorios::MontaEtiqueta({f.faltas, f.extras, f.atrasos, f.adicNoturno, f.dsr, ctx.mNomeEmpregado})
        .linhas;
}

void SomaEventoTabela(QStringList& eventos, QVector<std::int64_t>& minutos, const QString& codigo,
                      std::int64_t m) {
    for (qsizetype i = 0; i < eventos.size(); ++i)
        if (eventos[i] == codigo) {
            // Relies on both lists having the same length, which the paired appends below keep;
            // they must be cleared together as well.
            minutos[i] += m;
            return;
        }
    // Every event is kept, however many the run brings.
    eventos << codigo;
    minutos << m;
}

void ResumoCartao::pagina() {
    ContextoConsole& ctx = m_w.ctx;
    relatorios::DefinePaginasResumo(m_w.pag, {ctx.mRazaoSocial, ctx.mNumInscricao, m_o.inicio, m_o.fim, m_o.hoje,
                                              ctx.mRotuloGrupo});
    m_w.pag.novaPagina();
    m_w.acompanha();
}

// Has to run before the employee enters the group totals: the block printed here belongs to the
// structure just left, and the totals are then zeroed for the one beginning.
void ResumoCartao::quebraGrupo() {
    ContextoConsole& ctx = m_w.ctx;
    if (!m_o.ordemEstrutura || ctx.mEstruturaAnterior == ctx.mCodigoEstrutura)
        return;
    // "x" stands for no structure seen yet, so the first employee only records its structure and
    // prints no empty block.
    if (ctx.mEstruturaAnterior != QLatin1String("x")) {
        const QStringList bloco = BlocoTotaisResumo(ctx, false);
        // The extra 1 is the blank line after the block, which must fit on the same page.
        if (!m_w.cabe(int(bloco.size()) + 1))
            pagina();
        m_w.escreve(bloco);
        m_w.linhaEmBranco();
        ctx.mGrpHorasExtras = ctx.mGrpAdicNoturno = ctx.mGrpAtrasos = 0;
        ctx.mGrpFaltasHoras = ctx.mGrpDSRHoras = ctx.mGrpHorasBaseTrabalho = ctx.mGrpHorasBaseDSR = 0;
        ctx.mGrpFaltasDias = ctx.mGrpDSRDias = ctx.mGrpDiasTrabalhados = 0;
        ctx.mGrpEventosHE.clear();
        ctx.mGrpMinutosHE.clear();
    }
    ctx.mEstruturaAnterior = ctx.mCodigoEstrutura;
}

void ResumoCartao::Executa(const EmpregadoConsole& e) {
    ContextoConsole& ctx = m_w.ctx;
    const bool horista = Horista(e);

    // The report's totals, and below the group's, take the employee's figures alike.
    auto soma = [&](std::int64_t& extras, std::int64_t& adic, std::int64_t& atrasos, std::int64_t& faltasHoras,
                    std::int64_t& dsrHoras, std::int64_t& baseTrabalho, std::int64_t& baseDSR,
                    std::int64_t& faltasDias, std::int64_t& dsrDias, std::int64_t& dias) {
        extras += ctx.mHorasExtras;
        adic += ctx.mAdicNoturno;
        atrasos += ctx.mAtrasos;
        // Absences and DSR come from the same two members either way, but go to the hour totals
        // when Horista holds and to the day totals otherwise, so the two units are not summed
        // together.
        if (horista) {
            faltasHoras += ctx.mFaltas;
            dsrHoras += ctx.mDSR;
            baseTrabalho += ctx.mHorasBaseTrabalho;
            baseDSR += ctx.mHorasBaseDSR;
        } else {
            faltasDias += ctx.mFaltas;
            dsrDias += ctx.mDSR;
            dias += ctx.mDiasTrabalhados;
        }
    };
    soma(ctx.mTotHorasExtras, ctx.mTotAdicNoturno, ctx.mTotAtrasos, ctx.mTotFaltasHoras, ctx.mTotDSRHoras,
         ctx.mTotHorasBaseTrabalho, ctx.mTotHorasBaseDSR, ctx.mTotFaltasDias, ctx.mTotDSRDias,
         ctx.mTotDiasTrabalhados);
    ctx.mRotuloGrupo = QStringLiteral("Estr.Org.");

    const bool resumo = !m_o.etiqueta;
    if (resumo) {
        quebraGrupo();
        soma(ctx.mGrpHorasExtras, ctx.mGrpAdicNoturno, ctx.mGrpAtrasos, ctx.mGrpFaltasHoras, ctx.mGrpDSRHoras,
             ctx.mGrpHorasBaseTrabalho, ctx.mGrpHorasBaseDSR, ctx.mGrpFaltasDias, ctx.mGrpDSRDias,
             ctx.mGrpDiasTrabalhados);
    }

    // The employee's overtime and lateness are already in the totals, so they are taken out before
    // CompensaAtrasosHE changes them and put back afterwards. Overtime of 120 minutes that becomes
    // 90 leaves each total 30 lower.
    if (text::trimRight(ctx.mCompensaAtrasoHEMes) == QLatin1String("S")) {
        // The totals take the compensated figures in place of the employee's own.
        ctx.mGrpHorasExtras -= ctx.mHorasExtras;
        ctx.mGrpAtrasos -= ctx.mAtrasos;
        ctx.mTotHorasExtras -= ctx.mHorasExtras;
        ctx.mTotAtrasos -= ctx.mAtrasos;
        CompensaAtrasosHE(ctx, false);
        ctx.mGrpHorasExtras += ctx.mHorasExtras;
        ctx.mGrpAtrasos += ctx.mAtrasos;
        ctx.mTotHorasExtras += ctx.mHorasExtras;
        ctx.mTotAtrasos += ctx.mAtrasos;
    }

    auto h = [](std::int64_t m) { return Horas::deMinutos(m); };
    // Built only now, so that the line or label shows the figures after the compensation. The
    // values fill FigurasEmpregado by position, in the order its members are declared.
    FigurasEmpregado f{h(ctx.mHorasExtras), h(ctx.mAdicNoturno), h(ctx.mFaltas), h(ctx.mAtrasos), h(ctx.mDSR),
                    h(ctx.mHorasBaseTrabalho), h(ctx.mHorasBaseDSR), ctx.mDiasTrabalhados};

    if (resumo) {
        QStringList he;
        for (int i = 0; i < ctx.mQtdEventosHE; ++i) {
            const std::int64_t m = ctx.mMinutosHE.value(i);
            if (m <= 0)
                continue;
            const QString codigo = ctx.mEventosHE.value(i);
            he << Fi(codigo.toLongLong(), "####") + QStringLiteral(":") + F6(h(m));
            SomaEventoTabela(ctx.mGrpEventosHE, ctx.mGrpMinutosHE, codigo, m);
            SomaEventoTabela(ctx.mTotEventosHE, ctx.mTotMinutosHE, codigo, m);
        }
        ctx.mLinhasHE = he;
        const QStringList linhas = LinhasResumoEmpregado(ctx, e, f, he);
        // The page check counts the employee's further overtime lines too.
        if (!m_w.cabe(int(linhas.size())))
            pagina();
        m_w.escreve(linhas);
        return;
    }

    const std::array<QString, 6> etiqueta = LinhasEtiqueta(ctx, f);
    if (!ModeloEmFolha(m_o.modeloEtiqueta)) {
        // A roll label takes nine lines: four of text, two blank, two of text and one blank. With
        // another count the labels after it would start on a different line.
        for (int k = 0; k < 4; ++k)
            m_w.escreve(etiqueta[size_t(k)]);
        m_w.linhaEmBranco();
        m_w.linhaEmBranco();
        m_w.escreve(etiqueta[4]);
        m_w.escreve(etiqueta[5]);
        m_w.linhaEmBranco();
        return;
    }
    ++ctx.mEtiquetaPosicao;
    // Positions 1 and 2 are the left and right label of a row. A third label first moves the full
    // row to mRsAuxiliarCartao and then takes position 1, so the latest row, full or not, is still
    // in mEtiquetaLinha when this method returns.
    if (ctx.mEtiquetaPosicao > 2) {
        relatorios::LinhaEtiquetas linha;
        for (size_t k = 0; k < 6; ++k) {
            linha.esquerda.linhas[k] = ctx.mEtiquetaLinha[k][0];
            linha.direita.linhas[k] = ctx.mEtiquetaLinha[k][1];
            // Both sides are emptied so that an old right label is not paired with a new left one
            // when the row stays half filled.
            ctx.mEtiquetaLinha[k] = {};
        }
        ctx.mRsAuxiliarCartao.push_back(linha);
        ctx.mEtiquetaPosicao = 1;
    }
    for (size_t k = 0; k < 6; ++k)
        ctx.mEtiquetaLinha[k][size_t(ctx.mEtiquetaPosicao - 1)] = etiqueta[k];
}

} // namespace cartao
