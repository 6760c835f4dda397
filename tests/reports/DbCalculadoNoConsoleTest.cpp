// Days imported from the clock file or recalculated on the database by the calculation itself,
// then through the console's runs and the legal files: the figures the outputs carry are the
// calculation's, worked out by hand beside each test.
#include "calculation/CalculoApontamento.h"
#include "import/ExecucaoTeste.h"
#include "ConsoleTeste.h"
#include "MovimentoTeste.h"
#include "platform/db/Recordset.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/legais/ArquivosFiscais.h"
#include <QFile>
#include <algorithm>
#include "ApoioTestes.h"

// In the import support's namespace rather than under a using-directive, which would reach
// the files compiled after this one in its batch.
namespace execucaoteste {
namespace {

// The week of the tests: Monday 4 to Friday 8 March 2024.
const QDate kSeg(2024, 3, 4), kSex(2024, 3, 8);

class DbCalculadoNoConsole : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        gConexao.exec(QStringLiteral("UPDATE dnvEmpresas SET RazaoSocial = 'EMPRESA TESTE', TipoInscricao = '1', "
                                     "NumInscricao = '012.345.678/0001-95', RegraApontamento = 1 WHERE Codigo = 1"));
        gConexao.exec(QStringLiteral("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao) VALUES (1, 'Regra')"));
        ctx.mRegraEmpresa = 1;
        p = consoleteste::Parametros(gConexao);
        gRotina = QStringLiteral("08");
        LimpaCorposConsole();
        cartao::InstalaCorposCartao();
        folha::InstalaMovimentoMensal();
    }
    void TearDown() override {
        LimpaCorposConsole();
        ExecucaoBase::TearDown();
    }

    ContextoConsole Console(char modo) {
        ContextoConsole c;
        c.modo = console::ModoConsole::porCodigo(QLatin1Char(modo));
        c.execucao = &mensagens;
        c.opcoes = consoleteste::Opcoes();
        c.opcoes.dtpDataInicial = c.opcoes.dtpDiaPresencaInicial = kSeg;
        c.opcoes.dtpDataFinal = c.opcoes.dtpDiaPresencaFinal = kSex;
        c.opcoes.txtCompetencia = QStringLiteral("03/2024");
        c.opcoes.lstEventoPresenca = QStringLiteral("15");
        c.ambiente.pastaTrabalho = pasta.path();
        gOpcao = QString::fromLatin1(c.modo->opcaoAuditoria);
        console::AtivacaoConsole(gConexao, c, p);
        EXPECT_EQ(console::ExecutaConsole(gConexao, c, p), console::ResultadoConsole::Concluida)
            << mensagens.textos.join(u' ').toStdString();
        return c;
    }

    // The legal file of the week, its lines without their line ends.
    QList<QByteArray> Fiscal(legais::ArquivoFiscal tipo) {
        ContextoConsole fiscal;
        fiscal.execucao = &ui;
        legais::ParametrosFiscais pf;
        pf.empresa = 1;
        pf.pastaTrabalho = pasta.path();
        pf.inicio = kSeg;
        pf.fim = kSex;
        EXPECT_TRUE(legais::GeraArquivoFiscal(tipo, gConexao, fiscal, pf)) << ui.mensagens.join(u'|').toStdString();
        QFile f(legais::NomeArquivoFiscal(tipo, pasta.path(), 1, kSeg));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> linhas;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty())
                linhas << l.chopped(1);
        return linhas;
    }

    calculo::CalculoApontamento calculo;
    console::ParametrosConsole p;
    consoleteste::MensagensGravadas mensagens;
};

