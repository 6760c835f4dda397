/*
 * Draws six consecutive months as two rows of three grids and turns clicks and keys into dates.
 * The whole picture hangs on m_first, the 1st of the first month shown: the visible range, the
 * grids and the day cells are computed from it and from the widget's size at each use. dayRect()
 * is the one mapping from a day to its cell; painting uses it directly and dateAt() searches it,
 * so a click finds the day that was drawn there. Month changes pass through showFirstMonth(),
 * which keeps the cursor visible and signals the new first day.
 */
#include "BoldDayCalendar.h"
#include <QKeyEvent>
#include <algorithm>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace ui {

namespace {

// Columns times rows must equal kMonths: grade() takes the column from k % 3 and the row from k /
// 3, so k = 4 is the middle grid of the second row.
constexpr int kColunas = 3;
constexpr int kLinhas = 2;
// A month touches at most six weeks: 31 days that begin on a Saturday fill cells 6 to 36, and cell
// 36 is in the sixth row.
constexpr int kSemanas = 6;
const char* const kDiasSemana[7] = {"D", "S", "T", "Q", "Q", "S", "S"};

// Sunday 0 ... Saturday 6.
int ColunaDoDia(const QDate& d) { return d.dayOfWeek() % 7; }

} // namespace

// The month is set here without a signal, so whoever connects later must ask firstVisibleDay() for
// the starting range.
BoldDayCalendar::BoldDayCalendar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_prev = new QToolButton(this);
    m_prev->setObjectName(QStringLiteral("MesAnterior"));
    m_prev->setArrowType(Qt::LeftArrow);
    m_prev->setAutoRaise(true);
    // A click on an arrow must not take the keyboard focus from the calendar, which draws its
    // cursor only while focused.
    m_prev->setFocusPolicy(Qt::NoFocus);
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("ProximoMes"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAutoRaise(true);
    m_next->setFocusPolicy(Qt::NoFocus);
    connect(m_prev, &QToolButton::clicked, this, &BoldDayCalendar::showPreviousMonth);
    connect(m_next, &QToolButton::clicked, this, &BoldDayCalendar::showNextMonth);
    const QDate hoje = QDate::currentDate();
    m_cursor = hoje;
    m_first = QDate(hoje.year(), hoje.month(), 1);
}

QSize BoldDayCalendar::sizeHint() const {
    const QFontMetrics fm(font());
    // Room for two digits and some air; the rows are the title, the weekday letters and the six
    // weeks.
    const int celula = fm.horizontalAdvance(QStringLiteral("00")) + 8;
    return {kColunas * (7 * celula + 8), kLinhas * ((kSemanas + 2) * (fm.height() + 4) + 8)};
}

void BoldDayCalendar::setDate(const QDate& date) {
    if (!date.isValid()) return;
    m_cursor = date;
    // The cursor is already on the date, which is visible in the new range, so showFirstMonth()
    // leaves it there.
    showFirstMonth(QDate(date.year(), date.month(), 1));
    // showFirstMonth() returns early when the month is the same, and the cursor still has to be
    // redrawn.
    update();
}

QDate BoldDayCalendar::firstVisibleDay() const { return m_first.addDays(-ColunaDoDia(m_first)); }

QDate BoldDayCalendar::lastVisibleDay() const {
    const QDate ultimoMes = month(kMonths - 1);
    // When the last month ends on a Tuesday (column 2), 6 - 2 = 4 days more reach the Saturday.
    const QDate fim(ultimoMes.year(), ultimoMes.month(), ultimoMes.daysInMonth());
    return fim.addDays(6 - ColunaDoDia(fim));
}

