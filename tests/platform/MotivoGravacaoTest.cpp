// Why a file run could not write, in the operator's words whatever the machine's locale (a
// machine set up without a Portuguese locale has the system's reasons in English).
#include "platform/text/GravacaoArquivo.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {

// The C locale for the guard's lifetime: the system's reasons in English.
class LocaleC {
public:
    LocaleC() : m_antes(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
    ~LocaleC() { std::setlocale(LC_ALL, m_antes.c_str()); }

private:
    std::string m_antes;
};

// The reason holds `trecho` and none of the system's English for `erro`.
void EsperaMotivo(const QString& motivo, const char* trecho, int erro) {
    EXPECT_TRUE(motivo.contains(QString::fromUtf8(trecho))) << motivo.toStdString();
    EXPECT_FALSE(motivo.contains(QString::fromLocal8Bit(std::strerror(erro)), Qt::CaseInsensitive))
        << motivo.toStdString();
    EXPECT_FALSE(motivo.contains(QLatin1String("Unknown error"))) << motivo.toStdString();
}

} // namespace

TEST(MotivoGravacao, EachReasonAFileRunMeetsIsPortuguese) {
    LocaleC c;
    const struct {
        int erro;
        const char* trecho;
    } casos[] = {
        {EACCES, "não tem permissão de gravar"},
        {EPERM, "o sistema não permite a operação"},
        {EROFS, "aceita somente leitura"},
        {ENOSPC, "está cheio"},
        {EDQUOT, "a cota do usuário acabou"},
        {ENOENT, "a pasta não existe"},
        {ENOTDIR, "não é uma pasta"},
        {EISDIR, "é de uma pasta, não de um arquivo"},
        {EEXIST, "já existe um arquivo com esse nome"},
        {EMFILE, "arquivos abertos demais"},
        {ENFILE, "arquivos abertos demais"},
        {EIO, "erro de leitura ou gravação no disco"},
        {ENAMETOOLONG, "longo demais"},
        {ELOOP, "links simbólicos"},
        {EXDEV, "em discos diferentes"},
        {EBUSY, "em uso pelo sistema"},
        {ETXTBSY, "em uso por um programa"},
        {EFBIG, "tamanho máximo"},
        {ESTALE, "unidade de rede"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.erro);
        EsperaMotivo(text::MotivoDaGravacao(QStringLiteral("/tmp/saida.txt"), k.erro, QString()), k.trecho, k.erro);
    }
    // A full disk names the folder.
    EXPECT_TRUE(text::MotivoDaGravacao(QStringLiteral("/var/x/saida.txt"), ENOSPC, QString())
                    .startsWith(QStringLiteral("o disco da pasta \"/var/x\" está cheio")));
    // Without the system's reason, Qt's "Unknown error" (a buffered write that went in part) is
    // the disk's failure; any other text of Qt's is kept.
    EsperaMotivo(text::MotivoDaGravacao(QStringLiteral("/tmp/saida.txt"), 0, QStringLiteral("Unknown error")),
                 "erro de leitura ou gravação no disco", EIO);
    EXPECT_EQ(text::MotivoDaGravacao(QStringLiteral("/tmp/saida.txt"), 0, QStringLiteral("Pipe fechado")),
              QStringLiteral("Pipe fechado"));
    // A value no file run meets still says what it is.
    EXPECT_TRUE(text::MotivoDaGravacao(QStringLiteral("/tmp/saida.txt"), EDOM, QString())
                    .startsWith(QStringLiteral("erro do sistema %1").arg(EDOM)));
}

// Files written where they cannot be: the reason each run gives, from what the system answered.
TEST(MotivoGravacao, WritesThatFailSayWhyInPortuguese) {
    LocaleC c;
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath(QStringLiteral("arquivo.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("somente_leitura")));
    const QString fechada = pasta.filePath(QStringLiteral("somente_leitura"));
    ASSERT_TRUE(QFile::setPermissions(fechada, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_TRUE(QFile::setPermissions(pasta.path(), QFile::Permissions(0x7777)));
    const struct {
        QString caminho;
        const char* trecho;
        int erro;
    } casos[] = {
        {pasta.filePath(QStringLiteral("falta/saida.txt")), "a pasta não existe", ENOENT},
        {pasta.filePath(QStringLiteral("arquivo.txt/saida.txt")), "não é uma pasta", ENOTDIR},
        {fechada + QStringLiteral("/saida.txt"), "não tem permissão de gravar", EACCES},
    };
    // Root writes past a folder's mode: the writes run as another user of the file system.
    const bool root = ::geteuid() == 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caminho.toStdString());
        if (root)
            ::setfsuid(65534);
        QString motivo;
        const bool gravou = text::GravaArquivoInteiro(k.caminho, QByteArray("LINHA\r\n"), &motivo);
        if (root)
            ::setfsuid(0);
        EXPECT_FALSE(gravou);
        EsperaMotivo(motivo, k.trecho, k.erro);
    }
}
