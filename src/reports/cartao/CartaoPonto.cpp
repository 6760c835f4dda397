/*
 * Builds the text of an employee's time card and keeps the figures behind it. Header, day lines
 * and totals block are each appended to a caller's line buffer, with overloads that return the
 * same lines as a list. The monthly figures live in the shared context: ZeraTotais clears them,
 * AcumulaTotaisDia adds each day, and BlocoTotaisCartao compensates, closes and prints them, so
 * the calls must come in that order for each employee. Sums are kept in minutes and become h.mm
 * only for printing.
 */
#include "CartaoPonto.h"
#include "FormatosCartao.h"
#include "calculation/CalculoDia.h"
#include "core/Numeros.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace cartao {

namespace {

const QString kBarra = QStringLiteral("|");

using namespace formatos;

QString brancos(int n) { return Brancos(n); }
QString F(Horas h, const char* mascara) { return FormataNumero(h, QLatin1String(mascara)); }
QString F6(Horas h) { return F(h, "###.##"); }
QString Fi(qint64 n, const char* mascara) { return Inteiro(n, mascara); }


} // namespace

// The result is a view into the argument, so the caller's string must stay alive while it is used.
// The mark is matched anywhere in the text and in capitals only.
QStringView ObservacaoDoDia(const QString& observacao) {
    // The bank's mark hides the day's observation.
    if (observacao.contains(QLatin1String("BH")))
        return {};
    return observacao;
}

std::array<QString, 2> PecasObservacao(const QString& observacao) {
    const QString branco(15, QLatin1Char(' '));
    // Cut to the column on the main line: a longer text spilling onto a continuation line of
    // its own pushed a month's totals onto a second sheet.
    return {text::padCut(ObservacaoDoDia(observacao).toString(), 15), branco};
}

QString RegraCartao() { return kBarra + QString(129, QLatin1Char('-')) + kBarra; }

// Trailing blanks are trimmed first, so a code padded to its field width still matches.
bool Horista(const EmpregadoConsole& e) {
    return text::trimRight(e.RemuneracaoFormaPagamento) == QLatin1String("5");
}

std::int64_t HorasBaseDia(const EmpregadoConsole& e) {
    // The calculation's own day of the base, so that the card adds what the days were paid by.
    return calculo::MinutosDiaBaseMensal(Decimal4{e.BaseMensalHoras * 100});
}

// The first variant applies in every company; the second only in the listed ones.
bool RegraSemAbate(const Variante& v, int empresa) {
    if (v.qz)
        return true;
    return v.maveto && (empresa == 45 || empresa == 52 || empresa == 70 || empresa == 71 ||
                        empresa == 81);
}

// ---- Header --------------------------------------------------------------------------------

