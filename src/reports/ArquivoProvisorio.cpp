/*
 * Gives a run a temporary file beside its destination and swaps it in at the end. The constructor
 * first clears strays of dead runs, then creates a new file; coloca renames it, and the destructor
 * removes it if that did not happen. An empty m_caminho means that nothing temporary is left to
 * place or remove. The name built by NomeProvisorio and the pattern in
 * RemoveProvisoriosAbandonados describe the same format and must change together.
 */
#include "ArquivoProvisorio.h"
#include "platform/text/GravacaoArquivo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <atomic>
#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace relatorios {

namespace {

// The workstation's name as it may stand in a file name.
QString Estacao() {
    QString nome = QSysInfo::machineHostName();
    // Anything but ASCII letters, digits, "-" and "_" becomes "_", so "sala.2" gives "sala_2" and
    // no dot or separator gets into the name.
    for (QChar& c : nome)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return nome.isEmpty() ? QStringLiteral("local") : nome;
}

// "<file>.<process>-<n>-<workstation>.novo", and what a writer of its own adds after it.
QString NomeProvisorio(const QString& destino) {
    // Shared by the whole process and atomic, so two files for one destination get different names
    // even when made from two threads.
    static std::atomic<unsigned> serie{0};
    return destino + QStringLiteral(".%1-%2-%3.novo")
                         .arg(qint64(::getpid()))
                         .arg(++serie)
                         .arg(Estacao());
}

// Signal 0 tests for the process without disturbing it, and EPERM means that it exists under
// another user. Zero or less counts as alive: kill would address process groups, and a number too
// long to convert arrives here as 0, so its file is kept.
bool ProcessoVivo(qint64 pid) {
    if (pid <= 0 || pid == qint64(::getpid()))
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

// The temporary file is made here, new: a name already taken (a link planted under the name
// the next run will use included) is passed over, never opened.
ArquivoProvisorio::ArquivoProvisorio(const QString& destino) : m_destino(destino) {
    RemoveProvisoriosAbandonados(m_destino);
    // Starting at EEXIST lets the loop begin; any other error, such as a folder without write
    // permission, ends it at once, since another name would not help.
    int erro = EEXIST;
    for (int tentativa = 0; tentativa < 100 && erro == EEXIST; ++tentativa) {
        m_caminho = NomeProvisorio(m_destino);
        QFile f(m_caminho);
        if (text::AbreParaGravar(f, text::Abertura::Nova))
            return;
        erro = errno;
    }
    m_erro = QStringLiteral("Não foi possível abrir \"%1\" para gravação: %2")
                 .arg(QDir::toNativeSeparators(m_destino), text::MotivoDaGravacao(m_caminho, erro, QString()));
}

ArquivoProvisorio::~ArquivoProvisorio() { descarta(); }

bool ArquivoProvisorio::coloca(QString* erro) {
    // Already placed: a second call succeeds without touching the destination.
    if (m_caminho.isEmpty())
        return true;
    // Done before the rename, so the file never stands under its final name with other
    // permissions.
    text::MantemPermissoes(m_destino, m_caminho);
    QString motivo;
    if (!text::ColocaNoLugar(m_caminho, m_destino, &motivo)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar \"%1\": %2").arg(QDir::toNativeSeparators(m_destino), motivo);
        // A file renamed whose folder could not be flushed has its name all the same.
        if (!QFileInfo::exists(m_caminho))
            m_caminho.clear();
        return false;
    }
    m_caminho.clear();
    return true;
}

void ArquivoProvisorio::descarta() {
    if (!m_caminho.isEmpty())
        QFile::remove(m_caminho);
}

QString ArquivoProvisorio::comDestino(QString mensagem) const {
    // Besides having nothing to replace, an empty search text would make replace() insert the
    // destination around each character.
    if (m_caminho.isEmpty())
        return mensagem;
    return mensagem.replace(QDir::toNativeSeparators(m_caminho), QDir::toNativeSeparators(m_destino))
        .replace(m_caminho, m_destino);
}

void RemoveProvisoriosAbandonados(const QString& destino) {
    const QFileInfo f(destino);
    const QDir pasta = f.absoluteDir();
    // There is no anchor at the end, so a name with a suffix added by a writer after ".novo"
    // matches as well. The workstation is part of the pattern because a process number can be
    // tested only on the machine it belongs to.
    const QRegularExpression nome(QLatin1Char('^') + QRegularExpression::escape(f.fileName()) +
                                  QStringLiteral("\\.(\\d+)-\\d+-") + QRegularExpression::escape(Estacao()) +
                                  QStringLiteral("\\.novo"));
    const QStringList candidatos =
        pasta.entryList({f.fileName() + QStringLiteral(".*.novo*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& c : candidatos) {
        const QRegularExpressionMatch m = nome.match(c);
        if (m.hasMatch() && !ProcessoVivo(m.captured(1).toLongLong()))
            QFile::remove(pasta.filePath(c));
    }
}

bool GravaPorProvisorio(const QString& destino) {
    return !text::GravaNoLugar(destino) && !QFileInfo(destino).isDir();
}

} // namespace relatorios
