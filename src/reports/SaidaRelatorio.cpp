/*
 * Turns report lines into their final form: preview text, printer bytes or fixed-length spool
 * records. Each output takes lines and page starts in the order they are written, and notes
 * positions from its own running length, so a page has to be announced before its first line and
 * termina() called after the last one. The matrix output passes its bytes on to a DestinoBytes,
 * which flushes and closes at the end. Failures are sticky: the first message is kept and later
 * writes to a failed output are refused.
 */
#include "SaidaRelatorio.h"
#include "platform/text/GravacaoArquivo.h"
#include "platform/text/Text.h"
#include <QDir>
#include <QIODevice>
#include <algorithm>
#include <cerrno>

// The result has 132 bytes whatever the input: a line of 140 plain characters loses its last 8,
// one of 5 keeps 127 blanks after it. `i` counts UTF-16 units and `k` columns, and they drift
// apart only at a surrogate pair.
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
            // A pair fills one column, so the extra step of `i` skips its second half; without it
            // the columns to the right would move by one.
            r[k] = '?';  // beyond the code page, one character
            ++i;
        } else {
            // A surrogate without its partner is no character, so it is converted as the
            // replacement character U+FFFD.
            r[k] = text::cp1252Byte(QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c));
        }
    }
    return r;
}

