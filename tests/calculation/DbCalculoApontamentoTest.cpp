// The calculation run installed in the import's hook, on a small company.
#include "calculation/CalculoApontamento.h"
#include "import/ExecucaoTeste.h"
#include "platform/db/Recordset.h"
#include <QElapsedTimer>
#include <functional>

// In the support's namespace rather than under a using-directive, which would reach the files
// compiled after this one in its batch.
namespace execucaoteste {
namespace {

using Fim = importacao::ResultadoExecucao::Fim;

// The week of the recalculation tests: Sunday 3 to Saturday 9 March 2024, the period Monday
// to Friday.
const QDate kDom(2024, 3, 3), kSeg(2024, 3, 4), kTer(2024, 3, 5), kQua(2024, 3, 6),
    kQui(2024, 3, 7), kSex(2024, 3, 8), kSab(2024, 3, 9);

QString Data(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

class DbCalculoApontamento : public ExecucaoBase {
public:
    using ExecucaoBase::ctx;
    void SetUp() override {
        ExecucaoBase::SetUp();
        regra(1, "DescontaDomFalta = 'S'");
    }
    QString valor(const char* coluna, int empregado, const QDate& d) {
        return gConexao
            .scalar(QStringLiteral("SELECT %1 FROM dnvApontamentos WHERE CodigoEmpresa = 1 AND "
                                   "CodigoEmpregado = ? AND DataApontamento = ?")
                        .arg(QString::fromLatin1(coluna)),
                    {empregado, Data(d)})
            .toString();
    }
    // A number column as stored, in hundredths (h.mm 7.20 is 720, one day 100).
    qint64 centavos(const char* coluna, int empregado, const QDate& d) {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT %1 FROM dnvApontamentos WHERE CodigoEmpresa = 1 AND "
                               "CodigoEmpregado = ? AND DataApontamento = ?")
                    .arg(QString::fromLatin1(coluna)),
                {empregado, Data(d)});
        EXPECT_FALSE(rs.eof()) << coluna;
        return rs.eof() ? -1 : rs.cents(QString::fromLatin1(coluna));
    }

    // Number columns of an employee's day rows as stored, in hundredths.
    struct Esperado {
        const char* coluna;
        QDate dia;
        qint64 centavos;
    };
    void confere(int empregado, std::initializer_list<Esperado> esperados) {
        for (const Esperado& e : esperados)
            EXPECT_EQ(centavos(e.coluna, empregado, e.dia), e.centavos)
                << e.coluna << ' ' << Data(e.dia).toStdString();
    }

    // A rule with the given settings (an SQL assignment list).
    void regra(int codigo, const char* ajustes) {
        if (conta(QStringLiteral("dnvRegrasApontamento WHERE CodigoRegra = ?"), {codigo}) == 0)
            gConexao.exec(QStringLiteral("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao) "
                                         "VALUES (?, 'Regra')"),
                          {codigo});
        gConexao.exec(QStringLiteral("UPDATE dnvRegrasApontamento SET %1 WHERE CodigoRegra = ?")
                          .arg(QString::fromLatin1(ajustes)),
                      {codigo});
    }

    // A day row as the import leaves it: the weekday, the marks, schedule 1 on weekdays,
    // the punches ("08.00 12.00 13.00 17.00") and the original punches (the same unless given).
    void dia(int empregado, const QDate& d, const char* apont, const char* orig = nullptr,
             const char* feriado = "N") {
        static const char* const nomes[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
        const bool util = d.dayOfWeek() <= 5;
        const QStringList horario = util ? QStringList{"08:00", "12:00", "13:00", "17:00"}
                                         : QStringList(4, QStringLiteral("     "));
        const QStringList p = QString::fromLatin1(apont).split(u' ', Qt::SkipEmptyParts);
        const QStringList o =
            orig ? QString::fromLatin1(orig).split(u' ', Qt::SkipEmptyParts) : p;
        QString colunas = QStringLiteral("CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                                         "DiaSemana, Feriado, Folga, Ferias, Horario1, Horario2, "
                                         "Horario3, Horario4, Justificativa, Observacoes");
        QVariantList v{1, empregado, Data(d), QString::fromLatin1(nomes[d.dayOfWeek() - 1]),
                       QString::fromLatin1(feriado), QStringLiteral("N"), QStringLiteral("N")};
        for (const QString& h : horario) v << h;
        v << 0 << (QByteArray(feriado) == "S" ? QStringLiteral("FERIADO") : QStringLiteral(" "));
        for (int i = 0; i < p.size(); ++i) {
            colunas += QStringLiteral(", Apont%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            v << p[i];
        }
        for (int i = 0; i < o.size(); ++i) {
            colunas += QStringLiteral(", ApontOrig%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            v << o[i];
        }
        QString marcas = QStringLiteral("?");
        for (int i = 1; i < v.size(); ++i) marcas += QStringLiteral(", ?");
        gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (%1) VALUES (%2)").arg(colunas, marcas), v);
    }
    // Changes stored columns of a day row (an SQL assignment list).
    void poe(int empregado, const QDate& d, const char* ajustes) {
        gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET %1 WHERE CodigoEmpresa = 1 AND "
                                     "CodigoEmpregado = ? AND DataApontamento = ?")
                          .arg(QString::fromLatin1(ajustes)),
                      {empregado, Data(d)});
    }
    void movimento(int empregado, const QDate& d, const char* sequencia, const char* historico,
                   double debito, double credito, const char* tipo) {
        gConexao.exec(QStringLiteral("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, "
                                     "Data, Sequencia, Historico, HorasDebito, HorasCredito, Tipo) "
                                     "VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
                      {empregado, Data(d), QString::fromLatin1(sequencia),
                       QString::fromLatin1(historico), debito, credito, QString::fromLatin1(tipo)});
    }
    // An excuse entry of every structure and the whole day.
    void abono(int empregado, const QDate& de, const QDate& ate, const char* ocorrencia,
               const char* tipo, double horas, const char* obs, int justificativa) {
        gConexao.exec(QStringLiteral(
                          "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
                          "EstruturaOrganizacional, DataApontamento, DataFinal, Ocorrencia, Tipo, "
                          "HorasAbonadas, Obs, CodigoJustificativa, Estado, EntradaInicio, "
                          "EntradaFim) VALUES (1, ?, 'T', ?, ?, ?, ?, ?, ?, ?, 'L', '00:00', '23:59')"),
                      {empregado, Data(de), Data(ate), QString::fromLatin1(ocorrencia),
                       QString::fromLatin1(tipo), horas, QString::fromLatin1(obs), justificativa});
    }

    // The bank movements as "employee/date/sequence/history/debit/credit/type", hundredths.
    QStringList extrato() {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT * FROM dnvBancoHoras ORDER BY CodigoEmpregado, Data, Sequencia"));
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                     .arg(rs.integer(QStringLiteral("CodigoEmpregado")))
                     .arg(rs.text(QStringLiteral("Data")).trimmed(),
                          rs.text(QStringLiteral("Sequencia")).trimmed(),
                          rs.text(QStringLiteral("Historico")).trimmed())
                     .arg(rs.cents(QStringLiteral("HorasDebito")))
                     .arg(rs.cents(QStringLiteral("HorasCredito")))
                     .arg(rs.text(QStringLiteral("Tipo")).trimmed());
        return r;
    }
    // Every row of a table, every column that `coluna` keeps, as stored.
    QStringList despejo(const char* tabela, const char* ordem,
                        const std::function<bool(const QString&)>& coluna = {}) {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                    .arg(QString::fromLatin1(tabela), QString::fromLatin1(ordem)));
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.fieldCount(); ++i)
                if (!coluna || coluna(rs.fieldName(i)))
                    campos << rs.fieldName(i) + u'=' +
                                  (rs.value(i).isNull() ? QStringLiteral("NULL") : rs.value(i).toString());
            r << campos.join(u'|');
        }
        return r;
    }
    QStringList dias() { return despejo("dnvApontamentos", "CodigoEmpregado, DataApontamento"); }
    QStringList movimentos() { return despejo("dnvBancoHoras", "CodigoEmpregado, Data, Sequencia"); }

