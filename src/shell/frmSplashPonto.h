#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QTimer;

// The splash window of the start-up: shown modally; closes itself after 2000 ms, on a key
// that gives a character, or on a click on its background.
class frmSplashPonto : public QDialog {
    Q_OBJECT
public:
    explicit frmSplashPonto(QWidget* parent = nullptr);

    // "Versão: " and the program's version, major.minor.revision.
    static QString TextoVersao();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* Frame1;
    QLabel* imgLogo;
    QLabel* lblCompanyProduct;
    QLabel* lblProductName;
    QLabel* lblPlatform;
    QLabel* lblVersion;
    QTimer* Timer1;
};
