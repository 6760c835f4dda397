/*
 * Keeps one company's holidays on the shared calendar, with two record sets over the same date
 * range: the national one, used for display and to refuse clicks, and the company's own, the only
 * one changed here. Alterna consults the national set first and then inserts or deletes in the
 * regional one.
 */
#include "FrmFeriadosRegionais.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "platform/text/Datas.h"
#include "platform/ui/BoldDayCalendar.h"
#include "platform/ui/Dialogs.h"

FrmFeriadosRegionais* FrmFeriadosRegionais::Abre() {
    if (gEmpresa <= 0) {
        ui::MsgBox(QStringLiteral("Selecione uma empresa para manter os Feriados Regionais!"),
                   QStringLiteral("Tavrino"));
        return nullptr;
    }
    // The company is copied into the window, so a later change of gEmpresa does not redirect an
    // open calendar to other rows.
    return new FrmFeriadosRegionais(gEmpresa);
}

FrmFeriadosRegionais::FrmFeriadosRegionais(int empresa, QWidget* parent)
    : JanelaFeriados(QStringLiteral("FrmFeriadosRegionais"),
                     QStringLiteral("Feriados Regionais (por Empresa)"), parent),
      mEmpresa(empresa), mRsFeriadosRegionais(gConexao) {
    // Called here and not left to the base constructor, during which neither this class's
    // overrides nor its record set exist yet.
    Carrega();
}

void FrmFeriadosRegionais::AbreSelecoes() {
    AbreNacionais();
    mRsFeriadosRegionais.open(QStringLiteral("Select * from dnvFeriadosRegionais where "
                                             "CodigoEmpresa = ? and DataFeriado >= ? and "
                                             "DataFeriado <= ? Order by DataFeriado"),
                              {mEmpresa, gDataInicial, gDataFinal},
                              QStringLiteral("dnvFeriadosRegionais"));
}

// A national holiday of the loaded range is refused whatever its mark; otherwise the day
// toggles as in the national calendar, on the company's rows.
void FrmFeriadosRegionais::Alterna(const QDate& d, const QString& t) {
    // Read before the mark is changed, since this value later chooses between deleting and
    // inserting.
    const bool negrito = MonthView1->isBold(d);
    if (negrito) MonthView1->setBold(d, false);
    if (Localiza(mRsFeriadosNacionais, t)) {
        ui::MsgBox(text::dmy(d) + QStringLiteral(" é um Feriado Nacional!"),
                   QStringLiteral("Tavrino"));
        return;
    }
    const bool armazenado = Localiza(mRsFeriadosRegionais, t);
    const QString chave = ChaveLog({mEmpresa, t});
    if (negrito) {
        if (!armazenado) return;
        ExcluiDia(mRsFeriadosRegionais);
        RegistraLog(AcaoExclusao, chave);
        return;
    }
    if (armazenado) return;
    MonthView1->setBold(d, true);
    const bool gravou = InsereDiaUnico(QStringLiteral("dnvFeriadosRegionais"),
                                       {QStringLiteral("CodigoEmpresa"), QStringLiteral("DataFeriado")},
                                       {mEmpresa, t});
    // The set is read again even when the insert failed, so that it matches the table; only a
    // successful insert is logged.
    mRsFeriadosRegionais.requery();
    if (gravou) RegistraLog(AcaoInclusao, chave);
}

void FrmFeriadosRegionais::Desenha() {
    // The suffix tells national days from the company's own in the list.
    MarcaEListar(mRsFeriadosNacionais, QStringLiteral(" (N)"));
    MarcaEListar(mRsFeriadosRegionais, QString());
}

void FrmFeriadosRegionais::FechaSelecoes() {
    JanelaFeriados::FechaSelecoes();
    if (mRsFeriadosRegionais.isOpen()) mRsFeriadosRegionais.close();
}
