/*
 * Drives a register window over one table: toolbar commands arrive in BarraFer(), Executa() picks
 * the method, and the method moves the main recordset, fills the fields through the field map or
 * sets the buttons. mModo holds the state, "I" for insert, "A" for change, "P" for search and a
 * blank for navigation, and Cancela() is the common way back to navigation, after a save as well.
 * Carrega() has to run first, since it reads the permissions and opens the recordset that the
 * commands use. Saves and deletions run in a transaction and read the recordset again afterwards.
 */
#include "JanelaCadastro.h"
#include "core/RegistroBloqueado.h"
#include "core/CatalogoJanelas.h"
#include "ControlesCadastro.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grade.h"
#include "platform/ui/Twips.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/Usuarios.h"
#include "shell/MDIPrincipalPonto.h"
#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableView>
#include <algorithm>
#include <optional>
#include <functional>

// Eighteen flags in the order BotoesNavegacao() builds them. Counting from 0, editing sets 12 and
// 14, searching 13 and 14, the grid 8 and a closed window none; navigation leaves these four
// positions at "N".
const QString JanelaCadastro::kBotoesEdicao = QStringLiteral("NNNNNNNNNNNNSNSNNN");
const QString JanelaCadastro::kBotoesProcura = QStringLiteral("NNNNNNNNNNNNNSSNNN");
const QString JanelaCadastro::kBotoesGrade = QStringLiteral("NNNNNNNNSNNNNNNNNN");
const QString JanelaCadastro::kBotoesFechada = QStringLiteral("NNNNNNNNNNNNNNNNNN");

JanelaCadastro::JanelaCadastro(const Configuracao& cfg, QWidget* parent)
    : QWidget(parent), m_cfg(cfg) {
    // The permission positions and the audit codes are the window catalogue's, where the
    // menu and the audit read them too.
    if (const EntradaCatalogo* e = EntradaJanela(cfg.nome)) {
        if (e->posicao > 0) {
            m_cfg.posicaoPermissao = e->posicao;
            m_cfg.permissaoUnica = e->permissao == TipoPermissao::Flag;
        }
        if (e->rotina) {
            m_cfg.rotina = QString::fromLatin1(e->rotina);
            m_cfg.opcao = QString::fromLatin1(e->opcao);
        }
    }
    setObjectName(cfg.nome);
    setWindowTitle(cfg.titulo);
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->hide();
    m_modeloGrade = new GradeRecordset(mRsPrincipal, cfg.colunasGrade, this);
    DataGrid1->verticalHeader()->setDefaultSectionSize(ui::twips(255));
    DataGrid1->setWindowTitle(cfg.tituloGrade);
    if (!cfg.tituloGrade.isEmpty()) {
        m_legendaGrade = new QLabel(cfg.tituloGrade, this);
        m_legendaGrade->setObjectName(QStringLiteral("lblDataGrid1"));
        m_legendaGrade->setAlignment(Qt::AlignCenter);
        m_legendaGrade->setFrameShape(QFrame::Panel);
        m_legendaGrade->hide();
    }
}

JanelaCadastro::~JanelaCadastro() = default;

QString JanelaCadastro::TituloAplicacao() { return QStringLiteral("Tavrino"); }

void JanelaCadastro::Mensagem(const QString& texto) { ui::MsgBox(texto, TituloAplicacao()); }

bool JanelaCadastro::gradeVisivel() const { return DataGrid1 && !DataGrid1->isHidden(); }

// ---------------------------------------------------------------------------------------
// Toolbar

void JanelaCadastro::BarraFer(const QString& acao) {
    // The earlier value is put back instead of false, so a command started inside another does not
    // clear the flag for the outer one. While it is set, VerificaAoSair() ignores focus changes
    // that the command itself causes, such as by a message box or setFocus().
    const bool antes = m_emAcao;
    m_emAcao = true;
    const auto fim = qScopeGuard([&] { m_emAcao = antes; });
    Protegido([&] { Executa(acao); });
}

