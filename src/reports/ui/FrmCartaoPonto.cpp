/*
 * Runs the report console as one window whose mode code, fixed at construction, decides which
 * groups show, how they are filled and what the run does. The constructor builds the controls for
 * the modes, connects their handlers, lays out the mode and then measures what the captions added.
 * Ativacao loads lists and start values into the controls and into m_ctx, the context the later
 * steps share. cmdConfirma_Click copies the controls into m_ctx.opcoes, has them checked and runs
 * the report; the result closes the window, leaves it open for correction or turns it into a
 * preview. Layout figures are in twips, widget geometry in pixels, at 15 twips to the pixel.
 */
#include "FrmCartaoPonto.h"
#include "core/Globals.h"
#include "core/Numeros.h"
#include "platform/db/DbError.h"
#include "platform/print/PagePrinter.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Ocupado.h"
#include "platform/ui/PainelAguarde.h"
#include "platform/ui/QuadroSaida.h"
#include "platform/ui/TamanhoTela.h"
#include "platform/ui/Twips.h"
#include "reports/ArquivoDominio.h"
#include "reports/ExecucaoConsole.h"
#include "reports/OpcoesConsole.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/legais/ArquivosFiscais.h"
#include "shell/AjusteTexto.h"
#include "shell/ExecucaoJanela.h"
#include "shell/ImpressaoConsole.h"
#include "shell/JanelaEtiquetas.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using console::ModoConsole;

namespace {

const QString kTitulo = QStringLiteral("Tavrino");
// Both widths are in twips: at 15 to the pixel a group is 352 pixels wide and the window with the
// structure panel 630.
constexpr int kLarguraFrame = 5280;
constexpr int kLarguraPainel = 9450;  // with the structure-selection panel

// The captions are UTF-8 literals with accented letters, so they must be decoded as UTF-8;
// fromLatin1 would turn each accented letter into two wrong characters. fromLatin1 serves below
// for plain ASCII object names.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Tells whether the mode's code is one of the characters of modos. The string is a set and not a
// number: "1G26" stands for the four modes '1', 'G', '2' and '6'. An empty string matches no mode.
bool Um(const ModoConsole& m, const char* modos) {
    for (const char* c = modos; *c; ++c)
        if (*c == m.codigo)
            return true;
    return false;
}

} // namespace

// The order of the steps matters. The mode comes first because the layout reads it, the controls
// must exist before Liga connects them, and the handlers must be in place before DispoePorModo,
// which relies on one of them. The widths are measured after AjustaAoTexto, once the captions have
// taken their room. Lists and start values are not loaded here but on activation.
FrmCartaoPonto::FrmCartaoPonto() {
    setObjectName(QStringLiteral("FrmCartaoPonto"));
    m_ctx.modo = ModoConsole::porCodigo(gModo);
    // A mode code that names no row falls back to mode '1', so that the lines below and the later
    // methods have a mode to read.
    if (!m_ctx.modo)
        m_ctx.modo = ModoConsole::porCodigo(QLatin1Char('1'));
    // A menu entry of another mode gives this window way to a new one (the window keeps its
    // mode for its whole life).
    setProperty("modoJanela", QString(QLatin1Char(m_ctx.modo->codigo)));
    // Liga looks some check boxes up by object name, so the controls must already be built and
    // named. DispoePorModo follows it because filling the lay-out list of mode '3' has to reach
    // the handler that shows or hides Frame21.
    MontaControles();
    Liga();
    DispoePorModo();
    // The window owns the printer and the label window through m_impressora and m_etiquetas; the
    // context gets bare pointers to them. Replacing either object means setting the context's
    // pointer again. DefineSaidas can later point the context at other outputs.
    m_impressora = std::make_unique<ImpressoraConsole>(QString(), U(m_ctx.modo->legenda));
    m_etiquetas = std::make_unique<JanelaEtiquetas>();
    m_ctx.abreAlvoRapido = AbreImpressaoRapida(gDiretorioImpressaoRapida);
    m_ctx.impressora = m_impressora.get();
    m_ctx.relatorioEtiquetas = m_etiquetas.get();
    AjustaAoTexto(this);
    // The groups of one column share the widest one's width.
    int larguraGrupos = 0;
    const auto grupos = findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
    // Two passes are needed: the widest group is known only after the first, and the second gives
    // its width to the others. Frame20 and Frame17 stay out of both, since one is the panel beside
    // the column and the other lies over the input.
    for (QGroupBox* g : grupos)
        if (g != Frame20 && g != Frame17)
            larguraGrupos = std::max(larguraGrupos, g->width());
    for (QGroupBox* g : grupos)
        if (g != Frame20 && g != Frame17)
            g->resize(larguraGrupos, g->height());
    // The structure box reaches to its frame's right edge, which grew with the captions:
    // "Todas as Estruturas Organizacionais..." shows whole at the font in force.
    QRect estrutura = lstEstruturaOrganizacional->geometry();
    // QRect::right() is the last pixel inside the rectangle, hence the 1 taken off. In a frame 352
    // pixels wide with a margin of 8, the right edge becomes 343 and pixels 344 to 351 stay free.
    // The test below lets the box grow but not shrink.
    estrutura.setRight(Frame7->width() - ui::twips(120) - 1);
    if (estrutura.width() > lstEstruturaOrganizacional->width())
        lstEstruturaOrganizacional->setGeometry(estrutura);
    // What the captions took beyond the twips stays through every later resize.
    m_extraLargura = std::max(0, width() - ui::twips(console::kLarguraJanela));
    // Must follow the setting of m_extraLargura, because the two-column layout ends in Dimensiona,
    // which adds that surplus to the width it is asked for.
    if (m_ctx.modo->codigo == '2')
        DispoeEmDuasColunas();
}

// The daily listing's groups in one column are taller than a 1366x768 screen leaves the
// window: the output, the order and the buttons go beside the period and the occurrences.
void FrmCartaoPonto::DispoeEmDuasColunas() {
    // dx is one group's width plus a gap, which starts the second column. dy is negative when
    // Frame1 lies below Frame8 and lifts the moved controls by the same amount, so they keep their
    // distances. With Frame8 at y 8 and Frame1 at y 400, dy is -392 and Frame1 lands level with
    // Frame8.
    const int dx = Frame8->width() + ui::twips(120);
    const int dy = Frame8->y() - Frame1->y();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame9, chkColBH, cmdConfirma, cmdCancela})
        w->move(w->x() + dx, w->y() + dy);
    // Finds the lowest edge among the controls that are to show. isHidden() is asked and not
    // isVisible(), because the window itself is not on screen yet during construction and
    // isVisible() would be false for its children.
    int fundo = 0;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && w != Frame20 && w != Frame17)
            fundo = std::max(fundo, w->geometry().bottom() + 1);
    // dx and fundo are pixels while Dimensiona takes twips, hence the factor 15. A lowest edge at
    // 480 pixels plus a margin of 8 gives 488 x 15 = 7320 twips.
    Dimensiona(console::kLarguraJanela + dx * 15, (fundo + ui::twips(120)) * 15);
}

// Defined here, where the headers of the classes held by unique_ptr are included: deleting those
// objects needs their complete types.
FrmCartaoPonto::~FrmCartaoPonto() = default;

