/*
 * Maintains the organisational tree of one company, where a node's code is its level codes joined,
 * so a parent's code is the prefix of its children's. The company's record gives the width and
 * name of up to six levels; Carrega reads them first and then shapes the screen, and the leave
 * checks, the save checks and the cutting of a stored code all rest on them. JanelaCadastro drives
 * insert, change, search and delete through the overrides here. An optional panel copies a whole
 * first-level branch to a new code in one transaction.
 */
#include "FrmEstruturaOrganizacional.h"
#include "ControlesCadastro.h"
#include "database/RegistrosVinculados.h"
#include "platform/db/DbError.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/Spool.h"
#include <QComboBox>
#include <algorithm>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kTitulo = QStringLiteral("Estrutura Organizacional");
const QString kSemNiveis = QStringLiteral(
    "Não foi definida a configuração da Estrutura Organizacional na tabela de Empresas!");

JanelaCadastro::Configuracao configuracaoEstrutura() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmEstruturaOrganizacional");
    c.titulo = kTitulo;
    c.tabela = QStringLiteral("dnvEstruturaOrganizacional");
    c.chave = QStringLiteral("CodigoEstrutura");
    c.colunaBusca = QStringLiteral("Nome");
    c.mensagemDuplicada = QStringLiteral("Estrutura Organizacional já cadastrada!");
    c.tituloExclusao = QStringLiteral("EstruturaOrganizacional");
    c.tituloGrade = kTitulo;
    c.colunasGrade = {{QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpresa")},
                      {QStringLiteral("Código"), QStringLiteral("CodigoEstrutura")},
                      {QStringLiteral("Nome"), QStringLiteral("Nome")},
                      {QStringLiteral("Código Contábil"), QStringLiteral("CodigoContabil")}};
    c.alturaFicha = 6660;
    c.alturaGrade = 6660;
    c.largura = 5970;
    // The heights are not fixed: aplicaNiveis writes both again once it knows how many levels the
    // company uses.
    c.alturaPeloBotaoGrade = false;
    return c;
}

// Works in pixels and relative to the present position, so callers convert twips first and a
// repeated call moves the control again.
void desloca(QWidget* w, int dx, int dy) { w->move(w->x() + dx, w->y() + dy); }

// The width in twips that a text takes in a control's font.
int larguraTexto(const QWidget* w, const QString& texto) {
    // Font metrics answer in pixels; the product is in twips, comparable with layout measures such
    // as the 915 of a level label.
    return QFontMetrics(w->font()).horizontalAdvance(texto) * ui::kTwipsPorPixel;
}

} // namespace

FrmEstruturaOrganizacional::FrmEstruturaOrganizacional(QWidget* parent)
    : JanelaCadastro(configuracaoEstrutura(), parent) {
    // The order is fixed: montaTela creates the controls, declaraCampos hands them to the field
    // map, and Carrega resizes, fills and enables them.
    montaTela();
    declaraCampos();
    Carrega();
}

FrmEstruturaOrganizacional::~FrmEstruturaOrganizacional() = default;

// Lays the window out for the full six levels. aplicaNiveis later narrows and hides rows, and
// moves up what lies below them.
void FrmEstruturaOrganizacional::montaTela() {
    using ui::label;
    for (int k = 0; k < 6; ++k) {
        // Rows are 420 twips apart, so level index 2 sits at 180 + 840 = 1020. aplicaNiveis
        // repeats these numbers; both places must change together.
        const int top = 180 + 420 * k;
        lblEODescricao[k] =
            label(this, NomeIndexado("lblEODescricao", k), {}, {180, top + 30, 915, 255});
        txtEOCodigo[k] =
            ui::lineEdit(this, NomeIndexado("txtEOCodigo", k), {1200, top, 1170, 315}, 10);
        // The filter is what brings the leave event to eventFilter; without it the level code
        // would not be checked until saving.
        txtEOCodigo[k]->installEventFilter(this);
        lblEONome[k] = label(this, NomeIndexado("lblEONome", k), {}, {2460, top, 3195, 315});
        lblEONome[k]->setFrameShape(QFrame::Box);
    }
    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Nome:"), {180, 3060, 915, 240});
    txtNome = ui::lineEdit(this, QStringLiteral("txtNome"), {180, 3300, 3000, 315}, 30);
    Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Código Contábil:"),
                   {3300, 3060, 1560, 240});
    txtCodigoContabil =
        ui::lineEdit(this, QStringLiteral("txtCodigoContabil"), {3300, 3300, 2370, 315});

    Frame1 = ui::groupBox(this, QStringLiteral("Frame1"), QStringLiteral("Apontamento"),
                          {180, 3780, 5490, 1035});
    for (int k = 0; k < 3; ++k) {
        label(Frame1, {}, ListaDeApontamento(k).titulo, {120 + 1800 * k, 300, 1650, 240});
        lstApontamento[k] =
            ui::editableList(Frame1, ListaDeApontamento(k).nome, {120 + 1800 * k, 540, 1650, 315});
        lstApontamento[k]->installEventFilter(this);
    }

    // The clone panel is created in every case and starts hidden, so its pointers are valid even
    // where preparaClone does not run.
    Frame2 =
        ui::groupBox(this, QStringLiteral("Frame2"),
                     QStringLiteral("Clonar Estrutura Organizacional"), {180, 6300, 5475, 1815});
    label(Frame2, QStringLiteral("Label1(3)"), QStringLiteral("DE:"), {120, 330, 450, 255});
    lblEODe = label(Frame2, QStringLiteral("lblEODe"), {}, {600, 330, 1000, 255});
    txtEODe = ui::lineEdit(Frame2, QStringLiteral("txtEODe"), {1650, 300, 1170, 315});
    txtEODe->installEventFilter(this);
    lblEONomeDe = label(Frame2, QStringLiteral("lblEONomeDe"), {}, {2900, 300, 2450, 315});
    lblEONomeDe->setFrameShape(QFrame::Box);
    label(Frame2, QStringLiteral("Label1(4)"), QStringLiteral("P/:"), {120, 780, 450, 255});
    lblEOPara = label(Frame2, QStringLiteral("lblEOPara"), {}, {600, 780, 1000, 255});
    txtEOPara = ui::lineEdit(Frame2, QStringLiteral("txtEOPara"), {1650, 750, 1170, 315});
    txtEOPara->installEventFilter(this);
    txtEONomePara =
        ui::lineEdit(Frame2, QStringLiteral("txtEONomePara"), {2900, 750, 2450, 315}, 30);
    cmdEOConfirma = ui::button(Frame2, QStringLiteral("cmdEOConfirma"),
                               QStringLiteral("Confirma Clone"), {3900, 1260, 1450, 400});
    Liga(cmdEOConfirma, &QPushButton::clicked, [this] { cmdEOConfirma_Click(); });
    Frame2->hide();
}

