#pragma once
// What the national and the regional holiday calendars share: six months of a bold-day
// calendar with the side list of the loaded holidays, the reload of the range on show when
// its first visible day changes, and the toggle of a clicked day. From the toolbar they take
// only "terminar".
#include "RegrasCalendario.h"
#include "platform/db/Recordset.h"
#include "shell/JanelaBarraFer.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
namespace ui { class BoldDayCalendar; }

// The day rows of the calendars and the days-off scale, each write one transaction.
// Adds the row of `valores` to `tabela` unless one with those values of `colunas` is there
// already (another workstation may have stored it since the load): no day ever gets a
// second row. True when it added the row.
bool InsereDiaUnico(const QString& tabela, const QStringList& colunas, const QVariantList& valores);
// Deletes the current row of `rs` and requeries it.
void ExcluiDia(db::Recordset& rs);

class JanelaFeriados : public QWidget, public JanelaBarraFer, public JanelaAtivavel {
    Q_OBJECT
public:
    ~JanelaFeriados() override;

    void BarraFer(const QString& acao) override;
    void Ativacao() override;

    // The reload of the range on show: nothing when the first visible day is the one of the
    // last reload.
    void VisibleRangeChange();
    // The toggle of a clicked day.
    void DateClick(const QDate& d);

    // The side list's lines, in order.
    QStringList LinhasLista() const { return m_linhas; }
    FaixaCalendario faixa() const { return m_faixa; }

    QString mBotoes;
    QDate mPrimeiroDiaVisivel;
    db::Recordset mRsFeriadosNacionais;
    ui::BoldDayCalendar* MonthView1 = nullptr;
    QPlainTextEdit* txtFeriados = nullptr;

protected:
    JanelaFeriados(const QString& nome, const QString& titulo, QWidget* parent);

    // The load: size, the calendar on today, the first reload, the toolbar off.
    void Carrega();
    // Opens the selections of the range in gDataInicial .. gDataFinal.
    virtual void AbreSelecoes() = 0;
    void AbreNacionais();
    // The toggle of a day of the loaded range, `t` its "yyyyMMdd".
    virtual void Alterna(const QDate& d, const QString& t) = 0;
    // Marks bold and lists every loaded row (no mark is cleared).
    virtual void Desenha() = 0;
    virtual void FechaSelecoes();

    void MarcaEListar(db::Recordset& rs, const QString& sufixo);
    void LimpaLista();
    void MostraLista();
    // The stored row of `t` in `rs`, searched from its first row.
    static bool Localiza(db::Recordset& rs, const QString& t);
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    FaixaCalendario m_faixa;
    QStringList m_linhas;
    bool m_colocada = false;
    bool m_descarregada = false;
};
