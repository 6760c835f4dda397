/*
 * Checks against a real database what GravadorApontamentos writes to dnvApontamentos and
 * dnvControleAcessos, and what ApontamentosGravados and AcessosGravados load back. Rows are
 * compared as maps from lower-case column name to normalised text: le reads one from the table,
 * and esperado builds one from the DiaImportado that was written. Where a test has to show that a
 * column was left alone, insereSentinela first plants a row whose values differ from those of dia.
 * The helpers and the fixture share the global connection gConexao, and a write has to be
 * committed before its effect is read.
 */
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "import/GravaDia.h"
#include "import/GravadorApontamentos.h"
#include "import/RegistrosPeriodo.h"
#include "ImportacaoTeste.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"
#include "support/BancoDoPrograma.h"
#include <QMap>
#include <gtest/gtest.h>

using namespace importacao;
using namespace importacao::teste;

namespace {

const QDate kDiaGravado(2024, 3, 5);

// What a column holds, the same way on every engine: NULL, a number, or a text without its
// padding.
QString normal(const QVariant& v) {
    // Tested first, because a null variant turns into an empty string and NULL would then equal an
    // empty text.
    if (v.isNull())
        return QStringLiteral("<NULL>");
    const QString s = v.toString();
    bool numero = false;
    const double d = s.trimmed().toDouble(&numero);
    // Numbers lose their written form: "08.00" becomes "8" and "001" becomes "1". Both sides of a
    // comparison must therefore pass through here.
    if (numero && !s.contains(QLatin1Char(':')))
        return QString::number(d);
    return text::trimRight(s);
}

// A value for every column that the import would never write, by the column's kind.
QVariant sentinela(const QString& coluna) {
    // Ignores case, since an engine may report its column names in lower case.
    auto e = [&](const char* p) { return coluna.startsWith(QLatin1String(p), Qt::CaseInsensitive); };
    if (e("ApontJus"))
        return 7;
    if (e("ApontRel"))
        return QStringLiteral("9");
    if (e("ApontOrig"))
        return QStringLiteral("02.02");
    // The bare prefix also matches ApontJus, ApontRel and ApontOrig, so it has to come after those
    // three.
    if (e("Apont"))
        return QStringLiteral("01.01");
    // "Horario" has seven letters, so size 8 admits names with exactly one more character; longer
    // ones fall through to the number at the end.
    if (e("Horario") && coluna.size() == 8)
        return QStringLiteral("07:07");
    if (e("DiaSemana"))
        return QStringLiteral("Qua");
    if (e("Feriado") || e("Folga") || e("Ferias") || e("FuncaoRelogio"))
        return QStringLiteral("X");
    if (e("Observacoes"))
        return QStringLiteral("ANTES");
    // Not zero, because zero is what the writer puts in the columns of ColunasZeradas and such a
    // write would go unnoticed.
    return 3;
}

QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

using Linha = QMap<QString, QString>;  // lower-case column name -> normal value

// Gives an empty map when the row does not exist, so callers compare sizes before they walk the
// columns.
Linha le(int empresa, int empregado, const QDate& dia) {
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("SELECT * FROM dnvApontamentos WHERE CodigoEmpresa = ? AND CodigoEmpregado = ? "
                           "AND DataApontamento = ?"),
            {empresa, empregado, dataTexto(dia)});
    Linha l;
    if (rs.eof())
        return l;
    // The columns come from the table itself, so a column added to the schema is compared without
    // a change here.
    for (int i = 0; i < rs.fieldCount(); ++i)
        l.insert(rs.fieldName(i).toLower(), normal(rs.value(i)));
    return l;
}

