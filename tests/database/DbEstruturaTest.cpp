#include "platform/db/BulkStatement.h"
#include "platform/text/Text.h"
#include "support/TestDb.h"
#include "database/DataModel.h"
#include "database/ESocial.h"
#include "database/EstruturaBD.h"
#include "platform/security/Senha.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace {

void esperaModeloCompleto(db::Connection& c) {
    for (const modelo::Tabela& t : modelo::tabelas()) {
        ASSERT_TRUE(c.tableExists(t.nome)) << t.nome.toStdString();
        for (const modelo::Coluna& col : t.colunas)
            EXPECT_TRUE(c.columnExists(t.nome, col.nome))
                << (t.nome + "." + col.nome).toStdString();
    }
}

// Number of the first probe that fails, 0 when all pass.
int primeiraSondaQueFalha(db::Connection& c) {
    for (int k = 1; k <= kUltimoPasso; ++k) {
        try {
            c.scalar(SondaPasso(dialetoDe(c.engine()), k));
        } catch (const db::DbError&) {
            return k;
        }
    }
    return 0;
}

int conta(db::Connection& c, const QString& tabela) {
    return c.scalar("SELECT count(*) FROM " + tabela).toInt();
}

QStringList rotulosDe(int de) {
    QStringList r;
    for (int k = de; k <= kUltimoPasso; ++k)
        r << RotuloPasso(k);
    return r;
}

// A row of a base table as the shared database holds it: every column of the base table,
// the given values and otherwise 0 or an empty text.
void insereLinha(db::Connection& c, const QString& tabela, const QVariantMap& valores = {}) {
    const modelo::Tabela* t = modelo::tabela(tabela);
    ASSERT_NE(t, nullptr) << tabela.toStdString();
    QStringList colunas, marcas;
    QVariantList params;
    for (const modelo::Coluna& col : t->colunas) {
        if (col.passo != 0)
            continue;
        colunas << col.nome;
        marcas << "?";
        const bool texto = col.tipo == modelo::Tipo::Char || col.tipo == modelo::Tipo::VarChar;
        params << valores.value(col.nome, texto ? QVariant(QString("")) : QVariant(0));
    }
    c.exec("INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (" +
               marcas.join(", ") + ")",
           params);
}

TEST(DbEstrutura, BancoNovoRecebeModeloSondasECodigosESocial) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    QStringList rotulos;
    const ResultadoVerificacao r =
        PreparaBanco(c, [&](const QString& s) { rotulos << s; }, false);
    EXPECT_TRUE(r.bancoCriado);
    EXPECT_EQ(r.primeiroPasso, 1);
    EXPECT_EQ(rotulos, rotulosDe(1));
    esperaModeloCompleto(c);
    EXPECT_EQ(primeiraSondaQueFalha(c), 0);

    const QList<QPair<QString, int>> linhas = {
        {"dnvMotivoAfastamentoeSocial", 30}, {"dnvParteCorpoAtingida", 45},
        {"dnvAgenteCausadorAcidente", 248},  {"dnvSituacaoGeradoraDoenca", 59},
        {"dnvSituacaoGeradoraAcidente", 59}, {"dnvNaturezaLesao", 29},
        {"dnvMotivosAfastamento", 30},       {"dnvCodificacaoAcidenteTrabalho", 22}};
    int total = 0;
    for (const auto& [tabela, n] : linhas) {
        EXPECT_EQ(conta(c, tabela), n) << tabela.toStdString();
        total += conta(c, tabela);
    }
    EXPECT_EQ(total, 522);

    // The leave reason keeps its code as a number; the texts arrive with their accents.
    const QVariant codigo = c.scalar("SELECT Codigo FROM dnvMotivoAfastamentoeSocial "
                                     "WHERE Codigo = ?", {1});
    EXPECT_NE(codigo.typeId(), QMetaType::QString);
    EXPECT_EQ(codigo.toString(), "1");
    EXPECT_EQ(conta(c, "dnvMotivoAfastamentoeSocial WHERE Codigo = 37"), 0);
    EXPECT_EQ(text::trimRight(c.scalar("SELECT Descricao FROM dnvMotivoAfastamentoeSocial "
                                        "WHERE Codigo = ?", {11}).toString()),
              "Cárcere");
    EXPECT_EQ(text::trimRight(c.scalar("SELECT Descricao FROM dnvMotivosAfastamento "
                                        "WHERE Codigo = ?", {"14"}).toString()),
              "Cessão / Requisição");
    EXPECT_EQ(c.scalar("SELECT min(Codigo) FROM dnvCodificacaoAcidenteTrabalho").toString(),
              "1.0.01");

    // Current database: probes only.
    rotulos.clear();
    const ResultadoVerificacao segunda = PreparaBanco(c, [&](const QString& s) { rotulos << s; });
    EXPECT_FALSE(segunda.bancoCriado);
    EXPECT_EQ(segunda.primeiroPasso, 0);
    EXPECT_EQ(segunda.comandos, 0);
    EXPECT_TRUE(rotulos.isEmpty());
    EXPECT_EQ(conta(c, "dnvParteCorpoAtingida"), 45);
}

