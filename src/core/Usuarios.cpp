#include "Usuarios.h"
#include "Globals.h"
#include "platform/security/Senha.h"
#include "platform/text/Text.h"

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
