/*
 * Serves as one window for both the clock file import (modes 1, 3 and 5) and the calculation
 * (modes 2 and 4). The constructor builds the controls and then hides, moves or renames them for
 * the mode; the first activation fills the lists, the dates and the company's settings in m_ctx.
 * Confirming copies the controls into m_ctx.opcoes and an EntradaImportacao, then hands both to
 * the run function given at construction, which reports back through callbacks. mBotoes holds the
 * toolbar state to reapply, and m_executando refuses closing, a second confirm and the focus
 * checks while a run lasts.
 */
#include "FrmImportarArquivoRelogio.h"
#include "platform/text/Datas.h"
#include "RelogiosMemorizados.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/Numeros.h"
#include "core/Relogio.h"
#include "import/LayOutRelogio.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Ocupado.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include "shell/ExecucaoJanela.h"
#include "shell/MDIPrincipalPonto.h"
#include <QCheckBox>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using importacao::ContextoImportacao;
using importacao::EntradaImportacao;
using importacao::LayOutRelogio;

using importacao::ResultadoExecucao;

namespace {

const QString kNome = QStringLiteral("FrmImportarArquivoRelogio");
const QString kTitulo = QStringLiteral("Tavrino");
const QString kPronta = QStringLiteral("NNNNNNNNNNNNNSSNNN");  // confirm and cancel only
// One N for each of the eighteen positions in kPronta, so nothing is enabled.
const QString kNenhum = QString(18, QLatin1Char('N'));
const QString kTodosEmpregados = QStringLiteral("Todos os Empregados...");
const QString kTodasEstruturas = QStringLiteral("Todas as Estruturas Organizacionais...");
const QString kNenhumLayOut = QStringLiteral("Nenhum Lay-Out de Relógio de Ponto Cadastrado!");
const QString kLayOutNaoCadastrado = QStringLiteral("Lay-Out de Relógio de Ponto não Cadastrado!");

// The client area: the window's 5745 by 6000 twips (5400 in the calculation modes) without
// its caption bar and borders.
constexpr int kLargura = 5625;
constexpr int kAlturaImportacao = 6000 - 405;
constexpr int kAlturaCalculo = 5400 - 405;
constexpr int kLarguraFrame = 5385;
// The employee preparation, the calculation and the excuses each read the lists' leading
// characters back; these are their widths.
constexpr int kDigitosLayOut = 4;
// Must agree with the six-place format that CarregaEmpregadosEmpresa gives the code in front of
// the hyphen, since Opcoes cuts the list text at this width.
constexpr int kDigitosEmpregado = 6;

// The waiting frames show over the input frames.
const QStringList kFramesEntrada = {QStringLiteral("Frame1"), QStringLiteral("Frame2"),
                                    QStringLiteral("Frame8"), QStringLiteral("Frame7"),
                                    QStringLiteral("Frame4"), QStringLiteral("Frame5")};

void Coloca(QWidget* w, int left, int top) { w->move(ui::twips(left), ui::twips(top)); }

QString CaminhoRelogiosMemorizados() {
    return QDir(gPastaTrabalho).filePath(QStringLiteral("Relogios.MEM"));
}

// The report as one text, one line end per line: the calculation's lines come with their
// own CR LF, the import's without.
QString TextoRelatorio(const QStringList& linhas) {
    QStringList semFim;
    semFim.reserve(linhas.size());
    for (const QString& l : linhas) {
        QStringView v(l);
        // Takes off any number of trailing CR and LF in either order. A line that was only CR LF
        // becomes empty but still counts as a line of the report.
        while (v.endsWith(QLatin1Char('\n')) || v.endsWith(QLatin1Char('\r')))
            v.chop(1);
        semFim << v.toString();
    }
    return semFim.join(QLatin1Char('\n'));
}

// A caption as much as its panel can show (its width in the narrowest character): a punch
// line of megabytes would otherwise be laid out whole at every repaint.
void MostraLegenda(QLabel* painel, const QString& texto) {
    // The lower bound of 1 keeps the division below valid if the font reports no width for the
    // dot.
    const int estreito = std::max(1, painel->fontMetrics().horizontalAdvance(QLatin1Char('.')));
    // A panel 300 pixels wide with a 3 pixel dot takes 300 / 3 + 1 = 101 characters; the extra one
    // covers the remainder of the division.
    const qsizetype maximo = painel->width() / estreito + 1;
    painel->setText(texto.size() > maximo ? texto.left(maximo) : texto);
}

}  // namespace

// The mode is copied from gModo once, so a later change of the global does not alter a window
// already open.
FrmImportarArquivoRelogio::FrmImportarArquivoRelogio(ExecutaImportacao execucao)
    : m_execucao(std::move(execucao)), m_modo(gModo) {
    setObjectName(kNome);
    // The controls must exist before DispoePorModo, which hides, moves and queries them without
    // checking for null.
    MontaControles();
    DispoePorModo();
    AjustaAoTexto(this);
    mBotoes = kPronta;
    SetBarraFer(mBotoes);
}

FrmImportarArquivoRelogio::~FrmImportarArquivoRelogio() = default;

// A mode outside 1 to 5 answers false here and in ModoCalculo. It would then get the import
// arrangement, but neither the layout load nor the lost-focus checks.
bool FrmImportarArquivoRelogio::ModoImportacao() const {
    return m_modo == QLatin1String("1") || m_modo == QLatin1String("3") ||
           m_modo == QLatin1String("5");
}

bool FrmImportarArquivoRelogio::ModoCalculo() const {
    return m_modo == QLatin1String("2") || m_modo == QLatin1String("4");
}

