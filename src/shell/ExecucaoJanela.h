#pragma once
// The Execucao a window gives the engine it runs: messages and Yes/No questions as the
// program's boxes (Dialogs, under the application's title), each panel's captions where the
// window shows them, the progress on the window's bar, and the toolbar lock as every button
// switched off. A window sets what it has and keeps the adapter for one run.
//
//   ExecucaoJanela execucao;
//   execucao.painel(PainelExecucao::Aguarde, [this](const QString& t) { Aguarde(t); })
//       .aoTravar([this] { Ocupada(); });
//   ctx.execucao = &execucao;
#include "core/Execucao.h"
#include <QPointer>
#include <QProgressBar>
#include <array>
#include <functional>

class ExecucaoJanela final : public Execucao {
public:
    using Mostra = std::function<void(const QString&)>;

    // What the window does with a panel's caption; a panel the window does not name shows
    // nothing.
    ExecucaoJanela& painel(PainelExecucao p, Mostra mostra);
    // The bar that shows the progress; without one progress is not shown.
    ExecucaoJanela& barra(QProgressBar* barra);
    // What the window does after the toolbar is switched off (its own flag string, its busy
    // panel): it receives the flag string given to the toolbar.
    ExecucaoJanela& aoTravar(std::function<void(const QString& flags)> f);
    // What the window does before a message or a question waits for the operator (its
    // waiting panel hidden, so that the box is not shown over the panel's last figures); the
    // run's next caption shows the panel again.
    ExecucaoJanela& aoAvisar(std::function<void()> f);

    void mensagem(const QString& texto) override;
    bool pergunta(const QString& texto) override;
    void legenda(PainelExecucao painel, const QString& texto) override;
    void progresso(qint64 atual, qint64 total) override;
    void travaBarra() override;

private:
    std::array<Mostra, 2> m_paineis;
    QPointer<QProgressBar> m_barra;
    std::function<void(const QString&)> m_aoTravar;
    std::function<void()> m_aoAvisar;
};
