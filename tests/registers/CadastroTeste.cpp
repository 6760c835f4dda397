#include "CadastroTeste.h"
#include "CaminhosTeste.h"

// Apart from the header, so that the golden folder's path reaches one object only.
QStringList LinhasGolden(const QString& nome) {
    QFile f(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + nome);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no golden file ") + nome + ">"};
    QStringList l = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}
