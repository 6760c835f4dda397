/*
 * Stores a run's results: monthly movement rows, label rows for printing, and the payroll export
 * file. A substitution set is worked out first from the selected employees; the movement write
 * uses it to choose what to delete and reinsert, and the file step uses the same set to choose
 * which rows to export, so both must receive the same one. The functions take the caller's
 * connection and neither commit nor roll back here, so their writes stand or fall with the
 * caller's transaction. The export goes to a provisional path, whose handle stays with the caller
 * on success.
 */
#include "GravacoesExecucao.h"
#include "ArquivoDominio.h"
#include "ExecucaoInterna.h"
#include "OpcoesConsole.h"
#include "platform/text/Text.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/CopiaPostgres.h"
#include "platform/db/DbError.h"
#include "reports/folha/MovimentoMensal.h"
#include <QHash>
#include <QStringList>
#include <algorithm>

namespace console {

// Matches the full text of the option, spaces and punctuation included; a model whose wording
// differs in one character counts as single column.
bool ModeloDuasColunas(const QString& modelo) {
    static const QStringList modelos = {L("0) 8099F (46,56 X 77,79)"), L("1) LASER (A4)"),
                                        L("2) 6083 (50,8 X 101,6)"), L("8) FANTREL")};
    return modelos.contains(modelo);
}

// Two shapes come out of this. A payroll run keys employees by the layout's own key and leaves
// evento unset, so all events of a key are replaced; any other run keys them by CodigoEmpregado
// and limits the replacement to the attendance event.
SubstituicaoMovimento SubstituicaoDaExecucao(const ContextoConsole& ctx, bool restrita) {
    SubstituicaoMovimento s;
    const bool mensal = ctx.modo->execucao.arquivoFolha;
    const relatorios::LayoutFolha layout = relatorios::LayoutDoTexto(ctx.opcoes.lstLayOutFolha);
    for (const EmpregadoConsole& e : ctx.mRsEmpregados)
        s.chaves.insert(mensal ? folha::ChaveEmpregadoFolha(layout, e.CodigoEmpregado, e.NumeroRegistro)
                               : e.CodigoEmpregado);
    // Zero is not accepted as an employee key, so the deletion by employee never runs for code 0.
    s.chaves.remove(0);
    // An unrestricted payroll run replaces the movement of the whole company, including rows of
    // employees outside the selection.
    s.empresaToda = mensal && !restrita;
    if (!mensal) {
        // GravaMovimento reads evento 0 as "no event filter". If the keys were kept without an
        // event, its delete would take all the movement of those employees; with the keys emptied,
        // its loop has nothing to run.
        s.evento = EventoPresenca(ctx.opcoes.lstEventoPresenca);
        if (s.evento <= 0)
            s.chaves.clear();  // no event posts nothing, and replaces nothing either
    }
    return s;
}

QString AvisoSubstituicao(const ContextoConsole& ctx, bool restrita) {
    if (!restrita)
        return {};
    // Counts the selected employees, not the keys in the substitution, so two employees sharing a
    // key count as 2 here.
    const qsizetype n = qsizetype(ctx.mRsEmpregados.size());
    return n == 1 ? QStringLiteral(" (movimento substituído para 1 empregado)")
                  : QStringLiteral(" (movimento substituído para %1 empregados)").arg(n);
}

// Returns an empty text at once for layouts other than the two Contimatic ones. For those, the
// run's employees are compared with the whole company, since a key may collide with that of
// someone left out of the selection.
QString ConflitosDeChave(db::Connection& c, const ContextoConsole& ctx, const ParametrosConsole& p) {
    const relatorios::LayoutFolha layout = relatorios::LayoutDoTexto(ctx.opcoes.lstLayOutFolha);
    if (layout != relatorios::LayoutFolha::Contimatic && layout != relatorios::LayoutFolha::Contimatic2)
        return {};
    std::vector<folha::EmpregadoChave> daExecucao, daEmpresa;
    for (const EmpregadoConsole& e : ctx.mRsEmpregados)
        daExecucao.push_back({e.CodigoEmpregado, e.NumeroRegistro});
    db::BulkStatement st(c, QStringLiteral("Select CodigoEmpregado, NumeroRegistro from dnvEmpregados "
                                           "Where CodigoEmpresa = ?"));
    st.bindInt(0, p.empresa);
    while (st.next())
        daEmpresa.push_back({int(st.integer(0)), text::trimRight(st.text(1))});
    return folha::ConfereChavesDaEmpresa(layout, daExecucao, daEmpresa);
}

// The deletes must come first: the rows covered by the substitution are then inserted again from
// memory, and would otherwise meet their stored copies.
void GravaMovimento(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p,
                    const SubstituicaoMovimento& s) {
    if (s.empresaToda) {
        c.exec(QStringLiteral("Delete from dnvMovimentoMensal Where CodigoEmpresa = ?"), {p.empresa});
    } else {
        // The third placeholder exists only when there is an event, so the bind of index 2 below
        // depends on the same test.
        db::BulkStatement apaga(c, QStringLiteral("Delete from dnvMovimentoMensal Where CodigoEmpresa = ? "
                                                  "And CodigoEmpregado = ?") +
                                       (s.evento ? QStringLiteral(" And CodigoEvento = ?") : QString()));
        for (int e : std::as_const(s.chaves)) {
            apaga.bindInt(0, p.empresa);
            apaga.bindInt(1, e);
            if (s.evento)
                apaga.bindInt(2, s.evento);
            apaga.run();
        }
    }
    const auto removida = [](int empregado, int evento) {
        return db::ConcurrencyError(QStringLiteral("O movimento mensal do empregado %1, evento %2, foi removido por "
                                                   "outra estação.")
                                        .arg(empregado)
                                        .arg(evento));
    };
    // PostgreSQL: the new rows by COPY, the changed ones by one UPDATE ... FROM, as the other
    // runs write theirs: a statement a row would cost a round trip each.
    if (db::CopiaDisponivel(c)) {
        db::LinhasCopia novas, alteradas;
        for (const MovimentoMensalConsole& mv : ctx.mRsMovimentoMensal) {
            // A row in the substitution is inserted even when it is not new, because its stored
            // copy was deleted above. For example, novo false and alterado false inside the set
            // gives an insert; novo false and alterado true outside it gives an update; both false
            // outside it is skipped.
            const bool insereLinha = mv.novo || s.contem(mv);
            if (!insereLinha && !mv.alterado)
                continue;
            db::LinhasCopia& l = insereLinha ? novas : alteradas;
            // The fields follow the column order of chave + valores below; changing one side means
            // changing the other.
            l.inteiro(p.empresa);
            l.inteiro(mv.CodigoEmpregado);
            l.inteiro(mv.CodigoEvento);
            l.centesimos(mv.Referencia);
            l.centesimos(mv.Valor);
            l.texto(mv.Alterado);
            l.fimLinha();
        }
        const QString tabela = QStringLiteral("dnvMovimentoMensal");
        const QStringList chave{QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpregado"),
                                QStringLiteral("CodigoEvento")};
        const QStringList valores{QStringLiteral("Referencia"), QStringLiteral("Valor"), QStringLiteral("Alterado")};
        db::Copia(c, tabela, chave + valores, novas);
        QStringList semLinha;
        // Fewer rows updated than sent means a row vanished meanwhile. semLinha carries the key of
        // a missing one in the order of chave: index 1 is the employee, index 2 the event.
        if (db::AtualizaPorCopia(c, tabela, chave, valores, alteradas, &semLinha) < alteradas.quantidade())
            throw removida(semLinha.value(1).toInt(), semLinha.value(2).toInt());
        return;
    }
    db::BulkStatement insere(c, QStringLiteral("Insert into dnvMovimentoMensal (CodigoEmpresa, CodigoEmpregado, "
                                               "CodigoEvento, Referencia, Valor, Alterado) Values (?, ?, ?, ?, ?, ?)"));
    db::BulkStatement altera(c, QStringLiteral("Update dnvMovimentoMensal Set Referencia = ?, Valor = ?, "
                                               "Alterado = ? Where CodigoEmpresa = ? And CodigoEmpregado = ? "
                                               "And CodigoEvento = ?"));
    for (const MovimentoMensalConsole& mv : ctx.mRsMovimentoMensal) {
        const bool insereLinha = mv.novo || s.contem(mv);
        if (insereLinha) {
            insere.bindInt(0, p.empresa);
            insere.bindInt(1, mv.CodigoEmpregado);
            insere.bindInt(2, mv.CodigoEvento);
            insere.bindCents(3, mv.Referencia);
            insere.bindCents(4, mv.Valor);
            insere.bindText(5, mv.Alterado);
            insere.run();
        } else if (mv.alterado) {
            // The values take the first three placeholders and the key the last three, unlike the
            // insert, which starts with the key.
            altera.bindCents(0, mv.Referencia);
            altera.bindCents(1, mv.Valor);
            altera.bindText(2, mv.Alterado);
            altera.bindInt(3, p.empresa);
            altera.bindInt(4, mv.CodigoEmpregado);
            altera.bindInt(5, mv.CodigoEvento);
            // Zero rows touched means the stored row is gone; throwing keeps the run from ending
            // with that change lost.
            if (altera.run() == 0)
                throw removida(mv.CodigoEmpregado, mv.CodigoEvento);
        }
    }
}

// Empties the whole table before filling it, with no filter by company or station, so two runs
// must not use it at once; TravaEtiquetas is the guard for that.
void GravaEtiquetas(db::Connection& c, ContextoConsole& ctx) {
    c.exec(QStringLiteral("Delete from dnvAuxiliarCartao"));
    QStringList colunas, marcas;
    // Builds Linha1_1 to Linha6_1, then Linha1_2 to Linha6_2. The binds below rely on this order:
    // n = 2 fills index 2 (Linha3_1) from the left label and index 8 (Linha3_2) from the right
    // one.
    for (const char* lado : {"_1", "_2"})
        for (int n = 1; n <= 6; ++n) {
            colunas << QStringLiteral("Linha%1").arg(n) + QLatin1String(lado);
            marcas << QStringLiteral("?");
        }
    db::BulkStatement insere(c, QStringLiteral("Insert into dnvAuxiliarCartao (") + colunas.join(QStringLiteral(", ")) +
                                    QStringLiteral(") Values (") + marcas.join(QStringLiteral(", ")) +
                                    QLatin1Char(')'));
    for (const relatorios::LinhaEtiquetas& e : ctx.mRsAuxiliarCartao) {
        for (int n = 0; n < 6; ++n) {
            insere.bindText(n, e.esquerda.linhas[size_t(n)]);
            insere.bindText(6 + n, e.direita.linhas[size_t(n)]);
        }
        insere.run();
    }
}

bool TravaEtiquetas(db::Connection& c) {
    if (c.engine() != db::Engine::PostgreSQL)
        return true;  // the transaction began without waiting holds SQLite's write lock
    try {
        // With nowait, a table held by another session raises an error at once instead of waiting.
        // PostgreSQL keeps the lock until the transaction ends, so it has to be taken inside the
        // transaction that writes the labels.
        c.exec(QStringLiteral("Lock table dnvAuxiliarCartao in exclusive mode nowait"));
        return true;
    } catch (const db::DbError&) {
        // Any DbError gives false, not just a busy table. PostgreSQL refuses further statements in
        // a transaction after an error, so the caller has to roll back before going on.
        return false;
    }
}

// Returns true both when the file was generated and when there was no movement to export; other
// failures give false. The two true cases differ in the outputs: on success sucesso is filled and
// pendente still holds the provisional file, while without movement sucesso is untouched and
// pendente is empty.
bool ArquivoFolha(db::Connection& c, ContextoConsole& ctx, const ParametrosConsole& p, MovimentoFolha& movimento,
                  const SubstituicaoMovimento& substituicao, std::vector<relatorios::FaltaDSRDia> faltas,
                  const QString& aviso, QString* sucesso, std::optional<relatorios::ArquivoProvisorio>& pendente) {
    const OpcoesRunConsole& o = ctx.opcoes;
    const relatorios::LayoutFolha layout = relatorios::LayoutDoTexto(o.lstLayOutFolha);
    // In the company's working folder, beside the legal files.
    ctx.mArquivoGerado = relatorios::NomeArquivoFolha(layout, ctx.ambiente.pastaTrabalho, p.empresa, o.dtpDataFinal);
    pendente.emplace(ctx.mArquivoGerado);
    const QString provisorio = pendente->caminho();
    // Holds pointers into ctx.mRsEmpregados, so that list must not grow or be reordered while the
    // file is being generated.
    QHash<int, const EmpregadoConsole*> empregados;
    for (const EmpregadoConsole& e : ctx.mRsEmpregados)
        empregados.insert(e.CodigoEmpregado, &e);
    std::vector<relatorios::MovimentoFolha> movimentos;
    for (const MovimentoMensalConsole& mv : ctx.mRsMovimentoMensal)
        if (substituicao.contem(mv))
            movimentos.push_back({mv.CodigoEmpregado, mv.CodigoEvento, mv.Referencia});
    // Orders by employee, then event: (7, 20), (3, 50), (7, 10) becomes (3, 50), (7, 10), (7, 20).
    std::stable_sort(movimentos.begin(), movimentos.end(), [](const auto& a, const auto& b) {
        return std::pair(a.empregado, a.evento) < std::pair(b.empregado, b.evento);
    });
    relatorios::ResultadoArquivoFolha r;
    if (layout == relatorios::LayoutFolha::Dominio) {
        c.exec(QStringLiteral("Update dnvEmpresas Set TipoProcessoDominio = ?, CodigoEmpresaDominio = ? "
                              "Where Codigo = ?"),
               {o.txtTipoProcesso, o.txtCodigoEmpresa, p.empresa});
        // An employee outside the selection falls back to the company's table.
        const auto tabela = [&](int empregado) {
            const EmpregadoConsole* e = empregados.value(empregado);
            return e ? ctx.tabelaEmVigor(*e) : ctx.mEventoApontamentoEmpresa;
        };
        // The loop kept them in its own order; the file takes them by code.
        std::stable_sort(faltas.begin(), faltas.end(),
                         [](const auto& a, const auto& b) { return a.empregado < b.empregado; });
        r = relatorios::GeraArquivoDominio(provisorio, {o.txtTipoProcesso, o.txtCodigoEmpresa, o.dtpDataFinal},
                                           movimentos, faltas,
                                           relatorios::EventoAtrasosDasTabelas(ctx.mRsEventosApontamento, tabela));
    } else {
        // The sorted entries carry just employee, event and reference, so the full row is looked
        // up again by that pair; a pair with no row in memory answers false.
        r = relatorios::GeraArquivoFolha(provisorio, movimentos,
                                         [&](text::ArquivoRegistros& arquivo, const relatorios::MovimentoFolha& m) {
                                             const MovimentoMensalConsole* linha = ctx.movimento(m.empregado, m.evento);
                                             return linha && movimento.ExportaMovimentoFolha(ctx, arquivo, *linha);
                                         });
    }
    if (r.ok) {
        *sucesso = relatorios::MensagemArquivoGerado(ctx.mArquivoGerado) + aviso;
        return true;
    }
    // The replacement notice is added only when there was no movement, the case in which the run
    // goes on. The message is composed before the reset because it needs pendente.
    Mensagem(ctx, pendente->comDestino(r.mensagem) + (r.semMovimento ? aviso : QString()));
    pendente.reset();
    return r.semMovimento;
}

} // namespace console
