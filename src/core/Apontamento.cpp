/*
 * Maps the columns of dnvApontamentos to the members of the in-memory day row, and moves rows
 * between the two in bulk. A catalogue built once gives each column its name, type and member; the
 * lookups, accessors and SQL builders take their answers from it. Leitor turns a period into a
 * SELECT and fills rows through precomputed member offsets, either one query per employee or one
 * ordered selection consumed employee by employee. Gravador sends rows back by COPY where that is
 * available, else by a prepared INSERT or UPDATE. Durations are minutes in memory and hundredths
 * of an hour in the database, so values are converted at this boundary.
 */
#include "Apontamento.h"
#include "Horas.h"
#include "database/DataModel.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/CopiaPostgres.h"
#include "platform/db/DbError.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <QHash>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace apontamento {

namespace {

// Column descriptions indexed by Coluna, with the member pointers behind the numeric ones. A slot
// whose name is empty is a column that does not exist, which is what Existe tests.
struct Catalogo {
    std::array<DescricaoColuna, kQtdColunas> colunas;
    std::array<std::int64_t ResultadosDia::*, kQtdResultados> atuais{};
    std::array<std::int64_t OriginaisDia::*, kQtdResultados> originais{};  // nullptr: no twin
    // The columns the data model lists, in its order; a reader given no columns selects these.
    std::vector<Coluna> tabela;
    QHash<QString, Coluna> porNome;  // lower case

    // The steps depend on each other: the results are named before their "_O" twins are derived
    // from them, the name index is built once the names are set, and the data model is matched
    // last, through that index.
    Catalogo() {
        int i = 0;
// The running index serves as the column number, so the order of the field list must be the order
// of the first kQtdResultados values of Coluna; otherwise a name would point at another column's
// member.
#define TAVRINO_CAMPO(nome, contagem)                                                 \
    colunas[i] = {QStringLiteral(#nome), contagem ? Tipo::Centesimos : Tipo::Minutos, 0}; \
    atuais[i++] = &ResultadosDia::nome;
        TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
        colunas[ColObservacoes] = {QStringLiteral("Observacoes"), Tipo::Texto, 0};
        colunas[ColJustificativa] = {QStringLiteral("Justificativa"), Tipo::Inteiro, 0};
        // Pairs results with originals by field name. A result with no field of that name in
        // OriginaisDia keeps a null pointer, and its "_O" slot stays unnamed.
        QHash<QString, std::int64_t OriginaisDia::*> twins;
#define TAVRINO_CAMPO(nome, contagem) twins.insert(QStringLiteral(#nome), &OriginaisDia::nome);
        TAVRINO_ORIGINAIS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
        for (int c = 0; c < kQtdResultados; ++c) {
            originais[c] = twins.value(colunas[c].nome, nullptr);
            if (originais[c])
                colunas[Original(Coluna(c))] = {colunas[c].nome + QStringLiteral("_O"), colunas[c].tipo, 0};
        }
        colunas[ColObservacoes_O] = {QStringLiteral("Observacoes_O"), Tipo::Texto, 0};
        colunas[ColDiaSemana] = {QStringLiteral("DiaSemana"), Tipo::Texto, 0};
        colunas[ColFeriado] = {QStringLiteral("Feriado"), Tipo::Texto, 0};
        colunas[ColFolga] = {QStringLiteral("Folga"), Tipo::Texto, 0};
        colunas[ColFerias] = {QStringLiteral("Ferias"), Tipo::Texto, 0};
        colunas[ColFuncaoRelogio] = {QStringLiteral("FuncaoRelogio"), Tipo::Texto, 0};
        for (int k = 0; k < 4; ++k) {
            colunas[ColHorario1 + k] = {QStringLiteral("Horario%1").arg(k + 1), Tipo::TextoCru, 0};
            colunas[ColHorasExtrasQtd1 + k] = {QStringLiteral("HorasExtrasQtd%1").arg(k + 1), Tipo::Minutos, 0};
            colunas[ColHorasExtrasEve1 + k] = {QStringLiteral("HorasExtrasEve%1").arg(k + 1), Tipo::Inteiro, 0};
        }
        // Names 24 consecutive columns with a two-digit number: k = 0 gives Apont01 and k = 23
        // gives Apont24.
        const auto serie = [&](int primeira, const char* prefixo, Tipo tipo) {
            for (int k = 0; k < 24; ++k)
                colunas[primeira + k] = {QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(k + 1, 2, 10, QLatin1Char('0')),
                                         tipo, 0};
        };
        serie(ColApont01, "Apont", Tipo::Texto);
        serie(ColApontOrig01, "ApontOrig", Tipo::Texto);
        serie(ColApontRel01, "ApontRel", Tipo::Texto);
        serie(ColApontJus01, "ApontJus", Tipo::Inteiro);

        // Unnamed slots are skipped, so that an empty name cannot resolve to a column.
        for (int c = 0; c < kQtdColunas; ++c)
            if (!colunas[c].nome.isEmpty()) porNome.insert(colunas[c].nome.toLower(), Coluna(c));
        // The table's order and the texts' widths come from the data model.
        if (const modelo::Tabela* t = modelo::tabela(QStringLiteral("dnvApontamentos"))) {
            // A catalogue column that the model does not list stays out of `tabela`: it can still
            // be looked up by name, but is not part of the default selection.
            for (const modelo::Coluna& m : t->colunas) {
                const auto it = porNome.constFind(m.nome.toLower());
                if (it == porNome.constEnd()) continue;  // the key
                tabela.push_back(*it);
                if (m.tipo == modelo::Tipo::Char || m.tipo == modelo::Tipo::VarChar)
                    colunas[*it].largura = m.tamanho;
            }
        }
    }
};

// Built at the first call, which the language makes safe among threads, and constant from then on,
// so references into it stay valid while the program runs.
const Catalogo& catalogo() {
    static const Catalogo c;
    return c;
}

// The member a field names. The row is standard-layout: its members sit at fixed offsets.
static_assert(std::is_standard_layout_v<Apontamento>);
// T must be the member's real type, as nothing checks it here: the callers derive it from the
// field's `tipo` and, for texts, from `curto`.
template <typename T>
T& Membro(Apontamento& a, const Campo& k) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&a) + k.deslocamento);
}
template <typename T>
const T& Membro(const Apontamento& a, const Campo& k) {
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&a) + k.deslocamento);
}

