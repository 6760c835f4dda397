/*
 * Edits the rows of dnvUsuarios on top of JanelaCadastro, which calls the overrides here to load,
 * show, check and write a user. The mapped fields travel through MapaCampos, while the password
 * and the permission string are handled by hand: the grid is turned into mPermissoes at the save,
 * and ValidaCampos leaves the hash in m_senhaGravar for GravaCampos. A save therefore needs
 * ValidaCampos, then GravaCampos, then GravaVinculados, which share m_retiraAdministracao too.
 * Focus events drive the field checks and the two pick grids, whose double clicks add codes to the
 * company and structure lists.
 */
#include "FrmUsuariosApontamento.h"
#include "platform/text/Text.h"
#include "shell/AjusteTexto.h"
#include "ControlesCadastro.h"
#include "GradePermissoes.h"
#include "GradeRecordset.h"
#include "RegrasUsuario.h"
#include "core/Globals.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "shell/Spool.h"
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <stdexcept>

namespace {

const QString kTitulo = QStringLiteral("Usuários");
const QString kCodigo = QStringLiteral("CodigoUsuario");

JanelaCadastro::Configuracao configuracaoUsuarios() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmUsuariosApontamento");
    c.titulo = kTitulo;
    c.tabela = QStringLiteral("dnvUsuarios");
    c.chave = kCodigo;
    c.mensagemDuplicada = QStringLiteral("Usuário já Cadastrado!");
    c.tituloExclusao = kTitulo;
    c.tituloGrade = kTitulo;
    c.colunasGrade = {{QStringLiteral("Código"), kCodigo},
                      {QStringLiteral("Empresas"), QStringLiteral("Empresas")},
                      {QStringLiteral("Estruturas"), QStringLiteral("Estruturas")},
                      {QStringLiteral("Permissões"), QStringLiteral("Permissoes")},
                      {QStringLiteral("UltimaEmpresa"), QStringLiteral("UltimaEmpresa")}};
    // A fixed size: the grid covers the record view.
    c.largura = 7605;
    // Both views have the same height, so switching between them does not resize the window.
    // Frame2 ends at 1200 + 5475 = 6675 twips, which leaves a margin of 120 below it.
    c.alturaFicha = 6795;
    c.alturaGrade = 6795;
    c.alturaPeloBotaoGrade = false;
    return c;
}

// The grid starts hidden and with no model: the button handlers bind one through liga just before
// showing it. It is a child of the window and not of a frame, so that it can lie over both frames.
QTableView* gradeEscolha(const char* nome, const QString& titulo, QWidget* pai) {
    auto* g = new QTableView(pai);
    g->setObjectName(QLatin1String(nome));
    g->setWindowTitle(titulo);
    g->verticalHeader()->setDefaultSectionSize(ui::twips(255));
    g->hide();
    return g;
}

// The codes of a selection's rows, the cursor left where it was.
QStringList codigos(db::Recordset& rs, const QString& campo) {
    QStringList r;
    const int antes = rs.position();
    // Codes are trimmed so that blanks stored around them play no part when a typed list is
    // compared with them.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        r << rs.text(campo).trimmed();
    rs.setPosition(antes);
    return r;
}

} // namespace

FrmUsuariosApontamento::FrmUsuariosApontamento(QWidget* parent)
    : JanelaCadastro(configuracaoUsuarios(), parent) {
    // The old password, possibly in the clear, is not sent back as the row's check.
    mRsPrincipal.setUncheckedColumns({QStringLiteral("Senha")});
    // The order matters: declaraCampos maps widgets that montaTela creates, and Carrega reaches
    // m_modeloEstruturas through abreEstruturas. Carrega is called from this constructor because a
    // virtual call made while the base is being built would not reach the override here.
    montaTela();
    declaraCampos();
    AjustaAoTexto(this);
    Carrega();
}

FrmUsuariosApontamento::~FrmUsuariosApontamento() = default;