// The hours bank's key (company, employee, date, sequence) made unique by step 14: rows that
// repeat a key are reported, the upgrade goes on past the step, and the first check that
// finds them gone makes the key unique; from then on a repeated key is refused.
TEST(DbEstrutura, ChaveUnicaDoBancoDeHorasComLancamentosRepetidos) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    ExecutaPassos(c, 1, 13);
    const auto insere = [&](const char* sequencia, int empregado = 123) {
        c.exec("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Historico, "
               "HorasDebito, HorasCredito, Tipo) VALUES (1, ?, '20240305', ?, 'M', 0, 1, 'M')",
               {empregado, QString::fromLatin1(sequencia)});
    };
    insere("000001");
    insere("000001");
    insere("000002");
    insere("000001", 124);
    EXPECT_EQ(primeiraSondaQueFalha(c), 14);

    const ResultadoVerificacao r = VerificaEstruturaBD(c);
    EXPECT_EQ(r.primeiroPasso, 14);
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_TRUE(r.avisos[0].contains("dnvBancoHoras")) << r.avisos[0].toStdString();
    EXPECT_TRUE(r.avisos[0].contains("1-123-20240305-000001")) << r.avisos[0].toStdString();
    EXPECT_EQ(primeiraSondaQueFalha(c), 0);  // the steps after it run once
    EXPECT_EQ(VerificaEstruturaBD(c).avisos, r.avisos);  // told again while they repeat

    c.exec("DELETE FROM dnvBancoHoras WHERE CodigoEmpregado = 123 AND Sequencia = '000001'");
    insere("000001");
    const ResultadoVerificacao limpo = VerificaEstruturaBD(c);
    EXPECT_TRUE(limpo.avisos.isEmpty());
    EXPECT_EQ(limpo.comandos, 2);  // the plain index dropped, the unique one made
    EXPECT_THROW(insere("000001"), db::DbError);
    EXPECT_EQ(VerificaEstruturaBD(c).comandos, 0);

    // A database whose rows allow it gets the unique key at once.
    db::Connection d;
    testdb::FreshDb outro(d);
    ASSERT_TRUE(CriaBancoNovo(d));
    const ResultadoVerificacao novo = VerificaEstruturaBD(d);
    EXPECT_TRUE(novo.avisos.isEmpty());
    d.exec("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Tipo) "
           "VALUES (1, 1, '20240305', '000001', 'M')");
    EXPECT_THROW(d.exec("INSERT INTO dnvBancoHoras (CodigoEmpresa, CodigoEmpregado, Data, Sequencia, Tipo) "
                        "VALUES (1, 1, '20240305', '000001', 'A')"),
                 db::DbError);
}