// The node's own columns; its code is typed level by level (the key boxes are the window's
// own), and a new node gets the blank accounting code the payroll system expects.
void FrmEstruturaOrganizacional::declaraCampos() {
    MapaCampos& m = campos();
    m.texto(QStringLiteral("Nome"), txtNome);
    DeclaraListasApontamento(m, lstApontamento);
    m.naInclusao(QStringLiteral("CodigoContabil"), QStringLiteral(" "));
}

// isHidden tells whether the panel itself was hidden, so the answer holds even before the window
// is on screen, when isVisible would be false.
bool FrmEstruturaOrganizacional::cloneVisivel() const { return !Frame2->isHidden(); }

bool FrmEstruturaOrganizacional::eventFilter(QObject* o, QEvent* e) {
    // The lambda only finds which box the event belongs to and runs its check; the event then goes
    // on to the base class in either case.
    VerificaAoSair(e, [&] {
        for (int k = 0; k < 6; ++k)
            if (o == txtEOCodigo[k]) txtEOCodigo_LostFocus(k);
        for (int k = 0; k < 3; ++k)
            if (o == lstApontamento[k]) lstApontamento_LostFocus(k);
        if (o == txtEODe) txtEODe_LostFocus();
        else if (o == txtEOPara) txtEOPara_LostFocus();
    });
    return JanelaCadastro::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------
// Load

QString FrmEstruturaOrganizacional::SqlPrincipal(QVariantList& valores) const {
    // The selection is bound to mEmpresa, which therefore has to be set before the query is
    // opened. Ordering by code puts a parent ahead of its children, since its code is their
    // prefix.
    valores = {mEmpresa};
    return QStringLiteral("Select * from dnvEstruturaOrganizacional Where CodigoEmpresa = ? "
                          "Order by CodigoEstrutura");
}

void FrmEstruturaOrganizacional::Carrega() {
    // leDefinicaoEmpresa adds the level widths onto this total, so it has to start from zero.
    mTamanhoEstrutura = 0;
    mAltura = 6660;
    mLargura = 5970;
    DefineTamanho(mLargura, mAltura);
    ColocaNoCanto();
    LePermissoes();
    DefineBotoes(BotoesNavegacao());
    mModo = QStringLiteral(" ");
    // The window stays with this company whatever is chosen later in the main window.
    mEmpresa = gEmpresa;
    // Comes after mEmpresa is fixed, because the selection filters by it.
    AbreSelecaoPrincipal();
    leDefinicaoEmpresa();
    carregaListas();
    NiveisEstrutura niveis;
    niveis.tamanho = mTamanhoNivel;
    niveis.descricao = mDescricaoNivel;
    // With no level named there is no way to cut or compose a code: the window opens empty and
    // disabled, and neither the layout nor the clone panel is prepared.
    if (!niveis.algumDefinido()) {
        Mensagem(kSemNiveis);
        ZeraCampos();
        HabilitaCampos(false);
    } else {
        // Must precede preparaClone, which places its panel from the position of Frame1 and from
        // mAltura as they stand after the unused rows are taken out.
        aplicaNiveis();
        if (gEspecial.ovu) preparaClone();
        if (mRsPrincipal.recordCount() == 0) {
            LimpaCampos();
        } else {
            mRsPrincipal.moveFirst();
            MostraRegistro();
        }
    }
    // The accounting code is not offered on screen, so the name box takes the whole row: 5490
    // twips, the width of Frame1.
    Label2->hide();
    txtCodigoContabil->hide();
    txtNome->resize(ui::twips(5490), txtNome->height());
}

// Without a level of the company (none defined, or no company) a code has no shape and a
// new node would belong to no company: the insert is refused.
void FrmEstruturaOrganizacional::Inclui() {
    bool definido = false;
    for (const QString& d : mDescricaoNivel)
        if (!d.trimmed().isEmpty()) definido = true;
    if (!definido) {
        Mensagem(kSemNiveis);
        return;
    }
    JanelaCadastro::Inclui();
}

// Fills the level widths and names from the company's record. On each of the three failures it
// shows a message and leaves the level arrays untouched, so Carrega decides from them whether the
// window is usable.
void FrmEstruturaOrganizacional::leDefinicaoEmpresa() {
    db::Recordset rs;
    rs.open(gConexao, QStringLiteral("Select Codigo, EOTam1, EOTam2, EOTam3, EOTam4, EOTam5, "
                                     "EOTam6, EODescricao1, EODescricao2, EODescricao3, "
                                     "EODescricao4, EODescricao5, EODescricao6 from dnvEmpresas "
                                     "Order by Codigo"));
    if (rs.recordCount() == 0) {
        Mensagem(QStringLiteral("Nenhuma empresa cadastrada no Dunavel!"));
    } else if (mEmpresa < 1) {
        Mensagem(QStringLiteral("Nenhuma empresa selecionada!"));
    } else if (!rs.find(QStringLiteral("Codigo"), mEmpresa)) {
        Mensagem(QStringLiteral("Empresa selecionada não existe!"));
    } else {
        for (int k = 0; k < 6; ++k) {
            // The columns count from 1 and the arrays from 0: k = 0 reads EOTam1 and EODescricao1.
            mTamanhoNivel[k] = rs.integer(QStringLiteral("EOTam%1").arg(k + 1));
            mDescricaoNivel[k] = rs.text(QStringLiteral("EODescricao%1").arg(k + 1));
            mTamanhoEstrutura += mTamanhoNivel[k];
        }
    }
    rs.close();
}

void FrmEstruturaOrganizacional::carregaListas() {
    // The position is the list number k shared with ListaDeApontamento and lstApontamento;
    // verificaLista repeats the same order, and a list would be checked against the wrong table if
    // the two differed.
    db::Recordset* fontes[3] = {&mRsHorarios, &mRsRegras, &mRsEventosApontamento};
    for (int k = 0; k < 3; ++k) CarregaListaApontamento(k, *fontes[k], lstApontamento[k]);
}

// The rows follow the company's levels: the boxes as wide as the level codes, the labels as
// wide as the longest level name, the undefined levels hidden and what lies below moved up.
void FrmEstruturaOrganizacional::aplicaNiveis() {
    // t becomes the longest level name in characters, a the widest level code, j the number of
    // undefined levels. A level counts as defined by its name, not by its width.
    int t = 0, a = 0, j = 0;
    for (int k = 0; k < 6; ++k) {
        if (mDescricaoNivel[k].trimmed().isEmpty()) {
            ++j;
            continue;
        }
        t = std::max(t, static_cast<int>(mDescricaoNivel[k].size()));
        a = std::max(a, mTamanhoNivel[k]);
    }
    // The labels as the designed rule makes them, and never narrower than the longest level
    // name in the window's font.
    int largura = 915 - (10 - t) * 85;
    // The character rule alone gives 575 twips for a longest name of 6 letters (915 - 4 * 85); a
    // name that needs more in the actual font raises it.
    for (int k = 0; k < 6; ++k)
        if (!mDescricaoNivel[k].trimmed().isEmpty())
            largura = std::max(largura, larguraTexto(lblEODescricao[k], mDescricaoNivel[k]));
    // How far the columns to the right shift left. A label width of 575 gives 340, so the code
    // boxes start at 860; a label wider than 915 gives a negative value and pushes them right.
    const int recuoRotulo = 915 - largura;
    for (int k = 0; k < 6; ++k) {
        const int w = mTamanhoNivel[k];
        lblEODescricao[k]->setText(mDescricaoNivel[k]);
        lblEODescricao[k]->setGeometry(ui::twipsRect(180, 210 + 420 * k, 915 - recuoRotulo, 255));
        txtEOCodigo[k]->setGeometry(ui::twipsRect(1200 - recuoRotulo, 180 + 420 * k,
                                                  std::max(1170 - (10 - w) * 90, 90), 315));
        // A width of zero would make a box that accepts no text, hence at least one character.
        txtEOCodigo[k]->setMaxLength(std::max(w, 1));
        // Uses the widest code a, not this row's w, so that the name boxes line up. With a = 3 and
        // a shift of 340 they start at 2460 - 340 - 630 = 1490; their width is cut where needed to
        // keep 180 twips free at the right edge.
        const int esquerdaNome = 2460 - recuoRotulo - (10 - a) * 90;
        lblEONome[k]->setGeometry(ui::twipsRect(
            esquerdaNome, 180 + 420 * k, std::min(3195, mLargura - 180 - esquerdaNome), 315));
        const bool definido = !mDescricaoNivel[k].trimmed().isEmpty();
        lblEODescricao[k]->setVisible(definido);
        txtEOCodigo[k]->setVisible(definido);
        lblEONome[k]->setVisible(definido);
    }
    // Each undefined level frees one row of 420 twips; with two of them the controls below go up
    // 840 and the height falls from 6660 to 5820. The move is relative, so this method may run
    // only once on a given layout.
    const int subida = -ui::twips(420 * j);
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label2, txtNome, txtCodigoContabil,
                                                      Frame1})
        desloca(w, 0, subida);
    mAltura = 6660 - 420 * j;
    m_cfg.alturaFicha = mAltura;
    m_cfg.alturaGrade = mAltura;
    DefineTamanho(mLargura, mAltura);
}

