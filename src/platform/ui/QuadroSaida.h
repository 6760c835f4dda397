#pragma once
// The "Saída" frame of the report windows: the printer ("Impressora =>", its quick and graphic
// kinds as a pair, the page's orientation), the file ("Arquivo        =>", its name open only
// with it, "..." to choose one), the preview before printing and, where the window has it,
// "Formato PDF". It keeps its own controls consistent; the window places it, sets its
// defaults at activation and reads it into the run's options.
#include "platform/ui/Controles.h"
#include <QGroupBox>
#include <QString>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class QuadroSaida : public QGroupBox {
public:
    // What differs between the windows, in twips. The printer's row and the orientation reach
    // the frame's right margin, 120 twips in from its edge.
    struct Desenho {
        Twips quadro;             // the frame in its window
        int topoArquivo = 0;      // the name box and "..."; the file's option 45 twips lower
        int larguraArquivo = 0;   // the name box; "..." 60 twips beyond it
        int topoVisualisa = 0;
        QString legendaVisualisa;
        int larguraVisualisa = 0;
        bool formatoPdf = false;  // "Formato PDF" on the preview's row, at the right margin
        // "...": a file to write, offered from the typed name, which then takes the focus;
        // otherwise a file to open, offered from nothing.
        bool escolheGravacao = false;
        QString tituloEscolha, filtroEscolha;
    };
    // The choices as a run takes them.
    struct Escolha {
        bool arquivo = false;
        QString nomeArquivo;
        bool matricial = false;
        bool retrato = false, paisagem = false;
        bool visualisaAntes = false;
        bool pdf = false;  // false where the frame has no "Formato PDF"
    };

    QuadroSaida(QWidget* janela, const Desenho& desenho);

    // An activation's defaults: the printer, graphic or quick, landscape, the preview on, the
    // file's name closed.
    void Padroes(bool grafica);
    Escolha Le() const;

    QRadioButton *optSaidaImpressora, *optSaidaArquivo;
    QCheckBox *chkMatricial, *chkDeskJetLaser;
    QFrame* Frame6;
    QRadioButton *OptRetrato, *OptPaisagem;
    QLineEdit* txtArquivo;
    QPushButton* cmdProcurarArquivo;
    QCheckBox* chkVisualisaAntes;
    QCheckBox* chkPDF = nullptr;  // only where the window has "Formato PDF"
};

}  // namespace ui
