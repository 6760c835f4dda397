// Drives the punch-file reader and the staging's gaps with a layout and a file taken from
// the input: the first bytes give the positions of the nine fields (negative, zero and past
// the line included), the badge kind, the period and the filters; the rest is the file.
// Whatever it reads, each staged punch must hold a calendar date and a time "HH.MM", and
// every gap of a badge after its first punch must not be negative.
#include "import/LeitorArquivoRelogio.h"
#include "import/TabelaAuxiliar.h"
#include <cstdlib>

using namespace importacao;

namespace {

// The input's first kCabecalho bytes (missing ones read as 0), then the file:
//   0-17  column and length of badge, day, month, year, hour, minute, clock, function,
//         direction, each a signed byte;
//   18    bit 0: text badges ("PIS"); bit 1: a clock box; bit 2: a function box;
//   19    year of the period's first day, 1975 + (byte % 111); 20: its month, 1 + (byte % 12);
//   21    days to the period's last day, (byte % 65) - 2 (an end before the start included);
//   22    the clock box's number (byte % 21); 23: the function box's character.
constexpr size_t kCabecalho = 24;

void exige(bool condicao) {
    if (!condicao)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    uint8_t h[kCabecalho] = {};
    for (size_t i = 0; i < kCabecalho && i < tamanho; ++i)
        h[i] = dados[i];
    LayOutRelogio l;
    int k = 0;
    for (CampoLayOut* c : {&l.Cracha, &l.Dia, &l.Mes, &l.Ano, &l.Hora, &l.Minuto, &l.Relogio,
                           &l.Funcao, &l.Sentido}) {
        c->ini = int8_t(h[k++]);
        c->tam = int8_t(h[k++]);
    }
    FiltrosLeitura f;
    f.idEmpregado = (h[18] & 1) ? QStringLiteral("PIS") : QStringLiteral("CODIGO");
    f.inicio = QDate(1975 + h[19] % 111, 1 + h[20] % 12, 1);
    f.fim = f.inicio.addDays(h[21] % 65 - 2);
    if (h[18] & 2)
        f.relogios << QString() << QString::number(h[22] % 21);
    if (h[18] & 4)
        f.funcao = QString(QChar(h[23]));
    const size_t inicioArquivo = tamanho < kCabecalho ? tamanho : kCabecalho;
    const QByteArray arquivo = QByteArray::fromRawData(
        reinterpret_cast<const char*>(dados) + inicioArquivo, qsizetype(tamanho - inicioArquivo));

    LeitorArquivoRelogio leitor(l, f);
    leitor.le(arquivo, QStringLiteral("ponto.txt"));
    for (const LinhaRelatada& r : leitor.relatadas())
        exige(!r.mensagem().isEmpty());
    for (const MarcacaoLida& m : leitor.marcacoes()) {
        const QStringView data = m.Data.vista();
        exige(data.size() == 8
              && QDate(data.left(4).toInt(), data.mid(4, 2).toInt(), data.mid(6, 2).toInt()).isValid());
        exige(m.Hora.size() == 5 && m.Hora.vista()[2] == QLatin1Char('.'));
        exige(m.CrachaTexto.size() <= 11 && m.Relogio.size() <= 5 && m.Funcao.size() <= 5
              && m.Sentido.size() <= 5);
    }

    TabelaAuxiliar t(CrachaTexto(f.idEmpregado));
    t.carrega(leitor.tomaMarcacoes());
    for (int i = 0; i < t.quantidade(); ++i) {
        exige(t.salto(i) >= 0);
        const TabelaAuxiliar::Faixa faixa = t.crachaTexto() ? t.faixa(t.crachaTexto(i)) : t.faixa(t.cracha(i));
        exige(!faixa.vazia() && t.salto(faixa.primeira) == TabelaAuxiliar::kPrimeiraDoCracha);
    }
    return 0;
}