void FrmEstruturaOrganizacional::preparaClone() {
    // 2520 is the designed distance between the two frames (6300 - 3780), kept after Frame1 has
    // moved up.
    Frame2->move(Frame1->x(), Frame1->y() + ui::twips(2520));
    Frame2->show();
    // Only the height of the record view grows for the panel; the grid view keeps the one set by
    // aplicaNiveis.
    m_cfg.alturaFicha = mAltura + 1950;
    DefineTamanho(mLargura, m_cfg.alturaFicha);
    // A clone starts from a first-level node, so both code boxes take the width and the name of
    // level 1.
    txtEODe->setMaxLength(std::max(mTamanhoNivel[0], 1));
    txtEOPara->setMaxLength(std::max(mTamanhoNivel[0], 1));
    lblEODe->setText(mDescricaoNivel[0]);
    lblEOPara->setText(mDescricaoNivel[0]);
    // A level name wider than its label pushes the boxes of its row to the right.
    const int excesso = std::max(0, larguraTexto(lblEODe, mDescricaoNivel[0]) - 1000);
    for (QLabel* l : {lblEODe, lblEOPara}) l->resize(ui::twips(1000 + excesso), l->height());
    for (QWidget* w : std::initializer_list<QWidget*>{txtEODe, txtEOPara})
        desloca(w, ui::twips(excesso), 0);
    // The name boxes lose in width what they move to the right, so their right edge stays inside
    // the panel.
    for (QWidget* w : std::initializer_list<QWidget*>{lblEONomeDe, txtEONomePara}) {
        desloca(w, ui::twips(excesso), 0);
        w->resize(w->width() - ui::twips(excesso), w->height());
    }
    limpaClone();
}

