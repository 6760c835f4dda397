// Every console mode that reads day rows, hours-bank entries or access pairs, with the
// program's own bodies, over a month whose rows were stored day by day across the employees
// (so that no employee's rows are together in the table), printed in name order: the output
// and what the run wrote equal golden copies byte for byte. One employee has rows only
// outside the period, one is dismissed within it, one is exempt and never selected.
//
// With TAVRINO_GOLDEN_NOVO naming a folder, each run's output is also written there.
#include "ConsoleTeste.h"
#include "core/Apontamento.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include "reports/SaidaConsole.h"
#include "reports/acessos/CorposAcessos.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/folha/HorarioTrabalhado.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/listagens/CorposListagem.h"
#include "support/BancoDoPrograma.h"
#include "support/LogDeComandos.h"
#include "CaminhosTeste.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace console;
using namespace consoleteste;

namespace {

QByteArray Golden(const QString& nome) {
    QFile f(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Codes and names in different orders: by name BEATRIZ 20, CAIO 40, LIA 50, MARCOS 30, RAUL 10.
// MARCOS is dismissed on the 15th; CAIO has rows in December and February only; DAVI is exempt.
void CriaMes(db::Connection& c) {
    c.exec("Update dnvEmpresas Set EventoApontamento = 1, NumInscricao = '012.345.678/0001-95' Where Codigo = 1");
    c.exec("Update dnvEstruturaOrganizacional Set EventoApontamento = 2 Where CodigoEstrutura = '0102'");
    for (const char* t : {"1, 'EMPRESA', 12, 13, 16, 101, 102, 103, 104, 50", "2, 'ATACADO', 22, 23, 26, 201, 202, 203, 204, 51"})
        c.exec(QStringLiteral("Insert into dnvEventosApontamento (Codigo, Descricao, EvFaltasDiasDesc, "
                              "EvFaltasHorasDesc, EvAtrasosDesc, EvHESem1, EvHESem2, EvHESab1, EvHESab2, "
                              "EvAdicionalNoturno, CriterioHE, HESemLim1, HESemLim2, HESabLim1, HESabLim2) "
                              "values (%1, 'D', 1, 10, 2, 10)")
                   .arg(QLatin1String(t)));
    for (const char* e : {"101, 'HE 50%', 50", "102, 'HE 100%', 100", "201, 'HE 60%', 60", "12, 'FALTAS', 0"})
        c.exec(QStringLiteral("Insert into dnvEventos (Codigo, Descricao, Formula1Percentual) values (%1)")
                   .arg(QLatin1String(e)));
    c.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (5, 'ATESTADO')");
    c.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg) values (1, 'COMERCIAL', '08:0012:0013:0017:00')");
    c.exec("Delete from dnvEmpregados");
    struct E {
        int codigo;
        const char *nome, *estrutura, *pagamento, *rescisao, *dispensa;
        int registro;
    };
    const E empregados[] = {{10, "RAUL", "0102", "1", "", "N", 110},   {20, "BEATRIZ", "0101", "5", "", "N", 120},
                            {30, "MARCOS", "0101", "1", "20240115", "N", 130}, {40, "CAIO", "02", "1", "", "N", 140},
                            {50, "LIA", "0102", "1", "", "N", 150},    {60, "DAVI", "0101", "1", "", "S", 160}};
    for (const E& e : empregados)
        c.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, EstruturaOrganizacional, "
               "RemuneracaoFormaPagamento, BaseMensalHoras, RescisaoDataSaida, DispensaPonto, NumeroRegistro, "
               "NumeroChapa, DataAdmissao, HorarioTrabalho, HorarioDescanso, PISNumero) "
               "values (1, ?, ?, 'OPERADOR', ?, ?, 220, ?, ?, ?, ?, '20200101', 1, '12:00 AS 13:00', '12345678901')",
               {e.codigo, QString::fromLatin1(e.nome), QString::fromLatin1(e.estrutura), QString::fromLatin1(e.pagamento),
                QString::fromLatin1(e.rescisao), QString::fromLatin1(e.dispensa), e.registro, e.codigo / 10});

    // Day by day, the employees in turn: December's last days, January, February's first.
    static const char* semana[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
    const auto dia = [&](int e, const QDate& d) {
        const int n = d.day() + e;  // varies the figures by day and employee
        const int dow = d.dayOfWeek();
        const bool util = dow <= 5;
        const bool falta = util && n % 11 == 0;
        const bool feriado = d == QDate(2024, 1, 25);
        const QString horario = util ? QStringLiteral("08:00") : QString();
        QStringList ap(8);
        if (util && !falta && !feriado) {
            ap[0] = QStringLiteral("08.%1").arg(n % 7 * 2, 2, 10, QLatin1Char('0'));
            ap[1] = QStringLiteral("12.00");
            ap[2] = QStringLiteral("13.00");
            ap[3] = QStringLiteral("%1.%2").arg(17 + n % 3).arg(n % 4 * 15, 2, 10, QLatin1Char('0'));
        } else if (dow == 6 && n % 2 == 0) {
            ap[0] = QStringLiteral("08.00");
            ap[1] = QStringLiteral("12.30");
        }
        // Some days treated: an entry moved, a punch taken away (an odd count).
        QStringList tratadas = ap;
        if (!ap[0].isEmpty() && n % 5 == 0)
            tratadas[0] = QStringLiteral("08.00");
        if (!ap[2].isEmpty() && n % 13 == 0)
            tratadas[2].clear();
        const double extras = ap[0].isEmpty() ? 0 : (dow == 6 ? 4.30 : (n % 3) + (n % 4 * 15) / 100.0);
        const double atrasos = ap[0].isEmpty() || dow == 6 ? 0 : (n % 7 * 2) / 100.0;
        c.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, Feriado, "
               "Folga, Ferias, Horario1, Horario2, Horario3, Horario4, Apont01, Apont02, Apont03, Apont04, "
               "ApontOrig01, ApontOrig02, ApontOrig03, ApontOrig04, ApontRel01, HorasTrabalhadas, HorasExtras, "
               "HorasExtras_O, Atrasos, Faltas, DSR, AdicNoturno, Justificativa, Observacoes, FuncaoRelogio) "
               "values (1, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '01', ?, ?, ?, ?, ?, ?, ?, ?, ?, '')",
               {e, text::ymd(d), QString::fromLatin1(semana[dow - 1]), QString::fromLatin1(feriado ? "S" : "N"), QString::fromLatin1(dow == 7 ? "S" : "N"),
                horario, util ? QStringLiteral("12:00") : QString(), util ? QStringLiteral("13:00") : QString(),
                util ? QStringLiteral("17:00") : QString(), tratadas[0], tratadas[1], tratadas[2], tratadas[3], ap[0],
                ap[1], ap[2], ap[3],
                ap[0].isEmpty() ? 0.0 : 8.0, extras, std::round(extras * 50) / 100, atrasos, falta ? 1.0 : 0.0,
                falta && e == 10 ? 1.0 : 0.0, e == 50 && util ? 0.45 : 0.0, falta && e == 20 ? 5 : 0,
                falta ? QStringLiteral("FALTA") : QString()});
    };
    for (QDate d(2023, 12, 28); d <= QDate(2024, 2, 3); d = d.addDays(1))
        for (int e : {30, 10, 60, 50, 20, 40})
            if (e != 40 || d.month() != 1)
                dia(e, d);

    // Hours-bank entries: history of 2023, the month's own, one after it.
    struct B {
        int empregado;
        const char *data, *seq, *historico;
        double debito, credito;
        const char* tipo;
    };
    const B banco[] = {{10, "20231105", "001", "SALDO 2023", 0, 12.30, "M"}, {40, "20231110", "001", "CREDITO", 0, 3.15, "A"},
                       {20, "20231120", "001", "DEBITO", 1.45, 0, "A"},      {10, "20231220", "001", "AJUSTE", 0.50, 0, "M"},
                       {30, "20240103", "001", "HE MES", 0, 1.30, "A"},      {10, "20240105", "001", "HE MES", 0, 2.00, "A"},
                       {50, "20240108", "001", "COMPENSA", 0.45, 0, "A"},    {10, "20240108", "001", "COMPENSA", 1.00, 0, "M"},
                       {10, "20240108", "002", "HE MES", 0, 0.20, "A"},      {20, "20240131", "001", "HE MES", 0, 1.10, "A"},
                       {10, "20240203", "001", "FEVEREIRO", 0, 5.00, "A"}};
    for (const B& b : banco)
        c.exec("Insert into dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, "
               "HorasCredito, Tipo) values (1, ?, ?, ?, ?, ?, ?, ?)",
               {b.empregado, b.data, b.seq, b.historico, b.debito, b.credito, b.tipo});

    // Access pairs of the 9th and 10th, the employees interleaved.
    struct A {
        int empregado;
        const char *data, *seq, *entrada, *saida;
        double tempo;
    };
    const A acessos[] = {{50, "20240109", "000001", "07.50", "08.10", 0.20}, {10, "20240109", "000001", "07.55", "12.00", 4.05},
                         {30, "20240109", "000001", "08.00", "08.30", 0.30}, {10, "20240109", "000002", "13.00", "17.00", 4.00},
                         {20, "20240110", "000001", "09.00", "09.45", 0.45}, {50, "20240110", "000001", "07.40", "08.00", 0.20},
                         {40, "20240110", "000001", "10.00", "10.05", 0.05}};
    for (const A& a : acessos)
        c.exec("Insert into dnvControleAcessos (CodigoEmpresa, CodigoEmpregado, DataAcesso, Sequencia, Entrada, "
               "Saida, Tempo, FuncaoRelogio) values (1, ?, ?, ?, ?, ?, ?, '1')",
               {a.empregado, a.data, a.seq, a.entrada, a.saida, a.tempo});
    // Last month's movement: one employee's row the run replaces, one it keeps.
    c.exec("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, Valor, Alterado) "
           "values (1, 10, 101, 9.00, 0, 'N'), (1, 60, 101, 2.00, 0, 'N')");
}

// The columns a writing mode leaves, a line per stored day row of the month.
QByteArray DiasGravados(db::Connection& c, const QStringList& colunas) {
    db::Recordset rs(c);
    rs.open(QStringLiteral("Select CodigoEmpregado, DataApontamento, ") + colunas.join(QStringLiteral(", ")) +
            QStringLiteral(" from dnvApontamentos Order by CodigoEmpregado, DataApontamento"));
    QByteArray out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList l{QString::number(rs.integer("CodigoEmpregado")), rs.text("DataApontamento").trimmed()};
        for (const QString& k : colunas)
            l << (k.contains(QLatin1String("Qtd")) ? QString::number(rs.cents(k))
                  : k.contains(QLatin1String("Eve")) || k.contains(QLatin1String("Jus"))
                      ? QString::number(rs.integer(k))
                      : rs.text(k).trimmed());
        out += l.join(QLatin1Char('|')).toUtf8() + '\n';
    }
    return out;
}

