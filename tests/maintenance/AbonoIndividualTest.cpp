#include "calculation/ColunasTeste.h"
#include "calculation/excuses/LancaAbonos.h"
#include "maintenance/AbonoIndividual.h"
#include "maintenance/PedidoAbonoTeste.h"
#include <gtest/gtest.h>

using namespace calculo;
using namespace manutencao;
using testcalculo::Dia;
using testcalculo::Minutos;
using testcalculo::Preenche;
using testcalculo::Texto;

namespace {

const QDate kQuarta(2024, 3, 6);  // a Wednesday; its Sunday is 3 March

Apontamento Linha(const QDate& data, const char* colunas) {
    Apontamento l;
    l.CodigoEmpresa = 1;
    l.CodigoEmpregado = 123;
    l.DataApontamento = data;
    static const char* kDias[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    l.DiaSemana = QString::fromLatin1(kDias[data.dayOfWeek() % 7]);
    l.Horario[0] = QStringLiteral("08:00");
    l.Observacoes = QStringLiteral("CALCULADO");
    l.atual = Dia(colunas);
    return l;
}

ContextoAbono Contexto() { return {1, 123, {7, 12}}; }

// The way, as the frame's boxes give it: "I" integral, "H" by hours; then "B" to the bank,
// "C" compensated, "P" with "Parcial" ticked.
PedidoAbono Pedido(const char* ocorrencia, const char* modo, const char* horas = "  :  ",
                   const QDate& dia = kQuarta) {
    PedidoAbono p = manutencaoteste::PedidoDoModo(dia, ocorrencia, modo, horas);
    p.justificativa = QStringLiteral("  12-ATESTADO");
    p.observacao = QStringLiteral("ATESTADO MEDICO");
    return p;
}

// One excuse on one day: the day before, the columns that change (the others keep their
// values), the entry stored (none when `tipo` is null).
struct Caso {
    const char* nome;
    const char* ocorrencia;
    const char* modo;
    const char* horas;
    const char* antes;
    const char* mudancas;
    const char* tipo;
    const char* abonadas = "0";
};

void Verifica(const Caso& c) {
    SCOPED_TRACE(c.nome);
    QVector<Apontamento> dias{Linha(kQuarta, c.antes)};
    QVector<LancamentoJustificativa> lancamentos;
    ResultadosDia esperado = dias[0].atual;
    Preenche(esperado, c.mudancas);
    const AbonoConfirmado r = ConfirmaAbono(dias, lancamentos, Contexto(), Pedido(c.ocorrencia, c.modo, c.horas));
    EXPECT_EQ(r.mensagem, QString());
    EXPECT_EQ(Texto(dias[0].atual), Texto(esperado));
    if (!c.tipo) {
        EXPECT_TRUE(lancamentos.isEmpty());
        EXPECT_FALSE(r.alterou());
        EXPECT_EQ(dias[0].Observacoes, QStringLiteral("CALCULADO"));
        return;
    }
    ASSERT_EQ(lancamentos.size(), 1);
    EXPECT_EQ(lancamentos[0].Ocorrencia, QString::fromLatin1(c.ocorrencia));
    EXPECT_EQ(lancamentos[0].Tipo, QString::fromLatin1(c.tipo));
    EXPECT_EQ(Horas::deMinutos(lancamentos[0].HorasAbonadas).texto(),
              Horas::deMinutos(Minutos(QString::fromLatin1(c.abonadas))).texto());
    EXPECT_EQ(r.dia, std::optional<qsizetype>(0));
}

// The day calculated again and the stored entries applied by the excuse run, its postings
// in `banco`. The entries are numbered in the order the copy made them, as its save does.
QVector<Apontamento> Recalcula(const Apontamento& calculado, QVector<LancamentoJustificativa> lancamentos,
                               QVector<MovimentoBancoHoras>& banco) {
    OpcoesExecucao o;
    o.modo = QStringLiteral("1");
    o.empresa = 1;
    o.dataInicial = QDate(2024, 3, 1);
    o.dataFinal = QDate(2024, 3, 31);
    for (qsizetype i = 0; i < lancamentos.size(); ++i)
        if (lancamentos[i].Ordem == 0) lancamentos[i].Ordem = int(i) + 1;
    QVector<Apontamento> dias{calculado};
    AplicacaoAbonos(lancamentos, o, {}).aplica(dias, {0}, banco, nullptr);
    return dias;
}

} // namespace

// Absences: the window's worked days; a move to the bank and a compensation by hours follow the
// excuse run (the hours leave the absence, the day count loses their share), stopping at what
// stands; an empty box stores nothing.
TEST(AbonoIndividual, Faltas) {
    const char* oito = "Faltas=1 FaltasEmHoras=8.00 Atrasos=0.10";
    const Caso casos[] = {
        {"integral, excused", "FA", "I", "08:00", "Faltas=1 FaltasEmHoras=8.00",
         "Faltas=0 FaltasEmHoras=0 FaltasAbonadas=1 FaltasEmHorasAbonadas=8.00", "I", "8.00"},
        {"integral, excused, adding up", "FA", "I", "07:20",
         "Faltas=1 FaltasEmHoras=7.20 FaltasAbonadas=1 FaltasEmHorasAbonadas=0.50",
         "Faltas=0 FaltasEmHoras=0 FaltasAbonadas=2 FaltasEmHorasAbonadas=8.10", "I", "7.20"},
        {"integral, bank: the bank column adds up", "FA", "IB", "08:00",
         "Faltas=1 FaltasEmHoras=8.00 FaltasBH=2.00", "Faltas=0 FaltasEmHoras=0 FaltasBH=10.00", "H",
         "8.00"},
        {"integral, compensation", "FA", "IC", "07:20",
         "Faltas=1 FaltasEmHoras=7.20 AtrasosCompensado=0.45",
         "Faltas=0 FaltasEmHoras=0 AtrasosCompensado=8.05", "I", "7.20"},
        {"by hours, excused: the rest replaces the lateness", "FA", "H", "03:00", oito,
         "Faltas=0 FaltasEmHoras=0 FaltasAbonadas=1 FaltasEmHorasAbonadas=3.00 Atrasos=5.00", "P",
         "3.00"},
        {"by hours, bank: hours and their share of the day leave the absence", "FA", "HB", "03:00",
         oito, "Faltas=0.62 FaltasEmHoras=5.00 FaltasBH=3.00", "H", "3.00"},
        {"by hours, compensation: hours and their share of the day leave the absence", "FA", "HC", "03:00",
         "Faltas=1 FaltasEmHoras=8.00 Atrasos=0.10 AtrasosCompensado=0.40",
         "Faltas=0.62 FaltasEmHoras=5.00 AtrasosCompensado=3.40", "P", "3.00"},
        {"by hours, compensation above what stands: capped", "FA", "HPC", "03:00",
         "Faltas=1 FaltasEmHoras=2.00", "Faltas=0 FaltasEmHoras=0 AtrasosCompensado=2.00", "P", "2.00"},
        {"by hours of an empty box stores nothing", "FA", "H", "  :  ", oito, "", nullptr},
        {"by hours of 00:00 to the bank stores nothing", "FA", "HB", "00:00", oito, "", nullptr},
    };
    for (const Caso& c : casos) Verifica(c);
}

// Lost paid rest: the share of a part is the count that stands times the hours excused over
// the hours that stand, so that 3.40 then 1.50 of 7.20 leave a quarter of the day with 1.50.
TEST(AbonoIndividual, DSR) {
    const char* dia = "DSR=1 DSREmHoras=7.20";
    const char* metade = "DSR=0.50 DSREmHoras=3.40 DSRAbonado=0.50 DSREmHorasAbonado=3.40";
    const Caso casos[] = {
        {"integral, excused", "DS", "I", "07:20", dia,
         "DSR=0 DSREmHoras=0 DSRAbonado=1 DSREmHorasAbonado=7.20", "I", "7.20"},
        {"integral, bank", "DS", "IB", "07:20", dia, "DSR=0 DSREmHoras=0 DSRBH=7.20", "H", "7.20"},
        {"integral, compensation", "DS", "IC", "07:20", dia, "DSR=0 DSREmHoras=0 DSRCompensado=7.20 AtrasosCompensado=7.20",
         "I", "7.20"},
        {"by hours, excused: half", "DS", "HP", "03:40", dia,
         "DSR=0.50 DSREmHoras=3.40 DSRAbonado=0.50 DSREmHorasAbonado=3.40", "P", "3.40"},
        {"by hours, excused again: the share of what stands", "DS", "HP", "01:50", metade,
         "DSR=0.25 DSREmHoras=1.50 DSRAbonado=0.75 DSREmHorasAbonado=5.30", "P", "1.50"},
        {"by hours, bank: the share leaves the day", "DS", "HB", "03:40", dia,
         "DSR=0.50 DSREmHoras=3.40 DSRBH=3.40", "H", "3.40"},
        {"by hours, compensation: the share of the day leaves the rest", "DS", "HC", "03:40", dia,
         "DSR=0.50 DSREmHoras=3.40 DSRCompensado=3.40 AtrasosCompensado=3.40", "P", "3.40"},
    };
    for (const Caso& c : casos) Verifica(c);
}

// Lateness and overtime: the window's worked days; the segments lose what the total loses
// whatever the destination, and bank and compensated columns add up.
TEST(AbonoIndividual, AtrasosEHorasExtras) {
    const Caso casos[] = {
        {"lateness integral, excused", "AT", "I", "01:30",
         "Atrasos=1.30 AtrasosEnt=0.30 AtrasosSai=1.00 AtrasosAbonados=0.20",
         "Atrasos=0 AtrasosEnt=0 AtrasosSai=0 AtrasosAbonados=1.50", "I", "1.30"},
        {"lateness integral, bank: bank adds up, no segment left", "AT", "IB", "01:10",
         "Atrasos=1.10 AtrasosEnt=1.10 AtrasosBH=0.20", "Atrasos=0 AtrasosEnt=0 AtrasosBH=1.30", "H", "1.10"},
        {"lateness integral, compensation", "AT", "IC", "00:50",
         "Atrasos=0.50 AtrasosSai=0.50 AtrasosCompensado=0.40",
         "Atrasos=0 AtrasosSai=0 AtrasosCompensado=1.30", "I", "0.50"},
        {"lateness by hours: the exact match on a later segment", "AT", "HP", "00:45",
         "Atrasos=1.30 AtrasosEnt=0.30 AtrasosInt=0.45 AtrasosSai=0.15",
         "Atrasos=0.45 AtrasosInt=0 AtrasosAbonados=0.45", "P", "0.45"},
        {"lateness by hours: taken in order", "AT", "H", "00:40",
         "Atrasos=1.15 AtrasosEnt=0.30 AtrasosSai=0.45",
         "Atrasos=0.35 AtrasosEnt=0 AtrasosSai=0.35 AtrasosAbonados=0.40", "P", "0.40"},
        {"lateness by hours, bank a second time: 1.15 moved in all", "AT", "HB", "00:45",
         "Atrasos=1.30 AtrasosBH=0.30", "Atrasos=0.45 AtrasosBH=1.15", "H", "0.45"},
        {"lateness by hours, compensation: the segment follows the total", "AT", "HC", "00:30",
         "Atrasos=1.00 AtrasosEnt=1.00", "Atrasos=0.30 AtrasosEnt=0.30 AtrasosCompensado=0.30", "P", "0.30"},
        {"overtime by hours, compensation: the segment follows the total", "HE", "HC", "00:30",
         "HorasExtras=1.00 HorasExtrasSai=1.00",
         "HorasExtras=0.30 HorasExtrasSai=0.30 HorasExtrasCompensado=0.30", "P", "0.30"},
        {"overtime by hours, excused", "HE", "HP", "01:10",
         "HorasExtras=1.30 HorasExtrasEnt=1.00 HorasExtrasSai=0.30",
         "HorasExtras=0.20 HorasExtrasEnt=0 HorasExtrasSai=0.20 HorasExtrasAbonadas=1.10", "P", "1.10"},
        {"overtime integral, bank: no segment left", "HE", "IB", "02:00",
         "HorasExtras=2.00 HorasExtrasSai=2.00", "HorasExtras=0 HorasExtrasSai=0 HorasExtrasBH=2.00", "H", "2.00"},
        {"overtime integral, compensation: compensations add up", "HE", "IC", "00:50",
         "HorasExtras=0.50 HorasExtrasEnt=0.50 HorasExtrasCompensado=0.40",
         "HorasExtras=0 HorasExtrasEnt=0 HorasExtrasCompensado=1.30", "I", "0.50"},
        {"lateness by hours to the bank above what stands: the entry keeps the 0.30 moved", "AT", "HB", "01:00",
         "Atrasos=0.30 AtrasosSai=0.30", "Atrasos=0 AtrasosSai=0 AtrasosBH=0.30", "H", "0.30"},
    };
    for (const Caso& c : casos) Verifica(c);
}

// Night premium: no bank and no compensation; by hours without "Parcial" is stored "H", which
// the excuse run reads as a part; an amount above what stands excuses what stands, and the
// entry keeps what it excused.
TEST(AbonoIndividual, AdicNoturno) {
    const Caso casos[] = {
        {"integral, adding up", "AN", "IBC", "01:30", "AdicNoturno=1.30 AdicNoturnoAbonados=0.45",
         "AdicNoturno=0 AdicNoturnoAbonados=2.15", "I", "1.30"},
        {"by hours with Parcial", "AN", "HP", "00:45", "AdicNoturno=1.30",
         "AdicNoturno=0.45 AdicNoturnoAbonados=0.45", "P", "0.45"},
        {"by hours without Parcial", "AN", "HB", "00:45", "AdicNoturno=1.30",
         "AdicNoturno=0.45 AdicNoturnoAbonados=0.45", "H", "0.45"},
        {"above what stands", "AN", "HP", "01:00", "AdicNoturno=0.30",
         "AdicNoturno=0 AdicNoturnoAbonados=0.30", "P", "0.30"},
    };
    for (const Caso& c : casos) Verifica(c);
}

// "&Confirma" checks the frame again; a refusal changes nothing.
TEST(AbonoIndividual, Refusals) {
    struct Recusa {
        const char* nome;
        PedidoAbono pedido;
        QString mensagem;
    };
    auto com = [](PedidoAbono p, auto muda) {
        muda(p);
        return p;
    };
    const Recusa casos[] = {
        {"Sim without an occurrence", com(Pedido("", "I"), [](PedidoAbono&) {}), kMensagemMarqueItem},
        {"an occurrence that does not stand", Pedido("DS", "I"), kMensagemMarqueItem},
        {"a day outside the copy", Pedido("FA", "I", "  :  ", kQuarta.addDays(1)), kMensagemMarqueItem},
        {"24:00", Pedido("AT", "HP", "24:00"), kMensagemHorasAbonarInvalido},
        {"10:60", Pedido("AT", "HP", "10:60"), kMensagemHorasAbonarInvalido},
        {"letters", Pedido("AT", "HP", "1a:00"), kMensagemHorasAbonarInvalido},
        {"an unknown justification",
         com(Pedido("AT", "I"), [](PedidoAbono& p) { p.justificativa = QStringLiteral("13"); }),
         kMensagemJustificativaNaoCadastrada},
        {"an unknown justification with Não",
         com(Pedido("", "I"), [](PedidoAbono& p) { p.sim = false; p.justificativa = QStringLiteral("99"); }),
         kMensagemJustificativaNaoCadastrada},
    };
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.nome);
        QVector<Apontamento> dias{Linha(kQuarta, "Faltas=1 FaltasEmHoras=8.00 Atrasos=1.00")};
        const QVector<Apontamento> antes = dias;
        QVector<LancamentoJustificativa> lancamentos;
        const AbonoConfirmado r = ConfirmaAbono(dias, lancamentos, Contexto(), c.pedido);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_FALSE(r.alterou());
        EXPECT_EQ(dias, antes);
        EXPECT_TRUE(lancamentos.isEmpty() && r.auditoria.isEmpty());
    }
    EXPECT_EQ(MinutosAbono(QStringLiteral("23:59")), std::optional<std::int64_t>(23 * 60 + 59));
    EXPECT_EQ(MinutosAbono(QStringLiteral("  :  ")), std::optional<std::int64_t>(0));
    EXPECT_EQ(MinutosAbono(QStringLiteral(" 1:3 ")), std::optional<std::int64_t>(63));
}