// Every control, group by group, in the order the operator tabs through them.
void FrmCartaoPonto::MontaControles() {
    // Frame8: the period.
    Frame8 = ui::groupBox(this, QStringLiteral("Frame8"), U("Seleção de Período"), {120, 120, kLarguraFrame, 855});
    // At these places the month box covers "De:" and part of the first picker. Only modes '1' and
    // 'G' show it, and DispoePorModo then sets the whole row out again, so a change of position
    // here does not move it in those modes.
    txtCompetencia = ui::maskedEdit(Frame8, QStringLiteral("txtCompetencia"), QStringLiteral("99/9999"),
                                    {120, 360, 1095, 315});
    Label5 = ui::label(Frame8, QStringLiteral("Label5"), U("De:"), {120, 405, 420, 255});
    dtpDataInicial = ui::datePicker(Frame8, QStringLiteral("dtpDataInicial"), {600, 360, 1455, 315});
    Label6 = ui::label(Frame8, QStringLiteral("Label6"), U("Até:"), {2400, 405, 420, 255});
    dtpDataFinal = ui::datePicker(Frame8, QStringLiteral("dtpDataFinal"), {2880, 360, 1455, 315});
    // Shares its place with "De:". DispoePorModo shows it in mode '6' alone, where it hides "De:",
    // "Até:" and the end date, leaving a single day to choose.
    Label8 = ui::label(Frame8, QStringLiteral("Label8"), U("Data do Apontamento: "), {120, 405, 2400, 255});
    // The card's reference month, which its header prints after "Ref.": named, so that it is
    // not taken for the period.
    lblCompetencia = ui::label(Frame8, QStringLiteral("lblCompetencia"), U("Mês Ref.:"), {120, 405, 840, 255});

    // Frame10: days worked.
    Frame10 = ui::groupBox(this, QStringLiteral("Frame10"), U("Gerar Dias Trabalhados"), {120, 120, kLarguraFrame, 3375});
    ui::label(Frame10, QStringLiteral("Label20"),
              U("Gera a quantidade de dias trabalhados do período como referência de um evento."),
              {120, 300, 5040, 495})->setWordWrap(true);
    ui::label(Frame10, QStringLiteral("Label21"), U("Período:"), {120, 945, 900, 255});
    dtpDiaPresencaInicial = ui::datePicker(Frame10, QStringLiteral("dtpDiaPresencaInicial"), {1080, 900, 1455, 315});
    ui::label(Frame10, QStringLiteral("Label22"), U("a"), {2640, 945, 200, 255});
    dtpDiaPresencaFinal = ui::datePicker(Frame10, QStringLiteral("dtpDiaPresencaFinal"), {2880, 900, 1455, 315});
    ui::label(Frame10, QStringLiteral("Label23"), U("Justificativas para considerar como Presença:"),
              {120, 1425, 5040, 255});
    // The boxes stand 720 twips apart, from x 120 to x 3720, the last ending at 4335. Object names
    // count from 1 and the array from 0, so txtJustificativaPresenca1 is element 0.
    for (int i = 0; i < 6; ++i)
        txtJustificativaPresenca[size_t(i)] = ui::lineEdit(
            Frame10, QStringLiteral("txtJustificativaPresenca%1").arg(i + 1), {120 + i * 720, 1740, 615, 315}, 4);
    ui::label(Frame10, QStringLiteral("Label24"), U("Evento para Gerar a Referência (Refeição, VT, etc.):"),
              {120, 2265, 5040, 255});
    lstEventoPresenca = ui::editableList(Frame10, QStringLiteral("lstEventoPresenca"), {120, 2580, 5040, 315});

    // Frame11: the access listing's report and period.
    Frame11 = ui::groupBox(this, QStringLiteral("Frame11"), U("Seleção de Relatório / Período"),
                           {120, 120, kLarguraFrame, 1755});
    chkAcessoDiario = ui::checkBox(Frame11, QStringLiteral("chkAcessoDiario"), QString(), {120, 360, 255, 255});
    // The blanks at the start of the caption leave room for the check box chkAcessoDiario, which
    // belongs to Frame11 and is drawn over this frame's title. Frame13 does the same for
    // chkAcessoMensal. As neither box is inside the frame it heads, the frame's own controls can
    // be switched without touching the box.
    Frame12 = ui::groupBox(Frame11, QStringLiteral("Frame12"), U("     Diário"), {120, 300, 1800, 795});
    dtpDataAcesso = ui::datePicker(Frame12, QStringLiteral("dtpDataAcesso"), {120, 360, 1455, 315});
    chkAcessoMensal = ui::checkBox(Frame11, QStringLiteral("chkAcessoMensal"), QString(), {2040, 360, 255, 255});
    Frame13 = ui::groupBox(Frame11, QStringLiteral("Frame13"), U("     Mensal"), {2040, 300, 3120, 1335});
    dtpDataInicioAcesso = ui::datePicker(Frame13, QStringLiteral("dtpDataInicioAcesso"), {120, 360, 1380, 315});
    dtpDataFimAcesso = ui::datePicker(Frame13, QStringLiteral("dtpDataFimAcesso"), {1620, 360, 1380, 315});
    chkCompletoAcesso = ui::checkBox(Frame13, QStringLiteral("chkCompletoAcesso"), U("Completo"), {120, 840, 1380, 255});
    chkSoTotaisAcesso = ui::checkBox(Frame13, QStringLiteral("chkSoTotaisAcesso"), U("Só Totais"), {1620, 840, 1380, 255});
    // Frame12 and Frame13 are made after their check boxes and siblings stack in order of
    // creation, so without raising them the boxes would lie underneath, unseen and out of the
    // mouse's reach.
    chkAcessoDiario->raise();
    chkAcessoMensal->raise();

    // Frame16: the comparison's date and clock.
    Frame16 = ui::groupBox(this, QStringLiteral("Frame16"), U("Seleção de Data / Relógio"), {120, 120, kLarguraFrame, 1275});
    ui::label(Frame16, QStringLiteral("Label25"), U("Data do Acesso:"), {120, 405, 1500, 255});
    dtpDataComparaAcesso = ui::datePicker(Frame16, QStringLiteral("dtpDataComparaAcesso"), {1680, 360, 1455, 315});
    ui::label(Frame16, QStringLiteral("Label26"), U("Relógio:"), {120, 825, 1500, 255});
    txtRelogioComparaAcesso = ui::lineEdit(Frame16, QStringLiteral("txtRelogioComparaAcesso"), {1680, 780, 735, 315}, 5);
    ui::label(Frame16, QStringLiteral("Label27"), U("<Deixe em branco para todos>"), {2520, 825, 2640, 255});

    // Frame7: the employees.
    Frame7 = ui::groupBox(this, QStringLiteral("Frame7"), U("Seleção de Empregados"), {120, 1080, kLarguraFrame, 2175});
    Label4 = ui::label(Frame7, QStringLiteral("Label4"), U("Faixa de Horário de Entrada:"), {120, 345, 2520, 255});
    txtFaixaEntradaInicio = ui::maskedEdit(Frame7, QStringLiteral("txtFaixaEntradaInicio"), QStringLiteral("99:99"),
                                           {2700, 300, 735, 315});
    Label7 = ui::label(Frame7, QStringLiteral("Label7"), U("até"), {3540, 345, 360, 255});
    txtFaixaEntradaFim = ui::maskedEdit(Frame7, QStringLiteral("txtFaixaEntradaFim"), QStringLiteral("99:99"),
                                        {3960, 300, 735, 315});
    // This row and the "Código Inicial" row below it overlap on purpose: the listings of modes '2'
    // and '6' show the radio buttons and the other modes the code range. DispoePorModo hides one
    // set whenever it shows the other.
    Label9 = ui::label(Frame7, QStringLiteral("Label9"), U("Empregados:"), {120, 705, 1200, 255});
    optImpTodos = ui::radioButton(Frame7, QStringLiteral("optImpTodos"), U("Todos"), {1380, 705, 1000, 255});
    optImpAtivos = ui::radioButton(Frame7, QStringLiteral("optImpAtivos"), U("Ativos"), {2460, 705, 1000, 255});
    optImpDesligados = ui::radioButton(Frame7, QStringLiteral("optImpDesligados"), U("Afastados"), {3540, 705, 1300, 255});
    Label1 = ui::label(Frame7, QStringLiteral("Label1"), U("Código Inicial:"), {120, 765, 1300, 255});
    lstCodigoInicial = ui::editableList(Frame7, QStringLiteral("lstCodigoInicial"), {1440, 720, 3720, 315});
    Label2 = ui::label(Frame7, QStringLiteral("Label2"), U("Código Final:"), {120, 1185, 1300, 255});
    lstCodigoFinal = ui::editableList(Frame7, QStringLiteral("lstCodigoFinal"), {1440, 1140, 3720, 315});
    Label3 = ui::label(Frame7, QStringLiteral("Label3"), U("Estrutura Org.:"), {120, 1725, 1300, 255});
    lstEstruturaOrganizacional =
        ui::editableList(Frame7, QStringLiteral("lstEstruturaOrganizacional"), {1440, 1680, 3720, 315});
    cmdSelecionarEstruturas =
        ui::button(Frame7, QStringLiteral("cmdSelecionarEstruturas"), U("Selecionar..."), {3900, 945, 1260, 345});
    chkImpTotEmpregados = ui::checkBox(Frame7, QStringLiteral("chkImpTotEmpregados"),
                                       U("ImprimeTotais por Empregado"), {120, 1380, 3000, 255});

    // Frame14: the access listing's employees.
    Frame14 = ui::groupBox(this, QStringLiteral("Frame14"), U("Seleção de Empregados"), {120, 1980, kLarguraFrame, 1635});
    ui::label(Frame14, QStringLiteral("Label28"), U("Faixa de Horário de Acesso:"), {120, 405, 2400, 255});
    txtHoraInicioAcesso = ui::maskedEdit(Frame14, QStringLiteral("txtHoraInicioAcesso"), QStringLiteral("99:99"),
                                         {2580, 360, 735, 315});
    ui::label(Frame14, QStringLiteral("Label29"), U("até"), {3420, 405, 360, 255});
    txtHoraFimAcesso = ui::maskedEdit(Frame14, QStringLiteral("txtHoraFimAcesso"), QStringLiteral("99:99"),
                                      {3840, 360, 735, 315});
    ui::label(Frame14, QStringLiteral("Label30"), U("Relógio:"), {120, 825, 1300, 255});
    txtRelogioAcesso = ui::lineEdit(Frame14, QStringLiteral("txtRelogioAcesso"), {1440, 780, 735, 315}, 5);
    ui::label(Frame14, QStringLiteral("Label31"), U("<Deixe em branco para todos>"), {2280, 825, 2880, 255});
    ui::label(Frame14, QStringLiteral("Label32"), U("Estrutura Org.:"), {120, 1245, 1300, 255});
    lstEstruturaAcesso = ui::editableList(Frame14, QStringLiteral("lstEstruturaAcesso"), {1440, 1200, 3720, 315});

    // Frame2: the daily listing's occurrences.
    Frame2 = ui::groupBox(this, QStringLiteral("Frame2"), U("Seleção de Ocorrências"), {120, 2880, kLarguraFrame, 3495});
    // The pointer is taken by reference, so the call sets the member itself. The object name given
    // here matters beyond display: Liga and CarregaListas look check boxes up by the names that
    // console::ChecagensLegais() and console::FiltrosOrdinarios() return, so renaming a box here
    // can break those lookups.
    const auto caixa = [&](QCheckBox*& c, const char* nome, const char* legenda, int x, int y, int w = 1200) {
        c = ui::checkBox(Frame2, QString::fromLatin1(nome), U(legenda), {x, y, w, 255});
    };
    caixa(chkFaltas, "chkFaltas", "Faltas", 120, 300);
    caixa(chkDSR, "chkDSR", "D.S.R.", 1440, 300);
    caixa(chkHorarioNormal, "chkHorarioNormal", "Hor. Trab.", 2760, 300);
    caixa(chkAdicionalNoturno, "chkAdicionalNoturno", "Adic. Noturno", 3960, 300, 1260);
    caixa(chkAtrasos, "chkAtrasos", "Atrasos", 120, 600);
    caixa(chkAtrasosEnt, "chkAtrasosEnt", "Ent.", 1440, 600, 800);
    caixa(chkAtrasosInt, "chkAtrasosInt", "Int.", 2280, 600, 800);
    caixa(chkAtrasosSai, "chkAtrasosSai", "Sai.", 3120, 600, 800);
    caixa(chkHorasExtras, "chkHorasExtras", "Horas Extras", 120, 900);
    caixa(chkHorasExtrasEnt, "chkHorasExtrasEnt", "Ent.", 1440, 900, 800);
    caixa(chkHorasExtrasInt, "chkHorasExtrasInt", "Int.", 2280, 900, 800);
    caixa(chkHorasExtrasSai, "chkHorasExtrasSai", "Sai.", 3120, 900, 800);
    caixa(chkHorasCompensadas, "chkHorasCompensadas", "Horas Compensadas", 120, 1200, 2000);
    ui::label(Frame2, QStringLiteral("Label35"), U("Justif.:"), {2280, 1200, 700, 255});
    lstAbono = ui::editableList(Frame2, QStringLiteral("lstAbono"), {3000, 1155, 2160, 315});
    ui::label(Frame2, QStringLiteral("Label36"), U("Lista somente ocorrências:"), {120, 1560, 2400, 255});
    caixa(chkComJustificativa, "chkComJustificativa", "com", 2580, 1560, 700);
    caixa(chkSemJustificativa, "chkSemJustificativa", "sem", 3300, 1560, 700);
    ui::label(Frame2, QStringLiteral("Label37"), U("Justificativa"), {4020, 1560, 1140, 255});
    ui::label(Frame2, QStringLiteral("Label38"), U("Exceto Justificativas:"), {120, 1905, 2100, 255});
    // The number in the name is padded to two digits, giving txtExcetoJust01 to txtExcetoJust05
    // for elements 0 to 4. The boxes stand 540 twips apart, from x 2280 to x 4440.
    for (int i = 0; i < 5; ++i)
        txtExcetoJust[size_t(i)] = ui::lineEdit(Frame2, QStringLiteral("txtExcetoJust%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                                {2280 + i * 540, 1860, 435, 315}, 2);
    caixa(chk2he, "chk2he", "> 2 Horas Extras", 120, 2280, 2520);
    caixa(chk11horas, "chk11horas", "< 11 hs - Inter Jorn.", 2700, 2280, 2460);
    caixa(chk7dias, "chk7dias", "7 dias s/Folga", 120, 2580, 2520);
    caixa(chk3domingos, "chk3domingos", "3 domingos seguidos", 2700, 2580, 2460);
    caixa(chkMais7HorasDomingo, "chkMais7HorasDomingo", "> 7 hs no domingo", 120, 2880, 2520);
    caixa(chkMenosIntervalo, "chkMenosIntervalo", "< Menos intervalo", 2700, 2880, 1800);
    txtMinutosMenos = ui::lineEdit(Frame2, QStringLiteral("txtMinutosMenos"), {4500, 2835, 375, 315}, 2);
    ui::label(Frame2, QStringLiteral("Label39"), U("min."), {4920, 2880, 300, 255});
    caixa(chk2HorasIntervalo, "chk2HorasIntervalo", "> 2 hs Intervalo", 120, 3180, 2520);
    caixa(chk6HorasCorridas, "chk6HorasCorridas", "> 6 hs corridas s/intervalo", 2700, 3180, 2460);

    // Frame5: the generation of worked schedules.
    Frame5 = ui::groupBox(this, QStringLiteral("Frame5"), U("Gerar Horário Trabalhado"), {120, 2880, kLarguraFrame, 2355});
    optGeraIntervalo = ui::radioButton(Frame5, QStringLiteral("optGeraIntervalo"), U("Gera Horário de Intervalo"),
                                       {120, 360, 2520, 255});
    optGeraTudo = ui::radioButton(Frame5, QStringLiteral("optGeraTudo"), U("Gera Dia Completo"), {2760, 360, 2400, 255});
    ui::label(Frame5, QStringLiteral("Label40"), U("Justificativa para Geração Automática de Horário:"),
              {120, 720, 5040, 255});
    lstJustificativa = ui::editableList(Frame5, QStringLiteral("lstJustificativa"), {120, 1005, 5040, 315});
    ui::label(Frame5, QStringLiteral("Label41"), U("Minutos para quebra na geração nos horários:"),
              {120, 1425, 5040, 255});
    ui::label(Frame5, QStringLiteral("Label46"), U("Entrada:"), {120, 1770, 840, 255});
    txtQuebraEnt = ui::lineEdit(Frame5, QStringLiteral("txtQuebraEnt"), {960, 1725, 495, 315}, 3);
    ui::label(Frame5, QStringLiteral("Label47"), U("Intervalo:"), {1680, 1770, 960, 255});
    txtQuebraInt = ui::lineEdit(Frame5, QStringLiteral("txtQuebraInt"), {2640, 1725, 495, 315}, 3);
    ui::label(Frame5, QStringLiteral("Label48"), U("Saída:"), {3360, 1770, 660, 255});
    txtQuebraSai = ui::lineEdit(Frame5, QStringLiteral("txtQuebraSai"), {4020, 1725, 495, 315}, 3);

    // Frame3: the type of report.
    Frame3 = ui::groupBox(this, QStringLiteral("Frame3"), U("Tipo de Cartão de Ponto"), {120, 3300, kLarguraFrame, 735});
    // Radio buttons exclude one another within one parent, so the choice of type in Frame3 leaves
    // the choices in Frame7, Frame9, Frame5 and Frame4 alone. A button moved to another frame
    // would join that frame's choice.
    optRelCompleto = ui::radioButton(Frame3, QStringLiteral("optRelCompleto"), U("Completo"), {120, 360, 1200, 255});
    optRelResumos = ui::radioButton(Frame3, QStringLiteral("optRelResumos"), U("Só Totais"), {1380, 360, 1200, 255});
    optRelEtiqueta = ui::radioButton(Frame3, QStringLiteral("optRelEtiqueta"), U("Etiqueta"), {2580, 360, 1080, 255});
    lstModeloEtiqueta = ui::editableList(Frame3, QStringLiteral("lstModeloEtiqueta"), {3720, 315, 1155, 315});

    // Frame19 and Frame21: the payroll file.
    Frame19 = ui::groupBox(this, QStringLiteral("Frame19"), U("Seleção de Lay-Out da Folha de Pagamento"),
                           {120, 3000, kLarguraFrame, 915});
    lstLayOutFolha = ui::editableList(Frame19, QStringLiteral("lstLayOutFolha"), {120, 360, 5040, 315});
    Frame21 = ui::groupBox(this, QStringLiteral("Frame21"), U("Layout Dominio"), {120, 4020, kLarguraFrame, 795});
    ui::label(Frame21, QStringLiteral("Label42"), U("Tipo Processo:"), {120, 405, 1300, 255});
    txtTipoProcesso = ui::lineEdit(Frame21, QStringLiteral("txtTipoProcesso"), {1440, 360, 495, 315}, 2);
    ui::label(Frame21, QStringLiteral("Label43"), U("Cód.Empresa:"), {2280, 405, 1300, 255});
    txtCodigoEmpresa = ui::lineEdit(Frame21, QStringLiteral("txtCodigoEmpresa"), {3600, 360, 735, 315}, 4);
    Frame4 = ui::groupBox(this, QStringLiteral("Frame4"),
                          U("Quando evento gerado já existir no Cálculo Mensal, o que fazer ?"),
                          {120, 4020, kLarguraFrame, 615});
    optEventoAltera = ui::radioButton(Frame4, QStringLiteral("optEventoAltera"), U("Altera "), {120, 300, 1200, 255});
    optEventoSoma = ui::radioButton(Frame4, QStringLiteral("optEventoSoma"), U("Soma"), {1440, 300, 1200, 255});

    // Frame1: the output (the frame; the file row's top, its name box's width; the preview's top,
    // caption and width; "Formato PDF"; a chooser to open, its title and filter).
    Frame1 = new ui::QuadroSaida(this, {{120, 4080, kLarguraFrame, 1815}, 990, 2820, 1440,
                                        U("Visualisar antes de imprimir"), 3000, true, false, kTitulo, QString()});

    // Frame9: the order.
    Frame9 = ui::groupBox(this, QStringLiteral("Frame9"), U("Ordem de Impressão"), {120, 6000, kLarguraFrame, 675});
    optOrdemCodigo = ui::radioButton(Frame9, QStringLiteral("optOrdemCodigo"), U("Código"), {120, 330, 960, 255});
    optOrdemChapa = ui::radioButton(Frame9, QStringLiteral("optOrdemChapa"), U("Função"), {1080, 330, 960, 255});
    optOrdemNome = ui::radioButton(Frame9, QStringLiteral("optOrdemNome"), U("Nome"), {2040, 330, 840, 255});
    optOrdemEstrutura = ui::radioButton(Frame9, QStringLiteral("optOrdemEstrutura"), U("Estrut.Organiz."),
                                        {2880, 330, 1440, 255});
    optOrdemCentroCusto = ui::radioButton(Frame9, QStringLiteral("optOrdemCentroCusto"), U("C/Custo"),
                                          {4320, 330, 900, 255});
    optOrdemCentroCusto->setEnabled(false);

    Label11 = ui::label(this, QStringLiteral("Label11"), QString(), {120, 120, kLarguraFrame, 255});
    Label11->setAlignment(Qt::AlignCenter);
    Label13 = ui::label(this, QStringLiteral("Label13"), QString(), {120, 1440, kLarguraFrame, 255});
    Label13->setAlignment(Qt::AlignCenter);
    lblPercentuaisHE = ui::label(this, QStringLiteral("lblPercentuaisHE"), U(legais::kOrigemPercentuaisACJEF),
                                 {120, 1740, kLarguraFrame, 900});
    lblPercentuaisHE->setWordWrap(true);
    lblPercentuaisHE->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPercentuaisHE->hide();
    chkColBH = ui::checkBox(this, QStringLiteral("chkColBH"), U("Imprime coluna B.Horas"), {120, 6780, 2520, 255});
    cmdConfirma = ui::button(this, QStringLiteral("cmdConfirma"), U("&Confirma"), {2760, 6720, 1215, 375});
    cmdCancela = ui::button(this, QStringLiteral("cmdCancela"), U("C&ancela"), {4080, 6720, 1215, 375});

    // Frame20: the structures of a listing, beside the window widened for it.
    Frame20 = ui::groupBox(this, QStringLiteral("Frame20"), U("Seleção de Estruturas Organizacionais"),
                           {5520, 120, 3735, 6495});
    ui::label(Frame20, QStringLiteral("Label44"), U("Estrutura Organizacional"), {120, 300, 3495, 255});
    lstSelecionaEstrutura = ui::editableList(Frame20, QStringLiteral("lstSelecionaEstrutura"), {120, 600, 3495, 315});
    cmdIncluiEstrutura = ui::button(Frame20, QStringLiteral("cmdIncluiEstrutura"), U(">> Incluir >>"),
                                    {120, 1020, 3495, 375});
    ui::label(Frame20, QStringLiteral("Label45"), U("Estruturas Selecionadas"), {120, 1500, 3495, 255});
    txtEstruturasSelecionadas = ui::textBox(Frame20, QStringLiteral("txtEstruturasSelecionadas"), {120, 1800, 3495, 4560});
    txtEstruturasSelecionadas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Frame20->hide();

    // Frame17: over the input while the lists load and the run works.
    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), U("Aguarde ..."), {240, 180, 5040, 1215});
    Label34 = ui::label(Frame17, QStringLiteral("Label34"), QString(), {120, 360, 4800, 255});
    Label34->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 720, 4800, 315));
    // A range of 0 to 1 at value 0 draws an empty bar. A range of 0 to 0 would make Qt show a busy
    // indicator instead, which is also why the counts set further on are raised to at least 1.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->hide();
    Frame17->hide();

    rtbPreview = ui::textBox(this, QStringLiteral("rtbPreview"), {120, 120, kLarguraFrame, 5880});
    rtbPreview->setReadOnly(true);
    rtbPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    rtbPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Reports are laid out in character columns, which stay aligned only in a fixed-width font and
    // with line wrapping off.
    rtbPreview->setFont(print::fixedFont(QStringLiteral("Courier New"), 10));
    // Keyboard selection gives the read-only text a cursor that keys can move; TeclaPrevia and
    // Procura both start from that cursor. The flags are set after setReadOnly because that call
    // sets interaction flags of its own.
    rtbPreview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The foot strip: the browse buttons, the page-range form and the search field.
    cmdImprimir = ui::button(this, QStringLiteral("cmdImprimir"), U("&Imprimir"), {120, 6480, 1215, 375});
    cmdProcurar = ui::button(this, QStringLiteral("cmdProcurar"), U("&Procurar"), {1440, 6480, 1215, 375});
    cmdGravar = ui::button(this, QStringLiteral("cmdGravar"), U("&Gravar"), {2760, 6480, 1215, 375});
    cmdFechar = ui::button(this, QStringLiteral("cmdFechar"), U("&Fechar"), {4080, 6480, 1215, 375});
    lblSelPaginas = ui::label(this, QStringLiteral("lblSelPaginas"), U("Imprimir Páginas: "), {120, 6090, 1680, 255});
    txtPagDe = ui::lineEdit(this, QStringLiteral("txtPagDe"), {1800, 6045, 615, 315});
    lblAte = ui::label(this, QStringLiteral("lblAte"), U("até"), {2520, 6090, 360, 255});
    txtPagAte = ui::lineEdit(this, QStringLiteral("txtPagAte"), {2940, 6045, 615, 315});
    lblnCopias = ui::label(this, QStringLiteral("lblnCopias"), U("Número de Cópias: "), {120, 6525, 1680, 255});
    txtnCopias = ui::lineEdit(this, QStringLiteral("txtnCopias"), {1800, 6480, 615, 315});
    // Mind the near-equal names: cmdConfirmar and cmdCancelar belong to the page-range form of the
    // preview, while cmdConfirma starts the run and cmdCancela closes the window. The form's
    // buttons share their places with the browse buttons, and FormularioImpressao shows one set at
    // a time.
    cmdConfirmar = ui::button(this, QStringLiteral("cmdConfirmar"), U("&OK"), {2760, 6480, 1215, 375});
    cmdCancelar = ui::button(this, QStringLiteral("cmdCancelar"), U("&Cancelar"), {4080, 6480, 1215, 375});
    lblProcurar = ui::label(this, QStringLiteral("lblProcurar"), U("Procurar por: "), {120, 6090, 1440, 255});
    txtArqTexto = ui::lineEdit(this, QStringLiteral("txtArqTexto"), {1560, 6045, 3735, 315});
    for (QWidget* w : std::initializer_list<QWidget*>{rtbPreview, cmdImprimir, cmdProcurar, cmdGravar, cmdFechar, lblSelPaginas,
                                                      txtPagDe, lblAte, txtPagAte, lblnCopias, txtnCopias,
                                                      cmdConfirmar, cmdCancelar, lblProcurar, txtArqTexto})
        w->hide();

    // The filter gives these controls their checks on leaving, the search on leaving its field,
    // the widening of the label model list and the page keys of the preview. A field added to
    // ChecaSaidaCampo has to be added here too, or its check will not run. Frame1 must exist by
    // now, since its file box is in the list.
    for (QWidget* w : std::initializer_list<QWidget*>{dtpDataFinal, txtFaixaEntradaInicio, txtFaixaEntradaFim,
                                                      txtHoraInicioAcesso, txtHoraFimAcesso, Frame1->txtArquivo,
                                                      lstModeloEtiqueta, txtArqTexto, rtbPreview})
        w->installEventFilter(this);
}

