/*
 * Supplies the console bodies for modes 8, 9 and 0 and writes the lines of the treated-hours
 * listing and the access comparison. Each body takes the paginator from the run's output, sets the
 * page head and closing on it, then lists the context's current employee, in that order, so that a
 * page begun by the listing has its head. Rows are looked up by the employee's code. The listings
 * leave their working values in the context, such as mImprimeRegistro, which tells whether the
 * latest day or employee was printed.
 */
#include "CorposAcessos.h"
#include "core/Numeros.h"
#include "core/Relogio.h"
#include "platform/text/Text.h"
#include "reports/ContextoConsole.h"
#include "reports/ModosConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaConsole.h"
#include "reports/SaidaRelatorio.h"

namespace acessos {

namespace {

const QString kTracos(131, QLatin1Char('-'));

QString Brancos(int n) { return QString(n, QLatin1Char(' ')); }

// Going through a number drops leading zeros, so "00123" is formatted as 123; text that is not a
// number becomes 0.
QString Chapa(const QString& numeroChapa) {
    return FormataNumero(QVariant(numeroChapa.trimmed().toLongLong()), QStringLiteral("#####"));
}

void DefineFechamento(relatorios::Paginador& pag) {
    // The closing lines are written straight to the output, so the list handed back is empty;
    // returning them as well would print them twice.
    pag.defineFechamento([&pag](int) {
        // the blank line is the output's own: one blank raw, empty in the preview
        pag.saida().linha(kTracos);
        pag.saida().linhaEmBranco();
        return QStringList();
    });
}

// Pads to 5 but does not cut: "8:00" gains one blank, and a longer text stays whole and would push
// the columns after it.
QString Slot(QStringView s) { return s.toString().leftJustified(5, QLatin1Char(' ')); }

// Slots 4k+1 to 4k+4 as imported, then as treated; the justification codes of those slots.
QString Marcacoes(const Apontamento& d, int k) {
    QStringList orig, trat;
    // With k = 1 this takes indexes 4 to 7. Four slots of 5 with single blanks make 23 characters,
    // so the two halves and the 3 blanks between them fill 49. The 24 slots allow k from 0 to 5.
    for (int i = 4 * k; i < 4 * k + 4; ++i) {
        orig << Slot(d.ApontOrig[size_t(i)]);
        trat << Slot(d.Apont[size_t(i)]);
    }
    return orig.join(QLatin1Char(' ')) + Brancos(3) + trat.join(QLatin1Char(' '));
}
QString Justificativas(const Apontamento& d, int k) {
    QStringList j;
    // Uses the same index range as Marcacoes, so each code stands in the order of its punch.
    for (int i = 4 * k; i < 4 * k + 4; ++i)
        j << FormataNumero(QVariant(d.ApontJus[size_t(i)]), QStringLiteral("####"));
    return j.join(QStringLiteral(" / "));
}

class CorpoHorariosTratados : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        if (!ctx.saida)
            return;
        relatorios::Paginador& pag = ctx.saida->paginador();
        DefinePaginasHorariosTratados(pag, ctx, Agora());
        ListaHorariosTratados(ctx, pag);
    }
    // The punches as imported and as treated, and their reasons.
    apontamento::Colunas ColunasLidas(const ContextoConsole&) const override {
        using namespace apontamento;
        // Must cover what ListaHorariosTratados reads: 24 slots of each series, the six groups of
        // four it prints. Built once and shared by later calls.
        static const Colunas c = Serie(ColApont01, 24) | Serie(ColApontOrig01, 24) | Serie(ColApontJus01, 24);
        return c;
    }
};

class CorpoAcessos : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        if (!ctx.saida)
            return;
        relatorios::Paginador& pag = ctx.saida->paginador();
        DefinePaginasAcessos(pag, ctx, Agora().date());
        ListaAcessos(ctx, pag);
    }
};

class CorpoComparacao : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        if (!ctx.saida)
            return;
        relatorios::Paginador& pag = ctx.saida->paginador();
        DefinePaginasComparacao(pag, ctx, Agora().date());
        ComparaAcessoApontamento(ctx, pag);
    }
    // The day's first punch.
    apontamento::Colunas ColunasLidas(const ContextoConsole&) const override {
        // Enough for ComparaAcessoApontamento, which reads Apont[0] and no other punch; a
        // comparison that used more would have to name those columns here.
        return apontamento::ColunasDe({apontamento::ColApont01});
    }
};

} // namespace

void DefinePaginasHorariosTratados(relatorios::Paginador& pag, const ContextoConsole& ctx, const QDateTime& agora) {
    pag.defineReserva(0);
    // The context is captured by reference and has to live as long as pages can still begin. The
    // moment is captured by value, so every page head shows the same time.
    pag.defineCabecalho([&ctx, agora](int p) {
        const OpcoesRunConsole& o = ctx.opcoes;
        const QString dma = QStringLiteral("dd/MM/yyyy");
        return QStringList{
            ctx.mRazaoSocial + Brancos(72) + agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            QStringLiteral("CNPJ/CEI: ") + ctx.mNumInscricao +
                QStringLiteral("                 LISTAGEM DE HORARIOS TRATADOS: ") + o.dtpDataInicial.toString(dma) +
                QStringLiteral(" A ") + o.dtpDataFinal.toString(dma) + QStringLiteral("                       FL.") +
                FormataNumero(QVariant(p), QStringLiteral("#,###")),
            kTracos,
            QStringLiteral("Data       Codigo Nome                                Horarios Originais        "
                           "Horarios Tratados         Justificativas"),
            kTracos};
    });
    DefineFechamento(pag);
}