void JanelaCadastro::Protegido(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const db::DbError& e) {
        // A statement the database refused outside a save (a look-up, a lost connection):
        // the operator sees the database's message and the window stays as it was.
        Mensagem(QStringLiteral("Erro no banco de dados:\n") + e.description);
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
}

void JanelaCadastro::VerificaAoSair(QEvent* e, const std::function<void()>& verificacao) {
    if (e->type() != QEvent::FocusOut || !FocoDoOperador(e) || m_emVerificacao || m_emAcao ||
        descarregada())
        return;
    // A check may show a message, which takes the focus and can send another FocusOut; the flag
    // stops that one from starting the check again. Protegido() absorbs standard exceptions, so
    // the flag is cleared after a failed check too.
    m_emVerificacao = true;
    Protegido(verificacao);
    m_emVerificacao = false;
}

// An unknown name does nothing. Optional commands test the configuration here, so their names have
// no effect where the window lacks the function. Cancelling passes "1" to ask first; Confirma(),
// Grava() and VerificaDuplicidade() pass "2", which does not ask.
void JanelaCadastro::Executa(const QString& acao) {
    if (acao == QLatin1String("primeiro")) PrimeiroRegistro();
    else if (acao == QLatin1String("anterior")) RegistroAnterior();
    else if (acao == QLatin1String("proximo")) ProximoRegistro();
    else if (acao == QLatin1String("ultimo")) UltimoRegistro();
    else if (acao == QLatin1String("procurar")) Procura();
    else if (acao == QLatin1String("filtrar")) { if (m_cfg.temFiltro) Filtra(); }
    else if (acao == QLatin1String("reclassificar")) { if (m_cfg.temReclassificacao) Reclassifica(); }
    else if (acao == QLatin1String("grade")) { if (m_cfg.temGrade) MostraGrade(); }
    else if (acao == QLatin1String("ficha")) MostraFicha();
    else if (acao == QLatin1String("incluir")) Inclui();
    else if (acao == QLatin1String("alterar")) Altera();
    else if (acao == QLatin1String("excluir")) Exclui();
    else if (acao == QLatin1String("gravar")) Grava();
    else if (acao == QLatin1String("confirmar")) Confirma();
    else if (acao == QLatin1String("cancelar")) Cancela(QStringLiteral("1"));
    else if (acao == QLatin1String("imprimir")) { if (m_cfg.temListagem) ListaRegistros(); }
    else if (acao == QLatin1String("terminar")) Termina();
}

// Needs the flags from LePermissoes(). With all of them "S" and a grid but no filter,
// reclassification or listing, the result is SSSSSNNSNSSSNNNNNN: five for moving and searching,
// three optional functions, then insert, change and delete from position 9.
QString JanelaCadastro::BotoesNavegacao() const {
    const QString& c = mPermConsulta;
    QString s = c + c + c + c + c;
    s += m_cfg.temFiltro ? c : QStringLiteral("N");
    s += m_cfg.temReclassificacao ? c : QStringLiteral("N");
    s += m_cfg.temGrade ? c : QStringLiteral("N");
    s += QLatin1Char('N');
    s += mPermInclusao + mPermAlteracao + mPermExclusao;
    s += QStringLiteral("NNN");
    s += m_cfg.temListagem ? mPermListagem : QStringLiteral("N");
    s += QStringLiteral("NN");
    return s;
}

void JanelaCadastro::DefineBotoes(const QString& botoes) {
    // The adjusted string is kept so that Ativacao() can put this window's buttons back on the
    // toolbar.
    mBotoes = BotoesDaJanela(botoes);
    SetBarraFer(mBotoes);
}

