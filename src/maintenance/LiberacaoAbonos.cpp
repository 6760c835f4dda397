/*
 * Checks the company's password, lists the waiting excuses and releases the marked ones, three
 * steps linked only by the database and by what the caller passes on. ConfirmaSenhaLiberacao
 * judges the password and may rewrite it; MontaListaLiberacao turns the entries in state "V" into
 * rows; LiberaAbonos turns marked rows back into entries and sets them to "C". The rows given to
 * LiberaAbonos should be those MontaListaLiberacao returned, since dnvLiberarAbonos does not hold
 * every column that the release matches on.
 */
#include "LiberacaoAbonos.h"
#include "AbonoColetivo.h"
#include "core/Horas.h"
#include "core/ListasPermitidas.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/security/Senha.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

namespace manutencao {
namespace {

// "yyyyMMdd" as "dd/MM/yyyy" and back, character by character.
QString DiaMesAno(const QString& ymd) { return ymd.mid(6, 2) + u'/' + ymd.mid(4, 2) + u'/' + ymd.mid(0, 4); }
// No date is parsed: "05/03/2024" gives "20240305" by position alone, and a slice beyond the end
// of a short text comes back empty instead of failing.
QString AnoMesDia(const QString& dma) { return dma.mid(6, 4) + dma.mid(3, 2) + dma.mid(0, 2); }

// Trailing blanks go but leading ones stay, so a text that starts with blanks still matches its
// entry when LiberaAbonos looks for it.
QString Texto(const db::Recordset& rs, const char* campo) {
    return text::trimRight(rs.text(QString::fromLatin1(campo)));
}

} // namespace

bool SenhaLiberacaoConfere(const QString& armazenada, const QString& digitada) {
    const QString guardada = armazenada.trimmed();
    // A damaged hash has to be ruled out before the plain comparison at the end, which would
    // otherwise accept that very text when typed.
    if (security::isDamagedHash(guardada)) return false;
    if (security::isHash(guardada)) return security::verify(guardada, digitada.trimmed());
    return guardada == digitada.trimmed();
}

bool NovaSenhaAceita(const QString& digitada, const QString& nova, const QString& confirmacao) {
    const QString n = nova.trimmed();
    // Trimming comes before the comparisons, so with "abc" typed, a new " abc " counts as the same
    // password and is not taken.
    return !n.isEmpty() && n != digitada.trimmed() && n == confirmacao.trimmed();
}

SenhaConfirmada ConfirmaSenhaLiberacao(db::Connection& c, int empresa, const QString& armazenada,
                                       const QString& digitada, const QString& nova, const QString& confirmacao) {
    SenhaConfirmada r;
    r.aceita = SenhaLiberacaoConfere(armazenada, digitada);
    // Filled in before the early return, so that a refusal over a damaged password can be told
    // from one over a wrong password.
    r.danificada = security::isDamagedHash(armazenada.trimmed());
    if (!r.aceita) return r;
    QString gravar;
    // A new password that is not taken does not undo the acceptance: `aceita` stays true,
    // `alterada` stays false, and the branch below may still hash the typed one.
    if (NovaSenhaAceita(digitada, nova, confirmacao)) {
        gravar = security::hash(nova.trimmed());
        r.alterada = true;
    } else if (!security::isHash(armazenada.trimmed()) && !armazenada.trimmed().isEmpty()) {
        // A password still in clear takes its one-way form once it has been given right.
        gravar = security::hash(digitada.trimmed());
    }
    // Still empty when no new password was taken and the stored one is already a hash or blank;
    // the company's row is then left alone.
    if (!gravar.isEmpty()) {
        db::Transaction t(c);
        c.exec(QStringLiteral("UPDATE dnvEmpresas SET SenhaLiberaAbono = ? WHERE Codigo = ?"), {gravar, empresa});
        t.commit();
    }
    return r;
}

bool MarcadaParaLiberar(const QString& estado) {
    return estado != QLatin1String("N") && estado != QLatin1String("n");
}

QVector<LinhaLiberacao> MontaListaLiberacao(db::Connection& c, int usuario, int empresa, const QDate& inicio,
                                            const QDate& fim, const QString& estruturas, const QString& substring) {
    // An employee's entry by the employee's structure, an entry for all by its own node ("T"
    // and blank, every structure, match no node).
    QString restricao;
    // Values are positional: these three serve the fixed part of the query, and those of the
    // restriction follow because its text is appended after it.
    QVariantList valores{empresa, text::ymd(inicio), text::ymd(fim)};
    const Condicao doEmpregado = CondicaoEstruturas(estruturas, substring, QStringLiteral("e.EstruturaOrganizacional"));
    if (!doEmpregado.vazia()) {
        const Condicao daEntrada =
            CondicaoEstruturas(estruturas, substring, QStringLiteral("l.EstruturaOrganizacional"));
        // The outer parentheses keep the OR from escaping the company, state and date conditions.
        // The first half tests the employee's row, the second the entry's own column, because an
        // entry for all joins no employee.
        restricao = QStringLiteral(" AND ((l.CodigoEmpregado > 0") + doEmpregado.sql +
                    QStringLiteral(") OR (l.CodigoEmpregado < 1") + daEntrada.sql + QStringLiteral("))");
        // Same order as the two halves of the text, employee first.
        valores << doEmpregado.valores << daEntrada.valores;
    }
    db::Transaction t(c);
    // Only this user's rows for this company go, so lists that other users have open stay as they
    // are.
    c.exec(QStringLiteral("DELETE FROM dnvLiberarAbonos WHERE CodigoUsuario = ? AND CodigoEmpresa = ?"),
           {usuario, empresa});
    QVector<LinhaLiberacao> r;
    {
        // The inner block ends the recordset before the inserts begin; meanwhile the rows wait in
        // `r`.
        db::Recordset rs(c);
        // Entries for every employee have no employee row: they are listed under the picker's words.
        rs.open(QStringLiteral("SELECT l.CodigoEmpregado, e.Nome, l.DataApontamento, l.DataFinal, l.Ocorrencia, "
                               "l.HorasAbonadas, l.CodigoJustificativa, l.Obs, l.Tipo, l.EstruturaOrganizacional, "
                               "l.EntradaInicio, l.EntradaFim, l.Destino "
                               "FROM dnvLancamentosJustificativas l LEFT JOIN dnvEmpregados e ON "
                               "e.CodigoEmpresa = l.CodigoEmpresa AND e.CodigoEmpregado = l.CodigoEmpregado "
                               "WHERE l.CodigoEmpresa = ? AND l.Estado = 'V' AND l.DataApontamento >= ? AND "
                               "l.DataApontamento <= ?") +
                    restricao + QStringLiteral(" ORDER BY l.DataApontamento, l.CodigoEmpregado"),
                valores);
        for (; !rs.eof(); rs.moveNext()) {
            LinhaLiberacao l;
            l.CodigoEmpregado = rs.integer(QStringLiteral("CodigoEmpregado"));
            l.Nome = l.CodigoEmpregado < 1 ? kTodosEmpregados : Texto(rs, "Nome");
            l.DataApontamento = DiaMesAno(Texto(rs, "DataApontamento"));
            // A blank last day comes out as "//", the form LiberaAbonos turns back into an empty
            // date.
            l.DataFinal = DiaMesAno(Texto(rs, "DataFinal"));
            l.Ocorrencia = Texto(rs, "Ocorrencia");
            // The column holds hours with the minutes as decimals, the row plain minutes: 1,30 is
            // 130 hundredths and becomes 90. The insert below converts back.
            l.HorasAbonadas = Horas::deCentavos(rs.cents(QStringLiteral("HorasAbonadas"))).minutos();
            l.CodigoJustificativa = rs.integer(QStringLiteral("CodigoJustificativa"));
            l.Obs = Texto(rs, "Obs");
            l.Tipo = Texto(rs, "Tipo");
            l.EstruturaOrganizacional = Texto(rs, "EstruturaOrganizacional");
            l.EntradaInicio = Texto(rs, "EntradaInicio");
            l.EntradaFim = Texto(rs, "EntradaFim");
            l.Destino = Texto(rs, "Destino");
            r.push_back(l);
        }
    }
    db::BulkStatement insere(c, QStringLiteral("INSERT INTO dnvLiberarAbonos (CodigoUsuario, CodigoEmpresa, "
                                               "CodigoEmpregado, Nome, DataApontamento, DataFinal, Ocorrencia, "
                                               "HorasAbonadas, CodigoJustificativa, Obs, Tipo, "
                                               "EstruturaOrganizacional, Estado) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Bind positions start at 0 and must follow the column list above. EntradaInicio, EntradaFim
    // and Destino are not stored, so they survive only in the returned rows.
    for (const LinhaLiberacao& l : r) {
        insere.bindInt(0, usuario);
        insere.bindInt(1, empresa);
        insere.bindInt(2, l.CodigoEmpregado);
        insere.bindText(3, l.Nome);
        insere.bindText(4, l.DataApontamento);
        insere.bindText(5, l.DataFinal);
        insere.bindText(6, l.Ocorrencia);
        insere.bindCents(7, Horas::deMinutos(l.HorasAbonadas).centavos());
        insere.bindInt(8, l.CodigoJustificativa);
        insere.bindText(9, l.Obs);
        insere.bindText(10, l.Tipo);
        insere.bindText(11, l.EstruturaOrganizacional);
        // Nothing has marked the rows yet, so this stores the default "N".
        insere.bindText(12, l.Estado);
        insere.run();
    }
    t.commit();
    return r;
}

int LiberaAbonos(db::Connection& c, int empresa, const QVector<LinhaLiberacao>& linhas) {
    db::Transaction t(c);
    // Prepared once and run again for each marked row, with that row's entry as the key.
    db::BulkStatement libera(c, QStringLiteral("UPDATE dnvLancamentosJustificativas SET Estado = 'C' WHERE ") +
                                    CondicaoDoLancamento());
    int n = 0;
    for (const LinhaLiberacao& r : linhas) {
        if (!MarcadaParaLiberar(r.Estado)) continue;
        calculo::LancamentoJustificativa l;
        l.CodigoEmpresa = empresa;
        l.CodigoEmpregado = r.CodigoEmpregado;
        l.DataApontamento = AnoMesDia(r.DataApontamento);
        const QString fim = AnoMesDia(r.DataFinal);  // a blank last day is listed as "//"
        l.DataFinal = fim == QLatin1String("//") ? QString() : fim;
        l.Ocorrencia = r.Ocorrencia;
        l.Tipo = r.Tipo;
        l.HorasAbonadas = r.HorasAbonadas;
        l.Obs = r.Obs;
        l.CodigoJustificativa = r.CodigoJustificativa;
        // The old state is part of the match: an entry released by someone else since the list was
        // built is no longer found and adds nothing to the count.
        l.Estado = QStringLiteral("V");
        l.EstruturaOrganizacional = r.EstruturaOrganizacional;
        l.EntradaInicio = r.EntradaInicio;
        l.EntradaFim = r.EntradaFim;
        l.Destino = r.Destino;
        // Binding starts at 0 because the new state is a literal and takes no placeholder.
        VinculaLancamento(libera, 0, l);
        // Counts the entries the update changed, which can differ from the number of marked rows.
        n += libera.run();
    }
    t.commit();
    return n;
}

} // namespace manutencao
