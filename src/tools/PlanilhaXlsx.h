#pragma once
// The console's workbook written as its cells come: the sheet's XML deflated into its zip
// entry piece by piece, through a GravacaoEmPartes, holding one block of sixteen rows and the
// sheet's distinct texts, never the whole sheet. Its parts are byte for byte those the
// console's workbooks have always had (libxlsxwriter's for the same calls): one worksheet
// "Sheet1", every cell and the formatted columns under the one number format "#,##0.00",
// those columns 20 wide, the texts in the shared table in the order they first come.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <memory>

namespace text {
class GravacaoEmPartes;
}

namespace ferramentas {

class PlanilhaXlsx {
public:
    // `ultimaColuna`: the last column under the format and the width (-1 for none);
    // `ultimaLinha`: the last row that will hold a cell (-1 for none), for the sheet's
    // dimension, which comes before its rows. `criada`: the workbook's creation time.
    PlanilhaXlsx(text::GravacaoEmPartes& destino, int ultimaColuna, qint64 ultimaLinha, const QDateTime& criada);
    ~PlanilhaXlsx();

    // The cells row after row, left to right in a row (0-based).
    void numero(quint32 linha, quint32 coluna, double valor);
    // A text as the shared table keeps it (up to a NUL character); an empty one is a blank
    // cell under the format.
    void texto(quint32 linha, quint32 coluna, const QString& valor);
    // False once the file failed: the cells after it are not worth making.
    bool ok() const;
    // The shared texts and the parts after the sheet, and the zip's directory. False with
    // `motivo` when the workbook went past the 4 GB a zip without extensions holds; a failed
    // write is the destination's to tell.
    bool conclui(QString* motivo);

    class Zip;

private:
    void celula(quint32 linha, quint32 coluna, const char* tipo, QByteArrayView valor);
    void fechaBloco();
    void despeja(bool tudo);

    text::GravacaoEmPartes& m_destino;
    std::unique_ptr<Zip> m_zip;
    QDateTime m_criada;
    // The XML of the sheet not yet deflated.
    QByteArray m_xml;
    // The rows of the current block of sixteen: each row's number and its cells' XML; the
    // block's first and last columns (its rows' spans).
    struct Linha {
        quint32 numero = 0;
        QByteArray celulas;
    };
    std::array<Linha, 16> m_bloco;
    int m_linhasBloco = 0;
    bool m_comDados = false;  // a row written: the sheet's data opened
    quint32 m_numeroBloco = 0;
    quint32 m_primeiraColuna = 0;
    quint32 m_ultimaColuna = 0;
    // The shared texts: their index, and the texts in that order.
    QHash<QString, quint32> m_indices;
    QList<QString> m_textos;
    quint64 m_celulasTexto = 0;
};

} // namespace ferramentas