// A stored row with a sentinel in every column.
void insereSentinela(int empresa, int empregado, const QDate& dia) {
    gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, "
                                 "DataApontamento) VALUES (?, ?, ?)"),
                  {empresa, empregado, dataTexto(dia)});
    db::Recordset rs(gConexao);
    // Selects no rows; it is opened only for the names of the columns.
    rs.open(QStringLiteral("SELECT * FROM dnvApontamentos WHERE 1 = 0"));
    QStringList sets;
    QVariantList valores;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString c = rs.fieldName(i);
        // The key stays as inserted, or the UPDATE below would move the row away from the day the
        // test reads.
        if (c.compare(QLatin1String("CodigoEmpresa"), Qt::CaseInsensitive) == 0
            || c.compare(QLatin1String("CodigoEmpregado"), Qt::CaseInsensitive) == 0
            || c.compare(QLatin1String("DataApontamento"), Qt::CaseInsensitive) == 0)
            continue;
        sets << c + QStringLiteral(" = ?");
        valores << sentinela(c);
    }
    // Placeholders are filled by position, so the key values follow those of the SET list.
    valores << empresa << empregado << dataTexto(dia);
    gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET ") + sets.join(QStringLiteral(", "))
                      + QStringLiteral(" WHERE CodigoEmpresa = ? AND CodigoEmpregado = ? AND DataApontamento = ?"),
                  valores);
}

// A day as the import leaves it, with values unlike the sentinels.
DiaImportado dia(int empresa, int empregado, const QDate& data, GravacaoDia g) {
    DiaImportado d;
    d.CodigoEmpresa = empresa;
    d.CodigoEmpregado = empregado;
    d.DataApontamento = data;
    d.DiaSemana = QStringLiteral("Ter");
    d.Feriado = QStringLiteral("S");
    d.Folga = QStringLiteral("N");
    d.Ferias = QStringLiteral("N");
    d.Horario = {QStringLiteral("08:00"), QStringLiteral("  :  "), QStringLiteral("  :  "),
                 QStringLiteral("17:00")};
    PoeTextos(d.Apont, lista({"08.00", "17.00"}));
    // The original 08.00 appears twice and ApontRel has one entry for each original: 1, 1, 2. With
    // two treated punches against three originals, a mix-up of the series shows.
    PoeTextos(d.ApontOrig, lista({"08.00", "08.00", "17.00"}));
    PoeTextos(d.ApontRel, lista({"1", "1", "2"}));
    d.ApontJus = inteiros({0, 99});
    d.Observacoes = QStringLiteral("FERIADO");
    d.gravacao = g;
    return d;
}

// The values of the columns the writer sets, as they read back.
Linha esperado(const DiaImportado& d) {
    // The order of this list is the contract with ColunasDoDia: flags, hours, treated punches,
    // originals, relations, justifications, remarks. Names and values are paired by index below,
    // so a column inserted in one list must be inserted at the same place in the other.
    QStringList valores{d.DiaSemana, d.Feriado, d.Folga, d.Ferias};
    for (const QString& h : d.Horario)
        valores << h;
    for (const auto* serie : {&d.Apont, &d.ApontOrig, &d.ApontRel})
        for (const TextoCurto& s : *serie)
            valores << s.toString();
    for (int j : d.ApontJus)
        valores << QString::number(j);
    valores << d.Observacoes;
    Linha l;
    const QStringList colunas = ColunasDoDia();
    for (int i = 0; i < colunas.size(); ++i)
        l.insert(colunas[i].toLower(), normal(valores[i]));
    for (const QString& c : ColunasZeradas())
        l.insert(c.toLower(), QStringLiteral("0"));
    // An empty text and not NULL, which normal would show as <NULL>; the two are told apart.
    for (const QString& c : ColunasVazias())
        l.insert(c.toLower(), QString());
    l.insert(QStringLiteral("codigoempresa"), QString::number(d.CodigoEmpresa));
    l.insert(QStringLiteral("codigoempregado"), QString::number(d.CodigoEmpregado));
    // The eight digits parse as a number, so normal turns 20240305 into 2.02403e+07. The plain
    // text would not match the same digits read back by le.
    l.insert(QStringLiteral("dataapontamento"), normal(dataTexto(d.DataApontamento)));
    return l;
}

