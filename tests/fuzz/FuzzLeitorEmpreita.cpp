// Drives the piece-work file reader with any bytes: every line comes back with a badge in
// 0..99999 and a day text of at most eight characters taken from the line itself.
#include "maintenance/Empreita.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArrayView v(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const QVector<manutencao::LinhaEmpreita> linhas = manutencao::LeArquivoEmpreita(v);
    if (linhas.size() > v.count('\n') + 1) std::abort();
    for (const auto& l : linhas) {
        if (l.chapa < 0 || l.chapa > 99999 || l.dia.size() > 8 || l.dia != l.texto.mid(5, 8)) std::abort();
        manutencao::LinhaValida(l, QDate(2024, 1, 1), QDate(2024, 12, 31));
    }
    return 0;
}
