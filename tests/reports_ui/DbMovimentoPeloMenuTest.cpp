// The monthly movement and the worked-schedule generation through their menu entries, with
// the program's own bodies: the rows and the files of two layouts against their golden files,
// a second run replacing the first; both kinds of generation on a fixture week and the run's
// audit record.
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/MovimentoTeste.h"
#include "reports/folha/HorarioTrabalhado.h"
#include "reports/folha/MovimentoMensal.h"
#include "ConsoleJanelaTeste.h"
#include "CaminhosTeste.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace consoleteste;

namespace {

// Drives two menu entries of the card console against a real connection and compares what each run
// leaves behind: posted rows, the text file, the messages and the audit log. The fixture sets the
// company, hour type and working folder globals that the installed bodies run under, then clears
// them so the next test starts clean. Each test seeds its rows first, then lets Executa open the
// window and apply the lambda's choices before confirming. Executa hands back the messages shown,
// and the checks read the database and folder afterwards.
class DbMovimentoPeloMenu : public ConsoleJanela {
protected:
    // The base set-up runs first; the globals and both bodies must be in place before a test
    // reaches its menu entry.
    void SetUp() override {
        ConsoleJanela::SetUp();
        gEmpresa = 1;
        gTipoHora = QStringLiteral("HM");
        folha::InstalaMovimentoMensal();
        folha::InstalaHorarioTrabalhado();
        gPastaTrabalho = pasta.path();  // the company's working folder receives the file
    }
    void TearDown() override {
        ConsoleJanela::TearDown();
        gEmpresa = 0;
        gTipoHora.clear();
        gPastaTrabalho.clear();
    }
    QStringList Movimento() { return MovimentoGravado(gConexao); }
    // A file that cannot be opened reads as empty bytes, just like an empty one, so a test that
    // depends on the file being there must check for content.
    static QByteArray Le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // googletest builds a new fixture for each test, so each one gets its own empty folder,
    // removed with the fixture after TearDown.
    QTemporaryDir pasta;
};

} // namespace

TEST_F(DbMovimentoPeloMenu, MonthlyMovementInTwoLayouts) {
    CriaMovimentoTeste(gConexao);
    const QString arquivo = pasta.filePath(QStringLiteral("ArqFolha01.txt"));
    // The expected message carries the path with the platform's separators, while QTemporaryDir
    // gives it with forward slashes.
    const QString sucesso = "Arquivo: " + QDir::toNativeSeparators(arquivo) + " gerado com sucesso !";
    struct Caso {
        const char* layout;
        const char* golden;
        const QStringList& linhas;
    };
    // The last case repeats the second on purpose. All three runs write the same file name, so
    // rows or lines appended instead of replaced would break the comparison on the later runs.
    const Caso casos[] = {{"1) SoftBras", "MovimentoSoftBras.txt", kMovimentoSoftBras},
                          {"2) Contimatic", "MovimentoContimatic.txt", kMovimentoContimatic},
                          {"2) Contimatic", "MovimentoContimatic.txt", kMovimentoContimatic}};
    for (const Caso& c : casos) {
        const QStringList mensagens = Executa("MnuGerarMovimentoMensal", [&](FrmCartaoPonto& j) {
            // setEditText changes only the text of the combo, not its current item, so the run has
            // to take the layout from the text.
            j.lstLayOutFolha->setEditText(QString::fromLatin1(c.layout));
        });
        EXPECT_EQ(mensagens, QStringList{sucesso}) << c.layout;
        EXPECT_EQ(Movimento(), c.linhas) << c.layout;
        EXPECT_EQ(Le(arquivo), Le(QStringLiteral(TAVRINO_GOLDEN_DIR "/") + QLatin1String(c.golden))) << c.layout;
    }
}