namespace relatorios {

namespace {
const QByteArray kFimLinha = QByteArrayLiteral("\r\n");

// The code stands on a line of its own: code 12 gives the three bytes 12, 13, 10.
QByteArray linhaControle(char codigo) { return QByteArray(1, codigo) + kFimLinha; }
} // namespace

DestinoArquivo::DestinoArquivo(const QString& caminho) : m_caminho(caminho), m_arquivo(caminho) {}

bool DestinoArquivo::abre() {
    // An earlier failure would otherwise hide the message of this attempt, because falha() keeps
    // the first one.
    m_erro.clear();
    // The name as it stands (a temporary file made new, or a device): a link there is refused.
    if (!m_arquivo.isOpen())
        m_arquivo.setFileName(m_caminho);
    if (!text::AbreParaGravar(m_arquivo, text::Abertura::ExistenteTruncada))
        return falha(QStringLiteral("Não foi possível abrir \"%1\" para gravação: %2"));
    return true;
}

bool DestinoArquivo::grava(const QByteArray& bytes) {
    if (!m_arquivo.isOpen()) return false;
    // Cleared so that falha() cannot report an error number left by some earlier call when this
    // write fails without setting one.
    errno = 0;
    // A partial write counts as a failure too, as on a disk that fills up midway.
    if (m_arquivo.write(bytes) != bytes.size())
        return falha(QStringLiteral("Não foi possível gravar em \"%1\": %2"));
    return true;
}

// A file's bytes reach the disk before it is closed: a file renamed into place afterwards
// is whole after a power loss.
bool DestinoArquivo::conclui() {
    if (!m_arquivo.isOpen()) return false;
    errno = 0;
    // QFile's own buffer has to be emptied first: GravaNoDisco is given only the path and cannot
    // know of bytes still held in this object.
    if (!m_arquivo.flush()) return falha(QStringLiteral("Não foi possível gravar em \"%1\": %2"));
    QString motivo;
    if (!text::GravaNoDisco(m_caminho, &motivo)) {
        if (m_erro.isEmpty())
            m_erro = QStringLiteral("Não foi possível gravar em \"%1\": %2")
                         .arg(QDir::toNativeSeparators(m_caminho), motivo);
        m_arquivo.close();
        return false;
    }
    m_arquivo.close();
    return true;
}

bool DestinoArquivo::falha(const QString& modelo) {
    // `errno` is saved before anything else, since building the message may call functions that
    // change it.
    const int erro = errno;
    if (m_erro.isEmpty())
        m_erro = modelo.arg(QDir::toNativeSeparators(m_caminho),
                            text::MotivoDaGravacao(m_caminho, erro, m_arquivo.errorString()));
    // Once closed, grava() and conclui() return false at their first test, so nothing more is
    // written after a failure and the first message stands.
    m_arquivo.close();
    return false;
}

// The route for an output that only knows texts: the bytes are decoded into a reused buffer and go
// through the virtual linha().
bool SaidaRelatorio::linhaBytes(QByteArrayView bytes) {
    text::fromCp1252(bytes, m_decodificada);
    return linha(m_decodificada);
}

// Returns false so that a caller can report and leave in one statement. Only the first message is
// stored, as later ones tend to be its consequences.
bool SaidaRelatorio::falha(const QString& erro) {
    if (!m_falhou) m_erro = erro;
    m_falhou = true;
    return false;
}

// The page number is the index, with entry 0 as filler. Page 1 grows the table from {0} to two
// entries; a number that was skipped would be left holding 0.
void SaidaRelatorio::marcaPagina(int pagina, qint64 inicio) {
    m_paginas = pagina;
    m_inicioPagina.resize(static_cast<size_t>(pagina) + 1, 0);
    m_inicioPagina[static_cast<size_t>(pagina)] = inicio;
}

// After 3 pages the table has five entries, the last (index 4) being the end. This gives the last
// page a following entry to be measured against.
void SaidaRelatorio::marcaFim(qint64 fim) {
    m_inicioPagina.resize(static_cast<size_t>(m_paginas) + 2, 0);
    m_inicioPagina[static_cast<size_t>(m_paginas) + 1] = fim;
}

// ---------------------------------------------------------------------------------------

bool SaidaPrevia::linha(const QString& texto) {
    m_texto += texto;
    m_texto += QLatin1String("\r\n");
    return true;
}

bool SaidaPrevia::linhaBytes(QByteArrayView bytes) {
    // Decoded straight onto the end of the text.
    const qsizetype inicio = m_texto.size();
    m_texto.resize(inicio + bytes.size() + 2);
    // The pointer is taken after the resize, which may move the text. Windows-1252 has one
    // character per byte, so the decoded bytes and CR LF fill exactly the room just added.
    char16_t* p = reinterpret_cast<char16_t*>(m_texto.data()) + inicio;
    p = text::fromCp1252Into(p, bytes);
    *p++ = u'\r';
    *p = u'\n';
    return true;
}

bool SaidaPrevia::iniciaPagina(int pagina) {
    // Called before the new page is marked, while the finished page is still the last one and
    // textoPagina() gives it up to the end of the text. The final page gets no call here, since no
    // page follows it.
    if (pagina > 1 && aoConcluirPagina) aoConcluirPagina(pagina - 1);
    // Positions start at 1: after a first page "ab" with its CR LF, 4 characters, page 2 begins at
    // 5.
    marcaPagina(pagina, m_texto.size() + 1);
    return true;
}

bool SaidaPrevia::termina() {
    marcaFim(m_texto.size() + 1);
    return true;
}

QStringView SaidaPrevia::textoPagina(int pagina) const {
    if (pagina < 1 || pagina > m_paginas) return {};
    const qint64 inicio = m_inicioPagina[static_cast<size_t>(pagina)] - 1;
    // With the table {0, 1, 5} and 10 characters of text, page 1 is offset 0, length 4, and page
    // 2, having no following entry, runs to the end. The result is a view into `m_texto`, so
    // adding more lines can invalidate it.
    const qint64 fim = static_cast<size_t>(pagina) + 1 < m_inicioPagina.size()
                           ? m_inicioPagina[static_cast<size_t>(pagina) + 1] - 1
                           : m_texto.size();
    return QStringView(m_texto).mid(inicio, fim - inicio);
}

// ---------------------------------------------------------------------------------------

SaidaMatricial::SaidaMatricial(DestinoBytes& destino, char primeiroControle)
    : m_destino(destino), m_primeiroControle(primeiroControle) {
    // Drops the base class's entry 0, so that the table is empty for this output.
    m_inicioPagina.clear();
}

bool SaidaMatricial::grava(const QByteArray& bytes) {
    if (m_falhou) return false;
    if (!m_destino.grava(bytes)) return falha(m_destino.erro());
    return true;
}

bool SaidaMatricial::inicia() { return grava(linhaControle(m_primeiroControle)); }

bool SaidaMatricial::linha(const QString& texto) {
    // The buffer is emptied because appendCp1252 adds to what is there.
    m_linha.resize(0);
    text::appendCp1252(m_linha, texto);
    m_linha += kFimLinha;
    return grava(m_linha);
}

bool SaidaMatricial::linhaBytes(QByteArrayView bytes) {
    // The line and its end copied over the reused buffer in one piece.
    const qsizetype n = bytes.size();
    m_linha.resize(n + 2);
    char* p = m_linha.data();
    std::copy_n(bytes.data(), n, p);
    p[n] = '\r';
    p[n + 1] = '\n';
    return grava(m_linha);
}

// Page 1 gets its form feed line as well, right after the first control line.
bool SaidaMatricial::iniciaPagina(int pagina) {
    m_paginas = pagina;
    return grava(linhaControle(kSaltoPagina));
}

bool SaidaMatricial::termina() {
    // The two closing lines go out in one write, and the target is concluded only if they were
    // accepted.
    if (!grava(linhaControle(kNormal) + linhaControle(kSaltoPagina))) return false;
    if (!m_destino.conclui()) return falha(m_destino.erro());
    return true;
}

// ---------------------------------------------------------------------------------------

bool SaidaSpool::linha(const QString& texto) { return grava(RegistroSpool(texto)); }

bool SaidaSpool::linhaBytes(QByteArrayView bytes) {
    // The line's first 132 bytes are its first 132 characters.
    const qsizetype n = std::min<qsizetype>(bytes.size(), kTamanhoRegistroSpool);
    m_registro.resize(kTamanhoRegistroSpool);
    std::copy_n(bytes.data(), n, m_registro.data());
    // The buffer still holds the record before this one, so the rest must be blanked: a 10-byte
    // line needs 122 blanks or old text would show through.
    std::fill(m_registro.data() + n, m_registro.data() + kTamanhoRegistroSpool, ' ');
    return grava(m_registro);
}

bool SaidaSpool::grava(const QByteArray& r) {
    if (m_falhou) return false;
    // With no device the output fails with an empty message. The counter moves only after a whole
    // record, which keeps the page table in step with the file.
    if (!m_destino || m_destino->write(r) != r.size())
        return falha(m_destino ? m_destino->errorString() : QString());
    ++m_registros;
    return true;
}

bool SaidaSpool::iniciaPagina(int pagina) {
    // Record numbers start at 1: with 60 records written, the page begins at 61.
    marcaPagina(pagina, m_registros + 1);
    return !m_falhou;
}

bool SaidaSpool::termina() {
    marcaFim(m_registros + 1);
    return !m_falhou;
}

// ---------------------------------------------------------------------------------------

QByteArray PaginasMatriciais(QStringView texto, const std::vector<qint64>& inicioPagina, int de,
                             int ate, int copias) {
    QByteArray bytes = linhaControle(kCondensado);
    // A table of 3 pages has five entries, and 5 - 2 = 3. An empty or unpaged table gives less
    // than 1, so the loop is skipped and only the two control lines remain.
    const int ultima = static_cast<int>(inicioPagina.size()) - 2;  // the table ends one past
    // Copies come out collated: pages 2 to 3 twice are printed 2, 3, 2, 3.
    for (int c = 0; c < copias; ++c)
        for (int p = qMax(de, 1); p <= qMin(ate, ultima); ++p) {
            const qint64 inicio = inicioPagina[static_cast<size_t>(p)] - 1;
            QStringView pagina =
                texto.mid(inicio, inicioPagina[static_cast<size_t>(p) + 1] - 1 - inicio);
            // The page's last line end is taken off and one is put back below, so a page with or
            // without it ends in a single CR LF before its form feed.
            if (pagina.endsWith(u"\r\n")) pagina.chop(2);
            bytes += text::toCp1252(pagina.toString()) + kFimLinha;
            bytes += linhaControle(kSaltoPagina);
        }
    bytes += linhaControle(kNormal);
    return bytes;
}

} // namespace relatorios
