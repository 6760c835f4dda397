/*
 * Fills a ListasAfastamento by reading one table after another over the given connection,
 * reporting progress as rows arrive. The reads go through one small helper that counts, selects
 * and hands each row to a lambda, which builds the list item and, for motives and structures, also
 * feeds the lookup tables used by the checks. Reference tables come first, then the employees
 * under the user's structure filter, and last the company's structure definition, whose total
 * width decides whether the nodes are read at all. Problems with that definition become messages
 * in the result, while database errors are left to propagate.
 */
#include "TabelasAfastamento.h"
#include "core/ListasPermitidas.h"
#include "core/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"

namespace {

// Holds references only, so it must not outlive the connection and callback it was built from.
struct Leitura {
    db::Connection& c;
    const ProgressoCarga& progresso;

    // Counts the rows of `de` first, then reads them with `sql`, each row given to `linha`.
    void le(const QString& legenda, const QString& de, const QVariantList& valores,
            const QString& ordem, const std::function<void(const db::Recordset&)>& linha) {
        // `de` may carry a Where clause, so the same text and values serve both the count and the
        // select; its placeholders are bound twice.
        const int qtd = c.scalar(QStringLiteral("Select count(*) from ") + de, valores).toInt();
        const int maximo = qtd > 0 ? qtd : 1;
        if (progresso) progresso(legenda, 0, maximo);
        db::Recordset rs(c);
        rs.open(QStringLiteral("Select * from ") + de + QStringLiteral(" Order by ") + ordem,
                valores);
        int j = 0;
        for (; !rs.eof(); rs.moveNext()) {
            ++j;
            // Rows added by another workstation after the count are still given to `linha` but no
            // longer reported: with a count of 3 and 4 rows read, the fourth leaves the progress
            // at 3 of 3.
            if (progresso && j <= maximo) progresso(legenda, j, maximo);
            linha(rs);
        }
    }
    // Fits only tables that have both a Codigo and a Descricao column.
    QStringList itens(const QString& legenda, const QString& tabela) {
        QStringList r;
        le(legenda, tabela, {}, QStringLiteral("Codigo"), [&r](const db::Recordset& rs) {
            r << ItemCodigo(rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("Descricao")));
        });
        return r;
    }
};


} // namespace

void InsereMotivoSuspensao(db::Connection& c) {
    try {
        db::Transaction t(c);
        c.exec(QStringLiteral("Insert into dnvMotivoAfastamentoeSocial (Codigo, Descricao) values (?, ?)"),
               {kMotivoSuspensao, kDescricaoSuspensao});
        t.commit();
    } catch (const db::DbError&) {
        // The transaction has already gone out of scope here, so this count sees the table as
        // stored. A row found means the refused insert was not needed; otherwise the original
        // error is thrown again.
        const int presente =
            c.scalar(QStringLiteral("Select count(*) from dnvMotivoAfastamentoeSocial Where Codigo = ?"),
                     {kMotivoSuspensao})
                .toInt();
        if (presente == 0) throw;
    }
}