int FrmImportarArquivoRelogio::AlturaCliente() const {
    return ModoCalculo() ? kAlturaCalculo : kAlturaImportacao;
}

// Every control at its place in the import modes, in the order the operator tabs through.
void FrmImportarArquivoRelogio::MontaControles() {
    // Rectangles are left, top, width and height in twips, relative to the parent. The object
    // names are used later: Pronta finds the control to focus by name, DispoePorModo finds Label7
    // and Label8, and kFramesEntrada lists the frames that the waiting panels may cover. Renaming
    // a control means following those uses.
    Frame1 = ui::groupBox(this, QStringLiteral("Frame1"),
                          QStringLiteral("Lay-Out do Arquivo de Relógio de Ponto"),
                          {120, 180, kLarguraFrame, 795});
    lstLayOutRelogio = ui::editableList(Frame1, QStringLiteral("lstLayOutRelogio"), {120, 300, 5145, 315});

    Frame2 = ui::groupBox(this, QStringLiteral("Frame2"),
                          QStringLiteral("Arquivo de Origem (a importar)"),
                          {120, 1080, kLarguraFrame, 1215});
    txtArquivo = ui::lineEdit(Frame2, QStringLiteral("txtArquivo"), {120, 300, 3945, 315});
    cmdProcurar = ui::button(Frame2, QStringLiteral("cmdProcurar"), QStringLiteral("Procurar"),
                             {4140, 270, 1125, 375});
    ui::label(Frame2, QStringLiteral("Label2"),
              QStringLiteral("Se for disquete, informe a quantidade de discos:"),
              {120, 780, 3900, 255});
    txtQuantDiscos = ui::maskedEdit(Frame2, QStringLiteral("txtQuantDiscos"), QStringLiteral("99"),
                                    {4140, 735, 420, 315});

    Frame8 = ui::groupBox(this, QStringLiteral("Frame8"), QStringLiteral("Seleção de Período"),
                          {120, 2400, kLarguraFrame, 795});
    ui::label(Frame8, QStringLiteral("Label3"), QStringLiteral("De:"), {120, 345, 420, 255});
    dtpDataInicial = ui::datePicker(Frame8, QStringLiteral("dtpDataInicial"), {600, 300, 1455, 315});
    ui::label(Frame8, QStringLiteral("Label4"), QStringLiteral("Até:"), {2400, 345, 420, 255});
    dtpDataFinal = ui::datePicker(Frame8, QStringLiteral("dtpDataFinal"), {2880, 300, 1455, 315});

    Frame7 = ui::groupBox(this, QStringLiteral("Frame7"),
                          QStringLiteral("Seleção de Filtros para Importação"),
                          {120, 3300, kLarguraFrame, 1995});
    ui::label(Frame7, QStringLiteral("Label5"), QStringLiteral("Empregado:"), {120, 345, 1200, 255});
    lstCodigoEmpregado = ui::editableList(Frame7, QStringLiteral("lstCodigoEmpregado"), {1380, 300, 3885, 315});
    ui::label(Frame7, QStringLiteral("Label6"), QStringLiteral("Estrutura Org.:"), {120, 735, 1200, 255});
    lstEstruturaOrganizacional =
        ui::editableList(Frame7, QStringLiteral("lstEstruturaOrganizacional"), {1380, 690, 3885, 315});
    ui::label(Frame7, QStringLiteral("Label7"), QStringLiteral("Relógios:"), {120, 1125, 1200, 255});
    // Boxes 375 wide at steps of 390 leave 15 twips between them. The tenth starts at 1380 + 9 *
    // 390 = 4890 and ends at 5265, the same right edge as the two lists above.
    for (int i = 0; i < 10; ++i)
        txtRelogios[i] = ui::lineEdit(Frame7, QStringLiteral("txtRelogios(%1)").arg(i),
                                      {1380 + i * 390, 1080, 375, 315});
    ui::label(Frame7, QStringLiteral("Label8"), QStringLiteral("Função:"), {120, 1515, 1200, 255});
    txtFuncao = ui::lineEdit(Frame7, QStringLiteral("txtFuncao"), {1380, 1470, 735, 315});
    chkImportaSemHorario = ui::checkBox(Frame7, QStringLiteral("chkImportaSemHorario"),
                                        QStringLiteral("Importa Empregados sem Horário"),
                                        {2400, 1500, 2865, 255});

    // Frame4 and Frame5 are placed for the calculation modes, where Frame7 moves up and ends at
    // 1080 + 1515 = 2595. At the import positions they would overlap Frame7, which is why
    // DispoePorModo hides them there.
    Frame4 = ui::groupBox(this, QStringLiteral("Frame4"),
                          QStringLiteral("Tolerância de Atrasos por Período"),
                          {120, 2700, kLarguraFrame, 795});
    chkFechamento = ui::checkBox(Frame4, QStringLiteral("chkFechamento"),
                                 QStringLiteral("Fechamento de Período:"), {120, 345, 2100, 255});
    dtpDataInicialFechamento =
        ui::datePicker(Frame4, QStringLiteral("dtpDataInicialFechamento"), {2280, 300, 1380, 315});
    ui::label(Frame4, QStringLiteral("Label9"), QStringLiteral("a"), {3720, 345, 150, 255});
    dtpDataFinalFechamento =
        ui::datePicker(Frame4, QStringLiteral("dtpDataFinalFechamento"), {3915, 300, 1380, 315});

    Frame5 = ui::groupBox(this, QStringLiteral("Frame5"), QStringLiteral("Ocorrências a Calcular"),
                          {120, 3660, kLarguraFrame, 1035});
    // Each entry holds the address of the member to fill, so the loop below creates the box and
    // stores it in one step.
    const struct {
        QCheckBox** caixa;
        const char* nome;
        const char* legenda;
    } grupos[] = {{&chkCalculaHT, "chkCalculaHT", "Horas Trabalhadas"},
                  {&chkCalculaHE, "chkCalculaHE", "Horas Extras"},
                  {&chkCalculaAN, "chkCalculaAN", "Adicional Noturno"},
                  {&chkCalculaFA, "chkCalculaFA", "Faltas"},
                  {&chkCalculaAT, "chkCalculaAT", "Atrasos"},
                  {&chkCalculaDS, "chkCalculaDS", "DSR"}};
    // Three boxes a row: index 4 (chkCalculaAT) has column 1 and row 1, so it lands at 120 + 1740
    // = 1860 across and 300 + 360 = 660 down.
    for (int i = 0; i < 6; ++i)
        *grupos[i].caixa = ui::checkBox(Frame5, QString::fromLatin1(grupos[i].nome),
                                        QString::fromUtf8(grupos[i].legenda),
                                        {120 + (i % 3) * 1740, 300 + (i / 3) * 360, 1680, 255});

    // Shown over the input frames while the lists load or the calculation runs.
    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."),
                           {480, 960, 4665, 840});
    Label34 = ui::label(Frame17, QStringLiteral("Label34"), QString(), {120, 360, 4425, 255});
    Label34->setAlignment(Qt::AlignCenter);
    ui::declareStackedOver(Frame17, kFramesEntrada);
    // Shown over them while an import reads and places the punches.
    Frame3 = ui::boxFrame(this, QStringLiteral("Frame3"), {480, 1800, 4665, 1215});
    Animation1 = new QProgressBar(Frame3);
    Animation1->setObjectName(QStringLiteral("Animation1"));
    Animation1->setGeometry(ui::twipsRect(120, 180, 4425, 375));
    Animation1->setTextVisible(false);
    // A range of 0 to 1 is the resting state. Ocupada switches to 0 to 0, which QProgressBar draws
    // as a moving busy bar, and FimOcupada switches back.
    Animation1->setRange(0, 1);
    Label11 = ui::label(Frame3, QStringLiteral("Label(11)"), QString(), {120, 720, 4425, 255});
    Label11->setAlignment(Qt::AlignCenter);
    ui::declareStackedOver(Frame3, kFramesEntrada);

    // This position and the button's are provisional; DispoePorModo sets both from the client
    // height.
    txtResultado = ui::textBox(this, QStringLiteral("txtResultado"), {120, 180, kLarguraFrame, 4000});
    txtResultado->setReadOnly(true);
    cmdFecharResultado =
        ui::button(this, QStringLiteral("cmdFecharResultado"),
                   QStringLiteral("Fechar Relatório de Inconsistências da Importação"),
                   {120, 4300, kLarguraFrame, 375});

    Frame17->hide();
    Frame3->hide();
    txtResultado->hide();
    cmdFecharResultado->hide();

    // Only these two controls are filtered, so eventFilter has just the layout list and the file
    // box to tell apart.
    lstLayOutRelogio->installEventFilter(this);
    txtArquivo->installEventFilter(this);
    // QComboBox emits activated for the operator's choice, not for setCurrentIndex, so
    // CarregaLayOuts has to apply its first layout itself. The index fits m_layOuts because list
    // and vector are filled in the same loop; an item beyond them is ignored.
    connect(lstLayOutRelogio, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0 && i < int(m_layOuts.size()))
            AplicaLayOut(m_layOuts[std::size_t(i)]);
    });
    connect(cmdProcurar, &QPushButton::clicked, this, [this] { cmdProcurar_Click(); });
    connect(chkFechamento, &QCheckBox::toggled, this, [this](bool marcado) {
        dtpDataInicialFechamento->setEnabled(marcado);
        dtpDataFinalFechamento->setEnabled(marcado);
    });
    connect(cmdFecharResultado, &QPushButton::clicked, this, [this] { Termina(); });
}