    // A recalculation of the week's Monday to Friday, every group ticked, the box clear.
    void recalculo(const char* modo) {
        ctx.opcoes.modo = QString::fromLatin1(modo);
        ctx.opcoes.dataInicial = kSeg;
        ctx.opcoes.dataFinal = kSex;
        ctx.opcoes.importaSemHorario = false;
    }
    // Employee 101's week: overtime on Monday, absent on Tuesday, a holiday on Wednesday,
    // late on Thursday; the rows of the day before and of Saturday around the period.
    void semana(int empregado = 101) {
        dia(empregado, kDom, "");
        dia(empregado, kSeg, "08.00 12.00 13.00 18.00", "08.00 12.00 13.00 17.00");
        dia(empregado, kTer, "");
        dia(empregado, kQua, "", nullptr, "S");
        dia(empregado, kQui, "08.10 12.00 13.00 17.00");
        dia(empregado, kSex, "08.00 12.00 13.00 17.00");
        dia(empregado, kSab, "");
    }
    importacao::ResultadoExecucao confirmaOk() {
        const auto r = confirma();
        EXPECT_EQ(r.fim, Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
        return r;
    }

    // The excuses of the period go back after every calculation: an absence excused into
    // the bank (a "J" movement) and overtime excused in full. After the import that wrote
    // them, calculating twice more in `modo` leaves the same rows and movements.
    void calculaDuasVezes(const char* modo) {
        ComCalculo instalado(&calculo);
        importaComAbonos();
        auto calcula = [&] {
            if (QByteArray(modo) == "1")
                ui.respostas = {true};  // overwrite the stored days
            else
                recalculo(modo);
            confirmaOk();
        };
        calcula();
        const QStringList linhas = dias(), bancoDepois = movimentos();
        EXPECT_EQ(centavos("HorasExtrasAbonadas", 101, kSeg), 100);
        EXPECT_EQ(centavos("FaltasBH", 101, kTer), 800);
        EXPECT_EQ(extrato(), QStringList{"101/20240305/000001/FALTA/800/0/J"});
        calcula();
        EXPECT_EQ(dias(), linhas);
        EXPECT_EQ(movimentos(), bancoDepois);
    }
    // Employee 101 imported for Monday to Friday (overtime on Monday, absent on Tuesday) with
    // the excuses of both days applied.
    void importaComAbonos() {
        empregado({101, "Ana"});
        QByteArray ponto;
        for (const char* h : {"08.00", "12.00", "13.00", "18.00"}) ponto += linha(101, kSeg, h);
        for (const char* h : {"08.00", "12.00", "13.00", "17.00"}) ponto += linha(101, kQui, h);
        arquivo(ponto);
        abono(101, kTer, kTer, "FA", "H", 8.00, "BANCO", 3);
        abono(101, kSeg, kSeg, "HE", "I", 1.00, "ABONO HE", 4);
        ctx.opcoes.dataInicial = kSeg;
        ctx.opcoes.dataFinal = kSex;
        confirmaOk();  // the import, its calculation and excuses
        const QStringList bancoEsperado{"101/20240305/000001/FALTA/800/0/J"};
        EXPECT_EQ(centavos("HorasExtrasAbonadas", 101, kSeg), 100);
        EXPECT_EQ(centavos("FaltasBH", 101, kTer), 800);
        EXPECT_EQ(extrato(), bancoEsperado);
    }

    calculo::CalculoApontamento calculo;
};

TEST_F(DbCalculoApontamento, ImportThenCalculate) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    const QDate d(2024, 3, 1);
    arquivo(linha(101, d, "08.00") + linha(101, d, "12.00") + linha(101, d, "13.00") +
            linha(101, d, "18.00"));
    ctx.opcoes.empregado = 101;
    const auto r = confirma();
    ASSERT_EQ(r.fim, Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
    EXPECT_EQ(valor("HorasTrabalhadas", 101, d).toDouble(), 9.0);
    EXPECT_EQ(valor("HorasExtras", 101, d).toDouble(), 1.0);
}

// The excuses after the calculation reach the calculated days of their employees only: one
// entry for one employee, one for every employee on another day.
TEST_F(DbCalculoApontamento, ExcusesReachTheirEmployeesCalculatedDays) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    empregado({102, "Bia"});
    const QDate sexta(2024, 3, 1), segunda(2024, 3, 4);
    QByteArray punches;
    for (int e : {101, 102})
        for (const QDate& d : {sexta, segunda})
            punches += linha(e, d, "08.00") + linha(e, d, "12.00") + linha(e, d, "13.00") +
                       linha(e, d, "18.00");
    arquivo(punches);
    auto lancamento = [](int empregado, const QDate& d) {
        const QString data = d.toString(QStringLiteral("yyyyMMdd"));
        gConexao.exec(QStringLiteral(
                          "INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
                          "EstruturaOrganizacional, DataApontamento, DataFinal, Ocorrencia, Tipo, "
                          "HorasAbonadas, Obs, CodigoJustificativa, EntradaInicio, EntradaFim, Estado) "
                          "VALUES (1, ?, 'T', ?, ?, 'HE', 'I', 0, 'ABONO', 5, '00:00', '23:59', 'A')"),
                      {empregado, data, data});
    };
    lancamento(101, sexta);
    lancamento(0, segunda);
    ctx.opcoes.dataFinal = segunda;
    const auto r = confirma();
    ASSERT_EQ(r.fim, Fim::Concluido) << ui.mensagens.join(u'|').toStdString();

