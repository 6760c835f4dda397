/*
 * Builds the databases the console benchmarks run on, in SQLite or PostgreSQL, and makes one run
 * of the console over them. GeraBanco and EsquemaPostgres hand an open connection to the caller's
 * `gera`, which has to create and fill the tables, and then apply InsereAbonos, which works from
 * the day rows it finds. CopiaAnosAnteriores also starts from the stored month, so it has to
 * follow the month's rows. The figures made here are arithmetic on employee, event and month, so a
 * repeated run gets the same data. RodaConsole goes through process-wide state (gRsLog, gRotina,
 * gOpcao), which stays set after it returns.
 */
#include "MesConsole.h"
#include "ServidorPostgres.h"
#include "ViagensPostgres.h"
#include "core/EventosApontamento.h"
#include "core/Globals.h"
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "platform/db/Dialect.h"
#include "reports/ExecucaoConsole.h"
#include "reports/SaidaRelatorio.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace mesconsole {

// Qt numbers Monday 1 to Sunday 7, so the remainder by 7 puts Sunday at index 0. 1 March 2024, a
// Friday, gives 5 and "Sex". An invalid date has day 0 and would read as "Dom".
QString DiaSemana(const QDate& d) {
    static const char* const semana[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};
    return QString::fromLatin1(semana[d.dayOfWeek() % 7]);
}

void CriaBanco(db::Connection& c) {
    CriaBancoNovo(c);
    VerificaEstruturaBD(c);
    modelo::registraChaves();
}

// `colunas` and `valores` are paired by position, so the two must have the same length and every
// addition here goes to both.
void InsereEventos(db::Connection& c, QStringList colunas, QVariantList valores) {
    // Prepending reverses the order: the lists end up starting Codigo, Descricao, CriterioHE and
    // 1, "DIARIA", "D". The two groups of three must stay in step.
    colunas.prepend(QStringLiteral("CriterioHE"));
    colunas.prepend(QStringLiteral("Descricao"));
    colunas.prepend(QStringLiteral("Codigo"));
    valores.prepend(QStringLiteral("D"));
    valores.prepend(QStringLiteral("DIARIA"));
    valores.prepend(1);
    // Band limits in hundredths of an hour, divided by 100 when bound: 200 is stored as 2.0.
    static const int limites[] = {200, 200, 400, 0, 0, 1000};
    for (int d = 0; d < 5; ++d)
        for (int n = 0; n < 6; ++n) {
            // Each kind of day gives six pairs of limit and event columns. The event code is the
            // day kind in hundreds plus the band: d = 0, n = 0 gives 101 and d = 4, n = 5 gives
            // 506.
            const QString s = QLatin1String(kSufixosFaixas[size_t(d)]) + QString::number(n + 1);
            colunas << QStringLiteral("HE") + QLatin1String(kSufixosFaixas[size_t(d)]) + QStringLiteral("Lim") +
                           QString::number(n + 1)
                    << QStringLiteral("EvHE") + s;
            valores << double(limites[n]) / 100.0 << 100 * (d + 1) + n + 1;
        }
    // One placeholder per column, counted after the loop so that the caller's extra columns are
    // included.
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    c.exec(QStringLiteral("Insert into dnvEventosApontamento (") + colunas.join(',') + QStringLiteral(") values (") +
               marcas.join(',') + ')',
           valores);
}

MovimentoAnterior::MovimentoAnterior(db::Connection& c)
    : m_st(c, "Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, Valor, "
              "Alterado) values (1, ?, ?, ?, 0, 'N')") {}

// The reference is bound in hundredths and stays between 1.00 and 7.99. Employee 7 with event 101
// gives 707 % 700 = 7, so 107, or 1.07.
void MovimentoAnterior::insere(int empregado, std::initializer_list<int> eventos) {
    for (int evento : eventos) {
        m_st.bindInt(0, empregado);
        m_st.bindInt(1, evento);
        m_st.bindCents(2, 100 + (empregado * evento) % 700);
        m_st.run();
    }
}