void ListaHorariosTratados(ContextoConsole& ctx, relatorios::Paginador& pag) {
    const EmpregadoConsole& e = ctx.empregadoAtual();
    for (const Apontamento& d : ctx.mRsApontamentos.de(e.CodigoEmpregado)) {
        ctx.mImprimeRegistro = false;
        // Stops at the first slot that differs. Both sides are padded first, so an empty slot
        // equals one of five blanks, while "08:00" against "08:03" lists the day.
        for (size_t i = 0; i < d.Apont.size() && !ctx.mImprimeRegistro; ++i)
            ctx.mImprimeRegistro = Slot(d.Apont[i]) != Slot(d.ApontOrig[i]);
        if (!ctx.mImprimeRegistro)
            continue;
        QStringList bloco;
        // All six pieces are built before any is printed. The first always goes out, beside the
        // date and name; a later one needs a punch in it, whatever its justification codes.
        for (int k = 0; k < 6; ++k)
            ctx.mLinhasMarcacoes[size_t(k)] = Marcacoes(d, k);
        // The parts before the punches take 10 + 1 + 6 + 1 + 33 + 3 = 54 columns, the indent that
        // lines up the following pieces.
        bloco << d.DataApontamento.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                     FormataNumero(QVariant(e.CodigoEmpregado), QStringLiteral("######")) + QLatin1Char(' ') +
                     text::padCut(ctx.mNomeEmpregado, 33) + Brancos(3) + ctx.mLinhasMarcacoes[0] + Brancos(3) +
                     Justificativas(d, 0);
        // An all-blank piece gives no line; a later piece follows directly.
        for (int k = 1; k < 6; ++k)
            if (!ctx.mLinhasMarcacoes[size_t(k)].trimmed().isEmpty())
                bloco << Brancos(54) + ctx.mLinhasMarcacoes[size_t(k)] + Brancos(3) + Justificativas(d, k);
        ctx.mLinhasBloco = int(bloco.size());
        // Handed over in one call, so the paginator gets all the lines of a day together: a day
        // with punches in slots 1 to 6 makes a block of two lines.
        pag.escreve(bloco);
    }
}

QStringList CabecalhoComparacao(const ContextoConsole& ctx, int pagina, const QDate& hoje) {
    const OpcoesRunConsole& o = ctx.opcoes;
    return {ctx.mRazaoSocial + Brancos(72) + hoje.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("CNPJ/CEI: ") + ctx.mNumInscricao +
                QStringLiteral("   LISTAGEM DIARIA COMPARATIVO ACESSO X APONTAMENTO: ") +
                o.dtpDataComparaAcesso.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - RELOGIO: ") +
                o.txtRelogioComparaAcesso + QStringLiteral("                 FL.") +
                FormataNumero(QVariant(pagina), QStringLiteral("#,###")),
            kTracos,
            QStringLiteral("Codigo  Chapa  Nome                                      Estrutura Organizacional"
                           "                   Acesso    Apontamento"),
            kTracos};
}

void DefinePaginasComparacao(relatorios::Paginador& pag, const ContextoConsole& ctx, const QDate& hoje) {
    pag.defineReserva(0);
    // Here too the date is copied and the context only referenced, so the context must outlive the
    // paging.
    pag.defineCabecalho([&ctx, hoje](int p) { return CabecalhoComparacao(ctx, p, hoje); });
    DefineFechamento(pag);
}

void ComparaAcessoApontamento(ContextoConsole& ctx, relatorios::Paginador& pag) {
    const EmpregadoConsole& e = ctx.empregadoAtual();
    // The first stored pair of the day decides; an exit-only pair counts as no entry.
    QString comparado, apontamento;
    const auto acessos = ctx.mRsControleAcessos.de(e.CodigoEmpregado);
    if (!acessos.empty())
        comparado = acessos.front().Entrada;
    const auto dias = ctx.mRsApontamentos.de(e.CodigoEmpregado);
    const bool temDia = !dias.empty();
    if (temDia)
        apontamento = dias.front().Apont[0].toString();
    // True when just one side is blank. An entry at 08:01 with no punch is listed; 08:01 against
    // 09:30 is not, because the times themselves are not compared.
    ctx.mImprimeRegistro = comparado.trimmed().isEmpty() != apontamento.trimmed().isEmpty();
    if (!ctx.mImprimeRegistro)
        return;
    if (comparado.trimmed().isEmpty())
        comparado = Brancos(5);
    // A day row with an empty first punch prints blanks; no day row prints nothing.
    const QString ponto = temDia ? text::padCut(apontamento, 5) : QString();
    // The name and the structure go in at the width the context gives them, so the alignment of
    // the time columns depends on those texts being padded already.
    const QString linha = FormataNumero(QVariant(e.CodigoEmpregado), QStringLiteral("######")) + Brancos(2) +
                          Chapa(e.NumeroChapa) + Brancos(2) + ctx.mNomeEmpregado + Brancos(2) +
                          ctx.mDescricaoEstrutura + Brancos(3) + text::padCut(comparado, 5) + Brancos(8) + ponto;
    pag.escreve({linha});
}

// The three objects carry no data of their own; what a run changes is in the context, so one
// object per mode serves all its calls.
void InstalaCorposAcessos() {
    InstalaCorpo(QLatin1Char('8'), std::make_shared<CorpoHorariosTratados>());
    InstalaCorpo(QLatin1Char('9'), std::make_shared<CorpoAcessos>());
    InstalaCorpo(QLatin1Char('0'), std::make_shared<CorpoComparacao>());
}

} // namespace acessos
