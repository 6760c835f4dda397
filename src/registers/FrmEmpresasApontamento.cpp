/*
 * Keeps the register of companies in dnvEmpresas: it builds the two-tab form, ties each column to
 * a control, fills the pick lists, checks the values, and guards the save, the delete and the
 * listing. The constructor builds the controls, then declares the fields on them, then loads; the
 * base window drives the rest through the overridden methods. Focus events pass through one event
 * filter, which runs the check of the field being left; saving runs most of the same checks again.
 * A rejecting check reports through mCampoInvalido, which ValidaCampos clears before it starts.
 * The recordsets behind the lists stay open after loading, because the checks look typed codes up
 * in them.
 */
#include "FrmEmpresasApontamento.h"
#include "ControlesCadastro.h"
#include "FrmRelEmpresasApontamento.h"
#include "RegrasEmpresa.h"
#include "database/RegistrosVinculados.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Foco.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/PainelAguarde.h"
#include "core/EmpresaCorrente.h"
#include "core/Globals.h"
#include "core/ListasPermitidas.h"
#include "shell/MDIPrincipalPonto.h"
#include "core/Numeros.h"
#include "shell/Spool.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Widths and positions here are in twips. The lists start 2100 apart, so an open one, 2100 + 1935
// = 4035 wide, covers its own place and exactly that of one neighbour. The two widths must stay
// different: estreitaLista knows an open list by its width.
constexpr int kLarguraLista = 1935;
constexpr int kLarguraListaAberta = 4035;
// The third list opens from the second one's left edge: 2280 + 4035 = 6315, which is also its own
// right edge when narrow, 4380 + 1935. Changing one of these values means reworking the widths
// too.
constexpr int kEsquerdaLista[3] = {180, 2280, 4380};

// Everything the base window needs before any control exists. The table and key named here must
// agree with SqlPrincipal and with the key declared in declaraCampos.
JanelaCadastro::Configuracao configuracaoEmpresas() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmEmpresasApontamento");
    c.titulo = QStringLiteral("Empresas");
    c.tabela = QStringLiteral("dnvEmpresas");
    c.chave = QStringLiteral("Codigo");
    c.colunaBusca = QStringLiteral("RazaoSocial");
    c.mensagemDuplicada = QStringLiteral("Empresa já Cadastrada!");
    c.tituloExclusao = QStringLiteral("Empresas");
    c.tituloGrade = QStringLiteral("Empresas");
    // The sizes leave a margin round SSTab1, which ends at 60 + 6360 = 6420 downwards and at 60 +
    // 7410 = 7470 across; a larger tab control needs larger values here.
    c.alturaFicha = 6495;
    c.alturaGrade = 6495;
    c.largura = 7530;
    // Titles carry accents and are read as UTF-8; column names are plain ASCII, for which Latin-1
    // is enough.
    auto col = [&c](const char* titulo, const char* campo) {
        c.colunasGrade.append({QString::fromUtf8(titulo), QString::fromLatin1(campo)});
    };
    col("Código", "Codigo");
    col("Razão Social", "RazaoSocial");
    col("CNPJ/CEI", "TipoInscricao");
    col("Núm.Inscrição", "NumInscricao");
    col("Ativ.Econômica", "AtividadeEconomica");
    col("Endereço", "Endereco");
    col("Número", "Numero");
    col("Complemento", "Complemento");
    col("Bairro", "Bairro");
    col("CEP", "CEP");
    col("Munícipio", "Municipio");
    col("Estado", "Estado");
    col("Fone", "Fone");
    col("Fax", "Fax");
    col("Responsável", "Responsavel");
    col("CPF Responsável", "CPFResponsavel");
    col("Internet", "Internet");
    // Level columns are numbered from 1 while the arrays of controls start at 0: EOTam1 belongs to
    // txtEOTamanho[0].
    for (int k = 1; k <= 6; ++k) {
        c.colunasGrade.append({QStringLiteral("EOTam%1").arg(k), QStringLiteral("EOTam%1").arg(k)});
        c.colunasGrade.append(
            {QStringLiteral("EODescricao%1").arg(k), QStringLiteral("EODescricao%1").arg(k)});
    }
    // These columns have no separate title: the column name serves as both.
    for (const char* n : {"DiretorioApontamento", "DiretorioFotos", "DiretorioImpressaoRapida",
                          "ApontamentoInicio", "ApontamentoFim", "HorarioApontamento",
                          "RegraApontamento", "EventoApontamento"})
        col(n, n);
    return c;
}
// A pick list that says when its list is about to open.
class ListaCodigos : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May stay empty, in which case the list opens like a plain combo box.
    std::function<void()> aoAbrir;
    void showPopup() override {
        // Runs before the base opens the popup, because the popup takes its place and width from
        // the box, which the callback has just widened.
        if (aoAbrir) aoAbrir();
        QComboBox::showPopup();
    }
};

} // namespace

// The order is fixed: declaraCampos takes the pointers that montaTela creates, and loading needs
// both. Loading is started here and not in the base constructor, where virtual calls would not yet
// reach this class's overrides.
FrmEmpresasApontamento::FrmEmpresasApontamento(QWidget* parent)
    : JanelaCadastro(configuracaoEmpresas(), parent) {
    montaTela();
    declaraCampos();
    Carrega();
}

FrmEmpresasApontamento::~FrmEmpresasApontamento() = default;

