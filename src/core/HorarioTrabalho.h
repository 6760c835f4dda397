#pragma once
// A work schedule as the import and the calculation read it from a dnvHorarios row: each
// weekday's four stored times, their minutes, whether the weekday is worked, and the
// journey, break, break type and flexibility kept with it. Nothing is derived from the
// times beyond their minutes: the journey and break are what the operator typed.
#include <QHash>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Connection;
class Recordset;
}

// A schedule time "HH:MM" read as its readers take it: hours from characters 1-2 and
// minutes from 4-5, blanks ignored ("8 :  " is 8 and 0); no value when the four digit
// places are all blank. Out-of-range parts are given as read ("25:75" is 25 and 75).
struct PartesHorario {
    int horas = 0;
    int minutos = 0;
};
std::optional<PartesHorario> PartesDoHorario(const QString& horario);
// Its minutes: "8 :  " is 480.
std::optional<int> MinutosDoHorario(const QString& horario);

// An empty time of the schedule register: "  :  ".
inline const QString kHorarioVazio = QStringLiteral("  :  ");

// One weekday of a schedule. The times are first-shift entry, first-shift exit,
// second-shift entry, second-shift exit.
struct DiaHorario {
    std::array<QString, 4> textos{kHorarioVazio, kHorarioVazio, kHorarioVazio, kHorarioVazio};
    std::array<std::optional<int>, 4> minutos{};
    // The weekday is worked when its first time is set.
    bool trabalhado = false;
    int jornada = 0;    // minutes, as typed
    int intervalo = 0;  // minutes, as typed

    // The time as the day row receives it: the stored text, or an empty text when it holds
    // only blanks and colons.
    QString textoDoDia(int k) const;
};

struct HorarioTrabalho {
    int codigo = 0;
    QString descricao;
    // Monday (0) to Sunday (6), as the columns HorarioSeg ... HorarioDom.
    std::array<DiaHorario, 7> dias;
    QString tipoIntervalo;  // "1" fixed, "2" variable, "" or a blank when none
    QString flexivel;       // perHorFlexivel as stored; "S" allows flexibility

    // The weekday of `diaDaSemana` (Qt::Monday 1 ... Qt::Sunday 7).
    const DiaHorario& dia(int diaDaSemana) const { return dias[static_cast<size_t>((diaDaSemana + 6) % 7)]; }
    bool permiteFlexibilidade() const { return flexivel == QLatin1String("S"); }
};

// The weekday suffixes of the columns, Monday first.
inline constexpr const char* kSufixosDiaSemana[7] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};

// One weekday from its 20-character column (null or short: the missing times are empty).
DiaHorario DiaDoTexto(const QString& coluna);

// The current row of a dnvHorarios selection. Columns the structure upgrade has not added
// yet read as 0 and blank.
HorarioTrabalho HorarioDaLinha(const db::Recordset& rs);

// Every schedule of dnvHorarios by code, read once.
QHash<int, HorarioTrabalho> CarregaHorarios(db::Connection& c);
