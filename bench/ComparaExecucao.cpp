/*
 * Sets a report program's run beside a hand-written loop that does the same database work straight
 * on SQLite, and times both. A traced run on a copy of the database yields the statements made,
 * and their bound values are recovered from the expanded SQL. The loop replays those statements
 * through its own handle and either feeds the installed report body or writes with one of its own.
 * Before the program or the loop of a report is timed, one traced run of each is compared by
 * statements and by output bytes. That check also fills the state the loop's later runs depend on,
 * so it has to come first.
 */
#include "ComparaExecucao.h"
#include "DiaReusado.h"
#include "Medicao.h"
#include "core/Horas.h"
#include "core/Relogio.h"
#include "MesConsole.h"
#include "ReproducaoSql.h"
#include "platform/text/Text.h"
#include "reports/ExecucaoConsole.h"
#include "reports/ModosConsole.h"
#include "reports/SaidaConsole.h"
#include "reports/SaidaRelatorio.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <cmath>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <stdexcept>

namespace compara {

// Walks both texts in step, i in the statement and j in the expansion, and collects a value
// wherever the statement has a placeholder. For "a=? and b=?" against "a=5 and b='O''Neil'" it
// returns the integer 5 and the text O'Neil.
std::vector<Valor> Valores(const traco::Execucao& x) {
    // The expanded text is the statement's with each "?" replaced by its value's literal:
    // NULL, a number, or a quoted text whose quotes are doubled.
    const std::string& s = x.sql;
    const std::string& e = x.expandida;
    std::vector<Valor> r;
    size_t i = 0, j = 0;
    const auto falha = [&] {
        throw std::runtime_error("the trace's values do not follow the statement: " + e + "\nstatement: " + s);
    };
    // A placeholder is "?" (with its number, if any), or a name after ':', '@' or '$' (Qt's
    // driver names the positional ones ":0", ":1"...), outside the statement's quoted texts.
    const auto nome = [&](size_t k) {
        return k < s.size() && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '_');
    };
    // Tells whether i is inside a quoted text, where a '?' or ':' is plain text. A doubled quote
    // flips it twice and so leaves it as it was.
    bool citado = false;
    while (i < s.size()) {
        const bool marca = !citado && (s[i] == '?' || ((s[i] == ':' || s[i] == '@' || s[i] == '$') && nome(i + 1)));
        if (!marca) {
            // Outside placeholders the two texts must agree character by character. Stopping at
            // the first difference keeps a misread value from shifting all those after it.
            if (j >= e.size() || e[j] != s[i])
                falha();
            if (s[i] == '\'')
                citado = !citado;
            ++i;
            ++j;
            continue;
        }
        // Passes the mark and then its number or name, so ":12" is skipped whole; the expansion
        // holds only the value in its place.
        ++i;
        while (nome(i))
            ++i;
        Valor v;
        // NULL sets nothing in v, so a null value depends on what tipo a new Valor starts with. j
        // never passes e.size(), so compare cannot throw here.
        if (e.compare(j, 4, "NULL") == 0) {
            j += 4;
        } else if (j < e.size() && e[j] == '\'') {
            v.tipo = Valor::Tipo::Texto;
            for (++j;; ++j) {
                if (j >= e.size())
                    falha();
                if (e[j] == '\'') {
                    // Two quotes in a row stand for one in the value; a single one closes the
                    // literal, and j ends just past it.
                    if (j + 1 < e.size() && e[j + 1] == '\'') {
                        v.texto += '\'';
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                v.texto += e[j];
            }
        } else {
            const size_t inicio = j;
            while (j < e.size() && (std::isdigit(static_cast<unsigned char>(e[j])) || e[j] == '-' || e[j] == '+' ||
                                    e[j] == '.' || e[j] == 'e' || e[j] == 'E'))
                ++j;
            const std::string n = e.substr(inicio, j - inicio);
            // No numeric character here means a literal of another kind, such as a blob's x'01',
            // which is refused.
            if (n.empty())
                falha();
            // The spelling decides the type: "12" is bound as an integer and "12.0" as a real, so
            // the replay gives SQLite the same storage class as the run did.
            if (n.find_first_of(".eE") == std::string::npos) {
                v.tipo = Valor::Tipo::Inteiro;
                v.inteiro = std::stoll(n);
            } else {
                v.tipo = Valor::Tipo::Real;
                v.real = std::stod(n);
            }
        }
        r.push_back(std::move(v));
    }
    // Text left over in the expansion means that the two were not walked to the same end.
    if (j != e.size())
        falha();
    return r;
}

// Gives one list of values for each execution of exactly this text, in the order of the trace. The
// result is never empty, because no match throws; callers rely on that when they take front().
std::vector<std::vector<Valor>> Execucoes(const traco::Traco& programa, const std::string& sql) {
    std::vector<std::vector<Valor>> r;
    for (const traco::Execucao& x : programa.execucoes())
        if (x.sql == sql)
            r.push_back(Valores(x));
    if (r.empty())
        throw std::runtime_error("the program's run never made: " + sql);
    return r;
}

// Binds one execution's values and leaves the statement ready to step. The reset comes first
// because SQLite refuses to bind on a statement that is still being stepped. The count is compared
// with SQLite's own, so a name used twice, which gives two values for one parameter, is refused
// too.
void Liga(sqlite3_stmt* st, const std::vector<Valor>& valores) {
    sqlite3_reset(st);
    if (int(valores.size()) != sqlite3_bind_parameter_count(st))
        throw std::runtime_error(std::string("the values do not fit the placeholders of: ") + sqlite3_sql(st));
    // SQLite numbers parameters from 1, hence k + 1. All of them are bound again, since a reset
    // keeps the former bindings.
    for (int k = 0; k < int(valores.size()); ++k) {
        const Valor& v = valores[size_t(k)];
        switch (v.tipo) {
        case Valor::Tipo::Nulo: sqlite3_bind_null(st, k + 1); break;
        case Valor::Tipo::Inteiro: sqlite3_bind_int64(st, k + 1, v.inteiro); break;
        case Valor::Tipo::Real: sqlite3_bind_double(st, k + 1, v.real); break;
        case Valor::Tipo::Texto:
            // SQLITE_STATIC makes no copy: the vector passed in must stay alive and unchanged
            // until the statement is bound again or finalized.
            sqlite3_bind_text(st, k + 1, v.texto.data(), int(v.texto.size()), SQLITE_STATIC);
            break;
        }
    }
}

Laco::Laco(const QString& banco, bool traca) {
    // Opened as the program's driver opens its handle: with no mutex of its own, which the
    // serialized default would take and release on every call of the C API.
    if (sqlite3_open_v2(banco.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("open " + banco.toStdString());
    // Attached before any statement is prepared, so the trace covers the loop's whole work on this
    // handle.
    if (traca)
        m_traco = std::make_unique<traco::Traco>(m_db);
}

// Does nothing more if fecha was already called, since that leaves m_db null.
Laco::~Laco() { fecha(); }

// The statement belongs to the Laco, which finalizes it in fecha. Callers must not finalize it,
// nor use it after the handle is closed.
sqlite3_stmt* Laco::prepara(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + ": " + sql);
    m_preparadas.push_back(st);
    return st;
}

void Laco::executa(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + ": " + sql);
}

void Laco::iniciaEscrita() {
    executa("PRAGMA journal_mode=WAL");
    executa("BEGIN IMMEDIATE");
}

// For statements that return no rows: a row counts as a failure just as an error does. The
// statement is not reset here, so whoever binds it again must do that first.
void Laco::conclui(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE)
        throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + ": " + sqlite3_sql(st));
}

