/*
 * Checks the in-memory description of the database: its tables, their columns and keys, the
 * upgrade step that brings each one, and which columns refer to which entity. The tests reach a
 * table by name through tabela or walk the whole list from tabelas, then compare what they find
 * with names and counts written out here. General rules are checked over every table, while single
 * tables are pinned by example. Two further paths are covered: referentes, which goes from an
 * entity to the columns that point at it, and registraChaves, which must run before db::Schema can
 * answer for the keys. A deliberate change to the model needs the matching number or name changed
 * here.
 */
#include "database/DataModel.h"
#include "database/EstruturaBD.h"
#include "platform/db/Schema.h"
#include <QSet>
#include <cstring>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace modelo;

namespace {

// Ignores case, like the lookup of tables, so finding a column doesn't prove its spelling; tests
// that care about that compare nome afterwards. The pointer leads into the table's own list, and
// null means there is no such column.
const Coluna* coluna(const Tabela& t, const QString& nome) {
    for (const Coluna& c : t.colunas)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Keeps the order in which the table declares its columns, which the caller relies on when it
// compares the first names of a step.
QStringList colunasDoPasso(const Tabela& t, int passo) {
    QStringList r;
    for (const Coluna& c : t.colunas)
        if (c.passo == passo) r << c.nome;
    return r;
}

// Throws instead of asserting, because a fatal assertion can't be used in a function that returns
// a value. GoogleTest reports the exception as a failure of the running test, and the callers can
// use the reference without a null check.
const Tabela& exige(const char* nome) {
    const Tabela* t = tabela(QString::fromLatin1(nome));
    if (!t) throw std::runtime_error(std::string("tabela ausente: ") + nome);
    return *t;
}

// Compares with exact case, unlike coluna, so the names passed in must be spelled as the model
// spells them.
bool contem(const QList<Referente>& r, const QString& tabela, const QString& col) {
    for (const Referente& x : r)
        if (x.tabela == tabela && x.coluna == col) return true;
    return false;
}

} // namespace

TEST(DataModel, TodasAsTabelasExistemEBuscaIgnoraCaixa) {
    // The complete list, in the model's own spelling. DNVUSUARIOS stands in capitals because the
    // stored name is compared exactly further down.
    const char* const nomes[] = {
        "dnvApontamentos", "dnvBancoHoras", "dnvLancamentosJustificativas", "dnvControleAcessos",
        "dnvMovimentoMensal", "dnvHorarios", "dnvJustificativas", "dnvLayOutRelogio",
        "dnvRelogiosPonto", "dnvFeriadosNacionais", "dnvFeriadosRegionais", "dnvEscalaFolga",
        "dnvAuxiliarApontamentos", "dnvAuxiliarPISApontamentos", "dnvAuxiliarCartao",
        "dnvAuxiliarFiscal", "dnvHorariosTrabalhados", "dnvHorariosJustificados",
        "dnvLiberarAbonos", "dnvEmpresas", "dnvEstruturaOrganizacional", "DNVUSUARIOS",
        "dnvParametroGeral", "dnvLOG", "dnvEventos", "dnvEstados", "dnvCargo", "dnvCBO2002",
        "dnvCausaRescisao", "dnvSituacaoRAIS", "dnvRegrasApontamento", "dnvEventosApontamento",
        "dnvEmpregados", "dnvAfastamentos", "RecuperaDados", "dnvMovAcumuladoIndividual",
        "dnvMovimentoRescisao", "dnvMovAcumuladoAdiantamento", "dnvResAcumuladoAdiantamento",
        "dnvMovimentoFerias", "dnvResultadoAcumulado", "dnvMovimentoAcumulado",
        "dnvMovimento13Salario", "dnvMotivoAfastamentoeSocial", "dnvParteCorpoAtingida",
        "dnvAgenteCausadorAcidente", "dnvSituacaoGeradoraDoenca", "dnvSituacaoGeradoraAcidente",
        "dnvNaturezaLesao", "dnvMotivosAfastamento", "dnvCodificacaoAcidenteTrabalho",
        "dnvBloqueioImportacao"};
    for (const char* n : nomes) {
        const Tabela* t = tabela(QString::fromLatin1(n));
        // Fatal, since the next line reads through the pointer.
        ASSERT_NE(t, nullptr) << n;
        EXPECT_EQ(t->nome, QString::fromLatin1(n)) << "nome guardado como escrito";
    }
    // Every name above was found, so equal sizes also rule out a table in the model that this list
    // doesn't name.
    EXPECT_EQ(tabelas().size(), int(std::size(nomes)));
    // Compares addresses: both spellings must lead to the same entry, not to two entries that look
    // alike.
    EXPECT_EQ(tabela("dnvUsuarios"), tabela("DNVUSUARIOS"));
    EXPECT_EQ(tabela("DNVEVENTOSAPONTAMENTO"), tabela("dnvEventosApontamento"));
    EXPECT_EQ(tabela("dnvInexistente"), nullptr);
    // The list must be one lasting object, not built anew at each call, as pointers and references
    // into it are kept by the helpers and by these tests.
    EXPECT_EQ(&tabelas(), &tabelas());
}

TEST(DataModel, ColunasChavesEReferenciasCoerentes) {
    QSet<QString> nomesTabelas;
    for (const Tabela& t : tabelas()) {
        SCOPED_TRACE(t.nome.toStdString());
        // Names are compared in lower case because lookup ignores case: two tables differing only
        // in case would leave one of them out of reach.
        EXPECT_FALSE(nomesTabelas.contains(t.nome.toLower()));
        nomesTabelas << t.nome.toLower();
        ASSERT_FALSE(t.colunas.isEmpty());
        QSet<QString> nomes;
        for (const Coluna& c : t.colunas) {
            EXPECT_FALSE(nomes.contains(c.nome.toLower())) << c.nome.toStdString();
            nomes << c.nome.toLower();
            const bool texto = c.tipo == Tipo::Char || c.tipo == Tipo::VarChar;
            // Works in both directions: a text column must have a length, and a column of another
            // type must leave it at zero.
            EXPECT_EQ(texto, c.tamanho > 0) << c.nome.toStdString();
            // A table the upgrade creates brings all its columns; on an existing table every
            // added column accepts NULL, so rows already present can take it.
            if (t.passo > 0) {
                EXPECT_EQ(c.passo, t.passo) << c.nome.toStdString();
            } else if (c.passo > 0) {
                EXPECT_FALSE(c.notNull) << c.nome.toStdString();
            }
            // Step 0 marks what exists before the upgrade; the other steps run from 1 to
            // kUltimoPasso.
            EXPECT_TRUE(c.passo >= 0 && c.passo <= kUltimoPasso);
        }
        for (const QString& k : t.chave) {
            const Coluna* c = coluna(t, k);
            ASSERT_NE(c, nullptr) << k.toStdString();
            // A key column that took NULL could not identify a row.
            EXPECT_TRUE(c->notNull) << k.toStdString();
            EXPECT_EQ(c->passo, t.passo) << "a chave existe desde a criação";
        }
        for (const ReferenciaColuna& r : t.referencias)
            EXPECT_NE(coluna(t, r.coluna), nullptr) << r.coluna.toStdString();
    }
}

TEST(DataModel, PassosDaAtualizacao) {
    // The eight existing tables that the upgrade alters, and nothing else.
    QSet<QString> alteradas;
    // Tables the upgrade creates are left out, since all their columns carry a step and would
    // otherwise count as alterations.
    for (const Tabela& t : tabelas())
        if (t.passo == 0)
            for (const Coluna& c : t.colunas)
                if (c.passo > 0) alteradas << t.nome;
    EXPECT_EQ(alteradas, (QSet<QString>{"dnvLayOutRelogio", "dnvEventos",
                                        "dnvLancamentosJustificativas", "dnvEmpregados",
                                        "dnvApontamentos", "dnvHorarios", "dnvAfastamentos",
                                        "dnvEmpresas"}));

    // colunas is the full number of columns the step adds to the table, while primeiras holds just
    // the first names, in order. A table may appear once for each step that alters it, as
    // dnvEmpregados does for 6 and 7.
    struct Caso { const char* tabela; int passo; int colunas; QStringList primeiras; };
    const Caso casos[] = {
        {"dnvLayOutRelogio", 2, 1, {"IdEmpregado"}},
        {"dnvEventos", 4, 1, {"FormulaSempre"}},
        {"dnvLancamentosJustificativas", 5, 2, {"EntradaInicio", "EntradaFim"}},
        {"dnvEmpregados", 6, 1, {"EventoApontamento1"}},
        {"dnvEmpregados", 7, 1, {"AutorizacaoHE"}},
        {"dnvApontamentos", 8, 32, {"HorasTrabalhadas_O", "HorasAusentes_O"}},
        {"dnvHorarios", 9, 16, {"JornadaSeg", "JornadaTer"}},
        {"dnvAfastamentos", 10, 46, {"DataAcidente", "TipoAcidente"}},
        {"dnvAfastamentos", 11, 30, {"CodParteAtingidaAcidente01", "CodParteAtingidaAcidente02"}},
        {"dnvEmpresas", 12, 2, {"TipoProcessoDominio", "CodigoEmpresaDominio"}},
    };
    for (const Caso& c : casos) {
        const QStringList cols = colunasDoPasso(exige(c.tabela), c.passo);
        EXPECT_EQ(cols.size(), c.colunas) << c.tabela << " passo " << c.passo;
        // Cuts the step's list to the length of the sample: of the 32 columns of step 8, the first
        // two are compared.
        EXPECT_EQ(cols.mid(0, c.primeiras.size()), c.primeiras) << c.tabela;
    }

    // Step 8 keeps the engine's default nullability nowhere: the overtime compensated twin
    // accepts NULL like the 31 others, so day rows already present keep NULL.
    const Tabela& ap = exige("dnvApontamentos");
    ASSERT_NE(coluna(ap, "HorasExtrasCompensado_O"), nullptr);
    EXPECT_FALSE(coluna(ap, "HorasExtrasCompensado_O")->notNull);
    // Every "_O" column is the twin of a current result; the four hours-bank ones have none.
    int numericas = 0;
    for (const QString& n : colunasDoPasso(ap, 8)) {
        const Coluna* c = coluna(ap, n);
        ASSERT_TRUE(n.endsWith("_O"));
        // Dropping the last two characters gives the name of the current result:
        // "HorasTrabalhadas_O" leads to "HorasTrabalhadas", which must exist before the upgrade.
        const Coluna* atual = coluna(ap, n.chopped(2));
        ASSERT_NE(atual, nullptr) << n.toStdString();
        EXPECT_EQ(atual->passo, 0);
        if (c->tipo == Tipo::Numeric) ++numericas;
    }
    // The step adds 32 columns; the one that isn't numeric is Observacoes_O, checked below.
    EXPECT_EQ(numericas, 31);
    for (const char* bh : {"HorasExtrasBH", "FaltasBH", "DSRBH", "AtrasosBH"}) {
        EXPECT_NE(coluna(ap, bh), nullptr);
        EXPECT_EQ(coluna(ap, QString::fromLatin1(bh) + "_O"), nullptr);
    }
    const Coluna* obsO = coluna(ap, "Observacoes_O");
    ASSERT_NE(obsO, nullptr);
    EXPECT_EQ(obsO->tipo, Tipo::Char);
    EXPECT_EQ(obsO->tamanho, 30);

    // Names kept exactly as the upgrade spells them.
    EXPECT_EQ(coluna(exige("dnvHorarios"), "perHorFlexivel")->nome, "perHorFlexivel");
    // The spelling is part of the schema, odd as it looks. Correcting it in the model would name a
    // column the upgrade doesn't create.
    EXPECT_EQ(coluna(exige("dnvAfastamentos"), "LaterialidadeAcidente07")->nome,
              "LaterialidadeAcidente07");
}

TEST(DataModel, TabelasCriadasEContagens) {
    const Tabela& pis = exige("dnvAuxiliarPISApontamentos");
    EXPECT_EQ(pis.passo, 1);
    EXPECT_EQ(pis.chave, (QStringList{"CodigoEmpresa", "Cracha", "Data", "Hora", "Chave"}));
    EXPECT_EQ(pis.colunas.size(), 9);
    EXPECT_FALSE(coluna(pis, "Sentido")->notNull);

    const Tabela& cartao = exige("dnvAuxiliarCartao");
    EXPECT_EQ(cartao.passo, 3);
    EXPECT_TRUE(cartao.chave.isEmpty());
    // Fatal because the checks that follow index up to column 11.
    ASSERT_EQ(cartao.colunas.size(), 12);
    EXPECT_EQ(cartao.colunas[0].nome, "Linha1_1");
    // Index 6 starts the second half: the six columns ending in _1 come first, then the six ending
    // in _2.
    EXPECT_EQ(cartao.colunas[6].nome, "Linha1_2");
    EXPECT_EQ(cartao.colunas[11].nome, "Linha6_2");
    for (const Coluna& c : cartao.colunas) {
        EXPECT_EQ(c.tipo, Tipo::Char);
        EXPECT_EQ(c.tamanho, 100);
        EXPECT_FALSE(c.notNull);
    }

    // Counts the code tables created by step 10, the same step that adds 46 columns to
    // dnvAfastamentos. Each has just a code, which is its key, and a description.
    int esocial = 0;
    for (const Tabela& t : tabelas())
        if (t.passo == 10) {
            ++esocial;
            EXPECT_EQ(t.chave, QStringList{"Codigo"});
            ASSERT_EQ(t.colunas.size(), 2);
            EXPECT_EQ(t.colunas[1].nome, "Descricao");
        }
    EXPECT_EQ(esocial, 8);
    EXPECT_EQ(exige("dnvMotivoAfastamentoeSocial").colunas[0].tipo, Tipo::Int);
    EXPECT_TRUE(exige("dnvMotivoAfastamentoeSocial").colunas[1].notNull);
    EXPECT_FALSE(exige("dnvParteCorpoAtingida").colunas[1].notNull);

    // Punch sets of 24 slots, two digits each.
    for (const char* tabelaSlots : {"dnvApontamentos", "dnvHorariosTrabalhados"}) {
        const Tabela& t = exige(tabelaSlots);
        for (const char* prefixo : {"Apont", "ApontOrig", "ApontJus"}) {
            int n = 0;
            // The length test keeps the sets apart, since "Apont" also begins the other names:
            // "Apont01" has 7 characters and counts, "ApontOrig01" has 11 and doesn't. toInt gives
            // 0 for an ending that is no number, which drops those columns too.
            for (const Coluna& c : t.colunas)
                if (c.nome.startsWith(QLatin1String(prefixo)) &&
                    c.nome.size() == int(strlen(prefixo)) + 2 && c.nome.right(2).toInt() > 0)
                    ++n;
            EXPECT_EQ(n, 24) << tabelaSlots << " " << prefixo;
        }
    }
    EXPECT_NE(coluna(exige("dnvApontamentos"), "ApontRel24"), nullptr);
    EXPECT_EQ(coluna(exige("dnvApontamentos"), "ApontJus01")->tipo, Tipo::SmallInt);

    // These two tables are too wide to list, so the number of columns and the last name stand for
    // the whole; a column lost or added shows up here.
    EXPECT_EQ(exige("dnvRegrasApontamento").colunas.size(), 110);
    EXPECT_EQ(exige("dnvEventosApontamento").colunas.size(), 175);
    EXPECT_EQ(exige("dnvEventosApontamento").colunas.last().nome, "EvHESaiFol6");
}

TEST(DataModel, ChavesLogicas) {
    // The lists are compared in order, so swapping two key columns fails even though the set stays
    // the same.
    EXPECT_EQ(exige("dnvApontamentos").chave,
              (QStringList{"CodigoEmpresa", "CodigoEmpregado", "DataApontamento"}));
    EXPECT_EQ(exige("dnvEmpresas").chave, QStringList{"Codigo"});
    EXPECT_EQ(exige("dnvLiberarAbonos").chave,
              (QStringList{"CodigoUsuario", "CodigoEmpresa", "CodigoEmpregado", "DataApontamento",
                           "Ocorrencia", "EstruturaOrganizacional"}));
    // An empty key is a valid state, meaning the table declares no columns that identify a row.
    for (const char* semChave : {"dnvLOG", "dnvParametroGeral", "dnvLancamentosJustificativas",
                                 "dnvAuxiliarFiscal", "RecuperaDados"})
        EXPECT_TRUE(exige(semChave).chave.isEmpty()) << semChave;

    // Called twice on purpose: a repeated registration must leave the keys as they were, not
    // append to them.
    registraChaves();
    registraChaves();
    // Asked in another case than the model's spelling, so the lookup in the schema must ignore
    // case as well.
    EXPECT_EQ(db::Schema::logicalKey("DNVAPONTAMENTOS"),
              (QStringList{"CodigoEmpresa", "CodigoEmpregado", "DataApontamento"}));
    EXPECT_EQ(db::Schema::logicalKey("dnvUsuarios"), QStringList{"CodigoUsuario"});
    // A table without a key answers with an empty list.
    EXPECT_TRUE(db::Schema::logicalKey("dnvLOG").isEmpty());
}

TEST(DataModel, Referentes) {
    const QList<Referente> empresa = referentes(Referencia::Empresa);
    EXPECT_TRUE(contem(empresa, "dnvApontamentos", "CodigoEmpresa"));
    EXPECT_TRUE(contem(empresa, "dnvEstruturaOrganizacional", "CodigoEmpresa"));
    // Every table with a company column refers to the company, but the company itself.
    for (const Tabela& t : tabelas())
        if (coluna(t, "CodigoEmpresa")) {
            // Makes the rule hold for tables added later: a CodigoEmpresa column that isn't marked
            // as a reference to the company fails here.
            EXPECT_TRUE(contem(empresa, t.nome, "CodigoEmpresa")) << t.nome.toStdString();
        }
    EXPECT_FALSE(contem(empresa, "dnvEmpresas", "Codigo"));

    // Employees and structure nodes are codes within a company: their referents carry a
    // company column for the caller's condition.
    for (Referencia alvo : {Referencia::Empregado, Referencia::Estrutura}) {
        const QList<Referente> r = referentes(alvo);
        EXPECT_FALSE(r.isEmpty());
        // exige also proves that the table named by the referent exists, as it throws otherwise.
        // The temporary from toLatin1 lives until the end of the full expression, so its pointer
        // stays valid during the call.
        for (const Referente& x : r)
            EXPECT_NE(coluna(exige(x.tabela.toLatin1().constData()), "CodigoEmpresa"), nullptr)
                << x.tabela.toStdString();
    }
    EXPECT_TRUE(contem(referentes(Referencia::Empregado), "dnvAfastamentos", "CodigoEmpregado"));
    EXPECT_TRUE(contem(referentes(Referencia::Estrutura), "dnvEmpregados",
                       "EstruturaOrganizacional"));
    EXPECT_TRUE(contem(referentes(Referencia::Horario), "dnvEmpregados", "HorarioApontamento6"));
    EXPECT_TRUE(contem(referentes(Referencia::Regra), "dnvEstruturaOrganizacional",
                       "RegraApontamento"));
    // EventoApontamento1 is added by upgrade step 6, so the answer covers added columns as well as
    // those that were there before.
    EXPECT_TRUE(contem(referentes(Referencia::TabelaEventos), "dnvEmpregados",
                       "EventoApontamento1"));
    EXPECT_TRUE(contem(referentes(Referencia::Relogio), "dnvApontamentos", "ApontRel24"));
    EXPECT_TRUE(contem(referentes(Referencia::Justificativa), "dnvLancamentosJustificativas",
                       "CodigoJustificativa"));
    // Asking for no entity gives nothing, rather than every column that refers to none.
    EXPECT_TRUE(referentes(Referencia::Nenhuma).isEmpty());
}
