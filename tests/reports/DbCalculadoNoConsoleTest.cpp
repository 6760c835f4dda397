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
#include "reports/listagens/CorposListagem.h"
#include <QFile>
#include <algorithm>
#include <functional>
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
        listagens::InstalaCorposListagem();
    }
    void TearDown() override {
        LimpaCorposConsole();
        gEmpresa = 0;
        ExecucaoBase::TearDown();
    }

    ContextoConsole Console(char modo, const std::function<void(OpcoesRunConsole&)>& ajusta = {}) {
        ContextoConsole c;
        c.modo = console::ModoConsole::porCodigo(QLatin1Char(modo));
        c.execucao = &mensagens;
        c.opcoes = consoleteste::Opcoes();
        c.opcoes.dtpDataInicial = c.opcoes.dtpDiaPresencaInicial = kSeg;
        c.opcoes.dtpDataFinal = c.opcoes.dtpDiaPresencaFinal = kSex;
        c.opcoes.txtCompetencia = QStringLiteral("03/2024");
        c.opcoes.lstEventoPresenca = QStringLiteral("15");
        c.opcoes.lstLayOutFolha = QStringLiteral("1) SoftBras");
        if (ajusta)
            ajusta(c.opcoes);
        c.ambiente.pastaTrabalho = pasta.path();
        gOpcao = QString::fromLatin1(c.modo->opcaoAuditoria);
        console::AtivacaoConsole(gConexao, c, p);
        EXPECT_EQ(console::ExecutaConsole(gConexao, c, p), console::ResultadoConsole::Concluida)
            << mensagens.textos.join(u' ').toStdString();
        return c;
    }

    // A day row as the import leaves it: the weekday, no marks, the schedule (08-12/13-17
    // unless given), the punches and the same as imported.
    void dia(int empregado, const QDate& d, const char* apont, const char* horario = "08:00 12:00 13:00 17:00") {
        static const char* const nomes[] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
        const QStringList h = QString::fromLatin1(horario).split(u' ');
        const QStringList a = QString::fromLatin1(apont).split(u' ');
        gConexao.exec(QStringLiteral("INSERT INTO dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                                     "DiaSemana, Feriado, Folga, Ferias, Justificativa, Observacoes, Horario1, "
                                     "Horario2, Horario3, Horario4, Apont01, Apont02, Apont03, Apont04, ApontOrig01, "
                                     "ApontOrig02, ApontOrig03, ApontOrig04) VALUES (1, ?, ?, ?, 'N', 'N', 'N', 0, "
                                     "' ', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {empregado, d.toString(QStringLiteral("yyyyMMdd")), QString::fromLatin1(nomes[d.dayOfWeek() - 1]),
                       h[0], h[1], h[2], h[3], a[0], a[1], a[2], a[3], a[0], a[1], a[2], a[3]});
    }
    // The week recalculated (mode "2") by the installed calculation.
    void recalcula() {
        ctx.opcoes.modo = QStringLiteral("2");
        ctx.opcoes.dataInicial = kSeg;
        ctx.opcoes.dataFinal = kSex;
        ctx.opcoes.importaSemHorario = false;
        ASSERT_EQ(confirma().fim, importacao::ResultadoExecucao::Fim::Concluido) << ui.mensagens.join(u'|').toStdString();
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
    dia(202, kSeg, "00.00 04.00 05.00 08.00", "00:00 04:00 05:00 08:00");
    dia(203, kSeg.addDays(1), "04.00 12.00 13.00 17.00");
    ASSERT_NO_FATAL_FAILURE(recalcula());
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

// The automatic bank on weekdays (minimum 0.20, maximum 1.00, and all lateness) under rule 1,
// and table 8, whose weekday bands post by segment: band 1 of 1 h on exit event 361, band 2
// of 10 h on 362. ANA (204) has rule 1; BETO (205) rule 2, without the bank. The week
// recalculated, then posted (mode "3") and listed on entry lateness ("Ent." alone):
//   ANA  Mon 4  out 17.40: exit overtime 0.40, all banked           posts nothing
//        Tue 5  out 18.30: exit overtime 1.30, 1.00 banked          posts 0.30 on 361
//        Wed 6  out 17.15: 0.15, not above the minimum, kept        posts 0.15 on 361
//        Thu 7  in 08.10: entry lateness 0.10, banked               not listed
//   BETO Tue 5  in 08.40, Wed 6 in 08.25: entry lateness 0.40 and 0.25, listed
// By hand: the month posts ANA's 361 0.45 (the banked 1.40 paid nowhere); the listing's lines
// are BETO's 0.40 and 0.25, its total 1,05.
TEST_F(DbCalculadoNoConsole, BankedMinutesAreNeitherPostedNorListedBySegment) {
    ComCalculo instalado(&calculo);
    QStringList banco;
    for (const char* d : {"Seg", "Ter", "Qua", "Qui", "Sex"})
        banco << QStringLiteral("BHAutomaticoHE%1 = 'S', BHMinimoHE%1 = '00:20', BHMaximoHE%1 = '01:00'")
                     .arg(QLatin1String(d));
    gConexao.exec(QStringLiteral("UPDATE dnvRegrasApontamento SET BHAutomaticoAtraso = 'S', %1 WHERE CodigoRegra = 1")
                      .arg(banco.join(QStringLiteral(", "))));
    gConexao.exec(QStringLiteral("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao) VALUES (2, 'Sem banco')"));
    gConexao.exec(QStringLiteral("INSERT INTO dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, "
                                 "EvHESaiSem1, HESemLim2, EvHESaiSem2) VALUES (8, 'T8', 'D', 1, 361, 10, 362)"));
    empregado({204, "ANA"});
    empregado({205, "BETO"});
    gConexao.exec(QStringLiteral("UPDATE dnvEmpregados SET RemuneracaoFormaPagamento = '1', EventoApontamento = 8, "
                                 "RegraApontamento = CASE CodigoEmpregado WHEN 205 THEN 2 ELSE 1 END"));
    dia(204, kSeg, "08.00 12.00 13.00 17.40");
    dia(204, kSeg.addDays(1), "08.00 12.00 13.00 18.30");
    dia(204, kSeg.addDays(2), "08.00 12.00 13.00 17.15");
    dia(204, kSeg.addDays(3), "08.10 12.00 13.00 17.00");
    dia(205, kSeg.addDays(1), "08.40 12.00 13.00 17.00");
    dia(205, kSeg.addDays(2), "08.25 12.00 13.00 17.00");
    ASSERT_NO_FATAL_FAILURE(recalcula());

    Console('3');
    EXPECT_EQ(consoleteste::MovimentoGravado(gConexao), QStringList{"204/361/45/0/N"});
    EXPECT_EQ(consoleteste::ParesGravados(gConexao, true),
              (QStringList{"204/04", "204/05 30:361", "204/06 15:361", "204/07", "205/05", "205/06"}));

    Separador virgula;
    const ContextoConsole ctxListagem = Console('2', [](OpcoesRunConsole& o) {
        o.chkFaltas = o.chkDSR = o.chkHorarioNormal = o.chkAdicionalNoturno = false;
        o.chkHorasExtrasEnt = o.chkHorasExtrasInt = o.chkHorasExtrasSai = false;
        o.chkAtrasosInt = o.chkAtrasosSai = false;
        o.chkColBH = false;  // the day lines, not the employee's totals alone
    });
    ASSERT_TRUE(ctxListagem.saida && ctxListagem.saida->previa());
    const QStringList linhas = ctxListagem.saida->previa()->texto().split(u'\n');
    qsizetype coluna = -1;
    QStringList dias;
    for (const QString& l : linhas) {
        if (coluna < 0 && l.startsWith(QLatin1String("Data ")))
            coluna = l.indexOf(QLatin1String("Atras")) - 2;
        if (coluna >= 0 && l.size() > 10 && l.at(2) == u'/' && l.at(5) == u'/')
            dias << l.left(5) + u' ' + l.mid(11, 6).trimmed() + u' ' + l.mid(coluna, 7).trimmed();
    }
    EXPECT_EQ(dias, (QStringList{"05/03 205 ,40", "06/03 205 ,25"})) << linhas.join(u'\n').toStdString();
    const auto total = std::find_if(linhas.begin(), linhas.end(),
                                    [](const QString& l) { return l.startsWith(QLatin1String("TOTAL RELATORIO")); });
    ASSERT_NE(total, linhas.end());
    EXPECT_TRUE(total->contains(QLatin1String("Atrasos:       1,05"))) << total->toStdString();
}

} // namespace
} // namespace execucaoteste
