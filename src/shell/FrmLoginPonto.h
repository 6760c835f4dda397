#pragma once
// The login window: user name and password against DNVUSUARIOS (or the installation's
// maintenance login), an optional password change, and the user's shared variables.
#include "platform/db/Recordset.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmLoginPonto : public QDialog {
    Q_OBJECT
public:
    explicit FrmLoginPonto(QWidget* parent = nullptr);
    ~FrmLoginPonto() override;

    // The window's load: opens the user selection. With no user at all it says so and
    // gives false with gLoginOk false: the window is not shown and the program ends. Throws db::DbError when the
    // selection cannot be opened.
    bool Carrega();

    // Event handlers, also run by the focus leaving each box.
    void txtUsuario_LostFocus();
    void txtNovaSenha_LostFocus();
    void txtConfirmaNovaSenha_LostFocus();
    void cmdOK_Click();
    void cmdCancela_Click();

    // Consecutive confirmation misses since the last match or the third miss.
    int errosConfirmacao() const { return mErrosConfirmacao; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString CodigoPreenchido() const;
    bool LocalizaUsuario();
    bool EhUsuarioManutencao() const;
    void Releitura();
    bool ConfereSenha(bool& senhaEmClaro, bool& danificada) const;
    bool ListasValidas(const QString& empresas, const QString& estruturas);
    void GravaSenha(const QString& senha, bool troca);
    void ConcluiLogin();
    void RegistraFalha(bool usuarioConhecido);
    void SaiuDe(QLineEdit* caixa);

    QLabel* lblLabels0;
    QLabel* lblLabels1;
    QLabel* lblLabels2;
    QLabel* lblLabels3;
    QLineEdit* txtUsuario;
    QLineEdit* txtSenha;
    QGroupBox* Frame1;
    QLineEdit* txtNovaSenha;
    QLineEdit* txtConfirmaNovaSenha;
    QPushButton* cmdOK;
    QPushButton* cmdCancela;

    db::Recordset mRsUsuarios;
    short mErrosConfirmacao = 0;
    bool mEmVerificacao = false;
};