// Closes the handle and hands the trace over to the caller, or null if none was asked for. The
// statements are finalized first because sqlite3_close refuses a handle that still has some, and
// the trace is stopped while the handle is still open. A second call returns null.
std::unique_ptr<traco::Traco> Laco::fecha() {
    if (!m_db)
        return nullptr;
    for (sqlite3_stmt* st : m_preparadas)
        sqlite3_finalize(st);
    m_preparadas.clear();
    if (m_traco)
        m_traco->para();
    sqlite3_close(m_db);
    m_db = nullptr;
    return std::move(m_traco);
}

// Pairs one statement text, found in the trace by inicio and contem, with the values of all its
// executions and not just the first.
Instrucao DoPrograma(const traco::Traco& programa, const std::string& inicio, const std::string& contem) {
    Instrucao i;
    i.sql = programa.primeira(inicio, contem);
    i.valores = Execucoes(programa, i.sql);
    return i;
}

Instrucao Auditoria(const traco::Traco& programa) {
    Instrucao i = DoPrograma(programa, "INSERT", "dnvLOG");
    // GravaAuditoria binds only the first execution, so a run with more than one audit row could
    // not be replayed faithfully.
    if (i.valores.size() != 1)
        throw std::runtime_error("the run wrote " + std::to_string(i.valores.size()) + " audit rows");
    return i;
}