    struct Caso {
        int empregado;
        QDate dia;
        double extras, abonadas;
    } casos[] = {{101, sexta, 0, 1}, {102, sexta, 1, 0}, {101, segunda, 0, 1}, {102, segunda, 0, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.empregado).arg(c.dia.toString()).toStdString());
        EXPECT_EQ(valor("HorasExtras", c.empregado, c.dia).toDouble(), c.extras);
        EXPECT_EQ(valor("HorasExtrasAbonadas", c.empregado, c.dia).toDouble(), c.abonadas);
    }
}

// Mode "2" with "Horas Trabalhadas" unticked: the other groups are written, the stored worked
// hours stay; Tuesday's absence costs the week's rest (a charge left on Friday by an earlier
// run no longer hides it), Wednesday's holiday is charged as an absence, and so is Saturday's,
// outside the period but in the week; the excuse over
// Thursday's lateness follows; the report names the employee without rows and the day whose
// punches are out of order; the audit records of both runs.
TEST_F(DbCalculoApontamento, RecalculationWritesTheTickedGroupsAndTheWeeksCharges) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    empregado({102, "Bia"});
    empregado({103, "Caio"});
    semana();
    for (const QDate& d : {kSeg, kTer, kQua, kQui, kSex}) poe(101, d, "HorasTrabalhadas = 5.55");
    poe(101, kSex, "DSR = 1, DSREmHoras = 7.20");
    dia(103, kSeg, "08.00 12.00 11.30 17.00");
    poe(103, kSeg, "HorasExtras = 9.99");
    empregado({104, "Davi"});
    dia(104, kDom, "");  // only the day before the period: calculated nothing, reported nothing
    poe(101, kSab, "Feriado = 'S'");  // loaded for the week, outside the period
    abono(101, kQui, kQui, "AT", "I", 0.10, "ATESTADO", 7);
    recalculo("2");
    ctx.opcoes.calculaHT = false;

    confirmaOk();
    confere(101, {{"HorasTrabalhadas", kSeg, 555}, {"HorasExtras", kSeg, 100},
                  {"Faltas", kTer, 100}, {"FaltasEmHoras", kTer, 800}, {"DSR", kTer, 100},
                  {"DSREmHoras", kTer, 720}, {"DSR", kSex, 0}, {"Faltas", kQua, 100},
                  {"FaltasEmHoras", kQua, 720}, {"HorasTrabalhadas", kQua, 555},
                  {"Atrasos", kQui, 0}, {"AtrasosAbonados", kQui, 10}});
    EXPECT_EQ(valor("Justificativa", 101, kQui).toInt(), 7);
    EXPECT_EQ(valor("Observacoes", 101, kQui).trimmed(), QStringLiteral("ATESTADO"));
    EXPECT_EQ(centavos("Faltas", 101, kSab), 100);
    EXPECT_EQ(centavos("FaltasEmHoras", 101, kSab), 720);
    EXPECT_EQ(centavos("HorasExtras", 103, kSeg), 0);
    for (const char* c : {"HorasExtras_O", "Faltas_O", "DSR_O"})
        EXPECT_EQ(centavos(c, 101, kTer), 0) << c;

    EXPECT_EQ(ctx.relatorio.linhas,
              (QStringList{"Empregado: 102 - Não encontrado Apontamentos no período solicitado.\r\n",
                           "Empregado: 103 - Marcações inválidas em 04/03/2024.\r\n"}));
    // The week of 101 and the Monday of 103; 104's day before the period is none of them.
    EXPECT_EQ(ctx.relatorio.conclusao, QStringList{"Cálculo concluído. Dias calculados: 6; empregados: 2."});
    ASSERT_EQ(ctx.relatorio.auditoria.size(), 2);
    EXPECT_EQ(ctx.relatorio.auditoria[0].acao, QStringLiteral("06"));
    EXPECT_EQ(ctx.relatorio.auditoria[0].chave, QStringLiteral("1-20240304-20240308-TODOS"));
    EXPECT_EQ(ctx.relatorio.auditoria[1].acao, QStringLiteral("08"));
    EXPECT_EQ(ctx.relatorio.auditoria[1].chave, QStringLiteral("1-20240304-20240308-TODOS-J"));
}

// Mode "4" calculates the punches as imported into the "_O" columns only: no current column
// and no hours-bank movement changes, though the rule banks and an excuse touches the week;
// its weekly checks read the originals, so Friday's current charge hides nothing.
TEST_F(DbCalculoApontamento, OriginalCalculationWritesOnlyTheOriginals) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    regra(1, "BHAutomaticoHETodas = 'S', BHAutomaticoAtraso = 'S'");
    semana();
    poe(101, kSex, "DSR = 1, DSREmHoras = 7.20");
    movimento(101, kSeg, "000001", "HORAS EXTRAS", 0, 1.00, "A");
    movimento(101, kQui, "000001", "AJUSTE", 0.10, 0, "M");
    abono(101, kQui, kQui, "AT", "I", 0.10, "ATESTADO", 7);
    recalculo("4");
    auto atuais = [&] {
        return despejo("dnvApontamentos", "CodigoEmpregado, DataApontamento",
                       [](const QString& c) {
                           return !c.endsWith(QLatin1String("_O"), Qt::CaseInsensitive);
                       });
    };
    const QStringList antes = atuais(), bancoAntes = movimentos();

    confirmaOk();
    EXPECT_EQ(atuais(), antes);
    EXPECT_EQ(movimentos(), bancoAntes);
    confere(101, {{"HorasTrabalhadas_O", kSeg, 800}, {"HorasExtras_O", kSeg, 0},
                  {"Faltas_O", kTer, 100}, {"DSR_O", kTer, 100}, {"DSREmHoras_O", kTer, 720},
                  {"Faltas_O", kQua, 100}, {"FaltasEmHoras_O", kQua, 720},
                  {"Atrasos_O", kQui, 10}, {"AtrasosAbonados_O", kQui, 0}});
    ASSERT_EQ(ctx.relatorio.auditoria.size(), 1);
    EXPECT_EQ(ctx.relatorio.auditoria[0].acao, QStringLiteral("06"));
}

