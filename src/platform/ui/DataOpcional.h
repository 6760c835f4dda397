#pragma once
// A date that may be unset: a check box and a "dd/MM/yyyy" date picker side by side. Unticked
// means no date (the picker is disabled and empty, and keeps the date it would take when
// ticked); the registers store an unset date as the empty text and a set one as "yyyyMMdd".
//
//     ui::DataOpcional* d = new ui::DataOpcional(pai);
//     d->setText(rs.text("RescisaoDataSaida"));    // "" or "yyyyMMdd" (blanks ignored)
//     rs.setValue("RescisaoDataSaida", d->text()); // "" when unticked
//
// Like a masked box it reads and takes its stored text through text()/setText(), clear()
// empties it and isBlank() tells an empty one.
#include <QDate>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace ui {

class DataOpcional : public QWidget {
    Q_OBJECT
public:
    explicit DataOpcional(QWidget* parent = nullptr);

    // Unset: the box unticked, the picker disabled.
    bool isNull() const;
    void setNull(bool nula = true);
    // The date when set, an invalid date when not. A valid date ticks the box; an invalid one
    // unsets it.
    QDate date() const;
    void setDate(const QDate& data);

    // The stored text: "" when unset, else the date as "yyyyMMdd".
    QString text() const;
    // A stored text: blank, or not a "yyyyMMdd" date, unsets the date.
    void setText(const QString& texto);
    // Unsets the date; the picker shows `hoje` for when the operator ticks it.
    void clear(const QDate& hoje = QDate::currentDate());
    bool isBlank() const { return isNull(); }
    // The date that ticking the box gives (the date itself while it is set).
    QDate proposta() const { return isNull() ? m_proposta : date(); }

    QCheckBox* marca() const { return m_marca; }
    QDateEdit* picker() const { return m_data; }

signals:
    // The date was set, unset or changed.
    void alterada();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void poeFilhos();
    void mostraEstado();
    QCheckBox* m_marca;
    QDateEdit* m_data;
    QDate m_proposta;  // what the picker takes when ticked
};

}  // namespace ui
