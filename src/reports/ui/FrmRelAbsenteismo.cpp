/*
 * Runs the absenteeism report from an options form, then either closes or turns the same window
 * into a text preview. The constructor builds both sets of controls at once, with the preview ones
 * hidden; Ativacao fills in the defaults, and cmdConfirma_Click gathers the options and runs the
 * report synchronously. When the result is a preview, the report object is kept in m_relatorio,
 * because saving and printing page ranges read from it later. MostraPrevia hides the options and
 * sets m_previa, which is what makes resizeEvent lay the preview out. There is no way back to the
 * options: the preview ends when the window closes.
 */
#include "FrmRelAbsenteismo.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/print/PagePrinter.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Ocupado.h"
#include "platform/ui/PainelAguarde.h"
#include "platform/ui/QuadroSaida.h"
#include "platform/ui/TamanhoTela.h"
#include "platform/ui/Twips.h"
#include "reports/OpcoesConsole.h"
#include "reports/absenteismo/RelatorioAbsenteismo.h"
#include "shell/AjusteTexto.h"
#include "shell/ImpressaoConsole.h"
#include "shell/Startup.h"
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

namespace {

// The title given to the message boxes raised here, and to ConcluiImpressao for its own use.
const QString kTitulo = QStringLiteral("Tavrino");

// Captions with accents go through here because their literals are read as UTF-8, where a letter
// such as "ç" takes two bytes. A source file saved in another encoding would show broken captions.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

// The order matters: the controls must exist before Liga connects them, and the window gets its
// nominal size before AjustaAoTexto adapts it to the captions. The widths of the groups are evened
// out only after that, and m_tamanho is taken last so that it holds the adapted size.
FrmRelAbsenteismo::FrmRelAbsenteismo() {
    setObjectName(QStringLiteral("FrmRelAbsenteismo"));
    setWindowTitle(U("Controle de Presenças / Faltas / Atrasos"));
    MontaControles();
    Liga();
    // This printer object exists even when DefineSaidas later points m_impressora elsewhere, since
    // PreparaPdf and ConcluiImpressao still use it. By default both pointers refer to the same
    // object.
    m_impressoraPrograma = std::make_unique<ImpressoraConsole>(QString(), windowTitle());
    m_impressora = m_impressoraPrograma.get();
    resize(ui::twipsSize(5385, 4830));
    AjustaAoTexto(this);
    // The three groups share the widest one's width.
    const int largura = std::max({Frame8->width(), Frame2->width(), Frame1->width()});
    // The groups start out 5040 twips wide with the same left edge, so they differ here only where
    // a caption needed more room; equal widths line their right edges up again.
    for (QGroupBox* g : std::initializer_list<QGroupBox*>{Frame8, Frame2, Frame1})
        g->resize(largura, g->height());
    m_tamanho = size();  // what the captions' fonts took beyond the twips included
}

// Defined here and not in the header, which only forward-declares the report and printer classes:
// unique_ptr needs their complete types to delete them.
FrmRelAbsenteismo::~FrmRelAbsenteismo() = default;

// Every control in the order the operator tabs through them.
void FrmRelAbsenteismo::MontaControles() {
    Frame8 = ui::groupBox(this, QStringLiteral("Frame8"), U("Seleção de Período"), {120, 120, 5040, 735});
    Label5 = ui::label(Frame8, QStringLiteral("Label5"), U("De:"), {120, 345, 420, 255});
    dtpDataInicial = ui::datePicker(Frame8, QStringLiteral("dtpDataInicial"), {600, 300, 1455, 315});
    Label6 = ui::label(Frame8, QStringLiteral("Label6"), U("Até:"), {2400, 345, 420, 255});
    dtpDataFinal = ui::datePicker(Frame8, QStringLiteral("dtpDataFinal"), {2880, 300, 1455, 315});

    Frame2 = ui::groupBox(this, QStringLiteral("Frame2"), U("Seleção de Tipo de Relatório"), {120, 960, 5040, 615});
    optRelatorio = ui::radioButton(Frame2, QStringLiteral("optRelatorio"), U("Modelo Relatório"), {120, 300, 2160, 255});
    optExcel = ui::radioButton(Frame2, QStringLiteral("optExcel"), U("Modelo Planilha Excel"), {2400, 300, 2520, 255});

    // The output: the frame; the file row's top, its name box's width; the preview's top, caption
    // and width; no "Formato PDF"; a chooser to write, its title and filter.
    Frame1 = new ui::QuadroSaida(this, {{120, 1680, 5040, 1935}, 1035, 2700, 1500,
                                        U("Visualisar o relatório na tela antes de imprimir"), 4800, false, true,
                                        U("Arquivo do Relatório"), U("Arquivos texto (*.txt);;Todos os arquivos (*)")});

    cmdConfirma = ui::button(this, QStringLiteral("cmdConfirma"), U("&Confirma"), {2640, 3780, 1215, 375});
    cmdCancela = ui::button(this, QStringLiteral("cmdCancela"), U("C&ancela"), {3945, 3780, 1215, 375});

    // Over the options while the report is made.
    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), U("Aguarde ..."), {240, 180, 4800, 1215});
    Label34 = ui::label(Frame17, QStringLiteral("Label34"), QString(), {120, 360, 4560, 255});
    Label34->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 720, 4560, 315));
    ProgressBar1->hide();
    Frame17->hide();

    // The preview and the strip under it; placed when the preview shows.
    rtbPreview = ui::textBox(this, QStringLiteral("rtbPreview"), {15, 15, 5355, 3000});
    rtbPreview->setReadOnly(true);
    // Without wrapping, one report line stays one screen line, and the fixed-width font below
    // keeps its columns aligned.
    rtbPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    rtbPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rtbPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rtbPreview->setFont(print::fixedFont(QStringLiteral("Courier New"), 10));
    // Several of these share a place: OK and Procurar at 1380, and Gravar, Cancelar and Fechar at
    // 2700. FormularioImpressao shows either the browsing set or the print set, never both, and
    // DispoePrevia spreads the browsing buttons out.
    cmdImprimir = ui::button(this, QStringLiteral("cmdImprimir"), U("&Imprimir"), {60, 4500, 1215, 375});
    cmdConfirmar = ui::button(this, QStringLiteral("cmdConfirmar"), U("&OK"), {1380, 4500, 1215, 375});
    cmdProcurar = ui::button(this, QStringLiteral("cmdProcurar"), U("&Procurar"), {1380, 4500, 1215, 375});
    cmdGravar = ui::button(this, QStringLiteral("cmdGravar"), U("&Gravar"), {2700, 4500, 1215, 375});
    cmdCancelar = ui::button(this, QStringLiteral("cmdCancelar"), U("&Cancelar"), {2700, 4500, 1215, 375});
    cmdFechar = ui::button(this, QStringLiteral("cmdFechar"), U("&Fechar"), {2700, 4500, 1215, 375});
    lblSelPaginas = ui::label(this, QStringLiteral("lblSelPaginas"), U("Imprimir Páginas: "), {5580, 4080, 1620, 255});
    txtPagDe = ui::lineEdit(this, QStringLiteral("txtPagDe"), {7260, 4020, 540, 315});
    lblAte = ui::label(this, QStringLiteral("lblAte"), U("até"), {7860, 4080, 360, 255});
    txtPagAte = ui::lineEdit(this, QStringLiteral("txtPagAte"), {8280, 4020, 540, 315});
    lblnCopias = ui::label(this, QStringLiteral("lblnCopias"), U("Número de Cópias: "), {8940, 4080, 1740, 255});
    txtnCopias = ui::lineEdit(this, QStringLiteral("txtnCopias"), {10740, 4020, 540, 315});
    lblProcurar = ui::label(this, QStringLiteral("lblProcurar"), U("Procurar por: "), {5580, 4080, 1320, 255});
    txtArqTexto = ui::lineEdit(this, QStringLiteral("txtArqTexto"), {6960, 4020, 2700, 315});
    Label13 = ui::label(this, QStringLiteral("Label13"), QString(), {9720, 4080, 60, 255});
    for (QWidget* w : std::initializer_list<QWidget*>{rtbPreview, cmdImprimir, cmdProcurar, cmdGravar, cmdFechar, cmdConfirmar,
                                                      cmdCancelar, lblSelPaginas, txtPagDe, lblAte, txtPagAte,
                                                      lblnCopias, txtnCopias, lblProcurar, txtArqTexto, Label13})
        w->hide();
    // Only the final date is watched, so the period is checked when the operator leaves that
    // field, not the initial date.
    dtpDataFinal->installEventFilter(this);
}

