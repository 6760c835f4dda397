/*
 * Splits and formats a structure code by walking the six level widths with a running position. A
 * width of zero or less takes no characters.
 */
#include "RegrasEstrutura.h"

bool NiveisEstrutura::algumDefinido() const { return definidos() > 0; }

int NiveisEstrutura::definidos() const {
    int n = 0;
    for (int k = 0; k < 6; ++k)
        if (definido(k)) ++n;
    return n;
}

int NiveisEstrutura::soma() const {
    int s = 0;
    for (const int t : tamanho) s += t;
    return s;
}

QStringList CortaCodigo(const QString& codigo, const std::array<int, 6>& tamanho) {
    QStringList partes;
    int p = 0;
    for (int k = 0; k < 6; ++k) {
        // A negative width counts as 0, so the position never moves back. Widths 2, 0, 3 cut ABCDE
        // into AB, an empty text and CDE.
        const int w = tamanho[k] > 0 ? tamanho[k] : 0;
        if (p < codigo.size()) {
            partes << codigo.mid(p, w);
            p += w;
        } else {
            partes << QString();
        }
    }
    return partes;
}

QString CodigoPontuado(const QString& codigo, const std::array<int, 6>& tamanho) {
    QString r;
    int p = 0;
    bool algum = false;
    for (int k = 0; k < 6; ++k) {
        const int w = tamanho[k];
        if (w <= 0) continue;
        if (p < codigo.size()) {
            r += codigo.mid(p, w) + QLatin1Char('.');
            algum = true;
        }
        p += w;
    }
    if (!algum) return codigo;
    // Something was written, so the last character is the dot after the last level.
    r.chop(1);
    return r;
}

int LarguraCodigoListagem(const std::array<int, 6>& tamanho) {
    int t = 0;
    for (const int w : tamanho)
        if (w > 0) t += w + 1;
    // Removes the dot counted after the last level: widths 10, 10, 10 give 33 - 1 = 32. With no
    // width in use the result is -1, which the minimum raises to 25.
    t -= 1;
    return t < 25 ? 25 : t;
}

QString MensagemDigitosNivel(const QString& nomeNivel, int largura) {
    return QStringLiteral("Obrigatório informar ") + nomeNivel.trimmed() + QStringLiteral(" com ") +
           QString::number(largura) + QStringLiteral(" dígitos!");
}
