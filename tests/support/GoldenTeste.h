#pragma once
// A golden copy by its name. Apart from ArquivosTeste.h: the generated header of the tests'
// paths keeps an object that includes it out of another clone's compiler cache.
#include "CaminhosTeste.h"
#include "support/ArquivosTeste.h"

// The bytes of the golden copy `nome` (tests/golden); empty when there is none.
inline QByteArray Golden(const char* nome) {
    return LeArquivo(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + QLatin1String(nome));
}
