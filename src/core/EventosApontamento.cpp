/*
 * Reads the event tables into memory and describes their columns for the register. Both go through
 * PercorreEventos, where the field's type picks the conversion or column kind, so a column added
 * there reaches both. Lookups then scan the loaded rows without touching the database.
 */
#include "EventosApontamento.h"
#include "platform/db/Recordset.h"
#include <type_traits>

const QList<ColunaCadastro>& ColunasEventos() {
    static const QList<ColunaCadastro> lista = [] {
        QList<ColunaCadastro> l;
        // Only the field types of this empty table matter; its values are never read.
        TabelaEventosApontamento t;
        PercorreEventos(t, [&](const QString& coluna, auto& campo) {
            using T = std::decay_t<decltype(campo)>;
            if constexpr (std::is_same_v<T, int>)
                l.append({coluna, TipoColuna::Evento, {}, {}});
            else if constexpr (std::is_same_v<T, HorasCentesimos>)
                l.append({coluna, TipoColuna::Limite, {}, {}});
            else if (coluna == QLatin1String("CriterioHE"))
                // Monthly only for exactly "M"; anything else shows, and saves, as daily.
                l.append({coluna, TipoColuna::Escolha, QStringLiteral("D"), QStringLiteral("M"), true});
            else
                l.append({coluna, TipoColuna::Texto, {}, {}});
        });
        return l;
    }();
    return lista;
}

TabelaEventosApontamento LeTabelaEventos(const db::Recordset& rs) {
    TabelaEventosApontamento t;
    // The key is read apart because PercorreEventos leaves it out.
    t.codigo = rs.integer(QStringLiteral("Codigo"));
    PercorreEventos(t, [&](const QString& coluna, auto& campo) {
        using T = std::decay_t<decltype(campo)>;
        if constexpr (std::is_same_v<T, int>) {
            // Rounds to a whole code: a stored 12.50 arrives as 1250 and becomes 13.
            campo = InteiroDeCentesimos(rs.cents(coluna));
        } else if constexpr (std::is_same_v<T, HorasCentesimos>) {
            campo.centesimos = rs.cents(coluna);
        } else {
            campo = rs.text(coluna);
        }
    });
    return t;
}

const QString TabelasEventos::kSql =
    QStringLiteral("Select * from dnvEventosApontamento Order by Codigo");

void TabelasEventos::carrega(db::Connection& c) {
    // Emptied before the query, so a failed read leaves no old tables behind.
    m_tabelas.clear();
    db::Recordset rs(c);
    rs.open(kSql);
    m_tabelas.reserve(static_cast<size_t>(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) m_tabelas.push_back(LeTabelaEventos(rs));
}

// The pointer goes into m_tabelas, so it holds only until the next carrega or define; an unknown
// code gives nullptr.
const TabelaEventosApontamento* TabelasEventos::tabela(int codigo) const {
    for (const TabelaEventosApontamento& t : m_tabelas)
        if (t.codigo == codigo) return &t;
    return nullptr;
}
