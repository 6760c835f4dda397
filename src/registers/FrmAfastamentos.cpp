/*
 * Keeps the leaves of employees: a record view over four tabs plus a grid, built on
 * JanelaCadastro. The constructor creates the widgets, ties them to columns by object name, fills
 * the pick lists and then loads the records, each step using what the former ones left. The set
 * mTabelas.empregados, the employees the user may see, is shared: it filters the grid, decides
 * which records MostraRegistro shows, and is read again after a save or a deletion. The mode in
 * mModo ("I" insert, "A" change, "P" search) steers which checks run when a field is left and when
 * the record is saved.
 */
#include "FrmAfastamentos.h"
#include "platform/text/Datas.h"
#include "ControlesCadastro.h"
#include "FrmRelAfastamentos.h"
#include "GravacaoAfastamento.h"
#include "ListagemAfastamentos.h"
#include "platform/text/Text.h"
#include "TabelasAfastamento.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DataOpcional.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Foco.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include "shell/Spool.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <utility>

namespace {

const QString kMarcaESocial = QStringLiteral("background-color: rgb(230, 255, 230)");

JanelaCadastro::Configuracao configuracaoAfastamentos() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmAfastamentos");
    c.titulo = QStringLiteral("Afastamentos (Empregados)");
    c.tabela = QStringLiteral("dnvAfastamentos");
    // The key is the employee's code alone, although one employee can have several leaves.
    // ChaveExiste and ChaveAuditoria add the leave date, and LocalizaChave does so after a change.
    c.chave = QStringLiteral("CodigoEmpregado");
    c.mensagemDuplicada = kMsgAfastamentoCadastrado;
    c.tituloExclusao = QStringLiteral("Afastamentos");
    c.tituloGrade = QStringLiteral("Afastamentos (Empregados)");
    c.alturaFicha = 6750;
    c.alturaGrade = 6750;
    c.largura = 9245;
    c.alturaPeloBotaoGrade = false;
    const char* grade[][2] = {{"CodigoEmpresa", "CodigoEmpresa"},
                              {"Empregado", "CodigoEmpregado"},
                              {"Data Saída", "DataSaida"},
                              {"Motivo", "MotivoAfastamento"},
                              {"Data Retorno", "DataRetorno"},
                              {"Observações", "Observacoes"},
                              {"Tipo", "TipoAfastamento"},
                              {"VT Ant.", "VTAntecipado"},
                              {"Nr. Benefício", "NumeroBeneficio"},
                              {"Prev. Retorno", "PrevisaoRetorno"}};
    for (const auto& g : grade)
        c.colunasGrade.append({QString::fromUtf8(g[0]), QString::fromLatin1(g[1])});
    return c;
}

// A multi-line box holds at most `tamanho` characters.
void limitaTexto(QPlainTextEdit* caixa, int tamanho) {
    QObject::connect(caixa, &QPlainTextEdit::textChanged, caixa, [caixa, tamanho] {
        // setPlainText fires textChanged again, but the text is then at the limit and the nested
        // call does nothing. The cut is made at the end of the text, and it also applies to text
        // set by the program, such as a stored column being shown. setPlainText puts the cursor
        // back at the start.
        const QString t = caixa->toPlainText();
        if (t.size() > tamanho) caixa->setPlainText(t.left(tamanho));
    });
}

} // namespace

FrmAfastamentos::FrmAfastamentos(QWidget* parent)
    : JanelaCadastro(configuracaoAfastamentos(), parent) {
    montaTela();
    declaraCampos();
    // The grid lists only the leaves the record view may show.
    m_modeloGrade->filtra([this](int linha) {
        // The set is read when the filter is called, not when it is installed:
        // CarregaTabelasAfastamento fills it further down, and later readings replace it without
        // the filter having to be set again.
        const int codigo = mRsPrincipal.valueAt(linha, QStringLiteral("CodigoEmpregado")).toInt();
        return codigo > 0 && mTabelas.empregados.contains(codigo);
    });
    // The pages are fitted each on its own: the tab control holds them apart.
    for (int i = 0; i < SSTab1->count(); ++i) AjustaAoTexto(SSTab1->widget(i));
    AjustaAoTexto(this);
    marcaESocial();
    CarregaTabelasAfastamento();
    Carrega();
}

FrmAfastamentos::~FrmAfastamentos() = default;

// ---------------------------------------------------------------------------------------
// Controls

QComboBox* FrmAfastamentos::lista(QWidget* pai, const QString& nome, const ui::Twips& at) {
    QComboBox* l = ui::editableList(pai, nome, at);
    // The list opens wide; the box keeps its place.
    if (const int largura = LarguraListaAberta(nome); largura > 0)
        l->view()->setMinimumWidth(ui::twips(largura));
    // Focus events of the list reach eventFilter, which picks the check to run when the list is
    // left.
    l->installEventFilter(this);
    // Lists whose text is simply cut on leaving are collected for Lista_LostFocus. The reason and
    // type lists are kept out because their own handlers cut them, at 60 and 55 characters.
    if (CaracteresMantidos(nome) > 0 && nome != QLatin1String("lstMotivoAfastamento") &&
        nome != QLatin1String("lstTipoAfastamento"))
        m_listasCortadas << l;
    // Lists with fixed entries are filled at once; the others wait for the tables. Qt selects the
    // first entry when items are added to an empty combo box, so LimpaLista has to follow
    // addItems.
    const QStringList fixa = ListaFixa(nome);
    if (!fixa.isEmpty()) {
        l->addItems(fixa);
        LimpaLista(l);
    }
    return l;
}

QLineEdit* FrmAfastamentos::caixa(QWidget* pai, const QString& nome, const ui::Twips& at,
                                  int tamanho) {
    QLineEdit* c = ui::lineEdit(pai, nome, at, tamanho);
    c->installEventFilter(this);
    return c;
}

QPlainTextEdit* FrmAfastamentos::texto(QWidget* pai, const QString& nome, const ui::Twips& at,
                                       int tamanho) {
    auto* t = new QPlainTextEdit(pai);
    t->setObjectName(nome);
    t->setGeometry(at.pixels());
    // Tab moves on to the next field instead of being typed into the text.
    t->setTabChangesFocus(true);
    limitaTexto(t, tamanho);
    return t;
}

ui::DataOpcional* FrmAfastamentos::dataOpcional(QWidget* pai, const QString& nome,
                                                const ui::Twips& at) {
    ui::DataOpcional* d = ui::optionalDate(pai, nome, at);
    d->picker()->setCalendarPopup(true);
    // Its parts placed now: a page not shown yet lays out nothing.
    if (d->layout()) d->layout()->setGeometry(QRect(QPoint(0, 0), d->size()));
    // Focus can land on the tick box or on the picker inside the pair, so the parts are watched
    // along with the pair itself; Campo_GotFocus recognises a part by its parent.
    for (QWidget* w : {static_cast<QWidget*>(d), static_cast<QWidget*>(d->marca()),
                       static_cast<QWidget*>(d->picker())})
        w->installEventFilter(this);
    // Kept by object name, because most of these fields have no member of their own; declaraCampos
    // takes them from here.
    m_datas[nome] = d;
    return d;
}

