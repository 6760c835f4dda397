/*
 * Turns the options of the leave listing into two bound statements and the selected leaves into
 * blocks of text lines. One statement picks the employees that may be printed, the other the
 * leaves; the caller runs both and passes the leaves with a code-to-name table to
 * EscreveAfastamentos. That function groups consecutive leaves of one employee under a heading, so
 * it depends on the order by CodigoEmpregado that the second statement asks for. In both
 * statements the values must be appended in the order of their question marks.
 */
#include "ListagemAfastamentos.h"
#include "platform/text/Datas.h"
#include "platform/text/Text.h"
#include "RegrasAfastamento.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"

// Copies the shared variables once, so the statements built from the result do not change if the
// dialog sets them again.
OpcoesListagemAfastamentos OpcoesListagemAfastamentos::DasVariaveis() {
    OpcoesListagemAfastamentos o;
    o.tipoRelatorio = gTipoRelatorio;
    o.empregadoInicial = gEmpregadoInicial;
    o.empregadoFinal = gEmpregadoFinal;
    o.condicaoE = gCondicaoE;
    o.condicaoE1 = gCondicaoE1;
    o.dataInicial = gDataInicial;
    o.dataFinal = gDataFinal;
    o.retornoInicial = gRetornoInicial;
    o.retornoFinal = gRetornoFinal;
    o.motivo = gMotivoAfastamento;
    return o;
}

QString SqlEmpregadosListagem(const OpcoesListagemAfastamentos& o, int empresa,
                              QVariantList& valores) {
    QString sql = QStringLiteral("Select CodigoEmpregado, Nome from dnvEmpregados Where "
                                 "CodigoEmpresa = ?");
    valores = {empresa};
    // Only the first letter of the type counts; anything but "D" or "A" adds no dismissal
    // condition. The closing parenthesis added in both branches ends one that gSqlSemRescisao
    // leaves open.
    const QString tipo = o.tipoRelatorio.left(1);
    if (tipo == QLatin1String("D"))
        sql += QStringLiteral(" And Not ") + gSqlSemRescisao + QLatin1Char(')');
    else if (tipo == QLatin1String("A"))
        sql += QStringLiteral(" And ") + gSqlSemRescisao + QLatin1Char(')');
    // The filter's text and its values go in together, after the company, so that the question
    // marks and the bound values stay in step.
    sql += gFiltroEstruturas;
    valores << gFiltroEstruturasValores;
    return sql + QStringLiteral(" Order by CodigoEmpregado");
}

namespace {

// A range "(C >= ? And C <= ?)", "(C >= ?)" or "C <= ?"; empty when neither bound is given.
QString faixa(const QString& coluna, const QVariant& de, const QVariant& ate, QVariantList& v) {
    // Each bound is pushed to v at the moment its question mark is written, lower before upper.
    // Swapping the two would bind the limits the wrong way round.
    if (de.isValid()) {
        v << de;
        QString s = QStringLiteral("(") + coluna + QStringLiteral(" >= ?");
        if (ate.isValid()) {
            v << ate;
            s += QStringLiteral(" And ") + coluna + QStringLiteral(" <= ?");
        }
        return s + QLatin1Char(')');
    }
    if (ate.isValid()) {
        v << ate;
        return coluna + QStringLiteral(" <= ?");
    }
    return {};
}

// Zero, a negative number or a text that gives no number means the bound is not set, so "0" does
// not limit the range.
QVariant codigo(const QString& texto) {
    const int n = NumeroDoTexto(texto);
    return n > 0 ? QVariant(n) : QVariant();
}

QVariant data(const QString& texto) {
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
}

} // namespace

