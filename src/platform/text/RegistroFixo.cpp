/*
 * Lays out fixed-width records as Windows-1252 bytes, reads them back and writes them to a file. A
 * LayoutFixo orders and checks the fields once; MontaRegistro and BlocoRegistros place values
 * through the same helper, so they cut, align and refuse alike. RegistroFixo and BlocoRegistros
 * hold a pointer to the layout, not a copy, so the layout must outlive their use of it.
 * ArquivoRegistros expects abre(), then the grava() calls, then conclui(); a failure is remembered
 * and turns down later writes until abre() is called again.
 */
#include "RegistroFixo.h"
#include "Datas.h"
#include "GravacaoArquivo.h"
#include "Text.h"
#include <QDir>
#include <algorithm>
#include <cerrno>

namespace text {

LayoutFixo::LayoutFixo(QList<CampoFixo> campos, QByteArray fimLinha)
    : m_campos(std::move(campos)), m_fimLinha(std::move(fimLinha)) {
    // Places in campos() follow the columns, not the order given, and values passed by position
    // must match that. Stability matters when a field of width 0 shares its column with another:
    // listed first it passes the check below, since column 5 with width 0 leaves fim at 4.
    std::stable_sort(m_campos.begin(), m_campos.end(),
                     [](const CampoFixo& a, const CampoFixo& b) { return a.coluna < b.coluna; });
    int fim = 0;  // last column taken so far
    for (const CampoFixo& c : m_campos) {
        // Adjacent fields pass and a shared column stops the program: after a field on columns 1
        // to 2, the next may start at 3 but not at 2.
        if (c.coluna < 1 || c.largura < 0 || c.coluna <= fim)
            qFatal("Layout de registro inválido no campo %s", qPrintable(c.nome));
        fim = c.coluna + c.largura - 1;
    }
    m_tamanho = fim;
}

int LayoutFixo::indice(const QString& nome) const {
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nome == nome) return i;
    return -1;
}

namespace {

// The field's bytes in place in the record: one byte a character (a character beyond the
// code page's reach, a pair beyond the BMP included, is one '?'), aligned, cut or refused
// when longer. Straight into the record: every record of every file comes through here.
bool campoNoRegistro(const CampoFixo& c, QStringView valor, char* registro, QString* erro) {
    const int caracteres = length(valor);
    if (c.excesso == Excesso::Recusa && caracteres > c.largura) {
        // The arg() call with several strings fills all places in one pass, so a "%2" inside the
        // value itself is not replaced.
        if (erro)
            *erro = QStringLiteral("O valor \"%1\" não cabe no campo %2 (%3 caracteres a "
                                   "partir da coluna %4).")
                        .arg(valor.toString(), c.nome, QString::number(c.largura),
                             QString::number(c.coluna));
        return false;
    }
    // Exactly largura bytes are written, from the zero-based offset coluna - 1, so neighbouring
    // fields stay untouched. Zero filling is right alignment with '0': "42" in a width of 5 gives
    // "00042".
    padCutInto(registro + (c.coluna - 1), valor, caracteres, c.largura,
               c.alinhamento == Alinhamento::Esquerda ? Align::Left : Align::Right,
               c.alinhamento == Alinhamento::Zeros ? '0' : ' ');
    return true;
}

} // namespace

// Stops at the first field that refuses its value. Values beyond the last field are ignored.
QByteArray MontaRegistro(const LayoutFixo& layout, const QStringList& valores, QString* erro) {
    QByteArray registro(layout.tamanho(), ' ');
    const QList<CampoFixo>& campos = layout.campos();
    for (qsizetype i = 0; i < campos.size(); ++i)
        if (!campoNoRegistro(campos[i], i < valores.size() ? valores[i] : QString(),
                             registro.data(), erro))
            return {};
    return registro;
}

void BlocoRegistros::limpa() {
    // resize(0) keeps the allocated buffer for the next use, where clear() would release it.
    m_bytes.resize(0);
    m_inicios.clear();
    // With no layout, campo() stops the program until novo() is called.
    m_layout = nullptr;
    m_erro.clear();
}

void BlocoRegistros::novo(const LayoutFixo& layout) {
    m_layout = &layout;
    // Each entry is the offset of a record's first byte: with 42 columns and CR LF, the starts are
    // 0, 44, 88.
    m_inicios.push_back(m_bytes.size());
    const qsizetype inicio = m_bytes.size();
    const qsizetype tamanho = layout.tamanho() + layout.fimLinha().size();
    // Capacity at least doubles when it runs out, so adding records one by one causes few
    // reallocations.
    if (m_bytes.capacity() < inicio + tamanho)
        m_bytes.reserve(std::max(2 * m_bytes.capacity(), inicio + tamanho));
    m_bytes.resize(inicio + tamanho);
    // The pointer is taken only after resize(), which may move the buffer and leaves the new bytes
    // unset.
    char* r = m_bytes.data() + inicio;
    std::fill_n(r, layout.tamanho(), ' ');
    // A field never set reads as MontaRegistro leaves an empty value: zeros where it fills so.
    for (const CampoFixo& c : layout.campos())
        if (c.alinhamento == Alinhamento::Zeros)
            std::fill_n(r + (c.coluna - 1), c.largura, '0');
    std::copy(layout.fimLinha().begin(), layout.fimLinha().end(), r + layout.tamanho());
}

