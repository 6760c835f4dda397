#include "Usuarios.h"
#include "platform/security/Senha.h"

namespace {

QString semBrancosDireita(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

} // namespace

QString CodigoUsuarioPreenchido(const QString& digitado) {
    return digitado.size() >= kTamanhoCodigoUsuario
               ? digitado
               : digitado.leftJustified(kTamanhoCodigoUsuario, QLatin1Char(' '));
}

bool MesmoCodigoUsuario(const QString& guardado, const QString& digitado) {
    return semBrancosDireita(guardado) == semBrancosDireita(digitado);
}

bool TextoEmBranco(const QString& texto) {
    for (QChar c : texto)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

QString SenhaParaGravar(const QString& digitada) {
    qsizetype i = 0;
    while (i < digitada.size() && digitada[i] == QLatin1Char(' '))
        ++i;
    return security::hash(semBrancosDireita(digitada.mid(i)));
}
