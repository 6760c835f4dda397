// Every file the program writes into a folder takes its name by a rename of a file of its own:
// a symbolic link planted under the name (the working folder is shared) is replaced by the
// file and never written through, whether its target exists or not; a device named directly
// is written in place; a new file is readable as the umask says.
#include "platform/text/GravacaoArquivo.h"
#include "platform/text/RegistroFixo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray LeTudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nenhum>");
}

mode_t Modo(const QString& caminho) {
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

bool EhLink(const QString& caminho) { return QFileInfo(caminho).isSymLink(); }

struct Gravador {
    const char* nome;
    std::function<bool(const QString&, const QByteArray&, QString*)> grava;
};

const Gravador kGravadores[] = {
    {"inteiro", [](const QString& c, const QByteArray& b, QString* m) { return text::GravaArquivoInteiro(c, b, m); }},
    {"em partes",
     [](const QString& c, const QByteArray& b, QString* m) {
         text::GravacaoEmPartes g(c);
         g.escreve(b.left(2));
         g.escreve(b.mid(2));
         return g.conclui(m);
     }},
    {"registros",
     [](const QString& c, const QByteArray& b, QString* m) {
         text::ArquivoRegistros a(c);
         const bool ok = a.abre() && a.grava(b, QByteArray()) && a.conclui();
         if (!ok && m)
             *m = a.erro();
         return ok;
     }},
    {"arquivo novo",
     [](const QString& c, const QByteArray& b, QString* m) {
         text::ArquivoNovo a(c);
         return a.abre(m) && a.arquivo().write(b) == b.size() && a.conclui(m);
     }},
};

// The planted link's target outside the folder: a file of someone else's, or a name that a
// link would create.
TEST(ArquivoNovo, APlantedLinkIsReplacedByTheFileAndItsTargetLeftAlone) {
    for (const Gravador& g : kGravadores)
        for (const bool alvoExiste : {true, false}) {
            SCOPED_TRACE(std::string(g.nome) + (alvoExiste ? ", target exists" : ", target missing"));
            QTemporaryDir pasta, fora;
            const QString alvo = fora.filePath("alheio.txt");
            if (alvoExiste) {
                ASSERT_TRUE(text::GravaArquivoInteiro(alvo, "do outro", nullptr));
                ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);
            }
            const QString nome = pasta.filePath("DocExp.txt");
            ASSERT_TRUE(QFile::link(alvo, nome));

            QString motivo;
            ASSERT_TRUE(g.grava(nome, "novo", &motivo)) << motivo.toStdString();
            EXPECT_FALSE(EhLink(nome));
            EXPECT_EQ(LeTudo(nome), QByteArray("novo"));
            EXPECT_EQ(LeTudo(alvo), alvoExiste ? QByteArray("do outro") : QByteArray("<nenhum>"));
            if (alvoExiste)
                EXPECT_EQ(Modo(alvo), mode_t(0600));
            EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{"DocExp.txt"});
        }
}

// A new file as the umask says; a file replaced keeps its own mode, never a link target's.
TEST(ArquivoNovo, ModesFollowTheUmaskOrTheFileReplaced) {
    const mode_t antes = ::umask(0);
    struct Caso {
        mode_t umask;
        const char* antes;  // what stands under the name
        mode_t esperado;
    };
    const Caso casos[] = {
        {022, "nada", 0644}, {027, "nada", 0640}, {077, "nada", 0600},
        {022, "arquivo 0660", 0660}, {022, "link para 0600", 0644},
    };
    for (const Gravador& g : kGravadores)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(g.nome) + ", " + c.antes);
            QTemporaryDir pasta, fora;
            const QString nome = pasta.filePath("ArqFolha01.txt");
            ::umask(0);
            if (QByteArray(c.antes).startsWith("arquivo")) {
                ASSERT_TRUE(text::GravaArquivoInteiro(nome, "antigo", nullptr));
                ASSERT_EQ(::chmod(QFile::encodeName(nome).constData(), 0660), 0);
            } else if (QByteArray(c.antes).startsWith("link")) {
                const QString alvo = fora.filePath("alvo");
                ASSERT_TRUE(text::GravaArquivoInteiro(alvo, "x", nullptr));
                ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);
                ASSERT_TRUE(QFile::link(alvo, nome));
            }
            ::umask(c.umask);
            QString motivo;
            EXPECT_TRUE(g.grava(nome, "novo", &motivo)) << motivo.toStdString();
            EXPECT_EQ(Modo(nome), c.esperado);
        }
    ::umask(antes);
}

// A device named directly is written in place, never replaced; a link to it in a folder is
// a link like any other.
TEST(ArquivoNovo, ADeviceNamedDirectlyIsWrittenInPlace) {
    for (const Gravador& g : kGravadores) {
        SCOPED_TRACE(g.nome);
        QString motivo;
        EXPECT_TRUE(g.grava(QStringLiteral("/dev/null"), "linha\r\n", &motivo)) << motivo.toStdString();
        struct stat st {};
        ASSERT_EQ(::lstat("/dev/null", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));

        QTemporaryDir pasta;
        const QString nome = pasta.filePath("impressora");
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), nome));
        EXPECT_TRUE(g.grava(nome, "novo", &motivo)) << motivo.toStdString();
        EXPECT_FALSE(EhLink(nome));
        EXPECT_EQ(LeTudo(nome), QByteArray("novo"));
        ASSERT_EQ(::lstat("/dev/null", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

// Creating new refuses whatever stands under the name, and the writers open an existing name
// without following a link.
TEST(ArquivoNovo, OpeningNeverFollowsALink) {
    QTemporaryDir pasta, fora;
    const QString alvo = fora.filePath("alvo");
    const QString existente = fora.filePath("existe");
    ASSERT_TRUE(text::GravaArquivoInteiro(existente, "do outro", nullptr));
    const QString paraFaltante = pasta.filePath("a"), paraExistente = pasta.filePath("b");
    ASSERT_TRUE(QFile::link(alvo, paraFaltante));
    ASSERT_TRUE(QFile::link(existente, paraExistente));
    for (const QString& nome : {paraFaltante, paraExistente})
        for (const text::Abertura modo : {text::Abertura::Nova, text::Abertura::Existente, text::Abertura::ExistenteTruncada}) {
            QFile f(nome);
            EXPECT_FALSE(text::AbreParaGravar(f, modo)) << nome.toStdString() << int(modo);
        }
    EXPECT_FALSE(QFileInfo::exists(alvo));
    EXPECT_EQ(LeTudo(existente), QByteArray("do outro"));
}

} // namespace
