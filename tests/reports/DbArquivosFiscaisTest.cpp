// The legal files' run on the database: lines staged and written alike, the record lengths
// and line ends, a replaced file, and the runs that write nothing.
#include "reports/legais/ArquivosFiscais.h"
#include "core/Globals.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "reports/ContextoConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/ModosConsole.h"
#include "support/BancoDoPrograma.h"
#include "support/DiscoCheio.h"
#include "support/ExecucaoRoteiro.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace legais;

namespace {

class DbArquivosFiscais : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao) "
                      "values (1, 'EMPRESA TESTE', '1', '012.345.678/0001-95')");
        gConexao.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao) "
                      "values (2, 'SEM CNPJ', '1', '12345678000195')");
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, PISNumero, HorarioTrabalho, "
                      "HorarioApontamento1, DispensaPonto) values (1, 10, 'ANA', '12345678900', 1, 2, 'S')");
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, HorarioTrabalho, "
                      "HorarioApontamento1) values (1, 20, 'BRUNO', 0, 2)");
        gConexao.exec("Insert into dnvRelogiosPonto (CodigoRelogio, Descricao, NumeroSerie) values (1, 'R', "
                      "'00000000000000123')");
        gConexao.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (5, 'ESQUECEU')");
        gConexao.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg) values (1, 'H', '08:0012:0013:0017:00')");
        gConexao.exec("Insert into dnvHorarios (Codigo, Descricao) values (2, 'VAZIO')");
        gConexao.exec("Insert into dnvEventos (Codigo, Descricao, Formula1Percentual) values (50, 'HE', 50)");
        // employee 10: a replaced punch on the 4th, a full day on the 5th; employee 20 a day
        // without punches; a day row of an employee the company does not have
        const char* dias[] = {
            "1, 10, '20240304', '08.00', '07.58', '1', 5, '12.00', '12.00', '1', 0, 0",
            "1, 10, '20240305', '08.00', '08.00', '1', 0, '17.00', '17.00', '1', 0, 1",
            "1, 20, '20240304', '', '', '', 0, '', '', '', 0, 0",
            "1, 99, '20240304', '08.00', '08.00', '1', 0, '', '', '', 0, 0",
            "1, 10, '20240401', '08.00', '08.00', '1', 0, '', '', '', 0, 0",
        };
        for (const char* d : dias)
            gConexao.exec(QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                                         "Apont01, ApontOrig01, ApontRel01, ApontJus01, Apont02, ApontOrig02, "
                                         "ApontRel02, ApontJus02, HorasExtrasQtd1) values (%1)")
                              .arg(QString::fromLatin1(d)));
        gConexao.exec("Update dnvApontamentos set HorasExtrasEve1 = 50, HorasExtras = 1, HorasExtrasNoturna = 0.30, "
                      "HorasTrabalhadasDiurna = 8.30, HorasTrabalhadasNoturna = 0.30 where DataApontamento = "
                      "'20240305'");
        // The lowest table classifies the employees without one of their own.
        gConexao.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, EvHESem1) "
                      "values (1, 'T1', 'D', 10, 50)");
        gConexao.exec("Insert into dnvAuxiliarFiscal (Reg) values ('LINHA ANTIGA')");
        ctx.execucao = &ui;
        p.empresa = 1;
        p.pastaTrabalho = dir.path();
        p.inicio = QDate(2024, 3, 1);
        p.fim = QDate(2024, 3, 31);
    }

    QList<QByteArray> Linhas(const QString& caminho) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray tudo = f.readAll();
        EXPECT_TRUE(tudo.endsWith("\r\n"));  // the last line too
        tudo.chop(1);
        return tudo.split('\n');
    }

    QStringList Staged() {
        db::Recordset rs(gConexao);
        rs.open("Select Reg from dnvAuxiliarFiscal");
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << rs.text("Reg").trimmed();
        return l;
    }

    testdb::BancoDoPrograma banco;
    testdb::RelogioFixo relogio;
    QTemporaryDir dir;
    ExecucaoRoteiro ui;
    ContextoConsole ctx;
    ParametrosFiscais p;
};

