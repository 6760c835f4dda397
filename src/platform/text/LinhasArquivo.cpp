#include "LinhasArquivo.h"
#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace text {
namespace {

constexpr char kMarcaUtf8[] = "\xEF\xBB\xBF";

bool ComecaComMarca(const char* dados, qsizetype total) {
    return total >= 3 && std::memcmp(dados, kMarcaUtf8, 3) == 0;
}

// Hands over the lines of `dados`; unless `ultimo` (the file's last bytes), a line not known to
// be complete there (no line end yet, or a CR that may be the start of a CR LF) is left for
// the next piece. Returns how many bytes it read.
qsizetype Linhas(const char* dados, qsizetype total, bool ultimo, const DestinoLinha& destino) {
    qsizetype inicio = 0;
    while (inicio < total) {
        qsizetype fim = inicio;
        while (fim < total && dados[fim] != '\n' && dados[fim] != '\r')
            ++fim;
        if (!ultimo && (fim == total || (dados[fim] == '\r' && fim + 1 == total)))
            return inicio;
        destino(QByteArrayView(dados + inicio, fim - inicio));
        if (fim + 1 < total && dados[fim] == '\r' && dados[fim + 1] == '\n')
            ++fim;
        inicio = fim + 1;
    }
    return total;
}

} // namespace

void LeLinhas(QByteArrayView dados, const DestinoLinha& destino) {
    const qsizetype marca = ComecaComMarca(dados.data(), dados.size()) ? 3 : 0;
    Linhas(dados.data() + marca, dados.size() - marca, true, destino);
}

bool LeLinhas(QIODevice& origem, const DestinoLinha& destino, qsizetype pedaco,
              const std::function<void(qint64)>& lidos) {
    pedaco = std::max<qsizetype>(pedaco, 1);
    QByteArray dados;  // the piece, after what the piece before left unread
    qsizetype resto = 0;
    qint64 total = 0;
    bool inicio = true;  // the mark is looked for in the file's first three bytes
    for (;;) {
        dados.resize(resto + pedaco);
        const qint64 n = origem.read(dados.data() + resto, pedaco);
        if (n < 0)
            return false;
        total += n;
        if (lidos && n > 0)
            lidos(total);
        qsizetype cheio = resto + qsizetype(n);
        const bool ultimo = n == 0;
        qsizetype de = 0;
        if (inicio) {
            if (cheio < 3 && !ultimo) {
                resto = cheio;  // too few bytes yet to tell
                continue;
            }
            inicio = false;
            if (ComecaComMarca(dados.constData(), cheio))
                de = 3;
        }
        const qsizetype lido = de + Linhas(dados.constData() + de, cheio - de, ultimo, destino);
        if (ultimo)
            return true;
        resto = cheio - lido;
        std::memmove(dados.data(), dados.constData() + lido, size_t(resto));
    }
}

} // namespace text
