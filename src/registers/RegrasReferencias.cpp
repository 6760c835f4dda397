/*
 * Turns what is typed in the reference registers into keys, numbers and search patterns, and turns
 * their rows into fixed-width listing records. Number boxes make a round trip: entering strips the
 * text to a plain number with the locale's decimal sign, and leaving formats it again by the mask
 * or refuses it. The listings meet in one table, which pairs the titles and layout of a register
 * with the function that writes its rows. Only the occupation list queries the database itself,
 * through the shared connection.
 */
#include "RegrasReferencias.h"
#include "core/Globals.h"
#include "core/Numeros.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <cmath>

namespace {

QChar separadorDecimal() {
    // Only the first character of the setting is used, and a comma stands in when it is empty.
    return gSeparadorDecimal.isEmpty() ? QLatin1Char(',') : gSeparadorDecimal.at(0);
}

// A text code of the shared tables as the fixed two-character column holds it, whichever
// engine pads or not.
QString codigoTexto(const QString& s) { return text::padKeep(s, 2); }

// A number as plain decimal text ("7.5"); empty for zero.
QString decimalDoTexto(double v) {
    if (v == 0.0) return {};
    // Six decimals always leave a point in the text, which stops the loop that drops zeros before
    // it reaches the whole part: 50 becomes "50.000000", then "50.", then "50".
    QString s = QString::number(v, 'f', 6);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// `i` and `j` walk the text and the pattern. `estrela` remembers the last "%" and `marca` the text
// position up to which that "%" has swallowed characters.
bool casa(QStringView t, QStringView p) {
    // Backtracking over the last "%" seen: linear in practice for the short patterns typed.
    qsizetype i = 0, j = 0, estrela = -1, marca = 0;
    while (i < t.size()) {
        // Tested before the plain comparison, so a "%" in the pattern acts as a wildcard even
        // where the text has the same character. It starts by matching nothing.
        if (j < p.size() && p[j] == QLatin1Char('%')) {
            estrela = j++;
            marca = i;
        } else if (j < p.size() && (p[j] == QLatin1Char('_') || p[j] == t[i])) {
            ++i;
            ++j;
        } else if (estrela >= 0) {
            // On a mismatch the last "%" takes one more character and the rest of the pattern is
            // tried again. For "abcb" against "%b" the first b matches but text remains, so the
            // match is given up and found again at the last b.
            j = estrela + 1;
            i = ++marca;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == QLatin1Char('%')) ++j;
    // The text is used up, so the match holds only if nothing but "%" was left in the pattern.
    return j == p.size();
}

} // namespace

QString ChaveTextoAoSair(const QString& texto) { return texto.toUpper(); }

qlonglong ValorChaveNumerica(const QString& texto) {
    // The whole part: a key has no decimals to round.
    const double v = std::trunc(NumeroInicial(texto, Brancos::EmQualquerLugar));
    // Converting a double outside the integer's range is undefined in C++, so the value is limited
    // first. A double holds whole numbers of this size exactly.
    return static_cast<qlonglong>(std::clamp(v, -1.0e15, 1.0e15));
}

QString PadraoBusca(const QString& texto) {
    // An empty text becomes "%" alone, which matches every description.
    return texto.endsWith(QLatin1Char('%')) ? texto : texto + QLatin1Char('%');
}

bool CasaPadrao(const QString& texto, const QString& padrao) {
    return casa(texto.toCaseFolded(), padrao.toCaseFolded());
}

QString PercentualAoEntrar(const QString& texto) { return NumeroAoEntrar(texto); }

std::optional<QString> PercentualAoSair(const QString& texto) {
    return NumeroAoSair(texto, kMascaraPercentual);
}

QString NumeroAoEntrar(const QString& texto) {
    // A text refused on leaving gives the plain number of its digits.
    const std::optional<double> v = NumeroBrasileiro(texto);
    // The strict reading comes first. "1a2" fails it, and its digits then give 12.
    QString s = decimalDoTexto(v ? *v : ConverteNumero(texto, QStringLiteral("2")).toDouble());
    // Both sources write a point, so the locale's sign goes in last: 7.5 becomes "7,5" where the
    // sign is a comma.
    s.replace(QLatin1Char('.'), separadorDecimal());
    return s;
}

std::optional<QString> NumeroAoSair(const QString& texto, const QString& mascara) {
    // Comes before the number test so that a box can be left blank without a refusal.
    if (text::isBlank(texto)) return texto;
    const bool algarismo =
        std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
    const std::optional<double> v = NumeroBrasileiro(texto);
    // At least one digit is required, so a lone sign or decimal sign is refused whatever the
    // number reader makes of it.
    if (!v || !algarismo) return std::nullopt;
    return FormataNumero(QVariant(*v), mascara);
}

double PercentualGravado(const QString& texto) {
    return NumeroBrasileiro(texto).value_or(0.0);
}

QString ItemCBO(const QString& codigo, const QString& descricao) {
    return codigo + QLatin1Char('-') + descricao;
}

// Takes the code back out of an ItemCBO text, which relies on codes of six characters: a code of
// five would bring the hyphen along.
QString CodigoCBO(const QString& texto) { return texto.left(6); }

QStringList CarregaTabelaCBO(db::Recordset& rs,
                             const std::function<void(int, int)>& progresso) {
    // The rows are counted beforehand because the progress call needs its maximum from the first
    // row on.
    const int total = gConexao
                          .scalar(QStringLiteral("Select ") + gSqlContagem +
                                  QStringLiteral(" from dnvCBO2002"))
                          .toInt();
    // Never 0, so a caller may divide by the maximum.
    const int maximo = total > 0 ? total : 1;
    rs.open(gConexao, QStringLiteral("Select * from dnvCBO2002 Order by Codigo"));
    QStringList itens;
    int lidas = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++lidas;
        // The count and the selection are separate queries. Should rows be added between them, the
        // extra ones still enter the list but are not reported, so progress never passes its
        // maximum.
        if (progresso && lidas <= maximo) progresso(lidas, maximo);
        itens << ItemCBO(rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("Descricao")));
    }
    return itens;
}