void FrmUsuariosApontamento::montaTela() {
    Frame1 = ui::groupBox(this, QStringLiteral("Frame1"),
                          QStringLiteral("Idendificação do Usuário"), {120, 60, 7335, 1095});
    ui::label(Frame1, {}, QStringLiteral("Código"), {120, 330, 900, 255});
    txtCodigo = ui::lineEdit(Frame1, QStringLiteral("txtCodigo"), {1020, 300, 2100, 315},
                             kTamanhoCodigoUsuario);
    ui::label(Frame1, {}, QStringLiteral("Senha"), {120, 705, 900, 255});
    txtSenha = ui::lineEdit(Frame1, QStringLiteral("txtSenha"), {1020, 675, 2100, 315},
                            kTamanhoCodigoUsuario);
    txtSenha->setEchoMode(QLineEdit::Password);
    ui::label(Frame1, {}, QStringLiteral("Confirmação Senha"), {3300, 705, 1650, 255});
    txtConfirmaSenha = ui::lineEdit(Frame1, QStringLiteral("txtConfirmaSenha"),
                                    {4980, 675, 2100, 315}, kTamanhoCodigoUsuario);
    txtConfirmaSenha->setEchoMode(QLineEdit::Password);

    Frame2 = ui::groupBox(this, QStringLiteral("Frame2"), QStringLiteral("Permissões"),
                          {120, 1200, 7335, 5475});
    ui::label(Frame2, {}, QStringLiteral("Empresa:"), {120, 330, 900, 255});
    txtEmpresas = ui::lineEdit(Frame2, QStringLiteral("txtEmpresas"), {1020, 300, 5700, 315},
                               kTamanhoLista);
    cmdEmpresas = ui::button(Frame2, QStringLiteral("cmdEmpresas"), QStringLiteral("..."),
                             {6780, 300, 420, 315});
    ui::label(Frame2, {}, QStringLiteral("Estrutura:"), {120, 705, 900, 255});
    txtEstruturas = ui::lineEdit(Frame2, QStringLiteral("txtEstruturas"), {1020, 675, 5700, 315},
                                 kTamanhoLista);
    cmdEstruturas = ui::button(Frame2, QStringLiteral("cmdEstruturas"), QStringLiteral("..."),
                               {6780, 675, 420, 315});

    SSTab1 = new GradePermissoes(Frame2);
    SSTab1->setGeometry(ui::twipsRect(120, 1080, 5520, 4290));

    Frame9 = ui::groupBox(Frame2, QStringLiteral("Frame9"), QStringLiteral("Permissões Automáticas"),
                          {5700, 1080, 1530, 1800});
    // C above E, I above L, A above P.
    for (int k = 0; k < kColunasPermissao; ++k) {
        // Index k ties each box to kTodasColunas[k], and cmdMarcar_Click relies on the same
        // pairing. Three boxes go in a row: k = 4 lands at x = 90 + 1 * 465 = 555 and y = 270 + 1
        // * 315 = 585, under k = 1.
        const ColunaPermissao c = kTodasColunas[static_cast<size_t>(k)];
        chkAutomatico[k] = ui::checkBox(Frame9, NomeColuna(c) + QStringLiteral("Automatico"),
                                        LetraColuna(c),
                                        {90 + (k % 3) * 465, 270 + (k / 3) * 315, 450, 255});
    }
    cmdMarcar = ui::button(Frame9, QStringLiteral("cmdMarcar"), QStringLiteral("&Marcar"),
                           {90, 960, 1350, 330});
    cmdDesmarcar = ui::button(Frame9, QStringLiteral("cmdDesmarcar"), QStringLiteral("&Desmarcar"),
                              {90, 1350, 1350, 330});
    connect(cmdMarcar, &QPushButton::clicked, this, [this] { cmdMarcar_Click(true); });
    connect(cmdDesmarcar, &QPushButton::clicked, this, [this] { cmdMarcar_Click(false); });

    DataGrid2 = gradeEscolha("DataGrid2", QStringLiteral("Empresas"), this);
    // The model is built on the window's own recordset, so it needs recarrega after that recordset
    // is opened again, as abreEstruturas does for the structures.
    m_modeloEmpresas =
        new GradeRecordset(mRsEmpresas,
                           {{QStringLiteral("Código"), QStringLiteral("Codigo")},
                            {QStringLiteral("Razão Social"), QStringLiteral("RazaoSocial")},
                            {QStringLiteral("TipoInscricao"), QStringLiteral("TipoInscricao")},
                            {QStringLiteral("Núm. Inscrição"), QStringLiteral("NumInscricao")}},
                           this);
    DataGrid3 = gradeEscolha("DataGrid3", QStringLiteral("Estrutura Organizacional"), this);
    m_modeloEstruturas =
        new GradeRecordset(mRsEstruturas,
                           {{QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpresa")},
                            {QStringLiteral("Código"), QStringLiteral("CodigoEstrutura")},
                            {QStringLiteral("Nome"), QStringLiteral("Nome")},
                            {QStringLiteral("CodigoContabil"), QStringLiteral("CodigoContabil")}},
                           this);
    // The row clicked is later used as the recordset position, so the views must keep the order of
    // the recordset: sorting or filtering in the view would pick another code.
    connect(DataGrid2, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Protegido([&] { DataGrid2_DblClick(i.row()); }); });
    connect(DataGrid3, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Protegido([&] { DataGrid3_DblClick(i.row()); }); });
    connect(cmdEmpresas, &QPushButton::clicked, this,
            [this] { Protegido([this] { cmdEmpresas_Click(); }); });
    connect(cmdEstruturas, &QPushButton::clicked, this,
            [this] { Protegido([this] { cmdEstruturas_Click(); }); });

    // A new field with a leave check needs an entry both in this list and in the chain of
    // eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, txtSenha, txtConfirmaSenha,
                                                      txtEmpresas, txtEstruturas, DataGrid2,
                                                      DataGrid3})
        w->installEventFilter(this);
}

