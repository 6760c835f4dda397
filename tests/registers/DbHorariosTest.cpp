// The work-schedule register through the main window's menu and toolbar: the save's checks
// and their order, the weekday texts as typed, the duplicate code at save, the search, the
// change, the listing against its golden files, the delete refused while an employee names
// the schedule, and the audit rows.
#include "CadastroTeste.h"
#include "registers/FrmHorarios.h"
#include "database/EstruturaBD.h"
#include "core/Relogio.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class DbHorarios : public DbCadastroPeloMenu {
protected:
    FrmHorarios* Abre() { return AbrePeloMenu<FrmHorarios>("MnuHorarios", "FrmHorarios"); }
    static QString Hora(int k, int dia) {
        static const char* const n[4] = {"txtHorarioEnt1", "txtHorarioSai1", "txtHorarioEnt2",
                                         "txtHorarioSai2"};
        return QStringLiteral("%1(%2)").arg(n[k]).arg(dia);
    }
    // Columns of the row of `codigo`, joined by "|" ("<none>" without it).
    static QString Linha(int codigo, const QStringList& colunas) {
        db::Recordset rs(gConexao);
        rs.open("Select * from dnvHorarios where Codigo = ?", {codigo});
        if (rs.eof()) return "<none>";
        QStringList r;
        for (const QString& c : colunas) r << rs.text(c);
        return r.join('|');
    }
    static void Semeia(int codigo, const QString& descricao, const QVariant& seg,
                       const QString& relatorio) {
        gConexao.exec("Insert into dnvHorarios (Codigo, Descricao, HorarioSeg, HorarioTer, "
                      "HorarioQua, HorarioQui, HorarioSex, HorarioSab, HorarioDom, "
                      "DescricaoHorario) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {codigo, descricao, seg, "07:3011:3012:3017:18", "08:00  :    :  17:00",
                       "06:0010:0011:0015:00", "22:0002:0003:0006:00", "08:0012:00  :    :  ",
                       "  :    :    :    :  ", relatorio});
    }
};

