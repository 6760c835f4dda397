/*
 * Shows, edits, filters and lists the employees of the current company on a two-tab form built
 * over the base register window. The constructor builds the controls, declares which column each
 * one holds and then loads; the base moves rows and fields, while the overrides here add the
 * company to the key, the photo and the colour of dismissed employees. mRsPrincipal is the current
 * selection, and m_ordemColuna with m_ordemDesc must describe its order. Leaving a box runs its
 * check through eventFilter and CampoAoSair against mReferencias, which leListas fills;
 * ValidaCampos repeats most checks and gathers refusals in mCampoInvalido. mModo steers confirming
 * and cancelling.
 */
#include "FrmEmpregadosApontamento.h"
#include "ControlesCadastro.h"
#include "FiltroEmpregados.h"
#include "FrmRelEmpregadosApontamento.h"
#include "database/RegistrosVinculados.h"
#include "core/Globals.h"
#include "core/Numeros.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DataOpcional.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Foco.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace {

// Set as a style sheet on the box itself, so the yellow stays when aplicaCor changes the window's
// palette for a dismissed employee.
const QString kAmarelo = QStringLiteral("background-color: #FFFFC0");
const QColor kCorDemitido(255, 192, 128);
// Fixed end of the progress bar while Filtra fills its field lists. painel caps the value at it,
// so a longer field table only leaves the bar full for the last steps.
constexpr int kMaximoCampos = 2460;

JanelaCadastro::Configuracao configuracaoEmpregados() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmEmpregadosApontamento");
    c.titulo = QStringLiteral("Empregados");
    c.tabela = QStringLiteral("dnvEmpregados");
    c.chave = QStringLiteral("CodigoEmpregado");
    c.colunaBusca = QStringLiteral("Nome");
    c.mensagemDuplicada = QStringLiteral("Empregado já Cadastrado!");
    c.tituloExclusao = QStringLiteral("Empregados");
    c.tituloGrade = QStringLiteral("Empregados");
    c.temFiltro = true;
    c.temReclassificacao = true;
    c.largura = 10245;
    c.alturaFicha = 7635;
    c.alturaGrade = 7215;
    c.alturaPeloBotaoGrade = false;
    // Pairs of heading and table column. Their order is the order of the grid's sections, and
    // DataGrid1_HeaderClick uses the clicked section number as an index into this same list, so a
    // column moved here moves for the sort as well.
    const char* colunas[][2] = {
        {"CodigoEmpresa", "CodigoEmpresa"},
        {"Código", "CodigoEmpregado"},
        {"Registro", "NumeroRegistro"},
        {"Chapa", "NumeroChapa"},
        {"Nome", "Nome"},
        {"Data Nasc.", "DataNascimento"},
        {"Sexo", "Sexo"},
        {"Endereço", "Endereco"},
        {"Número", "Numero"},
        {"Complemento", "Complemento"},
        {"Bairro", "Bairro"},
        {"Cep", "Cep"},
        {"Município", "Municipio"},
        {"Estado", "Estado"},
        {"Fone", "Fone"},
        {"Data Adm.", "DataAdmissao"},
        {"Cargo", "Cargo"},
        {"Função", "Funcao"},
        {"Estrutura Org.", "EstruturaOrganizacional"},
        {"Base Horas Mês", "BaseMensalHoras"},
        {"Horas Semanais", "HorasSemanais"},
        {"Situação", "SituacaoEmpregado"},
        {"Data Saída Afast.", "DataSaidaAfastamento"},
        {"Data Retorno Afast.", "DataRetornoAfastamento"},
        {"Data Aviso Prévio", "RescisaoDataAvisoPrevio"},
        {"Data Saída", "RescisaoDataSaida"},
        {"Causa", "RescisaoCausa"},
        {"Observações", "RescisaoObservacoes"},
        {"CPF", "CPFNumero"},
        {"RG", "RGNumero"},
        {"CTPS Núm.", "CTPSNumero"},
        {"CTPS Série", "CTPSSerie"},
        {"PIS", "PISNumero"},
        {"Horário Trabalho", "HorarioTrabalho"},
        {"Jornada Trabalho", "JornadaTrabalho"},
        {"Horário Descanso", "HorarioDescanso"},
        {"Descanso Semanal Remunerado", "DescansoSemanalRemunerado"},
        {"Inicio Últ. Gozo Férias", "DataInicioUltimoGozoFerias"},
        {"Fim Últ. Gozo Ferias", "DataFimUltimoGozoFerias"},
        {"Celular", "Celular"},
        {"Regra Apontamento", "RegraApontamento"},
        {"Evento Apontamento", "EventoApontamento"},
    };
    // The headings hold accented letters and are read as UTF-8; the column names are plain ASCII,
    // for which Latin-1 gives the same text.
    for (const auto& col : colunas)
        c.colunasGrade.append({QString::fromUtf8(col[0]), QString::fromLatin1(col[1])});
    // Adds HorarioApontamento1 to HorarioApontamento6, the same column names declaraCampos builds
    // from its index k + 1.
    for (int k = 1; k <= 6; ++k)
        c.colunasGrade.append(
            {QStringLiteral("Horário Apontamento%1").arg(k), QStringLiteral("HorarioApontamento%1").arg(k)});
    c.colunasGrade.append({QStringLiteral("Dispensado Ponto"), QStringLiteral("DispensaPonto")});
    return c;
}

QComboBox* lista(QWidget* pai, const char* nome, const ui::Twips& at) {
    return ui::editableList(pai, QString::fromLatin1(nome), at);
}

// A null widget gives an empty name, which matches no branch of CampoAoSair, so an object that is
// not a widget gets no check on leaving.
QString nomeEstado(const QWidget* w) { return w ? w->objectName() : QString(); }

// The program's own colours, set on a panel so that it keeps them when the window turns to
// a dismissed employee's colour (a colour set explicitly is not inherited over).
void CoresProprias(QWidget* w) {
    // Reading a colour and setting it back looks idle, but setColor marks the Window role as set
    // on this palette. A role that is not marked would take the parent's colour again at the next
    // change.
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, p.color(QPalette::Window));
    w->setPalette(p);
    // Without its own fill the widget would let the window's colour show through, whatever its
    // palette says.
    w->setAutoFillBackground(true);
}

}  // namespace

FrmEmpregadosApontamento::FrmEmpregadosApontamento(QWidget* parent)
    : JanelaCadastro(configuracaoEmpregados(), parent) {
    // SqlPrincipal reads this column for the order of the query, so it is set before anything can
    // open the selection. Only "N" sorts by name; every other setting sorts by code.
    m_ordemColuna = gOrdemEmpregados == QLatin1String("N") ? QStringLiteral("Nome")
                                                            : QStringLiteral("CodigoEmpregado");
    // The controls come first because declaraCampos stores pointers to them in the field map.
    montaTela();
    declaraCampos();
    CoresProprias(DataGrid1);
    if (auto* legenda = findChild<QLabel*>(QStringLiteral("lblDataGrid1"))) CoresProprias(legenda);
    // QHeaderView emits sectionClicked only while its sections are clickable, so the sort by
    // heading depends on this line.
    DataGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DataGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int i) { Protegido([this, i] { DataGrid1_HeaderClick(i); }); });
    AjustaAoTexto(this);

    // The photo folder of the company current at the load: its own, the working folder when
    // it names none, nothing when the company has no row.
    db::Recordset pasta(gConexao);
    pasta.open(QStringLiteral("Select DiretorioFotos from dnvEmpresas Where Codigo = ?"),
               {static_cast<int>(gEmpresa)});
    // A null column and a blank one differ. Null gives the working folder; blank gives an empty
    // path, which mostraFoto reads as "/". With no company row mPastaFotos stays empty, with the
    // same result.
    if (pasta.recordCount() > 0)
        mPastaFotos = pasta.isNull(QStringLiteral("DiretorioFotos"))
                          ? gPastaTrabalho
                          : pasta.text(QStringLiteral("DiretorioFotos")).trimmed();
    // Comes last: from here on a record may be shown, and that needs the controls, the field map,
    // the sort column and the photo folder.
    Carrega();
}

FrmEmpregadosApontamento::~FrmEmpregadosApontamento() = default;

// ---------------------------------------------------------------------------------------
// Controls