TEST(DbEstrutura, BancoAntigoRecebeColunasComPreenchimento) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    for (const char* t : {"dnvLayOutRelogio", "dnvEventos", "dnvLancamentosJustificativas",
                          "dnvEmpregados", "dnvApontamentos", "dnvHorarios", "dnvAfastamentos",
                          "dnvEmpresas"})
        insereLinha(c, t);
    EXPECT_EQ(primeiraSondaQueFalha(c), 1);

    // The database holds tables already: nothing is created, the check brings it up.
    const ResultadoVerificacao r = PreparaBanco(c, {}, true);
    EXPECT_FALSE(r.bancoCriado);
    EXPECT_EQ(r.primeiroPasso, 1);
    esperaModeloCompleto(c);

    struct Caso {
        const char* tabela;
        const char* coluna;
        QVariant esperado;
    };
    const QString branco(" ");
    const QList<Caso> casos = {
        {"dnvLayOutRelogio", "IdEmpregado", branco},
        {"dnvEventos", "FormulaSempre", branco},
        {"dnvLancamentosJustificativas", "EntradaInicio", QString("00:00")},
        {"dnvLancamentosJustificativas", "EntradaFim", QString("23:59")},
        {"dnvEmpregados", "EventoApontamento1", 0},
        {"dnvEmpregados", "AutorizacaoHE", QString(10, ' ')},
        {"dnvHorarios", "JornadaSeg", 0},
        {"dnvHorarios", "IntervaloDom", 0},
        {"dnvHorarios", "TipoIntervalo", branco},
        {"dnvHorarios", "perHorFlexivel", branco},
        {"dnvAfastamentos", "DataAcidente", branco},
        {"dnvAfastamentos", "CodAgntCausadorAcidente", branco},
        {"dnvAfastamentos", "DurTratamentoAtestado", 0},
        {"dnvAfastamentos", "NrProcRetificacao", branco},
        {"dnvAfastamentos", "CodParteAtingidaAcidente01", branco},
        {"dnvAfastamentos", "LaterialidadeAcidente10", branco},
        {"dnvAfastamentos", "CodAgntCausadorAcidente10", branco},
        {"dnvEmpresas", "TipoProcessoDominio", branco},
        {"dnvEmpresas", "CodigoEmpresaDominio", branco},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(QString("%1.%2").arg(caso.tabela, caso.coluna).toStdString());
        const QVariant v = c.scalar(QString("SELECT %1 FROM %2").arg(caso.coluna, caso.tabela));
        ASSERT_FALSE(v.isNull());
        if (caso.esperado.typeId() == QMetaType::Int) {
            EXPECT_EQ(v.toInt(), caso.esperado.toInt());
        } else {
            // A char(n) column comes back padded on PostgreSQL: compare the filled part, and
            // the blanks by count where the fill is the whole width.
            const QString s = v.toString();
            EXPECT_EQ(text::trimRight(s), text::trimRight(caso.esperado.toString()));
            EXPECT_GE(s.size(), caso.esperado.toString().size());
        }
    }

    // Day rows keep NULL in the columns of the original calculation.
    int colunasOriginais = 0;
    for (const modelo::Coluna& col : modelo::tabela("dnvApontamentos")->colunas) {
        if (col.passo != 8)
            continue;
        ++colunasOriginais;
        EXPECT_TRUE(c.scalar("SELECT " + col.nome + " FROM dnvApontamentos").isNull())
            << col.nome.toStdString();
    }
    EXPECT_EQ(colunasOriginais, 32);
}

TEST(DbEstrutura, PrimeiraSondaQueFalhaComecaOsPassos) {
    // A database upgraded up to step k-1: probe k fails and steps k..12 run.
    for (int k : {1, 5, 10, 12}) {
        SCOPED_TRACE(k);
        db::Connection c;
        testdb::FreshDb fresh(c);
        ASSERT_TRUE(CriaBancoNovo(c));
        ExecutaPassos(c, 1, k - 1);
        EXPECT_EQ(primeiraSondaQueFalha(c), k);

        QStringList rotulos;
        const ResultadoVerificacao r =
            VerificaEstruturaBD(c, [&](const QString& s) { rotulos << s; });
        EXPECT_EQ(r.primeiroPasso, k);
        int esperados = 0;
        for (int p = k; p <= kUltimoPasso; ++p)
            esperados += int(ComandosPasso(dialetoDe(c.engine()), p).size());
        EXPECT_EQ(r.comandos, esperados);
        EXPECT_EQ(rotulos, rotulosDe(k));
        esperaModeloCompleto(c);
        EXPECT_EQ(VerificaEstruturaBD(c).comandos, 0);
    }
}

TEST(DbEstrutura, Sonda10PassaSemTabelasDeCodigos) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    ExecutaPassos(c, 1, 9);
    c.exec("ALTER TABLE dnvAfastamentos ADD COLUMN CodMotivoAfastamento char(2) NULL");

    const ResultadoVerificacao r = VerificaEstruturaBD(c);
    EXPECT_EQ(r.primeiroPasso, 11);
    EXPECT_FALSE(c.tableExists("dnvMotivoAfastamentoeSocial"));
    EXPECT_FALSE(c.tableExists("dnvCodificacaoAcidenteTrabalho"));
    EXPECT_TRUE(c.columnExists("dnvAfastamentos", "CodParteAtingidaAcidente10"));
    EXPECT_TRUE(c.columnExists("dnvEmpresas", "TipoProcessoDominio"));
}

TEST(DbEstrutura, PassoRecusadoDesfazOPassoEVoltaNaProximaVerificacao) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    insereLinha(c, "dnvAfastamentos");
    // An object in the way of the sixth code table of step 10.
    c.exec("CREATE TABLE dnvNaturezaLesao (Outro int)");

    try {
        VerificaEstruturaBD(c);
        FAIL() << "the refused statement should stop the check";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description.contains("dnvNaturezaLesao", Qt::CaseInsensitive))
            << e.description.toStdString();
    }
    EXPECT_FALSE(c.inTransaction());
    // Steps 1 to 9 stay; step 10 left nothing behind; step 12 never ran.
    EXPECT_EQ(primeiraSondaQueFalha(c), 10);
    EXPECT_FALSE(c.columnExists("dnvAfastamentos", "DataAcidente"));
    EXPECT_FALSE(c.tableExists("dnvMotivoAfastamentoeSocial"));
    EXPECT_FALSE(c.tableExists("dnvParteCorpoAtingida"));
    EXPECT_FALSE(c.columnExists("dnvEmpresas", "TipoProcessoDominio"));

    c.exec("DROP TABLE dnvNaturezaLesao");
    const ResultadoVerificacao r = VerificaEstruturaBD(c);
    EXPECT_EQ(r.primeiroPasso, 10);
    esperaModeloCompleto(c);
    EXPECT_EQ(conta(c, "dnvNaturezaLesao"), 29);
    EXPECT_FALSE(c.scalar("SELECT DataAcidente FROM dnvAfastamentos").isNull());
}

