#pragma once
// The calculation rules (dnvRegrasApontamento) as the calculation reads them, free of
// widgets: every column read once, into named fields, so that no reader parses a column
// again.
//
//   RegrasCalculo regras;
//   regras.carrega(gConexao);                       // every rule, once
//   if (const RegraApontamento* r = regras.regra(7))
//       ... r->inicioAdNot.minutos, r->toleranciaAtrasoEnt, r->bancoHoras[DiaSab].percentual
//
// Readings: a mark is true only for exactly "S"; a rounding applies per segment only for
// exactly "T"; a time is whole minutes, characters 1-2 × 60 plus characters 4-5 (blanks and
// NULL read 0; InicioAdNot may be later than FimAdNot: the window runs past midnight); a
// minute column is whole minutes, a stored fraction rounded half away from zero, NULL 0; a
// percentage is an exact number of ten-thousandths. AcrescimoAdNot is kept as stored; how
// it applies is the calculation's. CriterioHorasTrabalhadas and SomaDiminuiIntervalo, which
// no calculation reads, stay as their stored texts.
//
// ColunasRegra() is the register's column list: the description and the 108 settings, each
// with its kind, in the order the window shows them.
#include "ColunasCadastro.h"
#include <QString>
#include <array>
#include <vector>

namespace db {
class Connection;
class Recordset;
}

// A time column: whole minutes, and whether its text, trimmed, is exactly five characters
// (the calculation takes HorasDescontarDSR only then, else the employee's monthly base).
struct HoraRegra {
    int minutos = 0;
    bool cincoCaracteres = false;
};

// An exact decimal with four places, as ten-thousandths (14.2857 is 142857).
struct Decimal4 {
    qint64 dezMilesimos = 0;
    friend bool operator==(Decimal4, Decimal4) = default;
};

enum class Aplicacao { PorDia, PorTurno };

// One row of a rounding table: minutes up to `ate` become `igual`.
struct LinhaArredondamento {
    int ate = 0;
    int igual = 0;
};

// The automatic hours bank of one day type.
struct BancoHorasDia {
    bool automatico = false;
    Decimal4 percentual;
    HoraRegra minimo, maximo;
};
// Index of bancoHoras, and the column suffixes in that order.
enum DiaBancoHoras { DiaSeg, DiaTer, DiaQua, DiaQui, DiaSex, DiaSab, DiaDom, DiaFer, DiaFolga };
inline constexpr std::array<const char*, 9> kSufixosBancoHoras = {
    "Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom", "Fer", "Folga"};

struct RegraApontamento {
    int codigo = 0;
    QString descricao;

    bool soMarcacoesNormais = false;
    QString criterioHorasTrabalhadas;
    HoraRegra conversaoHoraAula;

    bool apontaIntervalo = false;
    bool intervaloFlexivel = false;
    bool descontaIntervaloHESab = false;
    bool descontaIntervaloHEDom = false;
    bool descontaIntervaloHEFolga = false;
    bool descontaIntervaloAdNot = false;
    bool preencheIntervaloAutomatico = false;
    QString somaDiminuiIntervalo;
    HoraRegra somaDiminuiHoras, somaDiminuiLimiteHE;

    HoraRegra inicioAdNot, fimAdNot;
    int toleranciaAdNot = 0;
    Decimal4 acrescimoAdNot;

    HoraRegra minimoHorasSaidaEntrada, maximoHEDiasNormais, maximoHEDiasLivres;
    Decimal4 acrescimoHENoturna;
    bool compensaAtrasoHEDia = false;
    bool compensaAtrasoHEMes = false;
    int toleranciaHEEnt = 0, toleranciaHEInt = 0, toleranciaHESaida = 0, toleranciaHEDia = 0;
    std::array<LinhaArredondamento, 6> arredondaHE{};
    Aplicacao aplicaArredondamentoHE = Aplicacao::PorDia;

