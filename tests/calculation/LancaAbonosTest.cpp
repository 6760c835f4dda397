#include "ColunasTeste.h"
#include "calculation/excuses/LancaAbonos.h"
#include "support/ExecucaoRoteiro.h"
#include <gtest/gtest.h>
#include <numeric>
#include <random>

using namespace calculo;

using testcalculo::Dia;
using testcalculo::Minutos;

namespace {

const QDate kInicioMes(2024, 3, 1), kFimMes(2024, 3, 31);

OpcoesExecucao Opcoes(const char* modo = "1") {
    OpcoesExecucao o;
    o.modo = QString::fromLatin1(modo);
    o.empresa = 12;
    o.dataInicial = kInicioMes;
    o.dataFinal = kFimMes;
    return o;
}

LancamentoJustificativa Entrada(int empregado, const char* de, const char* ate, const char* ocorrencia,
                                const char* tipo, const char* abonadas = "0", int justificativa = 5) {
    LancamentoJustificativa l;
    l.CodigoEmpresa = 12;
    l.CodigoEmpregado = empregado;
    l.EstruturaOrganizacional = QStringLiteral("T");
    l.DataApontamento = QString::fromLatin1(de);
    l.DataFinal = QString::fromLatin1(ate);
    l.Ocorrencia = QString::fromLatin1(ocorrencia);
    l.Tipo = QString::fromLatin1(tipo);
    l.HorasAbonadas = Minutos(QString::fromLatin1(abonadas));
    l.Obs = QStringLiteral("ATESTADO %1").arg(justificativa);
    l.CodigoJustificativa = justificativa;
    return l;
}

Apontamento Linha(int empregado, int dia, const char* colunas, const char* horario1 = "08:00") {
    Apontamento l;
    l.CodigoEmpresa = 12;
    l.CodigoEmpregado = empregado;
    l.DataApontamento = QDate(2024, 3, dia);
    l.Horario[0] = QString::fromLatin1(horario1);
    l.Observacoes = QStringLiteral(" ");
    l.atual = Dia(colunas);
    return l;
}

MovimentoBancoHoras Movimento(int empregado, int dia, const char* sequencia, const char* historico,
                              const char* tipo) {
    MovimentoBancoHoras m;
    m.CodigoEmpresa = 12;
    m.CodigoEmpregado = empregado;
    m.Data = QDate(2024, 3, dia);
    m.Sequencia = QString::fromLatin1(sequencia);
    m.Historico = QString::fromLatin1(historico);
    m.Tipo = QString::fromLatin1(tipo);
    return m;
}

// One run over every row as written by the calculation.
struct AplicacaoDoMes {
    OpcoesExecucao opcoes = Opcoes();
    QVector<EmpregadoExecucao> empregados;
    QVector<LancamentoJustificativa> lancamentos;
    QVector<Apontamento> dias;
    QVector<MovimentoBancoHoras> banco;
    RelatorioExecucao relatorio;
    ExecucaoRoteiro legendas;
    ResultadoAbonos roda(QVector<qsizetype> calculados = {}) {
        if (calculados.isEmpty()) {
            calculados.resize(dias.size());
            std::iota(calculados.begin(), calculados.end(), 0);
        }
        return LancaAbonos(lancamentos, opcoes, empregados, dias, calculados, banco, &legendas,
                           relatorio);
    }
};

} // namespace