// A layout typed into the combo that is none of its items is refused at confirm: nothing is
// posted or written, the file of the run before stays, and the window stays open.
TEST_F(DbMovimentoPeloMenu, ALayoutOutsideTheListIsRefusedAtConfirm) {
    CriaMovimentoTeste(gConexao);
    // A correct run comes first, to leave rows and a file that the refused run could damage.
    const auto softbras = [](FrmCartaoPonto& j) { j.lstLayOutFolha->setEditText(QStringLiteral("1) SoftBras")); };
    Executa("MnuGerarMovimentoMensal", softbras);
    const QString arquivo = pasta.filePath(QStringLiteral("ArqFolha01.txt"));
    const QByteArray antes = Le(arquivo);
    // Without this, a first run that wrote nothing would let the later comparison of two empty
    // contents pass.
    ASSERT_FALSE(antes.isEmpty());
    // The source data changes between the runs, so that results kept from the first run can be
    // told from a fresh posting.
    gConexao.exec("Update dnvApontamentos Set Atrasos = 0.45 Where CodigoEmpregado = 20");
    const int auditoria = gConexao.scalar("Select count(*) from dnvLOG").toInt();
    const QStringList mensagens = Executa("MnuGerarMovimentoMensal", [](FrmCartaoPonto& j) {
        // Differs from the real item only in the case of its letters, so the match against the
        // list must be case-sensitive.
        j.lstLayOutFolha->setEditText(QStringLiteral("1) softbras"));
    });
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("O Lay-Out da Folha de Pagamento \"1) softbras\" não existe. "
                                                    "Selecione um dos Lay-Outs da lista !")});
    EXPECT_EQ(Movimento(), kMovimentoSoftBras);
    EXPECT_EQ(Le(arquivo), antes);
    // Listing the folder also catches a file written under another name, which comparing the known
    // file would miss.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"ArqFolha01.txt"});
    EXPECT_EQ(gConexao.scalar("Select count(*) from dnvLOG").toInt(), auditoria);
    ASSERT_NE(Console(), nullptr) << "the window stays for the operator to choose";
    EXPECT_EQ(Console()->lstLayOutFolha->currentText(), QStringLiteral("1) softbras"));
}

TEST_F(DbMovimentoPeloMenu, WorkedScheduleGenerationOfBothKinds) {
    // Employee 10's week: entry and exit only; nothing; three punches; a holiday.
    struct D {
        int dia;
        const char *apont01, *apont02, *apont03, *feriado;
    };
    // Punches use a dot and the schedule a colon, so the expected rows show which times were
    // punched and which were generated.
    const D dias[] = {{8, "07.58", "17.05", "", "N"}, {9, "", "", "", "N"}, {10, "07.58", "12.00", "13.00", "N"},
                      {11, "", "", "", "S"}};
    // The day is padded to two digits, 8 giving 20240108, which keeps the text dates in calendar
    // order for the query below. ApontJus04 starts at 77 so that a run that overwrites it is
    // noticed.
    for (const D& d : dias)
        gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, DiaSemana, "
                      "Feriado, Folga, Ferias, Horario1, Horario2, Horario3, Horario4, Apont01, Apont02, Apont03, "
                      "ApontJus04) values (1, 10, ?, 'Seg', ?, 'N', 'N', '08:00', '12:00', '13:00', '17:00', ?, ?, ?, 77)",
                      {QStringLiteral("202401%1").arg(d.dia, 2, 10, QLatin1Char('0')), QString::fromLatin1(d.feriado),
                       QString::fromLatin1(d.apont01), QString::fromLatin1(d.apont02), QString::fromLatin1(d.apont03)});
    // Gives one line per day: four times, then four reason codes. Empty times still keep their
    // separators, so a day without punches starts with four spaces before its first code.
    const auto semana = [] {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select * from dnvApontamentos Order by DataApontamento"));
        QStringList l;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList c;
            for (const char* n : {"Apont01", "Apont02", "Apont03", "Apont04"})
                c << rs.text(n).trimmed();
            for (const char* n : {"ApontJus01", "ApontJus02", "ApontJus03", "ApontJus04"})
                c << QString::number(rs.integer(n));
            l << c.join(' ');
        }
        return l;
    };
    // The first kind fills only the day with entry and exit. The 17.05 punch moves from the second
    // slot to the fourth, 12:00 and 13:00 fill the middle with reason 5, and the fourth code stays
    // 77. The empty day, the three punches and the holiday are untouched.
    EXPECT_EQ(Executa("MnuGerarHorarioTrabalho", [](FrmCartaoPonto& j) { j.lstJustificativa->setEditText("   5-GERADO"); }),
              QStringList{});
    EXPECT_EQ(semana(), (QStringList{"07.58 12:00 13:00 17.05 0 5 5 77", "    0 0 0 77",
                                     "07.58 12.00 13.00  0 0 0 77", "    0 0 0 77"}));
    Executa("MnuGerarHorarioTrabalho", [](FrmCartaoPonto& j) {
        // The second kind also fills the day with no punches: the whole schedule goes in, with
        // reason 6 in all four codes, replacing the 77. The day completed before keeps its reason
        // 5, and the three punches and the holiday still stay as they were.
        j.optGeraTudo->setChecked(true);
        j.lstJustificativa->setEditText("   6-GERADO");
    });
    EXPECT_EQ(semana(), (QStringList{"07.58 12:00 13:00 17.05 0 5 5 77", "08:00 12:00 13:00 17:00 6 6 6 6",
                                     "07.58 12.00 13.00  0 0 0 77", "    0 0 0 77"}));
    db::Recordset log(gConexao);
    // No order is asked for, and none is needed: the two runs must leave identical records, keyed
    // by company 1 and the first and last day of January 2024.
    log.open(QStringLiteral("Select Acao, Chave from dnvLOG Where Opcao = '615'"));
    QStringList auditoria;
    for (; !log.eof(); log.moveNext())
        auditoria << log.text("Acao").trimmed() + ' ' + log.text("Chave").trimmed();
    EXPECT_EQ(auditoria, (QStringList{"05 1-20240101-20240131", "05 1-20240101-20240131"}));
}