// Creates every control, gives it its object name and place in twips, and connects the signals.
// The event filter goes on last, once all the controls it watches exist.
void FrmEmpresasApontamento::montaTela() {
    using ui::label;
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(ui::twipsRect(60, 60, 7410, 6360));
    // Created without a parent: addTab hands both pages to the tab control, which owns them from
    // then on.
    auto* aba0 = new QWidget;
    auto* aba1 = new QWidget;
    SSTab1->addTab(aba0, QStringLiteral("Dados Gerais"));
    SSTab1->addTab(aba1, QStringLiteral("Endereço"));
    const QString amarelo = QStringLiteral("background-color: #FFFFC0");

    // Tab 0: identity, structure definition, time-keeping defaults.
    QGroupBox* dados = ui::groupBox(aba0, QStringLiteral("FrameDadosCadastrais"),
                                    QStringLiteral("Dados Cadastrais"), {120, 60, 7080, 1980});
    label(dados, {}, QStringLiteral("Código"), {120, 300, 840, 240});
    txtCodigo = ui::maskedEdit(dados, QStringLiteral("txtCodigo"), kMascaraCodigoEmpresa,
                               {120, 540, 735, 315});
    label(dados, {}, QStringLiteral("Razão Social"), {1020, 300, 3000, 240});
    txtRazaoSocial =
        ui::lineEdit(dados, QStringLiteral("txtRazaoSocial"), {1020, 540, 5880, 315}, 40);
    txtRazaoSocial->setStyleSheet(amarelo);
    QGroupBox* tipo = ui::groupBox(dados, QStringLiteral("FrameTipoInscricao"),
                                   QStringLiteral("Tipo de Inscrição"), {120, 960, 1800, 900});
    // Check boxes and not radio buttons, so that neither kind can be ticked, as for a null kind.
    // The click handlers further down keep the two opposite when the operator uses them.
    OptCNPJ =
        ui::checkBox(tipo, QStringLiteral("OptCNPJ"), QStringLiteral("CNPJ"), {120, 360, 900, 300});
    OptCEI =
        ui::checkBox(tipo, QStringLiteral("OptCEI"), QStringLiteral("CEI"), {1020, 360, 720, 300});
    label(dados, {}, QStringLiteral("Número de Inscrição"), {2040, 1020, 2400, 240});
    txtInscricao = ui::maskedEdit(dados, QStringLiteral("txtInscricao"), kMascaraCNPJ,
                                  {2040, 1260, 2400, 315});
    label(dados, {}, QStringLiteral("Atividade Econômica"), {4560, 1020, 2340, 240});
    txtAtividadeEconomica =
        ui::lineEdit(dados, QStringLiteral("txtAtividadeEconomica"), {4560, 1260, 1200, 315}, 7);

    QGroupBox* estrutura =
        ui::groupBox(aba0, QStringLiteral("FrameEstrutura"),
                     QStringLiteral("Estrutura Organizacional (Departamento, Seção, Setor, etc.)"),
                     {120, 2100, 7080, 1860});
    // One pair of headings for each of the two columns of levels.
    for (int coluna = 0; coluna < 2; ++coluna) {
        const int x = 120 + coluna * 3540;
        label(estrutura, {}, QStringLiteral("Tam."), {x + 900, 240, 500, 255});
        label(estrutura, {}, QStringLiteral("Descrição"), {x + 1440, 240, 1500, 255});
    }
    // Three levels to a column: k / 3 picks the column and k % 3 the row. Level 5 (k = 4) gives
    // column 1 and row 1, so x = 120 + 3540 = 3660 and y = 540 + 420 = 960.
    for (int k = 0; k < 6; ++k) {
        const int x = 120 + (k / 3) * 3540;
        const int y = 540 + (k % 3) * 420;
        label(estrutura, {}, QStringLiteral("Nível %1:").arg(k + 1), {x, y + 30, 840, 255});
        txtEOTamanho[k] =
            ui::lineEdit(estrutura, NomeIndexado("txtEOTamanho", k), {x + 900, y, 450, 315}, 2);
        txtEODescricao[k] = ui::lineEdit(estrutura, NomeIndexado("txtEODescricao", k),
                                         {x + 1440, y, 1800, 315}, 15);
    }
    // Only the first level is coloured, as it is the only one VerificaObrigatorios demands.
    txtEOTamanho[0]->setStyleSheet(amarelo);
    txtEODescricao[0]->setStyleSheet(amarelo);

    QGroupBox* apontamento = ui::groupBox(aba0, QStringLiteral("FrameApontamento"),
                                          QStringLiteral("Apontamento"), {120, 4020, 7080, 1020});
    const char* nomesRotulo[3] = {"Label1(109)", "Label1(110)", "Label1(111)"};
    // The index k means the same list throughout the window: 0 the schedules, 1 the rules, 2 the
    // events. The recordset arrays in leListas and verificaLista follow this order.
    for (int k = 0; k < 3; ++k) {
        lblApontamento[k] =
            label(apontamento, QString::fromLatin1(nomesRotulo[k]), ListaDeApontamento(k).titulo,
                  {kEsquerdaLista[k], 300, 1500, 240});
        auto* lista = new ListaCodigos(apontamento);
        lista->setObjectName(ListaDeApontamento(k).nome);
        lista->setEditable(true);
        // Typed text stays in the edit part and does not become an item, so the list holds just
        // what was loaded and verificaLista judges the rest.
        lista->setInsertPolicy(QComboBox::NoInsert);
        lista->setGeometry(ui::twipsRect(kEsquerdaLista[k], 540, kLarguraLista, 315));
        // k is captured by value, since the callback runs long after the loop variable is gone.
        lista->aoAbrir = [this, k] { lstApontamento_DropDown(k); };
        lstApontamento[k] = lista;
    }

    // The wait frame stands over the frames of the tab while the lists load.
    Frame17 = ui::groupBox(aba0, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."),
                           {720, 720, 5400, 1200});
    Label34 = label(Frame17, QStringLiteral("Label34"), QString(), {120, 300, 5100, 255});
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 660, 5100, 300));
    ui::declareStackedOver(
        Frame17, {dados->objectName(), estrutura->objectName(), apontamento->objectName()});
    // Stays hidden until leListas hands it to the wait panel.
    Frame17->hide();

    // Tab 1: address, contact, folders.
    QGroupBox* endereco = ui::groupBox(aba1, QStringLiteral("FrameEndereco"),
                                       QStringLiteral("Endereço"), {120, 60, 7080, 3240});
    label(endereco, {}, QStringLiteral("Endereço"), {120, 240, 3000, 240});
    txtEndereco = ui::lineEdit(endereco, QStringLiteral("txtEndereco"), {120, 480, 4200, 315}, 40);
    label(endereco, {}, QStringLiteral("Número"), {4440, 240, 1000, 240});
    txtNumero = ui::lineEdit(endereco, QStringLiteral("txtNumero"), {4440, 480, 1080, 315}, 10);
    label(endereco, {}, QStringLiteral("Complemento"), {5640, 240, 1320, 240});
    txtComplemento =
        ui::lineEdit(endereco, QStringLiteral("txtComplemento"), {5640, 480, 1320, 315}, 10);
    label(endereco, {}, QStringLiteral("Bairro"), {120, 840, 3000, 240});
    txtBairro = ui::lineEdit(endereco, QStringLiteral("txtBairro"), {120, 1080, 3000, 315}, 30);
    label(endereco, {}, QStringLiteral("CEP"), {3240, 840, 1000, 240});
    txtCEP =
        ui::maskedEdit(endereco, QStringLiteral("txtCEP"), kMascaraCEP, {3240, 1080, 1100, 315});
    label(endereco, {}, QStringLiteral("Cidade"), {4440, 840, 1500, 240});
    txtCidade = ui::lineEdit(endereco, QStringLiteral("txtCidade"), {4440, 1080, 1900, 315}, 30);
    label(endereco, {}, QStringLiteral("UF"), {6420, 840, 500, 240});
    lstEstado = ui::editableList(endereco, QStringLiteral("lstEstado"), {6420, 1080, 600, 315});
    label(endereco, {}, QStringLiteral("Telefone"), {120, 1440, 1400, 240});
    txtFone =
        ui::maskedEdit(endereco, QStringLiteral("txtFone"), kMascaraFone, {120, 1680, 1400, 315});
    label(endereco, {}, QStringLiteral("Fax"), {1620, 1440, 1400, 240});
    txtFax =
        ui::maskedEdit(endereco, QStringLiteral("txtFax"), kMascaraFone, {1620, 1680, 1400, 315});
    label(endereco, {}, QStringLiteral("Responsável"), {3120, 1440, 2000, 240});
    txtResponsavel =
        ui::lineEdit(endereco, QStringLiteral("txtResponsavel"), {3120, 1680, 3840, 315}, 80);
    // The CPF's caption is wider than its box: the e-mail column starts after it.
    label(endereco, {}, QStringLiteral("CPF do Responsável"), {120, 2040, 1980, 240});
    txtCPFResponsavel = ui::maskedEdit(endereco, QStringLiteral("txtCPFResponsavel"), kMascaraCPF,
                                       {120, 2280, 1700, 315});
    label(endereco, {}, QStringLiteral("Endereço Internet (e-mail)"), {2220, 2040, 3000, 240});
    txtInternet =
        ui::lineEdit(endereco, QStringLiteral("txtInternet"), {2220, 2280, 4740, 315}, 60);

    QGroupBox* pastas =
        ui::groupBox(aba1, QStringLiteral("FramePastas"),
                     QStringLiteral("Diretórios (Pastas) para Gravação / Leitura dos Arquivos"),
                     {120, 3360, 7080, 1620});
    const QString opcoes[3] = {QStringLiteral("Pasta Padrão"), QStringLiteral("Fotos"),
                               QStringLiteral("Caminho para Impressão Rápida")};
    const int xs[3] = {120, 1800, 3240};
    const int larguras[3] = {1600, 1300, 3600};
    // The three boxes share one rectangle, so just one may be visible at a time: radio button i
    // goes with box i, here and in the methods that use them.
    for (int i = 0; i < 3; ++i) {
        OptDiretorio[i] = ui::radioButton(pastas, NomeIndexado("OptDiretorio", i), opcoes[i],
                                          {xs[i], 300, larguras[i], 300});
        Liga(OptDiretorio[i], &QRadioButton::clicked, [this, i] { OptDiretorio_Click(i); });
        txtDiretorio[i] =
            ui::lineEdit(pastas, NomeIndexado("txtDiretorio", i), {1080, 840, 4800, 315}, 300);
    }
    label(pastas, {}, QStringLiteral("Diretório:"), {120, 870, 900, 255});
    cmdProcurarArquivo = ui::button(pastas, QStringLiteral("cmdProcurarArquivo"),
                                    QStringLiteral("Procurar"), {5940, 810, 1020, 375});
    Liga(cmdProcurarArquivo, &QPushButton::clicked, [this] { cmdProcurarArquivo_Click(); });
    // setChecked does not emit clicked, so OptDiretorio_Click does not run here and the other two
    // boxes are hidden by hand.
    OptDiretorio[0]->setChecked(true);
    txtDiretorio[1]->hide();
    txtDiretorio[2]->hide();

    // The two inscription kinds answer each other's clicks; the number's layout follows the
    // kind ticked (a CEI is free text).
    Liga(OptCEI, &QCheckBox::clicked, [this] { OptCNPJ->setChecked(!OptCEI->isChecked()); });
    Liga(OptCNPJ, &QCheckBox::clicked, [this] { OptCEI->setChecked(!OptCNPJ->isChecked()); });
    // Uses toggled and not clicked, so that the layout also follows a tick set by code, as when a
    // row is shown or CNPJ is clicked. OptCEI alone is enough to watch: whatever is not CEI takes
    // the CNPJ layout.
    Liga(OptCEI, &QCheckBox::toggled, [this] { ajustaMascaraInscricao(); });
    for (int k = 0; k < 6; ++k) {
        // textEdited fires on the operator's typing only; filling the boxes from a row with
        // setText raises no message.
        Liga(txtEOTamanho[k], &QLineEdit::textEdited, [this, k] { txtEOTamanho_Change(k); });
        Liga(txtEODescricao[k], &QLineEdit::textEdited, [this, k] { txtEODescricao_Change(k); });
    }
    // A control's branch in eventFilter runs only if the control is in this list. Some are here
    // for the focus arriving (txtEndereco, the tab bar), some for it leaving, and txtCodigo and
    // txtInscricao for both.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtCodigo, txtInscricao, txtCPFResponsavel, lstEstado, lstApontamento[0],
             lstApontamento[1], lstApontamento[2], txtInternet, txtEndereco, SSTab1->tabBar()})
        w->installEventFilter(this);
}

