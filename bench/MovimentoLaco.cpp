/*
 * Computes and writes a month's payroll movement in a bare loop and checks it against the
 * program's own run. Corpo::empregado turns one employee's days into postings, and Conclui stores
 * the gathered postings, puts the payroll file in place and records the audit row. Confere must
 * come before a loop that relies on Sql, because it fills that structure from the program's trace.
 * It then runs the loop on a separate copy and compares the statements, the file and the rows
 * written.
 */
#include "MovimentoLaco.h"
#include "Medicao.h"
#include "MesConsole.h"
#include "reports/ExecucaoConsole.h"
#include "reports/folha/MovimentoMensal.h"
#include <QDir>
#include <QTemporaryDir>
#include "core/Globals.h"
#include "core/Horas.h"
#include "platform/text/GravacaoArquivo.h"
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace movimentolaco {

namespace {

// Calling front() on an empty container is undefined, so an empty set stops the construction of
// Corpo here, in its initialiser list.
const TabelaEventosApontamento& Primeira(const TabelasEventos& t) {
    if (t.tabelas().empty()) throw std::runtime_error("no event table");
    return t.tabelas().front();
}

std::int64_t Hmm(std::int64_t minutos) { return Horas::deMinutos(minutos).centavos(); }

} // namespace

Corpo::Corpo(const TabelasEventos& tabelas, bool dominio)
    : m_tabelas(tabelas), m_tabela(Primeira(tabelas)), m_dominio(dominio),
      m_opcoes(faixas::OpcoesFaixas::de(QStringLiteral("3"), Variante{}, false, false)) {}

// `mes` must hold all of the employee's days, because the totals are posted once per call.
// Postings are appended to `postagens` without clearing it, so one vector can gather every
// employee.
void Corpo::empregado(std::span<Apontamento> mes, const EmpregadoConsole& e,
                      const std::function<void(const Apontamento&)>& altera, std::vector<Postagem>& postagens) {
    const TabelaEventosApontamento& t = m_tabela;
    // The classifier below adds its results to this shared member, so without the reset one
    // employee's overtime would carry over to the next.
    m_r.zera();
    faixas::ClassificacaoHorasExtras c(
        m_tabelas.tabelas(), e.EventoApontamento,
        faixas::EmpregadoFaixas::de(e.DataAdmissao, e.RescisaoDataSaida, e.EventoApontamento, e.EventoApontamento1),
        m_opcoes, m_r);
    // Hours in minutes for the hourly paid; otherwise day counts in hundredths of a day.
    const bool porHora = e.RemuneracaoFormaPagamento == QLatin1String("5");
    std::int64_t adic = 0, faltas = 0, dsr = 0, atrasos = 0;
    for (size_t k = 0; k < mes.size(); ++k) {
        const ResultadosDia& x = mes[k].atual;
        adic += x.AdicNoturno;
        faltas += porHora ? x.FaltasEmHoras : x.Faltas;
        dsr += porHora ? x.DSREmHoras : x.DSR;
        atrasos += x.Atrasos;
        // Takes the whole month and an index, not just the day, which is why the loop counts
        // positions.
        if (x.HorasExtras > 0) c.DistribuiHorasExtrasDia(mes, k);
    }
    // A separate pass, so `altera` sees a day only after the whole month has been distributed.
    for (const Apontamento& a : mes)
        if (a.atual.HorasExtras > 0) altera(a);
    // Minutes become h.mm, while day counts are already in hundredths: two days stay 200. With
    // m_dominio the reference is zero, but the posting is still made, because the conditions below
    // test the sum itself.
    const auto dias = [&](std::int64_t n) { return m_dominio ? 0 : porHora ? Hmm(n) : n; };
    m_postagens.clear();
    if (adic > 0) m_postagens.push_back({t.evAdicionalNoturno, Hmm(adic)});
    if (faltas > 0) m_postagens.push_back({porHora ? t.evFaltasHorasDesc : t.evFaltasDiasDesc, dias(faltas)});
    if (dsr > 0) m_postagens.push_back({porHora ? t.evDSRHorasDesc : t.evDSRDiasDesc, dias(dsr)});
    if (atrasos > 0) m_postagens.push_back({t.evAtrasosDesc, Hmm(atrasos)});
    for (const faixas::EventoHE& h : m_r.eventosHE) m_postagens.push_back({h.evento, Hmm(h.minutos)});
    // The fixed kinds and the overtime events are collected separately; sorting puts them in one
    // order before they leave.
    std::sort(m_postagens.begin(), m_postagens.end());
    for (const auto& [evento, ref] : m_postagens) postagens.push_back({e.CodigoEmpregado, evento, ref});
}

// Sets the globals before the run starts. `ajusta` is called after the layout and folder are set,
// so it can replace them, and the event tables are taken last. Both `ajusta` and `tabelas` may be
// left empty.
bool Roda(db::Connection& c, const QString& layout, const QString& pasta,
          const std::function<void(ContextoConsole&)>& ajusta, TabelasEventos* tabelas) {
    gEmpresa = 1;
    gTipoHora = QStringLiteral("HM");
    return mesconsole::RodaConsole(c, QLatin1Char('3'), [&](ContextoConsole& ctx) {
        ctx.opcoes.lstLayOutFolha = layout;
        ctx.ambiente.pastaTrabalho = pasta;
        if (ajusta) ajusta(ctx);
        if (tabelas) *tabelas = ctx.mRsEventosApontamento;
    });
}

// Deletes the previous movement before inserting, so repeated runs do not pile up rows. It opens
// and commits no transaction itself; Conclui issues the COMMIT afterwards.
void GravaSqlite(compara::Laco& l, const compara::Instrucao& apaga, const std::string& insere,
                 const std::vector<Postagem>& postagens) {
    compara::Repetida a(l, apaga);
    l.conclui(a.proxima());
    sqlite3_stmt* ins = l.prepara(insere);
    for (const Postagem& p : postagens) {
        sqlite3_bind_int64(ins, 1, 1);
        sqlite3_bind_int64(ins, 2, p.empregado);
        sqlite3_bind_int64(ins, 3, p.evento);
        // Postings carry hundredths, so 850 is stored as 8.5.
        sqlite3_bind_double(ins, 4, double(p.referencia) / 100.0);
        sqlite3_bind_double(ins, 5, 0.0);
        sqlite3_bind_text(ins, 6, "N", 1, SQLITE_STATIC);
        l.conclui(ins);
        // Needed before the next posting can be bound to the same statement.
        sqlite3_reset(ins);
    }
}

// The explicit order makes the two databases comparable row by row, whatever order the rows were
// written in.
const char* const kFaixasGravadas = "Select CodigoEmpregado, DataApontamento, HorasExtrasQtd1, HorasExtrasQtd2, "
                                    "HorasExtrasQtd3, HorasExtrasQtd4, HorasExtrasEve1, HorasExtrasEve2, HorasExtrasEve3, "
                                    "HorasExtrasEve4 from dnvApontamentos Order by CodigoEmpregado, DataApontamento";
const char* const kMovimentoGravado = "Select CodigoEmpresa, CodigoEmpregado, CodigoEvento, Referencia, Valor, Alterado "
                                      "from dnvMovimentoMensal Order by CodigoEmpresa, CodigoEmpregado, CodigoEvento";

std::vector<std::string> Sql::proprias() const {
    std::vector<std::string> p{dias.sql, atualiza, apaga.sql, insere, auditoria.sql};
    // Only some movements have this statement; an empty text is left out so that it is not counted
    // as one of the loop's own.
    if (!codigos.sql.empty()) p.push_back(codigos.sql);
    return p;
}

// `codigos` may be null when the movement has no such statement, and `gravados` adds further
// queries to the two compared here.
void Confere(const QString& origem, Sql& sql, const RodaPrograma& roda, const RodaLaco& laco, const char* codigos,
             std::vector<const char*> gravados, const char* oque) {
    QTemporaryDir pasta;
    const QString p = pasta.filePath(QStringLiteral("p.db")), l = pasta.filePath(QStringLiteral("l.db"));
    // Both runs write a file of the same name, so the program's goes into a subfolder and the
    // loop's into the folder above.
    QDir(pasta.path()).mkdir(QStringLiteral("p"));
    folha::InstalaMovimentoMensal();
    const std::unique_ptr<traco::Traco> tp = compara::RodaPrograma(origem, p, [&](db::Connection& c) {
        if (!roda(c, pasta.filePath(QStringLiteral("p")), &sql.tabelas))
            throw std::runtime_error("the movement's run did not end");
    });
    LimpaCorposConsole();
    sql.dias = compara::DoPrograma(*tp, "SELECT CodigoEmpresa, CodigoEmpregado, DataApontamento", "FROM dnvApontamentos");
    sql.atualiza = tp->primeira("UPDATE dnvApontamentos");
    sql.apaga = compara::DoPrograma(*tp, "Delete from dnvMovimentoMensal");
    sql.insere = tp->primeira("Insert into dnvMovimentoMensal");
    if (codigos) sql.codigos = compara::DoPrograma(*tp, codigos);
    sql.empregados = tp->primeira("Select CodigoEmpregado, NumeroRegistro", "From dnvEmpregados");
    sql.auditoria = compara::Auditoria(*tp);
    // Comes last among the assignments because proprias() reads the ones before it.
    sql.avulsas = traco::LeiturasAvulsas(*tp, sql.proprias());
    medicao::Copia(origem, l);
    const QString arquivo = pasta.filePath(QStringLiteral("ArqFolha01.txt"));
    const std::unique_ptr<traco::Traco> tl = laco(l, arquivo);
    compara::Confere(*tp, *tl, sql.proprias(), {{pasta.filePath(QStringLiteral("p/ArqFolha01.txt")), arquivo, oque}});
    gravados.insert(gravados.begin(), {kFaixasGravadas, kMovimentoGravado});
    compara::ConfereGravados(p, l, gravados, "the movement's writes and the loop's");
}

// Writes the full content under a neighbouring name, so the final name is not touched until
// Coloca; a failure becomes an exception with the reason reported.
QString GravaProvisorio(const QString& arquivo, const QByteArray& bytes) {
    const QString provisorio = arquivo + QStringLiteral(".novo");
    QString motivo;
    if (!text::GravaArquivoInteiro(provisorio, bytes, &motivo)) throw std::runtime_error(motivo.toStdString());
    return provisorio;
}

void Coloca(const QString& provisorio, const QString& arquivo) {
    QString motivo;
    if (!text::ColocaNoLugar(provisorio, arquivo, &motivo)) throw std::runtime_error(motivo.toStdString());
}

// The order matters. A failed file write throws before the COMMIT, leaving the database changes
// uncommitted, and the file takes its final name only after the COMMIT. The caller must have a
// transaction open on `l`.
std::unique_ptr<traco::Traco> Conclui(compara::Laco& l, const Sql& sql, const std::vector<Postagem>& postagens,
                                      const QString& arquivo, const QByteArray& bytes) {
    GravaSqlite(l, sql.apaga, sql.insere, postagens);
    const QString provisorio = GravaProvisorio(arquivo, bytes);
    l.executa("COMMIT");
    Coloca(provisorio, arquivo);
    compara::GravaAuditoria(l, sql.auditoria);
    return l.fecha();
}

QByteArray RegistrosSoftBras(const std::vector<Postagem>& postagens) {
    QByteArray bytes;
    // The record takes 2 + 4 + 3 + 5 digits and the line end, 16 bytes, plus the terminator that
    // is not appended. Employee 12, event 101 and reference 850 give 01001210100850. Values must
    // fit their widths, up to 9999, 999 and 99999, because a longer one would push the line end
    // out of the 16 bytes.
    char registro[17];
    for (const Postagem& p : postagens) {
        std::snprintf(registro, sizeof registro, "%02d%04d%03d%05lld\r\n", 1, p.empregado, p.evento,
                      static_cast<long long>(p.referencia));
        bytes.append(registro, 16);
    }
    return bytes;
}

// Splits the hundredths with integers, so no rounding enters: 805 gives 8.05, the zero kept by the
// two-digit width. The reference must not be negative, or the sign would appear in both parts.
void LinhaMovimento(std::string& linhas, const Postagem& p) {
    char l[96];
    const int n = std::snprintf(l, sizeof l, "1\t%d\t%d\t%lld.%02lld\t0.00\tN\n", p.empregado, p.evento,
                                static_cast<long long>(p.referencia / 100), static_cast<long long>(p.referencia % 100));
    linhas.append(l, size_t(n));
}

} // namespace movimentolaco