void FrmEmpregadosApontamento::montaTela() {
    using ui::label;
    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {120, 60, 900, 240});
    txtCodigo = ui::maskedEdit(this, QStringLiteral("txtCodigo"), kMascaraCodigoEmpregado,
                               {120, 300, 900, 315});
    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Nome"), {1140, 60, 900, 240});
    txtNome = ui::lineEdit(this, QStringLiteral("txtNome"), {1140, 300, 8700, 315}, 70);
    txtNome->setStyleSheet(kAmarelo);
    // These two labels stand directly on the window and follow its colour; aplicaCor paints them
    // together with it.
    for (QLabel* l : {Label1, Label2}) l->setAutoFillBackground(true);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Positions are in twips, 1440 to the inch, given as left, top, width and height; twipsRect
    // converts them for setGeometry.
    SSTab1->setGeometry(ui::twipsRect(60, 720, 10065, 6780));
    // Created without a parent, because addTab hands each page over to the tab widget, which then
    // owns it.
    auto* aba0 = new QWidget;
    auto* aba1 = new QWidget;
    SSTab1->addTab(aba0, QStringLiteral("Cadastro I"));
    SSTab1->addTab(aba1, QStringLiteral("Cadastro II"));
    // The strip and both pages keep the program's colour, so a dismissed employee's colour shows
    // around them and not behind the fields.
    for (QWidget* w : {static_cast<QWidget*>(SSTab1), aba0, aba1}) CoresProprias(w);
    montaCadastroI(aba0);
    montaCadastroII(aba1);
    // The pages stand inside the tab strip, which the window's own fitting does not enter.
    AjustaAoTexto(aba0);
    AjustaAoTexto(aba1);

    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."),
                           {2400, 1380, 5400, 1200});
    Label34 = label(Frame17, QStringLiteral("Label34"), QString(), {120, 300, 5100, 255});
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 660, 5100, 300));
    CoresProprias(Frame17);
    Frame17->hide();
    // Must run before the stacking is declared below, which needs Frame38 and its name.
    montaFiltro();

    ui::declareStackedOver(Frame17, {SSTab1->objectName(), Frame38->objectName()});
    // Gathers the direct children of the window that exist at this moment, except the two panels
    // themselves, as lying under the filter panel. A control added straight to the window after
    // this loop would be missing from the list.
    QStringList ficha;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != Frame38 && w != Frame17) ficha << w->objectName();
    ui::declareStackedOver(Frame38, ficha);

    // The sex boxes act as one choice.
    Liga(optSexoMasculino, &QCheckBox::clicked,
         [this] { optSexoFeminino->setChecked(!optSexoMasculino->isChecked()); });
    // QCheckBox sends clicked for the operator's action and not for setChecked, so the two
    // handlers do not set each other off. Unticking "Fem." therefore ticks "Masc." and stops
    // there, and one of the two stays ticked after every click.
    Liga(optSexoFeminino, &QCheckBox::clicked,
         [this] { optSexoMasculino->setChecked(!optSexoFeminino->isChecked()); });

    // The controls whose focus events reach eventFilter. A field with a new check on leaving needs
    // an entry here as well as a branch in CampoAoSair. The tab bar is listed for its entry alone,
    // since CampoAoSair has no branch for it.
    QList<QWidget*> observados = {txtCodigo,
                                  txtNumeroRegistro,
                                  txtNumeroChapa,
                                  txtBaseMensalHoras,
                                  txtHorasSemanais,
                                  txtCPF,
                                  txtPISNumero,
                                  lstCargo,
                                  lstEstado,
                                  lstEstruturaOrganizacional,
                                  lstHorarioTrabalho,
                                  lstRescisaoCausa,
                                  lstSituacao,
                                  lstRegrasApontamento,
                                  lstEventosApontamento,
                                  lstRemuneracaoFormaPagamento,
                                  SSTab1->tabBar()};
    for (QComboBox* l : lstHorariosApontamento) observados << l;
    for (QComboBox* l : lstFiltro) observados << l;
    for (QWidget* w : observados) w->installEventFilter(this);
}

// Qt takes the order of creation as the default Tab order, so moving a block in this method also
// changes where the keyboard goes next, not just the place in the code.
void FrmEmpregadosApontamento::montaCadastroI(QWidget* aba) {
    using ui::label;
    label(aba, {}, QStringLiteral("Núm. Registro"), {120, 120, 1300, 240});
    txtNumeroRegistro =
        ui::lineEdit(aba, QStringLiteral("txtNumeroRegistro"), {120, 360, 1000, 315}, 6);
    txtNumeroRegistro->setStyleSheet(kAmarelo);
    label(aba, {}, QStringLiteral("Núm. Chapa"), {1540, 120, 1200, 240});
    txtNumeroChapa = ui::lineEdit(aba, QStringLiteral("txtNumeroChapa"), {1540, 360, 900, 315}, 5);
    label(aba, {}, QStringLiteral("Data Nascimento"), {2860, 120, 1650, 240});
    // Birth and admission use a plain QDateEdit, which holds some date at all times. The leave and
    // termination dates use optionalDate boxes, because a blank there carries meaning: an employee
    // without a leaving date is not shown as dismissed.
    dtpDataNascimento = new QDateEdit(aba);
    dtpDataNascimento->setObjectName(QStringLiteral("dtpDataNascimento"));
    dtpDataNascimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpDataNascimento->setGeometry(ui::twipsRect(2860, 360, 1500, 315));
    QGroupBox* sexo =
        ui::groupBox(aba, QStringLiteral("FrameSexo"), QStringLiteral("Sexo"), {4620, 60, 1900, 660});
    optSexoMasculino = ui::checkBox(sexo, QStringLiteral("optSexoMasculino"),
                                    QStringLiteral("Masc."), {120, 300, 900, 300});
    optSexoFeminino = ui::checkBox(sexo, QStringLiteral("optSexoFeminino"), QStringLiteral("Fem."),
                                   {1040, 300, 840, 300});
    label(aba, {}, QStringLiteral("Data Admissão"), {6640, 120, 1500, 240});
    dtpDataAdmissao = new QDateEdit(aba);
    dtpDataAdmissao->setObjectName(QStringLiteral("dtpDataAdmissao"));
    dtpDataAdmissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpDataAdmissao->setGeometry(ui::twipsRect(6640, 360, 1500, 315));

    FrameFoto =
        ui::groupBox(aba, QStringLiteral("FrameFoto"), QStringLiteral("Foto"), {8220, 60, 1620, 2400});
    ImgFoto = new QLabel(FrameFoto);
    ImgFoto->setObjectName(QStringLiteral("ImgFoto"));
    // The picture is stretched to the label's size, so photos of different dimensions fill the
    // same frame. The label stays hidden until mostraFoto finds a file it can load.
    ImgFoto->setScaledContents(true);
    ImgFoto->setGeometry(ui::twipsRect(120, 300, 1380, 1980));
    ImgFoto->hide();

    label(aba, {}, QStringLiteral("Base Mensal de Horas"), {120, 840, 2050, 240});
    txtBaseMensalHoras =
        ui::lineEdit(aba, QStringLiteral("txtBaseMensalHoras"), {120, 1080, 1200, 315}, 6);
    txtBaseMensalHoras->setStyleSheet(kAmarelo);
    label(aba, {}, QStringLiteral("Horas Semanais"), {2290, 840, 1500, 240});
    txtHorasSemanais =
        ui::lineEdit(aba, QStringLiteral("txtHorasSemanais"), {2290, 1080, 1000, 315}, 5);
    label(aba, {}, QStringLiteral("Estrutura Organizacional"), {3910, 840, 4190, 240});
    lstEstruturaOrganizacional = lista(aba, "lstEstruturaOrganizacional", {3910, 1080, 4190, 315});
    lstEstruturaOrganizacional->setStyleSheet(kAmarelo);

    label(aba, {}, QStringLiteral("Cargo"), {120, 1560, 2800, 240});
    lstCargo = lista(aba, "lstCargo", {120, 1800, 2800, 315});
    label(aba, {}, QStringLiteral("Função"), {3040, 1560, 2600, 240});
    txtFuncao = ui::lineEdit(aba, QStringLiteral("txtFuncao"), {3040, 1800, 2600, 315}, 30);
    txtFuncao->setStyleSheet(kAmarelo);
    label(aba, {}, QStringLiteral("Situação"), {5760, 1560, 2340, 240});
    lstSituacao = lista(aba, "lstSituacao", {5760, 1800, 2340, 315});
    lstSituacao->setStyleSheet(kAmarelo);

    label(aba, {}, QStringLiteral("Saída Afastamento"), {120, 2280, 1900, 240});
    dtpSaidaAfastamento =
        ui::optionalDate(aba, QStringLiteral("dtpSaidaAfastamento"), {120, 2520, 1900, 315});
    label(aba, {}, QStringLiteral("Retorno Afastamento"), {2140, 2280, 2000, 240});
    dtpRetornoAfastamento =
        ui::optionalDate(aba, QStringLiteral("dtpRetornoAfastamento"), {2140, 2520, 1900, 315});
    label(aba, {}, QStringLiteral("Forma de Pagamento"), {4260, 2280, 1950, 240});
    lstRemuneracaoFormaPagamento =
        lista(aba, "lstRemuneracaoFormaPagamento", {4260, 2520, 1950, 315});
    lstRemuneracaoFormaPagamento->setStyleSheet(kAmarelo);
    chkDispensaPonto = ui::checkBox(aba, QStringLiteral("chkDispensaPonto"),
                                    QStringLiteral("Dispensado de registrar Ponto"),
                                    {6330, 2540, 3500, 300});

    label(aba, {}, QStringLiteral("CPF"), {120, 3000, 1700, 240});
    txtCPF = ui::maskedEdit(aba, QStringLiteral("txtCPF"), kMascaraCPFEmpregado,
                            {120, 3240, 1700, 315});
    label(aba, {}, QStringLiteral("RG Número"), {1940, 3000, 1700, 240});
    txtRGNumero = ui::lineEdit(aba, QStringLiteral("txtRGNumero"), {1940, 3240, 1700, 315}, 15);
    label(aba, {}, QStringLiteral("CTPS Número"), {3760, 3000, 1300, 240});
    txtCTPSNumero = ui::lineEdit(aba, QStringLiteral("txtCTPSNumero"), {3760, 3240, 1200, 315}, 8);
    label(aba, {}, QStringLiteral("CTPS Série"), {5180, 3000, 1100, 240});
    txtCTPSSerie = ui::lineEdit(aba, QStringLiteral("txtCTPSSerie"), {5180, 3240, 1000, 315}, 6);
    label(aba, {}, QStringLiteral("PIS Número"), {6400, 3000, 1500, 240});
    txtPISNumero =
        ui::maskedEdit(aba, QStringLiteral("txtPISNumero"), kMascaraPIS, {6400, 3240, 1500, 315});

    QGroupBox* local = ui::groupBox(aba, QStringLiteral("FrameLocalJornada"),
                                    QStringLiteral("Local / Jornada de Trabalho"),
                                    {120, 3720, 9720, 2160});
    label(local, {}, QStringLiteral("Local de Trabalho"), {120, 240, 4000, 240});
    txtLocalTrabalho =
        ui::lineEdit(local, QStringLiteral("txtLocalTrabalho"), {120, 480, 4000, 315}, 30);
    label(local, {}, QStringLiteral("Horário de Trabalho"), {4240, 240, 5300, 240});
    lstHorarioTrabalho = lista(local, "lstHorarioTrabalho", {4240, 480, 5300, 315});
    label(local, {}, QStringLiteral("Jornada de Trabalho"), {120, 840, 9480, 240});
    txtJornadaTrabalho =
        ui::lineEdit(local, QStringLiteral("txtJornadaTrabalho"), {120, 1080, 9480, 315}, 180);
    label(local, {}, QStringLiteral("Horário de Descanso"), {120, 1440, 4000, 240});
    txtHorarioDescanso =
        ui::lineEdit(local, QStringLiteral("txtHorarioDescanso"), {120, 1680, 4000, 315}, 30);
    label(local, {}, QStringLiteral("Descanso Semanal Remunerado"), {4240, 1440, 5300, 240});
    txtDescansoSemanalRemunerado = ui::lineEdit(
        local, QStringLiteral("txtDescansoSemanalRemunerado"), {4240, 1680, 5300, 315}, 30);
}

