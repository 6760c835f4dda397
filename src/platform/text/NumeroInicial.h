#pragma once
// The numbers an operator types into a box or a stored text begins with. Blanks are the space
// character only.
#include <QString>
#include <optional>

// How the leading number of a typed text takes blanks.
enum class Brancos {
    Iniciais,         // only before the number: a register key ("12  " is 12, "1 2" is 1)
    EmQualquerLugar,  // skipped wherever they stand ("1 2" is 12), as a typed number box
};

// Which decimal sign a text carries.
enum class Decimais {
    // The point alone, whatever the machine's locale; a comma ends the number ("1,5" is 1).
    // Codes and keys read so.
    Ponto,
    // The Brazilian form of the number boxes: a comma is the decimal sign and points before
    // it group thousands ("1.250,75" is 1250.75); without a comma one point is the decimal
    // sign ("1.5" is 1.5) and several group thousands ("1.250.000").
    Virgula,
};

// The number a typed text begins with: an optional sign, digits with the decimal sign of
// `decimais`, an exponent ("E" or "D", an optional sign, digits); reading stops at the first
// character that does not fit, and a text that begins with none gives 0. Blanks as `brancos`
// says.
struct LeituraNumero {
    double valor = 0.0;
    // False when the digits and signs at the start read as no number of the form ("1,2,3",
    // "1.25,5", "1.2.3" in the Brazilian form): valor is then 0.
    bool valido = true;
    // True when nothing but blanks follows the number (a blank text included).
    bool completo = true;
};
LeituraNumero LeNumeroInicial(const QString& texto, Brancos brancos,
                              Decimais decimais = Decimais::Ponto);

// LeNumeroInicial's value; 0 for a text that reads as no number.
double NumeroInicial(const QString& texto, Brancos brancos, Decimais decimais = Decimais::Ponto);
// The same number as a whole code: rounded to the nearest, halves to the even one, as a
// whole-number column takes it; 0 outside the range of int.
int InteiroInicial(const QString& texto, Brancos brancos, Decimais decimais = Decimais::Ponto);

// A whole text as one number of the Brazilian form, blanks around it ignored; a blank text, a
// lone "," or "." are 0. Nothing when the text holds anything else ("12%", "1,2,3", "a1",
// "1 2").
std::optional<double> NumeroBrasileiro(const QString& texto);
