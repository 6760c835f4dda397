/*
 * Checks a typed time and lays out a work schedule as eight listing records. The check looks up
 * its wording by time box, while the layout sets weekday times on the right beside the code, name
 * and description on the left.
 */
#include "RegrasHorarios.h"
#include "core/HorarioTrabalho.h"
#include "platform/text/Text.h"

namespace {

struct Mensagens {
    const char* hora;
    const char* minuto;
};

// Indexed by the value of CaixaHorario, so the rows must stay in the order of that enumeration.
const Mensagens kMensagens[4] = {
    {"Hora de entrada do primeiro turno inválido!",
     "Minuto da hora de entrada do primeiro turno inválido!"},
    {"Hora de saída do primeiro turno inválido!",
     "Minuto da hora de saída do primeiro turno inválido!"},
    {"Hora de entrada do segundo turno inválido!",
     "Minuto da hora de entrada do segundo turno inválido!"},
    {"Hora de saída do segundo turno inválido!",
     "Minuto da hora de saída do segundo turno inválido!"},
};

} // namespace

QStringList VerificaHorario(const QString& texto, CaixaHorario caixa) {
    const auto p = PartesDoHorario(texto);
    if (!p) return {};
    const Mensagens& m = kMensagens[static_cast<int>(caixa)];
    QStringList r;
    // Hour and minute are tested apart, so hour 25 with minute 70 yields both messages.
    if (p->horas < 0 || p->horas > 23) r << QString::fromUtf8(m.hora);
    if (p->minutos < 0 || p->minutos > 59) r << QString::fromUtf8(m.minuto);
    return r;
}

QStringList BlocoHorario(int codigo, const QString& descricao, const std::array<QString, 7>& dias,
                         const QString& descricaoHorario) {
    static const char* const kDias[7] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
    QString texto = descricaoHorario;
    // The spool is one record per line: a line break inside the text is a blank there.
    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    auto peca = [&](int k) {
        if (texto.size() < 2) return QString(37, QLatin1Char(' '));
        // Piece k starts at 37 * k. Five pieces are printed, so text past character 185 does not
        // appear.
        return text::padCut(texto.mid(37 * k, 37), 37);
    };
    auto horarios = [&](int i) {
        // A weekday holds four times of five characters without separators, at 0, 5, 10 and 15.
        // Bringing the text to 20 first keeps the columns when times are absent.
        const QString d = text::padCut(dias[static_cast<size_t>(i)], 20);
        return d.mid(0, 5) + QStringLiteral("   ") + d.mid(5, 5) + QStringLiteral("    ") +
               d.mid(10, 5) + QStringLiteral("   ") + d.mid(15, 5);
    };
    auto semana = [&](int i) { return QLatin1String(kDias[i]) + QStringLiteral("  ") + horarios(i); };
    QStringList r;
    // The left part is 40 wide (1 + 4 + 3 + 30 + 2), matching the 40 blanks of the Tuesday line
    // and the 1 + 37 + 2 of the later ones, so the weekdays line up.
    r << QLatin1Char(' ') + text::alignRight(QString::number(codigo), 4) + QStringLiteral("   ") +
             text::padCut(descricao.left(30), 30) + QStringLiteral("  ") + semana(0);
    r << QString(40, QLatin1Char(' ')) + semana(1);
    for (int i = 2; i < 7; ++i)
        r << QLatin1Char(' ') + peca(i - 2) + QStringLiteral("  ") + semana(i);
    r << QString(79, QLatin1Char('-'));
    return r;
}
