#pragma once
// The console's output: where a run's report goes, how long its pages are, and how the run
// closes (SaidaRelatorio.h holds the outputs, Paginador.h the page rule). Widget-free: the
// graphic printer and the quick-print target come in through ImpressoraGrafica and a
// factory of DestinoBytes, which the window fills (and tests replace with recorders).
//
//   relatorios::SaidaConsole saida(opcoes, abreAlvoRapido, &impressora);
//   if (!saida.inicia()) { mensagem(saida.erro()); return; }   // the target named
//   ... builders write through saida.paginador() ...
//   const relatorios::FimSaida fim = saida.termina();
//   if (!fim.ok) mensagem(fim.erro);
//   else if (fim.mostraPrevia) ... show saida.previa()->texto() ...
//
// After a preview run the window keeps the SaidaConsole for its page-range prints
// (imprimePaginas) and searches (Procura).
#include "Paginador.h"
#include "SaidaRelatorio.h"
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>

namespace relatorios {

class ArquivoProvisorio;

// What the panel "Saída" and the mode say when "&Confirma" is pressed.
struct OpcoesSaida {
    QChar modo = QLatin1Char('1');  // gModo
    bool visualisaAntes = true;     // "Visualisar antes de imprimir"
    bool matricial = false;         // "Rápida (matricial)"; otherwise "Gráfica"
    bool paisagem = true;           // "Paisagem"; otherwise "Retrato"
    bool pdf = false;               // "Formato PDF"
    bool arquivo = false;           // destination "Arquivo        =>"; otherwise "Impressora =>"
    QString nomeArquivo;            // txtArquivo
    bool extratoCompleto = false;   // mode "B" with "Extrato (Completo)"
    bool etiqueta = false;          // modes "1", "G" with "Etiqueta"
    // A label run of a sheet model: its labels go to the label report, and the close-out
    // neither shows nor prints.
    bool etiquetasEmFolha = false;
    bool papelCarta = false;        // Letter instead of A4 ("8) FANTREL")
};

enum class TipoSaida {
    Previa,     // built in the preview and shown
    Grafica,    // built in the hidden preview and printed
    Matricial,  // raw bytes to the quick-print target or the named file
};
TipoSaida TipoDaSaida(const OpcoesSaida& opcoes);

// Page length, PDF page length and graphic font size of a run.
PaginaImpressa PaginaDoConsole(const OpcoesSaida& opcoes);

// How a graphic document is printed: Courier New at `pontos`, the orientation and the paper,
// and the lines each sheet holds (0: as many as the font fits); a page longer than that goes
// on to the next sheet.
struct FormatoGrafico {
    int pontos = 10;
    bool paisagem = true;
    bool papelCarta = false;
    int linhas = 0;
};

// The lines of a sheet that holds each of `paginas` whole: the page length, or more for a
// page that also holds the closing lines of its report, counted to its last line that is not
// blank (the empty lines that fill a page print nothing).
int LinhasDaFolha(int linhasPagina, const QList<QStringList>& paginas);

// One graphic document is one print job. Each page is a list of lines printed from the top
// of a sheet; a page longer than a sheet goes on to the next one, so a document of one page
// holding a whole text prints that text as a flow.
class ImpressoraGrafica {
public:
    virtual ~ImpressoraGrafica() = default;
    // False with `erro` naming the printer when the job could not be printed.
    virtual bool imprime(const QList<QStringList>& paginas, const FormatoGrafico& formato,
                         QString* erro) = 0;
};

// Opens the quick-print target for raw bytes; nullptr with `erro` naming it when it cannot
// be opened.
using AbreDestino = std::function<std::unique_ptr<DestinoBytes>(QString* erro)>;

// The lines of a stretch of preview text (each ended by CR LF; a last line without it kept).
QStringList LinhasDoTexto(QStringView texto);

// The fields of the page-range print form read and brought into range: the leading number of
// each text, to the nearest whole number (a half to the even one); copies at least 1 (and at
// most 32767); the first page between 1 and `paginas`; the last between the first and
// `paginas`. With no pages the range is empty.
struct FaixaPaginas {
    int de = 0;
    int ate = 0;
    int copias = 1;
    bool vazia() const { return de < 1 || ate < de; }
};
FaixaPaginas LeFaixaPaginas(const QString& de, const QString& ate, const QString& copias,
                            int paginas);

// A search of the preview: `busca` trimmed of blanks, exact and case-sensitive, from just
// past the current selection (0-based start and length: the occurrence found last), or from
// the selection's start when nothing is selected; no wrapping to the top. The 0-based
// position found, or -1 (also for a blank text).
qint64 Procura(QStringView texto, const QString& busca, qint64 inicioSelecao,
               qint64 tamanhoSelecao);

struct FimSaida {
    bool ok = true;
    bool mostraPrevia = false;  // the window becomes the preview
    QString erro;               // when not ok: what failed, naming the target or printer
};

class SaidaConsole {
public:
    // `abreAlvoRapido` opens the quick-print target (matrix runs to "Impressora =>", raw
    // page-range prints); `impressora` prints graphic pages. Either may be empty where the
    // options never need it.
    SaidaConsole(const OpcoesSaida& opcoes, AbreDestino abreAlvoRapido,
                 ImpressoraGrafica* impressora);
    ~SaidaConsole();
    SaidaConsole(const SaidaConsole&) = delete;
    SaidaConsole& operator=(const SaidaConsole&) = delete;

