/*
 * Turns the settings text into at most one raised flag by comparing it with a table of distinct
 * codes.
 */
#include "Variante.h"

Variante Variante::de(const QString& codigo) {
    Variante v;
    struct Codigo {
        const char* texto;
        // A pointer to member lets one loop set whichever flag a row names, so a new variant needs
        // its field and a row below.
        bool Variante::* flag;
    };
    static constexpr Codigo codigos[] = {
        {"OVU", &Variante::ovu},         {"BALQUINE", &Variante::balquine},
        {"MAVETO", &Variante::maveto},   {"QZ", &Variante::qz},
        {"KOLVA", &Variante::kolva},     {"TEMBRIS", &Variante::tembris},
        {"GORVIN", &Variante::gorvin},   {"VORANDE", &Variante::vorande},
        {"NURAX", &Variante::nurax},     {"PELDUNE", &Variante::peldune},
        {"ZUNT", &Variante::zunt},
        {"HESKUL", &Variante::heskul},
    };
    for (const Codigo& c : codigos) {
        if (codigo == QLatin1String(c.texto))
            v.*c.flag = true;
    }
    return v;
}
