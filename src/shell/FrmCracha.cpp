/*
 * Lays out the badge form in its constructor from rectangles in twips, without connecting a
 * signal. The controls are created first, then the window takes its size, and the fit to the texts
 * comes last because it measures finished captions and fonts.
 */
#include "FrmCracha.h"
#include "platform/ui/Controles.h"
#include "AjusteTexto.h"
#include "platform/ui/Twips.h"
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

FrmCracha::FrmCracha(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmCracha"));
    setWindowTitle(QStringLiteral("Crachás"));

    ui::label(this, QStringLiteral("Label1"), QStringLiteral("Modelo: "), {120, 180, 900, 285});
    for (int i = 0; i < 5; ++i) {
        // Object names count from 0 and captions from 1: optModelo(4) reads "Modelo 5" and stands
        // at 1080 + 4 * 1500 = 7080.
        ui::radioButton(this, QStringLiteral("optModelo(%1)").arg(i),
                        QStringLiteral("Modelo %1").arg(i + 1), {1080 + i * 1500, 150, 1440, 330});
    }

    ui::label(this, QStringLiteral("Label11"),
              QStringLiteral("Imprimir Empregados com data de admissão         à partir de: "),
              {120, 720, 5400, 285});
    ui::datePicker(this, QStringLiteral("dtpAdmissao"), {5580, 660, 1500, 330})->setDate(QDate::currentDate());

    ui::label(this, QStringLiteral("Label2"),
              QStringLiteral("Lista de Empregados a imprimir (códigos):"), {120, 1260, 5400, 285});
    for (int linha = 0; linha < 6; ++linha) {
        const int topo = 1680 + linha * 450;
        // The six rows take the names Label3 to Label8, between Label2 above and Label9 below.
        ui::label(this, QStringLiteral("Label%1").arg(linha + 3),
                  QStringLiteral("FL %1").arg(linha + 1), {120, topo + 45, 600, 285});
        for (int coluna = 0; coluna < 5; ++coluna) {
            // Boxes are numbered along each row: linha 2, coluna 3 is txtCodigo(13), at left 3840
            // and top 2580.
            ui::lineEdit(this, QStringLiteral("txtCodigo(%1)").arg(linha * 5 + coluna),
                         {780 + coluna * 1020, topo, 900, 330}, 5);
        }
    }

    ui::button(this, QStringLiteral("Command1"), QStringLiteral("&Imprimir"),
               {600, 4560, 1800, 495});
    ui::button(this, QStringLiteral("Command2"), QStringLiteral("&Sair"), {2580, 4560, 1800, 495});
    ui::button(this, QStringLiteral("Command3"), QStringLiteral("&Limpar códigos"),
               {4560, 4560, 1800, 495});

    ui::label(this, QStringLiteral("Label9"),
              QStringLiteral("Aguarde, pesquisando tabela do Dunavel ..."), {120, 5220, 5400, 285})
        ->hide();
    ui::label(this, QStringLiteral("Label10"), QString(), {120, 5520, 5400, 285})->hide();

    // Created after its siblings, the frame stacks above the controls it overlaps.
    auto* Frame1 = ui::boxFrame(this, QStringLiteral("Frame1"), {600, 600, 6600, 3600});
    auto* Label12 = ui::label(
        Frame1, QStringLiteral("Label12"),
        QStringLiteral("Para impressão de crachá, é necessário   desenvolver    o lay-out  da  "
                       "empresa,    com logotipo   e   outros    dados necessários.    Entre   "
                       "    em contato  com  o  suporte  da Ulvena para solicitar."),
        {240, 240, 6120, 2520});
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(15.75);
    Label12->setFont(verdana);
    Label12->setWordWrap(true);
    ui::button(Frame1, QStringLiteral("Command4"), QStringLiteral("&OK"), {2640, 2940, 1320, 495});
    // Hidden before AjustaAoTexto runs, which passes over hidden controls: neither the frame nor
    // its contents are fitted or make the window grow.
    Frame1->hide();

    resize(ui::twipsSize(8400, 5400));
    AjustaAoTexto(this);
}