void GravaAuditoria(Laco& l, const Instrucao& auditoria) {
    sqlite3_stmt* st = l.prepara(auditoria.sql);
    Liga(st, auditoria.valores.front());
    // The row comes back as written (RETURNING), as the run reads it back.
    long long lido = 0;
    int r;
    // Stepping goes on to SQLITE_DONE so that the insert completes. The byte counts are summed
    // only to make the loop really fetch the returned columns.
    while ((r = sqlite3_step(st)) == SQLITE_ROW)
        for (int k = 0, n = sqlite3_column_count(st); k < n; ++k) lido += sqlite3_column_bytes(st, k);
    if (r != SQLITE_DONE)
        throw std::runtime_error(std::string(sqlite3_errmsg(l.db())) + ": " + auditoria.sql);
    benchmark::DoNotOptimize(lido);
}

// Replays the given reads and turns into employees only the rows whose statement is empregados;
// rows of other statements are read and dropped. Employees are appended to saida, so the check for
// an empty result means something only if saida came in empty.
long long LeEmpregados(Laco& l, const std::vector<traco::Execucao>& avulsas, const std::string& empregados,
                       std::vector<EmpregadoConsole>& saida) {
    EmpregadosLidos lidos(empregados, saida);
    const long long lido =
        traco::Le(l.db(), avulsas, [&](const traco::Execucao& x, sqlite3_stmt* st) { lidos.linha(x, st); });
    if (saida.empty()) throw std::runtime_error("the loop's replay of the run's reads selected no employee");
    return lido;
}

// Replays every execution and touches every column, so the cost of fetching is paid as in a real
// read. Text adds its length and other types their integer value: a row of 'abc', 7 and NULL adds
// 10.
long long LeTodas(Laco& l, const Instrucao& i) {
    sqlite3_stmt* st = l.prepara(i.sql);
    long long lido = 0;
    for (const std::vector<Valor>& v : i.valores) {
        Liga(st, v);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int k = 0, n = sqlite3_column_count(st); k < n; ++k)
                lido += sqlite3_column_type(st, k) == SQLITE_TEXT ? sqlite3_column_bytes(st, k)
                                                                   : sqlite3_column_int64(st, k);
    }
    return lido;
}

// Binds the values of the run's next execution and returns the statement ready to step. This also
// ends whatever reading was under way on it. Values are taken by position, so the loop must ask in
// the order of the run; asking once too often throws.
sqlite3_stmt* Repetida::proxima() {
    if (m_proxima >= m_valores.size())
        throw std::runtime_error(std::string("the loop made more often than the run: ") + sqlite3_sql(m_st));
    Liga(m_st, m_valores[m_proxima++]);
    return m_st;
}

// Runs the program on a fresh copy, so origem is left as it was.
std::unique_ptr<traco::Traco> RodaPrograma(const QString& origem, const QString& copia,
                                           const std::function<void(db::Connection&)>& roda) {
    medicao::Copia(origem, copia);
    db::Connection c;
    c.openSqlite(copia);
    mesconsole::AbreAuditoria(c);  // at the program's start, before the run traced
    auto t = std::make_unique<traco::Traco>(c);
    roda(c);
    // The trace outlives c, which closes on return, so it has to be detached while the connection
    // is still open.
    t->para();
    return t;
}

// Compares the two traces first and then each pair of output files byte for byte; proprias goes to
// the trace comparison.
void Confere(const traco::Traco& programa, const traco::Traco& laco, const std::vector<std::string>& proprias,
             const std::vector<Saidas>& saidas) {
    traco::Confere(programa, laco, proprias);
    for (const Saidas& s : saidas)
        traco::ComparaBytes(traco::LeArquivo(s.programa), traco::LeArquivo(s.laco), s.oque);
}