// Each flag "S" or "N": only an "S" at its position grants.
void JanelaCadastro::LePermissoes() {
    auto flag = [](int posicao) { return FlagPermissao(gPermissoes, posicao); };
    const int p = m_cfg.posicaoPermissao;
    // With posicaoPermissao 11 the five rights are read at 11 to 15 in the order below; with a
    // single flag, position 11 decides all five.
    if (m_cfg.permissaoUnica) {
        mPermConsulta = mPermInclusao = mPermAlteracao = mPermExclusao = mPermListagem = flag(p);
    } else {
        mPermConsulta = flag(p);
        mPermInclusao = flag(p + 1);
        mPermAlteracao = flag(p + 2);
        mPermExclusao = flag(p + 3);
        mPermListagem = flag(p + 4);
    }
}

void JanelaCadastro::DefineTamanho(int largura, int altura) {
    // Kept in twips so that Ativacao() can return to the height last set, of the grid or of the
    // record view.
    m_altura = altura;
    ui::resizeWithFrame(this, ui::twipsSize(largura, altura));
}

// ---------------------------------------------------------------------------------------
// Load, activation, unload

// ---------------------------------------------------------------------------------------
// Fields, from the field map

void JanelaCadastro::ZeraCampos() { m_campos.limpa(); }
void JanelaCadastro::HabilitaCampos(bool habilitado) { m_campos.habilita(habilitado); }
void JanelaCadastro::MostraCampos() { m_campos.mostra(mRsPrincipal); }
void JanelaCadastro::MostraCamposConsulta() { m_campos.mostra(mRsConsulta); }
// The second argument marks a new row, so mModo must still hold the edit's mode; Grava() calls
// Cancela(), which blanks it, only after this.
void JanelaCadastro::GravaCampos() { m_campos.grava(mRsPrincipal, mModo == QLatin1String("I")); }
void JanelaCadastro::AjustaCamposAlteracao() { m_campos.ajustaAlteracao(); }
void JanelaCadastro::MostraChave() { m_campos.mostraChave(mRsPrincipal); }
QVariant JanelaCadastro::ChaveDigitada() const { return m_campos.chaveDigitada(); }
QWidget* JanelaCadastro::CampoChave() const { return m_campos.campoChave(); }

QString JanelaCadastro::TextoBusca() const {
    const QWidget* w = m_campos.controle(m_cfg.colunaBusca);
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().trimmed();
    return {};
}

void JanelaCadastro::PreparaProcura() {
    for (const QString& coluna : {m_cfg.chave, m_cfg.colunaBusca})
        if (QWidget* w = m_campos.controle(coluna)) w->setEnabled(true);
}

// Table and key names are joined into the text because a placeholder can stand only for a value;
// this statement has none, so the list of values stays empty.
QString JanelaCadastro::SqlPrincipal(QVariantList&) const {
    return QStringLiteral("Select * from ") + m_cfg.tabela + QStringLiteral(" Order by ") +
           m_cfg.chave;
}

void JanelaCadastro::AbreSelecaoPrincipal() {
    QVariantList valores;
    const QString sql = SqlPrincipal(valores);
    mRsPrincipal.open(gConexao, sql, valores, m_cfg.tabela);
}

void JanelaCadastro::ColocaNoCanto() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->move(0, 0);
        m_colocada = true;
    }
}

// A window built before the main window takes it in is put in its corner when first shown,
// where the main window would otherwise place it beside the windows already open.
void JanelaCadastro::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_colocada) ColocaNoCanto();
    DeclaraGradeSobreFicha();
}

void JanelaCadastro::DeclaraGradeSobreFicha() {
    QStringList ficha;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != DataGrid1 && w != m_legendaGrade) ficha << w->objectName();
    ui::declareStackedOver(DataGrid1, ficha);
    if (m_legendaGrade) ui::declareStackedOver(m_legendaGrade, ficha);
}

