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
//   10   06 Sab        Saturday     HorasExtras 2,30, of it ,40 at night (HorasExtrasNoturna)
//   10   10 Qua        weekday      HorasExtras ,30
//   10   11 Qui        day off      none (Folga)
//   20   01 Seg        holiday      none
//   20   02 Ter        weekday      FaltasEmHoras 1,00
//   20   04 Qui        weekday      HorasExtras ,45
//   20   05 Sex        weekday      Atrasos ,20
//   20   07 Dom        Sunday       none
//   30   08 Seg        weekday      Faltas 1
//   30   09 Ter        night shift  HorasExtras ,30 (by day)
//   30   17 Qua        after her dismissal on the 15th: HorasExtras 1,00 (not hers to pay)
//   40   02 Ter        exempt       HorasExtras 1,00 (never selected)
// Worked hours (HorasTrabalhadas = Diurna + Noturna) and punches, treated / as imported (every
// imported one by clock 1; a blank "as imported" is the treated ones):
//   10/02  8,45 = 8,45 + 0      08.15 12.00 13.00 18.00 / 08.15 12.00 18.00 (13.00 typed in, excuse 5)
//   10/06  8,40 = 8,00 + ,40    13.00 17.00 18.00 22.40
//   10/10  8,30 = 8,30 + 0      08.00 12.00 13.00 17.30 / 08.00 08.01 12.00 13.00 17.30 (08.01 repeated, excuse 99)
//   20/02  7,00 = 7,00 + 0      08.00 12.00 13.00 16.00
//   20/04  8,45 = 8,45 + 0      08.00 12.00 13.00 17.45
//   20/05  7,40 = 7,40 + 0      08.20 12.00 13.00 17.00
//   30/09  8,30 = 2,30 + 6,00   22.00 02.00 03.00 07.30 (the last three on the 10th)
//   30/17  9,00 = 9,00 + 0      08.00 12.00 13.00 18.00
//   40/02  9,00 = 9,00 + 0      08.00 12.00 13.00 18.00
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
//
// The legal files take every day row of the company, the exempt employee's and those after a
// dismissal too (they do not follow the console's selection): see the tables beside their tests.
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/MovimentoTeste.h"
#include "reports/cartao/CorpoCartao.h"
#include "reports/folha/MovimentoMensal.h"
#include "reports/legais/ArquivosFiscais.h"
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
    c.exec("Update dnvEmpresas Set EOTam3 = 3, EventoApontamento = 1, TipoInscricao = '1', "
           "NumInscricao = '012.345.678/0001-95' Where Codigo = 1");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values (1, '0102005', 'BALCAO')");
    c.exec("Update dnvEstruturaOrganizacional Set EventoApontamento = 2 Where CodigoEstrutura = '0102'");
    for (const char* t : {"1, 'EMPRESA', 12, 13, 16, 101, 102, 103, 104", "2, 'ATACADO', 22, 23, 26, 201, 202, 203, 204"})
        c.exec(QStringLiteral("Insert into dnvEventosApontamento (Codigo, Descricao, EvFaltasDiasDesc, "
                              "EvFaltasHorasDesc, EvAtrasosDesc, EvHESem1, EvHESem2, EvHESab1, EvHESab2, CriterioHE, "
                              "HESemLim1, HESemLim2, HESabLim1, HESabLim2) values (%1, 'D', 2, 10, 2, 10)")
                   .arg(QLatin1String(t)));
    // The overtime events' percentages (the ACJEF's); 150 is more than its field holds.
    for (const char* e : {"101, 'HE 50', 50", "103, 'HE 60', 60", "201, 'HE 55', 55", "203, 'HE 75', 75",
                          "204, 'HE 150', 150"})
        c.exec(QStringLiteral("Insert into dnvEventos (Codigo, Descricao, Formula1Percentual) values (%1)")
                   .arg(QLatin1String(e)));
    // Schedule 2 has no Monday: its record takes Tuesday's times.
    c.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg) values (1, 'COMERCIAL', '08:0012:0013:0017:00')");
    c.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg, HorarioTer) values (2, 'NOTURNO', "
           "'                    ', '22:0002:0003:0007:00')");
    c.exec("Insert into dnvRelogiosPonto (CodigoRelogio, Descricao, NumeroSerie) values (1, 'R1', '00004004330000123')");
    c.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (5, 'ESQUECEU DE MARCAR')");
    c.exec("Insert into dnvJustificativas (CodigoJustificativa, Descricao) values (99, 'MARCACAO REPETIDA')");
    c.exec("Delete from dnvEmpregados");
    struct E {
        int codigo;
        const char* nome;
        const char* estrutura;
        const char* pagamento;
        const char* rescisao;
        const char* dispensa;
        int registro;
        const char* pis;
        int horario, horarioApontamento;  // HorarioTrabalho, HorarioApontamento1
    };
    const E empregados[] = {{10, "ANA", "0102005", "1", "", "N", 110, "12345678900", 1, 0},
                            {20, "BRUNO", "0102005", "5", "", "N", 120, "23456789013", 0, 1},
                            {30, "CARLA", "0101", "1", "20240115", "N", 130, "34567890125", 2, 1},
                            {40, "DAVI", "0101", "1", "", "S", 140, "", 0, 0}};
    for (const E& e : empregados)
        c.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, Funcao, EstruturaOrganizacional, "
               "RemuneracaoFormaPagamento, BaseMensalHoras, RescisaoDataSaida, DispensaPonto, NumeroRegistro, "
               "DataAdmissao, PISNumero, HorarioTrabalho, HorarioApontamento1) "
               "values (1, ?, ?, 'FUNCAO', ?, ?, 220, ?, ?, ?, '20200101', ?, ?, ?)",
               {e.codigo, QString::fromLatin1(e.nome), QString::fromLatin1(e.estrutura),
                QString::fromLatin1(e.pagamento), QString::fromLatin1(e.rescisao), QString::fromLatin1(e.dispensa),
                e.registro, QString::fromLatin1(e.pis), e.horario, e.horarioApontamento});
    struct D {
        int empregado, dia;
        const char *semana, *feriado, *folga, *colunas, *valores;
    };
    const D dias[] = {
        {10, 1, "Seg", "S", "N", "", ""},
        {10, 2, "Ter", "N", "N", ", HorasExtras, Atrasos", ", 1.00, 0.15"},
        {10, 3, "Qua", "N", "N", ", Faltas", ", 1"},
        {10, 6, "Sab", "N", "N", ", HorasExtras, HorasExtrasNoturna, HorasTrabalhadasNoturna", ", 2.30, 0.40, 0.40"},
        {10, 10, "Qua", "N", "N", ", HorasExtras", ", 0.30"},
        {10, 11, "Qui", "N", "S", "", ""},
        {20, 1, "Seg", "S", "N", "", ""},
        {20, 2, "Ter", "N", "N", ", FaltasEmHoras", ", 1.00"},
        {20, 4, "Qui", "N", "N", ", HorasExtras", ", 0.45"},
        {20, 5, "Sex", "N", "N", ", Atrasos", ", 0.20"},
        {20, 7, "Dom", "N", "N", "", ""},
        {30, 8, "Seg", "N", "N", ", Faltas", ", 1"},
        {30, 9, "Ter", "N", "N", ", HorasExtras, HorasTrabalhadasNoturna", ", 0.30, 6.00"},
        {30, 17, "Qua", "N", "N", ", HorasExtras", ", 1.00"},
        {40, 2, "Ter", "N", "N", ", HorasExtras", ", 1.00"},
    };
    for (const D& d : dias)
        c.exec(QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
                              "DiaSemana, Feriado, Folga, Ferias%1) values (1, %2, '202401%3', '%4', '%5', '%6', 'N'%7)")
                   .arg(QLatin1String(d.colunas))
                   .arg(d.empregado)
                   .arg(d.dia, 2, 10, QLatin1Char('0'))
                   .arg(QLatin1String(d.semana), QLatin1String(d.feriado), QLatin1String(d.folga),
                        QLatin1String(d.valores)));
    // The worked days: hours worked (by day, and at night as stored above) and the punches.
    struct M {
        int empregado, dia;
        const char *trabalhadas, *diurnas, *tratadas, *importadas;  // importadas empty: the treated ones
        int casaJustificada, justificativa;
    };
    const M marcacoes[] = {
        {10, 2, "8.45", "8.45", "08.15 12.00 13.00 18.00", "08.15 12.00 18.00", 3, 5},
        {10, 6, "8.40", "8.00", "13.00 17.00 18.00 22.40", "", 0, 0},
        {10, 10, "8.30", "8.30", "08.00 12.00 13.00 17.30", "08.00 08.01 12.00 13.00 17.30", 2, 99},
        {20, 2, "7.00", "7.00", "08.00 12.00 13.00 16.00", "", 0, 0},
        {20, 4, "8.45", "8.45", "08.00 12.00 13.00 17.45", "", 0, 0},
        {20, 5, "7.40", "7.40", "08.20 12.00 13.00 17.00", "", 0, 0},
        {30, 9, "8.30", "2.30", "22.00 02.00 03.00 07.30", "", 0, 0},
        {30, 17, "9.00", "9.00", "08.00 12.00 13.00 18.00", "", 0, 0},
        {40, 2, "9.00", "9.00", "08.00 12.00 13.00 18.00", "", 0, 0},
    };
    for (const M& m : marcacoes) {
        const QStringList tratadas = QString::fromLatin1(m.tratadas).split(QLatin1Char(' '));
        const QStringList importadas =
            *m.importadas ? QString::fromLatin1(m.importadas).split(QLatin1Char(' ')) : tratadas;
        QString sets = QStringLiteral("HorasTrabalhadas = %1, HorasTrabalhadasDiurna = %2")
                           .arg(QLatin1String(m.trabalhadas), QLatin1String(m.diurnas));
        for (qsizetype k = 0; k < tratadas.size(); ++k)
            sets += QStringLiteral(", Apont%1 = '%2'").arg(k + 1, 2, 10, QLatin1Char('0')).arg(tratadas[k]);
        for (qsizetype k = 0; k < importadas.size(); ++k)
            sets += QStringLiteral(", ApontOrig%1 = '%2', ApontRel%1 = '1'")
                        .arg(k + 1, 2, 10, QLatin1Char('0'))
                        .arg(importadas[k]);
        if (m.casaJustificada)
            sets += QStringLiteral(", ApontJus%1 = %2").arg(m.casaJustificada, 2, 10, QLatin1Char('0')).arg(m.justificativa);
        c.exec(QStringLiteral("Update dnvApontamentos Set %1 Where CodigoEmpregado = %2 and DataApontamento = '202401%3'")
                   .arg(sets)
                   .arg(m.empregado)
                   .arg(m.dia, 2, 10, QLatin1Char('0')));
    }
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
    // The preview's lines of the last run, each with its runs of blanks made one (or as printed).
    QStringList Previa(bool simplifica = true) {
        FrmCartaoPonto* j = Console();
        if (!j || !j->Contexto().saida || !j->Contexto().saida->previa())
            return {};
        QStringList l;
        for (const QString& linha : j->Contexto().saida->previa()->texto().split(QStringLiteral("\r\n")))
            l << (simplifica ? linha.simplified() : linha);
        return l;
    }
    // The lines of a legal file the last run wrote, after a run that said it wrote it.
    QStringList ArquivoFiscal(const QStringList& mensagens, const char* nome) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        EXPECT_EQ(mensagens, QStringList{"Arquivo: " + QDir::toNativeSeparators(caminho) + " gerado com sucesso !"});
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(l.takeLast(), QString()) << "every line ends in CR LF";
        return l;
    }
    // The legal files' header: the CNPJ's digits, the name, the period, and the run's date and
    // time (the fixed clock's).
    static QString Cabecalho() {
        return QStringLiteral("000000001" "1" "1" "12345678000195" "000000000000") +
               QStringLiteral("EMPRESA TESTE").leftJustified(150) + QStringLiteral("01012024" "31012024" "02012009" "0805");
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
        Executa("MnuGerarMovimentoMensal", [&](FrmCartaoPonto& j) {
            j.lstLayOutFolha->setEditText(QString::fromLatin1(c.layout));
            // The Dominio records name the process and the company: the run asks for both.
            j.txtTipoProcesso->setText(QStringLiteral("01"));
            j.txtCodigoEmpresa->setText(QStringLiteral("1"));
        });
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
//   BRUNO is paid by the hour, 220 a month: a day's base is 220 x 60 / 30 = 440 minutes (7,20).
//   His working days 2, 4 and 5 give H.Trab 3 x 440 = 1320 -> 22,00; the holiday 1 and the
//   Sunday 7 give H.DSR 2 x 440 = 880 -> 14,40. The monthly paid count their admitted days
//   (D.Trab): ANA 6 (1, 2, 3, 6, 10, 11), CARLA 2 (8, 9; the 17th is after her dismissal) -> 8.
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
                          "HE 204: ,30", "HE 101: ,30", "H.Trab.: 22,00 H.DSR: 14,40", "D.Trab.: 8,00"})
        EXPECT_TRUE(totais.contains(QLatin1String(f))) << f << " in " << totais.toStdString();
    // H.Trab, H.DSR and D.Trab of each employee line (columns 71-90), as printed.
    const QStringList crua = Previa(false);
    const auto colunas = [&](const char* inicio) {
        for (const QString& linha : crua)
            if (linha.startsWith(QLatin1String(inicio)))
                return linha.mid(70, 20);
        return QString();
    };
    EXPECT_EQ(colunas("    10 ANA"), QStringLiteral("                6,00"));
    EXPECT_EQ(colunas("    20 BRUNO"), QStringLiteral(" 22,00  14,40       "));
    EXPECT_EQ(colunas("    30 CARLA"), QStringLiteral("                2,00"));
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