// Resolves the columns once per reader or writer, so that the loop over rows adds an offset
// instead of searching for the member each time.
std::vector<Campo> Campos(const std::vector<Coluna>& colunas) {
    std::vector<Campo> r;
    r.reserve(colunas.size());
    for (Coluna c : colunas) r.push_back(CampoDe(c));
    return r;
}

// A text field's characters, wherever the row holds them.
QStringView TextoDe(const Apontamento& a, const Campo& k) {
    // The view points into the row itself and holds only while that text is left unchanged.
    return k.curto ? Membro<TextoCurto>(a, k).vista() : QStringView(Membro<QString>(a, k));
}

// Minutes go out as hundredths of an hour (90 minutes as 150), while counts are already in
// hundredths and go as they are. Copia must convert alike, or the same row would be stored
// differently by the two write paths.
void Liga(db::BulkStatement& st, int i, const Apontamento& a, const Campo& k) {
    switch (k.tipo) {
    case Tipo::Texto:
    case Tipo::TextoCru: st.bindText(i, TextoDe(a, k)); break;
    case Tipo::Inteiro: st.bindInt(i, Membro<int>(a, k)); break;
    case Tipo::Minutos: st.bindCents(i, Horas::deMinutos(Membro<std::int64_t>(a, k)).centavos()); break;
    case Tipo::Centesimos: st.bindCents(i, Membro<std::int64_t>(a, k)); break;
    }
}

// The value as the statement's binding stores it, in COPY's form.
void Copia(db::LinhasCopia& l, const Apontamento& a, const Campo& k) {
    switch (k.tipo) {
    case Tipo::Texto:
    case Tipo::TextoCru: l.texto(TextoDe(a, k)); break;
    case Tipo::Inteiro: l.inteiro(Membro<int>(a, k)); break;
    case Tipo::Minutos: l.centesimos(Horas::deMinutos(Membro<std::int64_t>(a, k)).centavos()); break;
    case Tipo::Centesimos: l.centesimos(Membro<std::int64_t>(a, k)); break;
    }
}

// The placeholders come in a fixed order: first date, last date, then company and employee when
// the period has them. `junta` stands before the WHERE, so a placeholder inside it precedes these.
QString Condicoes(const Periodo& p, const QString& junta = {}) {
    QString sql = QStringLiteral(" FROM dnvApontamentos") + junta +
                  QStringLiteral(" WHERE DataApontamento >= ? AND DataApontamento <= ?");
    if (p.empresa) sql += QStringLiteral(" AND CodigoEmpresa = ?");
    if (p.empregado) sql += QStringLiteral(" AND CodigoEmpregado = ?");
    return sql;
}