// The period is written as literal dates and has to agree with kInicio and kDias if the month is
// ever changed.
void InsereEmpresa(db::Connection& c, const QStringList& colunas, const QVariantList& valores) {
    c.exec("Insert into dnvEmpresas (Codigo, RazaoSocial, EOTam1, EODescricao1, ApontamentoInicio, "
           "ApontamentoFim, EventoApontamento) values (1, 'EMPRESA', 2, 'SETOR', '20240301', '20240331', 1)");
    c.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) values (1, '01', 'A')");
    InsereEventos(c, colunas, valores);
}

// When the variable is empty the constructor leaves before opening anything, and m_pronto stays
// false, which also turns fecha() into a no-op.
EsquemaPostgres::EsquemaPostgres(const QString& prefixo, const std::function<void(db::Connection&)>& gera) {
    const QString conninfo = QString::fromLocal8Bit(qgetenv("TAVRINO_BENCH_PG"));
    if (conninfo.isEmpty()) return;
    m_c.openConnectionString(conninfo);
    m_esquema = QStringLiteral("%1_%2").arg(prefixo).arg(QCoreApplication::applicationPid());
    // Process ids are reused, so a schema of the same name may remain from an earlier process; it
    // is dropped for CREATE SCHEMA not to fail.
    m_c.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_esquema));
    m_c.exec(QStringLiteral("CREATE SCHEMA %1").arg(m_esquema));
    // Set before `gera` runs, because the statements name their tables without a schema and would
    // otherwise not land in the new one.
    m_c.setSearchPath(m_esquema);
    gera(m_c);
    InsereAbonos(m_c);
    medicao::Assenta(m_c);
    AbreAuditoria(m_c);
    m_pronto = true;
}

void EsquemaPostgres::fecha() {
    if (!m_pronto) return;
    // Cleared before the drop, so that the destructor does nothing after an explicit call.
    m_pronto = false;
    m_c.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_esquema));
    m_c.close();
}

// Columns of the table not in `colunas` go to the writer as the ones to leave empty, so a column
// added to the table later is covered without a change here.
InsereDias::InsereDias(db::Connection& c, std::vector<apontamento::Coluna> colunas) {
    std::vector<apontamento::Coluna> vazias;
    for (apontamento::Coluna col : apontamento::ColunasTabela())
        if (std::find(colunas.begin(), colunas.end(), col) == colunas.end()) vazias.push_back(col);
    m_st = std::make_unique<db::BulkStatement>(
        c, apontamento::Gravador::Sql(colunas, apontamento::Gravador::Modo::Insere, vazias));
}

// Places 0 to 2 are the key. The caller binds its own columns through st(), from place 3, before
// calling this, since the row is written here.
void InsereDias::run(int empregado, const QDate& data) {
    m_st->bindInt(0, 1);
    m_st->bindInt(1, empregado);
    m_st->bindText(2, data.toString(QStringLiteral("yyyyMMdd")));
    m_st->run();
}

void CopiaAnosAnteriores(db::Connection& c, int anos) {
    // Each earlier day takes the month's day at the same distance from the month's start,
    // modulo the month's length: the rows are the month's rows again, with other dates.
    const QDate fim = kInicio.addDays(-1), inicio = kInicio.addYears(-anos);
    // The source dates all lie in the month and the new dates all before it, so copied rows are
    // never themselves copied, whichever branch runs.
    db::Transaction tx(c);
    QStringList nomes;
    for (apontamento::Coluna col : apontamento::ColunasTabela()) nomes << apontamento::NomeColuna(col);
    const QString colunas = nomes.join(QStringLiteral(", "));
    // On the server one statement makes every day: a selection of one day there reads the
    // company's whole key, so a day at a time would read the growing table once a day.
    const bool servidor = c.engine() == db::Engine::PostgreSQL;
    QStringList pares;
    std::unique_ptr<db::BulkStatement> copia;
    if (!servidor)
        copia = std::make_unique<db::BulkStatement>(
            c, QStringLiteral("Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, %1) "
                              "Select CodigoEmpresa, CodigoEmpregado, ?, %1 from dnvApontamentos Where "
                              "CodigoEmpresa = 1 And DataApontamento = ?")
                   .arg(colunas));
    for (QDate d = inicio; d <= fim; d = d.addDays(1)) {
        // The distance is counted from `inicio`. With two years that is 1 March 2022, so 1 April
        // 2022, 31 days on, gives k = 0 and takes 1 March 2024 again. The last day made is 29
        // February 2024, 731 days in all.
        const int k = int(((inicio.daysTo(d) % kDias) + kDias) % kDias);
        const QString dia = d.toString(QStringLiteral("yyyyMMdd"));
        const QString origem = kInicio.addDays(k).toString(QStringLiteral("yyyyMMdd"));
        if (servidor) {
            // Only collects the pair of new date and source date; the rows are written by the
            // single statement after the loop.
            pares << QStringLiteral("('%1', '%2')").arg(dia, origem);
            continue;
        }
        copia->bindText(0, dia);
        copia->bindText(1, origem);
        copia->run();
    }
    // The pairs become a VALUES list joined to the month's rows, so each pair yields one row per
    // employee with that source day. `anos` must be at least 1 here, as an empty VALUES list is
    // not valid SQL. The columns are prefixed with "a." to read them from the day table.
    if (servidor)
        c.exec(QStringLiteral("With dias (Dia, Origem) As (Values %2) Insert into dnvApontamentos (CodigoEmpresa, "
                              "CodigoEmpregado, DataApontamento, %1) Select a.CodigoEmpresa, a.CodigoEmpregado, "
                              "dias.Dia, %3 from dias Join dnvApontamentos a On a.CodigoEmpresa = 1 And "
                              "a.DataApontamento = dias.Origem")
                   .arg(colunas, pares.join(QStringLiteral(", ")), QStringLiteral("a.") + nomes.join(QStringLiteral(", a."))));
    tx.commit();
}

