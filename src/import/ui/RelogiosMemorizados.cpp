/*
 * Decodes a file's first line and cuts it into ten fixed-width pieces.
 */
#include "RelogiosMemorizados.h"
#include "platform/text/Text.h"
#include <QFile>

QStringList RelogiosDaLinha(const QString& linha) {
    QStringList relogios;
    // For i = 3 this takes characters 6 and 7; past the end, mid() returns empty.
    for (int i = 0; i < 10; ++i)
        relogios << text::trimBlanks(linha.mid(2 * i, 2));
    return relogios;
}

QStringList LeArquivoRelogios(const QString& caminho) {
    QFile f(caminho);
    QByteArray linha;
    if (f.open(QIODevice::ReadOnly))
        linha = f.readLine();
    // CR LF takes two passes.
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return RelogiosDaLinha(text::fromCp1252(linha));
}
