#include "FrmFeriadosNacionais.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "platform/ui/BoldDayCalendar.h"

FrmFeriadosNacionais::FrmFeriadosNacionais(QWidget* parent)
    : JanelaFeriados(QStringLiteral("FrmFeriadosNacionais"), QStringLiteral("Feriados Nacionais"),
                     parent) {
    Carrega();
}

void FrmFeriadosNacionais::AbreSelecoes() {
    mRsFeriadosNacionais.open(QStringLiteral("Select * from dnvFeriadosNacionais where "
                                             "DataFeriado >= ? and DataFeriado <= ? "
                                             "Order by DataFeriado"),
                              {gDataInicial, gDataFinal}, QStringLiteral("dnvFeriadosNacionais"));
}

void FrmFeriadosNacionais::Alterna(const QDate& d, const QString& t) {
    if (MonthView1->isBold(d)) {
        MonthView1->setBold(d, false);
        if (!Localiza(mRsFeriadosNacionais, t)) return;  // drawn, but not a loaded row
        {
            db::Transaction tr(gConexao);
            mRsFeriadosNacionais.deleteCurrent();
            tr.commit();
        }
        mRsFeriadosNacionais.requery();
        RegistraLog(AcaoExclusao, t);
        return;
    }
    if (Localiza(mRsFeriadosNacionais, t)) return;
    MonthView1->setBold(d, true);
    bool gravou = false;
    {
        db::Transaction tr(gConexao);
        // Another workstation may have stored the day since the reload: one row per date.
        if (gConexao.scalar(QStringLiteral("Select count(*) from dnvFeriadosNacionais "
                                           "where DataFeriado = ?"),
                            {t}).toInt() == 0) {
            gConexao.exec(QStringLiteral("Insert into dnvFeriadosNacionais (DataFeriado) values (?)"),
                          {t});
            gravou = true;
        }
        tr.commit();
    }
    mRsFeriadosNacionais.requery();
    if (gravou) RegistraLog(AcaoInclusao, t);
}

void FrmFeriadosNacionais::Desenha() { MarcaEListar(mRsFeriadosNacionais, QString()); }