// ---------------------------------------------------------------------------------------
// Fields

QString FrmEstruturaOrganizacional::codigoDigitado() const {
    // Joins the level boxes from the top down, skipping empty ones: "01" and "002" give "01002".
    // The result is the value kept in CodigoEstrutura, with no separators.
    QString codigo;
    for (int k = 0; k < 6; ++k) {
        const QString parte = txtEOCodigo[k]->text().trimmed();
        if (!parte.isEmpty()) codigo += parte;
    }
    return codigo;
}

// An invalid QVariant means that no code is typed; VerificaDuplicidade and the recovery after a
// failed clone test for it.
QVariant FrmEstruturaOrganizacional::ChaveDigitada() const {
    const QString codigo = codigoDigitado();
    return codigo.isEmpty() ? QVariant() : QVariant(codigo);
}

// The key is spread over six boxes; the first one stands for it.
QWidget* FrmEstruturaOrganizacional::CampoChave() const { return txtEOCodigo[0]; }
QWidget* FrmEstruturaOrganizacional::PrimeiroCampoAlteracao() const { return txtNome; }

void FrmEstruturaOrganizacional::PreparaProcura() {
    JanelaCadastro::PreparaProcura();
    // The search runs on the Nome column, so the focus goes to the name and not to the code boxes.
    txtNome->setFocus();
}

// Answers two questions at once: a null string means that the node does not exist, and a node with
// an empty name gives a single blank. Callers test isEmpty for existence and trim the result for
// display, so the blank must not be dropped here. It reopens the shared mRsConsulta and closes it
// before returning.
QString FrmEstruturaOrganizacional::nomeDoNo(const QString& codigo) {
    mRsConsulta.open(gConexao,
                     QStringLiteral("Select Nome from dnvEstruturaOrganizacional where "
                                    "CodigoEmpresa = ? and CodigoEstrutura = ?"),
                     {mEmpresa, codigo});
    QString nome;
    bool achou = mRsConsulta.recordCount() > 0;
    if (achou) nome = mRsConsulta.text(QStringLiteral("Nome"));
    mRsConsulta.close();
    return achou ? (nome.isEmpty() ? QStringLiteral(" ") : nome) : QString();
}

