// The rule register through the main window: each kind of setting through display and save,
// the empty rule, every setting in its own column and typed field, the typed rule of stored
// rows, the listing against its golden file and the operator's whole road (insert, find,
// change, list, a delete refused while an employee uses the rule, the audit).
#include "TabelasCalculoTeste.h"
#include "core/RegrasApontamento.h"
#include "shell/Startup.h"
#include <QApplication>
#include <type_traits>

namespace {

const QString kTabelaRegras = QStringLiteral("dnvRegrasApontamento");

class DbRegrasApontamento : public TabelasCalculoBase {
protected:
    // Queries the table again on each call, so the checks see what was stored and not what the
    // window holds.
    db::Recordset Regra(int codigo) { return Linha(kTabelaRegras, "CodigoRegra", codigo); }
    // Inserts rule `codigo` through the window with `valores` typed (column, text; "S"/"N"
    // for a mark; "1"/"2" chooses the first or second button of a pair).
    void Insere(FrmRegrasApontamento* w, int codigo,
                const QList<std::pair<QString, QString>>& valores) {
        // The insert must be started before anything is typed. A refused save leaves it open, and
        // the caller then has to cancel it before inserting again.
        Clica("BtnIncluir");
        Digita(w, "txtCodigoRegra", QString::number(codigo));
        for (const auto& [coluna, texto] : valores) {
            // Caixa gives null for a column shown as a pair of buttons, and the text then picks
            // the button: "1" the first, anything else the second.
            if (QWidget* c = w->Caixa(coluna)) Poe(c, texto);
            else (texto == "1" ? w->Botoes(coluna).first : w->Botoes(coluna).second)->setChecked(true);
        }
        Clica("BtnGravar");
    }
};

// One rule typed with a case in each box, then a row stored by another program changed.
TEST_F(DbRegrasApontamento, KindsThroughDisplayAndSave) {
    // gravado is the column read back after the save, and mostrado is what the box shows once the
    // row is displayed again. The two differ, for example, for a blank minute box, which stores 0
    // and shows nothing.
    struct Caso { const char* coluna; const char* digitado; const char* gravado; const char* mostrado; };
    // A dot next to a comma groups thousands, so 1.250,75 is stored as 1250.75, while a dot alone
    // is the decimal point, so 1.5 minutes becomes 2. The BHPerc boxes keep their comma on
    // display: 50 shows as "50," and an empty one as ",".
    const Caso casos[] = {
        {"ToleranciaHEEnt", "15", "15", "15"},       {"ToleranciaHEInt", "1 5", "15", "15"},
        {"ToleranciaHESaida", "12a", "12", "12"},    {"ToleranciaHEDia", "a12", "0", ""},
        {"ToleranciaAtrasoEnt", "1,5", "2", "2"},    {"ToleranciaAtrasoInt", "1.5", "2", "2"},
        {"ToleranciaHEEnt", "15", "15", "15"},       {"ToleranciaAtrasoDia", "2,4 min", "2", "2"},
        {"DescontaDomTolerancia", "0,5", "1", "1"},  // minutes round half up
        {"ToleranciaAtrasoSaida", "", "0", ""},
        {"AcrescimoAdNot", "1,5", "1.5", "1,5"},  {"BHPercHESeg", "1.250,75", "1250.75", "1250,75"},
        {"BHPercHETer", "50", "50", "50,"},          {"BHPercHEQua", "", "0", ","},
        {"BHPercHEQui", "1.5", "1.5", "1,5"},        {"AcrescimoHENoturna", "1,1429", "1.1429", "1,1429"},
        {"InicioAdNot", "  :  ", "  :  ", "  :  "},  {"FimAdNot", "08:30", "08:30", "08:30"},
    };
    // Stored by another program: a lower-case mark, NULL marks and choices, a choice code
    // no button stands for, five decimals, a fraction of a minute, other fixed values.
    gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, Descricao, ApontaIntervalo, "
                  "IntervaloFlexivel, CriterioHorasTrabalhadas, AplicaArredondamentoHE, "
                  "AcrescimoHENoturna, ToleranciaAdNot, PreencheIntervaloAutomatico, "
                  "MaximoHEDiasNormais, MaximoHEDiasLivres) values (2, 'Outra', 's', NULL, 'X', "
                  "NULL, 14.28571, 2.5, 'S', '10:00', '  :  ')");
    FrmRegrasApontamento* w = AbreRegras();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    QList<std::pair<QString, QString>> valores;
    for (const Caso& c : casos) valores.emplace_back(c.coluna, c.digitado);
    Insere(w, 1, valores);
    db::Recordset rs = Regra(1);
    for (const Caso& c : casos) {
        // Picks out InicioAdNot and FimAdNot, whose text is compared as stored, blanks included.
        // ToleranciaAdNot has the same ending but holds minutes, so adding it to the cases would
        // need a second exception here.
        const bool hora = QString(c.coluna).endsWith("AdNot") && QString(c.coluna) != "AcrescimoAdNot";
        EXPECT_EQ(hora ? rs.text(c.coluna) : Numero(rs, c.coluna), c.gravado) << c.coluna;
        EXPECT_EQ(Le(w->Caixa(c.coluna)), c.mostrado) << c.coluna;
    }

