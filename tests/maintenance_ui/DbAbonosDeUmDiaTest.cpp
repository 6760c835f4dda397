// Excuses of one day made one after the other through the engines the two excuse windows call
// (the individual window's confirm and the collective window's save), then the week calculated
// again (mode "2") and imported again and calculated (mode "1"): each run leaves every day row
// and bank movement as the windows left them. The week 3 to 9 March 2024, schedule 08-12/13-17.
#include "calculation/CalculoApontamento.h"
#include "import/ExecucaoTeste.h"
#include "maintenance/AbonoColetivo.h"
#include "maintenance/AbonoIndividual.h"
#include "ManutencaoTeste.h"
#include "maintenance/PedidoAbonoTeste.h"
#include "platform/db/Recordset.h"
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace abonosdeumdia {

using namespace execucaoteste;
using manutencao::PedidoAbono;
using manutencao::PedidoColetivo;

const QDate kDom(2024, 3, 3), kSeg(2024, 3, 4), kTer(2024, 3, 5), kQua(2024, 3, 6), kQui(2024, 3, 7),
    kSex(2024, 3, 8), kSab(2024, 3, 9);
const char* const kNormal = "08.00 12.00 13.00 17.00";

// One excuse: of the individual window (`individual`) or of the collective one.
struct Passo {
    int empregado = 123;
    std::optional<PedidoAbono> individual;
    PedidoColetivo coletivo;
    QString descricao;
};

// The individual window's excuse: "I" integral, "H" by hours; then "B" to the bank,
// "C" compensated, "P" with "Parcial" ticked. No justification code unless one is given.
Passo Individual(const QDate& dia, const char* ocorrencia, const char* modo, const char* horas = "  :  ",
                 int empregado = 123, int justificativa = 0) {
    PedidoAbono p = manutencaoteste::PedidoDoModo(dia, ocorrencia, modo, horas);
    if (justificativa > 0) p.justificativa = QString::number(justificativa);
    Passo r;
    r.empregado = empregado;
    r.individual = p;
    r.descricao = QStringLiteral("%1 %2 %3 %4 %5 j%6")
                      .arg(empregado)
                      .arg(dia.toString(QStringLiteral("ddd dd")), p.ocorrencia, QString::fromLatin1(modo), p.horas)
                      .arg(justificativa);
    return r;
}

// The collective window's save over `de` to `ate`: `ocorrencias` the codes ticked, Integral or
// Parcial with the hours, "B" to the bank or "C" compensated; employee 0 for all.
Passo Coletivo(const QDate& de, const QDate& ate, const char* ocorrencias, const char* horas, const char* destino,
               int empregado = 0) {
    PedidoColetivo p;
    p.inicio = de;
    p.fim = ate;
    const QString o = QString::fromLatin1(ocorrencias);
    p.horasExtras = o.contains(QLatin1String("HE"));
    p.faltas = o.contains(QLatin1String("FA"));
    p.atrasos = o.contains(QLatin1String("AT"));
    p.dsr = o.contains(QLatin1String("DS"));
    p.parcial = horas != nullptr;
    if (horas) p.horas = QString::fromLatin1(horas);
    p.transfereBH = *destino == 'B';
    p.compensacao = *destino == 'C';
    p.justificativa = QStringLiteral("12");
    if (empregado > 0) p.empregado = QStringLiteral("%1-EMPREGADO").arg(empregado, 6);
    Passo r;
    r.empregado = empregado;
    r.coletivo = p;
    r.descricao = QStringLiteral("collective %1 %2-%3 %4 %5 %6")
                      .arg(empregado)
                      .arg(de.toString(QStringLiteral("ddd dd")), ate.toString(QStringLiteral("ddd dd")), o,
                           horas ? QString::fromLatin1(horas) : QStringLiteral("I"), QString::fromLatin1(destino));
    return r;
}

class DbAbonosDeUmDia : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, Descricao, DescontaDomFalta) "
                      "values (1, 'Regra', 'N')");
        gConexao.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (12, 'ATESTADO')");
        empregado({123, "Ana"});
        empregado({124, "Bia"});
        gConexao.exec("Update dnvEmpregados set RegraApontamento = 1");
        ctx.opcoes.dataInicial = kDom;
        ctx.opcoes.dataFinal = kSab;
    }

    // The week's punches: a day's own, else the normal day; a day of "" is an absence.
    void importa(const std::map<std::pair<int, QDate>, const char*>& proprios) {
        QByteArray ponto;
        for (const int e : {123, 124})
            for (QDate d = kSeg; d <= kSex; d = d.addDays(1)) {
                const auto it = proprios.find({e, d});
                const char* p = it == proprios.end() ? kNormal : it->second;
                for (const QString& h : QString::fromLatin1(p).split(u' ', Qt::SkipEmptyParts))
                    ponto += linha(e, d, h.toLatin1().constData());
            }
        arquivo(ponto);
        processa("1");
    }
    // Mode "1" imports the file again over the stored days; mode "2" calculates the week again
    // with its excuses.
    void processa(const char* modo) {
        ComCalculo instalado(&m_calculo);
        ui = ExecucaoRoteiro(true);
        ctx.opcoes.modo = QString::fromLatin1(modo);
        ctx.opcoes.importaSemHorario = *modo == '1';
        const auto r = confirma();
        ASSERT_EQ(r.fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
    }

    // The working copy of an employee's week, as the individual window keeps it from one excuse
    // to the next; a collective save makes the windows read again.
    manutencao::CopiaTrabalho& copia(int empregado) {
        auto& c = m_copias[empregado];
        if (!c) {
            c.emplace();
            c->carrega(gConexao, {1, empregado, kDom, kSab});
            m_origens[empregado].clear();
        }
        return *c;
    }
    // Applies a step; false when the engine refused it.
    bool aplica(const Passo& p) {
        if (p.individual) {
            manutencao::ContextoAbono c{1, p.empregado, {12}};
            c.origens = &m_origens[p.empregado];
            return manutencao::ConfirmaAbono(gConexao, copia(p.empregado), c, *p.individual).mensagem.isEmpty();
        }
        manutencao::ContextoColetivo c = manutencaoteste::Coletivo({123, 124});
        c.estruturas = {QStringLiteral("0101")};
        const manutencao::ResultadoColetivo r = manutencao::GravaAbonoColetivo(gConexao, p.coletivo, c, {});
        m_copias.clear();
        return r.gravado;
    }

    static QStringList linhas(const char* sql) { return manutencaoteste::Linhas(sql); }
    QStringList dias() { return linhas("SELECT * FROM dnvApontamentos ORDER BY CodigoEmpregado, DataApontamento"); }
    QStringList movimentos() {
        return linhas("SELECT CodigoEmpregado, Data, Sequencia, Historico, CAST(ROUND(HorasDebito * 100) AS INTEGER), "
                      "CAST(ROUND(HorasCredito * 100) AS INTEGER), Tipo FROM dnvBancoHoras "
                      "ORDER BY CodigoEmpregado, Data, Sequencia");
    }
    QStringList lancamentos() {
        return linhas("SELECT * FROM dnvLancamentosJustificativas ORDER BY Ordem");
    }
    qint64 centavos(const char* coluna, const QDate& d, int empregado = 123) {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT %1 FROM dnvApontamentos WHERE CodigoEmpregado = ? AND DataApontamento = ?")
                    .arg(QString::fromLatin1(coluna)),
                {empregado, d.toString(QStringLiteral("yyyyMMdd"))});
        return rs.eof() ? -1 : rs.cents(QString::fromLatin1(coluna));
    }
    // What the windows left, then what a recalculation and a new import leave.
    void recalculaEConfere(const QString& passos) {
        SCOPED_TRACE(passos.toStdString());
        const QStringList diasJanela = dias(), bancoJanela = movimentos(), entradas = lancamentos();
        for (const char* modo : {"2", "1"}) {
            SCOPED_TRACE(std::string("mode ") + modo);
            processa(modo);
            EXPECT_EQ(dias(), diasJanela);
            EXPECT_EQ(movimentos(), bancoJanela);
            EXPECT_EQ(lancamentos(), entradas);
        }
    }
    void limpa() {
        for (const char* t : {"dnvApontamentos", "dnvBancoHoras", "dnvLancamentosJustificativas"})
            gConexao.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        m_copias.clear();
    }

    calculo::CalculoApontamento m_calculo;
    std::map<int, std::optional<manutencao::CopiaTrabalho>> m_copias;
    std::map<int, QVector<manutencao::OrigemAbono>> m_origens;
};