class DbGravadorApontamentos : public ::testing::Test {
protected:
    void SetUp() override { VerificaEstruturaBD(gConexao); }
    // Writes all the days through one writer in one transaction. The commit matters: without it
    // the rows would be undone when tx goes out of scope, and the tests read them after this
    // returns.
    void grava(const QVector<DiaImportado>& dias) {
        db::Transaction tx(gConexao);
        GravadorApontamentos g(gConexao);
        for (const DiaImportado& d : dias)
            g.grava(d);
        tx.commit();
    }
    // As a member it is built before SetUp uses gConexao and outlives the test body.
    testdb::BancoDoPrograma banco;
};

} // namespace

// Each kind of write changes its own columns of the stored row and no other, nor any other row.
TEST_F(DbGravadorApontamentos, WritesOnlyTheColumnsOfItsKind) {
    // Nova is left out because these three kinds work on a row that already exists; the next test
    // covers the insert.
    for (const GravacaoDia g : {GravacaoDia::Completa, GravacaoDia::SoHorario, GravacaoDia::SoOriginais}) {
        SCOPED_TRACE(int(g));
        // Each round inserts the same two keys again, so the table is emptied first.
        gConexao.exec(QStringLiteral("DELETE FROM dnvApontamentos"));
        insereSentinela(1, 7, kDiaGravado);
        // Differs from the written row only in its day, so an update that left the date out of its
        // condition would change it too.
        insereSentinela(1, 7, kDiaGravado.addDays(1));
        const Linha antes = le(1, 7, kDiaGravado);
        const Linha vizinha = le(1, 7, kDiaGravado.addDays(1));
        const DiaImportado d = dia(1, 7, kDiaGravado, g);
        grava({d});

        const Linha depois = le(1, 7, kDiaGravado);
        const Linha valores = esperado(d);
        QStringList gravadas;
        for (const QString& c : ColunasGravadas(g))
            gravadas << c.toLower();
        // Stops here if the row has vanished: the loop below would run over an empty map and pass
        // without checking anything.
        ASSERT_EQ(depois.size(), antes.size());
        for (auto it = depois.begin(); it != depois.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // DiaSemana, for instance, must read "Ter" if this kind writes it and still "Qua" if
            // it does not.
            EXPECT_EQ(it.value(), gravadas.contains(it.key()) ? valores.value(it.key()) : antes.value(it.key()));
        }
        EXPECT_EQ(le(1, 7, kDiaGravado.addDays(1)), vizinha);
    }
    // The results, bands and the mark of a hazard-duty day go; the excused figures and the
    // originals stay.
    const QStringList completa = ColunasGravadas(GravacaoDia::Completa);
    // Named one by one because the loop above takes its list from ColunasGravadas itself and would
    // agree with a wrong list.
    for (const char* c : {"HorasExtrasCompensado", "HorasExtrasAbonadas", "AdicNoturnoAbonados",
                          "AtrasosCompensado", "HorasTrabalhadas_O", "Observacoes_O"})
        EXPECT_FALSE(completa.contains(QString::fromLatin1(c), Qt::CaseInsensitive)) << c;
}

// A new row gets its key and the full write; every other column is as a bare insert leaves it.
TEST_F(DbGravadorApontamentos, ANewRowHasTheKeyAndTheFullWrite) {
    // A row with only its key shows the column defaults of the engine in use. Its key differs from
    // that of the row under test, so both can stay in the table.
    gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, "
                                 "DataApontamento) VALUES (9, 9, '20000101')"));
    const Linha nua = le(9, 9, QDate(2000, 1, 1));
    const DiaImportado d = dia(1, 7, kDiaGravado, GravacaoDia::Nova);
    grava({d});
    const Linha nova = le(1, 7, kDiaGravado);
    const Linha valores = esperado(d);
    QStringList gravadas;
    for (const QString& c : ColunasGravadas(GravacaoDia::Nova))
        gravadas << c.toLower();
    ASSERT_EQ(nova.size(), nua.size());
    for (auto it = nova.begin(); it != nova.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(it.value(), gravadas.contains(it.key()) ? valores.value(it.key()) : nua.value(it.key()));
    }
}

