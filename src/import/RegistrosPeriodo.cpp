/*
 * Loads a period's stored day rows and access pairs once and answers look-ups by company, employee
 * and date from memory. For day rows, adiciona packs the texts of a row into one run of bytes,
 * ordena sorts the rows by key, indice finds a place by binary search, and the Textos cursor
 * unpacks texts from there on demand. Packing and unpacking share one fixed order of texts, so a
 * change on one side must be made on the other. Access pairs are kept in a map by day, which also
 * takes the pairs added during the run.
 */
#include "RegistrosPeriodo.h"
#include "GravaDia.h"
#include "core/Apontamento.h"
#include "core/Horas.h"
#include "platform/db/BulkStatement.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <cstring>

namespace importacao {

namespace {

// The conditions of the run's period selection and their values, after the date range.
QString condicoes(const ContextoImportacao& ctx, QVector<int>& valores) {
    // No condition and no value: the date range alone selects the rows. An employee is filtered
    // only together with his company, as his code is looked up within it.
    if (ctx.mTodasEmpresas)
        return {};
    QString sql = QStringLiteral(" AND CodigoEmpresa = ?");
    // The values are appended in the order of their question marks, because bindPeriodo binds them
    // by position.
    valores << ctx.opcoes.empresa;
    if (ctx.opcoes.empregado) {
        sql += QStringLiteral(" AND CodigoEmpregado = ?");
        valores << *ctx.opcoes.empregado;
    }
    return sql;
}

// Places 0 and 1 are the date range that opens the WHERE clause; the company then lands on 2 and
// the employee on 3.
void bindPeriodo(db::BulkStatement& q, const ContextoImportacao& ctx, const QVector<int>& valores) {
    q.bindText(0, text::ymd(ctx.opcoes.dataInicial));
    q.bindText(1, text::ymd(ctx.opcoes.dataFinal));
    for (int i = 0; i < valores.size(); ++i)
        q.bindInt(2 + i, valores[i]);
}

// The places of the texts of a row (ApontamentosGravados::Linha).
constexpr int kDiaSemana = 0, kFeriado = 1, kFolga = 2, kFerias = 3, kHorario = 4, kApont = 8,
              kApontOrig = 32, kApontRel = 56, kObservacoes = 80;


} // namespace

ApontamentosGravados ApontamentosGravados::carrega(db::Connection& c, const ContextoImportacao& ctx) {
    apontamento::Periodo periodo{std::nullopt, ctx.opcoes.dataInicial, ctx.opcoes.dataFinal, std::nullopt};
    if (!ctx.mTodasEmpresas) {
        periodo.empresa = ctx.opcoes.empresa;
        periodo.empregado = ctx.opcoes.empregado;
    }
    // Only what the placement reads, as bytes: Apont01..24, then ApontJus01..24.
    apontamento::Leitor::Opcoes o;
    // The order of these two loops fixes the reading below: columns 0 to 23 are the texts, 24 to
    // 47 the justifications.
    for (int k = 0; k < 24; ++k)
        o.colunas.push_back(apontamento::Coluna(apontamento::ColApont01 + k));
    for (int k = 0; k < 24; ++k)
        o.colunas.push_back(apontamento::Coluna(apontamento::ColApontJus01 + k));
    apontamento::Leitor q(c, periodo, std::move(o));
    ApontamentosGravados g;
    // Only the 24 places from kApont on are filled; the others stay empty views and cost one
    // length byte each. The views are refilled for each row, and adiciona copies their bytes
    // before the cursor moves on.
    std::array<QByteArrayView, kTextos> textos;
    while (q.proxima()) {
        for (int k = 0; k < 24; ++k)
            textos[kApont + k] = text::trimRight(q.utf8(k));
        Linha& l = g.adiciona({q.empresa(), q.empregado(), q.data()}, textos);
        for (int k = 0; k < 24; ++k)
            l.jus[size_t(k)] = int(q.inteiro(24 + k));
    }
    // indice() searches by halves, so the rows must be in key order before the object is handed
    // out.
    g.ordena();
    return g;
}

ApontamentosGravados::Linha& ApontamentosGravados::adiciona(const ChaveDia& chave,
                                                           const std::array<QByteArrayView, kTextos>& textos) {
    // Each text as its length in 7-bit groups (the last one without the high bit), then its
    // bytes; the row's room made at once.
    qsizetype tamanho = 0;
    // This count must match the writing loop below byte for byte. A text of 200 bytes needs 2
    // length bytes and an empty one needs 1.
    for (QByteArrayView t : textos) {
        tamanho += t.size() + 1;
        for (quint64 n = quint64(t.size()); n >= 0x80; n >>= 7)
            ++tamanho;
    }
    char* p = m_textos.reserva(tamanho);
    Linha& l = m_linhas.emplace_back();
    l.chave = chave;
    // The row keeps a bare pointer into m_textos, so it is valid only as long as those bytes stay
    // where they are.
    l.textos = p;
    for (QByteArrayView t : textos) {
        quint64 n = quint64(t.size());
        // The low 7 bits go first: 200 is written as 0xC8 (72 with the high bit set) and then
        // 0x01, which reads back as 72 + 128.
        for (; n >= 0x80; n >>= 7)
            *p++ = char(0x80 | (n & 0x7F));
        *p++ = char(n);
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!t.isEmpty())
            std::memcpy(p, t.data(), size_t(t.size()));
        p += t.size();
    }
    return l;
}