QString SqlAfastamentosListagem(const OpcoesListagemAfastamentos& o, int empresa,
                                QVariantList& valores) {
    valores = {empresa};
    // The filter values are gathered apart from valores, whose first entry must remain the company
    // for the first question mark.
    QVariantList v;
    QString filtros;
    // An empty condition is skipped whole, and the connector is written only when something stands
    // before it, so the group cannot begin with And or Or.
    auto junta = [&filtros](const QString& conector, const QString& condicao) {
        if (condicao.isEmpty()) return;
        if (!filtros.isEmpty()) filtros += conector + QLatin1Char(' ');
        filtros += condicao;
    };
    const QVariant ci = codigo(o.empregadoInicial), cf = codigo(o.empregadoFinal);
    const QVariant di = data(o.dataInicial), df = data(o.dataFinal);
    const bool comCodigo = ci.isValid() || cf.isValid();
    const bool comSaida = di.isValid() || df.isValid();
    junta({}, faixa(QStringLiteral("CodigoEmpregado"), ci, cf, v));
    // Without a code range the dates are joined by And whatever condicaoE says. With codes 10 to
    // 20, a first departure date and condicaoE false, the group reads (CodigoEmpregado >= ? And
    // CodigoEmpregado <= ?) Or (DataSaida >= ?).
    const QString conectorDatas =
        !comCodigo || o.condicaoE ? QStringLiteral(" And") : QStringLiteral(" Or");
    junta(conectorDatas, faixa(QStringLiteral("DataSaida"), di, df, v));
    junta(conectorDatas,
          faixa(QStringLiteral("DataRetorno"), data(o.retornoInicial), data(o.retornoFinal), v));
    if (!o.motivo.trimmed().isEmpty()) {
        v << o.motivo;
        junta(!(comCodigo || comSaida) || o.condicaoE1 ? QStringLiteral(" And")
                                                       : QStringLiteral(" Or"),
              QStringLiteral("MotivoAfastamento = ?"));
    }
    QString sql = QStringLiteral("Select * from dnvAfastamentos Where CodigoEmpresa = ?");
    if (!filtros.isEmpty()) {
        // The parentheses keep the company condition over the whole group. Since And binds tighter
        // than Or, without them an Or would bring in leaves of other companies.
        sql += QStringLiteral(" And (") + filtros + QLatin1Char(')');
        valores << v;
    }
    return sql + QStringLiteral(" Order by CodigoEmpregado, DataSaida");
}

namespace {

// "yyyyMMdd" as "dd/MM/yyyy"; an unset date gives 10 blanks.
QString dataListada(const QString& texto) {
    return text::padKeep(text::dmy(text::dateFromYmd(texto)), 10);
}

} // namespace

QStringList LinhasAfastamento(const db::Recordset& rs) {
    QStringList l;
    // The column widths here must agree with the heading that EscreveAfastamentos writes above
    // these lines.
    l << QStringLiteral("  ") + rs.text(QStringLiteral("MotivoAfastamento")) +
             QStringLiteral("     ") + rs.text(QStringLiteral("TipoAfastamento")) +
             QStringLiteral("    ") +
             // Its 15 places whatever the number's length: the dates follow at their columns.
             text::padCut(rs.text(QStringLiteral("NumeroBeneficio")), 15) +
             QStringLiteral("  ") + dataListada(rs.text(QStringLiteral("DataSaida"))) +
             QStringLiteral("   ") + dataListada(rs.text(QStringLiteral("PrevisaoRetorno"))) +
             QStringLiteral("    ") + dataListada(rs.text(QStringLiteral("DataRetorno"))) +
             QStringLiteral("     ") + rs.text(QStringLiteral("VTAntecipado"));
    const QString obs = rs.text(QStringLiteral("Observacoes")).trimmed();
    bool primeira = true;
    // At most four pieces of 43 characters are printed, 172 in all. A remark of 100 characters
    // gives pieces of 43, 43 and 14. A blank piece gives no line, and the label goes to the first
    // piece that is printed.
    for (int inicio = 0; inicio < 172 && inicio < obs.size(); inicio += 43) {
        const QString pedaco = obs.mid(inicio, 43);
        if (pedaco.trimmed().isEmpty()) continue;
        l << (primeira ? QStringLiteral("Obs:    ") : QString(8, QLatin1Char(' '))) + pedaco;
        primeira = false;
    }
    return l;
}

void EscreveAfastamentos(db::Recordset& rs, const QHash<int, QString>& nomes,
                         const std::function<bool(const QStringList&)>& escreve) {
    const QString separador(79, QLatin1Char('-'));
    int atual = 0;
    bool primeiroAtual = false, achado = false, primeiroBloco = true;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const int codigo = rs.integer(QStringLiteral("CodigoEmpregado"));
        QStringList bloco;
        // primeiroAtual makes the first row open a group even when its code is 0, the starting
        // value of atual.
        if (!primeiroAtual || codigo != atual) {
            primeiroAtual = true;
            atual = codigo;
            // The name is looked up once per group, and achado then holds for the employee's
            // following leaves.
            const auto it = nomes.constFind(codigo);
            achado = it != nomes.constEnd();
            if (achado) {
                // The separator goes between printed employees only: none stands before the first,
                // and one left out of nomes adds none.
                if (!primeiroBloco) bloco << separador;
                primeiroBloco = false;
                bloco << QStringLiteral("Codigo  Nome")
                      << text::padKeep(QString::number(codigo), 6, text::Align::Right) +
                             QStringLiteral("  ") + it.value()
                      << QStringLiteral("Motivo  Tipo  Nr.Beneficio     Data Saida  "
                                        "Prev.Retorno  Data Retorno  VT Ant.");
            }
        }
        if (achado) bloco << LinhasAfastamento(rs);
        if (!escreve(bloco)) return;
    }
}