void FrmRelAbsenteismo::Liga() {
    // A run the database fails is shown as its message; the window stays for another try.
    connect(cmdConfirma, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { cmdConfirma_Click(); }); });
    connect(cmdCancela, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { FormularioImpressao(true); });
    // What is saved is the report's own text, not the content of rtbPreview, whose line ends
    // MostraPrevia has changed. Focus returns to the preview only if the save reports success.
    connect(cmdGravar, &QPushButton::clicked, this, [this] {
        if (m_relatorio && GravaTextoPrevia(m_relatorio->Texto()))
            rtbPreview->setFocus();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { FormularioImpressao(false); });
    connect(cmdConfirmar, &QPushButton::clicked, this, [this] { ImprimePaginas(); });
}

void FrmRelAbsenteismo::Ativacao() {
    // Valid only at the first activation; the empty QSize assigned below is invalid, so later
    // activations leave the window's size and place alone.
    if (m_tamanho.isValid()) {
        // The load's size and place, through the frame the window has once it is shown.
        if (QWidget* quadro = ui::resizeWithFrame(this, m_tamanho))
            quadro->move(ui::twips(1), ui::twips(1));
        m_tamanho = QSize();
    }
    if (!m_periodoPosto) {
        // The period the company last stored, as the other report windows open on it; today
        // when none is stored. Later activations keep what the operator has.
        m_periodoPosto = true;
        const QDate hoje = Agora().date();
        QDate inicio, fim;
        try {
            db::Recordset rs(gConexao);
            rs.open(QStringLiteral("Select ApontamentoInicio, ApontamentoFim from dnvEmpresas Where Codigo = ?"),
                    {gEmpresa});
            if (!rs.eof()) {
                inicio = text::dateFromYmd(rs.text(QStringLiteral("ApontamentoInicio")));
                fim = text::dateFromYmd(rs.text(QStringLiteral("ApontamentoFim")));
            }
        } catch (const db::DbError&) {
            // No stored period to be read: today, as on a company without one.
        }
        // Each date falls back by itself: with a valid stored start but no usable end, the period
        // runs from that start to today.
        dtpDataInicial->setDate(inicio.isValid() ? inicio : hoje);
        dtpDataFinal->setDate(fim.isValid() ? fim : hoje);
    }
    Frame1->Padroes(gTipoImpressora == QLatin1String("L"));
    optRelatorio->setChecked(true);
    gRotina = QStringLiteral("08");
    gOpcao = QStringLiteral("629");
}

