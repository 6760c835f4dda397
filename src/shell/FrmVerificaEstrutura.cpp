/*
 * Builds a small frameless window with a fixed waiting text above a line that changes, and centres
 * it on its screen. The constructor does not show it; the caller does that and then passes each
 * new text to MostraTabela.
 */
#include "FrmVerificaEstrutura.h"
#include "AjusteTexto.h"
#include "platform/ui/Twips.h"
#include <QFrame>
#include <QLabel>
#include <QScreen>

FrmVerificaEstrutura::FrmVerificaEstrutura(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmVerificaEstrutura"));
    setFixedSize(ui::twipsSize(6360, 1305));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(ui::twipsRect(60, 0, 6195, 1215));

    Label1 = new QLabel(QStringLiteral("Aguarde, verificando estrutura das tabelas ..."), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(ui::twipsRect(120, 180, 5955, 255));
    Label1->setAlignment(Qt::AlignCenter);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    Label1->setFont(arial);
    QPalette destaque = Label1->palette();
    // The text takes the palette's own highlight colour, so it follows the desktop's theme.
    destaque.setColor(QPalette::WindowText, destaque.color(QPalette::Highlight));
    Label1->setPalette(destaque);

    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(ui::twipsRect(180, 660, 5835, 195));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AjustaAoTexto(this);

    // Centred after the text adjustment, on the area that the taskbar leaves free.
    if (QScreen* tela = screen()) {
        QRect area = rect();
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
}

void FrmVerificaEstrutura::MostraTabela(const QString& texto) {
    Label2->setText(texto);
    // update() would only queue the painting, and the old text would stay on screen.
    repaint();
}