// Each field once: its column, its control and its kind.
void FrmEmpresasApontamento::declaraCampos() {
    // The map is what the base window uses to clear, show and save the fields, so a new column
    // needs a line here besides its control.
    MapaCampos& m = campos();
    m.chave(QStringLiteral("Codigo"), txtCodigo);
    m.texto(QStringLiteral("RazaoSocial"), txtRazaoSocial);
    // The kind is stored as "1" for CNPJ and "2" for CEI. MostraCamposConsulta compares with the
    // same "1" on its own, so a change of code must be made in both places.
    m.opcoes(QStringLiteral("TipoInscricao"),
             {{OptCNPJ, QStringLiteral("1")}, {OptCEI, QStringLiteral("2")}})
        .paraVazio(OptCNPJ)
        .paraOutros(OptCEI);
    m.mascara(QStringLiteral("NumInscricao"), txtInscricao);
    m.texto(QStringLiteral("AtividadeEconomica"), txtAtividadeEconomica).semAjuste();
    m.texto(QStringLiteral("Endereco"), txtEndereco);
    m.texto(QStringLiteral("Numero"), txtNumero);
    m.texto(QStringLiteral("Complemento"), txtComplemento);
    m.texto(QStringLiteral("Bairro"), txtBairro);
    m.mascara(QStringLiteral("CEP"), txtCEP);
    m.texto(QStringLiteral("Municipio"), txtCidade);
    m.texto(QStringLiteral("Estado"), lstEstado);
    m.mascara(QStringLiteral("Fone"), txtFone);
    m.mascara(QStringLiteral("Fax"), txtFax);
    m.texto(QStringLiteral("Responsavel"), txtResponsavel);
    m.mascara(QStringLiteral("CPFResponsavel"), txtCPFResponsavel);
    m.texto(QStringLiteral("Internet"), txtInternet);
    // The column number is the box index plus one, as in the grid: k = 5 ties EOTam6 and
    // EODescricao6 to the last pair.
    for (int k = 0; k < 6; ++k) {
        m.inteiro(QStringLiteral("EOTam%1").arg(k + 1), txtEOTamanho[k], QStringLiteral("##"))
            .vazioSeZero();
        m.texto(QStringLiteral("EODescricao%1").arg(k + 1), txtEODescricao[k]);
    }
    // A new company starts with the folders last shown.
    m.texto(QStringLiteral("DiretorioApontamento"), txtDiretorio[0]).mantemAoLimpar();
    m.texto(QStringLiteral("DIRETORIOFOTOS"), txtDiretorio[1]).mantemAoLimpar();
    m.texto(QStringLiteral("DiretorioImpressaoRapida"), txtDiretorio[2]).mantemAoLimpar();
    for (QRadioButton* o : OptDiretorio) m.acompanha(o);
    DeclaraListasApontamento(m, lstApontamento);
}