void CabecalhoCartao(text::Cp1252Lines& l, const ContextoConsole& ctx, const EmpregadoConsole& e,
                     const OpcoesCartao& o) {
    const auto regra = [&l] {
        l.add('|').fill(129, '-').add('|');
        l.endLine();
    };
    // A line whose texts come from the registers ends on the rules' right edge: blanks before
    // its closing bar make it as wide as they are (a longer one stays whole).
    const auto fecha = [&l] {
        // 129 columns plus the blank and the bar give 131, the width of the rule: a bar, 129
        // hyphens, a bar.
        l.padLineTo(129).add(" |"_L1);
        l.endLine();
    };
    const auto dmy = [&l](const QDate& d) { l.add(text::DateText(d, text::DateText::Dmy)); };
    regra();
    l.add("|Empresa : "_L1);
    AcrescentaInteiro(l, o.empresa, "####"_L1);
    l.add('-').add(ctx.mRazaoSocial).add("   CEI/CNPJ: "_L1).add(ctx.mNumInscricao);
    l.add("   Ativ.Economica: "_L1).add(ctx.mAtividadeEconomica).add("   Seq: "_L1);
    AcrescentaInteiro(l, ctx.mPagina, "###,###"_L1);
    fecha();
    l.add("|Endereco: "_L1).add(ctx.mEndereco).add("      Municipio: "_L1).add(ctx.mMunicipio);
    l.add("   UF: "_L1).add(ctx.mEstado);
    fecha();
    l.add("|Ref.    : "_L1).add(o.competencia).add("     Periodo: "_L1);
    dmy(o.inicio);
    l.add(" a "_L1);
    dmy(o.fim);
    // No padding to a column is needed here: with a seven-character reference month the parts take
    // 11+7+14+10+3+10 = 55 columns, and 75 blanks plus the bar reach 131. A month text of another
    // length would move the bar.
    l.fill(75).add('|');
    l.endLine();
    regra();
    l.add("|Empregado: "_L1);
    AcrescentaInteiro(l, e.CodigoEmpregado, "######"_L1);
    l.add('-').add(ctx.mNomeEmpregado).add("   Carteira Profissional: "_L1).add(e.CTPSNumero).add('/');
    l.add(e.CTPSSerie).add("    Data Admissao: "_L1);
    // "yyyyMMdd" as day/month/year by its characters, whatever they hold.
    const QStringView admissao(e.DataAdmissao);
    l.add(admissao.mid(6, 2)).add('/').add(admissao.mid(4, 2)).add('/').add(admissao.left(4));
    fecha();
    l.add("|Funcao   : "_L1).add(ctx.mFuncao).add("   Chapa: "_L1);
    AcrescentaInteiro(l, NumeroDe(e.NumeroChapa), "#####"_L1);
    l.add("     Estrutura Organiz.   : "_L1).padCut(ctx.mDescricaoEstrutura, 28).add(" PIS: "_L1).add(e.PISNumero);
    // Reaches the same 131 columns as the other lines, but without keeping a blank before the bar,
    // so the text may use one column more.
    l.padLineTo(130).add('|');
    l.endLine();
    regra();
    const auto linha = [&l](QLatin1StringView t) {
        l.add(t);
        l.endLine();
    };
    // The bank column takes its room from the punches: with it a line shows four punches, without
    // it six. LinhasDiaCartao makes the same choice, so headings and day lines must be changed
    // together.
    if (o.colunaBH) {
        linha(o.original
                  ? "|    Data      |  Horario de Trabalho  | Apontamentos ORIGINAL | Rendimentos |     Descontos     |Banco Horas|Just Observacoes    |"_L1
                  : "|    Data      |  Horario de Trabalho  |      Apontamentos     | Rendimentos |     Descontos     |Banco Horas|Just Observacoes    |"_L1);
        linha("| Apontamento  | Ent   Intervalo  Saida| Ent  Saida  Ent  Saida| H.Ext A.Not | Falta Atras  DSR  |Cred.  Deb.|                    |"_L1);
        linha("|--------------|-----------------------|-----------------------|-------------|-------------------|-----------|--------------------|"_L1);
    } else {
        linha(o.original
                  ? "|    Data      |  Horario de Trabalho  |      Apontamentos (ORIGINAL)      | Rendimentos |     Descontos     |Just Observacoes    |"_L1
                  : "|    Data      |  Horario de Trabalho  |            Apontamentos           | Rendimentos |     Descontos     |Just Observacoes    |"_L1);
        linha("| Apontamento  | Ent   Intervalo  Saida| Ent  Saida  Ent  Saida  Ent  Saida| H.Ext A.Not | Falta Atras  DSR  |                    |"_L1);
        linha("|--------------|-----------------------|-----------------------------------|-------------|-------------------|--------------------|"_L1);
    }
}

// The list form only wraps the builder above, so both give the same characters.
QStringList CabecalhoCartao(const ContextoConsole& ctx, const EmpregadoConsole& e, const OpcoesCartao& o) {
    text::Cp1252Lines l;
    CabecalhoCartao(l, ctx, e, o);
    return l.texts();
}

// ---- Day lines -----------------------------------------------------------------------------

