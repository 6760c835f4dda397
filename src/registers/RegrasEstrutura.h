#pragma once
// The organisational-structure code of a company: its level codes joined without separator,
// level k exactly as wide as the company's width of that level.
#include <QString>
#include <QStringList>
#include <array>

struct NiveisEstrutura {
    std::array<int, 6> tamanho{};       // EOTam1..EOTam6, 0 when not set
    std::array<QString, 6> descricao;   // EODescricao1..EODescricao6

    // A level is in use when the company gives it a name.
    bool definido(int k) const { return !descricao[k].trimmed().isEmpty(); }
    bool algumDefinido() const;
    int definidos() const;
    // The length of a last-level code: the sum of the six widths.
    int soma() const;
};

// The code cut by the widths: level k gets the next width characters while characters
// remain; the levels past the code's end get empty texts. Always six entries.
QStringList CortaCodigo(const QString& codigo, const std::array<int, 6>& tamanho);

// The code written level by level with a dot between levels (widths 2, 2, 3: ABCDEFG gives
// AB.CD.EFG); a code no level contributes to is written as it is.
QString CodigoPontuado(const QString& codigo, const std::array<int, 6>& tamanho);

// The width of the listing's code column: the used widths plus the dots between them, at
// least 25.
int LarguraCodigoListagem(const std::array<int, 6>& tamanho);

// "Obrigatório informar <level name> com <width> dígitos!"
QString MensagemDigitosNivel(const QString& nomeNivel, int largura);
