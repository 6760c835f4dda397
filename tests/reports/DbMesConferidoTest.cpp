// A month worked out by hand, through the console's runs with the program's own bodies: the
// time card, the monthly movement and the ACJEF, then the absenteeism counting, on the day
// rows of three employees of March 2024 (the 1st a Friday):
//
//   1 ANA, monthly pay, her own table 6 (monthly): weekday bands 2 h on 101 and 10 h on 102,
//     sixth limit 2 h on 106; Saturday 10 h on 201; Sunday 10 h on 301.
//       Mon  4  08.00  10.30 worked, 2.30 overtime
//       Fri 15  08.00   8.40 worked, 0.40 overtime
//       Mon 18  08.00   9.00 worked, 1.00 overtime
//       Sat 23  22.00-06.30, 1.30 by day and 7.00 by night, its 0.30 of overtime after
//               midnight (Sunday 24, which has no row)
//       Thu 28  08.00   9.00 worked, 1.00 overtime
//   2 BRUNO, hourly, the company's table 5 (daily, bands 2 h on 101 and 10 h on 102),
//     dismissed on the 15th: Mon 11 9.00 worked with 1.00 overtime; after the dismissal a
//     day of punches on the 18th and an absence of 8.00 on the 19th.
//   3 CARLA, exempt from time keeping: 8.00 worked on Mon 4.
//
// By hand:
//   ANA   4th: 0.30 above the sixth limit, on 106, stays on the 4th; 2.00 join the month.
//         23rd: the 0.30 were worked on Sunday: the Sunday bands, 301 0.30, on the 23rd.
//         Weekday month 2.00 + 0.40 + 1.00 + 1.00 = 4.40: 101 2.00 (the 4th), 102 2.40
//         (the 15th's 0.40, the 18th's 1.00, the 28th's 1.00).
//         Movement 101 2.00, 102 2.40, 106 0.30, 301 0.30 = 5.40, her month's overtime.
//   BRUNO 11th: 101 1.00. The 18th and 19th lie after the dismissal: no movement or day worked, no
//         absenteeism; the ACJEF writes them as they stand.
//   CARLA in neither the card, the movement nor the absenteeism; in the ACJEF.
//   ACJEF day records (hours = worked less overtime; percentages 101 50, 102 70, 106 100
//   (9999), 301 80): hours + bands = worked on every day.
//   Absenteeism: 2 employees, 6 days to work and present, 5 × 480 + 480 = 2880 minutes
//   present (worked less overtime), no absence.
#include "ConsoleTeste.h"
#include "MovimentoTeste.h"
#include "database/EstruturaBD.h"
#include "platform/db/Recordset.h"
#include "reports/absenteismo/ContagemAbsenteismo.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/legais/ArquivosFiscais.h"
#include "support/BancoDoPrograma.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <gtest/gtest.h>
#include "ApoioTestes.h"

using namespace console;
using namespace consoleteste;