// The AFDT of the month: the header, then each day row's treated punches in slot order and
// the imported ones no treated punch took, every employee of the company, in code and date
// order. By hand from the punches above (PIS as 12 digits; clock 1's serial 00004004330000123;
// each record dated the day its punch was made):
//   ANA 02/01: 08.15, 12.00 and 18.00 as imported; 13.00 typed in: no clock, excuse 5's text.
//   ANA 10/01: the four treated as imported, then the repeated 08.01, disregarded, excuse 99's.
//   CARLA 09/01: the night shift's exit, entry and exit after midnight are dated the 10th.
//   DAVI (exempt, no PIS) and CARLA's 17th (after her dismissal) are the company's days too.
// 37 records (2 to 38), the trailer 39.
TEST_F(DbMesCompletoPeloMenu, AfdtRecordsEqualTheDayRows) {
    legais::InstalaArquivosFiscais();
    const QStringList linhas =
        ArquivoFiscal(Executa("MnuGerarArquivoAFDT", [](FrmCartaoPonto&) {}), "AFDT_001_012024.TXT");
    struct R {
        const char *data, *hora, *pis;
        bool relogio;  // the clock's serial, else 17 zeros
        const char* marcacao;  // kind and pair
        char origem;
        const char* motivo;
    };
    const char* ana = "012345678900";
    const char* bruno = "023456789013";
    const char* carla = "034567890125";
    const char* davi = "000000000000";
    const R tabela[] = {
        {"02012024", "0815", ana, true, "E01", 'O', ""},   {"02012024", "1200", ana, true, "S01", 'O', ""},
        {"02012024", "1300", ana, false, "E02", 'I', "ESQUECEU DE MARCAR"},
        {"02012024", "1800", ana, true, "S02", 'O', ""},
        {"06012024", "1300", ana, true, "E01", 'O', ""},   {"06012024", "1700", ana, true, "S01", 'O', ""},
        {"06012024", "1800", ana, true, "E02", 'O', ""},   {"06012024", "2240", ana, true, "S02", 'O', ""},
        {"10012024", "0800", ana, true, "E01", 'O', ""},   {"10012024", "1200", ana, true, "S01", 'O', ""},
        {"10012024", "1300", ana, true, "E02", 'O', ""},   {"10012024", "1730", ana, true, "S02", 'O', ""},
        {"10012024", "0801", ana, true, "D00", 'O', "MARCACAO REPETIDA"},
        {"02012024", "0800", bruno, true, "E01", 'O', ""}, {"02012024", "1200", bruno, true, "S01", 'O', ""},
        {"02012024", "1300", bruno, true, "E02", 'O', ""}, {"02012024", "1600", bruno, true, "S02", 'O', ""},
        {"04012024", "0800", bruno, true, "E01", 'O', ""}, {"04012024", "1200", bruno, true, "S01", 'O', ""},
        {"04012024", "1300", bruno, true, "E02", 'O', ""}, {"04012024", "1745", bruno, true, "S02", 'O', ""},
        {"05012024", "0820", bruno, true, "E01", 'O', ""}, {"05012024", "1200", bruno, true, "S01", 'O', ""},
        {"05012024", "1300", bruno, true, "E02", 'O', ""}, {"05012024", "1700", bruno, true, "S02", 'O', ""},
        {"09012024", "2200", carla, true, "E01", 'O', ""}, {"10012024", "0200", carla, true, "S01", 'O', ""},
        {"10012024", "0300", carla, true, "E02", 'O', ""}, {"10012024", "0730", carla, true, "S02", 'O', ""},
        {"17012024", "0800", carla, true, "E01", 'O', ""}, {"17012024", "1200", carla, true, "S01", 'O', ""},
        {"17012024", "1300", carla, true, "E02", 'O', ""}, {"17012024", "1800", carla, true, "S02", 'O', ""},
        {"02012024", "0800", davi, true, "E01", 'O', ""},  {"02012024", "1200", davi, true, "S01", 'O', ""},
        {"02012024", "1300", davi, true, "E02", 'O', ""},  {"02012024", "1800", davi, true, "S02", 'O', ""},
    };
    QStringList esperadas;
    esperadas << Cabecalho();
    int sequencia = 1;
    for (const R& r : tabela)
        esperadas << QStringLiteral("%1").arg(++sequencia, 9, 10, QLatin1Char('0')) + QLatin1Char('2') +
                         QLatin1String(r.data) + QLatin1String(r.hora) + QLatin1String(r.pis) +
                         (r.relogio ? QStringLiteral("00004004330000123") : QString(17, QLatin1Char('0'))) +
                         QLatin1String(r.marcacao) + QLatin1Char(r.origem) + QString::fromLatin1(r.motivo).leftJustified(100);
    esperadas << QStringLiteral("%1").arg(++sequencia, 9, 10, QLatin1Char('0')) + QLatin1Char('9');
    ASSERT_EQ(linhas.size(), esperadas.size()) << linhas.join('\n').toStdString();
    for (qsizetype i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i].toStdString(), esperadas[i].toStdString()) << "record " << i + 1;
}

