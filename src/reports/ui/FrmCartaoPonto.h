#pragma once
// The report and file console: one window for the fifteen modes of the mode table
// (reports/ModosConsole). It takes gModo when it loads and keeps that mode until it closes;
// it lays itself out from the mode's row, loads the reference data on activation, keeps its
// option groups consistent while the operator edits them, and on confirm hands the options
// to the run (reports/ExecucaoConsole), showing its waiting panel and progress. It computes
// nothing itself.
#include "reports/ContextoConsole.h"
#include "platform/ui/QuadroSaida.h"
#include "shell/JanelaBarraFer.h"
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class ExecucaoJanela;
class ImpressoraConsole;
namespace ui {
class MaskedEdit;
}
namespace relatorios {
class ImpressoraGrafica;
class RelatorioEtiquetas;
}

class FrmCartaoPonto : public QWidget, public JanelaAtivavel {
    Q_OBJECT
public:
    // The load: takes gModo and lays the window out for it.
    FrmCartaoPonto();
    ~FrmCartaoPonto() override;

    // Form Activate: the loading pass while the structure combo is empty, then the audit codes.
    void Ativacao() override;

    const console::ModoConsole& Modo() const { return *m_ctx.modo; }
    const ContextoConsole& Contexto() const { return m_ctx; }
    // The window's client size in twips, as the mode's layout last set it.
    QSize TamanhoTwips() const { return m_tamanho; }
    // The top of a group or control inside the window, in pixels; -1 when hidden.
    int Topo(const QString& nome) const;

    void cmdConfirma_Click();
    void Termina();
    // Where the run's output goes: the quick-print target, the graphic printer and the label
    // report (the program's own unless a test gives stand-ins; the window does not own them).
    void DefineSaidas(relatorios::AbreDestino abreAlvoRapido, relatorios::ImpressoraGrafica* impressora,
                      relatorios::RelatorioEtiquetas* etiquetas);

