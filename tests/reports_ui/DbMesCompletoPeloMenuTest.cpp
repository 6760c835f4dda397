// One month of a small company through the console's menu entries, with the program's own
// bodies: what leaves the system equals a table worked out by hand from the stored day rows.
//
// The company (table 1) has structure levels 2,2,3; node 0102 has its own table 2 and the
// employees ANA and BRUNO sit one level below it, on 0102005, so the walk must find 0102's
// table. CARLA sits on 0101 (no table: the company's), DAVI is exempt.
//
//   Table 1: weekday bands 2,00 ev 101 / 10,00 ev 102, Saturday 2,00 ev 103 / 10,00 ev 104;
//            absences (days) 12, absences (hours) 13, lateness 16.
//   Table 2: weekday bands 2,00 ev 201 / 10,00 ev 202, Saturday 2,00 ev 203 / 10,00 ev 204;
//            absences (days) 22, absences (hours) 23, lateness 26.
//
// Day rows of January 2024 (Mon 1 is a holiday):
//   emp  day           kind         stored figures
//   10   01 Seg        holiday      none
//   10   02 Ter        weekday      HorasExtras 1,00  Atrasos ,15   (overtime and lateness)
//   10   03 Qua        weekday      Faltas 1 (a day)
//   10   06 Sab        Saturday     HorasExtras 2,30
//   10   10 Qua        weekday      HorasExtras ,30
//   10   11 Qui        day off      none (Folga)
//   20   02 Ter        weekday      FaltasEmHoras 1,00
//   20   04 Qui        weekday      HorasExtras ,45
//   20   05 Sex        weekday      Atrasos ,20
//   30   08 Seg        weekday      Faltas 1
//   30   09 Ter        weekday      HorasExtras ,30
//   30   17 Qua        after her dismissal on the 15th: HorasExtras 1,00 (not hers to pay)
//   40   02 Ter        exempt       HorasExtras 1,00 (never selected)
//
// By hand (minutes, then h.mm; daily criterion, each day's overtime on its day type's bands):
//   10 ANA   (monthly, table 2): absences 1 day -> 22: 1,00; lateness 15 -> 26: ,15;
//            weekday overtime 60 + 30 = 90 in band 1 -> 201: 1,30;
//            Saturday 150 = 120 in band 1 -> 203: 2,00, and 30 in band 2 -> 204: ,30.
//   20 BRUNO (hourly, table 2): absences 60 min -> 23: 1,00; lateness 20 -> 26: ,20;
//            overtime 45 -> 201: ,45.
//   30 CARLA (monthly, table 1, dismissed 15/01): absences 1 day -> 12: 1,00;
//            overtime 30 (the 17th is after her dismissal) -> 101: ,30.
//   40 DAVI  (exempt): nothing; the whole company's run removes his row of the month before.
// Every day with overtime, lateness or an hour's absence has a first punch: days worked (mode "7",
// event 90) ANA 3 (2, 6, 10), BRUNO 3 (2, 4, 5), CARLA 1 (9; the 17th is after her dismissal).
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/MovimentoTeste.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/listagens/CorposListagem.h"
#include "ConsoleJanelaTeste.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace consoleteste;