// Which days of an entry a run over March 2024 reaches.
TEST(LancaAbonos, EntryDaysWithinThePeriod) {
    struct Caso {
        const char* de;
        const char* ate;
        const char* estado;
        const char* inicio;  // null: not selected
        const char* fim;
    } casos[] = {
        {"20240220", "20240305", "", "20240301", "20240305"},   // from the period start
        {"20240325", "20240410", "A", "20240325", "20240331"},  // to the period end
        {"20240101", "20241231", "L", "20240301", "20240331"},
        {"20240310", "", "", "20240310", "20240310"},           // no last day: the first only
        {"20240310", "2024031", "", "20240310", "20240310"},    // not 8 characters
        {"20240228", "", "", nullptr, nullptr},                 // its one day before the period
        {"20240401", "20240405", "", nullptr, nullptr},
        {"20240201", "20240229", "", nullptr, nullptr},
        {"20240310", "20240311", "V", nullptr, nullptr},        // awaiting release
        {"20240331", "20240331", " ", "20240331", "20240331"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.de) + "-" + c.ate);
        LancamentoJustificativa l = Entrada(1, c.de, c.ate, "FA", "I");
        l.Estado = QString::fromLatin1(c.estado);
        const auto d = DiasNoPeriodo(l, kInicioMes, kFimMes);
        if (!c.inicio) {
            EXPECT_FALSE(d.has_value());
            continue;
        }
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->inicio, QDate::fromString(QString::fromLatin1(c.inicio), QStringLiteral("yyyyMMdd")));
        EXPECT_EQ(d->fim, QDate::fromString(QString::fromLatin1(c.fim), QStringLiteral("yyyyMMdd")));
    }
}

TEST(LancaAbonos, EntryFiltersOfThePickers) {
    struct Caso {
        int empregado;
        const char* estrutura;
        std::optional<int> escolhido;
        const char* escolhida;
        bool passa;
    } casos[] = {
        {7, "T", 9, "", false},
        {7, "T", 7, "", true},
        {7, "T", std::nullopt, "", true},
        {-1, "T", 9, "", true},
        {-1, "01", std::nullopt, "0102", true},    // an ancestor of the node picked
        {-1, "0102", std::nullopt, "01", true},    // a sub-node of the node picked
        {-1, "010203", std::nullopt, "0102", true},
        {-1, "0103", std::nullopt, "0102", false},
        {-1, "0102", std::nullopt, "", true},
        {-1, "T", std::nullopt, "0102", true},
        {-1, " 0102 ", std::nullopt, "0102  ", true},
        // A level of width 1: node "1" is a node like any other, "T" and blank are every structure.
        {-1, "1", std::nullopt, "2", false},
        {-1, "1", std::nullopt, "12", true},
        {-1, " ", std::nullopt, "2", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.empregado) + " " + c.estrutura + " / " + c.escolhida);
        LancamentoJustificativa l = Entrada(c.empregado, "20240301", "20240301", "FA", "I");
        l.EstruturaOrganizacional = QString::fromLatin1(c.estrutura);
        OpcoesExecucao o = Opcoes();
        o.empregado = c.escolhido;
        o.estrutura = QString::fromLatin1(c.escolhida);
        EXPECT_EQ(PassaFiltrosLancamento(l, o), c.passa);
    }
}