// The record view as the window built it, captions widened to the font in force, is the
// least size of the window: no frame or button of it is cut at the window's edge.
void JanelaCadastro::CobreFicha() {
    constexpr int kMargem = 8;  // pixels kept free at the right and bottom edges
    int largura = 0, altura = 0;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() is true only for a control that is itself hidden; isVisible() would be false
        // for all of them while the window is not shown yet.
        if (w == DataGrid1 || w == m_legendaGrade || w->isHidden()) continue;
        // QRect::right() is the last pixel inside, hence the + 1: a control at x 100 and 200 wide
        // has right() 299 and needs 308 pixels with the margin.
        largura = std::max(largura, w->geometry().right() + 1 + kMargem);
        altura = std::max(altura, w->geometry().bottom() + 1 + kMargem);
    }
    m_cfg.largura = std::max(m_cfg.largura, largura * ui::kTwipsPorPixel);
    m_cfg.alturaFicha = std::max(m_cfg.alturaFicha, altura * ui::kTwipsPorPixel);
}

void JanelaCadastro::Carrega() {
    // The size is measured before it is applied, and the permissions are read before the buttons
    // built from them. An empty table shows blank, disabled fields.
    CobreFicha();
    DefineTamanho(m_cfg.largura, m_cfg.alturaFicha);
    ColocaNoCanto();
    LePermissoes();
    DefineBotoes(BotoesNavegacao());
    mModo = QStringLiteral(" ");
    AbreSelecaoPrincipal();
    if (mRsPrincipal.recordCount() == 0) {
        LimpaCampos();
    } else {
        mRsPrincipal.moveFirst();
        MostraRegistro();
    }
}

// Acts only when the cursor has run off either end while the fields still show a record: the key
// in its field then serves to find the row again. Altera() and Exclui() call it before they use
// the current row.
void JanelaCadastro::VoltaAoRegistroMostrado() {
    db::Recordset& rs = SelecaoNavegacao();
    if (!rs.isOpen() || rs.recordCount() == 0 || !(rs.bof() || rs.eof())) return;
    const QVariant chave = ChaveDigitada();
    if (!chave.isValid()) return;
    LocalizaChave(chave);
}

void JanelaCadastro::Ativacao() {
    SetBarraFer(mBotoes);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sub->isMinimized() || sub->isMaximized()) sub->showNormal();
    if (m_cfg.alturaPeloBotaoGrade) {
        // An enabled grid button is read as the record view, as kBotoesGrade turns that button
        // off, so SetBarraFer() has to come first. Without a main window the grid's own visibility
        // decides.
        const bool grade = MDIPrincipalPonto::instancia()
                               ? MDIPrincipalPonto::instancia()->BotaoHabilitado(
                                     QStringLiteral("BtnGrade"))
                               : !gradeVisivel();
        const int alturaGrade = m_cfg.alturaGrade > 0 ? m_cfg.alturaGrade : m_cfg.alturaFicha;
        DefineTamanho(m_cfg.largura, grade ? m_cfg.alturaFicha : alturaGrade);
    } else {
        DefineTamanho(m_cfg.largura, m_altura > 0 ? m_altura : m_cfg.alturaFicha);
    }
    VoltaAoRegistroMostrado();
    gRotina = m_cfg.rotina;
    gOpcao = m_cfg.opcao;
    // The first activation skips the reload; coming back later reads the lists again, as another
    // window may have changed their rows meanwhile.
    if (m_ativada) RecarregaListas();
    m_ativada = true;
}

void JanelaCadastro::closeEvent(QCloseEvent* e) {
    // The flag lets the release run once even if the window receives a second close event. A
    // pending edit is dropped without a question before the recordset closes.
    if (!m_descarregada) {
        m_descarregada = true;
        DefineBotoes(kBotoesFechada);
        if (mRsPrincipal.isOpen()) {
            if (mRsPrincipal.editing()) mRsPrincipal.cancelUpdate();
            mRsPrincipal.close();
        }
    }
    QWidget::closeEvent(e);
}

void JanelaCadastro::Termina() { close(); }

// ---------------------------------------------------------------------------------------
// Navigation: each ends with the register's MostraRegistro.

void JanelaCadastro::PrimeiroRegistro() {
    db::Recordset& rs = SelecaoNavegacao();
    if (rs.recordCount() == 0) return;
    rs.moveFirst();
    MostraRegistro();
}