// An observation typed on a holiday or a day off follows the day's kind, cut to 30 characters,
// with an excuse entry or without one; a text already led by the kind stays as typed.
TEST(AbonoIndividual, AHolidayKeepsItsKindBeforeATypedObservation) {
    struct Caso {
        const char* feriado;
        const char* folga;
        bool sim;
        const char* digitada;
        const char* texto;
    };
    const Caso casos[] = {
        {"S", "N", false, "Feriado de Corpus Christi", "FERIADO Feriado de Corpus Chri"},
        {"S", "N", true, "Feriado de Corpus Christi", "FERIADO Feriado de Corpus Chri"},
        {"N", "S", false, "Compensado", "FOLGA Compensado"},
        {"S", "S", false, "Ponte", "FOLGA Ponte"},
        {"S", "N", false, "FERIADO MUNICIPAL", "FERIADO MUNICIPAL"},
        {"N", "N", false, "Feriado de Corpus Christi", "Feriado de Corpus Christi"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.feriado << c.folga << c.sim << ' ' << c.digitada);
        QVector<Apontamento> dias{Linha(kQuarta, "Atrasos=1.00")};
        dias[0].Feriado = QLatin1String(c.feriado);
        dias[0].Folga = QLatin1String(c.folga);
        QVector<LancamentoJustificativa> lancamentos;
        PedidoAbono p = Pedido("AT", "I");
        p.sim = c.sim;
        p.observacao = QString::fromUtf8(c.digitada);
        const AbonoConfirmado r = ConfirmaAbono(dias, lancamentos, Contexto(), p);
        EXPECT_EQ(r.mensagem, QString());
        EXPECT_EQ(dias[0].Observacoes, QString::fromUtf8(c.texto));
    }
}

