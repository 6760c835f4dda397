/*
 * Writes files so that a reader of the final name finds the old content or the complete new one.
 * ArquivoNovo writes to a temporary file beside the destination, then syncs it, renames it and
 * syncs the folder; device nodes, pipes and sockets are written directly instead. GravacaoEmPartes
 * feeds it piece by piece and remembers the first failure, and GravaArquivoInteiro is that with a
 * single piece. Failures travel as errno values, which have to be saved before a cleanup call can
 * change them, and MotivoDaGravacao turns them into the operator's text.
 */
#include "GravacaoArquivo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace text {

namespace {

QString Pasta(const QString& caminho) { return QFileInfo(caminho).absolutePath(); }

// f_bavail counts the blocks open to ordinary users, so space reserved for root still reads as
// full. When statvfs itself fails the disk is not reported as full.
bool DiscoSemEspaco(const QString& pasta) {
    struct statvfs s {};
    return ::statvfs(QFile::encodeName(pasta).constData(), &s) == 0 && s.f_bavail == 0;
}

// The result is false by design, so callers can fill the reason and leave in one expression, as in
// `ok || Falha(...)`.
bool Falha(QString* motivo, const QString& caminho, int erro) {
    if (motivo)
        *motivo = MotivoDaGravacao(caminho, erro, QString());
    return false;
}

// fsync of an open descriptor; a descriptor of no regular file or folder passes.
bool Sincroniza(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    // fsync answers EINVAL on pipes and many devices, which would make a good write look failed.
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return true;
    return ::fsync(fd) == 0;
}


// The operator's words for what the system answered a file run; null for a value a file run
// does not meet (the system's own text then).
const char* MotivoDoSistema(int erro) {
    // ENOSPC and EDQUOT have no case because MotivoDaGravacao answers them before it gets here.
    switch (erro) {
    case EACCES:
        return "o usuário do sistema não tem permissão de gravar nessa pasta ou nesse arquivo";
    case EPERM:
        return "o sistema não permite a operação nesse arquivo (arquivo protegido ou imutável)";
    case EROFS:
        return "o disco dessa pasta aceita somente leitura";
    case ENOENT:
        return "a pasta não existe";
    case ENOTDIR:
        return "uma parte do caminho não é uma pasta";
    case EISDIR:
        return "o caminho é de uma pasta, não de um arquivo";
    case EEXIST:
        return "já existe um arquivo com esse nome";
    case EMFILE:
    case ENFILE:
        return "há arquivos abertos demais no sistema; feche outros programas e repita a operação";
    case EIO:
        return "erro de leitura ou gravação no disco (o disco ou a unidade de rede pode estar com defeito "
               "ou desconectado)";
    case ENAMETOOLONG:
        return "o nome do arquivo ou da pasta é longo demais";
    case ELOOP:
        return "o caminho tem atalhos (links simbólicos) demais ou em círculo";
    case EXDEV:
        return "o arquivo provisório e o destino estão em discos diferentes";
    case EBUSY:
        return "o arquivo ou a pasta está em uso pelo sistema";
    case ETXTBSY:
        return "o arquivo está em uso por um programa em execução";
    case EFBIG:
        return "o arquivo passou do tamanho máximo permitido";
    case ENXIO:
    case ENODEV:
        return "o dispositivo não está disponível";
    case EINVAL:
        return "o disco dessa pasta não aceita a operação";
    case EAGAIN:
        return "o arquivo está bloqueado por outro programa";
    case ESTALE:
        return "o arquivo na unidade de rede não está mais disponível";
    case EINTR:
        return "a gravação foi interrompida";
    case ENOMEM:
        return "falta memória no sistema";
    default:
        return nullptr;
    }
}

QString TextoDoSistema(int erro) {
    if (const char* m = MotivoDoSistema(erro))
        return QString::fromUtf8(m);
    return QStringLiteral("erro do sistema %1 (%2)").arg(erro).arg(QString::fromLocal8Bit(std::strerror(erro)));
}

} // namespace

QString MotivoDaGravacao(const QString& caminho, int erroSistema, const QString& textoQt) {
    const QString pasta = QDir::toNativeSeparators(Pasta(caminho));
    // With code 0 the system gave no reason, so the disk is probed for free space. Both values go
    // into one arg() call, so a folder name that contains "%2" is not taken for a marker.
    if (erroSistema == ENOSPC || erroSistema == EDQUOT ||
        (erroSistema == 0 && DiscoSemEspaco(Pasta(caminho))))
        return QStringLiteral("o disco da pasta \"%1\" está cheio%2; libere espaço nele e repita a operação")
            .arg(pasta, erroSistema == EDQUOT ? QStringLiteral(" (a cota do usuário acabou)") : QString());
    if (erroSistema != 0)
        return TextoDoSistema(erroSistema);
    // Reached with code 0 on a disk that is not full. Qt's text is used if it says something;
    // otherwise the operator gets the EIO wording, so the result is not empty.
    return textoQt.isEmpty() || textoQt == QLatin1String("Unknown error") ? TextoDoSistema(EIO) : textoQt;
}