// The handlers that keep the options consistent; a change a handler makes fires the
// changed control's own handler in turn, as the operator's click would.
void FrmCartaoPonto::Liga() {
    // The two boxes hold opposite values. The mutual calls end by themselves because toggled is
    // emitted only on a change: checking "Completo" clears "Só Totais", whose handler sets
    // "Completo" to true, which it already is.
    connect(chkCompletoAcesso, &QCheckBox::toggled, this, [this](bool v) { chkSoTotaisAcesso->setChecked(!v); });
    connect(chkSoTotaisAcesso, &QCheckBox::toggled, this, [this](bool v) { chkCompletoAcesso->setChecked(!v); });
    // Switches the fields of the daily and the monthly listing so that one side is enabled at a
    // time. Both handlers below pass the state of the daily box, the monthly one by inverting its
    // own, so either click ends in the same setting.
    const auto diario = [this](bool v) {
        dtpDataAcesso->setEnabled(v);
        for (QWidget* w : std::initializer_list<QWidget*>{dtpDataInicioAcesso, dtpDataFimAcesso, chkCompletoAcesso,
                                                          chkSoTotaisAcesso})
            w->setEnabled(!v);
    };
    connect(chkAcessoDiario, &QCheckBox::toggled, this, [this, diario](bool v) {
        chkAcessoMensal->setChecked(!v);
        diario(v);
    });
    connect(chkAcessoMensal, &QCheckBox::toggled, this, [this, diario](bool v) {
        chkAcessoDiario->setChecked(!v);
        diario(!v);
    });
    // These two exclude each other in one direction only: checking one clears the other, but
    // clearing one leaves the other as it is. Both may therefore be off, but not both on.
    connect(chkComJustificativa, &QCheckBox::toggled, this, [this](bool v) {
        if (v)
            chkSemJustificativa->setChecked(false);
    });
    connect(chkSemJustificativa, &QCheckBox::toggled, this, [this](bool v) {
        if (v)
            chkComJustificativa->setChecked(false);
    });
    // The group box sets its three parts, and the parts do not report back, so afterwards each can
    // be changed alone. LeOpcoes reads just the parts; the state of chkAtrasos itself does not
    // reach the run. chkHorasExtras works the same way.
    connect(chkAtrasos, &QCheckBox::toggled, this, [this](bool v) {
        for (QCheckBox* c : {chkAtrasosEnt, chkAtrasosInt, chkAtrasosSai})
            c->setChecked(v);
    });
    connect(chkHorasExtras, &QCheckBox::toggled, this, [this](bool v) {
        for (QCheckBox* c : {chkHorasExtrasEnt, chkHorasExtrasInt, chkHorasExtrasSai})
            c->setChecked(v);
    });
    // clicked is used and not toggled, so that a change made by code does not clear the filters,
    // while a click does, whether it checks or unchecks the box. Every name in the two lists must
    // be the object name of an existing check box, because the result of findChild is used without
    // a test.
    for (const QString& nome : console::ChecagensLegais())
        connect(findChild<QCheckBox*>(nome), &QCheckBox::clicked, this, [this] {
            for (const QString& f : console::FiltrosOrdinarios())
                findChild<QCheckBox*>(f)->setChecked(false);
        });

    // The layout is set again only in modes '1' and 'G', the ones that also offer "Etiqueta" and
    // so may have the model list open. PadroesSaida checks this button, so the handler can also
    // fire while start values load.
    connect(optRelCompleto, &QRadioButton::toggled, this, [this](bool v) {
        if (v && Um(Modo(), "1G"))
            TipoCompletoOuResumo(false);
    });
    connect(optRelResumos, &QRadioButton::toggled, this, [this](bool v) {
        if (v)
            TipoCompletoOuResumo(true);
    });
    // TipoCompletoOuResumo hides and disables the model list, so showing it must come after that
    // call. Leaving the option needs no work here: the button that takes over runs its own
    // handler.
    connect(optRelEtiqueta, &QRadioButton::toggled, this, [this](bool v) {
        if (!v)
            return;
        TipoCompletoOuResumo(true);
        lstModeloEtiqueta->show();
        lstModeloEtiqueta->setEnabled(true);
    });

    connect(cmdSelecionarEstruturas, &QPushButton::clicked, this, [this] {
        // Beside the option groups, however wide their captions made them, and beside the
        // second column of a listing laid out in two.
        int direita = Frame7->geometry().right();
        for (QGroupBox* g : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
            if (g != Frame20 && g != Frame17 && !g->isHidden())
                direita = std::max(direita, g->geometry().right());
        // The panel's place is worked out at each click, since the groups may have grown with
        // their captions and a second column may lie to the right.
        Frame20->move(direita + ui::twips(120), Frame20->y());
        Frame20->show();
        // Picking structures implies the order by structure, so that option is checked as well;
        // the operator can still choose another order afterwards.
        optOrdemEstrutura->setChecked(true);
        // The excess of the rightmost group over Frame7 is in pixels and goes into twips by the
        // factor 15. A second column ending 360 pixels further right gives 9450 + 5400 = 14850
        // twips. The height last asked for is kept.
        Dimensiona(kLarguraPainel + (direita - Frame7->geometry().right()) * 15, m_tamanho.height());
        lstSelecionaEstrutura->setFocus();
    });
    // The text box separates lines with a bare line feed, while IncluiEstrutura is given and gives
    // back text with CR LF. The text is therefore converted on the way in and back on the way out;
    // LeOpcoes makes the same conversion before the run reads the selection.
    connect(cmdIncluiEstrutura, &QPushButton::clicked, this, [this] {
        txtEstruturasSelecionadas->setPlainText(
            console::IncluiEstrutura(txtEstruturasSelecionadas->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
                                     lstSelecionaEstrutura->currentText())
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        lstSelecionaEstrutura->setFocus();
    });

    connect(cmdConfirma, &QPushButton::clicked, this, [this] { cmdConfirma_Click(); });
    // The Dominio boxes belong to that layout alone: another layout's run never reads them.
    connect(lstLayOutFolha, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (Modo().codigo == '3')
            Frame21->setVisible(relatorios::LayoutDoTexto(t) == relatorios::LayoutFolha::Dominio);
    });
    connect(cmdCancela, &QPushButton::clicked, this, [this] { Termina(); });
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Termina(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { FormularioImpressao(true); });
    connect(cmdGravar, &QPushButton::clicked, this, [this] { GravaPrevia(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { FormularioImpressao(false); });
    connect(cmdConfirmar, &QPushButton::clicked, this, [this] { ImprimePaginas(); });
    // Only opens the search field and gives it the focus. The search itself runs when the field
    // loses the focus: eventFilter then calls Procura, which hides the field again.
    connect(cmdProcurar, &QPushButton::clicked, this, [this] {
        lblProcurar->show();
        txtArqTexto->show();
        txtArqTexto->setFocus();
    });
}

// Restores the layout without labels: the model list goes away and the output, the order and the
// buttons return to their fixed tops. A caller that wants the model list must show it afterwards,
// as the "Etiqueta" handler does. The width depends on whether the structure panel is open.
void FrmCartaoPonto::TipoCompletoOuResumo(bool resumo) {
    (void)resumo;
    lstModeloEtiqueta->hide();
    lstModeloEtiqueta->setEnabled(false);
    Frame3->resize(Frame3->width(), ui::twips(735));
    Coloca(Frame1, 4080);
    Coloca(Frame9, 6000);
    Coloca(cmdConfirma, 6720);
    Coloca(cmdCancela, 6720);
    Dimensiona(Frame20->isVisible() ? kLarguraPainel : console::kLarguraJanela, 7740);
}

// Takes the top in twips and keeps x in pixels as it stands, so that a sideways shift made earlier
// by the text adjustment is not undone.
void FrmCartaoPonto::Coloca(QWidget* w, int topo) {
    w->move(w->x(), ui::twips(topo));
}

// m_tamanho keeps the size as asked for, in twips and without m_extraLargura. That lets Ativacao
// pass it in again without the surplus growing each time: 6000 twips with a surplus of 20 pixels
// gives 400 + 20 = 420 pixels on every call.
void FrmCartaoPonto::Dimensiona(int largura, int altura) {
    m_tamanho = QSize(largura, altura);
    ui::resizeWithFrame(this, ui::twipsSize(largura, altura) + QSize(m_extraLargura, 0));
}

// The result is in pixels and relative to the control's own parent, so for a control inside a
// group it is the place within that group. An unknown name and a hidden control both give -1.
int FrmCartaoPonto::Topo(const QString& nome) const {
    const QWidget* w = findChild<QWidget*>(nome);
    if (!w || w->isHidden())
        return -1;
    return w->y();
}

// The layout of the mode's row: the shown groups at their tops, the rest hidden, and what
// the mode changes inside the groups.
void FrmCartaoPonto::DispoePorModo() {
    const ModoConsole& m = Modo();
    setWindowTitle(U(m.legenda));
    for (QWidget* g : std::initializer_list<QWidget*>{Frame8, Frame7, Frame3, Frame1, Frame9, Frame2, Frame5, Frame10,
                                                      Frame11, Frame14, Frame16, Frame19, Frame21, Frame4, Label11,
                                                      Label13, lblPercentuaisHE, chkColBH})
        g->hide();
    // The list of groups ends at its first entry without a name. Everything was hidden just above,
    // so a group missing from the mode's list stays out of sight; a name that matches no direct
    // child of the window is skipped.
    for (const console::GrupoTopo& g : m.grupos) {
        if (!g.grupo)
            break;
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(g.grupo), Qt::FindDirectChildrenOnly)) {
            Coloca(w, g.topo);
            w->show();
        }
    }
    Coloca(cmdConfirma, m.topoBotoes);
    Coloca(cmdCancela, m.topoBotoes);
    Dimensiona(console::kLarguraJanela, m.altura);

    const bool cartao = Um(m, "1G");
    txtCompetencia->setVisible(cartao);
    lblCompetencia->setVisible(cartao);
    optRelEtiqueta->setVisible(cartao);
    lstModeloEtiqueta->setVisible(false);
    if (cartao) {
        lstModeloEtiqueta->addItems({U("0) 8099F (46,56 X 77,79)"), U("1) LASER (A4)"), U("2) 6083 (50,8 X 101,6)"),
                                     U("8) FANTREL"), U("9) 81mm X 36mm (1 col)")});
        lstModeloEtiqueta->setCurrentText(U("8) FANTREL"));
        // The pickers beside the competence, as wide as their dates need.
        txtCompetencia->setGeometry(ui::twipsRect(1000, 360, 1000, 315));
        Label5->setGeometry(ui::twipsRect(2080, 405, 360, 255));
        dtpDataInicial->setGeometry(ui::twipsRect(2460, 360, 1455, 315));
        Label6->setGeometry(ui::twipsRect(3990, 405, 420, 255));
        dtpDataFinal->setGeometry(ui::twipsRect(4410, 360, 1455, 315));
        // The end date now runs from 4410 to 4410 + 1455 = 5865, and a margin of 120 makes 5985.
        // The frame is widened to that and not narrowed if it is already wider. The constructor
        // later gives its width to the other groups.
        Frame8->resize(std::max(Frame8->width(), ui::twips(5985)), Frame8->height());
        Label7->hide();
    }
    if (m.codigo == '3') {
        // Filling the list and choosing its text change the current text, which fires the handler
        // set in Liga and shows or hides Frame21 to match. This has to come after the loop that
        // shows the mode's groups, or the loop would have the last word.
        lstLayOutFolha->addItems({U("1) SoftBras"), U("2) Contimatic"), U("3) Cuca Fresca"), U("4) Contimatic 2"),
                                  U("5) Dominio")});
        lstLayOutFolha->setCurrentText(U("5) Dominio"));
    }
    if (m.codigo == 'B') {
        Frame3->setTitle(U("Tipo de Relatório"));
        optRelCompleto->setText(U("Extrato (Completo)"));
        optRelCompleto->resize(ui::twips(2430), optRelCompleto->height());
        optRelResumos->setText(U("Resumo (totais)"));
        optRelResumos->setGeometry(ui::twipsRect(2640, 360, 2000, 255));
    }
    if (m.codigo == 'C')
        Label11->setText(U("  A F D T  -  Arquivo Fonte de Dados Tratados"));
    if (m.codigo == 'D')
        Label11->setText(U("ACJEF-Arq.Controle Jornada p/Efeitos Fiscais"));

    // The listings without the code range: the structure combo moves up.
    const bool listagem = Um(m, "26");
    // Modes '2' and '6' select employees by status instead of by a range of codes, so the two sets
    // of controls swap here. Mode '4' does not count as a listing in this method and keeps the
    // code range.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, lstCodigoInicial, lstCodigoFinal})
        w->setVisible(!listagem);
    cmdSelecionarEstruturas->setVisible(m.codigo == '2');
    chkImpTotEmpregados->setVisible(m.codigo == '2');
    for (QWidget* w : std::initializer_list<QWidget*>{Label9, optImpTodos, optImpAtivos, optImpDesligados})
        w->setVisible(listagem);
    if (listagem) {
        Label3->move(Label3->x(), ui::twips(1005));
        // The box as wide as in the other modes, so that "Todas as Estruturas Organizacionais..."
        // shows whole; "Selecionar..." goes down to the totals' row to leave it the room.
        lstEstruturaOrganizacional->setGeometry(ui::twipsRect(1440, 960, 3720, 315));
        // The structure box ends at 960 + 315 = 1275, so a button at 1320 clears it by 45 twips.
        // The button ends at 1320 + 345 = 1665, just inside the frame's height of 1695 set below,
        // and the totals' check box, ending at x 3120, stays clear of it on the left.
        cmdSelecionarEstruturas->move(ui::twips(3900), ui::twips(1320));
        Frame7->resize(Frame7->width(), ui::twips(1695));
    }
    Label8->setVisible(m.codigo == '6');
    if (m.codigo == '6') {
        for (QWidget* w : std::initializer_list<QWidget*>{Label5, Label6, dtpDataFinal})
            w->hide();
        dtpDataInicial->setGeometry(ui::twipsRect(2560, 360, 1455, 315));
    }
    // The same check box serves two purposes: in the time card it asks for a column, in mode '2'
    // for totals alone. LeOpcoes hands it on as chkColBH in both cases, so code that reads the
    // option must look at the mode first.
    if (m.codigo == '2')
        chkColBH->setText(U("Imprime só totais"));
    // The entry-time window shows in the time cards and the listings of modes "2" and "6".
    const bool faixaEntrada = Um(m, "1G26");
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, txtFaixaEntradaInicio, txtFaixaEntradaFim})
        w->setVisible(faixaEntrada);
    Label7->setVisible(listagem);
    // The code rows move up by 360 twips (765 to 405, 1185 to 825), and the structure row and the
    // frame's height by 480 (1725 to 1245, 2175 to 1695). A new top given in MontaControles has no
    // effect in these modes unless it is changed here too.
    if (!faixaEntrada && !listagem) {
        // The code combos take the entry-time window's row.
        Label1->move(Label1->x(), ui::twips(405));
        lstCodigoInicial->move(lstCodigoInicial->x(), ui::twips(360));
        Label2->move(Label2->x(), ui::twips(825));
        lstCodigoFinal->move(lstCodigoFinal->x(), ui::twips(780));
        Label3->move(Label3->x(), ui::twips(1245));
        lstEstruturaOrganizacional->move(lstEstruturaOrganizacional->x(), ui::twips(1200));
        Frame7->resize(Frame7->width(), ui::twips(1695));
    }
    move(ui::twips(1), ui::twips(1));
}

