#pragma once
// A month calendar of six consecutive months, weeks from Sunday to Saturday, whose days can
// be drawn in bold by date. The first grid also shows the days of the previous month that
// open its first week, and the last grid the days of the next month up to the Saturday that
// closes its last week. A click on a drawn day (or Space on the day under the keyboard
// cursor) signals the date; the arrows (or Page Up / Page Down) move the months by one, and
// every change of the first visible day is signalled.
#include <QDate>
#include <QRect>
#include <QSet>
#include <QWidget>

class QToolButton;

namespace ui {

class BoldDayCalendar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMonths = 6;

    explicit BoldDayCalendar(QWidget* parent = nullptr);

    // Shows the month of `date` first; the keyboard cursor goes to the date.
    void setDate(const QDate& date);
    QDate date() const { return m_cursor; }
    // The first day drawn in the first grid (a Sunday, the 1st itself when it is one) and
    // the last one drawn in the sixth (a Saturday).
    QDate firstVisibleDay() const;
    QDate lastVisibleDay() const;
    QDate firstMonth() const { return m_first; }

    void setBold(const QDate& date, bool bold);
    bool isBold(const QDate& date) const { return m_bold.contains(date.toJulianDay()); }
    // Clears the marks of every day from `from` to `to`, both included.
    void clearBold(const QDate& from, const QDate& to);

    void showNextMonth();
    void showPreviousMonth();

    // Where a day is drawn, in the widget's coordinates; empty when it is not drawn.
    QRect dayRect(const QDate& date) const;
    // The day drawn at a point, or an invalid date.
    QDate dateAt(const QPoint& p) const;

    QSize sizeHint() const override;

signals:
    void dateClicked(const QDate& date);
    void firstVisibleDayChanged(const QDate& day);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Grade {
        QRect area;      // the whole month
        QRect titulo;    // month and year
        int topoDias;    // top of the first week row
        int largura;     // cell width
        int altura;      // cell height
    };
    Grade grade(int k) const;
    QDate month(int k) const { return m_first.addMonths(k); }
    void showFirstMonth(const QDate& firstOfMonth);
    void moveCursor(int days);
    void placeArrows();

    QDate m_first;   // the 1st of the first month shown
    QDate m_cursor;
    QSet<qint64> m_bold;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
};

} // namespace ui
