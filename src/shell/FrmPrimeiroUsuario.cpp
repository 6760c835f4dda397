/*
 * Gives an empty user table its first row, and tells the caller whether the start may go on.
 * PrimeiroUsuario counts the rows of DNVUSUARIOS through gConexao, which must be open by then, and
 * shows the modal window only when the count is zero. The OK button checks the boxes and hands
 * over to GravaUsuario, which counts again inside a transaction before it inserts. The first count
 * therefore only decides whether to ask; the second decides whether to write. The audit record
 * follows the commit.
 */
#include "FrmPrimeiroUsuario.h"
#include "platform/text/Text.h"
#include "Inicio.h"
#include "Startup.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/Usuarios.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Twips.h"
#include "shell/AjusteTexto.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kTitulo = QStringLiteral("Tavrino");

} // namespace

FrmPrimeiroUsuario::FrmPrimeiroUsuario(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("FrmPrimeiroUsuario"));
    setWindowTitle(QStringLiteral("Primeiro Usuário"));
    setWindowIcon(QApplication::windowIcon());
    setFixedSize(ui::twipsSize(4470, 2370));

    // Builds one row and hands both controls back through the references, which fills the member
    // pointers. The label sits 45 twips below the top of its box, so a row at 240 has its label at
    // 285.
    auto linha = [this](const char* rotulo, const char* caixa, int topo, bool senha,
                        QLabel*& l, QLineEdit*& e) {
        l = ui::label(this, {}, QString::fromUtf8(rotulo), {240, topo + 45, 1650, 255});
        e = ui::lineEdit(this, QLatin1String(caixa), {1980, topo, 2175, 315},
                         kTamanhoCodigoUsuario);
        if (senha)
            e->setEchoMode(QLineEdit::Password);
        l->setBuddy(e);
    };
    linha("Código", "txtCodigo", 240, false, lblCodigo, txtCodigo);
    linha("Senha", "txtSenha", 660, true, lblSenha, txtSenha);
    linha("Confirmação Senha", "txtConfirmaSenha", 1080, true, lblConfirmaSenha,
          txtConfirmaSenha);

    cmdOK = ui::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), {960, 1680, 1215, 375});
    cmdOK->setDefault(true);
    cmdCancela = ui::button(this, QStringLiteral("cmdCancela"), QStringLiteral("Cancelar"),
                            {2400, 1680, 1215, 375});
    cmdCancela->setAutoDefault(false);

    // Runs once all the controls exist and before the centring below, which works from the size
    // the window has by then.
    AjustaAoTexto(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancela, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    txtCodigo->setFocus(Qt::OtherFocusReason);
}

FrmPrimeiroUsuario::~FrmPrimeiroUsuario() = default;

void FrmPrimeiroUsuario::cmdOK_Click() {
    // Both checks run before the return, so two blank boxes give two messages. The code is tested
    // last and so ends up with the focus, as the first box to fill in.
    bool falta = false;
    if (text::isBlank(txtSenha->text())) {
        ui::MsgBox(QStringLiteral("Senha é um campo obrigatório!"), kTitulo);
        txtSenha->setFocus(Qt::OtherFocusReason);
        falta = true;
    }
    if (text::isBlank(txtCodigo->text())) {
        ui::MsgBox(QStringLiteral("Código é um campo obrigatório!"), kTitulo);
        txtCodigo->setFocus(Qt::OtherFocusReason);
        falta = true;
    }
    if (falta)
        return;
    // The comparison is exact: case and trailing blanks count. An empty confirmation is refused
    // here too, since the password is known not to be blank.
    if (txtConfirmaSenha->text() != txtSenha->text()) {
        ui::MsgBox(QStringLiteral("A confirmação não confere com a senha digitada."), kTitulo);
        txtConfirmaSenha->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (GravaUsuario())
        accept();
}

// True means that the table holds a user, whether this call inserted it or found one on the second
// count; gravado keeps the two apart, so that only a real insert is audited.
bool FrmPrimeiroUsuario::GravaUsuario() {
    const QString codigo = txtCodigo->text();
    bool gravado = false;
    try {
        // Prepared before the transaction begins, so a failure here leaves nothing to undo and
        // reaches the std::exception handler below.
        const QString senha = SenhaParaGravar(txtSenha->text());
        db::Transaction t(gConexao);
        // The emptiness is tested inside the insert's transaction, with the table locked
        // against another workstation's first user (SQLite's write lock is taken at BEGIN).
        if (gConexao.engine() == db::Engine::PostgreSQL)
            gConexao.exec(QStringLiteral("LOCK TABLE DNVUSUARIOS IN SHARE ROW EXCLUSIVE MODE"));
        if (gConexao.scalar(QStringLiteral("Select count(*) from DNVUSUARIOS")).toInt() == 0) {
            // The code goes in as typed, without trimming. Permissoes is the letter S repeated
            // kPosicoesPermissao times: a value of 3 would give "SSS".
            gConexao.exec(QStringLiteral("Insert into DNVUSUARIOS (CodigoUsuario, Senha, "
                                         "Empresas, Estruturas, Permissoes, PastaPadrao, "
                                         "UltimaEmpresa) values (?, ?, ?, ?, ?, ?, 0)"),
                          {codigo, senha, QStringLiteral(""), QStringLiteral(""),
                           QString(kPosicoesPermissao, QLatin1Char('S')), QStringLiteral(" ")});
            gravado = true;
        }
        t.commit();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("O banco de dados recusou a gravação; nada foi gravado.\n")
                       + e.description,
                   kTitulo, ui::Icone::Critico);
        return false;
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("Erro na gravação da senha; nada foi gravado."), kTitulo,
                   ui::Icone::Critico);
        return false;
    }
    if (gravado) {
        // The insert is audited under the user it created.
        const QString usuario = gUsuario;
        gUsuario = codigo;
        gRotina = QStringLiteral("01");
        gOpcao = QStringLiteral("072");
        RegistraLog(AcaoInclusao, codigo);
        // Nobody has logged in yet, so the earlier gUsuario comes back once the record is made.
        gUsuario = usuario;
    }
    return true;
}

// False when the count fails, with the error shown, or when the window is closed without being
// accepted.
bool PrimeiroUsuario() {
    try {
        if (gConexao.scalar(QStringLiteral("Select count(*) from DNVUSUARIOS")).toInt() > 0)
            return true;
    } catch (const db::DbError& erro) {
        MostraErroBanco(erro);
        return false;
    }
    ui::MsgBox(QStringLiteral("Nenhum usuário cadastrado no Sistema!"), kTitulo);
    FrmPrimeiroUsuario janela;
    return janela.exec() == QDialog::Accepted;
}