    // A second script for the stored row. The last check joins the messages of both, so neither
    // the insert nor the change may raise one.
    ui::ScriptedDialogs s2;
    Clica("BtnUltimo");
    ASSERT_EQ(Texto(w, "txtCodigoRegra"), "2  ");
    // Only a capital S counts as a mark; the stored lower-case s shows as N.
    EXPECT_EQ(Le(w->Caixa("ApontaIntervalo")), "N");
    // A code that belongs to neither button, like a NULL, selects the second button of the pair.
    EXPECT_TRUE(w->Botoes("CriterioHorasTrabalhadas").second->isChecked());
    EXPECT_TRUE(w->Botoes("AplicaArredondamentoHE").second->isChecked());
    EXPECT_TRUE(w->Botoes("SomaDiminuiIntervalo").second->isChecked());  // NULL
    // The box shows four decimals, so 14.28571 appears as 14,2857, and the 2.5 minutes below round
    // up to 3.
    EXPECT_EQ(Le(w->Caixa("AcrescimoHENoturna")), "14,2857");
    EXPECT_EQ(Le(w->Caixa("ToleranciaAdNot")), "3");
    EXPECT_EQ(Le(w->Caixa("ToleranciaAtrasoDia")), "");  // NULL
    Clica("BtnAlterar");
    // Only the description is typed, yet the save also replaces every stored value that differs
    // from what its field stands for: X becomes M, the NULL choices become T and D, and 2.5
    // becomes 3.
    Digita(w, "txtDescricao", "Outra 2");
    Clica("BtnGravar");
    rs = Regra(2);
    EXPECT_EQ(rs.text("ApontaIntervalo"), "N");
    EXPECT_EQ(rs.text("CriterioHorasTrabalhadas"), "M");
    EXPECT_EQ(rs.text("AplicaArredondamentoHE"), "T");
    EXPECT_EQ(rs.text("SomaDiminuiIntervalo"), "D");
    EXPECT_EQ(Numero(rs, "AcrescimoHENoturna"), "14.2857");
    EXPECT_EQ(Numero(rs, "ToleranciaAdNot"), "3");
    // The fixed columns take their constant on any save, whatever was there: S turns into N, and
    // both 10:00 and the blank hour turn into 99:99.
    EXPECT_EQ(rs.text("PreencheIntervaloAutomatico"), "N");
    EXPECT_EQ(rs.text("MaximoHEDiasNormais"), "99:99");
    EXPECT_EQ(rs.text("MaximoHEDiasLivres"), "99:99");
    EXPECT_EQ(s.messages() + s2.messages(), QStringList{});
}