// A rules table whose percentages were declared with two places, as an older database holds
// it: the check widens the eleven of them to four, keeps the stored values and from then on
// stores a night factor whole. A current database is left alone.
TEST(DbEstrutura, PercentuaisDasRegrasGanhamQuatroCasas) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    ExecutaPassos(c, 1, kUltimoPasso);
    QStringList percentuais;
    for (const modelo::Coluna& col : modelo::tabela("dnvRegrasApontamento")->colunas)
        if (col.tipo == modelo::Tipo::Numeric)
            percentuais << col.nome;
    ASSERT_EQ(percentuais.size(), 11);
    const bool servidor = testdb::onPostgres();
    auto casas = [&](const QString& coluna) {
        return c.scalar("SELECT numeric_scale FROM information_schema.columns WHERE table_schema "
                        "= current_schema() AND table_name = 'dnvregrasapontamento' AND "
                        "column_name = ?",
                        {coluna.toLower()})
            .toInt();
    };
    if (servidor)
        for (const QString& col : percentuais)
            c.exec("ALTER TABLE dnvRegrasApontamento ALTER COLUMN " + col + " TYPE numeric(18,2)");
    insereLinha(c, "dnvRegrasApontamento",
                {{"CodigoRegra", 1}, {"AcrescimoAdNot", "1.1429"}, {"BHPercHEFolga", "50.5"}});
    QStringList rotulos;
    const ResultadoVerificacao r = VerificaEstruturaBD(c, [&](const QString& s) { rotulos << s; });
    EXPECT_EQ(r.primeiroPasso, 0);
    EXPECT_EQ(r.comandos, servidor ? 11 : 0);
    EXPECT_EQ(rotulos, servidor ? QStringList{">> Tabela: RegrasApontamento"} : QStringList{});
    if (servidor)
        for (const QString& col : percentuais)
            EXPECT_EQ(casas(col), 4) << col.toStdString();
    auto fator = [&] {
        return c.scalar("SELECT AcrescimoAdNot FROM dnvRegrasApontamento WHERE CodigoRegra = 1")
            .toDouble();
    };
    // What the narrow column held stays; a value written now keeps its four places.
    EXPECT_DOUBLE_EQ(fator(), servidor ? 1.14 : 1.1429);
    EXPECT_DOUBLE_EQ(c.scalar("SELECT BHPercHEFolga FROM dnvRegrasApontamento").toDouble(), 50.5);
    c.exec("UPDATE dnvRegrasApontamento SET AcrescimoAdNot = ?", {QString("1.1429")});
    EXPECT_DOUBLE_EQ(fator(), 1.1429);
    EXPECT_EQ(VerificaEstruturaBD(c).comandos, 0);
}

// A company's excuse-release password an older program left in the clear takes, at the check,
// the one-way form the release compares (the text without blanks at its ends); a stored hash
// and a blank column stay, and a second check changes nothing.
TEST(DbEstrutura, SenhaDeLiberacaoEmClaroViraHash) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    ExecutaPassos(c, 1, kUltimoPasso);
    const QString hash = security::hash("outra");
    const QVariant nula(QMetaType::fromType<QString>());
    const QVariantList senhas{QString(" clara  "), hash, QString("   "), nula, QString("x'; --")};
    for (int i = 0; i < senhas.size(); ++i)
        c.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, SenhaLiberaAbono) VALUES (?, 'E', ?)",
               {i + 1, senhas[i]});
    const auto guardada = [&](int codigo) {
        return c.scalar("SELECT SenhaLiberaAbono FROM dnvEmpresas WHERE Codigo = ?", {codigo});
    };
    EXPECT_EQ(VerificaEstruturaBD(c).comandos, 2);
    const QString primeira = guardada(1).toString().trimmed();
    EXPECT_TRUE(security::isHash(primeira));
    EXPECT_TRUE(security::verify(primeira, "clara"));
    EXPECT_EQ(guardada(2).toString().trimmed(), hash);
    EXPECT_TRUE(guardada(3).toString().trimmed().isEmpty());
    EXPECT_TRUE(guardada(4).isNull());
    EXPECT_TRUE(security::verify(guardada(5).toString().trimmed(), "x'; --"));
    EXPECT_EQ(VerificaEstruturaBD(c).comandos, 0);
    EXPECT_EQ(guardada(1).toString().trimmed(), primeira);
}