    HoraRegra horasDescontarDSR;
    bool descontaDomFalta = false;
    bool descontaDomAtraso = false;
    int descontaDomTolerancia = 0;
    HoraRegra horasDescontarFalta, horasAbaterCafe, horasDescontarCompensacao;
    bool descontaSabEmHoras = false;
    int toleranciaAtrasoEnt = 0, toleranciaAtrasoInt = 0, toleranciaAtrasoSaida = 0;
    int toleranciaAtrasoDia = 0, toleranciaAtrasoSemana = 0, toleranciaAtrasoPeriodo = 0;
    int toleranciaAtrasoCafe = 0;
    std::array<LinhaArredondamento, 6> arredondaAtraso{};
    Aplicacao aplicaArredondamentoAtraso = Aplicacao::PorDia;

    bool bhAutomaticoHETodas = false;
    bool bhAutomaticoAtraso = false;
    bool bhAutomaticoFaltas = false;
    bool bhAutomaticoDSR = false;
    std::array<BancoHorasDia, 9> bancoHoras{};
};

// Calls f(column, field) for the description and each of the 108 settings of `r`, by
// column name; the field's type says how its column reads (QString, bool, HoraRegra, int
// minutes, Decimal4, Aplicacao).
template <class R, class F>
void PercorreRegra(R& r, F&& f) {
    f("Descricao", r.descricao);
    f("SoMarcacoesNormais", r.soMarcacoesNormais);
    f("CriterioHorasTrabalhadas", r.criterioHorasTrabalhadas);
    f("ConversaoHoraAula", r.conversaoHoraAula);
    f("ApontaIntervalo", r.apontaIntervalo);
    f("IntervaloFlexivel", r.intervaloFlexivel);
    f("DescontaIntervaloHE_Sab", r.descontaIntervaloHESab);
    f("DescontaIntervaloHE_Dom", r.descontaIntervaloHEDom);
    f("DescontaIntervaloHE_Folga", r.descontaIntervaloHEFolga);
    f("DescontaIntervaloAdNot", r.descontaIntervaloAdNot);
    f("PreencheIntervaloAutomatico", r.preencheIntervaloAutomatico);
    f("SomaDiminuiIntervalo", r.somaDiminuiIntervalo);
    f("SomaDiminuiHoras", r.somaDiminuiHoras);
    f("SomaDiminuiLimiteHE", r.somaDiminuiLimiteHE);
    f("InicioAdNot", r.inicioAdNot);
    f("FimAdNot", r.fimAdNot);
    f("ToleranciaAdNot", r.toleranciaAdNot);
    f("AcrescimoAdNot", r.acrescimoAdNot);
    f("MinimoHorasSaidaEntrada", r.minimoHorasSaidaEntrada);
    f("MaximoHEDiasNormais", r.maximoHEDiasNormais);
    f("MaximoHEDiasLivres", r.maximoHEDiasLivres);
    f("AcrescimoHENoturna", r.acrescimoHENoturna);
    f("CompensaAtrasoHEDia", r.compensaAtrasoHEDia);
    f("CompensaAtrasoHEMes", r.compensaAtrasoHEMes);
    f("ToleranciaHEEnt", r.toleranciaHEEnt);
    f("ToleranciaHEInt", r.toleranciaHEInt);
    f("ToleranciaHESaida", r.toleranciaHESaida);
    f("ToleranciaHEDia", r.toleranciaHEDia);
    static const char* const heAte[] = {"ArredondaHEAte_1", "ArredondaHEAte_2", "ArredondaHEAte_3",
                                        "ArredondaHEAte_4", "ArredondaHEAte_5", "ArredondaHEAte_6"};
    static const char* const heIgual[] = {"ArredondaHEIgual_1", "ArredondaHEIgual_2",
                                          "ArredondaHEIgual_3", "ArredondaHEIgual_4",
                                          "ArredondaHEIgual_5", "ArredondaHEIgual_6"};
    for (int i = 0; i < 6; ++i) f(heAte[i], r.arredondaHE[i].ate);
    for (int i = 0; i < 6; ++i) f(heIgual[i], r.arredondaHE[i].igual);
    f("AplicaArredondamentoHE", r.aplicaArredondamentoHE);
    f("HorasDescontarDSR", r.horasDescontarDSR);
    f("DescontaDomFalta", r.descontaDomFalta);
    f("DescontaDomAtraso", r.descontaDomAtraso);
    f("DescontaDomTolerancia", r.descontaDomTolerancia);
    f("HorasDescontarFalta", r.horasDescontarFalta);
    f("HorasAbaterCafe", r.horasAbaterCafe);
    f("HorasDescontarCompensacao", r.horasDescontarCompensacao);
    f("DescontaSabEmHoras", r.descontaSabEmHoras);
    f("ToleranciaAtrasoEnt", r.toleranciaAtrasoEnt);
    f("ToleranciaAtrasoInt", r.toleranciaAtrasoInt);
    f("ToleranciaAtrasoSaida", r.toleranciaAtrasoSaida);
    f("ToleranciaAtrasoDia", r.toleranciaAtrasoDia);
    f("ToleranciaAtrasoSemana", r.toleranciaAtrasoSemana);
    f("ToleranciaAtrasoPeriodo", r.toleranciaAtrasoPeriodo);
    f("ToleranciaAtrasoCafe", r.toleranciaAtrasoCafe);
    static const char* const atAte[] = {"ArredondaAtrasoAte_1", "ArredondaAtrasoAte_2",
                                        "ArredondaAtrasoAte_3", "ArredondaAtrasoAte_4",
                                        "ArredondaAtrasoAte_5", "ArredondaAtrasoAte_6"};
    static const char* const atIgual[] = {"ArredondaAtrasoIgual_1", "ArredondaAtrasoIgual_2",
                                          "ArredondaAtrasoIgual_3", "ArredondaAtrasoIgual_4",
                                          "ArredondaAtrasoIgual_5", "ArredondaAtrasoIgual_6"};
    for (int i = 0; i < 6; ++i) f(atAte[i], r.arredondaAtraso[i].ate);
    for (int i = 0; i < 6; ++i) f(atIgual[i], r.arredondaAtraso[i].igual);
    f("AplicaArredondamentoAtraso", r.aplicaArredondamentoAtraso);
    f("BHAutomaticoHETodas", r.bhAutomaticoHETodas);
    f("BHAutomaticoAtraso", r.bhAutomaticoAtraso);
    f("BHAutomaticoFaltas", r.bhAutomaticoFaltas);
    f("BHAutomaticoDSR", r.bhAutomaticoDSR);
    static const QString prefixos[4] = {QStringLiteral("BHAutomaticoHE"), QStringLiteral("BHPercHE"),
                                        QStringLiteral("BHMinimoHE"), QStringLiteral("BHMaximoHE")};
    for (int k = 0; k < 4; ++k)
        for (size_t d = 0; d < kSufixosBancoHoras.size(); ++d) {
            const QString c = prefixos[k] + QLatin1String(kSufixosBancoHoras[d]);
            auto& b = r.bancoHoras[d];
            if (k == 0) f(c, b.automatico);
            else if (k == 1) f(c, b.percentual);
            else if (k == 2) f(c, b.minimo);
            else f(c, b.maximo);
        }
}

// The description and the 108 settings with their kinds, as the register shows them.
const QList<ColunaCadastro>& ColunasRegra();

// The rule of the current row of `rs`.
RegraApontamento LeRegra(const db::Recordset& rs);

// Every rule, read once; looked up by code, the first row of a code winning.
class RegrasCalculo {
public:
    static const QString kSql;  // "Select * from dnvRegrasApontamento Order by CodigoRegra"
    void carrega(db::Connection& c);
    const RegraApontamento* regra(int codigo) const;
    const std::vector<RegraApontamento>& regras() const { return m_regras; }

private:
    std::vector<RegraApontamento> m_regras;
};
