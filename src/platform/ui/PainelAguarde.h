#pragma once
// A window's waiting panel ("Aguarde ...", its caption and its bar) for the length of a
// scope: however the scope ends (its work done, a refusal, a question answered No, a failed
// run, an exception) the panel is hidden and what it covered is drawn again at once, so that
// it never stays over the boxes after the run. A run that shows the panel through its
// captions is kept inside such a scope too.
//
//   {
//       ui::PainelAguarde aguarde(Frame17);
//       aguarde.mostra();
//       ... the loading or the run ...
//   }  // hidden, the boxes under it whole
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace ui {

class PainelAguarde {
public:
    explicit PainelAguarde(QWidget* painel) : m_painel(painel) {}
    ~PainelAguarde() { esconde(); }
    PainelAguarde(const PainelAguarde&) = delete;
    PainelAguarde& operator=(const PainelAguarde&) = delete;

    // Over the window's other controls, drawn now: the work that follows lets no paint event
    // through.
    void mostra() {
        if (!m_painel)
            return;
        m_painel->show();
        m_painel->raise();
        m_painel->repaint();
    }

    // Hidden before the scope ends (the run's messages come after it), the place it covered
    // drawn again now.
    void esconde() {
        if (!m_painel || m_painel->isHidden())
            return;
        const QRect area = m_painel->geometry();
        m_painel->hide();
        if (QWidget* janela = m_painel->parentWidget(); janela && janela->isVisible())
            janela->repaint(area);
    }

private:
    QPointer<QWidget> m_painel;
};

} // namespace ui
