/*
 * Keeps a line counter and a page number, and uses them to decide when the output it was given
 * starts a page. A block goes through reserva, which calls novaPagina when it does not fit, and
 * then through escreveSemTeste, which counts and writes it. A refused write comes back as false,
 * with the counters left advanced.
 */
#include "Paginador.h"
#include "SaidaRelatorio.h"
#include "platform/text/Text.h"

namespace relatorios {

PaginaImpressa PaginaDaSaida(Impressao impressao, bool letraGrande) {
    switch (impressao) {
    case Impressao::Matricial: return {60, 57, 0};
    case Impressao::GraficaPaisagem: return {51, 57, 10};
    case Impressao::GraficaRetrato: return letraGrande ? PaginaImpressa{73, 116, 10}
                                                       : PaginaImpressa{104, 116, 7};
    }
    return {};
}

Paginador::Paginador(SaidaRelatorio& saida, int linhasPagina)
    : m_saida(saida), m_linhasPagina(linhasPagina) {}

bool Paginador::cabe(int linhas) const {
    // With 60 lines a page and no reserve, a counter at 57 takes a block of 3 but not one of 4.
    return m_pagina > 0 && m_linha + m_reserva + linhas <= m_linhasPagina;
}

// A block longer than a whole page gets one new page and then runs past its end.
bool Paginador::reserva(int linhas) { return cabe(linhas) ? !m_saida.falhou() : novaPagina(); }

bool Paginador::novaPagina() {
    ++m_pagina;
    // The closing lines stay uncounted, since the header below sets the counter anew.
    if (m_pagina > 1 && m_fechamento && !escreveLinhas(m_fechamento(m_pagina - 1))) return false;
    if (!m_saida.iniciaPagina(m_pagina)) return false;
    if (m_cabecalhoBytes) {
        m_linhasCabecalho.clear();
        m_cabecalhoBytes(m_pagina, m_linhasCabecalho);
        // Zeroed after the callback, so only the buffer's lines count.
        m_linha = 0;
        return escreveSemTeste(m_linhasCabecalho);
    }
    const QStringList cabecalho = m_cabecalho ? m_cabecalho(m_pagina) : QStringList();
    m_linha = static_cast<int>(cabecalho.size());
    return escreveLinhas(cabecalho);
}

bool Paginador::escreve(const QStringList& bloco) {
    return reserva(static_cast<int>(bloco.size())) && escreveSemTeste(bloco);
}

bool Paginador::escreveSemTeste(const QStringList& linhas) {
    m_linha += static_cast<int>(linhas.size());
    return escreveLinhas(linhas);
}

bool Paginador::escreveSemTeste(const text::Cp1252Lines& linhas) {
    m_linha += linhas.lineCount();
    for (int i = 0; i < linhas.lineCount(); ++i)
        if (!m_saida.linhaBytes(linhas.line(i))) return false;
    return !m_saida.falhou();
}

bool Paginador::linhaEmBranco() {
    ++m_linha;
    return m_saida.linhaEmBranco();
}

bool Paginador::escreveLinhas(const QStringList& linhas) {
    for (const QString& l : linhas)
        if (!m_saida.linha(l)) return false;
    return !m_saida.falhou();
}

} // namespace relatorios