    // Frame8
    QGroupBox* Frame8;
    QLabel *Label5, *Label6, *Label8, *lblCompetencia;
    QDateEdit *dtpDataInicial, *dtpDataFinal;
    ui::MaskedEdit* txtCompetencia;
    // Frame7
    QGroupBox* Frame7;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label7, *Label9;
    QComboBox *lstCodigoInicial, *lstCodigoFinal, *lstEstruturaOrganizacional;
    ui::MaskedEdit *txtFaixaEntradaInicio, *txtFaixaEntradaFim;
    QRadioButton *optImpTodos, *optImpAtivos, *optImpDesligados;
    QPushButton* cmdSelecionarEstruturas;
    QCheckBox* chkImpTotEmpregados;
    // Frame3
    QGroupBox* Frame3;
    QRadioButton *optRelCompleto, *optRelResumos, *optRelEtiqueta;
    QComboBox* lstModeloEtiqueta;
    // Frame1
    ui::QuadroSaida* Frame1;
    // Frame9
    QGroupBox* Frame9;
    QRadioButton *optOrdemCodigo, *optOrdemChapa, *optOrdemNome, *optOrdemEstrutura, *optOrdemCentroCusto;
    // Frame2
    QGroupBox* Frame2;
    QCheckBox *chkFaltas, *chkAtrasos, *chkAtrasosEnt, *chkAtrasosInt, *chkAtrasosSai, *chkDSR,
        *chkHorarioNormal, *chkHorasExtras, *chkHorasExtrasEnt, *chkHorasExtrasInt, *chkHorasExtrasSai,
        *chkAdicionalNoturno, *chkHorasCompensadas, *chkComJustificativa, *chkSemJustificativa;
    QCheckBox *chk2he, *chk11horas, *chk7dias, *chk3domingos, *chkMais7HorasDomingo, *chkMenosIntervalo,
        *chk2HorasIntervalo, *chk6HorasCorridas;
    QComboBox* lstAbono;
    std::array<QLineEdit*, 5> txtExcetoJust{};
    QLineEdit* txtMinutosMenos;
    // Frame5
    QGroupBox* Frame5;
    QRadioButton *optGeraIntervalo, *optGeraTudo;
    QComboBox* lstJustificativa;
    QLineEdit *txtQuebraEnt, *txtQuebraInt, *txtQuebraSai;
    // Frame10
    QGroupBox* Frame10;
    QDateEdit *dtpDiaPresencaInicial, *dtpDiaPresencaFinal;
    std::array<QLineEdit*, 6> txtJustificativaPresenca{};
    QComboBox* lstEventoPresenca;
    // Frame11
    QGroupBox* Frame11;
    QCheckBox *chkAcessoDiario, *chkAcessoMensal, *chkCompletoAcesso, *chkSoTotaisAcesso;
    QGroupBox *Frame12, *Frame13;
    QDateEdit *dtpDataAcesso, *dtpDataInicioAcesso, *dtpDataFimAcesso;
    // Frame14
    QGroupBox* Frame14;
    ui::MaskedEdit *txtHoraInicioAcesso, *txtHoraFimAcesso;
    QLineEdit* txtRelogioAcesso;
    QComboBox* lstEstruturaAcesso;
    // Frame16
    QGroupBox* Frame16;
    QDateEdit* dtpDataComparaAcesso;
    QLineEdit* txtRelogioComparaAcesso;
    // Frame19, Frame21, Frame4
    QGroupBox *Frame19, *Frame21, *Frame4;
    QComboBox* lstLayOutFolha;
    QLineEdit *txtTipoProcesso, *txtCodigoEmpresa;
    QRadioButton *optEventoAltera, *optEventoSoma;
    // Frame20
    QGroupBox* Frame20;
    QComboBox* lstSelecionaEstrutura;
    QPushButton* cmdIncluiEstrutura;
    QPlainTextEdit* txtEstruturasSelecionadas;
    // Frame17
    QGroupBox* Frame17;
    QLabel* Label34;
    QProgressBar* ProgressBar1;
    // Outside the groups
    QLabel *Label11, *Label13;
    QLabel* lblPercentuaisHE;  // mode "D": where the overtime percentages come from
    QCheckBox* chkColBH;
    QPushButton *cmdConfirma, *cmdCancela;
    // The in-window preview and its print and search forms
    QPlainTextEdit* rtbPreview;
    QPushButton *cmdImprimir, *cmdProcurar, *cmdGravar, *cmdFechar, *cmdConfirmar, *cmdCancelar;
    QLabel *lblSelPaginas, *lblAte, *lblnCopias, *lblProcurar;
    QLineEdit *txtPagDe, *txtPagAte, *txtnCopias, *txtArqTexto;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void MontaControles();
    void Liga();
    void DispoePorModo();
    void DispoeEmDuasColunas();
    void Dimensiona(int largura, int altura);
    void Coloca(QWidget* w, int topo);
    void CarregaListas();
    void PadroesSaida();
    OpcoesRunConsole LeOpcoes() const;
    void MostraPrevia();
    void DispoePrevia();
    void GravaPrevia();
    bool TeclaPrevia(int tecla, Qt::KeyboardModifiers modificadores);
    // The PDF file a graphic print goes into when "PDF" is the printer; false when the
    // operator cancelled its choice (nothing is printed).
    bool PreparaPdf();
    void FormularioImpressao(bool aberto);
    void ImprimePaginas();
    void Procura();
    bool ChecaSaidaCampo(QObject* campo);
    void TipoCompletoOuResumo(bool resumo);

    ContextoConsole m_ctx;
    std::unique_ptr<ExecucaoJanela> m_execucao;
    std::unique_ptr<ImpressoraConsole> m_impressora;
    std::unique_ptr<relatorios::RelatorioEtiquetas> m_etiquetas;
    QSize m_tamanho;
    int m_extraLargura = 0;  // pixels the captions' fonts added to the width
    bool m_saidasDoPrograma = true;  // no stand-ins given: the target is taken at each run
    bool m_checando = false;  // a field check's message is up: its refocus checks nothing
    bool m_previa = false;    // the window is the preview: its text follows the window's size
    std::vector<int> m_linhaPagina;  // the preview's line where each page begins, page 1 first
};