namespace {

void CriaMes(db::Connection& c) {
    c.exec("Update dnvEmpresas Set EOTam3 = 3, EventoApontamento = 1 Where Codigo = 1");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values (1, '0102005', 'BALCAO')");
    c.exec("Update dnvEstruturaOrganizacional Set EventoApontamento = 2 Where CodigoEstrutura = '0102'");
    for (const char* t : {"1, 'EMPRESA', 12, 13, 16, 101, 102, 103, 104", "2, 'ATACADO', 22, 23, 26, 201, 202, 203, 204"})
        c.exec(QStringLiteral("Insert into dnvEventosApontamento (Codigo, Descricao, EvFaltasDiasDesc, "
                              "EvFaltasHorasDesc, EvAtrasosDesc, EvHESem1, EvHESem2, EvHESab1, EvHESab2, CriterioHE, "
                              "HESemLim1, HESemLim2, HESabLim1, HESabLim2) values (%1, 'D', 2, 10, 2, 10)")
                   .arg(QLatin1String(t)));
    c.exec("Delete from dnvEmpregados");
    struct E {
        int codigo;
        const char* nome;
        const char* estrutura;
        const char* pagamento;
        const char* rescisao;
        const char* dispensa;
        int registro;
    };
    const E empregados[] = {{10, "ANA", "0102005", "1", "", "N", 110},
                            {20, "BRUNO", "0102005", "5", "", "N", 120},
                            {30, "CARLA", "0101", "1", "20240115", "N", 130},
                            {40, "DAVI", "0101", "1", "", "S", 140}};
    for (const E& e : empregados)
        c.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, EstruturaOrganizacional, "
               "RemuneracaoFormaPagamento, BaseMensalHoras, RescisaoDataSaida, DispensaPonto, NumeroRegistro, "
               "DataAdmissao) values (1, ?, ?, 'FUNCAO', ?, ?, 220, ?, ?, ?, '20200101')",
               {e.codigo, QString::fromLatin1(e.nome), QString::fromLatin1(e.estrutura),
                QString::fromLatin1(e.pagamento), QString::fromLatin1(e.rescisao), QString::fromLatin1(e.dispensa),
                e.registro});
    struct D {
        int empregado, dia;
        const char *semana, *feriado, *folga, *colunas, *valores;
    };
    const D dias[] = {
        {10, 1, "Seg", "S", "N", "", ""},
        {10, 2, "Ter", "N", "N", ", Apont01, HorasExtras, Atrasos", ", '08.15', 1.00, 0.15"},
        {10, 3, "Qua", "N", "N", ", Faltas", ", 1"},
        {10, 6, "Sab", "N", "N", ", Apont01, HorasExtras", ", '08.00', 2.30"},
        {10, 10, "Qua", "N", "N", ", Apont01, HorasExtras", ", '08.00', 0.30"},
        {10, 11, "Qui", "N", "S", "", ""},
        {20, 2, "Ter", "N", "N", ", Apont01, FaltasEmHoras", ", '08.00', 1.00"},
        {20, 4, "Qui", "N", "N", ", Apont01, HorasExtras", ", '08.00', 0.45"},
        {20, 5, "Sex", "N", "N", ", Apont01, Atrasos", ", '08.20', 0.20"},
        {30, 8, "Seg", "N", "N", ", Faltas", ", 1"},
        {30, 9, "Ter", "N", "N", ", Apont01, HorasExtras", ", '08.00', 0.30"},
        {30, 17, "Qua", "N", "N", ", Apont01, HorasExtras", ", '08.00', 1.00"},
        {40, 2, "Ter", "N", "N", ", Apont01, HorasExtras", ", '08.00', 1.00"},
    };
    for (const D& d : dias)
        c.exec(QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                              "DiaSemana, Feriado, Folga, Ferias%1) values (1, %2, '202401%3', '%4', '%5', '%6', 'N'%7)")
                   .arg(QLatin1String(d.colunas))
                   .arg(d.empregado)
                   .arg(d.dia, 2, 10, QLatin1Char('0'))
                   .arg(QLatin1String(d.semana), QLatin1String(d.feriado), QLatin1String(d.folga),
                        QLatin1String(d.valores)));
    // The month before's movement of the exempt employee.
    c.exec("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, Valor, "
           "Alterado) values (1, 40, 101, 2.00, 0, 'N')");
}

