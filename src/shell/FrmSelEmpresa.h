#pragma once
// The company selection: switches the current company to another of the companies the
// user may use. A child window of the main window with no toolbar words and no audit codes.
#include "platform/db/Recordset.h"
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

class FrmSelEmpresa : public QWidget {
    Q_OBJECT
public:
    // The load step: the window with its company list, or nullptr when the user has no
    // company to choose ("Nenhuma empresa a selecionar" already shown). Throws DbError.
    static FrmSelEmpresa* Abre();
    ~FrmSelEmpresa() override;

    // cmdConfirma: switches to the company whose code the list's text begins with, then
    // closes; a message and the window stays open when the text names none.
    void Confirma();
    // cmdCancela: closes; the company stays.
    void Cancela();

    // The code that a pick list item's text (or a typed text) begins with: the number that
    // its first `largura` characters begin with, leading blanks skipped, rounded to a whole
    // number with halves to the even one; 0 when it does not begin with a number.
    static double CodigoCombo(const QString& texto, int largura);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    FrmSelEmpresa();
    bool Carrega();

    QLabel* m_label = nullptr;
    QComboBox* m_lista = nullptr;
    QPushButton* m_confirma = nullptr;
    QPushButton* m_cancela = nullptr;
    db::Recordset m_rs;
    bool m_posicionada = false;
};
