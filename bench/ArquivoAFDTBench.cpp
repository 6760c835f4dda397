// The AFDT file of 1,000 employees over a month (bench/MesRelatorios: punches as imported and
// as treated, their clock and the excuse of each treated punch) through the console's run of
// mode "C" as the operator starts it, against a streamed bare loop of the SQLite C API: the
// run's own statements (taken from its traced run), its one-off reads replayed, its one
// ordered selection of day rows stepped into one reused row, each record written to the file
// as it is built, the records staged from the file read back in one transaction and the file
// renamed into place. Before timing the two files and the staged records are compared byte
// for byte and the loop's statements counted against the run's. "pico_MB": the peak resident
// memory of the generator's run alone, at 1,000 and at 5,000 employees × a month for the
// AFDT and for the ACJEF (each day with 48 minutes of overtime split into a band of 50
// percent).
#include "ComparaExecucao.h"
#include "DataGenerator.h"
#include "DiaReusado.h"
#include "Medicao.h"
#include "MesConsole.h"
#include "MesRelatorios.h"
#include "TracoSql.h"
#include "core/Execucao.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "database/DataModel.h"
#include "platform/db/Connection.h"
#include "reports/ContextoConsole.h"
#include "platform/text/Datas.h"
#include "platform/text/RegistroFixo.h"
#include "platform/text/Text.h"
#include "reports/ExecucaoConsole.h"
#include "reports/legais/ArquivosFiscais.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kEmpregados = 1000;
constexpr int kDias = 31;
const QDateTime kMomento(QDate(2024, 2, 5), QTime(14, 7));

QTemporaryDir& pasta() {
    static QTemporaryDir d;
    return d;
}
QString arquivoBanco() { return pasta().filePath(QStringLiteral("afdt.db")); }

// The company's database at `caminho`, `empregados` employees × the month.
void geraBanco(const QString& caminho, int empregados) {
    db::Connection c;
    c.openSqlite(caminho);
    bench::generateTimeRecords(c, empregados, kDias);
    for (const char* t : {"dnvEmpresas", "dnvEmpregados", "dnvRelogiosPonto", "dnvJustificativas", "dnvAuxiliarFiscal"})
        bench::createTable(c, QString::fromLatin1(t));
    c.exec("CREATE INDEX IX_dnvEmpregados ON dnvEmpregados (CodigoEmpresa, CodigoEmpregado)");
    c.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, TipoInscricao, NumInscricao) "
           "VALUES (1, 'EMPRESA ALFA', '1', '012.345.678/0001-95')");
    c.exec("INSERT INTO dnvRelogiosPonto (CodigoRelogio, Descricao, NumeroSerie) VALUES (1, 'R1', '00004004330000123')");
    c.exec("INSERT INTO dnvJustificativas (CodigoJustificativa, Descricao) VALUES (5, 'ESQUECEU DE MARCAR')");
    db::Transaction tx(c);
    for (int e = 1; e <= empregados; ++e)
        c.exec("INSERT INTO dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, PISNumero) VALUES (1, ?, 'E', ?)",
               {e, mesrelatorios::Pis(1200000000LL + e * 791LL)});
    c.exec("UPDATE dnvApontamentos SET ApontRel01 = '1', ApontRel02 = '1', ApontRel03 = '1', ApontRel04 = '1'");
    c.exec("UPDATE dnvApontamentos SET ApontOrig01 = '07.58', ApontJus01 = 5 "
           "WHERE CAST(substr(DataApontamento, 7, 2) AS INTEGER) % 5 = 0");
    tx.commit();
    c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

void geraBanco() {
    static bool feito = false;
    if (feito)
        return;
    geraBanco(arquivoBanco(), kEmpregados);
    feito = true;
}

legais::ParametrosFiscais Parametros() {
    legais::ParametrosFiscais p;
    p.empresa = 1;
    p.pastaTrabalho = pasta().path();
    p.inicio = QDate(2024, 1, 1);
    p.fim = QDate(2024, 1, 31);
    return p;
}

// ---- the console's run (mode "C") over the month of the legal reports ---------------------