// Without "Sim" only a justification or an observation typed reaches the day: no entry, no
// audit. "Desc. DSR:" alone excuses the paid rest. The observation is cut to 30 characters
// and the entry carries the frame's texts.
TEST(AbonoIndividual, DayTextsAndTheEntry) {
    QVector<Apontamento> dias{Linha(kQuarta, "DSR=1 DSREmHoras=7.20 Atrasos=1.00")};
    QVector<LancamentoJustificativa> lancamentos;
    PedidoAbono p = Pedido("AT", "I");
    p.sim = false;
    p.justificativa.clear();
    p.observacao = QStringLiteral("SÓ UMA NOTA");
    AbonoConfirmado r = ConfirmaAbono(dias, lancamentos, Contexto(), p);
    EXPECT_EQ(r.dia, std::optional<qsizetype>(0));
    EXPECT_EQ(dias[0].Observacoes, QStringLiteral("SÓ UMA NOTA"));
    EXPECT_EQ(dias[0].atual.Atrasos, 60);
    EXPECT_TRUE(lancamentos.isEmpty() && r.auditoria.isEmpty());

    p = Pedido("DS", "I");
    p.sim = false;
    p.observacao = QStringLiteral("ATESTADO MEDICO DE COMPARECIMENTO A CONSULTA");
    r = ConfirmaAbono(dias, lancamentos, Contexto(), p);
    EXPECT_EQ(dias[0].atual.DSR, 0);
    EXPECT_EQ(dias[0].Observacoes, QStringLiteral("ATESTADO MEDICO DE COMPARECIME"));
    EXPECT_EQ(dias[0].Justificativa, 12);
    ASSERT_EQ(lancamentos.size(), 1);
    LancamentoJustificativa esperado;
    esperado.CodigoEmpresa = 1;
    esperado.CodigoEmpregado = 123;
    esperado.EstruturaOrganizacional = QStringLiteral("T");
    esperado.DataApontamento = esperado.DataFinal = QStringLiteral("20240306");
    esperado.Ocorrencia = QStringLiteral("DS");
    esperado.Tipo = QStringLiteral("I");
    esperado.HorasAbonadas = 440;
    esperado.Obs = QStringLiteral("ATESTADO MEDICO DE COMPARECIME");
    esperado.CodigoJustificativa = 12;
    esperado.Estado = QStringLiteral(" ");
    esperado.Destino = QStringLiteral("A");
    EXPECT_EQ(lancamentos[0], esperado);
    ASSERT_EQ(r.auditoria.size(), 1);
    EXPECT_EQ(r.auditoria[0].acao, QStringLiteral("06"));
    EXPECT_EQ(r.auditoria[0].chave, QStringLiteral("1-123-06/03/2024"));
}