void LinhasDiaCartao(text::Cp1252Lines& l, const Apontamento& d, bool horista, const OpcoesCartao& o) {
    const bool bh = o.colunaBH;
    // The 24 punch slots split into six pieces of four or four pieces of six; piece 0 goes on the
    // main line and the others on continuation lines.
    const int porPeca = bh ? 4 : 6;
    const std::array<TextoCurto, 24>& batidas = o.original ? d.ApontOrig : d.Apont;

    // Punch pieces: the batidas' texts, each five characters, joined by one blank; a piece
    // past the 24 punches is blank.
    const auto pecaEmBranco = [&](int k) {
        // The bound on 24 matters with six per piece: pieces 4 and 5 would start at slots 24 and
        // 30, so the loop does not run and they count as blank.
        for (int s = 0; s < porPeca && k * porPeca + s < 24; ++s)
            if (!text::isBlank(batidas[size_t(k * porPeca + s)].vista().left(5)))
                return false;
        return true;
    };
    const auto peca = [&](int k) {
        for (int s = 0; s < porPeca; ++s) {
            if (s)
                l.add(' ');
            const int i = k * porPeca + s;
            // A piece keeps its full width even when punches are absent: 4×5+3 = 23 columns, or
            // 6×5+5 = 35, as in the headings. Slots past the end are padded from an empty view.
            l.padCut(i < 24 ? batidas[size_t(i)].vista() : QStringView(), 5);
        }
    };

    const ResultadosDia& r = d.atual;
    const OriginaisDia& g = d.original;
    // Takes minutes, unlike the next helper, which takes hundredths as stored; 90 minutes print as
    // 1.30. Swapping the two would print wrong figures.
    const auto horas = [&l](std::int64_t minutos) { AcrescentaNumero(l, Horas::deMinutos(minutos), "##.##"_L1); };
    // A stored figure in hundredths (a day count, an h.mm as stored).
    const auto armazenada = [&l](std::int64_t centesimos) { AcrescentaNumeroCentavos(l, centesimos, "##.##"_L1); };

    l.add('|');
    l.padCut(text::DateText(d.DataApontamento, text::DateText::Dmy), 10);
    l.add('-');
    l.padCut(d.DiaSemana, 3);
    l.add('|');
    for (int h = 0; h < 4; ++h) {
        if (h)
            l.add(' ');
        l.padCut(d.Horario[size_t(h)], 5);
    }
    l.add('|');
    peca(0);
    l.add('|');
    // One column is reserved for the clock function, blank or not, so the overtime figure after it
    // does not shift.
    if (d.FuncaoRelogio.isEmpty())
        l.add(' ');
    else
        l.padCut(d.FuncaoRelogio, 1);
    horas(o.original ? g.HorasExtras : r.HorasExtras);
    l.add(' ');
    horas(o.original ? g.AdicNoturno : r.AdicNoturno);
    l.add(" | "_L1);
    // Hourly employees see absence and weekly rest as hours, the others as the stored day count.
    // The two sets of fields use different units, hence the different helpers.
    if (horista)
        horas(o.original ? g.FaltasEmHoras : r.FaltasEmHoras);
    else
        armazenada(o.original ? g.Faltas : r.Faltas);
    l.add(' ');
    horas(o.original ? g.Atrasos : r.Atrasos);
    l.add(' ');
    if (horista)
        horas(o.original ? g.DSREmHoras : r.DSREmHoras);
    else
        armazenada(o.original ? g.DSR : r.DSR);
    l.add(" |"_L1);
    // The original figures carry no bank values, so that card keeps the column but leaves its
    // 5+1+5 characters blank.
    if (bh) {
        // The credit as stored; the debit is a sum of three columns' minutes.
        if (o.original) {
            l.fill(5).add(' ').fill(5);
        } else {
            armazenada(apontamento::CreditoBancoArmazenado(d));
            l.add(' ');
            horas(r.AtrasosBH + r.FaltasBH + r.DSRBH);
        }
        l.add('|');
    }
    // The calculation stores no code (an excuse does): the original card shows the original's,
    // none, beside what the original charged.
    AcrescentaInteiro(l, o.original ? 0 : d.Justificativa, "####"_L1);
    l.add('-');
    l.padCut(ObservacaoDoDia(o.original ? d.original.Observacoes : d.Observacoes), 15);
    l.add('|');
    l.endLine();

    const auto inicio = "|              |                       |"_L1;
    // The second piece builds its last cell from 5 blanks and 15 more, the places of the code with
    // its hyphen and of the observation on the main line.
    if (!pecaEmBranco(1)) {
        l.add(inicio);
        peca(1);
        l.add(bh ? "|             |                   |           |     "_L1 : "|             |                   |     "_L1);
        l.fill(15).add('|');
        l.endLine();
    }
    // Each piece is tested on its own, so a blank one is skipped even when a later one has
    // punches, and the later one moves up. The range covers both layouts, since pieces beyond slot
    // 23 test as blank.
    for (int k = 2; k < 6; ++k)
        if (!pecaEmBranco(k)) {
            l.add(inicio);
            peca(k);
            l.add(bh ? "|             |                   |           |                    |"_L1
                     : "|             |                   |                    |"_L1);
            l.endLine();
        }
}