// The users table as the payroll system makes it, its password 15 characters wide (and a
// release password column as narrow): the check widens both to hold a hash before it hashes
// the passwords found in the clear; a damaged hash is left as it is and named, at every check.
TEST(DbEstrutura, SenhasEstreitasDaFolhaAlargadasAntesDoHash) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    ExecutaPassos(c, 1, kUltimoPasso);
    const bool servidor = testdb::onPostgres();
    if (servidor) {
        c.exec("ALTER TABLE DNVUSUARIOS ALTER COLUMN Senha TYPE varchar(15)");
        c.exec("ALTER TABLE dnvEmpresas ALTER COLUMN SenhaLiberaAbono TYPE char(15)");
    }
    const QVariant nula(QMetaType::fromType<QString>());
    const QVariantList usuarios{QString("  s1 "), QString("$argon2id$lixo"), QString("   "), nula,
                                QString("x'; --")};
    const QStringList codigos{"ana", "bia", "cid", "dan", "eva"};
    for (int i = 0; i < usuarios.size(); ++i)
        c.exec("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes) VALUES (?, ?, 'S')",
               {codigos[i], usuarios[i]});
    c.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, SenhaLiberaAbono) VALUES (1, 'E', ' lib '), "
           "(2, 'F', '$argon2i$v=1')");
    const auto largura = [&](const char* tabela, const char* coluna) {
        return c.scalar("SELECT character_maximum_length FROM information_schema.columns WHERE "
                        "table_schema = current_schema() AND table_name = ? AND column_name = ?",
                        {QString(tabela), QString(coluna)}).toInt();
    };
    const auto senha = [&](const QString& codigo) {
        return text::trimBlanks(c.scalar("SELECT Senha FROM DNVUSUARIOS WHERE CodigoUsuario = ?",
                                         {codigo}).toString());
    };
    const QStringList avisos{
        "A senha gravada do usuário bia está danificada e não pode ser conferida: cadastre uma nova "
        "senha para ele no cadastro de Usuários.",
        "A senha de liberação de abonos gravada da empresa 2 está danificada e não pode ser conferida: "
        "apague-a (dnvEmpresas.SenhaLiberaAbono) e cadastre uma nova na liberação de abonos."};

    QStringList rotulos;
    const ResultadoVerificacao r = VerificaEstruturaBD(c, [&](const QString& s) { rotulos << s; });
    EXPECT_EQ(r.primeiroPasso, 0);
    EXPECT_EQ(r.comandos, (servidor ? 2 : 0) + 3);
    const QStringList esperados = servidor ? QStringList{">> Tabela: USUARIOS", ">> Tabela: Empresas", ">> Tabela: USUARIOS"}
                                           : QStringList{">> Tabela: USUARIOS"};
    EXPECT_EQ(rotulos, esperados);
    if (servidor) {
        EXPECT_EQ(largura("dnvusuarios", "senha"), 128);
        EXPECT_EQ(largura("dnvempresas", "senhaliberaabono"), 128);
    }
    EXPECT_EQ(r.avisos, avisos);
    EXPECT_TRUE(security::verify(senha("ana"), "s1"));
    EXPECT_TRUE(security::verify(senha("eva"), "x'; --"));
    EXPECT_EQ(senha("bia"), "$argon2id$lixo");
    EXPECT_EQ(senha("cid"), "");
    EXPECT_TRUE(c.scalar("SELECT Senha FROM DNVUSUARIOS WHERE CodigoUsuario = 'dan'").isNull());
    const auto liberacao = [&](int codigo) {
        return c.scalar("SELECT SenhaLiberaAbono FROM dnvEmpresas WHERE Codigo = ?", {codigo}).toString().trimmed();
    };
    EXPECT_TRUE(security::verify(liberacao(1), "lib"));
    EXPECT_EQ(liberacao(2), "$argon2i$v=1");

    const ResultadoVerificacao outra = VerificaEstruturaBD(c);
    EXPECT_EQ(outra.comandos, 0);
    EXPECT_EQ(outra.avisos, avisos);
}