// Record lengths by type, CR LF after every line, staged rows equal to the file's lines.
void ConfereArquivo(const QList<QByteArray>& linhas, const QStringList& staged, const QMap<char, int>& tamanhos) {
    ASSERT_GE(linhas.size(), 2);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QByteArray l = linhas[i];
        ASSERT_TRUE(l.endsWith('\r')) << i;
        l.chop(1);
        EXPECT_EQ(l.left(9), QStringLiteral("%1").arg(i + 1, 9, 10, QChar('0')).toLatin1());
        EXPECT_EQ(l.size(), tamanhos.value(l.at(9), -1)) << l.constData();
    }
    QStringList arquivo;
    for (QByteArray l : linhas)
        arquivo << QString::fromLatin1(l.chopped(1)).trimmed();
    QStringList a = arquivo, s = staged;
    std::sort(a.begin(), a.end());
    std::sort(s.begin(), s.end());
    EXPECT_EQ(a, s);
}

} // namespace

TEST_F(DbArquivosFiscais, AfdtFileReplacedAndStaged) {
    const QString caminho = dir.filePath("AFDT_001_032024.TXT");
    {
        QFile velho(caminho);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write(QByteArray(5000, 'x'));
    }
    ASSERT_TRUE(GeraArquivoAFDT(gConexao, ctx, p));
    const QList<QByteArray> linhas = Linhas(caminho);
    ConfereArquivo(linhas, Staged(), {{'1', 215}, {'2', 155}, {'9', 10}});
    ASSERT_EQ(linhas.size(), 7);  // header, 3 + 2 punches of employee 10, trailer
    EXPECT_EQ(linhas[0].mid(9, 28), "1112345678000195000000000000");
    EXPECT_EQ(linhas[0].mid(187, 28), "0103202431032024020120090805");
    // the included punch was recorded by no clock
    EXPECT_EQ(linhas[1].mid(10, 45), "040320240800012345678900" "00000000000000000" "E01I");
    EXPECT_EQ(linhas[3].mid(18, 4) + linhas[3].mid(51, 4) + linhas[3].mid(55, 8), "0758D00OESQUECEU");
    EXPECT_EQ(linhas[6], "0000000079\r");
    EXPECT_EQ(ui.mensagens, QStringList{"Arquivo: " + QDir::toNativeSeparators(caminho) + " gerado com sucesso !"});
    ASSERT_EQ(ctx.relatorio.auditoria.size(), 1);
    EXPECT_EQ(ctx.relatorio.auditoria[0].acao, "05");
    EXPECT_EQ(ctx.relatorio.auditoria[0].chave, "1-01032024-31032024");
    EXPECT_EQ(ctx.mArquivoGerado, caminho);
}

