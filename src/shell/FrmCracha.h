#pragma once
// The badge window "Crachás": a layout only. None of its controls acts, no toolbar word
// reaches it, and it closes only by its close box; its waiting labels and its notice frame
// stay hidden.
#include <QWidget>

class FrmCracha : public QWidget {
    Q_OBJECT
public:
    explicit FrmCracha(QWidget* parent = nullptr);
};