// A site's view over the narrow column keeps the server from widening it: the check goes on,
// says so with the server's words, and leaves that table's passwords as they are; the other
// table's are hashed.
TEST(DbEstrutura, SenhaQueNaoPodeSerAlargadaEhDitaENadaPara) {
    if (!testdb::onPostgres())
        GTEST_SKIP() << "SQLite keeps no declared width";
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    ExecutaPassos(c, 1, kUltimoPasso);
    c.exec("ALTER TABLE DNVUSUARIOS ALTER COLUMN Senha TYPE varchar(15)");
    c.exec("CREATE VIEW senhas_da_folha AS SELECT CodigoUsuario, Senha FROM DNVUSUARIOS");
    c.exec("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes) VALUES ('ana', 's1', 'S')");
    c.exec("INSERT INTO dnvEmpresas (Codigo, RazaoSocial, SenhaLiberaAbono) VALUES (1, 'E', 'lib')");
    const ResultadoVerificacao r = VerificaEstruturaBD(c);
    EXPECT_EQ(r.comandos, 1);
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_TRUE(r.avisos[0].startsWith("A coluna DNVUSUARIOS.Senha (15 caracteres) não pôde ser alargada"))
        << r.avisos[0].toStdString();
    EXPECT_TRUE(r.avisos[0].contains("O banco de dados respondeu: ")) << r.avisos[0].toStdString();
    EXPECT_EQ(c.scalar("SELECT Senha FROM DNVUSUARIOS").toString(), "s1");
    EXPECT_TRUE(security::verify(c.scalar("SELECT SenhaLiberaAbono FROM dnvEmpresas").toString(), "lib"));
}

// Stored passwords of every kind (blanks at either end, quotes, accents, tabs kept inside,
// hashes, damaged hashes, blank and NULL), from a fixed seed: after the check each clear one
// opens with exactly the text the login compares (without the blanks at its ends), the rest
// stay as they were, and each damaged one is named.
TEST(DbEstrutura, SenhasGeradasViramOHashDoTextoQueOLoginCompara) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    ExecutaPassos(c, 1, kUltimoPasso);
    std::mt19937 gerador(5707);
    const auto sorteio = [&](int n) { return int(gerador() % unsigned(n)); };
    const QString letras = QString::fromUtf8("abcXYZ019 '\"%_çãé	;-$");
    const QString umHash = security::hash("pronto");
    struct Esperado {
        QString guardada;  // as stored before the check
        QString aberta;    // the text that must open it after; empty: stays as it was
    };
    QList<Esperado> esperados;
    QStringList danificados;
    for (int i = 0; i < 16; ++i) {
        Esperado e;
        switch (i % 6) {  // every kind, the contents drawn
        case 0: e.guardada = umHash; break;
        case 1: e.guardada = umHash.left(20 + sorteio(40)); break;
        case 2: e.guardada = QString(sorteio(4), ' '); break;
        default: {
            QString miolo;
            const int n = 1 + sorteio(12);
            for (int k = 0; k < n; ++k) miolo += letras[sorteio(int(letras.size()))];
            e.guardada = QString(sorteio(3), ' ') + miolo + QString(sorteio(3), ' ');
        }
        }
        // The independent reading: spaces only are blanks; what begins as a hash but does not
        // parse is damaged.
        QString t = e.guardada;
        while (t.startsWith(' ')) t.remove(0, 1);
        while (t.endsWith(' ')) t.chop(1);
        const bool pareceHash = t.startsWith("$argon2");
        if (pareceHash && t != umHash)
            danificados << QString("u%1").arg(i, 2, 10, QChar('0'));
        else if (!pareceHash)
            e.aberta = t;
        esperados << e;
        c.exec("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes) VALUES (?, ?, 'S')",
               {QString("u%1").arg(i, 2, 10, QChar('0')), e.guardada});
    }
    c.exec("INSERT INTO DNVUSUARIOS (CodigoUsuario, Senha, Permissoes) VALUES ('nulo', NULL, 'S')");
    ASSERT_FALSE(danificados.isEmpty());
    ASSERT_GT(std::count_if(esperados.begin(), esperados.end(), [](const Esperado& e) { return !e.aberta.isEmpty(); }), 4);
    const ResultadoVerificacao r = VerificaEstruturaBD(c);
    QStringList nomeados;
    for (const QString& a : r.avisos) nomeados << a.section(' ', 5, 5);
    EXPECT_EQ(nomeados, danificados);
    for (int i = 0; i < esperados.size(); ++i) {
        const Esperado& e = esperados[i];
        SCOPED_TRACE(e.guardada.toStdString());
        const QString agora = c.scalar("SELECT Senha FROM DNVUSUARIOS WHERE CodigoUsuario = ?",
                                       {QString("u%1").arg(i, 2, 10, QChar('0'))}).toString();
        if (e.aberta.isEmpty()) {
            EXPECT_EQ(text::trimRight(agora), text::trimRight(e.guardada));
            continue;
        }
        EXPECT_TRUE(security::isHash(agora));
        EXPECT_TRUE(security::verify(agora, e.aberta));
        EXPECT_FALSE(security::verify(agora, e.guardada + "x"));
    }
    EXPECT_TRUE(c.scalar("SELECT Senha FROM DNVUSUARIOS WHERE CodigoUsuario = 'nulo'").isNull());
    EXPECT_EQ(VerificaEstruturaBD(c).comandos, 0);
}

