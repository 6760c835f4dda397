#pragma once
// The day-row columns a calculation stores, as one index space: the current result columns,
// Observacoes and Justificativa, then the original ("_O") twins in the same order and
// Observacoes_O. The writers mark per row which of them they changed; the database writer
// builds its prepared UPDATE from the list of a mode (ColunasGravadas).
#include "calculation/LinhaApontamento.h"
#include "core/ContextoCalculo.h"
#include <bitset>
#include <vector>

namespace calculo {

enum Coluna : int {
#define TAVRINO_CAMPO(nome, contagem) Col##nome,
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    ColObservacoes,
    ColJustificativa,
    // The twins, in the order of the current columns. The slots of HorasExtrasBH, FaltasBH,
    // DSRBH and AtrasosBH have no column and are never used.
#define TAVRINO_CAMPO(nome, contagem) Col##nome##_O,
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    ColObservacoes_O,
    kQtdColunas
};

inline constexpr int kQtdResultados = ColObservacoes;
inline constexpr int kDeslocamentoOriginal = ColJustificativa + 1;
static_assert(ColObservacoes_O == kDeslocamentoOriginal + kQtdResultados);

using ColunasLinha = std::bitset<kQtdColunas>;

// The result groups of the window's boxes.
enum class Grupo { HT, HE, AN, FA, DS, AT };
inline constexpr Grupo kGrupos[] = {Grupo::HT, Grupo::HE, Grupo::AN,
                                    Grupo::FA, Grupo::DS, Grupo::AT};

constexpr Coluna Original(Coluna atual) { return Coluna(atual + kDeslocamentoOriginal); }
constexpr bool EhOriginal(Coluna c) { return c >= kDeslocamentoOriginal; }

// The column's name in dnvApontamentos ("HorasExtras_O", "Observacoes").
QString NomeColuna(Coluna c);
// The group of a current result column.
Grupo GrupoColuna(Coluna atual);
// The current result columns of a group, in the row's order. HorasExtrasAbonadas and
// AdicNoturnoAbonados belong to HE and AN: a current-set writer stores 0 in them, so that
// re-applying the excuses never adds to what an earlier application left.
const std::vector<Coluna>& ColunasGrupo(Grupo g);
// True for the current columns that have an original twin (all but the four *BH).
bool TemOriginal(Coluna atual);

// The numeric value of a result or original column (minutes, day counts in hundredths).
std::int64_t& Valor(LinhaApontamento& l, Coluna c);
std::int64_t Valor(const LinhaApontamento& l, Coluna c);
// The day figure of a current result column.
std::int64_t Valor(const ResultadosDia& r, Coluna atual);

// Whether a numeric column holds a day count (Faltas, FaltasAbonadas, DSR, DSRAbonado and
// their twins) rather than minutes.
bool EhContagem(Coluna c);
// A numeric column's value as stored, in hundredths: minutes as h.mm (90 minutes 130), a day
// count as it is (one day 100).
std::int64_t CentavosArmazenados(const LinhaApontamento& l, Coluna c);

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
