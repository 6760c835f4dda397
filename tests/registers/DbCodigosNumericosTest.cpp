// The time-clock and justification-code registers through the main window: codes read as
// the number their text begins with (negative allowed, a fraction or 0 refused), the
// duplicate code at save also for a negative one, the search, the change, the listings of
// 53 and 54 rows against their golden files, the delete refused while a day row or an
// excuse entry names the code, and the audit rows.
#include "CadastroTeste.h"
#include "registers/JanelaCodigoNumerico.h"
#include "database/EstruturaBD.h"
#include "core/Relogio.h"

namespace {

struct Caso {
    const char* menu;
    const char* janela;
    const char* tabela;
    const char* chave;
    const char* caixaChave;
    const char* caixaExtra;
    const char* colunaExtra;
    const char* opcao;
    const char* duplicada;
    const char* golden53;
    const char* golden54;
    // A row that names code 12 and the refusal it gives; the statement that drops it.
    const char* vinculo;
    const char* desfaz;
    const char* recusa;
};

const Caso kCasos[] = {
    {"MnuRelogiosPonto", "FrmRelogiosPonto", "dnvRelogiosPonto", "CodigoRelogio",
     "txtCodigoRelogio", "txtNumeroSerie", "NumeroSerie", "619", "Relógio de Ponto já Cadastrado !",
     "Relogios53.txt", "Relogios54.txt",
     // The clock number of a punch is text: "012" names clock 12.
     "Insert into dnvApontamentos (CodigoEmpresa, CodigoEmpregado, DataApontamento, ApontRel05) "
     "values (1, 25, '20240301', '012')",
     "Delete from dnvApontamentos",
     "Não é possível excluir este Relógio de Ponto pois existem registros vinculados a ele: "
     "Apontamentos."},
    {"MnuJustificativasAbonos", "FrmJustificativas", "dnvJustificativas", "CodigoJustificativa",
     "txtCodigoJustificativa", "txtFuncaoRelogio", "FuncaoRelogio", "603",
     "Justificativa já Cadastrada !", "Justificativas53.txt", "Justificativas54.txt",
     "Insert into dnvLancamentosJustificativas (CodigoEmpresa, CodigoEmpregado, DataApontamento, "
     "CodigoJustificativa) values (1, 25, '20240301', 12)",
     "Delete from dnvLancamentosJustificativas",
     "Não é possível excluir esta Justificativa pois existem registros vinculados a ela: "
     "Justificativas Lançadas."},
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.janela; }

class DbCodigosNumericos : public DbCadastroPeloMenu, public ::testing::WithParamInterface<Caso> {
protected:
    JanelaCodigoNumerico* Abre() {
        return AbrePeloMenu<JanelaCodigoNumerico>(GetParam().menu, GetParam().janela);
    }
    // Codes present, in order.
    QStringList Codigos() const {
        db::Recordset rs(gConexao);
        rs.open(QString("Select * from %1 Order by %2").arg(GetParam().tabela, GetParam().chave));
        QStringList r;
        for (; !rs.eof(); rs.moveNext()) r << rs.text(GetParam().chave);
        return r;
    }
    void Semeia(int n) const {
        for (int i = 1; i <= n; ++i)
            gConexao.exec(QString("Insert into %1 (%2, Descricao, %3) values (?, ?, ?)")
                              .arg(GetParam().tabela, GetParam().chave, GetParam().colunaExtra),
                          {i * 3, i == 1 ? QString("Descricao de trinta caracteres") : QString("Descricao numero %1").arg(i),
                           QString("F%1").arg(i % 100)});
    }
};

TEST_P(DbCodigosNumericos, CodigosDigitados) {
    const Caso& c = GetParam();
    JanelaCodigoNumerico* w = Abre();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    const QString obrigatorio = "Código é um campo obrigatório!";
    struct Digitado {
        const char* texto;
        const char* gravado;  // nullptr: refused
    };
    const Digitado digitados[] = {{"0012", "12"}, {"x", nullptr},  {"-3", "-3"}, {"12a", nullptr},
                                  {"12.5", nullptr}, {"0", nullptr}, {"", nullptr}, {" 7b", "7"}};
    int recusas = 0;
    for (const Digitado& d : digitados) {
        SCOPED_TRACE(d.texto);
        Clica("BtnIncluir");
        Digita(w, c.caixaChave, d.texto);
        w->txtCodigo_LostFocus();
        Digita(w, "txtDescricao", "Desc");
        Clica("BtnGravar");
        if (d.gravado) {
            EXPECT_EQ(w->mModo, " ");
            EXPECT_EQ(Texto(w, c.caixaChave), d.gravado);
        } else {
            // "12a" is code 12, which the first line stored: the look-up turns it away.
            const bool duplicada = QString(d.texto) == "12a";
            EXPECT_EQ(s.messages().mid(recusas),
                      QStringList{duplicada ? QString(c.duplicada) : obrigatorio});
            if (!duplicada) {
                s.answer(true, "Confirma o cancelamento da Inclusão, sem gravar ?");
                Clica("BtnCancelar");
            }
            ++recusas;
        }
    }
    EXPECT_EQ(Codigos(), (QStringList{"-3", "7", "12"}));

    // A negative code is not looked up on leaving its box, but the save refuses it.
    Clica("BtnIncluir");
    Digita(w, c.caixaChave, "-3");
    w->txtCodigo_LostFocus();
    EXPECT_EQ(w->mModo, "I");
    Digita(w, "txtDescricao", "Outra");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages().mid(recusas), QStringList{c.duplicada});
    EXPECT_EQ(Codigos(), (QStringList{"-3", "7", "12"}));
    EXPECT_EQ(w->mModo, " ");
}

