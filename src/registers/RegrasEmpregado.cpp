/*
 * Loads the reference rows behind the coded boxes once, builds each box's items from them and
 * checks what the operator leaves in a box. CarregaReferencias fills a ReferenciasEmpregado, and
 * ItensLista and VerificaLista then work on those rows without querying again, so the load must
 * come first. What differs between boxes sits in one rule table, picked by the list's enum value,
 * while Linhas picks the matching rows. A check returns messages, the new text and flags for focus
 * and saving, and leaves acting on them to the caller. The remaining functions settle the function
 * title, hours, plain numbers and the CPF.
 */
#include "RegrasEmpregado.h"
#include "RegrasEmpresa.h"
#include "RegrasReferencias.h"
#include "core/CatalogoJanelas.h"
#include "core/Globals.h"
#include "core/ListasPermitidas.h"
#include "core/Numeros.h"
#include "platform/db/Recordset.h"

namespace {

// How each coded box reads its code and what it says.
struct RegraLista {
    // The structure has 0 here because its length varies by company and comes from
    // tamanhoEstrutura.
    int largura;           // leading characters of the code (0: the structure's length)
    // Compared as a number when set, so leading zeros in the stored code don't matter; otherwise
    // the texts must be equal.
    bool numerica;
    bool maiusculas;       // a text code is cut and upper-cased in the box first
    bool acimaDeZero;      // rules and event tables: 0 is refused without a search
    QString vaziaObrigatoria;  // blank refused with this message ("" : accepted)
    QString semLinhas;     // the table has no row
    // With an empty table the box is cleared instead of keeping a code that nothing can confirm.
    bool semLinhasEsvazia;
    // Whether an empty table also stops the save. Rules and events leave it off, so an employee
    // can be saved while those tables have no rows.
    bool semLinhasInvalida;
    QString invalido;
    // A required list: the register that keeps its rows, named when it has none.
    const char* cadastro = nullptr;
};

// " Cadastre em "Cadastros / Situação do Empregado"." for the window that keeps the rows,
// as its menu entry reads.
QString OndeCadastrar(const char* janela) {
    // A list without a register passes null and gets an empty text, which callers can append to a
    // message without a test.
    const EntradaCatalogo* e = janela ? EntradaJanela(QString::fromLatin1(janela)) : nullptr;
    // A negative menu index must be ruled out here, before it is cast to an unsigned index into
    // the menus below.
    if (!e || e->menu < 0 || !e->legenda) return {};
    // Menu captions carry "&" before the shortcut letter; it is dropped and runs of blanks become
    // one, so "&Cadastros" reads "Cadastros".
    auto limpa = [](const char* legenda) {
        return QString::fromUtf8(legenda).remove(QLatin1Char('&')).simplified();
    };
    return QStringLiteral(" Cadastre em \"%1 / %2\".")
        .arg(limpa(MenusCatalogo()[static_cast<std::size_t>(e->menu)].legenda), limpa(e->legenda));
}

// The rows are found by position: they must stand in the same order as the values of
// ListaEmpregado, and a new value needs its row at the same place.
const RegraLista& Regra(ListaEmpregado l) {
    static const RegraLista regras[] = {
        {4, true, false, false, {}, QStringLiteral("Nenhum Cargo cadastrado !"), true, true,
         QStringLiteral("Código do Cargo inválido!")},
        {2, false, true, false, {}, QStringLiteral("Nenhum Estado cadastrado!"), true, true,
         QStringLiteral("Sigla do Estado inválida!")},
        {0, false, false, false,
         QStringLiteral("Estrutura Organizacional é um campo obrigatório !"),
         QStringLiteral("Nenhuma Estrutura Organizacional cadastrada!"), false, true,
         QStringLiteral("Código da Estrutura Organizacional inválido!"),
         "FrmEstruturaOrganizacional"},
        {4, true, false, false, {}, QStringLiteral("Nenhum Horário cadastrado!"), true, true,
         QStringLiteral("Código do Horário de Trabalho inválido!")},
        {2, false, true, false, {}, QStringLiteral("Nenhuma Causa da Rescisão cadastrada!"), true,
         true, QStringLiteral("Causa da Rescisão inválida!")},
        {2, false, true, false, {}, QStringLiteral("Nenhuma Situação do Empregado encontrada!"),
         true, true, QStringLiteral("Situação do Empregado inválida!"), "FrmSituacaoRAIS"},
        {3, true, false, true, {}, QStringLiteral("Nenhuma Regra Apontamento cadastrada!"), true,
         false, QStringLiteral("Regra Apontamento inválida !")},
        {3, true, false, true, {}, QStringLiteral("Nenhum Evento Apontamento cadastrado!"), true,
         false, QStringLiteral("Evento Apontamento inválido !")},
        {1, false, true, false, QStringLiteral("Forma de Pagamento é um campo obrigatório!"), {},
         false, false, QStringLiteral("Forma de Pagamento inválida!")},
    };
    return regras[static_cast<int>(l)];
}

// Returns a reference into `r`, or to the static payment list, so nothing is copied; the result
// must not outlive `r`. The forms of payment have no table and are fixed here.
const QList<ItemReferencia>& Linhas(ListaEmpregado l, const ReferenciasEmpregado& r) {
    static const QList<ItemReferencia> formas = {{QStringLiteral("1"), QStringLiteral("Mensalista")},
                                                 {QStringLiteral("5"), QStringLiteral("Horista")}};
    switch (l) {
    case ListaEmpregado::Cargo: return r.cargos;
    case ListaEmpregado::Estado: return r.estados;
    case ListaEmpregado::Estrutura: return r.estruturas;
    case ListaEmpregado::Horario: return r.horarios;
    case ListaEmpregado::Causa: return r.causasRescisao;
    case ListaEmpregado::Situacao: return r.situacoes;
    case ListaEmpregado::Regra: return r.regras;
    case ListaEmpregado::Evento: return r.eventos;
    case ListaEmpregado::FormaPagamento: return formas;
    }
    return formas;
}

// A code that isn't a number converts to 0 and is formatted as such.
QString Caixa(const QString& codigo, const char* mascara) {
    return FormataNumero(codigo.toLongLong(), QString::fromLatin1(mascara));
}

// Reads a table into `itens`: its count first, for the progress maximum (a count of 0 taken
// as 1).
void Le(db::Connection& c, const QString& legenda, const QString& sufixoContagem,
        const QString& sql, const QString& colunaCodigo, const QString& colunaDescricao,
        QList<ItemReferencia>& itens,
        const std::function<void(const QString&, int, int)>& progresso, int& maximo,
        const QVariantList& valores = {}) {
    // The caption appears with the previous table's maximum, since this table's count is not known
    // yet.
    if (progresso) progresso(legenda, 0, maximo);
    // Without a count clause `maximo` keeps the value the caller passed in.
    if (!sufixoContagem.isEmpty()) {
        db::Recordset conta(c);
        conta.open(QStringLiteral("Select ") + gSqlContagem + sufixoContagem, valores);
        const int qtd = conta.recordCount() > 0 ? conta.integer(QStringLiteral("qtd")) : 0;
        maximo = qtd > 0 ? qtd : 1;
    }
    db::Recordset rs(c);
    rs.open(sql, valores);
    // Cleared first so that a second load replaces the rows instead of doubling them.
    itens.clear();
    int n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        // Rows beyond the maximum are still read but no longer reported, because the maximum may
        // belong to another table or to an older count.
        if (progresso && n <= maximo) progresso(legenda, n, maximo);
        // The code is trimmed because VerificaLista compares text codes for exact equality;
        // padding from the column would make them all fail.
        itens.append({rs.text(colunaCodigo).trimmed(), rs.text(colunaDescricao)});
    }
}

}  // namespace

