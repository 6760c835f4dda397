/*
 * Reads permission flags through one bounds-checked test, pads and compares user codes, and trims
 * a login password before hashing it, while the maintenance password is verified untouched.
 */
#include "Usuarios.h"
#include "Globals.h"
#include "platform/security/Senha.h"
#include "platform/text/Text.h"

bool PermissaoConcedida(const QString& permissoes, int posicao) {
    // The range tests come first because indexing outside a QString is invalid; position 110 reads
    // index 109.
    return posicao >= 1 && posicao <= permissoes.size() && permissoes[posicao - 1] == QLatin1Char('S');
}

QString FlagPermissao(const QString& permissoes, int posicao) {
    return PermissaoConcedida(permissoes, posicao) ? QStringLiteral("S") : QStringLiteral("N");
}

QString PermissoesLidas(const QString& guardadas) {
    // Starting from all "N", a stored string of 110 characters gives "N" at 111 to 320, and
    // characters past 320 are dropped.
    QString r(kTamanhoPermissoes, QLatin1Char('N'));
    for (int k = 1; k <= kTamanhoPermissoes; ++k)
        if (PermissaoConcedida(guardadas, k))
            r[k - 1] = QLatin1Char('S');
    return r;
}

QString CodigoUsuarioPreenchido(const QString& digitado) {
    return digitado.size() >= kTamanhoCodigoUsuario
               ? digitado
               : text::padKeep(digitado, kTamanhoCodigoUsuario);
}

bool MesmoCodigoUsuario(const QString& guardado, const QString& digitado) {
    return text::trimRight(guardado) == text::trimRight(digitado);
}

QString SenhaParaGravar(const QString& digitada) {
    return security::hash(text::trimBlanks(digitada));
}

bool SenhaManutencaoConfere(const QString& digitada) {
    return !gSenhaManutencaoHash.isEmpty() && security::verify(gSenhaManutencaoHash, digitada);
}
