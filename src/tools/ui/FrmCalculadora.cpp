/*
 * Draws the calculator window and passes its keys to m_calc, which does the arithmetic and keeps
 * the tape. Clicks enter through bt_Click and typed characters through eventFilter; both go
 * through Aplica, which refreshes the tape and shows a message if one came back, and then redraw
 * the display. Timer1 also redraws the display ten times a second, so the text in Result is just a
 * copy of the state in m_calc. Handlers hand the focus back to Result, because typed keys are seen
 * only there.
 */
#include "FrmCalculadora.h"
#include "AtivacaoFerramenta.h"
#include "ImpressaoFerramenta.h"
#include "core/Globals.h"
#include "platform/print/PagePrinter.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "shell/MDIPrincipalPonto.h"
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextOption>
#include <QTimer>

namespace {

const QString kTitulo = QStringLiteral("Tavrino");
// Widths in twips without and with the tape. The keys end at 2520 + 495 = 3015, inside 3285; the
// tape ends at 3180 + 2655 = 5835, inside 6090.
constexpr int kLargura = 3285;
constexpr int kLarguraFita = 6090;
constexpr int kAltura = 3810;

using Tecla = ferramentas::Calculadora::Tecla;

struct Botao {
    const char* legenda;
    int x, y;
};

// The key grid by index of bt.
const Botao kBotoes[25] = {
    {"7", 120, 1440},  {"8", 720, 1440},  {"9", 1320, 1440},  {"/", 1920, 1440},  {"CE", 2520, 1440},
    {"4", 120, 1920},  {"5", 720, 1920},  {"6", 1320, 1920},  {"*", 1920, 1920},  {"RQ", 2520, 1920},
    {"1", 120, 2400},  {"2", 720, 2400},  {"3", 1320, 2400},  {"-", 1920, 2400},  {"+/-", 2520, 2400},
    {"0", 120, 2880},  {".", 720, 2880},  {"%", 1320, 2880},  {"+", 1920, 2880},  {"=", 2520, 2880},
    {"M+", 120, 960},  {"M-", 720, 960},  {"MR", 1320, 960},  {"MC", 1920, 960},  {"C", 2520, 960},
};

// Any setting other than ".", an empty one included, gives the comma. The constructor passes the
// opposite character as the second argument: "." gives '.' and ',', anything else ',' and '.'.
QChar SeparadorDecimal() {
    return gSeparadorDecimal == QLatin1String(".") ? QLatin1Char('.') : QLatin1Char(',');
}

} // namespace

