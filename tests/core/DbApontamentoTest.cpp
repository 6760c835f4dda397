#include "core/Apontamento.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "core/Globals.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"
#include "support/BancoDoPrograma.h"
#include <QSet>
#include <gtest/gtest.h>

using namespace apontamento;

namespace {

const QDate kMar1(2024, 3, 1);
const QDate kMar31(2024, 3, 31);

class DbApontamento : public ::testing::Test {
protected:
    void SetUp() override { VerificaEstruturaBD(gConexao); }

    void dia(int empregado, const char* data, const QString& extra = {}, const QVariantList& valores = {},
             int empresa = 1) {
        QString cols = QStringLiteral("CodigoEmpresa, CodigoEmpregado, DataApontamento");
        QString marcas = QStringLiteral("?, ?, ?");
        if (!extra.isEmpty()) {
            cols += QStringLiteral(", ") + extra;
            for (int i = 0; i < valores.size(); ++i) marcas += QStringLiteral(", ?");
        }
        QVariantList ps{empresa, empregado, QString::fromLatin1(data)};
        ps << valores;
        gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (%1) VALUES (%2)").arg(cols, marcas), ps);
    }

    testdb::BancoDoPrograma banco;
};

} // namespace

// The catalogue names every column of the table but the key, once, in table order, with the
// kind its values take and the width of its texts; twins are their current column shifted.
TEST(CatalogoApontamento, NamesEveryColumnOfTheTableOnce) {
    const modelo::Tabela* t = modelo::tabela(QStringLiteral("dnvApontamentos"));
    ASSERT_NE(t, nullptr);
    QStringList tabela;
    for (const modelo::Coluna& c : t->colunas)
        if (!t->chave.contains(c.nome)) tabela << c.nome;
    QStringList catalogo;
    for (Coluna c : ColunasTabela()) catalogo << NomeColuna(c);
    EXPECT_EQ(catalogo, tabela);

    int existentes = 0;
    for (int c = 0; c < kQtdColunas; ++c) existentes += Existe(Coluna(c));
    EXPECT_EQ(existentes, tabela.size());  // the reserved slots are the four *BH twins
    EXPECT_FALSE(Existe(Original(ColHorasExtrasBH)));

    const struct {
        const char* nome;
        Coluna coluna;
        Tipo tipo;
        int largura;
    } casos[] = {
        {"observacoes_o", ColObservacoes_O, Tipo::Texto, 30},
        {"Horario4", Coluna(ColHorario1 + 3), Tipo::TextoCru, 5},
        {"ApontRel24", Coluna(ColApontRel01 + 23), Tipo::Texto, 5},
        {"ApontJus01", ColApontJus01, Tipo::Inteiro, 0},
        {"DSRAbonado_O", Original(ColDSRAbonado), Tipo::Centesimos, 0},
        {"HorasExtrasQtd2", Coluna(ColHorasExtrasQtd1 + 1), Tipo::Minutos, 0},
        {"DiaSemana", ColDiaSemana, Tipo::Texto, 3},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        ASSERT_EQ(ColunaPorNome(QString::fromLatin1(k.nome)), k.coluna);
        EXPECT_EQ(Descricao(k.coluna).tipo, k.tipo);
        EXPECT_EQ(Descricao(k.coluna).largura, k.largura);
    }
    EXPECT_EQ(ColunaPorNome(QStringLiteral("CodigoEmpresa")), std::nullopt);
    EXPECT_EQ(ColunaPorNome(QStringLiteral("HorasExtrasBH_O")), std::nullopt);
    EXPECT_THROW(ColunasPorNome({QStringLiteral("DSR"), QStringLiteral("NaoExiste")}), db::DbError);
}

