/*
 * Turns database rows into the report's structures, from a SQLite statement or a PostgreSQL
 * cursor. Leitura sorts the columns into lists by kind once, and then each row is read through
 * those lists with no lookup by name. FluxoPostgres and SaldosPostgres walk their cursors forward
 * only, side by side, so employees must be asked for in ascending code order. Centesimos parses
 * the server's decimal texts for both the day rows and the balances.
 */
#include "DiaReusado.h"
#include "ViagensPostgres.h"
#include "core/Horas.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>
#include <string>

namespace diareusado {

using apontamento::Tipo;

Leitura::Leitura(sqlite3_stmt* st, const std::vector<apontamento::Coluna>& textos) {
    QStringList nomes;
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) nomes << QString::fromUtf8(sqlite3_column_name(st, i));
    lugares(nomes, textos);
}

Leitura::Leitura(const libpq::Cursor& c, const std::vector<apontamento::Coluna>& textos) {
    QStringList nomes;
    for (int i = 0, n = c.campos(); i < n; ++i) nomes << QString::fromUtf8(c.nome(i));
    lugares(nomes, textos);
}

// Matches names without regard to case, since PostgreSQL folds unquoted names to lower case. A
// column that is neither part of the key nor known to apontamento enters no list, so it is neither
// read nor counted.
void Leitura::lugares(const QStringList& nomes, const std::vector<apontamento::Coluna>& textos) {
    for (int i = 0; i < int(nomes.size()); ++i) {
        const QString& nome = nomes[i];
        if (nome.compare(u"CodigoEmpresa", Qt::CaseInsensitive) == 0) m_empresa = i;
        else if (nome.compare(u"CodigoEmpregado", Qt::CaseInsensitive) == 0) m_empregado = i;
        else if (nome.compare(u"DataApontamento", Qt::CaseInsensitive) == 0) m_data = i;
        else if (const auto c = apontamento::ColunaPorNome(nome)) {
            const Tipo t = apontamento::Descricao(*c).tipo;
            const apontamento::Campo k = apontamento::CampoDe(*c);
            // Only Tipo::Texto has its trailing blanks cut; TextoCru keeps them.
            const Lugar l{i, k.deslocamento, t == Tipo::Texto};
            switch (t) {
            case Tipo::Texto:
            case Tipo::TextoCru:
                // A text the caller did not ask for is never copied into the row, so in a reused
                // row that member keeps whatever it held before.
                if (std::find(textos.begin(), textos.end(), *c) == textos.end()) m_ignorados.push_back(l);
                else (k.curto ? m_curtos : m_textos).push_back(l);
                break;
            case Tipo::Inteiro: m_inteiros.push_back(l); break;
            case Tipo::Minutos: m_minutos.push_back(l); break;
            case Tipo::Centesimos: m_centesimos.push_back(l); break;
            }
        }
    }
    // The positions start at -1, so a negative one here means that the column was not in the
    // selection.
    if (m_empresa < 0 || m_empregado < 0 || m_data < 0) throw std::runtime_error("the selection has no key");
}

namespace {

template <class T>
T& Membro(Apontamento& a, std::ptrdiff_t deslocamento) {
    // The offset must be that of a member whose type is exactly T; nothing here checks it. The
    // lists built in lugares keep each kind with its type.
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&a) + deslocamento);
}

// One call of the C API: a whole number, a real or NULL (0) each come exactly as a double.
qint64 Centesimos(sqlite3_stmt* st, int i) { return std::llround(sqlite3_column_double(st, i) * 100.0); }

// The column's value taken once, its text and length from it: each sqlite3_column_* call
// finds the column and settles the handle's error state again, and a row's fifty-odd texts
// paid that twice. The loops' handles are opened with no mutex, where a column's unprotected
// value is as good as a protected one.
QByteArrayView Bytes(sqlite3_stmt* st, int i) {
    sqlite3_value* v = sqlite3_column_value(st, i);
    // The text is asked for before its length, because this call may convert the value and the
    // length must be that of the converted text. NULL gives a null pointer and so an empty view.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QByteArrayView(p, sqlite3_value_bytes(v)) : QByteArrayView();
}

// A row as Leitura reads it: the SQLite statement's values in their stored types, or the
// server's as texts.
struct LinhaSqlite {
    sqlite3_stmt* st;
    int inteiro(int i) const { return sqlite3_column_int(st, i); }
    qint64 centesimos(int i) const { return Centesimos(st, i); }
    QByteArrayView bytes(int i) const { return Bytes(st, i); }
    // A text's length alone, with no pointer to its bytes asked for.
    int tamanho(int i) const { return sqlite3_column_bytes(st, i); }
};

