/*
 * Chooses the employees of a run and loads them into the context. The window's selection becomes
 * an SQL condition with question marks, a list of values in the same order and an ordering; the
 * loader then puts the company before them and binds everything by position. The values typed in
 * the window travel as bound values, while the fragments in ParametrosConsole are joined into the
 * SQL as they are. A change to the condition therefore has to touch text and values together.
 */
#include "SelecaoEmpregados.h"
#include "ExecucaoInterna.h"
#include "core/Globals.h"
#include "platform/db/BulkStatement.h"
#include "platform/db/Connection.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"

namespace console {

namespace {

// The code range of the selection, applied to another table's rows.
void FaixaCodigos(const OpcoesRunConsole& o, QString& sql, QVariantList& valores) {
    // Each end is added on its own, so the range may be open on either side. The ends are not
    // compared: from 50 to 10 selects nobody.
    if (auto de = LimiteCodigo(o.lstCodigoInicial, kPrimeiroEmpregado)) {
        sql += QStringLiteral(" And CodigoEmpregado >= ?");
        valores << *de;
    }
    if (auto ate = LimiteCodigo(o.lstCodigoFinal, kUltimoEmpregado)) {
        sql += QStringLiteral(" And CodigoEmpregado <= ?");
        valores << *ate;
    }
}

} // namespace

// Binds the values of a condition after the first `desde` placeholders.
void Liga(db::BulkStatement& st, const QVariantList& valores, int desde) {
    // Placeholders are counted from 0, so `desde` is also the number of values the caller has
    // bound itself.
    int i = desde;
    for (const QVariant& v : valores) {
        // The integer types listed are bound as numbers and whatever else comes, dates included,
        // as its text. A new kind of value in a condition has to suit one of these two ways.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
            st.bindInt(i++, v.toLongLong());
            break;
        default:
            st.bindText(i++, v.toString());
        }
    }
}

ParametrosConsole ParametrosConsole::atuais() {
    // The braces fill the fields by position, so this order has to follow their declaration in
    // ParametrosConsole.
    return {gEmpresa, gSqlSubstring, gSqlSemRescisao, {gFiltroEstruturas, gFiltroEstruturasValores},
            gOrdemEmpregados};
}

// Gives no limit for the sentinel text that marks an open end, and likewise when the number read
// is zero or negative.
std::optional<int> LimiteCodigo(const QString& texto, const char* sentinela) {
    if (texto == L(sentinela))
        return std::nullopt;
    // Only the first six characters are read, so in "000123 - Ana" the limit is 123 and the name
    // plays no part.
    const int n = InteiroInicial(texto.left(6), Brancos::Iniciais);
    if (n > 0)
        return n;
    return std::nullopt;
}

// Takes the code at the start of each line: "01 - Matriz", CR LF, "02" gives "01" and "02". The
// first dash ends the code, so a code containing one would be cut there. Blank lines give nothing
// and repeated codes stay repeated.
QStringList CodigosEstruturas(const QString& texto) {
    QStringList linhas;
    QString linha;
    const auto fecha = [&] {
        const qsizetype traco = linha.indexOf(QLatin1Char('-'));
        const QString codigo = text::trimBlanks(traco < 0 ? linha : linha.left(traco));
        if (!codigo.isEmpty())
            linhas << codigo;
        linha.clear();
    };
    for (QChar c : texto) {
        // CR ends a line and LF is dropped, so CR LF closes a line once; text with LF alone would
        // run together as one line.
        if (c == QLatin1Char('\r'))
            fecha();
        else if (c != QLatin1Char('\n'))
            linha += c;
    }
    // Closes a last line that has no CR. After a final CR LF the line is empty and adds nothing.
    fecha();
    return linhas;
}