// ---- Activation ---------------------------------------------------------------------------

void FrmCartaoPonto::Ativacao() {
    // Runs on each activation, not just the first. It applies the remembered size again, loads the
    // lists when they are still empty, and names this window's routine and option in the globals.
    const ModoConsole& m = Modo();
    // The preview keeps the size the operator gives it, and starts no run to load for.
    if (!m_previa)
        Dimensiona(m_tamanho.width(), m_tamanho.height());
    // An empty structure list is the mark that nothing has been loaded yet. Where a mode leaves
    // that list empty, the loading and its start values run again at the next activation.
    if (lstEstruturaOrganizacional->count() == 0 && !m_previa)
        CarregaListas();
    if (m.codigo == '4') {
        // Mode "4" takes the rule setting afresh on every activation.
        ContextoConsole regras;
        // A context of its own takes the result, so that the activation does not disturb the lists
        // and options already held in m_ctx. Just the three rule fields are copied, and only after
        // the call has succeeded: on a database error m_ctx keeps the values it had.
        regras.modo = ModoConsole::porCodigo(QLatin1Char('4'));
        try {
            console::AtivacaoConsole(gConexao, regras, console::ParametrosConsole::atuais());
            m_ctx.mRsRegras = regras.mRsRegras;
            m_ctx.mCompensaAtrasoHEMes = regras.mCompensaAtrasoHEMes;
            m_ctx.mCompensaAtrasoHEMesEmpresa = regras.mCompensaAtrasoHEMesEmpresa;
        } catch (const db::DbError& e) {
            ui::MsgBox(e.description, kTitulo);
        }
    }
    // These globals are shared across the program, so they are set again whenever this window
    // comes to the front, after another window may have put its own names there.
    gRotina = QString::fromLatin1(console::kRotinaAuditoria);
    gOpcao = QString::fromLatin1(m.opcaoAuditoria);
}