// The load's layout of the mode: captions, what shows, and where.
void FrmImportarArquivoRelogio::DispoePorModo() {
    setWindowTitle(QStringLiteral("Importar Arquivo do Relógio de Ponto"));
    const int altura = AlturaCliente();
    // The report and its button fill the client area, whatever its height.
    txtResultado->setGeometry(ui::twipsRect(120, 180, kLarguraFrame, altura - 180 - 375 - 240));
    // In the import modes the client height is 5595: the text box ends at 180 + 4800 = 4980 and
    // the button runs from 5100 to 5475, which leaves 120 twips above and below it.
    cmdFecharResultado->setGeometry(ui::twipsRect(120, altura - 375 - 120, kLarguraFrame, 375));

    if (ModoCalculo()) {
        Frame1->hide();
        Frame2->hide();
        // These two labels have no member of their own, so they are found by object name and must
        // keep it.
        for (const char* nome : {"Label7", "Label8"})
            Frame7->findChild<QLabel*>(QLatin1String(nome))->hide();
        txtFuncao->hide();
        for (QLineEdit* caixa : txtRelogios)
            caixa->hide();
        // One check box serves three meanings: employees without a schedule in modes 1 and 5,
        // clearing the excuses in the calculation modes, and repeated punches in mode 3. Opcoes
        // passes it on as importaSemHorario in each case, so the run has to read it together with
        // the mode.
        chkImportaSemHorario->setText(QStringLiteral("Limpa Justificativas (Abonos)"));
        chkImportaSemHorario->setGeometry(ui::twipsRect(120, 1140, 4000, 255));
        Frame7->setTitle(QStringLiteral("Seleção de Filtro para Cálculo"));
        // Shortened to end under the check box, now that the clock and function rows are hidden,
        // and moved up below Frame8, which takes the top place.
        Frame7->setGeometry(ui::twipsRect(120, 1080, kLarguraFrame, 1515));
        Coloca(Frame8, 120, 180);
        setWindowTitle(m_modo == QLatin1String("2") ? QStringLiteral("Calcular Apontamento")
                                                    : QStringLiteral("Calcular Apontamento (ORIGINAL)"));
        for (QCheckBox* c : {chkCalculaHT, chkCalculaHE, chkCalculaAN, chkCalculaFA, chkCalculaAT,
                             chkCalculaDS})
            c->setChecked(true);
        chkFechamento->setChecked(false);
        dtpDataInicial->setFocus();  // the first control shown
        // The dates are disabled here because setChecked(false) emits toggled only when the state
        // changes; a box already off would leave them enabled.
        dtpDataInicialFechamento->setEnabled(false);
        dtpDataFinalFechamento->setEnabled(false);
        // A closing period matters only to a rule with a lateness tolerance per period.
        db::Recordset regras(gConexao);
        regras.open(QStringLiteral("Select ToleranciaAtrasoPeriodo from dnvRegrasApontamento "
                                   "where ToleranciaAtrasoPeriodo > 0"));
        // Both true at once means that the query gave no row. The box then stays off and disabled,
        // so Opcoes reports no closing period.
        if (regras.bof() && regras.eof())
            chkFechamento->setEnabled(false);
        regras.close();
    } else {
        // The controls inside stay alive although hidden, and Opcoes still reads them. The six
        // calculation boxes are switched on only in the branch above.
        Frame4->hide();
        Frame5->hide();
    }
    if (m_modo == QLatin1String("5"))
        setWindowTitle(QStringLiteral("Importar Arquivo Relógio ORIGINAL"));
    // Adds to the title set at the top, so mode 3 reads as the plain import title followed by the
    // suffix.
    if (m_modo == QLatin1String("3")) {
        setWindowTitle(windowTitle() + QStringLiteral(" (Acessos)"));
        chkImportaSemHorario->setText(QStringLiteral("Considera marcações repetidas"));
    }
    setFixedSize(ui::twipsSize(kLargura, altura));
}