QDate DataCorte(const ModoConsole& m, const OpcoesRunConsole& o) {
    // The first day: an employee dismissed within the period has days to report up to his
    // dismissal, which every body stops at.
    switch (m.corte) {
    case Corte::Acesso: return o.chkAcessoDiario ? o.dtpDataAcesso : o.dtpDataInicioAcesso;
    case Corte::DataCompara: return o.dtpDataComparaAcesso;
    case Corte::Presenca: return o.dtpDiaPresencaInicial;
    // Leaves the switch for the first day of the period, in spite of the enumerator's name.
    case Corte::DataFinal: break;
    }
    return o.dtpDataInicial;
}

QString CondicaoNaoDispensado() {
    // A null would make the comparison unknown and drop the employee; COALESCE turns it into a
    // blank, which counts as not exempt.
    return QStringLiteral(" And COALESCE(DispensaPonto, ' ') <> 'S'");
}

// Builds the text to follow a first condition, which is why every piece starts with " And". Values
// are matched to question marks by position, so each piece appends its values before the next
// piece is added.
CondicaoEmpregados MontaCondicaoEmpregados(const ModoConsole& m, const OpcoesRunConsole& o,
                                           int tamanhoEstrutura, const ParametrosConsole& p) {
    CondicaoEmpregados c;
    if (m.faixaCodigos)
        FaixaCodigos(o, c.sql, c.valores);

    const auto prefixo = [&](const QString& item) {
        if (item == L(kTodasEstruturas) || text::trimBlanks(item).isEmpty())
            return;
        // The code is the item's first `tamanhoEstrutura` characters without blanks, and its own
        // length sets how much of the column is compared: "01" matches "01" and "0102" but not
        // "02".
        const QString codigo = text::trimBlanks(item.left(tamanhoEstrutura));
        if (codigo.isEmpty())
            return;
        // A node and every node below it.
        c.sql += QStringLiteral(" And %1(EstruturaOrganizacional, 1, %2) = ?")
                     .arg(p.sqlSubstring)
                     .arg(codigo.size());
        c.valores << codigo;
    };
    switch (m.estrutura) {
    case FiltroEstrutura::Nenhum: break;
    case FiltroEstrutura::Acesso: prefixo(o.lstEstruturaAcesso); break;
    case FiltroEstrutura::Combo:
        if (o.painelEstruturas) {
            // The listed nodes themselves, not those below them. A text that names no code
            // adds no condition.
            const QStringList codigos = CodigosEstruturas(o.txtEstruturasSelecionadas);
            if (!codigos.isEmpty()) {
                QStringList marcas;
                for (const QString& k : codigos) {
                    // One question mark per code: three codes give "In (?, ?, ?)". An empty list
                    // would give "In ()", which many databases refuse, hence the test above.
                    marcas << QStringLiteral("?");
                    c.valores << k;
                }
                c.sql += QStringLiteral(" And EstruturaOrganizacional In (") +
                         marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
        } else {
            prefixo(o.lstEstruturaOrganizacional);
        }
        break;
    }

    // Added in every mode, even one without a structure filter of its own, so it narrows whatever
    // the window selected.
    c.sql += p.filtroEstruturas.sql;
    c.valores << p.filtroEstruturas.valores;
    // Has to be read here: the dismissal condition below is always added, and after it this would
    // be true for every run.
    c.restrita = !c.sql.isEmpty();

    // The closing parenthesis has no partner in this text: `p.sqlSemRescisao` must open it.
    // Without that grouping the "Or" would reach past the company and the other conditions. That
    // fragment must also bring no question mark, since only the cut-off date is bound for this
    // piece.
    c.sql += QStringLiteral(" And ") + p.sqlSemRescisao + QStringLiteral(" Or ") + p.sqlSubstring +
             QStringLiteral("(RescisaoDataSaida,1,8) >= ? )");
    c.valores << text::ymd(DataCorte(m, o));

    // "N" decides between name and code only inside the structure order and in modes that ignore
    // the window's order; an order chosen in the window otherwise stands.
    const bool porNome = p.ordemEmpregados == QLatin1String("N");
    if (m.ordem == Ordem::Opcoes) {
        if (o.optOrdemEstrutura)
            c.ordem = porNome ? QStringLiteral(" Order by EstruturaOrganizacional, Nome")
                              : QStringLiteral(" Order by EstruturaOrganizacional, CodigoEmpregado");
        else if (o.optOrdemNome)
            c.ordem = QStringLiteral(" Order by Nome");
        else if (o.optOrdemCodigo)
            c.ordem = QStringLiteral(" Order by CodigoEmpregado");
        else
            c.ordem = QStringLiteral(" Order by Funcao");
    } else {
        c.ordem = porNome ? QStringLiteral(" Order by Nome") : QStringLiteral(" Order by CodigoEmpregado");
    }
    return c;
}

void CarregaEmpregados(db::Connection& c, ContextoConsole& ctx, const CondicaoEmpregados& cond,
                       const ParametrosConsole& p, qint64* quantidade) {
    // The company is placeholder 0, ahead of the condition, which is why both statements call Liga
    // with 1. Sharing this text keeps the count and the rows on the same selection.
    const QString onde = QStringLiteral(" From dnvEmpregados Where CodigoEmpresa = ?") +
                         CondicaoNaoDispensado() + cond.sql;
    // The count is a query of its own, made only for a caller that passes a pointer, and comes
    // before the rows are read.
    if (quantidade) {
        db::BulkStatement conta(c, QStringLiteral("Select count(*)") + onde);
        conta.bindInt(0, p.empresa);
        Liga(conta, cond.valores, 1);
        *quantidade = conta.next() ? conta.integer(0) : 0;
    }
    db::BulkStatement st(
        c, QStringLiteral("Select CodigoEmpregado, NumeroRegistro, NumeroChapa, Nome, DataAdmissao, "
                          "Funcao, EstruturaOrganizacional, SituacaoEmpregado, DataSaidaAfastamento, "
                          "DataRetornoAfastamento, RescisaoDataSaida, RescisaoCausa, CTPSNumero, "
                          "CTPSSerie, PISNumero, RemuneracaoFormaPagamento, HorarioDescanso, "
                          "EventoApontamento, EventoApontamento1, CPFNumero, BaseMensalHoras, "
                          "HorarioTrabalho, RegraApontamento") +
               onde + cond.ordem);
    st.bindInt(0, p.empresa);
    Liga(st, cond.valores, 1);
    // Emptied first, so a second load replaces the employees instead of adding to them.
    ctx.mRsEmpregados.clear();
    while (st.next()) {
        EmpregadoConsole e;
        int i = 0;
        // Columns are read by a running index, so the reads must follow the Select list exactly; a
        // column inserted midway shifts every field after it.
        e.CodigoEmpregado = int(st.integer(i++));
        // Columns 1 to 16 are texts in a row and the pointers follow the Select order. Trailing
        // blanks are removed so that padded columns compare equal to plain text.
        for (QString* t : {&e.NumeroRegistro, &e.NumeroChapa, &e.Nome, &e.DataAdmissao, &e.Funcao,
                           &e.EstruturaOrganizacional, &e.SituacaoEmpregado, &e.DataSaidaAfastamento,
                           &e.DataRetornoAfastamento, &e.RescisaoDataSaida, &e.RescisaoCausa,
                           &e.CTPSNumero, &e.CTPSSerie, &e.PISNumero, &e.RemuneracaoFormaPagamento,
                           &e.HorarioDescanso})
            *t = text::trimRight(st.text(i++));
        e.EventoApontamento = int(st.integer(i++));
        e.EventoApontamento1 = int(st.integer(i++));
        e.CPFNumero = text::trimRight(st.text(i++));
        e.BaseMensalHoras = st.cents(i++);
        e.HorarioTrabalho = int(st.integer(i++));
        e.RegraApontamento = int(st.integer(i++));
        ctx.mRsEmpregados.push_back(std::move(e));
    }
}

} // namespace console