QByteArray MovimentoGravadoTexto(db::Connection& c) {
    db::Recordset rs(c);
    rs.open(QStringLiteral("Select CodigoEmpregado, CodigoEvento, Referencia, Valor, Alterado from "
                           "dnvMovimentoMensal Order by CodigoEmpregado, CodigoEvento"));
    QByteArray out;
    for (; !rs.eof(); rs.moveNext())
        out += QStringLiteral("%1/%2/%3/%4/%5\n")
                   .arg(rs.integer("CodigoEmpregado"))
                   .arg(rs.integer("CodigoEvento"))
                   .arg(rs.cents("Referencia"))
                   .arg(rs.cents("Valor"))
                   .arg(rs.text("Alterado").trimmed())
                   .toUtf8();
    return out;
}

const QStringList kFaixas{"HorasExtrasQtd1", "HorasExtrasEve1", "HorasExtrasQtd2", "HorasExtrasEve2",
                          "HorasExtrasQtd3", "HorasExtrasEve3", "HorasExtrasQtd4", "HorasExtrasEve4"};

class DbConsoleFluxo : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        CriaEmpresa(gConexao);
        CriaMes(gConexao);
        p = Parametros(gConexao);
        p.ordemEmpregados = QStringLiteral("N");
        gEmpresa = 1;
        gRotina = QStringLiteral("08");
        gTipoHora = QStringLiteral("HM");
        gPastaTrabalho = pasta.path();
        LimpaCorposConsole();
        cartao::InstalaCorposCartao();
        listagens::InstalaCorposListagem();
        acessos::InstalaCorposAcessos();
        folha::InstalaMovimentoMensal();
        folha::InstalaHorarioTrabalhado([] { return std::make_unique<SorteioMeio>(); });
    }
    void TearDown() override {
        LimpaCorposConsole();
        gEmpresa = 0;
        gTipoHora.clear();
        gPastaTrabalho.clear();
    }

    // The run of `modo` with the options `ajusta` sets; the preview's bytes (a report mode).
    QByteArray Executa(char modo, const std::function<void(OpcoesRunConsole&)>& ajusta,
                       const Apontamento* naoLido = nullptr) {
        ContextoConsole ctx;
        ctx.apontamentoNaoLido = naoLido;
        ctx.modo = ModoConsole::porCodigo(QLatin1Char(modo));
        ctx.ambiente = AmbienteExecucao::atual();
        ctx.opcoes = Opcoes();
        ctx.opcoes.optOrdemCodigo = false;
        ctx.opcoes.optOrdemNome = true;
        ctx.opcoes.txtCompetencia = QStringLiteral("01/2024");
        ctx.opcoes.chkAcessoDiario = false;
        ctx.opcoes.dtpDataInicioAcesso = QDate(2024, 1, 1);
        ctx.opcoes.dtpDataFimAcesso = QDate(2024, 1, 31);
        ctx.opcoes.dtpDataComparaAcesso = QDate(2024, 1, 9);
        if (ajusta)
            ajusta(ctx.opcoes);
        MensagensGravadas mensagens;
        ctx.execucao = &mensagens;
        gOpcao = QString::fromLatin1(ctx.modo->opcaoAuditoria);
        AtivacaoConsole(gConexao, ctx, p);
        EXPECT_EQ(ExecutaConsole(gConexao, ctx, p), ResultadoConsole::Concluida) << mensagens.textos.join('\n').toStdString();
        ctx.execucao = nullptr;
        if (ctx.saida && ctx.saida->previa())
            return text::toCp1252(ctx.saida->previa()->texto());
        return {};
    }

    void Confere(const QString& nome, const QByteArray& saida) {
        if (const QByteArray novo = qgetenv("TAVRINO_GOLDEN_NOVO"); !novo.isEmpty()) {
            QFile f(QDir(QString::fromLocal8Bit(novo)).filePath(nome));
            if (f.open(QIODevice::WriteOnly))
                f.write(saida);
        }
        EXPECT_FALSE(saida.isEmpty()) << nome.toStdString();
        EXPECT_EQ(saida, Golden(nome)) << nome.toStdString();
    }

    testdb::BancoDoPrograma banco;
    testdb::RelogioFixo relogio;
    QTemporaryDir pasta;
    ParametrosConsole p;
};

