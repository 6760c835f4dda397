/*
 * Builds the register's column list and loads the calculation rules, both by walking the fields
 * with PercorreRegra, so a setting added there reaches the two together. The field's C++ type
 * picks the column's kind in ColunasRegra and its reading in LeRegra. RegrasCalculo keeps the
 * loaded rows in memory and answers lookups from them.
 */
#include "RegrasApontamento.h"
#include "Horas.h"
#include "platform/db/Recordset.h"
#include <type_traits>

namespace {

// The columns no box edits and the value every save writes into them.
const QList<std::pair<QString, QString>>& fixas() {
    static const QList<std::pair<QString, QString>> f = {
        {QStringLiteral("PreencheIntervaloAutomatico"), QStringLiteral("N")},
        {QStringLiteral("MaximoHEDiasNormais"), QStringLiteral("99:99")},
        {QStringLiteral("MaximoHEDiasLivres"), QStringLiteral("99:99")}};
    return f;
}

}  // namespace

const QList<ColunaCadastro>& ColunasRegra() {
    static const QList<ColunaCadastro> lista = [] {
        QList<ColunaCadastro> l;
        // A blank rule visited just for its field types; its values are not used.
        RegraApontamento r;
        PercorreRegra(r, [&](const QString& coluna, auto& campo) {
            using T = std::decay_t<decltype(campo)>;
            // Tested before the type, or PreencheIntervaloAutomatico, a bool, would be listed as
            // Marca and the two maximums, both HoraRegra, as Hora.
            for (const auto& [c, valor] : fixas())
                if (c == coluna) {
                    l.append({coluna, TipoColuna::Fixo, valor, {}});
                    return;
                }
            if constexpr (std::is_same_v<T, bool>) {
                l.append({coluna, TipoColuna::Marca, {}, {}});
            } else if constexpr (std::is_same_v<T, HoraRegra>) {
                l.append({coluna, TipoColuna::Hora, {}, {}});
            } else if constexpr (std::is_same_v<T, int>) {
                l.append({coluna, TipoColuna::Minutos, {}, {}});
            } else if constexpr (std::is_same_v<T, Decimal4>) {
                l.append({coluna, TipoColuna::Percentual, {}, {}});
            } else if constexpr (std::is_same_v<T, Aplicacao>) {
                l.append({coluna, TipoColuna::Escolha, QStringLiteral("D"), QStringLiteral("T")});
            } else if (coluna == QLatin1String("CriterioHorasTrabalhadas")) {
                // This field and SomaDiminuiIntervalo are plain QString, so the column name has to
                // mark them as choices.
                l.append({coluna, TipoColuna::Escolha, QStringLiteral("D"), QStringLiteral("M")});
            } else if (coluna == QLatin1String("SomaDiminuiIntervalo")) {
                l.append({coluna, TipoColuna::Escolha, QStringLiteral("S"), QStringLiteral("D")});
            } else {
                l.append({coluna, TipoColuna::Texto, {}, {}});
            }
        });
        return l;
    }();
    return lista;
}

RegraApontamento LeRegra(const db::Recordset& rs) {
    RegraApontamento r;
    // Read apart because PercorreRegra does not visit the code.
    r.codigo = rs.integer(QStringLiteral("CodigoRegra"));
    PercorreRegra(r, [&](const QString& coluna, auto& campo) {
        using T = std::decay_t<decltype(campo)>;
        if constexpr (std::is_same_v<T, bool>) {
            campo = rs.text(coluna) == QLatin1String("S");
        } else if constexpr (std::is_same_v<T, HoraRegra>) {
            const QString t = rs.text(coluna);
            campo.minutos = static_cast<int>(Horas::deHorario(t).minutos());
            // Tells a blank from a typed zero: "00:00" gives 0 minutes and true, a blank 0 and
            // false.
            campo.cincoCaracteres = t.trimmed().size() == 5;
        } else if constexpr (std::is_same_v<T, int>) {
            // Whole minutes; a fraction another program stored rounds half away from zero.
            campo = InteiroDeCentesimos(rs.cents(coluna));
        } else if constexpr (std::is_same_v<T, Decimal4>) {
            campo.dezMilesimos = rs.tenThousandths(coluna);
        } else if constexpr (std::is_same_v<T, Aplicacao>) {
            // Any text other than "T", blank included, falls back to PorDia.
            campo = rs.text(coluna) == QLatin1String("T") ? Aplicacao::PorTurno : Aplicacao::PorDia;
        } else {
            campo = rs.text(coluna);
        }
    });
    return r;
}

const QString RegrasCalculo::kSql =
    QStringLiteral("Select * from dnvRegrasApontamento Order by CodigoRegra");

// Replaces the earlier list, so pointers obtained from regra() before this call must not be used
// after it.
void RegrasCalculo::carrega(db::Connection& c) {
    m_regras.clear();
    db::Recordset rs(c);
    rs.open(kSql);
    m_regras.reserve(static_cast<size_t>(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) m_regras.push_back(LeRegra(rs));
}

// The returned pointer points into m_regras; an unknown code gives nullptr, which the caller must
// test.
const RegraApontamento* RegrasCalculo::regra(int codigo) const {
    for (const RegraApontamento& r : m_regras)
        if (r.codigo == codigo) return &r;
    return nullptr;
}
