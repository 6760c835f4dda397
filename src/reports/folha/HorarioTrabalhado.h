#pragma once
// The worked-schedule generation of the console's mode "5": punches written into an
// employee's day rows (held in memory) from the days' schedule times, either the two
// interval punches of days punched with only an entry and an exit, or every punch of working
// days without any of the punches the schedule gives. Generated times may move off the
// schedule by a drawn number of minutes; the draw is a seam (one generator per run, fixed in
// tests). Only Apont01..Apont04 and ApontJus01..ApontJus04 of the rows it changes are
// written, and the console stores them in its one transaction.
//
//   folha::OpcoesHorario o{.intervalo = true, .justificativa = 12};
//   folha::SorteioRelogio sorteio;
//   folha::GeraHorarioTrabalhado(dias, admissao, rescisao, horarioSeg, o, sorteio, marca);
#include "reports/ContextoConsole.h"
#include "reports/ModosConsole.h"
#include <functional>
#include <memory>
#include <random>
#include <span>

namespace folha {

// One value r uniform in [0, 1) per call.
class Sorteio {
public:
    virtual ~Sorteio() = default;
    virtual double sorteia() = 0;
};

// Seeded from the clock when made.
class SorteioRelogio : public Sorteio {
public:
    SorteioRelogio();
    double sorteia() override;

private:
    std::mt19937_64 m_gerador;
    std::uniform_real_distribution<double> m_uniforme{0.0, 1.0};
};

struct OpcoesHorario {
    bool intervalo = true;   // "Gera Horário de Intervalo"; false: "Gera Dia Completo"
    int justificativa = 0;   // the code every generated slot is marked with
    int quebraEntrada = 0;   // shift bounds in minutes
    int quebraIntervalo = 0;
    int quebraSaida = 0;
    bool tembris = false;    // weekend intervals from the Monday schedule
    // From the window's texts: the justification item ("  12-DESCRICAO") and the three boxes.
    static OpcoesHorario de(bool intervalo, const QString& justificativa, const QString& entrada,
                            const QString& intervaloQuebra, const QString& saida, bool tembris);
};

// Whether a time text holds hours 00-23 in characters 1-2 and minutes 00-59 in 4-5; any other
// text counts as blank.
bool HoraValida(QStringView t);

// The shift of a box with bound n: 0 without a draw when n is not above 0, else 0 to n (half
// for the interval, `metade`).
int Quebra(int n, bool metade, Sorteio& sorteio);

// The three ways a schedule time moves by a shift (the punch text).
QString AdiantaMinutos(const QString& t, int s);       // later within the hour (interval start, exit)
QString AntecipaNaHora(const QString& t, int s);       // earlier within the hour (interval end)
QString AntecipaComHora(const QString& t, int s);      // earlier, borrowing an hour (entry)

// The day rows of one employee, in date order. `marca` is called for each changed row with
// the columns written. `horarioSeg` is the Monday times of the employee's schedule (20
// characters).
void GeraHorarioTrabalhado(std::span<Apontamento> dias, const QString& dataAdmissao,
                           const QString& rescisaoDataSaida, const QString& horarioSeg,
                           const OpcoesHorario& opcoes, Sorteio& sorteio,
                           const std::function<void(Apontamento&, std::initializer_list<apontamento::Coluna>)>& marca);

// The console's body of mode "5". The generator is made at the run's first employee.
class CorpoHorarioTrabalhado : public CorpoConsole {
public:
    using FabricaSorteio = std::function<std::unique_ptr<Sorteio>()>;
    explicit CorpoHorarioTrabalhado(FabricaSorteio fabrica = {});
    void Executa(ContextoConsole& ctx) override;
    apontamento::Colunas ColunasLidas(const ContextoConsole& ctx) const override;

private:
    FabricaSorteio m_fabrica;
    std::unique_ptr<Sorteio> m_sorteio;
};

void InstalaHorarioTrabalhado(CorpoHorarioTrabalhado::FabricaSorteio fabrica = {});

} // namespace folha