// Reads the mode's data first and fills the controls afterwards. A database error is reported and
// the filling still goes on with what was read: an invalid period leaves today in the pickers, and
// an empty employee list leaves just the first and last entries. Texts and options that the mode
// sets are put back to their start values.
void FrmCartaoPonto::CarregaListas() {
    const ModoConsole& m = Modo();
    const console::ParametrosConsole p = console::ParametrosConsole::atuais();
    m_execucao = std::make_unique<ExecucaoJanela>();
    // The loading and the run hold the event loop, so a normal update would not be painted in
    // time; repaint() draws the caption at once. The panel is shown by its first caption.
    m_execucao->painel(PainelExecucao::Aguarde, [this](const QString& t) {
        Frame17->show();
        Frame17->raise();
        Label34->setText(t);
        Frame17->repaint();
    });
    // The legal files' line: the employee and day being written ("Gerando: ..."), empty at the end.
    m_execucao->painel(PainelExecucao::Progresso, [this](const QString& t) {
        Label13->setText(t);
        Label13->repaint();
    });
    m_execucao->barra(ProgressBar1);
    // A file run's closing message ("... gerado") is not shown over the panel's "100%".
    m_execucao->aoAvisar([this] { ui::PainelAguarde(Frame17).esconde(); });
    // The context borrows the execution object that m_execucao owns. As a reload replaces that
    // object, this pointer has to be set again each time, before anything runs on the context.
    m_ctx.execucao = m_execucao.get();
    m_ctx.ambiente = AmbienteExecucao::atual();
    Coloca(Frame17, 180);
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();
    console::PeriodoEmpresa periodo;
    QStringList empregados;
    const ui::Ocupado ocupado;
    try {
        periodo = console::AtivacaoConsole(gConexao, m_ctx, p);
        if (m.temDados(console::DadosListaEmpregados)) {
            m_execucao->legenda(PainelExecucao::Aguarde, U("Carregando tabela de Empregados"));
            empregados = console::ItensEmpregados(gConexao, p);
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(e.description, kTitulo);
    }

    // Pickers without a stored period show today.
    const QDate hoje = QDate::currentDate();
    for (QDateEdit* d : {dtpDataInicial, dtpDataFinal, dtpDataAcesso, dtpDataInicioAcesso, dtpDataFimAcesso,
                         dtpDataComparaAcesso, dtpDiaPresencaInicial, dtpDiaPresencaFinal})
        d->setDate(hoje);
    // The two ends are tested apart: with a stored start and no stored end, the start pickers take
    // the stored date and the end pickers keep today.
    if (periodo.inicio.isValid()) {
        dtpDataInicial->setDate(periodo.inicio);
        dtpDataInicioAcesso->setDate(periodo.inicio);
    }
    if (periodo.fim.isValid()) {
        dtpDataFinal->setDate(periodo.fim);
        dtpDataFimAcesso->setDate(periodo.fim);
    }

    lstEstruturaOrganizacional->clear();
    lstSelecionaEstrutura->clear();
    lstEstruturaAcesso->clear();
    // Structures are listed only if the mode uses them and a structure code has a length. The
    // entry for all structures goes into the two selection lists but not into
    // lstSelecionaEstrutura, from which structures are added one at a time.
    if (m.temDados(console::DadosEstruturas) && m_ctx.mTamanhoEstrutura > 0) {
        lstEstruturaOrganizacional->addItem(U(console::kTodasEstruturas));
        lstEstruturaAcesso->addItem(U(console::kTodasEstruturas));
        ProgressBar1->setRange(0, std::max<int>(1, int(m_ctx.mRsEstruturas.size())));
        ProgressBar1->show();
        int n = 0;
        for (const EstruturaConsole& e : m_ctx.mRsEstruturas) {
            const QString item = console::ItemEstrutura(e, m_ctx.mTamanhoEstrutura);
            for (QComboBox* l : {lstEstruturaOrganizacional, lstSelecionaEstrutura, lstEstruturaAcesso})
                l->addItem(item);
            ProgressBar1->setValue(++n);
        }
        lstEstruturaOrganizacional->setCurrentIndex(0);
        lstEstruturaAcesso->setCurrentIndex(0);
        // Long items show from their start.
        lstEstruturaOrganizacional->lineEdit()->setCursorPosition(0);
        lstEstruturaAcesso->lineEdit()->setCursorPosition(0);
    }
    if (m.temDados(console::DadosListaEmpregados)) {
        lstCodigoInicial->clear();
        lstCodigoFinal->clear();
        lstCodigoInicial->addItem(U(console::kPrimeiroEmpregado));
        lstCodigoFinal->addItem(U(console::kUltimoEmpregado));
        // The bar runs over the employees as the two lists fill (a count of 0 counts as 1).
        ProgressBar1->setRange(0, std::max<int>(1, int(empregados.size())));
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        int n = 0;
        for (const QString& e : empregados) {
            lstCodigoInicial->addItem(e);
            lstCodigoFinal->addItem(e);
            ProgressBar1->setValue(++n);
            // Repainting the panel for each employee would slow the loading, so it is done at
            // every 200th: a list of 1000 employees repaints it five times.
            if (n % 200 == 0)
                Frame17->repaint();
        }
        lstCodigoInicial->setCurrentIndex(0);
        lstCodigoFinal->setCurrentIndex(0);
    }
    // Fills a list with "code-description" entries, the description cut to 30 characters. A combo
    // box selects its first item as soon as one is added to an empty list, so the text is cleared
    // at the end; otherwise the first justification would stand as chosen.
    const auto justificativas = [&](QComboBox* l) {
        l->clear();
        for (const JustificativaConsole& j : m_ctx.mRsJustificativas)
            l->addItem(FormataNumero(QVariant(j.CodigoJustificativa), QStringLiteral("####")) + QLatin1Char('-') +
                       j.Descricao.left(30));
        l->setCurrentText(QString());
    };

    // Order of printing.
    if (m.ordem == console::Ordem::Opcoes) {
        (gOrdemEmpregados == QLatin1String("N") ? optOrdemNome : optOrdemCodigo)->setChecked(true);
    }
    // Comes after the pickers are filled, because mode '7' copies the period from them and mode
    // '9' overrides it.
    switch (m.codigo) {
    case '1':
    case 'G':
        txtCompetencia->setText(QStringLiteral("  /    "));
        txtFaixaEntradaInicio->setText(QStringLiteral("00:00"));
        txtFaixaEntradaFim->setText(QStringLiteral("23:59"));
        chkColBH->setChecked(m.codigo == '1');
        break;
    case '9':
        // Checking the box runs the handler that disables the monthly side, but only if the box
        // was not checked already, as on a repeated load. The explicit calls further down give the
        // same state in both cases.
        chkAcessoDiario->setChecked(true);
        // The access listing opens on today: these dates replace the stored period that was put
        // into the two monthly pickers above.
        for (QDateEdit* d : {dtpDataAcesso, dtpDataInicioAcesso, dtpDataFimAcesso})
            d->setDate(hoje);
        txtHoraInicioAcesso->setText(QStringLiteral("00:00"));
        txtHoraFimAcesso->setText(QStringLiteral("23:59"));
        txtRelogioAcesso->clear();
        chkCompletoAcesso->setChecked(true);
        chkCompletoAcesso->setEnabled(false);
        chkSoTotaisAcesso->setEnabled(false);
        dtpDataInicioAcesso->setEnabled(false);
        dtpDataFimAcesso->setEnabled(false);
        break;
    case '0':
        dtpDataComparaAcesso->setDate(hoje);
        txtRelogioComparaAcesso->clear();
        break;
    case '7':
        // The period for counting worked days starts as a copy of the general period, so both
        // pickers must already hold it. Later changes of one do not reach the other.
        dtpDiaPresencaInicial->setDate(dtpDataInicial->date());
        dtpDiaPresencaFinal->setDate(dtpDataFinal->date());
        lstEventoPresenca->clear();
        lstEventoPresenca->setCurrentText(U("Informe o Evento a Gerar..."));
        break;
    case '2':
    case '6':
        // The period last used, as the other modes open on it (today when none is stored).
        txtFaixaEntradaInicio->setText(QStringLiteral("00:00"));
        txtFaixaEntradaFim->setText(QStringLiteral("23:59"));
        optImpAtivos->setChecked(true);
        if (m.codigo == '2') {
            justificativas(lstAbono);
            for (const QString& f : console::FiltrosOrdinarios())
                findChild<QCheckBox*>(f)->setChecked(true);
        }
        break;
    case '5':
        justificativas(lstJustificativa);
        optGeraIntervalo->setChecked(true);
        break;
    case '3':
        txtTipoProcesso->setText(m_ctx.mTipoProcessoDominio);
        txtCodigoEmpresa->setText(m_ctx.mCodigoEmpresaDominio);
        optEventoAltera->setChecked(true);
        break;
    default:
        break;
    }
    // Comes last because checking "Completo" can fire the handler that lays out the time card
    // again in modes '1' and 'G'. Modes that produce no report skip the output defaults.
    if (m.relatorio)
        PadroesSaida();
    ProgressBar1->hide();
}

void FrmCartaoPonto::PadroesSaida() {
    optRelCompleto->setChecked(true);
    // A printer type that is not set counts the same as "L".
    Frame1->Padroes(gTipoImpressora == QLatin1String("L") || gTipoImpressora.isEmpty());
}

// ---- Field checks -------------------------------------------------------------------------

bool FrmCartaoPonto::ChecaSaidaCampo(QObject* campo) {
    // Returns true when the field may be left. Messages are collected first and shown one after
    // the other, then the focus goes back to the field. The end of a time range is checked
    // together with its start. The file box is handled apart, since it asks a question instead of
    // showing a message: it asks only for a name that exists, and a "no" returns the focus and
    // gives false.
    QStringList mensagens;
    if (campo == dtpDataFinal) {
        if (auto m = console::ChecaPeriodo(dtpDataInicial->date(), dtpDataFinal->date()))
            mensagens << *m;
    } else if (campo == txtFaixaEntradaInicio) {
        mensagens = console::ChecaHora(console::CampoHora::EntradaInicio, txtFaixaEntradaInicio->text());
    } else if (campo == txtFaixaEntradaFim) {
        mensagens = console::ChecaHora(console::CampoHora::EntradaFim, txtFaixaEntradaFim->text(),
                                       txtFaixaEntradaInicio->text());
    } else if (campo == txtHoraInicioAcesso) {
        mensagens = console::ChecaHora(console::CampoHora::AcessoInicio, txtHoraInicioAcesso->text());
    } else if (campo == txtHoraFimAcesso) {
        mensagens = console::ChecaHora(console::CampoHora::AcessoFim, txtHoraFimAcesso->text(),
                                       txtHoraInicioAcesso->text());
    } else if (campo == Frame1->txtArquivo) {
        const QString nome = text::trimBlanks(Frame1->txtArquivo->text());
        if (!nome.isEmpty() && QFileInfo::exists(nome) &&
            !ui::Pergunta(U("Arquivo já existe ! Sobrescreve ?"), kTitulo)) {
            Frame1->txtArquivo->setFocus();
            return false;
        }
        return true;
    }
    for (const QString& m : mensagens)
        ui::MsgBox(m, kTitulo);
    if (!mensagens.isEmpty()) {
        // The cast relies on the caller: eventFilter passes on only objects from the list in
        // MontaControles, which are widgets.
        static_cast<QWidget*>(campo)->setFocus();
        return false;
    }
    return true;
}

// The preview's keys are handled first and swallowed if TeclaPrevia used them. For the fields,
// leaving triggers the check, but the focus event itself is still passed on, so a refused field
// wins the focus back by setFocus and not by blocking the event.
bool FrmCartaoPonto::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == rtbPreview) {
        if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (TeclaPrevia(tecla->key(), tecla->modifiers()))
                return true;
        }
        return QWidget::eventFilter(objeto, evento);
    }
    // m_checando stops the checks from nesting: a message box or a setFocus made during a check
    // moves the focus and sends further FocusOut events, which would start a second check inside
    // the first. Events that come while the window is not visible are ignored.
    if (evento->type() == QEvent::FocusOut && !m_checando && isVisible()) {
        m_checando = true;
        if (objeto == lstModeloEtiqueta)
            lstModeloEtiqueta->setGeometry(ui::twipsRect(3720, 315, 1155, 315));
        else if (objeto == txtArqTexto)
            Procura();
        else
            ChecaSaidaCampo(objeto);
        m_checando = false;
    } else if (evento->type() == QEvent::MouseButtonPress && objeto == lstModeloEtiqueta) {
        // Wide while it is open, so that the long model names show.
        lstModeloEtiqueta->setGeometry(ui::twipsRect(120, 315, 4755, 315));
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---- The run ------------------------------------------------------------------------------

OpcoesRunConsole FrmCartaoPonto::LeOpcoes() const {
    // Takes a snapshot of the controls, with texts just as typed and nothing checked or converted
    // to numbers. Controls that the mode hides are read too, so the reader of the options has to
    // go by the mode.
    OpcoesRunConsole o;
    o.dtpDataInicial = dtpDataInicial->date();
    o.dtpDataFinal = dtpDataFinal->date();
    o.dtpDataAcesso = dtpDataAcesso->date();
    o.dtpDataInicioAcesso = dtpDataInicioAcesso->date();
    o.dtpDataFimAcesso = dtpDataFimAcesso->date();
    o.dtpDataComparaAcesso = dtpDataComparaAcesso->date();
    o.dtpDiaPresencaInicial = dtpDiaPresencaInicial->date();
    o.dtpDiaPresencaFinal = dtpDiaPresencaFinal->date();
    o.chkAcessoDiario = chkAcessoDiario->isChecked();
    o.lstCodigoInicial = lstCodigoInicial->currentText();
    o.lstCodigoFinal = lstCodigoFinal->currentText();
    o.lstEstruturaOrganizacional = lstEstruturaOrganizacional->currentText();
    o.lstEstruturaAcesso = lstEstruturaAcesso->currentText();
    // Records whether the structure panel has been opened, which is separate from whether anything
    // was selected in it.
    o.painelEstruturas = !Frame20->isHidden();
    o.txtEstruturasSelecionadas = txtEstruturasSelecionadas->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    o.optOrdemEstrutura = optOrdemEstrutura->isChecked();
    o.optOrdemNome = optOrdemNome->isChecked();
    o.optOrdemCodigo = optOrdemCodigo->isChecked();
    o.optRelCompleto = optRelCompleto->isChecked();
    o.optRelResumos = optRelResumos->isChecked();
    o.optRelEtiqueta = optRelEtiqueta->isChecked();
    o.lstModeloEtiqueta = lstModeloEtiqueta->currentText();
    o.chkHorasCompensadas = chkHorasCompensadas->isChecked();
    const ui::QuadroSaida::Escolha saida = Frame1->Le();
    o.optSaidaArquivo = saida.arquivo;
    o.txtArquivo = saida.nomeArquivo;
    o.chkMatricial = saida.matricial;
    o.chkVisualisaAntes = saida.visualisaAntes;
    o.chkPDF = saida.pdf;
    o.OptRetrato = saida.retrato;
    for (int i = 0; i < 6; ++i)
        o.txtJustificativaPresenca[size_t(i)] = txtJustificativaPresenca[size_t(i)]->text();
    o.lstEventoPresenca = lstEventoPresenca->currentText();
    o.txtRelogioAcesso = txtRelogioAcesso->text();
    o.txtRelogioComparaAcesso = txtRelogioComparaAcesso->text();
    o.chkCompletoAcesso = chkCompletoAcesso->isChecked();
    o.txtHoraInicioAcesso = txtHoraInicioAcesso->text();
    o.txtHoraFimAcesso = txtHoraFimAcesso->text();
    o.lstLayOutFolha = lstLayOutFolha->currentText();
    o.txtTipoProcesso = txtTipoProcesso->text();
    o.txtCodigoEmpresa = txtCodigoEmpresa->text();
    o.txtCompetencia = txtCompetencia->text();
    o.txtFaixaEntradaInicio = txtFaixaEntradaInicio->text();
    o.txtFaixaEntradaFim = txtFaixaEntradaFim->text();
    o.chkColBH = chkColBH->isChecked();
    o.optImpTodos = optImpTodos->isChecked();
    o.optImpAtivos = optImpAtivos->isChecked();
    o.optImpDesligados = optImpDesligados->isChecked();
    o.chkImpTotEmpregados = chkImpTotEmpregados->isChecked();
    o.chkFaltas = chkFaltas->isChecked();
    o.chkAtrasosEnt = chkAtrasosEnt->isChecked();
    o.chkAtrasosInt = chkAtrasosInt->isChecked();
    o.chkAtrasosSai = chkAtrasosSai->isChecked();
    o.chkDSR = chkDSR->isChecked();
    o.chkHorarioNormal = chkHorarioNormal->isChecked();
    o.chkHorasExtrasEnt = chkHorasExtrasEnt->isChecked();
    o.chkHorasExtrasInt = chkHorasExtrasInt->isChecked();
    o.chkHorasExtrasSai = chkHorasExtrasSai->isChecked();
    o.chkAdicionalNoturno = chkAdicionalNoturno->isChecked();
    o.chk2he = chk2he->isChecked();
    o.chk11horas = chk11horas->isChecked();
    o.chk7dias = chk7dias->isChecked();
    o.chk3domingos = chk3domingos->isChecked();
    o.chkMais7HorasDomingo = chkMais7HorasDomingo->isChecked();
    o.chkMenosIntervalo = chkMenosIntervalo->isChecked();
    o.chk2HorasIntervalo = chk2HorasIntervalo->isChecked();
    o.chk6HorasCorridas = chk6HorasCorridas->isChecked();
    o.txtMinutosMenos = txtMinutosMenos->text();
    o.lstAbono = lstAbono->currentText();
    o.chkComJustificativa = chkComJustificativa->isChecked();
    o.chkSemJustificativa = chkSemJustificativa->isChecked();
    for (int i = 0; i < 5; ++i)
        o.txtExcetoJust[size_t(i)] = txtExcetoJust[size_t(i)]->text();
    o.optGeraIntervalo = optGeraIntervalo->isChecked();
    o.lstJustificativa = lstJustificativa->currentText();
    o.txtQuebraEnt = txtQuebraEnt->text();
    o.txtQuebraInt = txtQuebraInt->text();
    o.txtQuebraSai = txtQuebraSai->text();
    return o;
}

void FrmCartaoPonto::cmdConfirma_Click() {
    const ModoConsole& m = Modo();
    // The run works on this copy and not on the controls, so the options must be read before the
    // check and before anything below that looks at m_ctx.opcoes.
    m_ctx.opcoes = LeOpcoes();
    const console::HorasJanela horas{txtFaixaEntradaInicio->text(), txtFaixaEntradaFim->text(),
                                     txtHoraInicioAcesso->text(), txtHoraFimAcesso->text()};
    // A refusal comes with the name of the control to correct. The message is shown, that control
    // gets the focus if the name is found, and nothing has been started yet.
    if (auto recusa = console::ChecaConfirma(m, m_ctx.opcoes, horas)) {
        ui::MsgBox(recusa->mensagem, kTitulo);
        if (QWidget* w = findChild<QWidget*>(recusa->controle))
            w->setFocus();
        return;
    }
    // The original card's figures come from the original calculation alone: without one it
    // would be a card of blanks.
    if (m.codigo == 'G') {
        try {
            if (!cartao::TemCalculoOriginal(gConexao, console::ParametrosConsole::atuais().empresa,
                                            m_ctx.opcoes.dtpDataInicial, m_ctx.opcoes.dtpDataFinal)) {
                ui::MsgBox(cartao::MensagemSemCalculoOriginal(m_ctx.opcoes.dtpDataInicial, m_ctx.opcoes.dtpDataFinal),
                           kTitulo);
                dtpDataInicial->setFocus();
                return;
            }
        } catch (const db::DbError& e) {
            ui::MsgBox(e.description, kTitulo);
            return;
        }
    }
    // A graphic run straight to "PDF": the file is named before the run prints into it.
    const bool graficaNaImpressora = m.relatorio && !m_ctx.opcoes.chkVisualisaAntes && !m_ctx.opcoes.chkMatricial &&
                                     !m_ctx.opcoes.optSaidaArquivo;
    // The file has to be named before the panel appears and the run begins; if the naming is given
    // up, the window stays open with its options. A run that goes to a preview, a text file or a
    // matrix printer does not ask here.
    if (graficaNaImpressora && !PreparaPdf())
        return;
    // CarregaListas normally made this object together with its panel and bar. Made here, it has
    // neither, so the run goes without captions. The context's pointer is set along with it.
    if (!m_execucao) {
        m_execucao = std::make_unique<ExecucaoJanela>();
        m_ctx.execucao = m_execucao.get();
    }
    Coloca(Frame17, 180);
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    m_ctx.ambiente = AmbienteExecucao::atual();
    // Outputs handed in through DefineSaidas must survive the run, so the quick-print target is
    // renewed only while the window still uses its own.
    if (m_saidasDoPrograma)
        m_ctx.abreAlvoRapido = AbreImpressaoRapida(gDiretorioImpressaoRapida);  // as the company has it now
    // The run's captions show the panel; it is hidden however the run ends.
    ui::PainelAguarde aguarde(Frame17);
    console::ResultadoConsole r;
    {
        // The block ends the busy state before the panel is hidden and before any message below
        // waits for an answer.
        ui::Ocupado ocupado;
        r = console::ExecutaConsole(gConexao, m_ctx, console::ParametrosConsole::atuais());
    }
    aguarde.esconde();
    // Called for every result, before the switch, so that a refused or failed run also closes its
    // print job.
    ConcluiImpressao(*m_impressora, kTitulo);
    switch (r) {
    // A refused run leaves the window open with the options untouched, so the operator can correct
    // them. The other results fall through to Termina, except when a preview takes over the
    // window.
    case console::ResultadoConsole::Recusada:
        return;
    case console::ResultadoConsole::Concluida:
        // A report written to a file says where it went.
        if (m.relatorio && m_ctx.opcoes.optSaidaArquivo && m_ctx.saida)
            ui::MsgBox(relatorios::MensagemArquivoGerado(
                           QFileInfo(text::trimBlanks(m_ctx.opcoes.txtArquivo)).absoluteFilePath()),
                       kTitulo);
        // MostraPrevia and GravaPrevia use m_ctx.saida and its preview without testing them; this
        // condition is what guarantees both exist when the window changes over.
        if (m.fim == console::Fim::Saida && m_ctx.mostraPrevia && m_ctx.saida && m_ctx.saida->previa()) {
            MostraPrevia();
            return;
        }
        break;
    case console::ResultadoConsole::SemEmpregado:
    case console::ResultadoConsole::Falhou:
        break;
    }
    Termina();
}

bool FrmCartaoPonto::PreparaPdf() { return PreparaArquivoPdf(m_ctx.impressora, *m_impressora); }

// The window turned into the preview of the run's text, until "&Fechar".
void FrmCartaoPonto::MostraPrevia() {
    // Hiding the direct children takes the contents of the groups with them. The option controls
    // do not come back: from here on the window is a preview until it is closed.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->hide();
    // The text as the run built it: its CR LF line ends show as one line break each.
    const relatorios::SaidaPrevia& previa = *m_ctx.saida->previa();
    QString texto = previa.texto();
    m_linhaPagina.clear();
    for (int p = 1; p <= previa.paginas() && p < int(previa.inicioPagina().size()); ++p)
        m_linhaPagina.push_back(
            int(QStringView(texto).left(qsizetype(previa.inicioPagina()[size_t(p)] - 1)).count(u"\r\n")));
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    rtbPreview->setPlainText(texto);
    rtbPreview->show();
    FormularioImpressao(false);
    // Set before the resizing, because resizeEvent lays the preview out only when this is true. If
    // resizeToScreen returns false, the layout is done by the direct call.
    m_previa = true;
    // The screen less 950 twips wide and 2310 high, inside the main window's work area.
    if (!ui::resizeToScreen(this, 950, 2310))
        DispoePrevia();
    // Without the focus on the text, its event filter would not get the Home and End keys.
    rtbPreview->setFocus();
}

// The preview's text over the window, the strip of buttons and fields at its foot; each
// strip's controls one after the other, however wide their captions made them.
void FrmCartaoPonto::DispoePrevia() {
    const int w = width(), h = height();
    // The buttons are 375 twips high and stand 90 above the lower edge: 465 twips, or 31 pixels,
    // so in a window 700 pixels high they start at 669.
    const int topoBotoes = h - ui::twips(375 + 90);
    // Centres the fields on the buttons: with a button of 25 pixels and a field of 21 they start 2
    // pixels lower.
    const int topoCampos = topoBotoes + (cmdFechar->height() - txtPagDe->height()) / 2;
    rtbPreview->setGeometry(ui::twips(1), ui::twips(1), std::max(0, w - ui::twips(2)),
                            std::max(0, topoBotoes - ui::twips(90)));
    // Places the controls from left to right and returns the x at which the next one would start,
    // so that a second row can be chained to the first. Labels first grow to their full caption,
    // because the following positions depend on their real width. The gap is 105 twips after a
    // button and 60 after anything else.
    const auto fila = [&](std::initializer_list<QWidget*> controles, int x) {
        for (QWidget* c : controles) {
            const bool campo = qobject_cast<QLineEdit*>(c) != nullptr;
            const bool botao = qobject_cast<QPushButton*>(c) != nullptr;
            if (qobject_cast<QLabel*>(c))
                c->resize(std::max(c->width(), c->sizeHint().width()), c->height());  // the whole caption
            const int topo = botao ? topoBotoes : campo ? topoCampos
                                                        : topoCampos + (txtPagDe->height() - c->height()) / 2;
            c->move(x, topo);
            x = c->geometry().right() + 1 + ui::twips(botao ? 105 : 60);
        }
        return x;
    };
    const int x = fila({cmdImprimir, cmdProcurar, cmdGravar, cmdFechar}, ui::twips(120));
    // The search field can be open together with the browse buttons, so it goes to their right.
    // The page form starts at the left edge over them, which works because FormularioImpressao
    // hides one set when it shows the other.
    fila({lblProcurar, txtArqTexto}, x + ui::twips(120));
    fila({lblSelPaginas, txtPagDe, lblAte, txtPagAte, lblnCopias, txtnCopias, cmdConfirmar, cmdCancelar},
         ui::twips(120));
}

void FrmCartaoPonto::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    if (m_previa)
        DispoePrevia();
}

