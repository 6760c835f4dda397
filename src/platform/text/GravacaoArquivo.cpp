#include "GravacaoArquivo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

bool DiscoSemEspaco(const QString& pasta) {
    struct statvfs s {};
    return ::statvfs(QFile::encodeName(pasta).constData(), &s) == 0 && s.f_bavail == 0;
}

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
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return true;
    return ::fsync(fd) == 0;
}


// The operator's words for what the system answered a file run; null for a value a file run
// does not meet (the system's own text then).
const char* MotivoDoSistema(int erro) {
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
    if (erroSistema == ENOSPC || erroSistema == EDQUOT ||
        (erroSistema == 0 && DiscoSemEspaco(Pasta(caminho))))
        return QStringLiteral("o disco da pasta \"%1\" está cheio%2; libere espaço nele e repita a operação")
            .arg(pasta, erroSistema == EDQUOT ? QStringLiteral(" (a cota do usuário acabou)") : QString());
    if (erroSistema != 0)
        return TextoDoSistema(erroSistema);
    return textoQt.isEmpty() || textoQt == QLatin1String("Unknown error") ? TextoDoSistema(EIO) : textoQt;
}

bool GravaNoDisco(const QString& caminho, QString* motivo) {
    // A device node or a pipe is not opened again (a printer's port may refuse it).
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return true;
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Falha(motivo, caminho, errno);
    const bool ok = Sincroniza(fd);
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
    if (!GravaNoDisco(provisorio, motivo))
        return false;
    if (std::rename(QFile::encodeName(provisorio).constData(), QFile::encodeName(destino).constData()) != 0)
        return Falha(motivo, destino, errno);
    return GravaPastaNoDisco(Pasta(destino), motivo);
}

bool ConcluiGravacao(QSaveFile& arquivo, QString* motivo) {
    errno = 0;
    if (!arquivo.flush() || !Sincroniza(arquivo.handle())) {
        const int erro = errno;
        if (motivo)
            *motivo = MotivoDaGravacao(arquivo.fileName(), erro, arquivo.errorString());
        arquivo.cancelWriting();
        arquivo.commit();
        return false;
    }
    errno = 0;
    if (!arquivo.commit()) {
        const int erro = errno;
        if (motivo)
            *motivo = MotivoDaGravacao(arquivo.fileName(), erro, arquivo.errorString());
        return false;
    }
    return GravaPastaNoDisco(Pasta(arquivo.fileName()), motivo);
}

GravacaoEmPartes::GravacaoEmPartes(const QString& caminho) : m_arquivo(std::make_unique<QSaveFile>(caminho)) {
    errno = 0;
    if (!m_arquivo->open(QIODevice::WriteOnly)) {
        m_motivo = MotivoDaGravacao(caminho, errno, m_arquivo->errorString());
        m_arquivo->cancelWriting();
    }
}

// An unfinished file is dropped with its temporary name (QSaveFile's own discard).
GravacaoEmPartes::~GravacaoEmPartes() = default;

bool GravacaoEmPartes::escreve(QByteArrayView bytes) {
    if (!ok())
        return false;
    errno = 0;
    if (m_arquivo->write(bytes.data(), bytes.size()) == bytes.size())
        return true;
    m_motivo = MotivoDaGravacao(m_arquivo->fileName(), errno, m_arquivo->errorString());
    m_arquivo->cancelWriting();
    return false;
}

bool GravacaoEmPartes::conclui(QString* motivo) {
    if (!ok()) {
        if (motivo)
            *motivo = m_motivo;
        m_arquivo->commit();  // cancelled: removes the temporary file only
        return false;
    }
    return ConcluiGravacao(*m_arquivo, motivo);
}

bool GravaArquivoInteiro(const QString& caminho, const QByteArray& bytes, QString* motivo) {
    GravacaoEmPartes arquivo(caminho);
    arquivo.escreve(bytes);
    return arquivo.conclui(motivo);
}

} // namespace text