void JanelaCadastro::RegistroAnterior() {
    db::Recordset& rs = SelecaoNavegacao();
    if (rs.recordCount() == 0) return;
    rs.movePrevious();
    // Moving back from the first row leaves the cursor before it; it is put back so that the first
    // record stays shown. ProximoRegistro() does the same at the other end.
    if (rs.bof()) rs.moveFirst();
    MostraRegistro();
}

void JanelaCadastro::ProximoRegistro() {
    db::Recordset& rs = SelecaoNavegacao();
    if (rs.recordCount() == 0) return;
    rs.moveNext();
    if (rs.eof()) rs.moveLast();
    MostraRegistro();
}

void JanelaCadastro::UltimoRegistro() {
    db::Recordset& rs = SelecaoNavegacao();
    if (rs.recordCount() == 0) return;
    rs.moveLast();
    MostraRegistro();
}

void JanelaCadastro::MostraRegistro() {
    db::Recordset& rs = SelecaoNavegacao();
    if (!rs.isOpen() || rs.recordCount() == 0) {
        LimpaCampos();
        return;
    }
    if (rs.bof()) rs.moveFirst();
    if (rs.eof()) rs.moveLast();
    MostraChave();
    MostraCampos();
    HabilitaCampos(false);
    PrimeiraAba();
}

void JanelaCadastro::LimpaCampos() {
    ZeraCampos();
    HabilitaCampos(false);
    PrimeiraAba();
}

// ---------------------------------------------------------------------------------------
// Modes

void JanelaCadastro::Inclui() {
    // No row is added to the recordset yet: Grava() does that, so cancelling an insertion finds
    // the cursor still on the record shown before.
    mModo = QStringLiteral("I");
    CarregaListas();
    ZeraCampos();
    DefineBotoes(kBotoesEdicao);
    HabilitaCampos(true);
    if (QWidget* w = CampoChave()) w->setFocus();
}

void JanelaCadastro::Altera() {
    if (mRsPrincipal.recordCount() == 0) return;
    VoltaAoRegistroMostrado();
    mModo = QStringLiteral("A");
    CarregaListas();
    DefineBotoes(kBotoesEdicao);
    AjustaCamposAlteracao();
    HabilitaCampos(true);
    // The key of a row is never changed.
    if (QWidget* k = CampoChave()) k->setEnabled(false);
    if (QWidget* w = PrimeiroCampoAlteracao()) w->setFocus();
}

void JanelaCadastro::Procura() {
    // Blank fields keep the previous record's key out of the search. PreparaProcura() has to
    // follow HabilitaCampos(false), which would close its two fields again.
    ZeraCampos();
    HabilitaCampos(false);
    PrimeiraAba();
    PreparaProcura();
    DefineBotoes(kBotoesProcura);
    mModo = QStringLiteral("P");
    if (QWidget* w = CampoChave(); w && w->isEnabled()) w->setFocus();
}

bool JanelaCadastro::LocalizaChave(const QVariant& chave) {
    if (mRsPrincipal.recordCount() == 0) return false;
    // Starting from the first row makes the result independent of where the cursor stood. After a
    // refused write, Grava() and Exclui() place the cursor themselves when the key is not found.
    mRsPrincipal.moveFirst();
    return mRsPrincipal.find(m_cfg.chave, chave);
}

void JanelaCadastro::Confirma() {
    const QVariant chave = ChaveDigitada();
    QString texto = TextoBusca();
    db::Recordset& rs = mRsPrincipal;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        bool achou = false;
        // A typed key wins: the text is then not looked at, even if the key is not found. When
        // neither finds a row, the first record is shown without a message.
        if (chave.isValid()) {
            achou = rs.find(m_cfg.chave, chave);
        } else if (!texto.isEmpty() && !m_cfg.colunaBusca.isEmpty()) {
            // The text is a prefix of the description, matched as typed without regard to
            // case; a "%" at its end stands for the rest, as the operator is used to.
            if (texto.endsWith(QLatin1Char('%'))) texto.chop(1);
            // A typed "Mar%" is now "Mar" and also fits a description such as "MARIA"; a lone "%"
            // leaves an empty prefix, which fits the first row examined.
            const QString coluna = m_cfg.colunaBusca;
            achou = rs.find([&](const db::Recordset& r) {
                return r.text(coluna).startsWith(texto, Qt::CaseInsensitive);
            });
        }
        if (!achou) rs.moveFirst();
    }
    Cancela(QStringLiteral("2"));
}

