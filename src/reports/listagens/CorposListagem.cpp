#include "CorposListagem.h"
#include "ListaApontamentos.h"
#include "core/Relogio.h"
#include "platform/text/Text.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/Paginador.h"
#include "reports/SaidaRelatorio.h"
#include "reports/legais/EspelhoPonto.h"
#include <memory>

namespace listagens {

namespace {

// The run's lines into the context: the preview text with its page table, or the raw bytes
// of a matrix run without preview.
class SaidaDoContexto : public relatorios::SaidaRelatorio {
public:
    SaidaDoContexto(ContextoConsole& ctx, bool matricial) : m_ctx(ctx), m_matricial(matricial) {}
    bool linha(const QString& texto) override {
        if (m_matricial) {
            m_ctx.mSaidaMatricial += text::toCp1252(texto) + "\r\n";
        } else {
            m_ctx.mTextoPrevia += texto;
            m_ctx.mTextoPrevia += QLatin1String("\r\n");
        }
        return true;
    }
    bool linhaEmBranco() override { return linha(m_matricial ? QStringLiteral(" ") : QString()); }
    bool iniciaPagina(int pagina) override {
        if (m_matricial) {
            m_ctx.mSaidaMatricial += QByteArray(1, relatorios::kSaltoPagina) + "\r\n";
            return true;
        }
        if (m_ctx.mInicioPagina.size() <= size_t(pagina))
            m_ctx.mInicioPagina.resize(size_t(pagina) + 1, 0);
        m_ctx.mInicioPagina[size_t(pagina)] = m_ctx.mTextoPrevia.size() + 1;
        m_ctx.mPagina = pagina;
        return true;
    }
    bool termina() override { return true; }

private:
    ContextoConsole& m_ctx;
    bool m_matricial;
};

// The run's output and pages, begun afresh at the first employee of each run.
class Paginas {
public:
    relatorios::Paginador& de(ContextoConsole& ctx) {
        if (ctx.empregado == 0 || !m_pag) {
            const bool matricial = ctx.opcoes.chkMatricial && !ctx.opcoes.chkVisualisaAntes;
            m_saida = std::make_unique<SaidaDoContexto>(ctx, matricial);
            m_pag = std::make_unique<relatorios::Paginador>(*m_saida, ctx.mLinhasPagina);
            novo = true;
        } else {
            novo = false;
        }
        return *m_pag;
    }
    relatorios::Paginador* atual() { return m_pag.get(); }
    bool novo = false;

private:
    std::unique_ptr<SaidaDoContexto> m_saida;
    std::unique_ptr<relatorios::Paginador> m_pag;
};

// The console's options as the listing takes them; the occurrence boxes keep their start
// values until the window carries them.
OpcoesListagem Opcoes(const ContextoConsole& ctx) {
    OpcoesListagem o;
    const OpcoesRunConsole& r = ctx.opcoes;
    o.selecao.modo = ctx.modo ? ctx.modo->codigo : '2';
    o.optOrdemEstrutura = r.optOrdemEstrutura && o.selecao.modo == '2';
    o.todasEstruturas = !r.painelEstruturas && r.lstEstruturaOrganizacional == QString::fromUtf8(console::kTodasEstruturas);
    o.matricial = r.chkMatricial && !r.chkVisualisaAntes;
    o.inicio = r.dtpDataInicial;
    o.fim = r.dtpDataFinal;
    o.hoje = Agora().date();
    if (o.selecao.modo == '4')
        o.txtFaixaEntradaInicio = o.txtFaixaEntradaFim = QStringLiteral("  :  ");
    return o;
}

class CorpoListagem : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override {
        relatorios::Paginador& pag = m_paginas.de(ctx);
        const OpcoesListagem o = Opcoes(ctx);
        if (m_paginas.novo)
            DefinePaginasListagem(pag, ctx, o);
        ListaApontamentos(ctx, pag, o);
    }
    void ImprimeTotaisListagem(ContextoConsole& ctx) override {
        relatorios::Paginador* pag = m_paginas.atual();
        const OpcoesListagem o = Opcoes(ctx);
        if (pag && o.optOrdemEstrutura && pag->pagina() > 0)
            listagens::ImprimeTotaisListagem(ctx, *pag, o);
    }

private:
    Paginas m_paginas;
};

class CorpoEspelho : public CorpoConsole {
public:
    void Executa(ContextoConsole& ctx) override { legais::ImprimeEspelhoPonto(ctx, m_paginas.de(ctx), Agora().date()); }

private:
    Paginas m_paginas;
};

} // namespace

void InstalaCorposListagem() {
    for (char m : {'2', '4', '6'})
        InstalaCorpo(QLatin1Char(m), std::make_shared<CorpoListagem>());
    InstalaCorpo(QLatin1Char('E'), std::make_shared<CorpoEspelho>());
}

} // namespace listagens
