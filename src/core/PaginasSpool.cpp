/*
 * Lays a listing out as fixed-size Windows-1252 records, split into pages with a header each. A
 * run goes through inicia, then escreve for each block, then finaliza, and every line passes
 * through gravaRegistro, whose count feeds the page table. That table, gInicioPagina, and
 * gTotalPaginas are globals, so two listings under way at once would overwrite each other's page
 * data.
 */
#include "PaginasSpool.h"
#include "Globals.h"
#include "Relogio.h"
#include "platform/text/Text.h"
#include <QIODevice>

// A shorter line keeps the trailing blanks and a longer one is cut. i counts UTF-16 units and k
// counts bytes, because a surrogate pair takes two units but gives one byte.
QByteArray RegistroSpool(const QString& linha) {
    // One pass into the blank record: every line of every listing comes through here.
    QByteArray r(kTamanhoRegistroSpool, ' ');
    const QChar* u = linha.constData();
    const qsizetype n = linha.size();
    int k = 0;
    for (qsizetype i = 0; i < n && k < kTamanhoRegistroSpool; ++i, ++k) {
        const char16_t c = u[i].unicode();
        if (c < 0x80) {
            r[k] = static_cast<char>(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1].unicode())) {
            r[k] = '?';  // beyond the code page, one character
            ++i;
        } else {
            r[k] = text::cp1252Byte(QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c));
        }
    }
    return r;
}

PaginasSpool::PaginasSpool(const QString& titulo, const QStringList& cabecalhos,
                           const LayoutListagem& layout)
    : m_titulo(titulo), m_cabecalhos(cabecalhos), m_layout(layout) {}

void PaginasSpool::inicia(QIODevice* destino) {
    m_destino = destino;
    gTotalPaginas = 0;
    m_registros = 0;
    m_paginas = 0;
    // 99 is past a limiteLinhas of up to 98, so the first block opens page 1.
    m_linha = 99;
    m_falhou = false;
    m_limiteAtingido = false;
}

QStringList PaginasSpool::cabecalho(int pagina, const QDateTime& momento) const {
    QStringList linhas;
    const QString tracos(m_layout.larguraTracos, QLatin1Char('-'));
    linhas << text::padCut(m_layout.banner, m_layout.larguraBanner) +
                  momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    linhas << text::padCut(m_titulo, m_layout.larguraTitulo) + QStringLiteral("FL. ") +
                  text::alignRight(QString::number(pagina), 4);
    linhas << tracos;
    if (!m_cabecalhos.isEmpty()) {
        linhas << m_cabecalhos;
        linhas << tracos;
    }
    return linhas;
}

PaginasSpool::Resultado PaginasSpool::escreve(const QStringList& bloco) {
    if (m_falhou || !m_destino)
        return Resultado::FalhaGravacao;
    if (m_limiteAtingido)
        return Resultado::LimitePaginas;
    // The test ignores the block's size, so a block stays whole and may pass the limit: with
    // limiteLinhas 60 and m_linha 60, three lines still go here and leave 63, and the next block
    // turns the page.
    if (m_linha > m_layout.limiteLinhas || m_layout.paginaPorDetalhe) {
        if (m_paginas >= kMaximoPaginasSpool) {
            // The page table holds no entry past the last page's end.
            m_limiteAtingido = true;
            return Resultado::LimitePaginas;
        }
        if (m_paginas > 0 && m_layout.tracoFinal && !gravaTraco())
            return Resultado::FalhaGravacao;
        ++m_paginas;
        // Record numbers count from 1: after 60 records, the previous page's closing dashes
        // included, this page starts at 61.
        gInicioPagina[static_cast<size_t>(m_paginas)] = m_registros + 1;
        const QStringList cab = cabecalho(m_paginas, Agora());
        for (const QString& l : cab)
            if (!gravaRegistro(l))
                return Resultado::FalhaGravacao;
        m_linha = static_cast<int>(cab.size()) + 1;
    }
    for (const QString& l : bloco)
        if (!gravaRegistro(l))
            return Resultado::FalhaGravacao;
    m_linha += static_cast<int>(bloco.size());
    return Resultado::Ok;
}

// A run that opened no page also gives FalhaGravacao; one stopped by the page limit still closes
// normally.
PaginasSpool::Resultado PaginasSpool::finaliza() {
    bool ok = m_destino && !m_falhou && m_paginas > 0;
    if (ok && m_layout.tracoFinal && m_layout.tracoAposUltimo)
        ok = gravaTraco();
    // This extra entry marks the end of the last page.
    if (ok)
        gInicioPagina[static_cast<size_t>(m_paginas) + 1] = m_registros + 1;
    gTotalPaginas = ok ? static_cast<std::int16_t>(m_paginas) : 0;
    return ok ? Resultado::Ok : Resultado::FalhaGravacao;
}

bool PaginasSpool::gravaRegistro(const QString& linha) {
    const QByteArray r = RegistroSpool(linha);
    if (m_destino->write(r) != r.size()) {
        m_falhou = true;
        return false;
    }
    ++m_registros;
    return true;
}

bool PaginasSpool::gravaTraco() {
    return gravaRegistro(QString(m_layout.larguraTracos, QLatin1Char('-')));
}