// A second excuse of a day and occurrence: by hours of the same type, right after the entry
// this copy made, it adds its amount to that entry; otherwise (another type, or an entry the
// copy did not make) it is an entry of its own after the first. The collective window's entry
// of the same day and code stays as it is.
TEST(AbonoIndividual, SecondExcuseOfADay) {
    for (const bool lembra : {true, false}) {
        SCOPED_TRACE(lembra ? "entry made by this copy" : "entry of an earlier copy");
        QVector<Apontamento> dias{Linha(kQuarta, "Atrasos=2.00 AtrasosEnt=2.00")};
        LancamentoJustificativa coletivo;
        coletivo.CodigoEmpresa = 1;
        coletivo.CodigoEmpregado = 123;
        coletivo.DataApontamento = coletivo.DataFinal = QStringLiteral("20240306");
        coletivo.Ocorrencia = QStringLiteral("AT");
        coletivo.Tipo = QStringLiteral("P");
        coletivo.HorasAbonadas = 5;
        coletivo.Estado = QStringLiteral("C");
        QVector<LancamentoJustificativa> lancamentos{coletivo};
        QVector<OrigemAbono> origens;
        ContextoAbono ctx = Contexto();
        ctx.origens = lembra ? &origens : nullptr;
        for (const char* horas : {"00:30", "00:45"})
            ConfirmaAbono(dias, lancamentos, ctx, Pedido("AT", "HB", horas));
        const AbonoConfirmado r = ConfirmaAbono(dias, lancamentos, ctx, Pedido("AT", "HP", "00:10"));
        QStringList entradas;
        for (const LancamentoJustificativa& l : lancamentos)
            entradas << l.Tipo + QString::number(l.HorasAbonadas) + l.Estado.trimmed();
        EXPECT_EQ(entradas, lembra ? QStringList({"P5C", "H75", "P10"}) : QStringList({"P5C", "H30", "H45", "P10"}));
        EXPECT_EQ(r.lancamentos, QVector<qsizetype>{lancamentos.size() - 1});
        EXPECT_EQ(Texto(dias[0].atual),
                  Texto(Dia("Atrasos=0.35 AtrasosEnt=0.35 AtrasosBH=1.15 AtrasosAbonados=0.10")));
    }
}

