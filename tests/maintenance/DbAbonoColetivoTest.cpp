#include "calculation/ColunasTeste.h"
#include "maintenance/AbonoColetivo.h"
#include "maintenance/Empreita.h"
#include "maintenance/LiberacaoAbonos.h"
#include "core/ListasPermitidas.h"
#include "platform/security/Senha.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/BancoDoPrograma.h"
#include "EmpresaTeste.h"
#include <QBuffer>
#include <gtest/gtest.h>

using namespace calculo;
using namespace manutencao;
using testcalculo::Dia;

namespace {

// Badge: ten times the code.
void Empregado(int codigo, const char* estrutura, const QVariant& dispensa = QStringLiteral("N"),
               const QVariant& rescisao = QVariant(), int chapa = 0) {
    gConexao.exec(QStringLiteral("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, DataAdmissao, "
                                 "EstruturaOrganizacional, DispensaPonto, RescisaoDataSaida, NumeroChapa) "
                                 "VALUES (1, ?, ?, '20200101', ?, ?, ?, ?)"),
                  {codigo, QStringLiteral("EMPREGADO %1").arg(codigo), QString::fromLatin1(estrutura), dispensa,
                   rescisao, chapa ? chapa : codigo * 10});
}

void Linha(int empregado, int dia, const char* horario, const char* colunas) {
    Apontamento l;
    l.CodigoEmpresa = 1;
    l.CodigoEmpregado = empregado;
    l.DataApontamento = QDate(2024, 3, dia);
    l.DiaSemana = QStringLiteral("Qua");
    l.Horario[0] = QString::fromLatin1(horario);
    l.Observacoes = QStringLiteral("CALCULADO");
    l.atual = Dia(colunas);
    db::Transaction t(gConexao);
    apontamento::Gravador(gConexao, apontamento::ColunasTabela(), apontamento::Gravador::Modo::Insere).grava(l);
    t.commit();
}

void Movimento(int empregado, const char* data, const char* sequencia) {
    gConexao.exec(QStringLiteral("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, "
                                 "Historico, HorasDebito, HorasCredito, Tipo) VALUES (1, ?, ?, ?, 'X', 0, 1, 'M')"),
                  {empregado, QString::fromLatin1(data), QString::fromLatin1(sequencia)});
}

// The piece-work import of a file's bytes.
ResultadoEmpreita Importa(const PedidoEmpreita& p, const QByteArray& arquivo,
                          const std::function<void(const QString&)>& progresso = {},
                          const std::function<void(qint64, qint64)>& avanco = {}) {
    QBuffer b;
    b.setData(arquivo);
    b.open(QIODevice::ReadOnly);
    return ImportaEmpreita(gConexao, p, b, {}, progresso, avanco);
}

QStringList Linhas(const QString& sql) { return manutencaoteste::LinhasDe(gConexao, sql); }

QStringList Movimentos() {
    return Linhas(QStringLiteral("SELECT CodigoEmpregado, Data, Sequencia, Historico, ROUND(HorasCredito * 100), "
                                 "ROUND(HorasDebito * 100), Tipo FROM dnvBancoHoras ORDER BY CodigoEmpregado, "
                                 "Data, Sequencia"));
}

QStringList DiasGravados() {
    return Linhas(QStringLiteral("SELECT CodigoEmpregado, DataApontamento, ROUND(HorasExtras * 100), "
                                 "ROUND(HorasExtrasBH * 100), ROUND(Faltas * 100), ROUND(FaltasBH * 100), "
                                 "ROUND(Atrasos * 100), ROUND(AtrasosBH * 100), Observacoes, Justificativa "
                                 "FROM dnvApontamentos ORDER BY CodigoEmpregado, DataApontamento"));
}

// Three employees (1 and 2 on node 01, 3 on 02, 4 exempt on 01), five calculated days.
class DbAbonoColetivo : public ::testing::Test {
protected:
    testdb::BancoDoPrograma banco;
    ContextoColetivo ctx;

    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        Empregado(1, "0101");
        Empregado(2, "01");
        Empregado(3, "02");
        Empregado(4, "0101", QStringLiteral("S"));
        for (int e : {1, 2, 3, 4})
            for (int d = 4; d <= 8; ++d)
                Linha(e, d, d == 6 ? "     " : "08:00",
                      d == 5 ? "HorasExtras=2.00 HorasExtrasSai=2.00 Faltas=1 FaltasEmHoras=8.00 Atrasos=0.30 "
                               "AtrasosEnt=0.30"
                             : "HorasExtras=0.30 HorasExtrasSai=0.30");
        Movimento(1, "20240305", "000001");
        Movimento(1, "20240305", "000002");
        Movimento(1, "20240310", "000007");  // outside the period: its sequence is another date's
        gConexao.exec(QStringLiteral("DELETE FROM dnvLOG"));
        ctx.empresa = 1;
        ctx.tamanhoEstrutura = 4;
        ctx.empregados = {1, 2, 3};
        ctx.estruturas = {QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("02")};
    }

