// An employee's dismissal day imported from the clock file and calculated, then through the
// console's runs: the time card, the days worked (mode "7") and the AFDT count it as the
// worked day it is.
//
// DEMITIDA (201), monthly pay, schedule Mon-Fri 08:00 12:00 13:00 17:00, dismissed on
// Wednesday 6 March 2024; the clock file holds her punches of the week:
//   Mon  4  08.00 12.00 13.00 18.00   worked 9.00, 1.00 of it overtime
//   Tue  5  08.00 12.00 13.00 17.00   worked 8.00
//   Wed  6  08.00 12.00 13.00 17.00   worked 8.00 (the dismissal day)
// By hand: day rows for the 4th, 5th and 6th, every staged punch taken; the card over 4-8 March
// lists the three days, Horas Trabalhadas 25,00 and Horas Extras 1,00; mode "7" posts 3 days;
// the AFDT carries 12 punch records, 4 of them dated 06032024.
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

const QDate kSegRescisao(2024, 3, 4), kSexRescisao(2024, 3, 8);

class DbDiaDaRescisao : public ExecucaoBase {
protected:
    void SetUp() override {
        ExecucaoBase::SetUp();
        gConexao.exec(QStringLiteral("UPDATE dnvEmpresas SET RazaoSocial = 'EMPRESA TESTE', TipoInscricao = '1', "
                                     "NumInscricao = '012.345.678/0001-95', RegraApontamento = 1 WHERE Codigo = 1"));
        gConexao.exec(QStringLiteral("INSERT INTO dnvRegrasApontamento (CodigoRegra, Descricao) VALUES (1, 'Regra')"));
        empregado({201, "DEMITIDA", "20200101", "20240306"});
        gConexao.exec(QStringLiteral("UPDATE dnvEmpregados SET PISNumero = '12345678900', "
                                     "RemuneracaoFormaPagamento = '1', Funcao = 'OPERADORA' WHERE CodigoEmpregado = 201"));
        QByteArray ponto;
        for (const auto& [d, saida] : {std::pair{kSegRescisao, "18.00"}, std::pair{kSegRescisao.addDays(1), "17.00"},
                                       std::pair{kSegRescisao.addDays(2), "17.00"}})
            for (const char* h : {"08.00", "12.00", "13.00", saida}) ponto += linha(201, d, h);
        arquivo(ponto);
        ctx.opcoes.dataInicial = kSegRescisao;
        ctx.opcoes.dataFinal = kSexRescisao;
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
        c.opcoes.dtpDataInicial = c.opcoes.dtpDiaPresencaInicial = kSegRescisao;
        c.opcoes.dtpDataFinal = c.opcoes.dtpDiaPresencaFinal = kSexRescisao;
        c.opcoes.txtCompetencia = QStringLiteral("03/2024");
        c.opcoes.lstEventoPresenca = QStringLiteral("15");
        c.ambiente.pastaTrabalho = pasta.path();
        gOpcao = QString::fromLatin1(c.modo->opcaoAuditoria);
        console::AtivacaoConsole(gConexao, c, p);
        EXPECT_EQ(console::ExecutaConsole(gConexao, c, p), console::ResultadoConsole::Concluida)
            << mensagens.textos.join(u' ').toStdString();
        return c;
    }

    calculo::CalculoApontamento calculo;
    console::ParametrosConsole p;
    consoleteste::MensagensGravadas mensagens;
};

TEST_F(DbDiaDaRescisao, TheDismissalDayCountsInTheCardTheDaysWorkedAndTheAfdt) {
    ComCalculo instalado(&calculo);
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

    ContextoConsole fiscal;
    fiscal.execucao = &ui;
    legais::ParametrosFiscais pf;
    pf.empresa = 1;
    pf.pastaTrabalho = pasta.path();
    pf.inicio = kSegRescisao;
    pf.fim = kSexRescisao;
    ASSERT_TRUE(legais::GeraArquivoAFDT(gConexao, fiscal, pf)) << ui.mensagens.join(u'|').toStdString();
    QFile f(legais::NomeArquivoFiscal(legais::ArquivoFiscal::AFDT, pasta.path(), 1, kSegRescisao));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    QStringList marcacoes;  // type "2": the punch's date and time
    for (const QByteArray& l : linhas)
        if (l.size() > 22 && l.at(9) == '2')
            marcacoes << QString::fromLatin1(l.mid(10, 12));
    EXPECT_EQ(marcacoes.size(), 12) << marcacoes.join(u' ').toStdString();
    EXPECT_EQ(marcacoes.filter(QStringLiteral("06032024")),
              (QStringList{"060320240800", "060320241200", "060320241300", "060320241700"}));
}

} // namespace
} // namespace execucaoteste