// Relies on the parameter order of atualiza: 1 to 4 are the quantities, 5 to 8 their event codes,
// then company, employee and date. The band k = 3 thus goes to parameters 4 and 8.
void AtualizaFaixas(Laco& l, sqlite3_stmt* atualiza, const Apontamento& a) {
    for (int k = 0; k < 4; ++k) {
        sqlite3_bind_double(atualiza, 1 + k, double(Horas::deMinutos(a.HorasExtrasQtd[size_t(k)]).centavos()) / 100.0);
        sqlite3_bind_int64(atualiza, 5 + k, a.HorasExtrasEve[size_t(k)]);
    }
    // Eight digits and the terminator: 5 March 2024 becomes "20240305". Only the eight digits are
    // bound.
    char data[9];
    std::snprintf(data, sizeof data, "%04d%02d%02d", a.DataApontamento.year(), a.DataApontamento.month(),
                  a.DataApontamento.day());
    sqlite3_bind_int64(atualiza, 9, a.CodigoEmpresa);
    sqlite3_bind_int64(atualiza, 10, a.CodigoEmpregado);
    // SQLITE_TRANSIENT makes SQLite copy the text, because data is a local buffer that ends with
    // this call.
    sqlite3_bind_text(atualiza, 11, data, 8, SQLITE_TRANSIENT);
    l.conclui(atualiza);
    // Leaves the statement open to new bindings: the next call binds directly, without passing
    // through Liga.
    sqlite3_reset(atualiza);
}

// For work whose result lies in the database instead of a file: each query runs on both databases
// and the results are compared byte for byte.
void ConfereGravados(const QString& programa, const QString& laco, const std::vector<const char*>& consultas,
                     const char* oque) {
    for (const char* c : consultas) traco::ComparaBytes(traco::Consulta(programa, c), traco::Consulta(laco, c), oque);
}

// Copies the settings and reference tables that a run loads, but not its employees, day rows or
// output. It serves both ways, from the program's context to the model and from the model to the
// loop's. A new field that report bodies read must be added here, or the loop would run with its
// default.
void CopiaReferencias(const ContextoConsole& de, ContextoConsole& para) {
    para.modo = de.modo;
    para.ambiente = de.ambiente;
    para.opcoes = de.opcoes;
    para.mRsEstruturas = de.mRsEstruturas;
    para.mRsRegras = de.mRsRegras;
    para.regrasCarregadas = de.regrasCarregadas;
    para.mRsEventosApontamento = de.mRsEventosApontamento;
    para.mRsEventos = de.mRsEventos;
    para.mRsJustificativas = de.mRsJustificativas;
    para.mRsHorarios = de.mRsHorarios;
    para.mRazaoSocial = de.mRazaoSocial;
    para.mNumInscricao = de.mNumInscricao;
    para.mAtividadeEconomica = de.mAtividadeEconomica;
    para.mEndereco = de.mEndereco;
    para.mMunicipio = de.mMunicipio;
    para.mEstado = de.mEstado;
    para.mEOTam = de.mEOTam;
    para.mEODescricao = de.mEODescricao;
    para.mTamanhoEstrutura = de.mTamanhoEstrutura;
    para.mEventoApontamentoEmpresa = de.mEventoApontamentoEmpresa;
    para.mRegraEmpresa = de.mRegraEmpresa;
    para.mCompensaAtrasoHEMesEmpresa = de.mCompensaAtrasoHEMesEmpresa;
    para.mCompensaAtrasoHEMes = de.mCompensaAtrasoHEMes;
    para.mSabadoComoSemana = de.mSabadoComoSemana;
    para.mFolgaComoDomingo = de.mFolgaComoDomingo;
}

QString Texto(sqlite3_stmt* st, int i) {
    // The text is asked for before its length, so that sqlite3_column_bytes counts the UTF-8 form.
    // A NULL column gives a null QString, while an empty text gives an empty one.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

QString TextoAparado(sqlite3_stmt* st, int i) { return text::trimRight(Texto(st, i)); }

// Returns hundredths whatever type SQLite stored: the integer 8 gives 800 and the text "7.5" gives
// 750. NULL and text that is not a number give 0.
long long Centesimos(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: return sqlite3_column_int64(st, i) * 100;
    // Rounding matters: 1.15 * 100.0 falls just under 115 in a double, and cutting it off would
    // give 114.
    case SQLITE_FLOAT: return std::llround(sqlite3_column_double(st, i) * 100.0);
    default: return std::llround(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))).toDouble() * 100.0);
    }
}