class DbMesCompletoPeloMenu : public ConsoleJanela {
protected:
    void SetUp() override {
        ConsoleJanela::SetUp();
        gEmpresa = 1;
        gTipoHora = QStringLiteral("HM");
        folha::InstalaMovimentoMensal();
        cartao::InstalaCorposCartao();
        listagens::InstalaCorposListagem();
        gPastaTrabalho = pasta.path();
        CriaMes(gConexao);
    }
    void TearDown() override {
        ConsoleJanela::TearDown();
        gEmpresa = 0;
        gTipoHora.clear();
        gPastaTrabalho.clear();
    }
    // The preview's lines of the last run, each with its runs of blanks made one.
    QStringList Previa() {
        FrmCartaoPonto* j = Console();
        if (!j || !j->Contexto().saida || !j->Contexto().saida->previa())
            return {};
        QStringList l;
        for (const QString& linha : j->Contexto().saida->previa()->texto().split(QStringLiteral("\r\n")))
            l << linha.simplified();
        return l;
    }
    QTemporaryDir pasta;
    testdb::RelogioFixo relogio;
};

} // namespace

// Mode "3" in every layout: the stored rows are the hand table's, keyed by the layout's key
// (the register number under the Contimatic layouts); the Dominio layout posts absences as zero.
TEST_F(DbMesCompletoPeloMenu, MonthlyMovementOfEveryLayoutEqualsTheDayRows) {
    const QStringList porCodigo{"10/22/100/0/N", "10/26/15/0/N",  "10/201/130/0/N", "10/203/200/0/N",
                                "10/204/30/0/N", "20/23/100/0/N", "20/26/20/0/N",   "20/201/45/0/N",
                                "30/12/100/0/N", "30/101/30/0/N"};
    const QStringList porRegistro{"110/22/100/0/N", "110/26/15/0/N",  "110/201/130/0/N", "110/203/200/0/N",
                                  "110/204/30/0/N", "120/23/100/0/N", "120/26/20/0/N",   "120/201/45/0/N",
                                  "130/12/100/0/N", "130/101/30/0/N"};
    const QStringList dominio{"10/22/0/0/N",    "10/26/15/0/N",  "10/201/130/0/N", "10/203/200/0/N",
                              "10/204/30/0/N",  "20/23/0/0/N",   "20/26/20/0/N",   "20/201/45/0/N",
                              "30/12/0/0/N",    "30/101/30/0/N"};
    struct Caso {
        const char* layout;
        const QStringList& linhas;
    };
    const Caso casos[] = {{"1) SoftBras", porCodigo},
                          {"2) Contimatic", porRegistro},
                          {"3) Cuca Fresca", porCodigo},
                          {"4) Contimatic 2", porRegistro},
                          {"5) Dominio", dominio}};
    for (const Caso& c : casos) {
        Executa("MnuGerarMovimentoMensal",
                [&](FrmCartaoPonto& j) { j.lstLayOutFolha->setEditText(QString::fromLatin1(c.layout)); });
        EXPECT_EQ(MovimentoGravado(gConexao), c.linhas) << c.layout;
    }
    // The Dominio file of the last run: the lateness of ANA and BRUNO (table 2's event 26) as
    // their "12" records of minutes, each absence day of the monthly paid as its "11" record.
    QFile f(pasta.filePath(QStringLiteral("ArqFolha01.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    for (const char* r : {"1200015", "1200020", "11202401031", "11202401081"})
        EXPECT_TRUE(linhas.contains(QLatin1String(r))) << r << " in " << linhas.join('\n').toStdString();
    // Mode "7" twice over the month, under either hour kind: its event's rows replaced, the
    // other events' rows kept.
    QStringList comDias = porCodigo;
    comDias << QStringLiteral("10/90/300/0/N") << QStringLiteral("20/90/300/0/N") << QStringLiteral("30/90/100/0/N");
    comDias.sort();
    for (const char* tipo : {"HM", "HC"}) {
        gTipoHora = QString::fromLatin1(tipo);
        Executa("MnuGerarMovimentoMensal",
                [](FrmCartaoPonto& j) { j.lstLayOutFolha->setEditText(QStringLiteral("1) SoftBras")); });
        for (int vez = 1; vez <= 2; ++vez) {
            Executa("MnuGerarDiasTrabalhados", [](FrmCartaoPonto& j) {
                j.dtpDiaPresencaInicial->setDate(QDate(2024, 1, 1));
                j.dtpDiaPresencaFinal->setDate(QDate(2024, 1, 31));
                j.lstEventoPresenca->setEditText(QStringLiteral("  90-DIAS TRABALHADOS"));
            });
            QStringList gravado = MovimentoGravado(gConexao);
            gravado.sort();
            EXPECT_EQ(gravado, comDias) << tipo << " run " << vez;
        }
    }
}

// The totals-only card of the month: each employee's events and the general totals.
//   Lateness 15 + 20 = 35 -> ,35; absences in days ANA 1 + CARLA 1 -> 2,00; in hours BRUNO 1,00;
//   ev 201 ANA 1,30 + BRUNO ,45 -> 2,15; ev 203 2,00; ev 204 ,30; ev 101 CARLA ,30.
TEST_F(DbMesCompletoPeloMenu, CardSummaryEqualsTheDayRows) {
    Executa("mnuCartaoPonto", [](FrmCartaoPonto& j) {
        j.txtCompetencia->setText(QStringLiteral("01/2024"));
        j.optRelResumos->setChecked(true);
    });
    const QStringList l = Previa();
    const auto linha = [&](const QString& inicio) {
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l[i].startsWith(inicio))
                return i;
        return qsizetype(-1);
    };
    const qsizetype ana = linha(QStringLiteral("10 ANA")), bruno = linha(QStringLiteral("20 BRUNO")),
                    carla = linha(QStringLiteral("30 CARLA")), total = linha(QStringLiteral("TOTAL >"));
    ASSERT_GE(ana, 0) << l.join('\n').toStdString();
    ASSERT_GE(bruno, 0);
    ASSERT_GE(carla, 0) << "dismissed within the month, she has her card";
    EXPECT_EQ(linha(QStringLiteral("40 DAVI")), -1);
    ASSERT_GE(total, 0);
    const QString anaTexto = l.mid(ana, bruno - ana).join(' ');
    for (const char* f : {"201: 1,30", "203: 2,00", "204: ,30"})
        EXPECT_TRUE(anaTexto.contains(QLatin1String(f))) << f << " in " << anaTexto.toStdString();
    EXPECT_TRUE(l[bruno].contains(QLatin1String("201: ,45"))) << l[bruno].toStdString();
    EXPECT_TRUE(l[carla].contains(QLatin1String("101: ,30"))) << l[carla].toStdString();
    const QString totais = l.mid(total, 5).join(' ');
    for (const char* f : {"Atrasos: ,35", "Faltas (dias): 2,00", "Faltas(horas): 1,00", "HE 201: 2,15", "HE 203: 2,00",
                          "HE 204: ,30", "HE 101: ,30"})
        EXPECT_TRUE(totais.contains(QLatin1String(f))) << f << " in " << totais.toStdString();
}

// The daily listing's report totals: overtime ANA 60 + 150 + 30, BRUNO 45, CARLA 30 (not the
// 17th, after her dismissal) = 315 min -> 5,15; lateness 15 + 20 -> ,35; DAVI is not listed.
TEST_F(DbMesCompletoPeloMenu, ListingTotalsEqualTheDayRows) {
    Executa("MnuListagemApontamentos", [](FrmCartaoPonto&) {});
    ASSERT_NE(Console(), nullptr);
    QStringList l;
    for (const QString& linha : Console()->rtbPreview->toPlainText().split(QLatin1Char('\n')))
        l << linha.simplified();
    const QString texto = l.join('\n');
    EXPECT_FALSE(texto.contains(QLatin1String(" DAVI "))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QLatin1String("17/01/2024"))) << texto.toStdString();
    qsizetype total = -1;
    for (qsizetype i = 0; i < l.size(); ++i)
        if (l[i].startsWith(QLatin1String("TOTAL RELATORIO")))
            total = i;
    ASSERT_GE(total, 0) << texto.toStdString();
    EXPECT_TRUE(l[total].contains(QLatin1String("H.Extras: 5,15"))) << l[total].toStdString();
    EXPECT_TRUE(l[total].contains(QLatin1String("Atrasos: ,35"))) << l[total].toStdString();
}