void FrmImportarArquivoRelogio::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show inside an MDI subwindow moves it to the corner; afterwards the window
    // stays where the operator put it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !m_colocada) {
        sub->move(0, 0);
        m_colocada = true;
    }
}

void FrmImportarArquivoRelogio::closeEvent(QCloseEvent* e) {
    if (m_executando) {
        e->ignore();  // a run holds the window until it ends
        return;
    }
    // Closing from the window frame does not pass through Termina, so the toolbar is cleared here
    // as well.
    mBotoes = kNenhum;
    SetBarraFer(mBotoes);
    QWidget::closeEvent(e);
}

void FrmImportarArquivoRelogio::Ativacao() {
    // Reapplies this window's own flags. During a run they are the ones the run last set, because
    // aoTravar keeps them in mBotoes.
    SetBarraFer(mBotoes);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        sub && (sub->isMinimized() || sub->isMaximized()))
        sub->showNormal();
    // Does its work on the first activation only and returns at once on later ones, so the
    // operator's entries survive a switch between windows.
    CarregaFormulario();
    AtribuiCodigosAuditoria(kNome, m_modo);
}

// Cancelling and finishing both close the window; an action with another name is ignored.
void FrmImportarArquivoRelogio::BarraFer(const QString& acao) {
    if (acao == QLatin1String("confirmar"))
        ConfirmaProcessamento();
    else if (acao == QLatin1String("cancelar"))
        Cancela();
    else if (acao == QLatin1String("terminar"))
        Termina();
}

void FrmImportarArquivoRelogio::Cancela() { Termina(); }

void FrmImportarArquivoRelogio::Termina() {
    mBotoes = kNenhum;
    SetBarraFer(mBotoes);
    // Goes through closeEvent, which refuses while m_executando is set. A caller that ends a run
    // must clear that flag first.
    close();
}

// ---- First load -----------------------------------------------------------------------------