// The staging reads the written file back: a record whose text holds a line end of its own
// (a justification typed with one) stays one staged row, the line end within it.
TEST_F(DbArquivosFiscais, AfdtRecordWithALineEndInItsTextStagedWhole) {
    gConexao.exec("Update dnvJustificativas set Descricao = ?", {QStringLiteral("ESQUECEU\r\nDE MARCAR")});
    ASSERT_TRUE(GeraArquivoAFDT(gConexao, ctx, p));
    QFile f(dir.filePath("AFDT_001_032024.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tudo = f.readAll();
    // header, 5 punches of employee 10, trailer, each with its CR LF
    ASSERT_EQ(tudo.size(), 217 + 5 * 157 + 12);
    QStringList arquivo;
    for (qsizetype de = 0; de < tudo.size();) {
        const qsizetype n = tudo.at(de + 9) == '1' ? 215 : tudo.at(de + 9) == '2' ? 155 : 10;
        EXPECT_EQ(tudo.mid(de + n, 2), "\r\n") << de;
        arquivo << QString::fromLatin1(tudo.mid(de, n)).trimmed();
        de += n + 2;
    }
    QStringList staged = Staged();
    ASSERT_EQ(staged.size(), 7);
    EXPECT_EQ(arquivo.filter("ESQUECEU\r\nDE MARCAR").size(), 2);  // the included and the disregarded punch
    std::sort(arquivo.begin(), arquivo.end());
    std::sort(staged.begin(), staged.end());
    EXPECT_EQ(arquivo, staged);
}

TEST_F(DbArquivosFiscais, AcjefRecordsOfEverySchedulesAndDay) {
    ASSERT_TRUE(GeraArquivoACJEF(gConexao, ctx, p));
    const QList<QByteArray> linhas = Linhas(dir.filePath("ACJEF_001_032024.TXT"));
    ConfereArquivo(linhas, Staged(), {{'1', 215}, {'2', 30}, {'3', 91}, {'9', 10}});
    ASSERT_EQ(linhas.size(), 7);  // header, 2 schedules, 3 day rows, trailer
    EXPECT_EQ(linhas[1].mid(9, 21), "200010800120013001700");
    EXPECT_EQ(linhas[2].mid(9, 21), "20002" + QByteArray(16, ' '));
    // employee 10 on the 5th: band 1.00 of event 50 split by 0.30 of night overtime
    EXPECT_EQ(linhas[4].mid(10, 81), "012345678900" "05032024" "0800" "0001" "0800" "0000"
                                     "00305000D" "00305000N" "00000000D" "00000000D" "0000" "00000");
    // employee 20: no PIS, no punch, schedule from the first time-keeping one; none of the
    // hours and bands of the day read before his
    EXPECT_EQ(linhas[5].mid(10, 81), "000000000000" "04032024" "    " "0002" "0000" "0000"
                                     "00000000D" "00000000D" "00000000D" "00000000D" "0000" "00000");
}

// The day records' bands are the split of each day's overtime as it stands, by the table in
// force, whatever pairs an earlier card left; the hours beside them leave the overtime out.
//   employee 10, 4th: no overtime, pairs 0.45/50 of a run before: no band
//   employee 20, 4th: 9.00 day hours with 1.00 overtime under his table 2 (bands of 0.5 h on
//   50 and 10 h on 60, 100 percent): 0800 of day hours, bands 0030 at 50 % and 0030 at 99.99 %
TEST_F(DbArquivosFiscais, AcjefBandsAndHoursAsTheDayStands) {
    gConexao.exec("Insert into dnvEventos (Codigo, Descricao, Formula1Percentual) values (60, 'HE100', 100)");
    gConexao.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, EvHESem1, HESemLim2, "
                  "EvHESem2) values (2, 'T2', 'D', 0.5, 50, 10, 60)");
    gConexao.exec("Update dnvEmpregados set EventoApontamento = 2 where CodigoEmpregado = 20");
    gConexao.exec("Update dnvApontamentos set HorasExtrasQtd1 = 0.45, HorasExtrasEve1 = 50 where CodigoEmpregado = 10 "
                  "and DataApontamento = '20240304'");
    gConexao.exec("Update dnvApontamentos set HorasTrabalhadasDiurna = 9, HorasExtras = 1, HorasExtrasQtd1 = 2, "
                  "HorasExtrasEve1 = 50 where CodigoEmpregado = 20");
    ASSERT_TRUE(GeraArquivoACJEF(gConexao, ctx, p));
    const QList<QByteArray> linhas = Linhas(dir.filePath("ACJEF_001_032024.TXT"));
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas[3].mid(46, 36), "00000000D" "00000000D" "00000000D" "00000000D");
    EXPECT_EQ(linhas[5].mid(38, 44), "0800" "0000" "00305000D" "00309999D" "00000000D" "00000000D");
    // Nothing is written back to the day rows.
    EXPECT_EQ(gConexao.scalar("Select HorasExtrasQtd1 from dnvApontamentos where CodigoEmpregado = 20").toDouble(), 2.0);
}

