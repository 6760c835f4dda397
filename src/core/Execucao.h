#pragma once
// How a run talks to the window that started it, and what it hands back.
//
// An engine never shows anything itself: it gives its messages, questions, captions,
// progress and the toolbar lock to an Execucao, which the window fills (through the shell's
// one adapter over the dialogs) and tests replace with a script. Its report lines and the
// audit records of what it wrote go into a RelatorioExecucao, which the window shows and
// appends once the run has committed. What the run takes from the program's settings and
// the current company comes in an AmbienteExecucao, never from the shared variables.
#include "Variante.h"
#include <QString>
#include <QStringList>
#include <QVector>

// The panels a run writes its captions on.
enum class PainelExecucao {
    Progresso,  // the run's progress, over a busy indicator (the import's reading and steps)
    Aguarde,    // the waiting panel over the window's input (a calculation's loading steps)
};

class Execucao {
public:
    virtual ~Execucao() = default;
    // A message with the OK button only.
    virtual void mensagem(const QString& texto) = 0;
    // A Yes/No question; true for Yes.
    virtual bool pergunta(const QString& texto) = 0;
    // The caption of one panel.
    virtual void legenda(PainelExecucao painel, const QString& texto) = 0;
    // Whether a caption given now would be shown: a run that passes captions at a high rate
    // builds one only then.
    virtual bool mostraLegenda() const { return true; }
    // How far the run is: `atual` of `total` steps.
    virtual void progresso(qint64 atual, qint64 total) = 0;
    // Every toolbar button off while the run works; the window gives them back after it.
    virtual void travaBarra() = 0;
};

// One audit record to append once the run has committed.
struct RegistroAuditoria {
    QString acao;   // gAcao
    QString chave;  // gChave
};

// What a run hands back to the window: its report lines, in order, the audit records of what
// it wrote, in order, and what it did.
struct RelatorioExecucao {
    QStringList linhas;
    QVector<RegistroAuditoria> auditoria;
    // What the run did, a line per step (lines read and refused, days calculated), for the
    // message with which the window says it is done once the run has committed.
    QStringList conclusao;

    // Appends the audit records in order, under the routine and option codes in force
    // (RegistraLog). Only for a run that committed.
    void gravaAuditoria() const;
};

// The settings and the current company's folder as a run takes them.
struct AmbienteExecucao {
    Variante variante;      // gEspecial
    QString bancoDados;     // gBancoDados: the SQL dialect's database kind
    QString pastaTrabalho;  // gPastaTrabalho: the current company's working folder

    // From the shared variables, as they stand when the run starts.
    static AmbienteExecucao atual();
};
