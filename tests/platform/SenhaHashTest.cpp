// What counts as a stored hash, what as a damaged one, and what as a password in the clear.
#include "platform/security/Senha.h"
#include <gtest/gtest.h>

namespace {

TEST(SenhaHash, AHashAClearTextOrADamagedHash) {
    const QString hash = security::hash(QStringLiteral("segredo"));
    ASSERT_LT(hash.size(), 128);
    const struct {
        const char* nome;
        QString texto;
        bool hash, danificado;
    } casos[] = {
        {"hash", hash, true, false},
        {"em claro", QStringLiteral("segredo"), false, false},
        {"vazio", QString(), false, false},
        {"so o prefixo", QStringLiteral("$argon2"), false, true},
        {"prefixo e lixo", QStringLiteral("$argon2id$lixo"), false, true},
        {"cortado em 60", hash.left(60), false, true},
        {"cortado antes do sal", hash.left(30), false, true},
        {"espaco no meio", hash.left(40) + u' ' + hash.mid(41), false, true},
        {"longo demais", hash + QString(130, u'A'), false, true},
        {"outro prefixo", QStringLiteral("$2y$10$abcdefghijklmnopqrstuv"), false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(security::isHash(c.texto), c.hash);
        EXPECT_EQ(security::isDamagedHash(c.texto), c.danificado);
        // A damaged hash is never a password: not even its own text opens it.
        if (c.danificado)
            EXPECT_FALSE(security::verify(c.texto, c.texto));
    }
}

} // namespace