TEST(LancaAbonos, DayFilters) {
    const EstruturasEmpregados estruturas{{1, QStringLiteral("010203")}, {2, QStringLiteral("0103")},
                                          {4, QStringLiteral("1")}, {5, QStringLiteral("2")}};
    struct Caso {
        const char* nome;
        int empregadoEntrada;
        const char* estrutura;
        const char* janela;  // "HH:MM-HH:MM"
        const char* modo;
        bool limpa;
        int empregadoDia;
        const char* horario1;
        int justificativa;
        bool semEmpregados;
        bool passa;
    } casos[] = {
        {"structure of the employee", -1, "0102", "00:00-23:59", "1", false, 1, "08:00", 0, false, true},
        {"another structure", -1, "0103", "00:00-23:59", "1", false, 1, "08:00", 0, false, false},
        {"employee not in the run", -1, "0102", "00:00-23:59", "1", false, 3, "08:00", 0, false, false},
        {"run without employees", -1, "0103", "00:00-23:59", "1", false, 1, "08:00", 0, true, true},
        {"one-character node: its employee", -1, "1", "00:00-23:59", "1", false, 4, "08:00", 0, false, true},
        {"one-character node: another node's employee", -1, "1", "00:00-23:59", "1", false, 5, "08:00", 0,
         false, false},
        {"blank structure: every employee", -1, "  ", "00:00-23:59", "1", false, 5, "08:00", 0, false, true},
        {"an employee's entry ignores structures", 1, "0103", "00:00-23:59", "1", false, 1, "08:00", 0,
         false, true},
        {"another employee", 2, "T", "00:00-23:59", "1", false, 1, "08:00", 0, false, false},
        {"window: inside", 1, "T", "08:00-09:00", "1", false, 1, "08:30", 0, false, true},
        {"window: ends included", 1, "T", "08:00-09:00", "1", false, 1, "09:00", 0, false, true},
        {"window: before", 1, "T", "08:00-09:00", "1", false, 1, "07:59", 0, false, false},
        {"window: after", 1, "T", "08:00-09:00", "1", false, 1, "09:01", 0, false, false},
        {"window: no schedule", 1, "T", "08:00-09:00", "1", false, 1, "     ", 0, false, false},
        {"whole day: no schedule", 1, "T", "00:00-23:59", "1", false, 1, "", 0, false, true},
        {"mode 2: excused already", 1, "T", "00:00-23:59", "2", false, 1, "08:00", 3, false, false},
        {"mode 2: not excused", 1, "T", "00:00-23:59", "2", false, 1, "08:00", 0, false, true},
        {"mode 2 with the box ticked", 1, "T", "00:00-23:59", "2", true, 1, "08:00", 3, false, true},
        {"mode 1: excused already", 1, "T", "00:00-23:59", "1", false, 1, "08:00", 3, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LancamentoJustificativa l = Entrada(c.empregadoEntrada, "20240301", "20240301", "FA", "I");
        l.EstruturaOrganizacional = QString::fromLatin1(c.estrutura);
        const QString janela = QString::fromLatin1(c.janela);
        l.EntradaInicio = janela.left(5);
        l.EntradaFim = janela.mid(6);
        Apontamento d = Linha(c.empregadoDia, 1, "", c.horario1);
        d.Justificativa = c.justificativa;
        OpcoesExecucao o = Opcoes(c.modo);
        o.importaSemHorario = c.limpa;
        EXPECT_EQ(PassaFiltrosDia(l, d, o, c.semEmpregados ? EstruturasEmpregados{} : estruturas), c.passa);
    }
}

TEST(LancaAbonos, NoEntryInThePeriodChangesNothing) {
    AplicacaoDoMes e;
    e.dias = {Linha(1, 5, "Faltas=1 FaltasEmHoras=8.00")};
    e.banco = {Movimento(1, 5, "000001", "FALTA", "A")};
    e.lancamentos = {Entrada(1, "20240401", "20240430", "FA", "I"),
                     Entrada(1, "20240305", "20240305", "FA", "I")};
    e.lancamentos[1].Estado = QStringLiteral("V");
    e.lancamentos.push_back(Entrada(1, "20240305", "20240305", "FA", "I"));
    e.lancamentos[2].CodigoEmpresa = 13;
    const auto antes = e.dias;
    const auto bancoAntes = e.banco;
    const ResultadoAbonos r = e.roda();
    EXPECT_FALSE(r.aplicado);
    EXPECT_TRUE(r.diasAlterados.isEmpty());
    EXPECT_EQ(e.dias, antes);
    EXPECT_EQ(e.banco, bancoAntes);
    EXPECT_TRUE(e.relatorio.auditoria.isEmpty());
    EXPECT_TRUE(e.legendas.legendasDe(PainelExecucao::Progresso).isEmpty());
}

// An entry that touches the period but reaches no day still counts as a run.
TEST(LancaAbonos, AuditKey) {
    struct Caso {
        std::optional<int> empregado;
        const char* chave;
    } casos[] = {{std::nullopt, "12-20240301-20240331-TODOS-J"}, {345, "12-20240301-20240331-345-J"}};
    for (const Caso& c : casos) {
        AplicacaoDoMes e;
        e.opcoes.empregado = c.empregado;
        e.dias = {Linha(1, 5, "HorasExtras=1.00")};
        e.lancamentos = {Entrada(1, "20240305", "20240305", "FA", "I")};
        const ResultadoAbonos r = e.roda();
        EXPECT_TRUE(r.aplicado);
        EXPECT_TRUE(r.diasAlterados.isEmpty());
        ASSERT_EQ(e.relatorio.auditoria.size(), 1);
        EXPECT_EQ(e.relatorio.auditoria[0].acao, QStringLiteral("08"));
        EXPECT_EQ(e.relatorio.auditoria[0].chave, QString::fromLatin1(c.chave));
    }
}

// A holiday or a day off an entry with a code changes keeps its kind before the entry's remark,
// as the windows' saves leave it; an entry without a code leaves the day's text as it stands.
// Varied days and remarks (fixed seed) against the text worked out on its own.
TEST(LancaAbonos, TheDayKindLeadsTheEntrysRemark) {
    const char* const remarks[] = {"", "   ", "CONSULTA", "FERIADO MUNICIPAL", "FOLGA COMPENSADA", "FERIADOS",
                                   "ATESTADO MEDICO DE COMPARECIMENTO A CONSULTA", "feriado", " FOLGA"};
    std::mt19937 g(20261218);
    for (int n = 0; n < 200; ++n) {
        const bool feriado = g() % 2, folga = g() % 3 == 0;
        const int codigo = g() % 3 == 0 ? 0 : 5;
        const QString remark = QString::fromLatin1(remarks[g() % std::size(remarks)]);
        const QString antes = folga ? QStringLiteral("FOLGA") : feriado ? QStringLiteral("FERIADO") : QStringLiteral(" ");
        AplicacaoDoMes e;
        e.dias = {Linha(1, 4, "Faltas=1 FaltasEmHoras=8.00")};
        e.dias[0].Feriado = QLatin1String(feriado ? "S" : "N");
        e.dias[0].Folga = QLatin1String(folga ? "S" : "N");
        e.dias[0].Observacoes = antes;
        e.lancamentos = {Entrada(1, "20240304", "20240304", "FA", "I", "0", codigo)};
        e.lancamentos[0].Obs = remark;
        e.roda();

        QString esperado = antes;
        if (codigo > 0) {
            QString t = remark.left(30);
            while (t.endsWith(u' ')) t.chop(1);
            const QString tipo = folga ? QStringLiteral("FOLGA") : feriado ? QStringLiteral("FERIADO") : QString();
            if (!tipo.isEmpty() && !t.startsWith(tipo)) t = (tipo + u' ' + t).left(30);
            while (t.endsWith(u' ')) t.chop(1);
            esperado = t;
        }
        SCOPED_TRACE(QStringLiteral("feriado %1 folga %2 code %3 '%4'").arg(feriado).arg(folga).arg(codigo).arg(remark)
                         .toStdString());
        EXPECT_EQ(e.dias[0].atual.FaltasAbonadas, 100);
        EXPECT_EQ(e.dias[0].Observacoes, esperado);
        EXPECT_EQ(e.dias[0].Justificativa, codigo);
    }
}

// A day whose occurrence is absent keeps its remark; a changed one takes the entry's, cut to
// its column; rows the calculation did not write are not reached.
TEST(LancaAbonos, ChangedDaysTakeTheEntrysRemarkAndCode) {
    AplicacaoDoMes e;
    e.dias = {Linha(1, 4, "Faltas=1 FaltasEmHoras=8.00"), Linha(1, 5, "HorasExtras=1.00"),
              Linha(2, 4, "Faltas=1 FaltasEmHoras=8.00"), Linha(3, 4, "Faltas=1 FaltasEmHoras=8.00")};
    e.lancamentos = {Entrada(-1, "20240304", "20240305", "FA", "I")};
    e.lancamentos[0].Obs = QStringLiteral("ATESTADO MEDICO DE COMPARECIMENTO A CONSULTA");
    const ResultadoAbonos r = e.roda({0, 1, 3});
    EXPECT_EQ(r.diasAlterados, (QVector<qsizetype>{0, 3}));
    EXPECT_EQ(e.dias[0].Observacoes, QStringLiteral("ATESTADO MEDICO DE COMPARECIME"));
    EXPECT_EQ(e.dias[0].Justificativa, 5);
    EXPECT_EQ(e.dias[0].atual.FaltasAbonadas, 100);
    EXPECT_EQ(e.dias[1].Observacoes, QStringLiteral(" "));
    EXPECT_EQ(e.dias[1].Justificativa, 0);
    EXPECT_EQ(e.dias[2].atual.Faltas, 100);  // not written by the calculation
    EXPECT_EQ(e.dias[2].Justificativa, 0);
    EXPECT_EQ(e.legendas.legendasDe(PainelExecucao::Progresso),
              (QStringList{QStringLiteral("Lançando Abono do Empregado: 1"),
                           QStringLiteral("Lançando Abono do Empregado: 1"),
                           QStringLiteral("Lançando Abono do Empregado: 3")}));
    EXPECT_TRUE(e.legendas.legendasDe(PainelExecucao::Aguarde).isEmpty());
}

// Every entry of a day applies, in order of first day, then employee: in mode "2" the code an
// earlier entry of the run gives the day does not pass it over (the run reaches only the days
// the calculation wrote, none excused before it).
TEST(LancaAbonos, SecondEntryOnADay) {
    for (const char* modo : {"1", "2"}) {
        SCOPED_TRACE(modo);
        AplicacaoDoMes e;
        e.opcoes = Opcoes(modo);
        e.dias = {Linha(1, 5, "Atrasos=1.00 AtrasosEnt=1.00")};
        e.lancamentos = {Entrada(1, "20240305", "20240305", "AT", "P", "0.20", 8),
                         Entrada(1, "20240301", "20240310", "AT", "P", "0.10", 7)};
        e.roda();
        const bool um = QString::fromLatin1(modo) == QLatin1String("1");
        EXPECT_EQ(e.dias[0].Justificativa, 8);
        EXPECT_EQ(e.dias[0].atual.Atrasos, 30);
        EXPECT_EQ(e.dias[0].atual.AtrasosAbonados, 30);
        EXPECT_EQ(e.legendas.legendasDe(um ? PainelExecucao::Progresso : PainelExecucao::Aguarde).size(), 2);
    }
}

// Postings follow the movements the calculation left for the employee and date, one per
// rule in the rules' order; the later rules see what the earlier left.
TEST(LancaAbonos, PostingsAndRuleOrder) {
    AplicacaoDoMes e;
    e.dias = {Linha(1, 5, "HorasExtras=1.00 Faltas=1 FaltasEmHoras=8.00 Atrasos=0.30"),
              Linha(2, 5, "Faltas=1 FaltasEmHoras=8.00")};
    e.banco = {Movimento(1, 5, "000001", "HORAS EXTRAS", "A"), Movimento(1, 5, "000002", "AJUSTE", "M"),
               Movimento(1, 6, "000007", "AJUSTE", "M")};
    e.lancamentos = {Entrada(-1, "20240305", "20240305", "HEFAAT", "H", "4.00"),
                     Entrada(2, "20240305", "20240305", "FAAT", "P", "3.00")};
    const ResultadoAbonos r = e.roda();
    EXPECT_EQ(r.primeiroMovimento, 3);
    ASSERT_EQ(e.banco.size(), 7);
    auto movimento = [](int empregado, const char* seq, const char* historico, const char* credito,
                        const char* debito) {
        MovimentoBancoHoras m = Movimento(empregado, 5, seq, historico, "J");
        m.HorasCredito = Minutos(QString::fromLatin1(credito));
        m.HorasDebito = Minutos(QString::fromLatin1(debito));
        return m;
    };
    // The bank takes what stands of each: 1.00 of overtime, 4.00 of the absence, 0.30 of lateness.
    EXPECT_EQ(e.banco[3], movimento(1, "000003", "HORAS EXTRAS", "1.00", "0"));
    EXPECT_EQ(e.banco[4], movimento(1, "000004", "FALTA", "0", "4.00"));
    EXPECT_EQ(e.banco[5], movimento(1, "000005", "ATRASOS", "0", "0.30"));
    // Employee 2: the "H" entry for everyone posts first, then the partial absence leaves
    // lateness that the same entry's lateness rule excuses again.
    EXPECT_EQ(e.banco[6], movimento(2, "000001", "FALTA", "0", "4.00"));
    EXPECT_EQ(testcalculo::Texto(e.dias[1].atual),
              testcalculo::Texto(Dia("FaltasBH=4.00 FaltasAbonadas=0.50 FaltasEmHorasAbonadas=3.00 "
                                     "Atrasos=0 AtrasosAbonados=1.00")));
    EXPECT_EQ(e.dias[1].Justificativa, 5);
}

// The calculation rewrites the days and takes away the excuse postings of the groups it
// recalculates; applying the entries again then gives the same rows and movements.
TEST(LancaAbonos, ReapplicationAfterRecalculationIsIdentical) {
    AplicacaoDoMes e;
    e.dias = {Linha(1, 4, "HorasExtras=2.00 HorasExtrasSai=2.00 AdicNoturno=1.00"),
              Linha(1, 5, "Faltas=1 FaltasEmHoras=7.20 DSR=1 DSREmHoras=7.20"),
              Linha(2, 5, "Atrasos=0.45 AtrasosEnt=0.15 AtrasosInt=0.30")};
    e.banco = {Movimento(1, 4, "000001", "HORAS EXTRAS", "A"), Movimento(1, 5, "000001", "AJUSTE", "M")};
    e.lancamentos = {Entrada(1, "20240304", "20240304", "HEAN", "H", "1.30"),
                     Entrada(-1, "20240305", "20240305", "FAATDS", "H", "2.30"),
                     Entrada(-1, "20240301", "20240331", "AT", "P", "0.20")};
    const auto calculados = e.dias;
    const auto calculado = e.banco;
    e.roda();
    const auto dias = e.dias;
    const auto banco = e.banco;
    ASSERT_GT(banco.size(), calculado.size());

    // What the calculation leaves the second time: its figures and its own movements.
    e.dias = calculados;
    e.banco.erase(std::remove_if(e.banco.begin(), e.banco.end(),
                                 [](const MovimentoBancoHoras& m) { return m.Tipo == QLatin1String("J"); }),
                  e.banco.end());
    EXPECT_EQ(e.banco, calculado);
    e.roda();
    EXPECT_EQ(e.dias, dias);
    EXPECT_EQ(e.banco, banco);
}

// Applied to one employee's rows at a time, with only that employee's movements, the run
// gives each row what the run over every row at once gives it, entries for everyone and for
// the employee taken in the one order of first day, then employee; one audit record.
TEST(LancaAbonos, EmployeeByEmployeeAsAtOnce) {
    auto prepara = [](AplicacaoDoMes& e) {
        for (int empregado : {1, 2, 3})
            for (int dia : {4, 5})
                e.dias << Linha(empregado, dia, "HorasExtras=1.00 Faltas=1 FaltasEmHoras=8.00 Atrasos=1.00 AtrasosEnt=1.00");
        e.banco = {Movimento(1, 5, "000002", "AJUSTE", "M"), Movimento(2, 4, "000001", "AJUSTE", "M")};
        e.lancamentos = {Entrada(-1, "20240305", "20240305", "FAAT", "H", "1.00", 5),
                         Entrada(2, "20240304", "20240305", "AT", "P", "0.15", 4),
                         Entrada(-1, "20240304", "20240305", "AT", "P", "0.10", 3),
                         Entrada(1, "20240301", "20240331", "HE", "H", "0.30", 6)};
    };
    AplicacaoDoMes e, porEmpregado;
    prepara(e);
    prepara(porEmpregado);
    const ResultadoAbonos deUmaVez = e.roda();

    const AplicacaoAbonos aplicacao(porEmpregado.lancamentos, porEmpregado.opcoes, porEmpregado.empregados);
    ASSERT_TRUE(aplicacao.aplicado());
    QVector<MovimentoBancoHoras> banco = porEmpregado.banco;
    QVector<qsizetype> alterados;
    for (int empregado : {1, 2, 3}) {
        SCOPED_TRACE(empregado);
        QVector<Apontamento> linhas;
        QVector<MovimentoBancoHoras> movimentos;
        for (const Apontamento& l : porEmpregado.dias)
            if (l.CodigoEmpregado == empregado) linhas << l;
        for (const MovimentoBancoHoras& m : porEmpregado.banco)
            if (m.CodigoEmpregado == empregado) movimentos << m;
        const qsizetype primeiro = movimentos.size();
        const qsizetype desde = (empregado - 1) * 2;
        for (const qsizetype i : aplicacao.aplica(linhas, {0, 1}, movimentos, nullptr)) alterados << desde + i;
        for (qsizetype i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], e.dias[desde + i]);
        banco += movimentos.mid(primeiro);
    }
    aplicacao.registra(porEmpregado.relatorio);
    EXPECT_EQ(alterados, deUmaVez.diasAlterados);
    EXPECT_EQ(e.dias[3].Justificativa, 5);  // employee 2's own entry came before the later one for everyone
    auto chave = [](const MovimentoBancoHoras& a, const MovimentoBancoHoras& b) {
        return std::tie(a.CodigoEmpregado, a.Data, a.Sequencia) < std::tie(b.CodigoEmpregado, b.Data, b.Sequencia);
    };
    std::sort(banco.begin(), banco.end(), chave);
    std::sort(e.banco.begin(), e.banco.end(), chave);
    EXPECT_EQ(banco, e.banco);
    ASSERT_EQ(porEmpregado.relatorio.auditoria.size(), 1);
    EXPECT_EQ(porEmpregado.relatorio.auditoria[0].chave, e.relatorio.auditoria[0].chave);
}