// Home and End keep to the page the cursor is on; with Ctrl they go to the report's ends.
bool FrmCartaoPonto::TeclaPrevia(int tecla, Qt::KeyboardModifiers modificadores) {
    // Returning false leaves the key to the text box, which handles Ctrl+Home and Ctrl+End itself.
    // The same happens when no page starts are known.
    if ((tecla != Qt::Key_Home && tecla != Qt::Key_End) || (modificadores & Qt::ControlModifier) ||
        m_linhaPagina.empty())
        return false;
    QTextCursor c = rtbPreview->textCursor();
    const int linha = c.blockNumber();
    std::size_t p = 0;
    while (p + 1 < m_linhaPagina.size() && m_linhaPagina[p + 1] <= linha)
        ++p;
    const int primeira = m_linhaPagina[p];
    const int ultima = p + 1 < m_linhaPagina.size() ? m_linhaPagina[p + 1] - 1 : rtbPreview->blockCount() - 1;
    const QTextBlock bloco = rtbPreview->document()->findBlockByNumber(tecla == Qt::Key_Home ? primeira : ultima);
    const QTextCursor::MoveMode modo =
        (modificadores & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    // The cursor goes to the start of the line found, for End as well as for Home. With Shift the
    // anchor stays, so the selection extends to there.
    c.setPosition(bloco.position(), modo);
    rtbPreview->setTextCursor(c);
    rtbPreview->ensureCursorVisible();
    return true;
}

// The preview's text saved as a text file, in the characters and line ends of the report.
void FrmCartaoPonto::GravaPrevia() {
    // Takes the text from the run's output and not from the text box, whose line ends were changed
    // for display. The focus returns to the preview when GravaTextoPrevia reports success.
    if (GravaTextoPrevia(m_ctx.saida->previa()->texto()))
        rtbPreview->setFocus();
}

// Swaps the foot strip between the browse buttons and the page form and closes the search field in
// either case. Opening the form fills it with the whole report in one copy; closing it needs
// nothing more than the swap.
void FrmCartaoPonto::FormularioImpressao(bool aberto) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblSelPaginas, txtPagDe, lblAte, txtPagAte, lblnCopias,
                                                      txtnCopias, cmdConfirmar, cmdCancelar})
        w->setVisible(aberto);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdImprimir, cmdProcurar, cmdGravar, cmdFechar})
        w->setVisible(!aberto);
    lblProcurar->hide();
    txtArqTexto->hide();
    if (!aberto)
        return;
    txtPagDe->setText(QStringLiteral("1"));
    // The page count comes from the run's paginator. Without an output or without pages it is 0,
    // and the last page is left blank instead of showing a 0.
    const int paginas = m_ctx.saida ? m_ctx.saida->paginador().pagina() : 0;
    txtPagAte->setText(paginas > 0 ? QString::number(paginas) : QString());
    txtnCopias->setText(QStringLiteral("1"));
    for (QLineEdit* e : {txtPagDe, txtPagAte, txtnCopias})
        e->selectAll();
    txtPagDe->setFocus();
}

