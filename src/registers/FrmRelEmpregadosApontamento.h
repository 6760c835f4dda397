#pragma once
// The employee listing: its options dialog and the run that the employee window's
// "imprimir" calls.
#include "ListagemEmpregados.h"
#include "core/ListasPermitidas.h"
#include <QDialog>

class QKeyEvent;
class QPushButton;
class QRadioButton;
namespace db { class Recordset; }

// The options: summary or complete, by name or by code. Starts from gTipoRelatorio and
// gOrdemRelatorio; confirming sets gOrdemRelatorio ("N" or "C"), gTipoRelatorio ("R" or
// "C") and gRelatorioConfirmado "S"; cancelling sets gRelatorioConfirmado "N"; the close box
// changes nothing.
class FrmRelEmpregadosApontamento : public QDialog {
    Q_OBJECT
public:
    explicit FrmRelEmpregadosApontamento(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;  // Esc presses "Cancela"

private:
    void confirma();
    void cancela();
    QPushButton* BtnCancela;
    QRadioButton* OptResumido;
    QRadioButton* OptCompleto;
    QRadioButton* optOrdemCodigo;
    QRadioButton* optOrdemNome;
};

// The employee window's listing. With no row in `rsPrincipal`, "Nenhum Empregado a Listar";
// otherwise the options dialog (always on "Resumido" and "Nome"); once confirmed,
// `rsPrincipal` is reopened on every employee of `empresa` within the user's structures
// (`estruturas`: the condition beginning with " And " and its values, as gFiltroEstruturas
// and gFiltroEstruturasValores), in the chosen order, the chosen layout is written to the
// spool, audited ("04", "RESUMO-TODOS" or "COMPLETO-TODOS") and previewed. An empty reopened
// selection gives the same message and writes nothing. True when `rsPrincipal` was reopened
// (the window then finds its shown employee again); it is left after its last row.
// `referencias` gives the look-ups once the dialog is confirmed (the window's pick-list rows);
// without it they are read for `empresa`.
bool ListaEmpregados(db::Recordset& rsPrincipal, int empresa, const Condicao& estruturas,
                     const std::function<ReferenciasListagem()>& referencias = {});