TEST_F(DbHorarios, IncluiProcuraAlteraListaExcluiPeloMenu) {
    FrmHorarios* w = Abre();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    EXPECT_EQ(w->mBotoes, "SSSSSNNSNSSSNNNSNNNNNNS");

    Clica("BtnIncluir");
    EXPECT_EQ(w->mBotoes, "NNNNNNNNNNNNSNSNNNNNNNN");
    Digita(w, "txtCodigo", "7");
    w->txtCodigo_LostFocus();
    Digita(w, "txtDescricao", "Comercial");
    const char* dia[4] = {"08:00", "12:00", "13:00", "18:00"};
    for (int k = 0; k < 4; ++k) Digita(w, Hora(k, 0), dia[k]);
    Digita(w, "txtDuracaoJornada(0)", "480");
    Digita(w, "txtDuracaoIntervalo(0)", "60");
    for (int i = 0; i < 4; ++i) w->cmdRepete[static_cast<size_t>(i)]->click();
    w->lstTipoIntervalo->setCurrentIndex(1);
    w->optHorFlexivelSim->setChecked(true);
    w->txtDescricaoHorario->setPlainText("Segunda a sexta");
    Clica("BtnGravar");
    const QStringList colunas{"HorarioSex", "HorarioSab", "JornadaSex", "IntervaloSex",
                              "JornadaSab", "TipoIntervalo", "perHorFlexivel", "DescricaoHorario"};
    EXPECT_EQ(Linha(7, colunas),
              "08:0012:0013:0018:00|  :    :    :    :  |480|60|0|2|S|Segunda a sexta");
    EXPECT_EQ(w->mModo, " ");
    EXPECT_EQ(Texto(w, "txtCodigo"), "7   ");

    // Only the digit 8 in the first hour place, a journey typed as 4a5, no break type.
    Clica("BtnIncluir");
    Digita(w, "txtCodigo", "12");
    Digita(w, "txtDescricao", "Noturno");
    Digita(w, Hora(0, 0), "8");
    Digita(w, "txtDuracaoJornada(0)", "4a5");
    Clica("BtnGravar");
    EXPECT_EQ(Linha(12, {"HorarioSeg", "JornadaSeg", "perHorFlexivel"}),
              "8 :    :    :    :  |45|N");
    EXPECT_EQ(Linha(12, {"TipoIntervalo"}).trimmed(), "");  // a fixed column pads it

    Clica("BtnProcurar");
    EXPECT_EQ(Texto(w, Hora(0, 0)), "  :  ");  // the search clears every field
    Digita(w, "txtDescricao", "com%");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtCodigo"), "7   ");
    EXPECT_EQ(Texto(w, "txtDuracaoJornada(0)"), "480");
    EXPECT_EQ(Texto(w, "lstTipoIntervalo"), "2");
    Clica("BtnProcurar");
    Digita(w, "txtCodigo", "12");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtDescricao"), "Noturno");
    EXPECT_TRUE(w->optHorFlexivelNao->isChecked());

    Clica("BtnAlterar");
    EXPECT_EQ(w->mBotoes, "NNNNNNNNNNNNSNSNNNNNNNS");
    EXPECT_FALSE(Habilitado(w, "txtCodigo"));
    Digita(w, "txtDescricao", "Noturno 2");
    Digita(w, Hora(1, 0), "17:00");  // an exit before its entry is stored as typed
    Clica("BtnGravar");
    EXPECT_EQ(Linha(12, {"Descricao", "HorarioSeg"}), "Noturno 2|8 :  17:00  :    :  ");

    s.answer(true, "Confirma emissão do Relatório ?");
    Clica("BtnImprimir");
    EXPECT_EQ(LinhasSpool(), LinhasGolden("HorariosMenu.txt"));
    principal->ClicaMenu("MnuHorarios");  // back from the preview, on the row shown

    gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                  "HorarioApontamento3) values (1, 25, 'Ana', 12)");
    Clica("BtnExcluir");
    EXPECT_NE(Linha(12, {"Codigo"}), "<none>");
    gConexao.exec("Update dnvEmpregados set HorarioApontamento3 = 0");
    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(Linha(12, {"Codigo"}), "<none>");
    EXPECT_EQ(Texto(w, "txtCodigo"), "7   ");
    EXPECT_EQ(s.messages(),
              QStringList{"Não é possível excluir este Horário pois existem registros vinculados a "
                          "ele: Empregados."});
    EXPECT_EQ(Auditoria(), (QStringList{"7|01|006|01", "12|01|006|01", "12|01|006|02",
                                        "TODOS|01|006|04", "12|01|006|03"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

TEST_F(DbHorarios, GravacaoVerificaNaOrdemEDuplicidade) {
    Semeia(9, "Existente", "08:0012:0013:0018:00", "");
    FrmHorarios* w = Abre();
    ui::ScriptedDialogs s;

    // A blank name and no code: both messages, the name's first; the times wait.
    Clica("BtnIncluir");
    Digita(w, Hora(0, 0), "24:00");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages(), (QStringList{"Descrição é um campo obrigatório!",
                                         "Código é um campo obrigatório!"}));

    // Three faulty boxes: first-shift entries, then second-shift entries, then the exits.
    Digita(w, "txtCodigo", "5");
    Digita(w, "txtDescricao", "Novo");
    Digita(w, Hora(0, 0), "  :  ");
    Digita(w, Hora(3, 6), "24:00");
    Digita(w, Hora(0, 3), "23:60");
    Digita(w, Hora(2, 0), "25:75");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages().mid(2),
              (QStringList{"Minuto da hora de entrada do primeiro turno inválido!",
                           "Hora de entrada do segundo turno inválido!",
                           "Minuto da hora de entrada do segundo turno inválido!",
                           "Hora de saída do segundo turno inválido!"}));
    EXPECT_EQ(Conta("dnvHorarios"), 1);
    EXPECT_EQ(w->mModo, "I");

    // A copied row carries its invalid time unchecked; the save then finds it twice.
    for (auto [k, d] : {std::pair{3, 6}, {0, 3}, {2, 0}}) Digita(w, Hora(k, d), "  :  ");
    Digita(w, Hora(1, 0), "99:00");
    Digita(w, "txtDuracaoJornada(1)", "300");
    w->cmdRepete_Click(0);
    EXPECT_EQ(Texto(w, Hora(1, 1)), "99:00");
    EXPECT_EQ(Texto(w, "txtDuracaoJornada(1)"), "");
    EXPECT_EQ(s.messages().size(), 6);
    Clica("BtnGravar");
    EXPECT_EQ(s.messages().mid(6), QStringList(2, "Hora de saída do primeiro turno inválido!"));
    EXPECT_EQ(Conta("dnvHorarios"), 1);

    // A code already present, saved without leaving its box.
    s.answer(false, "Confirma o cancelamento da Inclusão, sem gravar ?");
    Clica("BtnCancelar");
    EXPECT_EQ(w->mModo, "I");
    Digita(w, Hora(1, 0), "  :  ");
    Digita(w, Hora(1, 1), "  :  ");
    Digita(w, "txtCodigo", "9");
    Clica("BtnGravar");
    EXPECT_EQ(s.messages().mid(8), QStringList{"Horário já Cadastrado!"});
    EXPECT_EQ(Linha(9, {"Descricao"}), "Existente");
    EXPECT_EQ(w->mModo, " ");
    EXPECT_EQ(s.expectNoMore(), "");
}

// Seven schedules fill a page; the eighth begins page 2 at record 65. The report
// description: one character prints nothing, 40 spill onto the Thursday line, 200 print
// their first 185; a null weekday lists as four empty times.
TEST_F(DbHorarios, ListagensContraOsGoldens) {
    const QString quarenta = QString("Quarenta caracteres de descricao 1234567").left(40);
    Semeia(7, "Um", "08:0012:0013:0018:00", quarenta);
    {
        FrmHorarios* w = Abre();
        ui::ScriptedDialogs s;
        s.answer(true, "Confirma emissão do Relatório ?");
        Clica("BtnImprimir");
        EXPECT_EQ(LinhasSpool(), LinhasGolden("HorariosUm.txt"));
        EXPECT_EQ(gTotalPaginas, 1);
        EXPECT_EQ(gInicioPagina[2], 16);
        EXPECT_EQ(s.titles(), QStringList{"Horários"});
        ASSERT_NE(w, nullptr);
        principal->AreaMdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString duzentos;
    for (int i = 0; duzentos.size() < 200; ++i) duzentos += QString::number(i % 10);
    Semeia(1, "Uma letra", "08:0012:0013:0018:00", "X");
    Semeia(1234, "Duzentos", QVariant(), duzentos);
    Semeia(20, "Trinta caracteres no nome 1234", "08:0012:0013:0018:00", "");
    for (int c : {2, 3, 4, 5}) Semeia(c, QString("Horario %1").arg(c), "08:0012:0013:0018:00", "");
    FrmHorarios* w = Abre();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    s.answer(true, "Confirma emissão do Relatório ?");
    Clica("BtnImprimir");
    EXPECT_EQ(LinhasSpool(), LinhasGolden("HorariosOito.txt"));
    EXPECT_EQ(gTotalPaginas, 2);
    EXPECT_EQ(gInicioPagina[1], 1);
    EXPECT_EQ(gInicioPagina[2], 65);
    EXPECT_EQ(gInicioPagina[3], 80);
}

} // namespace
