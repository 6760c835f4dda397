// What the job titles and payroll events registers add to the reference register frame:
// the longer flag strings and the fixed record-view height of the job titles, its occupation
// pick list and the check of its code; the event code's test, the percentage box and the
// type and compensation flag of the events.
#include "CadastroTeste.h"
#include "TabelasReferencia.h"
#include "database/EstruturaBD.h"
#include "platform/ui/Twips.h"
#include "registers/FrmCargos.h"
#include "registers/FrmEventosFiscal.h"
#include <QRadioButton>

namespace {

// The messages shown since the last reading.
class Mensagens {
public:
    explicit Mensagens(const ui::ScriptedDialogs& s) : m_s(s) {}
    QStringList novas() {
        const QStringList todas = m_s.messages();
        const QStringList r = todas.mid(m_lidas);
        m_lidas = todas.size();
        return r;
    }

private:
    const ui::ScriptedDialogs& m_s;
    qsizetype m_lidas = 0;
};

class DbCargosEventos : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        VerificaEstruturaBD(gConexao);
    }
    static void SemeiaCBO() {
        Semeia({"dnvCBO2002", {"Codigo", "Descricao"},
                {{"411005", "Auxiliar de escritorio"}, {"142305", "Gerente comercial"}}});
    }
    static QString Coluna(const QString& tabela, int codigo, const QString& coluna) {
        db::Recordset rs(gConexao);
        rs.open("Select * from " + tabela + " where Codigo = ?", {codigo});
        return rs.eof() ? "<none>" : rs.text(coluna);
    }
    static double Percentual(int codigo) {
        return gConexao
            .scalar("Select Formula1Percentual from dnvEventos where Codigo = ?", {codigo})
            .toDouble();
    }
};