void BoldDayCalendar::showFirstMonth(const QDate& firstOfMonth) {
    if (firstOfMonth == m_first) return;
    const QDate antes = firstVisibleDay();
    m_first = firstOfMonth;
    // Tested after m_first changes, since the visible range derives from it. A cursor left outside
    // keeps its day number where the month has it: going from January to February 2026, the 31st
    // becomes the 28th.
    if (m_cursor < firstVisibleDay() || m_cursor > lastVisibleDay())
        m_cursor = QDate(m_first.year(), m_first.month(), std::min(m_cursor.day(), m_first.daysInMonth()));
    update();
    if (firstVisibleDay() != antes) emit firstVisibleDayChanged(firstVisibleDay());
}

void BoldDayCalendar::showNextMonth() { showFirstMonth(m_first.addMonths(1)); }
void BoldDayCalendar::showPreviousMonth() { showFirstMonth(m_first.addMonths(-1)); }

// Marks are kept by Julian day whether the day is visible or not, so they show again when its
// month comes back.
void BoldDayCalendar::setBold(const QDate& date, bool bold) {
    if (!date.isValid()) return;
    if (bold) m_bold.insert(date.toJulianDay());
    else m_bold.remove(date.toJulianDay());
    update();
}

// Clears nothing when `from` is invalid or later than `to`.
void BoldDayCalendar::clearBold(const QDate& from, const QDate& to) {
    for (QDate d = from; d.isValid() && d <= to; d = d.addDays(1))
        m_bold.remove(d.toJulianDay());
    update();
}

BoldDayCalendar::Grade BoldDayCalendar::grade(int k) const {
    const int w = width() / kColunas, h = height() / kLinhas;
    Grade g;
    g.area = QRect((k % kColunas) * w, (k / kColunas) * h, w, h).adjusted(2, 2, -2, -2);
    const int linha = g.area.height() / (kSemanas + 2);
    g.titulo = QRect(g.area.left(), g.area.top(), g.area.width(), linha);
    g.largura = g.area.width() / 7;
    g.altura = linha;
    // The weeks start below two rows, the title and the weekday letters.
    g.topoDias = g.area.top() + 2 * linha;
    return g;
}

QRect BoldDayCalendar::dayRect(const QDate& date) const {
    if (!date.isValid() || date < firstVisibleDay() || date > lastVisibleDay()) return {};
    // The grid of its own month, or the first or the last grid for the days around them.
    int k = (date.year() - m_first.year()) * 12 + date.month() - m_first.month();
    int indice;
    if (k < 0) {
        k = 0;
        // Counted from the Sunday that opens the first grid, so these days take its cells before
        // the 1st.
        indice = int(firstVisibleDay().daysTo(date));
    } else if (k >= kMonths) {
        k = kMonths - 1;
        indice = int(month(k).addDays(-ColunaDoDia(month(k))).daysTo(date));
    } else {
        // Cells count from 0 along the weeks: in a month that begins on a Wednesday (column 3) the
        // 15th is cell 17, row 2, column 3.
        indice = ColunaDoDia(month(k)) + date.day() - 1;
    }
    const Grade g = grade(k);
    // The pixels left over by the division by 7 are split between the sides: 200 wide gives cells
    // of 28 and a margin of 2. paintEvent() repeats this sum for the letters, and the two must
    // agree to keep them above their days.
    const int margem = (g.area.width() - 7 * g.largura) / 2;
    return {g.area.left() + margem + (indice % 7) * g.largura, g.topoDias + (indice / 7) * g.altura,
            g.largura, g.altura};
}

QDate BoldDayCalendar::dateAt(const QPoint& p) const {
    // Tries the visible days one by one; a point on a title, a letter or a blank cell matches
    // none.
    for (QDate d = firstVisibleDay(); d <= lastVisibleDay(); d = d.addDays(1))
        if (dayRect(d).contains(p)) return d;
    return {};
}

void BoldDayCalendar::placeArrows() {
    const Grade primeira = grade(0), terceira = grade(kColunas - 1);
    const int lado = std::max(12, primeira.titulo.height());
    m_prev->setGeometry(primeira.titulo.left(), primeira.titulo.top(), lado, lado);
    // QRect::right() is the last pixel inside, hence the + 1 that lines the button up with the
    // title's right edge.
    m_next->setGeometry(terceira.titulo.right() - lado + 1, terceira.titulo.top(), lado, lado);
}