void FrmImportarArquivoRelogio::CarregaFormulario() {
    // The first load puts at least the all-employees item in this list, so a list with items means
    // that the load has been done.
    if (lstCodigoEmpregado->count() > 0)
        return;
    m_ctx.mTodasEmpresas = false;
    // Only mode 1 asks, and only in the kolva variant. A yes disables the employee and structure
    // lists, and Opcoes then leaves both filters at their defaults.
    if (m_modo == QLatin1String("1") && gEspecial.kolva &&
        ui::Pergunta(QStringLiteral("Importa todas as empresas ?"), kTitulo)) {
        m_ctx.mTodasEmpresas = true;
        lstCodigoEmpregado->setEnabled(false);
        lstEstruturaOrganizacional->setEnabled(false);
    }
    // Forgets the last repaint, so that the first caption is painted at once instead of being held
    // back by the 250 ms limit in Repinta.
    m_repintura.invalidate();
    ui::PainelAguarde aguarde(Frame17);
    Aguarde(QString());

    for (QLineEdit* caixa : txtRelogios)
        caixa->clear();
    // Comes after the clearing above: boxes beyond the number of clocks in the file stay empty.
    if (gEspecial.tembris)
        LeRelogiosMemorizados();

    if (ModoImportacao()) {
        Aguarde(QStringLiteral("Carregando tabela de Lay-Out de Relógios..."));
        CarregaLayOuts();
    }

    Aguarde(QStringLiteral("Carregando tabela de Empregados..."));
    lstCodigoEmpregado->clear();
    lstCodigoEmpregado->addItem(kTodosEmpregados);
    if (!m_ctx.mTodasEmpresas)
        CarregaEmpregadosEmpresa();
    // A count above 1 means at least one employee besides the all-employees item. Without any, the
    // list shows a blank text, which Opcoes takes as no employee filter.
    if (m_ctx.mTodasEmpresas || lstCodigoEmpregado->count() > 1) {
        lstCodigoEmpregado->setCurrentIndex(0);
    } else {
        lstCodigoEmpregado->setCurrentIndex(-1);
        lstCodigoEmpregado->setEditText(QString());
    }

    Aguarde(QStringLiteral("Carregando tabela de Estrutura Organizacional"));
    // Reset before the sum over the levels below. It stays 0 when the company is not found or has
    // no named level, and CarregaEstruturas then stops with a message.
    m_ctx.mTamanhoEstrutura = 0;
    // Today is the fallback: the company's start and end dates replace it below, each on its own
    // and only when it is a valid date.
    const QDate hoje = Agora().date();
    for (QDateEdit* d : {dtpDataInicial, dtpDataFinal, dtpDataInicialFechamento, dtpDataFinalFechamento})
        d->setDate(hoje);

    // The company row: the current company, or under the all-companies import the lowest code,
    // which stands for every company.
    const QString colunas = QStringLiteral(
        "Select Codigo, EOTam1, EOTam2, EOTam3, EOTam4, EOTam5, EOTam6, EODescricao1, "
        "EODescricao2, EODescricao3, EODescricao4, EODescricao5, EODescricao6, "
        "ApontamentoInicio, ApontamentoFim, HorarioApontamento, RegraApontamento from dnvEmpresas");
    db::Recordset empresa(gConexao);
    if (m_ctx.mTodasEmpresas)
        empresa.open(colunas + QStringLiteral(" order by Codigo"));
    else
        empresa.open(colunas + QStringLiteral(" Where Codigo = ?"), {int(gEmpresa)});
    if (empresa.eof()) {
        ui::MsgBox(QStringLiteral("Empresa atual não cadastrada no Dunavel!"), kTitulo);
        m_ctx.mRegraEmpresa = 0;
        m_ctx.mHorarioEmpresa = 0;
    } else {
        m_ctx.mRegraEmpresa = empresa.integer(QStringLiteral("RegraApontamento"));
        m_ctx.mHorarioEmpresa = empresa.integer(QStringLiteral("HorarioApontamento"));
        // The width of each level is kept, but only named levels add to the total: widths 2, 3 and
        // 4 with the third unnamed give mTamanhoEstrutura 5.
        for (int k = 0; k < 6; ++k) {
            m_ctx.mTamanhoNivel[std::size_t(k)] = empresa.integer(QStringLiteral("EOTam%1").arg(k + 1));
            // A level without a name does not count, whatever its width.
            if (!text::isBlank(empresa.text(QStringLiteral("EODescricao%1").arg(k + 1))))
                m_ctx.mTamanhoEstrutura += m_ctx.mTamanhoNivel[std::size_t(k)];
        }
        const auto data = [&](const char* coluna) {
            return text::dateFromYmd(empresa.text(QLatin1String(coluna)));
        };
        if (const QDate inicio = data("ApontamentoInicio"); inicio.isValid()) {
            dtpDataInicial->setDate(inicio);
            dtpDataInicialFechamento->setDate(inicio);
        }
        if (const QDate fim = data("ApontamentoFim"); fim.isValid()) {
            dtpDataFinal->setDate(fim);
            dtpDataFinalFechamento->setDate(fim);
        }
    }
    empresa.close();
    // Has to follow the company row, since it needs mTamanhoEstrutura both to go on and to pad the
    // codes.
    CarregaEstruturas(m_ctx.mTodasEmpresas);

    txtFuncao->clear();
    txtQuantDiscos->clear();
    // On by default for the imports and off for the calculation, where the same box clears the
    // excuses and so must be a deliberate choice.
    chkImportaSemHorario->setChecked(!ModoCalculo());
}

// The first ten layouts: the list, their default files, and the first one chosen.
void FrmImportarArquivoRelogio::CarregaLayOuts() {
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("Select * from dnvLayOutRelogio Order by Codigo"));
    lstLayOutRelogio->clear();
    m_layOuts.clear();
    mArquivoLayOut.clear();
    // List, mArquivoLayOut and m_layOuts grow together, so one index means the same layout in all
    // three. Layouts after the tenth are not offered.
    for (; !rs.eof() && m_layOuts.size() < 10; rs.moveNext()) {
        LayOutRelogio l = LayOutRelogio::DoRegistro(rs);
        lstLayOutRelogio->addItem(FormataNumero(l.Codigo, QStringLiteral("####")) +
                                  QLatin1Char('-') + l.Descricao);
        mArquivoLayOut << l.Arquivo;
        // Moved last, because the lines above still read the description and the file from it.
        m_layOuts.push_back(std::move(l));
    }
    rs.close();
    if (!m_layOuts.empty()) {
        lstLayOutRelogio->setCurrentIndex(0);
        AplicaLayOut(m_layOuts.front());
    }
}

