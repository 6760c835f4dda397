#include "RegistroFixo.h"
#include "Datas.h"
#include "Text.h"
#include <QDir>
#include <algorithm>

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

// The field's text: padded by its alignment, cut or refused when longer.
bool campoFormatado(const CampoFixo& c, const QString& valor, QString& saida, QString* erro) {
    if (length(valor) > c.largura && c.excesso == Excesso::Recusa) {
        if (erro)
            *erro = QStringLiteral("O valor \"%1\" não cabe no campo %2 (%3 caracteres a "
                                   "partir da coluna %4).")
                        .arg(valor, c.nome, QString::number(c.largura),
                             QString::number(c.coluna));
        return false;
    }
    switch (c.alinhamento) {
    case Alinhamento::Esquerda: saida = padCut(valor, c.largura); break;
    case Alinhamento::Direita: saida = padCut(valor, c.largura, Align::Right); break;
    case Alinhamento::Zeros:
        saida = padCut(valor, c.largura, Align::Right, QLatin1Char('0'));
        break;
    }
    return true;
}

} // namespace

QByteArray MontaRegistro(const LayoutFixo& layout, const QStringList& valores, QString* erro) {
    QString linha;
    linha.reserve(layout.tamanho());
    QString campo;
    const QList<CampoFixo>& campos = layout.campos();
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const CampoFixo& c = campos[i];
        linha += QString(c.coluna - 1 - length(linha), QLatin1Char(' '));
        if (!campoFormatado(c, i < valores.size() ? valores[i] : QString(), campo, erro))
            return {};
        linha += campo;
    }
    return toCp1252(linha);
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
    if (!m_arquivo.open(QIODevice::WriteOnly))
        return falha(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                         .arg(QDir::toNativeSeparators(m_caminho), m_arquivo.errorString()));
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

bool ArquivoRegistros::gravaBytes(const QByteArray& bytes, const QByteArray& fimLinha) {
    if (m_arquivo.write(bytes) != bytes.size() || m_arquivo.write(fimLinha) != fimLinha.size())
        return falha(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                         .arg(QDir::toNativeSeparators(m_caminho), m_arquivo.errorString()));
    ++m_registros;
    return true;
}

bool ArquivoRegistros::conclui() {
    if (!m_aberto || m_falhou) {
        descarta();
        return false;
    }
    m_aberto = false;
    if (!m_arquivo.commit()) {
        m_falhou = true;
        m_erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                     .arg(QDir::toNativeSeparators(m_caminho), m_arquivo.errorString());
        return false;
    }
    return true;
}

void ArquivoRegistros::descarta() {
    if (m_arquivo.isOpen()) m_arquivo.cancelWriting();
    if (m_arquivo.isOpen()) m_arquivo.commit();  // cancelled: removes the temporary file only
    m_aberto = false;
}

bool ArquivoRegistros::falha(const QString& mensagem) {
    m_falhou = true;
    if (m_erro.isEmpty()) m_erro = mensagem;
    if (m_arquivo.isOpen()) {
        m_arquivo.cancelWriting();
        m_arquivo.commit();
    }
    m_aberto = false;
    return false;
}

} // namespace text
