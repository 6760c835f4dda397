#pragma once
// The customer variant: the settings key "ESPECIAL" read once at start-up into named flags,
// so that no engine or window compares the text itself. The text is taken as written: only
// the exact code in capitals selects its variant ("kolva", "KOLVA " select none), and any
// other text behaves as no variant.
#include <QString>

struct Variante {
    bool ovu = false;       // the structure clone of the structure register
    bool balquine = false;  // the job title replaces the function; odd punches give no figures
    bool maveto = false;    // the badge from the professional licence
    bool qz = false;        // the badge from the professional licence
    bool kolva = false;     // the all-companies import, staged under company -1; mode "5"
    bool tembris = false;   // the remembered clocks, the second badge, vacation days worked
    bool gorvin = false;    // after an import an absence costs the week's rest, no holiday
    bool vorande = false;   // the badge from the plate number
    bool nurax = false;     // overtime events remapped on hazard-duty days
    bool peldune = false;   // the day's overtime bands exclude the night premium
    bool zunt = false;      // collective excuses wait for a release before they apply
    bool heskul = false;    // absenteeism: some excuse codes are no excused day

    // The variant of a settings text.
    static Variante de(const QString& codigo);
    bool operator==(const Variante&) const = default;
};
