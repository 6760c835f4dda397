#include "FrmLoginPonto.h"
#include "AjusteTexto.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "Inicio.h"
#include "core/ListasPermitidas.h"
#include "core/Usuarios.h"
#include "Startup.h"
#include "platform/db/DbError.h"
#include "platform/security/Senha.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kTitulo = QStringLiteral("Tavrino");


} // namespace

FrmLoginPonto::FrmLoginPonto(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("FrmLoginPonto"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowIcon(QApplication::windowIcon());
    setFixedSize(ui::twipsSize(3870, 3030));

    auto caixa = [this](const char* nome, QWidget* pai, const ui::Twips& r, bool senha) {
        auto* e = ui::lineEdit(pai, QLatin1String(nome), r, kTamanhoCodigoUsuario);
        if (senha)
            e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        return e;
    };

    lblLabels0 = ui::label(this, "lblLabels(0)", QStringLiteral("Usuário:"), {240, 240, 1095, 255});
    txtUsuario = caixa("txtUsuario", this, {1440, 195, 2175, 315}, false);
    lblLabels1 = ui::label(this, "lblLabels(1)", QStringLiteral("Senha:"), {240, 660, 1095, 255});
    txtSenha = caixa("txtSenha", this, {1440, 615, 2175, 315}, true);

    Frame1 = ui::groupBox(this, QStringLiteral("Frame1"), QStringLiteral("Para alterar a Senha"),
                          {120, 1050, 3615, 1215});
    lblLabels2 =
        ui::label(Frame1, "lblLabels(2)", QStringLiteral("Nova Senha:"), {120, 345, 1095, 255});
    txtNovaSenha = caixa("txtNovaSenha", Frame1, {1320, 300, 2175, 315}, true);
    lblLabels3 =
        ui::label(Frame1, "lblLabels(3)", QStringLiteral("Confirmação:"), {120, 765, 1095, 255});
    txtConfirmaNovaSenha = caixa("txtConfirmaNovaSenha", Frame1, {1320, 720, 2175, 315}, true);

    cmdOK = ui::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), {600, 2430, 1215, 375});
    cmdOK->setDefault(true);
    cmdCancela = ui::button(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancelar"),
                            {2040, 2430, 1215, 375});
    cmdCancela->setAutoDefault(false);

    setTabOrder(txtUsuario, txtSenha);
    setTabOrder(txtSenha, cmdOK);
    setTabOrder(cmdOK, cmdCancela);
    setTabOrder(cmdCancela, txtNovaSenha);
    setTabOrder(txtNovaSenha, txtConfirmaNovaSenha);

    connect(cmdOK, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { cmdOK_Click(); }); });
    connect(cmdCancela, &QPushButton::clicked, this, [this] { cmdCancela_Click(); });

    AjustaAoTexto(this);

    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        move(area.center() - rect().center());
    }
}

FrmLoginPonto::~FrmLoginPonto() = default;

bool FrmLoginPonto::Carrega() {
    mErrosConfirmacao = 0;
    // The password written (a re-hash, a change) is checked by the key alone: the old value,
    // possibly a clear password, would travel to the server as a bound literal that a server
    // logging its statements keeps.
    mRsUsuarios.setUncheckedColumns({QStringLiteral("Senha")});
    mRsUsuarios.open(gConexao, QStringLiteral("Select * from DNVUSUARIOS Order by CodigoUsuario"));
    if (mRsUsuarios.recordCount() == 0) {
        ui::MsgBox(QStringLiteral("Nenhum usuário cadastrado no Sistema!"), kTitulo);
        mRsUsuarios.close();
        // Nobody enters without a login: the start-up has the first user created before.
        gLoginOk = false;
        return false;
    }
    txtUsuario->setFocus(Qt::OtherFocusReason);
    return true;
}

// The typed name blank-padded to the column's 15 characters.
QString FrmLoginPonto::CodigoPreenchido() const { return CodigoUsuarioPreenchido(txtUsuario->text()); }

// The first row, in CodigoUsuario order, whose code equals the padded name as a value,
// letter case included; the cursor stays on it, so its position is the user's number.
bool FrmLoginPonto::LocalizaUsuario() {
    const QString procurado = CodigoPreenchido();
    mRsUsuarios.moveFirst();
    if (mRsUsuarios.eof())
        return false;
    return mRsUsuarios.find([&](const db::Recordset& rs) {
        return MesmoCodigoUsuario(rs.text(QStringLiteral("CodigoUsuario")), procurado);
    });
}

bool FrmLoginPonto::EhUsuarioManutencao() const {
    return !gUsuarioManutencao.isEmpty() && !gSenhaManutencaoHash.isEmpty()
           && txtUsuario->text() == gUsuarioManutencao;
}

// The rows as they are now: another workstation may have changed a user since the window
// opened.
void FrmLoginPonto::Releitura() { mRsUsuarios.requery(); }

