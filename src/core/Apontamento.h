#pragma once
// The day row of dnvApontamentos, as every run and report holds it: the struct, the
// catalogue of its columns (name, kind, stored width), the loader of a period's rows and the
// writer of chosen columns. Hour quantities are whole minutes and the day counts (Faltas,
// FaltasAbonadas, DSR, DSRAbonado and their originals) hundredths of a day; texts lose their
// trailing blanks as they are read (the schedule's times are kept as stored).
//
//   apontamento::Leitor leitor(c, {empresa, de, ate}, {.bloqueia = true, .porEmpregado = true});
//   leitor.carrega(empregado, linhas);
//   apontamento::Gravador gravador(c, {ColHorasExtras, ColObservacoes});   // in a transaction
//   gravador.grava(linhas[0]);
#include "TextoCurto.h"
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class BulkStatement;
class Connection;
class CopiaRetida;
class LinhasCopia;
}

// The current result columns, in the order the day row holds them: X(name, isDayCount).
#define TAVRINO_RESULTADOS_APONTAMENTO(X)                                                     \
    X(HorasTrabalhadas, false) X(HorasTrabalhadasDiurna, false)                               \
    X(HorasTrabalhadasNoturna, false) X(HorasAusentes, false) X(HorasTotais, false)           \
    X(HorasExtras, false) X(HorasExtrasEnt, false) X(HorasExtrasInt, false)                   \
    X(HorasExtrasSai, false) X(HorasExtrasCompensado, false) X(HorasExtrasDiaSeg, false)      \
    X(HorasExtrasBH, false) X(HorasExtrasExc, false) X(HorasExtrasNoturna, false)             \
    X(HorasExtrasAbonadas, false) X(AdicNoturno, false) X(AdicNoturnoExc, false)              \
    X(AdicNoturnoAbonados, false) X(Faltas, true) X(FaltasEmHoras, false) X(FaltasBH, false)  \
    X(FaltasAbonadas, true) X(FaltasEmHorasAbonadas, false) X(DSR, true) X(DSREmHoras, false) \
    X(DSRBH, false) X(DSRAbonado, true) X(DSREmHorasAbonado, false) X(DSRCompensado, false)  \
    X(Atrasos, false) X(AtrasosEnt, false) X(AtrasosInt, false) X(AtrasosSai, false)                            \
    X(AtrasosCompensado, false) X(AtrasosBH, false) X(AtrasosAbonados, false)

// The original figures (columns with the suffix "_O"), in table order.
#define TAVRINO_ORIGINAIS_APONTAMENTO(X)                                                      \
    X(HorasTrabalhadas, false) X(HorasAusentes, false) X(HorasTotais, false)                  \
    X(HorasExtras, false) X(HorasExtrasEnt, false) X(HorasExtrasInt, false)                   \
    X(HorasExtrasSai, false) X(HorasExtrasCompensado, false) X(HorasExtrasDiaSeg, false)      \
    X(HorasExtrasExc, false) X(HorasExtrasAbonadas, false) X(AdicNoturno, false)              \
    X(AdicNoturnoExc, false) X(AdicNoturnoAbonados, false) X(Faltas, true)                    \
    X(FaltasEmHoras, false) X(FaltasAbonadas, true) X(FaltasEmHorasAbonadas, false)           \
    X(DSR, true) X(DSREmHoras, false) X(DSRAbonado, true) X(DSREmHorasAbonado, false)         \
    X(Atrasos, false) X(AtrasosEnt, false) X(AtrasosInt, false) X(AtrasosSai, false)          \
    X(AtrasosCompensado, false) X(AtrasosAbonados, false) X(HorasTrabalhadasDiurna, false)    \
    X(HorasTrabalhadasNoturna, false) X(HorasExtrasNoturna, false)

// A figure kept beside a column as the loader read it: not part of the row's value, so that
// two rows of the same columns compare equal however each was read.
struct FiguraLida {
    std::int64_t centesimos = 0;  // hundredths, as stored
    bool operator==(const FiguraLida&) const { return true; }
};

struct ResultadosDia {
#define TAVRINO_CAMPO(nome, contagem) std::int64_t nome = 0;
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    bool operator==(const ResultadosDia&) const = default;
};