// Every column written and read back gives the row it came from: each kind goes to its own
// member, hours through h.mm and day counts through hundredths.
TEST_F(DbApontamento, EveryColumnGoesBackToItsOwnMember) {
    Apontamento a;
    a.CodigoEmpresa = 1;
    a.CodigoEmpregado = 7;
    a.DataApontamento = kMar1;
    int n = 1;
    for (Coluna c : ColunasTabela()) {
        switch (Descricao(c).tipo) {
        // Of the column's width: a schedule time comes back as stored, padded on PostgreSQL.
        case Tipo::Texto:
        case Tipo::TextoCru: PoeTexto(a, c, QString::number(n).rightJustified(Descricao(c).largura, u'0', true)); break;
        case Tipo::Inteiro: Inteiro(a, c) = n; break;
        case Tipo::Minutos: Valor(a, c) = n * 7; break;
        case Tipo::Centesimos: Valor(a, c) = n; break;
        }
        ++n;
    }
    {
        db::Transaction t(gConexao);
        Gravador(gConexao, ColunasTabela(), Gravador::Modo::Insere).grava(a);
        t.commit();
    }
    const QVector<Apontamento> lidas = Leitor(gConexao, {1, kMar1, kMar1}).todas();
    ASSERT_EQ(lidas.size(), 1);
    EXPECT_EQ(lidas[0], a);
}

// A reader that shares its texts gives the very rows of one that does not, every column;
// an equal short text of two rows is one copy, and changing it in one row leaves the other.
TEST_F(DbApontamento, SharedTextsReadAsTheSameRows) {
    dia(7, "20240301", QStringLiteral("DiaSemana, Folga, Horario1, Apont01, ApontRel01, Observacoes"),
        {QStringLiteral("Sex"), QStringLiteral("N"), QStringLiteral("08:00"), QStringLiteral("08.00  "),
         QStringLiteral("01"), QStringLiteral(" COMPENSACAO DO FERIADO MARCO")});
    dia(8, "20240301", QStringLiteral("DiaSemana, Folga, Horario1, Apont01, ApontRel01, Observacoes"),
        {QStringLiteral("Sex"), QStringLiteral("N"), QStringLiteral("08:00"), QStringLiteral("08.00"),
         QStringLiteral("01"), QStringLiteral(" COMPENSACAO DO FERIADO MARCO")});
    dia(9, "20240301");
    const Periodo mes{1, kMar1, kMar31, std::nullopt};
    QVector<Apontamento> partilhadas;
    Leitor leitor(gConexao, mes, {.partilhaTextos = true});
    while (leitor.proxima())
        leitor.le(partilhadas.emplace_back());
    const QVector<Apontamento> proprias = Leitor(gConexao, mes).todas();
    ASSERT_EQ(partilhadas, proprias);
    ASSERT_EQ(partilhadas.size(), 3);
    // An empty schedule is the same empty text either way, not a null one on one side only.
    for (qsizetype i = 0; i < partilhadas.size(); ++i)
        for (size_t h = 0; h < partilhadas[i].Horario.size(); ++h)
            EXPECT_EQ(partilhadas[i].Horario[h].isNull(), proprias[i].Horario[h].isNull()) << i << " " << h;
    EXPECT_EQ(partilhadas[1].Apont[0], QStringLiteral("08.00"));
    EXPECT_EQ(partilhadas[0].DiaSemana.constData(), partilhadas[1].DiaSemana.constData());
    EXPECT_EQ(partilhadas[0].Horario[0].constData(), partilhadas[1].Horario[0].constData());
    partilhadas[0].Apont[0] = QStringLiteral("09.00");
    EXPECT_EQ(partilhadas[1].Apont[0], QStringLiteral("08.00"));
}