// The typed password against the current row's Senha. A hash is verified; a value stored in
// the clear by an older program is compared as it always was (trimmed of blanks, exact) and
// reported through `senhaEmClaro` so that the login replaces it by its hash. A value that
// begins as a hash but is none is damaged (`danificada`): nothing typed is its password.
bool FrmLoginPonto::ConfereSenha(bool& senhaEmClaro, bool& danificada) const {
    senhaEmClaro = false;
    const QString guardada = text::trimBlanks(mRsUsuarios.text(QStringLiteral("Senha")));
    danificada = security::isDamagedHash(guardada);
    if (danificada)
        return false;
    if (security::isHash(guardada))
        return security::verify(guardada, txtSenha->text());
    if (guardada.isEmpty() || txtSenha->text() != guardada)
        return false;
    senhaEmClaro = true;
    return true;
}

// Lists that cannot be read as codes and ranges would give no sound condition: the user is
// refused until the users register corrects them.
bool FrmLoginPonto::ListasValidas(const QString& empresas, const QString& estruturas) {
    if (!ListaEmpresasValida(empresas)) {
        ui::MsgBox(QStringLiteral("Lista de empresas permitidas do usuário inválida: ") + empresas,
                   kTitulo);
        return false;
    }
    if (!ListaPermitidaValida(estruturas)) {
        ui::MsgBox(QStringLiteral("Lista de estruturas permitidas do usuário inválida: ")
                       + estruturas,
                   kTitulo);
        return false;
    }
    return true;
}

// Stores the hash of `senha` in the current row: the new password of a change (`troca`), or
// the one found in the clear. A failure leaves the stored password as it was, and is told:
// a password left in the clear is the administrator's to know of.
void FrmLoginPonto::GravaSenha(const QString& senha, bool troca) {
    const QString kOutraEstacao = QStringLiteral("o usuário foi alterado em outra estação");
    QString motivo;
    try {
        mRsUsuarios.setValue(QStringLiteral("Senha"), security::hash(senha));
        mRsUsuarios.update();
        return;
    } catch (const db::ConcurrencyError&) {
        mRsUsuarios.cancelUpdate();
        motivo = kOutraEstacao;
    } catch (const std::exception& erro) {
        if (mRsUsuarios.editing())
            mRsUsuarios.cancelUpdate();
        motivo = TextoErro(erro);
    }
    if (!troca)
        ui::MsgBox(QStringLiteral("A senha deste usuário continua gravada sem proteção: não foi "
                                  "possível substituí-la pela forma protegida (")
                       + motivo + QStringLiteral("). Avise o administrador do sistema."),
                   kTitulo);
    else if (motivo == kOutraEstacao)
        ui::MsgBox(QStringLiteral("A nova senha não foi gravada: ") + motivo
                       + QStringLiteral(". A senha continua a mesma."),
                   kTitulo);
    else
        ui::MsgBox(QStringLiteral("A nova senha não foi gravada. A senha continua a mesma."), kTitulo);
}

void FrmLoginPonto::txtUsuario_LostFocus() {
    if (text::isBlank(txtUsuario->text())) {
        txtUsuario->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        Releitura();
    } catch (const std::exception& erro) {
        MostraErro(erro);
        return;
    }
    if (!LocalizaUsuario() && !EhUsuarioManutencao()) {
        ui::MsgBox(QStringLiteral("Usuário não encontrado!"), kTitulo);
        txtUsuario->setFocus(Qt::OtherFocusReason);
    }
}

void FrmLoginPonto::txtNovaSenha_LostFocus() {
    if (!text::isBlank(txtNovaSenha->text()))
        txtConfirmaNovaSenha->setFocus(Qt::OtherFocusReason);
}

void FrmLoginPonto::txtConfirmaNovaSenha_LostFocus() {
    if (txtConfirmaNovaSenha->text() == txtNovaSenha->text()) {
        mErrosConfirmacao = 0;
        return;
    }
    ui::MsgBox(QStringLiteral("Confirmação da Nova Senha Inválida!"), kTitulo);
    ++mErrosConfirmacao;
    if (mErrosConfirmacao > 2) {
        mErrosConfirmacao = 0;
        txtNovaSenha->setFocus(Qt::OtherFocusReason);
    } else {
        txtConfirmaNovaSenha->setFocus(Qt::OtherFocusReason);
    }
}