    static PedidoColetivo Pedido() {
        PedidoColetivo p;
        p.inicio = QDate(2024, 3, 4);
        p.fim = QDate(2024, 3, 8);
        p.horasExtras = p.faltas = p.atrasos = p.dsr = true;
        p.parcial = true;
        p.horas = QStringLiteral("01:00");
        p.transfereBH = true;
        p.justificativa = QStringLiteral("0012-ATESTADO");
        p.observacao = QStringLiteral("ABONO COLETIVO DO SINDICATO DA CATEGORIA");
        p.estrutura = QStringLiteral("01  -PRODUCAO");
        return p;
    }
};

// All employees of node 01, partial 01:00 to the bank: the employees of the node get their
// days changed and "J" movements numbered after the date's own; the exempt employee and the
// other node keep theirs; the entry is stored and the run audited.
TEST_F(DbAbonoColetivo, AppliesToTheNodesEmployeesAndPostsAfterTheTablesSequences) {
    const ResultadoColetivo r = GravaAbonoColetivo(gConexao, Pedido(), ctx, {});
    ASSERT_TRUE(r.recusas.isEmpty());
    EXPECT_TRUE(r.gravado);
    EXPECT_EQ(r.diasAlterados, 10);
    const QStringList dias = DiasGravados();
    EXPECT_EQ(dias[1], QStringLiteral("1 20240305 100 100 87 100 0 30 ABONO COLETIVO DO SINDICATO DA 12"));
    EXPECT_EQ(dias[0], QStringLiteral("1 20240304 0 30 0 0 0 0 ABONO COLETIVO DO SINDICATO DA 12"));
    EXPECT_EQ(dias[10], QStringLiteral("3 20240304 30 0 0 0 0 0 CALCULADO 0"));
    EXPECT_EQ(dias[15], QStringLiteral("4 20240304 30 0 0 0 0 0 CALCULADO 0"));
    const QStringList m = Movimentos();
    EXPECT_EQ(m.mid(1, 5), (QStringList{"1 20240305 000001 X 100 0 M", "1 20240305 000002 X 100 0 M",
                                        "1 20240305 000003 HORAS EXTRAS 100 0 J",
                                        "1 20240305 000004 FALTA 0 100 J", "1 20240305 000005 ATRASOS 0 30 J"}));
    EXPECT_EQ(m.size(), 3 + 2 * 7);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CodigoEmpregado, DataApontamento, DataFinal, Ocorrencia, Tipo, "
                                    "ROUND(HorasAbonadas * 100), CodigoJustificativa, Estado, "
                                    "EstruturaOrganizacional FROM dnvLancamentosJustificativas")),
              QStringList{"-1 20240304 20240308 HEFAATDS P 100 12 C 01"});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT Chave, Acao FROM dnvLOG")), QStringList{"1-20240304-20240308 06"});

    // The same first day and an occurrence in common: refused, nothing more written.
    const ResultadoColetivo outra = GravaAbonoColetivo(gConexao, Pedido(), ctx, {});
    EXPECT_FALSE(outra.duplicado.isEmpty());
    EXPECT_EQ(Movimentos(), m);
}