// Binds the period's values in the order of Condicoes; returns the next placeholder.
int LigaPeriodo(db::BulkStatement& st, const Periodo& p, int desde = 0) {
    int i = desde;
    st.bindText(i++, text::DateText(p.de));
    st.bindText(i++, text::DateText(p.ate));
    if (p.empresa) st.bindInt(i++, *p.empresa);
    if (p.empregado) st.bindInt(i++, *p.empregado);
    return i;
}

} // namespace

bool Existe(Coluna c) { return !catalogo().colunas[c].nome.isEmpty(); }

const DescricaoColuna& Descricao(Coluna c) { return catalogo().colunas[c]; }

QString NomeColuna(Coluna c) { return catalogo().colunas[c].nome; }

// Case does not matter: the index holds lower-case names and the search text is lowered too.
std::optional<Coluna> ColunaPorNome(const QString& nome) {
    const auto& h = catalogo().porNome;
    const auto it = h.constFind(nome.toLower());
    if (it == h.constEnd()) return std::nullopt;
    return *it;
}

// The first unknown name throws, so a caller never gets a list shorter than the one it asked for.
std::vector<Coluna> ColunasPorNome(const QStringList& nomes) {
    std::vector<Coluna> r;
    r.reserve(size_t(nomes.size()));
    for (const QString& n : nomes) {
        const auto c = ColunaPorNome(n);
        if (!c) throw db::DbError(0, QStringLiteral("Coluna desconhecida em dnvApontamentos: %1").arg(n));
        r.push_back(*c);
    }
    return r;
}

const std::vector<Coluna>& ColunasTabela() { return catalogo().tabela; }

Colunas ColunasDe(std::initializer_list<Coluna> colunas) {
    Colunas r;
    for (Coluna c : colunas) r.set(size_t(c));
    return r;
}

// Relies on the series having consecutive values in Coluna: a first column and n = 4 set that
// column and the next three.
Colunas Serie(Coluna primeira, int n) {
    Colunas r;
    for (int k = 0; k < n; ++k) r.set(size_t(primeira + k));
    return r;
}

Colunas TodasAsColunas() {
    Colunas r;
    for (Coluna c : ColunasTabela()) r.set(size_t(c));
    return r;
}

// Puts a set into the data model's order. A column that is in the set but not in the model's table
// is dropped without notice.
std::vector<Coluna> EmOrdem(const Colunas& colunas) {
    std::vector<Coluna> r;
    for (Coluna c : ColunasTabela())
        if (colunas.test(size_t(c))) r.push_back(c);
    return r;
}

// The range is tested first because `originais` has entries for the result columns alone.
bool TemOriginal(Coluna atual) { return atual < kQtdResultados && catalogo().originais[atual] != nullptr; }

bool EhContagem(Coluna c) { return Descricao(c).tipo == Tipo::Centesimos; }

// For numeric columns held as 64-bit values: a result, its original twin or one of the four
// HorasExtrasQtd. Any other column would fall through to the last line and index outside that
// array, and an original must have a twin (TemOriginal), since its member pointer is null
// otherwise.
std::int64_t& Valor(Apontamento& a, Coluna c) {
    const Catalogo& k = catalogo();
    if (c < kQtdResultados) return a.atual.*k.atuais[c];
    if (EhOriginal(c) && c != ColObservacoes_O) return a.original.*k.originais[c - kDeslocamentoOriginal];
    return a.HorasExtrasQtd[size_t(c - ColHorasExtrasQtd1)];
}

// The cast is harmless: the other overload merely selects the member, and the value is copied out
// before anyone could write through the reference.
std::int64_t Valor(const Apontamento& a, Coluna c) { return Valor(const_cast<Apontamento&>(a), c); }

std::int64_t Valor(const ResultadosDia& r, Coluna atual) { return r.*catalogo().atuais[atual]; }

namespace {

// The member holding a text column: a TextoCurto (curto) or a QString.
void* MembroTexto(Apontamento& a, Coluna c, bool& curto) {
    curto = true;
    if (c >= ColApont01 && c < ColApont01 + 24) return &a.Apont[size_t(c - ColApont01)];
    if (c >= ColApontOrig01 && c < ColApontOrig01 + 24) return &a.ApontOrig[size_t(c - ColApontOrig01)];
    if (c >= ColApontRel01 && c < ColApontRel01 + 24) return &a.ApontRel[size_t(c - ColApontRel01)];
    curto = false;
    if (c >= ColHorario1 && c < ColHorario1 + 4) return &a.Horario[size_t(c - ColHorario1)];
    switch (c) {
    case ColObservacoes_O: return &a.original.Observacoes;
    case ColDiaSemana: return &a.DiaSemana;
    case ColFeriado: return &a.Feriado;
    case ColFolga: return &a.Folga;
    case ColFerias: return &a.Ferias;
    case ColFuncaoRelogio: return &a.FuncaoRelogio;
    default: return &a.Observacoes;
    }
}

} // namespace