struct OriginaisDia {
#define TAVRINO_CAMPO(nome, contagem) std::int64_t nome = 0;
    TAVRINO_ORIGINAIS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    QString Observacoes;  // Observacoes_O
    bool operator==(const OriginaisDia&) const = default;
};

// One row of dnvApontamentos. Arrays numbered 1..24 (1..4) in the table are held at
// [0..23] ([0..3]). The punches and clock numbers are short texts held in the row itself, so
// that a month of rows costs no allocation per punch.
struct Apontamento {
    int CodigoEmpresa = 0;
    int CodigoEmpregado = 0;
    QDate DataApontamento;
    QString DiaSemana;                 // "Dom" .. "Sab"
    QString Feriado, Folga, Ferias;    // "S" or "N"
    std::array<QString, 4> Horario;    // Horario1..Horario4, as the schedule stores them
    QString FuncaoRelogio;
    int Justificativa = 0;
    QString Observacoes;
    std::array<TextoCurto, 24> Apont;     // treated punches "HH.MM" or empty
    std::array<TextoCurto, 24> ApontOrig; // punches as imported
    std::array<TextoCurto, 24> ApontRel;  // clock numbers
    std::array<int, 24> ApontJus{};    // 0 none, 99 repeated punch, else an excuse code
    ResultadosDia atual;
    std::array<std::int64_t, 4> HorasExtrasQtd{};  // minutes
    std::array<int, 4> HorasExtrasEve{};
    OriginaisDia original;
    // HorasExtrasBH as the loader read it, hundredths of h.mm: the time card prints the day's
    // bank credit as stored, and a stored 0.75 reads as the 75 minutes a stored 1.15 does.
    FiguraLida HorasExtrasBHLido;
    bool operator==(const Apontamento&) const = default;
};

