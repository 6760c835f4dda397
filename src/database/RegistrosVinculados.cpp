/*
 * Finds which tables still hold rows pointing at a given key, by walking the data model's
 * references to the target and querying the referring columns one at a time. Tables on the ignore
 * list, and tables or columns absent from the connected database, are passed over before any query
 * on their rows. A text column asked about a value that is not text has its distinct contents
 * parsed as numbers; the other columns get an equality count. Hits are collected as display names,
 * so an empty result means that no queried column matched.
 */
#include "RegistrosVinculados.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/text/NumeroInicial.h"
#include <QHash>

namespace {

// Tables whose rows last only for one run, that only point at the current company, or that
// only lock a company for a run.
bool ignorada(const QString& tabela) {
    static const QStringList lista = {
        QStringLiteral("dnvParametroGeral"),        QStringLiteral("dnvAuxiliarApontamentos"),
        QStringLiteral("dnvAuxiliarPISApontamentos"), QStringLiteral("dnvAuxiliarCartao"),
        QStringLiteral("dnvAuxiliarFiscal"),        QStringLiteral("dnvHorariosTrabalhados"),
        QStringLiteral("dnvHorariosJustificados"),  QStringLiteral("dnvLiberarAbonos"),
        QStringLiteral("dnvBloqueioImportacao")};
    return lista.contains(tabela, Qt::CaseInsensitive);
}

// The name is lowered before the lookup, so keys in this table must be written in lower case or
// they never match. A table without an entry is shown under its own name, as passed in.
QString descricao(const QString& tabela) {
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("dnvempresas"), QStringLiteral("Empresas")},
        {QStringLiteral("dnvestruturaorganizacional"), QStringLiteral("Estrutura Organizacional")},
        {QStringLiteral("dnvempregados"), QStringLiteral("Empregados")},
        {QStringLiteral("dnvapontamentos"), QStringLiteral("Apontamentos")},
        {QStringLiteral("dnvbancohoras"), QStringLiteral("Banco de Horas")},
        {QStringLiteral("dnvlancamentosjustificativas"), QStringLiteral("Justificativas Lançadas")},
        {QStringLiteral("dnvcontroleacessos"), QStringLiteral("Controle de Acessos")},
        {QStringLiteral("dnvmovimentomensal"), QStringLiteral("Movimento Mensal")},
        {QStringLiteral("dnvferiadosregionais"), QStringLiteral("Feriados Regionais")},
        {QStringLiteral("dnvescalafolga"), QStringLiteral("Escala de Folgas")},
        {QStringLiteral("dnvafastamentos"), QStringLiteral("Afastamentos")},
    };
    return nomes.value(tabela.toLower(), tabela);
}

bool temColuna(const modelo::Tabela& t, const QString& coluna) {
    for (const modelo::Coluna& c : t.colunas)
        if (c.nome.compare(coluna, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A table the model does not know, or a column it does not list, counts as not text, which sends
// the caller to the equality count.
bool colunaTexto(const modelo::Tabela* t, const QString& coluna) {
    if (!t) return false;
    for (const modelo::Coluna& c : t->colunas)
        if (c.nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return c.tipo == modelo::Tipo::Char || c.tipo == modelo::Tipo::VarChar;
    return false;
}

// A text column that holds a number (a clock's number with each punch) is compared as the
// number each text begins with, as its readers take it.
bool textoTemNumero(db::Connection& c, const QString& tabela, const QString& coluna,
                    qlonglong numero) {
    // Table and column names cannot be bound as parameters, so they are joined into the text. With
    // distinct, a text repeated over many rows is parsed once.
    const QString sql = QStringLiteral("Select distinct ") + coluna + QStringLiteral(" from ") +
                        tabela + QStringLiteral(" where ") + coluna + QStringLiteral(" is not null");
    db::Recordset rs(c);
    rs.open(sql);
    for (; !rs.eof(); rs.moveNext())
        // The number the text begins with, blanks before it ignored ("  12" and "012" are 12).
        if (NumeroInicial(rs.value(0).toString(), Brancos::Iniciais) == double(numero))
            return true;
    return false;
}

} // namespace

QStringList RegistrosVinculados(db::Connection& c, modelo::Referencia alvo, const QVariant& valor,
                                int empresa) {
    QStringList achados;
    for (const modelo::Referente& r : modelo::referentes(alvo)) {
        if (ignorada(r.tabela) || !c.tableExists(r.tabela) || !c.columnExists(r.tabela, r.coluna))
            continue;
        const modelo::Tabela* t = modelo::tabela(r.tabela);
        // SQL equality with 12 could miss a stored "012", so such columns are read and parsed
        // instead. A value that is already a QString takes the equality path even on a text
        // column.
        if (colunaTexto(t, r.coluna) && valor.typeId() != QMetaType::QString) {
            if (textoTemNumero(c, r.tabela, r.coluna, valor.toLongLong())) {
                const QString d = descricao(r.tabela);
                // Several columns of one table may refer to the same target; its name is listed
                // once.
                if (!achados.contains(d)) achados << d;
            }
            continue;
        }
        QString sql = QStringLiteral("Select count(*) from ") + r.tabela + QStringLiteral(" where ") +
                      r.coluna + QStringLiteral(" = ?");
        QVariantList valores{valor};
        // The null test on t must come before it is dereferenced. When the referring column is
        // CodigoEmpresa itself, valor already fixes the company and a second condition is
        // needless.
        if (empresa > 0 && t && temColuna(*t, QStringLiteral("CodigoEmpresa")) &&
            r.coluna.compare(QLatin1String("CodigoEmpresa"), Qt::CaseInsensitive) != 0) {
            sql += QStringLiteral(" and CodigoEmpresa = ?");
            // Appended after valor because the placeholders are bound by position.
            valores << empresa;
        }
        if (c.scalar(sql, valores).toLongLong() > 0) {
            const QString d = descricao(r.tabela);
            if (!achados.contains(d)) achados << d;
        }
    }
    return achados;
}