void BoldDayCalendar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeArrows();
}

void BoldDayCalendar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QFont normal = font(), negrito = font();
    negrito.setBold(true);
    const QColor apagado = palette().color(QPalette::Disabled, QPalette::Text);
    for (int k = 0; k < kMonths; ++k) {
        const Grade g = grade(k);
        const QDate m = month(k);
        p.setFont(negrito);
        p.setPen(palette().color(QPalette::Text));
        QString titulo = br.standaloneMonthName(m.month()) + QLatin1Char(' ') + QString::number(m.year());
        // Portuguese month names come in lower case from the locale.
        titulo[0] = titulo[0].toUpper();
        p.drawText(g.titulo, Qt::AlignCenter, titulo);
        p.setFont(normal);
        const int margem = (g.area.width() - 7 * g.largura) / 2;
        for (int c = 0; c < 7; ++c)
            p.drawText(QRect(g.area.left() + margem + c * g.largura, g.titulo.bottom() + 1,
                             g.largura, g.altura),
                       Qt::AlignCenter, QString::fromLatin1(kDiasSemana[c]));
        p.drawLine(g.area.left() + margem, g.topoDias - 1, g.area.left() + margem + 7 * g.largura,
                   g.topoDias - 1);
        // The days of this grid: its month's, and around it in the first and the last grid.
        QDate de = m, ate(m.year(), m.month(), m.daysInMonth());
        // Only the outer grids show neighbouring days; those between leave such cells blank, so no
        // day is drawn twice.
        if (k == 0) de = firstVisibleDay();
        if (k == kMonths - 1) ate = lastVisibleDay();
        for (QDate d = de; d <= ate; d = d.addDays(1)) {
            const QRect r = dayRect(d);
            if (r.isEmpty()) continue;
            p.setFont(isBold(d) ? negrito : normal);
            p.setPen(d.month() == m.month() ? palette().color(QPalette::Text) : apagado);
            p.drawText(r, Qt::AlignCenter, QString::number(d.day()));
            if (d == m_cursor && hasFocus()) {
                p.setPen(palette().color(QPalette::Highlight));
                // drawRect() draws its right and bottom lines one pixel past the rectangle, so it
                // is shrunk to stay in the cell.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
    }
}

void BoldDayCalendar::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const QDate d = dateAt(e->position().toPoint());
    if (!d.isValid()) return;
    m_cursor = d;
    update();
    // Sent last, so that a receiver already finds date() equal to the clicked day.
    emit dateClicked(d);
}

void BoldDayCalendar::moveCursor(int days) {
    const QDate d = m_cursor.addDays(days);
    // Compared with the months themselves, not the visible range: stepping onto a greyed day of
    // the previous or next month brings that month in. One month is enough, as the steps are of
    // seven days at most.
    if (d < m_first) showPreviousMonth();
    else if (d > QDate(month(kMonths - 1).year(), month(kMonths - 1).month(),
                       month(kMonths - 1).daysInMonth()))
        showNextMonth();
    // Set after the month change, because showFirstMonth() may have moved the old cursor.
    m_cursor = d;
    update();
}

void BoldDayCalendar::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left: moveCursor(-1); break;
    case Qt::Key_Right: moveCursor(1); break;
    case Qt::Key_Up: moveCursor(-7); break;
    case Qt::Key_Down: moveCursor(7); break;
    case Qt::Key_PageUp: showPreviousMonth(); break;
    case Qt::Key_PageDown: showNextMonth(); break;
    case Qt::Key_Space:
        if (m_cursor >= firstVisibleDay() && m_cursor <= lastVisibleDay()) emit dateClicked(m_cursor);
        break;
    // Returns before accept(), so that keys not used here can go on to the parent widget.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

} // namespace ui
