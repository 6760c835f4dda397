#pragma once
// Field rules of the company register that need no window: the level-definition checks,
// the check digits of the inscription and of the responsible person's CPF, the code at the
// start of a pick-list text, and the lines of the company listing.
#include <QString>
#include <QStringList>

namespace db { class Recordset; }

// Masks of the company's masked boxes, as stored with their literals.
inline const QString kMascaraCodigoEmpresa = QStringLiteral("9999");
inline const QString kMascaraCNPJ = QStringLiteral("999.999.999/9999-99");
inline const QString kMascaraCPF = QStringLiteral("999.999.999-99");
inline const QString kMascaraCEP = QStringLiteral("99999-999");
inline const QString kMascaraFone = QStringLiteral("99-9999.9999");

// The size box of a structure level, at each change of its text: "" when it passes (blank,
// or a whole number 1 to 10), otherwise the message to show.
QString MensagemTamanhoNivel(const QString& tamanho);

// The pair of a level's size and name, at each change of the name: "" when both are blank or
// both filled; otherwise the message, and in `focoNoTamanho` whether the focus goes to the
// size box (true) or stays on the name box (false).
QString MensagemParNivel(const QString& tamanho, const QString& descricao, bool* focoNoTamanho);

// The code at the start of the first `caracteres` characters of a pick-list text, blanks
// ignored ("   7-Turno" with 4 gives 7; "7" gives 7); 0 when there is none.
int CodigoDaLista(const QString& texto, int caracteres);

// The inscription's check, for a CNPJ laid out by its mask: "" when it passes (the digits
// agree, or the twelve base places are blank), else "CNPJ inválido ! Dígito calculado = xx".
QString MensagemCNPJ(const QString& numero);
// The CPF of the responsible person: "" when blank or valid, else the CPF message.
QString MensagemCPF(const QString& cpf);

// The company listing: the summary line and the complete block of 22 lines of the current
// row of a dnvEmpresas selection.
QString LinhaResumoEmpresa(const db::Recordset& rs);
QStringList BlocoCompletoEmpresa(const db::Recordset& rs);
inline const QString kCabecalhoResumoEmpresas =
    QStringLiteral("CODIGO RAZAO SOCIAL                              INSCRICAO");
