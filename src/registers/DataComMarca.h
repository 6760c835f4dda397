#pragma once
// A date picker that may be left without a date: the picker and, at its left, the check box
// that says whether it holds one (unticked: no date). The check box is named after the
// picker with "_marca".
#include "platform/ui/Controles.h"
#include <QDate>

class QCheckBox;
class QDateEdit;

struct DataComMarca {
    QDateEdit* data = nullptr;
    QCheckBox* marca = nullptr;
    // "yyyyMMdd", or "" when unticked.
    QString texto() const;
    // Today's date, unticked.
    void limpa() const;
    void define(const QDate& d) const;
};

// `at`: the place of the pair; the picker shows "dd/MM/yyyy" with a calendar.
DataComMarca CriaDataComMarca(QWidget* parent, const QString& nome, const ui::Twips& at);
// A picker that always holds a date.
QDateEdit* CriaData(QWidget* parent, const QString& nome, const ui::Twips& at);