// Overtime that would go out at 0 percent refuses the file: the message names the day, the
// band, its event and the register that holds the percentage; no file, the staged lines of
// the last run stay. Employee 10 on the 5th has 1.00 of overtime in band 1 (0.30 of it at
// night, moved to band 2 under the same event).
TEST_F(DbArquivosFiscais, AcjefRefusesOvertimeWithoutItsPercentage) {
    struct Caso {
        const char* nome;
        const char* sql;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"the band's event has a percentage of 0", "Update dnvEventos set Formula1Percentual = 0 where Codigo = 50",
         "O arquivo não foi gerado: Empregado 10, dia 05/03/2024: a faixa 1 de horas extras (0,30) é do evento 50, "
         "que não tem percentual: informe o campo \"Percentula p/ H.E.\" do evento no cadastro \"Eventos "
         "(Rendimentos/Descontos)\"."},
        {"the band's event is not registered", "Update dnvEventosApontamento set EvHESem1 = 70",
         "a faixa 1 de horas extras (0,30) é do evento 70, que não tem percentual"},
        {"the band has no event", "Update dnvEventosApontamento set EvHESem1 = 0",
         "a faixa 1 de horas extras (0,30) não tem evento: informe os eventos das faixas na tabela de "
         "\"Eventos Apontamento\" do empregado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gConexao.exec("Update dnvEventos set Formula1Percentual = 50 where Codigo = 50");
        gConexao.exec("Update dnvEventosApontamento set EvHESem1 = 50");
        gConexao.exec(QString::fromUtf8(c.sql));
        ui.mensagens.clear();
        ctx.relatorio = {};
        EXPECT_FALSE(GeraArquivoACJEF(gConexao, ctx, p));
        ASSERT_EQ(ui.mensagens.size(), 1);
        EXPECT_TRUE(ui.mensagens[0].contains(QString::fromUtf8(c.mensagem))) << ui.mensagens[0].toStdString();
        EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("ACJEF_001_032024.TXT")));
        EXPECT_EQ(Staged(), QStringList{"LINHA ANTIGA"});
    }
    // A day without overtime needs no percentage: with the bands' percentage back the file is
    // written.
    gConexao.exec("Update dnvEventosApontamento set EvHESem1 = 50");
    gConexao.exec("Update dnvEventos set Formula1Percentual = 50 where Codigo = 50");
    EXPECT_TRUE(GeraArquivoACJEF(gConexao, ctx, p));
}

// With no event table at all the overtime goes into no band: the day would go out with its
// hours less the overtime and nothing in the bands. The file is refused naming the employee,
// the day and the hours; the file and the staged lines of the run before stay, no audit.
// Employee 10 on the 5th: 1.00 of overtime.
TEST_F(DbArquivosFiscais, AcjefRefusesOvertimeThatNoBandHolds) {
    ASSERT_TRUE(GeraArquivoACJEF(gConexao, ctx, p));
    const QString caminho = dir.filePath("ACJEF_001_032024.TXT");
    const QList<QByteArray> antes = Linhas(caminho);
    const QStringList staged = Staged();
    ASSERT_EQ(antes.size(), 7);
    EXPECT_EQ(antes[4].mid(38, 26), "0800" "0000" "00305000D" "00305000N");  // 8.30 + 0.30 less the 1.00 in the bands

    gConexao.exec("Delete from dnvEventosApontamento");
    ui.mensagens.clear();
    ctx.relatorio = {};
    EXPECT_FALSE(GeraArquivoACJEF(gConexao, ctx, p));
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_EQ(ui.mensagens[0],
              QStringLiteral("O arquivo não foi gerado: Empregado 10, dia 05/03/2024: 1,00 das 1,00 horas extras do dia "
                             "não cabem em nenhuma faixa: informe a tabela de \"Eventos Apontamento\" do empregado, com "
                             "as faixas de horas extras e seus eventos."));
    EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
    EXPECT_EQ(Linhas(caminho), antes);
    EXPECT_EQ(Staged(), staged);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ACJEF_001_032024.TXT"});
}

// Under the variant that pays overtime at night as night premium the bands still hold the
// day's whole overtime: employee 10's 1.00 on the 5th, 0.30 of it night premium, goes out as
// without the variant.
TEST_F(DbArquivosFiscais, AcjefBandsHoldTheNightPremiumsOvertimeToo) {
    gConexao.exec("Update dnvApontamentos set AdicNoturno = 0.30 where DataApontamento = '20240305'");
    ctx.ambiente.variante = Variante::de(QStringLiteral("PELDUNE"));
    ASSERT_TRUE(GeraArquivoACJEF(gConexao, ctx, p)) << ui.mensagens.join(' ').toStdString();
    const QList<QByteArray> linhas = Linhas(dir.filePath("ACJEF_001_032024.TXT"));
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas[4].mid(38, 26), "0800" "0000" "00305000D" "00305000N");
}