void FrmEmpregadosApontamento::montaCadastroII(QWidget* aba) {
    using ui::label;
    QGroupBox* apont = ui::groupBox(aba, QStringLiteral("FrameApontamento"),
                                    QStringLiteral("Apontamento"), {120, 60, 9720, 2400});
    label(apont, {}, QStringLiteral("Regras"), {120, 240, 4000, 240});
    lstRegrasApontamento = lista(apont, "lstRegrasApontamento", {120, 480, 4000, 315});
    label(apont, {}, QStringLiteral("Eventos"), {4240, 240, 4000, 240});
    lstEventosApontamento = lista(apont, "lstEventosApontamento", {4240, 480, 4000, 315});
    label(apont, {}, QStringLiteral("Possíveis Horários de Trabalho"), {120, 900, 4000, 240});
    // Two to a row, each as wide as a code and a whole description.
    for (int k = 0; k < 6; ++k) {
        // Even indexes go to the left column and odd ones to the right, with a new row after each
        // pair. For k = 3, x is 120 + 4800 = 4920 and y is 1140 + 390 = 1530; the box then starts
        // at 5250 and ends at 9600, inside the frame's 9720.
        const int x = 120 + (k % 2) * 4800;
        const int y = 1140 + (k / 2) * 390;
        label(apont, {}, QStringLiteral("%1)").arg(k + 1), {x, y + 30, 300, 240});
        // The object names count from 1 to 6 while the array counts from 0 to 5. CampoAoSair
        // recognises the six by the common start of their names, so that start must not change on
        // one side alone.
        lstHorariosApontamento[k] =
            ui::editableList(apont, QStringLiteral("lstHorariosApontamento%1").arg(k + 1),
                             {x + 330, y, 4350, 315});
    }

    QGroupBox* rescisao = ui::groupBox(aba, QStringLiteral("FrameRescisao"),
                                       QStringLiteral("Rescisão"), {120, 2520, 9720, 1800});
    label(rescisao, {}, QStringLiteral("Data Aviso Prévio"), {120, 240, 1900, 240});
    dtpRescisaoDataAvisoPrevio = ui::optionalDate(
        rescisao, QStringLiteral("dtpRescisaoDataAvisoPrevio"), {120, 480, 1900, 315});
    label(rescisao, {}, QStringLiteral("Data Saída"), {2140, 240, 1900, 240});
    dtpRescisaoDataSaida =
        ui::optionalDate(rescisao, QStringLiteral("dtpRescisaoDataSaida"), {2140, 480, 1900, 315});
    label(rescisao, {}, QStringLiteral("Causa Saída"), {4160, 240, 5400, 240});
    lstRescisaoCausa = lista(rescisao, "lstRescisaoCausa", {4160, 480, 5400, 315});
    label(rescisao, {}, QStringLiteral("Observações"), {120, 840, 3000, 240});
    txtRescisaoObservacoes = new QPlainTextEdit(rescisao);
    txtRescisaoObservacoes->setObjectName(QStringLiteral("txtRescisaoObservacoes"));
    txtRescisaoObservacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRescisaoObservacoes->setGeometry(ui::twipsRect(120, 1080, 9480, 600));
    // At most 180 characters, as the column holds.
    connect(txtRescisaoObservacoes, &QPlainTextEdit::textChanged, this, [this] {
        // QPlainTextEdit has no maximum length of its own, so the text is cut after the change.
        // Setting the cut text raises textChanged again, and the size test ends that: 200 pasted
        // characters become 180, and the second call finds 180 and leaves them.
        const QString t = txtRescisaoObservacoes->toPlainText();
        if (t.size() > 180) txtRescisaoObservacoes->setPlainText(t.left(180));
    });

    QGroupBox* end = ui::groupBox(aba, QStringLiteral("FrameEndereco"), QStringLiteral("Endereço"),
                                  {120, 4440, 9720, 1560});
    label(end, {}, QStringLiteral("Endereço"), {120, 240, 3500, 240});
    txtEndereco = ui::lineEdit(end, QStringLiteral("txtEndereco"), {120, 480, 3500, 315}, 40);
    label(end, {}, QStringLiteral("Número"), {3740, 240, 900, 240});
    txtNumero = ui::lineEdit(end, QStringLiteral("txtNumero"), {3740, 480, 900, 315}, 10);
    label(end, {}, QStringLiteral("Complemento"), {4760, 240, 1300, 240});
    txtComplemento = ui::lineEdit(end, QStringLiteral("txtComplemento"), {4760, 480, 1300, 315}, 10);
    label(end, {}, QStringLiteral("Bairro"), {6180, 240, 3420, 240});
    txtBairro = ui::lineEdit(end, QStringLiteral("txtBairro"), {6180, 480, 3420, 315}, 30);
    label(end, {}, QStringLiteral("CEP"), {120, 840, 1100, 240});
    txtCEP = ui::maskedEdit(end, QStringLiteral("txtCEP"), kMascaraCEPEmpregado,
                            {120, 1080, 1100, 315});
    label(end, {}, QStringLiteral("Cidade"), {1340, 840, 3000, 240});
    txtCidade = ui::lineEdit(end, QStringLiteral("txtCidade"), {1340, 1080, 3000, 315}, 30);
    label(end, {}, QStringLiteral("UF"), {4460, 840, 800, 240});
    lstEstado = lista(end, "lstEstado", {4460, 1080, 800, 315});
    label(end, {}, QStringLiteral("Telefone"), {5380, 840, 1500, 240});
    txtFone = ui::maskedEdit(end, QStringLiteral("txtFone"), kMascaraFoneEmpregado,
                             {5380, 1080, 1500, 315});
    label(end, {}, QStringLiteral("Celular"), {7000, 840, 1500, 240});
    txtCelular = ui::maskedEdit(end, QStringLiteral("txtCelular"), kMascaraFoneEmpregado,
                                {7000, 1080, 1500, 315});
}