// A leave registered after the import covers Tuesday: the recalculation and the original
// calculation find it, so the day is a rest day (no absence, no lost rest, no lost holiday)
// and a full recalculation keeps the leave's text.
TEST_F(DbCalculoApontamento, ALeaveFoundByTheRecalculationMakesARestDay) {
    const struct {
        const char* modo;
        const char *faltas, *dsr, *observacoes;
    } casos[] = {{"2", "Faltas", "DSR", "Observacoes"}, {"4", "Faltas_O", "DSR_O", "Observacoes_O"}};
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    semana();
    gConexao.exec(QStringLiteral("INSERT INTO dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, "
                                 "DataSaida, DataRetorno, MotivoAfastamento) VALUES "
                                 "(1, 101, '20240305', '20240305', '05')"));
    for (const auto& k : casos) {
        SCOPED_TRACE(k.modo);
        recalculo(k.modo);
        confirmaOk();
        confere(101, {{k.faltas, kTer, 0}, {k.dsr, kTer, 0}, {k.faltas, kQua, 0}});
        EXPECT_EQ(valor(k.observacoes, 101, kTer).trimmed(), QStringLiteral("AF.DOENCA"));
    }
}

// A recalculation of one structure node: an entry for every employee reaches only the days
// it has just written; the other node's employee keeps his overtime unexcused.
TEST_F(DbCalculoApontamento, ExcusesReachOnlyTheDaysJustCalculated) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    empregado({102, "Bia", "20200101", "", "N", "0201"});
    semana(101);
    semana(102);
    poe(102, kSeg, "HorasExtras = 1.00");
    abono(-1, kSeg, kSeg, "HE", "I", 1.00, "ABONO HE", 4);
    recalculo("2");
    ctx.opcoes.estrutura = QStringLiteral("01");

    confirmaOk();
    EXPECT_EQ(centavos("HorasExtrasAbonadas", 101, kSeg), 100);
    EXPECT_EQ(valor("Justificativa", 101, kSeg).toInt(), 4);
    EXPECT_EQ(centavos("HorasExtras", 102, kSeg), 100);
    EXPECT_EQ(centavos("HorasExtrasAbonadas", 102, kSeg), 0);
    EXPECT_EQ(valor("Justificativa", 102, kSeg).toInt(), 0);
}

// A rule that banks overtime, lateness and absence: one automatic movement each, numbered
// after a manual one of the same day; the banked absence costs no rest; the worked holiday's
// remark gets the bank mark once. Calculating again replaces the movements, never adds to
// them.
TEST_F(DbCalculoApontamento, AutomaticBankMovementsAreReplacedOnRecalculation) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    regra(1, "BHAutomaticoHETodas = 'S', BHAutomaticoAtraso = 'S', BHAutomaticoFaltas = 'S'");
    semana();
    poe(101, kQua, "Apont01 = '08.00', Apont02 = '12.00'");
    movimento(101, kSeg, "000001", "AJUSTE", 0, 0.30, "M");
    recalculo("2");

    const QStringList esperado{"101/20240304/000001/AJUSTE/0/30/M",
                               "101/20240304/000002/HORAS EXTRAS/0/100/A",
                               "101/20240305/000001/FALTA/800/0/A",
                               "101/20240306/000001/HORAS EXTRAS/0/400/A",
                               "101/20240307/000001/ATRASOS/10/0/A"};
    confirmaOk();
    EXPECT_EQ(extrato(), esperado);
    confere(101, {{"HorasExtras", kSeg, 0}, {"HorasExtrasBH", kSeg, 100}, {"Faltas", kTer, 0},
                  {"FaltasBH", kTer, 800}, {"DSR", kTer, 0}, {"Faltas", kQua, 0},
                  {"AtrasosBH", kQui, 10}});
    EXPECT_EQ(valor("Observacoes", 101, kQua).trimmed(), QStringLiteral("FERIADO BH"));
    const QStringList linhas = dias();

    confirmaOk();
    EXPECT_EQ(extrato(), esperado);
    EXPECT_EQ(dias(), linhas);
}

// What the automatic bank takes leaves the segments too, so that a table posting by segment
// pays only what is left: exit overtime 40 all banked, 90 of which 60 banked, lateness at the
// entry all banked.
TEST_F(DbCalculoApontamento, TheBankTakesItsMinutesOffTheSegments) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    regra(1, "BHAutomaticoHESeg = 'S', BHMinimoHESeg = '00:20', BHMaximoHESeg = '01:00', "
             "BHAutomaticoHETer = 'S', BHMinimoHETer = '00:20', BHMaximoHETer = '01:00', "
             "BHAutomaticoAtraso = 'S'");
    dia(101, kSeg, "08.00 12.00 13.00 17.40");
    dia(101, kTer, "08.00 12.00 13.00 18.30");
    dia(101, kQua, "08.15 12.00 13.00 17.00");
    recalculo("2");
    confirmaOk();
    confere(101, {{"HorasExtras", kSeg, 0}, {"HorasExtrasBH", kSeg, 40}, {"HorasExtrasSai", kSeg, 0},
                  {"HorasExtras", kTer, 30}, {"HorasExtrasBH", kTer, 100}, {"HorasExtrasSai", kTer, 30},
                  {"Atrasos", kQua, 0}, {"AtrasosBH", kQua, 15}, {"AtrasosEnt", kQua, 0}});
}

// Night window 22:00-05:00. Work before 05:00 is night worked time, as much as the premium
// takes, whether the gaps come off the premium or not (hundredths of h.mm):
//   Mon shift 00:00 04:00 05:00 08:00, punched so: worked 7.00 = day 3.00 (05-08) + night
//       4.00 (00-04); premium 4.00, or 5.00 with the 04-05 gap in it.
//   Tue schedule 08-12/13-17, in at 04:00: worked 12.00 = day 11.00 + night 1.00 (04-05);
//       entry overtime 4.00, 1.00 of it at night; premium 1.00 either way.
TEST_F(DbCalculoApontamento, EarlyMorningNightWorkIsNightWorkedTime) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    dia(101, kSeg, "00.00 04.00 05.00 08.00");
    poe(101, kSeg, "Horario1 = '00:00', Horario2 = '04:00', Horario3 = '05:00', Horario4 = '08:00'");
    dia(101, kTer, "04.00 12.00 13.00 17.00");
    for (const bool desconta : {true, false}) {
        SCOPED_TRACE(desconta);
        regra(1, desconta ? "InicioAdNot = '22:00', FimAdNot = '05:00', DescontaIntervaloAdNot = 'S'"
                          : "InicioAdNot = '22:00', FimAdNot = '05:00', DescontaIntervaloAdNot = 'N'");
        recalculo("2");
        confirmaOk();
        confere(101, {{"HorasTrabalhadas", kSeg, 700}, {"HorasTrabalhadasDiurna", kSeg, 300},
                      {"HorasTrabalhadasNoturna", kSeg, 400}, {"AdicNoturno", kSeg, desconta ? 400 : 500},
                      {"HorasExtras", kSeg, 0}, {"HorasExtrasNoturna", kSeg, 0},
                      {"HorasTrabalhadas", kTer, 1200}, {"HorasTrabalhadasDiurna", kTer, 1100},
                      {"HorasTrabalhadasNoturna", kTer, 100}, {"AdicNoturno", kTer, 100},
                      {"HorasExtras", kTer, 400}, {"HorasExtrasEnt", kTer, 400},
                      {"HorasExtrasNoturna", kTer, 100}});
    }
}