// Arriving focus chooses the tab or the number's layout; any other event goes to VerificaAoSair
// together with the check to run. The event is passed on to the base on every path, so nothing is
// swallowed.
bool FrmEmpresasApontamento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // Focus moved by the program, during an action or after the window is unloaded must not
        // switch tabs or raise messages.
        if (!FocoDoOperador(e) || emAcao() || descarregada())
            return JanelaCadastro::eventFilter(o, e);
        Protegido([&] {
            if (o == txtCodigo)
                txtCodigo_GotFocus();
            else if (o == txtInscricao)
                txtInscricao_GotFocus();
            else if (o == txtEndereco)
                ui::showPage(SSTab1, 1);
            else if (o == SSTab1->tabBar()) {
                // Focus landing on the tab bar is sent on to the first field of the page in front;
                // if that field is disabled the focus stays on the bar.
                QWidget* primeiro = SSTab1->currentIndex() == 0
                                        ? static_cast<QWidget*>(txtCodigo)
                                        : static_cast<QWidget*>(txtEndereco);
                if (primeiro->isEnabled()) primeiro->setFocus();
            }
        });
    } else {
        // One branch per control, each calling the same method that ValidaCampos or the field
        // itself relies on, so leaving and saving judge a value alike.
        VerificaAoSair(e, [&] {
            if (o == txtCodigo) txtCodigo_LostFocus();
            else if (o == txtInscricao) txtInscricao_LostFocus();
            else if (o == txtCPFResponsavel) txtCPFResponsavel_LostFocus();
            else if (o == lstEstado) lstEstado_LostFocus();
            else if (o == txtInternet) txtInternet_LostFocus();
            else
                for (int k = 0; k < 3; ++k)
                    if (o == lstApontamento[k]) lstApontamento_LostFocus(k);
        });
    }
    return JanelaCadastro::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------
// Selection, key and fields

QString FrmEmpresasApontamento::SqlPrincipal(QVariantList& valores) const {
    // With no restriction the condition is empty, no Where is added and valores is left as it
    // came. Otherwise the values travel apart from the text, in the order of the condition's
    // placeholders.
    QString sql = QStringLiteral("Select * from dnvEmpresas ");
    const Condicao cond = CondicaoEmpresas(gEmpresasPermitidas);
    if (!cond.vazia()) {
        sql += QStringLiteral(" Where ") + cond.sql;
        valores = cond.valores;
    }
    // The order by code decides which company is first, which AposExclusao depends on.
    return sql + QStringLiteral(" Order by Codigo");
}

QWidget* FrmEmpresasApontamento::PrimeiroCampoAlteracao() const { return txtRazaoSocial; }

void FrmEmpresasApontamento::PrimeiraAba() { SSTab1->setCurrentIndex(0); }

// A field refused on the tab not shown brings its tab forward, so that what the operator
// types next goes where it can be seen.
void FrmEmpresasApontamento::focaCampo(QWidget* campo) {
    // isAncestorOf finds the page even though the field sits inside a group box. The page is
    // switched before setFocus, because a control on a hidden page cannot take the keyboard.
    for (int i = 0; i < SSTab1->count(); ++i)
        if (SSTab1->widget(i)->isAncestorOf(campo) && SSTab1->currentIndex() != i)
            SSTab1->setCurrentIndex(i);
    campo->setFocus();
}

