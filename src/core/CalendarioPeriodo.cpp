/*
 * Holds one period's holidays and days off in memory, so that a run can ask about a day without a
 * query each time. Carrega fills three sets through one recordset, and Feriado, FeriadoNacional
 * and Folga only look days up in them. A day outside the loaded period answers false just as an
 * ordinary day does, so the period must be loaded, or its rows added by hand, before anything is
 * asked.
 */
#include "CalendarioPeriodo.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"

// The three parts do not overlap, so distinct values within those widths give distinct keys. Folga
// must build the key exactly as the load did.
quint64 CalendarioPeriodo::chaveFolga(int empresa, int empregado, const QDate& data) {
    // 16 bits of company, 24 of employee (six digits), 24 of the Julian day.
    return (quint64(quint16(empresa)) << 48) | (quint64(quint32(empregado) & 0xFFFFFF) << 24) |
           (quint64(data.toJulianDay()) & 0xFFFFFF);
}

void CalendarioPeriodo::Carrega(db::Connection& c, const QDate& inicio, const QDate& fim,
                                std::optional<int> empresa) {
    m_inicio = inicio;
    m_fim = fim;
    // Emptied before the first query: a database error part-way leaves the new period with only
    // the rows read so far.
    m_nacionais.clear();
    m_regionais.clear();
    m_folgas.clear();
    // Year first and fixed width, so these texts compare in date order.
    const QString de = text::ymd(inicio), ate = text::ymd(fim);

    db::Recordset rs(c);
    rs.open(QStringLiteral("Select DataFeriado from dnvFeriadosNacionais "
                           "where DataFeriado >= ? and DataFeriado <= ?"),
            {de, ate});
    for (; !rs.eof(); rs.moveNext())
        if (const QDate d = text::dateFromYmd(rs.text(QStringLiteral("DataFeriado"))); d.isValid())
            m_nacionais.insert(d.toJulianDay());

    // The same filter and values serve both company queries below; the national one takes neither.
    QString filtro;
    QVariantList valores{de, ate};
    if (empresa) {
        filtro = QStringLiteral(" and CodigoEmpresa = ?");
        valores << *empresa;
    }
    rs.open(QStringLiteral("Select CodigoEmpresa, DataFeriado from dnvFeriadosRegionais "
                           "where DataFeriado >= ? and DataFeriado <= ?") + filtro,
            valores);
    for (; !rs.eof(); rs.moveNext())
        if (const QDate d = text::dateFromYmd(rs.text(QStringLiteral("DataFeriado"))); d.isValid())
            m_regionais[rs.integer(QStringLiteral("CodigoEmpresa"))].insert(d.toJulianDay());

    rs.open(QStringLiteral("Select CodigoEmpresa, CodigoEmpregado, DataFolga from dnvEscalaFolga "
                           "where DataFolga >= ? and DataFolga <= ?") + filtro,
            valores);
    for (; !rs.eof(); rs.moveNext())
        if (const QDate d = text::dateFromYmd(rs.text(QStringLiteral("DataFolga"))); d.isValid())
            m_folgas.insert(chaveFolga(rs.integer(QStringLiteral("CodigoEmpresa")),
                                       rs.integer(QStringLiteral("CodigoEmpregado")), d));
}

bool CalendarioPeriodo::FeriadoNacional(const QDate& data) const {
    return m_nacionais.contains(data.toJulianDay());
}

bool CalendarioPeriodo::Feriado(int empresa, const QDate& data) const {
    if (FeriadoNacional(data)) return true;
    // constFind adds no empty entry for a company without regional holidays.
    const auto it = m_regionais.constFind(empresa);
    return it != m_regionais.constEnd() && it->contains(data.toJulianDay());
}

bool CalendarioPeriodo::Folga(int empresa, int empregado, const QDate& data) const {
    return m_folgas.contains(chaveFolga(empresa, empregado, data));
}
