#include "ExportacaoResultado.h"
#include "PlanilhaXlsx.h"
#include "core/Numeros.h"
#include "core/Relogio.h"
#include "platform/text/GravacaoArquivo.h"
#include "platform/text/Text.h"
#include <QDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace ferramentas {

namespace {

const QByteArray kFimLinha = QByteArrayLiteral("\r\n");

struct ColunaFixa {
    int largura = 0;
    QString mascara;  // empty for text
};

ColunaFixa ColunaDe(const CampoResultado& c) {
    if (c.tipo == TipoCampo::Inteiro || c.codigo())
        return {6, QStringLiteral("######")};
    if (c.tipo == TipoCampo::Moeda)
        return {14, QStringLiteral("###########.##")};
    if (c.tipo == TipoCampo::Numerico)
        return {13, QStringLiteral("##########.##")};
    return {0, {}};
}

// The text between qualifiers, a qualifier inside it doubled, added to `linha`.
void Qualifica(QString& linha, QStringView texto, const QString& q) {
    if (q.isEmpty()) {
        linha += texto;
        return;
    }
    linha += q;
    for (qsizetype i = 0;;) {
        const qsizetype k = texto.indexOf(q, i);
        if (k < 0) {
            linha += texto.mid(i);
            break;
        }
        linha += texto.mid(i, k + q.size() - i);
        linha += q;
        i = k + q.size();
    }
    linha += q;
}

// The export's bytes as they are made: all of them in `bytes`, or, given `despeja`, handed on
// in pieces of whole lines once kBloco is waiting, so that a file written as it is made holds
// a bounded buffer however large the result. `ok` false once a piece was refused: the lines
// after it are not made.
constexpr qsizetype kBloco = 64 * 1024;
struct Saida {
    QByteArray bytes;
    std::function<bool(QByteArrayView)> despeja;
    bool ok = true;

    void linhaFeita() {
        if (despeja && bytes.size() >= kBloco)
            esvazia();
    }
    void esvazia() {
        if (!despeja || bytes.isEmpty())
            return;
        ok = despeja(bytes) && ok;
        bytes.resize(0);
    }
};

// Each line is built in one reused text, then added to the file's bytes with its line end.
void FechaLinha(Saida& saida, QString& linha) {
    text::appendCp1252(saida.bytes, linha);
    saida.bytes += kFimLinha;
    linha.resize(0);
    saida.linhaFeita();
}

void Fixo(const ResultadoComando& r, const OpcoesExportacao& o, Saida& s) {
    QList<ColunaFixa> colunas;
    for (const CampoResultado& c : r.campos)
        colunas << ColunaDe(c);
    const QList<int> larguras = LargurasTexto(r);
    for (qsizetype j = 0; j < r.campos.size(); ++j)
        if (!r.campos[j].numerico())
            colunas[j].largura = larguras[j];
    const qsizetype n = r.campos.size();
    QByteArray& saida = s.bytes;
    QString guarda;
    QString outro;
    // A cell as its text and the blanks after it (a text filled to its column's width);
    // `valores` null for the heads.
    struct Celula {
        QStringView texto;
        int brancos = 0;
    };
    const auto celula = [&](const QVariantList* valores, qsizetype j) -> Celula {
        const ColunaFixa& c = colunas[j];
        if (!valores) {
            guarda = CabecaAjustada(r.campos[j].nome, c.largura, r.campos[j].numerico());
            return {guarda, 0};
        }
        const QVariant& v = (*valores)[j];
        if (v.isNull())
            return {QStringView(), c.largura};
        if (!c.mascara.isEmpty()) {
            guarda = FormataNumero(ValorNumerico(v), c.mascara);
            return {guarda, 0};
        }
        const QStringView t = TextoDaCelula(v, outro).trimmed();
        return {t, int(std::max<qsizetype>(0, c.largura - t.size()))};
    };
    // Each cell in its field, as a fixed-width record places it: its characters, one byte
    // each (a character beyond the BMP is one "?"), and blanks up to the field's width. A
    // cell wider than its field (a number past its mask) widens its line: the cells are then
    // joined as they are.
    QString juntas;
    const auto poe = [&](const QVariantList* valores) {
        const qsizetype inicio = saida.size();
        bool larga = false;
        for (qsizetype j = 0; j < n && !larga; ++j) {
            const Celula c = celula(valores, j);
            const qsizetype antes = saida.size();
            text::appendCp1252(saida, c.texto);
            const qsizetype caracteres = saida.size() - antes;
            larga = caracteres + c.brancos > colunas[j].largura;
            if (!larga)
                saida.append(colunas[j].largura - caracteres, ' ');
        }
        if (larga) {
            saida.truncate(inicio);
            juntas.resize(0);
            for (qsizetype j = 0; j < n; ++j) {
                const Celula c = celula(valores, j);
                juntas += c.texto;
                juntas.resize(juntas.size() + c.brancos, QLatin1Char(' '));
            }
            text::appendCp1252(saida, juntas);
        }
        saida += kFimLinha;
        s.linhaFeita();
    };
    if (o.cabecalho)
        poe(nullptr);
    for (qsizetype i = 0; i < r.linhas.size() && s.ok; ++i)
        poe(&r.linhas[i]);
}

// NumeroSimples added to `linha`; a whole number's digits straight in (QString::number's).
void AcrescentaNumero(QString& linha, const QVariant& v) {
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int) {
        linha += NumeroSimples(v);
        return;
    }
    char b[24];
    b[0] = ' ';
    const char* fim = std::to_chars(b + 1, b + sizeof b, v.toLongLong()).ptr;
    const char* inicio = b[1] == '-' ? b + 1 : b;
    linha += QLatin1String(inicio, fim - inicio);
}

