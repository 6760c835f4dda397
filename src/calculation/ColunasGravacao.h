#pragma once
// The day-row columns a calculation stores, in the day row's catalogue (core/Apontamento):
// the current result columns, Observacoes and Justificativa, their original ("_O") twins
// and Observacoes_O. The writers mark per row which of them they changed; the run's writer
// is prepared with the list of a mode (ColunasGravadas).
#include "core/Apontamento.h"
#include "core/ContextoCalculo.h"
#include <vector>

namespace calculo {

using apontamento::Coluna;
using enum apontamento::Coluna;
using apontamento::kDeslocamentoOriginal;
using apontamento::kQtdColunas;
using apontamento::kQtdResultados;
using ColunasLinha = apontamento::Colunas;
using apontamento::CentavosArmazenados;
using apontamento::EhContagem;
using apontamento::EhOriginal;
using apontamento::NomeColuna;
using apontamento::Original;
using apontamento::TemOriginal;
using apontamento::Valor;

// The result groups of the window's boxes.
enum class Grupo { HT, HE, AN, FA, DS, AT };
inline constexpr Grupo kGrupos[] = {Grupo::HT, Grupo::HE, Grupo::AN,
                                    Grupo::FA, Grupo::DS, Grupo::AT};

// The group of a current result column.
Grupo GrupoColuna(Coluna atual);
// The current result columns of a group, in the row's order. HorasExtrasAbonadas and
// AdicNoturnoAbonados belong to HE and AN: a current-set writer stores 0 in them, so that
// re-applying the excuses never adds to what an earlier application left.
const std::vector<Coluna>& ColunasGrupo(Grupo g);

// The box of a group in the window's options.
bool GrupoMarcado(const OpcoesExecucao& op, Grupo g);
bool TodosGruposMarcados(const OpcoesExecucao& op);

// Every column a run of the options' mode may store, in store order:
//  "1": the current result columns (Observacoes and Justificativa stay as stored);
//  "2": the ticked groups' current columns, Faltas and FaltasEmHoras (the lost-holiday
//       charge, whatever the boxes), Observacoes, and Justificativa with all six boxes;
//  "4": the ticked groups' "_O" columns, never a *BH one, Faltas_O and FaltasEmHoras_O,
//       Observacoes_O.
std::vector<Coluna> ColunasGravadas(const OpcoesExecucao& op);

} // namespace calculo