void ApontamentosGravados::ordena() {
    // The database orders the texts of the key by its own collation; the look-up wants dates.
    auto menor = [](const Linha& a, const Linha& b) { return a.chave < b.chave; };
    // Sorting is skipped when the rows already arrive in order. Only the row records move; their
    // texts stay in place, so the pointers remain valid. Rows with equal keys keep their order of
    // arrival.
    if (!std::is_sorted(m_linhas.begin(), m_linhas.end(), menor))
        std::stable_sort(m_linhas.begin(), m_linhas.end(), menor);
}

void ApontamentosGravados::carregaLinhas(const QVector<DiaImportado>& linhas) {
    // Rows and bytes are dropped together, since the old rows point into the old bytes.
    m_linhas.clear();
    m_textos.clear();
    for (const DiaImportado& d : linhas) {
        // These arrays own the converted bytes while `textos` views them, so they have to live
        // until adiciona has copied them.
        std::array<QByteArray, kTextos> utf8;
        utf8[kDiaSemana] = d.DiaSemana.toUtf8();
        utf8[kFeriado] = d.Feriado.toUtf8();
        utf8[kFolga] = d.Folga.toUtf8();
        utf8[kFerias] = d.Ferias.toUtf8();
        for (int i = 0; i < 4; ++i)
            utf8[kHorario + i] = d.Horario[i].toUtf8();
        for (int i = 0; i < 24; ++i) {
            utf8[kApont + i] = d.Apont[i].vista().toUtf8();
            utf8[kApontOrig + i] = d.ApontOrig[i].vista().toUtf8();
            utf8[kApontRel + i] = d.ApontRel[i].vista().toUtf8();
        }
        utf8[kObservacoes] = d.Observacoes.toUtf8();
        std::array<QByteArrayView, kTextos> textos;
        for (int t = 0; t < kTextos; ++t)
            textos[t] = utf8[t];
        adiciona({d.CodigoEmpresa, d.CodigoEmpregado, d.DataApontamento}, textos).jus = d.ApontJus;
    }
    ordena();
}

int ApontamentosGravados::indice(const ChaveDia& chave) const {
    // If a key occurs more than once, the first of its rows is found.
    auto it = std::lower_bound(m_linhas.begin(), m_linhas.end(), chave,
                               [](const Linha& l, const ChaveDia& k) { return l.chave < k; });
    if (it == m_linhas.end() || it->chave != chave)
        return -1;
    return int(it - m_linhas.begin());
}

// A forward cursor over one packed row. It knows neither its place nor the end of the row, so the
// caller must ask for texts in their stored order and for no more than kTextos of them.
class ApontamentosGravados::Textos {
public:
    explicit Textos(const char* p) : m_p(p) {}
    QString proximo() {
        const QByteArrayView t = bytes();
        return t.isEmpty() ? QString() : QString::fromUtf8(t);
    }
    // The next text written over `a`: an ASCII text into the room `a` already holds.
    void proximoEm(QString& a) {
        const QByteArrayView t = bytes();
        if (t.isEmpty()) {
            a.clear();
            return;
        }
        // One byte with the high bit set means a character of several bytes, so the whole text
        // goes through the UTF-8 conversion.
        for (char c : t)
            if (static_cast<unsigned char>(c) >= 0x80) {
                a = QString::fromUtf8(t);
                return;
            }
        a.resize(t.size());
        // In ASCII each byte is exactly one UTF-16 unit, so the text can be widened in place.
        // data() detaches a shared string first, so other copies of it do not change.
        char16_t* d = reinterpret_cast<char16_t*>(a.data());
        for (qsizetype k = 0; k < t.size(); ++k)
            d[k] = char16_t(static_cast<unsigned char>(t[k]));
    }
    TextoCurto proximoCurto() { return TextoCurto::deUtf8(bytes()); }
    // Lengths vary, so the k-th text can be reached only by reading the length of each one before
    // it.
    void pula(int n) {
        while (n-- > 0)
            bytes();
    }

private:
    // Rebuilds the length from its 7-bit groups, lowest first, until a byte without the high bit,
    // then steps over the text. The view points into the stored bytes and copies nothing.
    QByteArrayView bytes() {
        quint64 n = 0;
        for (int deslocamento = 0;; deslocamento += 7) {
            const auto b = static_cast<unsigned char>(*m_p++);
            n |= quint64(b & 0x7F) << deslocamento;
            if (!(b & 0x80))
                break;
        }
        const QByteArrayView t(m_p, qsizetype(n));
        m_p += n;
        return t;
    }
    const char* m_p;
};

