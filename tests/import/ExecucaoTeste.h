/*
 * Prepares everything an import run reads, so that a test states only what differs. SetUp upgrades
 * the database first, then inserts a company, layout and schedule that agree with the options and
 * the input. A test adds employees and a punch file, may install a fake calculation, calls
 * confirma and reads the outcome from the tables, the recorded calls and the scripted interface.
 * The context and the input are shared by all runs of one test.
 */
#pragma once
// A small company for the import run's tests: the upgraded program database, one layout,
// a punch file in a temporary folder, employees, a scripted Execucao and a fake calculation.
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "import/ContextoImportacao.h"
#include "import/ExecucaoImportacao.h"
#include "support/BancoDoPrograma.h"
#include "support/ExecucaoRoteiro.h"
#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace execucaoteste {

// The calculation as the run sees it: it records its calls, may write, throw or end early.
class CalculoFalso : public GanchoCalculo {
public:
    QStringList chamadas;
    // Returned as the result of CalculaApontamento; set it to false to play a calculation that
    // ended early.
    bool completa = true;
    // Optional; it gets the connection passed to the calculation, so a test can write through it
    // or throw from inside the calculation.
    std::function<void(db::Connection&, ContextoCalculo&)> durante;

    bool CalculaApontamento(db::Connection& c, ContextoCalculo& ctx, Execucao*,
                            RelatorioExecucao& relatorio) override {
        // The call and its audit entry are recorded before durante runs, so both are there even
        // when durante throws.
        chamadas << QStringLiteral("CalculaApontamento");
        relatorio.auditoria << RegistroAuditoria{QStringLiteral("06"), QStringLiteral("calculo")};
        if (durante)
            durante(c, ctx);
        return completa;
    }
    void LancaAbonos(db::Connection&, ContextoCalculo&, Execucao*,
                     RelatorioExecucao&) override {
        chamadas << QStringLiteral("LancaAbonos");
    }
};

// Installs the fake calculation for the guard's lifetime.
class ComCalculo {
public:
    explicit ComCalculo(GanchoCalculo* g) { InstalaCalculo(g); }
    ~ComCalculo() { InstalaCalculo(nullptr); }
};

// A punch line of the layout below: badge in 1-6, ddMMyyyy in 8-15, HHmm in 17-20.
inline QByteArray linha(int cracha, const QDate& d, const char* hora) {
    return QStringLiteral("%1 %2 %3\r\n")
        .arg(cracha, 6, 10, QLatin1Char('0'))
        .arg(d.toString(QStringLiteral("ddMMyyyy")), QString::fromLatin1(hora).remove(u'.'))
        .toLatin1();
}

// The defaults describe an active employee of company 1 on schedule 1, both inserted by SetUp.
// Blank and NULL are kept apart because the columns may hold either.
struct Empregado {
    int codigo;
    const char* nome;
    const char* admissao = "20200101";
    const char* rescisao = "";  // "": blank; nullptr: NULL
    const char* dispensa = "N"; // nullptr: NULL
    const char* estrutura = "0101";
    int horario = 1;
    int empresa = 1;
};