FrmCalculadora::FrmCalculadora(QWidget* parent)
    : QWidget(parent),
      m_calc(SeparadorDecimal(), SeparadorDecimal() == u'.' ? QLatin1Char(',') : QLatin1Char('.')) {
    setObjectName(QStringLiteral("FrmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));

    Result = ui::lineEdit(this, QStringLiteral("Result"), {120, 120, 2895, 495});
    Result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont visor = print::fixedFont(QStringLiteral("Courier New"), 11.25);
    visor.setBold(true);
    Result->setFont(visor);
    // The filter takes the keys before the line edit can edit its own text with them.
    Result->installEventFilter(this);

    Opcao[0] = ui::radioButton(this, QStringLiteral("Opcao(0)"), QStringLiteral("Dec"), {120, 720, 840, 195});
    Opcao[1] = ui::radioButton(this, QStringLiteral("Opcao(1)"), QStringLiteral("Hora"), {1200, 720, 960, 195});
    Opcao[0]->setChecked(true);
    chkFita = ui::checkBox(this, QStringLiteral("chkFita"), QStringLiteral("Fita"), {2400, 720, 810, 195});

    // In the order the operator reads them: memory row, then the digits row by row.
    for (int linha : {960, 1440, 1920, 2400, 2880})
        for (int i = 0; i < 25; ++i)
            if (kBotoes[i].y == linha) {
                bt[i] = ui::button(this, QStringLiteral("bt(%1)").arg(i),
                                   QString::fromLatin1(kBotoes[i].legenda),
                                   {kBotoes[i].x, kBotoes[i].y, 495, 375});
                // Reachable by Tab, but a mouse click does not take the focus away from the
                // display.
                bt[i]->setFocusPolicy(Qt::TabFocus);
                connect(bt[i], &QPushButton::clicked, this, [this, i] { bt_Click(i); });
            }

    txtFita = new QPlainTextEdit(this);
    txtFita->setObjectName(QStringLiteral("txtFita"));
    txtFita->setGeometry(ui::twipsRect(3180, 120, 2655, 2775));
    txtFita->setReadOnly(true);
    txtFita->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fita = print::fixedFont(QStringLiteral("Courier New"), 9);
    fita.setBold(true);
    txtFita->setFont(fita);
    QTextOption direita(Qt::AlignRight);
    txtFita->document()->setDefaultTextOption(direita);
    // The tape starts at 3180, just inside the narrow width of 3285, so it has to be hidden and
    // not merely left outside the window.
    txtFita->hide();
    cmdImprime = ui::button(this, QStringLiteral("cmdImprime"), QStringLiteral("Imprime"), {3180, 2925, 1275, 360});
    cmdLimpaFita = ui::button(this, QStringLiteral("cmdLimpaFita"), QStringLiteral("Limpa Fita"), {4560, 2925, 1275, 360});
    cmdImprime->hide();
    cmdLimpaFita->hide();

    connect(Opcao[0], &QRadioButton::clicked, this, [this] { Opcao_Click(0); });
    connect(Opcao[1], &QRadioButton::clicked, this, [this] { Opcao_Click(1); });
    connect(chkFita, &QCheckBox::clicked, this, [this] { chkFita_Click(); });
    connect(cmdImprime, &QPushButton::clicked, this, [this] { cmdImprime_Click(); });
    connect(cmdLimpaFita, &QPushButton::clicked, this, [this] { cmdLimpaFita_Click(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A display drawn by Mostra1 lacks the memory marker for at most about this many milliseconds,
    // until the next tick calls Mostra.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Mostra(); });
    Timer1->start();

    setFocusProxy(Result);
    resize(ui::twipsSize(kLargura, kAltura));
    mBotoes = QString(18, QLatin1Char('N'));
    ::SetBarraFer(mBotoes);
}

void FrmCalculadora::BarraFer(const QString& acao) {
    if (acao == QLatin1String("terminar"))
        close();
}

void FrmCalculadora::Ativacao() {
    // The width follows the tape box, but it counts only at the first placing; AtivaFerramenta
    // ignores it afterwards.
    AtivaFerramenta(this, mBotoes, chkFita->isChecked() ? kLarguraFita : kLargura, kAltura);
    Result->setFocus(Qt::OtherFocusReason);
}

void FrmCalculadora::Mostra() { Result->setText(m_calc.visor(true)); }

void FrmCalculadora::Mostra1() { Result->setText(m_calc.visor(false)); }

// The tape box shows the calculator's tape, its lines ended by CR LF.
void FrmCalculadora::MostraFita() {
    QString texto = m_calc.fita();
    // toPlainText gives lines parted by LF alone, so the tape is brought to that form before the
    // two are compared: "10\r\n5\r\n" becomes "10\n5".
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    // An unchanged tape is not set again, which keeps the operator's scroll position and
    // selection. A changed one scrolls to its newest line.
    if (txtFita->toPlainText() != texto) {
        txtFita->setPlainText(texto);
        txtFita->moveCursor(QTextCursor::End);
        txtFita->verticalScrollBar()->setValue(txtFita->verticalScrollBar()->maximum());
    }
}

void FrmCalculadora::Aplica(const std::optional<QString>& mensagem) {
    // The tape is brought up to date first, so it is already right behind the message box, which
    // holds the caller until it is closed.
    MostraFita();
    if (mensagem)
        ui::MsgBox(*mensagem, kTitulo);
}

void FrmCalculadora::bt_Click(int indice) {
    // Pairs an index of bt with its key, for the buttons that are not digits. A change of order in
    // kBotoes has to be made here too, or a button would do another one's work.
    static const std::pair<int, Tecla> teclas[] = {
        {3, Tecla::Divide},        {4, Tecla::LimpaEntrada},   {8, Tecla::Multiplica},
        {9, Tecla::Raiz},          {13, Tecla::Subtrai},       {14, Tecla::TrocaSinal},
        {16, Tecla::Ponto},        {17, Tecla::Porcentagem},   {18, Tecla::Soma},
        {19, Tecla::Igual},        {20, Tecla::MemoriaSoma},   {21, Tecla::MemoriaSubtrai},
        {22, Tecla::MemoriaLe},    {23, Tecla::MemoriaLimpa},  {24, Tecla::Limpa}};
    const QString legenda = QString::fromLatin1(kBotoes[indice].legenda);
    // Digits are told by their legend: index 2 reads "9" and sends the digit 9. Index 9 reads
    // "RQ", is no digit, and finds Raiz in the table.
    if (legenda.size() == 1 && legenda[0].isDigit()) {
        Aplica(m_calc.tecla(Tecla::Digito, legenda[0].digitValue()));
    } else {
        for (const auto& [i, t] : teclas)
            if (i == indice)
                Aplica(m_calc.tecla(t));
    }
    Mostra();
    Result->setFocus(Qt::OtherFocusReason);
}

void FrmCalculadora::Opcao_Click(int indice) {
    m_calc.defineHoras(indice == 1);
    Mostra();
    Result->setFocus(Qt::OtherFocusReason);
}

void FrmCalculadora::chkFita_Click() {
    const bool fita = chkFita->isChecked();
    ui::resizeWithFrame(this, ui::twipsSize(fita ? kLarguraFita : kLargura, kAltura));
    // Outside an MDI subwindow the widget is resized directly.
    if (!parentWidget() || !qobject_cast<QMdiSubWindow*>(parentWidget()))
        resize(ui::twipsSize(fita ? kLarguraFita : kLargura, kAltura));
    txtFita->setVisible(fita);
    cmdImprime->setVisible(fita);
    cmdLimpaFita->setVisible(fita);
    MostraFita();
    Result->setFocus(Qt::OtherFocusReason);
}

void FrmCalculadora::cmdImprime_Click() {
    const std::optional<QString> pdf = ArquivoPdfDaImpressao();
    if (pdf) {
        if (auto documento = IniciaDocumento(windowTitle(), *pdf)) {
            QString texto = m_calc.fita();
            // Without the cut, the split would give one more, empty, line at the end of the print.
            if (texto.endsWith(QLatin1String("\r\n")))
                texto.chop(2);
            for (const QString& linha : texto.split(QStringLiteral("\r\n")))
                documento->printLine(linha);
            if (!documento->end())
                ui::MsgBox(QStringLiteral("A impressão não pôde ser concluída."), kTitulo);
        }
    }
    Result->setFocus(Qt::OtherFocusReason);
}

void FrmCalculadora::cmdLimpaFita_Click() {
    m_calc.limpaFita();
    txtFita->clear();
    Result->setFocus(Qt::OtherFocusReason);
}

bool FrmCalculadora::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Result && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString texto = tecla->text();
        // Tab keys must go on to move the focus, and keys without text, such as the arrows, are
        // left to the box.
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab || texto.isEmpty())
            return false;
        std::optional<QString> mensagem;
        // Both Enter keys become a carriage return, whatever text the event carries; for other
        // keys the first character counts.
        const QChar c = (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
                            ? QLatin1Char('\r')
                            : texto[0];
        if (m_calc.caractere(c, &mensagem)) {
            Aplica(mensagem);
            // E redraws with the marker at once; other accepted characters show the plain display
            // until the timer's next tick.
            if (c == u'E' || c == u'e')
                Mostra();
            else
                Mostra1();
        }
        return true;  // the box's own editing would be replaced at the next redraw anyway
    }
    return QWidget::eventFilter(objeto, evento);
}