// Needs the month's day rows in place: the absence entries are selected from them and the updates
// only touch existing rows.
void InsereAbonos(db::Connection& c) {
    db::Transaction tx(c);
    for (const auto& [codigo, descricao] : {std::pair{1, "ATESTADO MEDICO"}, std::pair{2, "ABONO COLETIVO"},
                                            std::pair{3, "CURSO EXTERNO"}})
        c.exec(QStringLiteral("Insert into dnvJustificativas (CodigoJustificativa, Descricao, FuncaoRelogio) "
                              "values (?, ?, '')"),
               {codigo, QString::fromLatin1(descricao)});
    const QString inicio = kInicio.toString(QStringLiteral("yyyyMMdd"));
    const QString fim = kInicio.addDays(kDias - 1).toString(QStringLiteral("yyyyMMdd"));
    const QString coletivo = kInicio.addDays(14).toString(QStringLiteral("yyyyMMdd"));
    const QString colunas = QStringLiteral(
        "Insert into dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, DataApontamento, DataFinal, "
        "Ocorrencia, Tipo, HorasAbonadas, Obs, CodigoJustificativa, Estado, EstruturaOrganizacional, EntradaInicio, "
        "EntradaFim, Destino) ");
    // Shared by the insert and the update below so that both pick the same days: those with an
    // absence, for employees 3, 6, 9 and so on. Dates written yyyyMMdd sort as text in date order,
    // which lets Between work.
    const QString ausencias = QStringLiteral("Where CodigoEmpresa = 1 And DataApontamento Between ? And ? And "
                                             "Faltas > 0 And CodigoEmpregado % 3 = 0");
    // Has to come before the update, which sets Faltas to 0 and so empties this selection.
    c.exec(colunas + QStringLiteral("Select CodigoEmpresa, CodigoEmpregado, DataApontamento, DataApontamento, 'FADS', "
                                    "'I', 0, 'ATESTADO MEDICO', 1, '', '', '00:00', '23:59', 'A' from "
                                    "dnvApontamentos ") + ausencias,
           {inicio, fim});
    // The right-hand sides of an SQL update read the row as it was before, so each figure reaches
    // its excused column although the same statement zeroes it.
    c.exec(QStringLiteral("Update dnvApontamentos Set Justificativa = 1, Observacoes = 'ATESTADO MEDICO', "
                          "FaltasAbonadas = Faltas, Faltas = 0, FaltasEmHorasAbonadas = FaltasEmHoras, "
                          "FaltasEmHoras = 0, DSRAbonado = DSR, DSR = 0, DSREmHorasAbonado = DSREmHoras, "
                          "DSREmHoras = 0 ") + ausencias,
           {inicio, fim});
    // A single entry with employee 0 stands for the whole company, while the day rows are updated
    // one per employee.
    c.exec(colunas + QStringLiteral("values (1, 0, ?, ?, 'AT', 'I', 0, 'ABONO COLETIVO', 2, '', 'T', '00:00', "
                                    "'23:59', 'A')"),
           {coletivo, coletivo});
    // Runs after the absences, so an absence already excused on the 15th ends with code 2 and the
    // collective text, but keeps its figures in the excused columns.
    c.exec(QStringLiteral("Update dnvApontamentos Set Justificativa = 2, Observacoes = 'ABONO COLETIVO', "
                          "AtrasosAbonados = Atrasos, Atrasos = 0 Where CodigoEmpresa = 1 And "
                          "DataApontamento = ?"),
           {coletivo});
    tx.commit();
}