// Reads the current row, so it is called after GravaChave() on an insertion and before the row is
// deleted on a deletion.
QString JanelaCadastro::ChaveAuditoria() const {
    return mRsPrincipal.text(m_cfg.chave).trimmed();
}

void JanelaCadastro::GravaChave() {
    mRsPrincipal.setValue(m_cfg.chave, ChaveDigitada());
}

// Uses the second recordset, which leaves the main one's cursor and pending row untouched. It
// stays open for VerificaDuplicidade() to show the row found, and that method closes it.
bool JanelaCadastro::ChaveExiste(const QVariant& chave) {
    mRsConsulta.open(gConexao,
                     QStringLiteral("Select * from ") + m_cfg.tabela + QStringLiteral(" where ") +
                         m_cfg.chave + QStringLiteral(" = ?"),
                     {chave}, m_cfg.tabela);
    return mRsConsulta.recordCount() > 0;
}

bool JanelaCadastro::VerificaDuplicidade() {
    if (mModo != QLatin1String("I")) return false;
    const QVariant chave = ChaveDigitada();
    if (!chave.isValid()) return false;
    const bool existe = ChaveExiste(chave);
    if (existe) {
        // The stored record is on screen, locked, while the message is read; Cancela() then drops
        // the insertion and returns to navigation.
        MostraCamposConsulta();
        HabilitaCampos(false);
        Mensagem(m_cfg.mensagemDuplicada);
    }
    mRsConsulta.close();
    if (existe) Cancela(QStringLiteral("2"));
    return existe;
}

// True means the row was changed by someone else, and Grava() then ends the edit; false lets it
// stay open for another try.
bool JanelaCadastro::MostraErroGravacao(const std::exception& e) {
    // Optimistic locking explains itself: its sentence says what happened and that nothing
    // was written.
    if (const auto* c = dynamic_cast<const db::ConcurrencyError*>(&e)) {
        Mensagem(c->description);
        return true;
    }
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) {
        Mensagem(MensagemFalhaGravacao(*d, gEmpresa,
                                       QStringLiteral("O banco de dados recusou a gravação; nada foi gravado.\n") +
                                           d->description));
        return false;
    }
    Mensagem(QStringLiteral("Erro na gravação; nada foi gravado.\n") + QString::fromUtf8(e.what()));
    return false;
}