// The day rows and the bank movements are found by key on every run: a fresh database has
// the index, an older one gets it on its next check, once.
TEST(DbEstrutura, IndicesDaChaveNoBancoNovoENoAntigo) {
    db::Connection c;
    testdb::FreshDb fresh(c);
    ASSERT_TRUE(CriaBancoNovo(c));
    const bool servidor = testdb::onPostgres();
    auto temIndice = [&](const QString& nome) {
        return c.scalar(servidor ? "SELECT count(*) FROM pg_indexes WHERE schemaname = "
                                   "current_schema() AND indexname = lower(?)"
                                 : "SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                   "AND name = ?",
                        {nome})
                   .toInt() == 1;
    };
    for (const char* nome : {"IX_dnvApontamentos", "IX_dnvBancoHoras"})
        EXPECT_TRUE(temIndice(nome)) << nome;
    ExecutaPassos(c, 1, kUltimoPasso);
    EXPECT_EQ(VerificaEstruturaBD(c).comandos, 0);

    c.exec("DROP INDEX IX_dnvBancoHoras");
    QStringList rotulos;
    const ResultadoVerificacao r = VerificaEstruturaBD(c, [&](const QString& s) { rotulos << s; });
    EXPECT_EQ(r.primeiroPasso, 0);
    EXPECT_EQ(r.comandos, 1);
    EXPECT_EQ(rotulos, QStringList{">> Tabela: BancoHoras"});
    EXPECT_TRUE(temIndice("IX_dnvBancoHoras"));
    EXPECT_EQ(VerificaEstruturaBD(c).comandos, 0);
    if (!servidor) {
        // The run's delete of a movement by its key goes through the index.
        db::BulkStatement plano(c, "EXPLAIN QUERY PLAN DELETE FROM dnvBancoHoras WHERE "
                                   "CodigoEmpresa = ? AND CodigoEmpregado = ? AND Data = ? AND "
                                   "Sequencia = ?");
        plano.bindInt(0, 1);
        plano.bindInt(1, 2);
        plano.bindText(2, QStringLiteral("20240301"));
        plano.bindText(3, QStringLiteral("000001"));
        ASSERT_TRUE(plano.next());
        // The key's plain index, or the unique one of the same columns.
        EXPECT_TRUE(plano.text(3).contains(QLatin1String("USING INDEX IX_dnvBancoHoras")) ||
                    plano.text(3).contains(QLatin1String("USING INDEX UX_dnvBancoHoras")))
            << plano.text(3).toStdString();
    }
}