void FrmEmpregadosApontamento::montaFiltro() {
    using ui::label;
    Frame38 = ui::groupBox(this, QStringLiteral("Frame(38)"), QStringLiteral("Filtrar"),
                           {120, 180, 9735, 6435});
    CoresProprias(Frame38);
    label(Frame38, {}, QStringLiteral("FILTRO"), {120, 300, 600, 240});
    label(Frame38, {}, QStringLiteral("CAMPO"), {780, 300, 3000, 240});
    label(Frame38, {}, QStringLiteral("SINAL"), {3900, 300, 800, 240});
    label(Frame38, {}, QStringLiteral("VARIÁVEL"), {4820, 300, 3000, 240});
    label(Frame38, {}, QStringLiteral("CONDIÇÃO"), {7940, 300, 1500, 240});
    // Ten condition rows, numbered 1 to 10 on screen and 0 to 9 in the arrays; the last one stands
    // at 600 + 9 * 420 = 4380. NomeIndexado makes the object names, and CampoAoSair compares with
    // names made the same way.
    for (int k = 0; k < 10; ++k) {
        const int y = 600 + k * 420;
        label(Frame38, {}, QString::number(k + 1), {120, y + 30, 600, 240});
        lstFiltro[k] = ui::editableList(Frame38, NomeIndexado("lstFiltro", k), {780, y, 3000, 315});
        lstSinal[k] = ui::editableList(Frame38, NomeIndexado("lstSinal", k), {3900, y, 800, 315});
        txtVariavel[k] =
            ui::lineEdit(Frame38, NomeIndexado("txtVariavel", k), {4820, y, 3000, 315}, 50);
        optE[k] = ui::radioButton(Frame38, NomeIndexado("optE", k), QStringLiteral("E"),
                                  {7940, y, 600, 300});
        optOu[k] = ui::radioButton(Frame38, NomeIndexado("optOu", k), QStringLiteral("OU"),
                                   {8600, y, 800, 300});
        // All the radio buttons share Frame38 as parent, where Qt would treat them as a single
        // choice. One group per row limits the exclusion to the "E" and "OU" of that row.
        grupoCondicao[k] = new QButtonGroup(this);
        grupoCondicao[k]->addButton(optE[k]);
        grupoCondicao[k]->addButton(optOu[k]);
        // The last row has no following condition to be joined to, so its pair is hidden. The
        // buttons still exist, which lets ConfirmaFiltro read all ten rows in the same way.
        if (k == 9) {
            optE[k]->hide();
            optOu[k]->hide();
        }
    }
    label(Frame38, {}, QStringLiteral("Ordem que devem ser apresentados os Empregados:"),
          {780, 4920, 5000, 240});
    // The eleventh entry of lstFiltro is not a condition but the sort field. Being in the same
    // array, it is filled by Filtra and checked on leaving like the others, while ConfirmaFiltro
    // reads it separately as index 10.
    lstFiltro[10] = ui::editableList(Frame38, NomeIndexado("lstFiltro", 10), {780, 5160, 3000, 315});
    AjustaAoTexto(Frame38);
    Frame38->hide();
}

// Each field once, in the order the save writes the columns.
void FrmEmpregadosApontamento::declaraCampos() {
    MapaCampos& m = campos();
    m.chave(QStringLiteral("CodigoEmpregado"), txtCodigo);
    m.texto(QStringLiteral("Nome"), txtNome);
    m.inteiro(QStringLiteral("NumeroRegistro"), txtNumeroRegistro, QStringLiteral("######"));
    m.inteiro(QStringLiteral("NumeroChapa"), txtNumeroChapa, QStringLiteral("#####"));
    m.data(QStringLiteral("DataNascimento"), dtpDataNascimento).vaziaSemHoje();
    // The column holds M or F. The three settings cover the rest: an empty stored value goes to
    // "Masc.", an unknown one to "Fem.", and a cleared form starts with "Masc." ticked.
    m.opcoes(QStringLiteral("Sexo"), {{optSexoMasculino, QStringLiteral("M")},
                                      {optSexoFeminino, QStringLiteral("F")}})
        .paraVazio(optSexoMasculino)
        .paraOutros(optSexoFeminino)
        .limpaCom(optSexoMasculino);
    m.texto(QStringLiteral("Endereco"), txtEndereco);
    m.texto(QStringLiteral("Numero"), txtNumero);
    m.texto(QStringLiteral("Complemento"), txtComplemento);
    m.texto(QStringLiteral("Bairro"), txtBairro);
    m.mascara(QStringLiteral("CEP"), txtCEP);
    m.texto(QStringLiteral("Municipio"), txtCidade);
    m.listaSiglas(QStringLiteral("Estado"), lstEstado, 2);
    m.mascara(QStringLiteral("Fone"), txtFone);
    m.mascara(QStringLiteral("Celular"), txtCelular);
    m.data(QStringLiteral("DataAdmissao"), dtpDataAdmissao).vaziaSemHoje();
    m.listaCodigos(QStringLiteral("Cargo"), lstCargo, QStringLiteral("####"));
    m.texto(QStringLiteral("Funcao"), txtFuncao);
    // Its width is the company's structure length, known once the lists are loaded.
    m_campoEstrutura =
        &m.listaSiglas(QStringLiteral("EstruturaOrganizacional"), lstEstruturaOrganizacional, 0);
    m.decimal(QStringLiteral("BaseMensalHoras"), txtBaseMensalHoras, kMascaraBaseMensal);
    m.decimal(QStringLiteral("HorasSemanais"), txtHorasSemanais, kMascaraHorasSemanais);
    m.listaSiglas(QStringLiteral("SituacaoEmpregado"), lstSituacao, 2);
    m.dataOpcional(QStringLiteral("DataSaidaAfastamento"), dtpSaidaAfastamento);
    m.dataOpcional(QStringLiteral("DataRetornoAfastamento"), dtpRetornoAfastamento);
    m.dataOpcional(QStringLiteral("RescisaoDataAvisoPrevio"), dtpRescisaoDataAvisoPrevio);
    m.dataOpcional(QStringLiteral("RescisaoDataSaida"), dtpRescisaoDataSaida);
    m.listaSiglas(QStringLiteral("RescisaoCausa"), lstRescisaoCausa, 2);
    m.texto(QStringLiteral("RescisaoObservacoes"), txtRescisaoObservacoes);
    m.mascara(QStringLiteral("CPFNumero"), txtCPF).semLiterais();
    m.texto(QStringLiteral("RGNumero"), txtRGNumero);
    m.texto(QStringLiteral("CTPSNumero"), txtCTPSNumero);
    m.texto(QStringLiteral("CTPSSerie"), txtCTPSSerie);
    m.mascara(QStringLiteral("PISNumero"), txtPISNumero);
    m.listaSiglas(QStringLiteral("RemuneracaoFormaPagamento"), lstRemuneracaoFormaPagamento, 1);
    m.texto(QStringLiteral("LocalTrabalho"), txtLocalTrabalho);
    m.listaCodigos(QStringLiteral("HorarioTrabalho"), lstHorarioTrabalho, QStringLiteral("####"));
    m.texto(QStringLiteral("JornadaTrabalho"), txtJornadaTrabalho);
    m.texto(QStringLiteral("HorarioDescanso"), txtHorarioDescanso);
    m.texto(QStringLiteral("DescansoSemanalRemunerado"), txtDescansoSemanalRemunerado);
    m.listaCodigos(QStringLiteral("RegraApontamento"), lstRegrasApontamento, QStringLiteral("###"));
    m.listaCodigos(QStringLiteral("EventoApontamento"), lstEventosApontamento, QStringLiteral("###"));
    // Box k belongs to column k + 1, so lstHorariosApontamento[0] holds HorarioApontamento1.
    for (int k = 0; k < 6; ++k)
        m.listaCodigos(QStringLiteral("HorarioApontamento%1").arg(k + 1), lstHorariosApontamento[k],
                       QStringLiteral("####"));
    m.marca(QStringLiteral("DispensaPonto"), chkDispensaPonto);
}