// The entry-time window leaves out the blank schedule; a waiting entry changes no day.
TEST_F(DbAbonoColetivo, WindowAndWaitingEntries) {
    PedidoColetivo p = Pedido();
    p.empregado = QStringLiteral("000003-X");
    p.estrutura = kTodasEstruturas;
    p.transfereBH = false;
    p.parcial = false;
    p.entradaInicio = QStringLiteral("07:00");
    p.entradaFim = QStringLiteral("09:00");
    EXPECT_EQ(GravaAbonoColetivo(gConexao, p, ctx, {}).diasAlterados, 4);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT DataApontamento FROM dnvApontamentos WHERE CodigoEmpregado = 3 "
                                    "AND Justificativa = 0")),
              QStringList{"20240306"});

    const QStringList antes = DiasGravados();
    ctx.aguardaLiberacao = true;
    p.inicio = QDate(2024, 3, 5);
    const ResultadoColetivo r = GravaAbonoColetivo(gConexao, p, ctx, {});
    EXPECT_TRUE(r.gravado);
    EXPECT_EQ(DiasGravados(), antes);
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT Estado FROM dnvLancamentosJustificativas WHERE "
                                             "DataApontamento = '20240305'")).toString(), QStringLiteral("V"));
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLOG")).toInt(), 1);
}