void Delimitado(const ResultadoComando& r, const OpcoesExportacao& o, Saida& saida) {
    QString linha;
    QString outro;
    if (o.cabecalho) {
        for (qsizetype j = 0; j < r.campos.size(); ++j) {
            if (j)
                linha += o.delimitador;
            Qualifica(linha, r.campos[j].nome, o.qualificador);
        }
        FechaLinha(saida, linha);
    }
    for (qsizetype i = 0; i < r.linhas.size() && saida.ok; ++i) {
        const QVariantList& valores = r.linhas[i];
        for (qsizetype j = 0; j < r.campos.size(); ++j) {
            if (j)
                linha += o.delimitador;
            const QVariant& v = valores[j];
            if (r.campos[j].numerico() && v.isNull())
                linha += QLatin1Char(' ');
            else if (r.campos[j].numerico())
                AcrescentaNumero(linha, v);
            else
                Qualifica(linha, v.isNull() ? QStringView(u" ") : TextoDaCelula(v, outro), o.qualificador);
        }
        FechaLinha(saida, linha);
    }
}

void Exporta(const ResultadoComando& r, const OpcoesExportacao& o, Saida& saida) {
    if (o.tamanhoFixo)
        Fixo(r, o, saida);
    else
        Delimitado(r, o, saida);
    saida.esvazia();
}

bool FalhaArquivo(const QString& caminho, const QString& motivo, QString* erro) {
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                    .arg(QDir::toNativeSeparators(caminho), motivo);
    return false;
}

} // namespace

QString NumeroSimples(const QVariant& valor) {
    const QVariant v = ValorNumerico(valor);
    QString s;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits, as a floating-point value holds them.
        const double d = v.toDouble();
        const int inteiros = d == 0 ? 1 : int(std::floor(std::log10(std::fabs(d)))) + 1;
        s = QString::number(d, 'f', std::clamp(15 - inteiros, 0, 15));
        break;
    }
    case QMetaType::QString:
        s = v.toString().trimmed();
        break;
    default:
        s = QString::number(v.toLongLong());
        break;
    }
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s.isEmpty() || s == QLatin1String("-") || s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s.startsWith(QLatin1Char('-')) ? s : QLatin1Char(' ') + s;
}

QByteArray TextoExportacao(const ResultadoComando& r, const OpcoesExportacao& opcoes) {
    Saida saida;
    Exporta(r, opcoes, saida);
    return saida.bytes;
}

bool GravaArquivo(const QString& caminho, const QByteArray& bytes, QString* erro) {
    QString motivo;
    return text::GravaArquivoInteiro(caminho, bytes, &motivo) || FalhaArquivo(caminho, motivo, erro);
}

bool GravaTexto(const QString& caminho, const ResultadoComando& r, const OpcoesExportacao& opcoes, QString* erro) {
    text::GravacaoEmPartes arquivo(caminho);
    Saida saida;
    saida.despeja = [&](QByteArrayView pedaco) { return arquivo.escreve(pedaco); };
    if (arquivo.ok())
        Exporta(r, opcoes, saida);
    QString motivo;
    return arquivo.conclui(&motivo) || FalhaArquivo(caminho, motivo, erro);
}

