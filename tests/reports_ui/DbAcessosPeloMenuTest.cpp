// The treated-hours listing, the access listing and the comparison of access entries with the
// first punches through their menu entries, each to the preview and as raw text to a file,
// against golden copies: the window's selections, the bodies and the console's close-out.
#include "ConsoleJanelaTeste.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/acessos/CorposAcessos.h"
#include "reports/ui/FrmCartaoPonto.h"
#include "CaminhosTeste.h"
#include "support/ArquivosTeste.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace consoleteste;

namespace {

class DbAcessosPeloMenu : public ConsoleJanela {
protected:
    void SetUp() override {
        ConsoleJanela::SetUp();
        gConexao.exec("Update dnvEmpresas set NumInscricao = '012.345.678/0001-95' where Codigo = 1");
        for (const char* r : {"1", "2"})
            gConexao.exec("Insert into dnvRelogiosPonto (CodigoRelogio, Descricao) values (?, 'R')", {QString(r)});
        // Day rows of Tuesday 5 March 2024: 10 with a punch added in slot 5 and a changed
        // entry, 30 as imported, 60 with its exit moved; 50 has no day row.
        struct D {
            int empregado;
            const char *o1, *o2, *o5, *t1, *t2, *t5;
            int jus1, jus5;
        };
        const D dias[] = {{10, "08.02", "12.00", "", "08.00", "12.00", "13.00", 5, 12},
                          {30, "07.58", "12.00", "", "07.58", "12.00", "", 0, 0},
                          {60, "", "12.00", "", "", "12.10", "", 0, 0}};
        for (const D& d : dias)
            gConexao.exec("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, ApontOrig01, "
                          "ApontOrig02, ApontOrig05, Apont01, Apont02, Apont05, ApontJus01, ApontJus05) "
                          "values (1, ?, '20240305', ?, ?, ?, ?, ?, ?, ?, ?)",
                          {d.empregado, d.o1, d.o2, d.o5, d.t1, d.t2, d.t5, d.jus1, d.jus5});
        // Access pairs: 10 twice on the 5th (1.30 and one without exit), 30 on the 4th and the
        // 5th on clock 2, 50 on the 5th.
        struct A {
            int empregado;
            const char *data, *seq, *entrada, *saida;
            double tempo;
            const char* relogio;
        };
        const A acessos[] = {{10, "20240305", "000002", "13.00", "     ", 0, "1"},
                             {10, "20240305", "000001", "08.00", "09.30", 1.30, "1"},
                             {30, "20240304", "000001", "07.50", "08.35", 0.45, "2"},
                             {30, "20240305", "000001", "07.55", "12.00", 4.05, "2"},
                             {50, "20240305", "000001", "09.00", "09.10", 0.10, "1"}};
        for (const A& a : acessos)
            gConexao.exec("Insert into dnvControleAcessos (CodigoEmpresa, CodigoEmpregado, DataAcesso, Sequencia, "
                          "Entrada, Saida, Tempo, FuncaoRelogio) values (1, ?, ?, ?, ?, ?, ?, ?)",
                          {a.empregado, a.data, a.seq, a.entrada, a.saida, a.tempo, a.relogio});
        acessos::InstalaCorposAcessos();
    }

    // Runs the menu entry over the 5th, the window's options set by `prepara`; the preview's
    // text, or the raw file's bytes when `raw`.
    QByteArray Executa(const char* menu, bool raw, const std::function<void(FrmCartaoPonto*)>& prepara) {
        ui::ScriptedDialogs s;
        FrmCartaoPonto* j = Abre(menu);
        EXPECT_NE(j, nullptr);
        if (!j)
            return {};
        j->dtpDataInicial->setDate(QDate(2024, 3, 1));
        j->dtpDataFinal->setDate(QDate(2024, 3, 31));
        j->dtpDataAcesso->setDate(QDate(2024, 3, 5));
        j->dtpDataComparaAcesso->setDate(QDate(2024, 3, 5));
        if (prepara)
            prepara(j);
        const QString arquivo = pasta.filePath(QStringLiteral("listagem.txt"));
        if (raw) {
            j->Frame1->chkMatricial->setChecked(true);
            j->Frame1->chkVisualisaAntes->setChecked(false);
            j->Frame1->optSaidaArquivo->setChecked(true);
            j->Frame1->txtArquivo->setText(arquivo);
        }
        j->cmdConfirma->click();
        // A run to a file says where it went.
        EXPECT_EQ(s.shown(), raw ? QStringList{"Arquivo: " + QDir::toNativeSeparators(arquivo) + " gerado com sucesso !"}
                                 : QStringList());
        const QByteArray r = raw ? LeArquivo(arquivo) : j->rtbPreview->toPlainText().toUtf8();
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return r;
    }

    testdb::RelogioFixo relogio;
    QTemporaryDir pasta;
};

} // namespace

TEST_F(DbAcessosPeloMenu, ListingsMatchTheirGoldenCopies) {
    struct Caso {
        const char* menu;
        std::function<void(FrmCartaoPonto*)> prepara;
        const char* golden;  // the preview's; the raw file's ends in ".dat"
    };
    const Caso casos[] = {
        {"MnuListagemHorariosTratados", {}, "HorariosTratadosMenu"},
        {"MnuListagemAcessos", {}, "AcessosDiarioMenu"},
        {"MnuListagemAcessos",
         [](FrmCartaoPonto* j) {
             j->chkAcessoMensal->click();
             j->dtpDataInicioAcesso->setDate(QDate(2024, 3, 1));
             j->dtpDataFimAcesso->setDate(QDate(2024, 3, 31));
         },
         "AcessosPeriodoMenu"},
        {"MnuComparaApontamento", {}, "ComparaAcessoMenu"},
        {"MnuComparaApontamento", [](FrmCartaoPonto* j) { j->txtRelogioComparaAcesso->setText("1"); },
         "ComparaAcessoRelogioMenu"},
    };
    for (const Caso& c : casos) {
        for (bool raw : {false, true}) {
            SCOPED_TRACE(std::string(c.golden) + (raw ? " raw" : " preview"));
            const QString nome = QStringLiteral(TAVRINO_GOLDEN_DIR "/") + QString::fromLatin1(c.golden) +
                                 (raw ? QStringLiteral(".dat") : QStringLiteral(".txt"));
            EXPECT_EQ(Executa(c.menu, raw, c.prepara), LeArquivo(nome));
        }
    }
}