TEST_P(DbCodigosNumericos, ProcuraAlteraListaExcluiPeloMenu) {
    const Caso& c = GetParam();
    JanelaCodigoNumerico* w = Abre();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    for (auto [codigo, descricao, extra] :
         {std::tuple{"12", "Entrada principal", "A1"}, {"5", "Portaria", "B2"}}) {
        Clica("BtnIncluir");
        Digita(w, c.caixaChave, codigo);
        w->txtCodigo_LostFocus();
        Digita(w, "txtDescricao", descricao);
        Digita(w, c.caixaExtra, extra);
        Clica("BtnGravar");
    }
    Clica("BtnProcurar");
    Digita(w, "txtDescricao", "ent");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, c.caixaChave), "12");
    Clica("BtnProcurar");
    Digita(w, c.caixaChave, "5");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtDescricao"), "Portaria");
    Clica("BtnProcurar");
    Digita(w, c.caixaChave, "12");
    Clica("BtnConfirmar");

    Clica("BtnAlterar");
    EXPECT_FALSE(Habilitado(w, c.caixaChave));
    Digita(w, "txtDescricao", "Entrada 2");
    Clica("BtnGravar");
    db::Recordset rs(gConexao);
    rs.open(QString("Select * from %1 where %2 = 12").arg(c.tabela, c.chave));
    EXPECT_EQ(rs.text("Descricao"), "Entrada 2");
    EXPECT_EQ(rs.text(c.colunaExtra).trimmed(), "A1");

    s.answer(true, "Confirma emissão do Relatório ?");
    Clica("BtnImprimir");
    ASSERT_GE(LinhasSpool().size(), 8);
    EXPECT_EQ(LinhasSpool()[5], "   5    Portaria                          B2");
    principal->ClicaMenu(c.menu);  // back from the preview, on the row shown

    gConexao.exec(c.vinculo);
    Clica("BtnExcluir");
    EXPECT_EQ(Codigos(), (QStringList{"5", "12"}));
    EXPECT_EQ(s.messages(), QStringList{c.recusa});
    gConexao.exec(c.desfaz);
    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(Codigos(), QStringList{"5"});
    const QString o = c.opcao;
    EXPECT_EQ(Auditoria(), (QStringList{"12|08|" + o + "|01", "5|08|" + o + "|01",
                                        "12|08|" + o + "|02", "TODOS|08|" + o + "|04",
                                        "12|08|" + o + "|03"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_P(DbCodigosNumericos, Listagens53E54) {
    const Caso& c = GetParam();
    for (int n : {53, 54}) {
        SCOPED_TRACE(n);
        gConexao.exec(QString("Delete from %1").arg(c.tabela));
        Semeia(n);
        JanelaCodigoNumerico* w = Abre();
        ASSERT_NE(w, nullptr);
        ui::ScriptedDialogs s;
        s.answer(true, "Confirma emissão do Relatório ?");
        Clica("BtnImprimir");
        EXPECT_EQ(LinhasSpool(), LinhasGolden(n == 53 ? c.golden53 : c.golden54));
        EXPECT_EQ(gTotalPaginas, n == 53 ? 1 : 2);
        EXPECT_EQ(s.expectNoMore(), "");
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(, DbCodigosNumericos, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.janela); });

} // namespace
