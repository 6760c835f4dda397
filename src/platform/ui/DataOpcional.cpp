#include "DataOpcional.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

namespace ui {

namespace {
const QString kFormato = QStringLiteral("yyyyMMdd");
}

DataOpcional::DataOpcional(QWidget* parent)
    : QWidget(parent), m_marca(new QCheckBox(this)), m_data(new QDateEdit(this)) {
    m_marca->setObjectName(QStringLiteral("marca"));
    m_data->setObjectName(QStringLiteral("data"));
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_data->setDate(QDate::currentDate());
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(m_marca);
    l->addWidget(m_data, 1);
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
    if (data.isValid()) m_data->setDate(data);
    setNull(!data.isValid());
}

QString DataOpcional::text() const {
    return isNull() ? QString() : m_data->date().toString(kFormato);
}

void DataOpcional::setText(const QString& texto) {
    setDate(QDate::fromString(texto.trimmed().left(8), kFormato));
}

void DataOpcional::clear(const QDate& hoje) {
    m_data->setDate(hoje);
    setNull(true);
}

// The picker follows the box, so that only a set date can be edited; enabling the whole
// control again leaves an unset picker disabled.
void DataOpcional::mostraEstado() { m_data->setEnabled(m_marca->isChecked()); }

}  // namespace ui