// Creates the key fields above the tabs, then the four pages, then the wait frame. The object
// names given here and in the page builders are the link to the column catalogue, so renaming a
// control means changing its catalogue entry too.
void FrmAfastamentos::montaTela() {
    using ui::label;
    label(this, {}, QStringLiteral("Código Empregado"), {120, 60, 1395, 255});
    txtCodigo = lista(this, QStringLiteral("txtCodigo"), {120, 300, 1395, 315});
    label(this, {}, QStringLiteral("Nome"), {1620, 60, 4000, 255});
    txtNome = texto(this, QStringLiteral("txtNome"), {1620, 300, 4200, 435}, 70);
    // The name is copied from the employee's row when a code is accepted or a record is shown; it
    // is not typed here.
    txtNome->setReadOnly(true);
    label(this, {}, QStringLiteral("Estrutura Organizacional"), {5940, 60, 3000, 255});
    lstEstruturaOrganizacional =
        lista(this, QStringLiteral("lstEstruturaOrganizacional"), {5940, 300, 3015, 315});

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(ui::twipsRect(120, 780, 8835, 5295));
    const char* titulos[] = {"Dados Afastamento", "Acidente Trabalho I", "Acidente Trabalho II",
                             "Acidente Trabalho III"};
    QWidget* paginas[4];
    // The pages are created without a parent; addTab takes them over, and the tab control deletes
    // them with itself.
    for (int i = 0; i < 4; ++i) {
        paginas[i] = new QWidget;
        SSTab1->addTab(paginas[i], QString::fromUtf8(titulos[i]));
    }
    montaPagina0(paginas[0]);
    montaPagina1(paginas[1]);
    montaPagina2(paginas[2]);
    montaPagina3(paginas[3]);

    // The wait frame stands over the tabs while the lists load.
    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."),
                           {1320, 1380, 6600, 1200});
    Label34 = label(Frame17, QStringLiteral("Label34"),
                    QStringLiteral("Carregando tabela de Empregados"), {120, 300, 6300, 255});
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 660, 6300, 300));
    ui::declareStackedOver(Frame17, {QStringLiteral("SSTab1")});
    // Hidden until CarregaTabelasAfastamento shows it through PainelAguarde.
    Frame17->hide();
}

void FrmAfastamentos::montaPagina0(QWidget* p) {
    using ui::label;
    label(p, {}, QStringLiteral("Data da Saída"), {120, 120, 1455, 255});
    dtpDataSaida = ui::datePicker(p, QStringLiteral("dtpDataSaida"), {120, 360, 1455, 315});
    dtpDataSaida->installEventFilter(this);
    label(p, {}, QStringLiteral("Motivo do Afastamento"), {1680, 120, 3500, 255});
    lstMotivoAfastamento = lista(p, QStringLiteral("lstMotivoAfastamento"), {1680, 360, 3500, 315});
    label(p, {}, QStringLiteral("Tipo do Afastamento"), {5280, 120, 3300, 255});
    lstTipoAfastamento = lista(p, QStringLiteral("lstTipoAfastamento"), {5280, 360, 3300, 315});

    label(p, {}, QStringLiteral("Número do Benefício"), {120, 780, 1800, 255});
    txtNumeroBeneficio = caixa(p, QStringLiteral("txtNumeroBeneficio"), {120, 1020, 1800, 315}, 15);
    label(p, {}, QStringLiteral("Previsão de Retorno ao Trabalho"), {2040, 780, 2400, 255});
    // The pointer is dropped on purpose of access by name: no handler needs this date directly,
    // and declaraCampos reaches it through m_datas.
    dataOpcional(p, QStringLiteral("dtpPrevisaoRetorno"), {2040, 1020, 1800, 315});
    label(p, {}, QStringLiteral("Data do Retorno (Fim Afastamento)"), {4560, 780, 2600, 255});
    // Held in a member because the handlers act on it: Altera enables or disables it, and a type
    // with a number of days fills it.
    dtpDataRetorno = dataOpcional(p, QStringLiteral("dtpDataRetorno"), {4560, 1020, 1800, 315});

    QGroupBox* vt = ui::groupBox(p, QStringLiteral("FrameVT"),
                                 QStringLiteral("Foi entregue Vale-Tranporte Antecipado"),
                                 {120, 1380, 3300, 660});
    // Both buttons have the same group box as parent, and this is what makes Qt treat them as
    // mutually exclusive.
    optSim = ui::radioButton(vt, QStringLiteral("optSim"), QStringLiteral("Sim"), {240, 300, 900, 255});
    optNao = ui::radioButton(vt, QStringLiteral("optNao"), QStringLiteral("Não"), {1320, 300, 900, 255});
    label(p, {}, QStringLiteral("Motivo Afastamento (eSocial)"), {3540, 1380, 3000, 255});
    lista(p, QStringLiteral("lstCodMotivoAfastamento"), {3540, 1620, 3000, 315});
    label(p, {}, QStringLiteral("Tipo Acidente Trânsito"), {6660, 1380, 1920, 255});
    lista(p, QStringLiteral("lstTipoAcidenteTransito"), {6660, 1620, 1920, 315});

    label(p, {}, QStringLiteral("Observações"), {120, 2100, 1500, 255});
    texto(p, QStringLiteral("txtObservacoes"), {120, 2340, 8460, 480}, 172);
    ui::checkBox(p, QStringLiteral("chkIndMesmoAfastAnterior"),
                 QStringLiteral("Marque se afastamento decorre de mesmo motivo de afastamento "
                                "anterior"),
                 {120, 2900, 8460, 300});

    QGroupBox* cat = ui::groupBox(p, QStringLiteral("FrameCAT"),
                                  QStringLiteral("CAT de Reabertura ou Comunicação de Óbito"),
                                  {120, 3300, 4140, 1000});
    label(cat, {}, QStringLiteral("Data da CAT de Origem"), {120, 300, 1900, 255});
    dataOpcional(cat, QStringLiteral("dtpDataCATOrigemAcidente"), {120, 540, 1800, 315});
    label(cat, {}, QStringLiteral("Nr. da CAT de Origem"), {2100, 300, 1900, 255});
    caixa(cat, QStringLiteral("txtNrCATOrigemAcidente"), {2100, 540, 1920, 315}, 40);

    QGroupBox* ret = ui::groupBox(p, QStringLiteral("FrameRetificacao"),
                                  QStringLiteral("Retificação do Afastamento Temporário"),
                                  {4380, 3300, 4200, 1000});
    label(ret, {}, QStringLiteral("Origem Retificação"), {120, 300, 1400, 255});
    lista(ret, QStringLiteral("lstCodOrigRetificacao"), {120, 540, 1400, 315});
    label(ret, {}, QStringLiteral("Tipo de Processo"), {1620, 300, 1300, 255});
    lista(ret, QStringLiteral("lstTipoProcRetificacao"), {1620, 540, 1000, 315});
    label(ret, {}, QStringLiteral("Nr. Processo"), {2700, 300, 1380, 255});
    caixa(ret, QStringLiteral("txtNrProcRetificacao"), {2700, 540, 1380, 315}, 20);
}

