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

QString Chapa(const QString& numeroChapa) {
    return FormataNumero(QVariant(numeroChapa.trimmed().toLongLong()), QStringLiteral("#####"));
}

class CorpoComparacao : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        if (!ctx.saida)
            return;
        relatorios::Paginador& pag = ctx.saida->paginador();
        DefinePaginasComparacao(pag, ctx, Agora().date());
        ComparaAcessoApontamento(ctx, pag);
    }
};

} // namespace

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
    pag.defineCabecalho([&ctx, hoje](int p) { return CabecalhoComparacao(ctx, p, hoje); });
    pag.defineFechamento([&pag](int) {
        // the blank line is the output's own: one blank raw, empty in the preview
        pag.saida().linha(kTracos);
        pag.saida().linhaEmBranco();
        return QStringList();
    });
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
        apontamento = dias.front().Apont[0];
    ctx.mImprimeRegistro = comparado.trimmed().isEmpty() != apontamento.trimmed().isEmpty();
    if (!ctx.mImprimeRegistro)
        return;
    if (comparado.trimmed().isEmpty())
        comparado = Brancos(5);
    // A day row with an empty first punch prints blanks; no day row prints nothing.
    const QString ponto = temDia ? text::padCut(apontamento, 5) : QString();
    const QString linha = FormataNumero(QVariant(e.CodigoEmpregado), QStringLiteral("######")) + Brancos(2) +
                          Chapa(e.NumeroChapa) + Brancos(2) + ctx.mNomeEmpregado + Brancos(2) +
                          ctx.mDescricaoEstrutura + Brancos(3) + text::padCut(comparado, 5) + Brancos(8) + ponto;
    pag.escreve({linha});
}

void InstalaCorposAcessos() {
    InstalaCorpo(QLatin1Char('0'), std::make_shared<CorpoComparacao>());
}

} // namespace acessos
