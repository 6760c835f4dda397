/*
 * Pages a listing into spool records and publishes its page table in globals. A run is inicia,
 * then escreve for each detail, then finaliza; without an output from inicia the other two answer
 * FalhaGravacao. The paginator decides on page breaks and calls back for the header and closing
 * dashes.
 */
#include "PaginasSpool.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "platform/text/Text.h"
#include <QIODevice>

PaginasSpool::PaginasSpool(const QString& titulo, const QStringList& cabecalhos,
                           const LayoutListagem& layout)
    : m_titulo(titulo), m_cabecalhos(cabecalhos), m_layout(layout) {}

void PaginasSpool::inicia(QIODevice* destino) {
    gTotalPaginas = 0;
    m_falhou = false;
    // The paginator refers to the output, so it is released first.
    m_paginador.reset();
    m_saida.reset();
    if (!destino) return;
    m_saida = std::make_unique<relatorios::SaidaSpool>(destino);
    m_paginador = std::make_unique<relatorios::Paginador>(*m_saida, m_layout.limiteLinhas);
    // Agora() is called for each page, so headers within one listing can show different times.
    m_paginador->defineCabecalho([this](int p) { return cabecalho(p, Agora()); });
    if (m_layout.tracoFinal)
        m_paginador->defineFechamento(
            [this](int) { return QStringList{QString(m_layout.larguraTracos, QLatin1Char('-'))}; });
}

QStringList PaginasSpool::cabecalho(int pagina, const QDateTime& momento) const {
    QStringList linhas;
    const QString tracos(m_layout.larguraTracos, QLatin1Char('-'));
    linhas << text::padCut(m_layout.banner, m_layout.larguraBanner) +
                  momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    linhas << text::padCut(m_titulo, m_layout.larguraTitulo) + QStringLiteral("FL. ") +
                  text::alignRight(QString::number(pagina), 4);
    linhas << tracos;
    // One head line makes a header of 5 lines, which leaves 53 of the default 58 for details.
    if (!m_cabecalhos.isEmpty()) {
        linhas << m_cabecalhos;
        linhas << tracos;
    }
    return linhas;
}

PaginasSpool::Resultado PaginasSpool::escreve(const QStringList& bloco) {
    if (falhou() || !m_saida)
        return Resultado::FalhaGravacao;
    // A page begins once the next line would pass the limit, whatever the block's size.
    if (m_layout.paginaPorDetalhe || !m_paginador->cabe(1)) {
        if (!m_paginador->novaPagina())
            return falha();
    }
    // No size test here: at counter 57 of 58, a block of 5 still goes on this page and ends at 62.
    return m_paginador->escreveSemTeste(bloco) ? Resultado::Ok : falha();
}

PaginasSpool::Resultado PaginasSpool::finaliza() {
    bool ok = m_saida && !falhou() && paginas() > 0;
    // Written straight to the output, so this dash line cannot start another page.
    if (ok && m_layout.tracoFinal && m_layout.tracoAposUltimo)
        ok = m_saida->linha(QString(m_layout.larguraTracos, QLatin1Char('-')));
    ok = ok && m_saida->termina();
    if (ok) {
        const std::vector<qint64>& inicio = m_saida->inicioPagina();
        // Replaced only on success; after a failure the table keeps its earlier content while
        // gTotalPaginas is 0.
        gInicioPagina.assign(inicio.begin(), inicio.end());
    }
    gTotalPaginas = ok ? paginas() : 0;
    return ok ? Resultado::Ok : Resultado::FalhaGravacao;
}

PaginasSpool::Resultado PaginasSpool::falha() {
    m_falhou = true;
    return Resultado::FalhaGravacao;
}