QStringList LinhasDiaCartao(const Apontamento& d, bool horista, const OpcoesCartao& o) {
    text::Cp1252Lines l;
    LinhasDiaCartao(l, d, horista, o);
    return l.texts();
}

// ---- Totals --------------------------------------------------------------------------------

void ZeraTotais(ContextoConsole& ctx) {
    // Must run before an employee's first day is added, because AcumulaTotaisDia only adds to
    // these fields.
    ctx.mHorasTrabalhadas = ctx.mHorasAusentes = ctx.mHorasTotais = ctx.mHorasExtras = 0;
    ctx.mHorasSemAbate = ctx.mAdicNoturno = ctx.mFaltas = ctx.mAtrasos = 0;
    ctx.mCreditosBH = ctx.mDebitosBH = ctx.mHorasExtrasCompensadas = ctx.mAtrasosCompensados = 0;
    ctx.mDSR = ctx.mFaltasAbonadas = ctx.mAtrasosAbonados = ctx.mDSRAbonado = 0;
    ctx.mFaltasTotal = ctx.mAtrasosTotal = ctx.mDSRTotal = 0;
    ctx.mHorasBaseTrabalho = ctx.mHorasBaseDSR = ctx.mDiasTrabalhados = 0;
    ctx.mHEEnt = {};
    ctx.mHEInt = {};
    ctx.mHESai = {};
    ctx.mHE = {};
    ctx.mHEPer = {};
    // The event count is reset together with the codes and minutes it indexes; loops elsewhere run
    // up to this count and read both by the same position.
    ctx.mQtdEventosHE = 0;
    ctx.mEventosHE.clear();
    ctx.mMinutosHE.clear();
}

// Neither the overtime-by-event table nor mHorasSemAbate is filled here; the totals block reads
// both, so they have to be in the context by then.
void AcumulaTotaisDia(ContextoConsole& ctx, const Apontamento& d, bool horista,
                      std::int64_t horasBaseDia, const OpcoesCartao& o) {
    // Day counts are hundredths of a day; summed as 60 a day, they come back as the count.
    auto dias = [](std::int64_t centesimos) { return Horas::deCentavos(centesimos).minutos(); };
    // The current and the original figures carry the same names; the bank only the current.
    auto soma = [&](const auto& f) {
        ctx.mHorasTrabalhadas += f.HorasTrabalhadas;
        ctx.mHorasAusentes += f.HorasAusentes;
        ctx.mHorasTotais += f.HorasTotais;
        ctx.mHorasExtras += f.HorasExtras;
        ctx.mAdicNoturno += f.AdicNoturno;
        ctx.mAtrasos += f.Atrasos;
        ctx.mHorasExtrasCompensadas += f.HorasExtrasCompensado;
        ctx.mAtrasosCompensados += f.AtrasosCompensado;
        ctx.mAtrasosAbonados += f.AtrasosAbonados;
        if (horista) {
            ctx.mFaltas += f.FaltasEmHoras;
            ctx.mDSR += f.DSREmHoras;
            ctx.mFaltasAbonadas += f.FaltasEmHorasAbonadas;
            ctx.mDSRAbonado += f.DSREmHorasAbonado;
        } else {
            // A whole day is stored as 100 and becomes 60, so two days of absence sum to 120 and
            // close as 2.00. This lets day counts and hours share the same total fields.
            ctx.mFaltas += dias(f.Faltas);
            ctx.mDSR += dias(f.DSR);
            ctx.mFaltasAbonadas += dias(f.FaltasAbonadas);
            ctx.mDSRAbonado += dias(f.DSRAbonado);
        }
    };
    // For the original card the bank credits and debits are not touched, so after ZeraTotais they
    // stay at zero and the closing balance equals the opening one.
    if (o.original) {
        soma(d.original);
    } else {
        soma(d.atual);
        ctx.mCreditosBH += d.atual.HorasExtrasBH;
        ctx.mDebitosBH += d.atual.AtrasosBH + d.atual.FaltasBH + d.atual.DSRBH;
    }
    if (horista) {
        // A holiday, a day off or a Sunday sends the base to the rest total; one of the three is
        // enough. Sunday is recognised by its printed name, so that text must stay "Dom".
        const bool descanso = d.Feriado == QLatin1String("S") || d.Folga == QLatin1String("S") ||
                              d.DiaSemana == QLatin1String("Dom");
        (descanso ? ctx.mHorasBaseDSR : ctx.mHorasBaseTrabalho) += horasBaseDia;
    } else {
        // Every day passed in counts for employees not paid by the hour, rest days included.
        ctx.mDiasTrabalhados += 1;
    }
    // Recomputed from the running sums rather than added to, so they stay right after each day.
    // They need the sums above to be done first.
    ctx.mFaltasTotal = ctx.mFaltas + ctx.mFaltasAbonadas;
    ctx.mAtrasosTotal = ctx.mAtrasos + ctx.mAtrasosAbonados;
    ctx.mDSRTotal = ctx.mDSR + ctx.mDSRAbonado;
}

