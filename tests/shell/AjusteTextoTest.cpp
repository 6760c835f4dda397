// Every caption of the shell's windows fits its control, and no two visible controls of one
// window overlap, at the font the windows are shown in.
#include "support/TestDb.h"
#include "core/Globals.h"
#include "shell/FrmCracha.h"
#include "shell/FrmImpressora.h"
#include "shell/FrmLoginPonto.h"
#include "shell/FrmVerificaEstrutura.h"
#include "shell/Spool.h"
#include "shell/Startup.h"
#include "shell/frmRelatorio.h"
#include "shell/frmSplashPonto.h"
#include "platform/ui/ScriptedDialogs.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The faults of a window: captions wider than their control, visible siblings that
// overlap, controls that stick out of their parent.
QStringList Faltas(QWidget* janela) {
    // One line of text per fault, collected through the whole tree; an empty list means the window
    // passes.
    QStringList faltas;
    // A std::function, because the lambda calls itself by name for nested containers.
    std::function<void(QWidget*)> visita = [&](QWidget* pai) {
        QList<QWidget*> visiveis;
        for (QObject* o : pai->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Child dialogs are windows of their own and are skipped. isVisibleTo asks whether the
            // control would show along with janela, so a control inside a hidden frame is left
            // out.
            if (!w || w->isWindow() || !w->isVisibleTo(janela))
                continue;
            visiveis << w;
            const QString nome = w->objectName();
            const QFontMetrics fm(w->font());
            int precisa = 0;
            // A label that wraps has no single width to hold it and is not measured. Otherwise the
            // need is text plus margins: 80 pixels of text, contents margins of 1 on each side and
            // a margin of 2 give 80 + 1 + 1 + 4 = 86.
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty()) {
                const QMargins m = l->contentsMargins();
                precisa = fm.horizontalAdvance(l->text()) + m.left() + m.right() + 2 * l->margin();
            } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
                precisa = b->sizeHint().width();
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                precisa = g->minimumSizeHint().width();
            }
            // Controls without a measured text keep precisa at 0 and cannot fail here.
            if (w->width() < precisa)
                faltas << QStringLiteral("%1 %2 < %3").arg(nome).arg(w->width()).arg(precisa);
            // Geometry is in the parent's coordinates, as is its rect: in a parent 100 wide, a
            // child at x 90 and 20 wide sticks out.
            if (!pai->rect().contains(w->geometry()))
                faltas << QStringLiteral("%1 outside %2").arg(nome, pai->objectName());
            // Inside a composite control (a list, a date box) Qt places its own parts.
            const QMetaObject* m = w->metaObject();
            // The exact class is compared, since a cast to QFrame would also accept labels and
            // lists, which derive from it.
            if (m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject
                || m == &QGroupBox::staticMetaObject)
                visita(w);
        }
        // Starting j after i compares each pair once. Only siblings share coordinates, and
        // controls that merely touch do not intersect.
        for (int i = 0; i < visiveis.size(); ++i)
            for (int j = i + 1; j < visiveis.size(); ++j)
                if (visiveis[i]->geometry().intersects(visiveis[j]->geometry()))
                    faltas << visiveis[i]->objectName() + " overlaps " + visiveis[j]->objectName();
    };
    visita(janela);
    return faltas;
}

TEST(AjusteTexto, FixedWindowsOfTheShell) {
    FrmLoginPonto login;
    FrmImpressora impressora;
    FrmCracha cracha;
    frmSplashPonto splash;
    FrmVerificaEstrutura espera;
    const std::pair<const char*, QWidget*> janelas[] = {
        {"login", &login}, {"printer", &impressora}, {"badges", &cracha},
        {"splash", &splash}, {"wait", &espera}};
    for (const auto& [nome, janela] : janelas) {
        // Shown before measuring, so that layouts have placed the controls.
        janela->show();
        EXPECT_EQ(Faltas(janela).join("\n").toStdString(), "") << nome;
    }
}

TEST(AjusteTexto, PreviewStrips) {
    ReiniciaEstado();
    // Declared before the listing and the window, so it outlives both.
    testdb::TempCwd cwd;
    // The listing is finished before the preview is created, so the window opens with content.
    Spool s(QStringLiteral("LISTAGEM"), {QStringLiteral("CODIGO")});
    ASSERT_TRUE(s.inicia());
    s.escreve(QStringLiteral("UMA"));
    ASSERT_TRUE(s.finaliza());
    frmRelatorio janela;
    janela.show();
    EXPECT_EQ(Faltas(&janela).join("\n").toStdString(), "") << "browsing";
    ui::ScriptedDialogs dialogos;
    dialogos.file(QString());  // the save strip's chooser cancelled: the strip stays
    for (const char* palavra : {"imprimir", "procurar", "gravar"}) {
        // Each strip is measured while open, then cancelled, so the next one starts again from
        // browsing.
        janela.BarraFer(QString::fromLatin1(palavra));
        EXPECT_EQ(Faltas(&janela).join("\n").toStdString(), "") << palavra;
        janela.BarraFer(QStringLiteral("cancelar"));
    }
}

} // namespace