void CarregaReferencias(db::Connection& c, int empresa, ReferenciasEmpregado& r,
                        const std::function<void(const QString&, int, int)>& progresso,
                        const std::function<void(const QString&)>& aviso) {
    auto avisa = [&](const QString& m) {
        if (aviso) aviso(m);
    };
    // Shared by all the reads below: each counted table leaves its maximum to the next one.
    int maximo = 1;
    const QString cod = QStringLiteral("Codigo"), desc = QStringLiteral("Descricao");
    Le(c, QStringLiteral("Carregando tabela de Estados"), QStringLiteral(" from dnvEstados"),
       QStringLiteral("Select * from dnvEstados Order by Sigla"), QStringLiteral("Sigla"), desc,
       r.estados, progresso, maximo);
    Le(c, QStringLiteral("Carregando tabela de Cargos"), QStringLiteral(" from dnvCargo"),
       QStringLiteral("Select * from dnvCargo Order by Codigo"), cod, desc, r.cargos, progresso,
       maximo);
    Le(c, QStringLiteral("Carregando tabela de Códigos Situação"),
       QStringLiteral(" from dnvSituacaoRAIS"),
       QStringLiteral("Select * from dnvSituacaoRAIS Order by Codigo"), cod, desc, r.situacoes,
       progresso, maximo);
    Le(c, QStringLiteral("Carregando tabela de Códigos Causas Rescisão"),
       QStringLiteral(" from dnvCausaRescisao"),
       QStringLiteral("Select * from dnvCausaRescisao Order by Codigo"), cod, desc,
       r.causasRescisao, progresso, maximo);
    Le(c, QStringLiteral("Carregando tabela de Horários"), QStringLiteral(" from dnvHorarios"),
       QStringLiteral("Select * from dnvHorarios Order by Codigo"), cod, desc, r.horarios,
       progresso, maximo);
    // Rules and events are read without a count, so their progress runs against the number of
    // schedules: with 3 schedules and 10 rules it goes from 1 to 3 and stays there.
    Le(c, QStringLiteral("Carregando tabela de Regras Apontamento"), {},
       QStringLiteral("Select CodigoRegra, Descricao from dnvRegrasApontamento order by "
                      "CodigoRegra"),
       QStringLiteral("CodigoRegra"), desc, r.regras, progresso, maximo);
    Le(c, QStringLiteral("Carregando tabela de Eventos Apontamento"), {},
       QStringLiteral("Select Codigo, Descricao from dnvEventosApontamento order by Codigo"), cod,
       desc, r.eventos, progresso, maximo);

    const QString legenda = QStringLiteral("Carregando tabela de Estrutura Organizacional");
    if (progresso) progresso(legenda, 0, maximo);
    // The widths are added up below, so a reload has to start again from 0.
    r.tamanhoEstrutura = 0;
    {
        db::Recordset emp(c);
        // All companies are read, not just the chosen one, so that an empty table, no selection
        // and an unknown company can each get their own message.
        emp.open(QStringLiteral("Select Codigo, EOTam1, EOTam2, EOTam3, EOTam4, EOTam5, EOTam6 "
                                "from dnvEmpresas Order by Codigo"));
        if (emp.recordCount() == 0)
            avisa(QStringLiteral("Nenhuma empresa cadastrada no Dunavel!"));
        else if (empresa < 1)
            avisa(QStringLiteral("Nenhuma empresa selecionada!"));
        else if (emp.find(QStringLiteral("Codigo"), empresa)) {
            // Widths 2, 2, 3, 0, 0, 0 give 7, the length of a last-level code.
            for (int k = 1; k <= 6; ++k) r.tamanhoEstrutura += emp.integer(QStringLiteral("EOTam%1").arg(k));
        } else
            avisa(QStringLiteral("Empresa selecionada não existe!"));
    }
    r.estruturas.clear();
    // Tells that widths exist, not that nodes were found: it stays true with an empty node list.
    // After any of the three company messages above the sum is 0, so the missing-definition
    // message follows as well.
    r.estruturasLidas = r.tamanhoEstrutura > 0;
    if (r.estruturasLidas) {
        const int nos =
            c.scalar(QStringLiteral("Select count(*) from dnvEstruturaOrganizacional Where "
                                    "CodigoEmpresa = ?"),
                     {empresa})
                .toInt();
        // Only a warning; the load goes on and leaves the list empty. The count covers the whole
        // company, so a user whose permitted nodes are none gets an empty list without this
        // message.
        if (nos == 0)
            avisa(QStringLiteral("Não será possível cadastrar empregados, pois não foi encontrado "
                                 "nenhuma Estrutura Organizacional cadastrada!"));
        maximo = nos > 0 ? nos : 1;
        // Only the user's nodes: an employee put elsewhere would leave the user's sight.
        const Condicao permitidos = CondicaoNosPermitidos();
        // The values must follow the order of the placeholders: the company first, then those of
        // the permitted-nodes condition appended after it.
        QVariantList valores{empresa};
        valores << permitidos.valores;
        Le(c, legenda, {},
           QStringLiteral("Select * from dnvEstruturaOrganizacional Where CodigoEmpresa = ?") +
               permitidos.sql + QStringLiteral(" Order by CodigoEstrutura"),
           QStringLiteral("CodigoEstrutura"), QStringLiteral("Nome"), r.estruturas, progresso,
           maximo, valores);
    } else {
        avisa(QStringLiteral("Não foi encontrado a definição da Estrutura Organizacional na "
                             "tabela de Empresas !"));
    }
    if (progresso) progresso(QStringLiteral("Carregando outras tabelas"), 0, maximo);
    // Set last and whatever messages were given, so a load that found no company or no nodes still
    // counts as done.
    r.carregadas = true;
}