// The file writes every day row of the company, a dismissed employee's later ones too, and
// each record's hours and bands are its day: employee 20, dismissed on the 3rd, worked 9.00
// with 1.00 overtime on the 4th: 0800 of day hours and the band 0100 at 50 % of the lowest table.
TEST_F(DbArquivosFiscais, AcjefBandsOfADayAfterTheDismissal) {
    gConexao.exec("Update dnvEmpregados set RescisaoDataSaida = '20240303', DataAdmissao = '20200101' "
                  "where CodigoEmpregado = 20");
    gConexao.exec("Update dnvApontamentos set HorasTrabalhadasDiurna = 9, HorasExtras = 1 where CodigoEmpregado = 20");
    ASSERT_TRUE(GeraArquivoACJEF(gConexao, ctx, p));
    const QList<QByteArray> linhas = Linhas(dir.filePath("ACJEF_001_032024.TXT"));
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_EQ(linhas[5].mid(10, 72), "000000000000" "04032024" "    " "0002" "0800" "0000"
                                     "01005000D" "00000000D" "00000000D" "00000000D");
}

TEST_F(DbArquivosFiscais, RunsThatWriteNoFile) {
    struct Caso {
        const char* nome;
        std::function<void(ParametrosFiscais&)> ajusta;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"a company without its row", [](auto& q) { q.empresa = 9; }, kEmpresaNaoCadastrada},
        {"a CNPJ out of its mask", [](auto& q) { q.empresa = 2; }, "não é um CNPJ"},
        {"a user limited to some structures", [](auto& q) { q.estruturasDoUsuario = true; }, "acesso restrito"},
        {"a missing working folder", [](auto& q) { q.pastaTrabalho += "/nao/existe"; }, "/nao/existe/AFDT_001"},
        {"a folder where the file goes", [this](auto&) { QDir(dir.path()).mkpath("AFDT_001_032024.TXT/x"); },
         "AFDT_001_032024.TXT"},
        {"an included punch without justification",
         [](auto&) {
             gConexao.exec("Update dnvApontamentos Set ApontJus01 = 0 Where CodigoEmpregado = 10 And "
                           "DataApontamento = '20240304'");
         },
         "O arquivo não foi gerado: Empregado 10, dia 04/03/2024: a marcação 08.00 incluída não tem justificativa."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ParametrosFiscais q = p;
        c.ajusta(q);
        ui.mensagens.clear();
        ctx.relatorio = {};
        EXPECT_FALSE(GeraArquivoAFDT(gConexao, ctx, q));
        ASSERT_EQ(ui.mensagens.size(), 1);
        EXPECT_TRUE(ui.mensagens[0].contains(QString::fromUtf8(c.mensagem))) << ui.mensagens[0].toStdString();
        EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
        EXPECT_FALSE(QFileInfo(dir.filePath("AFDT_001_032024.TXT")).isFile());
        // the last run's staged lines stay with the file that was not written
        EXPECT_EQ(Staged(), QStringList{"LINHA ANTIGA"});
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("AFDT_001_032024.TXT/x")).isDir());
}

// A refused day is the progress line's last word, whatever row the line showed last: the
// clerk sees where the run stopped (the second row of the run here, employee 10 on the 5th).
TEST_F(DbArquivosFiscais, ARefusedRunLeavesItsProgressLineAtTheRefusedDay) {
    gConexao.exec("Update dnvApontamentos Set ApontOrig02 = '' Where CodigoEmpregado = 10 And "
                  "DataApontamento = '20240305'");
    EXPECT_FALSE(GeraArquivoAFDT(gConexao, ctx, p));
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_TRUE(ui.mensagens[0].contains("dia 05/03/2024: a marcação 17.00 incluída")) << ui.mensagens[0].toStdString();
    const QStringList linhas = ui.legendasDe(PainelExecucao::Progresso);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.first(), "Gerando: 10-20240304");
    EXPECT_EQ(linhas.last(), "Geração interrompida em: 10-20240305");
}