bool FrmRelAbsenteismo::eventFilter(QObject* objeto, QEvent* evento) {
    // Leaving the field counts only while the period group is showing, so hiding the options for
    // the preview or closing the window raises no message. The event is passed on in every case,
    // and the date field still handles its own loss of focus.
    if (objeto == dtpDataFinal && evento->type() == QEvent::FocusOut && !m_checando && isVisible() &&
        !Frame8->isHidden()) {
        if (auto m = console::ChecaPeriodo(dtpDataInicial->date(), dtpDataFinal->date())) {
            m_checando = true;
            ui::MsgBox(*m, kTitulo);
            dtpDataFinal->setFocus();
            m_checando = false;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Call this before the confirm that should use the new outputs, since the report receives them
// when it is constructed. Clearing m_saidasDoPrograma stops cmdConfirma_Click from replacing the
// given target. The printer must stay alive as long as this window may print.
void FrmRelAbsenteismo::DefineSaidas(relatorios::AbreDestino abreAlvoRapido,
                                     relatorios::ImpressoraGrafica* impressora) {
    m_abreAlvo = std::move(abreAlvoRapido);
    m_impressora = impressora;
    m_saidasDoPrograma = false;
}

void FrmRelAbsenteismo::cmdConfirma_Click() {
    absenteismo::OpcoesAbsenteismo o;
    o.dataInicial = dtpDataInicial->date();
    o.dataFinal = dtpDataFinal->date();
    o.modeloRelatorio = optRelatorio->isChecked();
    const ui::QuadroSaida::Escolha saida = Frame1->Le();
    o.arquivo = saida.arquivo;
    o.nomeArquivo = saida.nomeArquivo;
    o.matricial = saida.matricial;
    o.paisagem = saida.paisagem;
    o.visualisaAntes = saida.visualisaAntes;
    absenteismo::AmbienteAbsenteismo a;
    a.empresa = gEmpresa;
    a.filtroEstruturas = gFiltroEstruturas;
    a.valoresEstruturas = gFiltroEstruturasValores;
    a.heskul = gEspecial.heskul;
    a.bancoDados = gBancoDados;
    a.agora = Agora();
    // The run calls this to report progress. repaint() paints at once, where update() would wait
    // until the event loop has control again.
    a.legenda = [this](const QString& t) {
        Label34->setText(t);
        Frame17->repaint();
    };
    if (m_saidasDoPrograma)
        m_abreAlvo = AbreImpressaoRapida(gDiretorioImpressaoRapida);  // as the company has it now

    // A graphic run straight to "PDF": the file is named before the run prints into it.
    if (!o.visualisaAntes && !o.matricial && !PreparaPdf())
        return;
    Frame17->move(Frame17->x(), ui::twips(180));
    Label34->setText(U("Aguarde, preparando relatório ..."));
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();
    auto relatorio = std::make_unique<absenteismo::RelatorioAbsenteismo>(m_abreAlvo, m_impressora);
    absenteismo::ResultadoAbsenteismo r;
    {
        ui::Ocupado ocupado;
        r = relatorio->Executa(gConexao, o, a);
    }
    aguarde.esconde();
    ConcluiImpressao(*m_impressoraPrograma, kTitulo);
    // A refused or failed run leaves the options open for another try, the refusal with focus on
    // the file name. No data and a finished run both close the window, the former after its
    // message. Only the preview keeps the report; in the other cases it is destroyed on return.
    switch (r) {
    case absenteismo::ResultadoAbsenteismo::Recusado:
        ui::MsgBox(relatorio->Mensagem(), kTitulo);
        Frame1->txtArquivo->setFocus();
        return;
    case absenteismo::ResultadoAbsenteismo::Falhou:
        ui::MsgBox(relatorio->Mensagem(), kTitulo);
        return;
    case absenteismo::ResultadoAbsenteismo::SemDados:
        ui::MsgBox(relatorio->Mensagem(), kTitulo);
        close();
        return;
    case absenteismo::ResultadoAbsenteismo::Concluido:
        close();
        return;
    case absenteismo::ResultadoAbsenteismo::Previa:
        m_relatorio = std::move(relatorio);
        MostraPrevia();
        return;
    }
}

// The window turned into the preview of the report, until "&Fechar".
void FrmRelAbsenteismo::MostraPrevia() {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame8, Frame2, Frame1, cmdConfirma, cmdCancela, Frame17})
        w->hide();
    QString texto = m_relatorio->Texto();
    // With each CRLF reduced to one character, a single chop removes the whole last line end:
    // "A\r\nB\r\n" becomes "A\nB\n" and then "A\nB", two lines. Just one end is removed, so blank
    // lines at the report's end remain.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);  // the last line's end opens no empty line
    rtbPreview->setPlainText(texto);
    rtbPreview->show();
    FormularioImpressao(false);
    // Must be set before the resize below, because resizeEvent lays out the preview only when it
    // is true. If resizeToScreen returns false, the layout is done directly.
    m_previa = true;
    // The screen less 950 twips wide and 2310 high (its left and top stay), inside the main
    // window's work area.
    if (!ui::resizeToScreen(this, 950, 2310))
        DispoePrevia();
    rtbPreview->setFocus();
}

// The text over the window, the strip of buttons and page-range fields under it.
void FrmRelAbsenteismo::DispoePrevia() {
    const QSize cliente = size();
    // 495 twips are the 375 of a button plus 120 below it. The text starts at 1 and is 121 shorter
    // than this top, so it ends 120 above the buttons. The max calls keep a very small window from
    // giving a negative size.
    const int topoBotoes = cliente.height() - ui::twips(495);
    rtbPreview->setGeometry(ui::twips(1), ui::twips(1), std::max(0, cliente.width() - ui::twips(2)),
                            std::max(0, topoBotoes - ui::twips(121)));
    for (QWidget* w : std::initializer_list<QWidget*>{cmdImprimir, cmdProcurar, cmdGravar, cmdFechar, cmdConfirmar,
                                                      cmdCancelar})
        w->move(w->x(), topoBotoes);
    // The browsing buttons one after the other, however wide their captions made them.
    int b = cmdImprimir->geometry().right() + 1 + ui::twips(105);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdProcurar, cmdGravar, cmdFechar}) {
        w->move(b, topoBotoes);
        // QRect::right() is left plus width minus one, hence the added pixel before the gap.
        b = w->geometry().right() + 1 + ui::twips(105);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lblSelPaginas, lblAte, lblnCopias, lblProcurar, Label13})
        w->move(w->x(), topoBotoes + ui::twips(90));
    // Fields 315 high placed 30 down and labels 255 high placed 90 down both end at 345, so their
    // bottoms line up within the 375 of the buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{txtPagDe, txtPagAte, txtnCopias, txtArqTexto})
        w->move(w->x(), topoBotoes + ui::twips(30));
    // The page-range strip beside the buttons, however wide their captions made them.
    int x = cmdCancelar->geometry().right() + ui::twips(240);
    for (QWidget* w : std::initializer_list<QWidget*>{lblSelPaginas, txtPagDe, lblAte, txtPagAte, lblnCopias, txtnCopias}) {
        w->move(x, w->y());
        x = w->geometry().right() + ui::twips(60);
    }
}

