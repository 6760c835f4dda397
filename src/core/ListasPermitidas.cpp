/*
 * Parses comma-separated code lists and turns them into SQL filters with bound values.
 * LeListaPermitida is the one parser behind the checks, the inverted-range search and the
 * condition builders, so they agree on the syntax. A blank list gives an empty condition and a bad
 * one gives a condition false for every row, two results a caller must keep apart.
 * MontaFiltroEstruturas stores the structure filter in globals, and needs the list and the
 * dialect's function word set beforehand.
 */
#include "ListasPermitidas.h"
#include "Globals.h"
#include "platform/text/Text.h"
#include <algorithm>

namespace {

bool soDigitos(const QString& s) {
    // Refusing an empty code is what rejects "5-", "-5" and the gap in "1,,2".
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

} // namespace

std::optional<QList<ItemLista>> LeListaPermitida(const QString& lista) {
    QList<ItemLista> itens;
    const QString t = text::trimBlanks(lista);
    if (t.isEmpty())
        return itens;
    const QStringList partes = t.split(QLatin1Char(','));
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QString parte = text::trimBlanks(partes[i]);
        // One comma at the very end carries no item.
        if (parte.isEmpty() && i == partes.size() - 1 && i > 0)
            break;
        const QStringList ends = parte.split(QLatin1Char('-'));
        ItemLista item;
        if (ends.size() == 1) {
            item.inicio = ends[0];
        } else if (ends.size() == 2) {
            item.inicio = text::trimBlanks(ends[0]);
            item.fim = text::trimBlanks(ends[1]);
            item.faixa = true;
            if (!soDigitos(item.fim))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (!soDigitos(item.inicio))
            return std::nullopt;
        itens.append(item);
    }
    return itens;
}

bool ListaPermitidaValida(const QString& lista) { return LeListaPermitida(lista).has_value(); }

namespace {

// The items of a company list as numbers; no value when the list does not parse or a code
// has more digits than a number holds.
struct FaixaEmpresas {
    qlonglong inicio = 0;
    qlonglong fim = 0;
    bool faixa = false;
};

std::optional<QList<FaixaEmpresas>> LeEmpresas(const QString& lista) {
    const auto itens = LeListaPermitida(lista);
    if (!itens)
        return std::nullopt;
    QList<FaixaEmpresas> r;
    for (const ItemLista& item : *itens) {
        FaixaEmpresas f;
        bool ok1 = false;
        // Starts true because a single code has no second end to convert.
        bool ok2 = true;
        f.inicio = item.inicio.toLongLong(&ok1);
        f.faixa = item.faixa;
        if (item.faixa)
            f.fim = item.fim.toLongLong(&ok2);
        // The conversion fails when a code exceeds the qlonglong range, as one of 20 nines does,
        // and one such code voids the whole list.
        if (!ok1 || !ok2)
            return std::nullopt;
        r.append(f);
    }
    return r;
}

} // namespace

bool ListaEmpresasValida(const QString& lista) { return LeEmpresas(lista).has_value(); }

std::optional<QString> FaixaInvertida(const QString& lista, bool numerica) {
    const auto itens = LeListaPermitida(lista);
    if (!itens)
        return std::nullopt;
    for (const ItemLista& item : *itens) {
        if (!item.faixa)
            continue;
        bool invertida = false;
        if (numerica) {
            invertida = item.inicio.toULongLong() > item.fim.toULongLong();
        } else {
            // A longer text sorts after its own beginning, so uncut "0201" would come after "02"
            // and the range would look inverted; cut to two characters, both ends are "02".
            const qsizetype n = std::min(item.inicio.size(), item.fim.size());
            invertida = item.inicio.left(n) > item.fim.left(n);
        }
        if (invertida)
            return item.inicio + QLatin1Char('-') + item.fim;
    }
    return std::nullopt;
}

Condicao CondicaoEmpresas(const QString& lista, const QString& coluna) {
    Condicao c;
    const auto itens = LeEmpresas(lista);
    if (!itens) {
        c.sql = QStringLiteral(" 1 = 0 ");
        return c;
    }
    // Placeholders and values are added in the same step to keep their order matched: "1,5-9"
    // gives three "?" and the values 1, 5, 9.
    for (const FaixaEmpresas& item : *itens) {
        if (!c.sql.isEmpty())
            c.sql += QStringLiteral(" Or ");
        if (item.faixa) {
            c.sql += QStringLiteral(" (") + coluna + QStringLiteral(" >= ? And ") + coluna
                     + QStringLiteral(" <= ?) ");
            c.valores << item.inicio << item.fim;
        } else {
            c.sql += QLatin1Char(' ') + coluna + QStringLiteral(" = ?");
            c.valores << item.inicio;
        }
    }
    return c;
}

Condicao CondicaoEstruturas(const QString& lista, const QString& substring,
                            const QString& coluna) {
    Condicao c;
    const auto itens = LeListaPermitida(lista);
    if (!itens) {
        c.sql = QStringLiteral(" And (1 = 0) ");
        return c;
    }
    // Each end is compared at its own length. For "0201-03" the node 030512 passes, as "0305" is
    // not below "0201" and "03" is not above "03".
    auto teste = [&](const QString& codigo) {
        return substring + QLatin1Char('(') + coluna + QStringLiteral(",1,")
               + QString::number(codigo.size()) + QLatin1Char(')');
    };
    for (const ItemLista& item : *itens) {
        if (!c.sql.isEmpty())
            c.sql += QStringLiteral(" Or ");
        if (item.faixa) {
            c.sql += QStringLiteral(" (") + teste(item.inicio) + QStringLiteral(" >= ? ")
                     + QStringLiteral(" And ") + teste(item.fim) + QStringLiteral(" <= ?) ");
            c.valores << item.inicio << item.fim;
        } else {
            c.sql += QLatin1Char(' ') + teste(item.inicio) + QStringLiteral(" = ? ");
            c.valores << item.inicio;
        }
    }
    // And binds tighter than Or, so without the parentheses only the first item would be tied to
    // the conditions before it. A blank list stays empty, as empty parentheses would not be valid
    // SQL.
    if (!c.sql.isEmpty())
        c.sql = QStringLiteral(" And (") + c.sql + QStringLiteral(") ");
    return c;
}

Condicao CondicaoNosPermitidos() {
    // The stored filter tests another column, so this one is built from the current globals at
    // each call.
    return CondicaoEstruturas(gEstruturasPermitidas, gSqlSubstring, QStringLiteral("CodigoEstrutura"));
}

void MontaFiltroEstruturas() {
    const Condicao c = CondicaoEstruturas(gEstruturasPermitidas, gSqlSubstring);
    // The text and its values must be replaced together, or the "?" count and the bound values
    // stop matching. A later change to the list or the function word takes effect here only after
    // another call.
    gFiltroEstruturas = c.sql;
    gFiltroEstruturasValores = c.valores;
}