// The writer works inside the caller's transaction: a run that gives up leaves nothing.
TEST_F(DbGravadorApontamentos, NeverCommits) {
    {
        // Goes out of scope without a commit, which must undo the day row and the pair alike; the
        // counts are taken after the block for that reason.
        db::Transaction tx(gConexao);
        GravadorApontamentos g(gConexao);
        g.grava(dia(1, 7, kDiaGravado, GravacaoDia::Nova));
        ParAcesso p;
        p.CodigoEmpresa = 1;
        p.DataAcesso = kDiaGravado;
        g.grava(p);
    }
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvApontamentos")).toInt(), 0);
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvControleAcessos")).toInt(), 0);
}

// Refusals carry the database's message; an update of a row that is gone says so.
TEST_F(DbGravadorApontamentos, RefusalsCarryTheMessage) {
    db::Transaction tx(gConexao);
    GravadorApontamentos g(gConexao);
    // On PostgreSQL the rows go by COPY when the transaction next runs a statement or commits.
    EXPECT_THROW(
        {
            g.grava(dia(1, 7, kDiaGravado, GravacaoDia::SoHorario));
            gConexao.exec(QStringLiteral("SELECT 1"));
        },
        db::ConcurrencyError);
    // Removes the target table so that the refusal comes from the database itself and not from a
    // check in the writer.
    gConexao.exec(QStringLiteral("DROP TABLE dnvControleAcessos"));
    // Covers the write and the commit, since rows held back for COPY are refused only when they
    // are sent.
    try {
        g.grava(ParAcesso{});
        tx.commit();
        FAIL() << "no refusal";
    } catch (const db::DbError& e) {
        // PostgreSQL folds unquoted names to lower case, so its message spells the table
        // differently from the code.
        EXPECT_TRUE(e.description.contains(QStringLiteral("dnvcontroleacessos"), Qt::CaseInsensitive))
            << e.description.toStdString();
    }
}

// The period's stored rows come back by company, employee and period, with the key, the
// treated punches and their justifications as they were written: what the placement reads.
TEST_F(DbGravadorApontamentos, LoadsThePeriodsRows) {
    const DiaImportado a = dia(1, 7, kDiaGravado, GravacaoDia::Nova);
    // A day without a single punch, to show that empty series come back equal to empty ones.
    DiaImportado vazio = dia(1, 8, kDiaGravado, GravacaoDia::Nova);
    vazio.Horario = {};
    vazio.Apont = {};
    vazio.ApontOrig = {};
    vazio.ApontRel = {};
    vazio.ApontJus = {};
    vazio.Observacoes = QString();
    // Four rows, of which two belong to company 1 and its period: one is of company 2, and one
    // lies 30 days later, on 4 April.
    grava({a, vazio, dia(2, 7, kDiaGravado, GravacaoDia::Nova), dia(1, 7, kDiaGravado.addDays(30), GravacaoDia::Nova)});

    ContextoImportacao ctx;
    ctx.opcoes.empresa = 1;
    // The period runs from 1 to 30 March 2024.
    ctx.opcoes.dataInicial = kDiaGravado.addDays(-4);
    ctx.opcoes.dataFinal = kDiaGravado.addDays(25);
    const ApontamentosGravados g = ApontamentosGravados::carrega(gConexao, ctx);
    EXPECT_EQ(g.quantidade(), 2);
    for (const DiaImportado& d : {a, vazio}) {
        SCOPED_TRACE(d.CodigoEmpregado);
        const std::optional<DiaImportado> l = g.procura({1, d.CodigoEmpregado, kDiaGravado});
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->CodigoEmpregado, d.CodigoEmpregado);
        EXPECT_EQ(l->DataApontamento, kDiaGravado);
        EXPECT_EQ(l->Apont, d.Apont);
        EXPECT_EQ(l->ApontJus, d.ApontJus);
    }
    // Inside the period but never written, so the search must give no value instead of an empty
    // day.
    EXPECT_FALSE(g.procura({1, 7, kDiaGravado.addDays(1)}).has_value());

    ctx.opcoes.empregado = 8;
    EXPECT_EQ(ApontamentosGravados::carrega(gConexao, ctx).quantidade(), 1);
    // Overrides both the company and the employee, which are still set to 1 and 8: the three rows
    // inside the period come back, and only the April one stays out.
    ctx.mTodasEmpresas = true;
    const ApontamentosGravados todas = ApontamentosGravados::carrega(gConexao, ctx);
    EXPECT_EQ(todas.quantidade(), 3);
    EXPECT_TRUE(todas.procura({2, 7, kDiaGravado}).has_value());
}