// Looks up the column names once for a statement and keeps, for each known column, its index and
// the member it fills. Rows are then read without comparing names. Columns not known here are
// passed over.
LeitorEmpregados::LeitorEmpregados(sqlite3_stmt* st) {
    using E = EmpregadoConsole;
    static const std::pair<const char*, QString E::*> textos[] = {
        {"numeroregistro", &E::NumeroRegistro},
        {"numerochapa", &E::NumeroChapa},
        {"nome", &E::Nome},
        {"dataadmissao", &E::DataAdmissao},
        {"funcao", &E::Funcao},
        {"estruturaorganizacional", &E::EstruturaOrganizacional},
        {"situacaoempregado", &E::SituacaoEmpregado},
        {"datasaidaafastamento", &E::DataSaidaAfastamento},
        {"dataretornoafastamento", &E::DataRetornoAfastamento},
        {"rescisaodatasaida", &E::RescisaoDataSaida},
        {"rescisaocausa", &E::RescisaoCausa},
        {"ctpsnumero", &E::CTPSNumero},
        {"ctpsserie", &E::CTPSSerie},
        {"pisnumero", &E::PISNumero},
        {"remuneracaoformapagamento", &E::RemuneracaoFormaPagamento},
        {"horariodescanso", &E::HorarioDescanso},
        {"cpfnumero", &E::CPFNumero}};
    static const std::pair<const char*, int E::*> inteiros[] = {{"codigoempregado", &E::CodigoEmpregado},
                                                                {"eventoapontamento", &E::EventoApontamento},
                                                                {"eventoapontamento1", &E::EventoApontamento1},
                                                                {"horariotrabalho", &E::HorarioTrabalho},
                                                                {"regraapontamento", &E::RegraApontamento}};
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
        // Names are compared in lower case, so the entries of both tables must be written in lower
        // case.
        const QByteArray nome = QByteArray(sqlite3_column_name(st, i)).toLower();
        Lugar l{i};
        for (const auto& [coluna, membro] : textos)
            if (nome == coluna) l.texto = membro;
        for (const auto& [coluna, membro] : inteiros)
            if (nome == coluna) l.inteiro = membro;
        // basemensalhoras is kept with neither member set; that is how le knows it must be read as
        // hundredths.
        if (l.texto || l.inteiro || nome == "basemensalhoras") m_lugares.push_back(l);
    }
}

// Members whose column the statement does not select keep their default. A NULL number reads as 0,
// and texts lose their trailing blanks.
EmpregadoConsole LeitorEmpregados::le(sqlite3_stmt* st) const {
    EmpregadoConsole e;
    for (const Lugar& l : m_lugares) {
        if (l.texto) e.*l.texto = TextoAparado(st, l.indice);
        else if (l.inteiro) e.*l.inteiro = sqlite3_column_int(st, l.indice);
        else e.BaseMensalHoras = Centesimos(st, l.indice);
    }
    return e;
}

// Returns whether the row belonged to the employee selection, so that a caller can try other
// statements on the rows refused.
bool EmpregadosLidos::linha(const traco::Execucao& x, sqlite3_stmt* st) {
    if (x.sql != m_empregados) return false;
    // Column places hold for one statement only, so the reader is rebuilt when the statement
    // changes and reused for the rows that follow.
    if (st != m_st) {
        m_leitor.emplace(st);
        m_st = st;
    }
    m_saida.push_back(m_leitor->le(st));
    return true;
}