// Hours come back as minutes and day counts as hundredths, exactly; remarks keep their
// leading blank and lose the trailing ones; the period's bounds and the employee filter hold.
TEST_F(DbApontamento, LoadsDayRowsExactly) {
    dia(7, "20240229");
    dia(7, "20240301", QStringLiteral("HorasExtras, Faltas, DSRAbonado, Observacoes, Apont01, HorasTrabalhadas_O"),
        {1.30, 0.34, 0.66, QStringLiteral(" BH"), QStringLiteral("08.00"), 8.75});
    dia(8, "20240301");
    dia(7, "20240401");

    const auto linhas = Leitor(gConexao, {1, kMar1.addDays(-1), kMar31, 7}).todas();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].DataApontamento, QDate(2024, 2, 29));
    const Apontamento& l = linhas[1];
    EXPECT_EQ(l.CodigoEmpregado, 7);
    EXPECT_EQ(l.atual.HorasExtras, 90);
    EXPECT_EQ(l.atual.Faltas, 34);
    EXPECT_EQ(l.atual.DSRAbonado, 66);
    EXPECT_EQ(l.original.HorasTrabalhadas, 8 * 60 + 75);
    EXPECT_EQ(l.Observacoes, QStringLiteral(" BH"));
    EXPECT_EQ(l.Apont[0], QStringLiteral("08.00"));
    EXPECT_EQ(l.Apont[1], QString());

    EXPECT_EQ(Leitor(gConexao, {1, kMar1, kMar31, std::nullopt}).todas().size(), 2);
}

// The bank credit keeps its stored figure beside its minutes: a stored 0.75 and a stored 1.15
// are both 75 minutes, and each gives back its own figure until the row's minutes change.
TEST_F(DbApontamento, BankCreditAsStored) {
    struct Caso {
        double armazenado;
        std::int64_t minutos, centesimos;
    };
    for (const Caso c : {Caso{0.75, 75, 75}, Caso{1.15, 75, 115}, Caso{0, 0, 0}}) {
        SCOPED_TRACE(c.armazenado);
        gConexao.exec("Delete from dnvApontamentos");
        dia(7, "20240301", QStringLiteral("HorasExtrasBH"), {c.armazenado});
        QVector<Apontamento> linhas = Leitor(gConexao, {1, kMar1, kMar1}).todas();
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_EQ(linhas[0].atual.HorasExtrasBH, c.minutos);
        EXPECT_EQ(CreditoBancoArmazenado(linhas[0]), c.centesimos);
        linhas[0].atual.HorasExtrasBH = 90;
        EXPECT_EQ(CreditoBancoArmazenado(linhas[0]), 130);
        // a column subset without it keeps nothing as read
        linhas = Leitor(gConexao, {1, kMar1, kMar1}, {.colunas = {ColHorasExtras}}).todas();
        EXPECT_EQ(linhas[0].HorasExtrasBHLido.centesimos, 0);
    }
    Apontamento a;  // made in memory
    a.atual.HorasExtrasBH = 75;
    EXPECT_EQ(CreditoBancoArmazenado(a), 115);
}

