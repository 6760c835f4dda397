#pragma once
// Fixed-width records of the files other programs read (legal files, payroll files, exports):
// a layout is a table of fields, each at its first column with its width, its alignment and
// what a value longer than the field does. One builder gives exactly the layout's bytes in
// Windows-1252 (one byte a character); one reader gives the field texts back; one file
// writer adds the layout's line end, counts the records and replaces the file only when the
// whole file was written.
//
//   const text::LayoutFixo kEvento({
//       {"Tipo", 1, 2},
//       {"Empregado", 3, 10, text::Alinhamento::Zeros},
//       {"Nome", 13, 30, text::Alinhamento::Esquerda, text::Excesso::Corta}});
//   text::ArquivoRegistros arq(caminho);
//   if (!arq.abre()) { mensagem(arq.erro()); return; }
//   for (...) if (!arq.grava(kEvento, {"10", QString::number(codigo), nome})) break;
//   if (!arq.conclui()) mensagem(arq.erro());   // nothing left behind
#include "GravacaoArquivo.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace text {

enum class Alinhamento {
    Esquerda,  // blanks on the right
    Direita,   // blanks on the left
    Zeros,     // zeros on the left
};

// A value longer than its field.
enum class Excesso {
    Recusa,  // the record is refused with the field's name
    Corta,   // its first `largura` characters
};

struct CampoFixo {
    QString nome;
    int coluna = 1;   // first column, from 1
    int largura = 0;  // 0 for a field a run leaves out (a layout built for a typed width)
    Alinhamento alinhamento = Alinhamento::Esquerda;
    Excesso excesso = Excesso::Recusa;
};

// The fields in column order; columns no field covers are blanks. Fields must not overlap
// (a layout is the program's own table: an overlap stops it at once).
class LayoutFixo {
public:
    explicit LayoutFixo(QList<CampoFixo> campos, QByteArray fimLinha = QByteArrayLiteral("\r\n"));

    const QList<CampoFixo>& campos() const { return m_campos; }
    // Characters (and bytes) of a record, without its line end.
    int tamanho() const { return m_tamanho; }
    const QByteArray& fimLinha() const { return m_fimLinha; }
    // The field's place in campos(), or -1.
    int indice(const QString& nome) const;

private:
    QList<CampoFixo> m_campos;
    QByteArray m_fimLinha;
    int m_tamanho = 0;
};

// One record being filled: values by field name or place; a field never set is blank (or
// zeros). monta() gives the bytes without the line end, or empty with erro() naming the
// field that refused its value.
class RegistroFixo {
public:
    explicit RegistroFixo(const LayoutFixo& layout);
    RegistroFixo(const LayoutFixo& layout, const QStringList& valores);  // in field order

    RegistroFixo& define(const QString& campo, const QString& valor);
    RegistroFixo& define(const QString& campo, qint64 numero);
    RegistroFixo& define(const QString& campo, const QDate& data);  // "yyyyMMdd"
    RegistroFixo& define(int indice, const QString& valor);

    QByteArray monta() const;
    QString erro() const { return m_erro; }
    const LayoutFixo& layout() const { return *m_layout; }

private:
    const LayoutFixo* m_layout;
    QStringList m_valores;
    mutable QString m_erro;
};

// The bytes of one record of `layout` with `valores` in field order (missing ones blank);
// empty with `erro` set when a field refuses its value.
QByteArray MontaRegistro(const LayoutFixo& layout, const QStringList& valores,
                         QString* erro = nullptr);

// Records built in place, one after another, each with its layout's line end, in one buffer
// kept from use to use (limpa() keeps its capacity): a body puts its figures straight into
// the fields, the rules of MontaRegistro, with no text per field. A refused value leaves
// erro() set and the fields after it unput.
//
//   bloco.limpa();
//   bloco.novo(kEvento);
//   bloco.campo(0, QLatin1StringView("10")); bloco.numero(1, codigo); bloco.campo(2, nome);
//   if (!arq.grava(bloco)) ...
class BlocoRegistros {
public:
    void limpa();
    // A record of `layout` after those before: blanks, zeros in its zero-filled fields.
    void novo(const LayoutFixo& layout);
    // The field at place `indice` of the record begun last.
    bool campo(int indice, QStringView valor);
    bool campo(int indice, QLatin1StringView valor);
    bool campo(int indice, char valor);
    // A whole number's decimal digits, "-" first when negative.
    bool numero(int indice, qint64 numero);
    // Back to the first `registros` records (a day refused leaves none of its own).
    void desfaz(int registros);

    int registros() const { return int(m_inicios.size()); }
    // The records with their line ends.
    QByteArrayView bytes() const { return QByteArrayView(m_bytes.constData(), m_bytes.size()); }
    // Record i with its line end.
    QByteArrayView registro(int i) const;
    const QString& erro() const { return m_erro; }

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_inicios;
    const LayoutFixo* m_layout = nullptr;
    QString m_erro;
};

// The field texts of a record (its line end, if any, ignored): blanks on the padding side
// dropped, and the leading zeros of a zero-filled field ("0000" reads "0"). Nothing when the
// record is shorter than the layout.
std::optional<QStringList> LeRegistro(const LayoutFixo& layout, QByteArrayView registro);

// Records written under a temporary name in the file's folder and renamed over the file at
// conclui(): a run that fails or stops early leaves no file, and an existing file stays as
// it was. Every message names the file.
class ArquivoRegistros {
public:
    explicit ArquivoRegistros(const QString& caminho);
    ~ArquivoRegistros();  // without conclui(), the temporary file goes
    ArquivoRegistros(const ArquivoRegistros&) = delete;
    ArquivoRegistros& operator=(const ArquivoRegistros&) = delete;

    bool abre();
    // One record and its layout's line end. False, with erro(), when a field refuses its
    // value or the write fails; the file is then given up and later records are refused.
    bool grava(const RegistroFixo& registro);
    bool grava(const LayoutFixo& layout, const QStringList& valores);
    // A record already built (MontaRegistro) and its line end.
    bool grava(const QByteArray& bytes, const QByteArray& fimLinha);
    // The records of a block, their line ends in it; refused (erro()) when the block holds a
    // refusal.
    bool grava(const BlocoRegistros& bloco);
    // Flushes the file to the disk and renames it into place, then flushes its folder; false
    // with erro() when anything failed before or now.
    bool conclui();
    // Gives the file up: the temporary name goes, the file named stays as it was.
    void descarta();

    int registros() const { return m_registros; }
    QString caminho() const { return m_caminho; }
    QString erro() const { return m_erro; }

private:
    bool gravaBytes(QByteArrayView bytes);
    bool falha(const QString& mensagem);

    QString m_caminho;
    ArquivoNovo m_arquivo;
    int m_registros = 0;
    bool m_aberto = false;
    bool m_falhou = false;
    QString m_erro;
};

} // namespace text