void FrmAfastamentos::montaPagina1(QWidget* p) {
    using ui::label;
    label(p, {}, QStringLiteral("Data do Acidente"), {120, 120, 1755, 255});
    // Held in a member because focus on this field, or on one of its parts, brings the second tab
    // forward.
    dtpDataAcidente = dataOpcional(p, QStringLiteral("dtpDataAcidente"), {120, 360, 1755, 315});
    label(p, {}, QStringLiteral("Tipo de Acidente"), {2040, 120, 1500, 255});
    lista(p, QStringLiteral("lstTipoAcidente"), {2040, 360, 1500, 315});
    label(p, {}, QStringLiteral("Hora do Acidente:"), {3660, 120, 1500, 255});
    // The hour columns are cast to ui::MaskedEdit in declaraCampos without a check, so this field
    // has to be built as one.
    ui::maskedEdit(p, QStringLiteral("txtHoraAcidente"), kMascaraHora, {3660, 360, 700, 315});
    label(p, {}, QStringLiteral("Hs Trabalhadas antes do Acid.:"), {5280, 120, 3000, 255});
    ui::maskedEdit(p, QStringLiteral("txtHsTrabAcidente"), kMascaraHora, {5280, 360, 700, 315});

    label(p, {}, QStringLiteral("Tipo de CAT:"), {120, 720, 2000, 255});
    lista(p, QStringLiteral("lstTipoCATAcidente"), {120, 960, 2000, 315});
    ui::checkBox(p, QStringLiteral("chkIndObitoAcidente"), QStringLiteral("Marque se houve Óbito"),
                 {2280, 960, 2400, 300});
    label(p, {}, QStringLiteral("Data do Óbito"), {4800, 720, 1755, 255});
    dataOpcional(p, QStringLiteral("dtpDataObitoAcidente"), {4800, 960, 1755, 315});

    label(p, {}, QStringLiteral("Situação Geradora do Acidente"), {120, 1320, 3000, 255});
    lista(p, QStringLiteral("lstCodSitGeradoraAcidente"), {120, 1560, 4875, 315});
    label(p, {}, QStringLiteral("CAT Emitida por:"), {5160, 1320, 2000, 255});
    lista(p, QStringLiteral("lstTipoInicCATAcidente"), {5160, 1560, 3420, 315});

    ui::checkBox(p, QStringLiteral("chkIndComunPoliciaAcidente"),
                 QStringLiteral("Marque se houve comunicação à autoridade policial"),
                 {120, 1980, 8460, 300});
    label(p, {}, QStringLiteral("Observações"), {120, 2340, 1500, 255});
    texto(p, QStringLiteral("txtObsAcidente"), {1680, 2340, 6900, 480}, 255);

    QGroupBox* local = ui::groupBox(p, QStringLiteral("FrameLocal"),
                                    QStringLiteral("Local do Acidente"), {120, 2880, 8460, 1920});
    label(local, {}, QStringLiteral("Tipo Local"), {120, 240, 1500, 255});
    lista(local, QStringLiteral("lstTipoLocalAcidente"), {120, 480, 3135, 315});
    label(local, {}, QStringLiteral("Descrição do Local"), {3360, 240, 2000, 255});
    texto(local, QStringLiteral("txtDescLocalAcidente"), {3360, 480, 4980, 315}, 80);
    label(local, {}, QStringLiteral("Endereço"), {120, 840, 1500, 255});
    caixa(local, QStringLiteral("txtEnderecoAcidente"), {120, 1080, 3600, 315}, 80);
    label(local, {}, QStringLiteral("Número"), {3840, 840, 900, 255});
    caixa(local, QStringLiteral("txtNrEndAcidente"), {3840, 1080, 900, 315}, 10);
    label(local, {}, QStringLiteral("Cód. Município"), {4860, 840, 1275, 255});
    lista(local, QStringLiteral("lstCodMunicAcidente"), {4860, 1080, 1275, 315});
    label(local, {}, QStringLiteral("UF"), {6240, 840, 700, 255});
    lista(local, QStringLiteral("lstUFEndAcidente"), {6240, 1080, 700, 315});
    label(local, {}, QStringLiteral("CNPJ Local do Acidente"), {120, 1440, 2200, 255});
    // The top, 1560 + 120, comes to 1680, level with the country and postal code boxes on its
    // right.
    ui::maskedEdit(local, QStringLiteral("txtCNPJLocalAcidente"), kMascaraCNPJLocal,
                   {120, 1560 + 120, 2200, 315});
    label(local, {}, QStringLiteral("Cód.País (Estab.Exterior)"), {2460, 1440, 2300, 255});
    lista(local, QStringLiteral("lstCodPaisAcidente"), {2460, 1680, 1875, 315});
    label(local, {}, QStringLiteral("Cód.Postal (Estab.Exterior)"), {4920, 1440, 2500, 255});
    caixa(local, QStringLiteral("txtCodPostalAcidente"), {4920, 1680, 1500, 315}, 12);
}

void FrmAfastamentos::montaPagina2(QWidget* p) {
    using ui::label;
    QGroupBox* partes = ui::groupBox(
        p, QStringLiteral("FramePartes"),
        QStringLiteral("Detalhamento da(s) parte(s) atingida(s) pelo Acidente de Trabalho"),
        {120, 120, 8460, 4560});
    label(partes, {}, QStringLiteral("Código da Parte Atingida"), {600, 300, 3015, 255});
    label(partes, {}, QStringLiteral("Lateralidade"), {3720, 300, 1900, 255});
    label(partes, {}, QStringLiteral("Cód. do Agente Causador do Acid."), {5760, 300, 2600, 255});
    // Ten rows at a pitch of 390: the last starts at 600 + 9 * 390 = 4110 and ends at 4425, still
    // inside the frame's height of 4560. A larger pitch or one more row would not fit.
    for (int i = 0; i < 10; ++i) {
        const int y = 600 + i * 390;
        // Width 2 with a zero as filler numbers the rows "01)" to "10)".
        label(partes, {}, QStringLiteral("%1)").arg(i + 1, 2, 10, QLatin1Char('0')),
              {120, y + 30, 420, 255});
        // Only the lists of the affected part are kept in an array, since Campo_GotFocus compares
        // against them; the other two columns are reached by their indexed names.
        lstCodParteAtingidaAcidente[static_cast<size_t>(i)] =
            lista(partes, NomeIndexado("lstCodParteAtingidaAcidente", i), {600, y, 3015, 315});
        lista(partes, NomeIndexado("lstLaterialidadeAcidente", i), {3720, y, 1900, 315});
        lista(partes, NomeIndexado("lstCodAgntCausadorAcidente", i), {5760, y, 2600, 315});
    }
}