namespace {

// A day row of March 2024; quantities as h.mm texts.
struct DiaConferido {
    int empregado, dia;
    const char *entrada, *saida, *diurnas, *noturnas, *extras, *faltas = "0", *extrasNoturnas = "0";
};

void InsereDiaConferido(db::Connection& c, const DiaConferido& d) {
    static const char* const semana[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    const QDate data(2024, 3, d.dia);
    c.exec(QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, "
                          "Folga, Ferias, Feriado, FuncaoRelogio, Justificativa, Horario1, Apont01, Apont02, "
                          "HorasTrabalhadasDiurna, HorasTrabalhadasNoturna, HorasTrabalhadas, HorasExtras, "
                          "HorasExtrasSai, HorasExtrasNoturna, Faltas, FaltasEmHoras) values (1, %1, '%2', '%3', "
                          "'N', 'N', 'N', '', 0, '08:00', '%4', '%5', %6, %7, %6 + %7, %8, %8, %9, %10, %11)")
               .arg(d.empregado)
               .arg(data.toString(QStringLiteral("yyyyMMdd")), QLatin1String(semana[data.dayOfWeek() % 7]),
                    QString::fromLatin1(d.entrada).leftJustified(5), QString::fromLatin1(d.saida).leftJustified(5),
                    QLatin1String(d.diurnas), QLatin1String(d.noturnas), QLatin1String(d.extras),
                    QLatin1String(d.extrasNoturnas))
               .arg(std::string_view(d.faltas) == "0" ? 0 : 1)
               .arg(QLatin1String(d.faltas)));
}

void CriaMesConferido(db::Connection& c) {
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao, EOTam1, EODescricao1, "
           "EventoApontamento, RegraApontamento) values (1, 'EMPRESA TESTE', '1', '012.345.678/0001-95', 2, "
           "'DIRETORIA', 5, 0)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome, EventoApontamento) "
           "values (1, '01', 'VENDAS', 0)");
    struct E {
        int codigo;
        const char* nome;
        const char* pagamento;
        int tabela;
        const char* rescisao;
        const char* dispensa;
        const char* pis;
    };
    const E empregados[] = {{1, "ANA", "1", 6, "", "N", "11111111116"},
                            {2, "BRUNO", "5", 0, "20240315", "N", "22222222221"},
                            {3, "CARLA", "1", 0, "", "S", "33333333337"}};
    for (const E& e : empregados)
        c.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, EstruturaOrganizacional, "
               "DataAdmissao, RescisaoDataSaida, DispensaPonto, RemuneracaoFormaPagamento, BaseMensalHoras, "
               "EventoApontamento, NumeroRegistro, PISNumero) values (1, ?, ?, 'OPERADOR', '01', '20200101', ?, ?, "
               "?, 220, ?, ?, ?)",
               {e.codigo, QString::fromLatin1(e.nome), QString::fromLatin1(e.rescisao), QString::fromLatin1(e.dispensa),
                QString::fromLatin1(e.pagamento), e.tabela, 10 + e.codigo, QString::fromLatin1(e.pis)});
    c.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, EvHESem1, HESemLim2, "
           "EvHESem2) values (5, 'T5', 'D', 2, 101, 10, 102)");
    c.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, EvHESem1, HESemLim2, "
           "EvHESem2, HESemLim6, EvHESem6, HESabLim1, EvHESab1, HEDomLim1, EvHEDom1) values (6, 'T6', 'M', 2, 101, "
           "10, 102, 2, 106, 10, 201, 10, 301)");
    for (const char* e : {"101, 'HE50', 50", "102, 'HE70', 70", "106, 'HE100', 100", "201, 'HE60', 60",
                          "301, 'HE80', 80"})
        c.exec(QStringLiteral("Insert into dnvEventos (Codigo, Descricao, Formula1Percentual) values (%1)")
                   .arg(QLatin1String(e)));
    // employee, day, first and second punch, worked by day and by night, overtime, absence
    const DiaConferido dias[] = {
        {1, 4, "08.00", "18.30", "10.30", "0", "2.30"},  {1, 15, "08.00", "17.40", "8.40", "0", "0.40"},
        {1, 18, "08.00", "18.00", "9.00", "0", "1.00"},  {1, 23, "22.00", "06.30", "1.30", "7.00", "0.30"},
        {1, 28, "08.00", "18.00", "9.00", "0", "1.00"},  {2, 11, "08.00", "18.00", "9.00", "0", "1.00"},
        {2, 18, "08.00", "17.00", "8.00", "0", "0"},     {2, 19, "", "", "0", "0", "0", "8.00"},
        {3, 4, "08.00", "17.00", "8.00", "0", "0"},
    };
    for (const DiaConferido& d : dias)
        InsereDiaConferido(c, d);
}