// An employee's entries of one day apply to the bank first, then whole, then in part,
// whatever order they are stored in: the part below sees what the move to the bank left and
// covers it all.
TEST(LancaAbonos, AnEmployeesEntriesOfADayInTypeOrder) {
    AplicacaoDoMes e;
    e.dias = {Linha(1, 5, "Atrasos=1.30 AtrasosEnt=1.30")};
    e.lancamentos = {Entrada(1, "20240305", "20240305", "AT", "P", "0.50"),
                     Entrada(1, "20240305", "20240305", "AT", "H", "0.40")};
    e.roda();
    EXPECT_EQ(testcalculo::Texto(e.dias[0].atual),
              testcalculo::Texto(Dia("AtrasosBH=0.40 AtrasosAbonados=0.50")));
    ASSERT_EQ(e.banco.size(), 1);
    EXPECT_EQ(e.banco[0].HorasDebito, 40);
}

// An entry of the collective window carries where its save sent the hours, and the run sends
// them there again: to the bank with its posting, or to the compensated hours. Blank (an older
// entry, the individual window's) or "A" excuses them as the type says: in part, the absence
// stops counting and its unexcused hours are lateness.
TEST(LancaAbonos, TheEntryKeepsItsDestination) {
    const struct {
        const char* destino;
        const char* dia;
        int postagens;
    } casos[] = {
        {"B", "Faltas=0.87 FaltasEmHoras=7.00 FaltasBH=1.00 DSR=0.86 DSREmHoras=6.20 DSRBH=1.00", 2},
        // The rest's share of the compensated hours is marked as the week's charge.
        {"C", "Faltas=0.87 FaltasEmHoras=7.00 DSR=0.86 DSREmHoras=6.20 DSRCompensado=1.00 AtrasosCompensado=2.00", 0},
        {"A", "FaltasAbonadas=1 FaltasEmHorasAbonadas=1.00 Atrasos=7.00 DSR=0.86 DSREmHoras=6.20 "
              "DSRAbonado=0.14 DSREmHorasAbonado=1.00", 0},
        {"", "FaltasAbonadas=1 FaltasEmHorasAbonadas=1.00 Atrasos=7.00 DSR=0.86 DSREmHoras=6.20 "
             "DSRAbonado=0.14 DSREmHorasAbonado=1.00", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destino);
        AplicacaoDoMes e;
        e.dias = {Linha(1, 5, "Faltas=1 FaltasEmHoras=8.00 DSR=1 DSREmHoras=7.20")};
        e.lancamentos = {Entrada(-1, "20240304", "20240308", "FADS", "P", "1.00")};
        e.lancamentos[0].Destino = QString::fromLatin1(c.destino);
        EXPECT_EQ(e.roda().diasAlterados.size(), 1);
        EXPECT_EQ(testcalculo::Texto(e.dias[0].atual), testcalculo::Texto(Dia(c.dia)));
        ASSERT_EQ(e.banco.size(), c.postagens);
        for (const MovimentoBancoHoras& m : e.banco) {
            EXPECT_EQ(m.HorasDebito, 60);
            EXPECT_EQ(m.Tipo, QStringLiteral("J"));
        }
    }
}

