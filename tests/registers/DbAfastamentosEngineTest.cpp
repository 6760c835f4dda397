// The leave register's engines on a database: the save of a leave with its employee row in
// one transaction, the moves over the leaves the user may see, the pick-list load with the
// eSocial reason 37, and the listing's spool against its golden file.
#include "AfastamentoTeste.h"
#include "core/Relogio.h"
#include "registers/GravacaoAfastamento.h"
#include "registers/ListagemAfastamentos.h"
#include "registers/RegrasAfastamento.h"
#include "registers/TabelasAfastamento.h"
#include "reports/PaginasSpool.h"
#include "support/TestDb.h"
#include <QBuffer>

namespace {

class DbGravacaoAfastamento : public DbAfastamentoBase {
protected:
    void SetUp() override {
        DbAfastamentoBase::SetUp();
        Empregado(123, "ANA", "0101001");
        Empregado(124, "BETO", "0201001");
    }
    static QString Colunas(int codigo) {
        QStringList r;
        for (const char* c : {"DataSaidaAfastamento", "DataRetornoAfastamento",
                              "SituacaoEmpregado", "EstruturaOrganizacional"})
            r << ColunaEmpregado(codigo, c);
        return r.join('|');
    }
};

// The employee takes the leave columns of the most recent leave, whichever was written, and
// the structure given; without one the structure stays as stored.
TEST_F(DbGravacaoAfastamento, EmployeeTakesTheMostRecentLeaveAndTheStructureGiven) {
    Afastamento(123, "20230101", "04", "20230201");
    Afastamento(123, "20250101", "05");
    Afastamento(123, "20240301", "02", "20240628");  // the one just written
    db::Transaction t(gConexao);
    GravacaoAfastamento::GravaEmpregado(1, 123, QString("0101001"));
    EXPECT_EQ(Colunas(123), "20250101||05|0101001");
    gConexao.exec("Delete from dnvAfastamentos where DataSaida = '20250101'");
    GravacaoAfastamento::GravaEmpregado(1, 123, std::nullopt);
    EXPECT_EQ(Colunas(123), "20240301|20240628|02|0101001");
    gConexao.exec("Update dnvEmpregados set EstruturaOrganizacional = '0201001' where "
                  "CodigoEmpregado = 123");
    GravacaoAfastamento::GravaEmpregado(1, 123, std::nullopt);
    EXPECT_EQ(ColunaEmpregado(123, "EstruturaOrganizacional"), "0201001");
    t.commit();
}

// An employee outside the user's structures, or none of that code, refuses the save and
// keeps its row.
TEST_F(DbGravacaoAfastamento, EmployeeOutsideTheStructuresRefuses) {
    Afastamento(124, "20240301");
    Estruturas("01");  // employee 124 is outside the user's structures
    for (int codigo : {124, 999}) {
        SCOPED_TRACE(codigo);
        db::Transaction t(gConexao);
        EXPECT_THROW(GravacaoAfastamento::GravaEmpregado(1, codigo, QString("0101001")),
                     std::runtime_error);
        t.commit();
    }
    EXPECT_EQ(Colunas(124), "||01|0201001");
    GravacaoAfastamento::AposExcluir(1, 124);  // left alone
    EXPECT_EQ(Colunas(124), "||01|0201001");
}

// ---- moving over the leaves -------------------------------------------------------------------

class DbNavegacaoAfastamentos : public DbAfastamentoBase {};

TEST_F(DbNavegacaoAfastamentos, PassesOverHiddenEmployeesAndFindsTheLastLeave) {
    Empregado(1, "A", "0101001");
    Empregado(2, "B", "0201001");
    Empregado(3, "C", "0101001");
    for (const char* d : {"20240101", "20240201", "20240301"}) Afastamento(1, d);
    Afastamento(2, "20240101");
    Afastamento(3, "20240101");
    Afastamento(3, "20240201");
    Estruturas("01");
    const auto visiveis = LeEmpregadosVisiveis(gConexao, 1);
    EXPECT_EQ(visiveis.size(), 2);
    db::Recordset rs(gConexao);
    rs.open(SqlAfastamentosEmpresa(), {1});
    ASSERT_EQ(rs.recordCount(), 6);

    rs.setPosition(3);  // B's leave
    EXPECT_TRUE(AvancaAteVisivel(rs, visiveis));
    EXPECT_EQ(rs.position(), 4);
    rs.setPosition(5);
    EXPECT_TRUE(AvancaAteVisivel(rs, visiveis));
    EXPECT_EQ(rs.position(), 5);

    rs.moveFirst();
    PosicionaUltimoAfastamento(rs, 1);
    EXPECT_EQ(rs.position(), 2);
    rs.setPosition(3);
    PosicionaUltimoAfastamento(rs, 2);  // one leave: stays
    EXPECT_EQ(rs.position(), 3);
    EXPECT_TRUE(LocalizaUltimoAfastamento(rs, 3));  // the selection's last rows
    EXPECT_EQ(rs.position(), 5);
    rs.moveNext();
    PosicionaUltimoAfastamento(rs, 3);  // after the last row: stays there
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(LocalizaUltimoAfastamento(rs, 9));

    // Only hidden leaves up to the end: none shown, the selection on its last row.
    Estruturas("03");
    rs.moveFirst();
    EXPECT_FALSE(AvancaAteVisivel(rs, LeEmpregadosVisiveis(gConexao, 1)));
    EXPECT_EQ(rs.position(), 5);
}

// ---- the pick lists -------------------------------------------------------------------------

class DbTabelasAfastamento : public DbAfastamentoBase {
protected:
    static QStringList Motivos37() {
        QStringList r;
        db::Recordset rs(gConexao);
        rs.open("Select * from dnvMotivoAfastamentoeSocial Where Codigo = 37");
        for (; !rs.eof(); rs.moveNext()) r << rs.text("Descricao").trimmed();
        return r;
    }
};

TEST_F(DbTabelasAfastamento, Reason37IsAddedOnceWhenMissing) {
    const struct {
        const char* nome;
        QList<int> codigos;
        QStringList inicio;  // the items' first characters
    } casos[] = {
        {"empty table", {}, {"37"}},
        {"codes 1, 3 and 40", {1, 3, 40}, {"01", "03", "40", "37"}},
        {"37 present", {5, 37}, {"05", "37"}},
    };
    for (const auto& c : casos) {
        gConexao.exec("Delete from dnvMotivoAfastamentoeSocial");
        for (int k : c.codigos)
            gConexao.exec("Insert into dnvMotivoAfastamentoeSocial (Codigo, Descricao) values (?, ?)",
                          {k, k == 37 ? kDescricaoSuspensao : QString("Motivo %1").arg(k)});
        for (int vez = 0; vez < 2; ++vez) {
            const ListasAfastamento l = CarregaListasAfastamento(gConexao, 1);
            QStringList inicio;
            for (const QString& i : l.motivoseSocial) inicio << i.left(2);
            // The second time the row inserted the first time is read in code order.
            QStringList esperado = c.inicio;
            if (vez == 1) {
                esperado.clear();
                QList<int> ks = c.codigos;
                if (!ks.contains(37)) ks << 37;
                std::sort(ks.begin(), ks.end());
                for (int k : ks) esperado << QString("%1").arg(k, 2, 10, QChar('0'));
            }
            EXPECT_EQ(inicio, esperado) << c.nome << " " << vez;
            // A fixed-width description keeps its trailing blanks on the server engine.
            QStringList itens;
            for (QString i : l.motivoseSocial) {
                while (i.endsWith(' ')) i.chop(1);
                itens << i;
            }
            EXPECT_TRUE(itens.contains("37-" + kDescricaoSuspensao)) << c.nome;
            EXPECT_EQ(Motivos37(), QStringList{kDescricaoSuspensao}) << c.nome << " " << vez;
        }
    }
}

// Another workstation inserted row 37 after this one read the table: its key refusal counts as
// the row being there.
TEST_F(DbTabelasAfastamento, Reason37InsertedElsewhereCountsAsPresent) {
    gConexao.exec("Insert into dnvMotivoAfastamentoeSocial (Codigo, Descricao) values (37, ?)",
                  {kDescricaoSuspensao});
    EXPECT_NO_THROW(InsereMotivoSuspensao(gConexao));
    EXPECT_EQ(Motivos37().size(), 1);
    EXPECT_FALSE(gConexao.inTransaction());
}

TEST_F(DbTabelasAfastamento, ListsOfTheCompany) {
    Empregado(7, "LUIS", "0101001");
    Empregado(8, "MARIA", "0201001");
    Empregado(9, "ZECA", "0101001", "20231231");  // dismissed, still offered
    Estruturas("01");
    ListasAfastamento l = CarregaListasAfastamento(gConexao, 1);
    EXPECT_EQ(l.empregados, (QStringList{"     7-LUIS", "     9-ZECA"}));
    EXPECT_EQ(l.tabelas.tamanhoEstrutura, 7);
    EXPECT_EQ(l.estruturas.first(), "01" + QString(12, ' ') + "DIRETORIA");
    EXPECT_EQ(l.estruturas.at(2), "0101001 PESSOAL");
    EXPECT_EQ(l.estruturas.size(), 3);  // the user's nodes only
    EXPECT_FALSE(l.tabelas.estruturas.contains("0201001"));
    EXPECT_TRUE(l.mensagens.isEmpty());
    EXPECT_EQ(l.motivos.first(), "02-Acidente de Trabalho");
    EXPECT_EQ(l.tabelas.motivos.value("05"), "Doença");
    const int agentes = Conta("dnvAgenteCausadorAcidente") + Conta("dnvSituacaoGeradoraDoenca");
    EXPECT_EQ(l.agentes.size(), agentes);
    EXPECT_FALSE(l.estados.isEmpty() && Conta("dnvEstados") > 0);

    // Widths 1, 1 and 2, for a user of every structure.
    Estruturas("");
    gConexao.exec("Update dnvEmpresas set EOTam1 = 1, EOTam2 = 1, EOTam3 = 2");
    gConexao.exec("Delete from dnvEstruturaOrganizacional");
    for (const auto& [c, n] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1", "ADM"}, {"12", "RH"}, {"1203", "VENDAS"}})
        gConexao.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome) "
                      "values (1, ?, ?)", {c, n});
    l = CarregaListasAfastamento(gConexao, 1);
    EXPECT_EQ(l.estruturas, (QStringList{"1        ADM", "12      RH", "1203 VENDAS"}));