void JanelaCadastro::Grava() {
    if (!VerificaObrigatorios()) return;
    // A window's own checks speak first; a number box they leave that reads as no number is
    // refused, never stored as 0 or cut.
    if (!ValidaCampos()) return;
    if (const MapaCampos::Campo* c = m_campos.numeroIlegivel()) {
        Mensagem(MapaCampos::mensagemNumeroIlegivel(*c));
        c->controle->setFocus();
        return;
    }
    const bool inclusao = mModo == QLatin1String("I");
    const QVariant chave = ChaveDigitada();
    if (inclusao && VerificaDuplicidade()) return;
    // The lists show again what the operator chose, code and name, once the row is saved.
    const QStringList textosListas = m_campos.textosDasListas();

    // The row shown before, to come back to when the save fails.
    const QVariant chaveAnterior = mRsPrincipal.bof() || mRsPrincipal.eof()
                                       ? QVariant()
                                       : mRsPrincipal.value(m_cfg.chave);
    try {
        // On an exception t is destroyed before the handler runs, so the message box there does
        // not hold the transaction open.
        db::Transaction t(gConexao);
        if (inclusao) {
            mRsPrincipal.addNew();
            GravaChave();
            gAcao = AcaoInclusao;
        } else {
            gAcao = AcaoAlteracao;
            if (mRsPrincipal.bof() || mRsPrincipal.eof()) LocalizaChave(chave);
        }
        gChave = ChaveAuditoria();
        GravaCampos();
        mRsPrincipal.update();
        // Linked rows are written after the main row and before the commit, so a failure in either
        // leaves neither stored.
        GravaVinculados();
        t.commit();
    } catch (const std::exception& e) {
        if (mRsPrincipal.editing()) mRsPrincipal.cancelUpdate();
        const bool concorrencia = MostraErroGravacao(e);
        // The selection is read again: nothing of the refused save stays in it.
        mRsPrincipal.requery();
        // A concurrency refusal ends the edit and shows the row anew. Otherwise the cursor returns
        // to the record shown before, or to the first row when there was none or it is gone, and
        // fields, buttons and mode stay as they are.
        if (concorrencia) {
            // The row is no longer what was read: show it as it now stands.
            if (!LocalizaChave(chave)) mRsPrincipal.moveFirst();
            Cancela(QStringLiteral("2"));
        } else if (!chaveAnterior.isValid() || !LocalizaChave(chaveAnterior)) {
            // Any other refusal keeps the edit open with what was typed.
            if (mRsPrincipal.recordCount() > 0) mRsPrincipal.moveFirst();
        }
        return;
    }
    AposGravar();
    mRsPrincipal.requery();
    // The saved row is looked up by key, as its place in the order may be new; Cancela() then
    // shows it.
    LocalizaChave(chave);
    Cancela(QStringLiteral("2"));
    // Has to follow Cancela(), whose MostraRegistro() fills the fields again from the row.
    m_campos.devolveTextosDasListas(textosListas);
    GravaLog();
}

void JanelaCadastro::Cancela(const QString& pergunta) {
    // Only "1" in insert or change mode puts the question; any other call or mode goes straight
    // on, and a "no" leaves the edit as it was.
    bool sim = true;
    if (pergunta == QLatin1String("1")) {
        if (mModo == QLatin1String("I"))
            sim = ui::Pergunta(QStringLiteral("Confirma o cancelamento da Inclusão, sem gravar ?"),
                               TituloAplicacao());
        else if (mModo == QLatin1String("A"))
            sim = ui::Pergunta(QStringLiteral("Confirma o cancelamento da Alteração, sem gravar ?"),
                               TituloAplicacao());
    }
    if (!sim) return;
    if (mRsPrincipal.isOpen() && mRsPrincipal.editing()) mRsPrincipal.cancelUpdate();
    if (SelecaoNavegacao().recordCount() == 0) LimpaCampos();
    else MostraRegistro();
    DefineBotoes(BotoesNavegacao());
    mModo = QStringLiteral(" ");
}

void JanelaCadastro::Exclui() {
    if (mRsPrincipal.recordCount() == 0) return;
    PrimeiraAba();
    VoltaAoRegistroMostrado();
    if (mRsPrincipal.bof() || mRsPrincipal.eof()) return;
    // Checked here before the question and again inside the transaction, because the data may
    // change while the question waits for an answer.
    const QString impedimento = ImpedimentoExclusao();
    if (!impedimento.isEmpty()) {
        Mensagem(impedimento);
        return;
    }
    if (!ui::Pergunta(QStringLiteral("Confirma Exclusão ?"), m_cfg.tituloExclusao)) return;

    // Copied now, since the row is gone after deleteCurrent() and the linked rows, the search
    // after a failure and AposExclusao() still need its key.
    const QVariant chave = mRsPrincipal.value(m_cfg.chave);
    gAcao = AcaoExclusao;
    gChave = ChaveAuditoria();
    try {
        std::optional<db::Transaction> t(std::in_place, gConexao);
        const QString recusa = ImpedimentoExclusao();
        if (!recusa.isEmpty()) {
            // Said once the transaction is over: on the server one left open while the
            // operator reads is ended after the idle limit.
            t.reset();
            Mensagem(recusa);
            return;
        }
        mRsPrincipal.deleteCurrent();
        ExcluiVinculados(chave);
        t->commit();
    } catch (const std::exception& e) {
        MostraErroGravacao(e);
        mRsPrincipal.requery();
        if (!LocalizaChave(chave) && mRsPrincipal.recordCount() > 0) mRsPrincipal.moveFirst();
        MostraRegistro();
        return;
    }
    mRsPrincipal.requery();
    GravaLog();
    AposExclusao(chave);
    // Copes with what the deletion leaves: a cursor past the end goes to the last row, and an
    // empty recordset blanks the fields.
    MostraRegistro();
}