void FrmAfastamentos::montaPagina3(QWidget* p) {
    using ui::label;
    QGroupBox* a = ui::groupBox(p, QStringLiteral("FrameAtestado"),
                                QStringLiteral("Atestado Médico"), {120, 120, 8460, 4560});
    label(a, {}, QStringLiteral("Cód.Unid. CNES"), {120, 240, 1100, 255});
    // Held in a member because focus on it brings the fourth tab forward.
    txtCodCNESAtestado = caixa(a, QStringLiteral("txtCodCNESAtestado"), {120, 480, 1100, 315}, 7);
    label(a, {}, QStringLiteral("Data do Atendimento"), {1320, 240, 1800, 255});
    dataOpcional(a, QStringLiteral("dtpDataAtendimentoAtestado"), {1320, 480, 1755, 315});
    label(a, {}, QStringLiteral("Hora Atendim."), {3240, 240, 1200, 255});
    ui::maskedEdit(a, QStringLiteral("txtHoraAtendimentoAtestado"), kMascaraHora,
                   {3240, 480, 700, 315});
    label(a, {}, QStringLiteral("Dias Afast./Tratamento"), {4560, 240, 2100, 255});
    // The column behind a box like this one decides its handling: the catalogue's type, not the
    // widget, makes declaraCampos treat a line edit as a number or as text.
    caixa(a, QStringLiteral("txtDurTratamentoAtestado"), {4560, 480, 600, 315}, 4);

    ui::checkBox(a, QStringLiteral("chkIndInternacaoAtestado"),
                 QStringLiteral("Marque se houve internação"), {120, 900, 3600, 300});
    ui::checkBox(a, QStringLiteral("chkIndAfastamentoAtestado"),
                 QStringLiteral("Marque se ficará afastado"), {3840, 900, 3600, 300});
    label(a, {}, QStringLiteral("Natureza da Lesão"), {120, 1320, 3000, 255});
    lista(a, QStringLiteral("lstCodLesaoAtestado"), {120, 1560, 8200, 315});
    label(a, {}, QStringLiteral("Descrição Complementar da Lesão"), {120, 1980, 3000, 255});
    caixa(a, QStringLiteral("txtDescComplemLesaoAtestado"), {120, 2220, 8200, 315}, 200);
    label(a, {}, QStringLiteral("Diagnóstico Provável"), {120, 2640, 3000, 255});
    caixa(a, QStringLiteral("txtDiagnProvavelAtestado"), {120, 2880, 6900, 315}, 100);
    label(a, {}, QStringLiteral("Cód.CID"), {7140, 2640, 1000, 255});
    caixa(a, QStringLiteral("txtCodCIDAtestado"), {7140, 2880, 1000, 315}, 4);
    label(a, {}, QStringLiteral("Observações"), {120, 3300, 3000, 255});
    caixa(a, QStringLiteral("txtObsAtestado"), {120, 3540, 8200, 315}, 255);
    label(a, {}, QStringLiteral("Nome do Médico"), {120, 3960, 3600, 255});
    caixa(a, QStringLiteral("txtMedicoAtestado"), {120, 4200, 3600, 315}, 70);
    label(a, {}, QStringLiteral("Órgão de Classe"), {3840, 3960, 2235, 255});
    lista(a, QStringLiteral("lstOCMedicoAtestado"), {3840, 4200, 2235, 315});
    label(a, {}, QStringLiteral("Nr. Inscr. no OC"), {6180, 3960, 1300, 255});
    caixa(a, QStringLiteral("txtInscOCMedicoAtestado"), {6180, 4200, 1300, 315}, 14);
    label(a, {}, QStringLiteral("UF (OC)"), {7560, 3960, 760, 255});
    lista(a, QStringLiteral("lstUFOCMedicoAtestado"), {7560, 4200, 760, 315});
}

// Each column once, from the catalogue of the leave's columns.
void FrmAfastamentos::declaraCampos() {
    MapaCampos& m = campos();
    for (const ColunaAfastamento& c : ColunasAfastamento()) {
        // A catalogue column without a control stops a debug build here. The casts below rely on
        // the catalogue's type agreeing with the class of the widget built on the page, so a new
        // column needs both before it is added.
        QWidget* w = findChild<QWidget*>(c.controle);
        Q_ASSERT_X(w, "FrmAfastamentos", qPrintable(c.controle));
        MapaCampos::Campo* campo = nullptr;
        using T = MapaCampos::Tipo;
        switch (c.tipo) {
        case T::DataOpcional:
            campo = &m.dataOpcional(c.coluna, m_datas.at(c.controle));
            break;
        case T::ListaSiglas:
            campo = &m.listaSiglas(c.coluna, static_cast<QComboBox*>(w), c.largura);
            break;
        case T::Texto:
            // Text columns sit in two unrelated classes of box, multi-line and single-line, and
            // the map takes each by its own overload, so the class is asked at run time.
            if (auto* t = qobject_cast<QPlainTextEdit*>(w))
                campo = &m.texto(c.coluna, t).semAjuste();
            else
                campo = &m.texto(c.coluna, static_cast<QLineEdit*>(w)).semAjuste();
            break;
        case T::Hora:
            campo = &m.hora(c.coluna, static_cast<ui::MaskedEdit*>(w));
            break;
        case T::Mascara:
            campo = &m.mascara(c.coluna, static_cast<ui::MaskedEdit*>(w));
            break;
        case T::Inteiro:
            campo = &m.inteiro(c.coluna, static_cast<QLineEdit*>(w)).vazioSeZero().numeroInicial();
            break;
        case T::Marca:
            campo = &m.marca(c.coluna, static_cast<QCheckBox*>(w));
            break;
        case T::Opcoes:
            // One column comes from two buttons, so the control found by name is not used in this
            // case. "S" and "N" are the stored values, and optNao is the button named for a blank
            // value, for other values and for clearing.
            campo = &m.opcoes(c.coluna, {{optSim, QStringLiteral("S")}, {optNao, QStringLiteral("N")}})
                         .paraVazio(optNao)
                         .paraOutros(optNao)
                         .limpaCom(optNao);
            break;
        default:
            // A type without a case stops a debug build; otherwise campo stays null and the column
            // is left out of the map.
            Q_ASSERT_X(false, "FrmAfastamentos", qPrintable(c.coluna));
            break;
        }
        // Columns the catalogue does not allow in a change are declared for the insert only.
        if (campo && !c.naAlteracao) campo->soNaInclusao();
    }
    // The key and the employee's boxes are enabled with the fields; the name never.
    m.acompanha(txtCodigo);
    m.acompanha(lstEstruturaOrganizacional);
    m.acompanha(dtpDataSaida);
}

void FrmAfastamentos::marcaESocial() {
    auto marca = [](QWidget* w) {
        // A date gets the colour on its calendar, other fields on themselves. calendarWidget()
        // returns null while the calendar popup is off, hence the tests before it is used.
        if (auto* d = qobject_cast<QDateEdit*>(w)) {
            if (d->calendarWidget()) d->calendarWidget()->setStyleSheet(kMarcaESocial);
        } else if (auto* o = qobject_cast<ui::DataOpcional*>(w)) {
            if (o->picker()->calendarWidget()) o->picker()->calendarWidget()->setStyleSheet(kMarcaESocial);
        } else {
            w->setStyleSheet(kMarcaESocial);
        }
        w->setProperty("eSocial", true);
    };
    // Every field of pages 1 to 3 (not the parts of a combo or a date).
    for (int i = 1; i <= 3; ++i)
        for (QWidget* w : SSTab1->widget(i)->findChildren<QWidget*>()) {
            // findChildren descends through all levels, so it also returns inner widgets such as
            // the line edit of an editable combo box. Their parent gives them away, and they are
            // skipped so that only the whole field carries the colour and the property.
            QWidget* pai = w->parentWidget();
            if (qobject_cast<QComboBox*>(pai) || qobject_cast<QDateEdit*>(pai) ||
                qobject_cast<ui::DataOpcional*>(pai))
                continue;
            if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QCheckBox*>(w) ||
                qobject_cast<ui::DataOpcional*>(w))
                marca(w);
        }
    // The first page is only partly marked, so its fields are named one by one. marca uses the
    // widget without testing it, so each name here must belong to a control already built.
    for (const char* n : {"dtpDataSaida", "txtObservacoes", "lstCodMotivoAfastamento",
                          "chkIndMesmoAfastAnterior", "lstTipoAcidenteTransito",
                          "dtpDataCATOrigemAcidente", "txtNrCATOrigemAcidente",
                          "lstCodOrigRetificacao", "lstTipoProcRetificacao", "txtNrProcRetificacao"})
        marca(findChild<QWidget*>(QString::fromLatin1(n)));
}