namespace {

// What a worksheet cell and a worksheet hold.
constexpr qsizetype kCaracteresCelula = 32767;
constexpr qsizetype kColunasFolha = 16384;
constexpr qsizetype kLinhasFolha = 1048576;

// Characters as the workbook counts them: code points, a surrogate pair being one.
qsizetype Caracteres(QStringView s) {
    qsizetype n = s.size();
    for (const QChar c : s)
        if (c.isLowSurrogate())
            --n;
    return n;
}

// A number as the workbook takes it: its plain form read back (fifteen significant digits);
// a whole number as it is, which is the same.
double NumeroDaPlanilha(const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return double(v.toLongLong());
    return NumeroSimples(v).trimmed().toDouble();
}

// Why the result does not fit a worksheet, naming the row or the column; empty when it fits.
QString NaoCabe(const ResultadoComando& r) {
    if (r.campos.size() > kColunasFolha)
        return QStringLiteral("o resultado tem %1 colunas e a planilha comporta %2; a coluna %3 (%4) "
                              "já não cabe")
            .arg(r.campos.size())
            .arg(kColunasFolha)
            .arg(kColunasFolha + 1)
            .arg(r.campos[kColunasFolha].nome);
    // Row 1 holds the names.
    if (r.linhas.size() > kLinhasFolha - 1)
        return QStringLiteral("o resultado tem %1 linhas e a planilha comporta %2 abaixo dos nomes "
                              "das colunas; a linha %3 do resultado já não cabe")
            .arg(r.linhas.size())
            .arg(kLinhasFolha - 1)
            .arg(kLinhasFolha);
    const auto longo = [](QStringView texto, const QString& onde) {
        const qsizetype n = Caracteres(texto);
        return n > kCaracteresCelula
                   ? QStringLiteral("%1 tem %2 caracteres e uma célula comporta %3")
                         .arg(onde)
                         .arg(n)
                         .arg(kCaracteresCelula)
                   : QString();
    };
    for (qsizetype j = 0; j < r.campos.size(); ++j) {
        const QString m = longo(r.campos[j].nome, QStringLiteral("o nome da coluna %1").arg(j + 1));
        if (!m.isEmpty())
            return m;
    }
    QString outro;
    for (qsizetype i = 0; i < r.linhas.size(); ++i)
        for (qsizetype j = 0; j < r.campos.size(); ++j) {
            const QVariant& v = r.linhas[i][j];
            if (v.isNull() || r.campos[j].numerico())
                continue;
            const QString m = longo(TextoDaCelula(v, outro), QStringLiteral("a linha %1 do resultado, coluna %2 (%3),")
                                                      .arg(i + 1)
                                                      .arg(j + 1)
                                                      .arg(r.campos[j].nome));
            if (!m.isEmpty())
                return m;
        }
    return {};
}

} // namespace

bool GravaPlanilha(const QString& caminho, const ResultadoComando& r, QString* erro) {
    const auto falha = [&](const QString& motivo) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                        .arg(QDir::toNativeSeparators(caminho), motivo);
        return false;
    };
    // A result the worksheet cannot hold whole is refused before any file is made.
    const QString naoCabe = NaoCabe(r);
    if (!naoCabe.isEmpty())
        return falha(naoCabe + QStringLiteral(". Nenhum arquivo foi gerado."));
    const qsizetype n = r.campos.size();
    // The sheet's range comes first: the last row with a cell (the names' row, when there is
    // a column).
    qint64 ultimaLinha = n > 0 ? 0 : -1;
    for (qsizetype i = r.linhas.size(); i > 0 && ultimaLinha == 0; --i)
        if (std::any_of(r.linhas[i - 1].cbegin(), r.linhas[i - 1].cbegin() + n, [](const QVariant& v) { return !v.isNull(); }))
            ultimaLinha = i;
    // Written under a temporary name and renamed: an existing workbook stays until the new
    // one is complete on the disk. The names' and rows' columns and one more are formatted,
    // as the table handed over has them.
    text::GravacaoEmPartes arquivo(caminho);
    PlanilhaXlsx folha(arquivo, n > 0 ? int(std::min(n, kColunasFolha - 1)) : -1, ultimaLinha, Agora());
    for (qsizetype j = 0; j < n; ++j)
        folha.texto(0, quint32(j), r.campos[j].nome);
    for (qsizetype i = 0; i < r.linhas.size() && folha.ok(); ++i) {
        const quint32 linha = quint32(i + 1);
        for (qsizetype j = 0; j < n; ++j) {
            const QVariant& v = r.linhas[i][j];
            if (v.isNull())
                continue;
            if (r.campos[j].numerico())
                folha.numero(linha, quint32(j), NumeroDaPlanilha(v));
            else
                folha.texto(linha, quint32(j), v.toString());
        }
    }
    QString motivo;
    if (!folha.conclui(&motivo))
        return falha(motivo + QStringLiteral(". Nenhum arquivo foi gerado."));
    return arquivo.conclui(&motivo) || falha(motivo);
}

} // namespace ferramentas