// The ACJEF of the month: the header, each schedule, then one record a day row of the
// company (every employee's, as in the AFDT), in code and date order. By hand:
//   schedule 1 Monday 08:00 12:00 13:00 17:00; schedule 2 has no Monday, Tuesday 22:00 02:00
//   03:00 07:00. Schedule code: HorarioTrabalho, else HorarioApontamento1 (BRUNO 0 -> 1).
//   Positions 39-46 are the worked hours that are not overtime, by day and at night; the
//   bands the day's overtime split by the table in force (ANA and BRUNO table 2 of node 0102,
//   CARLA and DAVI the company's table 1), each with its event's percentage (101 50, 201 55,
//   203 75, 204 150 written 9999) and "D", the night's overtime taken from the last bands:
//   ANA 02/01: worked 525 - overtime 60 = 465 -> 0745; band 201: 60 -> 0100 5500 D; lateness 0015.
//   ANA 06/01: day 480 - (150 - 40 at night) = 370 -> 0610, night 40 - 40 -> 0000; Saturday
//              bands 203: 120, 204: 30; the night's 40 takes band 2's 30 ("N") and 10 of band 1
//              into band 3 (203's percentage, "N"): 0150 7500 D, 0030 9999 N, 0010 7500 N.
//              370 + 110 + 30 + 10 = 520, the day's worked minutes.
//   ANA 10/01: 510 - 30 = 480 -> 0800; 201: 30 -> 0030 5500 D.
//   BRUNO 02/01: 420 -> 0700; absence 60 -> 0100.  04/01: 525 - 45 -> 0800; 201: 0045 5500 D.
//   BRUNO 05/01: 460 -> 0740; lateness 0020.
//   CARLA 09/01: day 150 - 30 = 120 -> 0200, night 360 -> 0600; 101: 30 -> 0030 5000 D.
//   CARLA 17/01 and DAVI 02/01: 540 - 60 = 480 -> 0800; 101: 60 -> 0100 5000 D.
//   Holidays, the day off, the Sunday and the absence days: zeros, no first entry.
// 2 schedules and 15 days (records 2 to 18), the trailer 19.
TEST_F(DbMesCompletoPeloMenu, AcjefRecordsEqualTheDayRows) {
    legais::InstalaArquivosFiscais();
    const QStringList linhas =
        ArquivoFiscal(Executa("MnuGerarArquivoACJEF", [](FrmCartaoPonto&) {}), "ACJEF_001_012024.TXT");
    struct R {
        const char *pis, *data, *entrada, *horario, *diurnas, *noturnas;
        const char* bandas;  // four bands: hours, percentage, modality
        const char* faltasAtrasos;
    };
    const char* ana = "012345678900";
    const char* bruno = "023456789013";
    const char* carla = "034567890125";
    const char* davi = "000000000000";
    const char* nenhuma = "00000000D 00000000D 00000000D 00000000D";
    const R tabela[] = {
        {ana, "01012024", "    ", "0001", "0000", "0000", nenhuma, "0000"},
        {ana, "02012024", "0815", "0001", "0745", "0000", "01005500D 00000000D 00000000D 00000000D", "0015"},
        {ana, "03012024", "    ", "0001", "0000", "0000", nenhuma, "0000"},
        {ana, "06012024", "1300", "0001", "0610", "0000", "01507500D 00309999N 00107500N 00000000D", "0000"},
        {ana, "10012024", "0800", "0001", "0800", "0000", "00305500D 00000000D 00000000D 00000000D", "0000"},
        {ana, "11012024", "    ", "0001", "0000", "0000", nenhuma, "0000"},
        {bruno, "01012024", "    ", "0001", "0000", "0000", nenhuma, "0000"},
        {bruno, "02012024", "0800", "0001", "0700", "0000", nenhuma, "0100"},
        {bruno, "04012024", "0800", "0001", "0800", "0000", "00455500D 00000000D 00000000D 00000000D", "0000"},
        {bruno, "05012024", "0820", "0001", "0740", "0000", nenhuma, "0020"},
        {bruno, "07012024", "    ", "0001", "0000", "0000", nenhuma, "0000"},
        {carla, "08012024", "    ", "0002", "0000", "0000", nenhuma, "0000"},
        {carla, "09012024", "2200", "0002", "0200", "0600", "00305000D 00000000D 00000000D 00000000D", "0000"},
        {carla, "17012024", "0800", "0002", "0800", "0000", "01005000D 00000000D 00000000D 00000000D", "0000"},
        {davi, "02012024", "0800", "0000", "0800", "0000", "01005000D 00000000D 00000000D 00000000D", "0000"},
    };
    QStringList esperadas;
    esperadas << Cabecalho();
    esperadas << QStringLiteral("000000002" "2" "0001" "0800" "1200" "1300" "1700");
    esperadas << QStringLiteral("000000003" "2" "0002" "2200" "0200" "0300" "0700");
    int sequencia = 3;
    for (const R& r : tabela)
        esperadas << QStringLiteral("%1").arg(++sequencia, 9, 10, QLatin1Char('0')) + QLatin1Char('3') +
                         QLatin1String(r.pis) + QLatin1String(r.data) + QLatin1String(r.entrada) +
                         QLatin1String(r.horario) + QLatin1String(r.diurnas) + QLatin1String(r.noturnas) +
                         QString::fromLatin1(r.bandas).remove(QLatin1Char(' ')) + QLatin1String(r.faltasAtrasos) +
                         QStringLiteral("00000");
    esperadas << QStringLiteral("%1").arg(++sequencia, 9, 10, QLatin1Char('0')) + QLatin1Char('9');
    ASSERT_EQ(linhas.size(), esperadas.size()) << linhas.join('\n').toStdString();
    for (qsizetype i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i].toStdString(), esperadas[i].toStdString()) << "record " << i + 1;
}
