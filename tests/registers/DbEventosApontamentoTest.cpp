// The event-table register through the main window: the readings of its number boxes and of
// the criterion, every number in its own column and typed field, a band limit kept through
// an edit, the listing against its golden file and the operator's whole road.
#include "TabelasCalculoTeste.h"
#include "core/EventosApontamento.h"
#include <QRadioButton>
#include <type_traits>

namespace {

const QString kTabela = QStringLiteral("dnvEventosApontamento");

class DbEventosApontamento : public TabelasCalculoBase {
protected:
    db::Recordset Tabela(int codigo) { return Linha(kTabela, "Codigo", codigo); }
    void Insere(FrmEventosApontamento* w, int codigo,
                const QList<std::pair<QString, QString>>& valores, bool mensal = false) {
        Clica("BtnIncluir");
        Digita(w, "txtCodigo", QString::number(codigo));
        for (const auto& [coluna, texto] : valores) Poe(w->Caixa(coluna), texto);
        if (mensal) w->optHEMes->setChecked(true);
        Clica("BtnGravar");
    }
};

TEST_F(DbEventosApontamento, NumberBoxesAndCriterion) {
    struct Caso { const char* coluna; const char* digitado; const char* gravado; const char* mostrado; };
    const Caso casos[] = {
        {"EvHorasTrabalhadas", "12", "12", "12"}, {"EvDiasTrabalhados", " 12", "12", "12"},
        {"EvHorasDSR", "1 2", "12", "12"},        {"EvAdicionalNoturno", "12a", "12", "12"},
        {"EvFaltasDiasDesc", "-3", "-3", "-3"},   {"EvFaltasDiasAbono", "2.5", "3", "3"},
        {"EvFaltasHorasDesc", "1,5", "2", "2"},   {"EvFaltasHorasAbono", "abc", "0", ""},
        {"EvDSRDiasDesc", "", "0", ""},
        // Band limits in hours: the comma is the decimal sign, the point reads alike.
        {"HESemLim1", "1.75", "1.75", "1,75"},    {"HESabLim2", "0.4", "0.4", "0,4"},
        {"HEDomLim3", "2", "2", "2"},             {"HEFerLim4", "1,5", "1.5", "1,5"},
        {"HEFolLim1", "1,75", "1.75", "1,75"},    {"HESemLim2", "0,5", "0.5", "0,5"},
        {"HESabLim3", "1 h", "1", "1"},
    };
    // The criterion as stored: monthly only for exactly "M"; a change saves what it shows.
    struct Criterio { const char* guardado; bool mensal; const char* gravado; };
    const Criterio criterios[] = {{"M", true, "M"}, {"D", false, "D"}, {"m", false, "D"},
                                  {" ", false, "D"}, {nullptr, false, "D"}};
    int codigo = 10;
    for (const Criterio& c : criterios)
        gConexao.exec("Insert into dnvEventosApontamento (Codigo, Descricao, CriterioHE, HESemLim1) "
                      "values (?, 'C', ?, 1.75)",
                      {++codigo, c.guardado ? QVariant(QString(c.guardado)) : QVariant()});

    FrmEventosApontamento* w = AbreEventos();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    QList<std::pair<QString, QString>> valores;
    for (const Caso& c : casos) valores.emplace_back(c.coluna, c.digitado);
    Insere(w, 1, valores);
    db::Recordset rs = Tabela(1);
    for (const Caso& c : casos) {
        EXPECT_EQ(Numero(rs, c.coluna), c.gravado) << c.coluna;
        EXPECT_EQ(Le(w->Caixa(c.coluna)), c.mostrado) << c.coluna;
    }
    EXPECT_EQ(rs.text("CriterioHE"), "D");

    codigo = 10;
    for (const Criterio& c : criterios) {
        ++codigo;
        Clica("BtnProcurar");
        Digita(w, "txtCodigo", QString::number(codigo));
        Clica("BtnConfirmar");
        ASSERT_EQ(Texto(w, "txtCodigo").trimmed(), QString::number(codigo));
        EXPECT_EQ(w->optHEMes->isChecked(), c.mensal) << codigo;
        EXPECT_NE(w->optHEDia->isChecked(), c.mensal) << codigo;
        Clica("BtnAlterar");
        Digita(w, "txtDescricao", "C2");
        Clica("BtnGravar");
        rs = Tabela(codigo);
        EXPECT_EQ(rs.text("CriterioHE"), c.gravado) << codigo;
        // A fractional limit survives an edit of the description.
        EXPECT_EQ(Numero(rs, "HESemLim1"), "1.75") << codigo;
        EXPECT_EQ(Le(w->Caixa("HESemLim1")), "1,75") << codigo;
    }
    EXPECT_EQ(s.messages(), QStringList{});
}

// A band limit or event code whose digits and signs read as neither form is refused at the
// save, naming what was typed; nothing is written and the edit stays open.
TEST_F(DbEventosApontamento, NumberThatReadsAsNeitherFormIsRefused) {
    FrmEventosApontamento* w = AbreEventos();
    ASSERT_NE(w, nullptr);
    const std::pair<const char*, const char*> casos[] = {
        {"HESemLim1", "1,2,"}, {"HEDomLim2", "1.5."}, {"EvHorasDSR", "1,,5"}};
    int codigo = 20;
    for (const auto& [coluna, texto] : casos) {
        ui::ScriptedDialogs s;
        Insere(w, ++codigo, {{coluna, texto}});
        EXPECT_EQ(s.messages(), QStringList{QStringLiteral("\"%1\" não é um número válido !\nUse a "
                                                           "vírgula para os decimais (por exemplo 1,5).")
                                                .arg(texto)})
            << coluna;
        EXPECT_EQ(Conta(kTabela), 0) << coluna;
        EXPECT_TRUE(w->Caixa(coluna)->isEnabled()) << coluna;
        // Typed again in the Brazilian form, the same insert goes through.
        Poe(w->Caixa(coluna), "1,5");
        Clica("BtnGravar");
        EXPECT_EQ(Numero(Tabela(codigo), coluna), QString(coluna).startsWith("Ev") ? "2" : "1.5");
        EXPECT_EQ(s.messages().size(), 1) << coluna;
        gConexao.exec("Delete from dnvEventosApontamento");
    }
}

// A band's limit is hours ("2,00" is two hours): with the daily criterion one above 24 is
// refused, naming the day type, the band and what was typed, with nothing written and the
// band's page shown; 24 then goes through, and a monthly table keeps its 200.
TEST_F(DbEventosApontamento, DailyLimitAboveADayIsRefused) {
    FrmEventosApontamento* w = AbreEventos();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    Insere(w, 30, {{"HESabLim2", "0200"}});
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_TRUE(s.messages()[0].contains(QStringLiteral("24,00 horas por dia"))) << s.messages()[0].toStdString();
    EXPECT_TRUE(s.messages()[0].contains(QStringLiteral("(Sábado, faixa 2: 0200)"))) << s.messages()[0].toStdString();
    EXPECT_EQ(Conta(kTabela), 0);
    EXPECT_EQ(w->SSTab1->currentIndex(), 1);
    EXPECT_EQ(w->SSTab2->currentIndex(), 1);
    Poe(w->Caixa("HESabLim2"), "24");
    Clica("BtnGravar");
    EXPECT_EQ(Numero(Tabela(30), "HESabLim2"), "24");
    Insere(w, 31, {{"HESemLim1", "200"}}, true);
    EXPECT_EQ(Numero(Tabela(31), "HESemLim1"), "200");
    EXPECT_EQ(s.messages().size(), 1);
}

// A distinct number in each of the 172 boxes lands in its own column and typed field.
TEST_F(DbEventosApontamento, EveryNumberInItsColumnAndTypedField) {
    FrmEventosApontamento* w = AbreEventos();
    ASSERT_NE(w, nullptr);
    QHash<QString, QString> esperado;
    QList<std::pair<QString, QString>> valores;
    int eventos = 0, limites = 0;
    for (const ColunaCadastro& c : ColunasEventos()) {
        if (c.tipo == TipoColuna::Evento) {
            esperado[c.coluna] = QString::number(100 + ++eventos);
        } else if (c.tipo == TipoColuna::Limite) {
            esperado[c.coluna] = QString::number(++limites) + ".5";
        } else {
            continue;
        }
        valores.emplace_back(c.coluna, esperado[c.coluna]);
    }
    EXPECT_EQ(eventos, 142);
    EXPECT_EQ(limites, 30);
    valores.emplace_back("Descricao", "Tabela");
    ui::ScriptedDialogs s;
    Insere(w, 4, valores, true);
    EXPECT_EQ(s.messages(), QStringList{});
    db::Recordset rs = Tabela(4);
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        EXPECT_EQ(Numero(rs, it.key()), it.value()) << it.key().toStdString();
    TabelasEventos tabelas;
    tabelas.carrega(gConexao);
    const TabelaEventosApontamento* t = tabelas.tabela(4);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->criterioHE, "M");
    EXPECT_EQ(t->descricao, "Tabela");
    int numeros = 0;
    PercorreEventos(*t, [&](const QString& coluna, const auto& campo) {
        using T = std::decay_t<decltype(campo)>;
        if constexpr (std::is_same_v<T, int>) {
            EXPECT_EQ(QString::number(campo), esperado.value(coluna)) << coluna.toStdString();
            ++numeros;
        } else if constexpr (std::is_same_v<T, HorasCentesimos>) {
            EXPECT_EQ(TextoDecimalPonto(campo.centesimos, 2), esperado.value(coluna))
                << coluna.toStdString();
            ++numeros;
        }
    });
    EXPECT_EQ(numeros, 172);
    EXPECT_EQ(t->faixas[DiaHEFol][5].eventoSaida, 242);
}