struct LinhaPostgres {
    const libpq::Cursor& c;
    int inteiro(int i) const { return c.inteiro(i); }
    // Qualified because the plain name would find the SQLite overload in this unnamed namespace
    // first, which hides the text parser.
    qint64 centesimos(int i) const { return diareusado::Centesimos(c.valor(i), c.comprimento(i)); }
    QByteArrayView bytes(int i) const { return QByteArrayView(c.valor(i), c.comprimento(i)); }
    int tamanho(int i) const { return c.comprimento(i); }
};

} // namespace

template <class Linha>
long long Leitura::leLinha(const Linha& linha, Apontamento& a) const {
    a.CodigoEmpresa = linha.inteiro(m_empresa);
    a.CodigoEmpregado = linha.inteiro(m_empregado);
    a.DataApontamento = text::dateFromYmd(linha.bytes(m_data));
    long long lido = 0;
    for (const Lugar& l : m_curtos) {
        QByteArrayView b = linha.bytes(l.indice);
        // Counted before trimming, so the total is of bytes as read, not as kept.
        lido += b.size();
        Membro<TextoCurto>(a, l.deslocamento).poeUtf8(l.aparado ? text::trimRight(b) : b);
    }
    for (const Lugar& l : m_textos) {
        QByteArrayView b = linha.bytes(l.indice);
        lido += b.size();
        if (l.aparado) b = text::trimRight(b);
        QString& s = Membro<QString>(a, l.deslocamento);
        // An ASCII text equal to the one already held leaves the string alone and saves an
        // allocation. A held "é" is one QChar against two bytes in the row, so it fails the
        // comparison and is decoded again.
        if (s != QLatin1StringView(b.data(), b.size()) || b.size() != s.size())
            s = b.isEmpty() ? QString() : QString::fromUtf8(b);
    }
    for (const Lugar& l : m_inteiros) Membro<int>(a, l.deslocamento) = linha.inteiro(l.indice);
    for (const Lugar& l : m_minutos)
        Membro<std::int64_t>(a, l.deslocamento) = Horas::deCentavos(linha.centesimos(l.indice)).minutos();
    for (const Lugar& l : m_centesimos) Membro<std::int64_t>(a, l.deslocamento) = linha.centesimos(l.indice);
    // Unused texts still add their length, so the total does not depend on which texts were
    // chosen.
    for (const Lugar& l : m_ignorados) lido += linha.tamanho(l.indice);
    return lido;
}

// Flattened: each punch written in place where the row is read, as the program's reader has
// it, with no call per text.
[[gnu::flatten]] long long Leitura::le(sqlite3_stmt* st, Apontamento& a) const { return leLinha(LinhaSqlite{st}, a); }

long long Leitura::le(const libpq::Cursor& c, Apontamento& a) const { return leLinha(LinhaPostgres{c}, a); }

// Works on whole numbers to avoid rounding through a double. For "-4.305" the whole part is 4, the
// fraction 30, and the third decimal 5 sets sobe: 400 + 30 + 1 = 431, then the sign is put back.
// "4.3" has its fraction padded to 30 and gives 430.
qint64 Centesimos(const char* p, int n) {
    const char* fim = p + n;
    const char* q = p;
    const bool negativo = q < fim && *q == '-';
    if (q < fim && (*q == '-' || *q == '+')) ++q;
    qint64 inteiro = 0;
    bool simples = q < fim;
    for (; q < fim && *q >= '0' && *q <= '9'; ++q) inteiro = inteiro * 10 + (*q - '0');
    int fracao = 0, casas = 0;
    bool sobe = false;
    if (q < fim && *q == '.')
        for (++q; q < fim && *q >= '0' && *q <= '9'; ++q) {
            // Only the third decimal decides the rounding; casas goes on counting, so later digits
            // are skipped and "1.2349" gives 123.
            if (casas < 2) fracao = fracao * 10 + (*q - '0'), ++casas;
            else if (casas++ == 2) sobe = *q >= '5';
        }
    // Anything but plain digits with an optional sign and point goes to strtod: "1e3" stops at the
    // e and comes back as 100000. The copy supplies the terminating zero strtod needs. Empty input
    // gives 0.
    if (!(simples && q == fim)) return n ? std::llround(std::strtod(std::string(p, size_t(n)).c_str(), nullptr) * 100.0) : 0;
    while (casas < 2) fracao *= 10, ++casas;
    const qint64 v = inteiro * 100 + fracao + (sobe ? 1 : 0);
    return negativo ? -v : v;
}