void FrmCartaoPonto::ImprimePaginas() {
    const int paginas = m_ctx.saida ? m_ctx.saida->paginador().pagina() : 0;
    const relatorios::FaixaPaginas faixa =
        relatorios::LeFaixaPaginas(txtPagDe->text(), txtPagAte->text(), txtnCopias->text(), paginas);
    // "PDF" as the printer: the pages go into a file named now; cancelled, the form stays.
    const bool grafica = m_ctx.saida && !m_ctx.saida->opcoes().matricial;
    // The file is asked for only if there are pages to print and the output is graphic. An empty
    // range prints nothing, and the form closes all the same.
    if (!faixa.vazia() && grafica && !PreparaPdf())
        return;
    QString erro;
    {
        ui::Ocupado ocupado;
        // A failed print is reported only if it came with an error text. The print job is
        // concluded below in either case, and the form closes.
        if (!faixa.vazia() && m_ctx.saida && !m_ctx.saida->imprimePaginas(faixa, &erro) && !erro.isEmpty())
            ui::MsgBox(erro, kTitulo);
        ConcluiImpressao(*m_impressora, kTitulo);
    }
    // Puts the cursor back at the start of the report and drops the selection, so the next search
    // begins from the top.
    QTextCursor c = rtbPreview->textCursor();
    c.clearSelection();
    c.setPosition(0);
    rtbPreview->setTextCursor(c);
    FormularioImpressao(false);
}