// The runs report how far they are: the excuse by the employees with day rows in the period
// (one chosen employee: one step), the piece-work import by the file's lines.
TEST_F(DbAbonoColetivo, RunsReportHowFarTheyAre) {
    using Passos = QVector<std::pair<qint64, qint64>>;
    Passos passos;
    const auto anota = [&](qint64 feitos, qint64 total) { passos.push_back({feitos, total}); };
    PedidoColetivo p = Pedido();
    p.estrutura = kTodasEstruturas;
    GravaAbonoColetivo(gConexao, p, ctx, {}, anota);
    EXPECT_EQ(passos, (Passos{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    passos.clear();
    p.empregado = QStringLiteral("000003-X");
    p.inicio = QDate(2024, 3, 5);
    GravaAbonoColetivo(gConexao, p, ctx, {}, anota);
    EXPECT_EQ(passos, (Passos{{0, 1}, {1, 1}}));
    passos.clear();
    const PedidoEmpreita e{1, QDate(2024, 3, 4), QDate(2024, 3, 8), 12, QStringLiteral("X")};
    // By the bytes read of the file's, a piece at a time.
    Importa(e, "0001020240305\r\n\r\n0002020240307", {}, anota);
    EXPECT_EQ(passos, (Passos{{30, 30}}));
}

// A failure at the last day row's write rolls back the entry, every day and movement; no audit.
TEST_F(DbAbonoColetivo, AFailureLeavesTheDatabaseAsBefore) {
    if (gConexao.engine() == db::Engine::PostgreSQL) {
        gConexao.exec("CREATE FUNCTION falha_forcada() RETURNS trigger AS $$ BEGIN IF NEW.CodigoEmpregado = 2 AND "
                      "NEW.DataApontamento = '20240308' THEN RAISE EXCEPTION 'falha forçada'; END IF; RETURN NEW; END "
                      "$$ LANGUAGE plpgsql");
        gConexao.exec("CREATE TRIGGER falha BEFORE UPDATE ON dnvApontamentos FOR EACH ROW EXECUTE FUNCTION "
                      "falha_forcada()");
    } else {
        gConexao.exec("CREATE TRIGGER falha BEFORE UPDATE ON dnvApontamentos WHEN NEW.CodigoEmpregado = 2 AND "
                      "NEW.DataApontamento = '20240308' BEGIN SELECT RAISE(ABORT, 'falha forçada'); END");
    }
    const QStringList dias = DiasGravados(), movimentos = Movimentos();
    EXPECT_THROW(GravaAbonoColetivo(gConexao, Pedido(), ctx, {}), db::DbError);
    EXPECT_EQ(DiasGravados(), dias);
    EXPECT_EQ(Movimentos(), movimentos);
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLancamentosJustificativas")).toInt(), 0);
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLOG")).toInt(), 0);
}

void FalhaAoAtualizar(const char* condicaoPg, const char* condicaoSqlite) {
    if (gConexao.engine() == db::Engine::PostgreSQL) {
        gConexao.exec(QStringLiteral("CREATE FUNCTION falha_forcada() RETURNS trigger AS $$ BEGIN IF %1 THEN RAISE "
                                     "EXCEPTION 'falha forçada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                          .arg(QString::fromLatin1(condicaoPg)));
        gConexao.exec("CREATE TRIGGER falha BEFORE UPDATE OR DELETE ON dnvApontamentos FOR EACH ROW EXECUTE FUNCTION "
                      "falha_forcada()");
    } else {
        gConexao.exec(QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON dnvApontamentos WHEN %1 BEGIN SELECT "
                                     "RAISE(ABORT, 'falha forçada'); END")
                          .arg(QString::fromLatin1(condicaoSqlite)));
        gConexao.exec("CREATE TRIGGER falha2 BEFORE DELETE ON dnvApontamentos WHEN OLD.CodigoEmpregado = 4 BEGIN "
                      "SELECT RAISE(ABORT, 'falha forçada'); END");
    }
}

QStringList Atrasos() {
    return Linhas(QStringLiteral("SELECT CodigoEmpregado, DataApontamento, ROUND(Atrasos * 100), ROUND(AtrasosEnt * 100), "
                                 "ROUND(AtrasosSai * 100), ROUND(AtrasosAbonados * 100), Observacoes, Justificativa "
                                 "FROM dnvApontamentos WHERE AtrasosSai > 0 OR AtrasosAbonados > 0 "
                                 "ORDER BY CodigoEmpregado, DataApontamento"));
}

// Early departures excused by badge: a shared badge goes to the lower code; dismissed and
// exempt employees, days without early departure, days outside the period and repeated lines
// change nothing more.
TEST_F(DbAbonoColetivo, PieceWorkImport) {
    Empregado(5, "01", QStringLiteral("N"), QStringLiteral("20240101"));
    Empregado(6, "02", QVariant(), QVariant(), 10);
    Empregado(7, "02", QVariant(), QStringLiteral("        "));  // NULL exemption, blank dismissal: imported
    Linha(5, 5, "08:00", "Atrasos=1.00 AtrasosSai=1.00");
    Linha(7, 5, "08:00", "Atrasos=1.00 AtrasosSai=1.00");
    Linha(6, 5, "08:00", "Atrasos=1.00 AtrasosSai=1.00");
    gConexao.exec("UPDATE dnvApontamentos SET Atrasos = 1.30, AtrasosEnt = 0, AtrasosSai = 1.30 "
                  "WHERE CodigoEmpregado IN (1, 4) AND DataApontamento = '20240305'");
    gConexao.exec("UPDATE dnvApontamentos SET Atrasos = 1.30, AtrasosEnt = 0.40, AtrasosSai = 0.50, "
                  "AtrasosAbonados = 0.20 WHERE CodigoEmpregado = 2 AND DataApontamento = '20240306'");
    const QByteArray arquivo = "0001020240305\r\n 20  20240306\r\n0004020240305\r\n0005020240305\r\n"
                               "0003020240307\r\n0001020240305\r\n0002020240309\n0006020240305\n0007020240305";
    const PedidoEmpreita p{1, QDate(2024, 3, 4), QDate(2024, 3, 8), 12, QStringLiteral("EMPREITA DA SEMANA DO MES DE MARCO")};
    QStringList progresso;
    EXPECT_EQ(Importa(p, arquivo, [&](const QString& t) { progresso << t; }).diasAbonados, 3);
    EXPECT_EQ(Atrasos(), (QStringList{"1 20240305 0 0 0 130 EMPREITA DA SEMANA DO MES DE M 12",
                                      "2 20240306 40 40 0 110 EMPREITA DA SEMANA DO MES DE M 12",
                                      "4 20240305 130 0 130 0 CALCULADO 0", "5 20240305 100 0 100 0 CALCULADO 0",
                                      "6 20240305 100 0 100 0 CALCULADO 0",
                                      "7 20240305 0 0 0 100 EMPREITA DA SEMANA DO MES DE M 12"}));
    EXPECT_EQ(progresso.value(2), QStringLiteral("Lendo TXT: 0001020240305"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT Chave, Acao FROM dnvLOG")), QStringList{"1-20240304-20240308 08"});
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLancamentosJustificativas")).toInt(), 0);
}

// The lines the import cannot use are each told by number and reason, the lines around them
// still excuse their days: a damaged month, 30/02, a cut line, a badge with a letter (which
// read as far as its digits go would name employee 1, badge 10).
TEST_F(DbAbonoColetivo, PieceWorkImportTellsEveryLineItRefuses) {
    gConexao.exec("UPDATE dnvApontamentos SET Atrasos = 0.30, AtrasosSai = 0.30 WHERE DataApontamento = '20240305'");
    const QStringList antes = Atrasos();
    const PedidoEmpreita p{1, QDate(2024, 3, 4), QDate(2024, 3, 8), 12, QStringLiteral("EMPREITA")};
    const ResultadoEmpreita r =
        Importa(p, "000102024X305\r\n0001020240230\r\n0002020240305\r\n00020202403\r\n010x520240305\r\n\r\n");
    EXPECT_EQ(r.linhasLidas, 6);
    EXPECT_EQ(r.diasAbonados, 1);
    EXPECT_EQ(r.linhasRecusadas, 4);
    EXPECT_EQ(r.conclusao(),
              QStringLiteral("Importação da Empreita concluída. Linhas lidas: 6; dias abonados: 1; linhas recusadas: 4."
                             "\n\nLinha: 1 - data inválida: 000102024X305"
                             "\nLinha: 2 - data inválida: 0001020240230"
                             "\nLinha: 4 - linha termina antes do fim da data (coluna 13): 00020202403"
                             "\nLinha: 5 - crachá com caracteres que não são algarismos: 010x520240305"));
    QStringList depois = antes;
    depois[1] = QStringLiteral("2 20240305 0 0 0 30 EMPREITA 12");
    EXPECT_EQ(Atrasos(), depois);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT Chave, Acao FROM dnvLOG")), QStringList{"1-20240304-20240308 08"});

    // Past the lines a message can list, the rest are counted.
    QByteArray muitas;
    for (int i = 0; i < 25; ++i) muitas += "00010202403\r\n";
    const ResultadoEmpreita m = Importa(p, muitas);
    EXPECT_EQ(m.linhasRecusadas, 25);
    EXPECT_EQ(m.recusadas.size(), ResultadoEmpreita::kRecusadasListadas);
    EXPECT_TRUE(m.conclusao().endsWith(QStringLiteral("\nLinha: 20 - linha termina antes do fim da data (coluna 13): "
                                                      "00010202403\n... e mais 5 linhas recusadas.")));
}

// A file with no line, or blank lines only, says so, and so does one that cannot be read to
// its end: nothing written, no audit of a run.
TEST_F(DbAbonoColetivo, AnEmptyPieceWorkFileIsNoImport) {
    gConexao.exec("UPDATE dnvApontamentos SET Atrasos = 0.30, AtrasosSai = 0.30 WHERE DataApontamento = '20240305'");
    const QStringList antes = Atrasos();
    const PedidoEmpreita p{1, QDate(2024, 3, 4), QDate(2024, 3, 8), 12, QStringLiteral("EMPREITA")};
    for (const QByteArray& vazio : {QByteArray(), QByteArray("\r\n   \r\n\n"), QByteArray("\xEF\xBB\xBF")}) {
        const ResultadoEmpreita r = Importa(p, vazio);
        EXPECT_TRUE(r.vazio) << vazio.toPercentEncoding().toStdString();
        EXPECT_EQ(r.diasAbonados, 0);
    }
    // A file that fails part way: its first lines read, nothing written all the same.
    class Falha : public QIODevice {
    public:
        Falha() {
            open(QIODevice::ReadOnly);
            setErrorString(QStringLiteral("Erro de E/S"));
        }
        qint64 readData(char* d, qint64 n) override {
            if (lidas++) return -1;
            const QByteArray l = "0001020240305\r\n";
            memcpy(d, l.constData(), size_t(std::min<qint64>(n, l.size())));
            return std::min<qint64>(n, l.size());
        }
        qint64 writeData(const char*, qint64) override { return -1; }
        int lidas = 0;
    } falha;
    const ResultadoEmpreita r = ImportaEmpreita(gConexao, p, falha, {});
    EXPECT_EQ(r.falhaLeitura, QStringLiteral("Não foi possível ler o arquivo da Empreita: Erro de E/S"));
    EXPECT_EQ(Atrasos(), antes);
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLOG")).toInt(), 0);
}

TEST_F(DbAbonoColetivo, AFailedImportLeavesEveryRowAsItWas) {
    gConexao.exec("UPDATE dnvApontamentos SET Atrasos = 1.00, AtrasosSai = 1.00 WHERE DataApontamento = '20240305'");
    FalhaAoAtualizar("NEW.CodigoEmpregado = 2", "NEW.CodigoEmpregado = 2");
    const QStringList antes = Atrasos();
    const PedidoEmpreita p{1, QDate(2024, 3, 4), QDate(2024, 3, 8), 12, QStringLiteral("X")};
    EXPECT_THROW(Importa(p, "0001020240305\r\n0002020240305\r\n"), db::DbError);
    EXPECT_EQ(Atrasos(), antes);
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLOG")).toInt(), 0);
}

// The clearing takes every employee's rows of the days (exempt ones too), or one employee's,
// or for a user with a structure list those of its structures; movements and entries stay.
TEST_F(DbAbonoColetivo, Clearing) {
    const auto contagem = [] {
        return Linhas(QStringLiteral("SELECT CodigoEmpregado, COUNT(*) FROM dnvApontamentos GROUP BY CodigoEmpregado "
                                     "ORDER BY CodigoEmpregado"));
    };
    EXPECT_EQ(LimpaApontamentos(gConexao, 1, QDate(2024, 3, 5), QDate(2024, 3, 5), 0, {}), 4);
    EXPECT_EQ(LimpaApontamentos(gConexao, 1, QDate(2024, 3, 6), QDate(2024, 3, 8), 1, {}), 3);
    EXPECT_EQ(contagem(), (QStringList{"1 1", "2 4", "3 4", "4 4"}));
    FiltroEmpregados f;
    const Condicao estruturas = CondicaoEstruturas(QStringLiteral("02"), QStringLiteral("substr"));
    f.estruturas = estruturas.sql;
    f.valores = estruturas.valores;
    EXPECT_EQ(LimpaApontamentos(gConexao, 1, QDate(2024, 3, 1), QDate(2024, 3, 31), 0, f), 4);
    EXPECT_EQ(contagem(), (QStringList{"1 1", "2 4", "4 4"}));
    EXPECT_EQ(Movimentos().size(), 3);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT Acao FROM dnvLOG")), (QStringList{"03", "03", "03"}));

    FalhaAoAtualizar("OLD.CodigoEmpregado = 4", "NEW.CodigoEmpregado = 4");
    EXPECT_THROW(LimpaApontamentos(gConexao, 1, QDate(2024, 3, 1), QDate(2024, 3, 31), 0, {}), db::DbError);
    EXPECT_EQ(contagem(), (QStringList{"1 1", "2 4", "4 4"}));
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLOG")).toInt(), 3);
}

// Waiting entries listed (the all-employee one too), the marked one released; the password
// in clear accepted once and replaced by its hash, a new one stored for its company alone.
TEST_F(DbAbonoColetivo, Release) {
    gConexao.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, SenhaLiberaAbono) VALUES (1, 'A', ' antiga '), "
                  "(2, 'B', 'antiga')");
    ctx.aguardaLiberacao = true;
    PedidoColetivo p = Pedido();
    ASSERT_TRUE(GravaAbonoColetivo(gConexao, p, ctx, {}).gravado);
    p.empregado = QStringLiteral("000003-X");
    p.inicio = QDate(2024, 3, 6);
    ASSERT_TRUE(GravaAbonoColetivo(gConexao, p, ctx, {}).gravado);
    p.inicio = QDate(2024, 3, 3);
    ASSERT_TRUE(GravaAbonoColetivo(gConexao, p, ctx, {}).gravado);  // before the period: not listed

    QVector<LinhaLiberacao> lista = MontaListaLiberacao(gConexao, 7, 1, QDate(2024, 3, 4), QDate(2024, 3, 8));
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].Nome, kTodosEmpregados);
    EXPECT_EQ(lista[0].DataApontamento + lista[0].DataFinal, QStringLiteral("04/03/202408/03/2024"));
    EXPECT_EQ(lista[1].Nome, QStringLiteral("EMPREGADO 3"));
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLiberarAbonos WHERE CodigoUsuario = 7 "
                                             "AND Estado = 'N'")).toInt(), 2);
    lista[0].Estado = QStringLiteral("S");
    EXPECT_EQ(LiberaAbonos(gConexao, 1, lista), 1);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CodigoEmpregado, DataApontamento, Estado FROM dnvLancamentosJustificativas "
                                    "ORDER BY DataApontamento")),
              (QStringList{"3 20240303 V", "-1 20240304 C", "3 20240306 V"}));
    EXPECT_EQ(MontaListaLiberacao(gConexao, 7, 1, QDate(2024, 3, 4), QDate(2024, 3, 8)).size(), 1);
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLiberarAbonos")).toInt(), 1);

    const auto senha = [](int empresa) {
        return gConexao.scalar(QStringLiteral("SELECT SenhaLiberaAbono FROM dnvEmpresas WHERE Codigo = ?"), {empresa})
            .toString();
    };
    EXPECT_FALSE(ConfirmaSenhaLiberacao(gConexao, 1, senha(1), QStringLiteral("errada"), {}, {}).aceita);
    EXPECT_EQ(senha(1), QStringLiteral(" antiga "));
    EXPECT_TRUE(ConfirmaSenhaLiberacao(gConexao, 1, senha(1), QStringLiteral("antiga"), {}, {}).aceita);
    EXPECT_TRUE(security::verify(senha(1), QStringLiteral("antiga")));
    const SenhaConfirmada nova = ConfirmaSenhaLiberacao(gConexao, 1, senha(1), QStringLiteral("antiga"),
                                                        QStringLiteral("nova"), QStringLiteral(" nova"));
    EXPECT_TRUE(nova.aceita && nova.alterada);
    EXPECT_TRUE(security::verify(senha(1), QStringLiteral("nova")));
    EXPECT_FALSE(SenhaLiberacaoConfere(senha(1), QStringLiteral("antiga")));
    EXPECT_EQ(senha(2), QStringLiteral("antiga"));
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLOG")).toInt(), 0);
}