QString Texto(const Apontamento& a, Coluna c) {
    bool curto = false;
    const void* m = MembroTexto(const_cast<Apontamento&>(a), c, curto);
    return curto ? static_cast<const TextoCurto*>(m)->toString() : *static_cast<const QString*>(m);
}

void PoeTexto(Apontamento& a, Coluna c, const QString& texto) {
    bool curto = false;
    void* m = MembroTexto(a, c, curto);
    if (curto) *static_cast<TextoCurto*>(m) = texto;
    else *static_cast<QString*>(m) = texto;
}

// For integer columns alone: whatever lies outside the ApontJus and HorasExtrasEve series is
// answered with Justificativa.
int& Inteiro(Apontamento& a, Coluna c) {
    if (c >= ColApontJus01 && c < ColApontJus01 + 24) return a.ApontJus[size_t(c - ColApontJus01)];
    if (c >= ColHorasExtrasEve1 && c < ColHorasExtrasEve1 + 4) return a.HorasExtrasEve[size_t(c - ColHorasExtrasEve1)];
    return a.Justificativa;
}

// Converts from the minutes, so for HorasExtrasBH it can differ from the figure that was read;
// CreditoBancoArmazenado keeps that one.
std::int64_t CentavosArmazenados(const Apontamento& a, Coluna c) {
    const std::int64_t v = Valor(a, c);
    return EhContagem(c) ? v : Horas::deMinutos(v).centavos();
}

// Durations come out as a number of hours and counts are divided by 100, so a count held as 250 is
// 2.5.
QVariant ValorArmazenado(const Apontamento& a, Coluna c) {
    switch (Descricao(c).tipo) {
    case Tipo::Texto:
    case Tipo::TextoCru: return QVariant(Texto(a, c));
    case Tipo::Inteiro: return QVariant(Inteiro(const_cast<Apontamento&>(a), c));
    case Tipo::Minutos: return Horas::deMinutos(Valor(a, c)).numero();
    case Tipo::Centesimos: return double(Valor(a, c)) / 100.0;
    }
    return {};
}

// Measures the member's distance from the start of a throwaway row. The layout is the same for
// each Apontamento, so the offset serves any other row.
Campo CampoDe(Coluna c) {
    Apontamento a;
    const Tipo tipo = Descricao(c).tipo;
    const char* p = nullptr;
    bool curto = false;
    switch (tipo) {
    case Tipo::Texto:
    case Tipo::TextoCru: p = static_cast<const char*>(MembroTexto(a, c, curto)); break;
    case Tipo::Inteiro: p = reinterpret_cast<const char*>(&Inteiro(a, c)); break;
    case Tipo::Minutos:
    case Tipo::Centesimos: p = reinterpret_cast<const char*>(&Valor(a, c)); break;
    }
    const char* base = reinterpret_cast<const char*>(&a);
    // HorasExtrasBH alone has a second place, where the hundredths read from the database are kept
    // beside the minutes; -1 marks a field without one.
    const std::ptrdiff_t lido =
        c == ColHorasExtrasBH ? reinterpret_cast<const char*>(&a.HorasExtrasBHLido.centesimos) - base : -1;
    return {tipo, p - base, curto, lido};
}

// Going through minutes loses precision: 34 hundredths are 20.4 minutes, held as 20, which convert
// back to 33. While the minutes still match what was read, the 34 is returned, so that an
// untouched credit does not drift; once they are changed, say to 30, the result is 50.
std::int64_t CreditoBancoArmazenado(const Apontamento& a) {
    const std::int64_t minutos = a.atual.HorasExtrasBH, lido = a.HorasExtrasBHLido.centesimos;
    return Horas::deCentavos(lido).minutos() == minutos ? lido : Horas::deMinutos(minutos).centavos();
}