namespace apontamento {

// Every column but the key, as one index space: the current result columns, Observacoes
// and Justificativa, the original ("_O") twins in the order of the current columns and
// Observacoes_O (so that a twin is its current column plus a fixed offset: the four slots
// of the *BH columns, which have none, are reserved), then the other columns.
enum Coluna : int {
#define TAVRINO_CAMPO(nome, contagem) Col##nome,
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    ColObservacoes,
    ColJustificativa,
#define TAVRINO_CAMPO(nome, contagem) Col##nome##_O,
    TAVRINO_RESULTADOS_APONTAMENTO(TAVRINO_CAMPO)
#undef TAVRINO_CAMPO
    ColObservacoes_O,
    ColDiaSemana,
    ColFeriado,
    ColFolga,
    ColFerias,
    ColHorario1,                          // .. ColHorario1 + 3
    ColFuncaoRelogio = ColHorario1 + 4,
    ColApont01,                           // .. + 23
    ColApontOrig01 = ColApont01 + 24,
    ColApontRel01 = ColApontOrig01 + 24,
    ColApontJus01 = ColApontRel01 + 24,
    ColHorasExtrasQtd1 = ColApontJus01 + 24,
    ColHorasExtrasEve1 = ColHorasExtrasQtd1 + 4,
    kQtdColunas = ColHorasExtrasEve1 + 4
};

inline constexpr int kQtdResultados = ColObservacoes;
inline constexpr int kDeslocamentoOriginal = ColJustificativa + 1;
static_assert(ColObservacoes_O == kDeslocamentoOriginal + kQtdResultados);

using Colunas = std::bitset<kQtdColunas>;

constexpr Coluna Original(Coluna atual) { return Coluna(atual + kDeslocamentoOriginal); }
constexpr bool EhOriginal(Coluna c) { return c >= kDeslocamentoOriginal && c <= ColObservacoes_O; }

// How a column is held and stored.
enum class Tipo {
    Texto,       // trailing blanks dropped as read
    TextoCru,    // as stored (the schedule's times)
    Inteiro,
    Minutos,     // an h.mm number
    Centesimos,  // a day count, numeric(18,2)
};

struct DescricaoColuna {
    QString nome;     // as in dnvApontamentos ("HorasExtras_O", "Apont01")
    Tipo tipo = Tipo::Texto;
    int largura = 0;  // characters a text column stores; 0 for a number
};

// False for the reserved slots (the *BH twins).
bool Existe(Coluna c);
const DescricaoColuna& Descricao(Coluna c);
QString NomeColuna(Coluna c);
// The column of a name, whatever its case; empty for a name the day row does not have.
std::optional<Coluna> ColunaPorNome(const QString& nome);
// Every column of the row but the key, in table order.
const std::vector<Coluna>& ColunasTabela();

// Sets of columns, for a run that names what it reads: a list, `n` numbered columns from
// `primeira` (Serie(ColApont01, 24) is the 24 punches), every column of the row but the key,
// and a set's columns in table order (a selection's).
Colunas ColunasDe(std::initializer_list<Coluna> colunas);
Colunas Serie(Coluna primeira, int n);
Colunas TodasAsColunas();
std::vector<Coluna> EmOrdem(const Colunas& colunas);

// True for the current result columns that have an original twin (all but the four *BH).
bool TemOriginal(Coluna atual);
// Whether a numeric column holds a day count rather than minutes.
bool EhContagem(Coluna c);

// The value of a numeric column (Minutos, Centesimos) of the row.
std::int64_t& Valor(Apontamento& a, Coluna c);
std::int64_t Valor(const Apontamento& a, Coluna c);
// The day figure of a current result column.
std::int64_t Valor(const ResultadosDia& r, Coluna atual);
// A text column (Texto, TextoCru) of the row, and its new value; an integer one (Inteiro).
QString Texto(const Apontamento& a, Coluna c);
void PoeTexto(Apontamento& a, Coluna c, const QString& texto);
int& Inteiro(Apontamento& a, Coluna c);
// A numeric column's value as stored, in hundredths: minutes as h.mm (90 minutes 130), a
// day count as it is (one day 100).
std::int64_t CentavosArmazenados(const Apontamento& a, Coluna c);
// Any column's value as stored (h.mm numbers, day counts, texts, integers).
QVariant ValorArmazenado(const Apontamento& a, Coluna c);
// The day's bank credit as stored, in hundredths: as read while HorasExtrasBH still holds the
// minutes read, else (a row changed or made in memory) those minutes as h.mm.
std::int64_t CreditoBancoArmazenado(const Apontamento& a);

// The rows to load: a company's (every company's when empty), between two dates, of one
// employee or all.
struct Periodo {
    std::optional<int> empresa;
    QDate de, ate;                  // both included
    std::optional<int> empregado;
};

// Whether the period has a row.
bool Existem(db::Connection& c, const Periodo& p);

// Where a column's value lives in a row and how it is held, worked out once for a statement
// so that its rows are read and bound with no look-up per value.
struct Campo {
    Tipo tipo = Tipo::Texto;
    std::ptrdiff_t deslocamento = 0;  // of the member in Apontamento
    bool curto = false;               // a text held as a TextoCurto rather than a QString
    std::ptrdiff_t lido = -1;         // Minutos: the member that keeps the value as read, if any
};
Campo CampoDe(Coluna c);

// The period's rows in company, employee and date order, with one statement prepared once
// and every value bound. On SQLite it reads through the driver's own statement, with no
// QVariant per value.
class Leitor {
public:
    struct Opcoes {
        // The columns to read, in the statement's order; every column when empty. The
        // others stay as a fresh row holds them.
        std::vector<Coluna> colunas;
        // On PostgreSQL, in a transaction, the rows are locked for it (FOR UPDATE), so that nobody
        // changes them between the load and the run's write.
        bool bloqueia = false;
        // The rows are read one employee at a time (carrega), with the period's employee aside.
        // On PostgreSQL, in a transaction, a company's period is one selection read in batches
        // through a cursor, the employees asked in code order (one asked out of order runs it
        // again); outside one a cursor cannot live, and each employee is a query of its own.
        bool porEmpregado = false;
        // Equal short texts held as strings (times, flags, weekday names) of the rows read
        // share one copy, for a caller that holds a whole period's rows at once; the punches
        // and clock numbers are held in the row itself anyway.
        bool partilhaTextos = false;
        // porEmpregado: the employees, in the order carrega is asked for them (their codes', or
        // a report's name order). The one selection then seeks each listed employee's rows by
        // the key, in this order, so that its cost follows the period and not the years kept;
        // an employee not listed has no rows. Without a list it walks the company's rows.
        std::vector<int> ordem;
    };
    // The statement such a reader runs (for its plan): the list's placeholder first, then the
    // period's, then the employee's when each is a query of his own.
    static QString Sql(db::Connection& c, const Periodo& p, const Opcoes& o);
    Leitor(db::Connection& c, const Periodo& p, Opcoes o);
    explicit Leitor(db::Connection& c, const Periodo& p) : Leitor(c, p, Opcoes{}) {}
    ~Leitor();
    Leitor(const Leitor&) = delete;
    Leitor& operator=(const Leitor&) = delete;

