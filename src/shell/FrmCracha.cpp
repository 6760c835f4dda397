#include "FrmCracha.h"
#include "AjusteTexto.h"
#include "platform/ui/Twips.h"
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QLabel* Rotulo(QWidget* pai, const QString& nome, const QString& texto, QRect r) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setGeometry(r);
    return l;
}

QPushButton* Botao(QWidget* pai, const QString& nome, const QString& texto, QRect r) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setGeometry(r);
    return b;
}

} // namespace

FrmCracha::FrmCracha(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmCracha"));
    setWindowTitle(QStringLiteral("Crachás"));
    using ui::twipsRect;

    Rotulo(this, QStringLiteral("Label1"), QStringLiteral("Modelo: "),
           twipsRect(120, 180, 900, 285));
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(QStringLiteral("Modelo %1").arg(i + 1), this);
        o->setObjectName(QStringLiteral("optModelo(%1)").arg(i));
        o->setGeometry(twipsRect(1080 + i * 1500, 150, 1440, 330));
    }

    Rotulo(this, QStringLiteral("Label11"),
           QStringLiteral("Imprimir Empregados com data de admissão         à partir de: "),
           twipsRect(120, 720, 5400, 285));
    auto* dtpAdmissao = new QDateEdit(QDate::currentDate(), this);
    dtpAdmissao->setObjectName(QStringLiteral("dtpAdmissao"));
    dtpAdmissao->setCalendarPopup(true);
    dtpAdmissao->setGeometry(twipsRect(5580, 660, 1500, 330));

    Rotulo(this, QStringLiteral("Label2"),
           QStringLiteral("Lista de Empregados a imprimir (códigos):"),
           twipsRect(120, 1260, 5400, 285));
    for (int linha = 0; linha < 6; ++linha) {
        const int topo = 1680 + linha * 450;
        Rotulo(this, QStringLiteral("Label%1").arg(linha + 3),
               QStringLiteral("FL %1").arg(linha + 1), twipsRect(120, topo + 45, 600, 285));
        for (int coluna = 0; coluna < 5; ++coluna) {
            auto* t = new QLineEdit(this);
            t->setObjectName(QStringLiteral("txtCodigo(%1)").arg(linha * 5 + coluna));
            t->setMaxLength(5);
            t->setGeometry(twipsRect(780 + coluna * 1020, topo, 900, 330));
        }
    }

    Botao(this, QStringLiteral("Command1"), QStringLiteral("&Imprimir"),
          twipsRect(600, 4560, 1800, 495));
    Botao(this, QStringLiteral("Command2"), QStringLiteral("&Sair"),
          twipsRect(2580, 4560, 1800, 495));
    Botao(this, QStringLiteral("Command3"), QStringLiteral("&Limpar códigos"),
          twipsRect(4560, 4560, 1800, 495));

    Rotulo(this, QStringLiteral("Label9"),
           QStringLiteral("Aguarde, pesquisando tabela do Dunavel ..."),
           twipsRect(120, 5220, 5400, 285))
        ->hide();
    Rotulo(this, QStringLiteral("Label10"), QString(), twipsRect(120, 5520, 5400, 285))->hide();

    auto* Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(twipsRect(600, 600, 6600, 3600));
    auto* Label12 = Rotulo(
        Frame1, QStringLiteral("Label12"),
        QStringLiteral("Para impressão de crachá, é necessário   desenvolver    o lay-out  da  "
                       "empresa,    com logotipo   e   outros    dados necessários.    Entre   "
                       "    em contato  com  o  suporte  da Ulvena para solicitar."),
        twipsRect(240, 240, 6120, 2520));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(15.75);
    Label12->setFont(verdana);
    Label12->setWordWrap(true);
    Botao(Frame1, QStringLiteral("Command4"), QStringLiteral("&OK"),
          twipsRect(2640, 2940, 1320, 495));
    Frame1->hide();

    resize(ui::twipsSize(8400, 5400));
    AjustaAoTexto(this);
}