// The Dominio layout's records carry the process type and the company's code: a run with
// either box empty is refused at confirm, naming the box, with nothing posted; the boxes are
// on screen only while that layout is chosen.
TEST_F(DbMovimentoPeloMenu, DominioAsksForItsBoxesAndHidesThemForOtherLayouts) {
    CriaMovimentoTeste(gConexao);
    const struct {
        const char* tipo;
        const char* codigo;
        const char* mensagem;  // nullptr: the run goes on
        const char* foco;
    } casos[] = {
        {"", "12", "Informe o Tipo Processo do Layout Dominio !", "txtTipoProcesso"},
        {"  ", "", "Informe o Tipo Processo do Layout Dominio !", "txtTipoProcesso"},
        {"01", " ", "Informe o Cód.Empresa do Layout Dominio !", "txtCodigoEmpresa"},
        {"01", "12", nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.codigo);
        const QStringList mensagens = Executa("MnuGerarMovimentoMensal", [&](FrmCartaoPonto& j) {
            // The test does not choose the layout here; the window must already show it.
            EXPECT_EQ(j.lstLayOutFolha->currentText(), QStringLiteral("5) Dominio"));
            j.txtTipoProcesso->setText(QString::fromLatin1(c.tipo));
            j.txtCodigoEmpresa->setText(QString::fromLatin1(c.codigo));
        });
        if (!c.mensagem) {
            // The run that goes on may give only its success message; size is asserted first
            // because first() needs a non-empty list.
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_TRUE(mensagens.first().endsWith(QStringLiteral("gerado com sucesso !"))) << mensagens.first().toStdString();
            continue;
        }
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(Movimento().isEmpty());
        EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
        ASSERT_NE(Console(), nullptr) << "the window stays for the operator to fill the box";
        EXPECT_TRUE(Console()->findChild<QWidget*>(QString::fromLatin1(c.foco))->isVisible());
    }

    // The window may or may not still be open after the run that succeeded, so it is reused or
    // opened again.
    FrmCartaoPonto* j = Console() ? Console() : Abre("MnuGerarMovimentoMensal");
    ASSERT_NE(j, nullptr);
    QWidget* frame = j->findChild<QWidget*>(QStringLiteral("Frame21"));
    // Shown, hidden and shown again, so the frame is checked in both directions of the change.
    j->lstLayOutFolha->setCurrentText(QStringLiteral("5) Dominio"));
    EXPECT_TRUE(frame->isVisible());
    j->lstLayOutFolha->setCurrentText(QStringLiteral("1) SoftBras"));
    EXPECT_FALSE(frame->isVisible());
    j->lstLayOutFolha->setCurrentText(QStringLiteral("5) Dominio"));
    EXPECT_TRUE(frame->isVisible());
    // A SoftBras run leaves the empty Dominio boxes alone.
    const QStringList mensagens = Executa("MnuGerarMovimentoMensal", [](FrmCartaoPonto& w) {
        // The box is emptied before the layout changes, so a check made regardless of layout would
        // refuse this run.
        w.txtTipoProcesso->clear();
        w.lstLayOutFolha->setEditText(QStringLiteral("1) SoftBras"));
    });
    EXPECT_EQ(Movimento(), kMovimentoSoftBras);
    ASSERT_EQ(mensagens.size(), 1);
}
