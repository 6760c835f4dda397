#pragma once
// The reader of clock punch files: a layout and a file's bytes in, the punches to stage and
// the lines to report out. It needs no window and no database, so that a test or a fuzz
// target can drive it from a byte buffer.
//
// The file is Windows-1252 text: one byte is one character, so layout columns count bytes.
// A line ends at LF, CR LF or a lone CR; the last line may have no line end. A UTF-8
// byte-order mark at the file's start is dropped (text::LeLinhas).
//
// Every line counts (its number is the staging key Chave, running on across the files of
// one run). Each line then ends in one of three ways:
// - skipped silently: a blank line; a calendar date outside the date window (the period
//   widened by one day on each side, compared as texts); a clock number that no clock box
//   matches (a blank clock number matches none); a function other than the function box;
// - reported and not staged (one line of the run's report, the rest of the file still read):
//   a line that ends before the last column of its badge, date, time or clock field (a clock
//   still writing its file, a file cut short), whatever the filters; a date text that is no calendar date
//   "yyyyMMdd", wherever it would sort (damaged bytes are no date outside the period); a time text that is not "HH.MM" (00-23, 00-59); a numeric badge that is not
//   digits with padding blanks around them (a sign, a point, an exponent, a letter, a
//   control byte, or no digit at all); a value that does not fit its staging column (a
//   numeric badge outside 32 bits, a text badge over 11 characters, a clock number, function
//   or direction over 5; trailing blanks are padding and do not count);
// - staged.
#include "LayOutRelogio.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include "TextoFixo.h"
#include <QIODevice>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace importacao {

// One punch of a line that passed, with the values the staging row takes (trailing blanks
// of the text fields dropped).
struct MarcacaoLida {
    qint32 Cracha = 0;          // numeric badge (kinds other than "PIS" and "CPF")
    TextoFixo<11> CrachaTexto;  // text badge as cut (kinds "PIS" and "CPF")
    TextoFixo<8> Data;          // "yyyyMMdd", a calendar date
    TextoFixo<5> Hora;          // "HH.MM"
    TextoFixo<5> Sentido;       // empty when the layout has no direction field
    TextoFixo<5> Relogio;       // empty when the layout has no clock field
    TextoFixo<5> Funcao;        // empty when the layout has no function field
    qint64 Chave = 0;           // the line's number in the run, from 1
};

// Why a line was reported.
enum class MotivoRelato {
    Data,            // the date text is no calendar date
    Hora,            // the time text is not HH.MM
    CrachaNumerico,  // the numeric badge does not fit 32 bits
    CrachaInvalido,  // the numeric badge holds something else than digits and padding blanks
    CrachaTexto,     // the text badge has more than 11 characters
    Relogio,         // the clock number has more than 5 characters
    Funcao,          // the function has more than 5 characters
    Sentido,         // the direction has more than 5 characters
    // The line ends before the last column of a field it needs (the first such in the line):
    CortadaCracha, CortadaData, CortadaHora, CortadaRelogio,
    SemEmpregado,    // staged, but no employee has the badge
};

// A line read but not staged.
struct LinhaRelatada {
    QString arquivo;  // the file's name as the run names it
    qint64 linha = 0; // its number in the run (the Chave it would have had)
    QString texto;    // the line as read, without its line end
    MotivoRelato motivo = MotivoRelato::Data;

    // The report line: "Arquivo: <file> - Linha: <n> - <reason>: <text>".
    QString mensagem() const;
};

// What the run's window gives the reader besides the layout.
struct FiltrosLeitura {
    QString idEmpregado = QStringLiteral("CODIGO");  // mIdEmpregado
    QDate inicio;                                     // the period's first day
    QDate fim;                                        // its last day
    QStringList relogios;  // the clock boxes txtRelogios(0..9); blank boxes are ignored
    QString funcao;        // the function box txtFuncao; blank: no function filter
};

class LeitorArquivoRelogio {
public:
    LeitorArquivoRelogio(const LayOutRelogio& layout, const FiltrosLeitura& filtros);