// ---- listings ----------------------------------------------------------------------------

QString LinhaEstado(const QString& sigla, const QString& descricao, const QString& cepIni,
                    const QString& cepFim) {
    return QLatin1Char(' ') + codigoTexto(sigla) + QStringLiteral("    ") + text::padKeep(descricao, 20) +
           QStringLiteral("   ") + cepIni + QString(8, QLatin1Char(' ')) + cepFim;
}

QStringList LinhasCausaRescisao(const QString& codigo, const QString& descricao) {
    // Filled to 140 and cut at 70 and 140, so a description takes at most two lines and anything
    // longer is dropped. The second line is left out when it would be blank, and its 8 blanks (2 +
    // 2 + 4) put it under the first.
    const QString d = text::padKeep(descricao, 140);
    QStringList r{QStringLiteral("  ") + codigoTexto(codigo) + QStringLiteral("    ") + d.left(70)};
    const QString resto = d.mid(70, 70);
    if (!resto.trimmed().isEmpty()) r << QString(8, QLatin1Char(' ')) + resto;
    return r;
}

QStringList LinhasSituacaoRAIS(const QString& codigo, const QString& descricao) {
    const QString inicio = text::padKeep(descricao.left(40), 40);
    // The remainder is not cut: a description of 100 characters gives a line with 40 and a second
    // one with the other 60.
    const QString resto = descricao.mid(40);
    QStringList r{QStringLiteral("  ") + codigoTexto(codigo) + QStringLiteral("    ") + inicio};
    if (!resto.trimmed().isEmpty()) r << QString(8, QLatin1Char(' ')) + resto;
    return r;
}

QString LinhaCargo(qlonglong codigo, const QString& descricao, const QString& novoCBO) {
    return QLatin1Char(' ') + text::alignRight(QString::number(codigo), 4) + QStringLiteral("   ") +
           text::padKeep(descricao, 30) + QStringLiteral("  ") + novoCBO;
}

QString LinhaEvento(const QVariant& codigo, const QString& descricao, const QString& tipo,
                    const QVariant& percentual) {
    return FormataNumero(codigo, QStringLiteral("####")) + QStringLiteral("    ") +
           text::padKeep(descricao, 30) + QString(5, QLatin1Char(' ')) + text::padKeep(tipo, 1) +
           QString(5, QLatin1Char(' ')) + FormataNumero(percentual, kMascaraPercentual);
}

const ListagemReferencia& ListagemDe(Referencia r) {
    // Static, so the row functions in the table can use it without capturing anything.
    static const auto t = [](const db::Recordset& rs, const char* c) {
        return rs.text(QString::fromLatin1(c));
    };
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The entries must follow the order of Referencia, whose value is the index. Layout
    // members not named in an entry keep the defaults of LayoutListagem.
    static const ListagemReferencia listagens[] = {
        {QStringLiteral("LISTAGEM DE ESTADOS"),
         QStringLiteral("SIGLA  DESCRICAO             CEP INICIAL  CEP FINAL"),
         {},
         QStringLiteral("Nenhum Estado a Listar"),
         [](const db::Recordset& rs) {
             return QStringList{LinhaEstado(t(rs, "Sigla"), t(rs, "Descricao"), t(rs, "CepIni"),
                                            t(rs, "CepFim"))};
         }},
        {QStringLiteral("LISTAGEM DE CAUSAS DE RESCISAO"), QStringLiteral("Codigo  DESCRICAO"),
         {.limiteLinhas = 40},
         QStringLiteral("Nenhuma Causa de Rescisão a Listar"),
         [](const db::Recordset& rs) {
             return LinhasCausaRescisao(t(rs, "Codigo"), t(rs, "Descricao"));
         }},
        {QStringLiteral("LISTAGEM DE SITUACAO DO EMPREGADO"), QStringLiteral("Codigo  DESCRICAO"),
         {.larguraBanner = 68, .larguraTitulo = 79, .larguraTracos = 87},
         QStringLiteral("Nenhum Situação do Empregado a Listar"),
         [](const db::Recordset& rs) {
             return LinhasSituacaoRAIS(t(rs, "Codigo"), t(rs, "Descricao"));
         }},
        {QStringLiteral("LISTAGEM DE CARGOS/FUNCOES"),
         QStringLiteral("CODIGO  DESCRICAO                       CBO"),
         {},
         QStringLiteral("Nenhum Cargo/Função a Listar"),
         [](const db::Recordset& rs) {
             return QStringList{LinhaCargo(rs.value(QStringLiteral("Codigo")).toLongLong(),
                                           t(rs, "Descricao"), t(rs, "NovoCBO"))};
         }},
        {QStringLiteral("LISTAGEM DE EVENTOS"),
         QStringLiteral("CODIGO  DESCRICAO                       TIPO   % H.E."),
         {.banner = QStringLiteral("TAVRINO")},
         QStringLiteral("Nenhum Evento a Listar"),
         [](const db::Recordset& rs) {
             return QStringList{LinhaEvento(rs.value(QStringLiteral("Codigo")),
                                            t(rs, "Descricao"), t(rs, "Tipo"),
                                            rs.value(QStringLiteral("Formula1Percentual")))};
         }},
    };
    return listagens[static_cast<int>(r)];
}
