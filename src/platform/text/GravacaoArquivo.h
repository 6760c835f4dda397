#pragma once
// What every file the program writes goes through before it takes its name: its bytes on
// the disk, one rename over the file it replaces, and the folder's entries on the disk after
// it, so that after a power loss the file stands either whole and new or as it was. And the
// operator's words for a write that failed.
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <memory>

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

// Whether `caminho` as named (a link standing there not followed) is a device node, a pipe
// or a socket: a printer's port is written in place; anything else is replaced by a file.
bool GravaNoLugar(const QString& caminho);

// How AbreParaGravar opens a name. `Nova`: a file created there, readable as the umask lets;
// whatever already stands under the name, a link included, makes it fail (EEXIST), so a link
// planted under the name is never followed. The others take the name as it stands, never
// create it and refuse a link (ELOOP).
enum class Abertura { Nova, Existente, ExistenteTruncada };

// `arquivo` (its fileName()) opened for writing as `modo` says, over the descriptor opened
// here (QFile then keeps no name: a caller keeps its own). False with errno.
bool AbreParaGravar(QFile& arquivo, Abertura modo);

// A file that takes the name `destino` only when written whole: its bytes go to a file
// created new beside it (AbreParaGravar Nova, under "<destino>.XXXXXX"), which conclui()
// renames over whatever stood there: a file, or a link, which is replaced and not followed.
// A device node or a pipe (GravaNoLugar) is written in place.
class ArquivoNovo {
public:
    explicit ArquivoNovo(const QString& destino);
    ~ArquivoNovo();  // not concluded: the temporary file goes
    ArquivoNovo(const ArquivoNovo&) = delete;
    ArquivoNovo& operator=(const ArquivoNovo&) = delete;

    // False with `motivo`.
    bool abre(QString* motivo);
    // What to write through, once open.
    QFile& arquivo() { return m_arquivo; }
    const QString& destino() const { return m_destino; }
    // Flushed to the disk, renamed over the destination (a regular file there keeps its
    // permissions) and the folder flushed. False with `motivo`, the file before then kept and
    // the temporary file gone.
    bool conclui(QString* motivo);
    // The temporary file goes; the destination stays as it was.
    void descarta();

private:
    QString m_destino;
    QFile m_arquivo;
    QString m_provisorio;  // the temporary name, while it is there
    bool m_noLugar = false;
};

// The permissions of a regular file at `destino` given to `caminho` (a link at `destino` is
// not followed: its target's permissions are not taken).
void MantemPermissoes(const QString& destino, const QString& caminho);

// A file written in pieces through an ArquivoNovo, for a file too large to build whole first:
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
    // Flushed, synced, renamed (ArquivoNovo::conclui); false with `motivo`.
    bool conclui(QString* motivo);

private:
    std::unique_ptr<ArquivoNovo> m_arquivo;
    QString m_motivo;
};

// `bytes` as the whole file at `caminho`, in one piece of a GravacaoEmPartes: the file before
// stays whole when this one cannot be written. False with `motivo`.
bool GravaArquivoInteiro(const QString& caminho, const QByteArray& bytes, QString* motivo);

} // namespace text