void FrmEstruturaOrganizacional::MostraChave() {
    const QString codigo = mRsPrincipal.text(QStringLiteral("CodigoEstrutura")).trimmed();
    // Cuts the stored code by the level widths: with widths 2 and 3, "01002" becomes "01" and
    // "002", and the remaining parts are empty.
    const QStringList partes = CortaCodigo(codigo, mTamanhoNivel);
    QString prefixo;
    for (int k = 0; k < 6; ++k) {
        txtEOCodigo[k]->setText(partes[k]);
        if (partes[k].isEmpty()) {
            lblEONome[k]->clear();
            continue;
        }
        // The name of a level belongs to the node reached so far, so the lookup uses the growing
        // prefix: first "01", then "01002". This costs one query per filled level.
        prefixo += partes[k];
        lblEONome[k]->setText(nomeDoNo(prefixo).trimmed());
    }
}

void FrmEstruturaOrganizacional::ZeraCampos() {
    // The code boxes and their name labels are not in the field map, so they are cleared here and
    // the base clears the rest.
    for (int k = 0; k < 6; ++k) {
        txtEOCodigo[k]->clear();
        lblEONome[k]->clear();
    }
    JanelaCadastro::ZeraCampos();
}

// A change keeps the code: only the name and the defaults open.
void FrmEstruturaOrganizacional::HabilitaCampos(bool h) {
    // Depends on mModo, which has to hold the new mode before the fields are enabled.
    const bool codigo = h && mModo != QLatin1String("A");
    for (QLineEdit* e : txtEOCodigo) e->setEnabled(codigo);
    JanelaCadastro::HabilitaCampos(h);
}

// Writes the company kept since the window opened, not the one current in the main window, so the
// row lands in the selection being shown.
void FrmEstruturaOrganizacional::GravaChave() {
    mRsPrincipal.setValue(QStringLiteral("CodigoEmpresa"), mEmpresa);
    mRsPrincipal.setValue(QStringLiteral("CodigoEstrutura"), codigoDigitado());
}

// Taken from the record and not from the boxes: company 1 and code 01002 give "1-01002". The clone
// writes its log entry in the same form.
QString FrmEstruturaOrganizacional::ChaveAuditoria() const {
    return QString::number(mEmpresa) + QLatin1Char('-') +
           mRsPrincipal.text(QStringLiteral("CodigoEstrutura")).trimmed();
}

// ---------------------------------------------------------------------------------------
// Level codes and pick lists

void FrmEstruturaOrganizacional::txtEOCodigo_LostFocus(int k) {
    QLineEdit* caixa = txtEOCodigo[k];
    const QString texto = caixa->text().trimmed();
    // An empty box ends the code at the level above, so the focus skips the lower levels and goes
    // to the name.
    if (texto.isEmpty()) {
        if (txtNome->isEnabled()) txtNome->setFocus();
        return;
    }
    if (texto.size() < mTamanhoNivel[k]) {
        Mensagem(MensagemDigitosNivel(mDescricaoNivel[k], mTamanhoNivel[k]));
        caixa->setFocus();
        return;
    }
    QString codigo;
    // A level code means nothing alone; the node is looked up by the codes of all levels down to
    // this one.
    for (int i = 0; i <= k; ++i) codigo += txtEOCodigo[i]->text();
    const QString nome = nomeDoNo(codigo);
    if (!nome.isEmpty()) {
        lblEONome[k]->setText(nome.trimmed());
        // The node exists, so a new one can be placed under it and the lower boxes open, in insert
        // mode only.
        if (mModo == QLatin1String("I"))
            for (int i = k + 1; i < 6; ++i) txtEOCodigo[i]->setEnabled(true);
    } else {
        // A code not found is taken as the new node's own level. Nothing can hang below a node not
        // yet saved, so the lower boxes close and the name comes next.
        for (int i = k + 1; i < 6; ++i) txtEOCodigo[i]->setEnabled(false);
        lblEONome[k]->clear();
        if (txtNome->isEnabled()) txtNome->setFocus();
    }
}

// One check for both moments: when a list loses the focus and again from ValidaCampos at saving.
bool FrmEstruturaOrganizacional::verificaLista(int k) {
    db::Recordset* fontes[3] = {&mRsHorarios, &mRsRegras, &mRsEventosApontamento};
    return ConfereListaApontamento(k, lstApontamento[k], *fontes[k]);
}

void FrmEstruturaOrganizacional::lstApontamento_LostFocus(int k) { verificaLista(k); }

// ---------------------------------------------------------------------------------------
// Save

