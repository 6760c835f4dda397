#include "ExportacaoResultado.h"
#include "core/Numeros.h"
#include "platform/text/GravacaoArquivo.h"
#include "platform/text/Text.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <xlsxwriter.h>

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

// Each line is built in one reused text, then added to the file's bytes with its line end.
void FechaLinha(QByteArray& saida, QString& linha) {
    text::appendCp1252(saida, linha);
    saida += kFimLinha;
    linha.resize(0);
}

QByteArray Fixo(const ResultadoComando& r, const OpcoesExportacao& o) {
    QList<ColunaFixa> colunas;
    for (const CampoResultado& c : r.campos)
        colunas << ColunaDe(c);
    const QList<int> larguras = LargurasTexto(r);
    for (qsizetype j = 0; j < r.campos.size(); ++j)
        if (!r.campos[j].numerico())
            colunas[j].largura = larguras[j];
    const qsizetype n = r.campos.size();
    QByteArray saida;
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
    };
    if (o.cabecalho)
        poe(nullptr);
    for (const QVariantList& valores : r.linhas)
        poe(&valores);
    return saida;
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

QByteArray Delimitado(const ResultadoComando& r, const OpcoesExportacao& o) {
    QByteArray saida;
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
    for (const QVariantList& valores : r.linhas) {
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
    return saida;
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
    return opcoes.tamanhoFixo ? Fixo(r, opcoes) : Delimitado(r, opcoes);
}

bool GravaArquivo(const QString& caminho, const QByteArray& bytes, QString* erro) {
    QString motivo;
    if (!text::GravaArquivoInteiro(caminho, bytes, &motivo)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(caminho), motivo);
        return false;
    }
    return true;
}

namespace {

// What a worksheet cell and a worksheet hold.
constexpr qsizetype kCaracteresCelula = 32767;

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
    if (r.campos.size() > LXW_COL_MAX)
        return QStringLiteral("o resultado tem %1 colunas e a planilha comporta %2; a coluna %3 (%4) "
                              "já não cabe")
            .arg(r.campos.size())
            .arg(LXW_COL_MAX)
            .arg(LXW_COL_MAX + 1)
            .arg(r.campos[LXW_COL_MAX].nome);
    // Row 1 holds the names.
    if (r.linhas.size() > qsizetype(LXW_ROW_MAX) - 1)
        return QStringLiteral("o resultado tem %1 linhas e a planilha comporta %2 abaixo dos nomes "
                              "das colunas; a linha %3 do resultado já não cabe")
            .arg(r.linhas.size())
            .arg(LXW_ROW_MAX - 1)
            .arg(LXW_ROW_MAX);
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
    // Written beside the file, then renamed: an existing workbook stays until the new one is
    // complete.
    const QString temporario = caminho + QStringLiteral(".tmp");
    const QByteArray nome = QFile::encodeName(temporario);
    lxw_workbook* livro = workbook_new(nome.constData());
    if (!livro)
        return falha(QStringLiteral("o arquivo não pôde ser criado"));
    // A cell the library refused: the workbook is dropped, with its file.
    const auto recusada = [&](lxw_error rc, qsizetype linha, qsizetype coluna) {
        workbook_close(livro);
        QFile::remove(temporario);
        return falha(QStringLiteral("a célula da linha %1 da planilha, coluna %2 (%3), não foi gravada: %4. "
                                    "Nenhum arquivo foi gerado.")
                         .arg(linha + 1)
                         .arg(coluna + 1)
                         .arg(r.campos[coluna].nome, QString::fromUtf8(lxw_strerror(rc))));
    };
    lxw_worksheet* folha = workbook_add_worksheet(livro, nullptr);
    lxw_format* formato = workbook_add_format(livro);
    format_set_num_format(formato, "#,##0.00");
    const lxw_col_t colunas = lxw_col_t(r.campos.size());
    if (colunas > 0) {
        // The names' and rows' columns and one more, as the table handed over has.
        const lxw_error rc = worksheet_set_column(folha, 0, std::min<lxw_col_t>(colunas, LXW_COL_MAX - 1),
                                                  20, formato);
        if (rc != LXW_NO_ERROR)
            return recusada(rc, 0, 0);
    }
    for (qsizetype j = 0; j < r.campos.size(); ++j) {
        const lxw_error rc = worksheet_write_string(folha, 0, lxw_col_t(j),
                                                    r.campos[j].nome.toUtf8().constData(), formato);
        if (rc != LXW_NO_ERROR)
            return recusada(rc, 0, j);
    }
    QString outro;
    for (qsizetype i = 0; i < r.linhas.size(); ++i) {
        const lxw_row_t linha = lxw_row_t(i + 1);
        for (qsizetype j = 0; j < r.campos.size(); ++j) {
            const QVariant& v = r.linhas[i][j];
            if (v.isNull())
                continue;
            const lxw_error rc =
                r.campos[j].numerico()
                    ? worksheet_write_number(folha, linha, lxw_col_t(j), NumeroDaPlanilha(v), formato)
                    : worksheet_write_string(folha, linha, lxw_col_t(j),
                                             TextoDaCelula(v, outro).toUtf8().constData(), formato);
            if (rc != LXW_NO_ERROR)
                return recusada(rc, i + 1, j);
        }
    }
    errno = 0;
    const lxw_error rc = workbook_close(livro);
    if (rc != LXW_NO_ERROR) {
        const int erroSistema = errno;
        QFile::remove(temporario);
        return falha(text::MotivoDaGravacao(temporario, erroSistema, QString::fromUtf8(lxw_strerror(rc))));
    }
    // One rename over the workbook before: it stays whole until the new one replaces it.
    QString motivo;
    if (!text::ColocaNoLugar(temporario, caminho, &motivo)) {
        QFile::remove(temporario);
        return falha(motivo);
    }
    return true;
}

} // namespace ferramentas