// The night factor multiplies the night minutes: a percentage typed into it is refused at
// save, with the box and its tab brought forward; blank and 0 keep their meaning.
TEST_F(DbRegrasApontamento, ANightFactorAboveTwoIsRefusedAsAPercentage) {
    FrmRegrasApontamento* w = AbreRegras();
    ASSERT_NE(w, nullptr);
    w->show();
    // hasFocus is true only inside the active window, so the focus check below depends on the
    // window being shown and activated first.
    QApplication::setActiveWindow(w);
    const QString recusa = "O Acréscimo para aplicar no Adicional Noturno é o fator que multiplica "
                           "as horas noturnas, até 2, não um percentual: informe o fator: 1,1429 "
                           "para a hora reduzida.";
    // A null gravado marks a value that must be refused. 2,0001 and 2 sit on either side of the
    // limit, which is itself accepted.
    struct Caso { const char* digitado; const char* gravado; };
    const Caso casos[] = {
        {"20", nullptr}, {"2,0001", nullptr}, {"114,29", nullptr}, {"14,29", nullptr},
        {"1,1429", "1.1429"}, {"2", "2"}, {"1", "1"}, {"", "0"}, {"0", "0"},
    };
    // Incremented before use, so the first case is rule 11 and each case has a code of its own; an
    // accepted row cannot make a later insert a duplicate.
    int codigo = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        ui::ScriptedDialogs s;
        w->SSTab1->setCurrentIndex(2);
        Clica("BtnIncluir");
        Digita(w, "txtCodigoRegra", QString::number(++codigo));
        Digita(w, "txtDescricao", "Noturna");
        Poe(w->Caixa("AcrescimoAdNot"), c.digitado);
        // Leaves the tab that holds the box just before saving, so finding tab 0 current
        // afterwards shows that the refusal brought it forward.
        w->SSTab1->setCurrentIndex(2);
        Clica("BtnGravar");
        if (!c.gravado) {
            EXPECT_EQ(s.messages(), QStringList{recusa});
            EXPECT_EQ(Conta(kTabelaRegras, "CodigoRegra = ?", {codigo}), 0);
            // A refusal keeps the insert open with nothing stored, so the operator can correct the
            // value.
            EXPECT_EQ(w->mModo, "I");
            EXPECT_EQ(w->SSTab1->currentIndex(), 0);
            EXPECT_TRUE(w->Caixa("AcrescimoAdNot")->hasFocus());
            // Answers the question that cancelling raises. The window must be back in its idle
            // mode before the next case can start an insert.
            s.answer(true);
            Clica("BtnCancelar");
            EXPECT_EQ(w->mModo, " ");
            continue;
        }
        EXPECT_EQ(s.messages(), QStringList{});
        EXPECT_EQ(Numero(Regra(codigo), "AcrescimoAdNot"), c.gravado);
    }
}