// The company's employees that are neither dismissed nor exempt from time keeping, by name.
void FrmImportarArquivoRelogio::CarregaEmpregadosEmpresa() {
    db::Recordset rs(gConexao);
    // The closing parenthesis after gSqlSemRescisao matches one that the constant must leave open.
    // The null test is needed because in SQL a null compared with <> 'S' is not true, and
    // employees with no value there would drop out.
    rs.open(QStringLiteral("Select CodigoEmpregado, Nome from dnvEmpregados Where CodigoEmpresa = ? "
                           "And ") +
                gSqlSemRescisao +
                QStringLiteral(") And (DispensaPonto is null Or DispensaPonto <> 'S') Order by Nome"),
            {int(gEmpresa)});
    for (; !rs.eof(); rs.moveNext())
        lstCodigoEmpregado->addItem(
            FormataNumero(rs.integer(QStringLiteral("CodigoEmpregado")), QStringLiteral("######")) +
            QLatin1Char('-') + rs.text(QStringLiteral("Nome")));
    rs.close();
}

void FrmImportarArquivoRelogio::CarregaEstruturas(bool todasEmpresas) {
    if (m_ctx.mTamanhoEstrutura == 0) {
        ui::MsgBox(QStringLiteral("Não foi encontrado a definição da Estrutura Organizacional na "
                                  "tabela de Empresas !"),
                   kTitulo);
        // The structure list is left without items here. Its blank text makes Opcoes set no
        // structure filter.
        return;
    }
    db::Recordset rs(gConexao);
    if (todasEmpresas)
        rs.open(QStringLiteral("Select * from dnvEstruturaOrganizacional Order by CodigoEmpresa, "
                               "CodigoEstrutura"));
    else
        rs.open(QStringLiteral("Select * from dnvEstruturaOrganizacional Where CodigoEmpresa = ? "
                               "Order by CodigoEstrutura"),
                {int(gEmpresa)});
    lstEstruturaOrganizacional->clear();
    lstEstruturaOrganizacional->addItem(kTodasEstruturas);
    // Under the all-companies import no node is listed, only the item for all structures; the list
    // is disabled then.
    for (; !todasEmpresas && !rs.eof(); rs.moveNext()) {
        // A shorter code is padded so that the name lines up with the full-length codes'.
        const QString codigo = text::trimRight(rs.text(QStringLiteral("CodigoEstrutura")));
        // With a full width of 8, a code of 5 characters lacks 3 and gets 2 * 3 + 1 = 7 blanks
        // before the hyphen; a full code gets none. There are always more blanks than missing
        // characters, so the cut at 8 in Opcoes takes the code and blanks but never the hyphen.
        const int falta = m_ctx.mTamanhoEstrutura - int(codigo.size());
        lstEstruturaOrganizacional->addItem(
            codigo + (falta > 0 ? QString(2 * falta + 1, QLatin1Char(' ')) : QString()) +
            QLatin1Char('-') + rs.text(QStringLiteral("Nome")));
    }
    rs.close();
    lstEstruturaOrganizacional->setCurrentIndex(0);
}

void FrmImportarArquivoRelogio::LeRelogiosMemorizados() {
    const QStringList relogios = LeArquivoRelogios(CaminhoRelogiosMemorizados());
    // Bounded by the ten boxes as well as by the file, so a longer file is cut and a shorter one
    // leaves the remaining boxes alone.
    for (int i = 0; i < 10 && i < relogios.size(); ++i)
        txtRelogios[std::size_t(i)]->setText(relogios[i]);
}

// ---- Layout choice --------------------------------------------------------------------------

const LayOutRelogio* FrmImportarArquivoRelogio::LayOutDaLista() const {
    // Reads the text rather than the index, because the list is editable and a code may be typed.
    // Gives null for no positive number or a code not loaded; the pointer leads into m_layOuts and
    // holds until that is loaded again.
    const int codigo =
        InteiroInicial(lstLayOutRelogio->currentText().left(kDigitosLayOut), Brancos::Iniciais);
    if (codigo <= 0)
        return nullptr;
    for (const LayOutRelogio& l : m_layOuts)
        if (l.Codigo == codigo)
            return &l;
    return nullptr;
}

void FrmImportarArquivoRelogio::AplicaLayOut(const LayOutRelogio& l) {
    // A layout without a default file leaves the box as it is, so a name already entered is kept.
    if (!text::isBlank(l.Arquivo))
        txtArquivo->setText(l.Arquivo);
    m_ctx.mIdEmpregado = importacao::IdEmpregadoDoLayOut(l, gIdEmpregadoPadrao);
    // Remembered so that ConfirmaProcessamento can tell a newly typed layout from the one already
    // in force.
    m_layOutAplicado = l.Codigo;
}

void FrmImportarArquivoRelogio::lstLayOutRelogio_LostFocus() {
    if (m_layOuts.empty()) {
        ui::MsgBox(kNenhumLayOut, kTitulo);
        // Taking the focus back causes further focus events; m_emVerificacao, set by eventFilter
        // around this call, keeps them from starting another check.
        lstLayOutRelogio->setFocus();
        return;
    }
    const LayOutRelogio* l = LayOutDaLista();
    if (!l) {
        ui::MsgBox(kLayOutNaoCadastrado, kTitulo);
        lstLayOutRelogio->setFocus();
        return;
    }
    AplicaLayOut(*l);
}

// ---- File box -------------------------------------------------------------------------------

