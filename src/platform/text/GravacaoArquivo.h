#pragma once
// What every file the program writes goes through before it takes its name: its bytes on
// the disk, one rename over the file it replaces, and the folder's entries on the disk after
// it, so that after a power loss the file stands either whole and new or as it was. And the
// operator's words for a write that failed.
#include <QByteArrayView>
#include <QString>
#include <memory>

class QSaveFile;

namespace text {

// Why a write into `caminho` failed: a full disk (the system's ENOSPC or EDQUOT, or a disk
// left without a free block) says so and names the folder; otherwise the system's reason
// when `erroSistema` gives one, else `textoQt` (Qt's, which says "Unknown error" after a
// buffered write that went in part).
QString MotivoDaGravacao(const QString& caminho, int erroSistema, const QString& textoQt);

// The bytes of the file at `caminho` flushed to the disk (fsync). A device node or a pipe
// passes as it is. False with `motivo`.
bool GravaNoDisco(const QString& caminho, QString* motivo);

// The entries of a folder flushed to the disk, so that a name taken in it stands.
bool GravaPastaNoDisco(const QString& pasta, QString* motivo);

// `provisorio`, flushed to the disk, renamed over `destino` in one rename (a file there is
// replaced at once, never removed first), and the folder flushed after. False with `motivo`,
// `destino` then as it was.
bool ColocaNoLugar(const QString& provisorio, const QString& destino, QString* motivo);

// A QSaveFile's bytes flushed to the disk before it takes its name, then its folder. False
// with `motivo` (the temporary file then gone, the file before kept).
bool ConcluiGravacao(QSaveFile& arquivo, QString* motivo);

// A file written in pieces through a QSaveFile, for a file too large to build whole first:
// nothing takes the name `caminho` until `conclui` has every piece on the disk. The first
// failure (the file not opened, a piece not written) is kept and ends the writing; dropped
// before `conclui`, or failed, it leaves the file before as it was and no temporary file.
class GravacaoEmPartes {
public:
    explicit GravacaoEmPartes(const QString& caminho);
    ~GravacaoEmPartes();
    GravacaoEmPartes(const GravacaoEmPartes&) = delete;
    GravacaoEmPartes& operator=(const GravacaoEmPartes&) = delete;

    // False once anything failed (the piece then not written).
    bool escreve(QByteArrayView bytes);
    bool ok() const { return m_motivo.isEmpty(); }
    // Flushed, synced, renamed (ConcluiGravacao); false with `motivo`.
    bool conclui(QString* motivo);

private:
    std::unique_ptr<QSaveFile> m_arquivo;
    QString m_motivo;
};

// `bytes` as the whole file at `caminho`, in one piece of a GravacaoEmPartes: the file before
// stays whole when this one cannot be written. False with `motivo`.
bool GravaArquivoInteiro(const QString& caminho, const QByteArray& bytes, QString* motivo);

} // namespace text
