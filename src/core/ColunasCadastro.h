#pragma once
// The column list of a register kept in core beside its typed form: each column with its
// kind, in the order the register shows and saves them. The register pairs every entry with
// its box; its display, save and listing and the typed form read the columns by these kinds.
#include <QList>
#include <QString>

enum class TipoColuna {
    Texto,       // the text as stored
    Marca,       // "S" ticked, "N" not
    Escolha,     // one of two codes: `primeiro` for the first button, `segundo` for the second
    Hora,        // "HH:MM" with blank places, "  :  " when empty
    Minutos,     // whole minutes, typed as a leading number
    Percentual,  // a number with four decimals, typed in the locale's form
    Evento,      // a whole payroll event code, typed as a leading number
    Limite,      // hours with two decimals, typed as a leading number
    Fixo,        // no box: `primeiro` written on every save
};

struct ColunaCadastro {
    QString coluna;
    TipoColuna tipo;
    QString primeiro;  // Escolha: the first button's code; Fixo: the value written
    QString segundo;   // Escolha: the second button's code
    // Escolha: the code that must match exactly is the second one, and any other value
    // shows the first button (by default the first code must match exactly).
    bool outrosNoPrimeiro = false;
};

// A whole number from hundredths, half away from zero (a stored 2.5 minutes is 3).
inline int InteiroDeCentesimos(qint64 centesimos) {
    return static_cast<int>((centesimos < 0 ? centesimos - 50 : centesimos + 50) / 100);
}