bool FrmUsuariosApontamento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (o == DataGrid2 || o == DataGrid3) && !descarregada()) {
        // A pick grid that loses the focus goes away; the focus returns to its list.
        auto* grade = static_cast<QTableView*>(o);
        // Focus that moves to a child of the grid, such as a scroll bar, leaves the grid open. A
        // grid already hidden is skipped, as the double-click handlers hide it first and then set
        // the focus themselves.
        if (!grade->isHidden() && !grade->isAncestorOf(QApplication::focusWidget())) {
            grade->hide();
            (o == DataGrid2 ? txtEmpresas : txtEstruturas)->setFocus(Qt::OtherFocusReason);
        }
    } else if (e->type() == QEvent::FocusIn && o == txtEstruturas && FocoDoOperador(e) &&
               !emAcao() && !descarregada()) {
        // Entering the list may reopen mRsEstruturas or send the focus elsewhere, so it is not
        // done while emAcao() holds, nor for a focus change that FocoDoOperador turns down.
        Protegido([this] { txtEstruturas_GotFocus(); });
    }
    // The lambda just picks the check that belongs to the widget; VerificaAoSair receives it
    // together with the event and decides on running it. The event is not consumed: it still goes
    // on to the base filter below.
    VerificaAoSair(e, [&] {
        if (o == txtCodigo) txtCodigo_LostFocus();
        else if (o == txtSenha) txtSenha_LostFocus();
        else if (o == txtConfirmaSenha) txtConfirmaSenha_LostFocus();
        else if (o == txtEmpresas) txtEmpresas_LostFocus();
        else if (o == txtEstruturas) txtEstruturas_LostFocus();
    });
    return JanelaCadastro::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------
// Load, fields

QString FrmUsuariosApontamento::SqlPrincipal(QVariantList&) const {
    // There is no placeholder, so the list of values is left untouched. ListaRegistros walks this
    // same selection, so the order here is also the order of the printed listing.
    return QStringLiteral("Select * from dnvUsuarios Order by CodigoUsuario");
}

// Both auxiliary recordsets are opened before the base load, so they are ready when the first user
// is shown. The structures start on company 0 and are opened again for the real company when the
// list is entered, its button is clicked or the record is saved.
void FrmUsuariosApontamento::Carrega() {
    mTentativasSenha = 0;
    mRsEmpresas.open(gConexao, QStringLiteral("Select * from dnvEmpresas Order by Codigo"));
    abreEstruturas(QStringLiteral("0"));
    JanelaCadastro::Carrega();
}

