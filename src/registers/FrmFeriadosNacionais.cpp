/*
 * Toggles a holiday by the day's bold mark: a bold day loses its mark and its loaded row, a plain
 * day gains both unless its date is already loaded.
 */
#include "FrmFeriadosNacionais.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "platform/ui/BoldDayCalendar.h"

FrmFeriadosNacionais::FrmFeriadosNacionais(QWidget* parent)
    : JanelaFeriados(QStringLiteral("FrmFeriadosNacionais"), QStringLiteral("Feriados Nacionais"),
                     parent) {
    Carrega();
}

void FrmFeriadosNacionais::AbreSelecoes() { AbreNacionais(); }

void FrmFeriadosNacionais::Alterna(const QDate& d, const QString& t) {
    if (MonthView1->isBold(d)) {
        MonthView1->setBold(d, false);
        if (!Localiza(mRsFeriadosNacionais, t)) return;  // drawn, but not a loaded row
        // ExcluiDia is given no date: it works on the row Localiza has just found, so nothing may
        // move the set in between.
        ExcluiDia(mRsFeriadosNacionais);
        RegistraLog(AcaoExclusao, t);
        return;
    }
    if (Localiza(mRsFeriadosNacionais, t)) return;
    MonthView1->setBold(d, true);
    const bool gravou =
        InsereDiaUnico(QStringLiteral("dnvFeriadosNacionais"), {QStringLiteral("DataFeriado")}, {t});
    mRsFeriadosNacionais.requery();
    if (gravou) RegistraLog(AcaoInclusao, t);
}

void FrmFeriadosNacionais::Desenha() { MarcaEListar(mRsFeriadosNacionais, QString()); }
