/*
 * Works out what a result's layout needs: each column's kind, its width and the text or number of
 * a cell. The three TipoPor functions map a source's own type naming to the same TipoCampo, and a
 * type they do not list falls to text. That choice carries on, since LargurasTexto measures only
 * the columns that are not numeric.
 */
#include "ResultadoComando.h"
#include <algorithm>

namespace ferramentas {

QString CabecaAjustada(const QString& nome, int largura, bool numero) {
    // A width of 0, which LargurasTexto gives numeric columns, would cut the head to nothing.
    if (nome.size() >= largura)
        return nome.left(largura);
    return numero ? nome.rightJustified(largura, QLatin1Char(' '))
                  : nome.leftJustified(largura, QLatin1Char(' '));
}

QStringView TextoDaCelula(const QVariant& v, QString& outro) {
    // The view points into v itself, so v must outlive it unchanged; outro is left untouched here.
    if (v.metaType() == QMetaType::fromType<QString>())
        return *static_cast<const QString*>(v.constData());
    outro = v.toString();
    return outro;
}

QList<int> LargurasTexto(const ResultadoComando& r) {
    QList<int> larguras(r.campos.size(), 0);
    QList<qsizetype> textos;
    for (qsizetype j = 0; j < r.campos.size(); ++j)
        if (!r.campos[j].numerico())
            textos << j;
    QString outro;
    for (const QVariantList& linha : r.linhas)
        for (const qsizetype j : textos)
            if (!linha[j].isNull())
                larguras[j] = std::max(larguras[j], int(TextoDaCelula(linha[j], outro).trimmed().size()));
    return larguras;
}

TipoCampo TipoPorDeclaracao(const QString& declarado, bool inteiroSemTipo) {
    const QString t = declarado.trimmed().toLower();
    if (t.isEmpty())
        return inteiroSemTipo ? TipoCampo::Inteiro : TipoCampo::Texto;
    // Whole names only, so "bigint" is text, while the prefixes below let "numeric(18,2)" through.
    if (t == QLatin1String("integer") || t == QLatin1String("int") || t == QLatin1String("int4"))
        return TipoCampo::Inteiro;
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney"))
        return TipoCampo::Moeda;
    if (t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal")))
        return TipoCampo::Numerico;
    return TipoCampo::Texto;
}

TipoCampo TipoPorOid(int oid) {
    switch (oid) {
    case 23: return TipoCampo::Inteiro;
    case 790: return TipoCampo::Moeda;
    case 1700: return TipoCampo::Numerico;
    default: return TipoCampo::Texto;
    }
}

TipoCampo TipoPorCodigoOdbc(int codigo) {
    switch (codigo) {
    case 4: return TipoCampo::Inteiro;
    case 2:
    case 3: return TipoCampo::Numerico;
    default: return TipoCampo::Texto;
    }
}

QVariant ValorNumerico(const QVariant& v) {
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    QString numero;
    // "$1,234.50" becomes "1234.50", still held as a string; a text with nothing to keep gives 0,
    // but a null was returned as null above.
    for (QChar c : s)
        if (c.isDigit() || c == u'.' || c == u'-')
            numero += c;
    return numero.isEmpty() ? QVariant(0) : QVariant(numero);
}

} // namespace ferramentas