// The code opens every item because VerificaLista takes it back from the start of the text;
// changing an item's layout means changing the widths in Regra too.
QStringList ItensLista(ListaEmpregado lista, const ReferenciasEmpregado& r) {
    QStringList itens;
    const QChar b = QLatin1Char(' ');
    for (const ItemReferencia& i : Linhas(lista, r)) {
        switch (lista) {
        case ListaEmpregado::Estado: itens << i.codigo; break;
        case ListaEmpregado::Cargo: itens << Caixa(i.codigo, "####") + b + i.descricao; break;
        case ListaEmpregado::Situacao:
        case ListaEmpregado::Causa: itens << i.codigo + b + i.descricao; break;
        case ListaEmpregado::Horario:
            itens << Caixa(i.codigo, "####") + b + i.descricao.trimmed();
            break;
        case ListaEmpregado::Regra:
        case ListaEmpregado::Evento:
            itens << Caixa(i.codigo, "###") + QLatin1Char('-') + i.descricao.trimmed();
            break;
        case ListaEmpregado::Estrutura: {
            // The names stand in one column whatever the node's level.
            const int falta = r.tamanhoEstrutura - static_cast<int>(i.codigo.size());
            // With a full length of 7, "0102" lacks 3 characters and gets 7 blanks, plus the one
            // before the name. The padding always exceeds the missing part, so the first 7
            // characters trimmed give "0102" and never touch the name.
            const QString recuo = falta > 0 ? QString(2 * falta + 1, b) : QString();
            itens << i.codigo + recuo + b + i.descricao;
            break;
        }
        case ListaEmpregado::FormaPagamento: itens << i.codigo + QLatin1Char('-') + i.descricao; break;
        }
    }
    return itens;
}

