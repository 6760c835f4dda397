#include "core/CatalogoJanelas.h"
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

// What a register window reads from the catalogue by its name: its permission position and
// kind, its audit codes; and what the menu and the dispatch read.
TEST(CatalogoJanelas, EntryOfAWindowByNameAndMode) {
    struct Caso {
        const char* janela;
        const char* modo;  // nullptr: by name only
        const char* entrada;  // "" no menu entry; nullptr: no catalogue entry at all
        int posicao;
        TipoPermissao tipo;
        const char* codigos;  // routine + option, "" none
        bool imprimir;        // "imprimir" reaches the window
    };
    using T = TipoPermissao;
    const Caso casos[] = {
        {"FrmEmpresasApontamento", nullptr, "MnuEmpresas", 52, T::Grupo, "01031", true},
        {"FrmEstruturaOrganizacional", nullptr, "MnuEstruturaOrganizacional", 58, T::Grupo, "01034", true},
        {"FrmEventosFiscal", nullptr, "MnuDescricaoEventos", 106, T::Grupo, "01003", true},
        {"FrmFeriadosRegionais", nullptr, "MnuFeriadosRegionais", 57, T::Flag, "01033", false},
        // The transfer opens with the employee register's insert flag.
        {"FrmTransferenciaApontamento", nullptr, "MnuTransferencias", 64, T::Flag, "01032", false},
        {"FrmBancoHorasLancamentos", nullptr, "MnuLancamentosBancoHoras", 99, T::Flag, "08623", false},
        {"FrmImportarArquivoRelogio", "3", "MnuImportacaoControleAcessos", 96, T::Flag, "08620", false},
        {"FrmJustificarColetiva", "3", "mnuLimparApontamentos", 81, T::Flag, "08629", false},
        {"FrmImportarArquivoRelogio", "", nullptr, 0, T::Nenhuma, "", false},  // no such mode
        {"FrmCalculadora", nullptr, "MnuCalculadora", 102, T::Flag, "", false},
        {"frmRelatorio", nullptr, "", 0, T::Nenhuma, "", true},
        {"FrmLoginPonto", nullptr, "", 0, T::Nenhuma, "00000", false},
        {"frmempresasapontamento", nullptr, nullptr, 0, T::Nenhuma, "", false},  // exact names
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.janela);
        const EntradaCatalogo* e = c.modo ? EntradaJanela(c.janela, c.modo) : EntradaJanela(c.janela);
        if (!c.entrada) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->entrada ? e->entrada : "", c.entrada);
        EXPECT_EQ(e->posicao, c.posicao);
        EXPECT_EQ(e->permissao, c.tipo);
        EXPECT_EQ(e->rotina ? QString::fromLatin1(e->rotina) + e->opcao : QString(), c.codigos);
        EXPECT_EQ(e->PalavrasBarra().contains("imprimir"), c.imprimir);
    }
}

// One entry per menu entry and per window and mode; a window opened by several entries
// has a mode in each and takes the same toolbar words in all of them.
TEST(CatalogoJanelas, EntriesAreUniqueAndAWindowTakesOneSetOfWords) {
    QSet<QString> entradas;
    QSet<QString> pares;
    QHash<QString, QStringList> palavras;
    QHash<QString, int> vezes;
    for (const EntradaCatalogo& e : CatalogoJanelas()) {
        if (e.entrada) {
            EXPECT_FALSE(entradas.contains(e.entrada)) << e.entrada;
            entradas << e.entrada;
            EXPECT_GE(e.menu, 0) << e.entrada;
            EXPECT_LT(e.menu, int(MenusCatalogo().size())) << e.entrada;
        }
        if (!e.janela)
            continue;
        const QString par = QString::fromLatin1(e.janela) + "/" + (e.modo ? e.modo : "");
        EXPECT_FALSE(pares.contains(par)) << par.toStdString();
        pares << par;
        if (vezes[e.janela]++ > 0) {
            EXPECT_NE(e.modo, nullptr) << e.janela;
            EXPECT_EQ(e.PalavrasBarra(), palavras[e.janela]) << e.janela;
        }
        palavras[e.janela] = e.PalavrasBarra();
    }
    EXPECT_EQ(entradas.size(), 52);
}