// Replays the run's loose reads, opens the output and produces the report employee by employee.
// With proprio, that function reads and writes for itself and carrega is not called, so it may be
// empty; otherwise carrega loads the day rows and the installed body prints them.
void LacoRelatorio(Laco& l, ContextoConsole& ctx, const std::vector<traco::Execucao>& avulsas,
                   const std::string& empregados, const QString& saida,
                   const std::function<long long(ContextoConsole&, const EmpregadoConsole&)>& carrega,
                   const CorpoProprio& proprio) {
    const console::ModoConsole& m = *ctx.modo;
    ctx.mRsEmpregados.clear();
    // The context arrives with the schedules copied from the model; without this, the replayed
    // rows would be added to them.
    ctx.mRsHorarios.clear();
    EmpregadosLidos lidos(empregados, ctx.mRsEmpregados);
    long long lido = traco::Le(l.db(), avulsas, [&](const traco::Execucao& x, sqlite3_stmt* st) {
        if (lidos.linha(x, st)) return;
        if (x.sql.starts_with("Select Codigo, Descricao, HorarioSeg")) {
            HorarioConsole h;
            h.Codigo = sqlite3_column_int(st, 0);
            h.Descricao = TextoAparado(st, 1);
            // The seven texts are columns 2 to 8 of the selection, kept untrimmed, unlike the
            // description.
            for (int i = 0; i < 7; ++i)
                h.Horario[size_t(i)] = Texto(st, 2 + i);
            ctx.mRsHorarios.push_back(std::move(h));
        }
    });
    if (ctx.mRsEmpregados.empty())
        throw std::runtime_error("the loop's replay of the run's reads selected no employee");
    const relatorios::OpcoesSaida os = console::OpcoesDaSaida(m, ctx.opcoes);
    // Points at the target that the lambda below creates and gives away. It is noted before
    // ownership passes on, and is good only until ctx.saida is reset.
    relatorios::DestinoBytes* alvo = nullptr;
    ctx.abreAlvoRapido = [saida, &alvo](QString* erro) -> std::unique_ptr<relatorios::DestinoBytes> {
        auto d = std::make_unique<relatorios::DestinoArquivo>(mesconsole::AlvoExiste(saida));
        if (!d->abre()) {
            *erro = d->erro();
            return nullptr;
        }
        alvo = d.get();
        return d;
    };
    ctx.zeraInicioExecucao();
    ctx.empresa = 1;
    ctx.saida = std::make_unique<relatorios::SaidaConsole>(os, ctx.abreAlvoRapido, nullptr);
    if (!ctx.saida->inicia())
        throw std::runtime_error(ctx.saida->erro().toStdString());
    ctx.mLinhasPagina = ctx.saida->pagina().linhas;
    ctx.mLinhasPaginaPDF = ctx.saida->pagina().linhasPdf;
    const std::shared_ptr<CorpoConsole> corpo = proprio ? nullptr : CorpoInstalado(m.modo());
    if (!corpo && !proprio)
        throw std::runtime_error("no body is installed for the mode");
    // alvo is set only if the output opened its target through abreAlvoRapido; otherwise proprio
    // would have nothing to write to.
    if (proprio && !alvo)
        throw std::runtime_error("the loop's own body needs the output's target");
    for (ctx.empregado = 0; ctx.empregado < qsizetype(ctx.mRsEmpregados.size()); ++ctx.empregado) {
        console::PreparaEmpregado(ctx);
        if (proprio) {
            lido += proprio(ctx, ctx.empregadoAtual(), *alvo);
            continue;
        }
        lido += carrega(ctx, ctx.empregadoAtual());
        corpo->Executa(ctx);
    }
    // The loop leaves the index past the end. With 3 employees it is 3 and goes back to 2, so that
    // the context names a real employee while the output is finished.
    ctx.empregado = qsizetype(ctx.mRsEmpregados.size()) - 1;
    const relatorios::FimSaida fim = ctx.saida->termina();
    // The function holds a reference to the local alvo, so it must not stay in ctx after this
    // call.
    ctx.abreAlvoRapido = nullptr;
    if (!fim.ok)
        throw std::runtime_error(fim.erro.toStdString());
    ctx.saida.reset();
    benchmark::DoNotOptimize(lido);
}

// The run reads its day rows through one ordered selection of the period (walked an employee
// at a time), or through one selection an employee: the loop as the run did.
struct DiasDoLaco::Impl {
    // More than one execution in the trace means a selection for each employee. A single one is
    // bound here, once, and then walked from employee to employee.
    Impl(Laco& l, const Instrucao& dias, const std::vector<apontamento::Coluna>& textos)
        : st(l.prepara(dias.sql)), leitura(st, textos), porEmpregado(dias.valores.size() > 1), valores(dias.valores) {
        if (!porEmpregado) {
            Liga(st, valores.front());
            fluxo.emplace(st, leitura);
        }
    }
    sqlite3_stmt* st;
    diareusado::Leitura leitura;
    bool porEmpregado;
    // A reference into the Instrucao given to the constructor, and bound texts point into it too:
    // it must outlive this object.
    const std::vector<std::vector<Valor>>& valores;
    size_t proxima = 0;
    std::optional<diareusado::Fluxo> fluxo;
};