    // Called for every line read, before it is judged, with its number and text: the run
    // shows "Lendo TXT: " and the line, repainting a few times a second.
    using Progresso = std::function<void(qint64 linha, const QString& texto)>;
    void defineProgresso(Progresso p) { m_progresso = std::move(p); }

    // Hands each punch that passes to `destino` as it is read, instead of keeping it in
    // marcacoes(): a run stages a big file with no second copy of its punches.
    using Destino = std::function<void(MarcacaoLida&& m)>;
    void defineDestino(Destino d) { m_destino = std::move(d); }
    // Whether some employee has a punch's badge: a punch no one has is still staged (an
    // employee registered later takes it from the staging) and is listed in semEmpregado().
    using CrachaConhecido = std::function<bool(const MarcacaoLida& m)>;
    void defineCrachaConhecido(CrachaConhecido c) { m_conhecido = std::move(c); }

    // Reads every line of one file's bytes; the numbering goes on from the file before.
    void le(const QByteArray& conteudo, const QString& arquivo);
    // The same from a device, read from where it stands to its end in pieces of `pedaco`
    // bytes (a line longer than a piece is put together), so a big file is never held whole.
    static constexpr qsizetype kPedaco = 1 << 20;
    void le(QIODevice& origem, const QString& arquivo, qsizetype pedaco = kPedaco);

    // Lines read so far, all files together, staged or not (mSequencia).
    qint64 linhasLidas() const { return m_linhas; }
    // The punches to stage, in file order.
    const QVector<MarcacaoLida>& marcacoes() const { return m_marcacoes; }
    QVector<MarcacaoLida> tomaMarcacoes() { return std::move(m_marcacoes); }
    // The reported lines, in file order.
    const QVector<LinhaRelatada>& relatadas() const { return m_relatadas; }
    // The staged punches whose badge no employee has, in file order.
    const QVector<LinhaRelatada>& semEmpregado() const { return m_semEmpregado; }

private:
    void leLinha(const QString& linha, const QString& arquivo);
    bool passaRelogio(QStringView relogio) const;

    LayOutRelogio m_layout;
    FiltrosLeitura m_filtros;
    bool m_crachaTexto;
    QString m_limiteInferior;
    QString m_limiteSuperior;
    QVector<double> m_relogios;  // the values of the non-blank clock boxes
    QString m_funcao;            // the function box trimmed
    Progresso m_progresso;
    Destino m_destino;
    CrachaConhecido m_conhecido;
    qint64 m_linhas = 0;
    qsizetype m_larguraNecessaria = 0;  // a line this long ends inside none of the fields it needs
    QString m_linha; // the line at hand, decoded into the same buffer line after line
    QString m_data;  // the line at hand's date text
    TextoFixo<8> m_ultimaDataValida;  // the last date text that was a calendar date
    QString m_hora;  // and its time text
    QVector<MarcacaoLida> m_marcacoes;
    QVector<LinhaRelatada> m_relatadas;
    QVector<LinhaRelatada> m_semEmpregado;
};

// The numeric badge of a text, exactly: the number it begins with (blanks ignored wherever
// they stand, reading stops at the first character that cannot belong to a number; an
// optional sign, decimals and an exponent "E" or "D"), rounded to a whole number with
// halves to the even one; 0 when the text holds no number. Empty when the whole number does
// not fit a signed 32-bit integer. Used for the badge field of a punch line and for an
// employee's badge taken from a text column.
std::optional<qint32> CrachaNumerico(QStringView texto);

// How many lines `conteudo` holds at most (LF, CR LF and a lone CR each end one).
qsizetype QuantidadeLinhas(const QByteArray& conteudo);
// The same of a device's bytes from where it stands to its end, read in pieces; the device is
// left where it stood. Throws db::DbError when it cannot be read.
qsizetype QuantidadeLinhas(QIODevice& origem, qsizetype pedaco = LeitorArquivoRelogio::kPedaco);

} // namespace importacao