// A stored entry as another program may have written it: every employee, the first day
// 4 March, absences, `horas` h.mm, node `estrutura`, state `estado`, entry window from `de`.
void Entrada(int empregado, const char* estrutura, double horas, const char* estado, const char* de = "00:00") {
    gConexao.exec(QStringLiteral("INSERT INTO dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, "
                                 "DataApontamento, DataFinal, Ocorrencia, Tipo, HorasAbonadas, Obs, "
                                 "CodigoJustificativa, Estado, EstruturaOrganizacional, EntradaInicio, EntradaFim) "
                                 "VALUES (1, ?, '20240304', '20240308', 'FA', 'P', ?, 'X', 12, ?, ?, ?, '23:59')"),
                  {empregado, horas, QString::fromLatin1(estado), QString::fromLatin1(estrutura),
                   QString::fromLatin1(de)});
}

QStringList Entradas() {
    return Linhas(QStringLiteral("SELECT CodigoEmpregado, ROUND(HorasAbonadas * 100), EntradaInicio, Estado "
                                 "FROM dnvLancamentosJustificativas ORDER BY HorasAbonadas, EntradaInicio, Estado"));
}

// The release and the delete act on the one entry chosen: the entries of the same employee,
// first day, occurrences and structure that differ in another column (the hours, the entry
// window) keep their state and stay; of two copies equal in every column one goes.
// A stored release password that begins as a hash but is none opens with nothing, its own
// text included, says so, and is never re-hashed as a password found in the clear.
TEST_F(DbAbonoColetivo, ADamagedReleaseHashIsNoPassword) {
    const QString cortada = security::hash(QStringLiteral("segredo")).left(60);
    gConexao.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, SenhaLiberaAbono) VALUES (1, 'A', ?), "
                  "(2, 'B', '$argon2id$lixo')", {cortada});
    for (const auto& [empresa, guardada] : {std::pair{1, cortada}, std::pair{2, QStringLiteral("$argon2id$lixo")}}) {
        SCOPED_TRACE(empresa);
        for (const QString& digitada : {guardada, QStringLiteral("segredo")}) {
            const SenhaConfirmada r = ConfirmaSenhaLiberacao(gConexao, empresa, guardada, digitada, {}, {});
            EXPECT_FALSE(r.aceita);
            EXPECT_TRUE(r.danificada);
            const SenhaConfirmada nova = ConfirmaSenhaLiberacao(gConexao, empresa, guardada, digitada,
                                                                QStringLiteral("n"), QStringLiteral("n"));
            EXPECT_FALSE(nova.aceita || nova.alterada);
        }
        EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT SenhaLiberaAbono FROM dnvEmpresas WHERE Codigo = ?"),
                                  {empresa}).toString().trimmed(), guardada);
    }
    // A sound hash is not damaged.
    EXPECT_FALSE(ConfirmaSenhaLiberacao(gConexao, 1, security::hash(QStringLiteral("x")), QStringLiteral("y"), {}, {})
                     .danificada);
}