// A refusal stays in m_erro through later calls to novo(), so further values are turned down until
// limpa().
bool BlocoRegistros::campo(int indice, QStringView valor) {
    // After desfaz(0) the list of starts is empty while m_layout is still set, so both are tested.
    if (!m_layout || m_inicios.empty())
        qFatal("Registro não iniciado");
    if (indice < 0 || indice >= m_layout->campos().size())
        qFatal("Campo inexistente no registro: %d", indice);
    // The first refusal is the record's: the fields after it are not put.
    if (!m_erro.isEmpty())
        return false;
    return campoNoRegistro(m_layout->campos()[indice], valor, m_bytes.data() + m_inicios.back(), &m_erro);
}

bool BlocoRegistros::campo(int indice, QLatin1StringView valor) {
    // The program's own short texts (codes, kinds): through a buffer on the stack.
    char16_t u[64];
    const qsizetype n = std::min<qsizetype>(valor.size(), 64);
    // Going through unsigned char keeps a byte such as 0xE9 at U+00E9 where char is signed.
    for (qsizetype i = 0; i < n; ++i)
        u[i] = char16_t(static_cast<unsigned char>(valor[i].toLatin1()));
    return campo(indice, QStringView(u, n));
}

bool BlocoRegistros::campo(int indice, char valor) {
    const char16_t u = char16_t(static_cast<unsigned char>(valor));
    return campo(indice, QStringView(&u, 1));
}