ListasAfastamento CarregaListasAfastamento(db::Connection& c, int empresa,
                                           const ProgressoCarga& progresso) {
    ListasAfastamento l;
    Leitura ler{c, progresso};

    ler.le(QStringLiteral("Carregando tabela de Situações do Empregado"),
           QStringLiteral("dnvSituacaoRAIS"), {}, QStringLiteral("Codigo"),
           [&l](const db::Recordset& rs) {
               const QString codigo = rs.text(QStringLiteral("Codigo"));
               const QString descricao = rs.text(QStringLiteral("Descricao"));
               l.motivos << ItemCodigo(codigo, descricao);
               // The key is stored without trailing blanks, so a lookup must use a trimmed code
               // too; the list item above gets the code as read.
               l.tabelas.motivos.insert(text::trimRight(codigo), descricao);
           });
    // Only the caption is reported, as 0 of 1; no rows are read for it.
    if (progresso) progresso(QStringLiteral("Carregando tabela de Códigos de Municípios"), 0, 1);
    ler.le(QStringLiteral("Carregando tabela de Estados"), QStringLiteral("dnvEstados"), {},
           QStringLiteral("Sigla"),
           [&l](const db::Recordset& rs) { l.estados << rs.text(QStringLiteral("Sigla")); });
    if (progresso) progresso(QStringLiteral("Carregando tabela de Países"), 0, 1);

    // Set while the rows go by, which spares a second query for reason 37.
    bool tem37 = false;
    ler.le(QStringLiteral("Carregando tabela de Motivos Afastamento"),
           QStringLiteral("dnvMotivoAfastamentoeSocial"), {}, QStringLiteral("Codigo"),
           [&](const db::Recordset& rs) {
               const int codigo = rs.integer(QStringLiteral("Codigo"));
               if (codigo == kMotivoSuspensao) tem37 = true;
               l.motivoseSocial << ItemMotivoeSocial(codigo, rs.text(QStringLiteral("Descricao")));
           });
    if (!tem37) {
        // The item joins the end of the list, after the codes read, so this load already offers it
        // without reading the table again.
        l.motivoseSocial << ItemMotivoeSocial(kMotivoSuspensao, kDescricaoSuspensao);
        InsereMotivoSuspensao(c);
    }
    if (progresso)
        progresso(QStringLiteral("Carregando tabela de Codificação Acidente Trabalho"), 0, 1);
    l.lesoes = ler.itens(QStringLiteral("Carregando tabela de Natureza Lesão"),
                         QStringLiteral("dnvNaturezaLesao"));
    l.situacoesGeradoras = ler.itens(QStringLiteral("Carregando tabela de Situação Geradora Acidente"),
                                     QStringLiteral("dnvSituacaoGeradoraAcidente"));
    l.agentes = ler.itens(QStringLiteral("Carregando tabela de Agente Causador Acidente"),
                          QStringLiteral("dnvAgenteCausadorAcidente"));
    // Appended to the agents, not assigned: both tables feed one list, each part in its own code
    // order.
    l.agentes << ler.itens(QStringLiteral("Carregando tabela de Situação Geradora Doença"),
                           QStringLiteral("dnvSituacaoGeradoraDoenca"));
    l.partes = ler.itens(QStringLiteral("Carregando tabela de Parte Corpo Atingida"),
                         QStringLiteral("dnvParteCorpoAtingida"));

    // The values must follow the placeholders: the company first, then those of the filter text
    // appended after it.
    QVariantList filtro{empresa};
    filtro << gFiltroEstruturasValores;
    ler.le(QStringLiteral("Carregando tabela de Empregados"),
           QStringLiteral("dnvEmpregados Where CodigoEmpresa = ?") + gFiltroEstruturas, filtro,
           QStringLiteral("Nome"), [&l](const db::Recordset& rs) {
               l.empregados << ItemEmpregado(rs.integer(QStringLiteral("CodigoEmpregado")),
                                             rs.text(QStringLiteral("Nome")));
           });

    // The structure definition of the current company, then its nodes at every level.
    const QString legenda = QStringLiteral("Carregando tabela de Estrutura Organizacional");
    if (progresso) progresso(legenda, 0, 1);
    db::Recordset emp(c);
    // Every company is read, not just the chosen one, so that an empty table and an unknown code
    // can get different messages.
    emp.open(QStringLiteral("Select Codigo, EOTam1, EOTam2, EOTam3, EOTam4, EOTam5, EOTam6 from "
                            "dnvEmpresas Order by Codigo"));
    // Stays 0 in each refused case below, so an unknown company yields two messages: its own and
    // then the missing definition's.
    int tamanho = 0;
    if (emp.recordCount() == 0) {
        l.mensagens << QStringLiteral("Nenhuma empresa cadastrada no Dunavel!");
    } else if (empresa < 1) {
        l.mensagens << QStringLiteral("Nenhuma empresa selecionada!");
    } else if (!emp.find(QStringLiteral("Codigo"), empresa)) {
        l.mensagens << QStringLiteral("Empresa selecionada não existe!");
    } else {
        // The width of a full structure code is the sum of its six level widths: 2, 3 and 4 with
        // the rest 0 give 9.
        for (int k = 1; k <= 6; ++k)
            tamanho += static_cast<std::int16_t>(emp.integer(QStringLiteral("EOTam%1").arg(k)));
    }
    emp.close();
    l.tabelas.tamanhoEstrutura = tamanho;
    // With no widths the nodes cannot be laid out, so the load ends here with the structure list
    // empty and the other lists filled.
    if (tamanho == 0) {
        l.mensagens << QStringLiteral("Não foi encontrado a definição da Estrutura "
                                      "Organizacional na tabela de Empresas !");
        return l;
    }
    l.tabelas.estruturasAbertas = true;
    // Counted without the user's condition, so the message speaks of the company: a user allowed
    // none of its existing nodes gets an empty list and no message.
    const int nos = c.scalar(QStringLiteral("Select count(*) from dnvEstruturaOrganizacional "
                                            "Where CodigoEmpresa = ?"),
                             {empresa})
                        .toInt();
    if (nos == 0)
        l.mensagens << QStringLiteral("Não foi encontrado nenhuma Estrutura Organizacional cadastrada!");
    // Only the user's nodes: a leave's employee put elsewhere would leave the user's sight.
    const Condicao permitidos = CondicaoNosPermitidos();
    QVariantList valores{empresa};
    valores << permitidos.valores;
    ler.le(legenda, QStringLiteral("dnvEstruturaOrganizacional Where CodigoEmpresa = ?") + permitidos.sql,
           valores, QStringLiteral("CodigoEstrutura"), [&](const db::Recordset& rs) {
               // Trimmed once, so the set used by the checks and the list item are built from the
               // same code.
               const QString codigo = text::trimRight(rs.text(QStringLiteral("CodigoEstrutura")));
               l.tabelas.estruturas.insert(codigo);
               l.estruturas << ItemEstrutura(codigo, rs.text(QStringLiteral("Nome")), tamanho);
           });
    return l;
}