// Loading employee by employee gives the rows of the whole load; the existence check agrees
// with the load on the company, the period's bounds and the employee; without a company the
// load takes every company's rows, in company order; a column subset reads only its columns.
TEST_F(DbApontamento, LoadsEmployeeByEmployeeAsTheWholeLoad) {
    dia(7, "20240229");
    dia(7, "20240301", QStringLiteral("HorasExtras, Apont01"), {1.30, QStringLiteral("08.00")});
    dia(8, "20240331");
    dia(9, "20240401");
    dia(3, "20240302", QStringLiteral("Apont01, ApontJus01"), {QStringLiteral("07.00  "), 99}, 2);
    const Periodo mes{1, kMar1, kMar31, std::nullopt};
    Leitor leitor(gConexao, mes, {.bloqueia = true, .porEmpregado = true});
    QVector<Apontamento> um, todos;
    for (int e : {7, 8, 9}) {
        leitor.carrega(e, um);
        todos += um;
    }
    EXPECT_EQ(todos.size(), 2);
    EXPECT_EQ(todos, Leitor(gConexao, mes).todas());

    const struct {
        Periodo p;
        bool existe;
    } casos[] = {
        {mes, true},
        {{1, kMar1, kMar31, 9}, false},
        {{1, QDate(2024, 4, 1), QDate(2024, 4, 1), 9}, true},
        {{1, QDate(2024, 2, 1), QDate(2024, 2, 28), std::nullopt}, false},
        {{3, kMar1, kMar31, std::nullopt}, false},
        {{std::nullopt, kMar1, kMar31, 3}, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Existem(gConexao, c.p), c.existe) << c.p.de.toString().toStdString();

    Leitor parte(gConexao, {std::nullopt, kMar1, kMar31, std::nullopt},
                 {.colunas = {ColApont01, ColApontJus01, ColHorasExtras}});
    QVector<std::tuple<int, int, QDate, QString, qint64>> vistas;
    while (parte.proxima())
        vistas.push_back({parte.empresa(), parte.empregado(), parte.data(),
                          QString::fromUtf8(parte.utf8(0)).trimmed(), parte.inteiro(1)});
    ASSERT_EQ(vistas.size(), 3);
    EXPECT_EQ(vistas[0], std::make_tuple(1, 7, kMar1, QStringLiteral("08.00"), qint64(0)));
    EXPECT_EQ(vistas[2], std::make_tuple(2, 3, QDate(2024, 3, 2), QStringLiteral("07.00"), qint64(99)));
    const QVector<Apontamento> subconjunto =
        Leitor(gConexao, {2, kMar1, kMar31}, {.colunas = {ColApont01, ColApontJus01}}).todas();
    ASSERT_EQ(subconjunto.size(), 1);
    Apontamento esperada;
    esperada.CodigoEmpresa = 2;
    esperada.CodigoEmpregado = 3;
    esperada.DataApontamento = QDate(2024, 3, 2);
    esperada.Apont[0] = QStringLiteral("07.00");
    esperada.ApontJus[0] = 99;
    EXPECT_EQ(subconjunto[0], esperada);
}

// In a run's transaction the employees may be asked in an order of the caller's (a report
// in name order): each gets his own rows, in date order, also one asked again, and a load
// outside a transaction gives the same.
TEST_F(DbApontamento, LoadsEmployeesInTheOrderOfTheList) {
    for (const char* d : {"20240302", "20240301"})
        for (int e : {8, 9, 7})
            dia(e, d, QStringLiteral("HorasExtras"), {e + 0.01});
    dia(9, "20240401");
    const Periodo mes{1, kMar1, kMar31, std::nullopt};
    const auto sozinho = [&](int e) { return Leitor(gConexao, {1, kMar1, kMar31, e}).todas(); };
    db::Transaction tx(gConexao);
    Leitor leitor(gConexao, mes, {.bloqueia = true, .porEmpregado = true, .ordem = {9, 7, 8}});
    for (int e : {9, 7, 8, 7}) {
        QVector<Apontamento> linhas;
        leitor.carrega(e, linhas);
        ASSERT_EQ(linhas.size(), 2) << e;
        EXPECT_EQ(linhas[0].DataApontamento, kMar1) << e;
        EXPECT_EQ(linhas, sozinho(e)) << e;
    }
}

// A run's selection of a month reads each employee's rows by the key and the dates, so that
// its cost follows the period and not the years the table keeps (four years of 60 employees
// here): each engine's plan of it, in code order and in another, seeks the employee and the
// dates in the key's index and scans no table.
TEST_F(DbApontamento, TheMonthsSelectionSeeksEachEmployeesDays) {
    const bool pg = gConexao.engine() == db::Engine::PostgreSQL;
    gConexao.exec(pg ? QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento) "
                                      "SELECT 1, e, to_char(DATE '2021-01-01' + d, 'YYYYMMDD') "
                                      "FROM generate_series(1, 60) e, generate_series(0, 1460) d")
                     : QStringLiteral("WITH RECURSIVE e(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM e WHERE n < 60), "
                                      "d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < 1460) "
                                      "INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento) "
                                      "SELECT 1, e.n, strftime('%Y%m%d', '2021-01-01', '+' || d.n || ' days') FROM e, d"));
    gConexao.exec(QStringLiteral("ANALYZE dnvApontamentos"));
    db::Transaction tx(gConexao);  // where the run's one selection lives on PostgreSQL
    std::vector<int> porCodigo(60), porNome(60);
    for (int i = 0; i < 60; ++i) {
        porCodigo[size_t(i)] = i + 1;
        porNome[size_t(i)] = (i * 7) % 60 + 1;
    }
    for (const std::vector<int>& ordem : {porCodigo, porNome}) {
        const Leitor::Opcoes o{.colunas = {ColApont01}, .porEmpregado = true, .ordem = ordem};
        // The values as the reader binds them: the list, the period, the employee.
        QStringList valores{QStringLiteral("'20240301'"), QStringLiteral("'20240331'"), QStringLiteral("1")};
        if (pg) {
            QStringList codigos;
            for (int e : ordem) codigos << QString::number(e);
            valores.prepend(QStringLiteral("'{%1}'").arg(codigos.join(QLatin1Char(','))));
        } else {
            valores << QString::number(ordem[5]);
        }
        QString sql = Leitor::Sql(gConexao, {1, kMar1, kMar31, std::nullopt}, o);
        for (const QString& v : valores) sql.replace(sql.indexOf(QLatin1Char('?')), 1, v);
        QString plano;
        if (pg) {
            plano = gConexao.scalar(QStringLiteral("EXPLAIN (FORMAT JSON) ") + sql).toString();
            EXPECT_TRUE(plano.contains(QLatin1String("codigoempregado = ordem.empregadoordem"))) << plano.toStdString();
            EXPECT_FALSE(plano.contains(QLatin1String("Seq Scan"))) << plano.toStdString();
        } else {
            db::BulkStatement st(gConexao, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            while (st.next()) plano += st.text(3) + QLatin1Char('\n');
            EXPECT_TRUE(plano.contains(QLatin1String("CodigoEmpregado=? AND DataApontamento>? AND DataApontamento<?")))
                << plano.toStdString();
            EXPECT_FALSE(plano.contains(QLatin1String("SCAN"))) << plano.toStdString();
        }
        if (pg) EXPECT_TRUE(plano.contains(QLatin1String("dataapontamento >= '20240301'"))) << plano.toStdString();
        // And it reads the month of each employee asked for.
        Leitor leitor(gConexao, {1, kMar1, kMar31, std::nullopt}, o);
        QVector<Apontamento> linhas;
        leitor.carrega(ordem[5], linhas);
        ASSERT_EQ(linhas.size(), 31);
        EXPECT_EQ(linhas.front().CodigoEmpregado, ordem[5]);
        EXPECT_EQ(linhas.front().DataApontamento, kMar1);
    }
}

