// Drives the piece-work file reader with any bytes: every line read names nobody, or a badge in
// 1..99999 and a calendar date taken from its columns 6-13, or is refused.
#include "maintenance/Empreita.h"
#include "platform/text/Datas.h"
#include "platform/text/LinhasArquivo.h"
#include "platform/text/Text.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArrayView v(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    qsizetype linhas = 0;
    QString texto;
    text::LeLinhas(v, [&](QByteArrayView bytes) {
        ++linhas;
        text::fromCp1252(bytes, texto);
        const manutencao::LinhaEmpreita l = manutencao::LeLinhaEmpreita(texto);
        if (l.chapa < 0 || l.chapa > 99999) std::abort();
        if (l.recusa != manutencao::RecusaEmpreita::Nenhuma && (l.chapa != 0 || !l.dia.isEmpty())) std::abort();
        if (l.chapa > 0 && (l.dia != texto.mid(5, 8) || !text::dateFromYmd(l.dia).isValid())) std::abort();
        manutencao::LinhaValida(l, QDate(2024, 1, 1), QDate(2024, 12, 31));
        if (l.recusa != manutencao::RecusaEmpreita::Nenhuma) manutencao::MensagemRecusaEmpreita(linhas, l.recusa, texto);
    });
    if (linhas > v.size() + 1) std::abort();
    return 0;
}
