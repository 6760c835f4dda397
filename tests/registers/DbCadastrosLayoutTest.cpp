// The company and structure windows as the operator sees them in the program's font: every
// caption fits its control, no two controls cover each other (but for a view declared
// stacked over another), and the grid's columns are as wide as their captions.
#include "CadastroTeste.h"
#include "platform/ui/Controles.h"
#include "registers/FrmEmpresasApontamento.h"
#include "registers/FrmEstruturaOrganizacional.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// Drops the '&' shortcut marks, which take no room on screen: "&Gravar" is measured as "Gravar".
QString semAtalho(QString t) { return t.remove(QLatin1Char('&')); }

// Identifies a control in a fault message. Without an object name it gives the class and, for
// labels, the text in quotes, so an unnamed label reads QLabel "Nome" and other unnamed controls
// end in an empty pair of quotes.
QString nome(const QWidget* w) {
    return w->objectName().isEmpty()
               ? QString::fromLatin1(w->metaObject()->className()) + " \"" +
                     (qobject_cast<const QLabel*>(w) ? static_cast<const QLabel*>(w)->text()
                                                     : QString()) +
                     "\""
               : w->objectName();
}

// What does not fit, in `container` and below: captions wider than their control, and
// visible siblings that overlap without being a declared stacked pair.
void confere(QWidget* janela, QWidget* container, QStringList& faltas) {
    // Only direct children are gathered, since geometry() is relative to the parent and can be
    // compared only among siblings; deeper levels are reached by recursion.
    QList<QWidget*> visiveis;
    // isVisibleTo asks whether the control would appear if the window did, so the check works on
    // windows that are never shown.
    for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(janela) && !w->objectName().startsWith("qt_")) visiveis << w;
    // Starting j after i compares each pair once. Rectangles that merely touch pass: a control
    // ending at x = 99 does not intersect one starting at x = 100.
    for (qsizetype i = 0; i < visiveis.size(); ++i)
        for (qsizetype j = i + 1; j < visiveis.size(); ++j)
            if (visiveis[i]->geometry().intersects(visiveis[j]->geometry()) &&
                !ui::stackedPair(visiveis[i], visiveis[j]))
                faltas << nome(visiveis[i]) + " covers " + nome(visiveis[j]);
    for (QWidget* w : visiveis) {
        const QFontMetrics fm(w->font());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (w->width() < fm.horizontalAdvance(l->text()))
                faltas << nome(w) + " narrower than its text";
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A push button must hold its caption alone. Check boxes and other buttons must also
            // reach their size hint, which counts the indicator: a 60 pixel caption with a hint of
            // 80 needs 80.
            if (w->width() < std::max(fm.horizontalAdvance(semAtalho(b->text())),
                                      qobject_cast<QPushButton*>(w) ? 0 : b->sizeHint().width()))
                faltas << nome(w) + " narrower than its text";
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (w->width() < fm.horizontalAdvance(g->title()))
                faltas << nome(w) + " narrower than its title";
        }
        if (auto* abas = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < abas->count(); ++i) {
                // Pages that are not current are hidden, and their children would fail the
                // isVisibleTo test, so each page is brought forward before it is examined.
                abas->setCurrentIndex(i);
                confere(janela, abas->widget(i), faltas);
            }
            // The walk leaves the first page showing, whichever was current before.
            abas->setCurrentIndex(0);
        } else if (!qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QComboBox*>(w) &&
                   !qobject_cast<QLineEdit*>(w) && !qobject_cast<QProgressBar*>(w)) {
            // Descends into plain containers. Grids, combo boxes, edits and progress bars are
            // compared with their siblings but not entered, as their inner parts are laid out by
            // Qt.
            confere(janela, w, faltas);
        }
    }
}

// The window serves both as the reference for visibility and as the first container. An empty list
// means no faults; otherwise the failed comparison prints each one.
QStringList Faltas(QWidget* janela) {
    QStringList faltas;
    confere(janela, janela, faltas);
    return faltas;
}

// Returns the titles that are wider than their columns. Index i is the logical column for both the
// size and the title, so they still match if columns are moved. A hidden column has size 0 and
// would be reported.
QStringList ColunasEstreitas(QTableView* grade) {
    QStringList r;
    QHeaderView* h = grade->horizontalHeader();
    const QFontMetrics fm(h->font());
    for (int i = 0; i < h->count(); ++i) {
        const QString titulo = grade->model()->headerData(i, Qt::Horizontal).toString();
        if (h->sectionSize(i) < fm.horizontalAdvance(titulo)) r << titulo;
    }
    return r;
}

class DbCadastrosLayout : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        // The first level gets a long name, fifteen characters, to strain the captions that show
        // level names.
        gConexao.exec(
            "Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, EOTam1, "
            "EOTam2, EOTam3, EODescricao1, EODescricao2, EODescricao3) values (1, 'Um', "
            "'1', 2, 10, 2, ?, 'Seção', 'Setor')",
            {QStringLiteral("Departamento XY")});
        // The code '01' fills the two places that EOTam1 gives the first level.
        gConexao.exec(
            "Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, "
            "Nome) values (1, '01', 'Adm')");
        // Matches the company of both rows, and is set before a test builds its window.
        gEmpresa = 1;
    }
};

TEST_F(DbCadastrosLayout, CompanyCaptionsFitAndNothingCoversAnother) {
    ui::ScriptedDialogs s;
    FrmEmpresasApontamento w;
    EXPECT_EQ(Faltas(&w), QStringList{});
    w.BarraFer("grade");
    // Checked again because the grid changes which controls are visible, and hidden ones are
    // skipped.
    EXPECT_EQ(Faltas(&w), QStringList{});
    EXPECT_EQ(ColunasEstreitas(w.DataGrid1), QStringList{});
    // The grid is declared over the record view it stands in for.
    EXPECT_TRUE(ui::stackedPair(w.DataGrid1, Controle(&w, "SSTab1")));
    w.BarraFer("ficha");
    // Uses isHidden because the window is never shown: isVisible would be false here even with the
    // record view back.
    EXPECT_FALSE(Controle(&w, "SSTab1")->isHidden());
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCadastrosLayout, StructureLevelNamesFitTheirLabels) {
    for (const char* especial : {"", "OVU"}) {
        SCOPED_TRACE(especial);
        // Set before the window is built, so its constructor already runs under this variant; each
        // pass gets a new window.
        gEspecial = Variante::de(especial);
        ui::ScriptedDialogs s;
        FrmEstruturaOrganizacional w;
        EXPECT_EQ(Faltas(&w), QStringList{});
        w.BarraFer("grade");
        EXPECT_EQ(Faltas(&w), QStringList{});
        EXPECT_EQ(ColunasEstreitas(w.DataGrid1), QStringList{});
        w.BarraFer("ficha");
        // A third pass, to catch anything the grid leaves behind when the record view returns.
        EXPECT_EQ(Faltas(&w), QStringList{});
        EXPECT_EQ(s.expectNoMore(), "");
    }
}

}  // namespace