// ---------------------------------------------------------------------------------------
// Pick lists

void FrmAfastamentos::CarregaTabelasAfastamento() {
    // A filled reason list is the sign that the tables were loaded, and a further call returns at
    // once. If the reasons came back empty, the next call loads everything again.
    if (lstMotivoAfastamento->count() > 0) return;
    // The types are not loaded here: they depend on the reason and are filled when the reason
    // field is left.
    lstTipoAfastamento->clear();
    Frame17->move(Frame17->x(), ui::twips(1380));
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();
    QString legenda;
    const ListasAfastamento l =
        CarregaListasAfastamento(gConexao, gEmpresa, [&](const QString& texto, int lidas, int maximo) {
            ProgressBar1->setMinimum(0);
            ProgressBar1->setMaximum(maximo);
            ProgressBar1->setValue(lidas);
            // Events are processed only when the caption changes, not at each progress step. User
            // input is held back meanwhile, so no click or key can start another action while the
            // lists are half filled.
            if (texto != legenda) {
                legenda = texto;
                Label34->setText(texto);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
    // The same three steps for each list: clearing first prevents doubled entries on a repeated
    // load, and LimpaLista undoes the selection Qt makes when the first items arrive.
    auto enche = [](QComboBox* c, const QStringList& itens) {
        c->clear();
        c->addItems(itens);
        LimpaLista(c);
    };
    enche(lstMotivoAfastamento, l.motivos);
    // Both state lists, of the accident's address and of the doctor's council, take the same
    // entries.
    for (const char* n : {"lstUFEndAcidente", "lstUFOCMedicoAtestado"})
        enche(findChild<QComboBox*>(QString::fromLatin1(n)), l.estados);
    enche(findChild<QComboBox*>(QStringLiteral("lstCodMotivoAfastamento")), l.motivoseSocial);
    enche(findChild<QComboBox*>(QStringLiteral("lstCodLesaoAtestado")), l.lesoes);
    enche(findChild<QComboBox*>(QStringLiteral("lstCodSitGeradoraAcidente")), l.situacoesGeradoras);
    for (int i = 0; i < 10; ++i) {
        enche(findChild<QComboBox*>(NomeIndexado("lstCodAgntCausadorAcidente", i)), l.agentes);
        enche(lstCodParteAtingidaAcidente[static_cast<size_t>(i)], l.partes);
    }
    enche(txtCodigo, l.empregados);
    enche(lstEstruturaOrganizacional, l.estruturas);
    // The whole structure is replaced first and the visible employees are read into it afterwards;
    // in the reverse order this assignment would overwrite them.
    mTabelas = l.tabelas;
    mTamanhoEstrutura = mTabelas.tamanhoEstrutura;
    mTabelas.empregados = LeEmpregadosVisiveis(gConexao, gEmpresa);
    aguarde.esconde();
    // The messages wait until the wait frame has been told to hide, so they do not interrupt the
    // loading.
    for (const QString& msg : l.mensagens) Mensagem(msg);
}

// ---------------------------------------------------------------------------------------
// Selection, key and fields

QString FrmAfastamentos::SqlPrincipal(QVariantList& valores) const {
    // The company is the only value bound. Which employees the user may see is decided row by row
    // against mTabelas.empregados.
    valores = {static_cast<int>(gEmpresa)};
    return SqlAfastamentosEmpresa();
}

QVariant FrmAfastamentos::ChaveDigitada() const {
    // Zero, a negative number or no number at all gives an invalid QVariant, which stands for "no
    // key typed".
    const int codigo = NumeroDoTexto(txtCodigo->currentText());
    return codigo > 0 ? QVariant(codigo) : QVariant();
}

QString FrmAfastamentos::ChaveAuditoria() const {
    // Taken from the current record and not from the boxes, so it names the stored leave whatever
    // has been typed.
    return ChaveAfastamento(mRsPrincipal.integer(QStringLiteral("CodigoEmpresa")),
                            mRsPrincipal.integer(QStringLiteral("CodigoEmpregado")),
                            mRsPrincipal.text(QStringLiteral("DataSaida")));
}

// The employee's last leave; after a change, the leave changed.
bool FrmAfastamentos::LocalizaChave(const QVariant& chave) {
    // The date is emptied as it is read, so what GravaVinculados left serves a single search. A
    // later search for the same employee goes to the last leave again.
    const QString data = std::exchange(mDataLocalizada, QString());
    if (!data.isEmpty() && mRsPrincipal.recordCount() > 0) {
        mRsPrincipal.moveFirst();
        if (mRsPrincipal.find([&](const db::Recordset& rs) {
                return rs.integer(QStringLiteral("CodigoEmpregado")) == chave.toInt() &&
                       rs.text(QStringLiteral("DataSaida")) == data;
            }))
            return true;
    }
    // Also reached when the exact leave was looked for and not found.
    return LocalizaUltimoAfastamento(mRsPrincipal, chave.toInt());
}

QWidget* FrmAfastamentos::CampoChave() const { return txtCodigo; }

// Showing a record leaves the code box disabled with the other fields, and a search needs it open
// to be typed into.
void FrmAfastamentos::PreparaProcura() { txtCodigo->setEnabled(true); }

// Extends the base's 18 positions to 23 with four "N" and a last one that is "S" during a change
// or in the remaining states, and "N" in an insert, in the grid and when closed. It reads mModo,
// so the mode has to be set before DefineBotoes is called, as Altera does.
QString FrmAfastamentos::BotoesDaJanela(const QString& botoes) const {
    // The window's string has 23 positions; the last one follows the state.
    if (botoes == kBotoesEdicao)
        return botoes + (mModo == QLatin1String("A") ? QStringLiteral("NNNNS") : QStringLiteral("NNNNN"));
    if (botoes == kBotoesGrade || botoes == kBotoesFechada) return botoes + QStringLiteral("NNNNN");
    return botoes + QStringLiteral("NNNNS");
}

void FrmAfastamentos::ZeraCampos() {
    JanelaCadastro::ZeraCampos();
    // setCurrentIndex(-1) also empties the text of an editable combo box, so the text is set after
    // it. The same pair of calls, in the same order, recurs wherever a list box receives a text
    // that need not be one of its entries.
    txtCodigo->setCurrentIndex(-1);
    txtCodigo->setEditText(QString(6, QLatin1Char(' ')));
    txtNome->setPlainText(QString());
    LimpaLista(lstEstruturaOrganizacional);
    // This picker has no blank state, so today's date stands in for an empty field.
    dtpDataSaida->setDate(Agora().date());
}

void FrmAfastamentos::HabilitaCampos(bool habilitado) {
    JanelaCadastro::HabilitaCampos(habilitado);
    txtNome->setEnabled(false);
}

// Serves both recordsets. A record of the main view shows the reason with its description from the
// loaded table; a row of mRsConsulta shows the reason just as stored.
void FrmAfastamentos::mostraLinha(const db::Recordset& rs, bool comDescricao) {
    campos().mostra(rs);
    // The leave date picker always holds a date: a blank one leaves it as it was.
    if (const auto d = DataDaColuna(rs.text(QStringLiteral("DataSaida")))) dtpDataSaida->setDate(*d);
    const QVariant motivo = rs.value(QStringLiteral("MotivoAfastamento"));
    lstMotivoAfastamento->setCurrentIndex(-1);
    lstMotivoAfastamento->setEditText(
        comDescricao ? MotivoExibido(motivo, mTabelas.motivos) : motivo.toString());
}

void FrmAfastamentos::MostraCampos() { mostraLinha(mRsPrincipal, true); }
void FrmAfastamentos::MostraCamposConsulta() { mostraLinha(mRsConsulta, false); }

// Passes over the leaves of employees the user may not see.
void FrmAfastamentos::MostraRegistro() {
    db::Recordset& rs = mRsPrincipal;
    if (!rs.isOpen() || rs.recordCount() == 0) {
        // An empty table is not the "no visible record" state: the flag is meant for rows that
        // exist but all belong to employees outside the user's reach.
        mSemRegistro = false;
        LimpaCampos();
        return;
    }
    // Stepping past either end is corrected here, so the search for a visible row starts on a real
    // one.
    if (rs.bof()) rs.moveFirst();
    if (rs.eof()) rs.moveLast();
    if (!AvancaAteVisivel(rs, mTabelas.empregados)) {
        // Rows exist, but none may be shown. Altera and Exclui test this flag, because the
        // recordset may still stand on a leave the user must not touch.
        mSemRegistro = true;
        LimpaCampos();
        txtCodigo->setEditText(QString());
        return;
    }
    mSemRegistro = false;
    const int codigo = rs.integer(QStringLiteral("CodigoEmpregado"));
    // The employee is known to be in the set here, since AvancaAteVisivel accepted the row, so
    // value() does not return an empty entry.
    const EmpregadoVisivel e = mTabelas.empregados.value(codigo);
    txtCodigo->setCurrentIndex(-1);
    txtCodigo->setEditText(text::padKeep(QString::number(codigo), 6));
    txtNome->setPlainText(e.nome);
    lstEstruturaOrganizacional->setCurrentIndex(-1);
    lstEstruturaOrganizacional->setEditText(e.estrutura);
    MostraCampos();
    // The record stays locked until Altera opens it.
    HabilitaCampos(false);
}

// ---------------------------------------------------------------------------------------
// Modes

void FrmAfastamentos::Altera() {
    db::Recordset& rs = mRsPrincipal;
    // Besides the missing current row, a record of an employee the user may not see is refused.
    if (rs.recordCount() == 0 || rs.bof() || rs.eof() || mSemRegistro) return;
    mModo = QStringLiteral("A");
    DefineBotoes(kBotoesEdicao);
    // Everything is opened first and the fixed fields are closed again below; the other way round,
    // this call would reopen them.
    HabilitaCampos(true);
    // The key, the reason, the type and the voucher answer never change; nor does a return
    // date once given.
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, dtpDataSaida, lstMotivoAfastamento,
                                                      lstTipoAfastamento, optSim, optNao})
        w->setEnabled(false);
    // Decided by the stored column, not by the picker. A leave still open puts the focus on the
    // return date; a closed one puts it on the benefit number, as the return date is then
    // disabled.
    const bool semRetorno = rs.text(QStringLiteral("DataRetorno")).trimmed().isEmpty();
    dtpDataRetorno->setEnabled(semRetorno);
    focaCampo(semRetorno ? static_cast<QWidget*>(dtpDataRetorno) : txtNumeroBeneficio);
}

void FrmAfastamentos::Exclui() {
    if (mSemRegistro) return;
    JanelaCadastro::Exclui();
}

// The employee's leave columns follow the leaves that remain.
void FrmAfastamentos::ExcluiVinculados(const QVariant& chaveExcluida) {
    GravacaoAfastamento::AposExcluir(gEmpresa, chaveExcluida.toInt());
}

void FrmAfastamentos::AposExclusao(const QVariant&) {
    // ExcluiVinculados has just updated the employee's leave columns, so the set is read again.
    mTabelas.empregados = LeEmpregadosVisiveis(gConexao, gEmpresa);
}

void FrmAfastamentos::Confirma() {
    const int codigo = NumeroDoTexto(txtCodigo->currentText());
    db::Recordset& rs = mRsPrincipal;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        // Goes to a leave of the typed employee. A blank code, or one that ends the search beyond
        // the rows, leads back to the first record, so there is a current record when Cancela
        // takes over.
        if (codigo > 0) rs.find(QStringLiteral("CodigoEmpregado"), codigo);
        if (rs.eof() || rs.bof()) rs.moveFirst();
    }
    Cancela(QStringLiteral("2"));
}

