#pragma once
// "Primeiro Usuário": a database with no user gets its first one before anyone logs in, so
// that nobody starts the program without a login. The row is written only while the user
// table is still empty; every right is granted and every company and structure allowed.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmPrimeiroUsuario : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrimeiroUsuario(QWidget* parent = nullptr);
    ~FrmPrimeiroUsuario() override;

    // OK (also Enter): the required fields, the confirmation, then the row and its audit
    // record; the window closes accepted once the table holds a user. Refusals keep it open.
    void cmdOK_Click();

private:
    // Writes the row unless another workstation has written a user meanwhile; false when
    // the database refused (shown).
    bool GravaUsuario();

    QLabel* lblCodigo;
    QLabel* lblSenha;
    QLabel* lblConfirmaSenha;
    QLineEdit* txtCodigo;
    QLineEdit* txtSenha;
    QLineEdit* txtConfirmaSenha;
    QPushButton* cmdOK;
    QPushButton* cmdCancela;
};
