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
    std::stable_sort(m_campos.begin(), m_campos.end(),
                     [](const CampoFixo& a, const CampoFixo& b) { return a.coluna < b.coluna; });
    int fim = 0;  // last column taken so far
    for (const CampoFixo& c : m_campos) {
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

// The field's bytes in place in the blank record: one byte a character (a character beyond
// the code page's reach, a pair beyond the BMP included, is one '?'), aligned, cut or refused
// when longer. Straight into the record: every record of every file comes through here.
bool campoNoRegistro(const CampoFixo& c, const QString& valor, char* registro, QString* erro) {
    const QChar* u = valor.constData();
    const qsizetype n = valor.size();
    int caracteres = 0;
    for (qsizetype i = 0; i < n; ++i, ++caracteres)
        if (QChar::isHighSurrogate(u[i].unicode()) && i + 1 < n &&
            QChar::isLowSurrogate(u[i + 1].unicode()))
            ++i;
    if (caracteres > c.largura && c.excesso == Excesso::Recusa) {
        if (erro)
            *erro = QStringLiteral("O valor \"%1\" não cabe no campo %2 (%3 caracteres a "
                                   "partir da coluna %4).")
                        .arg(valor, c.nome, QString::number(c.largura),
                             QString::number(c.coluna));
        return false;
    }
    const int usados = std::min(caracteres, c.largura);
    char* p = registro + (c.coluna - 1);
    if (c.alinhamento != Alinhamento::Esquerda) {
        const char enche = c.alinhamento == Alinhamento::Zeros ? '0' : ' ';
        std::fill(p, p + (c.largura - usados), enche);
        p += c.largura - usados;
    }
    for (qsizetype i = 0, k = 0; k < usados; ++i, ++k) {
        const char16_t ch = u[i].unicode();
        if (ch < 0x80) {
            *p++ = static_cast<char>(ch);
            continue;
        }
        if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(u[i + 1].unicode()))
            ++i;  // beyond the BMP: one '?'
        *p++ = cp1252Byte(QChar::isSurrogate(ch) ? char32_t(0xFFFD) : char32_t(ch));
    }
    return true;
}

} // namespace

QByteArray MontaRegistro(const LayoutFixo& layout, const QStringList& valores, QString* erro) {
    QByteArray registro(layout.tamanho(), ' ');
    const QList<CampoFixo>& campos = layout.campos();
    for (qsizetype i = 0; i < campos.size(); ++i)
        if (!campoNoRegistro(campos[i], i < valores.size() ? valores[i] : QString(),
                             registro.data(), erro))
            return {};
    return registro;
}

std::optional<QStringList> LeRegistro(const LayoutFixo& layout, QByteArrayView registro) {
    const QString linha = fromCp1252(registro.toByteArray());
    // Every byte decodes to one character, so columns are the record's bytes.
    if (linha.size() < layout.tamanho()) return std::nullopt;
    QStringList valores;
    for (const CampoFixo& c : layout.campos()) {
        const QStringView v = QStringView(linha).mid(c.coluna - 1, c.largura);
        switch (c.alinhamento) {
        case Alinhamento::Esquerda: valores << trimRight(v).toString(); break;
        case Alinhamento::Direita: valores << trimBlanks(v).toString(); break;
        case Alinhamento::Zeros: {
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
    if (!registro.erro().isEmpty())
        return falha(QStringLiteral("Arquivo \"%1\", registro %2: %3")
                         .arg(QDir::toNativeSeparators(m_caminho),
                              QString::number(m_registros + 1), registro.erro()));
    return gravaBytes(bytes, registro.layout().fimLinha());
}

bool ArquivoRegistros::grava(const LayoutFixo& layout, const QStringList& valores) {
    return grava(RegistroFixo(layout, valores));
}

bool ArquivoRegistros::grava(const QByteArray& bytes, const QByteArray& fimLinha) {
    if (!m_aberto || m_falhou) return false;
    return gravaBytes(bytes, fimLinha);
}

bool ArquivoRegistros::gravaBytes(const QByteArray& bytes, const QByteArray& fimLinha) {
    errno = 0;
    QFile& f = m_arquivo.arquivo();
    if (f.write(bytes) != bytes.size() || f.write(fimLinha) != fimLinha.size())
        return falha(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                         .arg(QDir::toNativeSeparators(m_caminho),
                              MotivoDaGravacao(m_caminho, errno, f.errorString())));
    ++m_registros;
    return true;
}

bool ArquivoRegistros::conclui() {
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

bool ArquivoRegistros::falha(const QString& mensagem) {
    m_falhou = true;
    if (m_erro.isEmpty()) m_erro = mensagem;
    m_arquivo.descarta();
    m_aberto = false;
    return false;
}

} // namespace text