// ---------------------------------------------------------------------------------------
// Focus events

QComboBox* FrmEmpregadosApontamento::listaPorNome(const QString& nome) const {
    // findChild searches through all levels, so it reaches boxes inside the group boxes of the tab
    // pages. It returns null for an unknown name; the callers pass the name of the box that has
    // just lost focus.
    return findChild<QComboBox*>(nome);
}

// Entry and leave work is added to the base filter, and each path ends by passing the event on to
// it, so this method consumes no focus event itself.
bool FrmEmpregadosApontamento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // The entry work is skipped for focus that FocoDoOperador does not accept, during a
        // running action and once the window is unloaded. Otherwise a focus set by the program
        // could turn the page or rewrite a box.
        if (!FocoDoOperador(e) || emAcao() || descarregada())
            return JanelaCadastro::eventFilter(o, e);
        Protegido([&] {
            if (o == txtCodigo) {
                ui::showPage(SSTab1, 0);
            } else if (o == txtBaseMensalHoras || o == txtHorasSemanais) {
                // The cast needs no test, because the condition above lets in only two boxes, both
                // created as line edits. HorasAoEntrar puts the hours in the form for typing, and
                // verificaHoras formats them again on leaving.
                auto* caixa = static_cast<QLineEdit*>(o);
                caixa->setText(HorasAoEntrar(caixa->text()));
            } else if (o == SSTab1->tabBar()) {
                // The tab strip passes the focus on to the first field of the page in front. If
                // that field is disabled, the focus stays on the strip.
                QWidget* primeiro = SSTab1->currentIndex() == 0
                                        ? static_cast<QWidget*>(txtNumeroRegistro)
                                        : static_cast<QWidget*>(lstRegrasApontamento);
                if (primeiro->isEnabled()) primeiro->setFocus();
            }
        });
    } else if (e->type() == QEvent::FocusOut) {
        auto* w = qobject_cast<QWidget*>(o);
        // The widget pointer is captured by value, so the check does not rely on the local
        // variables of this call.
        VerificaAoSair(e, [this, w] { CampoAoSair(nomeEstado(w)); });
    }
    return JanelaCadastro::eventFilter(o, e);
}

// Chooses the check by the object name of the box that was left; the first match ends the search.
// The names must equal those given when the controls are built, since a renamed control would
// silently lose its check.
void FrmEmpregadosApontamento::CampoAoSair(const QString& nome) {
    struct Lista {
        const char* nome;
        ListaEmpregado tipo;
    };
    static const Lista listas[] = {
        {"lstCargo", ListaEmpregado::Cargo},
        {"lstEstado", ListaEmpregado::Estado},
        {"lstEstruturaOrganizacional", ListaEmpregado::Estrutura},
        {"lstHorarioTrabalho", ListaEmpregado::Horario},
        {"lstRescisaoCausa", ListaEmpregado::Causa},
        {"lstSituacao", ListaEmpregado::Situacao},
        {"lstRegrasApontamento", ListaEmpregado::Regra},
        {"lstEventosApontamento", ListaEmpregado::Evento},
        {"lstRemuneracaoFormaPagamento", ListaEmpregado::FormaPagamento},
    };
    for (const Lista& l : listas)
        if (nome == QLatin1String(l.nome)) return verificaLista(l.tipo, listaPorNome(nome));
    // The six possible schedules are checked against the same reference as lstHorarioTrabalho.
    // That box does not share this start of name, so it is matched in the table above.
    if (nome.startsWith(QLatin1String("lstHorariosApontamento")))
        return verificaLista(ListaEmpregado::Horario, listaPorNome(nome));
    // Runs to 10 inclusive, so that the sort field's box is checked together with the ten
    // condition fields.
    for (int k = 0; k <= 10; ++k)
        if (nome == NomeIndexado("lstFiltro", k)) return lstFiltro_LostFocus(k);
    if (nome == QLatin1String("txtCodigo")) return txtCodigo_LostFocus();
    if (nome == QLatin1String("txtCPF")) return txtCPF_LostFocus();
    if (nome == QLatin1String("txtPISNumero")) return txtPISNumero_LostFocus();
    if (nome == QLatin1String("txtBaseMensalHoras"))
        return verificaHoras(txtBaseMensalHoras, kMascaraBaseMensal,
                             QStringLiteral("Base Mensal de Horas inválida!"));
    if (nome == QLatin1String("txtHorasSemanais"))
        return verificaHoras(txtHorasSemanais, kMascaraHorasSemanais,
                             QStringLiteral("Horas Semanais inválida!"));
    if (nome == QLatin1String("txtNumeroChapa"))
        return verificaNumero(txtNumeroChapa, QStringLiteral("Número da Chapa inválido!"));
    if (nome == QLatin1String("txtNumeroRegistro"))
        return verificaNumero(txtNumeroRegistro, QStringLiteral("Número de Registro inválido!"));
}

void FrmEmpregadosApontamento::txtCodigo_LostFocus() {
    // While inserting, a code already taken is looked for as soon as the box is left. In the other
    // modes, apart from a search, leaving the code does nothing.
    if (mModo == QLatin1String("I")) {
        VerificaDuplicidade();
    } else if (mModo == QLatin1String("P") && ChaveDigitada().isValid()) {
        // A code typed in a search finds its employee at once.
        Confirma();
    }
}

// A field refused on the tab not shown brings its tab forward.
void FrmEmpregadosApontamento::focaCampo(QWidget* campo) {
    // The page is turned before the focus is set, because a widget on a hidden page cannot receive
    // the keyboard yet. The code and the name lie outside the tabs, so for them no page matches
    // and the page in front stays.
    for (int i = 0; i < SSTab1->count(); ++i)
        if (SSTab1->widget(i)->isAncestorOf(campo) && SSTab1->currentIndex() != i)
            SSTab1->setCurrentIndex(i);
    if (campo->isEnabled()) campo->setFocus();
}

// Records the refusal in mCampoInvalido instead of returning it. That lets ValidaCampos run one
// check after another and ask only at the end whether one of them refused.
void FrmEmpregadosApontamento::rejeita(QWidget* campo, const QString& mensagem) {
    Mensagem(mensagem);
    focaCampo(campo);
    mCampoInvalido = true;
}

// Compares the box's text with the loaded references and applies the answer in a fixed order:
// text, messages, focus, refusal flag, function. It serves both the leaving of a box and the save,
// so a change here affects both.
void FrmEmpregadosApontamento::verificaLista(ListaEmpregado lista, QComboBox* caixa) {
    VerificacaoCampo v = VerificaLista(lista, caixa->currentText(), mReferencias);
    // The check keeps the code alone ("1 " of "1 Trabalhando"): the box shows the item of
    // that code whole, as a save would.
    if (v.texto != caixa->currentText() && !v.invalida && !v.texto.trimmed().isEmpty())
        for (int k = 0; k < caixa->count(); ++k)
            if (VerificaLista(lista, caixa->itemText(k), mReferencias).texto == v.texto) {
                v.texto = caixa->itemText(k);
                break;
            }
    // The box is written only when the text differs, so an accepted entry is not disturbed. An
    // empty result goes through LimpaLista instead of being set as edit text.
    if (v.texto != caixa->currentText()) {
        if (v.texto.isEmpty()) LimpaLista(caixa);
        else caixa->setEditText(v.texto);
    }
    for (const QString& m : v.mensagens) Mensagem(m);
    // Focus and refusal are separate answers: a check may bring the operator back to the box
    // without marking the field invalid for the save.
    if (v.foco) focaCampo(caixa);
    if (v.invalida) mCampoInvalido = true;
    // Runs only when the check returned a job title's description. FuncaoDoCargo weighs the
    // function already in the box against that description and gEspecial to decide what the box
    // shows.
    if (v.descricaoCargo)
        txtFuncao->setText(FuncaoDoCargo(txtFuncao->text(), *v.descricaoCargo, gEspecial));
}