// A day the recalculation passes over (excused, the box clear) with no absence of its own left
// no longer carries the rest: Thursday's absence, the first that stands, does; with the box
// ticked Tuesday is calculated afresh and carries the week's charge itself.
TEST_F(DbCalculoApontamento, AnExcusedDayKeepsItsChargeForTheWeek) {
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    semana();
    poe(101, kQui, "Apont01 = NULL, Apont02 = NULL, Apont03 = NULL, Apont04 = NULL");
    for (const bool limpa : {false, true}) {
        SCOPED_TRACE(limpa);
        poe(101, kTer, "Justificativa = 3, Faltas = 0, DSR = 1, DSREmHoras = 7.20");
        recalculo("2");
        ctx.opcoes.importaSemHorario = limpa;
        confirmaOk();
        confere(101, {{"DSR", kTer, limpa ? 100 : 0}, {"DSR", kQui, limpa ? 0 : 100}, {"Faltas", kTer, limpa ? 100 : 0},
                      {"Faltas", kQui, 100}});
        EXPECT_EQ(valor("Justificativa", 101, kTer).toInt(), limpa ? 0 : 3);
    }
}

// Every day rewritten, the bank step on every day, the excuses applied again.
TEST_F(DbCalculoApontamento, ExcusesReappliedAfterEachImportChangeNothing) {
    calculaDuasVezes("1");
}

// The excused days kept, the others rewritten.
TEST_F(DbCalculoApontamento, ExcusesKeptByRecalculationChangeNothing) {
    calculaDuasVezes("2");
}

// "Limpa Justificativas (Abonos)" ticked: the excused days are calculated afresh, their
// excuse postings go and no excuse is applied again.
TEST_F(DbCalculoApontamento, ClearingTheExcusesRecalculatesTheExcusedDays) {
    ComCalculo instalado(&calculo);
    importaComAbonos();
    recalculo("2");
    ctx.opcoes.importaSemHorario = true;
    confirmaOk();
    EXPECT_EQ(centavos("Faltas", 101, kTer), 100);
    EXPECT_EQ(centavos("FaltasBH", 101, kTer), 0);
    EXPECT_EQ(valor("Justificativa", 101, kTer).toInt(), 0);
    EXPECT_EQ(centavos("HorasExtras", 101, kSeg), 100);
    EXPECT_EQ(centavos("HorasExtrasAbonadas", 101, kSeg), 0);
    EXPECT_EQ(extrato(), QStringList());
    ASSERT_EQ(ctx.relatorio.auditoria.size(), 1);
    EXPECT_EQ(ctx.relatorio.auditoria[0].acao, QStringLiteral("06"));
}

// An import over an empty rule table: the days stay as the import wrote them, with the
// calculation's message and the import's audit record only.
TEST_F(DbCalculoApontamento, ImportWithoutRulesLeavesTheDaysUncalculated) {
    ComCalculo instalado(&calculo);
    gConexao.exec(QStringLiteral("DELETE FROM dnvRegrasApontamento"));
    empregado({101, "Ana"});
    arquivo(linha(101, kSeg, "08.00") + linha(101, kSeg, "12.00") + linha(101, kSeg, "13.00") +
            linha(101, kSeg, "18.00"));
    ctx.opcoes.dataInicial = ctx.opcoes.dataFinal = kSeg;
    confirmaOk();
    EXPECT_EQ(ui.mensagens, QStringList{"Nenhuma Regra de Apontamento encontrada ..."});
    EXPECT_EQ(valor("Apont04", 101, kSeg).trimmed(), QStringLiteral("18.00"));
    EXPECT_EQ(centavos("HorasTrabalhadas", 101, kSeg), 0);
    ASSERT_EQ(ctx.relatorio.auditoria.size(), 1);
    EXPECT_NE(ctx.relatorio.auditoria[0].acao, QStringLiteral("06"));
}

// A write that fails at the last employee, in the day rows or in the bank, leaves both tables
// as they were on either engine; the run reports the database's message.
TEST_F(DbCalculoApontamento, AFailingWriteAtTheLastEmployeeLeavesEverythingAsBefore) {
    ComCalculo instalado(&calculo);
    regra(1, "BHAutomaticoHETodas = 'S'");
    for (int e : {101, 102, 103}) {
        empregado({e, "Nome"});
        semana(e);
    }
    movimento(101, kSeg, "000001", "HORAS EXTRAS", 0, 0.45, "A");
    const bool postgres = gConexao.engine() == db::Engine::PostgreSQL;
    if (postgres)
        gConexao.exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION tavrino_teste_falha() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN IF NEW.CodigoEmpregado = 103 THEN RAISE EXCEPTION 'falha'; END IF; "
            "RETURN NEW; END $$"));
    recalculo("2");
    struct Caso {
        const char* tabela;
        const char* evento;
    } casos[] = {{"dnvApontamentos", "UPDATE"}, {"dnvBancoHoras", "INSERT"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tabela);
        const QString tabela = QString::fromLatin1(k.tabela), evento = QString::fromLatin1(k.evento);
        if (postgres)
            gConexao.exec(QStringLiteral("CREATE TRIGGER falha BEFORE %1 ON %2 FOR EACH ROW "
                                         "EXECUTE FUNCTION tavrino_teste_falha()")
                              .arg(evento, tabela));
        else
            gConexao.exec(QStringLiteral("CREATE TRIGGER falha BEFORE %1 ON %2 FOR EACH ROW WHEN "
                                         "NEW.CodigoEmpregado = 103 BEGIN SELECT RAISE(ABORT, "
                                         "'falha'); END")
                              .arg(evento, tabela));
        const QStringList linhas = dias(), bancoAntes = movimentos();
        ui = ExecucaoRoteiro();

        const auto r = confirma();
        EXPECT_EQ(r.fim, Fim::Falhou);
        EXPECT_TRUE(r.erro.contains(QLatin1String("falha"))) << r.erro.toStdString();
        ASSERT_EQ(ui.mensagens.size(), 1);
        EXPECT_TRUE(ui.mensagens[0].contains(r.erro));
        EXPECT_FALSE(gConexao.inTransaction());
        EXPECT_EQ(dias(), linhas);
        EXPECT_EQ(movimentos(), bancoAntes);
        EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
        gConexao.exec(postgres ? QStringLiteral("DROP TRIGGER falha ON ") + tabela
                               : QStringLiteral("DROP TRIGGER falha"));
    }
}

