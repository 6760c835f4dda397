// A register listing of several pages printed from its preview to a PDF file: one sheet per
// page of the listing, each with the page's lines in order.
#include "core/Globals.h"
#include "platform/print/PrinterList.h"
#include "platform/text/Text.h"
#include "platform/ui/ScriptedDialogs.h"
#include "registers/RegistraCadastros.h"
#include "reports/SaidaRelatorio.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "shell/Startup.h"
#include "shell/FrmImpressora.h"
#include "support/BancoDoPrograma.h"
#include "support/LeituraPdf.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(DbListagemPdf, EachPageOfARegisterListingIsOneSheet) {
    testdb::TempCwd cwd;
    testdb::BancoDoPrograma banco;
    LimpaRegistroJanelas();
    // With an empty printer list the test does not depend on the printers of the machine it runs
    // on.
    print::FixedPrinterList nenhuma({});
    print::PrinterList::install(&nenhuma);
    gPermissoes = QString(320, QLatin1Char('S'));
    // Sixty rows are enough to pass one page; the check on gTotalPaginas stops the test if they
    // ever are not.
    for (int i = 1; i <= 60; ++i)
        gConexao.exec(QStringLiteral("Insert into dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, "
                                     "NumInscricao) values (%1, 'Empresa %1 Comercio e "
                                     "Industria Ltda', '1', '011.222.333/0001-81')")
                          .arg(i));
    RegistraCadastros();
    RegistraJanelasImpressao();
    ui::ScriptedDialogs dialogos;
    {
        MDIPrincipalPonto principal;
        principal.Carrega();
        principal.show();
        principal.ClicaBarraFer2("BtnSelImpressora");
        QWidget* impressora = JanelaAberta("FrmImpressora");
        ASSERT_NE(impressora, nullptr);
        // The list has no entries to select, so the name is typed into the combo's edit field.
        impressora->findChild<QComboBox*>("lstImpressoras")->setEditText("PDF");
        impressora->findChild<QPushButton*>("cmdOK")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        principal.ClicaMenu("MnuEmpresas");
        // The print button opens a modal dialog and does not return until it closes. The timer is
        // therefore queued first: it fires inside the dialog's own event loop and confirms it.
        QTimer::singleShot(0, [] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            d->findChild<QPushButton*>("BtnConfirma")->click();
        });
        principal.ClicaBarraFer("BtnImprimir");
        ASSERT_NE(JanelaAberta("frmRelatorio"), nullptr);
        ASSERT_GE(gTotalPaginas, 2);

        // The listing's pages as the spool holds them.
        QFile spool(kArquivoSpool);
        ASSERT_TRUE(spool.open(QIODevice::ReadOnly));
        const QByteArray registros = spool.readAll();
        QList<QStringList> paginas;
        for (int p = 1; p <= gTotalPaginas; ++p) {
            QStringList linhas;
            // Records are numbered from 1 and have a fixed size, so record r starts at byte (r -
            // 1) * size. Page p ends just before the start of page p + 1: with starts 1 and 61 it
            // would take records 1 to 60. The last page needs an entry after its own.
            for (std::int32_t r = gInicioPagina[size_t(p)]; r < gInicioPagina[size_t(p) + 1]; ++r)
                linhas << text::fromCp1252(registros.mid(qsizetype(r - 1) * kTamanhoRegistroSpool,
                                                         kTamanhoRegistroSpool));
            paginas << testpdf::Comparaveis(linhas);
        }

        const QString pdf = QDir(cwd.path()).filePath("empresas.pdf");
        // The file name is queued before printing starts, ready for the dialog that asks for it.
        dialogos.file(pdf);
        principal.ClicaBarraFer("BtnImprimir");
        principal.ClicaBarraFer("BtnConfirmar");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(testpdf::Folhas(pdf), gTotalPaginas);
        EXPECT_EQ(testpdf::Texto(testpdf::LinhasDasFolhas({pdf})), testpdf::Texto(paginas));
    }
    EXPECT_EQ(dialogos.expectNoMore(), "");
    // `nenhuma` is a local object, so the installed pointer has to be withdrawn before the test
    // returns.
    print::PrinterList::install(nullptr);
    print::setCurrentPrinterName({});
    LimpaRegistroJanelas();
    ReiniciaEstado();
}