QString Arquivo(const QString& pastaArquivo) {
    return legais::NomeArquivoFiscal(legais::ArquivoFiscal::AFDT, pastaArquivo, 1, mesconsole::kInicio);
}

void RodaAFDT(db::Connection& c, const QString& pastaArquivo, ContextoConsole* modelo = nullptr) {
    gEmpresa = 1;  // the generator takes the company from the shared variables
    compara::RodaModo(
        c, QLatin1Char('C'), pasta().filePath(QStringLiteral("nada.txt")),
        [&](ContextoConsole& ctx) { ctx.ambiente.pastaTrabalho = pastaArquivo; }, modelo);
    if (!QFile::exists(Arquivo(pastaArquivo)))
        throw std::runtime_error("the AFDT run wrote no file");
}

// Besides, the clocks' and the excuses' reads.
struct SqlAFDT : mesrelatorios::SqlFiscal {
    std::string relogios, motivos;
};

// The loop's stream buffer for its file, written and read back.
constexpr size_t kBufferArquivo = size_t(1) << 16;

// The day rows of the run's selection (the key, the punches' texts, their excuses) read into
// one reused row: each text's bytes fetched and trimmed as the run trims them, and written
// over the slot only when they differ from what it holds (most slots stay empty, the clock
// the same from day to day). A selection of other columns is read by diareusado::Leitura.
class LeituraAFDT {
public:
    LeituraAFDT(sqlite3_stmt* st, const std::vector<apontamento::Coluna>& textos) : m_geral(st, textos) {
        for (int i = 3, n = sqlite3_column_count(st); i < n; ++i) {
            const auto c = apontamento::ColunaPorNome(QString::fromUtf8(sqlite3_column_name(st, i)));
            if (!c) {
                m_simples = false;
                continue;
            }
            const apontamento::Tipo t = apontamento::Descricao(*c).tipo;
            const apontamento::Campo k = apontamento::CampoDe(*c);
            if (t == apontamento::Tipo::Texto && k.curto &&
                std::find(textos.begin(), textos.end(), *c) != textos.end())
                m_textos.push_back({i, k.deslocamento});
            else if (t == apontamento::Tipo::Inteiro)
                m_inteiros.push_back({i, k.deslocamento});
            else
                m_simples = false;
        }
        m_simples = m_simples && m_geral.colunaEmpregado() == 1 &&
                    QByteArrayView(sqlite3_column_name(st, 0)).compare("CodigoEmpresa", Qt::CaseInsensitive) == 0 &&
                    QByteArrayView(sqlite3_column_name(st, 2)).compare("DataApontamento", Qt::CaseInsensitive) == 0;
    }
    int colunaEmpregado() const { return m_geral.colunaEmpregado(); }

    long long le(sqlite3_stmt* st, Apontamento& a) const {
        if (!m_simples)
            return m_geral.le(st, a);
        a.CodigoEmpresa = sqlite3_column_int(st, 0);
        a.CodigoEmpregado = sqlite3_column_int(st, 1);
        const auto* d = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        a.DataApontamento = text::dateFromYmd(d ? QByteArrayView(d, sqlite3_column_bytes(st, 2)) : QByteArrayView());
        long long lido = 0;
        for (const Lugar& l : m_textos) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, l.indice));
            const int n = p ? sqlite3_column_bytes(st, l.indice) : 0;
            lido += n;
            const QByteArrayView b = text::trimRight(QByteArrayView(p, n));
            TextoCurto& t = *reinterpret_cast<TextoCurto*>(reinterpret_cast<char*>(&a) + l.deslocamento);
            if (!Igual(t, b))
                t.poeUtf8(b);
        }
        for (const Lugar& l : m_inteiros)
            *reinterpret_cast<int*>(reinterpret_cast<char*>(&a) + l.deslocamento) = sqlite3_column_int(st, l.indice);
        return lido;
    }

private:
    // The slot already holds these ASCII bytes.
    static bool Igual(const TextoCurto& t, QByteArrayView b) {
        const QStringView v = t.vista();
        if (v.size() != b.size())
            return false;
        for (qsizetype i = 0; i < b.size(); ++i)
            if (uchar(b[i]) >= 0x80 || v[i].unicode() != uchar(b[i]))
                return false;
        return true;
    }
    struct Lugar {
        int indice;
        std::ptrdiff_t deslocamento;
    };
    diareusado::Leitura m_geral;
    std::vector<Lugar> m_textos, m_inteiros;
    bool m_simples = true;
};