// PostgreSQL: a day row or a bank movement that another workstation holds stops the
// recalculation after the row lock wait, with a message that names the company and the table;
// both tables stay as they were. (SQLite's write lock has its own wait.)
TEST_F(DbCalculoApontamento, ARowHeldByAnotherWorkstationStopsTheRunAfterTheWait) {
    if (gConexao.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "row locks are the PostgreSQL server's";
    ComCalculo instalado(&calculo);
    regra(1, "BHAutomaticoHETodas = 'S'");
    empregado({101, "Nome"});
    semana(101);
    movimento(101, kSeg, "000001", "HORAS EXTRAS", 0, 0.45, "A");
    recalculo("2");
    const int espera = db::Connection::rowLockWait();
    db::Connection::setRowLockWait(1);
    db::Connection outra;
    banco.banco().openAnother(outra);
    struct Caso {
        const char* tabela;
        const char* trava;
    } casos[] = {
        {"dnvApontamentos", "SELECT 1 FROM dnvApontamentos WHERE CodigoEmpresa = 1 AND "
                            "CodigoEmpregado = 101 AND DataApontamento = '20240307' FOR UPDATE"},
        {"dnvBancoHoras", "SELECT 1 FROM dnvBancoHoras WHERE CodigoEmpresa = 1 FOR UPDATE"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tabela);
        const QStringList linhas = dias(), bancoAntes = movimentos();
        ui = ExecucaoRoteiro();
        db::Transaction segura(outra);
        outra.scalar(QString::fromLatin1(k.trava));

        QElapsedTimer relogio;
        relogio.start();
        const auto r = confirma();
        EXPECT_GE(relogio.elapsed(), 900) << "the run stopped without waiting for the row";
        EXPECT_EQ(r.fim, Fim::Falhou);
        EXPECT_EQ(r.erro, QStringLiteral("A tabela %1 da empresa 1 está bloqueada por outra "
                                         "estação; nada foi gravado. Tente novamente quando ela "
                                         "terminar.")
                              .arg(QLatin1String(k.tabela)))
            << r.erro.toStdString();
        EXPECT_EQ(ui.mensagens, QStringList{r.erro});
        EXPECT_FALSE(gConexao.inTransaction());
        EXPECT_EQ(dias(), linhas);
        EXPECT_EQ(movimentos(), bancoAntes);
        EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
    }
    db::Connection::setRowLockWait(espera);
    // Once the other workstation lets go, the same run goes through.
    ui = ExecucaoRoteiro();
    EXPECT_EQ(confirma().fim, Fim::Concluido);
}

// The run's early ends: its message, nothing written, no audit "06".
TEST_F(DbCalculoApontamento, EarlyEndsWriteNothing) {
    struct Caso {
        const char* nome;
        const char* modo;
        std::function<void(DbCalculoApontamento&)> prepara;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"no row in the period", "2",
         [](DbCalculoApontamento& t) { t.dia(101, QDate(2024, 2, 26), "08.00 12.00"); },
         "Nenhum Apontamento encontrado no período selecionado ..."},
        {"no original row in the period", "4",
         [](DbCalculoApontamento& t) { t.dia(101, QDate(2024, 3, 11), "08.00 12.00"); },
         "Nenhum Apontamento encontrado no período selecionado ..."},
        {"no rule", "2",
         [](DbCalculoApontamento& t) {
             t.semana();
             gConexao.exec(QStringLiteral("DELETE FROM dnvRegrasApontamento"));
         },
         "Nenhuma Regra de Apontamento encontrada ..."},
        {"no employee", "2",
         [](DbCalculoApontamento& t) {
             t.semana();
             t.ctx.opcoes.estrutura = QStringLiteral("02");
         },
         "Nenhum empregado selecionado ..."},
    };
    ComCalculo instalado(&calculo);
    empregado({101, "Ana"});
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        gConexao.exec(QStringLiteral("DELETE FROM dnvApontamentos"));
        regra(1, "DescontaDomFalta = 'S'");
        ctx.opcoes.estrutura.clear();
        ui = ExecucaoRoteiro();
        recalculo(k.modo);
        k.prepara(*this);
        const QStringList linhas = dias(), bancoAntes = movimentos();

        confirmaOk();
        EXPECT_EQ(ui.mensagens, QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_EQ(dias(), linhas);
        EXPECT_EQ(movimentos(), bancoAntes);
        EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
        EXPECT_TRUE(ctx.relatorio.linhas.isEmpty());
    }
}

// The rule in force: the employee's own; else its structure node's, climbing to the nearest
// node above that has one; else the company's; else, and for a code the table lacks, the
// rule of the lowest code. Each rule charges a lost rest of as many hours as its code.
TEST_F(DbCalculoApontamento, TheRuleInForce) {
    for (int r = 1; r <= 5; ++r)
        regra(r, QStringLiteral("DescontaDomFalta = 'S', HorasDescontarDSR = '0%1:00'")
                     .arg(r)
                     .toLatin1()
                     .constData());
    const QString no = QStringLiteral("INSERT INTO dnvEstruturaOrganizacional (CodigoEmpresa, "
                                      "CodigoEstrutura, Nome, RegraApontamento) VALUES (1, ?, 'No', ?)");
    const std::pair<const char*, int> nos[] = {{"01", 2}, {"0101", 4}, {"0102", 0}, {"02", 0}, {"0201", 0}};
    for (const auto& [codigo, regraNo] : nos) gConexao.exec(no, {QString::fromLatin1(codigo), regraNo});
    struct Caso {
        const char* nome;
        int propria;
        const char* estrutura;
        int daEmpresa;
        int emVigor;
    } casos[] = {
        {"own", 3, "0101", 5, 3},
        {"node", 0, "0101", 5, 4},
        {"node above", 0, "0102", 5, 2},
        {"company", 0, "0201", 5, 5},
        {"lowest code", 0, "0201", 0, 1},
        {"missing code", 9, "0101", 5, 1},
    };
    ComCalculo instalado(&calculo);
    int codigo = 200;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        ++codigo;
        empregado({codigo, "Nome", "20200101", "", "N", k.estrutura});
        gConexao.exec(QStringLiteral("UPDATE dnvEmpregados SET RegraApontamento = ? "
                                     "WHERE CodigoEmpregado = ?"),
                      {k.propria, codigo});
        dia(codigo, kTer, "");
        recalculo("2");
        ctx.opcoes.empregado = codigo;
        ctx.mRegraEmpresa = k.daEmpresa;
        confirmaOk();
        EXPECT_EQ(centavos("DSREmHoras", codigo, kTer), k.emVigor * 100);
    }
}