// DEMITIDA (201), monthly pay, schedule Mon-Fri 08:00 12:00 13:00 17:00, dismissed on
// Wednesday 6 March 2024; the clock file holds her punches of the week:
//   Mon  4  08.00 12.00 13.00 18.00   worked 9.00, 1.00 of it overtime
//   Tue  5  08.00 12.00 13.00 17.00   worked 8.00
//   Wed  6  08.00 12.00 13.00 17.00   worked 8.00 (the dismissal day)
// By hand: day rows for the 4th, 5th and 6th, every staged punch taken; the card over 4-8
// March lists the three days, Horas Trabalhadas 25,00 and Horas Extras 1,00; mode "7" posts 3
// days; the AFDT carries 12 punch records, 4 of them dated 06032024.
TEST_F(DbCalculadoNoConsole, TheDismissalDayCountsInTheCardTheDaysWorkedAndTheAfdt) {
    ComCalculo instalado(&calculo);
    empregado({201, "DEMITIDA", "20200101", "20240306"});
    gConexao.exec(QStringLiteral("UPDATE dnvEmpregados SET PISNumero = '12345678900', "
                                 "RemuneracaoFormaPagamento = '1', Funcao = 'OPERADORA' WHERE CodigoEmpregado = 201"));
    QByteArray ponto;
    for (const auto& [d, saida] : {std::pair{kSeg, "18.00"}, std::pair{kSeg.addDays(1), "17.00"},
                                   std::pair{kSeg.addDays(2), "17.00"}})
        for (const char* h : {"08.00", "12.00", "13.00", saida}) ponto += linha(201, d, h);
    arquivo(ponto);
    ctx.opcoes.dataInicial = kSeg;
    ctx.opcoes.dataFinal = kSex;
    ASSERT_EQ(confirma().fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
    db::Recordset rs(gConexao);
    rs.open(QStringLiteral("SELECT DataApontamento, HorasTrabalhadas FROM dnvApontamentos WHERE CodigoEmpregado = 201 "
                           "ORDER BY DataApontamento"));
    QStringList dias;
    for (; !rs.eof(); rs.moveNext())
        dias << rs.text(QStringLiteral("DataApontamento")).trimmed() + u' ' +
                    QString::number(rs.cents(QStringLiteral("HorasTrabalhadas")));
    EXPECT_EQ(dias, (QStringList{"20240304 900", "20240305 800", "20240306 800"}));
    // Every staged punch taken by a day (its gap set to 0), the dismissal day's too.
    EXPECT_EQ(conta(QStringLiteral("dnvAuxiliarApontamentos WHERE Salto <> 0")), 0);

    {
        Separador virgula;
        const ContextoConsole cartao = Console('1');
        ASSERT_TRUE(cartao.saida && cartao.saida->previa());
        const QString texto = cartao.saida->previa()->texto();
        QStringList datas;
        for (const QString& l : texto.split(u'\n'))
            if (l.size() > 11 && l.at(3) == u'/' && l.at(6) == u'/')
                datas << l.mid(1, 10);
        EXPECT_EQ(datas, (QStringList{"04/03/2024", "05/03/2024", "06/03/2024"})) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QLatin1String("|Horas Trabalhadas:  25,00 |"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QLatin1String("|Horas Extras     :   1,00 |")));
    }

    Console('7');
    EXPECT_EQ(consoleteste::MovimentoGravado(gConexao), QStringList{"201/15/300/0/N"});

    const QList<QByteArray> linhas = Fiscal(legais::ArquivoFiscal::AFDT);
    QStringList marcacoes;  // type "2": the punch's date and time
    for (const QByteArray& l : linhas)
        if (l.size() > 22 && l.at(9) == '2')
            marcacoes << QString::fromLatin1(l.mid(10, 12));
    EXPECT_EQ(marcacoes.size(), 12) << marcacoes.join(u' ').toStdString();
    EXPECT_EQ(marcacoes.filter(QStringLiteral("06032024")),
              (QStringList{"060320240800", "060320241200", "060320241300", "060320241700"}));
}