// The bare loop: the run's one-off reads replayed (the clocks, the excuses, the company and
// the employees' PIS kept from them), its one ordered selection of day rows stepped into one
// reused row, each record written to the file under a temporary name as it is built (nothing
// held but the day's), the file flushed; then in one transaction the staged records emptied
// and filled from the file read back line by line (a record of plain ASCII bound as it is),
// the file renamed into place, the commit.
// `traco` (the check) follows its statements.
void LacoAFDT(const QString& banco, const QString& pastaArquivo, const SqlAFDT& sql,
              std::unique_ptr<traco::Traco>* traco = nullptr) {
    compara::Laco l(banco, traco != nullptr);
    legais::ReferenciasAFDT referencias;
    legais::EmpresaFiscal empresa;
    QHash<int, QString> pis;
    long long lido = traco::Le(l.db(), sql.avulsas, [&](const traco::Execucao& x, sqlite3_stmt* st) {
        if (x.sql == sql.relogios)
            referencias.series.insert(sqlite3_column_int64(st, 0), compara::Texto(st, 1));
        else if (x.sql == sql.motivos)
            referencias.motivos.insert(sqlite3_column_int(st, 0), compara::TextoAparado(st, 1));
        else if (x.sql == sql.empresa)
            empresa = {sqlite3_column_int(st, 0), compara::TextoAparado(st, 1), compara::Texto(st, 2),
                       compara::Texto(st, 3)};
        else if (x.sql == sql.empregados)
            pis.insert(sqlite3_column_int(st, 0), compara::Texto(st, 1));
    });
    QString erro;
    const std::optional<legais::InscricaoFiscal> inscricao = legais::InscricaoDaEmpresa(empresa, &erro);
    if (!inscricao)
        throw std::runtime_error(erro.toStdString());

    const std::string destino = Arquivo(pastaArquivo).toStdString();
    const std::string temporario = destino + ".tmp";
    std::FILE* f = std::fopen(temporario.c_str(), "wb");
    if (!f)
        throw std::runtime_error("open " + temporario);
    // The file's bytes go out in large writes, as the run's buffered file sends them, not in
    // the stream's default pages.
    std::setvbuf(f, nullptr, _IOFBF, kBufferArquivo);
    const auto grava = [f](const QByteArray& r) {
        std::fwrite(r.constData(), 1, size_t(r.size()), f);
        std::fwrite("\r\n", 1, 2, f);
    };
    qint64 sequencia = 1;
    grava(legais::RegistroCabecalho(empresa, *inscricao, mesconsole::kInicio,
                                    mesconsole::kInicio.addDays(mesconsole::kDias - 1), Agora()));
    sqlite3_stmt* sel = l.prepara(sql.dias.sql);
    compara::Liga(sel, sql.dias.valores.front());
    std::vector<apontamento::Coluna> textos;
    for (apontamento::Coluna base : {apontamento::ColApont01, apontamento::ColApontOrig01, apontamento::ColApontRel01})
        for (int k = 0; k < 24; ++k)
            textos.push_back(apontamento::Coluna(base + k));
    const LeituraAFDT leitura(sel, textos);
    Apontamento dia;
    // The day's records built in place in one reused block, as the run builds them, and
    // written with their line ends as they stand.
    text::BlocoRegistros doDia;
    while (sqlite3_step(sel) == SQLITE_ROW) {
        const auto e = pis.constFind(sqlite3_column_int(sel, leitura.colunaEmpregado()));
        if (e == pis.constEnd())
            continue;
        lido += leitura.le(sel, dia);
        doDia.limpa();
        if (!legais::RegistrosAFDT(dia, *e, referencias, sequencia, doDia, &erro))
            throw std::runtime_error(erro.toStdString());
        if (!doDia.erro().isEmpty())
            throw std::runtime_error(doDia.erro().toStdString());
        const QByteArrayView b = doDia.bytes();
        std::fwrite(b.data(), 1, size_t(b.size()), f);
    }
    grava(legais::RegistroTrailer(++sequencia));
    benchmark::DoNotOptimize(lido);
    if (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0 || std::fclose(f) != 0)
        throw std::runtime_error("write " + temporario);

    l.executa("BEGIN");
    l.conclui(l.prepara(sql.apaga));
    sqlite3_stmt* insere = l.prepara(sql.insere);
    // The file read back in large reads, each line bound where it stands in the buffer (a
    // line cut by a read moved to the front for the next).
    const int volta = ::open(temporario.c_str(), O_RDONLY | O_CLOEXEC);
    if (volta < 0)
        throw std::runtime_error("read " + temporario);
    std::vector<char> buffer(kBufferArquivo);
    QString texto;
    QByteArray utf8;
    const auto liga = [&](const char* p, size_t n) {
        while (n > 0 && (p[n - 1] == '\n' || p[n - 1] == '\r'))
            --n;
        mesrelatorios::LigaRegistro(insere, QByteArrayView(p, qsizetype(n)), texto, utf8);
        l.conclui(insere);
    };
    size_t guardados = 0;
    for (;;) {
        if (guardados == buffer.size())
            buffer.resize(buffer.size() * 2);
        const ssize_t lidos = ::read(volta, buffer.data() + guardados, buffer.size() - guardados);
        if (lidos < 0)
            throw std::runtime_error("read " + temporario);
        if (lidos == 0)
            break;
        const char* p = buffer.data();
        const char* const fim = p + guardados + size_t(lidos);
        for (const char* q; (q = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p)))) != nullptr; p = q + 1)
            liga(p, size_t(q - p));
        guardados = size_t(fim - p);
        std::memmove(buffer.data(), p, guardados);
    }
    if (guardados > 0)
        liga(buffer.data(), guardados);
    ::close(volta);
    if (std::rename(temporario.c_str(), destino.c_str()) != 0)
        throw std::runtime_error("rename " + destino);
    l.executa("COMMIT");
    compara::GravaAuditoria(l, sql.auditoria);
    if (traco)
        *traco = l.fecha();
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Relogio {
    Relogio() { DefineRelogio([] { return kMomento; }); }
    ~Relogio() { DefineRelogio({}); }
};