// Together with the txtEndereco branch of eventFilter, this lets the operator move between the
// tabs with the keyboard: entering a page's first field brings that page forward.
void FrmEmpresasApontamento::txtCodigo_GotFocus() {
    ui::showPage(SSTab1, 0);
}

void FrmEmpresasApontamento::txtCodigo_LostFocus() { VerificaDuplicidade(); }

// Showing a row also brings back the first folder box.
void FrmEmpresasApontamento::MostraCampos() {
    JanelaCadastro::MostraCampos();
    // Box and radio button are set separately, since setChecked does not emit clicked and so would
    // not swap the boxes.
    for (int i = 0; i < 3; ++i) txtDiretorio[i]->setVisible(i == 0);
    OptDiretorio[0]->setChecked(true);
}

void FrmEmpresasApontamento::ZeraCampos() {
    JanelaCadastro::ZeraCampos();
    SSTab1->setCurrentIndex(0);
}

// The look-up covers every company; an existing one outside the user's list is not shown.
// It shows the kind as stored (a null kind ticks neither box, a blank one CEI) and the
// number cut to its layout; the folder choice stays.
void FrmEmpresasApontamento::MostraCamposConsulta() {
    // Nothing found by the look-up: the sheet stays as the operator left it.
    if (mRsConsulta.recordCount() == 0) return;
    const int codigo = mRsConsulta.integer(QStringLiteral("Codigo"));
    bool naSelecao = false;
    // The search moves the cursor of the main selection, which the window uses as its current row,
    // so the position is kept and put back below before either way out.
    const int posicao = mRsPrincipal.position();
    if (mRsPrincipal.recordCount() > 0) {
        mRsPrincipal.moveFirst();
        naSelecao = mRsPrincipal.find(QStringLiteral("Codigo"), codigo);
    }
    mRsPrincipal.setPosition(posicao);
    if (!naSelecao) return;
    JanelaCadastro::MostraCamposConsulta();
    const bool nulo = mRsConsulta.isNull(QStringLiteral("TipoInscricao"));
    const QString tipo = mRsConsulta.text(QStringLiteral("TipoInscricao"));
    // Done after the base has filled the fields, so these ticks replace the ones it made. A stored
    // "2" clears CNPJ and ticks CEI.
    OptCNPJ->setChecked(!nulo && tipo == QLatin1String("1"));
    OptCEI->setChecked(!nulo && tipo != QLatin1String("1"));
    if (mRsConsulta.isNull(QStringLiteral("NumInscricao")))
        txtInscricao->clear();
    else
        txtInscricao->setText(
            mRsConsulta.text(QStringLiteral("NumInscricao")).left(txtInscricao->mask().size()));
}

// The quick-print path saved becomes the target in use when the company saved is the current
// one (or none is current): another company's path waits until that company is made current.
void FrmEmpresasApontamento::AposGravar() {
    const QString caminho = txtDiretorio[2]->text();
    // A blank path is no choice: the target in use stays.
    if (caminho.trimmed().isEmpty()) return;
    // For an inclusion the code is read from the key box; otherwise the row being changed gives
    // it.
    const int codigo = mModo == QLatin1String("I") ? ChaveDigitada().toInt()
                                                   : mRsPrincipal.integer(QStringLiteral("Codigo"));
    // With company 3 current, saving company 5 leaves the target alone, while saving company 3
    // replaces it at once.
    if (gEmpresa == 0 || codigo == gEmpresa) gDiretorioImpressaoRapida = caminho;
}

// ---------------------------------------------------------------------------------------
// Pick lists

void FrmEmpresasApontamento::CarregaListas() {
    // A filled state list is the mark that the loading was done; while it has no items, a further
    // call reads the tables again.
    if (lstEstado->count() > 0) return;
    leListas();
    // A change shows the row again now that the lists are filled.
    if (mModo == QLatin1String("A")) MostraRegistro();
}

// Once loaded, the lists follow their tables when the operator comes back to the window.
void FrmEmpresasApontamento::RecarregaListas() {
    // Before the first load there is nothing to refresh; that is left to CarregaListas, which also
    // shows the row again.
    if (m_listasLidas) leListas();
}

// Fills the state list and the three time-keeping lists under the wait panel. Both CarregaListas
// and RecarregaListas come here, so it must be able to run repeatedly over lists already filled.
void FrmEmpresasApontamento::leListas() {
    m_listasLidas = true;
    Frame17->move(Frame17->x(), ui::twips(720));
    Label34->setText(QStringLiteral("Carregando tabela de Estados"));
    // No line here hides the panel: the object lasts until the method is left, by return or by
    // exception.
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();
    // The reads below block the window, so pending paint events are handled first to make the
    // panel visible. User input is held back, or a click could start another action halfway
    // through the load.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The rows are counted by a query of their own, to give the progress bar its maximum before
    // the reading starts.
    mRsListaEstados.open(gConexao,
                         QStringLiteral("Select ") + gSqlContagem + QStringLiteral(" from dnvEstados"));
    const int qtd = mRsListaEstados.recordCount() > 0 ? mRsListaEstados.integer(QStringLiteral("Qtd"))
                                                      : 0;
    mRsListaEstados.close();
    // Not closed after the loop: lstEstado_LostFocus searches these rows.
    mRsListaEstados.open(gConexao, QStringLiteral("Select * from dnvEstados Order by Sigla"));
    ProgressBar1->setMinimum(0);
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
    // indicator instead of progress.
    ProgressBar1->setMaximum(qtd > 0 ? qtd : 1);
    QStringList siglas;
    int n = 0;
    for (mRsListaEstados.moveFirst(); !mRsListaEstados.eof(); mRsListaEstados.moveNext()) {
        ++n;
        // The table may have grown since the count: with 27 counted, a 28th row still enters the
        // list but the bar stays at 27.
        if (n <= ProgressBar1->maximum()) ProgressBar1->setValue(n);
        siglas << mRsListaEstados.text(QStringLiteral("Sigla"));
    }
    RecarregaLista(lstEstado, siglas);

    // Must keep the order of lstApontamento and of the same array in verificaLista, or a code
    // would be checked against another list's table.
    db::Recordset* fontes[3] = {&mRsListaHorarios, &mRsListaRegras, &mRsListaEventos};
    const char* rotulos[3] = {"Carregando tabela de Horarios",
                              "Carregando tabela de Regras Apontamento",
                              "Carregando tabela de Eventos Apontamento"};
    for (int k = 0; k < 3; ++k) {
        Label34->setText(QString::fromLatin1(rotulos[k]));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The text shown stays through the refill.
        QComboBox* lista = lstApontamento[k];
        // Kept aside because refilling a combo box can change its edit text, and the operator may
        // be halfway through a change.
        const QString texto = lista->currentText();
        CarregaListaApontamento(k, *fontes[k], lista);
        lista->setEditText(texto);
    }
}