// Only returns the minutes, adding nothing to the context. It reads the current figures in hours
// whatever the pay form, and tests each part for being positive on its own, so -10 and 30 give 30,
// not 20.
std::int64_t HorasSemAbateDia(const Apontamento& d) {
    if (d.Justificativa != 33)
        return 0;
    std::int64_t m = 0;
    if (d.atual.FaltasEmHorasAbonadas > 0)
        m += d.atual.FaltasEmHorasAbonadas;
    if (d.atual.AtrasosAbonados > 0)
        m += d.atual.AtrasosAbonados;
    return m;
}

// Only reads the context, so the figures are those of the moment of the call: compensation has to
// happen before it to show in the result.
TotaisFechados FechaTotais(const ContextoConsole& ctx) {
    auto h = [](std::int64_t m) { return Horas::deMinutos(m); };
    TotaisFechados t;
    t.saldoAnterior = h(ctx.mSaldoAnteriorBH);
    // The balance can go below zero. An opening of 600 minutes with 120 credited and 90 debited
    // gives 630, shown as 10.30.
    t.saldoAtual = h(ctx.mSaldoAnteriorBH + ctx.mCreditosBH - ctx.mDebitosBH);
    t.trabalhadas = h(ctx.mHorasTrabalhadas);
    t.ausentes = h(ctx.mHorasAusentes);
    t.totais = h(ctx.mHorasTotais);
    t.extras = h(ctx.mHorasExtras);
    t.adicNoturno = h(ctx.mAdicNoturno);
    t.faltas = h(ctx.mFaltas);
    t.atrasos = h(ctx.mAtrasos);
    t.creditos = h(ctx.mCreditosBH);
    t.debitos = h(ctx.mDebitosBH);
    t.dsr = h(ctx.mDSR);
    t.faltasAbonadas = h(ctx.mFaltasAbonadas);
    t.atrasosAbonados = h(ctx.mAtrasosAbonados);
    t.dsrAbonado = h(ctx.mDSRAbonado);
    t.faltasTotal = h(ctx.mFaltasTotal);
    t.atrasosTotal = h(ctx.mAtrasosTotal);
    t.dsrTotal = h(ctx.mDSRTotal);
    t.extrasCompensadas = h(ctx.mHorasExtrasCompensadas);
    t.atrasosCompensados = h(ctx.mAtrasosCompensados);
    return t;
}

// Always gives at least six entries, which the totals block relies on when it takes entries 0 to 5
// without checking. The width of 27 is 15 for the caption, 4 for the code, 2 for the colon and
// blank and 6 for the figure.
QStringList LinhasHorasExtrasEvento(const ContextoConsole& ctx, bool peldune, int eventoAdicNoturno,
                                    Horas adicNoturno) {
    auto linhaEvento = [](qint64 evento, Horas horas) {
        QString s;
        s.reserve(27);
        s.append(QLatin1String("H.Extra Evento ")).append(Fi(evento, "####")).append(QLatin1String(": ")).append(F6(horas));
        return s;
    };
    // One blank entry shared by the lines that take it.
    static const QString vazia = brancos(27);
    QStringList l;
    const int n = ctx.mQtdEventosHE;
    l.reserve(std::max(n, 6));
    for (int i = 0; i < n; ++i)
        l << linhaEvento(ctx.mEventosHE.value(i).toLongLong(), Horas::deMinutos(ctx.mMinutosHE.value(i)));
    while (l.size() < 6)
        l << vazia;
    // A free entry is found by comparing with the blank one, so with six or more events none is
    // left and the night premium gets no line here.
    if (peldune)
        for (int i = 0; i < 6; ++i)
            if (l[i] == vazia) {
                l[i] = linhaEvento(eventoAdicNoturno, adicNoturno);
                break;
            }
    return l;
}

