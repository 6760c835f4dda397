#pragma once
// The holidays and days off of a period, loaded once for a run (an import, a calculation)
// and asked day by day from memory: the national holidays, the regional holidays of each
// company and each employee's days off, as the calendars and the days-off scale keep them.
#include "platform/db/Connection.h"
#include <QDate>
#include <QHash>
#include <QSet>
#include <cstdint>
#include <optional>

class CalendarioPeriodo {
public:
    CalendarioPeriodo() = default;

    // Loads the rows from `inicio` to `fim`, both included: every national holiday, and the
    // regional holidays and days off of `empresa`, or of every company without one. Replaces
    // what was loaded before. Database errors are not trapped (db::DbError).
    void Carrega(db::Connection& c, const QDate& inicio, const QDate& fim,
                 std::optional<int> empresa = std::nullopt);

    // Single rows added by hand, as a load would add them (a run built in memory, a test).
    void AdicionaFeriadoNacional(const QDate& data) { m_nacionais.insert(data.toJulianDay()); }
    void AdicionaFeriadoRegional(int empresa, const QDate& data) { m_regionais[empresa].insert(data.toJulianDay()); }
    void AdicionaFolga(int empresa, int empregado, const QDate& data) {
        m_folgas.insert(chaveFolga(empresa, empregado, data));
    }

    // A national holiday, or else a regional holiday of that company.
    bool Feriado(int empresa, const QDate& data) const;
    bool FeriadoNacional(const QDate& data) const;
    // A day off of the employee of that company.
    bool Folga(int empresa, int empregado, const QDate& data) const;

    QDate inicio() const { return m_inicio; }
    QDate fim() const { return m_fim; }

private:
    static quint64 chaveFolga(int empresa, int empregado, const QDate& data);

    QDate m_inicio, m_fim;
    QSet<qint64> m_nacionais;                 // Julian days
    QHash<int, QSet<qint64>> m_regionais;     // by company
    QSet<quint64> m_folgas;                   // company, employee and day packed
};