// Writes 120 rows per employee, so 5,000 employees make 600,000. The two branches must produce the
// same columns in the order of `colunas`.
void InsereHistoricoBanco(db::Connection& c, int empregados) {
    db::Transaction tx(c);
    // On the server by one COPY: a statement a movement would cost a round trip each.
    const bool servidor = c.engine() == db::Engine::PostgreSQL;
    const QString colunas = QStringLiteral("CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, HorasDebito, "
                                           "HorasCredito, Tipo");
    std::unique_ptr<db::BulkStatement> b;
    if (!servidor)
        b = std::make_unique<db::BulkStatement>(
            c, QStringLiteral("Insert into dnvBancoHoras (%1) values (1, ?, ?, ?, ?, ?, ?, 'A')").arg(colunas));
    std::string linhas;
    for (int e = 1; e <= empregados; ++e)
        for (int m = 60; m >= 1; --m) {
            // Goes from March 2019 (m = 60) to February 2024 (m = 1). The credit falls on the 10th
            // and the debit on the 20th.
            const QDate d = kInicio.addMonths(-m);
            for (int k = 0; k < 2; ++k) {
                const QString data = d.addDays(9 + 10 * k).toString(QStringLiteral("yyyyMMdd"));
                const QString sequencia = QStringLiteral("00000%1").arg(k + 1);
                const char* historico = k ? "ATRASOS" : "HORAS EXTRAS";
                // Hundredths of an hour: credits run from 1.00 to 1.58 and debits from 0.00 to
                // 0.49. Employee 7 at m = 60 gets a credit of 100 + 420 % 59 = 107, or 1.07, and a
                // debit of 67 % 50 = 17, or 0.17.
                const int debito = k ? (e + m) % 50 : 0, credito = k ? 0 : 100 + (e * m) % 59;
                if (servidor) {
                    char linha[96];
                    // `n` is the length snprintf wanted, used as the length to append, so the line
                    // must fit the buffer. The longest possible here is 54 characters; recheck
                    // this if a field is added.
                    const int n = std::snprintf(linha, sizeof linha, "1\t%d\t%s\t%s\t%s\t%d.%02d\t%d.%02d\tA\n", e,
                                                qPrintable(data), qPrintable(sequencia), historico, debito / 100,
                                                debito % 100, credito / 100, credito % 100);
                    linhas.append(linha, size_t(n));
                    continue;
                }
                b->bindInt(0, e);
                b->bindText(1, data);
                b->bindText(2, sequencia);
                b->bindText(3, QString::fromLatin1(historico));
                b->bindCents(4, debito);
                b->bindCents(5, credito);
                b->run();
            }
        }
    if (servidor)
        libpq::Copia(libpq::Sessao(c), QStringLiteral("COPY dnvBancoHoras (%1) FROM STDIN").arg(colunas).toStdString(),
                     linhas);
    tx.commit();
}

