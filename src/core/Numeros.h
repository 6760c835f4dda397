#pragma once
// Number text of the screens and reports and the check digits of the Brazilian tax numbers.
// Every helper reads the locale's decimal separator gSeparadorDecimal ("," or "."; the
// thousands separator is the other one) and keeps no state.
#include "Horas.h"
#include <QString>
#include <QVariant>

// A value through a mask of "#" (digit place, no leading zero), "0" (digit place always
// shown), "," (thousands grouping) and "." (decimal point), with the locale's separators.
// Rounds half away from zero (a floating-point value is taken to 15 significant digits
// first); zero prints as blanks; the text is as wide as the mask unless the integer part
// is wider. The value may be a number, a numeric database field (also as decimal text),
// or empty/NULL (zero).
QString FormataNumero(const QVariant& valor, const QString& mascara);
// An hour quantity as its h.mm number (90 minutes print as 1.30), exactly.
QString FormataNumero(const Horas& valor, const QString& mascara);
// An exact amount in hundredths (Recordset::cents), without passing through floating point.
QString FormataNumeroCentavos(qint64 centavos, const QString& mascara);

// Typed numeric text into a number (double): thousands separators and other characters
// dropped, the locale's decimal separator read as the point, an optional leading "-";
// unreadable text is 0. With the flag "1" a zero gives an empty text instead.
QVariant ConverteNumero(const QString& texto, const QString& flag);

// How the leading number of a typed text takes blanks.
enum class Brancos {
    Iniciais,         // only before the number: a register key ("12  " is 12, "1 2" is 1)
    EmQualquerLugar,  // skipped wherever they stand ("1 2" is 12), as a typed number box
};
// The number a typed text begins with, as the operator's number boxes read it: an optional
// sign, digits, a point and decimals (the point, whatever the locale), an exponent ("E" or
// "D", an optional sign, digits); reading stops at the first character that does not fit,
// and a text that begins with none gives 0. Blanks as `brancos` says.
double NumeroInicial(const QString& texto, Brancos brancos);
// The same number as a whole code: rounded to the nearest, halves to the even one, as a
// whole-number column takes it; 0 outside the range of int.
int InteiroInicial(const QString& texto, Brancos brancos);

// The leading number of a typed number box (blanks anywhere ignored) in units of 10^-casas,
// rounded half away from zero: "1.5" is 2 with no places, "1.755" is 176 hundredths; 0
// outside the range of the units.
qint64 NumeroInicialFixo(const QString& texto, int casas);
// ConverteNumero's number (flag "2") in units of 10^-casas, rounded half away from zero.
qint64 ConverteNumeroFixo(const QString& texto, int casas);
// An exact number of units of 10^-casas as the pattern "###.####" writes it: no blanks, no
// leading zero, no trailing zeros after the locale's decimal sign, which is always written
// (125000 with four places is "12,5"; 500000 "50,"; 0 ","; 5000 ",5").
QString FormataDecimalCompacto(qint64 valor, int casas);
// The same number as a typed box reads it back: the point, a leading zero, no trailing
// zeros, no point for a whole number (175 hundredths "1.75", 40 "0.4", 200 "2", 0 "0").
QString TextoDecimalPonto(qint64 valor, int casas);

// The digits and the locale's decimal separator of the text, in order; everything else
// (thousands separator, minus sign, letters) dropped.
QString LimpaNumero(const QString& texto);

// The two check digits of a CNPJ masked as "999.999.999/9999-99" (19 characters, the first
// digit place outside the 14-digit number): two blanks when the 12 base digits are blank;
// a character that is not a digit counts 0.
QString DigitoCNPJ(const QString& cnpj);

// The two check digits of a CPF masked as "999.999.999-99" (14 characters): two blanks when
// the nine base digits and the two typed check digits are all blank.
QString DigitoCPF(const QString& cpf);