bool FrmEstruturaOrganizacional::VerificaObrigatorios() {
    if (txtNome->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Nome da Estrutura Organizacional é um campo obrigatório!"));
        txtNome->setFocus();
        return false;
    }
    // Past this point only an insert is checked, since a change cannot touch the code.
    if (mModo != QLatin1String("I")) return true;
    // A new node has every level code at its width, down to its own level, under a parent
    // that exists: the checks of the level boxes, run again since a toolbar click takes no
    // focus.
    int ultimo = -1;
    for (int k = 0; k < 6; ++k)
        if (!txtEOCodigo[k]->text().trimmed().isEmpty()) ultimo = k;
    if (ultimo < 0) {
        // With no code typed, the message names the first defined level, which need not be the
        // first box. The 0 is a fallback; Inclui already refuses an insert when no level is
        // defined.
        const int primeiro = [this] {
            for (int k = 0; k < 6; ++k)
                if (!mDescricaoNivel[k].trimmed().isEmpty()) return k;
            return 0;
        }();
        Mensagem(MensagemDigitosNivel(mDescricaoNivel[primeiro], mTamanhoNivel[primeiro]));
        txtEOCodigo[primeiro]->setFocus();
        return false;
    }
    QString prefixo;
    for (int k = 0; k <= ultimo; ++k) {
        const QString parte = txtEOCodigo[k]->text().trimmed();
        // A level of zero width adds nothing to the code, so it is neither measured nor looked up.
        if (mTamanhoNivel[k] <= 0) continue;
        // This also refuses a gap: if levels 1 and 3 are filled and level 2 is empty, its size 0
        // differs from its width and the focus goes there.
        if (parte.size() != mTamanhoNivel[k]) {
            Mensagem(MensagemDigitosNivel(mDescricaoNivel[k], mTamanhoNivel[k]));
            txtEOCodigo[k]->setFocus();
            return false;
        }
        prefixo += parte;
        // Levels above the last must already exist. The last is the node being created, and
        // whether its code is taken is left to VerificaDuplicidade.
        if (k < ultimo && nomeDoNo(prefixo).isEmpty()) {
            Mensagem(mDescricaoNivel[k].trimmed() + QStringLiteral(" não encontrado!"));
            txtEOCodigo[k]->setFocus();
            return false;
        }
    }
    return true;
}

bool FrmEstruturaOrganizacional::ValidaCampos() {
    bool ok = true;
    // Does not stop at the first failure: all three lists are checked, each by its own call.
    for (int k = 0; k < 3; ++k)
        if (!verificaLista(k)) ok = false;
    return ok;
}

// Leaves mRsConsulta open on the row found; the caller closes it, as VerificaDuplicidade does.
bool FrmEstruturaOrganizacional::ChaveExiste(const QVariant& chave) {
    mRsConsulta.open(gConexao,
                     QStringLiteral("Select * from dnvEstruturaOrganizacional where "
                                    "CodigoEmpresa = ? and CodigoEstrutura = ?"),
                     {mEmpresa, chave.toString()});
    return mRsConsulta.recordCount() > 0;
}

// The code of a new node is tested at saving only: a code taken leaves the insert open.
bool FrmEstruturaOrganizacional::VerificaDuplicidade() {
    if (mModo != QLatin1String("I")) return false;
    const QVariant chave = ChaveDigitada();
    // Without a code there is nothing to compare; the missing code is reported by
    // VerificaObrigatorios.
    if (!chave.isValid()) return false;
    const bool existe = ChaveExiste(chave);
    mRsConsulta.close();
    if (existe) Mensagem(m_cfg.mensagemDuplicada);
    return existe;
}

// ---------------------------------------------------------------------------------------
// Delete