QString GeraBanco(const QString& caminho, const std::function<void(db::Connection&)>& gera) {
    // With TAVRINO_BENCH_PASTA (scripts/bench: a folder kept for the whole run) the file is
    // made once there, under its name, and the next processes take it as it is.
    const QString mantidos = QString::fromLocal8Bit(qgetenv("TAVRINO_BENCH_PASTA"));
    // Only the file name of `caminho` counts in the kept folder, so benchmarks with different data
    // need different names, or the second would get the first one's file and its `gera` would not
    // be called.
    const QString destino = mantidos.isEmpty() ? caminho : QDir(mantidos).filePath(QFileInfo(caminho).fileName());
    if (!mantidos.isEmpty() && QFileInfo::exists(destino)) return destino;
    // Built under a name ending in the process id, in the same folder, so that no other process
    // finds a half-filled file under the final name.
    const QString feito = mantidos.isEmpty() ? caminho : destino + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    {
        // The connection lives only in this block, so it is gone before the file is renamed.
        db::Connection c;
        c.openSqlite(feito);
        gera(c);
        InsereAbonos(c);
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    if (feito != destino) {
        for (const char* s : {"-wal", "-shm"}) QFile::remove(feito + QLatin1String(s));
        // QFile::rename does not replace an existing file. If another process finished first, the
        // rename fails, its file is used and this process's own is removed below; failure with no
        // file there is a real error.
        if (!QFile::rename(feito, destino) && !QFileInfo::exists(destino))
            throw std::runtime_error("could not keep " + destino.toStdString());
        QFile::remove(feito);
    }
    return destino;
}

void AbreAuditoria(db::Connection& c) {
    // The connection's name changes with each opening: a handle opened again, or a new one in
    // the same place, is opened on again.
    static QString aberta;
    if (gRsLog.isOpen() && gRsLog.connection() == &c && aberta == c.connectionName()) return;
    gRsLog.open(c, QStringLiteral("Select * from dnvLOG where Usuario = ?"), {QStringLiteral("-1")});
    // Noted only after the open succeeds, so if it throws, the next call tries again.
    aberta = c.connectionName();
}

// `modo` has to be a code that porCodigo resolves, since the audit option is read through the
// result. The context is new for each run, so no options carry over from the one before.
bool RodaConsole(db::Connection& c, QChar modo, const std::function<void(ContextoConsole&)>& ajusta) {
    AbreAuditoria(c);
    const db::DialectWords w = db::dialectWords(c.engine(), QString());
    console::ParametrosConsole p;
    p.empresa = 1;
    p.sqlSubstring = w.substring;
    p.sqlSemRescisao = w.semRescisao;
    p.ordemEmpregados = QStringLiteral("C");
    ContextoConsole ctx;
    ctx.modo = console::ModoConsole::porCodigo(modo);
    // The audit codes the console's window sets when its mode opens.
    gRotina = QString::fromLatin1(console::kRotinaAuditoria);
    gOpcao = QString::fromLatin1(ctx.modo->opcaoAuditoria);
    console::AtivacaoConsole(c, ctx, p);
    // The options are set after AtivacaoConsole so that these values are the ones that stand, and
    // `ajusta` comes last so that a mode can override them. The final date is inclusive, hence
    // kDias - 1: 31 March.
    ctx.opcoes.dtpDataInicial = kInicio;
    ctx.opcoes.dtpDataFinal = kInicio.addDays(kDias - 1);
    ctx.opcoes.lstCodigoInicial = QString::fromUtf8(console::kPrimeiroEmpregado);
    ctx.opcoes.lstCodigoFinal = QString::fromUtf8(console::kUltimoEmpregado);
    ctx.opcoes.lstEstruturaOrganizacional = QString::fromUtf8(console::kTodasEstruturas);
    ajusta(ctx);
    return console::ExecutaConsole(c, ctx, p) == console::ResultadoConsole::Concluida;
}

// Returns the argument itself, so the reference is good only as long as the caller's string. An
// existing file is left alone, because opening it for writing would truncate it.
const QString& AlvoExiste(const QString& saida) {
    if (!QFile::exists(saida)) {
        QFile f(saida);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("create " + saida.toStdString());
    }
    return saida;
}

void MatricialEmArquivo(ContextoConsole& ctx, const QString& saida) {
    ctx.opcoes.chkMatricial = true;
    ctx.opcoes.chkVisualisaAntes = false;
    // `saida` is captured by value because the function is called later, when the run opens its
    // output, and the caller's string may be gone by then. A target that does not open gives null
    // with the reason in `erro`; one that cannot be created throws from AlvoExiste.
    ctx.abreAlvoRapido = [saida](QString* erro) -> std::unique_ptr<relatorios::DestinoBytes> {
        auto d = std::make_unique<relatorios::DestinoArquivo>(AlvoExiste(saida));
        if (!d->abre()) {
            *erro = d->erro();
            return nullptr;
        }
        return d;
    };
}

} // namespace mesconsole