class DbMesConferido : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        CriaMesConferido(gConexao);
        p = Parametros(gConexao);
        gRotina = QStringLiteral("08");
        gEmpresa = 1;
        gTipoHora = QStringLiteral("HM");
        LimpaCorposConsole();
        cartao::InstalaCorposCartao();
        folha::InstalaMovimentoMensal();
        legais::InstalaArquivosFiscais();
    }
    void TearDown() override {
        LimpaCorposConsole();
        gEmpresa = 0;
        gTipoHora.clear();
    }

    ResultadoConsole Executa(char modo, ContextoConsole& ctx, const std::function<void(OpcoesRunConsole&)>& ajusta = {}) {
        ctx.modo = ModoConsole::porCodigo(QLatin1Char(modo));
        ctx.execucao = &mensagens;
        ctx.opcoes = Opcoes();
        ctx.opcoes.dtpDataInicial = QDate(2024, 3, 1);
        ctx.opcoes.dtpDataFinal = QDate(2024, 3, 31);
        ctx.opcoes.dtpDiaPresencaInicial = ctx.opcoes.dtpDataInicial;
        ctx.opcoes.dtpDiaPresencaFinal = ctx.opcoes.dtpDataFinal;
        ctx.opcoes.lstLayOutFolha = QStringLiteral("1) SoftBras");
        ctx.ambiente.pastaTrabalho = pasta.path();
        if (ajusta)
            ajusta(ctx.opcoes);
        gOpcao = QString::fromLatin1(ctx.modo->opcaoAuditoria);
        AtivacaoConsole(gConexao, ctx, p);
        mensagens.textos.clear();
        return ExecutaConsole(gConexao, ctx, p);
    }
    void Conclui(char modo, const std::function<void(OpcoesRunConsole&)>& ajusta = {}) {
        ContextoConsole ctx;
        ASSERT_EQ(Executa(modo, ctx, ajusta), ResultadoConsole::Concluida) << mensagens.textos.join(' ').toStdString();
    }

    QStringList Pares() { return ParesGravados(gConexao, true); }
    QString Acjef() const { return pasta.filePath(QStringLiteral("ACJEF_001_032024.TXT")); }
    int Auditoria() { return gConexao.scalar("Select count(*) from dnvLOG").toInt(); }

    MensagensGravadas mensagens;
    testdb::BancoDoPrograma banco;
    ParametrosConsole p;
    QTemporaryDir pasta;
};

const QStringList kParesConferidos = {"1/04 200:101 30:106", "1/15 40:102", "1/18 100:102", "1/23 30:301", "1/28 100:102",
                            "2/11 100:101",        "2/18",        "2/19",         "3/04"};

} // namespace

