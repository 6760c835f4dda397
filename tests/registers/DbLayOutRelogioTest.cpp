// The punch-file layout register through the main window: the start and length boxes as
// they are entered, left and saved, the employee identifier kind, the file chooser, the
// search, the change, the listing of six layouts against its golden file, the delete and
// the audit rows.
#include "CadastroTeste.h"
#include "registers/FrmLayOutRelogio.h"
#include "database/EstruturaBD.h"
#include "core/Relogio.h"
#include <QPushButton>

namespace {

class DbLayOutRelogio : public DbCadastroPeloMenu {
protected:
    FrmLayOutRelogio* Abre() {
        return AbrePeloMenu<FrmLayOutRelogio>("MnuLayOutRelogio", "FrmLayOutRelogio");
    }
    static QString Linha(int codigo, const QStringList& colunas) {
        db::Recordset rs(gConexao);
        rs.open("Select * from dnvLayOutRelogio where Codigo = ?", {codigo});
        if (rs.eof()) return "<none>";
        QStringList r;
        for (const QString& c : colunas) r << rs.text(c);
        return r.join('|');
    }
};

TEST_F(DbLayOutRelogio, CaixasDePosicaoEIdentificador) {
    FrmLayOutRelogio* w = Abre();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    Clica("BtnIncluir");
    QLineEdit* ini = w->txtPosicaoInicial[0];
    QLineEdit* tam = w->txtTamanho[0];
    struct Saida {
        QLineEdit* caixa;
        const char* texto;
        const char* fica;       // the text after leaving the box
        const char* mensagem;   // nullptr: none
    };
    const Saida saidas[] = {
        {ini, "12", "   12", nullptr},
        {ini, "   ", "   ", nullptr},
        {ini, "0", "     ", nullptr},
        {tam, "1a", "1a", "Valor de Tamanho inválido!"},
        {ini, "x", "x", "Valor de Posição Inicial inválido!"},
    };
    for (const Saida& c : saidas) {
        SCOPED_TRACE(c.texto);
        c.caixa->setText(c.texto);
        const qsizetype antes = s.messages().size();
        EXPECT_EQ(w->Posicao_LostFocus(c.caixa), c.mensagem == nullptr);
        EXPECT_EQ(c.caixa->text(), c.fica);
        EXPECT_EQ(s.messages().mid(antes), c.mensagem ? QStringList{c.mensagem} : QStringList{});
    }
    // Entering a box shows the plain number again.
    ini->setText("   12");
    w->Posicao_GotFocus(ini);
    EXPECT_EQ(ini->text(), "12");

    // The save checks the boxes again: a refused one keeps the insert open.
    Digita(w, "txtCodigo", "3");
    Digita(w, "txtDescricao", "Relogio A");
    tam->setText("1a");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages().last(), "Valor de Tamanho inválido!");
    EXPECT_EQ(Conta("dnvLayOutRelogio"), 0);
    tam->setText("5");
    w->txtPosicaoInicial[8]->setText("");
    w->txtTamanho[6]->setText("   4");
    // A cancelled chooser leaves the file name alone; a chosen file replaces it.
    Digita(w, "txtArquivo", "/dados/ponto.txt");
    s.file("");
    w->cmdProcurarArquivo->click();
    EXPECT_EQ(Texto(w, "txtArquivo"), "/dados/ponto.txt");
    s.file("/dados/outro.txt");
    w->cmdProcurarArquivo->click();
    EXPECT_EQ(Texto(w, "txtArquivo"), "/dados/outro.txt");
    w->txtArquivo_LostFocus();
    EXPECT_EQ(s.messages().last(), "Arquivo não encontrado!");
    Clica("BtnGravar");
    EXPECT_EQ(Linha(3, {"CrachaIni", "CrachaTam", "SentidoIni", "RelogioTam", "IdEmpregado",
                        "Arquivo"}),
              "12|5|0|4| |/dados/outro.txt");
    EXPECT_EQ(Texto(w, "txtTamanho(0)"), "    5");
    EXPECT_EQ(Texto(w, "txtPosicaoInicial(8)"), "");

    // The identifier: the first character of the item, shown alone.
    Clica("BtnAlterar");
    EXPECT_EQ(Texto(w, "txtTamanho(0)"), "5");
    w->lstIdEmpregado->setCurrentIndex(2);
    Clica("BtnGravar");
    EXPECT_EQ(Linha(3, {"IdEmpregado"}), "3");
    EXPECT_EQ(Texto(w, "lstIdEmpregado"), "3-PIS");  // the item chosen stays after the save
    Clica("BtnPrimeiro");
    Clica("BtnUltimo");
    EXPECT_EQ(Texto(w, "lstIdEmpregado"), "3");
}

TEST_F(DbLayOutRelogio, IncluiProcuraAlteraListaExcluiPeloMenu) {
    FrmLayOutRelogio* w = Abre();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    // Six layouts; the fourth's file name has 30 characters.
    for (int i = 1; i <= 6; ++i) {
        Clica("BtnIncluir");
        Digita(w, "txtCodigo", QString::number(i * 10));
        w->txtCodigo_LostFocus();
        Digita(w, "txtDescricao", QString("Layout %1").arg(i));
        for (int k = 0; k < 9; ++k) {
            w->txtPosicaoInicial[static_cast<size_t>(k)]->setText(QString::number(k * 2 + i));
            w->txtTamanho[static_cast<size_t>(k)]->setText(k < 6 || i % 2 ? QString::number(2) : "");
        }
        Digita(w, "txtSentidoEntrada", "E");
        Digita(w, "txtSentidoSaida", "S");
        Digita(w, "txtArquivo", i == 4 ? "/var/ponto/arquivos/rel001.txt" : "");
        Clica("BtnGravar");
    }
    EXPECT_EQ(Conta("dnvLayOutRelogio"), 6);
    EXPECT_EQ(QString("/var/ponto/arquivos/rel001.txt").size(), 30);

    Clica("BtnProcurar");
    Digita(w, "txtDescricao", "layout 3%");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtCodigo"), "30  ");
    Clica("BtnProcurar");
    Digita(w, "txtCodigo", "50");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtDescricao"), "Layout 5");
    Clica("BtnAlterar");
    Digita(w, "txtDescricao", "Layout cinco");
    Clica("BtnGravar");
    EXPECT_EQ(Linha(50, {"Descricao"}), "Layout cinco");

    s.answer(true, "Confirma emissão do Relatório ?");
    Clica("BtnImprimir");
    EXPECT_EQ(LinhasSpool(), LinhasGolden("LayOutRelogio.txt"));
    EXPECT_EQ(gTotalPaginas, 2);
    EXPECT_EQ(gInicioPagina[2], 61);
    principal->ClicaMenu("MnuLayOutRelogio");  // back from the preview, on the row shown

    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(Linha(50, {"Codigo"}), "<none>");
    EXPECT_EQ(Texto(w, "txtCodigo"), "10  ");
    const QStringList audit = Auditoria();
    ASSERT_EQ(audit.size(), 9);
    EXPECT_EQ(audit.mid(5), (QStringList{"60|08|600|01", "50|08|600|02", "TODOS|08|600|04",
                                         "50|08|600|03"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

} // namespace