bool BlocoRegistros::numero(int indice, qint64 numero) {
    char16_t u[24];
    char16_t* fim = u + 24;
    char16_t* p = fim;
    // The magnitude is taken in unsigned arithmetic because the smallest qint64 has no positive
    // counterpart. Digits are written backwards from the end of the buffer, the do loop gives "0"
    // for zero, and a sign with 19 digits fits in the 24 units.
    quint64 v = numero < 0 ? quint64(0) - quint64(numero) : quint64(numero);
    do {
        *--p = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (numero < 0)
        *--p = u'-';
    return campo(indice, QStringView(p, fim - p));
}

// Cuts the buffer where the first dropped record began: with records of 44 bytes, desfaz(1) leaves
// 44 bytes. A count at or above the current one changes nothing. m_layout and m_erro are not
// rewound, so novo() must come before more fields are filled.
void BlocoRegistros::desfaz(int registros) {
    if (registros < 0 || registros >= int(m_inicios.size()))
        return;
    m_bytes.resize(m_inicios[size_t(registros)]);
    m_inicios.resize(size_t(registros));
}

// i must be from 0 to registros() - 1. The view points into m_bytes, so it must not be used after
// the block changes.
QByteArrayView BlocoRegistros::registro(int i) const {
    const qsizetype inicio = m_inicios[size_t(i)];
    const qsizetype fim = size_t(i) + 1 < m_inicios.size() ? m_inicios[size_t(i) + 1] : m_bytes.size();
    return QByteArrayView(m_bytes.constData() + inicio, fim - inicio);
}

std::optional<QStringList> LeRegistro(const LayoutFixo& layout, QByteArrayView registro) {
    const QString linha = fromCp1252(registro.toByteArray());
    // Every byte decodes to one character, so columns are the record's bytes.
    if (linha.size() < layout.tamanho()) return std::nullopt;
    QStringList valores;
    // Values come out in the order of campos(), the order MontaRegistro takes them in.
    for (const CampoFixo& c : layout.campos()) {
        const QStringView v = QStringView(linha).mid(c.coluna - 1, c.largura);
        switch (c.alinhamento) {
        // Left-aligned text keeps its leading blanks, while a right-aligned field loses blanks at
        // both ends.
        case Alinhamento::Esquerda: valores << trimRight(v).toString(); break;
        case Alinhamento::Direita: valores << trimBlanks(v).toString(); break;
        case Alinhamento::Zeros: {
            // k stops one short of the end, so a field of zeros keeps its last one: "0012" gives
            // "12". A field of width 0 gives an empty text.
            qsizetype k = 0;
            while (k + 1 < v.size() && v[k] == QLatin1Char('0')) ++k;
            valores << v.mid(k).toString();
            break;
        }
        }
    }
    return valores;
}

RegistroFixo::RegistroFixo(const LayoutFixo& layout) : m_layout(&layout) {
    m_valores.resize(layout.campos().size());
}

RegistroFixo::RegistroFixo(const LayoutFixo& layout, const QStringList& valores)
    : m_layout(&layout), m_valores(valores) {
    // The list is brought to one entry per field, missing ones empty and surplus ones dropped;
    // define() by place checks against this size.
    m_valores.resize(layout.campos().size());
}

RegistroFixo& RegistroFixo::define(int indice, const QString& valor) {
    if (indice < 0 || indice >= m_valores.size())
        qFatal("Campo inexistente no registro: %d", indice);
    m_valores[indice] = valor;
    return *this;
}

RegistroFixo& RegistroFixo::define(const QString& campo, const QString& valor) {
    const int i = m_layout->indice(campo);
    if (i < 0) qFatal("Campo inexistente no registro: %s", qPrintable(campo));
    return define(i, valor);
}

RegistroFixo& RegistroFixo::define(const QString& campo, qint64 numero) {
    return define(campo, QString::number(numero));
}

RegistroFixo& RegistroFixo::define(const QString& campo, const QDate& data) {
    return define(campo, ymd(data));
}

QByteArray RegistroFixo::monta() const {
    // Cleared on each call, so erro() speaks of the latest monta() only.
    m_erro.clear();
    return MontaRegistro(*m_layout, m_valores, &m_erro);
}

ArquivoRegistros::ArquivoRegistros(const QString& caminho)
    : m_caminho(caminho), m_arquivo(caminho) {}

ArquivoRegistros::~ArquivoRegistros() { descarta(); }

bool ArquivoRegistros::abre() {
    m_registros = 0;
    m_falhou = false;
    m_erro.clear();
    QString motivo;
    if (!m_arquivo.abre(&motivo))
        return falha(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                         .arg(QDir::toNativeSeparators(m_caminho), motivo));
    m_aberto = true;
    return true;
}

bool ArquivoRegistros::grava(const RegistroFixo& registro) {
    if (!m_aberto || m_falhou) return false;
    const QByteArray bytes = registro.monta();
    // The error text marks a refusal, not the empty bytes, since a layout without columns also
    // gives empty bytes.
    if (!registro.erro().isEmpty())
        return falha(QStringLiteral("Arquivo \"%1\", registro %2: %3")
                         .arg(QDir::toNativeSeparators(m_caminho),
                              QString::number(m_registros + 1), registro.erro()));
    return grava(bytes, registro.layout().fimLinha());
}

bool ArquivoRegistros::grava(const LayoutFixo& layout, const QStringList& valores) {
    return grava(RegistroFixo(layout, valores));
}

bool ArquivoRegistros::grava(const QByteArray& bytes, const QByteArray& fimLinha) {
    if (!m_aberto || m_falhou) return false;
    // The record is counted only after both its bytes and its line end were accepted.
    if (!gravaBytes(bytes) || !gravaBytes(fimLinha)) return false;
    ++m_registros;
    return true;
}

bool ArquivoRegistros::grava(const BlocoRegistros& bloco) {
    if (!m_aberto || m_falhou) return false;
    // The refused record is taken to be the block's last: with 10 written and 3 in the block, the
    // message names record 13. The caller must therefore stop filling at the refusal for the
    // number to match.
    if (!bloco.erro().isEmpty())
        return falha(QStringLiteral("Arquivo \"%1\", registro %2: %3")
                         .arg(QDir::toNativeSeparators(m_caminho),
                              QString::number(m_registros + bloco.registros()), bloco.erro()));
    if (!gravaBytes(bloco.bytes())) return false;
    m_registros += bloco.registros();
    return true;
}

bool ArquivoRegistros::gravaBytes(QByteArrayView bytes) {
    // Cleared first so that the reason given below cannot come from an earlier, unrelated call.
    errno = 0;
    QFile& f = m_arquivo.arquivo();
    if (f.write(bytes.data(), bytes.size()) != bytes.size())
        return falha(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                         .arg(QDir::toNativeSeparators(m_caminho),
                              MotivoDaGravacao(m_caminho, errno, f.errorString())));
    return true;
}

bool ArquivoRegistros::conclui() {
    // After a failed write, erro() still holds that first reason; for a file that was not opened
    // it may be empty.
    if (!m_aberto || m_falhou) {
        descarta();
        return false;
    }
    m_aberto = false;
    QString motivo;
    if (!m_arquivo.conclui(&motivo)) {
        m_falhou = true;
        m_erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                     .arg(QDir::toNativeSeparators(m_caminho), motivo);
        return false;
    }
    return true;
}

void ArquivoRegistros::descarta() {
    m_arquivo.descarta();  // the temporary file only
    m_aberto = false;
}

// Keeps the first message and gives the file up. The result is always false, so callers can return
// it directly.
bool ArquivoRegistros::falha(const QString& mensagem) {
    m_falhou = true;
    if (m_erro.isEmpty()) m_erro = mensagem;
    m_arquivo.descarta();
    m_aberto = false;
    return false;
}

} // namespace text