// Saved with every box as the insert cleared it: the default list of the data model.
TEST_F(DbRegrasApontamento, EmptyRuleStoresTheDefaults) {
    FrmRegrasApontamento* w = AbreRegras();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    // Only the code is typed; every other column gets whatever its cleared field writes.
    Insere(w, 5, {});
    db::Recordset rs = Regra(5);
    int marcas = 0, horas = 0, minutos = 0, percentuais = 0;
    // These are listed in the order of ColunasRegra, because lidas is filled while walking it. A
    // new rule gets S in SomaDiminuiIntervalo, the first button, whereas a stored NULL there shows
    // the second.
    const QStringList escolhas = {"CriterioHorasTrabalhadas=D", "SomaDiminuiIntervalo=S",
                                  "AplicaArredondamentoHE=D", "AplicaArredondamentoAtraso=D"};
    QStringList lidas;
    for (const ColunaCadastro& c : ColunasRegra()) {
        // Each kind has one default to check, and a kind not handled here fails through the
        // default branch, so a new kind of column cannot go by unchecked.
        switch (c.tipo) {
        case TipoColuna::Texto: EXPECT_EQ(rs.text(c.coluna).trimmed(), "") << c.coluna.toStdString(); break;
        case TipoColuna::Marca: ++marcas; EXPECT_EQ(rs.text(c.coluna), "N") << c.coluna.toStdString(); break;
        case TipoColuna::Hora: ++horas; EXPECT_EQ(rs.text(c.coluna), "  :  ") << c.coluna.toStdString(); break;
        case TipoColuna::Minutos: ++minutos; EXPECT_EQ(Numero(rs, c.coluna), "0") << c.coluna.toStdString(); break;
        case TipoColuna::Percentual:
            ++percentuais;
            EXPECT_EQ(Numero(rs, c.coluna), "0") << c.coluna.toStdString();
            EXPECT_EQ(Le(w->Caixa(c.coluna)), ",") << c.coluna.toStdString();
            break;
        case TipoColuna::Escolha: lidas << c.coluna + "=" + rs.text(c.coluna); break;
        case TipoColuna::Fixo: EXPECT_EQ(rs.text(c.coluna), c.primeiro) << c.coluna.toStdString(); break;
        default: ADD_FAILURE() << c.coluna.toStdString();
        }
    }
    EXPECT_EQ(lidas, escolhas);
    EXPECT_EQ(marcas, 25);  // and PreencheIntervaloAutomatico, fixed
    EXPECT_EQ(horas, 28);   // and the two hidden maxima, fixed
    EXPECT_EQ(minutos, 37);
    EXPECT_EQ(percentuais, 11);
    // The counts add up: 25 marks, 28 hours, 37 minutes and 11 percentages make 101, and 4
    // choices, 3 fixed columns and the description bring them to 109.
    EXPECT_EQ(ColunasRegra().size(), 109);
    EXPECT_EQ(s.messages(), QStringList{});
}

