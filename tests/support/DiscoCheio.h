#pragma once
// A small disk of the test's own (a tmpfs mounted on a temporary folder, removed with it) that
// enche() fills to its last byte, for the runs that must fail whole on a full disk. Mounting
// needs root (or the right to mount): elsewhere montado() is false and the test skips.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class DiscoCheio {
public:
    explicit DiscoCheio(const char* tamanho = "256k") {
        if (::mount("tmpfs", QFile::encodeName(m_pasta.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    (QByteArray("size=") + tamanho + ",mode=0777").constData()) == 0)
            m_montado = true;
        else
            m_motivo = QStringLiteral("no tmpfs could be mounted (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~DiscoCheio() {
        if (m_montado)
            ::umount2(QFile::encodeName(m_pasta.path()).constData(), MNT_DETACH);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    bool montado() const { return m_montado; }
    QString motivo() const { return m_motivo; }
    QString pasta() const { return m_pasta.path(); }
    QString caminho(const QString& nome) const { return m_pasta.filePath(nome); }
    // The file that takes the disk's last free byte.
    static QString nomeEnchimento() { return QStringLiteral("enchimento.bin"); }

    // Gives the disk's space back.
    void esvazia() { QFile::remove(caminho(nomeEnchimento())); }
    // Fills what is left of the disk.
    void enche() {
        const int fd = ::open(QFile::encodeName(caminho(nomeEnchimento())).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const QByteArray bloco(4096, 'x');
        while (::write(fd, bloco.constData(), size_t(bloco.size())) > 0) {
        }
        while (::write(fd, bloco.constData(), 1) > 0) {
        }
        ::close(fd);
    }

private:
    QTemporaryDir m_pasta;
    bool m_montado = false;
    QString m_motivo;
};