// Pairs are stored as formed and read back for the next run's numbering and skipping.
TEST_F(DbGravadorApontamentos, StoresAndLoadsPairs) {
    auto par = [](int empregado, const char* seq, const char* entrada, const char* saida, int minutos) {
        ParAcesso p;
        p.CodigoEmpresa = 1;
        p.CodigoEmpregado = empregado;
        p.DataAcesso = kDiaGravado;
        p.Sequencia = QString::fromLatin1(seq);
        p.Entrada = QString::fromLatin1(entrada);
        p.Saida = QString::fromLatin1(saida);
        p.TempoMinutos = minutos;
        p.FuncaoRelogio = QStringLiteral("001");
        return p;
    };
    {
        db::Transaction tx(gConexao);
        GravadorApontamentos g(gConexao);
        g.grava(par(7, "000001", "08.00", "12.30", 270));
        // A pair still without its exit: the blank exit is stored with zero minutes.
        g.grava(par(7, "000002", "13.15", " ", 0));
        // Crosses midnight, eight hours or 480 minutes, and belongs to another employee, so the
        // load for employee 7 must leave it out.
        g.grava(par(8, "000001", "22.00", "06.00", 480));
        tx.commit();
    }
    // Tempo holds hours and minutes, not a decimal fraction: 270 minutes are 4 h 30 min, stored as
    // 4.30 and not 4.5.
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT Tempo FROM dnvControleAcessos WHERE "
                                             "CodigoEmpregado = 7 AND Sequencia = '000001'"))
                  .toDouble(),
              4.30);
    ContextoImportacao ctx;
    ctx.opcoes.empresa = 1;
    ctx.opcoes.dataInicial = kDiaGravado;
    ctx.opcoes.dataFinal = kDiaGravado;
    ctx.opcoes.empregado = 7;
    const AcessosGravados a = AcessosGravados::carrega(gConexao, ctx);
    EXPECT_EQ(a.quantidade(), 2);
    // The number comes from the text "000002" of the last pair.
    EXPECT_EQ(a.ultimaSequencia({1, 7, kDiaGravado}), 2);
    const QVector<ParAcesso> pares = a.pares({1, 7, kDiaGravado});
    ASSERT_EQ(pares.size(), 2);
    EXPECT_EQ(pares[0].Entrada, QStringLiteral("08.00"));
    EXPECT_EQ(pares[0].Saida, QStringLiteral("12.30"));
    // The stored 4.30 is turned back into minutes.
    EXPECT_EQ(pares[0].TempoMinutos, 270);
    EXPECT_EQ(pares[0].FuncaoRelogio, QStringLiteral("001"));
    // The blank exit written above reads back as an empty text.
    EXPECT_EQ(pares[1].Saida, QString());
}