// A distinct value in every box lands in its own column and in its own typed field.
TEST_F(DbRegrasApontamento, EverySettingInItsColumnAndTypedField) {
    FrmRegrasApontamento* w = AbreRegras();
    ASSERT_NE(w, nullptr);
    // All three are keyed by column: the text typed, the text expected in the database and the
    // text expected from the typed field. Keeping them apart lets one value be checked in all its
    // forms.
    QHash<QString, QString> digitado, esperadoColuna, esperadoTipado;
    int i = 0;
    for (const ColunaCadastro& c : ColunasRegra()) {
        // The position in the list, from 1, is the source of the values, so two swapped numeric
        // columns would show different numbers.
        ++i;
        switch (c.tipo) {
        case TipoColuna::Texto:
            digitado[c.coluna] = esperadoColuna[c.coluna] = esperadoTipado[c.coluna] = "Regra Nove";
            break;
        case TipoColuna::Marca: {
            // With two possible values the marks can only alternate: S at odd positions, N at even
            // ones. A swap between two columns of equal parity would not show.
            const QString v = i % 2 ? "S" : "N";
            digitado[c.coluna] = esperadoColuna[c.coluna] = esperadoTipado[c.coluna] = v;
            break;
        }
        case TipoColuna::Escolha:
            // The same parity picks the button, and the column must then hold that button's code
            // rather than the 1 or 2 typed.
            digitado[c.coluna] = i % 2 ? "1" : "2";
            esperadoColuna[c.coluna] = i % 2 ? c.primeiro : c.segundo;
            esperadoTipado[c.coluna] = esperadoColuna[c.coluna];
            break;
        case TipoColuna::Hora: {
            // Hours stay below 48 and minutes below 60, and no two positions up to 109 give the
            // same pair. Position 50 would give 02:50, held in the typed field as 2 * 60 + 50 =
            // 170.
            const QString t = QStringLiteral("%1:%2").arg(i % 48, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'));
            digitado[c.coluna] = esperadoColuna[c.coluna] = t;
            esperadoTipado[c.coluna] = QString::number((i % 48) * 60 + i % 60);
            break;
        }
        case TipoColuna::Minutos:
            digitado[c.coluna] = esperadoColuna[c.coluna] = esperadoTipado[c.coluna] = QString::number(i);
            break;
        case TipoColuna::Percentual:
            if (c.coluna == QLatin1String("AcrescimoAdNot")) {  // a factor, at most 2
                // The position goes into four decimal digits, so 20 gives 1,0020: distinct for its
                // place and still under the limit that would refuse the save.
                digitado[c.coluna] = QStringLiteral("1,%1").arg(i, 4, 10, QChar('0'));
                esperadoColuna[c.coluna] = esperadoTipado[c.coluna] =
                    QStringLiteral("1.%1").arg(i, 4, 10, QChar('0'));
                break;
            }
            // The four decimals use the full precision of the typed field: position 20 gives
            // 20,0125 in the box and 20.0125 in the column.
            digitado[c.coluna] = QString::number(i) + ",0125";
            esperadoColuna[c.coluna] = esperadoTipado[c.coluna] = QString::number(i) + ".0125";
            break;
        case TipoColuna::Fixo:
            // Nothing goes into digitado, since a fixed column has no value to type. In the typed
            // rule 99:99 reads as 99 * 60 + 99 = 6039 minutes.
            esperadoColuna[c.coluna] = c.primeiro;
            esperadoTipado[c.coluna] = c.primeiro == "N" ? "N" : "6039";
            break;
        default: ADD_FAILURE();
        }
    }
    ui::ScriptedDialogs s;
    QList<std::pair<QString, QString>> valores;
    // QHash iterates in no fixed order, so the columns are typed in an arbitrary sequence and the
    // result must not depend on it.
    for (auto it = digitado.cbegin(); it != digitado.cend(); ++it) valores.emplace_back(it.key(), it.value());
    Insere(w, 9, valores);
    EXPECT_EQ(s.messages(), QStringList{});
    db::Recordset rs = Regra(9);
    for (const ColunaCadastro& c : ColunasRegra()) {
        const QString lido = c.tipo == TipoColuna::Minutos || c.tipo == TipoColuna::Percentual
                                 ? Numero(rs, c.coluna) : rs.text(c.coluna).trimmed();
        EXPECT_EQ(lido, esperadoColuna[c.coluna]) << c.coluna.toStdString();
    }
    RegrasCalculo regras;
    regras.carrega(gConexao);
    const RegraApontamento* r = regras.regra(9);
    ASSERT_NE(r, nullptr);
    int campos = 0;
    // Visits each typed field with the name of its column. The type of the field selects at
    // compile time how it turns into text, so a field of a new type needs its own branch unless it
    // can be assigned to a QString.
    PercorreRegra(*r, [&](const QString& coluna, const auto& campo) {
        using T = std::decay_t<decltype(campo)>;
        QString v;
        if constexpr (std::is_same_v<T, bool>) v = campo ? "S" : "N";
        else if constexpr (std::is_same_v<T, HoraRegra>) v = QString::number(campo.minutos);
        else if constexpr (std::is_same_v<T, int>) v = QString::number(campo);
        else if constexpr (std::is_same_v<T, Decimal4>) v = TextoDecimalPonto(campo.dezMilesimos, 4);
        else if constexpr (std::is_same_v<T, Aplicacao>) v = campo == Aplicacao::PorTurno ? "T" : "D";
        else v = campo;
        // The fallback text makes a field whose column is absent from ColunasRegra fail, where an
        // empty default could match an empty field.
        EXPECT_EQ(v, esperadoTipado.value(coluna, "<not listed>")) << coluna.toStdString();
        ++campos;
    });
    // Matches the size of ColunasRegra; without the count, a column that has no typed field would
    // go unnoticed, because the walk above starts from the fields.
    EXPECT_EQ(campos, 109);
}

// Rows as another program may leave them, read into the typed rule.
TEST_F(DbRegrasApontamento, TypedRuleOfStoredRows) {
    gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, InicioAdNot, FimAdNot, "
                  "HorasDescontarDSR, ToleranciaAtrasoEnt, AplicaArredondamentoHE, "
                  "AplicaArredondamentoAtraso, BHAutomaticoHESab, BHPercHESab, AcrescimoAdNot, "
                  "BHMinimoHESab) values (1, '22:00', NULL, '  :  ', 2.5, 'T', 't', 'S', 12.3456, "
                  "1.1429, ' 1:3 ')");
    gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, InicioAdNot, HorasDescontarDSR, "
                  "ToleranciaAtrasoEnt, AplicaArredondamentoHE, BHAutomaticoHESab) values "
                  "(2, '  :  ', '08:00', NULL, 'D', 's')");
    RegrasCalculo regras;
    regras.carrega(gConexao);
    ASSERT_EQ(regras.regras().size(), 2u);
    // An unknown code gives a null pointer, not an empty rule, so callers have to test the result
    // before using it.
    EXPECT_EQ(regras.regra(3), nullptr);
    struct Caso { int codigo; int inicio, fim; bool dsrCompleta; int tolerancia; Aplicacao he, atraso;
                  bool sab; qint64 percSab, acrescimo; int minimoSab; };
    // Row 1: 22:00 is 22 * 60 = 1320 minutes, 2.5 rounds up to 3, 12.3456 is held as 123456
    // ten-thousandths, and ' 1:3 ' still reads as 63 minutes. NULL and blank hours read as 0. The
    // lower-case t and s do not count, giving PorDia and an unset mark.
    const Caso casos[] = {
        {1, 1320, 0, false, 3, Aplicacao::PorTurno, Aplicacao::PorDia, true, 123456, 11429, 63},
        {2, 0, 0, true, 0, Aplicacao::PorDia, Aplicacao::PorDia, false, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        const RegraApontamento* r = regras.regra(c.codigo);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->inicioAdNot.minutos, c.inicio) << c.codigo;
        EXPECT_EQ(r->fimAdNot.minutos, c.fim) << c.codigo;
        // The flag tells a filled-in hour from a blank one: it is set for 08:00 and clear for the
        // blank mask, although that is five characters long too.
        EXPECT_EQ(r->horasDescontarDSR.cincoCaracteres, c.dsrCompleta) << c.codigo;
        EXPECT_EQ(r->toleranciaAtrasoEnt, c.tolerancia) << c.codigo;
        EXPECT_EQ(r->aplicaArredondamentoHE, c.he) << c.codigo;
        EXPECT_EQ(r->aplicaArredondamentoAtraso, c.atraso) << c.codigo;
        EXPECT_EQ(r->bancoHoras[DiaSab].automatico, c.sab) << c.codigo;
        EXPECT_EQ(r->bancoHoras[DiaSab].percentual.dezMilesimos, c.percSab) << c.codigo;
        EXPECT_EQ(r->acrescimoAdNot.dezMilesimos, c.acrescimo) << c.codigo;
        EXPECT_EQ(r->bancoHoras[DiaSab].minimo.minutos, c.minimoSab) << c.codigo;
    }
}