// After an integral absence the day's lost paid rest goes the same way, when the week's
// Sunday is in the copy and no other day of the week has an absence standing.
// The week decided again after an excuse, as the calculation decides it after its excuses:
// the rest charged on Wednesday ("HorasDescontarDSR" 08:00), a holiday on Thursday charged
// a day of the monthly base (7.20). A week whose absences are all gone loses neither; one
// that still loses its rest has the charge on the first day whose absence stands (Friday), the
// rest's excuse on Wednesday gone with Wednesday's charge.
TEST(AbonoIndividual, TheWeekDecidedAgain) {
    struct Semana {
        const char* nome;
        QDate primeiro;        // the copy's first day (the rows before it are around the period)
        const char* quarta;    // Wednesday's columns before
        const char* sexta;     // Friday's columns
        const char* modo;
        bool regra;            // the employee's rule at hand
        const char* dia;       // Wednesday's columns after
        const char* feriado;   // Thursday's columns after
        const char* sextaDepois = nullptr;  // Friday's after, when they change
    };
    const char* falta = "Faltas=1 FaltasEmHoras=8.00 DSR=1 DSREmHoras=8.00";
    const char* feriado = "Faltas=1 FaltasEmHoras=7.20";
    const char* abonada = "FaltasAbonadas=1 FaltasEmHorasAbonadas=8.00";
    const Semana casos[] = {
        {"a week without other absences", QDate(2024, 3, 3), falta, "", "I", true, abonada, ""},
        {"to the bank", QDate(2024, 3, 3), falta, "", "IB", true, "FaltasBH=8.00", ""},
        {"an absence standing on the Friday: the charge goes there", QDate(2024, 3, 3), falta,
         "Faltas=1 FaltasEmHoras=8.00", "I", true, abonada, feriado, "Faltas=1 FaltasEmHoras=8.00 DSR=1 DSREmHoras=8.00"},
        {"an absence excused on the Friday", QDate(2024, 3, 3), falta, "FaltasAbonadas=1", "I", true, abonada, ""},
        {"the Sunday before the period", QDate(2024, 3, 4), falta, "", "I", true, abonada, ""},
        {"by hours covering the day", QDate(2024, 3, 3), falta, "", "H", true, abonada, ""},
        {"the rest's own excuse withdrawn with Wednesday's charge while the week still loses the rest",
         QDate(2024, 3, 3),
         "Faltas=1 FaltasEmHoras=8.00 DSR=0.50 DSREmHoras=4.00 DSRAbonado=0.50 DSREmHorasAbonado=4.00",
         "Faltas=1 FaltasEmHoras=8.00", "I", true, abonada, feriado, "Faltas=1 FaltasEmHoras=8.00 DSR=1 DSREmHoras=8.00"},
        {"the rest's own excuse gone with the loss", QDate(2024, 3, 3),
         "Faltas=1 FaltasEmHoras=8.00 DSRBH=8.00", "", "I", true, abonada, ""},
        {"without the employee's rule the week stays", QDate(2024, 3, 3), falta, "", "I", false,
         "FaltasAbonadas=1 FaltasEmHorasAbonadas=8.00 DSR=1 DSREmHoras=8.00", feriado},
    };
    for (const Semana& c : casos) {
        SCOPED_TRACE(c.nome);
        QVector<Apontamento> dias;
        ContextoAbono ctx = Contexto();
        for (QDate d = QDate(2024, 3, 3); d <= QDate(2024, 3, 9); d = d.addDays(1)) {
            const char* colunas = d == kQuarta ? c.quarta : d.dayOfWeek() == 5 ? c.sexta
                                                          : d.dayOfWeek() == 4 ? feriado : "";
            Apontamento a = Linha(d, colunas);
            a.Feriado = d.dayOfWeek() == 4 ? QStringLiteral("S") : QStringLiteral("N");
            (d < c.primeiro ? ctx.vizinhos : dias) << a;
        }
        if (c.regra) {
            RegraEmpregado r;
            r.regra.descontaDomFalta = true;
            r.regra.horasDescontarDSR = {480, true};
            ctx.regra = r;
        }
        QVector<LancamentoJustificativa> lancamentos;
        const AbonoConfirmado r = ConfirmaAbono(dias, lancamentos, ctx, Pedido("FA", c.modo, "08:00"));
        ASSERT_EQ(r.mensagem, QString());
        const auto de = [&](int diaSemana) {
            return *std::find_if(dias.cbegin(), dias.cend(),
                                 [&](const Apontamento& a) { return a.DataApontamento.dayOfWeek() == diaSemana; });
        };
        EXPECT_EQ(Texto(de(3).atual), Texto(Dia(c.dia)));
        EXPECT_EQ(Texto(de(4).atual), Texto(Dia(c.feriado)));
        ASSERT_EQ(lancamentos.size(), 1);  // the rest is never excused on its own
        EXPECT_EQ(r.auditoria.size(), 1);
        if (c.sextaDepois) EXPECT_EQ(Texto(de(5).atual), Texto(Dia(c.sextaDepois)));
        // The holiday's charge withdrawn, or the charge moved to Friday.
        EXPECT_EQ(r.semana.isEmpty(), *c.feriado != '\0' && !c.sextaDepois);
    }
}

