// The ACJEF file (mode "D") of 1,000 employees over a month (bench/MesRelatorios: day and
// night shifts, two years of day rows before the month) through the console's run as the
// operator starts it, against a streamed bare loop of the SQLite C API: the run's own
// statements and values (taken from its traced run), its one-off reads, its one ordered
// selection of day rows read row by row into one employee's reused rows, each employee's
// overtime split into bands by the table in force, the same records built by the file's own
// builders, each written to the file under a temporary name as it is built, the file renamed
// over it and read back, and its records staged in dnvAuxiliarFiscal through the run's
// statements in one transaction. Before timing, the two
// files and the two staged tables are compared byte for byte and the loop's statements counted
// against the run's.
#include "ComparaExecucao.h"
#include "DiaReusado.h"
#include "Medicao.h"
#include "MesConsole.h"
#include "MesRelatorios.h"
#include "calculation/faixas/FaixasHorasExtras.h"
#include "core/Globals.h"
#include "core/Relogio.h"
#include "platform/text/RegistroFixo.h"
#include "platform/text/Text.h"
#include "reports/ExecucaoConsole.h"
#include "reports/legais/ArquivosFiscais.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <stdexcept>

namespace {

using mesconsole::kDias;
using mesconsole::kInicio;

QTemporaryDir& pasta() {
    static QTemporaryDir d;
    return d;
}

// The folder the run writes its file to, and the file.
QString Arquivo(const QString& pastaArquivo) {
    return legais::NomeArquivoFiscal(legais::ArquivoFiscal::ACJEF, pastaArquivo, 1, kInicio);
}

void RodaACJEF(db::Connection& c, const QString& pastaArquivo, ContextoConsole* modelo = nullptr) {
    gEmpresa = 1;  // the generator takes the company from the shared variables
    compara::RodaModo(
        c, QLatin1Char('D'), pasta().filePath(QStringLiteral("nada.txt")),
        [&](ContextoConsole& ctx) { ctx.ambiente.pastaTrabalho = pastaArquivo; }, modelo);
    if (!QFile::exists(Arquivo(pastaArquivo)))
        throw std::runtime_error("the ACJEF run wrote no file");
}

// Besides, the event tables (what they hold the loop takes from the activation's reference
// data) and the split's reads.
struct SqlACJEF : mesrelatorios::SqlFiscal {
    compara::Instrucao tabelas;
    std::string horarios, percentuais, classificacaoEmpresa, nos, classificacao;
    std::vector<std::string> proprias() const override {
        std::vector<std::string> p = SqlFiscal::proprias();
        p.push_back(tabelas.sql);
        return p;
    }
};

// One employee of the file: his PIS and schedule codes, the table in force and what the split
// into bands takes of him.
struct EmpregadoACJEF {
    legais::EmpregadoFiscal fiscal;
    int propria = 0, propria1 = 0;
    QString estrutura;
    bool classificado = false;
};

// The bare loop. `traco` (the check) follows its statements.
void LacoACJEF(const QString& banco, const QString& pastaArquivo, const SqlACJEF& sql,
               std::unique_ptr<traco::Traco>* traco = nullptr) {
    compara::Laco l(banco, traco != nullptr);
    // The one-off reads, what the file takes from them kept.
    std::vector<HorarioConsole> horarios;
    QHash<int, qint64> percentuais;
    legais::EmpresaFiscal empresa;
    std::array<int, 6> larguras{};
    int tabelaEmpresa = 0;
    QHash<QString, int> tabelasDosNos;
    QHash<int, EmpregadoACJEF> empregados;
    long long lido = traco::Le(l.db(), sql.avulsas, [&](const traco::Execucao& x, sqlite3_stmt* st) {
        if (x.sql == sql.horarios) {
            HorarioConsole h;
            h.Codigo = sqlite3_column_int(st, 0);
            for (int i = 0; i < 7; ++i)
                h.Horario[size_t(i)] = compara::Texto(st, 1 + i);
            horarios.push_back(std::move(h));
        } else if (x.sql == sql.percentuais) {
            percentuais.insert(sqlite3_column_int(st, 0), compara::Centesimos(st, 1));
        } else if (x.sql == sql.empresa) {
            empresa = {sqlite3_column_int(st, 0), compara::TextoAparado(st, 1), compara::Texto(st, 2),
                       compara::Texto(st, 3)};
        } else if (x.sql == sql.classificacaoEmpresa) {
            tabelaEmpresa = sqlite3_column_int(st, 0);
            for (int n = 0; n < 6; ++n)
                larguras[size_t(n)] = sqlite3_column_int(st, 1 + n);
        } else if (x.sql == sql.nos) {
            tabelasDosNos.insert(compara::TextoAparado(st, 0), sqlite3_column_int(st, 1));
        } else if (x.sql == sql.classificacao) {
            EmpregadoACJEF& e = empregados[sqlite3_column_int(st, 0)];
            e.propria = sqlite3_column_int(st, 1);
            e.propria1 = sqlite3_column_int(st, 2);
            e.estrutura = compara::Texto(st, 3);
            e.classificado = true;
        } else if (x.sql == sql.empregados) {
            empregados[sqlite3_column_int(st, 0)].fiscal = {compara::Texto(st, 1), sqlite3_column_int(st, 2),
                                                            sqlite3_column_int(st, 3)};
        }
    });
    // The event tables, read by the console's activation and again by the file's split (what
    // they hold the loop takes from the program's activation).
    lido += compara::LeTodas(l, sql.tabelas);
    QString erro;
    const std::optional<legais::InscricaoFiscal> inscricao = legais::InscricaoDaEmpresa(empresa, &erro);
    if (!inscricao)
        throw std::runtime_error(erro.toStdString());
    const TabelasEventos& tabelas = sql.modelo.mRsEventosApontamento;
    const Variante variante = sql.modelo.ambiente.variante;
    const auto tabelaDoNo = [&](const QString& codigo) { return tabelasDosNos.value(codigo, 0); };

    // Each record to the file, under its temporary name, as it is built; its length kept to
    // read the file back by.
    text::ArquivoRegistros arquivo(Arquivo(pastaArquivo));
    bool gravado = arquivo.abre();
    std::vector<int> tamanhos;
    const auto grava = [&](const QByteArray& registro) {
        static const QByteArray fim = QByteArrayLiteral("\r\n");
        gravado = gravado && arquivo.grava(registro, fim);
        tamanhos.push_back(int(registro.size()));
    };
    qint64 sequencia = 1;
    grava(legais::RegistroCabecalho(empresa, *inscricao, kInicio, kInicio.addDays(kDias - 1), Agora()));
    for (const HorarioConsole& h : horarios)
        grava(legais::RegistroHorarioACJEF(++sequencia, h));
    std::vector<int> codigos;
    for (auto it = empregados.cbegin(); it != empregados.cend(); ++it)
        codigos.push_back(it.key());
    std::sort(codigos.begin(), codigos.end());
    sqlite3_stmt* sel = l.prepara(sql.dias.sql);
    compara::Liga(sel, sql.dias.valores.front());
    std::vector<apontamento::Coluna> textos{apontamento::ColDiaSemana, apontamento::ColFolga, apontamento::ColFerias,
                                            apontamento::ColFeriado, apontamento::ColFuncaoRelogio};
    for (int k = 0; k < 24; ++k)
        textos.push_back(apontamento::Coluna(apontamento::ColApont01 + k));
    const diareusado::Leitura leitura(sel, textos);
    diareusado::Fluxo fluxo(sel, leitura);
    diareusado::Buffer buffer;
    faixas::ResultadoFaixas r;
    for (int codigo : codigos) {
        lido += fluxo.empregado(codigo, buffer);
        const std::span<Apontamento> dias = buffer.dias();
        if (dias.empty())
            continue;
        const EmpregadoACJEF& e = empregados[codigo];
        if (e.classificado) {
            // Split as the time card splits it, by the table in force.
            const int tabela = faixas::TabelaEmVigor(e.propria, e.estrutura, larguras, tabelaDoNo, tabelaEmpresa);
            const TabelaEventosApontamento* t = tabelas.tabela(tabela);
            if (!t && !tabelas.tabelas().empty())
                t = &tabelas.tabelas().front();
            const faixas::FlagsFaixas flags = t ? faixas::FlagsDaTabela(*t) : faixas::FlagsFaixas{true, true};
            r.zera();
            faixas::ClassificaEmpregado(dias, tabelas.tabelas(), tabela,
                                        faixas::EmpregadoFaixas::de(QString(), QString(), e.propria, e.propria1),
                                        faixas::OpcoesFaixas::de(QStringLiteral("1"), variante, flags.sabadoComoSemana,
                                                                 flags.folgaComoDomingo),
                                        r);
        }
        for (const Apontamento& d : dias) {
            // The run refuses the file on a day whose overtime the bands leave out, then on a
            // band without its percentage: the same checks, in its order.
            if (const auto fora = legais::HorasForaDasFaixasACJEF(d))
                throw std::runtime_error(fora->toStdString());
            if (const auto semPercentual = legais::FaixaSemPercentualACJEF(d, percentuais))
                throw std::runtime_error(semPercentual->toStdString());
            grava(legais::RegistroDiaACJEF(++sequencia, d, e.fiscal, percentuais));
        }
    }
    grava(legais::RegistroTrailer(++sequencia));
    benchmark::DoNotOptimize(lido);

    // The file in place, read back whole and staged record by record (a record of plain
    // ASCII is its own UTF-8), then the commit.
    if (!gravado || !arquivo.conclui())
        throw std::runtime_error(arquivo.erro().toStdString());
    QFile arquivoLido(Arquivo(pastaArquivo));
    if (!arquivoLido.open(QIODevice::ReadOnly))
        throw std::runtime_error("the ACJEF file cannot be read back");
    const QByteArray bytes = arquivoLido.readAll();
    l.executa("BEGIN");
    sqlite3_stmt* apaga = l.prepara(sql.apaga);
    l.conclui(apaga);
    sqlite3_stmt* insere = l.prepara(sql.insere);
    QString texto;
    QByteArray utf8;
    qsizetype de = 0;
    for (const int n : tamanhos) {
        const QByteArrayView registro(bytes.constData() + de, n);
        de += n + 2;
        if (de > bytes.size())
            throw std::runtime_error("the ACJEF file read back is short");
        mesrelatorios::LigaRegistro(insere, registro, texto, utf8);
        l.conclui(insere);
    }
    l.executa("COMMIT");
    compara::GravaAuditoria(l, sql.auditoria);
    if (traco)
        *traco = l.fecha();
}

const SqlACJEF& Confere() {
    static SqlACJEF sql;
    static bool conferido = false;
    if (conferido)
        return sql;
    mesrelatorios::ConfereArquivoFiscal(
        pasta().path(), "ACJEF", sql,
        [](db::Connection& c, const QString& p, ContextoConsole* modelo) { RodaACJEF(c, p, modelo); }, Arquivo,
        [](const traco::Traco& tp) {
            sql.tabelas = compara::DoPrograma(tp, "Select * from dnvEventosApontamento");
            sql.horarios = tp.primeira("Select Codigo, HorarioSeg", "from dnvHorarios");
            sql.percentuais = tp.primeira("Select Codigo, Formula1Percentual from dnvEventos");
            sql.classificacaoEmpresa = tp.primeira("Select EventoApontamento, EOTam1", "dnvEmpresas");
            sql.nos = tp.primeira("Select CodigoEstrutura, EventoApontamento", "dnvEstruturaOrganizacional");
            sql.classificacao = tp.primeira("Select CodigoEmpregado, EventoApontamento, EventoApontamento1", "dnvEmpregados");
        },
        [](const QString& banco, const QString& p) {
            std::unique_ptr<traco::Traco> tl;
            LacoACJEF(banco, p, sql, &tl);
            return tl;
        });
    conferido = true;
    return sql;
}

// Each benchmark works on a copy of its own, made once: every run replaces the staged records
// of the run before.
void BM_ArquivoACJEFBase(benchmark::State& state) {
    mesrelatorios::MedeArquivoFiscal(state, pasta().path(), QStringLiteral("base"), [] { Confere(); },
                                     [](const QString& banco, const QString& p) { LacoACJEF(banco, p, Confere()); });
    state.counters["registros"] = double(kDias) * mesconsole::kEmpregados;
}

// The run's own reads and writes replayed with no body.
void BM_ArquivoACJEFReproducao(benchmark::State& state) {
    mesrelatorios::ReproducaoFiscal(state, pasta().path(), [](db::Connection& c, const QString& p) { RodaACJEF(c, p); });
}

void BM_ArquivoACJEF(benchmark::State& state) {
    mesrelatorios::MedeArquivoFiscal(state, pasta().path(), QStringLiteral("medida"), [] { Confere(); },
                                     [](const QString& banco, const QString& p) {
                                         db::Connection c;
                                         c.openSqlite(banco);
                                         RodaACJEF(c, p);
                                     });
}

} // namespace

BENCHMARK(BM_ArquivoACJEFBase)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ArquivoACJEF)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ArquivoACJEFReproducao)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
