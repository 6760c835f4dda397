#pragma once
// The report preview "Visualização de Relatórios": shows the pages of the spool Reltxt.dat
// one at a time, moves between them, finds a text, prints a range of pages (graphic printer,
// a PDF file, or raw text jobs on the text printer) and saves the whole spool as a text file.
// Driven by the main window's toolbar words.
//
// A listing that has written the spool (Spool.h) opens it with MostraRelatorio(). The window
// copies gInicioPagina and gTotalPaginas when it loads and keeps the spool open while shown,
// so a later listing may delete and rewrite Reltxt.dat without disturbing it: an open preview
// is reloaded with the new listing.
#include "shell/JanelaBarraFer.h"
#include <QFile>
#include <QString>
#include <QVector>
#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class frmRelatorio : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    explicit frmRelatorio(QWidget* parent = nullptr);
    ~frmRelatorio() override;

    // Toolbar action words: "primeiro", "anterior", "proximo", "ultimo", "procurar",
    // "imprimir", "gravar", "confirmar", "cancelar", "terminar"; any other word is ignored.
    void BarraFer(const QString& acao) override;
    // Each activation hands the window's flag string to the toolbar again.
    void Ativacao() override;

    // Takes the current spool and page table again and shows page 1.
    void Recarrega();

    // The window's state, read by tests and by the toolbar.
    std::int32_t mPaginaAtual = 0;
    std::int32_t mRegistroAchado = 0;
    QString mOperacao;
    QString mBotoes;

    int totalPaginas() const { return m_totalPaginas; }
    bool spoolAberto() const { return m_spool.isOpen(); }

    static const QString kBotoesNavegacao;  // "SSSSSNNNNNNNSNNSSS"
    static const QString kBotoesFaixa;      // "NNNNNNNNNNNNNSSNNN"

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void carrega();
    void mostraPagina(std::int32_t pagina);
    QString registro(std::int32_t numero);
    void abreFaixa(const QString& operacao);
    void fechaFaixa();
    void confirma();
    void imprime();
    void pesquisa();
    void grava();
    void fecha();

    QFile m_spool;
    QVector<std::int32_t> m_inicioPagina;  // own copy of the page table, entries 0..n+1
    std::int32_t m_totalPaginas = 0;

    QPlainTextEdit* txtRelatorio;
    QLabel* lblPagina;
    QLineEdit* txtPagina;
    QLabel* lblSelPaginas;
    QLineEdit* txtPagDe;
    QLabel* lblAte;
    QLineEdit* txtPagAte;
    QLabel* lblnCopias;
    QLineEdit* txtnCopias;
    QLabel* lblProcurar;
    QLineEdit* txtArqTexto;
    QLabel* lblNomeArq;
};

// Opens the preview of the spool just written (or reloads the open one and brings it to the
// front), as a child of the main window.
void MostraRelatorio();