void FrmEmpresasApontamento::lstApontamento_DropDown(int k) {
    // The list opens wide over its neighbour, which hides meanwhile.
    const int vizinho = k == 2 ? 1 : k + 1;
    // The last list opens leftwards: from its own 4380 it would reach 8415, past the frame's 7080.
    // List 0 covers 180 to 4215 and hides list 1; list 1 covers 2280 to 6315 and hides list 2;
    // list 2 takes that same span and hides list 1.
    const int esquerda = k == 2 ? kEsquerdaLista[1] : kEsquerdaLista[k];
    lstApontamento[k]->setGeometry(ui::twips(esquerda), lstApontamento[k]->y(),
                                   ui::twips(kLarguraListaAberta), lstApontamento[k]->height());
    lstApontamento[k]->raise();
    lstApontamento[vizinho]->hide();
    lblApontamento[vizinho]->hide();
}

// Undoes lstApontamento_DropDown. It runs from verificaLista, when the field is left or the record
// checked, and not when the popup closes. The neighbour must be chosen by the same rule as there,
// or the hidden list would not come back.
void FrmEmpresasApontamento::estreitaLista(int k) {
    // A list that is not wide was not opened, so there is nothing to restore; this lets
    // ValidaCampos pass through all three lists.
    if (lstApontamento[k]->width() != ui::twips(kLarguraListaAberta)) return;
    const int vizinho = k == 2 ? 1 : k + 1;
    lstApontamento[k]->setGeometry(ui::twips(kEsquerdaLista[k]), lstApontamento[k]->y(),
                                   ui::twips(kLarguraLista), lstApontamento[k]->height());
    lstApontamento[vizinho]->show();
    lblApontamento[vizinho]->show();
}

bool FrmEmpresasApontamento::verificaLista(int k, bool aoSair) {
    db::Recordset* fontes[3] = {&mRsListaHorarios, &mRsListaRegras, &mRsListaEventos};
    const bool rejeitado = !ConfereListaApontamento(k, lstApontamento[k], *fontes[k]);
    // The flag is only raised here, so an accepted list cannot wipe out the refusal of an earlier
    // field.
    if (rejeitado) mCampoInvalido = true;
    estreitaLista(k);
    // Comes after estreitaLista, because the next list may be the neighbour hidden until then and
    // a hidden control cannot take the focus. On saving aoSair is false, so the checks do not drag
    // the focus along; the last list has no successor.
    if (!rejeitado && aoSair && k < 2 && lstApontamento[k + 1]->isEnabled())
        lstApontamento[k + 1]->setFocus();
    return !rejeitado;
}

void FrmEmpresasApontamento::lstApontamento_LostFocus(int k) { verificaLista(k, true); }

void FrmEmpresasApontamento::lstEstado_LostFocus() {
    // Cut to two letters and put in capitals before the search, and written back that way: "spx"
    // becomes "SP".
    const QString sigla = lstEstado->currentText().left(2).toUpper();
    lstEstado->setEditText(sigla);
    // The state is optional, so a blank one passes.
    if (sigla.trimmed().isEmpty()) return;
    // Without state rows to compare with, the text is dropped and mCampoInvalido stays as it was,
    // so this does not stop a save.
    if (!mRsListaEstados.isOpen() || mRsListaEstados.recordCount() == 0) {
        Mensagem(QStringLiteral("Nenhum Estado cadastrado!"));
        lstEstado->setEditText(QString());
        return;
    }
    mRsListaEstados.moveFirst();
    if (!mRsListaEstados.find(QStringLiteral("Sigla"), sigla)) {
        Mensagem(QStringLiteral("Sigla do Estado inválida!"));
        focaCampo(lstEstado);
        mCampoInvalido = true;
    }
}

// ---------------------------------------------------------------------------------------
// Inscription, CPF, levels, e-mail, folders

void FrmEmpresasApontamento::txtInscricao_GotFocus() {
    // The layout is set on entry, according to the kind ticked. With no kind ticked the operator
    // is asked for one and sent to OptCNPJ, but only when the number can be edited.
    if (OptCNPJ->isChecked()) {
        txtInscricao->setMask(kMascaraCNPJ);
    } else if (OptCEI->isChecked()) {
        // Without a mask nothing else limits the text, so a CEI is held to 19 characters by the
        // length alone.
        txtInscricao->setMask(QString());
        txtInscricao->setMaxLength(19);
    } else if (txtInscricao->isEnabled()) {
        Mensagem(QStringLiteral("Escolha o tipo de Incrição!"));
        OptCNPJ->setFocus();
    }
}

// The number's layout follows the kind ticked: a CEI is free text, anything else a CNPJ.
void FrmEmpresasApontamento::ajustaMascaraInscricao() {
    if (OptCEI->isChecked()) {
        // A layout already in place is not set again, so repeated calls leave the number alone.
        // Unlike txtInscricao_GotFocus, this asks nothing: with neither box ticked it settles on
        // the CNPJ layout.
        if (txtInscricao->mask().isEmpty()) return;
        txtInscricao->setMask(QString());
        txtInscricao->setMaxLength(19);
    } else if (txtInscricao->mask() != kMascaraCNPJ) {
        txtInscricao->setMask(kMascaraCNPJ);
    }
}

