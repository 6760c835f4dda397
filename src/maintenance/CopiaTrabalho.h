#pragma once
// One employee's period as a maintenance window edits it: the day rows of the period, every
// hours-bank movement of the employee (the balance counts all of them) and the employee's
// excuse entries that touch the period, read at the employee load and edited in memory.
//
// A save writes only what differs from what was last read or written, in one transaction,
// and first checks each row it writes, in the columns it writes, against that: one row
// changed or gone meanwhile refuses the whole save with db::ConcurrencyError and writes
// nothing. The copy keeps its edits after a refused or failed save.
//
//   manutencao::CopiaTrabalho copia;
//   copia.carrega(c, {empresa, empregado, de, ate});
//   copia.dias()[3].Apont[0] = QStringLiteral("08.00");
//   copia.movimentos().push_back(credito);   // an empty Sequencia takes the next one
//   const auto g = copia.grava(c);           // then the window appends its audit
#include "calculation/MovimentoBancoHoras.h"
#include "calculation/excuses/LancamentoJustificativa.h"
#include "core/Apontamento.h"
#include <QDate>
#include <QString>
#include <QVector>

namespace db {
class Connection;
}

namespace manutencao {

// The message of a save refused because another workstation changed or removed a row.
QString MensagemConcorrencia();

class CopiaTrabalho {
public:
    struct Chave {
        int empresa = 0;
        int empregado = 0;
        QDate de, ate;  // both included
    };

    // Replaces the copy with the employee's rows as stored. Throws db::DbError.
    void carrega(db::Connection& c, const Chave& chave);
    // Back to the empty copy of no employee.
    void limpa();
    bool carregada() const { return m_carregada; }
    const Chave& chave() const { return m_chave; }

    // The day rows in date order. Days are edited in place, never added or removed, and
    // keep their keys.
    QVector<Apontamento>& dias() { return m_dias; }
    const QVector<Apontamento>& dias() const { return m_dias; }
    // The rows of the period's first and last weeks that lie outside the period: read by the
    // week's decision, which may change their charge columns (written by the save like the
    // days).
    QVector<Apontamento>& vizinhos() { return m_vizinhos; }
    const QVector<Apontamento>& vizinhos() const { return m_vizinhos; }
    // The week of `dia` was read whole by a week's decision: the next save first checks that
    // each of its rows still holds, in the columns that decision reads, what was read.
    void leuSemana(const QDate& dia);
    // The place of a day in dias(); -1 when the period has no row of that date.
    int indiceDia(const QDate& data) const;

    // The employee's movements in date and sequence order. A movement may be added (with
    // an empty Sequencia it takes the next of its date at the save), changed (keeping its
    // key) or removed.
    QVector<calculo::MovimentoBancoHoras>& movimentos() { return m_movimentos; }
    const QVector<calculo::MovimentoBancoHoras>& movimentos() const { return m_movimentos; }

    // The employee's own entries (not the collective ones) that touch the period; entries
    // may be added, changed or removed.
    QVector<calculo::LancamentoJustificativa>& lancamentos() { return m_lancamentos; }
    const QVector<calculo::LancamentoJustificativa>& lancamentos() const { return m_lancamentos; }

    // Whether anything differs from what was last read or written.
    bool alterada() const;
    // Drops every edit since the last read or write.
    void descarta();

    struct Gravacao {
        int dias = 0;                                        // day rows written
        QVector<calculo::MovimentoBancoHoras> inseridos;     // with their sequences
        QVector<calculo::MovimentoBancoHoras> alterados, excluidos;
        int lancamentos = 0;                                 // entries inserted or deleted
        bool vazia() const {
            return dias == 0 && inseridos.isEmpty() && alterados.isEmpty() && excluidos.isEmpty() &&
                   lancamentos == 0;
        }
    };
    // Writes what changed in one transaction (a savepoint inside the caller's): the changed
    // columns of each changed day (around the period too), the movements, the entries. Then what was written is the
    // copy's new starting point and new movements hold their sequences. Throws
    // db::ConcurrencyError (MensagemConcorrencia) or db::DbError; nothing is then written.
    Gravacao grava(db::Connection& c);

private:
    Chave m_chave;
    bool m_carregada = false;
    QVector<Apontamento> m_dias, m_diasLidos, m_vizinhos, m_vizinhosLidos;
    QVector<QDate> m_semanasLidas;  // their Sundays
    QVector<calculo::MovimentoBancoHoras> m_movimentos, m_movimentosLidos;
    QVector<calculo::LancamentoJustificativa> m_lancamentos, m_lancamentosLidos;
};

// The columns of `depois` whose stored value differs from `antes` (same key).
apontamento::Colunas ColunasAlteradas(const Apontamento& antes, const Apontamento& depois);

} // namespace manutencao