// The code is bound as a number, so "12" becomes 12, and a text that is no number becomes 0. The
// model is reloaded right after the open because DataGrid3 would otherwise still reflect the
// previous company's rows.
void FrmUsuariosApontamento::abreEstruturas(const QString& empresa) {
    mRsEstruturas.open(gConexao,
                       QStringLiteral("Select * from dnvEstruturaOrganizacional Where "
                                      "CodigoEmpresa = ? Order by CodigoEstrutura"),
                       {empresa.toLongLong()});
    m_modeloEstruturas->recarrega();
}

// The key keeps its own display and look-up (the code as stored, compared by the users'
// rules); the lists are kept as typed. The password boxes and the permission grid are no
// column of their own: the window clears and fills them, the map enables them.
void FrmUsuariosApontamento::declaraCampos() {
    MapaCampos& m = campos();
    m.chaveTexto(kCodigo, txtCodigo);
    m.texto(QStringLiteral("Empresas"), txtEmpresas).semAjuste();
    m.texto(QStringLiteral("Estruturas"), txtEstruturas).semAjuste();
    for (QWidget* w : std::initializer_list<QWidget*>{txtSenha, txtConfirmaSenha, Frame9,
                                                      cmdEmpresas, cmdEstruturas, SSTab1})
        m.acompanha(w);
    // The payroll system keeps its folder there: only a new row gets the blank.
    m.naInclusao(QStringLiteral("PastaPadrao"), QStringLiteral(" "));
    m.naInclusao(QStringLiteral("UltimaEmpresa"), 0);
}

// The base clears the mapped fields; the password boxes and the grid have no column in the map and
// are cleared here. mPermissoes keeps its old value, which does no harm to a save because
// GravaCampos rebuilds it from the grid first.
void FrmUsuariosApontamento::ZeraCampos() {
    JanelaCadastro::ZeraCampos();
    txtSenha->clear();
    txtConfirmaSenha->clear();
    SSTab1->limpa();
}

// Going back to the first tab happens just on enabling, so an edit starts there, while disabling
// leaves the operator on the page being read.
void FrmUsuariosApontamento::HabilitaCampos(bool habilitado) {
    JanelaCadastro::HabilitaCampos(habilitado);
    if (habilitado)
        SSTab1->setCurrentIndex(0);
}

void FrmUsuariosApontamento::PrimeiraAba() { SSTab1->setCurrentIndex(0); }

void FrmUsuariosApontamento::MostraChave() { txtCodigo->setText(mRsPrincipal.text(kCodigo)); }

// The stored password is never shown: both boxes stay empty.
void FrmUsuariosApontamento::MostraCampos() {
    JanelaCadastro::MostraCampos();
    txtSenha->clear();
    txtConfirmaSenha->clear();
    // mPermissoes is filled from the row before the grid is drawn from it. Ticks changed later
    // stay in the check boxes until MontaPermissoes collects them at the save.
    mPermissoes = mRsPrincipal.text(QStringLiteral("Permissoes"));
    CarregaPermissoes();
}

void FrmUsuariosApontamento::CarregaPermissoes() { SSTab1->mostra(mPermissoes); }

void FrmUsuariosApontamento::MontaPermissoes() { mPermissoes = SSTab1->monta(); }

void FrmUsuariosApontamento::GravaCampos() {
    // The save's count of administrators stands until its commit.
    TravaUsuarios(gConexao);
    // The string is rebuilt before it is written at the end of this method; otherwise the row
    // would get back the permissions it was loaded with.
    MontaPermissoes();
    JanelaCadastro::GravaCampos();
    // An empty m_senhaGravar means a change with both password boxes left empty, and the stored
    // hash stays. ValidaCampos must have run for this same save, as it is what sets or clears the
    // value.
    if (!m_senhaGravar.isEmpty())
        mRsPrincipal.setValue(QStringLiteral("Senha"), m_senhaGravar);
    mRsPrincipal.setValue(QStringLiteral("Permissoes"), mPermissoes);
}

// A blank box gives a null QVariant, which stands for no key. Otherwise the text goes out as
// typed, since achaUsuario does the padding itself.
QVariant FrmUsuariosApontamento::ChaveDigitada() const {
    const QString t = txtCodigo->text();
    return text::isBlank(t) ? QVariant() : QVariant(t);
}