// The week of an import, then of a recalculation of the same days, with the results of both:
// `prepara` sets the fixture up; the punches of the import are full days on `trabalhados`.
class DbSemanaCobrada : public DbCalculoApontamento {
public:
    void importaERecalcula(const QDate& de, const QDate& ate, std::initializer_list<QDate> trabalhados,
                           const std::function<void(const char* modo)>& confere,
                           const std::function<void()>& entre = {}) {
        ComCalculo instalado(&calculo);
        QByteArray ponto;
        for (const QDate& d : trabalhados)
            for (const char* h : {"08.00", "12.00", "13.00", "17.00"}) ponto += linha(101, d, h);
        arquivo(ponto);
        ctx.opcoes.dataInicial = de;
        ctx.opcoes.dataFinal = ate;
        confirmaOk();
        {
            SCOPED_TRACE("import");
            confere("1");
        }
        if (entre) entre();
        ctx.opcoes.modo = QStringLiteral("2");
        ctx.opcoes.importaSemHorario = false;
        confirmaOk();
        {
            SCOPED_TRACE("recalculation");
            confere("2");
        }
    }
    qint64 semana(const char* coluna) {
        qint64 soma = 0;
        for (QDate d = kDom; d <= kSab; d = d.addDays(1))
            if (conta(QStringLiteral("dnvApontamentos WHERE CodigoEmpregado = 101 AND "
                                     "DataApontamento = ?"),
                      {Data(d)}) > 0)
                soma += centavos(coluna, 101, d);
        return soma;
    }
};

// Monday missed, Wednesday a holiday: an excuse of the absence (a medical certificate, with
// or without the rest), entered before the import or only before the recalculation, leaves
// the week's rest and holiday paid; without it both are lost.
TEST_F(DbSemanaCobrada, AnExcusedAbsenceCostsNeitherTheRestNorTheHoliday) {
    struct Caso {
        const char* ocorrencia;  // nullptr: no excuse
        bool depoisDaImportacao;
        qint64 dsrAbonadoSegunda;
    } casos[] = {
        // The week no longer loses its rest once the absence is excused: the rest's excuse,
        // applied after that decision, finds nothing to excuse.
        {"FADS", false, 0},
        {"FA", false, 0},
        {"FADS", true, 0},
        {nullptr, false, 0},
    };
    empregado({101, "Ana"});
    gConexao.exec(QStringLiteral("INSERT INTO dnvFeriadosNacionais (DataFeriado) VALUES (?)"),
                  {Data(kQua)});
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << (k.ocorrencia ? k.ocorrencia : "no excuse")
                                        << (k.depoisDaImportacao ? " after the import" : ""));
        gConexao.exec(QStringLiteral("DELETE FROM dnvApontamentos"));
        gConexao.exec(QStringLiteral("DELETE FROM dnvLancamentosJustificativas"));
        ctx.opcoes.modo = QStringLiteral("1");
        ui.respostas = {true, true};
        auto lanca = [&] { abono(101, kSeg, kSeg, k.ocorrencia, "I", 0, "ATESTADO", 2); };
        if (k.ocorrencia && !k.depoisDaImportacao) lanca();
        importaERecalcula(kSeg, kSex, {kTer, kQui, kSex}, [&](const char* modo) {
            ASSERT_EQ(valor("Feriado", 101, kQua), QStringLiteral("S"));
            const bool abonado = k.ocorrencia && (!k.depoisDaImportacao || QByteArray(modo) == "2");
            confere(101, {{"Faltas", kSeg, abonado ? 0 : 100},
                          {"DSR", kSeg, abonado ? 0 : 100},
                          {"DSREmHoras", kSeg, abonado ? 0 : 720},
                          {"DSRAbonado", kSeg, abonado ? k.dsrAbonadoSegunda : 0},
                          {"Faltas", kQua, abonado ? 0 : 100},
                          {"FaltasEmHoras", kQua, abonado ? 0 : 720}});
            EXPECT_EQ(semana("DSR"), abonado ? 0 : 100);
        }, [&] { if (k.depoisDaImportacao) lanca(); });
    }
}

// A Sunday holiday and a Monday absence: the absence and the lost rest, two days, in every
// mode; the Sunday is the rest itself and is not charged again as a holiday.
TEST_F(DbSemanaCobrada, ASundayHolidayCostsNothingMoreInAnyMode) {
    empregado({101, "Ana"});
    gConexao.exec(QStringLiteral("INSERT INTO dnvFeriadosNacionais (DataFeriado) VALUES (?)"),
                  {Data(kDom)});
    importaERecalcula(kDom, kSex, {kTer, kQua, kQui, kSex}, [&](const char*) {
        ASSERT_EQ(valor("Feriado", 101, kDom), QStringLiteral("S"));
        EXPECT_EQ(centavos("Faltas", 101, kDom), 0);
        EXPECT_EQ(semana("Faltas") + semana("DSR"), 200);
    });
}

// Lateness the week's tolerance forgives on Saturday costs no rest; above it, the rest is
// lost on the day the lateness goes over.
TEST_F(DbSemanaCobrada, LatenessTheWeekForgivesCostsNoRest) {
    regra(1, "DescontaDomFalta = 'N', DescontaDomAtraso = 'S', DescontaDomTolerancia = 0, "
             "ToleranciaAtrasoSemana = 20");
    empregado({101, "Ana"});
    for (const bool acima : {false, true}) {
        SCOPED_TRACE(acima);
        gConexao.exec(QStringLiteral("DELETE FROM dnvApontamentos"));
        ctx.opcoes.modo = QStringLiteral("1");
        ui.respostas = {true, true};
        QByteArray atrasos = linha(101, kTer, "08.10");
        for (const char* h : {"12.00", "13.00", "17.00"}) atrasos += linha(101, kTer, h);
        if (acima)
            for (const char* h : {"08.00", "12.00", "13.00", "16.45"}) atrasos += linha(101, kQui, h);
        ComCalculo instalado(&calculo);
        QByteArray ponto = atrasos;
        for (const QDate& d : {kSeg, kQua, kSex})
            for (const char* h : {"08.00", "12.00", "13.00", "17.00"}) ponto += linha(101, d, h);
        if (!acima)
            for (const char* h : {"08.00", "12.00", "13.00", "17.00"}) ponto += linha(101, kQui, h);
        arquivo(ponto);
        ctx.opcoes.dataInicial = kSeg;
        ctx.opcoes.dataFinal = kSab;
        for (const char* modo : {"1", "2"}) {
            SCOPED_TRACE(modo);
            ctx.opcoes.modo = QString::fromLatin1(modo);
            ctx.opcoes.importaSemHorario = false;
            confirmaOk();
            EXPECT_EQ(semana("Atrasos"), acima ? 25 : 0);
            EXPECT_EQ(semana("DSR"), acima ? 100 : 0);
            EXPECT_EQ(centavos("DSR", 101, kTer), acima ? 100 : 0);
        }
    }
}