void FrmAfastamentos::focaCampo(QWidget* campo) {
    // A field on a hidden page cannot take the focus, so its tab is brought forward first. A field
    // outside the tabs matches no page and changes nothing. A disabled field still has its page
    // shown, but the focus stays where it was.
    for (int i = 0; i < SSTab1->count(); ++i)
        if (SSTab1->widget(i)->isAncestorOf(campo) && SSTab1->currentIndex() != i)
            SSTab1->setCurrentIndex(i);
    if (campo->isEnabled()) campo->setFocus();
}

// ---------------------------------------------------------------------------------------
// Field checks

// The employee of the code box, within the user's structures, into mRsEmpregado.
bool FrmAfastamentos::verificaEmpregado(bool mensagem) {
    const int codigo = NumeroDoTexto(txtCodigo->currentText());
    // No code gives no message here, whatever `mensagem` says: the focus simply returns to the
    // box.
    if (codigo <= 0) {
        focaCampo(txtCodigo);
        return false;
    }
    // On success mRsEmpregado stays open on the employee's row; txtCodigo_LostFocus takes the name
    // and structure from it, and dtpDataSaida_LostFocus uses it as proof that the code was
    // accepted.
    if (!AbreEmpregadoAfastamento(mRsEmpregado, gEmpresa, codigo)) {
        if (mensagem) Mensagem(kMsgEmpregadoNaoCadastrado);
        focaCampo(txtCodigo);
        return false;
    }
    return true;
}

void FrmAfastamentos::txtCodigo_LostFocus() {
    const int codigo = NumeroDoTexto(txtCodigo->currentText());
    // In an insert the code is checked and the employee's name and structure are filled in; in a
    // search, leaving the box with a code carries out the search. In a change the box is only
    // tidied below.
    if (mModo == QLatin1String("I")) {
        if (verificaEmpregado(true)) {
            txtNome->setPlainText(mRsEmpregado.text(QStringLiteral("Nome")));
            lstEstruturaOrganizacional->setCurrentIndex(-1);
            lstEstruturaOrganizacional->setEditText(
                mRsEmpregado.text(QStringLiteral("EstruturaOrganizacional")));
        }
    } else if (mModo == QLatin1String("P") && codigo > 0) {
        Confirma();
    }
    // Read afresh, because Confirma may have put another record on the screen. The box ends up
    // with the bare number, or blank when it holds no positive one.
    const int lido = NumeroDoTexto(txtCodigo->currentText());
    txtCodigo->setCurrentIndex(-1);
    txtCodigo->setEditText(lido > 0 ? QString::number(lido) : QString());
}