void FrmEmpregadosApontamento::verificaHoras(QLineEdit* caixa, const QString& mascara,
                                             const QString& mensagem) {
    // An empty result means that the text was refused. The box then keeps what was typed, so the
    // operator can correct it; accepted text is replaced by its form under the mask.
    const auto texto = HorasAoSair(caixa->text(), mascara);
    if (!texto) return rejeita(caixa, mensagem);
    caixa->setText(*texto);
}

void FrmEmpregadosApontamento::verificaNumero(QLineEdit* caixa, const QString& mensagem) {
    if (!NumeroAceito(caixa->text())) rejeita(caixa, mensagem);
}

// The CPF only warns: a CPF that fails is still saved.
void FrmEmpregadosApontamento::txtCPF_LostFocus() {
    if (CPFConfere(txtCPF->text())) return;
    Mensagem(kMensagemCPFInvalido);
    if (txtCPF->isEnabled()) focaCampo(txtCPF);
}

// The PIS as the CPF: a wrong check digit is said at once (the legal files refuse it later).
void FrmEmpregadosApontamento::txtPISNumero_LostFocus() {
    // Neither this method nor ValidaCampos sets mCampoInvalido for the PIS, so a failing number
    // gives a message and the focus but does not stop the save.
    if (PISConfere(txtPISNumero->text())) return;
    Mensagem(kMensagemPISInvalido);
    if (txtPISNumero->isEnabled()) focaCampo(txtPISNumero);
}

// ---------------------------------------------------------------------------------------
// Selection, key, fields

QString FrmEmpregadosApontamento::SqlPrincipal(QVariantList& valores) const {
    // The company comes first and the values of the user's structure filter follow, so the text
    // built by SqlEmpregados must take its parameters in that order.
    valores = {static_cast<int>(gEmpresa)};
    valores << gFiltroEstruturasValores;
    return SqlEmpregados(gFiltroEstruturas, m_ordemColuna, m_ordemDesc);
}

void FrmEmpregadosApontamento::ReabreSelecao(const QString& coluna, bool descendente) {
    // Both order members are set before the selection opens, because SqlPrincipal builds its query
    // from them. An empty result skips moveFirst, and MostraRegistro then clears the form.
    m_ordemColuna = coluna;
    m_ordemDesc = descendente;
    AbreSelecaoPrincipal();
    if (mRsPrincipal.recordCount() > 0) mRsPrincipal.moveFirst();
    MostraRegistro();
}

bool FrmEmpregadosApontamento::ChaveExiste(const QVariant& chave) {
    // Looks in the table and not in the selection, so a code held by an employee outside the
    // user's structures also counts as taken. Codes are unique within a company, hence both
    // columns in the condition.
    mRsConsulta.open(gConexao,
                     QStringLiteral("Select * from dnvEmpregados Where CodigoEmpresa = ? And "
                                    "CodigoEmpregado = ?"),
                     {static_cast<int>(gEmpresa), chave}, QStringLiteral("dnvEmpregados"));
    return mRsConsulta.recordCount() > 0;
}

void FrmEmpregadosApontamento::GravaChave() {
    // The configuration names only CodigoEmpregado as key, so the company's half of the key is
    // written here.
    mRsPrincipal.setValue(QStringLiteral("CodigoEmpresa"), static_cast<int>(gEmpresa));
    mRsPrincipal.setValue(QStringLiteral("CodigoEmpregado"), ChaveDigitada());
}

QString FrmEmpregadosApontamento::ChaveAuditoria() const {
    // Company and code joined by a hyphen: employee 125 of company 3 gives "3-125". The code alone
    // would not tell two companies' employees apart.
    return QString::number(mRsPrincipal.integer(QStringLiteral("CodigoEmpresa"))) +
           QLatin1Char('-') +
           QString::number(mRsPrincipal.integer(QStringLiteral("CodigoEmpregado")));
}

// A stored code shows left-aligned without leading zeros, at most six characters.
void FrmEmpregadosApontamento::MostraChave() {
    // An employee stored as 125 shows as "125", while Inclui proposes new codes filled with zeros,
    // such as "000126". mostraFoto builds the file name from this box, so the form shown here
    // decides which photo is found.
    txtCodigo->setText(
        QString::number(mRsPrincipal.integer(QStringLiteral("CodigoEmpregado"))).left(6));
}

void FrmEmpregadosApontamento::PrimeiraAba() { SSTab1->setCurrentIndex(0); }

void FrmEmpregadosApontamento::ZeraCampos() {
    // The base clears the fields; the photo and its path are kept by this window and have to be
    // cleared here, or the previous employee's picture would stay on the emptied form.
    JanelaCadastro::ZeraCampos();
    ImgFoto->hide();
    ImgFoto->clear();
    m_arquivoFoto.clear();
    SSTab1->setCurrentIndex(0);
}

// The overtime authorisation is blank after every save: the calculation relies on it.
void FrmEmpregadosApontamento::GravaCampos() {
    // The column written below has no control in declaraCampos, so the base's copy of the fields
    // does not touch it; ten blanks are set by hand in the same record.
    JanelaCadastro::GravaCampos();
    mRsPrincipal.setValue(QStringLiteral("AutorizacaoHE"), QString(10, QLatin1Char(' ')));
}

void FrmEmpregadosApontamento::aplicaCor(bool demitido) {
    const QColor cor =
        demitido ? kCorDemitido : QApplication::palette().color(QPalette::Button);
    // Only the window and its two bare labels are painted. The panels that went through
    // CoresProprias keep their own colour.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(Label2)}) {
        // Starting from the widget's present palette changes the Window role and leaves its other
        // colours as they are.
        QPalette p = w->palette();
        p.setColor(QPalette::Window, cor);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
}

void FrmEmpregadosApontamento::MostraRegistro() {
    db::Recordset& rs = SelecaoNavegacao();
    // With no selection or no rows, the colour goes back to normal and the fields are emptied, so
    // nothing of the last employee shown remains in them.
    if (!rs.isOpen() || rs.recordCount() == 0) {
        aplicaCor(false);
        LimpaCampos();
        return;
    }
    // The base must fill the boxes first, because mostraFoto takes the employee's code from
    // txtCodigo.
    JanelaCadastro::MostraRegistro();
    // The test is only whether a leaving date is present: a date still to come colours the window
    // too.
    aplicaCor(!rs.text(QStringLiteral("RescisaoDataSaida")).trimmed().isEmpty());
    mostraFoto();
}

// "<code>.BMP", else "<code>.JPG", in the photo folder (its backslashes are separators),
// whatever the letter case of the file's name; a file that is no picture counts as absent.
void FrmEmpregadosApontamento::mostraFoto() {
    m_arquivoFoto.clear();
    QString pasta = mPastaFotos;
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString codigo = txtCodigo->text().trimmed();
    const QDir dir(pasta.isEmpty() ? QStringLiteral("/") : pasta);
    // An empty code reads no folder at all; otherwise a file named just ".BMP" would match.
    const QStringList arquivos = codigo.isEmpty() ? QStringList() : dir.entryList(QDir::Files);
    // The extension is the outer loop, so a bitmap wins over a JPG wherever the two stand in the
    // folder. For code 125, "125.bmp" is tried before "125.JPG".
    for (const char* ext : {".BMP", ".JPG"}) {
        const QString nome = codigo + QLatin1String(ext);
        for (const QString& a : arquivos) {
            if (a.compare(nome, Qt::CaseInsensitive) != 0) continue;
            QPixmap foto;
            // A file that cannot be loaded as a picture does not end the search: with a damaged
            // "125.BMP", the loop goes on and can still show "125.JPG".
            if (!foto.load(dir.filePath(a))) continue;
            ImgFoto->setPixmap(foto);
            ImgFoto->show();
            m_arquivoFoto = dir.filePath(a);
            return;
        }
    }
    // Reached when no file matched or none could be loaded. The old picture is removed as well as
    // hidden, and m_arquivoFoto was already emptied at the start.
    ImgFoto->clear();
    ImgFoto->hide();
}

// ---------------------------------------------------------------------------------------
// Modes

