#pragma once
// The Execucao of a test: records every message, question, caption, progress step and
// toolbar lock, and answers the questions from a script.
//
//   ExecucaoRoteiro ui;
//   ui.respostas = {true};        // the first question Yes, every later one the default
//   ctx.execucao = &ui;
//   ...
//   EXPECT_EQ(ui.perguntas, QStringList{"Sobrescreve ?"});
#include "core/Execucao.h"
#include <QList>
#include <QStringList>
#include <QVector>
#include <utility>

class ExecucaoRoteiro : public Execucao {
public:
    ExecucaoRoteiro() = default;
    // `respostaPadrao`: the answer once `respostas` runs out (No by default).
    explicit ExecucaoRoteiro(bool respostaPadrao) : m_respostaPadrao(respostaPadrao) {}

    QStringList mensagens, perguntas;
    QList<bool> respostas;  // taken in order
    QStringList legendas;   // every caption, whatever its panel, in order
    QVector<std::pair<qint64, qint64>> progressos;
    int travamentos = 0;    // toolbar locks

    // The captions of one panel, in order.
    QStringList legendasDe(PainelExecucao painel) const {
        QStringList r;
        for (const auto& [p, t] : m_legendas)
            if (p == painel)
                r << t;
        return r;
    }

    void mensagem(const QString& t) override { mensagens << t; }
    bool pergunta(const QString& t) override {
        perguntas << t;
        return respostas.isEmpty() ? m_respostaPadrao : respostas.takeFirst();
    }
    void legenda(PainelExecucao p, const QString& t) override {
        legendas << t;
        m_legendas.push_back({p, t});
    }
    void progresso(qint64 atual, qint64 total) override { progressos.push_back({atual, total}); }
    void travaBarra() override { ++travamentos; }

private:
    bool m_respostaPadrao = false;
    QVector<std::pair<PainelExecucao, QString>> m_legendas;
};