// The program's run once, traced, then the loop's: the same statements as many times, the
// same file and the same staged records.
const SqlAFDT& Confere() {
    static SqlAFDT sql;
    static bool conferido = false;
    if (conferido)
        return sql;
    mesrelatorios::ConfereArquivoFiscal(
        pasta().path(), "AFDT", sql,
        [](db::Connection& c, const QString& p, ContextoConsole* modelo) { RodaAFDT(c, p, modelo); }, Arquivo,
        [](const traco::Traco& tp) {
            sql.relogios = tp.primeira("Select CodigoRelogio, NumeroSerie from dnvRelogiosPonto");
            sql.motivos = tp.primeira("Select CodigoJustificativa, Descricao from dnvJustificativas");
        },
        [](const QString& banco, const QString& p) {
            std::unique_ptr<traco::Traco> tl;
            LacoAFDT(banco, p, sql, &tl);
            return tl;
        });
    conferido = true;
    return sql;
}

// Each benchmark works on a copy of its own, made once: every run replaces the staged records
// of the run before.
void BM_ArquivoAFDTBase(benchmark::State& state) {
    mesrelatorios::MedeArquivoFiscal(state, pasta().path(), QStringLiteral("base"), [] { Confere(); },
                                     [](const QString& banco, const QString& p) { LacoAFDT(banco, p, Confere()); });
}

// The run's own reads and writes replayed with no body.
void BM_ArquivoAFDTReproducao(benchmark::State& state) {
    mesrelatorios::ReproducaoFiscal(state, pasta().path(), [](db::Connection& c, const QString& p) { RodaAFDT(c, p); });
}

void BM_ArquivoAFDT(benchmark::State& state) {
    mesrelatorios::MedeArquivoFiscal(state, pasta().path(), QStringLiteral("medida"), [] { Confere(); },
                                     [](const QString& banco, const QString& p) {
                                         db::Connection c;
                                         c.openSqlite(banco);
                                         RodaAFDT(c, p);
                                     });
}

