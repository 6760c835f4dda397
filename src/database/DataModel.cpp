/*
 * Builds the table list once from five group functions and answers look-ups, key registration and
 * reference searches from it. The list and its lower-case name index are function-local statics
 * made on first use. The index asks for the list while it is being built, so it is filled from the
 * complete list.
 */
#include "DataModel.h"
#include "DataModelInterno.h"
#include "platform/db/Schema.h"
#include <QHash>

namespace modelo {

namespace {

QList<Tabela> montaTabelas() {
    QList<Tabela> t;
    interno::tabelasPonto(t);
    interno::tabelasTrabalho(t);
    interno::tabelasCadastros(t);
    interno::tabelasFolha(t);
    interno::tabelaseSocial(t);
    return t;
}

const QHash<QString, int>& indicePorNome() {
    static const QHash<QString, int> indice = [] {
        QHash<QString, int> h;
        const QList<Tabela>& t = tabelas();
        for (int i = 0; i < t.size(); ++i) h.insert(t[i].nome.toLower(), i);
        return h;
    }();
    return indice;
}

} // namespace

const QList<Tabela>& tabelas() {
    static const QList<Tabela> t = montaTabelas();
    return t;
}

const Tabela* tabela(const QString& nome) {
    const auto it = indicePorNome().constFind(nome.trimmed().toLower());
    // The index stores positions in a list that is const once built, so the returned pointer stays
    // good while the program runs.
    return it == indicePorNome().constEnd() ? nullptr : &tabelas()[*it];
}

void registraChaves() {
    for (const Tabela& t : tabelas())
        if (!t.chave.isEmpty()) db::Schema::setLogicalKey(t.nome, t.chave);
}

QList<Referente> referentes(Referencia alvo) {
    QList<Referente> r;
    for (const Tabela& t : tabelas())
        for (const ReferenciaColuna& rc : t.referencias)
            if (rc.alvo == alvo) r.append({t.nome, rc.coluna});
    return r;
}

} // namespace modelo