// The cases a clerk checks by hand: the figures the windows leave on the day and in the bank,
// which a recalculation and a new import of the week leave too.
TEST_F(DbAbonosDeUmDia, WhatTheWindowsLeaveOnADayLasts) {
    struct Esperado {
        const char* coluna;
        QDate dia;
        qint64 centavos;
    };
    struct Caso {
        const char* nome;
        std::map<std::pair<int, QDate>, const char*> ponto;
        std::vector<Passo> passos;
        std::vector<Esperado> esperados;
        QStringList banco;  // employee 123's movements: date, history, debit, credit
        bool dsrSemHoras = false;  // the week's rest charged with no hours, "00:00"
    };
    const std::vector<Caso> casos = {
        {"absent Tuesday; 01:00 of the absence excused, then the 7.00 of lateness it left whole",
         {{{123, kTer}, ""}},
         {Individual(kTer, "FA", "HP", "01:00"), Individual(kTer, "AT", "I")},
         {{"Faltas", kTer, 0}, {"FaltasAbonadas", kTer, 100}, {"FaltasEmHorasAbonadas", kTer, 100},
          {"Atrasos", kTer, 0}, {"AtrasosAbonados", kTer, 700}},
         {}},
        {"the same, the 7.00 to the bank", {{{123, kTer}, ""}},
         {Individual(kTer, "FA", "HP", "01:00"), Individual(kTer, "AT", "IB")},
         {{"Atrasos", kTer, 0}, {"AtrasosAbonados", kTer, 0}, {"AtrasosBH", kTer, 700}},
         {"20240305 ATRASOS 700 0"}},
        {"overtime 1.00; 00:10 excused, then 01:00 to the bank: the 0.50 left moves", {{{123, kQua}, "08.00 12.00 13.00 18.00"}},
         {Individual(kQua, "HE", "HP", "00:10"), Individual(kQua, "HE", "HB", "01:00")},
         {{"HorasExtras", kQua, 0}, {"HorasExtrasSai", kQua, 0}, {"HorasExtrasAbonadas", kQua, 10},
          {"HorasExtrasBH", kQua, 50}},
         {"20240306 HORAS EXTRAS 0 50"}},
        {"late 1.00; 00:30 to the bank, then a collective whole excuse for all employees",
         {{{123, kSeg}, "09.00 12.00 13.00 17.00"}},
         {Individual(kSeg, "AT", "HB", "00:30"), Coletivo(kSeg, kSeg, "AT", nullptr, "A")},
         {{"Atrasos", kSeg, 0}, {"AtrasosEnt", kSeg, 0}, {"AtrasosBH", kSeg, 30}, {"AtrasosAbonados", kSeg, 30},
          {"Justificativa", kSeg, 1200}},
         {"20240304 ATRASOS 30 0"}},
        {"absent Tuesday, compensated whole", {{{123, kTer}, ""}},
         {Individual(kTer, "FA", "IC")},
         {{"Faltas", kTer, 0}, {"FaltasEmHoras", kTer, 0}, {"FaltasAbonadas", kTer, 0},
          {"FaltasEmHorasAbonadas", kTer, 0}, {"AtrasosCompensado", kTer, 800}},
         {}},
        {"overtime 1.00 at the exit, 00:30 compensated", {{{123, kQua}, "08.00 12.00 13.00 18.00"}},
         {Individual(kQua, "HE", "HC", "00:30")},
         {{"HorasExtras", kQua, 30}, {"HorasExtrasSai", kQua, 30}, {"HorasExtrasCompensado", kQua, 30},
          {"HorasExtrasAbonadas", kQua, 0}},
         {}},
        {"late 0.30 at the entry, to the bank whole: no segment left", {{{123, kQui}, "08.30 12.00 13.00 17.00"}},
         {Individual(kQui, "AT", "IB")},
         {{"Atrasos", kQui, 0}, {"AtrasosEnt", kQui, 0}, {"AtrasosBH", kQui, 30}},
         {"20240307 ATRASOS 30 0"}},
        {"late 0.30 at the entry, 00:20 of it to the bank by the collective window",
         {{{123, kQui}, "08.30 12.00 13.00 17.00"}},
         {Coletivo(kQui, kQui, "AT", "00:20", "B", 123)},
         {{"Atrasos", kQui, 10}, {"AtrasosEnt", kQui, 10}, {"AtrasosBH", kQui, 20}},
         {"20240307 ATRASOS 20 0"}},
        {"a rest worth no hours to the bank: no movement", {{{123, kTer}, ""}},
         {},  // the day of the charge, found below
         {{"DSR", kTer, 100}, {"DSRBH", kTer, 0}},
         {},
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        limpa();
        gConexao.exec(c.dsrSemHoras ? "UPDATE dnvRegrasApontamento SET DescontaDomFalta = 'S', HorasDescontarDSR = '00:00'"
                                    : "UPDATE dnvRegrasApontamento SET DescontaDomFalta = 'N', HorasDescontarDSR = NULL");
        importa(c.ponto);
        std::vector<Passo> passos = c.passos;
        if (c.dsrSemHoras) {
            const QStringList cobrado = linhas("SELECT DataApontamento FROM dnvApontamentos WHERE DSR > 0");
            ASSERT_EQ(cobrado.size(), 1);
            EXPECT_EQ(centavos("DSREmHoras", QDate::fromString(cobrado[0], QStringLiteral("yyyyMMdd"))), 0);
            passos = {Individual(QDate::fromString(cobrado[0], QStringLiteral("yyyyMMdd")), "DS", "IB")};
        }
        QString descricao;
        for (const Passo& p : passos) {
            descricao += p.descricao + QStringLiteral("; ");
            ASSERT_TRUE(aplica(p)) << p.descricao.toStdString();
        }
        for (const Esperado& e : c.esperados)
            EXPECT_EQ(centavos(e.coluna, e.dia), e.centavos) << e.coluna << ' ' << e.dia.toString().toStdString();
        QStringList banco;
        for (const QString& m : movimentos()) {
            const QStringList f = m.split(u'|');
            if (f[0] == QLatin1String("123")) banco << QStringList{f[1], f[3], f[4], f[5]}.join(u' ');
        }
        EXPECT_EQ(banco, c.banco);
        recalculaEConfere(descricao);
    }
}

// Reduced from the generated excuses: late 1.00 Tue; 00:45 to the bank, then the 0.15 left to
// the bank whole in the same copy. The two go to one entry of 1.00, which a recalculation posts
// once: the window leaves one "ATRASOS" debit of 1.00, not 0.45 and 0.15.
TEST_F(DbAbonosDeUmDia, TwoBankTransfersJoinedInOneEntryPostOneMovement) {
    importa({{{123, kTer}, "09.00 12.00 13.00 17.00"}});
    ASSERT_TRUE(aplica(Individual(kTer, "AT", "HPB", "00:45")));
    ASSERT_TRUE(aplica(Individual(kTer, "AT", "IB")));
    EXPECT_EQ(centavos("Atrasos", kTer), 0);
    EXPECT_EQ(centavos("AtrasosBH", kTer), 100);
    EXPECT_EQ(movimentos(), QStringList{QStringLiteral("123|20240305|000001|ATRASOS|100|0|J")});
    recalculaEConfere(QStringLiteral("late 1.00; 00:45 then the rest to the bank"));
}

// The rule on varied cases: two employees' weeks of absences, lateness, early departures and
// overtime, one to three excuses on a day, individual or collective (for all employees or
// one, over one to three days), of every kind and destination, in any order; a recalculation
// and a new import of the week leave what the windows left. Fixed seed.
TEST_F(DbAbonosDeUmDia, GeneratedExcusesLastThroughRecalculations) {
    // Another seed may be tried through TAVRINO_TEST_SEMENTE.
    const int semente = qEnvironmentVariableIsSet("TAVRINO_TEST_SEMENTE")
                            ? qEnvironmentVariableIntValue("TAVRINO_TEST_SEMENTE") : 20240303;
    SCOPED_TRACE(semente);
    std::mt19937 gerador(semente);
    const auto sorteia = [&gerador](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(gerador)); };
    const char* const pontos[] = {kNormal,
                                  "",
                                  "08.10 12.00 13.00 17.00",
                                  "08.30 12.00 13.00 17.00",
                                  "09.00 12.00 13.00 17.00",
                                  "08.00 12.00 13.20 16.40",
                                  "08.00 12.00 13.00 16.15",
                                  "08.00 12.00 13.00 17.20",
                                  "08.00 12.00 13.00 18.00",
                                  "07.30 12.00 13.00 18.30",
                                  "08.40 12.00 13.00 18.10"};
    const char* const horas[] = {"00:05", "00:10", "00:20", "00:30", "00:45", "01:00", "01:30", "03:00", "09:00"};
    const char* const conjuntos[] = {"HE", "FA", "AT", "FAAT", "HEAT", "HEFAAT"};
    const char* const destinos = "ABC";
    int aplicados = 0;
    for (int semana = 0; semana < 10; ++semana) {
        SCOPED_TRACE(semana);
        limpa();
        std::map<std::pair<int, QDate>, const char*> ponto;
        QString descricao;
        for (const int e : {123, 124})
            for (QDate d = kSeg; d <= kSex; d = d.addDays(1)) {
                ponto[{e, d}] = pontos[sorteia(int(std::size(pontos)))];
                descricao += QStringLiteral("%1 %2 [%3]; ").arg(e).arg(d.day()).arg(QString::fromLatin1(ponto[{e, d}]));
            }
        importa(ponto);
        for (QDate d = kSeg; d <= kSex; d = d.addDays(1)) {
            const int quantos = sorteia(4);  // none to three excuses
            for (int k = 0; k < quantos; ++k) {
                const int empregado = sorteia(2) ? 123 : 124;
                Passo p;
                if (sorteia(10) < 3) {
                    const QDate ate = std::min(kSex, d.addDays(sorteia(3)));
                    p = Coletivo(d, ate, conjuntos[sorteia(int(std::size(conjuntos)))],
                                 sorteia(2) ? nullptr : horas[sorteia(int(std::size(horas)))],
                                 std::string(1, destinos[sorteia(3)]).c_str(), sorteia(2) ? 0 : empregado);
                } else {
                    // An occurrence that stands on the day, as the window offers it.
                    manutencao::CopiaTrabalho& c = copia(empregado);
                    const int i = c.indiceDia(d);
                    if (i < 0) continue;
                    const Apontamento& dia = c.dias()[i];
                    QStringList ocorrencias;
                    for (const char* o : {"HE", "FA", "AT"})
                        if (manutencao::Pendente(dia.atual, QString::fromLatin1(o)) > 0) ocorrencias << QString::fromLatin1(o);
                    if (ocorrencias.isEmpty()) continue;
                    const QString o = ocorrencias[sorteia(int(ocorrencias.size()))];
                    QString modo = sorteia(3) == 0 ? QStringLiteral("I") : QStringLiteral("H");
                    if (modo == QLatin1String("H") && sorteia(2)) modo += u'P';
                    const int destino = sorteia(3);
                    if (destino == 1) modo += u'B';
                    if (destino == 2) modo += u'C';
                    // A day already excused with a code keeps one, as the clerk keeps the reason.
                    p = Individual(d, o.toLatin1().constData(), modo.toLatin1().constData(),
                                   horas[sorteia(int(std::size(horas)))], empregado, dia.Justificativa > 0 ? 12 : 0);
                }
                descricao += p.descricao + QStringLiteral("; ");
                if (aplica(p)) ++aplicados;
            }
        }
        // Whatever went where, the segments add up to what stands (lateness where no absence was
        // excused in part, which leaves its unexcused hours as lateness of no segment).
        for (const Apontamento& a : apontamento::Leitor(gConexao, {1, kDom, kSab, std::nullopt}).todas()) {
            const ResultadosDia& r = a.atual;
            EXPECT_EQ(r.HorasExtrasEnt + r.HorasExtrasInt + r.HorasExtrasSai, r.HorasExtras)
                << a.CodigoEmpregado << ' ' << a.DataApontamento.day() << ' ' << descricao.toStdString();
            if (r.FaltasAbonadas == 0)
                EXPECT_EQ(r.AtrasosEnt + r.AtrasosInt + r.AtrasosSai, r.Atrasos)
                    << a.CodigoEmpregado << ' ' << a.DataApontamento.day() << ' ' << descricao.toStdString();
        }
        recalculaEConfere(descricao);
        if (HasFailure()) break;  // the first failing week is enough to reduce
    }
    EXPECT_GT(aplicados, 40);
}

} // namespace abonosdeumdia