void FrmEmpresasApontamento::txtInscricao_LostFocus() {
    // Only a CNPJ has digits to verify here; a CEI passes as typed, and a missing number is left
    // to VerificaObrigatorios.
    if (!OptCNPJ->isChecked() || txtInscricao->text().trimmed().isEmpty()) return;
    ajustaMascaraInscricao();
    // The layout has one place before the 14 digits of a CNPJ: a number typed from the
    // first place without it is the CNPJ itself, not one shifted by a place.
    txtInscricao->alignRight(14);
    // Read after the alignment, so that the check sees the digits in their final places.
    const QString msg = MensagemCNPJ(txtInscricao->text());
    if (msg.isEmpty()) return;
    Mensagem(msg);
    txtInscricao->setFocus();
    mCampoInvalido = true;
}

void FrmEmpresasApontamento::txtCPFResponsavel_LostFocus() {
    // The rule functions return the text to show, or an empty string for an accepted value;
    // MensagemCNPJ, MensagemTamanhoNivel and MensagemParNivel are used in the same way.
    const QString msg = MensagemCPF(txtCPFResponsavel->text());
    if (msg.isEmpty()) return;
    Mensagem(msg);
    focaCampo(txtCPFResponsavel);
    mCampoInvalido = true;
}

// Runs at each keystroke and only warns: mCampoInvalido is not touched. VerificaObrigatorios
// applies the same rule to the six widths before saving.
void FrmEmpresasApontamento::txtEOTamanho_Change(int k) {
    const QString msg = MensagemTamanhoNivel(txtEOTamanho[k]->text());
    if (msg.isEmpty()) return;
    Mensagem(msg);
    if (txtEOTamanho[k]->isEnabled()) txtEOTamanho[k]->setFocus();
}

void FrmEmpresasApontamento::txtEODescricao_Change(int k) {
    // Filled in by MensagemParNivel: it tells which box of the pair should get the focus, the
    // width or the description.
    bool focoNoTamanho = false;
    const QString msg =
        MensagemParNivel(txtEOTamanho[k]->text(), txtEODescricao[k]->text(), &focoNoTamanho);
    if (msg.isEmpty()) return;
    Mensagem(msg);
    QLineEdit* destino = focoNoTamanho ? txtEOTamanho[k] : txtEODescricao[k];
    if (destino->isEnabled()) destino->setFocus();
}

void FrmEmpresasApontamento::txtInternet_LostFocus() {
    txtInternet->setText(txtInternet->text().toLower());
}

void FrmEmpresasApontamento::OptDiretorio_Click(int i) {
    // Hiding a box does not clear it: the three paths are separate fields and keep their text
    // whichever one is in view.
    for (int j = 0; j < 3; ++j) txtDiretorio[j]->setVisible(j == i);
    OptDiretorio[i]->setChecked(true);
}

void FrmEmpresasApontamento::cmdProcurarArquivo_Click() {
    // Falls back on the first folder if no option is ticked.
    int i = 0;
    for (int j = 0; j < 3; ++j)
        if (OptDiretorio[j]->isChecked()) i = j;
    const QString pasta = ui::Dialogs::current().folder(OptDiretorio[i]->text(),
                                                       txtDiretorio[i]->text());
    // An empty answer means that no folder was chosen, and the path already in the box stays.
    if (pasta.isEmpty()) return;
    txtDiretorio[i]->setText(pasta);
}

// ---------------------------------------------------------------------------------------
// Save checks

bool FrmEmpresasApontamento::VerificaObrigatorios() {
    // Goes through every rule instead of stopping at the first failure, with one message for each.
    // The last failure keeps the focus, which is why the code, the first field of the sheet, is
    // tested last: with both the name and the code missing, the operator ends on the code.
    bool ok = true;
    auto falha = [this, &ok](const QString& msg, QWidget* foco) {
        Mensagem(msg);
        // A disabled control cannot take the focus, but its failure still counts.
        if (foco->isEnabled()) focaCampo(foco);
        ok = false;
    };
    const QString semEstrutura =
        QStringLiteral("A definição da Estrutura Organizacional é obrigatória!");
    if (txtEODescricao[0]->text().trimmed().isEmpty()) falha(semEstrutura, txtEODescricao[0]);
    if (txtEOTamanho[0]->text().trimmed().isEmpty()) falha(semEstrutura, txtEOTamanho[0]);
    // A width outside 1 to 10 would break every structure code of the company.
    for (int k = 0; k < 6; ++k) {
        const QString msg = MensagemTamanhoNivel(txtEOTamanho[k]->text());
        if (!msg.isEmpty()) falha(msg, txtEOTamanho[k]);
    }
    // A masked box can hold separators with no number typed, so the presence of a digit is tested
    // and not the length of the text.
    bool temDigito = false;
    for (const QChar c : txtInscricao->text())
        if (c.isDigit()) temDigito = true;
    if (!temDigito) falha(QStringLiteral("Número de Inscrição é um campo obrigatório!"), txtInscricao);
    if (!OptCNPJ->isChecked() && !OptCEI->isChecked())
        falha(QStringLiteral("Tipo de Inscrição é um campo obrigatório!"), OptCNPJ);
    if (txtRazaoSocial->text().trimmed().isEmpty())
        falha(QStringLiteral("Razão Social é um campo obrigatório!"), txtRazaoSocial);
    // An invalid QVariant stands for a key that was not typed.
    if (!ChaveDigitada().isValid())
        falha(QStringLiteral("Código é um campo obrigatório!"), txtCodigo);
    return ok;
}

bool FrmEmpresasApontamento::ValidaCampos() {
    // Cleared once here, then the checks below can only raise it. All of them run whatever the
    // earlier ones found, so one refusal anywhere is enough to stop the save.
    mCampoInvalido = false;
    // First of all, so that the number is checked under the layout of the kind now ticked.
    ajustaMascaraInscricao();
    lstEstado_LostFocus();
    txtCPFResponsavel_LostFocus();
    txtInscricao_LostFocus();
    // Called with false, so that an accepted list does not pass the focus to the next one in the
    // middle of a save.
    for (int k = 0; k < 3; ++k) verificaLista(k, false);
    return !mCampoInvalido;
}

