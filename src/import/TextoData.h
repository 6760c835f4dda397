#pragma once
// Date texts in the import's loops: one for every day and every row, where
// QDate::toString and QDate::fromString would go through the locale each time.
#include <QByteArrayView>
#include <QDate>
#include <QStringView>

namespace importacao {

// "yyyyMMdd" of a date, or with `barras` "dd/MM/yyyy" as the captions show it, held in
// place; empty for an invalid date or one outside the years 1 to 9999.
class TextoData {
public:
    explicit TextoData(const QDate& d, bool barras = false);
    QStringView texto() const { return QStringView(m_c, m_n); }
    operator QStringView() const { return texto(); }

private:
    char16_t m_c[10] = {};
    qsizetype m_n = 0;
};

// The date of a text "yyyyMMdd", blanks around it ignored; invalid when it is none. Read digit
// by digit: the format parser costs more than the rest of a row.
QDate DataDoTexto(QByteArrayView texto);
QDate DataDoTexto(QStringView texto);

} // namespace importacao