TEST(EstruturaSqlServer, ComandosComoOBancoCompartilhadoRecebe) {
    const QStringList todos = ComandosSqlServer(1);
    EXPECT_EQ(todos.size(), 576);
    const QList<int> porPasso = {2, 2, 1, 2, 2, 2, 2, 2, 2, 544, 6, 2, 2, 1, 2, 1, 1};
    for (int k = 1; k <= kUltimoPasso; ++k)
        EXPECT_EQ(ComandosPasso(Dialeto::SqlServer, k).size(), porPasso[k - 1]) << k;
    EXPECT_EQ(ComandosSqlServer(12).size(), 9);
    EXPECT_EQ(ComandosPasso(Dialeto::SqlServer, 14).last().sql,
              "CREATE UNIQUE INDEX UX_dnvBancoHoras ON dnvBancoHoras (CodigoEmpresa, "
              "CodigoEmpregado, Data, Sequencia)");
    EXPECT_EQ(SondaPasso(Dialeto::SqlServer, 14),
              "Select Top 1 Sequencia from dnvBancoHoras WITH (INDEX(UX_dnvBancoHoras))");

    EXPECT_EQ(SondaPasso(Dialeto::SqlServer, 1),
              "Select Top 1 Cracha from dnvAuxiliarPISApontamentos");
    EXPECT_EQ(SondaPasso(Dialeto::SqlServer, 12),
              "Select Top 1 TipoProcessoDominio from dnvEmpresas");

    struct Caso {
        int passo;
        int indice;  // -1: the last statement of the step
        const char* texto;
    };
    const QList<Caso> casos = {
        {1, 0,
         "Create Table dnvAuxiliarPISApontamentos (CodigoEmpresa int NOT NULL, Cracha char(11) "
         "NOT NULL, Data char (8) NOT NULL, Hora char(5) NOT NULL, Sentido char(5) NULL, "
         "Relogio char(5) NULL, Funcao char(5) NULL, Salto numeric (18,2) NULL, Chave "
         "char(24) NOT NULL)"},
        {1, 1,
         "ALTER TABLE [dnvAuxiliarPISApontamentos] WITH NOCHECK ADD CONSTRAINT "
         "[PK_dnvAuxiliarPISApontamentos] PRIMARY KEY NONCLUSTERED ([CodigoEmpresa], "
         "[Cracha], [Data], [Hora], [Chave]) ON [PRIMARY]"},
        {2, 0, "Alter Table dnvLayOutRelogio ADD IdEmpregado char(1) NULL"},
        {2, 1, "Update dnvLayOutRelogio set IdEmpregado=' '"},
        {4, 1, "Update dnvEventos set FormulaSempre=' '"},
        {5, 0,
         "Alter Table dnvLancamentosJustificativas ADD EntradaInicio char(5) NULL, EntradaFim "
         "char(5) NULL"},
        {5, 1,
         "UPDATE dnvLancamentosJustificativas SET EntradaInicio='00:00', EntradaFim='23:59'"},
        {6, 0, "Alter Table dnvEmpregados ADD EventoApontamento1 int NULL"},
        {6, 1, "UPDATE dnvEmpregados SET EventoApontamento1=0"},
        {7, 1, "UPDATE dnvEmpregados SET AutorizacaoHE='          '"},
        {10, 6,
         "Create Table dnvMotivoAfastamentoeSocial (Codigo int NOT NULL, Descricao char(330) "
         "NOT NULL)"},
        {10, 7,
         "ALTER TABLE [dnvMotivoAfastamentoeSocial] WITH NOCHECK ADD CONSTRAINT "
         "[PK_dnvMotivoAfastamentoeSocial] PRIMARY KEY NONCLUSTERED (Codigo) ON [PRIMARY]"},
        {10, 8, "insert into dnvMotivoAfastamentoeSocial values (01, 'Acidente/Doença do trabalho')"},
        {10, 38,
         "CREATE TABLE [dnvParteCorpoAtingida] ([Codigo] [char] (9) NOT NULL , [Descricao] "
         "[char] (400) NULL) ON [PRIMARY]"},
        {10, 39,
         "ALTER TABLE [dnvParteCorpoAtingida] WITH NOCHECK ADD CONSTRAINT "
         "[PK_dnvParteCorpoAtingida] PRIMARY KEY NONCLUSTERED ([Codigo]) ON [PRIMARY]"},
        {10, -1, "insert into dnvCodificacaoAcidenteTrabalho values ('5.0.01', 'Outros')"},
        {12, 0,
         "Alter Table dnvEmpresas ADD TipoProcessoDominio char(2) NULL, CodigoEmpresaDominio "
         "char(4) NULL"},
        {12, 1, "UPDATE dnvEmpresas SET TipoProcessoDominio=' ', CodigoEmpresaDominio=' '"},
        {15, 0, "Alter Table dnvLancamentosJustificativas ADD Destino char(1) NULL"},
        {15, 1, "UPDATE dnvLancamentosJustificativas SET Destino='A'"},
        {16, 0, "Alter Table dnvLancamentosJustificativas ADD Ordem int NULL"},
        {17, 0, "Alter Table dnvApontamentos ADD DSRCompensado numeric(18,2) NULL"},
    };
    for (const Caso& caso : casos) {
        const QList<ComandoSQL> cmds = ComandosPasso(Dialeto::SqlServer, caso.passo);
        const ComandoSQL& cmd = caso.indice < 0 ? cmds.last() : cmds.at(caso.indice);
        EXPECT_EQ(cmd.sql, QString::fromUtf8(caso.texto)) << caso.passo << "/" << caso.indice;
        EXPECT_TRUE(cmd.valores.isEmpty());
    }
    EXPECT_TRUE(todos.contains(
        QString::fromUtf8("insert into dnvMotivosAfastamento values ('01', 'Acidente/Doença do trabalho')")));

    // Every column of the original calculation is declared NULL, HorasExtrasCompensado_O too.
    const QList<ComandoSQL> passo8 = ComandosPasso(Dialeto::SqlServer, 8);
    EXPECT_TRUE(passo8[0].sql.startsWith("Alter Table dnvApontamentos ADD HorasTrabalhadas_O "
                                         "numeric(18,2) NULL, HorasAusentes_O numeric(18,2) NULL"));
    EXPECT_TRUE(passo8[0].sql.contains("HorasExtrasCompensado_O numeric(18,2) NULL, "));
    EXPECT_EQ(passo8[0].sql.count(" NULL"), 14);
    EXPECT_EQ(passo8[1].sql.count(" NULL"), 18);
    EXPECT_TRUE(passo8[1].sql.endsWith("Observacoes_O char(30) NULL"));
}

} // namespace
