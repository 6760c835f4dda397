#pragma once
// Number text of the screens and reports and the check digits of the Brazilian tax numbers.
// Every helper reads the decimal separator gSeparadorDecimal ("," or "."; the thousands
// separator is the other one) and keeps no state. The leading-number readings are
// platform/text's (NumeroInicial.h).
#include "Horas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"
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
// The same texts appended in place to a line of a report (platform/text's Cp1252Lines), the
// mask a literal of the program's: no text of their own.
void AcrescentaNumero(text::Cp1252Lines& linha, const Horas& valor, QLatin1StringView mascara);
void AcrescentaNumeroCentavos(text::Cp1252Lines& linha, qint64 centavos, QLatin1StringView mascara);
void AcrescentaInteiro(text::Cp1252Lines& linha, qint64 valor, QLatin1StringView mascara);
// The zero of a mask where a figure must not read as missing: "0", the locale's decimal
// separator and the mask's decimals as zeros, right-aligned to the mask's width ("###,###.##"
// gives "      0,00").
QString FormataZero(const QString& mascara);

// Typed numeric text into a number (double): thousands separators and other characters
// dropped, the locale's decimal separator read as the point, an optional leading "-";
// unreadable text is 0. With the flag "1" a zero gives an empty text instead.
QVariant ConverteNumero(const QString& texto, const QString& flag);

// A number in units of 10^-casas, rounded half away from zero (the product first taken to
// nine decimals, so that a decimal text's binary error does not decide); 0 outside the
// range of the units.
qint64 EmUnidades(double valor, int casas);
// An exact number of units of 10^-casas as the pattern "###.####" writes it: no blanks, no
// leading zero, no trailing zeros after the locale's decimal sign, which is always written
// (125000 with four places is "12,5"; 500000 "50,"; 0 ","; 5000 ",5").
QString FormataDecimalCompacto(qint64 valor, int casas);
// The same number as a typed box reads it back: the point, a leading zero, no trailing
// zeros, no point for a whole number (175 hundredths "1.75", 40 "0.4", 200 "2", 0 "0").
QString TextoDecimalPonto(qint64 valor, int casas);
// The same with the decimal comma, as a number box shows it ("1,75", "0,4", "2", "0").
QString TextoDecimal(qint64 valor, int casas);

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

// The check digit of a PIS from its first ten digits (weights 3,2,9,8,7,6,5,4,3,2, modulo 11;
// a remainder of 0 or 1 gives 0); -1 when one of them is not a digit.
int DigitoPIS(QStringView pis);
// A PIS box "99999999999" (eleven characters): blank, or eleven digits whose last one is the
// check digit of the first ten. The register and the legal files judge it by this one rule.
bool PISConfere(const QString& pis);