TEST_F(DbEventosApontamento, EmptyTableListing) {
    FrmEventosApontamento* w = AbreEventos();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    s.answer(true, "Confirma emissão do Relatório ?");
    Clica("BtnImprimir");  // nothing to list yet: the message alone
    Insere(w, 3, {});
    Clica("BtnImprimir");
    EXPECT_EQ(s.messages(), QStringList{"Nenhum Evento de Apontamento a Listar"});
    EXPECT_EQ(LinhasSpool(), LinhasGolden("EventosApontamentoVazio.txt"));
    EXPECT_EQ(LinhasSpool().size(), 51);
    EXPECT_EQ(gInicioPagina[1], 1);
    EXPECT_EQ(gInicioPagina[2], 52);
    EXPECT_EQ(gTotalPaginas, 1);
    EXPECT_EQ(s.expectNoMore(), "");
}

// The operator's road through "&Eventos Apontamento".
TEST_F(DbEventosApontamento, InsertFindChangeListDeleteThroughTheMenu) {
    FrmEventosApontamento* w = AbreEventos();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    Insere(w, 5, {{"Descricao", "Normal"}, {"EvHorasTrabalhadas", "101"}, {"EvAtrasosSaiAbono", "22"},
                  {"HESemLim1", "1.75"}, {"EvHESem1", "150"}, {"EvHEEntSem1", "151"},
                  {"EvHEIntSem1", "152"}, {"EvHESaiSem1", "153"}, {"HEFolLim6", "10"},
                  {"EvHESaiFol6", "999"}});
    Insere(w, 2, {{"Descricao", "Outra"}});
    // A code already present, typed without leaving its box: the save refuses it.
    Insere(w, 5, {{"Descricao", "Repetida"}});
    EXPECT_EQ(Conta(kTabela), 2);
    EXPECT_EQ(Texto(w, "txtCodigo"), "2  ");

    Clica("BtnProcurar");
    Digita(w, "txtCodigo", "5");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtDescricao"), "Normal");
    Clica("BtnAlterar");
    EXPECT_FALSE(Habilitado(w, "txtCodigo"));
    Digita(w, "txtDescricao", "Normal 2");
    Clica("BtnGravar");
    EXPECT_EQ(Numero(Tabela(5), "HESemLim1"), "1.75");
    EXPECT_EQ(Tabela(5).text("Descricao"), "Normal 2");

    s.answer(true, "Confirma emissão do Relatório ?");
    Clica("BtnImprimir");
    EXPECT_EQ(LinhasSpool(), LinhasGolden("EventosApontamento5.txt"));
    principal->AreaMdi()->setActiveSubWindow(SubJanelaAberta("FrmEventosApontamento"));

    gConexao.exec("Insert into dnvEstruturaOrganizacional (CodigoEmpresa, CodigoEstrutura, Nome, "
                  "EventoApontamento) values (1, '01', 'Setor', 5)");
    Clica("BtnExcluir");
    EXPECT_EQ(Conta(kTabela), 2);
    EXPECT_EQ(s.messages(), (QStringList{"Evento Apontamento já Cadastrado!",
                                         "Não é possível excluir esta Tabela de Eventos pois "
                                         "existem registros vinculados a ela: Estrutura "
                                         "Organizacional."}));
    EXPECT_EQ(Auditoria(), (QStringList{"5|08|602|01", "2|08|602|01", "5|08|602|02",
                                        "TODOS|08|602|04"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

}  // namespace