QString FrmEstruturaOrganizacional::ImpedimentoExclusao() {
    // Returns the reason that bars the deletion, or an empty string when none was found.
    const QString codigo = codigoDigitado();
    if (codigo.isEmpty()) return {};
    // Counts the nodes whose code begins with this one, and the node itself is among them: for
    // "01" with a child "01002" the count is 2. Hence the test is for more than 1, not more than
    // 0.
    const QVariant qtd = gConexao.scalar(
        QStringLiteral("Select count(*) from dnvEstruturaOrganizacional where CodigoEmpresa = ? "
                       "and ") +
            gSqlSubstring + QStringLiteral("(CodigoEstrutura, 1, ?) = ?"),
        {mEmpresa, static_cast<int>(codigo.size()), codigo});
    if (qtd.toLongLong() > 1)
        return QStringLiteral("Não é possível excluir este nível da Estrutura Organizacional pois "
                              "existem registros vinculados a ele!");
    // With no child nodes left, the records that refer to the code are looked up, and what is
    // found is listed in the message.
    const QStringList vinculos =
        RegistrosVinculados(gConexao, modelo::Referencia::Estrutura, codigo, mEmpresa);
    if (vinculos.isEmpty()) return {};
    return QStringLiteral("Não é possível excluir este nível da Estrutura Organizacional pois "
                          "existem registros vinculados a ele: ") +
           vinculos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// ---------------------------------------------------------------------------------------
// Clone of a first-level branch

void FrmEstruturaOrganizacional::limpaClone() {
    // Returns the panel to its first step. The steps open in sequence: an accepted source enables
    // the target box, and an accepted target enables the new name and the confirm button.
    txtEODe->clear();
    txtEOPara->clear();
    txtEOPara->setEnabled(false);
    txtEONomePara->clear();
    txtEONomePara->setEnabled(false);
    lblEONomeDe->clear();
    cmdEOConfirma->setEnabled(false);
    m_origemAceita.clear();
    m_destinoAceito.clear();
}

void FrmEstruturaOrganizacional::txtEODe_LostFocus() {
    const QString texto = txtEODe->text().trimmed();
    if (texto.isEmpty()) return;
    // Earlier acceptances are dropped before the checks, so a check that fails cannot leave an old
    // pair ready to confirm.
    m_origemAceita.clear();
    m_destinoAceito.clear();
    cmdEOConfirma->setEnabled(false);
    if (texto.size() < mTamanhoNivel[0]) {
        Mensagem(MensagemDigitosNivel(mDescricaoNivel[0], mTamanhoNivel[0]));
        txtEODe->setFocus();
        return;
    }
    const QString nome = nomeDoNo(texto);
    if (nome.isEmpty()) {
        Mensagem(mDescricaoNivel[0].trimmed() + QStringLiteral(" não encontrado!"));
        txtEODe->setFocus();
        return;
    }
    lblEONomeDe->setText(nome.trimmed());
    // Remembers the exact text that passed; the confirm button compares the box with it. A new
    // source also restarts the target, which has to be typed again.
    m_origemAceita = texto;
    txtEOPara->setEnabled(true);
    txtEOPara->clear();
    txtEONomePara->clear();
    txtEONomePara->setEnabled(false);
    txtEOPara->setFocus();
}

void FrmEstruturaOrganizacional::txtEOPara_LostFocus() {
    const QString texto = txtEOPara->text().trimmed();
    if (texto.isEmpty()) return;
    m_destinoAceito.clear();
    cmdEOConfirma->setEnabled(false);
    if (texto.size() < mTamanhoNivel[0]) {
        Mensagem(MensagemDigitosNivel(mDescricaoNivel[0], mTamanhoNivel[0]));
        txtEOPara->setFocus();
        return;
    }
    // The opposite of the source check: here a node that is found is the error, as the target has
    // to be a new code.
    if (!nomeDoNo(texto).isEmpty()) {
        Mensagem(mDescricaoNivel[0].trimmed() + QStringLiteral(" já existe!"));
        txtEOPara->setFocus();
        return;
    }
    m_destinoAceito = texto;
    txtEONomePara->setEnabled(true);
    txtEONomePara->clear();
    txtEONomePara->setFocus();
    cmdEOConfirma->setEnabled(!m_origemAceita.isEmpty());
}

void FrmEstruturaOrganizacional::cmdEOConfirma_Click() {
    // Only an accepted source onto an accepted new code, and a name for the new root.
    // A box typed over since it was accepted is checked again, as leaving it would.
    if (m_origemAceita.isEmpty() || txtEODe->text().trimmed() != m_origemAceita) {
        txtEODe_LostFocus();
        return;
    }
    if (m_destinoAceito.isEmpty() || txtEOPara->text().trimmed() != m_destinoAceito) {
        txtEOPara_LostFocus();
        return;
    }
    // Local copies, because limpaClone empties both members while the values still serve the
    // writing and the log.
    const QString origem = m_origemAceita;
    const QString destino = m_destinoAceito;
    if (txtEONomePara->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Nome da Estrutura Organizacional é um campo obrigatório!"));
        txtEONomePara->setFocus();
        return;
    }
    const int w1 = mTamanhoNivel[0];
    db::Recordset ramo;
    // Takes the root and everything under it by the code prefix. The rows come from the database
    // and not from mRsPrincipal, whose position is left alone while they are read.
    ramo.open(gConexao,
              QStringLiteral("Select * from dnvEstruturaOrganizacional where CodigoEmpresa = ? "
                             "and ") +
                  gSqlSubstring + QStringLiteral("(CodigoEstrutura, 1, ?) = ? Order by CodigoEstrutura"),
              {mEmpresa, w1, origem});
    struct Copia {
        QString codigo, nome;
        QVariant horario, regra, evento;
    };
    // The whole branch is collected before the first insert, so it can be tested for collisions
    // and the read closed before anything is written.
    QList<Copia> copias;
    for (ramo.moveFirst(); !ramo.eof(); ramo.moveNext()) {
        Copia c;
        const QString codigo = ramo.text(QStringLiteral("CodigoEstrutura")).trimmed();
        // Replaces only the first-level part: from "01" to "05", the node "01002" becomes "05002"
        // and the root becomes "05".
        c.codigo = destino + codigo.mid(origem.size());
        // A copy as long as the target code is the root and takes the typed name; the nodes below
        // keep the names of their originals.
        c.nome = c.codigo.trimmed().size() == destino.size() ? txtEONomePara->text()
                                                              : ramo.text(QStringLiteral("Nome"));
        c.horario = ramo.value(QStringLiteral("HorarioApontamento"));
        c.regra = ramo.value(QStringLiteral("RegraApontamento"));
        c.evento = ramo.value(QStringLiteral("EventoApontamento"));
        copias << c;
    }
    ramo.close();
    // Nodes under the target may exist without its root: a copy never overwrites one.
    for (const Copia& c : copias) {
        if (!nomeDoNo(c.codigo).isEmpty()) {
            Mensagem(QStringLiteral("Estrutura Organizacional já cadastrada! (") + c.codigo +
                     QStringLiteral(")"));
            limpaClone();
            txtEODe->setFocus();
            return;
        }
    }
    if (!copias.isEmpty()) {
        // Adding rows moves the current record, so the position is kept and put back after the
        // commit, leaving the user on the node shown before.
        const int posicao = mRsPrincipal.position();
        try {
            // All copies go in one transaction: a failure in any of them leaves the branch
            // entirely uncopied instead of half built.
            db::Transaction t(gConexao);
            for (const Copia& c : copias) {
                mRsPrincipal.addNew();
                mRsPrincipal.setValue(QStringLiteral("CodigoEmpresa"), mEmpresa);
                mRsPrincipal.setValue(QStringLiteral("CodigoEstrutura"), c.codigo);
                mRsPrincipal.setValue(QStringLiteral("Nome"), c.nome);
                mRsPrincipal.setValue(QStringLiteral("CodigoContabil"), QStringLiteral(" "));
                mRsPrincipal.setValue(QStringLiteral("HorarioApontamento"), c.horario);
                mRsPrincipal.setValue(QStringLiteral("RegraApontamento"), c.regra);
                mRsPrincipal.setValue(QStringLiteral("EventoApontamento"), c.evento);
                mRsPrincipal.update();
            }
            t.commit();
            mRsPrincipal.setPosition(posicao);
            // One log entry stands for the whole branch, under the code of its new root, and only
            // after the commit.
            RegistraLog(AcaoInclusao, QString::number(mEmpresa) + QLatin1Char('-') + destino);
        } catch (const std::exception& e) {
            // The failure may come between addNew and update; the pending row is dropped before
            // the selection is read again.
            if (mRsPrincipal.editing()) mRsPrincipal.cancelUpdate();
            MostraErroGravacao(e);
            // The rows added to the selection were not kept by the database.
            const QVariant mostrada = ChaveDigitada();
            mRsPrincipal.requery();
            // Goes back to the node whose code is still in the boxes. With no code there, or the
            // node gone, the selection is left on no record.
            if (!mostrada.isValid() || !LocalizaChave(mostrada)) mRsPrincipal.setPosition(-1);
        }
    }
    // Reached after success and after a failed write alike, so a new attempt starts again from the
    // source code.
    limpaClone();
    txtEODe->setFocus();
}

// ---------------------------------------------------------------------------------------
// Listing

void FrmEstruturaOrganizacional::ListaRegistros() {
    if (mRsPrincipal.recordCount() == 0) {
        ui::MsgBox(QStringLiteral("Nenhuma Estrutura Organizacional a Listar"), kTitulo,
                   ui::Icone::Informacao);
        return;
    }
    if (!ui::Pergunta(QStringLiteral("Confirma emissão do Relatório ?"), kTitulo)) return;
    // The width of the printed code column; the banner, title, rule and heading below are all
    // measured from it.
    const int t = LarguraCodigoListagem(mTamanhoNivel);
    QString empresa = PainelStatus(1).mid(9).trimmed();
    empresa = text::padKeep(empresa, 45);
    LayoutListagem layout;
    // The banner widens with the code column: with t = 25 the 45 characters of the company name
    // are followed by 3 blanks.
    layout.banner = empresa + QString(t - 22, QLatin1Char(' '));
    layout.larguraBanner = static_cast<int>(layout.banner.size());
    const QString titulo = QStringLiteral("LISTAGEM DE ESTRUTURA ORGANIZACIONAL");
    layout.larguraTitulo = static_cast<int>(titulo.size()) + t - 2;
    // The rule spans the printed line: t for the code, a blank, 30 for the name, a blank and 10
    // for the accounting column make t + 42.
    layout.larguraTracos = t + 42;
    // The heading follows the columns of the detail line: "CODIGO" filled to t, then 5 + 27
    // characters, so that "C.CONTABIL" starts after t + 32, where the accounting code is printed.
    // A change to one has to be made in the other.
    const QString cabecalho = QStringLiteral("CODIGO") + QString(t - 6, QLatin1Char(' ')) +
                              QStringLiteral(" NOME") + QString(27, QLatin1Char(' ')) +
                              QStringLiteral("C.CONTABIL");
    Spool rel(titulo, {cabecalho}, layout);
    if (!rel.inicia()) return;
    // Walks the window's own selection, so the list covers this company in code order, and the
    // current record moves along with it.
    for (mRsPrincipal.moveFirst(); !mRsPrincipal.eof(); mRsPrincipal.moveNext()) {
        const QString codigo =
            CodigoPontuado(mRsPrincipal.text(QStringLiteral("CodigoEstrutura")), mTamanhoNivel);
        const QString linha = text::padKeep(codigo, t) + QLatin1Char(' ') +
                              text::padKeep(mRsPrincipal.text(QStringLiteral("Nome")), 30) +
                              QLatin1Char(' ') + mRsPrincipal.text(QStringLiteral("CodigoContabil"));
        // A refused line ends the printing; the remaining rows are then passed over, so the
        // selection stands past its last row just as after a full listing.
        if (!rel.escreve(linha)) break;
    }
    while (!mRsPrincipal.eof()) mRsPrincipal.moveNext();
    rel.conclui(QStringLiteral("TODOS"));
}