// An employee the employee check accepted only: the look-up has no structure filter.
void FrmAfastamentos::dtpDataSaida_LostFocus() {
    if (mModo != QLatin1String("I")) return;
    const int codigo = NumeroDoTexto(txtCodigo->currentText());
    // The recordset may be closed, empty or left over from a code typed earlier, so it has to hold
    // the very employee now in the box.
    if (codigo <= 0 || !mRsEmpregado.isOpen() || mRsEmpregado.recordCount() == 0 ||
        mRsEmpregado.integer(QStringLiteral("CodigoEmpregado")) != codigo)
        return;
    VerificaDuplicidade();
}

void FrmAfastamentos::lstMotivoAfastamento_LostFocus() {
    const QString texto = lstMotivoAfastamento->currentText();
    if (texto.trimmed().isEmpty() || !lstTipoAfastamento->isEnabled()) {
        lstTipoAfastamento->setEditText(QString());
        return;
    }
    lstMotivoAfastamento->setEditText(texto.left(60));
    // Taken before clear() below, which would empty the box along with its entries, and put back
    // at the end whatever the outcome.
    const QString tipo = lstTipoAfastamento->currentText();
    switch (VerificaMotivo(texto, mTabelas.motivos)) {
    case ResultadoMotivo::SemMotivos:
        Mensagem(kMsgSemMotivos);
        focaCampo(lstMotivoAfastamento);
        break;
    case ResultadoMotivo::Invalido:
        Mensagem(kMsgMotivoInvalido);
        focaCampo(lstMotivoAfastamento);
        break;
    case ResultadoMotivo::Valido: {
        lstTipoAfastamento->clear();
        // The first two characters of the reason select its types. A reason without types sends
        // the focus straight to the return date.
        const QStringList tipos = TiposAfastamento(texto.left(2));
        lstTipoAfastamento->addItems(tipos);
        focaCampo(tipos.isEmpty() ? static_cast<QWidget*>(dtpDataRetorno) : lstTipoAfastamento);
        break;
    }
    case ResultadoMotivo::Vazio:
        break;
    }
    // A type chosen before stays in view, held by the list or not.
    lstTipoAfastamento->setCurrentIndex(-1);
    lstTipoAfastamento->setEditText(tipo);
}

void FrmAfastamentos::lstTipoAfastamento_LostFocus() {
    if (!lstTipoAfastamento->isEnabled()) return;
    const QString tipo = lstTipoAfastamento->currentText();
    if (!tipo.trimmed().isEmpty()) {
        lstTipoAfastamento->setCurrentIndex(-1);
        lstTipoAfastamento->setEditText(tipo.left(55));
    }
    // A blank type is checked as well, since whether one is needed depends on the reason. The
    // check gets the text as typed, not the version cut to 55.
    const ResultadoTipo r = VerificaTipo(lstMotivoAfastamento->currentText(), tipo);
    if (!r.aceito) {
        Mensagem(kMsgTipoInvalido);
        focaCampo(lstTipoAfastamento);
        return;
    }
    // Some types bring a number of days: with 15, a leave starting on 10 March gets 25 March as
    // its return date, replacing a date already there. Zero leaves the field alone.
    if (r.diasRetorno > 0) dtpDataRetorno->setDate(dtpDataSaida->date().addDays(r.diasRetorno));
}

void FrmAfastamentos::lstEstruturaOrganizacional_LostFocus() {
    const ResultadoEstrutura r = VerificaEstrutura(lstEstruturaOrganizacional->currentText(), mTabelas);
    // Messages and focus are separate results: a message can be shown without holding the user in
    // the field.
    for (const QString& m : r.mensagens) Mensagem(m);
    if (r.devolveFoco) focaCampo(lstEstruturaOrganizacional);
}

void FrmAfastamentos::Lista_LostFocus(QComboBox* lista) {
    const QString texto = lista->currentText();
    const QString corte = CorteAoSair(lista->objectName(), texto);
    // Returning here keeps the entry selected in the list; going on would drop the index even
    // though the text is the same.
    if (corte == texto) return;
    lista->setCurrentIndex(-1);
    lista->setEditText(corte);
}

void FrmAfastamentos::Campo_GotFocus(QWidget* campo) {
    // Only certain fields turn the page: the leave date for the first tab, the accident date for
    // the second, the affected part lists for the third and the CNES code for the fourth. For
    // other fields the value stays -1 and the tab is left as it is.
    int pagina = -1;
    if (campo == dtpDataSaida)
        pagina = 0;
    else if (campo == dtpDataAcidente || campo->parentWidget() == dtpDataAcidente)
        pagina = 1;
    else if (campo == txtCodCNESAtestado)
        pagina = 3;
    else
        for (QComboBox* c : lstCodParteAtingidaAcidente)
            if (campo == c) pagina = 2;
    if (pagina >= 0) ui::showPage(SSTab1, pagina);
}

bool FrmAfastamentos::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::FocusIn && w) {
        // Turning the page is skipped while an action is running or once the window has been
        // unloaded.
        if (FocoDoOperador(e) && !emAcao() && !descarregada())
            Protegido([&] { Campo_GotFocus(w); });
    } else if (e->type() == QEvent::FocusOut && w) {
        // The fields with a check of their own are tested first and the plain cut last, so a list
        // that is also in m_listasCortadas gets its specific handler and not both.
        VerificaAoSair(e, [&] {
            if (o == txtCodigo) txtCodigo_LostFocus();
            else if (o == dtpDataSaida) dtpDataSaida_LostFocus();
            else if (o == lstMotivoAfastamento) lstMotivoAfastamento_LostFocus();
            else if (o == lstTipoAfastamento) lstTipoAfastamento_LostFocus();
            else if (o == lstEstruturaOrganizacional) lstEstruturaOrganizacional_LostFocus();
            else if (auto* c = qobject_cast<QComboBox*>(o); c && m_listasCortadas.contains(c))
                Lista_LostFocus(c);
        });
    }
    // The event goes on to the base whether or not it was handled above; nothing is swallowed
    // here.
    return JanelaCadastro::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------
// Save

// A toolbar click takes no focus: the checks of the fields run again before an insert, each
// with its message, and the first refusal stops the save with nothing written.
bool FrmAfastamentos::verificaInclusao() {
    // Comes first because the checks below need a positive code of an employee the user may see.
    if (!verificaEmpregado(true)) return false;
    const int codigo = NumeroDoTexto(txtCodigo->currentText());
    if (AfastamentoExiste(gEmpresa, codigo, text::ymd(dtpDataSaida->date()))) {
        Mensagem(kMsgAfastamentoCadastrado);
        focaCampo(dtpDataSaida);
        return false;
    }
    const ResultadoMotivo motivo = VerificaMotivo(lstMotivoAfastamento->currentText(), mTabelas.motivos);
    // Stricter than leaving the field: a blank reason passes there, but here anything other than
    // Valido is refused, a blank one with the invalid reason message.
    if (motivo != ResultadoMotivo::Valido) {
        Mensagem(motivo == ResultadoMotivo::SemMotivos ? kMsgSemMotivos : kMsgMotivoInvalido);
        focaCampo(lstMotivoAfastamento);
        return false;
    }
    // Only acceptance is read here. The days of the type are not applied again, so a return date
    // the user corrected after choosing the type is kept.
    if (!VerificaTipo(lstMotivoAfastamento->currentText(), lstTipoAfastamento->currentText()).aceito) {
        Mensagem(kMsgTipoInvalido);
        focaCampo(lstTipoAfastamento);
        return false;
    }
    return true;
}