// A legal file on a full disk fails the console's run: not "concluída", no audit record, the
// last run's staged lines and the file before kept, and the message says the folder's disk
// is full.
TEST_F(DbArquivosFiscais, ALegalFileOnAFullDiskFailsTheRunWhole) {
    DiscoCheio disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    InstalaArquivosFiscais();
    gEmpresa = 1;
    for (const char modo : {'C', 'D'}) {
        const QString nome = modo == 'C' ? QStringLiteral("AFDT_001_032024.TXT") : QStringLiteral("ACJEF_001_032024.TXT");
        SCOPED_TRACE(nome.toStdString());
        disco.esvazia();
        {
            QFile velho(disco.caminho(nome));
            ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
            ASSERT_EQ(velho.write("ANTERIOR\r\n"), 10);
        }
        disco.enche();
        const int auditoria = gConexao.scalar("Select count(*) from dnvLOG").toInt();
        ContextoConsole c;
        c.modo = console::ModoConsole::porCodigo(QLatin1Char(modo));
        c.execucao = &ui;
        c.opcoes.dtpDataInicial = p.inicio;
        c.opcoes.dtpDataFinal = p.fim;
        c.ambiente.pastaTrabalho = disco.pasta();
        ui.mensagens.clear();
        EXPECT_EQ(console::ExecutaConsole(gConexao, c, console::ParametrosConsole::atuais()),
                  console::ResultadoConsole::Falhou);
        ASSERT_EQ(ui.mensagens.size(), 1);
        const QString& m = ui.mensagens[0];
        EXPECT_TRUE(m.contains(QStringLiteral("o disco da pasta \"%1\" está cheio").arg(disco.pasta())))
            << m.toStdString();
        EXPECT_TRUE(m.contains(nome)) << m.toStdString();
        EXPECT_TRUE(c.relatorio.auditoria.isEmpty());
        EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), auditoria);
        EXPECT_EQ(Staged(), QStringList{"LINHA ANTIGA"});
        EXPECT_EQ(LeArquivo(disco.caminho(nome)), QByteArray("ANTERIOR\r\n"));
        QStringList esperados{nome, DiscoCheio::nomeEnchimento()};
        if (modo == 'D')
            esperados << QStringLiteral("AFDT_001_032024.TXT");
        esperados.sort();
        EXPECT_EQ(QDir(disco.pasta()).entryList(QDir::Files | QDir::Hidden), esperados);
    }
    LimpaCorposConsole();
    gEmpresa = 0;
}

// Every record of an employee carries the PIS: one whose check digit is wrong (or that is not
// typed whole) refuses both files by the employee's name; the file and the staged lines of
// the run before stay. A blank PIS (BRUNO's) is left as it was.
TEST_F(DbArquivosFiscais, AWrongPISRefusesBothFilesNamingTheEmployee) {
    const struct {
        const char* pis;
        bool afdt;
    } casos[] = {{"12345678901", true}, {"12345678901", false}, {"1234567890 ", true}, {"33344455566", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pis) + (c.afdt ? " AFDT" : " ACJEF"));
        gConexao.exec("Update dnvEmpregados set PISNumero = ? where CodigoEmpregado = 10", {QString::fromLatin1(c.pis)});
        ui.mensagens.clear();
        ctx.relatorio = {};
        EXPECT_FALSE(c.afdt ? GeraArquivoAFDT(gConexao, ctx, p) : GeraArquivoACJEF(gConexao, ctx, p));
        EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("O arquivo não foi gerado: Empregado 10 - ANA: o PIS \"%1\" "
                                                           "não confere com o seu dígito verificador.")
                                                .arg(QString::fromLatin1(c.pis).trimmed())});
        EXPECT_TRUE(ctx.relatorio.auditoria.isEmpty());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(Staged(), QStringList{"LINHA ANTIGA"});
    }
    gConexao.exec("Update dnvEmpregados set PISNumero = '33344455560' where CodigoEmpregado = 10");
    EXPECT_TRUE(GeraArquivoAFDT(gConexao, ctx, p));
    EXPECT_TRUE(GeraArquivoACJEF(gConexao, ctx, p));
}
