#include "RegrasCalendario.h"
#include "platform/text/Datas.h"

QDate FimFaixaCalendario(const QDate& primeiroVisivel) {
    const QDate alvo = primeiroVisivel.addDays(174);
    QDate fim = QDate(alvo.year(), alvo.month(), alvo.daysInMonth());
    // Qt numbers Monday 1 to Sunday 7; the week here runs from Sunday to Saturday.
    const int diaSemana = fim.dayOfWeek() % 7 + 1;  // Sunday 1 ... Saturday 7
    return fim.addDays(7 - diaSemana);
}

FaixaCalendario FaixaDoCalendario(const QDate& primeiroVisivel) {
    return {primeiroVisivel, FimFaixaCalendario(primeiroVisivel)};
}

QString DataDaLista(const QString& yyyymmdd) {
    return text::dmy(text::dateFromYmd(yyyymmdd));
}