// The flags follow the order of the event table, one per position. The first payroll event with
// the code decides, and a code that is not found keeps "S".
QStringList FormulasSempre(const ContextoConsole& ctx) {
    QStringList f;
    for (int i = 0; i < ctx.mQtdEventosHE; ++i) {
        const int codigo = ctx.mEventosHE.value(i).toInt();
        QString s = QStringLiteral("S");
        for (const EventoConsole& e : ctx.mRsEventos)
            if (e.Codigo == codigo) {
                if (text::trimRight(e.FormulaSempre) == QLatin1String("N"))
                    s = QStringLiteral("N");
                break;
            }
        f << s;
    }
    return f;
}

void CompensaAtrasosHE(ContextoConsole& ctx, bool bloco) {
    if (bloco)
        ctx.mMinutosHECompensaveis = 0;
    // The flags are rebuilt from the current event table on each call, since they are matched to
    // the minutes by position.
    ctx.mFormulaSempreHE = FormulasSempre(ctx);
    auto marcada = [&](int i) { return ctx.mFormulaSempreHE.value(i) == QLatin1String("S"); };
    std::int64_t c = 0;
    // Without an event table all the overtime can be used; with one, only the entries marked "S"
    // count, even if mHorasExtras is larger.
    if (ctx.mQtdEventosHE < 1)
        c = ctx.mHorasExtras;
    else
        for (int i = 0; i < ctx.mQtdEventosHE; ++i)
            if (marcada(i))
                c += ctx.mMinutosHE[i];
    const std::int64_t a = ctx.mAtrasos;
    // With nothing on one side there is nothing to offset. The flags have been refreshed by now,
    // and in the block's form the compensable minutes stay at 0.
    if (c <= 0 || a <= 0)
        return;
    if (bloco) {
        // What was compensated, on both sides: the lateness the overtime paid.
        const std::int64_t compensado = std::min(c, a);
        ctx.mHorasExtrasCompensadas += compensado;
        ctx.mAtrasosCompensados += compensado;
    }
    auto zeraMarcadas = [&] {
        for (int i = 0; i < ctx.mQtdEventosHE; ++i)
            if (marcada(i))
                ctx.mMinutosHE[i] = 0;
    };
    // Lateness uses up all the overtime available: 90 minutes late against 60 leaves 30 of
    // lateness and empties every marked entry. Equal amounts also come here and leave both sides
    // at zero.
    if (a >= c) {
        if (bloco) {
            ctx.mAtrasosTotal -= c;
            ctx.mMinutosHECompensaveis = 0;
        }
        ctx.mAtrasos = a - c;
        ctx.mHorasExtras -= c;
        zeraMarcadas();
    } else {
        // Overtime covers all the lateness: 45 minutes late against 120 leaves 75 compensable and
        // no lateness.
        if (bloco) {
            ctx.mAtrasosTotal -= a;
            ctx.mMinutosHECompensaveis = c - a;
        }
        ctx.mHorasExtras -= a;
        std::int64_t resta = a;
        // The lateness is taken from marked entries in table order. With 45 to take from entries
        // of 30 and 90, the first drops to 0, the 15 left come off the second, and it keeps 75.
        // Unmarked entries are passed over.
        for (int i = 0; i < ctx.mQtdEventosHE && resta > 0; ++i) {
            if (!marcada(i))
                continue;
            std::int64_t& m = ctx.mMinutosHE[i];
            if (m > resta) {
                m -= resta;
                resta = 0;
            } else {
                resta -= m;
                m = 0;
            }
        }
        ctx.mAtrasos = 0;
    }
}

