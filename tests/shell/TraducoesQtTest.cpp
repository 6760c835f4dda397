// Qt's own texts in Portuguese once the program's start has loaded Qt's catalogue: the
// standard buttons of the boxes and the file dialog of every "Gravar" and PDF print.
#include "platform/ui/TraducoesQt.h"
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(TraducoesQt, StandardButtonsAndTheFileDialogReadInPortuguese) {
    QTranslator* traducao = ui::CarregaTraducoesQt();
    ASSERT_NE(traducao, nullptr) << "qtbase_pt_BR.qm is missing: scripts/setup installs qt6-translations-l10n";
    {
        QDialogButtonBox caixa(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                               QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        const struct {
            QDialogButtonBox::StandardButton botao;
            const char* texto;
        } casos[] = {{QDialogButtonBox::Yes, "&Sim"},
                     {QDialogButtonBox::No, "&Não"},
                     {QDialogButtonBox::Ok, "OK"},
                     {QDialogButtonBox::Cancel, "Cancelar"},
                     {QDialogButtonBox::Save, "Salvar"}};
        for (const auto& c : casos)
            EXPECT_EQ(caixa.button(c.botao)->text(), QString::fromUtf8(c.texto)) << c.texto;

        // Qt's own file dialog, as the program shows it on a desktop without a native one.
        QFileDialog dialogo(nullptr, QStringLiteral("Gravar"));
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        QStringList legendas;
        for (const QLabel* l : dialogo.findChildren<QLabel*>())
            legendas << l->text();
        for (const char* esperada : {"Procurar em:", "Arquivos do tipo:"})
            EXPECT_TRUE(legendas.contains(QString::fromUtf8(esperada))) << esperada << ": " << legendas.join(" | ").toStdString();
        const auto* botoes = dialogo.findChild<QDialogButtonBox*>();
        ASSERT_NE(botoes, nullptr);
        EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    }
    // Back to Qt's English texts, as the other tests of this program expect.
    QCoreApplication::removeTranslator(traducao);
    delete traducao;
}