ApontamentosGravados::Textos ApontamentosGravados::textos(const Linha& l, int k) const {
    Textos t(l.textos);
    t.pula(k);
    return t;
}

std::array<QString, 24> ApontamentosGravados::apont(int i) const {
    std::array<QString, 24> r;
    apont(i, r);
    return r;
}

void ApontamentosGravados::apont(int i, std::array<QString, 24>& r) const {
    // One skip to the first punch, then 24 texts in a row; asking for each by its number would
    // start from the front every time.
    Textos t = textos(m_linhas[i], kApont);
    for (QString& a : r)
        t.proximoEm(a);
}

DiaImportado ApontamentosGravados::linha(int i) const {
    const Linha& l = m_linhas[i];
    DiaImportado d;
    d.CodigoEmpresa = l.chave.CodigoEmpresa;
    d.CodigoEmpregado = l.chave.CodigoEmpregado;
    d.DataApontamento = l.chave.data;
    // In the order of the texts.
    Textos t = textos(l, 0);
    d.DiaSemana = t.proximo();
    d.Feriado = t.proximo();
    d.Folga = t.proximo();
    d.Ferias = t.proximo();
    for (QString& h : d.Horario)
        h = t.proximo();
    // Each series is stored as a block of 24, one after the other, so they are read series by
    // series and not slot by slot.
    for (auto* serie : {&d.Apont, &d.ApontOrig, &d.ApontRel})
        for (TextoCurto& a : *serie)
            a = t.proximoCurto();
    d.Observacoes = t.proximo();
    d.ApontJus = l.jus;
    return d;
}

std::optional<DiaImportado> ApontamentosGravados::procura(const ChaveDia& chave) const {
    const int i = indice(chave);
    if (i < 0)
        return std::nullopt;
    return linha(i);
}

// Reads the pairs in key and Sequencia order; since adiciona appends, each day's list keeps that
// order.
AcessosGravados AcessosGravados::carrega(db::Connection& c, const ContextoImportacao& ctx) {
    QVector<int> valores;
    const QString filtro = condicoes(ctx, valores);
    db::BulkStatement q(c, QStringLiteral("SELECT CodigoEmpresa, CodigoEmpregado, DataAcesso, "
                                          "Sequencia, Entrada, Saida, Tempo, FuncaoRelogio "
                                          "FROM dnvControleAcessos WHERE DataAcesso >= ? "
                                          "AND DataAcesso <= ?")
                               + filtro
                               + QStringLiteral(" ORDER BY CodigoEmpresa, CodigoEmpregado, "
                                                "DataAcesso, Sequencia"),
                        db::BulkStatement::Fetch::Batches);
    bindPeriodo(q, ctx, valores);
    AcessosGravados g;
    while (q.next()) {
        ParAcesso p;
        p.CodigoEmpresa = int(q.integer(0));
        p.CodigoEmpregado = int(q.integer(1));
        p.DataAcesso = text::dateFromYmd(text::trimBlanks(q.text(2)));
        p.Sequencia = text::trimBlanks(q.text(3));
        p.Entrada = text::trimBlanks(q.text(4));
        p.Saida = text::trimBlanks(q.text(5));
        // A Tempo that cannot be read counts as 0 minutes.
        p.TempoMinutos = int(Horas::deTexto(q.text(6)).value_or(Horas()).minutos());
        // Blanks in front are kept here, unlike in the fields above.
        p.FuncaoRelogio = text::trimRight(q.text(7));
        g.adiciona(p);
    }
    return g;
}

int AcessosGravados::ultimaSequencia(const ChaveDia& chave) const {
    const auto it = m_dias.find(chave);
    if (it == m_dias.end())
        return 0;
    int maior = 0;
    // The whole list is compared by number, because Sequencia is a text: in text order "10" comes
    // before "9", so the last pair need not have the highest number. A text that is no number
    // counts as 0.
    for (const ParAcesso& p : it->second)
        maior = std::max(maior, text::trimBlanks(p.Sequencia).toInt());
    return maior;
}

QVector<ParAcesso> AcessosGravados::pares(const ChaveDia& chave) const {
    const auto it = m_dias.find(chave);
    return it == m_dias.end() ? QVector<ParAcesso>() : it->second;
}

void AcessosGravados::adiciona(const ParAcesso& p) {
    // The first pair of a day creates its entry. Later ones go to the end whatever their
    // Sequencia, so pairs have to be added in ascending order for pares() to return them so.
    m_dias[ChaveDia{p.CodigoEmpresa, p.CodigoEmpregado, p.DataAcesso}].push_back(p);
}

int AcessosGravados::quantidade() const {
    int n = 0;
    for (const auto& [chave, pares] : m_dias)
        n += int(pares.size());
    return n;
}

} // namespace importacao
