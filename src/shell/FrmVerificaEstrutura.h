#pragma once
#include <QWidget>

class QFrame;
class QLabel;

// The wait window shown while the structure check runs. The check writes into Label2 the
// table it works on; the window is repainted at once, as nothing returns to the event loop
// until the check ends.
class FrmVerificaEstrutura : public QWidget {
    Q_OBJECT
public:
    explicit FrmVerificaEstrutura(QWidget* parent = nullptr);

    void MostraTabela(const QString& texto);

private:
    QFrame* Frame1;
    QLabel* Label1;
    QLabel* Label2;
};