    // The output set-up: opens the target (a matrix run writes its first control line, 18 in
    // mode "6", 15 otherwise); beside a preview or graphic run the named file of "Arquivo
    // =>" is only tried, and keeps what it holds until the close-out. False, with erro()
    // naming what could not be opened, and nothing written anywhere.
    bool inicia();

    SaidaRelatorio& saida();
    Paginador& paginador() { return *m_paginador; }
    const PaginaImpressa& pagina() const { return m_pagina; }
    TipoSaida tipo() const { return m_tipo; }
    const OpcoesSaida& opcoes() const { return m_opcoes; }
    // The preview text and its page table (preview and graphic runs), else nullptr.
    const SaidaPrevia* previa() const { return m_previa.get(); }
    FormatoGrafico formato() const;
    // Letter from now on ("8) FANTREL" sets it after the loop, before its text).
    void usaPapelCarta() { m_opcoes.papelCarta = true; }

    // The close-out: a matrix run's closing 18 and 12; the named file of "Arquivo        =>"
    // gets the report's lines (a preview of raw text as a matrix run writes them, with its
    // control lines; a graphic report as its plain lines); a graphic run prints the last page,
    // or with "Formato PDF" the whole text as one document; a preview run ends in the preview.
    // The named file is written whole under a temporary name of its own (a matrix run's as
    // it goes) and takes its name here, so that a run that stops before its close-out (one
    // rolled back, or killed) leaves the file before it whole.
    FimSaida termina();
    // The named file of "Arquivo        =>" written whole under its temporary name and
    // flushed to the disk, ahead of the close-out: a run that writes calls it before its
    // commit, so that a file that cannot be written (a full disk) fails the run with nothing
    // committed. False with erro(). termina() then only gives the file its name.
    bool gravaArquivo();
    // A run that ends without its close-out: the named file's temporary name goes, and the
    // file stays as it was. Nothing after termina().
    void descarta();

    // Prints pages of the preview after a preview run: raw text (the run's "Rápida
    // (matricial)") to the quick-print target, or each copy of the range as one graphic
    // document, one page of the report a page of the document; with "Formato PDF" each copy is
    // the range's text as one flowing document. False, with `erro`, when nothing printed.
    bool imprimePaginas(const FaixaPaginas& faixa, QString* erro);

    QString erro() const { return m_erro; }

private:
    bool imprimeGrafico(const QList<QStringList>& paginas);
    QStringList linhasDaPagina(int pagina) const;
    bool falha(const QString& erro);
    std::unique_ptr<DestinoArquivo> arquivoNomeado();
    bool colocaArquivo();

    OpcoesSaida m_opcoes;
    TipoSaida m_tipo;
    PaginaImpressa m_pagina;
    AbreDestino m_abreAlvo;
    ImpressoraGrafica* m_impressora;
    std::unique_ptr<DestinoBytes> m_alvo;       // a matrix run's target
    std::unique_ptr<DestinoArquivo> m_arquivo;  // "Arquivo        =>" beside a preview
    std::unique_ptr<ArquivoProvisorio> m_provisorio;  // the named file's temporary name
    std::unique_ptr<DestinoMemoria> m_bytesArquivo;
    std::unique_ptr<SaidaPrevia> m_previa;
    std::unique_ptr<SaidaMatricial> m_matricial;
    std::unique_ptr<SaidaRelatorio> m_duplicada;  // preview and raw bytes of the same lines
    std::unique_ptr<Paginador> m_paginador;
    QString m_erro;
    bool m_iniciada = false;
    bool m_arquivoGravado = false;  // gravaArquivo() closed the output
    int m_linhasFolha = 0;  // the longest page printed yet, so that every sheet keeps one pitch
};

} // namespace relatorios