bool GravaNoDisco(const QString& caminho, QString* motivo) {
    // A device node or a pipe is not opened again (a printer's port may refuse it).
    struct stat st {};
    // stat() follows links, so a link to a device passes here, while a link to a regular file goes
    // on to open(), which refuses it with ELOOP. A missing name also goes on, and open() supplies
    // the errno.
    if (::stat(QFile::encodeName(caminho).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return true;
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the name since the stat().
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return Falha(motivo, caminho, errno);
    const bool ok = Sincroniza(fd);
    // Saved because close() may change errno.
    const int erro = errno;
    ::close(fd);
    return ok || Falha(motivo, caminho, erro);
}

bool GravaPastaNoDisco(const QString& pasta, QString* motivo) {
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Falha(motivo, pasta + QStringLiteral("/."), errno);
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // a file system that keeps no folder state
    const int erro = errno;
    ::close(fd);
    return ok || Falha(motivo, pasta + QStringLiteral("/."), erro);
}

bool ColocaNoLugar(const QString& provisorio, const QString& destino, QString* motivo) {
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on a file with missing content.
    if (!GravaNoDisco(provisorio, motivo))
        return false;
    if (std::rename(QFile::encodeName(provisorio).constData(), QFile::encodeName(destino).constData()) != 0)
        return Falha(motivo, destino, errno);
    return GravaPastaNoDisco(Pasta(destino), motivo);
}

bool GravaNoLugar(const QString& caminho) {
    struct stat st {};
    // lstat looks at the name itself, so a link to a device gives false. So does a name that does
    // not exist, which is the usual case for a new file.
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return false;
    return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

bool AbreParaGravar(QFile& arquivo, Abertura modo) {
    int flags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW;
    // O_EXCL makes a taken name fail with EEXIST, the code on which ArquivoNovo::abre tries
    // another name. `Existente` adds no flag, so writing starts at the first byte and nothing is
    // truncated.
    if (modo == Abertura::Nova)
        flags |= O_CREAT | O_EXCL;
    else if (modo == Abertura::ExistenteTruncada)
        flags |= O_TRUNC;
    errno = 0;
    const int fd = ::open(QFile::encodeName(arquivo.fileName()).constData(), flags, 0666);
    if (fd < 0)
        return false;
    // A device's bytes go out as written (a printer's port), not held back for the close.
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const QIODevice::OpenMode abertura = regular ? QIODevice::WriteOnly : (QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Once this succeeds the QFile owns the descriptor and closes it. On failure it is closed
    // here, with errno put back for the caller.
    if (!arquivo.open(fd, abertura, QFileDevice::AutoCloseHandle)) {
        const int erro = errno;
        ::close(fd);
        errno = erro;
        return false;
    }
    return true;
}

void MantemPermissoes(const QString& destino, const QString& caminho) {
    struct stat st {};
    // The mask drops the file type bits: a mode of 0100640 becomes 0640. With no regular file at
    // `destino` the new file keeps what the umask gave it.
    if (::lstat(QFile::encodeName(destino).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmodat(AT_FDCWD, QFile::encodeName(caminho).constData(), st.st_mode & 07777, AT_SYMLINK_NOFOLLOW);
}

ArquivoNovo::ArquivoNovo(const QString& destino) : m_destino(destino) {}

// After a successful conclui() m_provisorio is empty, so this removes nothing.
ArquivoNovo::~ArquivoNovo() { descarta(); }

bool ArquivoNovo::abre(QString* motivo) {
    // Settled once here; conclui() relies on the same answer to skip the rename.
    m_noLugar = GravaNoLugar(m_destino);
    if (m_noLugar) {
        m_arquivo.setFileName(m_destino);
        if (AbreParaGravar(m_arquivo, Abertura::Existente))
            return true;
        const int erro = errno;
        if (motivo)
            *motivo = MotivoDaGravacao(m_destino, erro, m_arquivo.errorString());
        return false;
    }
    // A file there that its owner keeps from writing is refused, not replaced.
    struct stat st {};
    const QByteArray nome = QFile::encodeName(m_destino);
    // rename() needs write permission on the folder, not on the file it replaces, so without this
    // check a read-only file would be overwritten.
    if (::lstat(nome.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(nome.constData(), W_OK) != 0) {
        const int erro = errno;
        if (motivo)
            *motivo = MotivoDaGravacao(m_destino, erro, QString());
        return false;
    }
    static const char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Starting at EEXIST lets the loop begin. Another error, such as EACCES, ends it at once,
    // since a new name would not help.
    int erro = EEXIST;
    // A name taken (by a planted link too) is passed over for another.
    for (int tentativa = 0; tentativa < 100 && erro == EEXIST; ++tentativa) {
        // Six characters drawn from 62 (the array's size less its NUL), giving a name like
        // "lista.txt.aB3xY9". Staying in the destination's folder keeps the rename within one file
        // system.
        QString sufixo(6, QLatin1Char('X'));
        for (QChar& c : sufixo)
            c = QLatin1Char(kLetras[QRandomGenerator::system()->bounded(int(sizeof kLetras) - 1)]);
        const QString provisorio = m_destino + QLatin1Char('.') + sufixo;
        m_arquivo.setFileName(provisorio);
        if (AbreParaGravar(m_arquivo, Abertura::Nova)) {
            // Set only after the file was created here, so descarta() cannot remove a file that
            // belongs to someone else.
            m_provisorio = provisorio;
            return true;
        }
        erro = errno;
    }
    if (motivo)
        *motivo = MotivoDaGravacao(m_destino, erro, m_arquivo.errorString());
    m_arquivo.setFileName(QString());
    return false;
}

bool ArquivoNovo::conclui(QString* motivo) {
    // Covers a call before abre(), after a failed one, or after the file was already concluded or
    // discarded.
    if (!m_arquivo.isOpen()) {
        if (motivo)
            *motivo = MotivoDaGravacao(m_destino, EBADF, QString());
        return false;
    }
    // Cleared so that a failure Qt reports without a system error reads as 0, not as a stale code,
    // and falls back to Qt's text.
    errno = 0;
    // flush() moves QFile's buffer to the system and Sincroniza moves it on to the disk; the order
    // matters.
    if (!m_arquivo.flush() || !Sincroniza(m_arquivo.handle())) {
        const int erro = errno;
        if (motivo)
            *motivo = MotivoDaGravacao(m_destino, erro, m_arquivo.errorString());
        descarta();
        return false;
    }
    m_arquivo.close();
    if (m_noLugar)
        return true;
    // Done before the rename, so the new file already has the old one's permissions when it
    // appears under the name.
    MantemPermissoes(m_destino, m_provisorio);
    if (std::rename(QFile::encodeName(m_provisorio).constData(), QFile::encodeName(m_destino).constData()) != 0) {
        const int erro = errno;
        descarta();
        return Falha(motivo, m_destino, erro);
    }
    // The temporary name no longer exists; clearing it tells descarta() that nothing is left to
    // remove.
    m_provisorio.clear();
    return GravaPastaNoDisco(Pasta(m_destino), motivo);
}

// May be called repeatedly. For a destination written in place there is no temporary file, and
// bytes already sent stay sent.
void ArquivoNovo::descarta() {
    m_arquivo.close();
    if (!m_provisorio.isEmpty())
        QFile::remove(m_provisorio);
    m_provisorio.clear();
}

GravacaoEmPartes::GravacaoEmPartes(const QString& caminho) : m_arquivo(std::make_unique<ArquivoNovo>(caminho)) {
    // The result is not needed: a failure leaves a text in m_motivo, and ok() is simply that text
    // being empty. This depends on MotivoDaGravacao not returning an empty reason.
    m_arquivo->abre(&m_motivo);
}

// An unfinished file is dropped with its temporary name.
GravacaoEmPartes::~GravacaoEmPartes() = default;

bool GravacaoEmPartes::escreve(QByteArrayView bytes) {
    if (!ok())
        return false;
    errno = 0;
    QFile& f = m_arquivo->arquivo();
    // A short write counts as a failure too. The temporary file goes at once, and later pieces
    // stop at ok().
    if (f.write(bytes.data(), bytes.size()) == bytes.size())
        return true;
    m_motivo = MotivoDaGravacao(m_arquivo->destino(), errno, f.errorString());
    m_arquivo->descarta();
    return false;
}

bool GravacaoEmPartes::conclui(QString* motivo) {
    if (!ok()) {
        if (motivo)
            *motivo = m_motivo;
        m_arquivo->descarta();
        return false;
    }
    return m_arquivo->conclui(motivo);
}

bool GravaArquivoInteiro(const QString& caminho, const QByteArray& bytes, QString* motivo) {
    GravacaoEmPartes arquivo(caminho);
    // Its result can be ignored because conclui() reports the failure kept in m_motivo.
    arquivo.escreve(bytes);
    return arquivo.conclui(motivo);
}

} // namespace text