void FrmImportarArquivoRelogio::txtArquivo_LostFocus() {
    const QString nome = txtArquivo->text();
    // An empty box may be left without a message.
    if (text::isBlank(nome))
        return;
    const QFileInfo arquivo(nome);
    // A folder or a hidden file is reported as not found, just like a missing one.
    if (!arquivo.isFile() || arquivo.isHidden()) {
        ui::MsgBox(QStringLiteral("Arquivo não encontrado!"), kTitulo);
        txtArquivo->setFocus();
    }
}

void FrmImportarArquivoRelogio::cmdProcurar_Click() {
    const QString nome = ui::Dialogs::current().openFileName(QString(), QString(), QString());
    if (!nome.isEmpty())  // cancelled: the box keeps what it held
        txtArquivo->setText(nome);
}

// Watches the focus leaving the two boxes and runs their checks. The event is never consumed: it
// goes on to the base class in every case, so the controls behave as usual.
bool FrmImportarArquivoRelogio::eventFilter(QObject* o, QEvent* e) {
    // The layout list and the file box are hidden in the calculation modes: nothing to check.
    if (e->type() == QEvent::FocusOut && !m_emVerificacao && !m_executando && ModoImportacao()) {
        // Not when a message box, a list's popup or another window takes the focus.
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // The checks open message boxes and move the focus, which brings new focus-out events
            // while this one is still being handled. Without the flag the checks would nest.
            m_emVerificacao = true;
            if (o == lstLayOutRelogio)
                lstLayOutRelogio_LostFocus();
            else if (o == txtArquivo)
                txtArquivo_LostFocus();
            m_emVerificacao = false;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- Confirm --------------------------------------------------------------------------------

OpcoesExecucao FrmImportarArquivoRelogio::Opcoes() const {
    OpcoesExecucao o;
    o.modo = m_modo;
    o.empresa = gEmpresa;
    o.dataInicial = dtpDataInicial->date();
    o.dataFinal = dtpDataFinal->date();
    // Under the all-companies import both filters keep their defaults, whatever the disabled lists
    // show.
    if (!m_ctx.mTodasEmpresas) {
        const QString empregado = lstCodigoEmpregado->currentText();
        if (!text::isBlank(empregado) && empregado != kTodosEmpregados)
            o.empregado = InteiroInicial(empregado.left(kDigitosEmpregado), Brancos::Iniciais);
        const QString estrutura = lstEstruturaOrganizacional->currentText();
        // The cut takes the code with any padding blanks, and the trim leaves the bare code.
        if (!text::isBlank(estrutura) && estrutura != kTodasEstruturas)
            o.estrutura = text::trimBlanks(estrutura.left(m_ctx.mTamanhoEstrutura));
    }
    o.importaSemHorario = chkImportaSemHorario->isChecked();
    o.fechamento = chkFechamento->isChecked();
    o.dataInicialFechamento = dtpDataInicialFechamento->date();
    o.dataFinalFechamento = dtpDataFinalFechamento->date();
    o.calculaHT = chkCalculaHT->isChecked();
    o.calculaHE = chkCalculaHE->isChecked();
    o.calculaAN = chkCalculaAN->isChecked();
    o.calculaFA = chkCalculaFA->isChecked();
    o.calculaAT = chkCalculaAT->isChecked();
    o.calculaDS = chkCalculaDS->isChecked();
    return o;
}

EntradaImportacao FrmImportarArquivoRelogio::Entrada() {
    EntradaImportacao e;
    // A negative number read from the text is passed on as 0, the same as no layout.
    e.codigoLayOut = std::max(
        0, InteiroInicial(lstLayOutRelogio->currentText().left(kDigitosLayOut), Brancos::Iniciais));
    e.arquivo = txtArquivo->text();
    e.quantidadeDiscos = InteiroInicial(txtQuantDiscos->text(), Brancos::EmQualquerLugar);
    // A missing or zero disk count becomes 1, and the box is made to show it. This write is why
    // the method, unlike Opcoes, is not const. The calculation modes keep the number as read.
    if (e.quantidadeDiscos <= 0 && ModoImportacao()) {
        e.quantidadeDiscos = 1;
        txtQuantDiscos->setText(QStringLiteral("01"));
    }
    // All ten boxes go in, blank ones too, so a position in the list is the box's index.
    for (const QLineEdit* caixa : txtRelogios)
        e.relogios << caixa->text();
    e.funcao = txtFuncao->text();
    e.arquivoLayOut = mArquivoLayOut;
    return e;
}

void FrmImportarArquivoRelogio::ConfirmaProcessamento() {
    // A second confirm during a run is ignored, as is any confirm in a window built without a run
    // function.
    if (m_executando || !m_execucao)
        return;
    // The run remembers the clock boxes (variant TEMBRIS) before its checks.
    // A layout typed into the list and confirmed from the toolbar (which takes no focus) is
    // chosen here, before the run looks it up.
    if (ModoImportacao()) {
        // Only a layout other than the applied one is applied, because AplicaLayOut would replace
        // a file name typed since then with the layout's default.
        if (const LayOutRelogio* l = LayOutDaLista(); l && l->Codigo != m_layOutAplicado)
            AplicaLayOut(*l);
    }
    // Read after the layout has been applied, which may have changed the file box.
    const EntradaImportacao entrada = Entrada();
    m_ctx.opcoes = Opcoes();
    // Clears what an earlier confirm left in the context. The company's rule, schedule, level
    // widths and the all-companies answer are not touched: they come from the load, which does not
    // run again.
    m_ctx.estado = {};
    m_ctx.empregados.clear();
    m_ctx.afastamentos.clear();
    m_ctx.relatorio = {};
    m_ctx.ambiente = AmbienteExecucao::atual();
    // What the run shows and asks, through the window.
    ExecucaoJanela execucao;
    execucao
        .painel(PainelExecucao::Progresso,
                [this](const QString& texto) {
                    // The progress frame comes up with the first caption; on later ones Ocupada
                    // returns at once.
                    Ocupada();
                    MostraLegenda(Label11, texto);
                    Repinta();
                })
        .painel(PainelExecucao::Aguarde, [this](const QString& texto) { Aguarde(texto); })
        .barra(Animation1)
        .aoTravar([this](const QString& flags) {
            // Kept so that Ativacao can put the run's flags back if the window is activated again
            // before the end.
            mBotoes = flags;
            if (ModoImportacao())
                Ocupada();
        });
    // Points to a local object, so it must go back to null on both ways out, the normal return and
    // the exception.
    m_ctx.execucao = &execucao;
    txtResultado->clear();
    m_repintura.invalidate();

    ResultadoExecucao r;
    // Set before the call because the callbacks process events, and a close arriving then has to
    // be refused.
    m_executando = true;
    {
        // The busy pointer for the whole run; its boxes show the normal one while they wait.
        const ui::Ocupado ocupado;
        try {
            r = m_execucao(m_ctx, entrada);
        } catch (...) {
            // The state is put back before the exception goes on; otherwise the window could not
            // be closed or used again, and m_ctx.execucao would point to a destroyed object.
            m_executando = false;
            m_ctx.execucao = nullptr;
            Pronta(QString());
            throw;  // shown by the toolbar's dispatch
        }
    }
    // Cleared before the code below, since Termina would otherwise be refused by closeEvent.
    m_executando = false;
    m_ctx.execucao = nullptr;

    // The audit records of what was committed, in order, under this window's codes.
    if (r.fim == ResultadoExecucao::Fim::Concluido || r.fim == ResultadoExecucao::Fim::SemEmpregados) {
        AtribuiCodigosAuditoria(kNome, m_modo);
        m_ctx.relatorio.gravaAuditoria();
    }
    // Any end other than Concluido gives the entries back, with the focus on the control that the
    // run named. SemEmpregados therefore has its audit written above and still returns to the
    // entries here, without the report.
    if (r.fim != ResultadoExecucao::Fim::Concluido) {
        Pronta(r.foco);
        return;
    }
    // Pronta is not used on this path: the entries are not opened again, since the window either
    // closes or shows the report.
    FimOcupada();
    // The run committed: what it did (lines read and refused, days calculated).
    if (!m_ctx.relatorio.conclusao.isEmpty())
        ui::MsgBox(m_ctx.relatorio.conclusao.join(QLatin1Char('\n')), kTitulo);
    // Judged on the joined text, so a report made only of empty lines closes the window as if
    // there were none.
    if (text::isBlank(TextoRelatorio(m_ctx.relatorio.linhas)))
        Termina();
    else
        MostraResultado();
}

// ---- Busy and ready -------------------------------------------------------------------------

void FrmImportarArquivoRelogio::Repinta() {
    // A few times a second: a long run is not slowed by its own captions.
    if (m_repintura.isValid() && m_repintura.elapsed() < 250)
        return;
    m_repintura.restart();
    // Paints and timers go through, but the operator's keys and clicks stay queued, so nothing can
    // be pressed in the middle of a run or load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmImportarArquivoRelogio::Aguarde(const QString& legenda) {
    MostraLegenda(Label34, legenda);
    Coloca(Frame17, 480, 960);
    Frame17->raise();
    Frame17->show();
    // May do nothing within the 250 ms limit, so a caption soon followed by another may never be
    // seen.
    Repinta();
}

void FrmImportarArquivoRelogio::Ocupada() {
    // Returns when the frame is already up, so a call for each caption does not reset a bar that
    // the run may have set to its own range.
    if (Frame3->isVisible())
        return;
    Coloca(Frame3, 480, 1800);
    Frame3->raise();
    Frame3->show();
    Animation1->setRange(0, 0);
    Repinta();
}

void FrmImportarArquivoRelogio::FimOcupada() {
    Animation1->setRange(0, 1);
    Frame3->hide();
    // Both waiting frames go, because a run may have shown either one or both.
    Frame17->hide();
}

void FrmImportarArquivoRelogio::Pronta(const QString& foco) {
    FimOcupada();
    mBotoes = kPronta;
    SetBarraFer(mBotoes);
    if (!foco.isEmpty()) {
        // The name is an object name given in MontaControles. An empty or unknown one leaves the
        // focus where it is.
        if (QWidget* w = findChild<QWidget*>(foco))
            w->setFocus();
    }
}

void FrmImportarArquivoRelogio::MostraResultado() {
    // The entries leave with the run done: the box that loses the focus is not checked.
    m_emVerificacao = true;
    // Covers the frames of both kinds of mode; those that DispoePorModo already hid are not
    // affected.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                       static_cast<QWidget*>(Frame8), static_cast<QWidget*>(Frame7),
                       static_cast<QWidget*>(Frame4), static_cast<QWidget*>(Frame5)})
        w->hide();
    txtResultado->setPlainText(TextoRelatorio(m_ctx.relatorio.linhas));
    txtResultado->show();
    cmdFecharResultado->show();
    cmdFecharResultado->setFocus();
    // Released only after the button has the focus, so that the focus changes caused by hiding the
    // frames are all covered.
    m_emVerificacao = false;
}
