#include "TabelasAbono.h"
#include "core/EmpregadosPeriodo.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"

namespace manutencao {

QString DataDaTela(const QString& ymd) {
    return ymd.mid(6, 2) + QLatin1Char('/') + ymd.mid(4, 2) + QLatin1Char('/') + ymd.left(4);
}

TabelasAbono CarregaTabelasAbono(db::Connection& c, const FiltroTabelasAbono& f) {
    TabelasAbono t;
    const db::DialectWords w = db::dialectWords(c.engine(), f.bancoDados);
    QVariantList v{f.empresa};
    QString sql = QStringLiteral("SELECT CodigoEmpregado, DataAdmissao, Nome, Funcao, EstruturaOrganizacional "
                                 "FROM dnvEmpregados WHERE CodigoEmpresa = ? AND ") +
                  CondicaoNaoDispensado() + CondicaoMesesPeriodo(w, f.inicio, f.fim, v) + f.filtroEstruturas;
    v += f.valoresEstruturas;
    sql += f.porNome ? QStringLiteral(" ORDER BY Nome") : QStringLiteral(" ORDER BY CodigoEmpregado");
    db::Recordset rs(c);
    rs.open(sql, v);
    for (; !rs.eof(); rs.moveNext())
        t.empregados.push_back({rs.integer(QStringLiteral("CodigoEmpregado")),
                                text::trimRight(rs.text(QStringLiteral("Nome"))),
                                rs.text(QStringLiteral("DataAdmissao")).trimmed(),
                                text::trimRight(rs.text(QStringLiteral("Funcao"))),
                                rs.text(QStringLiteral("EstruturaOrganizacional")).trimmed()});

    rs.open(QStringLiteral("SELECT CodigoEstrutura, Nome FROM dnvEstruturaOrganizacional WHERE CodigoEmpresa = ?"),
            {f.empresa});
    for (; !rs.eof(); rs.moveNext())
        t.estruturas.insert(rs.text(QStringLiteral("CodigoEstrutura")).trimmed(),
                            text::trimRight(rs.text(QStringLiteral("Nome"))));

    // A leave open in the period: begun by its end, not returned before its start (a NULL or
    // blank return is open).
    rs.open(QStringLiteral("SELECT CodigoEmpregado, DataSaida, DataRetorno, MotivoAfastamento FROM dnvAfastamentos "
                           "WHERE CodigoEmpresa = ? AND DataSaida <= ? AND (") +
                db::blankTest(c.engine(), f.bancoDados == QLatin1String("SQL"), QStringLiteral("DataRetorno")) +
                QStringLiteral(" OR DataRetorno >= ?) ORDER BY CodigoEmpregado, DataSaida"),
            {f.empresa, text::ymd(f.fim), text::ymd(f.inicio)});
    for (; !rs.eof(); rs.moveNext()) {
        const int e = rs.integer(QStringLiteral("CodigoEmpregado"));
        if (t.situacoes.contains(e)) continue;
        t.situacoes.insert(e, QStringLiteral("Afastado: ") + rs.text(QStringLiteral("MotivoAfastamento")) +
                                  QStringLiteral(" - ") + DataDaTela(rs.text(QStringLiteral("DataSaida"))) +
                                  QStringLiteral(" A ") + DataDaTela(rs.text(QStringLiteral("DataRetorno"))));
    }

    rs.open(QStringLiteral("SELECT CodigoJustificativa, Descricao FROM dnvJustificativas ORDER BY CodigoJustificativa"));
    for (; !rs.eof(); rs.moveNext())
        t.justificativas.push_back({rs.integer(QStringLiteral("CodigoJustificativa")),
                                    text::trimRight(rs.text(QStringLiteral("Descricao")))});
    return t;
}

} // namespace manutencao
