#pragma once
// The absenteeism report's run, as its window's confirm starts it: the counting, the output
// set-up, one report body (the report model with the excuses by justification, or the
// spreadsheet model) and the ending; afterwards, the page-range prints from the preview.
// Where the lines go (the console's outputs, reports/SaidaConsole.h):
//   "Impressora =>" with "Rápida (matricial)"  raw bytes to the quick-print target;
//   "Impressora =>" with "Gráfica"             the hidden preview text, each page printed
//                                              (one job) as the next begins, the last at the end;
//   "Arquivo        =>"                        the named file: the raw bytes with "Rápida
//                                              (matricial)", the preview text with "Gráfica";
//                                              nothing is printed;
//   "Visualisar ..." ticked                    the preview (and the file), shown afterwards.
// A report that begins no page (the spreadsheet always) prints as one page. Nothing is
// written to the database and no audit record is appended. Widget-free: the quick-print
// target and the graphic printer come in as the console's seams.
//
//   absenteismo::RelatorioAbsenteismo r(abreAlvoRapido, &impressora);
//   switch (r.Executa(gConexao, opcoes, ambiente)) { ... r.Mensagem() ... r.Texto() ... }
//   r.ImprimePaginas("2", "3", "1", chkMatricial->isChecked(), &erro);
#include "ContagemAbsenteismo.h"
#include "reports/SaidaConsole.h"
#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

namespace absenteismo {

// What the window says when "&Confirma" is pressed.
struct OpcoesAbsenteismo {
    QDate dataInicial, dataFinal;
    bool modeloRelatorio = true;  // "Modelo Relatório"; otherwise "Modelo Planilha Excel"
    bool arquivo = false;         // "Arquivo        =>"; otherwise "Impressora =>"
    QString nomeArquivo;          // txtArquivo
    bool matricial = false;       // "Rápida (matricial)"; otherwise "Gráfica"
    bool paisagem = true;         // "Paisagem"; otherwise "Retrato"
    bool visualisaAntes = true;
};

// What the run takes from the program: the company, the user's structures, the variant, the
// engine setting (which decides how graphic page ranges are printed) and the moment of the
// titles.
struct AmbienteAbsenteismo {
    int empresa = 0;
    QString filtroEstruturas;
    QVariantList valoresEstruturas;
    bool heskul = false;
    QString bancoDados = QStringLiteral("SQL");
    QDateTime agora;
    // The captions of the run's steps, for the window's waiting panel; may be empty.
    std::function<void(const QString&)> legenda;
};

enum class ResultadoAbsenteismo {
    Recusado,    // refused before anything ran (the file's name): Mensagem(), the window stays
    Falhou,      // the output failed: Mensagem() names it, the window stays
    SemDados,    // the counting's message: Mensagem(), the window closes
    Concluido,   // written or printed: the window closes
    Previa,      // the window shows Texto()
};

inline constexpr char kSemArquivoAbsenteismo[] =
    "Foi selecionado a saída para Arquivo, porém não foi definido o arquivo a gravar !";

class RelatorioAbsenteismo {
public:
    RelatorioAbsenteismo(relatorios::AbreDestino abreAlvoRapido, relatorios::ImpressoraGrafica* impressora);
    ~RelatorioAbsenteismo();

    ResultadoAbsenteismo Executa(db::Connection& c, const OpcoesAbsenteismo& o, const AmbienteAbsenteismo& a);
    QString Mensagem() const { return m_mensagem; }

    // After a run: the preview text, the pages the report began, and the window's page table
    // (entry 0 is 0, entry p the 1-based position of page p's first character, entry
    // Paginas() + 1 the text's length).
    QString Texto() const;
    int Paginas() const;
    std::vector<qint64> InicioPagina() const;
    // The pages a range can take: the pages begun, or one for a text that began none.
    int PaginasImpressas() const;

    // The page-range print of the preview (the form's texts read and brought into range):
    // raw bytes to the quick-print target with `matricial`, as one job; graphic pages one job
    // each when the engine setting is "SQL", one job per copy otherwise. False, with `erro`
    // (empty when there was nothing to print), when nothing printed.
    bool ImprimePaginas(const QString& de, const QString& ate, const QString& copias, bool matricial,
                        QString* erro);

private:
    relatorios::AbreDestino m_abreAlvo;
    relatorios::ImpressoraGrafica* m_impressora;
    std::unique_ptr<relatorios::ImpressoraGrafica> m_semImpressao;
    std::unique_ptr<relatorios::SaidaConsole> m_saida;
    OpcoesAbsenteismo m_opcoes;
    QString m_bancoDados;
    QString m_mensagem;
};

} // namespace absenteismo