// Only the named columns change, the empty ones without a value bound; a row gone since the
// load refuses the write; no write runs outside a transaction.
TEST_F(DbApontamento, WritesOnlyTheNamedColumns) {
    dia(7, "20240301", QStringLiteral("HorasExtras, AtrasosCompensado, Observacoes, FuncaoRelogio, HorasExtrasEve1"),
        {2.00, 0.15, QStringLiteral("FERIADO"), QStringLiteral("E"), 12});
    auto linhas = Leitor(gConexao, {1, kMar1, kMar1}).todas();
    ASSERT_EQ(linhas.size(), 1);
    Apontamento& l = linhas[0];
    l.atual.HorasExtras = 95;
    l.atual.AtrasosCompensado = 0;  // not named: must stay 0.15
    l.atual.DSR = 100;
    l.Observacoes = QStringLiteral("FERIADO BH");
    const std::vector<Coluna> colunas = ColunasPorNome({QStringLiteral("HorasExtras"), QStringLiteral("DSR"),
                                                        QStringLiteral("Observacoes")});
    EXPECT_THROW(Gravador(gConexao, colunas).grava(l), db::DbError);
    db::Transaction t(gConexao);
    Gravador(gConexao, colunas, Gravador::Modo::Atualiza, {ColFuncaoRelogio, ColHorasExtrasEve1}).grava(l);

    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("SELECT * FROM dnvApontamentos WHERE CodigoEmpregado = 7"));
    EXPECT_EQ(rs.cents(QStringLiteral("HorasExtras")), 135);
    EXPECT_EQ(rs.cents(QStringLiteral("DSR")), 100);
    EXPECT_EQ(rs.cents(QStringLiteral("AtrasosCompensado")), 15);
    EXPECT_EQ(rs.text(QStringLiteral("Observacoes")).trimmed(), QStringLiteral("FERIADO BH"));
    EXPECT_EQ(rs.text(QStringLiteral("FuncaoRelogio")).trimmed(), QString());
    EXPECT_FALSE(rs.isNull(QStringLiteral("FuncaoRelogio")));
    EXPECT_EQ(rs.integer(QStringLiteral("HorasExtrasEve1")), 0);

    Apontamento fantasma = l;
    fantasma.CodigoEmpregado = 99;
    // On PostgreSQL the rows go by COPY when the transaction next runs a statement or commits.
    EXPECT_THROW(
        {
            Gravador(gConexao, {ColDSR}).grava(fantasma);
            t.commit();
        },
        db::ConcurrencyError);
}

