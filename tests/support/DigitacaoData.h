#pragma once
// The operator's hands on a "dd/MM/yyyy" date box: a click in the middle of a section (0 the
// day, 1 the month, 2 the year), then keys.
#include "platform/ui/ScriptedDialogs.h"
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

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

// How the operator comes to type in a window's date box: a click in a section, Ctrl+A, or a
// second click, in the same section or after a key.
enum class Chegada { Dia, Mes, Ano, CtrlA, SegundoClique, CliqueAposTecla };

// What every period box takes alike, typed over a box that shows 15 June 2026 (a 30-day
// month): a date typed whole from any section, a month alone, a date that does not exist
// refused aloud with the box's date kept. Each run is ended by the focus going to `depois`,
// as the operator's next box.
inline void VerificaDigitacao(QDateEdit* data, QWidget* depois) {
    const QDate junho(2026, 6, 15);
    const struct {
        const char* nome;
        Chegada chegada;
        const char* digitado;
        QDate data;
        const char* mensagem;
    } casos[] = {
        {"31 over a 30-day month", Chegada::Dia, "31072026", QDate(2026, 7, 31), nullptr},
        {"from the month", Chegada::Mes, "31072026", QDate(2026, 7, 31), nullptr},
        {"from the year", Chegada::Ano, "01082026", QDate(2026, 8, 1), nullptr},
        {"after Ctrl+A", Chegada::CtrlA, "29022028", QDate(2028, 2, 29), nullptr},
        {"second click in the month", Chegada::SegundoClique, "31072026", QDate(2026, 7, 31), nullptr},
        {"click after a key", Chegada::CliqueAposTecla, "01082026", QDate(2026, 8, 1), nullptr},
        {"the month alone", Chegada::Mes, "07", QDate(2026, 7, 15), nullptr},
        {"30 February", Chegada::Mes, "30022024", junho, "Data inválida: 30/02/2024."},
        {"31 June", Chegada::Dia, "31062026", junho, "Data inválida: 31/06/2026."},
    };
    // The focus moves only within the active window.
    data->window()->activateWindow();
    QApplication::setActiveWindow(data->window());
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(qPrintable(data->objectName())) + ": " + c.nome);
        ui::ScriptedDialogs roteiro;
        data->setDate(junho);
        switch (c.chegada) {
        case Chegada::Dia: ClicaSecao(data, 0); break;
        case Chegada::Mes: ClicaSecao(data, 1); break;
        case Chegada::Ano: ClicaSecao(data, 2); break;
        case Chegada::CtrlA:
            ClicaSecao(data, 2);
            QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
            break;
        case Chegada::SegundoClique:
            ClicaSecao(data, 1);
            ClicaSecao(data, 1);
            break;
        case Chegada::CliqueAposTecla:
            ClicaSecao(data, 0);
            QTest::keyClick(data, '2');
            ClicaSecao(data, 1);
            break;
        }
        ASSERT_TRUE(data->hasFocus());
        QTest::keyClicks(data, QString::fromLatin1(c.digitado));
        depois->setFocus();
        EXPECT_EQ(data->date(), c.data);
        EXPECT_EQ(data->findChild<QLineEdit*>()->text(), c.data.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(roteiro.messages(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
    }
}

}  // namespace testdata
