#pragma once
// The day choice of the daily listings (modes "2", "4", "6") and the sums of the listed days,
// free of windows: an employee's day rows of the period in date order, the index of the day
// being decided and the options copied from the console's controls give the verdict. The
// checks that look at the following days walk the rows by index; after the employee's last
// row comes the end.
//
//   listagens::OpcoesSelecao o;            // the console's start values
//   o.chk11horas = true;
//   if (listagens::SelecionaDia(dias, i, o)) listagens::AcumulaTotaisDia(ctx, dias[i], o);
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

struct Apontamento;
struct ContextoConsole;

namespace listagens {

// The occurrence boxes, legal-limit boxes and justification filters as the operator left
// them; the defaults are the console's start values.
struct OpcoesSelecao {
    char modo = '2';
    bool chkHorasExtrasEnt = true, chkHorasExtrasInt = true, chkHorasExtrasSai = true;
    bool chkAdicionalNoturno = true, chkFaltas = true;
    bool chkAtrasosEnt = true, chkAtrasosInt = true, chkAtrasosSai = true;
    bool chkDSR = true, chkHorarioNormal = true;
    bool chkHorasCompensadas = false;
    enum class Restricao { Todos, Ativos, Afastados } restricao = Restricao::Ativos;
    bool chk2he = false, chkMais7HorasDomingo = false;
    bool chkMenosIntervalo = false;
    int txtMinutosMenos = 0;
    bool chk2HorasIntervalo = false, chk6HorasCorridas = false, chk3domingos = false, chk7dias = false,
         chk11horas = false;
    int lstAbono = 0;  // the justification code chosen, 0 for none
    bool chkSemJustificativa = false, chkComJustificativa = false;
    std::array<int, 5> txtExcetoJust{};  // 0 for an unused box

    // The listing's sums take the excused columns.
    bool abonados() const { return modo == '2' && chkComJustificativa; }
};

// The punches by slot for the interval checks: a slot holding more than one character
// keeps its place, others are ""; slot 1 is always taken, and an odd count repeats the
// last position so that it is even. Returns the count.
int CarregaMarcacoesDia(const Apontamento& dia, std::array<QString, 24>& marcacoes);

// The filled slots, wherever they lie.
int ContaMarcacoesDia(const Apontamento& dia);

struct OrdemMarcacoes {
    int quantidade = 0;
    QString ultima = QStringLiteral("00.00");  // the last filled slot
    bool foraDeOrdem = false;  // a punch earlier than the one before: the day runs past midnight
};
OrdemMarcacoes VerificaOrdemMarcacoes(const Apontamento& dia);

// Minutes of the day of a "HH.MM" or "HH:MM" text; nothing when it holds no time of day.
std::optional<int> MinutosDoDia(QStringView t);

// Whether dias[indice] goes into the listing of o.modo, the frame's employment and window
// tests having passed it. `dias`: the employee's rows of the period in date order.
bool SelecionaDia(std::span<const Apontamento> dias, std::size_t indice, const OpcoesSelecao& o);

// Adds a listed day into the employee, group and report sums and counts of the context.
// Quantities of time in minutes; the day counts (Faltas, DSR and their excused twins) in
// hundredths of a day, so that fractions of a day add exactly.
void AcumulaTotaisDia(ContextoConsole& ctx, const Apontamento& dia, const OpcoesSelecao& o);

} // namespace listagens