class ExecucaoBase : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the inserts below, which need the upgraded tables.
        ExecutaPassos(gConexao, 1, kUltimoPasso);
        gEmpresa = 1;
        ctx.ambiente.pastaTrabalho = pasta.path();
        empresa(1);
        layOut(1);
        // Four times of five characters each: entry, interval out, interval in and exit.
        horario(1, "08:0012:0013:0017:00");
        // Only the address is kept, so ui has to live as long as the context; both are members of
        // the fixture.
        ctx.execucao = &ui;
        ctx.opcoes.modo = QStringLiteral("1");
        ctx.opcoes.empresa = 1;
        // 1 March 2024 is a Friday, so of the three days only the first has times in the schedule;
        // Saturday and Sunday are blank.
        ctx.opcoes.dataInicial = QDate(2024, 3, 1);
        ctx.opcoes.dataFinal = QDate(2024, 3, 3);
        ctx.opcoes.importaSemHorario = true;
        ctx.mTamanhoEstrutura = 4;
        // Two levels of two digits add up to the structure size of 4 and match both the company's
        // row and an employee's "0101".
        ctx.mTamanhoNivel = {2, 2, 0, 0, 0, 0};
        entrada.codigoLayOut = 1;
        // The same name that arquivo writes by default.
        entrada.arquivo = pasta.filePath(QStringLiteral("ponto.txt"));
        entrada.relogios = QStringList(10, QString());
    }

    void empresa(int codigo) {
        gConexao.exec(QStringLiteral("INSERT INTO dnvEmpresas (Codigo, EOTam1, EOTam2, "
                                     "EODescricao1, EODescricao2, ApontamentoInicio, "
                                     "ApontamentoFim, HorarioApontamento, RegraApontamento) "
                                     "VALUES (?, 2, 2, 'Area', 'Setor', '', '', 0, 0)"),
                      {codigo});
    }
    // Positions match what linha writes. Clock, function and direction have start and size 0, so
    // the file carries none of them.
    void layOut(int codigo) {
        gConexao.exec(QStringLiteral(
                          "INSERT INTO dnvLayOutRelogio (Codigo, Descricao, CrachaIni, CrachaTam, "
                          "DiaIni, DiaTam, MesIni, MesTam, AnoIni, AnoTam, HoraIni, HoraTam, "
                          "MinutoIni, MinutoTam, RelogioIni, RelogioTam, FuncaoIni, FuncaoTam, "
                          "SentidoIni, SentidoTam, SentidoEntrada, Arquivo, IdEmpregado) VALUES "
                          "(?, 'Portaria', 1, 6, 8, 2, 10, 2, 12, 4, 17, 2, 19, 2, 0, 0, 0, 0, "
                          "0, 0, '', '', '1')"),
                      {codigo});
    }
    // Takes the 20 characters of one day and repeats them from Monday to Friday; the weekend gets
    // 20 blanks.
    void horario(int codigo, const char* dia) {
        const QString t = QString::fromLatin1(dia);
        gConexao.exec(QStringLiteral("INSERT INTO dnvHorarios (Codigo, Descricao, HorarioDom, "
                                     "HorarioSeg, HorarioTer, HorarioQua, HorarioQui, HorarioSex, "
                                     "HorarioSab) VALUES (?, 'Normal', ?, ?, ?, ?, ?, ?, ?)"),
                      {codigo, QString(20, u' '), t, t, t, t, t, QString(20, u' ')});
    }
    // The six HorarioApontamento columns are 0, so HorarioTrabalho is the only schedule given.
    void empregado(const Empregado& e) {
        // nullptr becomes a NULL of text type, while "" stays an empty text.
        auto texto = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(QMetaType(QMetaType::QString)); };
        gConexao.exec(QStringLiteral(
                          "INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                          "EstruturaOrganizacional, DataAdmissao, RescisaoDataSaida, "
                          "DispensaPonto, NumeroChapa, HorarioTrabalho, HorarioApontamento1, "
                          "HorarioApontamento2, HorarioApontamento3, HorarioApontamento4, "
                          "HorarioApontamento5, HorarioApontamento6, BaseMensalHoras, "
                          "RegraApontamento) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, "
                          "220, 0)"),
                      {e.empresa, e.codigo, QString::fromLatin1(e.nome),
                       QString::fromLatin1(e.estrutura), texto(e.admissao), texto(e.rescisao),
                       texto(e.dispensa), e.horario});
    }
    // Replaces any earlier content. A failed ASSERT_TRUE leaves only this helper, so the test
    // itself goes on, marked as failed.
    void arquivo(const QByteArray& conteudo, const QString& nome = QStringLiteral("ponto.txt")) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }

    // Builds a new run object on each call but reuses ctx and entrada, so a second call starts
    // with whatever the first left in the context.
    importacao::ResultadoExecucao confirma() {
        importacao::ExecucaoImportacao run(gConexao, ctx);
        return run.ConfirmaProcessamento(entrada);
    }

    // sql is what follows FROM: a table name, with a WHERE clause and its bound values if needed.
    int conta(const QString& sql, const QVariantList& v = {}) {
        return gConexao.scalar(QStringLiteral("SELECT count(*) FROM ") + sql, v).toInt();
    }
    // Start and end joined by a hyphen, both trimmed; a company still as empresa inserted it gives
    // just "-".
    QString periodo(int codigo = 1) {
        return gConexao
                   .scalar(QStringLiteral("SELECT ApontamentoInicio FROM dnvEmpresas WHERE Codigo = ?"),
                           {codigo})
                   .toString()
                   .trimmed() +
               u'-' +
               gConexao
                   .scalar(QStringLiteral("SELECT ApontamentoFim FROM dnvEmpresas WHERE Codigo = ?"),
                           {codigo})
                   .toString()
                   .trimmed();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testdb::BancoDoPrograma banco;
    QTemporaryDir pasta;
    ExecucaoRoteiro ui;
    importacao::ContextoImportacao ctx;
    importacao::EntradaImportacao entrada;
};

} // namespace execucaoteste