// The operator's road through "Regras A&pontamento".
TEST_F(DbRegrasApontamento, InsertFindChangeListDeleteThroughTheMenu) {
    // Stored directly, so that the searches have a second row to move to and the delete leaves one
    // behind.
    gConexao.exec("Insert into dnvRegrasApontamento (CodigoRegra, Descricao) values (3, 'Tres')");
    FrmRegrasApontamento* w = AbreRegras();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    Insere(w, 7, {{"Descricao", "Norma"}, {"InicioAdNot", "22:00"}, {"FimAdNot", "05:00"},
                  {"ToleranciaAdNot", "10"}, {"AcrescimoAdNot", "1,1429"},
                  {"BHPercHESeg", "14,2857"}, {"ApontaIntervalo", "S"}});
    EXPECT_EQ(Texto(w, "txtCodigoRegra"), "7  ");

    // Searching reuses the key box: Procurar opens it for typing, and Confirmar moves to the row
    // with that code.
    Clica("BtnProcurar");
    Digita(w, "txtCodigoRegra", "3");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtDescricao"), "Tres");
    Clica("BtnProcurar");
    Digita(w, "txtCodigoRegra", "7");
    Clica("BtnConfirmar");
    EXPECT_EQ(Texto(w, "txtDescricao"), "Norma");
    Clica("BtnAlterar");
    // The key cannot be edited during a change, so a rule keeps the code by which employees refer
    // to it.
    EXPECT_FALSE(Habilitado(w, "txtCodigoRegra"));
    Digita(w, "txtToleranciaAtrasoEnt", "5");
    Clica("BtnGravar");
    EXPECT_EQ(Numero(Regra(7), "ToleranciaAtrasoEnt"), "5");

    s.answer(true, "Confirma emissão do Relatório ?");
    Clica("BtnImprimir");
    EXPECT_EQ(LinhasSpool(), LinhasGolden("RegraApontamento7.txt"));
    EXPECT_EQ(LinhasSpool().size(), 54);
    EXPECT_EQ(gInicioPagina[1], 1);
    // The entry after the last page holds the line following the spool, 54 + 1 = 55, which makes
    // this a listing of one page.
    EXPECT_EQ(gInicioPagina[2], 55);
    // Clica names no window, so the rule window is made the active one again after the listing and
    // before the delete is clicked.
    principal->AreaMdi()->setActiveSubWindow(SubJanelaAberta("FrmRegrasApontamento"));

    RegrasCalculo regras;
    regras.carrega(gConexao);
    const RegraApontamento* r = regras.regra(7);
    ASSERT_NE(r, nullptr);
    // Decimals are held as whole ten-thousandths, so 1,1429 becomes 11429 and 14,2857 becomes
    // 142857; 05:00 is 300 minutes.
    EXPECT_EQ(r->acrescimoAdNot.dezMilesimos, 11429);
    EXPECT_EQ(r->bancoHoras[DiaSeg].percentual.dezMilesimos, 142857);
    EXPECT_EQ(r->inicioAdNot.minutos, 1320);
    EXPECT_EQ(r->fimAdNot.minutos, 300);
    EXPECT_EQ(r->toleranciaAdNot, 10);

    // Refused while an employee names the rule; allowed once none does.
    gConexao.exec("Insert into dnvEmpregados (CodigoEmpresa, CodigoEmpregado, Nome, "
                  "RegraApontamento) values (1, 1, 'Ana', 7)");
    // No answer is scripted: the refusal comes before any confirmation, and both rules remain.
    Clica("BtnExcluir");
    EXPECT_EQ(Conta(kTabelaRegras), 2);
    gConexao.exec("Update dnvEmpregados set RegraApontamento = 0");
    s.answer(true, "Confirma Exclusão ?");
    Clica("BtnExcluir");
    EXPECT_EQ(Conta(kTabelaRegras), 1);
    // After the delete the window moves to the rule that is left.
    EXPECT_EQ(Texto(w, "txtCodigoRegra"), "3  ");
    EXPECT_EQ(s.messages(), (QStringList{"Não é possível excluir esta Regra pois existem "
                                         "registros vinculados a ela: Empregados."}));
    // Insert, change, listing and delete leave one entry each, in that order. The searches and the
    // refused delete leave none.
    EXPECT_EQ(Auditoria(), (QStringList{"7|08|601|01", "7|08|601|02", "TODOS|08|601|04",
                                        "7|08|601|03"}));
    EXPECT_EQ(s.expectNoMore(), "");
}