// Keeps the run's last message, to say why a run failed; no captions are built.
struct UltimaMensagem final : Execucao {
    QString texto;
    void mensagem(const QString& t) override { texto = t; }
    bool pergunta(const QString&) override { return false; }
    void legenda(PainelExecucao, const QString&) override {}
    bool mostraLegenda() const override { return false; }
    void progresso(qint64, qint64) override {}
    void travaBarra() override {}
};

// The peak memory of the run of `tipo` on the database at `caminho`, one run an iteration.
void MedePico(benchmark::State& state, const QString& caminho, legais::ArquivoFiscal tipo) {
    malloc_trim(0);
    db::Connection c;
    c.openSqlite(caminho);
    double pico = 0;
    for (auto _ : state) {
        medicao::ZeraPico();
        UltimaMensagem execucao;
        ContextoConsole ctx;
        ctx.execucao = &execucao;
        if (!legais::GeraArquivoFiscal(tipo, c, ctx, Parametros()))
            throw std::runtime_error("the run failed: " + execucao.texto.toStdString());
        pico = medicao::PicoMB();
    }
    state.counters["pico_MB"] = pico;
}

void BM_ArquivoAFDTMemoria(benchmark::State& state) {
    Relogio r;
    geraBanco();
    MedePico(state, arquivoBanco(), legais::ArquivoFiscal::AFDT);
}

// The peak memory of the run at 5,000 employees × the month.
void BM_ArquivoAFDTMemoria5000(benchmark::State& state) {
    Relogio r;
    const QString caminho = pasta().filePath(QStringLiteral("afdt5000.db"));
    geraBanco(caminho, 5000);
    MedePico(state, caminho, legais::ArquivoFiscal::AFDT);
}

// The ACJEF of the same 5,000 employees × the month: one schedule, and each day's 48 minutes of
// overtime in the first band of the lowest event table, at 50 percent.
void BM_ArquivoACJEFMemoria5000(benchmark::State& state) {
    constexpr int kGrande = 5000;
    Relogio r;
    const QString caminho = pasta().filePath(QStringLiteral("acjef5000.db"));
    geraBanco(caminho, kGrande);
    {
        db::Connection c;
        c.openSqlite(caminho);
        for (const char* t : {"dnvHorarios", "dnvEventos", "dnvEventosApontamento"})
            bench::createTable(c, QString::fromLatin1(t));
        db::Transaction tx(c);
        c.exec("INSERT INTO dnvHorarios (Codigo, Descricao, HorarioSeg) VALUES (1, 'NORMAL', '08:0012:0013:0017:48')");
        c.exec("INSERT INTO dnvEventos (Codigo, Descricao, Formula1Percentual) VALUES (50, 'HORAS EXTRAS 50', 50)");
        c.exec("INSERT INTO dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1, EvHESem1) "
               "VALUES (1, 'NORMAL', 'D', 10, 50)");
        c.exec("UPDATE dnvEmpregados SET HorarioTrabalho = 1");
        c.exec("UPDATE dnvApontamentos SET HorasTrabalhadasDiurna = 8.48, HorasTrabalhadasNoturna = 0, "
               "HorasExtras = 0.48, HorasExtrasEnt = 0, HorasExtrasInt = 0, HorasExtrasSai = 0.48, "
               "HorasExtrasNoturna = 0, AdicNoturno = 0, FaltasEmHoras = 0, Atrasos = 0");
        tx.commit();
        c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    MedePico(state, caminho, legais::ArquivoFiscal::ACJEF);
    // header, the schedule, a record a day, trailer
    if (Le(pasta().filePath(QStringLiteral("ACJEF_001_012024.TXT"))).count("\r\n") != 3 + kGrande * kDias)
        throw std::runtime_error("the ACJEF file lacks records");
}

} // namespace

BENCHMARK(BM_ArquivoACJEFMemoria5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArquivoAFDTMemoria5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArquivoAFDTBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ArquivoAFDT)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ArquivoAFDTReproducao)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ArquivoAFDTMemoria)->Unit(benchmark::kMillisecond)->Iterations(1);
