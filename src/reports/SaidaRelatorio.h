#pragma once
// Where the lines of a report go. A builder writes lines and says where pages begin (through
// Paginador.h); the output makes its bytes and page table:
//   SaidaPrevia    the preview text, every line ended by CR LF, and its page table of
//                  1-based character positions (CR LF counts two);
//   SaidaMatricial the raw bytes for a dot-matrix printer: a control line (15 condensed or 18
//                  normal width) first, a form feed line (12) as each page begins, 18 then 12
//                  at the end, every line in Windows-1252 ended by CR LF, into a DestinoBytes
//                  (a file, the quick-print target, or the bytes of a raw print job);
//   SaidaSpool     the 132-byte records of the listings' spool and its page table of record
//                  numbers.
// No page table has a fixed size.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// The listings' spool: records of 132 bytes, no line ends, in the file the preview reads.
inline constexpr int kTamanhoRegistroSpool = 132;
inline const QString kArquivoSpool = QStringLiteral("Reltxt.dat");

// One spool record: the line cut to 132 characters, padded with blanks, in Windows-1252.
QByteArray RegistroSpool(const QString& linha);

namespace relatorios {

// The bytes of a raw output. The windows give the print queue's: they collect the bytes
// (DestinoMemoria) and hand them to the spooler as one job.
class DestinoBytes {
public:
    virtual ~DestinoBytes() = default;
    virtual bool grava(const QByteArray& bytes) = 0;
    // After the last bytes: flushed and closed. False when anything failed.
    virtual bool conclui() = 0;
    // What went wrong, naming the target.
    virtual QString erro() const = 0;
};

// A path opened as given, replacing what it holds: a file, or a device node.
class DestinoArquivo : public DestinoBytes {
public:
    explicit DestinoArquivo(const QString& caminho);
    // False, with erro() naming the path, when it cannot be opened for writing (a folder, a
    // file in a folder that does not exist, a device that is not there).
    bool abre();
    bool grava(const QByteArray& bytes) override;
    bool conclui() override;
    QString erro() const override { return m_erro; }

private:
    bool falha(const QString& modelo);
    QString m_caminho;
    QFile m_arquivo;
    QString m_erro;
};

class DestinoMemoria : public DestinoBytes {
public:
    bool grava(const QByteArray& bytes) override {
        m_bytes += bytes;
        return true;
    }
    bool conclui() override { return true; }
    QString erro() const override { return {}; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Raw print control codes, each written as a line of its own.
inline constexpr char kCondensado = 15;
inline constexpr char kNormal = 18;
inline constexpr char kSaltoPagina = 12;

class SaidaRelatorio {
public:
    virtual ~SaidaRelatorio() = default;

    // One line; the output adds its line end. False once the output failed.
    virtual bool linha(const QString& texto) = 0;
    // One line already in Windows-1252, as the bodies build theirs; the output adds its line
    // end. The raw outputs take the bytes as they are, the preview their characters.
    virtual bool linhaBytes(QByteArrayView bytes);
    // The blank line that ends a block: one blank on the matrix output, empty elsewhere.
    virtual bool linhaEmBranco() { return linha(QString()); }
    // Page `pagina` (from 1) begins: after the closing lines of the page before it, before
    // its header.
    virtual bool iniciaPagina(int pagina) = 0;
    // After the last line: the end of the page table, the closing control lines.
    virtual bool termina() = 0;

    bool falhou() const { return m_falhou; }
    QString erro() const { return m_erro; }
    // Entry p is where page p begins; after termina(), entry n+1 is one past the end. Entry
    // 0 is 0. Empty for the matrix output.
    const std::vector<qint64>& inicioPagina() const { return m_inicioPagina; }
    int paginas() const { return m_paginas; }

protected:
    bool falha(const QString& erro);
    void marcaPagina(int pagina, qint64 inicio);
    void marcaFim(qint64 fim);

    std::vector<qint64> m_inicioPagina{0};
    int m_paginas = 0;
    bool m_falhou = false;
    QString m_erro;

private:
    QString m_decodificada;  // linhaBytes' line for an output of texts, reused
};

class SaidaPrevia : public SaidaRelatorio {
public:
    bool linha(const QString& texto) override;
    bool linhaBytes(QByteArrayView bytes) override;
    bool iniciaPagina(int pagina) override;
    bool termina() override;

    // Called as page p+1 begins, with page p complete: a graphic run prints it then.
    std::function<void(int pagina)> aoConcluirPagina;

    const QString& texto() const { return m_texto; }
    // Page p's text, its closing line end included (the last page up to the end of the text).
    QStringView textoPagina(int pagina) const;

private:
    QString m_texto;
};

class SaidaMatricial : public SaidaRelatorio {
public:
    // The first control line: kCondensado, or kNormal for reports at most 80 columns wide.
    explicit SaidaMatricial(DestinoBytes& destino, char primeiroControle = kCondensado);

    // Writes the first control line.
    bool inicia();
    bool linha(const QString& texto) override;
    bool linhaBytes(QByteArrayView bytes) override;
    bool linhaEmBranco() override { return linha(QStringLiteral(" ")); }
    bool iniciaPagina(int pagina) override;
    // 18 then 12, and the target concluded.
    bool termina() override;

private:
    bool grava(const QByteArray& bytes);
    DestinoBytes& m_destino;
    char m_primeiroControle;
    QByteArray m_linha;  // a line and its end, reused from line to line
};

class SaidaSpool : public SaidaRelatorio {
public:
    explicit SaidaSpool(QIODevice* destino) : m_destino(destino) {}
    bool linha(const QString& texto) override;
    bool linhaBytes(QByteArrayView bytes) override;
    bool iniciaPagina(int pagina) override;
    bool termina() override;
    int registros() const { return m_registros; }

private:
    bool grava(const QByteArray& registro);
    QIODevice* m_destino;
    int m_registros = 0;
    QByteArray m_registro;
};

// A page range of a preview text (`inicioPagina` as SaidaPrevia leaves it) as raw bytes: the
// control line 15; `copias` times the pages `de` to `ate`, each without its closing line end
// written as one line, then a form feed line; the control line 18. Pages the table does not
// hold are left out.
QByteArray PaginasMatriciais(QStringView texto, const std::vector<qint64>& inicioPagina, int de,
                             int ate, int copias);

} // namespace relatorios