// On a machine whose locale is not Brazilian the factor and the minutes still read with the
// decimal comma; a percentage or minute box whose text reads as no number is refused.
TEST_F(DbRegrasApontamento, BrazilianNumbersWhateverTheLocaleAndRefusals) {
    // Keeps the default locale, which is global to the process, so that it can be put back at the
    // end for the tests that follow.
    const QLocale antes;
    QLocale::setDefault(QLocale::c());
    // The separator is taken again once the locale has changed and before the window opens, so the
    // window works under the new setting.
    TomaSeparadorDecimal();
    FrmRegrasApontamento* w = AbreRegras();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    Insere(w, 5, {{"AcrescimoAdNot", "1,1429"}, {"ToleranciaHESaida", "1,5"}});
    EXPECT_EQ(s.messages(), QStringList{});
    EXPECT_EQ(Numero(Regra(5), "AcrescimoAdNot"), "1.1429");
    // The C locale has a decimal point, yet 1,5 still reads as one and a half and rounds up to 2
    // minutes.
    EXPECT_EQ(Numero(Regra(5), "ToleranciaHESaida"), "2");
    EXPECT_EQ(Le(w->Caixa("AcrescimoAdNot")), "1,1429");

    const std::pair<const char*, const char*> recusados[] = {
        {"BHPercHESeg", "12%"}, {"BHPercHETer", "1,2,5"}, {"AcrescimoHENoturna", "abc"},
        {"ToleranciaHEEnt", "1,,"}};
    for (const auto& [coluna, texto] : recusados) {
        // A fresh script for each case, so the check sees exactly the one message of this refusal.
        ui::ScriptedDialogs r;
        // Rule 6 can be reused in every pass because no refusal stores it; the count stays at 1,
        // which is rule 5.
        Insere(w, 6, {{coluna, texto}});
        EXPECT_EQ(r.messages(), QStringList{QStringLiteral("\"%1\" não é um número válido !\nUse a "
                                                           "vírgula para os decimais (por exemplo 1,5).")
                                                .arg(texto)})
            << coluna;
        EXPECT_EQ(Conta(kTabelaRegras), 1) << coluna;
        // The refused insert is still open, and cancelling it asks for confirmation. Without this
        // the next pass could not start from an idle window.
        r.answer(true, "Confirma o cancelamento da Inclusão, sem gravar ?");
        Clica("BtnCancelar");
    }
    QLocale::setDefault(antes);
}

