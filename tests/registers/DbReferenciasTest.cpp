// The five reference registers: their listings through the spool.
#include "CadastroTeste.h"
#include "core/Relogio.h"
#include "registers/ListagemReferencias.h"

namespace {

struct Tabela {
    const char* nome;
    QStringList colunas;
    QList<QVariantList> linhas;
};

void Semeia(const Tabela& t) {
    const QString marcas = QStringList(t.colunas.size(), QStringLiteral("?")).join(", ");
    for (const QVariantList& l : t.linhas)
        gConexao.exec(QStringLiteral("Insert into ") + t.nome + " (" + t.colunas.join(", ") +
                          ") values (" + marcas + ")",
                      l);
}

const QVariant kNulo;

// The rows of each register's golden listing.
Tabela Estados() {
    Tabela t{"dnvEstados", {"Sigla", "Descricao", "CepIni", "CepFim"}, {}};
    for (int i = 0; i < 54; ++i) {
        const QString sigla = QString(QChar('A' + i / 26)) + QChar('A' + i % 26);
        const QString nome = i == 1 ? "Rio Grande do Norte." : "Estado " + QString::number(i + 1);
        t.linhas << QVariantList{sigla, nome, QString("%1").arg(i * 1000, 5, 10, QChar('0')),
                                 QString("%1").arg(i * 1000 + 999, 5, 10, QChar('0'))};
    }
    return t;
}
Tabela Causas() {
    Tabela t{"dnvCausaRescisao", {"Codigo", "Descricao"}, {}};
    for (int i = 1; i <= 36; ++i)
        t.linhas << QVariantList{QString("%1").arg(i, 2, 10, QChar('0')),
                                 "Causa de rescisao numero " + QString::number(i)};
    return t;
}
Tabela Situacoes() {
    return {"dnvSituacaoRAIS",
            {"Codigo", "Descricao", "CodigoMovimentacaoSaida"},
            {{"01", "Admitido no mes", "N1"},
             {"02", "Afastado por doenca ate quinze dias ....", " "},
             {"03", "Afastado por acidente de trabalho, mais X", "O1"},
             {"10", kNulo, kNulo},
             {"70", "Licenca sem vencimentos concedida a pedido do empregado por prazo determinado.",
              "X"}}};
}
Tabela Cargos() {
    return {"dnvCargo",
            {"Codigo", "Descricao", "NovoCBO", "CBO"},
            {{7, "Auxiliar administrativo", "411005", "4-10.05"},
             {12, "Gerente de vendas", "142305", kNulo},
             {1234, "Analista de sistemas de gestao", kNulo, " "},
             {9999, "Diretor", "121005", kNulo}}};
}
Tabela Eventos() {
    return {"dnvEventos",
            {"Codigo", "Descricao", "Tipo", "Formula1Percentual", "FormulaSempre"},
            {{1, "SALARIO", "R", 0, "N"},
             {12, "HORAS EXTRAS", "R", 50, "S"},
             {13, "HORAS EXTRAS 100%", "R", 100, " "},
             {40, kNulo, kNulo, kNulo, kNulo},
             {9999, "INSS", "D", 7.5, "N"}}};
}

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
        ListaReferencia(l.r, rs, l.titulo);  // empty table
        EXPECT_EQ(s.messages(), QStringList{ListagemDe(l.r).mensagemVazia});

        Semeia(t);
        rs.requery();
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
        EXPECT_EQ(s.titles(), QStringList(3, l.titulo));
        EXPECT_EQ(s.expectNoMore(), "");
        QFile::remove("Reltxt.dat");
    }
    EXPECT_EQ(Auditoria(), QStringList(5, "TODOS|01|029|04"));
}

TEST_F(DbReferencias, OccupationListReadsTheTableOnceInCodeOrder) {
    db::Recordset rs;
    QList<QPair<int, int>> passos;
    const auto progresso = [&](int lidas, int maximo) { passos << qMakePair(lidas, maximo); };
    EXPECT_TRUE(CarregaTabelaCBO(rs, progresso).isEmpty());
    EXPECT_TRUE(passos.isEmpty());

    Semeia({"dnvCBO2002", {"Codigo", "Descricao"},
            {{"411005", "Auxiliar de escritorio"}, {"142305", "Gerente comercial"}}});
    EXPECT_EQ(CarregaTabelaCBO(rs, progresso),
              (QStringList{"142305-Gerente comercial", "411005-Auxiliar de escritorio"}));
    EXPECT_EQ(passos, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
    // The selection stays open for the list's check.
    rs.moveFirst();
    EXPECT_TRUE(rs.find("Codigo", "411005"));
}

} // namespace