struct Caso {
    char modo;
    const char* golden;
    std::function<void(OpcoesRunConsole&)> ajusta;
};

} // namespace

// The report modes in the preview.
TEST_F(DbConsoleFluxo, ReportsEqualTheirGoldens) {
    const auto estrutura = [](OpcoesRunConsole& o) {
        o.optOrdemNome = false;
        o.optOrdemEstrutura = true;
    };
    const Caso casos[] = {
        {'G', "FluxoCartaoOriginal.txt", {}},
        {'B', "FluxoExtratoBancoHoras.txt", {}},
        {'B', "FluxoResumoBancoHoras.txt",
         [&](OpcoesRunConsole& o) {
             estrutura(o);
             o.optRelCompleto = false;
             o.optRelResumos = true;
         }},
        {'E', "FluxoEspelhoPonto.txt", {}},
        {'2', "FluxoListagem.txt", [](OpcoesRunConsole& o) { o.chkColBH = false; }},
        {'2', "FluxoListagemPorEstrutura.txt",
         [&](OpcoesRunConsole& o) {
             estrutura(o);
             o.chkColBH = false;
         }},
        {'2', "FluxoListagemSoTotais.txt", {}},
        {'4', "FluxoInconsistencias.txt", [](OpcoesRunConsole& o) { o.chkColBH = false; }},
        {'6', "FluxoQuestionario.txt",
         [](OpcoesRunConsole& o) {
             o.chkColBH = false;
             o.dtpDataInicial = QDate(2024, 1, 12);
         }},
        {'8', "FluxoHorariosTratados.txt", {}},
        {'9', "FluxoAcessos.txt", {}},
        {'0', "FluxoComparaAcesso.txt", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        Confere(QString::fromLatin1(c.golden), Executa(c.modo, c.ajusta));
    }
}

// The statement works each employee's opening balance out of the movements it reads: only the
// card sums the bank again for the balance it prints.
TEST_F(DbConsoleFluxo, OnlyTheCardSumsTheBankForItsOpeningBalance) {
    for (const char modo : {'B', '1'}) {
        SCOPED_TRACE(modo);
        testdb::LogDeComandos log(gConexao);
        if (!log.disponivel())
            GTEST_SKIP() << "no server log named (TAVRINO_TEST_PG_LOG)";
        Executa(modo, {});
        EXPECT_EQ(log.texto().contains(QLatin1String("Tipo = 'M'")), modo == '1');
    }
}

// The time card writes the band pairs it splits: its pages and the stored pairs, complete
// and in totals by structure (the groups' and the general totals).
TEST_F(DbConsoleFluxo, TimeCardAndItsBandsEqualTheirGoldens) {
    // The pairs are read after the card has run: the operands of a + are not sequenced.
    const QByteArray cartao = Executa('1', {});
    const QByteArray pares = DiasGravados(gConexao, kFaixas);
    Confere(QStringLiteral("FluxoCartao.txt"), cartao + pares);
    // Days a clerk splits by hand under the daily criterion: a weekday of 2:45 overtime on the
    // company's table (band 1 of 1 hour), a Saturday of 4:30 (band 1 of 2 hours), a weekday of
    // 0:30 on the structure's table.
    for (const char* linha : {"\n20|20240103|100|101|145|102|0|0|0|0\n", "\n20|20240106|200|103|230|104|0|0|0|0\n",
                              "\n10|20240108|30|201|0|0|0|0|0|0\n"})
        EXPECT_TRUE(pares.contains(linha)) << linha;
    Confere(QStringLiteral("FluxoCartaoResumo.txt"), Executa('1', [](OpcoesRunConsole& o) {
                                                           o.optOrdemNome = false;
                                                           o.optOrdemEstrutura = true;
                                                           o.optRelCompleto = false;
                                                           o.optRelResumos = true;
                                                       }));
}

// The modes that write: the worked schedule's slots, the monthly movement with its payroll
// file in two layouts, the days worked.
TEST_F(DbConsoleFluxo, WritingModesEqualTheirGoldens) {
    Executa('5', {});
    Confere(QStringLiteral("FluxoHorarioTrabalhado.txt"),
            DiasGravados(gConexao, {"Apont01", "Apont02", "Apont03", "Apont04", "ApontJus01", "ApontJus04"}));
    for (const char* layout : {"1) SoftBras", "5) Dominio"}) {
        Executa('3', [&](OpcoesRunConsole& o) {
            o.lstLayOutFolha = QString::fromLatin1(layout);
            o.txtTipoProcesso = QStringLiteral("11");
            o.txtCodigoEmpresa = QStringLiteral("25");
        });
        QFile f(pasta.filePath(QStringLiteral("ArqFolha01.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << layout;
        Confere(QStringLiteral("FluxoMovimento%1.txt").arg(QString::fromLatin1(layout).mid(3).remove(QLatin1Char(' '))),
                MovimentoGravadoTexto(gConexao) + f.readAll() + DiasGravados(gConexao, kFaixas));
    }
    Executa('7', [](OpcoesRunConsole& o) {
        o.lstEventoPresenca = QStringLiteral("  90-DIAS TRABALHADOS");
        o.txtJustificativaPresenca[0] = QStringLiteral("5");
    });
    Confere(QStringLiteral("FluxoDiasTrabalhados.txt"), MovimentoGravadoTexto(gConexao));
}

namespace {

// A body as installed, with the columns it reads replaced: every column, or its own but one.
class ColunasTrocadas : public CorpoConsole {
public:
    ColunasTrocadas(std::shared_ptr<CorpoConsole> corpo, std::optional<apontamento::Coluna> falta)
        : m_corpo(std::move(corpo)), m_falta(falta) {}
    void Executa(ContextoConsole& ctx) override { m_corpo->Executa(ctx); }
    void ImprimeTotaisListagem(ContextoConsole& ctx) override { m_corpo->ImprimeTotaisListagem(ctx); }
    apontamento::Colunas ColunasLidas(const ContextoConsole& ctx) const override {
        if (!m_falta)
            return apontamento::TodasAsColunas();
        return m_corpo->ColunasLidas(ctx).reset(size_t(*m_falta));
    }

private:
    std::shared_ptr<CorpoConsole> m_corpo;
    std::optional<apontamento::Coluna> m_falta;
};

// A row whose every column holds a mark no stored row has: a body that reads a column its
// mode does not select meets the mark instead of the stored value.
Apontamento Marcada() {
    using namespace apontamento;
    Apontamento a;
    for (Coluna c : ColunasTabela())
        switch (Descricao(c).tipo) {
        case Tipo::Texto:
        case Tipo::TextoCru: PoeTexto(a, c, QStringLiteral("#7")); break;
        case Tipo::Inteiro: Inteiro(a, c) = 77; break;
        case Tipo::Minutos: Valor(a, c) = 7777; break;
        case Tipo::Centesimos: Valor(a, c) = 777; break;
        }
    return a;
}

} // namespace

// Each mode selects only the day-row columns its body reads: run with the other columns
// marked, it leaves what it leaves when it reads every column (its output, every stored
// column, the movement and the payroll file), under the options that reach other reads. A
// body made to leave out one column it reads is caught.
TEST_F(DbConsoleFluxo, EachModeSelectsOnlyTheColumnsItsBodyReads) {
    const Apontamento marcada = Marcada();
    QStringList todas;
    for (apontamento::Coluna c : apontamento::ColunasTabela())
        todas << apontamento::NomeColuna(c);
    // What a run leaves, rolled back after.
    const auto deixa = [&](char modo, const std::function<void(OpcoesRunConsole&)>& ajusta, const Apontamento* naoLido) {
        db::Transaction t(gConexao);
        QFile::remove(pasta.filePath(QStringLiteral("ArqFolha01.txt")));
        QByteArray r = Executa(modo, ajusta, naoLido) + DiasGravados(gConexao, todas) + MovimentoGravadoTexto(gConexao);
        QFile f(pasta.filePath(QStringLiteral("ArqFolha01.txt")));
        if (f.open(QIODevice::ReadOnly))
            r += f.readAll();
        return r;
    };
    const auto compara = [&](char modo, const std::function<void(OpcoesRunConsole&)>& ajusta,
                             std::optional<apontamento::Coluna> falta) {
        const QChar m = QLatin1Char(modo);
        const std::shared_ptr<CorpoConsole> corpo = CorpoInstalado(m);
        InstalaCorpo(m, std::make_shared<ColunasTrocadas>(corpo, std::nullopt));
        const QByteArray completa = deixa(modo, ajusta, nullptr);
        if (falta)
            InstalaCorpo(m, std::make_shared<ColunasTrocadas>(corpo, falta));
        else
            InstalaCorpo(m, corpo);
        const QByteArray marcadas = deixa(modo, ajusta, &marcada);
        InstalaCorpo(m, corpo);
        return completa == marcadas;
    };
    const auto estrutura = [](OpcoesRunConsole& o) {
        o.optOrdemNome = false;
        o.optOrdemEstrutura = true;
    };
    const auto resumo = [&](OpcoesRunConsole& o) {
        estrutura(o);
        o.optRelCompleto = false;
        o.optRelResumos = true;
    };
    const auto ocorrencias = [](OpcoesRunConsole& o) {
        o.chkColBH = false;
        o.chk2he = o.chk11horas = o.chk7dias = o.chk3domingos = o.chkMais7HorasDomingo = true;
        o.chkMenosIntervalo = o.chk2HorasIntervalo = o.chk6HorasCorridas = true;
        o.txtMinutosMenos = QStringLiteral("10");
    };
    const auto movimento = [](const char* layout) {
        return [layout](OpcoesRunConsole& o) {
            o.lstLayOutFolha = QString::fromLatin1(layout);
            o.txtTipoProcesso = QStringLiteral("11");
            o.txtCodigoEmpresa = QStringLiteral("25");
        };
    };
    const Caso casos[] = {
        {'1', "card", {}},
        {'1', "card without the bank column", [](OpcoesRunConsole& o) { o.chkColBH = false; }},
        {'1', "card totals", resumo},
        {'1', "card label",
         [](OpcoesRunConsole& o) {
             o.optRelCompleto = false;
             o.optRelEtiqueta = true;
             o.lstModeloEtiqueta = QStringLiteral("9) 81mm X 36mm (1 col)");
         }},
        {'G', "original card", {}},
        {'G', "original card totals", resumo},
        {'E', "fiscal sheet", {}},
        {'2', "listing", [](OpcoesRunConsole& o) { o.chkColBH = false; }},
        {'2', "listing by structure", [&](OpcoesRunConsole& o) {
             estrutura(o);
             o.chkColBH = false;
         }},
        {'2', "listing totals", {}},
        {'2', "listing of occurrences", ocorrencias},
        {'2', "listing of compensated hours", [](OpcoesRunConsole& o) {
             o.chkColBH = false;
             o.chkHorasCompensadas = true;
         }},
        {'4', "inconsistencies", [](OpcoesRunConsole& o) { o.chkColBH = false; }},
        {'6', "questionnaire", [](OpcoesRunConsole& o) { o.chkColBH = false; }},
        {'8', "treated hours", {}},
        {'0', "comparison", {}},
        {'5', "worked schedule", {}},
        {'5', "worked schedule of whole days", [](OpcoesRunConsole& o) { o.optGeraIntervalo = false; }},
        {'3', "movement", movimento("1) SoftBras")},
        {'3', "movement for Dominio", movimento("5) Dominio")},
        {'7', "days worked",
         [](OpcoesRunConsole& o) {
             o.lstEventoPresenca = QStringLiteral("  90-DIAS TRABALHADOS");
             o.txtJustificativaPresenca[0] = QStringLiteral("5");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.golden);
        if (c.modo != '7')
            EXPECT_LT(apontamento::EmOrdem(CorpoInstalado(QLatin1Char(c.modo))->ColunasLidas({})).size(),
                      size_t(todas.size()) / 2);
        EXPECT_TRUE(compara(c.modo, c.ajusta, std::nullopt));
    }
    // Leaving out one column each of these reads is seen.
    const std::pair<const char*, apontamento::Coluna> faltas[] = {
        {"card", apontamento::ColHorasExtras},
        {"card", apontamento::ColFuncaoRelogio},
        {"listing", apontamento::ColObservacoes},
        {"fiscal sheet", apontamento::Coluna(apontamento::ColApontOrig01 + 1)},
        {"movement", apontamento::ColFaltas}};
    for (const auto& [nome, coluna] : faltas) {
        SCOPED_TRACE(apontamento::NomeColuna(coluna).toStdString());
        const Caso* caso = std::find_if(std::begin(casos), std::end(casos),
                                        [n = nome](const Caso& c) { return std::strcmp(c.golden, n) == 0; });
        ASSERT_NE(caso, std::end(casos));
        EXPECT_FALSE(compara(caso->modo, caso->ajusta, coluna));
    }
}