TEST_F(DbAbonoColetivo, ReleaseAndDeleteActOnTheEntryChosen) {
    Entrada(-1, "01", 1.00, "V");
    Entrada(-1, "01", 2.00, "V");
    Entrada(-1, "01", 1.00, "V", "07:00");
    QVector<LinhaLiberacao> lista = MontaListaLiberacao(gConexao, 7, 1, QDate(2024, 3, 4), QDate(2024, 3, 8));
    ASSERT_EQ(lista.size(), 3);
    for (LinhaLiberacao& l : lista)
        if (l.HorasAbonadas == 60 && l.EntradaInicio == QLatin1String("00:00")) l.Estado = QStringLiteral("S");
    EXPECT_EQ(LiberaAbonos(gConexao, 1, lista), 1);
    EXPECT_EQ(Entradas(), (QStringList{"-1 100 00:00 C", "-1 100 07:00 V", "-1 200 00:00 V"}));

    Entrada(-1, "01", 2.00, "V");  // a copy of the second in every column
    QVector<LancamentoJustificativa> l = LancamentosDaEmpresa(gConexao, 1);
    ASSERT_EQ(l.size(), 4);
    const auto entrada = [&l](std::int64_t minutos, const char* de) {
        for (const LancamentoJustificativa& e : l)
            if (e.HorasAbonadas == minutos && e.EntradaInicio == QLatin1String(de)) return e;
        ADD_FAILURE();
        return LancamentoJustificativa{};
    };
    ExcluiLancamento(gConexao, entrada(60, "07:00"));
    EXPECT_EQ(Entradas(), (QStringList{"-1 100 00:00 C", "-1 200 00:00 V", "-1 200 00:00 V"}));
    ExcluiLancamento(gConexao, entrada(120, "00:00"));
    EXPECT_EQ(Entradas(), (QStringList{"-1 100 00:00 C", "-1 200 00:00 V"}));
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLOG WHERE Acao = '03'")).toInt(), 2);
}