DiasDoLaco::DiasDoLaco(Laco& l, const Instrucao& dias, const std::vector<apontamento::Coluna>& textos)
    : m(std::make_unique<Impl>(l, dias, textos)) {}

DiasDoLaco::~DiasDoLaco() = default;

// In the case of one selection per employee, the next values are taken by position and not by
// employee number, so employees must come in the order of the run.
long long DiasDoLaco::carrega(diareusado::Buffer& buffer, int empregado) {
    if (m->porEmpregado) {
        if (m->proxima >= m->valores.size())
            throw std::runtime_error(std::string("the loop read more employees' rows than the run: ") + sqlite3_sql(m->st));
        Liga(m->st, m->valores[m->proxima++]);
        m->fluxo.emplace(m->st, m->leitura);
    }
    return m->fluxo->empregado(empregado, buffer);
}

long long DiasDoLaco::carrega(ContextoConsole& ctx, int empregado) {
    diareusado::Buffer buffer(ctx.mRsApontamentos.linhas);
    const long long lido = carrega(buffer, empregado);
    // The index and the flags below are built from linhas, so the buffer that fills it is closed
    // first.
    buffer.fecha();
    ctx.mRsApontamentos.indexa([](const Apontamento& a) { return a.CodigoEmpregado; });
    // One flag for each row just loaded, all cleared, so no change marked for the previous
    // employee carries over.
    ctx.apontamentosAlterados.assign(ctx.mRsApontamentos.linhas.size(), 0);
    ctx.colunasAlteradas.reset();
    return lido;
}

void RodaModo(db::Connection& c, QChar modo, const QString& saida, const std::function<void(ContextoConsole&)>& ajusta,
              ContextoConsole* modelo) {
    if (!mesconsole::RodaConsole(c, modo, [&](ContextoConsole& ctx) {
            mesconsole::MatricialEmArquivo(ctx, saida);
            if (ajusta)
                ajusta(ctx);
            // Copied after ajusta, so the model also holds the options that were adjusted for this
            // run.
            if (modelo)
                CopiaReferencias(ctx, *modelo);
        }))
        throw std::runtime_error(std::string("the run of mode ") + char(modo.unicode()) + " did not end");
}

// Times roda and reports the highest memory peak of all iterations. With dias given it adds a
// rate: 10 iterations of 3000 days in 2 measured seconds give 15000 days a second.
void Mede(benchmark::State& state, const std::function<void()>& roda, const std::function<void()>& prepara,
          double dias) {
    malloc_trim(0);  // the checking runs' memory back to the system: the peak is the run's
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (prepara)
            prepara();
        // Comes after prepara and with the clock stopped, so that neither the time nor the peak
        // includes the preparation.
        medicao::ZeraPico();
        state.ResumeTiming();
        roda();
        pico = std::max(pico, medicao::PicoMB());
    }
    state.counters["pico_MB"] = pico;
    if (dias > 0)
        state.counters["dias_por_s"] = benchmark::Counter(double(state.iterations()) * dias, benchmark::Counter::kIsRate);
}

// For runs that change the database: each iteration starts from a new copy of origem, made outside
// the measured time.
void MedeCopia(benchmark::State& state, const QString& origem, const QString& trabalho, double dias,
               const std::function<void()>& roda) {
    Mede(state, roda, [&] { medicao::Copia(origem, trabalho); }, dias);
}

Relatorio::Relatorio(QChar modo, std::function<void(ContextoConsole&)> ajusta, const char* oque, Escolhe escolhe,
                     Prepara prepara, std::function<void()> instala, QDateTime momento)
    : m_modo(modo), m_ajusta(std::move(ajusta)), m_oque(oque), m_escolhe(std::move(escolhe)),
      m_prepara(std::move(prepara)), m_instala(std::move(instala)), m_momento(std::move(momento)) {}