namespace {

// One column of the run's selection of employees into `e`, by its name (in lower case).
void PoeColuna(EmpregadoConsole& e, const QByteArray& nome, QByteArrayView bytes, int inteiro) {
    const QString t = text::trimRight(QString::fromUtf8(bytes));
    // The names must arrive in lower case, as Empregado passes them. Codes take the integer, other
    // columns the trimmed text, and an unknown name is ignored.
    if (nome == "codigoempregado") e.CodigoEmpregado = inteiro;
    else if (nome == "numeroregistro") e.NumeroRegistro = t;
    else if (nome == "numerochapa") e.NumeroChapa = t;
    else if (nome == "nome") e.Nome = t;
    else if (nome == "dataadmissao") e.DataAdmissao = t;
    else if (nome == "funcao") e.Funcao = t;
    else if (nome == "estruturaorganizacional") e.EstruturaOrganizacional = t;
    else if (nome == "situacaoempregado") e.SituacaoEmpregado = t;
    else if (nome == "datasaidaafastamento") e.DataSaidaAfastamento = t;
    else if (nome == "dataretornoafastamento") e.DataRetornoAfastamento = t;
    else if (nome == "rescisaodatasaida") e.RescisaoDataSaida = t;
    else if (nome == "rescisaocausa") e.RescisaoCausa = t;
    else if (nome == "remuneracaoformapagamento") e.RemuneracaoFormaPagamento = t;
    else if (nome == "horariodescanso") e.HorarioDescanso = t;
    else if (nome == "eventoapontamento") e.EventoApontamento = inteiro;
    else if (nome == "eventoapontamento1") e.EventoApontamento1 = inteiro;
    else if (nome == "horariotrabalho") e.HorarioTrabalho = inteiro;
    else if (nome == "regraapontamento") e.RegraApontamento = inteiro;
}

} // namespace

EmpregadoConsole Empregado(const pg_result* r, int i) {
    EmpregadoConsole e;
    for (int k = 0, n = PQnfields(r); k < n; ++k) {
        const char* v = PQgetvalue(r, i, k);
        // libpq returns an empty string for NULL, so a NULL code becomes 0 and a NULL text empty.
        // Row i must exist in the result, or v would be a null pointer.
        PoeColuna(e, QByteArray(PQfname(r, k)).toLower(), QByteArrayView(v, PQgetlength(r, i, k)), std::atoi(v));
    }
    return e;
}

FluxoPostgres::FluxoPostgres(libpq::Cursor& c, const Leitura& leitura) : m_c(c), m_leitura(leitura) {
    // From here on m_temLinha means that the cursor stands on a row not yet consumed.
    m_temLinha = c.proxima();
}

// Lower codes are skipped and a higher one is left for a later call. With rows of employees 2, 2
// and 5, asking for 3 passes both rows of 2 and returns 0 with an empty buffer; asking for 5 then
// finds its row.
long long FluxoPostgres::empregado(int codigo, Buffer& b) {
    b.recomeca();
    long long lido = 0;
    const int k = m_leitura.colunaEmpregado();
    while (m_temLinha && m_c.inteiro(k) < codigo) m_temLinha = m_c.proxima();
    while (m_temLinha && m_c.inteiro(k) == codigo) {
        // The row is read before the cursor moves, since le takes its values from the row the
        // cursor stands on.
        lido += m_leitura.le(m_c, b.proxima());
        m_temLinha = m_c.proxima();
    }
    return lido;
}

SaldosPostgres::SaldosPostgres(libpq::Cursor& c) : m_c(c) { m_temLinha = c.proxima(); }

long long SaldosPostgres::empregado(int codigo) {
    while (m_temLinha && m_c.inteiro(0) < codigo) m_temLinha = m_c.proxima();
    long long saldo = 0;
    // Takes one row per employee, with the code in column 0 and the balance in column 1. When the
    // cursor is already at a higher code, the row stays for that employee and the balance is 0.
    if (m_temLinha && m_c.inteiro(0) == codigo) {
        saldo = Centesimos(m_c.valor(1), m_c.comprimento(1));
        m_temLinha = m_c.proxima();
    }
    return saldo;
}

} // namespace diareusado
