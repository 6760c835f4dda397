// The five reference registers: their listings through the spool.
#include "CadastroTeste.h"
#include "core/Relogio.h"
#include "registers/ListagemReferencias.h"
#include "TabelasReferencia.h"

namespace {

struct Listagem {
    Referencia r;
    Tabela (*linhas)();
    const char* titulo;
    const char* golden;
    QList<int> paginas;  // gInicioPagina from 1 to one past the last page
};
const Listagem kListagens[] = {
    {Referencia::Estados, Estados, "Unidades da Federação", "ListagemEstados.txt", {1, 60, 67}},
    {Referencia::CausaRescisao, Causas, "Causas de Rescisão", "ListagemCausasRescisao.txt",
     {1, 42, 49}},
    {Referencia::SituacaoRAIS, Situacoes, "Situação do Empregado", "ListagemSituacaoRAIS.txt",
     {1, 14}},
    {Referencia::Cargos, Cargos, "Cargo/Função", "ListagemCargos.txt", {1, 11}},
    {Referencia::EventosFiscal, Eventos, "Eventos", "ListagemEventos.txt", {1, 12}},
};

class DbReferencias : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        VerificaEstruturaBD(gConexao);
        // The base fixture is set up first; the clock is then fixed, so nothing that reads it can
        // differ between runs and spoil the comparison with the golden files.
        DefineRelogio([] { return QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9)); });
        gRotina = "01";
        gOpcao = "029";
    }
    void TearDown() override {
        DefineRelogio({});
        DbCadastroBase::TearDown();
    }
    testdb::TempCwd cwd;
};

TEST_F(DbReferencias, ListingsMatchTheirGoldenFiles) {
    for (const Listagem& l : kListagens) {
        SCOPED_TRACE(l.golden);
        const Tabela t = l.linhas();
        db::Recordset rs(gConexao);
        rs.open(QStringLiteral("Select * from ") + t.nome + " Order by " + t.colunas[0]);
        ui::ScriptedDialogs s;
        // With no rows the listing shows only its message and asks nothing, so no answer is
        // scripted for this call.
        ListaReferencia(l.r, rs, l.titulo);  // empty table
        EXPECT_EQ(s.messages(), QStringList{ListagemDe(l.r).mensagemVazia});

        Semeia(t);
        rs.requery();
        // Position counts from zero, so the check for 1 after printing proves that the listing
        // leaves the caller's current row where it was.
        rs.moveNext();  // the second row is current
        s.answer(false, "Confirma emissão do Relatório ?");
        ListaReferencia(l.r, rs, l.titulo);
        EXPECT_FALSE(QFile::exists("Reltxt.dat"));
        s.answer(true, "Confirma emissão do Relatório ?");
        ListaReferencia(l.r, rs, l.titulo);
        EXPECT_EQ(LinhasSpool(), LinhasGolden(l.golden));
        EXPECT_EQ(rs.position(), 1);
        EXPECT_EQ(gTotalPaginas, l.paginas.size() - 1);
        for (int p = 0; p < l.paginas.size(); ++p)
            EXPECT_EQ(gInicioPagina[p + 1], l.paginas[p]) << "page " << p + 1;
        // Three dialogs carry the title: the empty-table message, the declined question and the
        // accepted one.
        EXPECT_EQ(s.titles(), QStringList(3, l.titulo));
        EXPECT_EQ(s.expectNoMore(), "");
        // The next register expects no spool after its declined question, so this one's must go.
        QFile::remove("Reltxt.dat");
    }
    // One entry per register: the empty and the declined calls leave no audit.
    EXPECT_EQ(Auditoria(), QStringList(5, "TODOS|01|029|04"));
}

TEST_F(DbReferencias, OccupationListReadsTheTableOnceInCodeOrder) {
    db::Recordset rs;
    QList<QPair<int, int>> passos;
    const auto progresso = [&](int lidas, int maximo) { passos << qMakePair(lidas, maximo); };
    EXPECT_TRUE(CarregaTabelaCBO(rs, progresso).isEmpty());
    EXPECT_TRUE(passos.isEmpty());

    // Seeded in descending code order, so the ascending result shows that the load does the
    // sorting.
    Semeia({"dnvCBO2002", {"Codigo", "Descricao"},
            {{"411005", "Auxiliar de escritorio"}, {"142305", "Gerente comercial"}}});
    EXPECT_EQ(CarregaTabelaCBO(rs, progresso),
              (QStringList{"142305-Gerente comercial", "411005-Auxiliar de escritorio"}));
    // Progress is called after each row with the rows read and the total, here 1 of 2 and then 2
    // of 2.
    EXPECT_EQ(passos, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
    // The selection stays open for the list's check.
    rs.moveFirst();
    EXPECT_TRUE(rs.find("Codigo", "411005"));
}

} // namespace