// Two excuses by hours of one day's lateness: made one after the other by this copy they add
// up in one entry, which the excuse run applies once, so the window applies the whole amount to
// the day as it stood before the first; otherwise each is an entry of its own, applied in the
// order made. Either way the window leaves the segments a recalculation leaves.
TEST(AbonoIndividual, TwoPartsOfOneDayAsTheirEntry) {
    const Apontamento calculado = Linha(kQuarta, "Atrasos=1.00 AtrasosEnt=0.20 AtrasosInt=0.30 AtrasosSai=0.10");
    for (const bool lembra : {true, false}) {
        SCOPED_TRACE(lembra ? "entry made by this copy" : "entry of an earlier copy");
        QVector<Apontamento> janela{calculado};
        QVector<LancamentoJustificativa> lancamentos;
        QVector<OrigemAbono> origens;
        ContextoAbono ctx = Contexto();
        ctx.origens = lembra ? &origens : nullptr;
        ASSERT_EQ(ConfirmaAbono(janela, lancamentos, ctx, Pedido("AT", "HP", "00:30")).mensagem, QString());
        ASSERT_EQ(ConfirmaAbono(janela, lancamentos, ctx, Pedido("AT", "HP", "00:10")).mensagem, QString());
        ASSERT_EQ(lancamentos.size(), lembra ? 1 : 2);
        EXPECT_EQ(lancamentos[0].HorasAbonadas, lembra ? 40 : 30);
        QVector<MovimentoBancoHoras> banco;
        const QVector<Apontamento> recalculado = Recalcula(calculado, lancamentos, banco);
        EXPECT_EQ(Texto(recalculado[0].atual),
                  Texto(lembra ? Dia("Atrasos=0.20 AtrasosEnt=0 AtrasosInt=0.10 AtrasosSai=0.10 AtrasosAbonados=0.40")
                               : Dia("Atrasos=0.20 AtrasosEnt=0.20 AtrasosInt=0 AtrasosSai=0 AtrasosAbonados=0.40")));
        EXPECT_EQ(Texto(janela[0].atual), Texto(recalculado[0].atual));
    }
}