// An older database whose percentages keep two places: the save goes through and the
// window shows what the column kept.
TEST_F(DbRegrasApontamento, TwoPlacePercentagesOfAnOlderDatabase) {
    if (gConexao.engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite keeps every decimal whatever the column declares";
    for (const char* c : {"AcrescimoAdNot", "BHPercHESeg"})
        gConexao.exec(QStringLiteral("ALTER TABLE dnvRegrasApontamento ALTER COLUMN %1 TYPE "
                                     "numeric(18,2)").arg(QLatin1String(c)));
    // Opened only after the columns have been narrowed, so the window works on the older structure
    // from the start.
    FrmRegrasApontamento* w = AbreRegras();
    ASSERT_NE(w, nullptr);
    ui::ScriptedDialogs s;
    Insere(w, 7, {{"AcrescimoAdNot", "1,1429"}, {"BHPercHESeg", "14,2857"}});
    EXPECT_EQ(s.messages(), QStringList{});
    // The box was typed as 1,1429, so 1,14 can only come from reading the row back after the save.
    // The column rounds, which is why 14,2857 returns as 14,29.
    EXPECT_EQ(Le(w->Caixa("AcrescimoAdNot")), "1,14");
    EXPECT_EQ(Le(w->Caixa("BHPercHESeg")), "14,29");
}

}  // namespace
