#pragma once
// The operator's hands on a "dd/MM/yyyy" date box: a click in the middle of a section (0 the
// day, 1 the month, 2 the year), then keys.
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace testdata {

inline void ClicaSecao(QDateEdit* data, int secao) {
    QLineEdit* caixa = data->findChild<QLineEdit*>();
    // Where a click leaves the caret within the section: after its first digit (the day, the
    // month) or its second (the year).
    const int alvo[3] = {1, 4, 8};
    const int y = caixa->height() / 2;
    int x = 0;
    while (x < caixa->width() && caixa->cursorPositionAt(QPoint(x, y)) < alvo[secao]) ++x;
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(x, y));
}

// Clicks the section and types `teclas` ('\t' is Tab).
inline void DigitaNaData(QDateEdit* data, int secao, const char* teclas) {
    ClicaSecao(data, secao);
    for (const char* k = teclas; *k; ++k)
        if (*k == '\t') QTest::keyClick(data, Qt::Key_Tab);
        else QTest::keyClick(data, *k);
}

}  // namespace testdata