namespace {

// The clock and the bodies of a report's benchmark, for as long as it runs.
struct Instalados {
    Instalados(const std::function<void()>& instala, const QDateTime& momento) {
        // The clock stands still at momento, so any time printed is the same in the program's
        // output and the loop's. The lambda keeps its own copy.
        DefineRelogio([momento] { return momento; });
        instala();
    }
    // Clock and bodies are global, so they are put back even when a benchmark ends by an
    // exception.
    ~Instalados() {
        LimpaCorposConsole();
        DefineRelogio({});
    }
};

} // namespace

// Needs what confere gathered: the model, the loose reads, the employee selection and the audit
// row. It works on origem itself and writes its audit row there. The returned trace is null when
// traca is false.
std::unique_ptr<traco::Traco> Relatorio::rodaLaco(const QString& origem, const QString& saida, bool traca) {
    Laco l(origem, traca);
    ContextoConsole ctx;
    CopiaReferencias(m_modelo, ctx);
    if (m_proprio)
        LacoRelatorio(l, ctx, m_avulsas, m_empregados, saida, {}, m_proprio(l));
    else
        LacoRelatorio(l, ctx, m_avulsas, m_empregados, saida, m_prepara(l));
    GravaAuditoria(l, m_auditoria);
    return l.fecha();
}

void Relatorio::confere(const QString& origem) {
    if (m_conferido)
        return;
    // Lives until the process ends, since the timed runs write here after the check; each mode has
    // its own subfolder.
    static QTemporaryDir pasta;
    m_pasta = pasta.filePath(QString(m_modo));
    QDir().mkpath(m_pasta);
    const QString a = m_pasta + QStringLiteral("/programa.txt"), b = m_pasta + QStringLiteral("/laco.txt");
    const std::unique_ptr<traco::Traco> tp =
        RodaPrograma(origem, m_pasta + QStringLiteral("/conferencia.db"),
                     [&](db::Connection& c) { RodaModo(c, m_modo, a, m_ajusta, &m_modelo); });
    m_proprias = m_escolhe(*tp);
    m_auditoria = Auditoria(*tp);
    // The audit insert has to be in the list before LeiturasAvulsas and Confere receive it.
    m_proprias.push_back(m_auditoria.sql);
    m_empregados = tp->primeira("Select CodigoEmpregado, NumeroRegistro", "From dnvEmpregados");
    m_avulsas = traco::LeiturasAvulsas(*tp, m_proprias);
    const std::unique_ptr<traco::Traco> tl = rodaLaco(origem, b, true);
    Confere(*tp, *tl, m_proprias, {{a, b, m_oque}});
    // Set last, so a check that threw is made again on the next call.
    m_conferido = true;
}

void Relatorio::programa(benchmark::State& state, const QString& origem) {
    const Instalados instalados(m_instala, m_momento);
    confere(origem);
    const QString saida = m_pasta + QStringLiteral("/programa.txt");
    // Opening the connection is part of the measured time, as rodaLaco also opens its handle
    // inside its own.
    Mede(state, [&] {
        db::Connection c;
        c.openSqlite(origem);
        RodaModo(c, m_modo, saida, m_ajusta);
    });
}

void Relatorio::laco(benchmark::State& state, const QString& origem) {
    const Instalados instalados(m_instala, m_momento);
    confere(origem);
    const QString saida = m_pasta + QStringLiteral("/laco.txt");
    // Runs untraced, so the cost of recording statements stays out of the loop's time.
    Mede(state, [&] { rodaLaco(origem, saida, false); });
}

void Relatorio::reproducao(benchmark::State& state, const QString& origem) {
    const Instalados instalados(m_instala, m_momento);
    reproducao::MedeReproducao(state, origem, [&](db::Connection& c, const QString& pasta) {
        RodaModo(c, m_modo, pasta + QStringLiteral("/programa.txt"), m_ajusta);
    });
}

// Does not call confere, so the memory of the checking runs cannot weigh on the peak. It therefore
// needs a folder of its own, because m_pasta is set only there.
void Relatorio::memoria(benchmark::State& state, const QString& origem) {
    const Instalados instalados(m_instala, m_momento);
    QTemporaryDir pasta;
    const QString saida = pasta.filePath(QStringLiteral("memoria.txt"));
    Mede(state, [&] {
        db::Connection c;
        c.openSqlite(origem);
        RodaModo(c, m_modo, saida, m_ajusta);
    });
}

} // namespace compara
