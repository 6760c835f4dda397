#include "DataOpcional.h"
#include "Controles.h"
#include "DataDigitada.h"
#include "platform/text/Datas.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace ui {

DataOpcional::DataOpcional(QWidget* parent)
    : QWidget(parent), m_marca(new QCheckBox(this)), m_data(new QDateEdit(this)) {
    m_marca->setObjectName(QStringLiteral("marca"));
    m_data->setObjectName(QStringLiteral("data"));
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_proposta = QDate::currentDate();
    m_data->setDate(m_proposta);
    takeTypedDates(m_data);
    poeFilhos();
    setFocusProxy(m_marca);
    connect(m_marca, &QCheckBox::toggled, this, [this] {
        mostraEstado();
        emit alterada();
    });
    connect(m_data, &QDateEdit::dateChanged, this, [this] {
        if (!isNull()) emit alterada();
    });
    mostraEstado();
}

bool DataOpcional::isNull() const { return !m_marca->isChecked(); }

void DataOpcional::setNull(bool nula) { m_marca->setChecked(!nula); }

QDate DataOpcional::date() const { return isNull() ? QDate() : m_data->date(); }

void DataOpcional::setDate(const QDate& data) {
    if (data.isValid()) {
        m_proposta = data;
        if (!isNull()) m_data->setDate(data);
    }
    setNull(!data.isValid());
}

QString DataOpcional::text() const {
    return isNull() ? QString() : text::ymd(m_data->date());
}

void DataOpcional::setText(const QString& texto) {
    setDate(text::dateFromYmd(texto));
}

void DataOpcional::clear(const QDate& hoje) {
    setNull(true);
    m_proposta = hoje;
}

// The box at the left, the picker in the rest, both as high as the control; placed here
// rather than by a layout, so that they stand apart while the control is not yet shown.
void DataOpcional::poeFilhos() {
    const int marca = m_marca->sizeHint().width();
    m_marca->setGeometry(0, 0, marca, height());
    m_data->setGeometry(marca + 2, 0, std::max(0, width() - marca - 2), height());
}

void DataOpcional::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    poeFilhos();
}

// The picker follows the box, so that only a set date can be edited; enabling the whole
// control again leaves an unset picker disabled.
// Unset, the picker shows nothing (a date there, greyed, reads as a leave the employee does
// not have) and keeps the date it takes when ticked.
void DataOpcional::mostraEstado() {
    const bool marcada = m_marca->isChecked();
    const bool vazia = m_data->date() == m_data->minimumDate() && !m_data->specialValueText().isEmpty();
    if (marcada == !vazia) {
        m_data->setEnabled(marcada);
        return;
    }
    const QSignalBlocker b(m_data);
    if (marcada) {
        m_data->setSpecialValueText(QString());
        m_data->setDate(m_proposta);
    } else {
        m_proposta = m_data->date();
        m_data->setSpecialValueText(QStringLiteral(" "));
        m_data->setDate(m_data->minimumDate());
    }
    m_data->setEnabled(marcada);
}

}  // namespace ui
