// The output frame alone, under many click sequences from a fixed seed: what it reads back
// is what a plain model of the operator's last choices says.
#include "platform/ui/QuadroSaida.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <random>

// Two frames are tried, one without and one with the PDF box. Each goes through 50 series of 12
// clicks on the same widget, so state left by one series reaches the next unless Padroes resets
// it. After every click, Le() is compared with the model.
TEST(QuadroSaida, LastChoiceOfEachPairWinsOverRandomClicks) {
    for (bool pdf : {false, true}) {
        QWidget janela;
        ui::QuadroSaida::Desenho d{{120, 120, 5040, 1935}, 1035, 2700, 1500, QStringLiteral("Visualisar"), 4800, pdf};
        auto* q = new ui::QuadroSaida(&janela, d);
        // The fixed seed makes a failing run repeatable, and adding pdf gives the two variants
        // different click sequences.
        std::mt19937 gerador(20241217u + unsigned(pdf));
        bool formato = false;  // the defaults leave "Formato PDF" as it was
        for (int serie = 0; serie < 50; ++serie) {
            const bool grafica = gerador() % 2;
            q->Padroes(grafica);
            // The model: the output, the orientation and the printer kind each as last chosen.
            bool arquivo = false, retrato = false, matricial = !grafica, visualisa = true;
            // The position in this array is the case number in the switch below, so the two must
            // change together. Without the PDF box, slot 7 repeats OptPaisagem, which is why case
            // 7 then sets retrato to false.
            QAbstractButton* botoes[] = {q->optSaidaImpressora, q->optSaidaArquivo, q->OptRetrato, q->OptPaisagem,
                                         q->chkMatricial, q->chkDeskJetLaser, q->chkVisualisaAntes,
                                         pdf ? static_cast<QAbstractButton*>(q->chkPDF) : q->OptPaisagem};
            for (int passo = 0; passo < 12; ++passo) {
                const int i = int(gerador() % 8);
                botoes[i]->click();
                switch (i) {
                case 0: arquivo = false; break;
                case 1: arquivo = true; break;
                case 2: retrato = true; break;
                case 3: retrato = false; break;
                // The two printer boxes stay opposite, so a click on either one swaps the kind:
                // with matricial true, clicking chkMatricial unticks it and ticks chkDeskJetLaser.
                case 4: matricial = !matricial; break;
                case 5: matricial = !matricial; break;
                case 6: visualisa = !visualisa; break;
                case 7: if (pdf) formato = !formato; else retrato = false; break;
                }
                const ui::QuadroSaida::Escolha e = q->Le();
                SCOPED_TRACE(testing::Message() << "pdf " << pdf << " serie " << serie << " passo " << passo);
                ASSERT_EQ(e.arquivo, arquivo);
                ASSERT_EQ(q->optSaidaImpressora->isChecked(), !arquivo);
                ASSERT_EQ(q->txtArquivo->isEnabled(), arquivo);
                ASSERT_EQ(q->cmdProcurarArquivo->isEnabled(), arquivo);
                ASSERT_EQ(e.retrato, retrato);
                ASSERT_EQ(e.paisagem, !retrato);
                ASSERT_EQ(e.matricial, matricial);
                ASSERT_EQ(q->chkDeskJetLaser->isChecked(), !matricial);
                ASSERT_EQ(e.visualisaAntes, visualisa);
                // With pdf false, formato never changes, so e.pdf must stay false throughout.
                ASSERT_EQ(e.pdf, formato);
            }
        }
    }
}