QString OndeCadastrarLista(ListaEmpregado lista, const ReferenciasEmpregado& r) {
    // Rows present mean there is something to choose, so no hint is given; lists without a
    // register in Regra get none either.
    return Linhas(lista, r).isEmpty() ? OndeCadastrar(Regra(lista).cadastro) : QString();
}

// The tests run in a fixed order and the first that settles the matter returns: blank text,
// missing structure widths, empty table, zero code, then the search. The text returned may differ
// from the one typed, so the caller has to put it back in the box.
VerificacaoCampo VerificaLista(ListaEmpregado lista, const QString& texto,
                               const ReferenciasEmpregado& r) {
    const RegraLista& regra = Regra(lista);
    VerificacaoCampo v;
    v.texto = texto;
    // A refusal always does all three: message, focus back and save stopped. The empty-table case
    // below sets them one by one because they vary by list.
    auto rejeita = [&v](const QString& m) {
        v.mensagens << m;
        v.foco = true;
        v.invalida = true;
    };
    const QList<ItemReferencia>& linhas = Linhas(lista, r);
    // With no row to choose, a required list says where its rows are kept.
    const QString onde = OndeCadastrarLista(lista, r);
    // "sp" becomes "SP" and "1-Mensalista" becomes "1"; the box keeps this short form even if the
    // code is then refused.
    if (regra.maiusculas) v.texto = texto.left(regra.largura).toUpper();
    // A blank box passes without a search, even over an empty table, unless the list is required.
    if (v.texto.trimmed().isEmpty()) {
        if (!regra.vaziaObrigatoria.isEmpty()) rejeita(regra.vaziaObrigatoria + onde);
        return v;
    }
    const bool estrutura = lista == ListaEmpregado::Estrutura;
    const int tamanho = r.tamanhoEstrutura;
    // A picked item holds code and name, so only the structure's full length is read; a shorter
    // code loses its padding in the trim.
    const QString codigoTexto =
        estrutura ? v.texto.left(tamanho).trimmed() : v.texto.trimmed();
    // Without structure widths no node can be given: every structure is refused.
    if (estrutura && !r.estruturasLidas) {
        // Tested before the empty table, since without widths the node list is empty too and the
        // message would be the wrong one.
        rejeita(regra.invalido);
        return v;
    }
    if (linhas.isEmpty()) {
        v.mensagens << regra.semLinhas + onde;
        if (regra.semLinhasEsvazia) v.texto.clear();
        // Only the structure calls the operator back; for other lists there is nothing to pick, so
        // the focus is free to move on.
        v.foco = estrutura;
        v.invalida = regra.semLinhasInvalida;
        return v;
    }
    const qlonglong numero = regra.numerica ? CodigoDaLista(v.texto, regra.largura) : 0;
    // Job titles and schedules skip this test, so a 0 there is searched like any other code.
    if (regra.acimaDeZero && numero <= 0) {
        rejeita(regra.invalido);
        return v;
    }
    const ItemReferencia* achado = nullptr;
    for (const ItemReferencia& i : linhas) {
        // An empty stored code converts to 0 and would match a typed 0, hence the test for
        // emptiness.
        const bool igual = regra.numerica ? i.codigo.toLongLong() == numero && !i.codigo.isEmpty()
                                          : i.codigo == codigoTexto;
        if (igual) {
            achado = &i;
            break;
        }
    }
    // The level rule after this runs whether or not the code was found. With a length of 7, a
    // known "0102" gets the level message alone, an unknown one gets the invalid-code message
    // first and then the level message. The job description is set only when the title was found.
    if (!achado) rejeita(regra.invalido);
    else if (lista == ListaEmpregado::Cargo) v.descricaoCargo = achado->descricao;
    // An employee belongs to a node of the last level.
    if (estrutura && codigoTexto.size() < tamanho)
        rejeita(QStringLiteral(
            "A Estrutura Organizacional selecionada não corresponde ao último nível !"));
    return v;
}

QString FuncaoDoCargo(const QString& funcao, const QString& descricaoCargo,
                      const Variante& variante) {
    // Blanks alone count as no function; a function that is kept comes back as typed, untrimmed.
    if (funcao.trimmed().isEmpty() || variante.balquine)
        return descricaoCargo;
    return funcao;
}

QString HorasAoEntrar(const QString& texto) { return NumeroAoEntrar(texto); }

std::optional<QString> HorasAoSair(const QString& texto, const QString& mascara) {
    return NumeroAoSair(texto, mascara);
}

// Only whether a value comes back matters: the text formatted with "#" is thrown away and the box
// keeps what was typed. Blank passes because NumeroAoSair returns it as a value.
bool NumeroAceito(const QString& texto) {
    return NumeroAoSair(texto, QStringLiteral("#")).has_value();
}

// In "999.999.999-99" the dots and the dash take positions 3, 7 and 11, so the two check digits
// start at 12. The text must carry the full mask: bare digits would put other characters there.
bool CPFConfere(const QString& texto) { return DigitoCPF(texto) == texto.mid(12, 2); }