// Punch texts are read whole and written back as read: a leading blank kept, the trailing
// ones dropped, a text outside Latin-1; on SQLite, which keeps what it is given, texts wider
// than the column, one of them too long to be held in place. Updated and inserted, the rows
// store the same texts.
TEST_F(DbApontamento, PunchTextsGoBackAsRead) {
    struct Caso {
        const char* coluna;
        QString gravado, lido;
        bool soSqlite;
    };
    const Caso casos[] = {
        {"Apont01", QStringLiteral(" 8.00"), QStringLiteral(" 8.00"), false},
        {"Apont02", QStringLiteral("12.0 "), QStringLiteral("12.0"), false},
        {"ApontOrig01", QStringLiteral("Ação"), QStringLiteral("Ação"), false},
        {"ApontRel01", QStringLiteral("1"), QStringLiteral("1"), false},
        {"ApontRel02", QStringLiteral(" 1234567 "), QStringLiteral(" 1234567"), true},
        {"Apont03", QStringLiteral("13.00 almoço  "), QStringLiteral("13.00 almoço"), true},
    };
    const bool sqlite = gConexao.engine() == db::Engine::SQLite;
    QStringList colunas;
    QVariantList valores;
    for (const Caso& c : casos)
        if (sqlite || !c.soSqlite) {
            colunas << QString::fromLatin1(c.coluna);
            valores << c.gravado;
        }
    dia(7, "20240301", colunas.join(QStringLiteral(", ")), valores);

    const auto confere = [&](const char* como) {
        SCOPED_TRACE(como);
        const QVector<Apontamento> linhas = Leitor(gConexao, {1, kMar1, kMar31, std::nullopt}).todas();
        ASSERT_EQ(linhas.size(), 1);
        for (const Caso& c : casos) {
            if (!sqlite && c.soSqlite) continue;
            const Coluna col = *ColunaPorNome(QString::fromLatin1(c.coluna));
            EXPECT_EQ(Texto(linhas[0], col), c.lido) << c.coluna;
            const QString armazenado =
                gConexao.scalar(QStringLiteral("SELECT %1 FROM dnvApontamentos").arg(QLatin1String(c.coluna))).toString();
            EXPECT_EQ(text::trimRight(armazenado), c.lido) << c.coluna;
        }
    };
    confere("gravado pelo SQL");
    const std::vector<Coluna> todas = ColunasPorNome(colunas);
    Apontamento lida = Leitor(gConexao, {1, kMar1, kMar31, std::nullopt}).todas().value(0);
    {
        db::Transaction t(gConexao);
        gConexao.exec(QStringLiteral("UPDATE dnvApontamentos SET %1 = ''").arg(colunas.join(QStringLiteral(" = '', "))));
        Gravador(gConexao, todas).grava(lida);
        t.commit();
    }
    confere("atualizado");
    {
        db::Transaction t(gConexao);
        gConexao.exec(QStringLiteral("DELETE FROM dnvApontamentos"));
        Gravador(gConexao, todas, Gravador::Modo::Insere).grava(lida);
        t.commit();
    }
    confere("inserido");
}