bool Existem(db::Connection& c, const Periodo& p) {
    // The first row answers: the server stops there rather than sending the period's rows.
    db::BulkStatement st(c, QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1") + Condicoes(p) + u')');
    LigaPeriodo(st, p);
    return st.next();
}

// The texts already read, by their bytes: a repeated one is handed out as the same shared
// string, with no allocation of its own. Long texts (remarks) are seldom repeated and are
// built each time; the table stops growing at a bound, so odd data cannot make it the
// larger part.
struct Leitor::Textos {
    // The transparent hash, with std::equal_to<>, lets the map be searched by a view of the
    // statement's bytes without building a std::string for each lookup.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Counted in UTF-8 bytes, not characters. It is also the size of a slot's buffer, so a text
    // that passes the length test always fits the copy into it.
    static constexpr qsizetype kCurto = 16;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> porBytes;
    // Each column's last few texts: the next row mostly holds one of them (a flag, the
    // weekdays in turn), found with no hash.
    struct Ultimo {
        char bytes[kCurto];
        // -1 marks a slot not yet used: no text has that length, so an empty slot never matches
        // and its unset bytes are not compared.
        qsizetype tamanho = -1;
        QString texto;
    };
    // A ring of eight per column: the ninth new text overwrites the first. A hit does not move its
    // slot, so the oldest entry goes first even when it is in frequent use.
    struct Ultimos {
        static constexpr unsigned kQtd = 8;
        Ultimo e[kQtd];
        unsigned proximo = 0;
    };
    std::vector<Ultimos> ultimos;

    explicit Textos(size_t colunas) : ultimos(colunas) {}

    // A few bytes compared in place: the weekdays are all three long, so that most rows try
    // several before the one that matches.
    static bool Iguais(const char* a, const char* b, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    // Tries the column's recent texts, then the map shared by the columns, and decodes the UTF-8
    // only when both fail. `coluna` is the position in the selection, not a Coluna value.
    QString texto(QByteArrayView t, size_t coluna) {
        constexpr size_t kMaximo = 1 << 16;
        if (t.size() > kCurto)
            return QString::fromUtf8(t);
        Ultimos& us = ultimos[coluna];
        for (const Ultimo& u : us.e)
            if (u.tamanho == t.size() && Iguais(u.bytes, t.data(), t.size()))
                return u.texto;
        const std::string_view v(t.data(), size_t(t.size()));
        QString s;
        if (auto it = porBytes.find(v); it != porBytes.end()) {
            s = it->second;
        } else {
            s = QString::fromUtf8(t);
            // Past 65536 entries a new text is still decoded and put in the column's ring, but no
            // longer added to the map.
            if (porBytes.size() < kMaximo)
                porBytes.emplace(std::string(v), s);
        }
        Ultimo& u = us.e[us.proximo++ % Ultimos::kQtd];
        std::memcpy(u.bytes, t.data(), size_t(t.size()));
        u.tamanho = t.size();
        u.texto = s;
        return s;
    }
};

namespace {

// The form of a reader's selection: the statement, and whether it is the one selection of a
// company's period that the employees are read from in turn.
struct FormaLeitor {
    QString sql;
    bool umaSelecao = false;
    bool pelaLista = false;  // the employees' list joined, in its order
    Periodo periodo;         // with the employee's placeholder when each is a query
};

// Leitor::Sql and the constructor both build from here, so the text shown is the text that is run.
FormaLeitor Forma(db::Connection& c, const Periodo& p, const Leitor::Opcoes& o) {
    FormaLeitor f;
    f.periodo = p;
    // PostgreSQL reads a company's period in one query, in batches through a cursor, the
    // employees in turn: a query an employee would cost a round trip each, and the run's
    // writes by COPY go between the batches.
    // Outside a transaction the selection would come whole, the period's rows at once.
    f.umaSelecao = o.porEmpregado && p.empresa && db::CopiaDisponivel(c) && c.inTransaction();
    // Each employee a query of its own seeks his rows by the key; a company's period
    // seeks each listed employee's the same way, so that neither walks the years kept.
    if (o.porEmpregado && !f.umaSelecao) f.periodo.empregado = 0;  // its placeholder, bound by carrega
    // The list's order counts in the single selection alone; with a query per employee, the order
    // is that of the caller's calls.
    f.pelaLista = f.umaSelecao && !o.ordem.empty();
    // The constructor makes the same choice for m_campos, which keeps the n-th field on the n-th
    // selected column.
    const std::vector<Coluna>& colunas = o.colunas.empty() ? ColunasTabela() : o.colunas;
    // The three key columns always come first, which is why the reader finds its selected columns
    // from index 3 on.
    f.sql = QStringLiteral("SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento");
    for (Coluna col : colunas) f.sql += QStringLiteral(", ") + NomeColuna(col);
    // WITH ORDINALITY numbers the array's elements, so the rows sort by place in the list, and the
    // inner join leaves out employees not listed. The array's placeholder comes before those of
    // the period.
    if (f.pelaLista)
        f.sql += Condicoes(f.periodo, QStringLiteral(" JOIN unnest(CAST(? AS integer[])) WITH ORDINALITY AS "
                                                     "ordem(EmpregadoOrdem, LugarOrdem) ON CodigoEmpregado = EmpregadoOrdem")) +
                 QStringLiteral(" ORDER BY LugarOrdem, DataApontamento");
    else
        f.sql += Condicoes(f.periodo) + QStringLiteral(" ORDER BY CodigoEmpresa, CodigoEmpregado, DataApontamento");
    // Outside a transaction a lock would wait with no bound and be let go at once.
    if (o.bloqueia && c.engine() == db::Engine::PostgreSQL && c.inTransaction())
        f.sql += f.pelaLista ? QStringLiteral(" FOR UPDATE OF dnvApontamentos") : QStringLiteral(" FOR UPDATE");
    return f;
}

} // namespace

QString Leitor::Sql(db::Connection& c, const Periodo& p, const Opcoes& o) { return Forma(c, p, o).sql; }

Leitor::Leitor(db::Connection& c, const Periodo& p, Opcoes o)
    : m_porEmpregado(o.porEmpregado) {
    m_campos = Campos(o.colunas.empty() ? ColunasTabela() : o.colunas);
    if (o.partilhaTextos)
        m_textos = std::make_unique<Textos>(m_campos.size());
    const FormaLeitor f = Forma(c, p, o);
    m_umaSelecao = f.umaSelecao;
    if (f.pelaLista) {
        // A list of 7, 3, 12 gives the positions 0, 1 and 2 and the array text {7,3,12}. The
        // positions rise in the same order as LugarOrdem, which carrega relies on when it skips
        // rows.
        QStringList codigos;
        for (size_t i = 0; i < o.ordem.size(); ++i) {
            m_posicoes.insert(o.ordem[i], int(i));
            codigos << QString::number(o.ordem[i]);
        }
        m_ordem = QLatin1Char('{') + codigos.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    // In a transaction the rows come in batches all the same: a run that holds its company and
    // stops while the server sends a whole selection (a month of a company's days) keeps the
    // company past the idle limit, which ends only a session idle between statements.
    m_st = std::make_unique<db::BulkStatement>(c, f.sql,
                                               m_umaSelecao || c.inTransaction() ? db::BulkStatement::Fetch::Batches
                                                                                : db::BulkStatement::Fetch::Stepwise);
    // The period as Forma adjusted it, not the caller's: it may carry the employee's placeholder,
    // which the binding must count.
    m_periodo = f.periodo;
    liga();
}

// Also called by carrega to start the single selection over, so it binds the complete set of
// values each time.
void Leitor::liga() {
    int i = 0;
    if (!m_ordem.isEmpty()) m_st->bindText(i++, m_ordem);
    // The employee is the last value bound, so its index is one before the next free one: dates at
    // 0 and 1, company at 2 and employee at 3 return 4. The index has that meaning only when the
    // period includes an employee.
    m_lugarEmpregado = LigaPeriodo(*m_st, m_periodo, i) - 1;
}

// Without a list the rows are sorted by code, so the code itself serves as the position. With one,
// an employee not listed gives -1.
int Leitor::posicao(int empregado) const { return m_ordem.isEmpty() ? empregado : m_posicoes.value(empregado, -1); }

// Defined here because destroying what m_textos owns needs the full definition of Textos.
Leitor::~Leitor() = default;

bool Leitor::proxima() { return m_st->next(); }

int Leitor::empresa() const { return int(m_st->integer(0)); }

int Leitor::empregado() const { return int(m_st->integer(1)); }

QDate Leitor::data() const { return text::dateFromYmd(m_st->utf8(2)); }

// `k` counts the selected columns from 0; the key takes the statement's first three.
QByteArrayView Leitor::utf8(int k) const { return m_st->utf8(k + 3); }

qint64 Leitor::inteiro(int k) const { return m_st->integer(k + 3); }

// Needs the statement to be on a row. Members whose columns were not selected keep what `a`
// already held, so a reused row can carry old values.
void Leitor::le(Apontamento& a) const {
    const db::BulkStatement& st = *m_st;
    a.CodigoEmpresa = empresa();
    a.CodigoEmpregado = empregado();
    a.DataApontamento = data();
    int i = 3;
    for (const Campo& k : m_campos) {
        switch (k.tipo) {
        case Tipo::Texto: {
            // Texts keep their leading blanks, which carry meaning in the remarks.
            const QByteArrayView t = text::trimRight(st.utf8(i));
            if (k.curto)
                Membro<TextoCurto>(a, k).poeUtf8(t);
            else
                Membro<QString>(a, k) = t.isEmpty() ? QString() : m_textos ? m_textos->texto(t, size_t(i - 3)) : QString::fromUtf8(t);
            break;
        }
        // Unlike the other texts, this kind is stored without trimming its trailing blanks.
        case Tipo::TextoCru: {
            if (m_textos) {
                // Fetched once: an empty one (a day with no schedule) is the empty text the
                // statement gives for it, shared as it is.
                const QByteArrayView t = st.utf8(i);
                Membro<QString>(a, k) = t.isEmpty() ? QStringLiteral("") : m_textos->texto(t, size_t(i - 3));
            } else {
                Membro<QString>(a, k) = st.text(i);
            }
            break;
        }
        case Tipo::Inteiro: Membro<int>(a, k) = int(st.integer(i)); break;
        case Tipo::Minutos: {
            const std::int64_t centesimos = st.cents(i);
            Membro<std::int64_t>(a, k) = Horas::deCentavos(centesimos).minutos();
            // Keeps the exact hundredths next to the converted minutes for CreditoBancoArmazenado,
            // in the field that has a place for them.
            if (k.lido >= 0)
                Membro<std::int64_t>(a, Campo{Tipo::Minutos, k.lido}) = centesimos;
            break;
        }
        case Tipo::Centesimos: Membro<std::int64_t>(a, k) = st.cents(i); break;
        }
        ++i;
    }
}

void Leitor::carrega(int empregado, QVector<Apontamento>& linhas) {
    linhas.clear();
    carrega(empregado, [&linhas]() -> Apontamento& { return linhas.emplace_back(); });
}

// `nova` is called once per row found and its reference is filled at once, before the next call,
// so a container that moves its elements as it grows is fine. With no rows it is not called.
void Leitor::carrega(int empregado, const std::function<Apontamento&()>& nova) {
    if (m_umaSelecao) {
        // The employees come in the rows' order (their codes', or the list's): one asked
        // again, or out of order, runs the selection afresh.
        const int aqui = posicao(empregado);
        // Leaves before touching the selection, so asking for an unlisted employee does not
        // disturb the reading of the others.
        if (aqui < 0) return;
        // Equality counts as going back too, since that employee's rows have already been
        // consumed.
        if (m_iniciada && aqui <= m_ultimaPosicao) {
            liga();
            m_iniciada = false;
        }
        // The statement stays one row ahead: m_temLinha tells whether its current row is still to
        // be used. With rows of employees 3, 5 and 9, asking for 5 skips 3, reads 5 and stops on
        // the first row of 9, which the next call finds waiting.
        if (!m_iniciada) {
            m_temLinha = m_st->next();
            m_iniciada = true;
        }
        m_ultimaPosicao = aqui;
        while (m_temLinha && posicao(this->empregado()) < aqui) m_temLinha = m_st->next();
        while (m_temLinha && this->empregado() == empregado) {
            le(nova());
            m_temLinha = m_st->next();
        }
        return;
    }
    // The dates and the company bound by liga() serve for each employee in turn; just this value
    // changes.
    m_st->bindInt(m_lugarEmpregado, empregado);
    while (m_st->next()) le(nova());
}

// Reads from the current position to the end, so rows already taken with proxima() are not in the
// result.
QVector<Apontamento> Leitor::todas() {
    QVector<Apontamento> linhas;
    while (m_st->next()) le(linhas.emplace_back());
    return linhas;
}

// The key's placeholders lead in an INSERT and close an UPDATE; grava binds in the same order. The
// columns in `vazias` take literals and use no placeholder.
QString Gravador::Sql(const std::vector<Coluna>& colunas, Modo modo, const std::vector<Coluna>& vazias) {
    auto vazio = [](Coluna col) {
        const Tipo t = Descricao(col).tipo;
        return t == Tipo::Texto || t == Tipo::TextoCru ? QStringLiteral("''") : QStringLiteral("0");
    };
    if (modo == Modo::Insere) {
        QString nomes = QStringLiteral("CodigoEmpresa, CodigoEmpregado, DataApontamento");
        QString valores = QStringLiteral("?, ?, ?");
        for (Coluna col : colunas) {
            nomes += QStringLiteral(", ") + NomeColuna(col);
            valores += QStringLiteral(", ?");
        }
        for (Coluna col : vazias) {
            nomes += QStringLiteral(", ") + NomeColuna(col);
            valores += QStringLiteral(", ") + vazio(col);
        }
        return QStringLiteral("INSERT INTO dnvApontamentos (%1) VALUES (%2)").arg(nomes, valores);
    }
    // An UPDATE with nothing to set has no valid SQL; the empty text makes the constructor prepare
    // no statement, and grava then does nothing.
    if (colunas.empty() && vazias.empty()) return {};
    QStringList sets;
    for (Coluna col : colunas) sets << NomeColuna(col) + QStringLiteral(" = ?");
    for (Coluna col : vazias) sets << NomeColuna(col) + QStringLiteral(" = ") + vazio(col);
    return QStringLiteral("UPDATE dnvApontamentos SET %1 WHERE CodigoEmpresa = ? AND "
                          "CodigoEmpregado = ? AND DataApontamento = ?")
        .arg(sets.join(QStringLiteral(", ")));
}

Gravador::Gravador(db::Connection& c, const std::vector<Coluna>& colunas, Modo modo,
                   const std::vector<Coluna>& vazias)
    : m_campos(Campos(colunas)), m_modo(modo) {
    // An update with no columns is kept off the COPY path, so that it ends in the same empty
    // statement as without COPY.
    if (db::CopiaDisponivel(c) && (modo == Modo::Insere || !colunas.empty() || !vazias.empty())) {
        QStringList nomes;
        for (Coluna col : colunas) nomes << NomeColuna(col);
        for (Coluna col : vazias) {
            nomes << NomeColuna(col);
            const Tipo t = Descricao(col).tipo;
            // Remembers which kind of empty value each column takes, in the order of the names,
            // because grava no longer has the column list.
            m_vaziasTexto.push_back(t == Tipo::Texto || t == Tipo::TextoCru);
        }
        // The message's key values follow the order of the key names given here: 1 is the employee
        // and 2 the date.
        m_copia = db::CopiaRetida::cria(
            c, QStringLiteral("dnvApontamentos"),
            {QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"), QStringLiteral("DataApontamento")},
            nomes, modo == Modo::Insere ? db::CopiaRetida::Modo::Insere : db::CopiaRetida::Modo::Atualiza,
            [](const QStringList& chave) {
                return QStringLiteral("O apontamento do empregado %1 em %2 não existe mais no banco de dados.")
                    .arg(chave.value(1))
                    .arg(text::dmy(text::dateFromYmd(chave.value(2))));
            });
        m_linha = std::make_unique<db::LinhasCopia>();
        return;
    }
    const QString sql = Sql(colunas, modo, vazias);
    if (!sql.isEmpty()) m_st = std::make_unique<db::BulkStatement>(c, sql);
}

Gravador::~Gravador() = default;

// By COPY the row is just added to the retained batch, so a missing row is not reported by this
// code but through the message given to the constructor. By statement, the row is written at once.
void Gravador::grava(const Apontamento& a) {
    if (m_copia) {
        db::LinhasCopia& l = *m_linha;
        l.inteiro(a.CodigoEmpresa);
        l.inteiro(a.CodigoEmpregado);
        l.texto(text::DateText(a.DataApontamento));
        // Key, columns, then empty ones: the order in which the constructor named them. A change
        // to one must be made to the other.
        for (const Campo& k : m_campos) Copia(l, a, k);
        for (const bool texto : m_vaziasTexto) texto ? l.texto(u"") : l.inteiro(0);
        l.fimLinha();
        m_copia->acrescenta(l);
        return;
    }
    if (!m_st) return;
    db::BulkStatement& st = *m_st;
    int i = 0;
    // Shares `i` by reference, so the key lands wherever the count stands. With two columns, an
    // INSERT binds the key at 0 to 2 and the columns at 3 and 4; an UPDATE binds the columns at 0
    // and 1 and the key at 2 to 4.
    auto chave = [&] {
        st.bindInt(i++, a.CodigoEmpresa);
        st.bindInt(i++, a.CodigoEmpregado);
        st.bindText(i++, text::DateText(a.DataApontamento));
    };
    if (m_modo == Modo::Insere) chave();
    for (const Campo& k : m_campos) Liga(st, i++, a, k);
    if (m_modo == Modo::Insere) {
        st.run();
        return;
    }
    chave();
    // No row changed means that the key is no longer in the table; throwing keeps the caller from
    // taking the day as saved.
    if (st.run() == 0)
        throw db::ConcurrencyError(
            QStringLiteral("O apontamento do empregado %1 em %2 não existe mais no banco de dados.")
                .arg(a.CodigoEmpregado)
                .arg(text::dmy(a.DataApontamento)));
}

} // namespace apontamento