TEST_F(DbCargosEventos, JobTitleFlagStringsHaveTwentyThreePositionsAndActivationKeepsTheRecordHeight) {
    gConexao.exec("Insert into dnvCargo (Codigo, Descricao) values (12, 'Alfa')");
    ui::ScriptedDialogs s;
    FrmCargos w;
    const QString navega = "SSSSSNNSNSSSNNNSNNNNNNS";
    EXPECT_EQ(w.mBotoes, navega);
    struct Passo {
        const char* acao;
        const char* pergunta;  // answered Yes
        QString botoes;
    };
    const Passo passos[] = {
        {"incluir", nullptr, "NNNNNNNNNNNNSNSNNNNNNNN"},
        {"cancelar", "Confirma o cancelamento da Inclusão, sem gravar ?", navega},
        {"alterar", nullptr, "NNNNNNNNNNNNSNSNNNNNNNS"},
        {"cancelar", "Confirma o cancelamento da Alteração, sem gravar ?", navega},
        {"procurar", nullptr, "NNNNNNNNNNNNNSSNNNNNNNN"},
        {"cancelar", nullptr, navega},
        {"grade", nullptr, "NNNNNNNNSNNNNNNNNNNNNNN"},
    };
    for (const Passo& p : passos) {
        if (p.pergunta) s.answer(true, p.pergunta);
        w.BarraFer(p.acao);
        EXPECT_EQ(w.mBotoes, p.botoes) << p.acao;
    }
    EXPECT_EQ(w.height(), ui::twips(6630));
    // Back in the window the grid view keeps its flags but takes the record-view height.
    w.Ativacao();
    EXPECT_EQ(w.height(), ui::twips(1350));
    EXPECT_EQ(w.mBotoes, "NNNNNNNNSNNNNNNNNNNNNNN");
    w.BarraFer("ficha");
    EXPECT_EQ(w.mBotoes, navega);
    w.close();
    EXPECT_EQ(w.mBotoes, QString(23, 'N'));
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCargosEventos, OccupationPickListKeepsTheCodeAndRefusesOneNotInTheTable) {
    {
        // No occupation codes: no items, and any code is refused.
        ui::ScriptedDialogs s;
        Mensagens m(s);
        FrmCargos vazio;
        EXPECT_EQ(Controle<QComboBox>(&vazio, "lstNovoCBO")->count(), 0);
        vazio.BarraFer("incluir");
        Digita(&vazio, "lstNovoCBO", "142305");
        vazio.lstNovoCBO_LostFocus();
        EXPECT_EQ(m.novas(), QStringList{"Novo CBO não encontrado!"});
    }
    SemeiaCBO();
    ui::ScriptedDialogs s;
    Mensagens m(s);
    FrmCargos w;
    auto* lista = Controle<QComboBox>(&w, "lstNovoCBO");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->itemText(0), "142305-Gerente comercial");
    EXPECT_EQ(lista->itemText(1), "411005-Auxiliar de escritorio");

    w.BarraFer("incluir");
    Digita(&w, "txtCodigo", "7");
    Digita(&w, "txtDescricao", "Auxiliar");
    struct Caso {
        const char* digitado;
        const char* aoSair;
        bool recusado;
    };
    const Caso casos[] = {
        {"411005-Auxiliar de escritorio", "411005", false},
        {"4110059", "411005", false},  // cut to six, then found
        {"", "", false},
        {"999999-Outro", "999999", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        Digita(&w, "lstNovoCBO", c.digitado);
        w.lstNovoCBO_LostFocus();
        EXPECT_EQ(Texto(&w, "lstNovoCBO"), c.aoSair);
        EXPECT_EQ(m.novas(),
                  c.recusado ? QStringList{"Novo CBO não encontrado!"} : QStringList{});
    }
    // The save checks the code again, whether or not the list was left.
    Digita(&w, "lstNovoCBO", "999999-Outro");
    w.BarraFer("gravar");
    EXPECT_EQ(m.novas(), QStringList{"Novo CBO não encontrado!"});
    EXPECT_EQ(w.mModo, "I");
    EXPECT_EQ(Conta("dnvCargo"), 0);
    Digita(&w, "lstNovoCBO", "411005-Auxiliar de escritorio");
    w.BarraFer("gravar");
    EXPECT_EQ(Coluna("dnvCargo", 7, "NovoCBO"), "411005");
    EXPECT_EQ(Texto(&w, "txtCodigo"), "7   ");
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCargosEventos, RequiredFieldsInTheirOrder) {
    ui::ScriptedDialogs s;
    Mensagens m(s);
    FrmCargos cargos;
    cargos.BarraFer("incluir");
    Digita(&cargos, "txtCodigo", "0000");
    Digita(&cargos, "txtDescricao", "  ");
    cargos.BarraFer("gravar");
    EXPECT_EQ(m.novas(),
              (QStringList{"Descrição é um campo obrigatório!", "Código é um campo obrigatório!"}));

    // An event needs only a code above 0; a negative one is refused too.
    FrmEventosFiscal eventos;
    for (const char* codigo : {"", "0", "abc", "-5", "-0"}) {
        SCOPED_TRACE(codigo);
        eventos.BarraFer("incluir");
        Digita(&eventos, "txtCodigo", codigo);
        eventos.BarraFer("gravar");
        EXPECT_EQ(m.novas(), QStringList{"Código é um campo obrigatório!"});
        EXPECT_EQ(eventos.mModo, "I");
        s.answer(true, "Confirma o cancelamento da Inclusão, sem gravar ?");
        eventos.BarraFer("cancelar");
    }
    EXPECT_EQ(Conta("dnvEventos"), 0);
    eventos.BarraFer("incluir");
    Digita(&eventos, "txtCodigo", "0012");
    eventos.BarraFer("gravar");
    EXPECT_EQ(Coluna("dnvEventos", 12, "Codigo"), "12");
    EXPECT_EQ(Texto(&eventos, "txtCodigo"), "12");
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCargosEventos, PercentageBoxTwoDecimalsWhenLeftPlainWhenEnteredRefusedWhenNotANumber) {
    struct Caso {
        const char* digitado;
        const char* aoSair;    // nullptr: refused
        const char* aoEntrar;  // back in the box
        double gravado;
    };
    const Caso casos[] = {
        {"50", " 50,00", "50", 50},       {"7,5", "  7,50", "7,5", 7.5},
        {"1234", "1234,00", "1234", 1234}, {"0", "      ", "", 0},
        {"", "", "", 0},                  {"1a2", nullptr, "12", 0},
        {"abc", nullptr, "", 0},
    };
    ui::ScriptedDialogs s;
    Mensagens m(s);
    FrmEventosFiscal w;
    int codigo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        w.BarraFer("incluir");
        Digita(&w, "txtCodigo", QString::number(++codigo));
        Digita(&w, "txtFormula1Percentual", c.digitado);
        w.txtFormula1Percentual_LostFocus();
        if (c.aoSair) {
            EXPECT_EQ(Texto(&w, "txtFormula1Percentual"), c.aoSair);
            EXPECT_EQ(m.novas(), QStringList{});
            w.txtFormula1Percentual_GotFocus();
            EXPECT_EQ(Texto(&w, "txtFormula1Percentual"), c.aoEntrar);
            w.BarraFer("gravar");
            EXPECT_EQ(m.novas(), QStringList{});
            EXPECT_DOUBLE_EQ(Percentual(codigo), c.gravado);
            continue;
        }
        // Refused: the focus back in the box gives the plain number of its digits.
        EXPECT_EQ(m.novas(), QStringList{"Percentual inválido!"});
        EXPECT_EQ(Texto(&w, "txtFormula1Percentual"), c.aoEntrar);
        // Saved without leaving the box: refused again, nothing written.
        Digita(&w, "txtFormula1Percentual", c.digitado);
        w.BarraFer("gravar");
        EXPECT_EQ(m.novas(), QStringList{"Percentual inválido!"});
        EXPECT_EQ(Conta("dnvEventos", "Codigo = ?", {codigo}), 0);
        s.answer(true, "Confirma o cancelamento da Inclusão, sem gravar ?");
        w.BarraFer("cancelar");
    }
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbCargosEventos, EventTypeAndCompensationFlagOfUnknownValues) {
    gConexao.exec("Insert into dnvEventos (Codigo, Descricao, Tipo, Formula1Percentual, "
                  "FormulaSempre) values (5, 'Velho', 'X', 0, ' ')");
    ui::ScriptedDialogs s;
    FrmEventosFiscal w;
    EXPECT_TRUE(Controle<QRadioButton>(&w, "optDesconto")->isChecked());
    EXPECT_FALSE(Controle<QCheckBox>(&w, "chkFormulaSempre")->isChecked());
    EXPECT_EQ(Texto(&w, "txtFormula1Percentual"), "      ");
    w.BarraFer("alterar");
    EXPECT_EQ(Texto(&w, "txtFormula1Percentual"), "");
    w.BarraFer("gravar");
    EXPECT_EQ(Coluna("dnvEventos", 5, "Tipo") + Coluna("dnvEventos", 5, "FormulaSempre"), "DN");

    // No type chosen: a deduction.
    w.BarraFer("incluir");
    EXPECT_FALSE(Controle<QRadioButton>(&w, "optDesconto")->isChecked());
    EXPECT_FALSE(Controle<QRadioButton>(&w, "optRendimento")->isChecked());
    Digita(&w, "txtCodigo", "6");
    w.BarraFer("gravar");
    EXPECT_EQ(Coluna("dnvEventos", 6, "Tipo") + Coluna("dnvEventos", 6, "FormulaSempre"), "DN");
    EXPECT_EQ(s.expectNoMore(), "");
}

} // namespace