TEST_F(DbMesConferido, TheCardTheMovementTheAcjefAndTheAbsenteeismAgreeWithTheHandTable) {
    Conclui('1');
    EXPECT_EQ(Pares(), kParesConferidos);

    Conclui('3');
    EXPECT_EQ(Pares(), kParesConferidos);
    EXPECT_EQ(MovimentoGravado(gConexao), (QStringList{"1/101/200/0/N", "1/102/240/0/N", "1/106/30/0/N",
                                                       "1/301/30/0/N", "2/101/100/0/N"}));
    // Days worked, twice on event 15: ANA's five, BRUNO's one before his dismissal.
    for (int vez = 0; vez < 2; ++vez)
        Conclui('7', [](OpcoesRunConsole& o) { o.lstEventoPresenca = QStringLiteral("15"); });
    EXPECT_EQ(MovimentoGravado(gConexao), (QStringList{"1/15/500/0/N", "1/101/200/0/N", "1/102/240/0/N", "1/106/30/0/N",
                                                       "1/301/30/0/N", "2/15/100/0/N", "2/101/100/0/N"}));

    Conclui('D');
    const QByteArray arquivo = LeArquivo(Acjef());
    QList<QByteArray> linhas = arquivo.split('\n');
    ASSERT_EQ(linhas.takeLast(), QByteArray());
    ASSERT_EQ(linhas.size(), 11);
    QStringList dias;
    for (qsizetype i = 1; i < 10; ++i)
        dias << QString::fromLatin1(linhas[i].mid(10, 81));
    // PIS, day, first entry, schedule, hours by day and by night, four bands, absences, "00000"
    EXPECT_EQ(dias, (QStringList{
                        "011111111116" "04032024" "0800" "0000" "0800" "0000" "02005000D" "00309999D" "00000000D" "00000000D" "0000" "00000",
                        "011111111116" "15032024" "0800" "0000" "0800" "0000" "00407000D" "00000000D" "00000000D" "00000000D" "0000" "00000",
                        "011111111116" "18032024" "0800" "0000" "0800" "0000" "01007000D" "00000000D" "00000000D" "00000000D" "0000" "00000",
                        "011111111116" "23032024" "2200" "0000" "0100" "0700" "00308000D" "00000000D" "00000000D" "00000000D" "0000" "00000",
                        "011111111116" "28032024" "0800" "0000" "0800" "0000" "01007000D" "00000000D" "00000000D" "00000000D" "0000" "00000",
                        "022222222221" "11032024" "0800" "0000" "0800" "0000" "01005000D" "00000000D" "00000000D" "00000000D" "0000" "00000",
                        "022222222221" "18032024" "0800" "0000" "0800" "0000" "00000000D" "00000000D" "00000000D" "00000000D" "0000" "00000",
                        "022222222221" "19032024" "    " "0000" "0000" "0000" "00000000D" "00000000D" "00000000D" "00000000D" "0800" "00000",
                        "033333333337" "04032024" "0800" "0000" "0800" "0000" "00000000D" "00000000D" "00000000D" "00000000D" "0000" "00000",
                    }));

    absenteismo::Contagem contagem;
    ASSERT_EQ(absenteismo::CarregaContagem(gConexao, {1, QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {}, false},
                                           contagem),
              absenteismo::FalhaContagem::Nenhuma);
    absenteismo::Quantidades esperado;
    esperado.empregados = 2;
    esperado.diasARealizar = 6;
    esperado.diasPresenca = 6;
    esperado.minutosPresenca = 2880;
    EXPECT_EQ(contagem.total, esperado);
    ASSERT_EQ(contagem.nos.size(), 1u);
    EXPECT_EQ(contagem.nos[0].q, esperado);
}

// The engine's refusals come back as refusals, their messages shown, nothing written: an ACJEF
// whose overtime no band holds (no event table at all) keeps the file and the staged lines
// of the run before; a narrowed Contimatic run whose key is another employee's keeps the
// movement and the payroll file.
TEST_F(DbMesConferido, RefusalsComeBackAsRefusalsAndWriteNothing) {
    Conclui('3');
    const QStringList movimento = MovimentoGravado(gConexao);
    const QByteArray folha = LeArquivo(pasta.filePath(QStringLiteral("ArqFolha01.txt")));
    gConexao.exec("Update dnvEmpregados Set NumeroRegistro = 12 Where CodigoEmpregado = 1");  // BRUNO's
    {
        ContextoConsole ctx;
        EXPECT_EQ(Executa('3', ctx,
                          [](OpcoesRunConsole& o) {
                              o.lstLayOutFolha = QStringLiteral("2) Contimatic");
                              o.lstCodigoFinal = QStringLiteral("     1-ANA");
                          }),
                  ResultadoConsole::Recusada);
    }
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_TRUE(mensagens.textos[0].contains(QStringLiteral("1 e 2 (chave 12)"))) << mensagens.textos[0].toStdString();
    EXPECT_EQ(MovimentoGravado(gConexao), movimento);
    EXPECT_EQ(LeArquivo(pasta.filePath(QStringLiteral("ArqFolha01.txt"))), folha);

    Conclui('D');
    const QByteArray acjef = LeArquivo(Acjef());
    const int auditoria = Auditoria();
    gConexao.exec("Delete from dnvEventosApontamento");
    {
        ContextoConsole ctx;
        EXPECT_EQ(Executa('D', ctx), ResultadoConsole::Recusada);
    }
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_EQ(mensagens.textos[0],
              QStringLiteral("O arquivo não foi gerado: Empregado 1, dia 04/03/2024: 2,30 das 2,30 horas extras do dia "
                             "não cabem em nenhuma faixa: informe a tabela de \"Eventos Apontamento\" do empregado, com "
                             "as faixas de horas extras e seus eventos."));
    EXPECT_EQ(LeArquivo(Acjef()), acjef);
    EXPECT_EQ(Auditoria(), auditoria);
}