// Early-morning night work recalculated on the database and filed in the ACJEF, night window
// 22:00-05:00 (the day record's hours in 39-42, the night's in 43-46, the four bands' hours
// in 47-50, 56-59, 65-68 and 74-77):
//   NOITE (202), shift 00:00 04:00 05:00 08:00, Mon 4 punched so: worked 7.00 = day 3.00 +
//       night 4.00, no overtime: hours 0300, night 0400, no band.
//   CEDO (203), schedule 08-12/13-17, Tue 5 in at 04:00: worked 12.00 = day 11.00 + night
//       1.00 (04-05), entry overtime 4.00 of it 1.00 at night, on table 1's weekday band of
//       10 h (event 50, 50 %): the record's normal hours 8.00 (12.00 less the overtime; the
//       night's 1.00 is overtime), night 0000, bands 3.00 by day and 1.00 by night: 8.00 +
//       4.00 = the 12.00 worked.
TEST_F(DbCalculadoNoConsole, EarlyMorningNightWorkInTheAcjefDayRecord) {
    ComCalculo instalado(&calculo);
    gConexao.exec(QStringLiteral("UPDATE dnvRegrasApontamento SET InicioAdNot = '22:00', FimAdNot = '05:00', "
                                 "DescontaIntervaloAdNot = 'S'"));
    horario(2, "00:0004:0005:0008:00");
    empregado({202, "NOITE", "20200101", "", "N", "0101", 2});
    empregado({203, "CEDO"});
    gConexao.exec(QStringLiteral("UPDATE dnvEmpregados SET PISNumero = CASE CodigoEmpregado WHEN 202 THEN "
                                 "'12345678900' ELSE '10000000008' END, RemuneracaoFormaPagamento = '1'"));
    gConexao.exec(QStringLiteral("INSERT INTO dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, "
                                 "EvHESem1) VALUES (1, 'T1', 'D', 10, 50)"));
    gConexao.exec(QStringLiteral("INSERT INTO dnvEventos (Codigo, Descricao, Formula1Percentual) VALUES (50, 'HE', 50)"));
    const auto dia = [](int empregado, const QDate& d, const char* horario, const char* apont) {
        const QStringList h = QString::fromLatin1(horario).split(u' ');
        const QStringList a = QString::fromLatin1(apont).split(u' ');
        gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                                     "DiaSemana, Feriado, Folga, Ferias, Justificativa, Observacoes, Horario1, "
                                     "Horario2, Horario3, Horario4, Apont01, Apont02, Apont03, Apont04, ApontOrig01, "
                                     "ApontOrig02, ApontOrig03, ApontOrig04) VALUES (1, ?, ?, ?, 'N', 'N', 'N', 0, "
                                     "' ', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {empregado, d.toString(QStringLiteral("yyyyMMdd")),
                       d.dayOfWeek() == 1 ? QStringLiteral("Seg") : QStringLiteral("Ter"), h[0], h[1], h[2], h[3],
                       a[0], a[1], a[2], a[3], a[0], a[1], a[2], a[3]});
    };
    dia(202, kSeg, "00:00 04:00 05:00 08:00", "00.00 04.00 05.00 08.00");
    dia(203, kSeg.addDays(1), "08:00 12:00 13:00 17:00", "04.00 12.00 13.00 17.00");
    ctx.opcoes.modo = QStringLiteral("2");
    ctx.opcoes.dataInicial = kSeg;
    ctx.opcoes.dataFinal = kSex;
    ctx.opcoes.importaSemHorario = false;
    ASSERT_EQ(confirma().fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
    Console('1');  // the card places the overtime on its bands

    QStringList registros;  // type "3": PIS, date, hours, night, the bands' hours
    for (const QByteArray& l : Fiscal(legais::ArquivoFiscal::ACJEF)) {
        if (l.size() < 91 || l.at(9) != '3')
            continue;
        const auto campo = [&](int de, int n) { return QString::fromLatin1(l.mid(de - 1, n)); };
        registros << campo(31, 4) + u' ' + campo(39, 4) + u' ' + campo(43, 4) + u' ' + campo(47, 4) + u' ' +
                         campo(56, 4) + u' ' + campo(65, 4) + u' ' + campo(74, 4);
    }
    EXPECT_EQ(registros, (QStringList{"0000 0300 0400 0000 0000 0000 0000", "0400 0800 0000 0300 0100 0000 0000"}));
}

} // namespace
} // namespace execucaoteste
