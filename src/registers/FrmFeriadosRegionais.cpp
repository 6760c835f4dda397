#include "FrmFeriadosRegionais.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "platform/ui/BoldDayCalendar.h"
#include "platform/ui/Dialogs.h"

FrmFeriadosRegionais* FrmFeriadosRegionais::Abre() {
    if (gEmpresa <= 0) {
        ui::MsgBox(QStringLiteral("Selecione uma empresa para manter os Feriados Regionais!"),
                   QStringLiteral("Tavrino"));
        return nullptr;
    }
    return new FrmFeriadosRegionais(gEmpresa);
}

FrmFeriadosRegionais::FrmFeriadosRegionais(int empresa, QWidget* parent)
    : JanelaFeriados(QStringLiteral("FrmFeriadosRegionais"),
                     QStringLiteral("Feriados Regionais (por Empresa)"), parent),
      mEmpresa(empresa), mRsFeriadosRegionais(gConexao) {
    Carrega();
}

void FrmFeriadosRegionais::AbreSelecoes() {
    mRsFeriadosNacionais.open(QStringLiteral("Select * from dnvFeriadosNacionais where "
                                             "DataFeriado >= ? and DataFeriado <= ? "
                                             "Order by DataFeriado"),
                              {gDataInicial, gDataFinal}, QStringLiteral("dnvFeriadosNacionais"));
    mRsFeriadosRegionais.open(QStringLiteral("Select * from dnvFeriadosRegionais where "
                                             "CodigoEmpresa = ? and DataFeriado >= ? and "
                                             "DataFeriado <= ? Order by DataFeriado"),
                              {mEmpresa, gDataInicial, gDataFinal},
                              QStringLiteral("dnvFeriadosRegionais"));
}

void FrmFeriadosRegionais::Alterna(const QDate& d, const QString& t) {
    const bool negrito = MonthView1->isBold(d);
    if (negrito) MonthView1->setBold(d, false);
    if (Localiza(mRsFeriadosNacionais, t)) {
        ui::MsgBox(d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" é um Feriado Nacional!"),
                   QStringLiteral("Tavrino"));
        return;
    }
    const bool armazenado = Localiza(mRsFeriadosRegionais, t);
    const QString chave = ChaveLog({mEmpresa, t});
    if (negrito) {
        if (!armazenado) return;
        {
            db::Transaction tr(gConexao);
            mRsFeriadosRegionais.deleteCurrent();
            tr.commit();
        }
        mRsFeriadosRegionais.requery();
        RegistraLog(AcaoExclusao, chave);
        return;
    }
    if (armazenado) return;
    MonthView1->setBold(d, true);
    bool gravou = false;
    {
        db::Transaction tr(gConexao);
        // Another workstation may have stored the day since the reload: one row per date.
        if (gConexao.scalar(QStringLiteral("Select count(*) from dnvFeriadosRegionais "
                                           "where CodigoEmpresa = ? and DataFeriado = ?"),
                            {mEmpresa, t}).toInt() == 0) {
            gConexao.exec(QStringLiteral("Insert into dnvFeriadosRegionais (CodigoEmpresa, "
                                         "DataFeriado) values (?, ?)"),
                          {mEmpresa, t});
            gravou = true;
        }
        tr.commit();
    }
    mRsFeriadosRegionais.requery();
    if (gravou) RegistraLog(AcaoInclusao, chave);
}

void FrmFeriadosRegionais::Desenha() {
    MarcaEListar(mRsFeriadosNacionais, QStringLiteral(" (N)"));
    MarcaEListar(mRsFeriadosRegionais, QString());
}

void FrmFeriadosRegionais::FechaSelecoes() {
    JanelaFeriados::FechaSelecoes();
    if (mRsFeriadosRegionais.isOpen()) mRsFeriadosRegionais.close();
}
