/*
 * Lets the operator pick the printer and the quick-print path, working on one shared recordset,
 * mRsParametro. Ativacao opens it and fills the boxes while the printer list is still empty, so
 * later activations keep what was typed. cmdOK_Click then checks the printer, writes the row, and
 * only after that write changes the current printer, the status panel and the audit trail. A
 * refused name or a database error therefore leaves the current printer as it was and the window
 * open.
 */
#include "FrmImpressora.h"
#include "AjusteTexto.h"
#include "core/Auditoria.h"
#include "FrmCracha.h"
#include "core/Globals.h"
#include "MDIPrincipalPonto.h"
#include "RegistroJanelas.h"
#include "Startup.h"
#include "platform/db/DbError.h"
#include "platform/print/PrinterList.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QPushButton>

namespace {

const QString kNome = QStringLiteral("FrmImpressora");
const QString kTitulo = QStringLiteral("Tavrino");

// The current printer's device name; the platform's default when none was chosen.
QString ImpressoraAtual() {
    const QString nome = print::currentPrinterName();
    return nome.isEmpty() ? QPrinterInfo::defaultPrinterName() : nome;
}

} // namespace

FrmImpressora::FrmImpressora(QWidget* parent) : QWidget(parent) {
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Configurar Impressora"));

    Label1 = new QLabel(QStringLiteral("Impressora Atual: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(ui::twipsRect(120, 240, 2280, 285));
    txtImpressoraAtual = new QLineEdit(this);
    txtImpressoraAtual->setObjectName(QStringLiteral("txtImpressoraAtual"));
    txtImpressoraAtual->setEnabled(false);
    txtImpressoraAtual->setGeometry(ui::twipsRect(2460, 180, 4800, 330));

    Label2 = new QLabel(QStringLiteral("Escolha a Impressora:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(ui::twipsRect(120, 780, 2280, 285));
    lstImpressoras = new QComboBox(this);
    lstImpressoras->setObjectName(QStringLiteral("lstImpressoras"));
    lstImpressoras->setEditable(true);
    // Typed text stays in the edit field without becoming an item, so cmdOK_Click has to compare
    // it with the printer choices itself.
    lstImpressoras->setInsertPolicy(QComboBox::NoInsert);
    lstImpressoras->setGeometry(ui::twipsRect(2460, 720, 4800, 330));

    Label3 = new QLabel(QStringLiteral("Caminho p/ Impressão Rápida: "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(ui::twipsRect(120, 1320, 2280, 285));
    txtDiretorioImpressaoRapida = new QLineEdit(this);
    txtDiretorioImpressaoRapida->setObjectName(QStringLiteral("txtDiretorioImpressaoRapida"));
    txtDiretorioImpressaoRapida->setGeometry(ui::twipsRect(2460, 1260, 4800, 330));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdOK->setGeometry(ui::twipsRect(4140, 2040, 1455, 495));
    cmdCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    cmdCancela->setObjectName(QStringLiteral("cmdCancela"));
    cmdCancela->setGeometry(ui::twipsRect(5760, 2040, 1455, 495));
    // A focused button takes Enter itself; from the boxes it reaches cmdOK (keyPressEvent).
    cmdCancela->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { cmdOK_Click(); }); });
    connect(cmdCancela, &QPushButton::clicked, this,
            [this] { ExecutaAcao([this] { cmdCancela_Click(); }); });

    resize(ui::twipsSize(7455, 3165));
    AjustaAoTexto(this);
    // Eighteen flags, all off, kept in a member because Ativacao sends the same string again
    // whenever the window is activated.
    mBotoes = QString(18, QLatin1Char('N'));
    ::SetBarraFer(mBotoes);
}

FrmImpressora::~FrmImpressora() { mRsParametro.close(); }

void FrmImpressora::BarraFer(const QString& acao) {
    if (acao == QLatin1String("terminar")) {
        mRsParametro.close();
        close();
    }
}

void FrmImpressora::Ativacao() {
    ::SetBarraFer(mBotoes);
    // Without an MDI subwindow as parent the cast gives null, and size and place are left alone.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (sub->isMinimized() || sub->isMaximized())
            sub->showNormal();
        // Placed only while the list is empty, so a window the operator has moved stays put later.
        // This test has to come before the list is filled below.
        if (lstImpressoras->count() == 0)
            sub->move(ui::twips(1), ui::twips(1));
    }
    if (lstImpressoras->count() == 0) {
        txtImpressoraAtual->setText(ImpressoraAtual());
        // The installed printers and the PDF file, for a machine with no printer at all.
        QStringList nomes = print::printerChoices(print::PrinterList::current().printers());
        nomes.sort(Qt::CaseInsensitive);
        lstImpressoras->addItems(nomes);
        // With no item selected and the text cleared, an untouched box reads as empty, which
        // cmdOK_Click takes as keeping the current printer.
        lstImpressoras->setCurrentIndex(-1);
        lstImpressoras->setEditText(QString());
        try {
            // The recordset stays open after the read for cmdOK_Click to write through. If opening
            // fails, the error is shown and the printer list remains usable.
            mRsParametro.open(gConexao, QStringLiteral("Select * from dnvParametroGeral"));
            txtDiretorioImpressaoRapida->setText(
                mRsParametro.eof() ? QString()
                                   : mRsParametro.text(QStringLiteral("DiretorioImpressaoRapida")));
        } catch (const std::exception& e) {
            MostraErro(e);
        }
    }
    AtribuiCodigosAuditoria(kNome);
}

// Outside a dialog no button is pressed by Enter on its own: the boxes let the key through
// to the window, which presses its default button.
void FrmImpressora::keyPressEvent(QKeyEvent* e) {
    // Key_Return is the main Enter key and Key_Enter the keypad's; both press the button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        cmdOK->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FrmImpressora::cmdOK_Click() {
    // The chosen printer must be one of the installed ones: a typed name that matches none
    // is refused, so that nothing is stored or audited for a printer that is not there. An
    // empty choice keeps the current printer.
    const QString escolhida = lstImpressoras->currentText();
    // Stays empty when nothing was chosen, which later skips the change of printer.
    QString nova;
    if (!escolhida.isEmpty()) {
        // The choices are asked for again instead of being read from the combo, and the match is
        // exact, letter case included: "pdf" does not select "PDF".
        for (const QString& nome :
             print::printerChoices(print::PrinterList::current().printers()))
            if (nome == escolhida)
                nova = nome;
        if (nova.isEmpty()) {
            ui::MsgBox(QStringLiteral("A impressora \"%1\" não está instalada. Escolha uma "
                                      "impressora da lista.")
                           .arg(escolhida),
                       kTitulo);
            lstImpressoras->setFocus();
            return;
        }
    }

    const QString alvo = txtDiretorioImpressaoRapida->text();
    try {
        // Closed at this point if the opening in Ativacao failed, so OK tries once more before
        // writing.
        if (!mRsParametro.isOpen())
            mRsParametro.open(gConexao, QStringLiteral("Select * from dnvParametroGeral"));
        // An empty table gets its first row here, with starting values for two columns this window
        // does not show. Otherwise the first row is changed and those two columns keep their
        // values.
        if (mRsParametro.recordCount() == 0) {
            mRsParametro.addNew();
            mRsParametro.setValue(QStringLiteral("EmpresaCorrente"), 0);
            mRsParametro.setValue(QStringLiteral("MesCorrente"), QStringLiteral(" "));
        } else {
            mRsParametro.moveFirst();
        }
        mRsParametro.setValue(QStringLiteral("DiretorioImpressaoRapida"), alvo);
        mRsParametro.update();
    } catch (const std::exception& e) {
        // The error may come from the opening itself, with no edit to undo, hence both tests.
        // Dropping the pending edit lets the operator press OK again on a recordset that is not
        // halfway through a change.
        if (mRsParametro.isOpen() && mRsParametro.editing())
            mRsParametro.cancelUpdate();
        MostraErro(e);
        return;
    }
    mRsParametro.close();

    // Comes after the row is written, because the catch above returns before the printer is
    // touched.
    if (!nova.isEmpty())
        print::setCurrentPrinterName(nova);
    // Read back instead of using nova, so that an empty choice still shows and logs the printer in
    // force.
    const QString atual = ImpressoraAtual();
    SetPainelStatus(2, QStringLiteral("Impressora:  ") + atual);

    // Two audit entries follow, the path and then the printer, whether or not either value
    // changed.
    RegistraLog(AcaoAlteracao, text::cut(alvo, 30));
    // A blank path is stored in the row but leaves the global at its earlier value.
    if (!alvo.trimmed().isEmpty())
        gDiretorioImpressaoRapida = alvo;
    RegistraLog(AcaoAlteracao, text::cut(atual, 30));
    close();
}

void FrmImpressora::cmdCancela_Click() {
    // Nothing has been set on the recordset by then, since the boxes are copied to it only in
    // cmdOK_Click.
    mRsParametro.close();
    close();
}

// Each name is paired with a lambda that builds a new window when called, so registering
// constructs none.
void RegistraJanelasImpressao() {
    RegistraJanela(kNome, [] { return new FrmImpressora; });
    RegistraJanela(QStringLiteral("FrmCracha"), [] { return new FrmCracha; });
}