void FrmUsuariosApontamento::PreparaProcura() { txtCodigo->setEnabled(true); }

QWidget* FrmUsuariosApontamento::CampoChave() const { return txtCodigo; }
QWidget* FrmUsuariosApontamento::PrimeiroCampoAlteracao() const { return txtSenha; }

// ---------------------------------------------------------------------------------------
// Key

bool FrmUsuariosApontamento::achaUsuario(const QString& digitado) {
    // mCodigoUsuario is set even when nobody is found. With "ANA" typed it holds the 3 letters and
    // 12 blanks, 15 characters in all, and MesmoCodigoUsuario compares it with each row's code.
    mCodigoUsuario = CodigoUsuarioPreenchido(digitado);
    if (mRsPrincipal.recordCount() == 0)
        return false;
    // The search starts from the first row, whatever row is shown. It moves the cursor of the main
    // selection, so a caller that must keep the current row has to save the position first, as
    // VerificaDuplicidade does.
    mRsPrincipal.moveFirst();
    return mRsPrincipal.find([&](const db::Recordset& rs) {
        return MesmoCodigoUsuario(rs.text(kCodigo), mCodigoUsuario);
    });
}

bool FrmUsuariosApontamento::LocalizaChave(const QVariant& chave) {
    return achaUsuario(chave.toString());
}

// The audit key is the code as the row holds it (a change: the stored, padded code).
QString FrmUsuariosApontamento::ChaveAuditoria() const { return mRsPrincipal.text(kCodigo); }

// The look-up runs on the main selection itself; the row shown stays current when no user
// has the code.
bool FrmUsuariosApontamento::VerificaDuplicidade() {
    // The check applies to an insertion alone: in a change the code would find its own row. A
    // blank code is left to VerificaObrigatorios, and with no rows there is nothing to duplicate.
    if (mModo != QLatin1String("I") || text::isBlank(txtCodigo->text()) ||
        mRsPrincipal.recordCount() == 0)
        return false;
    const int antes = mRsPrincipal.position();
    if (!achaUsuario(txtCodigo->text())) {
        mRsPrincipal.setPosition(antes);
        return false;
    }
    // On a match the cursor is not put back, so the user who already has the code is shown, with
    // the fields locked, before the message appears. Cancela then ends the insertion, and true
    // tells the caller that the code was taken.
    MostraRegistro();
    HabilitaCampos(false);
    Mensagem(m_cfg.mensagemDuplicada);
    Cancela(QStringLiteral("2"));
    return true;
}

void FrmUsuariosApontamento::txtCodigo_LostFocus() { VerificaDuplicidade(); }

// ---------------------------------------------------------------------------------------
// Password

bool FrmUsuariosApontamento::senhaMantida() const {
    // Two empty boxes in a change mean "keep the password"; an insertion never qualifies, so a new
    // user must have one. The test is for empty and not for blank: a single space counts as typed
    // and is then refused by VerificaObrigatorios.
    return mModo == QLatin1String("A") && txtSenha->text().isEmpty() &&
           txtConfirmaSenha->text().isEmpty();
}

// Leaving the password leads to its confirmation wherever the focus was heading, unless that box
// is disabled.
void FrmUsuariosApontamento::txtSenha_LostFocus() {
    if (txtConfirmaSenha->isEnabled())
        txtConfirmaSenha->setFocus(Qt::OtherFocusReason);
}

void FrmUsuariosApontamento::txtConfirmaSenha_LostFocus() {
    // Two empty boxes match as well, so passing through them in a change raises no message and
    // resets the count.
    if (txtConfirmaSenha->text() == txtSenha->text()) {
        mTentativasSenha = 0;
        return;
    }
    Mensagem(QStringLiteral("Senha Inválida!"));
    ++mTentativasSenha;
    // The first and second mismatch send the focus back to the confirmation. The third sends it to
    // the password, so that both can be typed again, and the count restarts at 0.
    if (mTentativasSenha >= 3) {
        mTentativasSenha = 0;
        txtSenha->setFocus(Qt::OtherFocusReason);
    } else {
        txtConfirmaSenha->setFocus(Qt::OtherFocusReason);
    }
}