// Works directly on the context's totals and lowers them, so it should be called once per
// employee, after the last day is added. The list form below changes the context in the same way.
void BlocoTotaisCartao(text::Cp1252Lines& l, ContextoConsole& ctx, const OpcoesCartao& o, int eventoAdicNoturno) {
    const bool variantes = RegraSemAbate(o.variante, o.empresa);
    // Both values are taken before the compensation below, which may lower the event's minutes and
    // the lateness. The first listed code in table order wins, and its position is kept plus one
    // so that 0 can mean none.
    if (variantes) {
        ctx.mHECompensacao = 0;
        ctx.mIndiceHECompensacao = 0;
        for (int i = 0; i < ctx.mQtdEventosHE; ++i) {
            const int ev = ctx.mEventosHE[i].toInt();
            if (ev == 1 || ev == 2 || ev == 23 || ev == 31 || ev == 39 || ev == 80) {
                ctx.mHECompensacao = ctx.mMinutosHE[i];
                ctx.mIndiceHECompensacao = i + 1;
                break;
            }
        }
        ctx.mAtrasosCompensar = ctx.mAtrasos;
    }
    if (text::trimRight(ctx.mCompensaAtrasoHEMes) == QLatin1String("S"))
        CompensaAtrasosHE(ctx, true);

    // Closed after the compensation, so the printed figures are the reduced ones. The event lines
    // must follow, as they take the closed night premium.
    const TotaisFechados t = FechaTotais(ctx);
    ctx.mLinhasHE = LinhasHorasExtrasEvento(ctx, o.variante.peldune, eventoAdicNoturno, t.adicNoturno);
    const QStringList& he = ctx.mLinhasHE;
    const auto f6 = [&l](Horas h) { AcrescentaNumero(l, h, "###.##"_L1); };
    const auto f7 = [&l](Horas h) { AcrescentaNumero(l, h, "####.##"_L1); };
    const auto fim = " |                                      |"_L1;
    const auto regra = [&l] {
        l.add('|').fill(129, '-').add('|');
        l.endLine();
    };
    // A figure's line of the left box: its caption, the figure, the overtime entry.
    const auto esquerda = [&](QLatin1StringView legenda, Horas h, int k) {
        // The left box and the overtime column share a line but are independent: k picks the event
        // entry, whatever the caption beside it.
        l.add(legenda);
        f6(h);
        l.add(" | "_L1).add(he[k]);
    };
    const auto desconto = [&](QLatin1StringView legenda, Horas v, Horas abonado, Horas total) {
        l.add(legenda);
        f6(v);
        l.add("  "_L1);
        f6(abonado);
        l.add("  "_L1);
        f6(total);
        l.add(fim);
        l.endLine();
    };

    regra();
    l.add("|                   Totais | Horas Extras         Totais |           Desc.   Abon.  Totais | Concordo com as marcacoes acima      |"_L1);
    l.endLine();
    esquerda("|Horas Trabalhadas: "_L1, t.trabalhadas, 0);
    desconto(" | Faltas : "_L1, t.faltas, t.faltasAbonadas, t.faltasTotal);
    esquerda("|Horas Ausentes   : "_L1, t.ausentes, 1);
    desconto(" | Atrasos: "_L1, t.atrasos, t.atrasosAbonados, t.atrasosTotal);
    esquerda("|Horas Totais     : "_L1, t.totais, 2);
    desconto(" | DSR    : "_L1, t.dsr, t.dsrAbonado, t.dsrTotal);

    // These take the row as an argument because the overtime and night premium lines move down one
    // row in the layouts that open with a rule.
    const auto extras = [&](int k) { esquerda("|Horas Extras     : "_L1, t.extras, k); };
    const auto adic = [&](int k) { esquerda("|Adicional Noturno: "_L1, t.adicNoturno, k); };
    const auto esquerdaRegra = [&](int k) { l.add("|--------------------------| "_L1).add(he[k]); };
    const auto credDeb = [&] {
        l.add(" | Tot. Cred: "_L1);
        f6(t.creditos);
        l.add("  Deb:  "_L1);
        f6(t.debitos);
    };
    const auto saldos = [&] {
        l.add(" | Saldo Ant:"_L1);
        f7(t.saldoAnterior);
        l.add("  Atu: "_L1);
        f7(t.saldoAtual);
    };
    const auto compens = [&] {
        l.add(" | Compens: (+) "_L1);
        f6(t.extrasCompensadas);
        l.add("  (-) "_L1);
        f6(t.atrasosCompensados);
        l.add(" |       Assinatura do Empregado        |"_L1);
        l.endLine();
    };
    const auto assinaturaLinha = [&] {
        l.add(" | -----------------------------------  |"_L1);
        l.endLine();
    };
    // The opening balance plus the closing one, both in minutes. The test matters only when
    // something was compensated, since the last layout prints the balances in either case.
    const bool saldo = ctx.mSaldoAnteriorBH + (ctx.mSaldoAnteriorBH + ctx.mCreditosBH - ctx.mDebitosBH) > 0;
    const bool compensado = ctx.mHorasExtrasCompensadas + ctx.mAtrasosCompensados > 0;
    // Each of the three layouts writes exactly three lines and uses event entries 3, 4 and 5 once
    // each; a new layout has to do the same or an event would be lost or repeated.
    if (saldo && compensado) {
        extras(3);
        credDeb();
        l.add(" |"_L1).fill(38).add('|');
        l.endLine();
        adic(4);
        saldos();
        assinaturaLinha();
        esquerdaRegra(5);
        compens();
    } else if (compensado) {
        esquerdaRegra(3);
        l.add(" |---------------------------------|                                      |"_L1);
        l.endLine();
        extras(4);
        l.add(" | B.Horas: (+) "_L1);
        f6(t.creditos);
        l.add("  (-) "_L1);
        f6(t.debitos);
        assinaturaLinha();
        adic(5);
        compens();
    } else {
        esquerdaRegra(3);
        l.add(" |-Banco de Horas------------------|                                      |"_L1);
        l.endLine();
        extras(4);
        credDeb();
        assinaturaLinha();
        adic(5);
        saldos();
        l.add(" |       Assinatura do Empregado        |"_L1);
        l.endLine();
    }
    // Events beyond the sixth get lines of their own with the other boxes blank. The list holds
    // one entry per event, so the index stays in range.
    for (int k = 6; k < ctx.mQtdEventosHE; ++k) {
        l.add("|                          | "_L1).add(he[k]);
        l.add(" |                                 |                                      |"_L1);
        l.endLine();
    }
    regra();

    if (variantes) {
        // After the lines were built: the overtime column shows the minutes before these.
        const int i = ctx.mIndiceHECompensacao - 1;
        // Excused hours come off first and stop at zero, and the lateness is then taken from what
        // is left. An entry of 120 minutes with 30 excused falls to 90; lateness of 100 then
        // empties it and leaves 10 to discount. With no event picked, i is -1 and both steps are
        // skipped.
        if (ctx.mHorasSemAbate > 0 && i >= 0) {
            std::int64_t& m = ctx.mMinutosHE[i];
            m = m <= ctx.mHorasSemAbate ? 0 : m - ctx.mHorasSemAbate;
        }
        if (ctx.mAtrasosCompensar > 0 && i >= 0) {
            std::int64_t& m = ctx.mMinutosHE[i];
            if (ctx.mAtrasosCompensar >= m) {
                ctx.mAtrasosCompensar -= m;
                m = 0;
            } else {
                m -= ctx.mAtrasosCompensar;
                ctx.mAtrasosCompensar = 0;
            }
        }
        // The line shows the overtime as it was picked at the start, then the payable minutes and
        // the lateness left after the two steps above, so it has to be printed after them. It
        // closes with a second rule of its own.
        if (i >= 0) {
            const auto f6m = [&](std::int64_t minutos) { f6(Horas::deMinutos(minutos)); };
            l.add("|Compensacao de Horas:"_L1).fill(108).add('|');
            l.endLine();
            l.add("|Horas Extras : "_L1);
            f6m(ctx.mHECompensacao);
            l.add(" - Horas Sem Abate: "_L1);
            f6m(ctx.mHorasSemAbate);
            l.add(" - Atrasos: "_L1);
            f6(t.atrasos);
            l.add(" = Horas Extras a Pagar: "_L1);
            f6m(ctx.mMinutosHE[i]);
            l.add(" | Atrasos a Descontar: "_L1);
            f6m(ctx.mAtrasosCompensar);
            l.add("   |"_L1);
            l.endLine();
            regra();
        }
    }
}

QStringList BlocoTotaisCartao(ContextoConsole& ctx, const OpcoesCartao& o, int eventoAdicNoturno) {
    text::Cp1252Lines l;
    BlocoTotaisCartao(l, ctx, o, eventoAdicNoturno);
    return l.texts();
}

} // namespace cartao
