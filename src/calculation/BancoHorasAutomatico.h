#pragma once
// The automatic hours bank of a calculated day: what the employee's rule sends to the bank
// leaves the day's figures for their *BH twins, the day's earlier automatic and excuse
// movements of the treated histories give way to the new ones, and the day's remark gets
// the bank mark. The movements live in memory (LivroBancoHoras) until the run writes them.
#include "calculation/CalculoDia.h"
#include "core/Apontamento.h"
#include "calculation/MovimentoBancoHoras.h"
#include "core/RegrasApontamento.h"
#include "core/ContextoCalculo.h"
#include <map>
#include <utility>
#include <vector>

namespace calculo {

// The histories of the bank's movements.
inline const QString kHistoricoHorasExtras = QStringLiteral("HORAS EXTRAS");
inline const QString kHistoricoAtrasos = QStringLiteral("ATRASOS");
inline const QString kHistoricoFalta = QStringLiteral("FALTA");
inline const QString kHistoricoDSR = QStringLiteral("DSR");

// The company's movements as loaded, and what the run removed and added since.
class LivroBancoHoras {
public:
    LivroBancoHoras() = default;
    // The movements as stored.
    explicit LivroBancoHoras(const std::vector<MovimentoBancoHoras>& armazenados);

    // The employee's movements of a date, in Sequencia order.
    std::vector<MovimentoBancoHoras> movimentos(int empregado, const QDate& data) const;
    // Every movement of an employee, by date and Sequencia.
    std::vector<MovimentoBancoHoras> movimentos(int empregado) const;
    // One more than the highest Sequencia of the employee's movements of the date, whatever
    // their type and history; 1 when there is none.
    int proximaSequencia(int empregado, const QDate& data) const;
    // Adds the movement with the next Sequencia of its employee and date; returns it.
    MovimentoBancoHoras adiciona(MovimentoBancoHoras m);
    // Removes the employee's "A" and "J" movements of the date whose history, trimmed, is
    // exactly `historico`.
    void removeAutomaticos(int empregado, const QDate& data, const QString& historico);

    // For the writer: stored movements to delete, then movements to insert, each in
    // employee, date and Sequencia order. A movement added and removed within the run is in
    // neither.
    std::vector<MovimentoBancoHoras> removidos() const;
    std::vector<MovimentoBancoHoras> novos() const;
    // Every movement held now, stored or new, in employee, date and Sequencia order.
    std::vector<MovimentoBancoHoras> todos() const;

private:
    struct Entrada {
        MovimentoBancoHoras m;
        bool armazenado = false;
    };
    using Chave = std::pair<int, qint64>;  // employee, Julian day
    std::map<Chave, std::vector<Entrada>> m_dias;
    std::vector<MovimentoBancoHoras> m_removidos;
};

// Whether the day reaches the bank step. Mode "1" banks every day it writes (the excuse
// box means something else there); mode "2" passes over an excused day unless
// "Limpa Justificativas (Abonos)" is ticked; mode "4" never banks.
bool BancoHorasRoda(const OpcoesExecucao& op, const Apontamento& dia);

// The bank step of one day. `dia` gives the key, the weekday and the marks; `acumulados` are
// the day's rounded figures, moved here into their *BH twins. Movements are written for the treated histories only
// (mode "1" all; mode "2" those whose box is ticked), but the figures move either way.
void LancaBancoHoras(const OpcoesExecucao& op, const Apontamento& dia,
                     const QString& autorizacaoHE, const RegraApontamento& regra,
                     AcumuladoresDia& acumulados, QString& observacoes, LivroBancoHoras& livro);

// The remark with the bank mark handled: an earlier mark (the text, trimmed, ending in " BH"
// or being "BH") comes off, the rest of the text stays; when `banco`, the text, trimmed and
// cut to leave room in the 30 characters, gets " BH" after it.
QString MarcaBancoHoras(const QString& observacoes, bool banco);

} // namespace calculo