bool FrmUsuariosApontamento::VerificaObrigatorios() {
    mCodigoUsuario = CodigoUsuarioPreenchido(txtCodigo->text());
    // Both fields are tested even if the first one fails. With both blank the operator gets two
    // messages, and the focus ends in the code box because that test comes last.
    bool ok = true;
    if (!senhaMantida() && text::isBlank(txtSenha->text())) {
        Mensagem(QStringLiteral("Senha é um campo obrigatório!"));
        txtSenha->setFocus();
        ok = false;
    }
    if (text::isBlank(txtCodigo->text())) {
        Mensagem(QStringLiteral("Código é um campo obrigatório!"));
        txtCodigo->setFocus();
        ok = false;
    }
    return ok;
}

// The confirmation and both lists again (a toolbar click skips the leave checks), then the
// hash of a new password.
bool FrmUsuariosApontamento::ValidaCampos() {
    // Cleared before any check can return, so that a hash made for an earlier save is not written
    // by a later one that keeps the password.
    m_senhaGravar.clear();
    if (txtConfirmaSenha->text() != txtSenha->text()) {
        Mensagem(QStringLiteral("Senha Inválida!"));
        txtConfirmaSenha->setFocus();
        return false;
    }
    // The companies are checked first because the structure check depends on which company the
    // list names. Each check shows its own message and sets the focus, so nothing more is said
    // here.
    if (!confereEmpresas() || !confereEstruturas(true))
        return false;
    // Somebody must keep the rights to give rights back.
    m_retiraAdministracao = mModo == QLatin1String("A") && !AdministraUsuarios(SSTab1->monta()) &&
                            AdministraUsuarios(mRsPrincipal.text(QStringLiteral("Permissoes")));
    // Nothing is written yet, so this user still counts as an administrator: a count of 1 means
    // there is no other. With 2 the change passes here, and GravaVinculados counts again after the
    // write.
    if (m_retiraAdministracao && ContaAdministradores(gConexao) <= 1) {
        Mensagem(kMsgUltimoAdministrador);
        return false;
    }
    if (senhaMantida())
        return true;
    // The hash is made before the save writes anything, so a failure here leaves the row as it
    // was. The exception's own text is not shown to the operator.
    try {
        m_senhaGravar = SenhaParaGravar(txtSenha->text());
    } catch (const std::exception&) {
        Mensagem(QStringLiteral("Erro na gravação da senha; nada foi gravado."));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Company and structure lists

QString FrmUsuariosApontamento::empresaDasEstruturas() {
    const QString empresa = EmpresaUnica(txtEmpresas->text());
    if (empresa.isEmpty())
        return {};
    const QStringList existentes = codigos(mRsEmpresas, QStringLiteral("Codigo"));
    // ConfereLista answers with an error message, so an empty answer means that the company
    // exists.
    return ConfereLista(TipoLista::Empresas, empresa, &existentes).isEmpty() ? empresa
                                                                              : QString();
}

bool FrmUsuariosApontamento::confereEmpresas() {
    const QStringList existentes = codigos(mRsEmpresas, QStringLiteral("Codigo"));
    const QString m = ConfereLista(TipoLista::Empresas, txtEmpresas->text(), &existentes);
    if (m.isEmpty())
        return true;
    Mensagem(m);
    txtEmpresas->setFocus();
    return false;
}

// At the save a list that cannot be entered (no single existing company) is checked for its
// syntax only, as its codes name nodes of several companies.
bool FrmUsuariosApontamento::confereEstruturas(bool aoGravar) {
    QString m;
    if (aoGravar) {
        // The company list may have changed since the structure list was last entered, so the save
        // works out the company again instead of relying on the rows already open.
        const QString empresa = empresaDasEstruturas();
        if (empresa.isEmpty()) {
            m = ConfereLista(TipoLista::Estruturas, txtEstruturas->text(), nullptr);
        } else {
            abreEstruturas(empresa);
            const QStringList nos = codigos(mRsEstruturas, QStringLiteral("CodigoEstrutura"));
            m = ConfereLista(TipoLista::Estruturas, txtEstruturas->text(), &nos);
        }
    } else {
        // On leaving the field, mRsEstruturas already holds the company's nodes:
        // txtEstruturas_GotFocus opened them, and txtEstruturas_LostFocus comes here just when
        // that entry was accepted.
        const QStringList nos = codigos(mRsEstruturas, QStringLiteral("CodigoEstrutura"));
        m = ConfereLista(TipoLista::Estruturas, txtEstruturas->text(), &nos);
    }
    if (m.isEmpty())
        return true;
    Mensagem(m);
    txtEstruturas->setFocus();
    return false;
}

void FrmUsuariosApontamento::txtEmpresas_LostFocus() { confereEmpresas(); }

void FrmUsuariosApontamento::txtEstruturas_GotFocus() {
    const QString empresa = empresaDasEstruturas();
    // The flag records that the list was really entered for one existing company;
    // txtEstruturas_LostFocus checks nothing without it.
    m_estruturasEntradas = !empresa.isEmpty();
    if (m_estruturasEntradas) {
        abreEstruturas(empresa);
        return;
    }
    // The list belongs to one company: without it the list is passed over, unchecked.
    QCheckBox* primeira = SSTab1->primeiraDaPagina(0);
    if (primeira->isEnabled())
        primeira->setFocus(Qt::OtherFocusReason);
}

void FrmUsuariosApontamento::txtEstruturas_LostFocus() {
    if (!m_estruturasEntradas)
        return;
    // The flag goes down before the check because the message and the focus change inside it can
    // cause another focus-out; with the flag down, such a nested call returns at once. It goes up
    // again after a refusal so that the next leave is checked too.
    m_estruturasEntradas = false;
    if (!confereEstruturas(false))
        m_estruturasEntradas = true;   // the focus is back in the list
}

void FrmUsuariosApontamento::mostraGradeEscolha(QTableView* grade) {
    // The grid is raised over the frames and must take the focus: eventFilter closes it on losing
    // the focus, which could not happen if it had never had it.
    grade->setGeometry(ui::twips(300), ui::twips(1860), ui::twips(6975), ui::twips(4155));
    grade->show();
    grade->raise();
    grade->setFocus(Qt::OtherFocusReason);
}

void FrmUsuariosApontamento::cmdEmpresas_Click() {
    // The companies are not queried again here: the model is refreshed from the rows that Carrega
    // opened.
    m_modeloEmpresas->recarrega();
    m_modeloEmpresas->liga(DataGrid2);
    mostraGradeEscolha(DataGrid2);
}

void FrmUsuariosApontamento::cmdEstruturas_Click() {
    const QString empresas = txtEmpresas->text();
    // A blank list is told apart first, since EmpresaUnica also gives an empty result for it and
    // the operator would get the message about choosing just one company.
    if (text::isBlank(empresas)) {
        Mensagem(QStringLiteral("Para selecionar uma Estrutura Organizacional, é necessário "
                                "selecionar uma Empresa!"));
        txtEmpresas->setFocus();
        return;
    }
    const QString empresa = EmpresaUnica(empresas);
    if (empresa.isEmpty()) {
        Mensagem(QStringLiteral("Para selecionar uma Estrutura Organizacional, é necessário "
                                "selecionar apenas uma Empresa!"));
        txtEmpresas->setFocus();
        return;
    }
    // The rows are opened again at each click, as the company typed may differ from the one whose
    // structures were last loaded.
    abreEstruturas(empresa);
    m_modeloEstruturas->liga(DataGrid3);
    mostraGradeEscolha(DataGrid3);
}

void FrmUsuariosApontamento::DataGrid2_DblClick(int linha) {
    // Hiding comes first so that the focus-out it causes finds the grid hidden and eventFilter
    // leaves the focus to this method.
    DataGrid2->hide();
    // An invalid index has row -1; it adds nothing, but the grid still closes and the focus still
    // returns to the list.
    if (linha >= 0 && linha < mRsEmpresas.recordCount()) {
        mRsEmpresas.setPosition(linha);
        const QString codigo = QString::number(mRsEmpresas.integer(QStringLiteral("Codigo")));
        txtEmpresas->setText(AcrescentaNaLista(txtEmpresas->text(), codigo));
    }
    txtEmpresas->setFocus();
}

void FrmUsuariosApontamento::DataGrid3_DblClick(int linha) {
    DataGrid3->hide();
    if (linha >= 0 && linha < mRsEstruturas.recordCount()) {
        mRsEstruturas.setPosition(linha);
        // The structure code is taken as text and trimmed, without the passage through a number
        // that the company code gets, so its characters are kept as stored.
        const QString codigo = mRsEstruturas.text(QStringLiteral("CodigoEstrutura")).trimmed();
        txtEstruturas->setText(AcrescentaNaLista(txtEstruturas->text(), codigo));
    }
    txtEstruturas->setFocus();
}

// ---------------------------------------------------------------------------------------
// Automatic marking

void FrmUsuariosApontamento::cmdMarcar_Click(bool marcar) {
    // With no column ticked the click would change nothing, so it is refused with a message and
    // the focus stays on the button pressed.
    bool algum = false;
    for (QCheckBox* c : chkAutomatico)
        algum = algum || c->isChecked();
    if (!algum) {
        Mensagem(QStringLiteral("É necessário marcar qual ítem deseja atualizar automaticamente!"));
        (marcar ? cmdMarcar : cmdDesmarcar)->setFocus();
        return;
    }
    // Columns not ticked keep their boxes as they are. With C and P ticked, "Marcar" sets every C
    // and P box on all pages, and "Desmarcar" clears those same boxes. The permissions reach the
    // row at the save.
    for (int k = 0; k < kColunasPermissao; ++k)
        if (chkAutomatico[k]->isChecked())
            SSTab1->marcaColuna(kTodasColunas[static_cast<size_t>(k)], marcar);
}

// ---------------------------------------------------------------------------------------
// Delete and listing

// Inside the save's transaction, the change written: another workstation may have taken the
// rights from the other administrators meanwhile.
void FrmUsuariosApontamento::GravaVinculados() {
    // The row is already written, so the limit is 0 here and not 1 as in ValidaCampos. Suppose two
    // stations each remove one of the last two administrators: both saw 2 and passed. The lock
    // taken in GravaCampos makes the second wait, and it then counts 0 and throws, which leaves
    // the save before its commit.
    if (m_retiraAdministracao && ContaAdministradores(gConexao) == 0)
        throw std::runtime_error(kMsgUltimoAdministrador.toStdString());
}

// An empty table would hand the next start to whoever starts the program, and a table
// without an administrator would leave nobody to give rights. Both are counted in the table,
// inside the delete's transaction under the lock a rights change takes: another workstation
// may have deleted a user, or changed the rights of one, since this window read them.
QString FrmUsuariosApontamento::ImpedimentoExclusao() {
    TravaUsuarios(gConexao);
    // The row to be deleted is still in the table, so a count of 1 means it is the last user. An
    // empty answer from this method means that nothing stands in the way of the delete.
    if (gConexao.scalar(QStringLiteral("Select count(*) from DNVUSUARIOS")).toInt() <= 1)
        return kMsgUltimoUsuario;
    return UltimoAdministrador(gConexao, mRsPrincipal.value(kCodigo)) ? kMsgUltimoAdministrador : QString();
}

void FrmUsuariosApontamento::ListaRegistros() {
    if (mRsPrincipal.recordCount() == 0) {
        ui::MsgBox(QStringLiteral("Nenhum Usuário a Listar"), kTitulo, ui::Icone::Informacao);
        return;
    }
    if (!ui::Pergunta(QStringLiteral("Confirma emissão do Relatório ?"), kTitulo))
        return;
    // The listing walks the main selection itself, so the position is kept and restored for the
    // user on screen. The early returns above and below come before the cursor has moved.
    const int mostrada = mRsPrincipal.position();
    Spool rel(kTituloListagemUsuarios, {kCabecalhoListagemUsuarios});
    if (!rel.inicia())
        return;
    for (mRsPrincipal.moveFirst(); !mRsPrincipal.eof(); mRsPrincipal.moveNext())
        if (!rel.escreve(LinhaListagemUsuario(mRsPrincipal.text(kCodigo))))
            break;
    // This point is also reached when escreve returns false and ends the loop early: the shown row
    // is restored and the report is still concluded.
    mRsPrincipal.setPosition(mostrada);
    rel.conclui(QStringLiteral("TODOS"));
}
