#include "RelogiosMemorizados.h"
#include "platform/text/Text.h"
#include <QFile>

namespace {
constexpr int kCaixas = 10;
}

QString LinhaRelogios(const QStringList& relogios) {
    QString linha;
    for (int i = 0; i < kCaixas; ++i)
        linha += text::padRight(text::trimBlanks(relogios.value(i)), 2).left(2);
    return linha;
}

QStringList RelogiosDaLinha(const QString& linha) {
    QStringList relogios;
    for (int i = 0; i < kCaixas; ++i)
        relogios << text::trimBlanks(linha.mid(2 * i, 2));
    return relogios;
}

void GravaArquivoRelogios(const QString& caminho, const QStringList& relogios) {
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text::toCp1252(LinhaRelogios(relogios)) + "\r\n");
}

QStringList LeArquivoRelogios(const QString& caminho) {
    QFile f(caminho);
    QByteArray linha;
    if (f.open(QIODevice::ReadOnly))
        linha = f.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return RelogiosDaLinha(text::fromCp1252(linha));
}