// ---------------------------------------------------------------------------------------
// Delete

QString FrmEmpresasApontamento::ImpedimentoExclusao() {
    // Returns the reason for refusing the delete of the current row, or an empty text when it may
    // go on.
    const int codigo = mRsPrincipal.integer(QStringLiteral("Codigo"));
    // On the server a run of the company holds its lock row until it commits, and what it
    // writes meanwhile is not yet seen here: the delete waits for no run, it is refused.
    // Inside the delete's transaction the row stays locked, so no run begins before the end.
    if (gConexao.engine() == db::Engine::PostgreSQL
        && gConexao.tableExists(QStringLiteral("dnvBloqueioImportacao"))) {
        // With NOWAIT, PostgreSQL raises an error at once if another transaction holds the row,
        // instead of waiting for it. The DbError is turned into the refusal shown to the operator.
        try {
            gConexao.scalar(QStringLiteral("SELECT CodigoEmpresa FROM dnvBloqueioImportacao WHERE "
                                           "CodigoEmpresa = ? FOR UPDATE NOWAIT"),
                            {codigo});
        } catch (const db::DbError&) {
            return QStringLiteral("Não é possível excluir esta Empresa agora: outra estação está "
                                  "processando a empresa (importação ou cálculo do apontamento).");
        }
    }
    // Searched after the lock above is taken, so that on the server no run can add rows between
    // this answer and the delete. The kinds of linked record found are joined into the message,
    // separated by commas.
    const QStringList vinculos = RegistrosVinculados(gConexao, modelo::Referencia::Empresa, codigo);
    if (vinculos.isEmpty()) return {};
    return QStringLiteral("Não é possível excluir esta Empresa pois existem registros vinculados "
                          "a ela: ") +
           vinculos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// The company's import lock row goes with it: it refers to nothing, it is only what a run
// locks.
void FrmEmpresasApontamento::ExcluiVinculados(const QVariant& chaveExcluida) {
    // A database not yet upgraded to the import's lock has none.
    if (!gConexao.tableExists(QStringLiteral("dnvBloqueioImportacao")))
        return;
    // Uses the key handed over and not the current row of mRsPrincipal, which need not be the
    // deleted company's at this point.
    gConexao.exec(QStringLiteral("DELETE FROM dnvBloqueioImportacao WHERE CodigoEmpresa = ?"),
                  {chaveExcluida.toInt()});
}

// The first company of the window becomes current, with its folders as the main window
// gives them to a current company; none left, none current, and the folders are the
// program's own again.
void FrmEmpresasApontamento::tornaCorrente(const db::Recordset& rs) {
    // Reads the row on which the caller has left the recordset, so AposExclusao positions it
    // first.
    const DadosEmpresa empresa = DadosDaEmpresa(rs);
    TornaEmpresaCorrente(empresa);
    SetPainelStatus(1, LegendaEmpresa(empresa, QStringLiteral(" - ")));
}

void FrmEmpresasApontamento::AposExclusao(const QVariant& chaveExcluida) {
    // Deleting another company changes nothing: with company 4 current, the loss of company 7 ends
    // here.
    if (chaveExcluida.toInt() != gEmpresa) return;
    // The first row is the lowest code left, by the order of SqlPrincipal. With no rows there is
    // nowhere to move, and the empty recordset is passed on as it is.
    if (mRsPrincipal.recordCount() > 0) mRsPrincipal.moveFirst();
    tornaCorrente(mRsPrincipal);
}

// ---------------------------------------------------------------------------------------
// Listing

void FrmEmpresasApontamento::ListaRegistros() {
    if (mRsPrincipal.recordCount() == 0) {
        ui::MsgBox(QStringLiteral("Nenhuma Empresa a Listar"), QStringLiteral("Empresas"),
                   ui::Icone::Informacao);
        return;
    }
    // The options window answers through these two globals, so they are set beforehand: summary,
    // and not confirmed. Closing it without confirming therefore leaves "N" and ends the listing.
    gTipoRelatorio = QStringLiteral("R");
    gRelatorioConfirmado = QStringLiteral("N");
    OpcoesRelatorioEmpresas();
    if (gRelatorioConfirmado == QLatin1String("N")) return;

    const bool completo = gTipoRelatorio == QLatin1String("C");
    LayoutListagem layout;
    layout.banner = QStringLiteral("TAVRINO");
    QStringList cabecalhos;
    // The full listing prints a block per company, with its own title width and line limit and no
    // column headings; the summary prints one line per company under the headings and keeps the
    // default layout.
    if (completo) {
        layout.larguraTitulo = 69;
        layout.limiteLinhas = 45;
        layout.tracoFinal = false;
    } else {
        cabecalhos << kCabecalhoResumoEmpresas;
    }
    Spool rel(QStringLiteral("LISTAGEM DE EMPRESAS"), cabecalhos, layout);
    if (!rel.inicia()) return;
    // Walks the window's own selection, so the listing covers only the companies that SqlPrincipal
    // lets this user see.
    for (mRsPrincipal.moveFirst(); !mRsPrincipal.eof(); mRsPrincipal.moveNext()) {
        const bool ok = completo ? rel.escreve(BlocoCompletoEmpresa(mRsPrincipal))
                                 : rel.escreve(LinhaResumoEmpresa(mRsPrincipal));
        // A failed write ends the printing, yet the cursor is still taken to the end below, so the
        // selection finishes past its last row in both cases.
        if (!ok) break;
    }
    while (!mRsPrincipal.eof()) mRsPrincipal.moveNext();
    // Called after an interrupted listing as well as after a full one, so a spool that was begun
    // is also concluded.
    rel.conclui(completo ? QStringLiteral("COMPLETO-TODOS") : QStringLiteral("RESUMO-TODOS"));
}