// The required fields of an insert, each with its message; a change requires nothing.
bool FrmAfastamentos::VerificaObrigatorios() {
    if (mModo != QLatin1String("I")) return true;
    // The checks do not stop at the first gap: each missing field gives its message, and the focus
    // ends on the last one reported.
    bool ok = true;
    auto falha = [&](const QString& msg, QWidget* campo) {
        Mensagem(msg);
        focaCampo(campo);
        ok = false;
    };
    if (NumeroDoTexto(txtCodigo->currentText()) <= 0)
        falha(QStringLiteral("Código é um campo obrigatório!"), txtCodigo);
    if (lstMotivoAfastamento->currentText().trimmed().isEmpty())
        falha(QStringLiteral("Motivo do Afastamento é um campo obrigatório!"), lstMotivoAfastamento);
    if (dtpDataSaida->text().trimmed().isEmpty())
        falha(QStringLiteral("Data de Saída é um campo obrigatório!"), dtpDataSaida);
    return ok;
}

// The insert's field checks again, then the structure: a missing node or one above the last
// level is never written as the employee's structure; without a structure definition the
// structure stays as stored.
bool FrmAfastamentos::ValidaCampos() {
    if (mModo == QLatin1String("I") && !verificaInclusao()) return false;
    // Emptied on each pass, so the structure of an earlier save cannot reach this one when there
    // is no structure definition.
    mEstruturaGravar.reset();
    if (mTamanhoEstrutura > 0) {
        const ResultadoEstrutura r =
            VerificaEstrutura(lstEstruturaOrganizacional->currentText(), mTabelas);
        // Validity alone decides here, and a refusal puts the focus back without consulting
        // devolveFoco.
        if (!r.valida()) {
            for (const QString& m : r.mensagens) Mensagem(m);
            focaCampo(lstEstruturaOrganizacional);
            return false;
        }
        // Kept for GravaVinculados, which passes it on to the employee's row; the leave itself
        // does not receive it here.
        mEstruturaGravar =
            CodigoEstruturaDoTexto(lstEstruturaOrganizacional->currentText(), mTamanhoEstrutura);
    }
    return true;
}

// A leave is known by its employee and its leave date within the company.
bool FrmAfastamentos::ChaveExiste(const QVariant& chave) {
    // `chave` carries only the employee, so the date is taken from the picker. The recordset stays
    // open on the row found, and MostraCamposConsulta shows its fields from there.
    mRsConsulta.open(gConexao,
                     QStringLiteral("Select * from dnvAfastamentos Where CodigoEmpresa = ? And "
                                    "CodigoEmpregado = ? And DataSaida = ?"),
                     {static_cast<int>(gEmpresa), chave.toInt(), dataSaidaDigitada()},
                     QStringLiteral("dnvAfastamentos"));
    return mRsConsulta.recordCount() > 0;
}

// Writes the three columns ChaveExiste searches by, from the same sources, so the row inserted is
// the one that was checked for a duplicate.
void FrmAfastamentos::GravaChave() {
    mRsPrincipal.setValue(QStringLiteral("CodigoEmpresa"), static_cast<int>(gEmpresa));
    mRsPrincipal.setValue(QStringLiteral("CodigoEmpregado"), ChaveDigitada());
    mRsPrincipal.setValue(QStringLiteral("DataSaida"), dataSaidaDigitada());
}

// Inside the save's transaction: the employee's row, read again within the user's
// structures, takes its leave columns and its structure; a change comes back to its row.
void FrmAfastamentos::GravaVinculados() {
    const int empregado = mRsPrincipal.integer(QStringLiteral("CodigoEmpregado"));
    GravacaoAfastamento::GravaEmpregado(gEmpresa, empregado, mEstruturaGravar);
    // Only a change remembers its date. After an insert LocalizaChave has no date to look for and
    // goes to the employee's last leave.
    if (mModo == QLatin1String("A"))
        mDataLocalizada = mRsPrincipal.text(QStringLiteral("DataSaida"));
}

// The save may have changed the employee's structure, and MostraRegistro shows the structure from
// this set.
void FrmAfastamentos::AposGravar() { mTabelas.empregados = LeEmpregadosVisiveis(gConexao, gEmpresa); }

// One place for the form of the leave date, so the duplicate check and the written key compare
// equal as text.
QString FrmAfastamentos::dataSaidaDigitada() const {
    return text::ymd(dtpDataSaida->date());
}

// ---------------------------------------------------------------------------------------
// Listing

void FrmAfastamentos::ListaRegistros() {
    if (mRsPrincipal.recordCount() == 0) {
        ui::MsgBox(QStringLiteral("Nenhum Afastamento a Listar"), QStringLiteral("Afastamentos"),
                   ui::Icone::Informacao);
        return;
    }
    // The options travel through global variables: they are reset here so that nothing of an
    // earlier listing remains, set by OpcoesRelatorioAfastamentos and read back by DasVariaveis.
    // Starting from "N" means that leaving the options without confirming ends the listing.
    gRelatorioConfirmado = QStringLiteral("N");
    gEmpregadoInicial.clear();
    gEmpregadoFinal.clear();
    gDataInicial.clear();
    gDataFinal.clear();
    gRetornoInicial.clear();
    gRetornoFinal.clear();
    gCondicaoE = false;
    gCondicaoOu = false;
    gTipoRelatorio = QStringLiteral("A");
    gModo = QStringLiteral("1");
    OpcoesRelatorioAfastamentos();
    if (gRelatorioConfirmado == QLatin1String("N")) return;

    const OpcoesListagemAfastamentos o = OpcoesListagemAfastamentos::DasVariaveis();
    QVariantList valores;
    db::Recordset empregados(gConexao);
    empregados.open(SqlEmpregadosListagem(o, gEmpresa, valores), valores);
    if (empregados.recordCount() == 0) {
        ui::MsgBox(QStringLiteral("Nenhum Empregado a Listar"), QStringLiteral("Afastamentos"),
                   ui::Icone::Informacao);
        return;
    }
    // The names are collected by code in one pass, so writing the leaves needs no query per
    // employee.
    QHash<int, QString> nomes;
    for (; !empregados.eof(); empregados.moveNext())
        nomes.insert(empregados.integer(QStringLiteral("CodigoEmpregado")),
                     empregados.text(QStringLiteral("Nome")));
    empregados.close();
    db::Recordset afastamentos(gConexao);
    afastamentos.open(SqlAfastamentosListagem(o, gEmpresa, valores), valores);
    // Employees may match while none of their leaves does, so this second test has its own
    // message.
    if (afastamentos.recordCount() == 0) {
        Mensagem(QStringLiteral("Nenhum Afastamento encontrado na condição estabelecida!"));
        return;
    }
    LayoutListagem layout;
    layout.limiteLinhas = kLinhasPaginaAfastamentos;
    Spool rel(kTituloListagemAfastamentos, {}, layout);
    // If the spool does not start, nothing is written and conclui is not called.
    if (!rel.inicia()) return;
    // The leaves are written block by block through the callback, which hands the spool's answer
    // back to the writer.
    EscreveAfastamentos(afastamentos, nomes, [&rel](const QStringList& b) { return rel.escreve(b); });
    rel.conclui(QStringLiteral("SELECAO"));
}