void FrmEmpregadosApontamento::Inclui() {
    JanelaCadastro::Inclui();
    // The next code covers every employee of the company, whatever the user may see.
    mRsConsulta.open(gConexao,
                     QStringLiteral("Select CodigoEmpregado from dnvEmpregados Where "
                                    "CodigoEmpresa = ? Order by CodigoEmpregado"),
                     {static_cast<int>(gEmpresa)});
    if (mRsConsulta.recordCount() > 0) {
        // The rows are sorted by code, so the last one holds the highest, and gaps are not filled
        // again: with codes 1, 2 and 7 the proposal is 8, written "000008". A company without
        // employees gets no proposal.
        mRsConsulta.moveLast();
        const int proximo = mRsConsulta.integer(QStringLiteral("CodigoEmpregado")) + 1;
        // Proposed, not typed: what the operator types replaces it.
        txtCodigo->propose(QStringLiteral("%1").arg(proximo, 6, 10, QLatin1Char('0')));
    }
    mRsConsulta.close();
    txtCodigo->setFocus();
}

void FrmEmpregadosApontamento::painel(const QString& legenda, int valor, int maximo) {
    // Events are processed only when the caption changes, not at each step, so a long table does
    // not pay for it row by row. User input is excluded, which keeps a click from starting another
    // action in the middle of a load.
    const bool nova = Label34->text() != legenda;
    Label34->setText(legenda);
    ProgressBar1->setMinimum(0);
    ProgressBar1->setMaximum(maximo);
    // QProgressBar ignores a value above its maximum, so without the cap the bar would stop where
    // it was instead of standing full.
    ProgressBar1->setValue(std::min(valor, maximo));
    if (nova) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmEmpregadosApontamento::CarregaListas() {
    // The state list serves as the sign that the lists were already filled. Only the first call
    // reads them; later updates go through RecarregaListas.
    if (lstEstado->count() > 0) return;
    leListas();
    // A change shows the row again now that the lists are filled.
    if (mModo == QLatin1String("A")) MostraRegistro();
}

// Once loaded, the lists follow their tables: a situation or a job title added in its own
// register while this window stood open is offered when the operator comes back to it.
void FrmEmpregadosApontamento::RecarregaListas() {
    // Does nothing before the first read, so coming back to a window used only for browsing does
    // not cost a load of every reference table.
    if (m_listasLidas) leListas();
}

void FrmEmpregadosApontamento::leListas() {
    m_listasLidas = true;
    Frame17->move(Frame17->x(), ui::twips(1380));
    // Lives until the end of the method, so the wait covers both the reading of the tables and the
    // filling of the boxes.
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();
    // Fills mReferencias, from which the item texts below and the later checks are taken. It
    // therefore comes before the first call of enche.
    CarregaReferencias(
        gConexao, gEmpresa, mReferencias,
        [this](const QString& l, int v, int m) { painel(l, v, m); },
        [](const QString& m) { Mensagem(m); });
    auto enche = [this](QComboBox* caixa, ListaEmpregado l) {
        RecarregaLista(caixa, ItensLista(l, mReferencias));
    };
    enche(lstEstado, ListaEmpregado::Estado);
    enche(lstCargo, ListaEmpregado::Cargo);
    enche(lstSituacao, ListaEmpregado::Situacao);
    enche(lstRescisaoCausa, ListaEmpregado::Causa);
    enche(lstHorarioTrabalho, ListaEmpregado::Horario);
    for (QComboBox* c : lstHorariosApontamento) enche(c, ListaEmpregado::Horario);
    enche(lstRegrasApontamento, ListaEmpregado::Regra);
    enche(lstEventosApontamento, ListaEmpregado::Evento);
    enche(lstEstruturaOrganizacional, ListaEmpregado::Estrutura);
    enche(lstRemuneracaoFormaPagamento, ListaEmpregado::FormaPagamento);
    // declaraCampos registered this field with width 0 and kept a pointer to its entry; the
    // company's width is known only now. The pointer must stay valid, so the field map may not
    // move its entries after they are declared.
    m_campoEstrutura->largura = mReferencias.tamanhoEstrutura;
}

// Fills what has a default and reports the rest, without stopping at the first blank. The checks
// run from the lower fields up to the code, and each failure moves the focus: with both function
// and name blank there are two messages, and the cursor ends in the name.
bool FrmEmpregadosApontamento::VerificaObrigatorios() {
    // A blank situation and a blank monthly base are not refused but given "01" and "220", so
    // neither can make this method fail.
    if (lstSituacao->currentText().trimmed().isEmpty())
        lstSituacao->setEditText(QStringLiteral("01"));
    if (txtBaseMensalHoras->text().trimmed().isEmpty())
        txtBaseMensalHoras->setText(QStringLiteral("220"));
    bool ok = true;
    auto falha = [this, &ok](const QString& msg, QWidget* foco) {
        Mensagem(msg);
        PrimeiraAba();
        focaCampo(foco);
        ok = false;
    };
    if (lstEstruturaOrganizacional->currentText().trimmed().isEmpty())
        falha(QStringLiteral("Estrutura Organizacional é um obrigatório!") +
                  OndeCadastrarLista(ListaEmpregado::Estrutura, mReferencias),
              lstEstruturaOrganizacional);
    if (txtFuncao->text().trimmed().isEmpty())
        falha(QStringLiteral("Função é um campo obrigatório !"), txtFuncao);
    // A blank registration number takes the code as typed, for example "000126". If the code is
    // blank too, nothing is gained here, and the last check reports the missing code.
    if (txtNumeroRegistro->text().trimmed().isEmpty())
        txtNumeroRegistro->setText(txtCodigo->text());
    if (txtNome->text().trimmed().isEmpty())
        falha(QStringLiteral("Nome é um campo obrigatório!"), txtNome);
    if (!ChaveDigitada().isValid()) falha(QStringLiteral("Código é um campo obrigatório!"), txtCodigo);
    return ok;
}

// The leave checks the save runs again, in their order (pay form, monthly base and CPF are
// checked only on leaving their boxes).
bool FrmEmpregadosApontamento::ValidaCampos() {
    // Cleared first, because an earlier check on leaving a box may have left it set for a mistake
    // corrected since.
    mCampoInvalido = false;
    verificaLista(ListaEmpregado::Cargo, lstCargo);
    verificaLista(ListaEmpregado::Estado, lstEstado);
    verificaLista(ListaEmpregado::Estrutura, lstEstruturaOrganizacional);
    verificaLista(ListaEmpregado::Horario, lstHorarioTrabalho);
    verificaLista(ListaEmpregado::Causa, lstRescisaoCausa);
    verificaLista(ListaEmpregado::Situacao, lstSituacao);
    verificaHoras(txtHorasSemanais, kMascaraHorasSemanais,
                  QStringLiteral("Horas Semanais inválida!"));
    verificaNumero(txtNumeroChapa, QStringLiteral("Número da Chapa inválido!"));
    verificaNumero(txtNumeroRegistro, QStringLiteral("Número de Registro inválido!"));
    verificaLista(ListaEmpregado::Regra, lstRegrasApontamento);
    verificaLista(ListaEmpregado::Evento, lstEventosApontamento);
    // All the checks have run by the end of this loop, even after a refusal, so one save attempt
    // can bring several messages, with the focus on the last field that asked for it.
    for (QComboBox* c : lstHorariosApontamento) verificaLista(ListaEmpregado::Horario, c);
    return !mCampoInvalido;
}

// Rows of other tables keep the employee's code: a new employee given the same code would
// take them over.
QString FrmEmpregadosApontamento::ImpedimentoExclusao() {
    // The code and the company are taken from the row itself. An empty answer means that nothing
    // is linked; otherwise the returned text names what was found, separated by commas.
    const QStringList vinculos = RegistrosVinculados(
        gConexao, modelo::Referencia::Empregado,
        mRsPrincipal.integer(QStringLiteral("CodigoEmpregado")),
        mRsPrincipal.integer(QStringLiteral("CodigoEmpresa")));
    if (vinculos.isEmpty()) return {};
    return QStringLiteral("Não é possível excluir este Empregado pois existem registros "
                          "vinculados a ele: ") +
           vinculos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void FrmEmpregadosApontamento::Confirma() {
    // In filter mode the same confirm command runs the filter instead of the base's work on the
    // record. Filtra sets this mode, and ConfirmaFiltro leaves it once the filter is accepted.
    if (mModo == QLatin1String("F")) ConfirmaFiltro();
    else JanelaCadastro::Confirma();
}

void FrmEmpregadosApontamento::Cancela(const QString& pergunta) {
    // The filter panel belongs to this window, so it is hidden here before the base handles the
    // cancelling.
    if (mModo == QLatin1String("F")) Frame38->hide();
    JanelaCadastro::Cancela(pergunta);
}

// ---------------------------------------------------------------------------------------
// Filter, reclassification, sort

void FrmEmpregadosApontamento::Filtra() {
    ZeraCampos();
    DefineBotoes(kBotoesProcura);
    // Set before the panel appears, because Confirma and Cancela decide by this letter whether
    // they are dealing with the filter.
    mModo = QStringLiteral("F");
    Frame38->move(ui::twips(120), ui::twips(180));
    Frame38->show();
    Frame38->raise();
    // The lists are filled at the first opening only. On later openings this method leaves the ten
    // rows as they were, so the last conditions can be adjusted and run again.
    if (lstFiltro[0]->count() == 0) {
        Frame17->move(Frame17->x(), ui::twips(1380));
        ui::PainelAguarde aguarde(Frame17);
        aguarde.mostra();
        int n = 0;
        painel(QStringLiteral("Carregando tabela de Campos"), 0, kMaximoCampos);
        for (QComboBox* c : lstFiltro) {
            c->clear();
            for (const CampoFiltro& campo : CamposFiltro()) {
                // The field's type goes in as item data next to its name. The counter n runs on
                // through all eleven boxes, so the bar advances once over the whole load and not
                // once per box.
                c->addItem(campo.nome, static_cast<int>(campo.tipo));
                painel(QStringLiteral("Carregando tabela de Campos"), ++n, kMaximoCampos);
            }
            // QComboBox selects the first item added to an empty list, so each box is cleared
            // after filling; otherwise all ten rows would open with a field already chosen.
            LimpaLista(c);
        }
        for (QComboBox* c : lstSinal) {
            c->clear();
            c->addItems(SinaisFiltro());
            LimpaLista(c);
        }
        // The sort field starts as the employee's code. This has to follow the loop above, which
        // clears this box along with the others.
        lstFiltro[10]->setCurrentIndex(lstFiltro[10]->findText(QStringLiteral("CodigoEmpregado")));
    }
    lstFiltro[0]->setFocus();
}

void FrmEmpregadosApontamento::lstFiltro_LostFocus(int k) {
    QComboBox* c = lstFiltro[k];
    // A blank field is accepted: the row is simply not in use.
    if (c->currentText().trimmed().isEmpty()) return;
    if (const auto campo = CampoFiltroDe(c->currentText())) {
        // The text is replaced by the list's own entry, so the box ends with a real selection
        // whatever way of writing CampoFiltroDe accepted.
        c->setCurrentIndex(c->findText(*campo));
        return;
    }
    c->setEditText(c->currentText().trimmed().toUpper());
    Mensagem(kMensagemCampoFiltroInvalido);
    c->setFocus();
}

void FrmEmpregadosApontamento::ConfirmaFiltro() {
    QList<LinhaFiltro> linhas;
    for (int k = 0; k < 10; ++k)
        linhas.append({lstFiltro[k]->currentText(), lstSinal[k]->currentText(),
                       txtVariavel[k]->text(), optE[k]->isChecked(), optOu[k]->isChecked()});
    // MontaFiltro receives the company and the user's structure filter along with the typed rows
    // and returns the SQL, its parameters, the corrected texts and the failures. Nothing has been
    // opened yet, so a failed filter leaves the current selection as it was.
    const FiltroMontado f = MontaFiltro(linhas, lstFiltro[10]->currentText(), gEmpresa,
                                        gFiltroEstruturas, gFiltroEstruturasValores);
    auto poe = [](QComboBox* c, const QString& t) {
        // Equal text is left alone. Otherwise an item of the list is preferred to bare text, so
        // the box's index agrees with what it shows.
        if (c->currentText() == t) return;
        const int i = c->findText(t);
        if (i >= 0) c->setCurrentIndex(i);
        else c->setEditText(t);
    };
    // Writes back the fields and values as MontaFiltro understood them, before any message, so the
    // operator sees the texts the messages refer to. The result must hold an entry for each of the
    // ten rows.
    for (int k = 0; k < 10; ++k) {
        poe(lstFiltro[k], f.campos[k]);
        txtVariavel[k]->setText(f.valores[k]);
    }
    poe(lstFiltro[10], f.ordem);
    for (const FalhaFiltro& falha : f.falhas) {
        if (falha.tituloEmpregados)
            ui::MsgBox(falha.mensagem, QStringLiteral("Empregados"), ui::Icone::Exclamacao);
        else
            Mensagem(falha.mensagem);
        QWidget* foco = nullptr;
        // Turns the failure's kind and row into the box to be corrected. foco is used straight
        // after the switch, so a new kind of failure needs its own case here. With several
        // failures, the focus ends on the last.
        switch (falha.controle) {
        case ControleFiltro::Campo: foco = lstFiltro[falha.linha]; break;
        case ControleFiltro::Sinal: foco = lstSinal[falha.linha]; break;
        case ControleFiltro::Valor: foco = txtVariavel[falha.linha]; break;
        case ControleFiltro::CondicaoE: foco = optE[falha.linha]; break;
        case ControleFiltro::Ordem: foco = lstFiltro[10]; break;
        }
        foco->setFocus();
    }
    // The panel stays open in filter mode, both after a failure and when no condition was given,
    // so the operator can go on editing or cancel.
    if (!f.falhas.isEmpty() || f.semCondicao) return;

    // Opened with the filter's own SQL and parameters instead of those of SqlPrincipal, into the
    // same recordset that the form and the grid use.
    mRsPrincipal.open(gConexao, f.sql, f.parametros, QStringLiteral("dnvEmpregados"));
    // A header click then starts from the filter's order.
    m_ordemColuna = CampoFiltroPorNome(f.ordem) ? CampoFiltroPorNome(f.ordem)->nome
                                                : QStringLiteral("CodigoEmpregado");
    m_ordemDesc = false;
    Frame38->hide();
    DefineBotoes(BotoesNavegacao());
    // A single blank is the browsing mode: from here Confirma and Cancela no longer treat the
    // window as filtering.
    mModo = QStringLiteral(" ");
    if (mRsPrincipal.recordCount() > 0) mRsPrincipal.moveFirst();
    MostraRegistro();
}

// Back to every employee of the company within the user's structures, in the configured
// order: any filter and any header sort end.
void FrmEmpregadosApontamento::Reclassifica() {
    ReabreSelecao(gOrdemEmpregados == QLatin1String("N") ? QStringLiteral("Nome")
                                                         : QStringLiteral("CodigoEmpregado"),
                  false);
}

void FrmEmpregadosApontamento::DataGrid1_HeaderClick(int indice) {
    // The clicked section number is used directly as an index into the configured columns, and a
    // number outside the list is ignored.
    const auto& colunas = configuracao().colunasGrade;
    if (indice < 0 || indice >= colunas.size()) return;
    // OrdemAposClique works on copies and may refuse the click. The members change only after it
    // agrees, so they keep matching the order of the selection that is open.
    QString coluna = m_ordemColuna;
    bool desc = m_ordemDesc;
    if (!OrdemAposClique(colunas[indice].campo, coluna, desc)) return;
    m_ordemColuna = coluna;
    m_ordemDesc = desc;
    AbreSelecaoPrincipal();
    if (mRsPrincipal.recordCount() > 0) mRsPrincipal.moveFirst();
    // The model is reloaded only after the selection was reopened in the new order, and is then
    // attached to the grid again. The form itself is not redrawn here.
    m_modeloGrade->recarrega();
    m_modeloGrade->liga(DataGrid1);
}

// ---------------------------------------------------------------------------------------
// Listing

// Every employee of the company within the user's structures, whatever the filter, with the
// descriptions of the pick lists' rows; afterwards the selection is the listing's, unfiltered
// and in its order, and the activation finds the shown employee in it again.
void FrmEmpregadosApontamento::ListaRegistros() {
    // The lists are passed as a function, so they are loaded only if ListaEmpregados asks for the
    // descriptions, and CarregaListas returns at once when they are already there.
    const bool reaberta = ListaEmpregados(
        mRsPrincipal, gEmpresa, {gFiltroEstruturas, gFiltroEstruturasValores}, [this] {
            CarregaListas();
            return ReferenciasDaListagem(mReferencias);
        });
    // When the selection was not reopened, the order members stay as they are, since they still
    // describe it.
    if (!reaberta) return;
    // The listing has its own order setting, gOrdemRelatorio, separate from the window's
    // gOrdemEmpregados. The members take it over, so that the next header click starts from the
    // order now open.
    m_ordemColuna = gOrdemRelatorio == QLatin1String("N") ? QStringLiteral("Nome")
                                                          : QStringLiteral("CodigoEmpregado");
    m_ordemDesc = false;
}