// Generated months (fixed seed) for ANA (monthly, sixth limit, nights from Fridays and
// Saturdays) and BRUNO (daily): every ACJEF day record's hours and bands add up to the day's
// worked time, and the file's bands to the month's overtime.
TEST_F(DbMesConferido, GeneratedAcjefDaysHoldTheirWorkedTime) {
    std::mt19937 gerador(20240331);
    const auto sorteia = [&](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(gerador); };
    const auto hmm = [](int m) { return std::to_string(m / 60) + "." + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60); };
    const auto minutos = [](const QByteArray& hhmm) { return hhmm.left(2).toInt() * 60 + hhmm.mid(2, 2).toInt(); };
    // BRUNO's table gets Saturday and Sunday bands too, or his weekend overtime would be refused.
    gConexao.exec("Update dnvEventosApontamento Set HESabLim1 = 10, EvHESab1 = 201, HEDomLim1 = 10, EvHEDom1 = 301 "
                  "Where Codigo = 5");
    for (int rodada = 0; rodada < 4; ++rodada) {
        SCOPED_TRACE(rodada);
        gConexao.exec("Delete from dnvApontamentos");
        std::map<std::pair<int, int>, int> trabalhadas;  // (employee, day) -> minutes
        std::int64_t extrasDoMes = 0;
        std::vector<std::string> textos;
        textos.reserve(400);
        const auto texto = [&](const std::string& t) { return textos.emplace_back(t).c_str(); };
        for (int empregado : {1, 2})
            for (int dia = 1; dia <= 31; ++dia) {
                if (sorteia(0, 9) < 3)
                    continue;
                const int semana = QDate(2024, 3, dia).dayOfWeek();
                const int extras = sorteia(0, 3) == 0 ? 0 : sorteia(1, 240);
                const bool noite = (semana == 5 || semana == 6) && sorteia(0, 1) == 0;
                const int extrasNoturnas = noite ? sorteia(0, extras) : 0;
                const int noturnas = noite ? extrasNoturnas + sorteia(0, 300) : 0;
                const int diurnas = extras - extrasNoturnas + sorteia(0, 480);
                InsereDiaConferido(gConexao, {empregado, dia, noite ? "22.00" : "08.00",
                                     noite ? texto("0" + std::to_string(sorteia(0, 7)) + ".30") : "18.00",
                                     texto(hmm(diurnas)), texto(hmm(noturnas)), texto(hmm(extras)), "0",
                                     texto(hmm(extrasNoturnas))});
                trabalhadas[{empregado, dia}] = diurnas + noturnas;
                extrasDoMes += extras;
            }
        Conclui('D');
        QList<QByteArray> linhas = LeArquivo(Acjef()).split('\n');
        std::int64_t nasFaixas = 0;
        int conferidos = 0;
        for (const QByteArray& l : linhas) {
            if (l.size() < 91 || l.at(9) != '3')
                continue;
            const int empregado = l.mid(10, 12) == "011111111116" ? 1 : 2;
            const int dia = l.mid(22, 2).toInt();
            int soma = minutos(l.mid(38, 4)) + minutos(l.mid(42, 4));
            for (int k = 0; k < 4; ++k) {
                soma += minutos(l.mid(46 + 9 * k, 4));
                nasFaixas += minutos(l.mid(46 + 9 * k, 4));
            }
            EXPECT_EQ(soma, (trabalhadas[{empregado, dia}])) << l.constData();
            ++conferidos;
        }
        EXPECT_EQ(conferidos, int(trabalhadas.size()));
        EXPECT_EQ(nasFaixas, extrasDoMes);
    }
}
