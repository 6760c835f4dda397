#pragma once
// What the register tests share: a fresh database with the base tables, the shared
// variables of a logged user, and small readers of the window's controls and of the audit.
#include "support/BancoDoPrograma.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/ScriptedDialogs.h"
#include "core/Globals.h"
#include "registers/RegistraCadastros.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/RegistroJanelas.h"
#include <QCoreApplication>
#include <QMdiArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include "support/ImpressaoTextos.h"
#include <memory>
#include <ostream>

// The main window over the registered register windows, loaded as after a login.
inline std::unique_ptr<MDIPrincipalPonto> AbrePrincipalComCadastros() {
    LimpaRegistroJanelas();
    RegistraCadastros();
    auto principal = std::make_unique<MDIPrincipalPonto>();
    principal->show();
    principal->Carrega();
    return principal;
}

// Closes the main window's children and the main window, and empties the registry.
inline void FechaPrincipal(std::unique_ptr<MDIPrincipalPonto>& principal) {
    principal->AreaMdi()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    principal.reset();
    LimpaRegistroJanelas();
}

class DbCadastroBase : public ::testing::Test {
protected:
    void SetUp() override {
        m_db = std::make_unique<testdb::BancoDoPrograma>();
        const db::DialectWords w = db::dialectWords(gConexao.engine(), QString());
        gSqlSubstring = w.substring;
        gSqlContagem = w.contagem;
        gSqlSemRescisao = w.semRescisao;
        gPermissoes = QString(320, QLatin1Char('S'));
        gUsuario = QStringLiteral("TESTE");
        gSeparadorDecimal = QStringLiteral(",");
    }
    void TearDown() override {
        m_db.reset();
    }

    // Audit rows as "Chave|Rotina|Opcao|Acao", in the order appended.
    static QStringList Auditoria() {
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select * from dnvLOG"));
        QStringList r;
        for (; !rs.eof(); rs.moveNext())
            r << QStringList{rs.text("Chave").trimmed(), rs.text("Rotina"), rs.text("Opcao"),
                             rs.text("Acao")}
                     .join(QLatin1Char('|'));
        return r;
    }
    static int Conta(const QString& tabela, const QString& condicao = QString(),
                     const QVariantList& valores = {}) {
        return gConexao
            .scalar(QStringLiteral("Select count(*) from ") + tabela +
                        (condicao.isEmpty() ? QString() : QStringLiteral(" where ") + condicao),
                    valores)
            .toInt();
    }

    std::unique_ptr<testdb::BancoDoPrograma> m_db;
};

// Controls by their names.
template <class T = QWidget>
T* Controle(QWidget* janela, const QString& nome) {
    T* w = janela->findChild<T*>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
}
inline QString Texto(QWidget* janela, const QString& nome) {
    QWidget* w = Controle(janela, nome);
    if (auto* m = qobject_cast<ui::MaskedEdit*>(w)) return m->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return {};
}
inline void Digita(QWidget* janela, const QString& nome, const QString& texto) {
    QWidget* w = Controle(janela, nome);
    if (auto* m = qobject_cast<ui::MaskedEdit*>(w)) m->setText(texto);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(texto);
}
inline bool Habilitado(QWidget* janela, const QString& nome) {
    QWidget* w = Controle(janela, nome);
    return w && w->isEnabled();
}

// The spool as lines (each record without its trailing blanks), after checking that every
// record is 132 bytes; the date and time of the headers are fixed by the tests' clock.
inline QStringList LinhasSpool() {
    QFile f(QStringLiteral("Reltxt.dat"));
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no spool>")};
    const QByteArray b = f.readAll();
    EXPECT_EQ(b.size() % 132, 0);
    QStringList linhas;
    for (int i = 0; i + 132 <= b.size(); i += 132) {
        QString l = QString::fromLatin1(b.mid(i, 132));
        while (l.endsWith(QLatin1Char(' '))) l.chop(1);
        linhas << l;
    }
    return linhas;
}
// The lines of the golden file `nome` (Latin-1), without the empty one after the last break.
QStringList LinhasGolden(const QString& nome);

// A register driven through the main window: the upgraded database, the listing banners'
// clock fixed at 05/03/2009 14:07:09, the main window open over the registered windows,
// the spool in a folder of its own.
class DbCadastroPeloMenu : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        VerificaEstruturaBD(gConexao);
        DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
        principal = AbrePrincipalComCadastros();
    }
    void TearDown() override {
        FechaPrincipal(principal);
        DefineRelogio({});
        DbCadastroBase::TearDown();
    }
    // Opens (or brings back) a window from its menu entry.
    template <class T>
    T* AbrePeloMenu(const QString& menu, const QString& janela) {
        ui::ScriptedDialogs s;
        principal->ClicaMenu(menu);
        return qobject_cast<T*>(JanelaAberta(janela));
    }
    void Clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    std::unique_ptr<MDIPrincipalPonto> principal;
    testdb::TempCwd cwd;
};