// A user limited to node 01 lists the waiting entries of his structures only: an employee's
// of those structures, and those for all employees of node 01 or below; not those of node 02,
// of all structures, or of an employee of node 02.
TEST_F(DbAbonoColetivo, TheReleaseListKeepsToTheUsersStructures) {
    Entrada(-1, "01", 1.00, "V");
    Entrada(-1, "0101", 1.10, "V");
    Entrada(-1, "02", 1.20, "V");
    Entrada(-1, "T", 1.30, "V");
    Entrada(1, "T", 1.40, "V");   // employee 1 is on 0101
    Entrada(3, "T", 1.50, "V");   // employee 3 is on 02
    const auto horas = [](const QVector<LinhaLiberacao>& lista) {
        QStringList r;
        for (const LinhaLiberacao& l : lista) r << QString::number(l.HorasAbonadas);
        r.sort();  // the entries for all employees share their place in the list's order
        return r;
    };
    const QDate de(2024, 3, 4), ate(2024, 3, 8);
    EXPECT_EQ(horas(MontaListaLiberacao(gConexao, 7, 1, de, ate)).size(), 6);
    EXPECT_EQ(horas(MontaListaLiberacao(gConexao, 7, 1, de, ate, QStringLiteral("01"), QStringLiteral("substr"))),
              (QStringList{"100", "60", "70"}));
    EXPECT_EQ(gConexao.scalar(QStringLiteral("SELECT COUNT(*) FROM dnvLiberarAbonos WHERE CodigoUsuario = 7")).toInt(),
              3);
}

} // namespace
