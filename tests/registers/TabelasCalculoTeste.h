#pragma once
// What the tests of the rule and event-table registers share: the main window with the
// registers, a fixed clock for the listings' banners, the window opened through its menu,
// typing into a column's box and reading a stored row by column.
#include "CadastroTeste.h"
#include "core/Numeros.h"
#include "platform/ui/MaskedEdit.h"
#include "registers/FrmEventosApontamento.h"
#include "registers/FrmRegrasApontamento.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

class TabelasCalculoBase : public DbCadastroBase {
protected:
    void SetUp() override {
        DbCadastroBase::SetUp();
        principal = AbrePrincipalComCadastros();
    }
    void TearDown() override {
        FechaPrincipal(principal);
        DbCadastroBase::TearDown();
    }
    void Clica(const char* botao) { principal->ClicaBarraFer(QString::fromLatin1(botao)); }
    FrmRegrasApontamento* AbreRegras() {
        ui::ScriptedDialogs s;
        principal->ClicaMenu(QStringLiteral("MnuRegrasApontamento"));
        return qobject_cast<FrmRegrasApontamento*>(JanelaAberta(QStringLiteral("FrmRegrasApontamento")));
    }
    FrmEventosApontamento* AbreEventos() {
        ui::ScriptedDialogs s;
        principal->ClicaMenu(QStringLiteral("MnuEventosApontamento"));
        return qobject_cast<FrmEventosApontamento*>(JanelaAberta(QStringLiteral("FrmEventosApontamento")));
    }
    // Types `texto` into a box, ticks a check box ("S") or leaves it ("N").
    static void Poe(QWidget* caixa, const QString& texto) {
        if (auto* m = qobject_cast<ui::MaskedEdit*>(caixa)) m->setText(texto);
        else if (auto* e = qobject_cast<QLineEdit*>(caixa)) e->setText(texto);
        else if (auto* c = qobject_cast<QCheckBox*>(caixa)) c->setChecked(texto == QLatin1String("S"));
        else ADD_FAILURE() << "no box";
    }
    static QString Le(QWidget* caixa) {
        if (auto* m = qobject_cast<ui::MaskedEdit*>(caixa)) return m->text();
        if (auto* e = qobject_cast<QLineEdit*>(caixa)) return e->text();
        if (auto* c = qobject_cast<QCheckBox*>(caixa)) return c->isChecked() ? "S" : "N";
        ADD_FAILURE() << "no box";
        return {};
    }
    // A stored row of `tabela` by its code, open on its only row.
    static db::Recordset Linha(const QString& tabela, const QString& chave, int codigo) {
        db::Recordset rs(gConexao);
        rs.open("Select * from " + tabela + " where " + chave + " = ?", {codigo});
        EXPECT_EQ(rs.recordCount(), 1) << tabela.toStdString() << " " << codigo;
        return rs;
    }
    // A number column as its exact decimal ("12.5", "0"); NULL as "NULL".
    static QString Numero(const db::Recordset& rs, const QString& coluna) {
        return rs.isNull(coluna) ? QStringLiteral("NULL") : TextoDecimalPonto(rs.tenThousandths(coluna), 4);
    }

    std::unique_ptr<MDIPrincipalPonto> principal;
    testdb::TempCwd cwd;
    testdb::RelogioFixo relogio;
};
