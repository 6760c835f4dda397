// Every transaction of the program is begun by the connection, which gives a writer's the
// server's row-lock wait and idle limit: no other source begins one, or sets either limit, and
// a transaction begun for reading (without them) is the reading report run's alone.
#include "CaminhosTeste.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Fonte {
    QString caminho;  // under src/
    QString texto;
};

std::vector<Fonte> Fontes() {
    const QDir src(QStringLiteral(TAVRINO_DATA_DIR "/../src"));
    std::vector<Fonte> r;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            r.push_back({src.relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll())});
    }
    return r;
}

} // namespace

TEST(TransacoesDoPrograma, EveryTransactionIsBegunByTheConnectionWithTheWritersLimits) {
    const std::vector<Fonte> fontes = Fontes();
    ASSERT_GT(fontes.size(), 100u) << TAVRINO_DATA_DIR "/../src";
    const QString conexao = QStringLiteral("platform/db/Connection.cpp");
    const struct {
        const char* nome;
        QRegularExpression padrao;
        QStringList permitidos;
    } regras[] = {
        {"the server's limits set elsewhere",
         QRegularExpression(QStringLiteral("lock_timeout|idle_in_transaction_session_timeout"),
                            QRegularExpression::CaseInsensitiveOption),
         {conexao}},
        {"a transaction begun past the connection",
         QRegularExpression(QStringLiteral("\\.transaction\\(\\)|\\b(exec|scalar|runQuery|prepare|PQexec)\\s*\\([^;]*\"\\s*"
                                           "(BEGIN|START TRANSACTION)\\b"),
                            QRegularExpression::CaseInsensitiveOption),
         {conexao}},
        // It writes nothing; a run that writes takes a writer's transaction.
        {"a transaction for reading", QRegularExpression(QStringLiteral("beginReading\\(|Lock::Reading")),
         {conexao, QStringLiteral("platform/db/Connection.h"), QStringLiteral("reports/ExecucaoConsole.cpp")}},
    };
    for (const auto& regra : regras)
        for (const Fonte& f : fontes)
            if (!regra.permitidos.contains(f.caminho)) {
                const QRegularExpressionMatch m = regra.padrao.match(f.texto);
                EXPECT_FALSE(m.hasMatch()) << regra.nome << ": " << f.caminho.toStdString() << ": "
                                           << m.captured(0).toStdString();
            }
}