    // No node; then no current company.
    gConexao.exec("Delete from dnvEstruturaOrganizacional");
    l = CarregaListasAfastamento(gConexao, 1);
    EXPECT_EQ(l.mensagens,
              QStringList{"Não foi encontrado nenhuma Estrutura Organizacional cadastrada!"});
    EXPECT_TRUE(l.tabelas.estruturasAbertas);
    l = CarregaListasAfastamento(gConexao, 0);
    EXPECT_EQ(l.mensagens, (QStringList{"Nenhuma empresa selecionada!",
                                        "Não foi encontrado a definição da Estrutura "
                                        "Organizacional na tabela de Empresas !"}));
    EXPECT_EQ(l.tabelas.tamanhoEstrutura, 0);
    EXPECT_FALSE(l.tabelas.estruturasAbertas);
    EXPECT_TRUE(l.estruturas.isEmpty());
}

// ---- the listing ------------------------------------------------------------------------------

// Employees 1 to 3 with observations of 43, 44 and 172 characters, employee 4 with 30 leaves
// (the page break falls between two of them), a dismissed employee passed over, employee 6
// after a page break with its separator; a NULL and a short benefit number keep the columns.
TEST(DbListagemAfastamentosGolden, SpoolEqualsTheGoldenFile) {
    testdb::BancoDoPrograma banco;
    const db::DialectWords w = db::dialectWords(gConexao.engine(), QString());
    gSqlSemRescisao = w.semRescisao;
    DefineRelogio([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    auto empregado = [](int c, const char* nome, const char* rescisao = nullptr) {
        gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                      "RescisaoDataSaida) values (1, ?, ?, ?)",
                      {c, nome, rescisao ? QVariant(rescisao) : QVariant()});
    };
    auto afast = [](int c, const QString& saida, const QString& obs, const char* retorno = "",
                    const QVariant& beneficio = "123456789012345") {
        gConexao.exec("Insert into dnvAfastamentos (CodigoEmpresa, CodigoEmpregado, DataSaida, "
                      "DataRetorno, PrevisaoRetorno, MotivoAfastamento, TipoAfastamento, "
                      "Observacoes, NumeroBeneficio, VTAntecipado) values (1, ?, ?, ?, ?, '05', "
                      "'1', ?, ?, 'S')",
                      {c, saida, retorno, retorno, obs, beneficio});
    };
    const QString a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";
    empregado(1, "ANA");
    empregado(2, "BETO");
    empregado(3, "CARLA");
    empregado(4, "DAVI");
    empregado(5, "EVA", "20231231");
    empregado(6, "FABIO");
    afast(1, "20240101", a.left(43), "20240110");
    afast(2, "20240101", a.left(44), "", QVariant(QMetaType::fromType<QString>()));  // NULL
    afast(3, "20240101", (a + a + a).left(172));
    for (int i = 1; i <= 30; ++i) afast(4, QString("202401%1").arg(i, 2, 10, QChar('0')), "");
    afast(5, "20240101", "PASSA");
    afast(6, "20240101", "  com   brancos  ", "20240110", "12345");  // a shorter number

    OpcoesListagemAfastamentos o;
    QVariantList v;
    db::Recordset emp(gConexao);
    emp.open(SqlEmpregadosListagem(o, 1, v), v);
    QHash<int, QString> nomes;
    for (; !emp.eof(); emp.moveNext()) nomes.insert(emp.integer("CodigoEmpregado"), emp.text("Nome"));
    db::Recordset rs(gConexao);
    rs.open(SqlAfastamentosListagem(o, 1, v), v);

    LayoutListagem layout;
    layout.limiteLinhas = kLinhasPaginaAfastamentos;
    PaginasSpool spool(kTituloListagemAfastamentos, {}, layout);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    spool.inicia(&buf);
    EscreveAfastamentos(rs, nomes, [&](const QStringList& b) {
        return spool.escreve(b) == PaginasSpool::Resultado::Ok;
    });
    ASSERT_EQ(spool.finaliza(), PaginasSpool::Resultado::Ok);
    QStringList linhas;
    for (int i = 0; i + 132 <= buf.data().size(); i += 132) {
        QString l = QString::fromLatin1(buf.data().mid(i, 132));
        while (l.endsWith(' ')) l.chop(1);
        linhas << l;
    }
    EXPECT_EQ(linhas, LinhasGolden("ListagemAfastamentos.txt"));
    EXPECT_EQ(gTotalPaginas, 2);
    EXPECT_EQ(gInicioPagina[3], linhas.size() + 1);
    DefineRelogio({});
}

} // namespace