// The search of the preview, as the search field is left.
void FrmCartaoPonto::Procura() {
    // The search gets the start and length of the current selection, which after a hit is the text
    // just found. Positions in the plain text equal cursor positions, since each line break is one
    // character in both. A hit at 10 for a word of 3 letters selects 10 to 13; a negative result
    // leaves the selection as it was.
    const QString busca = text::trimBlanks(txtArqTexto->text());
    txtArqTexto->setText(busca);
    if (!busca.isEmpty()) {
        const QTextCursor atual = rtbPreview->textCursor();
        const qint64 q = relatorios::Procura(rtbPreview->toPlainText(), busca, atual.selectionStart(),
                                             atual.selectionEnd() - atual.selectionStart());
        if (q >= 0) {
            QTextCursor c = rtbPreview->textCursor();
            c.setPosition(int(q));
            c.setPosition(int(q + busca.size()), QTextCursor::KeepAnchor);
            rtbPreview->setTextCursor(c);
        }
    }
    // The field closes after each search, found or not, and also when it was left empty; another
    // search starts from "&Procurar" again.
    lblProcurar->hide();
    txtArqTexto->hide();
}

// Replaces the window's own outputs with the caller's. The two pointers are only stored here, so
// the objects must outlive the runs that use them. Clearing m_saidasDoPrograma keeps
// cmdConfirma_Click from putting the program's quick-print target back.
void FrmCartaoPonto::DefineSaidas(relatorios::AbreDestino abreAlvoRapido, relatorios::ImpressoraGrafica* impressora,
                                  relatorios::RelatorioEtiquetas* etiquetas) {
    m_ctx.abreAlvoRapido = std::move(abreAlvoRapido);
    m_ctx.impressora = impressora;
    m_ctx.relatorioEtiquetas = etiquetas;
    m_saidasDoPrograma = false;
}

// The one way out for "C&ancela", "&Fechar" and a finished run. It goes through close(), so the
// window's normal closing events take place.
void FrmCartaoPonto::Termina() {
    close();
}