// What the window leaves lasts: the excuses applied to a calculated day, and the entries
// they stored applied by the excuse run to the same day calculated again, give the same
// columns and the same hours-bank balance.
TEST(AbonoIndividual, WhatLastsThroughARecalculation) {
    struct Duravel {
        const char* nome;
        const char* calculado;
        std::vector<PedidoAbono> pedidos;
    };
    const char* he = "HorasExtras=1.30 HorasExtrasEnt=0.30 HorasExtrasSai=1.00";
    const char* an = "AdicNoturno=1.30";
    const char* fa = "Faltas=1 FaltasEmHoras=7.20 Atrasos=0.15 AtrasosEnt=0.15";
    const char* at = "Atrasos=1.30 AtrasosEnt=0.30 AtrasosInt=0.20 AtrasosSai=0.40";
    const char* ds = "DSR=1 DSREmHoras=7.20";
    const std::vector<Duravel> casos = {
        {"HE integral", he, {Pedido("HE", "I")}},
        {"HE integral, bank", he, {Pedido("HE", "IB")}},
        {"HE by hours", he, {Pedido("HE", "H", "00:40")}},
        {"HE by hours, bank", he, {Pedido("HE", "HB", "00:40")}},
        {"HE bank, then excused", he, {Pedido("HE", "HB", "00:30"), Pedido("HE", "HP", "00:20")}},
        {"AN integral", an, {Pedido("AN", "I")}},
        {"AN by hours, twice", an, {Pedido("AN", "H", "00:20"), Pedido("AN", "H", "00:25")}},
        {"FA integral", fa, {Pedido("FA", "I")}},
        {"FA integral, bank", fa, {Pedido("FA", "IB")}},
        {"FA by hours", fa, {Pedido("FA", "HP", "03:00")}},
        {"FA by hours, bank", fa, {Pedido("FA", "HB", "03:40")}},
        {"FA by hours, bank twice", fa, {Pedido("FA", "HB", "03:40"), Pedido("FA", "HB", "01:50")}},
        {"FA bank, then excused", fa, {Pedido("FA", "HB", "03:40"), Pedido("FA", "HP", "01:00")}},
        {"AT integral", at, {Pedido("AT", "I")}},
        {"AT integral, bank", at, {Pedido("AT", "IB")}},
        {"AT by hours", at, {Pedido("AT", "HP", "00:50")}},
        {"AT by hours, bank", at, {Pedido("AT", "HB", "00:50")}},
        {"AT by hours, twice", at, {Pedido("AT", "H", "00:30"), Pedido("AT", "HP", "00:20")}},
        {"AT bank twice, then excused",
         at, {Pedido("AT", "HB", "00:30"), Pedido("AT", "HB", "00:15"), Pedido("AT", "H", "00:20")}},
        {"AT bank, then integral", at, {Pedido("AT", "HB", "00:30"), Pedido("AT", "I")}},
        {"DS integral", ds, {Pedido("DS", "I")}},
        {"DS integral, bank", ds, {Pedido("DS", "IB")}},
        {"DS by hours, twice", ds, {Pedido("DS", "HP", "03:40"), Pedido("DS", "HP", "01:50")}},
        {"DS by hours, bank", ds, {Pedido("DS", "HB", "03:40")}},
        {"DS bank, then excused", ds, {Pedido("DS", "HB", "03:40"), Pedido("DS", "H", "01:50")}},
        // Compensated, as the window leaves it.
        {"FA integral, compensated", fa, {Pedido("FA", "IC")}},
        {"FA by hours, compensated, then excused", fa, {Pedido("FA", "HC", "03:00"), Pedido("FA", "HP", "01:00")}},
        {"HE by hours, compensated twice", he, {Pedido("HE", "HC", "00:30"), Pedido("HE", "HC", "00:20")}},
        {"AT by hours compensated, then to the bank", at, {Pedido("AT", "HC", "00:20"), Pedido("AT", "HB", "00:50")}},
        {"DS by hours, compensated", ds, {Pedido("DS", "HC", "03:40")}},
        // Entries of one day of different types, applied in the order made.
        {"FA 01:00 excused, then the lateness left whole", fa, {Pedido("FA", "HP", "01:00"), Pedido("AT", "I")}},
        {"FA 01:00 excused, then the lateness left to the bank", fa,
         {Pedido("FA", "HP", "01:00"), Pedido("AT", "IB")}},
        {"HE 00:10 excused, then 02:00 to the bank", he, {Pedido("HE", "HP", "00:10"), Pedido("HE", "HB", "02:00")}},
        {"AT to the bank, then whole, then the bank again", at,
         {Pedido("AT", "HB", "00:40"), Pedido("AT", "HP", "00:20"), Pedido("AT", "IB")}},
    };
    for (const Duravel& c : casos) {
        SCOPED_TRACE(c.nome);
        const Apontamento calculado = Linha(kQuarta, c.calculado);
        QVector<Apontamento> janela{calculado};
        QVector<LancamentoJustificativa> lancamentos;
        std::int64_t saldoJanela = 0;
        for (const PedidoAbono& p : c.pedidos) {
            const ResultadosDia lido = janela[0].atual;
            const AbonoConfirmado r = ConfirmaAbono(janela, lancamentos, Contexto(), p);
            ASSERT_EQ(r.mensagem, QString());
            ASSERT_TRUE(r.dia.has_value());
            for (const PostagemAbono& m : PostagensAbono(lido, janela[0].atual))
                saldoJanela += m.HorasCredito - m.HorasDebito;
        }

        QVector<MovimentoBancoHoras> banco;
        const QVector<Apontamento> recalculado = Recalcula(calculado, lancamentos, banco);
        std::int64_t saldoAplicacao = 0;
        for (const MovimentoBancoHoras& m : banco) saldoAplicacao += m.HorasCredito - m.HorasDebito;

        EXPECT_EQ(Texto(recalculado[0].atual), Texto(janela[0].atual));
        EXPECT_EQ(recalculado[0], janela[0]);
        EXPECT_EQ(saldoAplicacao, saldoJanela);
    }
}

// Compensation is the entry's destination: the window compensates what stands and the entry
// ("I" or "P" to "C") comes back from a recalculation compensated, its segment with it.
TEST(AbonoIndividual, CompensationComesBackCompensated) {
    const Apontamento calculado = Linha(kQuarta, "Atrasos=1.00 AtrasosEnt=1.00");
    QVector<Apontamento> janela{calculado};
    QVector<LancamentoJustificativa> lancamentos;
    ConfirmaAbono(janela, lancamentos, Contexto(), Pedido("AT", "HC", "00:30"));
    EXPECT_EQ(Texto(janela[0].atual), Texto(Dia("Atrasos=0.30 AtrasosEnt=0.30 AtrasosCompensado=0.30")));
    ASSERT_EQ(lancamentos.size(), 1);
    EXPECT_EQ(lancamentos[0].Destino, QStringLiteral("C"));

    QVector<MovimentoBancoHoras> banco;
    const QVector<Apontamento> recalculado = Recalcula(calculado, lancamentos, banco);
    EXPECT_EQ(Texto(recalculado[0].atual), Texto(janela[0].atual));
    EXPECT_TRUE(banco.isEmpty());
}
