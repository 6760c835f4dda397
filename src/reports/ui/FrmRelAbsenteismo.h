#pragma once
// The absenteeism report window: the period, the report type, the output and the printer
// kind; its confirm hands them to the report's run (reports/absenteismo/RelatorioAbsenteismo)
// and shows the run's message, or turns into the read-only preview of the report, from which
// page ranges print. It computes nothing itself and takes no toolbar word. Every activation
// sets the options back to their defaults; the period is the company's stored one at the
// first, and then stays as the operator left it.
#include "platform/ui/QuadroSaida.h"
#include "shell/JanelaBarraFer.h"
#include "reports/SaidaConsole.h"
#include <QWidget>
#include <memory>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class ImpressoraConsole;
namespace absenteismo {
class RelatorioAbsenteismo;
}

class FrmRelAbsenteismo : public QWidget, public JanelaAtivavel {
    Q_OBJECT
public:
    FrmRelAbsenteismo();
    ~FrmRelAbsenteismo() override;

    // Form Activate: the defaults, and the audit codes "08" and "629".
    void Ativacao() override;

    void cmdConfirma_Click();
    // The quick-print target and the graphic printer (the program's own unless a test gives
    // stand-ins; the window does not own the printer).
    void DefineSaidas(relatorios::AbreDestino abreAlvoRapido, relatorios::ImpressoraGrafica* impressora);
    // The run after a confirm (its preview text and page table), or nullptr.
    const absenteismo::RelatorioAbsenteismo* Relatorio() const { return m_relatorio.get(); }

    QGroupBox* Frame8;
    QLabel *Label5, *Label6;
    QDateEdit *dtpDataInicial, *dtpDataFinal;
    QGroupBox* Frame2;
    QRadioButton *optRelatorio, *optExcel;
    ui::QuadroSaida* Frame1;
    QPushButton *cmdConfirma, *cmdCancela;
    QGroupBox* Frame17;
    QLabel* Label34;
    QProgressBar* ProgressBar1;
    QPlainTextEdit* rtbPreview;
    QPushButton *cmdImprimir, *cmdProcurar, *cmdGravar, *cmdFechar, *cmdConfirmar, *cmdCancelar;
    QLabel *lblSelPaginas, *lblAte, *lblnCopias, *lblProcurar, *Label13;
    QLineEdit *txtPagDe, *txtPagAte, *txtnCopias, *txtArqTexto;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void MontaControles();
    void Liga();
    void MostraPrevia();
    void DispoePrevia();
    // The PDF file a graphic print goes into when "PDF" is the printer; false when the
    // operator cancelled its choice (nothing is printed).
    bool PreparaPdf();
    void FormularioImpressao(bool aberto);
    void ImprimePaginas();

    std::unique_ptr<absenteismo::RelatorioAbsenteismo> m_relatorio;
    std::unique_ptr<ImpressoraConsole> m_impressoraPrograma;
    relatorios::AbreDestino m_abreAlvo;
    relatorios::ImpressoraGrafica* m_impressora = nullptr;
    QSize m_tamanho;  // the load's client size, until the first activation gives it to the frame
    bool m_saidasDoPrograma = true;  // no stand-ins given: the target is taken at each run
    bool m_checando = false;         // the period's message is up: its refocus checks nothing
    bool m_previa = false;           // the window is the preview: its text follows the window's size
    bool m_periodoPosto = false;     // the first activation gave the period its stored dates
};