// Safe from recursion, as DispoePrevia moves only child widgets and never resizes the window
// itself.
void FrmRelAbsenteismo::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    if (m_previa)
        DispoePrevia();
}

// Both printers are passed because DefineSaidas can make the one in use differ from the program's
// own.
bool FrmRelAbsenteismo::PreparaPdf() { return PreparaArquivoPdf(m_impressora, *m_impressoraPrograma); }

// Switches the strip between browsing (false) and the page-range form (true). Each opening starts
// afresh: a report of 12 pages offers 1 to 12 and one copy, and a page count of zero leaves the
// last page blank.
void FrmRelAbsenteismo::FormularioImpressao(bool aberto) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblSelPaginas, txtPagDe, lblAte, txtPagAte, lblnCopias,
                                                      txtnCopias, cmdConfirmar, cmdCancelar})
        w->setVisible(aberto);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdImprimir, cmdProcurar, cmdGravar, cmdFechar})
        w->setVisible(!aberto);
    if (!aberto)
        return;
    txtPagDe->setText(QStringLiteral("1"));
    const int paginas = m_relatorio ? m_relatorio->PaginasImpressas() : 0;
    txtPagAte->setText(paginas > 0 ? QString::number(paginas) : QString());
    txtnCopias->setText(QStringLiteral("1"));
    // Selected text is replaced by the first key typed, so the defaults need no deleting.
    for (QLineEdit* e : {txtPagDe, txtPagAte, txtnCopias})
        e->selectAll();
    txtPagDe->setFocus();
}

// The range and copies go to the report as typed; it does the checking and returns any message in
// erro. A false result with an empty erro is passed over silently. The printer kind still comes
// from Frame1, which is hidden but keeps its state.
void FrmRelAbsenteismo::ImprimePaginas() {
    // "PDF" as the printer: the pages go into a file named now; cancelled, the form stays.
    if (!Frame1->chkMatricial->isChecked() && !PreparaPdf())
        return;
    QString erro;
    {
        ui::Ocupado ocupado;
        if (m_relatorio &&
            !m_relatorio->ImprimePaginas(txtPagDe->text(), txtPagAte->text(), txtnCopias->text(),
                                         Frame1->chkMatricial->isChecked(), &erro) &&
            !erro.isEmpty())
            ui::MsgBox(erro, kTitulo);
        ConcluiImpressao(*m_impressoraPrograma, kTitulo);
    }
    // textCursor() returns a copy, so the change takes effect only through setTextCursor, which
    // brings the preview back to its start. The form then closes whether or not the printing
    // succeeded.
    QTextCursor c = rtbPreview->textCursor();
    c.clearSelection();
    c.setPosition(0);
    rtbPreview->setTextCursor(c);
    FormularioImpressao(false);
}
