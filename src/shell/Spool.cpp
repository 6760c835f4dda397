#include "Spool.h"
#include "Globals.h"
#include "frmRelatorio.h"
#include "platform/print/PagePrinter.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Auditoria.h"
#include <QApplication>
#include <QCursor>

namespace {

std::function<QDateTime()> gRelogio;

const QString kTitulo = QStringLiteral("Tavrino");

QDateTime agora() { return gRelogio ? gRelogio() : QDateTime::currentDateTime(); }

} // namespace

QByteArray RegistroSpool(const QString& linha) {
    return text::toCp1252(text::padRight(linha, kTamanhoRegistroSpool));
}

Spool::Spool(const QString& titulo, const QStringList& cabecalhos, const LayoutListagem& layout)
    : m_titulo(titulo), m_cabecalhos(cabecalhos), m_layout(layout) {}

Spool::~Spool() {
    if (m_arquivo.isOpen())
        m_arquivo.close();
    if (m_cursor)
        QApplication::restoreOverrideCursor();
}

void Spool::defineRelogio(std::function<QDateTime()> relogio) { gRelogio = std::move(relogio); }

bool Spool::inicia() {
    if (!m_cursor) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_cursor = true;
    }
    gTotalPaginas = 0;
    m_registros = 0;
    m_paginas = 0;
    m_linha = 99;
    m_falhou = false;
    m_limiteAtingido = false;
    if (m_arquivo.isOpen())
        m_arquivo.close();
    m_arquivo.setFileName(kArquivoSpool);
    // The old listing goes first; a preview still showing it keeps reading its own open copy.
    if (m_arquivo.exists() && !m_arquivo.remove()) {
        falhaGravacao();
        return false;
    }
    if (!m_arquivo.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        falhaGravacao();
        return false;
    }
    m_aberto = true;
    print::setPrinterFont(print::fixedFont(QStringLiteral("Courier New"), 8));
    return true;
}

QStringList Spool::cabecalho(int pagina, const QDateTime& momento) const {
    QStringList linhas;
    const QString tracos(m_layout.larguraTracos, QLatin1Char('-'));
    linhas << text::padRight(m_layout.banner, m_layout.larguraBanner) +
                  momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    linhas << text::padRight(m_titulo, m_layout.larguraTitulo) + QStringLiteral("FL. ") +
                  text::alignRight(QString::number(pagina), 4);
    linhas << tracos;
    if (!m_cabecalhos.isEmpty()) {
        linhas << m_cabecalhos;
        linhas << tracos;
    }
    return linhas;
}

bool Spool::escreve(const QString& linha) { return escreve(QStringList{linha}); }

bool Spool::escreve(const QStringList& bloco) {
    if (!m_aberto || m_falhou || m_limiteAtingido)
        return false;
    if (m_linha > m_layout.limiteLinhas) {
        if (m_paginas >= kMaximoPaginasSpool) {
            // The page table holds no entry past the last page's end: the listing stops here,
            // with what it has, and says so.
            m_limiteAtingido = true;
            ui::MsgBox(QStringLiteral("O relatório ultrapassa o limite de %1 páginas. Serão "
                                      "exibidas somente as %1 primeiras páginas; restrinja a "
                                      "seleção para emitir o restante.")
                           .arg(kMaximoPaginasSpool),
                       kTitulo, ui::Icone::Exclamacao);
            return false;
        }
        if (m_paginas > 0 && m_layout.tracoFinal && !gravaTraco())
            return false;
        ++m_paginas;
        gInicioPagina[static_cast<size_t>(m_paginas)] = m_registros + 1;
        const QStringList cab = cabecalho(m_paginas, agora());
        for (const QString& l : cab)
            if (!gravaRegistro(l))
                return false;
        m_linha = static_cast<int>(cab.size()) + 1;
    }
    for (const QString& l : bloco)
        if (!gravaRegistro(l))
            return false;
    m_linha += static_cast<int>(bloco.size());
    return true;
}

bool Spool::finaliza() {
    if (!m_aberto)
        return false;
    bool ok = !m_falhou && m_paginas > 0;
    if (ok && m_layout.tracoFinal)
        ok = gravaTraco();
    if (ok) {
        gInicioPagina[static_cast<size_t>(m_paginas) + 1] = m_registros + 1;
        ok = m_arquivo.flush();
        if (!ok)
            falhaGravacao();
    }
    m_arquivo.close();
    m_aberto = false;
    gTotalPaginas = ok ? static_cast<std::int16_t>(m_paginas) : 0;
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
    return ok;
}

void Spool::conclui(const QString& chaveAuditoria) {
    if (!finaliza())
        return;
    RegistraLog(AcaoListagem, chaveAuditoria);
    MostraRelatorio();
}

bool Spool::gravaRegistro(const QString& linha) {
    const QByteArray r = RegistroSpool(linha);
    if (m_arquivo.write(r) != r.size())
        return falhaGravacao();
    ++m_registros;
    return true;
}

bool Spool::gravaTraco() { return gravaRegistro(QString(m_layout.larguraTracos, QLatin1Char('-'))); }

bool Spool::falhaGravacao() {
    if (!m_falhou) {
        m_falhou = true;
        ui::MsgBox(QStringLiteral("Não foi possível gravar o arquivo de relatório \"%1\" na "
                                  "pasta atual: %2")
                       .arg(kArquivoSpool, m_arquivo.errorString()),
                   kTitulo, ui::Icone::Critico);
    }
    return false;
}
