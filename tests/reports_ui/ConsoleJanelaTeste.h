#pragma once
// The main window over the console's fixture (reports/ConsoleTeste.h), with the console
// registered and no body installed, and a printer that counts its documents.
#include "database/EstruturaBD.h"
#include "platform/ui/ScriptedDialogs.h"
#include "reports/ConsoleTeste.h"
#include "reports/ui/FrmCartaoPonto.h"
#include "reports/ui/RegistraConsole.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include "support/BancoDoPrograma.h"
#include <QCoreApplication>
#include <QDateEdit>
#include <QMdiArea>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace consoleteste {

class ConsoleJanela : public ::testing::Test {
protected:
    void SetUp() override {
        VerificaEstruturaBD(gConexao);
        CriaEmpresa(gConexao);
        Parametros(gConexao);
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gTipoImpressora = QStringLiteral("L");
        gConexao.exec("Insert into dnvParametroGeral (EmpresaCorrente, DiretorioImpressaoRapida, "
                      "MesCorrente) values (1, '', ' ')");
        LimpaCorposConsole();
        LimpaRegistroJanelas();
        RegistraConsole();
        principal = std::make_unique<MDIPrincipalPonto>();
        principal->show();
        principal->Carrega();
    }
    void TearDown() override {
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        LimpaRegistroJanelas();
        LimpaCorposConsole();
    }
    // The open console, once the windows closed meanwhile are gone.
    FrmCartaoPonto* Console() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<FrmCartaoPonto*>(JanelaAberta(QStringLiteral("FrmCartaoPonto")));
    }
    FrmCartaoPonto* Abre(const char* menu) {
        principal->ClicaMenu(QString::fromLatin1(menu));
        return Console();
    }
    // One run of the entry over January 2024, its options set by `ajusta`; the messages shown.
    QStringList Executa(const char* menu, const std::function<void(FrmCartaoPonto&)>& ajusta) {
        ui::ScriptedDialogs s;
        Console();  // the window the last run closed goes first
        FrmCartaoPonto* j = Abre(menu);
        EXPECT_NE(j, nullptr);
        if (!j)
            return {};
        j->dtpDataInicial->setDate(QDate(2024, 1, 1));
        j->dtpDataFinal->setDate(QDate(2024, 1, 31));
        ajusta(*j);
        j->cmdConfirma->click();
        return s.messages();
    }

    testdb::BancoDoPrograma banco;
    std::unique_ptr<MDIPrincipalPonto> principal;
};

struct ImpressoraContada : relatorios::ImpressoraGrafica {
    int documentos = 0;
    bool imprime(const QList<QStringList>&, const relatorios::FormatoGrafico&, QString*) override {
        ++documentos;
        return true;
    }
};

} // namespace consoleteste