bool JanelaCadastro::DescricaoECodigoObrigatorios(QLineEdit* descricao) {
    // Both checks run, so two empty fields give two messages and the focus ends on the key. During
    // a change the key is disabled and is not given the focus.
    bool ok = true;
    if (descricao->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Descrição é um campo obrigatório!"));
        descricao->setFocus();
        ok = false;
    }
    if (!ChaveDigitada().isValid()) {
        Mensagem(QStringLiteral("Código é um campo obrigatório!"));
        if (QWidget* k = CampoChave(); k && k->isEnabled()) k->setFocus();
        ok = false;
    }
    return ok;
}

bool JanelaCadastro::ConfirmaListagem(const QString& vazia, const QString& titulo) {
    if (mRsPrincipal.recordCount() == 0) {
        ui::MsgBox(vazia, titulo, ui::Icone::Informacao);
        return false;
    }
    return ui::Pergunta(QStringLiteral("Confirma emissão do Relatório ?"), titulo);
}

// ---------------------------------------------------------------------------------------
// Grid and record views

void JanelaCadastro::MostraGrade() {
    DefineBotoes(kBotoesGrade);
    // The filtered row list must be current before liga() looks up the cursor's row in it.
    m_modeloGrade->recarrega();
    m_modeloGrade->liga(DataGrid1);
    const int alturaGrade = m_cfg.alturaGrade > 0 ? m_cfg.alturaGrade : m_cfg.alturaFicha;
    DefineTamanho(m_cfg.largura, alturaGrade);
    int topo = ui::twips(180);
    if (m_legendaGrade) {
        m_legendaGrade->setGeometry(ui::twips(60), topo, width() - ui::twips(120), ui::twips(285));
        m_legendaGrade->show();
        m_legendaGrade->raise();
        topo += m_legendaGrade->height();
    }
    DataGrid1->setGeometry(ui::twips(60), topo, width() - ui::twips(120),
                           height() - topo - ui::twips(60));
    ui::fitColumnsToCaptions(DataGrid1);
    DeclaraGradeSobreFicha();
    // The record view steps aside while the grid stands in its place: nothing of it (a tab
    // header above the grid, a frame below it) shows around the grid.
    m_fichaOculta.clear();
    // Controls that are already hidden are left off the list, so MostraFicha() does not show what
    // the window keeps hidden.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != DataGrid1 && w != m_legendaGrade && !w->isHidden()) {
            m_fichaOculta << w;
            w->hide();
        }
    DataGrid1->show();
    DataGrid1->raise();
    DataGrid1->setFocus();
}

void JanelaCadastro::MostraFicha() {
    DefineBotoes(BotoesNavegacao());
    DefineTamanho(m_cfg.largura, m_cfg.alturaFicha);
    DataGrid1->hide();
    if (m_legendaGrade) m_legendaGrade->hide();
    for (const QPointer<QWidget>& w : std::as_const(m_fichaOculta))
        if (w) w->show();
    m_fichaOculta.clear();
    // The row chosen in the grid is the row shown, changed and deleted from now on.
    MostraRegistro();
}
