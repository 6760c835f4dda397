#include "EstruturaBD.h"
#include "DataModel.h"
#include "ESocial.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/security/Senha.h"
#include "platform/text/Text.h"
#include <algorithm>
#include <optional>

using modelo::Tipo;

namespace {

// A column a step declares. `fill` is what the step writes into rows already present
// (invalid: nothing). `espaco` keeps the SQL Server text's blank before the size
// ("char (8)") where the original statement has it.
struct Col {
    QString nome;
    Tipo tipo = Tipo::Char;
    int tamanho = 0;
    bool notNull = false;
    QVariant fill;
    bool espaco = false;
    int casas = 2;  // decimal places of a Numeric
};

// A table a step creates. SQL Server renders it either in the short form
// ("Create Table t (c int NOT NULL, ...)") or in the bracketed form with ON [PRIMARY].
struct TabelaNova {
    QString nome;
    QList<Col> colunas;
    QStringList chave;           // primary key PK_<nome>; empty: none
    bool colchetes = false;      // bracketed CREATE
    bool chaveColchetes = true;  // bracketed key columns
};

struct Passo {
    int numero = 0;
    QString tabela;   // the probed table: the one created or altered
    QString sonda;    // the probed column
    QString rotulo;
    QList<TabelaNova> criadas;
    QList<QList<Col>> alteracoes;    // one ALTER ... ADD of `tabela` per group
    QList<QList<Col>> atualizacoes;  // one UPDATE of `tabela` per group, setting the fills
    bool updateMinusculo = false;    // SQL Server text "Update t set" rather than "UPDATE t SET"
    bool tabelasESocial = false;
    const ChaveUnica* chaveUnica = nullptr;  // the step makes this key; its probe reads the index
};

Col texto(const QString& nome, int tamanho, const QVariant& fill = QString(" ")) {
    return {nome, Tipo::Char, tamanho, false, fill};
}
Col inteiro(const QString& nome, const QVariant& fill = 0) {
    return {nome, Tipo::Int, 0, false, fill};
}
Col numerico(const QString& nome) { return {nome, Tipo::Numeric, 0, false, {}}; }

QList<Col> numerados(const QString& prefixo, int tamanho) {
    QList<Col> r;
    for (int i = 1; i <= 10; ++i)
        r << texto(prefixo + text::padKeep(QString::number(i), 2, text::Align::Right,
                                           QLatin1Char('0')),
                   tamanho);
    return r;
}

QList<Col> textos(const QList<QPair<QString, int>>& defs) {
    QList<Col> r;
    for (const auto& [nome, tamanho] : defs)
        r << texto(nome, tamanho);
    return r;
}

QList<Passo> montaPassos() {
    QList<Passo> ps;

    Passo p1{1, "dnvAuxiliarPISApontamentos", "Cracha", ">> Tabela: AuxiliarPISApontamentos"};
    p1.criadas << TabelaNova{"dnvAuxiliarPISApontamentos",
                             {{"CodigoEmpresa", Tipo::Int, 0, true},
                              {"Cracha", Tipo::Char, 11, true},
                              {"Data", Tipo::Char, 8, true, {}, true},
                              {"Hora", Tipo::Char, 5, true},
                              {"Sentido", Tipo::Char, 5},
                              {"Relogio", Tipo::Char, 5},
                              {"Funcao", Tipo::Char, 5},
                              {"Salto", Tipo::Numeric, 0, false, {}, true},
                              {"Chave", Tipo::Char, 24, true}},
                             {"CodigoEmpresa", "Cracha", "Data", "Hora", "Chave"}};
    ps << p1;

    Passo p2{2, "dnvLayOutRelogio", "IdEmpregado", ">> Tabela: LayOutRelogio"};
    p2.alteracoes << QList<Col>{texto("IdEmpregado", 1)};
    p2.updateMinusculo = true;
    ps << p2;

    Passo p3{3, "dnvAuxiliarCartao", "Linha1_1", ">> Tabela: AuxiliarCartao"};
    TabelaNova cartao{"dnvAuxiliarCartao"};
    for (int etiqueta = 1; etiqueta <= 2; ++etiqueta)
        for (int linha = 1; linha <= 6; ++linha)
            cartao.colunas << Col{QString("Linha%1_%2").arg(linha).arg(etiqueta), Tipo::Char, 100};
    p3.criadas << cartao;
    ps << p3;

    Passo p4{4, "dnvEventos", "FormulaSempre", ">> Tabela: Eventos"};
    p4.alteracoes << QList<Col>{texto("FormulaSempre", 1)};
    p4.updateMinusculo = true;
    ps << p4;

    Passo p5{5, "dnvLancamentosJustificativas", "EntradaInicio",
             ">> Tabela: LancamentosJustificativas"};
    p5.alteracoes << QList<Col>{texto("EntradaInicio", 5, QString("00:00")),
                                texto("EntradaFim", 5, QString("23:59"))};
    ps << p5;

    Passo p6{6, "dnvEmpregados", "EventoApontamento1", ">> Tabela: Empregados"};
    p6.alteracoes << QList<Col>{inteiro("EventoApontamento1")};
    ps << p6;

    Passo p7{7, "dnvEmpregados", "AutorizacaoHE", ">> Tabela: Empregados"};
    p7.alteracoes << QList<Col>{texto("AutorizacaoHE", 10, QString(10, ' '))};
    ps << p7;

    // The original calculation's results: rows already present keep NULL.
    Passo p8{8, "dnvApontamentos", "HorasTrabalhadas_O", ">> Tabela: Apontamentos"};
    QList<Col> g8a, g8b;
    for (const char* n : {"HorasTrabalhadas_O", "HorasAusentes_O", "HorasTotais_O",
                          "HorasExtras_O", "HorasExtrasEnt_O", "HorasExtrasInt_O",
                          "HorasExtrasSai_O", "HorasExtrasCompensado_O", "HorasExtrasDiaSeg_O",
                          "HorasExtrasExc_O", "HorasExtrasAbonadas_O", "AdicNoturno_O",
                          "AdicNoturnoExc_O", "AdicNoturnoAbonados_O"})
        g8a << numerico(n);
    for (const char* n : {"Faltas_O", "FaltasEmHoras_O", "FaltasAbonadas_O",
                          "FaltasEmHorasAbonadas_O", "DSR_O", "DSREmHoras_O", "DSRAbonado_O",
                          "DSREmHorasAbonado_O", "Atrasos_O", "AtrasosEnt_O", "AtrasosInt_O",
                          "AtrasosSai_O", "AtrasosCompensado_O", "AtrasosAbonados_O",
                          "HorasTrabalhadasDiurna_O", "HorasTrabalhadasNoturna_O",
                          "HorasExtrasNoturna_O"})
        g8b << numerico(n);
    g8b << texto("Observacoes_O", 30, {});
    p8.alteracoes << g8a << g8b;
    ps << p8;

    Passo p9{9, "dnvHorarios", "JornadaSeg", ">> Tabela: Horarios"};
    QList<Col> g9;
    for (const char* prefixo : {"Jornada", "Intervalo"})
        for (const char* dia : {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"})
            g9 << inteiro(QString(prefixo) + dia);
    g9 << texto("TipoIntervalo", 1) << texto("perHorFlexivel", 1);
    p9.alteracoes << g9;
    ps << p9;

    Passo p10{10, "dnvAfastamentos", "CodMotivoAfastamento", ">> Tabela: Afastamentos"};
    const QList<Col> g10a = textos({{"DataAcidente", 8}, {"TipoAcidente", 6},
                                    {"HoraAcidente", 5}, {"HsTrabAcidente", 5},
                                    {"TipoCATAcidente", 1}, {"IndObitoAcidente", 1},
                                    {"DataObitoAcidente", 8}, {"IndComunPoliciaAcidente", 1},
                                    {"CodSitGeradoraAcidente", 9}, {"TipoIncCATAcidente", 1},
                                    {"ObsAcidente", 255}});
    const QList<Col> g10b = textos({{"TipoLocalAcidente", 1}, {"DescLocalAcidente", 80},
                                    {"EnderecoAcidente", 80}, {"NrEndAcidente", 10},
                                    {"CodMunicAcidente", 8}, {"UFEndAcidente", 2},
                                    {"CNPJLocalAcidente", 19}, {"CodPaisAcidente", 3},
                                    {"CodPostalAcidente", 12}, {"CodParteAtingidaAcidente", 9},
                                    {"LaterialidadeAcidente", 1}, {"CodAgntCausadorAcidente", 9}});
    QList<Col> g10c = textos({{"CodCNESAtestado", 7}, {"DataAtendimentoAtestado", 8},
                              {"HoraAtendimentoAtestado", 5}, {"IndInternacaoAtestado", 1}});
    g10c << inteiro("DurTratamentoAtestado");
    g10c << textos({{"IndAfastamentoAtestado", 1}, {"CodLesaoAtestado", 9},
                    {"DescComplemLesaoAtestado", 200}, {"DiagnProvavelAtestado", 100},
                    {"CodCIDAtestado", 4}, {"ObsAtestado", 255}});
    const QList<Col> g10d = textos({{"MedicoAtestado", 70}, {"OCMedicoAtestado", 1},
                                    {"InscOCMedicoAtestado", 14}, {"UFOCMedicoAtestado", 2},
                                    {"DataCatOrigemAcidente", 8}, {"NrCATOrigemAcidente", 40},
                                    {"CodMotivoAfastamento", 2}, {"IndMesmoAfastAnterior", 1},
                                    {"TipoAcidenteTransito", 1}, {"CodOrigRetificacao", 1},
                                    {"TipoProcRetificacao", 1}, {"NrProcRetificacao", 20}});
    p10.alteracoes << g10a << g10b << g10c << g10d;
    p10.atualizacoes << (g10a + g10b) << (g10c + g10d);
    p10.tabelasESocial = true;
    ps << p10;

    Passo p11{11, "dnvAfastamentos", "CodParteAtingidaAcidente01", ">> Tabela: Afastamentos"};
    p11.alteracoes << numerados("CodParteAtingidaAcidente", 9)
                   << numerados("LaterialidadeAcidente", 1)
                   << numerados("CodAgntCausadorAcidente", 9);
    ps << p11;

    Passo p12{12, "dnvEmpresas", "TipoProcessoDominio", ">> Tabela: Empresas"};
    p12.alteracoes << QList<Col>{texto("TipoProcessoDominio", 2),
                                 texto("CodigoEmpresaDominio", 4)};
    ps << p12;

    Passo p13{13, "dnvBloqueioImportacao", "CodigoEmpresa", ">> Tabela: BloqueioImportacao"};
    p13.criadas << TabelaNova{"dnvBloqueioImportacao",
                              {{"CodigoEmpresa", Tipo::Int, 0, true}},
                              {"CodigoEmpresa"}};
    ps << p13;

    // Two workstations posting for one employee and date must never store one sequence twice.
    Passo p14{14, "dnvBancoHoras", "Sequencia", ">> Tabela: BancoHoras"};
    p14.chaveUnica = &ChaveUnicaBancoHoras();
    ps << p14;

    // Where a collective excuse sent its hours (compensation, the bank), so that a recalculation
    // sends them there again; the entries already stored were excused.
    Passo p15{15, "dnvLancamentosJustificativas", "Destino", ">> Tabela: LancamentosJustificativas"};
    p15.alteracoes << QList<Col>{texto("Destino", 1, QString("A"))};
    ps << p15;

    // The order the entries are made in, so that a recalculation applies those of one day in
    // that order; the entries already stored keep no number and come first.
    Passo p16{16, "dnvLancamentosJustificativas", "Ordem", ">> Tabela: LancamentosJustificativas"};
    p16.alteracoes << QList<Col>{inteiro("Ordem", QVariant())};
    ps << p16;

    // The minutes of AtrasosCompensado that are the paid rest compensated, so that every
    // later decision of the week reads that rest as the week's charge; rows already present
    // keep NULL (none).
    Passo p17{17, "dnvApontamentos", "DSRCompensado", ">> Tabela: Apontamentos"};
    p17.alteracoes << QList<Col>{numerico("DSRCompensado")};
    ps << p17;

    // Unless a step says otherwise, each ALTER group is followed by the UPDATE of its fills.
    for (Passo& p : ps)
        if (p.atualizacoes.isEmpty())
            for (const QList<Col>& g : p.alteracoes)
                if (g.first().fill.isValid())
                    p.atualizacoes << g;
    return ps;
}

const QList<Passo>& passos() {
    static const QList<Passo> ps = montaPassos();
    return ps;
}

const Passo& passo(int numero) {
    if (numero < 1 || numero > kUltimoPasso)
        throw db::DbError(0, QString("Passo %1 da estrutura inexistente.").arg(numero));
    return passos().at(numero - 1);
}

QString tipoSql(Dialeto d, const Col& c) {
    const bool espaco = c.espaco && d == Dialeto::SqlServer;
    switch (c.tipo) {
    case Tipo::Int: return d == Dialeto::SQLite ? "integer" : "int";
    case Tipo::SmallInt: return "smallint";
    case Tipo::Numeric:
        return QString(espaco ? "numeric (18,%1)" : "numeric(18,%1)").arg(c.casas);
    case Tipo::Char: return QString(espaco ? "char (%1)" : "char(%1)").arg(c.tamanho);
    case Tipo::VarChar: return QString("varchar(%1)").arg(c.tamanho);
    }
    return {};
}

QString definicao(Dialeto d, const Col& c) {
    return c.nome + ' ' + tipoSql(d, c) + (c.notNull ? " NOT NULL" : " NULL");
}

// "[Codigo] [char] (9) NOT NULL", the column form of the bracketed CREATE.
QString definicaoColchetes(const Col& c) {
    QString tipo;
    switch (c.tipo) {
    case Tipo::Int: tipo = "[int]"; break;
    case Tipo::SmallInt: tipo = "[smallint]"; break;
    case Tipo::Numeric: tipo = QString("[numeric] (18,%1)").arg(c.casas); break;
    case Tipo::Char: tipo = QString("[char] (%1)").arg(c.tamanho); break;
    case Tipo::VarChar: tipo = QString("[varchar] (%1)").arg(c.tamanho); break;
    }
    return '[' + c.nome + "] " + tipo + (c.notNull ? " NOT NULL" : " NULL");
}

QString literal(const QVariant& v) {
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toString();
    return '\'' + v.toString().replace('\'', "''") + '\'';
}

QList<ComandoSQL> criaTabela(Dialeto d, const TabelaNova& t) {
    QStringList defs;
    QList<ComandoSQL> r;
    if (d == Dialeto::SqlServer) {
        for (const Col& c : t.colunas)
            defs << (t.colchetes ? definicaoColchetes(c) : definicao(d, c));
        r << ComandoSQL{t.colchetes ? "CREATE TABLE [" + t.nome + "] (" + defs.join(" , ") +
                                          ") ON [PRIMARY]"
                                    : "Create Table " + t.nome + " (" + defs.join(", ") + ")"};
        if (!t.chave.isEmpty()) {
            QStringList chave = t.chave;
            if (t.chaveColchetes)
                for (QString& k : chave)
                    k = '[' + k + ']';
            r << ComandoSQL{"ALTER TABLE [" + t.nome + "] WITH NOCHECK ADD CONSTRAINT [PK_" +
                            t.nome + "] PRIMARY KEY NONCLUSTERED (" + chave.join(", ") +
                            ") ON [PRIMARY]"};
        }
        return r;
    }
    // The key goes inside the CREATE: SQLite cannot add one to an existing table.
    for (const Col& c : t.colunas)
        defs << definicao(d, c);
    if (!t.chave.isEmpty())
        defs << "CONSTRAINT PK_" + t.nome + " PRIMARY KEY (" + t.chave.join(", ") + ")";
    r << ComandoSQL{"CREATE TABLE " + t.nome + " (" + defs.join(", ") + ")"};
    return r;
}

QList<ComandoSQL> altera(Dialeto d, const QString& tabela, const QList<Col>& grupo) {
    QStringList defs;
    for (const Col& c : grupo)
        defs << definicao(d, c);
    switch (d) {
    case Dialeto::SqlServer:
        return {{"Alter Table " + tabela + " ADD " + defs.join(", ")}};
    case Dialeto::PostgreSQL:
        return {{"ALTER TABLE " + tabela + " ADD COLUMN " + defs.join(", ADD COLUMN ")}};
    case Dialeto::SQLite: {
        // One column per statement.
        QList<ComandoSQL> r;
        for (const QString& def : defs)
            r << ComandoSQL{"ALTER TABLE " + tabela + " ADD COLUMN " + def};
        return r;
    }
    }
    return {};
}

ComandoSQL atualiza(Dialeto d, const QString& tabela, const QList<Col>& grupo, bool minusculo) {
    QStringList sets;
    ComandoSQL r;
    for (const Col& c : grupo) {
        if (d == Dialeto::SqlServer) {
            sets << c.nome + '=' + literal(c.fill);
        } else {
            sets << c.nome + "=?";
            r.valores << c.fill;
        }
    }
    const bool sqlServerMinusculo = minusculo && d == Dialeto::SqlServer;
    r.sql = (sqlServerMinusculo ? "Update " : "UPDATE ") + tabela +
            (sqlServerMinusculo ? " set " : " SET ") + sets.join(", ");
    return r;
}

TabelaNova tabelaDe(const TabelaESocial& t) {
    TabelaNova n{t.nome};
    n.colunas << (t.codigoNumerico ? Col{"Codigo", Tipo::Int, 0, true}
                                   : Col{"Codigo", Tipo::Char, t.larguraCodigo, true});
    n.colunas << Col{"Descricao", Tipo::Char, t.larguraDescricao, t.descricaoNotNull};
    n.chave = {"Codigo"};
    // The leave-reason table keeps the short forms of its CREATE and key.
    n.colchetes = !t.codigoNumerico;
    n.chaveColchetes = !t.codigoNumerico;
    return n;
}

QList<ComandoSQL> criaTabelasESocial(Dialeto d) {
    QList<ComandoSQL> r;
    for (const TabelaESocial& t : tabelasESocial()) {
        r << criaTabela(d, tabelaDe(t));
        const QString insert = "INSERT INTO " + t.nome + " (Codigo, Descricao) VALUES (?, ?)";
        for (const LinhaESocial& l : t.linhas) {
            if (d == Dialeto::SqlServer) {
                // The leave-reason code is written as the bare number of the table ("01").
                const QString codigo = t.codigoNumerico ? l.codigo : literal(l.codigo);
                r << ComandoSQL{"insert into " + t.nome + " values (" + codigo + ", " +
                                literal(l.descricao) + ")"};
            } else {
                r << ComandoSQL{insert, {t.codigoNumerico ? QVariant(l.codigo.toInt())
                                                          : QVariant(l.codigo),
                                         l.descricao}};
            }
        }
    }
    return r;
}

// The daily time record and the hours bank are the largest tables, and every run selects,
// changes and deletes their rows by company, employee and date (the bank's history grows by
// years): a plain index on the key keeps each of those statements off a full scan. It
// constrains nothing.
bool indexada(const modelo::Tabela& t) {
    if (t.chave.isEmpty())
        return false;
    for (const char* nome : {"dnvApontamentos", "dnvBancoHoras"})
        if (t.nome.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString nomeIndice(const modelo::Tabela& t) { return "IX_" + t.nome; }

ComandoSQL criaIndice(const modelo::Tabela& t) {
    return ComandoSQL{"CREATE INDEX " + nomeIndice(t) + " ON " + t.nome + " (" +
                      t.chave.join(", ") + ")"};
}

bool temIndice(db::Connection& c, Dialeto d, const QString& nome) {
    QString sql;
    switch (d) {
    case Dialeto::SQLite:
        sql = "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)";
        break;
    case Dialeto::PostgreSQL:
        sql = "SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
              "indexname = lower(?)";
        break;
    case Dialeto::SqlServer:
        sql = "SELECT count(*) FROM sys.indexes WHERE name = ?";
        break;
    }
    return c.scalar(sql, {nome}).toInt() > 0;
}

// Runs the statements in order through the connection, which binds their values and
// reports a refusal with the database's own message.
int executa(db::Connection& c, const QList<ComandoSQL>& comandos) {
    for (const ComandoSQL& cmd : comandos)
        c.exec(cmd.sql, cmd.valores);
    return int(comandos.size());
}

bool sondaPassa(db::Connection& c, Dialeto d, int numero) {
    // Inside a transaction (a fresh database's creation) the probe runs in a savepoint of its
    // own: on PostgreSQL a refused statement would fail the whole transaction.
    std::optional<db::Transaction> nivel;
    if (c.inTransaction())
        nivel.emplace(c);
    try {
        c.scalar(SondaPasso(d, numero));
    } catch (const db::DbError&) {
        return false;
    }
    nivel.reset();  // a probe writes nothing
    return true;
}

bool temTabelaDoModelo(db::Connection& c) {
    for (const modelo::Tabela& t : modelo::tabelas())
        if (c.tableExists(t.nome))
            return true;
    return false;
}

// Creates the base tables of an empty database and then runs `depois`, all in one
// transaction: a creation cut short (a failure, a killed program) leaves the database empty,
// and the next start creates it again. The emptiness is checked again under a lock, so that
// a second workstation starting on the same new database waits for the first one's creation
// and then finds the tables. SQLite's write lock comes with the transaction (BEGIN
// IMMEDIATE); PostgreSQL locks the schema's creation for the transaction.
bool criaSeVazio(db::Connection& c, const std::function<void()>& depois) {
    if (temTabelaDoModelo(c))
        return false;
    const QList<ComandoSQL> comandos = ComandosBancoNovo(dialetoDe(c.engine()));
    db::Transaction t(c);
    if (c.engine() == db::Engine::PostgreSQL)
        c.exec("SELECT pg_advisory_xact_lock(hashtext('Tavrino'), "
               "hashtext(coalesce(current_schema(), '')))");
    if (temTabelaDoModelo(c))
        return false;  // created meanwhile by another workstation
    executa(c, comandos);
    if (depois)
        depois();
    t.commit();
    return true;
}

// Numeric columns of a base table that the data model gives more decimal places than
// numeric(18,2) (the rules' percentages), where a database created before holds fewer: the
// server rounds every value written to its declared scale (a night factor 1.1429 stored as
// 1.14). SQLite keeps a value whatever the declared scale and needs nothing. Each such
// column is widened in one transaction; the values stored keep what they hold. Returns the
// statements run.
int alargaDecimais(db::Connection& c, const RotuloEstrutura& rotulo) {
    const Dialeto d = dialetoDe(c.engine());
    if (d == Dialeto::SQLite)
        return 0;
    QList<ComandoSQL> comandos;
    QString rotuloTabela;
    for (const modelo::Tabela& t : modelo::tabelas()) {
        if (t.passo != 0)
            continue;
        for (const modelo::Coluna& col : t.colunas) {
            if (col.passo != 0 || col.tipo != Tipo::Numeric || col.casas <= 2)
                continue;
            const QVariant casas =
                d == Dialeto::PostgreSQL
                    ? c.scalar("SELECT numeric_scale FROM information_schema.columns WHERE "
                               "table_schema = current_schema() AND table_name = ? AND "
                               "column_name = ?",
                               {t.nome.toLower(), col.nome.toLower()})
                    : c.scalar("SELECT NUMERIC_SCALE FROM INFORMATION_SCHEMA.COLUMNS WHERE "
                               "TABLE_NAME = ? AND COLUMN_NAME = ?",
                               {t.nome, col.nome});
            if (casas.isNull() || casas.toInt() >= col.casas)
                continue;
            const QString tipo = QString("numeric(18,%1)").arg(col.casas);
            comandos << ComandoSQL{d == Dialeto::PostgreSQL
                                       ? "ALTER TABLE " + t.nome + " ALTER COLUMN " + col.nome +
                                             " TYPE " + tipo
                                       : "ALTER TABLE " + t.nome + " ALTER COLUMN " + col.nome +
                                             ' ' + tipo + " NULL"};
            if (rotuloTabela.isEmpty())
                rotuloTabela = ">> Tabela: " + t.nome.mid(3);
        }
    }
    if (comandos.isEmpty())
        return 0;
    if (rotulo)
        rotulo(rotuloTabela);
    db::Transaction tx(c);
    const int n = executa(c, comandos);
    tx.commit();
    return n;
}

// The key indexes a database created before them lacks (see `indexada`), each built once
// and labelled with its table: on a large history the build takes a while. Returns the
// statements run.
int criaIndices(db::Connection& c, const RotuloEstrutura& rotulo) {
    const Dialeto d = dialetoDe(c.engine());
    int n = 0;
    for (const modelo::Tabela& t : modelo::tabelas()) {
        if (!indexada(t) || !c.tableExists(t.nome) || temIndice(c, d, nomeIndice(t)))
            continue;
        if (rotulo)
            rotulo(">> Tabela: " + t.nome.mid(3));
        db::Transaction tx(c);
        n += executa(c, {criaIndice(t)});
        tx.commit();
    }
    return n;
}

ComandoSQL criaChave(const ChaveUnica& k, bool unica) {
    return ComandoSQL{QString(unica ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + k.indice + " ON " + k.tabela +
                      " (" + k.colunas.join(", ") + ")"};
}

// Whether the index of the key enforces it.
bool indiceUnico(db::Connection& c, Dialeto d, const ChaveUnica& k) {
    switch (d) {
    case Dialeto::SQLite:
        return c.scalar("SELECT \"unique\" FROM pragma_index_list(?) WHERE lower(name) = lower(?)",
                        {k.tabela, k.indice})
                   .toInt() == 1;
    case Dialeto::PostgreSQL:
        return c.scalar("SELECT i.indisunique FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid "
                        "JOIN pg_namespace n ON n.oid = x.relnamespace "
                        "WHERE n.nspname = current_schema() AND x.relname = lower(?)",
                        {k.indice})
            .toBool();
    case Dialeto::SqlServer:
        return c.scalar("SELECT is_unique FROM sys.indexes WHERE name = ?", {k.indice}).toInt() == 1;
    }
    return false;
}

// The password columns: each holds a hash once its password has been given right or the
// check below has replaced it.
struct ColunaSenha {
    const char* tabela;
    const char* coluna;
};
constexpr ColunaSenha kColunasSenha[] = {{"DNVUSUARIOS", "Senha"}, {"dnvEmpresas", "SenhaLiberaAbono"}};

// A password column the payroll system made narrower than a hash (its 15-character
// DNVUSUARIOS.Senha) refuses every hash written to it: each such column is widened to the
// data model's width before any password is hashed, in a transaction of its own; the values
// stored stay. SQLite keeps a value whatever the declared width and needs nothing. A widening
// the server refuses (a site's view over the column) stops nothing: the operator is told, and
// the tables named in `estreitas` keep their passwords as they are. Returns the statements run.
int alargaSenhas(db::Connection& c, const RotuloEstrutura& rotulo, QStringList& avisos,
                 QStringList& estreitas) {
    const Dialeto d = dialetoDe(c.engine());
    if (d == Dialeto::SQLite)
        return 0;
    int n = 0;
    for (const ColunaSenha& s : kColunasSenha) {
        const modelo::Tabela* t = modelo::tabela(QLatin1String(s.tabela));
        if (!t || !c.tableExists(t->nome))
            continue;
        const auto col = std::find_if(t->colunas.begin(), t->colunas.end(), [&](const modelo::Coluna& k) {
            return k.nome.compare(QLatin1String(s.coluna), Qt::CaseInsensitive) == 0;
        });
        QVariant largura;
        bool nula = true;
        {
            db::Recordset rs;
            if (d == Dialeto::PostgreSQL)
                rs.open(c, "SELECT character_maximum_length AS largura, is_nullable AS nula FROM "
                           "information_schema.columns WHERE table_schema = current_schema() AND "
                           "table_name = ? AND column_name = ?",
                        {t->nome.toLower(), col->nome.toLower()});
            else
                rs.open(c, "SELECT CHARACTER_MAXIMUM_LENGTH AS largura, IS_NULLABLE AS nula FROM "
                           "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? AND COLUMN_NAME = ?",
                        {t->nome, col->nome});
            if (rs.eof())
                continue;
            largura = rs.value("largura");
            nula = rs.text("nula").trimmed() != "NO";
        }
        // NULL: a text without a limit; -1: SQL Server's varchar(max).
        if (largura.isNull() || largura.toInt() < 0 || largura.toInt() >= col->tamanho)
            continue;
        const QString tipo = tipoSql(d, Col{col->nome, col->tipo, col->tamanho});
        const QString sql = d == Dialeto::PostgreSQL
                                ? "ALTER TABLE " + t->nome + " ALTER COLUMN " + col->nome + " TYPE " + tipo
                                : "ALTER TABLE " + t->nome + " ALTER COLUMN " + col->nome + ' ' + tipo +
                                      (nula ? " NULL" : " NOT NULL");
        if (rotulo)
            rotulo(">> Tabela: " + t->nome.mid(3));
        try {
            db::Transaction tx(c);
            c.exec(sql);
            tx.commit();
            ++n;
        } catch (const db::DbError& e) {
            estreitas << t->nome;
            avisos << QString("A coluna %1.%2 (%3 caracteres) não pôde ser alargada para guardar as senhas "
                              "protegidas; as senhas dessa tabela continuam gravadas como estão. O banco de "
                              "dados respondeu: %4")
                          .arg(t->nome, col->nome, largura.toString(), e.description);
        }
    }
    return n;
}

// Every password an older program left in the clear takes the one-way form its check
// compares, so that none is stored readable: a user's, the hash of the text without blanks
// at either end (as the login compares it); a company's excuse-release password, the hash of
// its trimmed text (as the release compares it). A stored hash and a blank column stay. A value
// that begins as a hash but is none is damaged: no text may be taken for its password, so it
// stays as it is and the operator is told to have the password set again. Returns the
// statements run.
int senhasEmHash(db::Connection& c, const RotuloEstrutura& rotulo, QStringList& avisos,
                 const QStringList& estreitas) {
    struct Troca {
        const char* sql;
        const char* tabela;  // what the wait window names
        QVariant chave;
        QString senha;
    };
    QList<Troca> trocas;
    if (c.tableExists("DNVUSUARIOS") && !estreitas.contains("DNVUSUARIOS")) {
        db::Recordset rs;
        rs.open(c, "SELECT CodigoUsuario, Senha FROM DNVUSUARIOS WHERE Senha IS NOT NULL ORDER BY CodigoUsuario");
        for (; !rs.eof(); rs.moveNext()) {
            const QString senha = text::trimBlanks(rs.text("Senha"));
            if (senha.isEmpty() || security::isHash(senha))
                continue;
            if (security::isDamagedHash(senha))
                avisos << QString("A senha gravada do usuário %1 está danificada e não pode ser conferida: "
                                  "cadastre uma nova senha para ele no cadastro de Usuários.")
                              .arg(text::trimRight(rs.text("CodigoUsuario")));
            else
                // By the key alone: the clear text never travels as a condition.
                trocas.append({"UPDATE DNVUSUARIOS SET Senha = ? WHERE CodigoUsuario = ?", "USUARIOS",
                               rs.value("CodigoUsuario"), senha});
        }
    }
    if (c.tableExists("dnvEmpresas") && !estreitas.contains("dnvEmpresas")) {
        db::Recordset rs;
        rs.open(c, "SELECT Codigo, SenhaLiberaAbono FROM dnvEmpresas WHERE SenhaLiberaAbono IS NOT NULL ORDER BY Codigo");
        for (; !rs.eof(); rs.moveNext()) {
            const QString senha = rs.text("SenhaLiberaAbono").trimmed();
            if (senha.isEmpty() || security::isHash(senha))
                continue;
            if (security::isDamagedHash(senha))
                avisos << QString("A senha de liberação de abonos gravada da empresa %1 está danificada e não "
                                  "pode ser conferida: apague-a (dnvEmpresas.SenhaLiberaAbono) e cadastre uma "
                                  "nova na liberação de abonos.")
                              .arg(rs.value("Codigo").toString());
            else
                trocas.append({"UPDATE dnvEmpresas SET SenhaLiberaAbono = ? WHERE Codigo = ?", "Empresas",
                               rs.value("Codigo"), senha});
        }
    }
    if (trocas.isEmpty())
        return 0;
    if (rotulo)
        rotulo(QString(">> Tabela: ") + trocas.first().tabela);
    db::Transaction tx(c);
    for (const Troca& t : trocas)
        c.exec(t.sql, {security::hash(t.senha), t.chave});
    tx.commit();
    return int(trocas.size());
}

// A step that makes a unique key the rows repeat makes a plain index in its place, so that
// the steps after it still run once, and the operator is told which keys repeat; each check
// then makes the key unique once the rows allow it. Returns the statements run.
int chavesUnicas(db::Connection& c, const RotuloEstrutura& rotulo, QStringList& avisos) {
    const Dialeto d = dialetoDe(c.engine());
    int n = 0;
    for (const Passo& p : passos()) {
        const ChaveUnica* k = p.chaveUnica;
        if (!k || !temIndice(c, d, k->indice) || indiceUnico(c, d, *k))
            continue;
        const QStringList repetidas = ChavesRepetidas(c, *k);
        if (!repetidas.isEmpty()) {
            avisos << AvisoChaveRepetida(*k, repetidas);
            continue;
        }
        if (rotulo)
            rotulo(p.rotulo);
        db::Transaction tx(c);
        n += executa(c, {ComandoSQL{d == Dialeto::SqlServer ? "DROP INDEX " + k->indice + " ON " + k->tabela
                                                           : "DROP INDEX " + k->indice},
                         criaChave(*k, true)});
        tx.commit();
    }
    return n;
}

} // namespace

Dialeto dialetoDe(db::Engine engine) {
    switch (engine) {
    case db::Engine::SQLite: return Dialeto::SQLite;
    case db::Engine::PostgreSQL: return Dialeto::PostgreSQL;
    case db::Engine::ODBC: return Dialeto::SqlServer;
    case db::Engine::None: break;
    }
    throw db::DbError(0, "Banco de dados não conectado.");
}

QString SondaPasso(Dialeto d, int numero) {
    const Passo& p = passo(numero);
    // A select through the index fails while the index is missing.
    if (const ChaveUnica* k = p.chaveUnica) {
        switch (d) {
        case Dialeto::SqlServer:
            return "Select Top 1 " + p.sonda + " from " + p.tabela + " WITH (INDEX(" + k->indice + "))";
        case Dialeto::SQLite:
            return "Select " + p.sonda + " from " + p.tabela + " INDEXED BY " + k->indice + " LIMIT 1";
        case Dialeto::PostgreSQL:
            return "Select CAST('" + k->indice + "' AS regclass)";
        }
    }
    if (d == Dialeto::SqlServer)
        return "Select Top 1 " + p.sonda + " from " + p.tabela;
    return "Select " + p.sonda + " from " + p.tabela + " LIMIT 1";
}

QString RotuloPasso(int numero) { return passo(numero).rotulo; }

QList<ComandoSQL> ComandosPasso(Dialeto d, int numero) {
    const Passo& p = passo(numero);
    QList<ComandoSQL> r;
    for (const TabelaNova& t : p.criadas)
        r << criaTabela(d, t);
    for (const QList<Col>& g : p.alteracoes)
        r << altera(d, p.tabela, g);
    for (const QList<Col>& g : p.atualizacoes)
        r << atualiza(d, p.tabela, g, p.updateMinusculo);
    if (p.tabelasESocial)
        r << criaTabelasESocial(d);
    if (p.chaveUnica)
        r << criaChave(*p.chaveUnica, true);
    return r;
}

const ChaveUnica& ChaveUnicaBancoHoras() {
    static const ChaveUnica k{"UX_dnvBancoHoras", "dnvBancoHoras",
                              {"CodigoEmpresa", "CodigoEmpregado", "Data", "Sequencia"}};
    return k;
}

QStringList ChavesRepetidas(db::Connection& c, const ChaveUnica& k, int limite) {
    const QString colunas = k.colunas.join(", ");
    db::Recordset rs(c);
    rs.open("SELECT " + colunas + " FROM " + k.tabela + " GROUP BY " + colunas +
            " HAVING COUNT(*) > 1 ORDER BY " + colunas);
    QStringList r;
    for (; !rs.eof() && r.size() < limite; rs.moveNext()) {
        QStringList v;
        for (int i = 0; i < rs.fieldCount(); ++i) v << rs.value(i).toString().trimmed();
        r << v.join('-');
    }
    return r;
}

QString AvisoChaveRepetida(const ChaveUnica& k, const QStringList& repetidas) {
    return QString("A chave única de %1 (%2) não foi criada: estes valores se repetem: %3. "
                   "Corrija os lançamentos repetidos; a chave será criada na próxima verificação.")
        .arg(k.tabela, k.colunas.join(", "), repetidas.join(", "));
}

QStringList ComandosSqlServer(int primeiroPasso) {
    QStringList r;
    for (int k = primeiroPasso; k <= kUltimoPasso; ++k)
        for (const ComandoSQL& c : ComandosPasso(Dialeto::SqlServer, k))
            r << c.sql;
    return r;
}

QList<ComandoSQL> ComandosBancoNovo(Dialeto d) {
    QList<ComandoSQL> r;
    for (const modelo::Tabela& t : modelo::tabelas()) {
        if (t.passo != 0)
            continue;
        TabelaNova n{t.nome};
        n.colchetes = false;
        for (const modelo::Coluna& c : t.colunas)
            if (c.passo == 0)
                n.colunas << Col{c.nome, c.tipo, c.tamanho, c.notNull, {}, false, c.casas};
        r << criaTabela(d, n);
        if (indexada(t))
            r << criaIndice(t);
    }
    return r;
}

bool CriaBancoNovo(db::Connection& c) { return criaSeVazio(c, {}); }

int ExecutaPassos(db::Connection& c, int de, int ate, const RotuloEstrutura& rotulo) {
    const Dialeto d = dialetoDe(c.engine());
    int total = 0;
    for (int k = de; k <= ate; ++k) {
        if (rotulo)
            rotulo(RotuloPasso(k));
        QList<ComandoSQL> comandos = ComandosPasso(d, k);
        // One transaction per step: a refused statement leaves the step undone, so that its
        // probe fails again and the next check runs it whole.
        db::Transaction t(c);
        if (const ChaveUnica* chave = passo(k).chaveUnica; chave && !ChavesRepetidas(c, *chave, 1).isEmpty())
            comandos.back() = criaChave(*chave, false);  // made unique by a later check (chavesUnicas)
        total += executa(c, comandos);
        t.commit();
    }
    return total;
}

ResultadoVerificacao VerificaEstruturaBD(db::Connection& c, const RotuloEstrutura& rotulo) {
    const Dialeto d = dialetoDe(c.engine());
    ResultadoVerificacao r;
    for (int k = 1; k <= kUltimoPasso; ++k) {
        if (!sondaPassa(c, d, k)) {
            r.primeiroPasso = k;
            r.comandos = ExecutaPassos(c, k, kUltimoPasso, rotulo);
            break;
        }
    }
    r.comandos += alargaDecimais(c, rotulo);
    r.comandos += criaIndices(c, rotulo);
    r.comandos += chavesUnicas(c, rotulo, r.avisos);
    QStringList estreitas;
    r.comandos += alargaSenhas(c, rotulo, r.avisos, estreitas);
    r.comandos += senhasEmHash(c, rotulo, r.avisos, estreitas);
    return r;
}

ResultadoVerificacao PreparaBanco(db::Connection& c, const RotuloEstrutura& rotulo,
                                  bool verificaEstrutura, const std::function<void()>& inicio) {
    ResultadoVerificacao r;
    const auto verifica = [&] {
        if (inicio)
            inicio();
        r = VerificaEstruturaBD(c, rotulo);
    };
    if (criaSeVazio(c, verifica)) {
        r.bancoCriado = true;
        return r;
    }
    if (verificaEstrutura)
        verifica();
    else {
        // A hash is stored whatever the engine setting says: the column must hold one.
        QStringList estreitas;
        r.comandos = alargaSenhas(c, rotulo, r.avisos, estreitas);
    }
    return r;
}
