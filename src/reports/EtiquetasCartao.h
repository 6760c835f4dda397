#pragma once
// The time card's labels: six lines of one employee's period totals and name, paired into
// rows of two (left, right), and put out after the run's loop by the model chosen: the sheet
// models through the label report (RelatorioEtiquetas, a window the console fills), "8)
// FANTREL" as two-column text through the run's Paginador. Labels are held in memory for
// the run; the working table is only their copy.
#include "Paginador.h"
#include "core/Horas.h"
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace relatorios {

inline constexpr int kLarguraEtiqueta = 31;

struct Etiqueta {
    std::array<QString, 6> linhas;
};

// The figures of one label, as the time card totals them.
struct FigurasEtiqueta {
    Horas faltas, horasExtras, atrasos, adicNoturno, dsr;
    QString nomeEmpregado;
};
Etiqueta MontaEtiqueta(const FigurasEtiqueta& f);

// One row of the label table: the left and the right label.
struct LinhaEtiquetas {
    Etiqueta esquerda, direita;
};
// The labels in rows of two. There is always a last row, stored whatever it holds: no label
// gives one row of empty labels; an odd count leaves the last right label empty.
std::vector<LinhaEtiquetas> PareiaEtiquetas(const std::vector<Etiqueta>& etiquetas);

enum class ModeloEtiqueta {
    Folha8099F,  // "0) 8099F (46,56 X 77,79)"
    Laser,       // "1) LASER (A4)"
    Folha6083,   // "2) 6083 (50,8 X 101,6)"
    Fantrel,     // "8) FANTREL"
    Outro,       // "9) 81mm X 36mm (1 col)" or any other text: printed one by one in the loop
};
ModeloEtiqueta ModeloDoTexto(const QString& texto);
// The two-column models, whose labels are paired into rows.
bool ModeloEmPares(ModeloEtiqueta m);

// The label report's page: margins and the height of the detail band (one label row), in
// twips, and the sheet (Letter for the sheets sold in that size, A4 for "1) LASER (A4)").
struct GeometriaEtiquetas {
    double margemSuperior = 0, margemInferior = 0, margemEsquerda = 0, margemDireita = 0;
    int alturaFaixa = 0;
    bool papelCarta = true;
};
// For the three sheet models; nothing for the others.
std::optional<GeometriaEtiquetas> GeometriaDoModelo(ModeloEtiqueta m);

// The label report: shows the rows, one detail band each, two labels side by side, and
// returns when the operator closes it. The window gives a modal, maximised print preview;
// tests record the call.
class RelatorioEtiquetas {
public:
    virtual ~RelatorioEtiquetas() = default;
    virtual void mostra(const GeometriaEtiquetas& geometria,
                        const std::vector<LinhaEtiquetas>& linhas) = 0;
};

// The 13 text lines of one row: lines 1-4, three empty, lines 5-6, four empty; each line
// nine blanks, the left label's line in 31 columns, ten blanks, the right label's line.
QStringList LinhasTextoEtiquetas(const LinhaEtiquetas& linha);
// "8) FANTREL": the rows as text, a page beginning (four empty lines after the output's
// page start) when a row's 12 lines would pass the page.
bool ImprimeEtiquetasTexto(Paginador& pag, const std::vector<LinhaEtiquetas>& linhas);

} // namespace relatorios