    // Replaces `linhas` with the employee's rows, in date order (porEmpregado).
    void carrega(int empregado, QVector<Apontamento>& linhas);
    // The same into rows the caller makes where it keeps them: `nova` gives a fresh row for
    // each one read, so that no row is moved or copied after it is read.
    void carrega(int empregado, const std::function<Apontamento&()>& nova);
    // Every row of the period (not porEmpregado).
    QVector<Apontamento> todas();

    // Row by row, for a caller that keeps only part of each row: steps to the next row;
    // then the row's key, and column k (its place in Opcoes::colunas) as stored, without
    // a text built (valid until the next row), or whole.
    bool proxima();
    int empresa() const;
    int empregado() const;
    QDate data() const;
    QByteArrayView utf8(int k) const;
    qint64 inteiro(int k) const;
    void le(Apontamento& a) const;

private:
    std::unique_ptr<db::BulkStatement> m_st;
    std::vector<Campo> m_campos;
    bool m_porEmpregado = false;
    // porEmpregado from one selection of the whole period, read in batches: where it stands.
    bool m_umaSelecao = false;
    Periodo m_periodo;
    bool m_iniciada = false, m_temLinha = false;
    int m_ultimaPosicao = 0;
    // Ordem: each listed employee's place, and the list as the selection's bound array.
    QHash<int, int> m_posicoes;
    QString m_ordem;
    int posicao(int empregado) const;
    void liga();
    int m_lugarEmpregado = 0;  // of the employee's placeholder
    struct Textos;
    std::unique_ptr<Textos> m_textos;  // partilhaTextos
};

// Writes the chosen columns of a row by its key, with one statement prepared once, in the
// caller's transaction (it never commits).
class Gravador {
public:
    enum class Modo {
        Atualiza,  // UPDATE by the key; a row that is no longer there throws db::ConcurrencyError
        Insere,    // INSERT of the key and the columns
    };
    // `colunas` take the row's values; `vazias` are set to 0 or the empty text with no value
    // bound. With no column at all an update writes nothing.
    explicit Gravador(db::Connection& c, const std::vector<Coluna>& colunas, Modo modo = Modo::Atualiza,
                      const std::vector<Coluna>& vazias = {});
    ~Gravador();
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;
    // Throws db::DbError with the database's message. On PostgreSQL the rows are held and
    // go by COPY (an update through a temporary table and one UPDATE ... FROM) when the
    // connection next runs a statement or commits, which then throws what the write met.
    void grava(const Apontamento& a);
    // The statement such a writer prepares (empty for an update of no column): the key
    // bound first on an insert, last on an update.
    static QString Sql(const std::vector<Coluna>& colunas, Modo modo, const std::vector<Coluna>& vazias = {});

private:
    std::unique_ptr<db::BulkStatement> m_st;
    std::vector<Campo> m_campos;
    Modo m_modo;
    // PostgreSQL: the rows go by COPY, held on the connection until it sends them; the
    // `vazias` as values of each row.
    std::shared_ptr<db::CopiaRetida> m_copia;
    std::unique_ptr<db::LinhasCopia> m_linha;
    std::vector<bool> m_vaziasTexto;
};

// The columns of a list of names, whatever their case; db::DbError for a name the day row
// does not have.
std::vector<Coluna> ColunasPorNome(const QStringList& nomes);

} // namespace apontamento
