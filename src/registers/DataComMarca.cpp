/*
 * Pairs a date picker with a tick box, where the tick alone decides whether the date counts.
 */
#include "DataComMarca.h"
#include "core/Relogio.h"
#include <QCheckBox>
#include <QDateEdit>

QString DataComMarca::texto() const {
    return marca->isChecked() ? data->date().toString(QStringLiteral("yyyyMMdd")) : QString();
}

void DataComMarca::limpa() const {
    // The order matters: a changed date fires userDateChanged, whose handler ticks the box, so the
    // untick comes last.
    data->setDate(Agora().date());
    marca->setChecked(false);
}

void DataComMarca::define(const QDate& d) const {
    data->setDate(d);
    // Ticked explicitly, because setting the date already shown emits no signal.
    marca->setChecked(true);
}

QDateEdit* CriaData(QWidget* parent, const QString& nome, const ui::Twips& at) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setGeometry(at.pixels());
    return d;
}

DataComMarca CriaDataComMarca(QWidget* parent, const QString& nome, const ui::Twips& at) {
    constexpr int kMarca = 300;
    DataComMarca r;
    r.marca = ui::checkBox(parent, nome + QStringLiteral("_marca"), QString(),
                           {at.left, at.top, kMarca, at.height});
    // The box takes 300 from the width: 1800 at `at` leaves the picker 1500.
    r.data = CriaData(parent, nome, {at.left + kMarca, at.top, at.width - kMarca, at.height});
    // Choosing a date ticks the box.
    QObject::connect(r.data, &QDateEdit::userDateChanged, r.marca,
                     [m = r.marca] { m->setChecked(true); });
    return r;
}