// The week's decision comes before the paid rest's own excuses, so that an excused rest
// stays excused; and a week that still loses its rest has the charge on the first day whose
// absence still stands. June 2026: absent Monday 15 with the rest of its week worked; absent Monday 8 and
// Thursday 11.
TEST_F(DbSemanaCobrada, TheWeeksDecisionComesBeforeThePaidRestsExcuses) {
    const QDate seg8(2026, 6, 8), qui11(2026, 6, 11), seg15(2026, 6, 15), sex19(2026, 6, 19);
    struct Caso {
        const char* nome;
        const char* horasDSR;  // HorasDescontarDSR
        QDate de, ate;
        std::vector<QDate> trabalhados;
        std::function<void()> lanca;
        std::vector<Esperado> esperados;
        QStringList banco;
    };
    const std::vector<Caso> casos = {
        {"a rest of 00:00 to the bank: nothing to move, the charge stays, no movement of nothing", "00:00", seg15,
         sex19, {seg15.addDays(1), seg15.addDays(2), seg15.addDays(3), sex19},
         [&] { abono(101, seg15, seg15, "DS", "H", 2.00, "BANCO", 0); },
         {{"Faltas", seg15, 100}, {"DSR", seg15, 100}, {"DSREmHoras", seg15, 0}, {"DSRBH", seg15, 0}},
         {}},
        {"the rest excused whole", "07:20", seg15, sex19,
         {seg15.addDays(1), seg15.addDays(2), seg15.addDays(3), sex19},
         [&] { abono(101, seg15, seg15, "DS", "I", 0, "ABONO", 0); },
         {{"Faltas", seg15, 100}, {"DSR", seg15, 0}, {"DSREmHoras", seg15, 0}, {"DSRAbonado", seg15, 100},
          {"DSREmHorasAbonado", seg15, 720}},
         {}},
        {"the first absence moved to the bank above its hours, Thursday's standing", "07:20", seg8,
         seg8.addDays(4), {seg8.addDays(1), seg8.addDays(2), seg8.addDays(4)},
         [&] { abono(101, seg8, seg8, "FA", "H", 10.00, "BANCO", 0); },
         {{"Faltas", seg8, 0}, {"FaltasBH", seg8, 800}, {"DSR", seg8, 0}, {"DSREmHoras", seg8, 0},
          {"Faltas", qui11, 100}, {"DSR", qui11, 100}, {"DSREmHoras", qui11, 720}},
         {"101/20260608/000001/FALTA/800/0/J"}},
    };
    empregado({101, "Ana"});
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        gConexao.exec(QStringLiteral("DELETE FROM dnvApontamentos"));
        gConexao.exec(QStringLiteral("DELETE FROM dnvLancamentosJustificativas"));
        gConexao.exec(QStringLiteral("DELETE FROM dnvBancoHoras"));
        regra(1, (QByteArray("HorasDescontarDSR = '") + k.horasDSR + "'").constData());
        ctx.opcoes.modo = QStringLiteral("1");
        ui.respostas = {true, true};
        k.lanca();
        ComCalculo instalado(&calculo);
        QByteArray ponto;
        for (const QDate& d : k.trabalhados)
            for (const char* h : {"08.00", "12.00", "13.00", "17.00"}) ponto += linha(101, d, h);
        arquivo(ponto);
        ctx.opcoes.dataInicial = k.de;
        ctx.opcoes.dataFinal = k.ate;
        for (const char* modo : {"1", "2"}) {
            SCOPED_TRACE(modo);
            ctx.opcoes.modo = QString::fromLatin1(modo);
            ctx.opcoes.importaSemHorario = false;
            confirmaOk();
            for (const Esperado& e : k.esperados)
                EXPECT_EQ(centavos(e.coluna, 101, e.dia), e.centavos) << e.coluna << ' ' << Data(e.dia).toStdString();
            EXPECT_EQ(extrato(), k.banco);
        }
    }
}

// One entry with a justification code excusing Monday's absence and its rest, 01:00 of each
// to the bank: the absence part first, the week (still losing its rest: 0.87 of the absence
// stands) decided, then the rest part. In mode "2" the code the absence part has just given
// the day does not pass the day over for the same entry's rest part. June 2026: absent Monday
// 15, the rest of the week worked; the import, a recalculation that clears the excuses, and
// one that applies them again.
TEST_F(DbSemanaCobrada, AnEntrysRestPartReachesTheDayItsOtherPartsMarked) {
    const QDate seg15(2026, 6, 15), sex19(2026, 6, 19);
    regra(1, "HorasDescontarDSR = '07:20'");
    empregado({101, "Ana"});
    abono(101, seg15, seg15, "FADS", "H", 1.00, "BANCO", 12);
    ComCalculo instalado(&calculo);
    QByteArray ponto;
    for (QDate d = seg15.addDays(1); d <= sex19; d = d.addDays(1))
        for (const char* h : {"08.00", "12.00", "13.00", "17.00"}) ponto += linha(101, d, h);
    arquivo(ponto);
    ctx.opcoes.dataInicial = seg15;
    ctx.opcoes.dataFinal = sex19;
    ui.respostas = {true, true};
    const struct {
        const char* modo;
        bool limpa;  // "Limpa Justificativas (Abonos)"
    } execucoes[] = {{"1", false}, {"2", true}, {"2", false}};
    for (const auto& x : execucoes) {
        SCOPED_TRACE(testing::Message() << x.modo << (x.limpa ? " clearing the excuses" : ""));
        ctx.opcoes.modo = QString::fromLatin1(x.modo);
        ctx.opcoes.importaSemHorario = x.limpa;
        confirmaOk();
        const bool abonado = !x.limpa;
        confere(101, {{"Faltas", seg15, abonado ? 87 : 100},
                      {"FaltasEmHoras", seg15, abonado ? 700 : 800},
                      {"FaltasBH", seg15, abonado ? 100 : 0},
                      {"DSR", seg15, abonado ? 86 : 100},
                      {"DSREmHoras", seg15, abonado ? 620 : 720},
                      {"DSRBH", seg15, abonado ? 100 : 0},
                      {"Justificativa", seg15, abonado ? 1200 : 0}});
        const QStringList banco = {"101/20260615/000001/FALTA/100/0/J", "101/20260615/000002/DSR/100/0/J"};
        EXPECT_EQ(extrato(), abonado ? banco : QStringList());
    }
}

} // namespace

} // namespace execucaoteste