// Entries numbered as they were stored apply to a day in that order, whatever their type,
// employee (an entry for everyone too) or first day: a later entry sees what the earlier left.
// Entries of older databases, unnumbered, come first, in the order of first day, employee and
// type.
TEST(LancaAbonos, TheEntriesOfADayApplyInTheOrderMade) {
    const auto numerada = [](LancamentoJustificativa l, int ordem) {
        l.Ordem = ordem;
        return l;
    };
    const LancamentoJustificativa falta = Entrada(1, "20240305", "20240305", "FA", "P", "1.00");
    const LancamentoJustificativa atraso = Entrada(1, "20240305", "20240305", "AT", "I");
    const LancamentoJustificativa banco = Entrada(1, "20240305", "20240305", "AT", "H", "0.30");
    const LancamentoJustificativa todos = Entrada(-1, "20240301", "20240310", "AT", "I");
    const char* ausente = "Faltas=1 FaltasEmHoras=8.00";
    const char* atrasado = "Atrasos=1.00 AtrasosEnt=1.00";
    const struct {
        const char* nome;
        const char* calculado;
        QVector<LancamentoJustificativa> lancamentos;
        const char* dia;
        int debito;  // of the one posting; 0: none
    } casos[] = {
        {"the absence in part, then the lateness it left whole", ausente,
         {numerada(atraso, 2), numerada(falta, 1)},
         "FaltasAbonadas=1 FaltasEmHorasAbonadas=1.00 AtrasosAbonados=7.00", 0},
        {"unnumbered, whole before in part", ausente, {falta, atraso},
         "FaltasAbonadas=1 FaltasEmHorasAbonadas=1.00 Atrasos=7.00", 0},
        {"the employee's move to the bank, then the entry for everyone", atrasado,
         {numerada(todos, 8), numerada(banco, 3)}, "AtrasosBH=0.30 AtrasosAbonados=0.30", 30},
        {"the entry for everyone first: nothing left for the bank", atrasado,
         {numerada(banco, 9), numerada(todos, 3)}, "AtrasosAbonados=1.00", 0},
        {"an unnumbered entry before a numbered one", atrasado, {numerada(todos, 1), banco},
         "AtrasosBH=0.30 AtrasosAbonados=0.30", 30},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        AplicacaoDoMes e;
        e.dias = {Linha(1, 5, c.calculado)};
        e.lancamentos = c.lancamentos;
        e.roda();
        EXPECT_EQ(testcalculo::Texto(e.dias[0].atual), testcalculo::Texto(Dia(c.dia)));
        ASSERT_EQ(e.banco.size(), c.debito ? 1 : 0);
        if (c.debito) EXPECT_EQ(e.banco[0].HorasDebito, c.debito);
    }
}