void FrmLoginPonto::cmdOK_Click() {
    if (text::isBlank(txtUsuario->text())) {
        txtUsuario->setFocus(Qt::OtherFocusReason);
        return;
    }
    gUsuario = txtUsuario->text();

    bool encontrado = false;
    try {
        Releitura();
        encontrado = LocalizaUsuario();
    } catch (const std::exception& erro) {
        MostraErro(erro);
        return;
    }
    const bool manutencao = EhUsuarioManutencao();
    if (!encontrado && !manutencao) {
        RegistraFalha(false);
        ui::MsgBox(QStringLiteral("Usuário não encontrado!"), kTitulo);
        txtUsuario->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (text::isBlank(txtSenha->text())) {
        txtSenha->setFocus(Qt::OtherFocusReason);
        return;
    }

    if (manutencao && SenhaManutencaoConfere(txtSenha->text())) {
        gLoginOk = true;
        gPermissoes = QString(kTamanhoPermissoes, QLatin1Char('S'));
        gEmpresasPermitidas.clear();
        gEstruturasPermitidas.clear();
        gPastaPadrao.clear();
        gNumeroUsuario = 99;
        mRsUsuarios.close();
        ConcluiLogin();
        return;
    }

    bool senhaEmClaro = false;
    bool danificada = false;
    if (!encontrado || !ConfereSenha(senhaEmClaro, danificada)) {
        RegistraFalha(true);
        ui::MsgBox(danificada ? kMsgSenhaDanificada : QStringLiteral("Senha Inválida, tente novamente!"),
                   QStringLiteral("Login"));
        txtSenha->setFocus(Qt::OtherFocusReason);
        txtSenha->selectAll();
        return;
    }

    const QString empresas = mRsUsuarios.text(QStringLiteral("Empresas"));
    const QString estruturas = mRsUsuarios.text(QStringLiteral("Estruturas"));
    if (!ListasValidas(empresas, estruturas)) {
        txtUsuario->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Only an "S" grants: a blank, any other letter, and a position a short, empty or NULL
    // string does not reach read as "N", so that every later reading sees "S" or "N".
    const QString permissoes = PermissoesLidas(mRsUsuarios.text(QStringLiteral("Permissoes")));
    const QString pastaPadrao = mRsUsuarios.text(QStringLiteral("PastaPadrao"));
    int numero = mRsUsuarios.position() + 1;

    const QString nova = txtNovaSenha->text();
    const bool trocaSenha = !text::isBlank(nova) && nova != txtSenha->text()
                            && nova == txtConfirmaNovaSenha->text();
    if (trocaSenha || senhaEmClaro) {
        // Stored in the form the login compares: without blanks at either end.
        GravaSenha(trocaSenha ? text::trimBlanks(nova) : txtSenha->text(), trocaSenha);
        try {
            Releitura();
            if (LocalizaUsuario())
                numero = mRsUsuarios.position() + 1;
        } catch (const db::DbError&) {
            // The number counted before the write stands.
        }
    }

    gLoginOk = true;
    gPermissoes = permissoes;
    gEmpresasPermitidas = empresas;
    gEstruturasPermitidas = estruturas;
    gPastaPadrao = pastaPadrao;
    gNumeroUsuario = static_cast<std::int16_t>(numero);
    mRsUsuarios.close();
    ConcluiLogin();
}

void FrmLoginPonto::ConcluiLogin() {
    gRotina = QStringLiteral("00");
    gOpcao = QStringLiteral("000");
    gAcao = AcaoEntradaSaida;
    gChave = QStringLiteral("ENTROU");
    GravaLog();
    accept();
}

// A refused login leaves its audit row, as the login's own but keyed by why: the user's code
// when a row (or the maintenance user) has it, a blank one when none does, since the typed
// text may then be a password typed into the wrong box. The typed password is never written.
void FrmLoginPonto::RegistraFalha(bool usuarioConhecido) {
    const QString digitado = gUsuario;
    if (!usuarioConhecido)
        gUsuario.clear();
    gRotina = QStringLiteral("00");
    gOpcao = QStringLiteral("000");
    gAcao = AcaoEntradaSaida;
    gChave = usuarioConhecido ? QStringLiteral("FALHOU-SENHA") : QStringLiteral("FALHOU-USUARIO");
    GravaLog();
    gUsuario = digitado;
}

void FrmLoginPonto::cmdCancela_Click() { reject(); }

void FrmLoginPonto::reject() {
    gLoginOk = false;
    mRsUsuarios.close();
    QDialog::reject();
}

// The checks of a box run when the focus leaves it for another control of this window;
// not when the window itself loses the focus, nor on the way to "Cancelar", which ends the
// login without a message. They run after the focus change is complete, since they may
// show a box and move the focus again.
bool FrmLoginPonto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* caixa = qobject_cast<QLineEdit*>(watched);
        if (caixa && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && !mEmVerificacao)
            QMetaObject::invokeMethod(this, [this, caixa] { SaiuDe(caixa); },
                                      Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void FrmLoginPonto::SaiuDe(QLineEdit* caixa) {
    if (!isVisible() || mEmVerificacao || QApplication::focusWidget() == cmdCancela)
        return;
    mEmVerificacao = true;
    ExecutaAcao([this, caixa] {
        if (caixa == txtUsuario)
            txtUsuario_LostFocus();
        else if (caixa == txtNovaSenha)
            txtNovaSenha_LostFocus();
        else if (caixa == txtConfirmaNovaSenha)
            txtConfirmaNovaSenha_LostFocus();
    });
    mEmVerificacao = false;
}

void ExecutaLogin() {
    gLoginOk = false;
    FrmLoginPonto janela;
    try {
        if (!janela.Carrega())
            return;
    } catch (const std::exception& erro) {
        MostraErro(erro);
        gLoginOk = false;
        return;
    }
    janela.exec();
}
