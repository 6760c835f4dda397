#pragma once
// The label report of the sheet label models: each label row a detail band of the model's
// height between its margins, the left and the right label side by side in a fixed-pitch
// font sized so that 31 characters fill half the width; shown in a modal, maximised print
// preview from which the operator prints, returning when it is closed.
#include "reports/EtiquetasCartao.h"
#include <vector>

class QPainter;
class QPrinter;

// Where each label row stands: its sheet (from 0) and its band's top in twips from the
// sheet's top edge. A sheet holds as many whole bands as fit between the margins (at least
// one).
struct FaixaNaFolha {
    int folha = 0;
    double topo = 0;
};
std::vector<FaixaNaFolha> FaixasNaFolha(double alturaFolha,
                                        const relatorios::GeometriaEtiquetas& g, size_t linhas);

class JanelaEtiquetas : public relatorios::RelatorioEtiquetas {
public:
    void mostra(const relatorios::GeometriaEtiquetas& geometria,
                const std::vector<relatorios::LinhaEtiquetas>& linhas) override;
    // Draws the rows on `printer` (full page, begun on `painter`), a new sheet as needed.
    static void desenha(QPrinter& printer, QPainter& painter,
                        const relatorios::GeometriaEtiquetas& geometria,
                        const std::vector<relatorios::LinhaEtiquetas>& linhas);
};
