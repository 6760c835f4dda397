/*
 * Shows a splash dialog that closes by itself after two seconds, or sooner on a key that produces
 * text or a press on the frame's background. All these ways end in accept(), which ends the modal
 * loop started by exec(). The constructor does the whole set-up: it places the labels inside one
 * frame, fits them to their texts, centres the window and starts the timer.
 */
#include "frmSplashPonto.h"
#include "platform/ui/Controles.h"
#include "AjusteTexto.h"
#include "platform/ui/Twips.h"
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// Makes a bold Arial label. The size is a double because one of the labels uses 15.75 points.
QLabel* rotulo(QWidget* parent, const char* nome, const QString& texto, double pontos,
               const ui::Twips& area,
               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = ui::label(parent, QLatin1String(nome), texto, area);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(alinhamento);
    return l;
}

// The product logo: a clock face on the product's orange.
QPixmap logotipo(const QSize& tamanho) {
    // A new pixmap has undefined contents; without the transparent fill, the corners outside the
    // rounded square could show garbage.
    QPixmap p(tamanho);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor laranja(192, 64, 0);
    g.setPen(Qt::NoPen);
    g.setBrush(laranja);
    g.drawRoundedRect(QRectF(p.rect()).adjusted(2, 2, -2, -2), 12, 12);
    // The radius is two fifths of the shorter side, and the rest follows from it. On a picture of
    // 210 by 120 pixels it is 48: the hands reach 36 up and 24 to the right, with a pen 6 wide.
    const int r = qMin(p.width(), p.height()) * 2 / 5;
    const QPoint centro = p.rect().center();
    g.setBrush(Qt::white);
    g.drawEllipse(centro, r, r);
    g.setPen(QPen(laranja, qMax(3, r / 8), Qt::SolidLine, Qt::RoundCap));
    g.drawLine(centro, centro + QPoint(0, -r * 3 / 4));
    g.drawLine(centro, centro + QPoint(r / 2, 0));
    return p;
}

} // namespace

QString frmSplashPonto::TextoVersao() {
    return QStringLiteral("Versão: %1.%2.%3")
        .arg(TAVRINO_VERSION_MAJOR)
        .arg(TAVRINO_VERSION_MINOR)
        .arg(TAVRINO_VERSION_PATCH);
}

frmSplashPonto::frmSplashPonto(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplashPonto"));
    setModal(true);
    setFixedSize(ui::twipsSize(7080, 4050));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(rect());
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    Frame1->setBackgroundRole(QPalette::Window);
    // The frame covers the whole dialog and receives the mouse presses, so the dialog watches them
    // through this filter.
    Frame1->installEventFilter(this);

    imgLogo = new QLabel(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(ui::twipsRect(120, 375, 3150, 1800));
    imgLogo->setPixmap(logotipo(imgLogo->size()));

    lblCompanyProduct =
        rotulo(Frame1, "lblCompanyProduct", QStringLiteral("Dunavel"), 18, {3480, 375, 3480, 480});
    lblProductName = rotulo(Frame1, "lblProductName", QString(), 36, {3480, 900, 3480, 1000});
    // Works on a copy of the label's palette, so only the text colour changes.
    QPalette laranja = lblProductName->palette();
    laranja.setColor(QPalette::WindowText, QColor(192, 64, 0));
    lblProductName->setPalette(laranja);
    lblPlatform = rotulo(Frame1, "lblPlatform", QStringLiteral("Windows / SQL / Oracle"), 15.75,
                         {1800, 2640, 5040, 420}, Qt::AlignRight | Qt::AlignVCenter);
    lblVersion = rotulo(Frame1, "lblVersion", QString(), 12, {1800, 3180, 5040, 330},
                        Qt::AlignRight | Qt::AlignVCenter);

    // Load: the version line and the product name.
    lblVersion->setText(TextoVersao());
    lblProductName->setText(QStringLiteral("Tavrino"));
    // Runs once every text is set, and before the centring below, which uses the window's size.
    AjustaAoTexto(this);

    // Without a screen the position is left to the window system. The available area leaves out
    // taskbars and the like.
    if (QScreen* tela = screen()) {
        QRect area = rect();
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The two seconds count from construction, but the timeout is delivered only while an event
    // loop runs, as within exec().
    Timer1->setInterval(2000);
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
    Timer1->start();
}

void frmSplashPonto::keyPressEvent(QKeyEvent* event) {
    // Keys that produce no text, such as Shift or the arrows, do not close the window and take the
    // dialog's usual path.
    if (!event->text().isEmpty()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmSplashPonto::eventFilter(QObject* watched, QEvent* event) {
    // A click on a label or on the picture reaches the frame too (labels pass clicks on to
    // their parent); only one on the frame's own background closes the window.
    if (watched == Frame1 && event->type() == QEvent::MouseButtonPress) {
        // The position is relative to the frame, as childAt expects; a null result means that no
        // label lies under the pointer.
        const auto* clique = static_cast<QMouseEvent*>(event);
        if (!Frame1->childAt(clique->position().toPoint()))
            accept();
        // The press counts as handled even when it fell on a label and closed nothing.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
