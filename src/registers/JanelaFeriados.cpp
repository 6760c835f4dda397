/*
 * Shows a calendar with the holidays of its visible range in bold and the same days as lines in a
 * text box beside it. A change of the first visible day recomputes the range, puts its limits in
 * the shared gDataInicial and gDataFinal, reopens the selections and redraws; a click on a day
 * inside the range goes to Alterna and then redraws. The constructor only builds the controls, so
 * Carrega has to run before holidays appear. Two free functions insert and delete single day rows,
 * each in its own transaction.
 */
#include "JanelaFeriados.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "platform/text/Datas.h"
#include "platform/ui/BoldDayCalendar.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Twips.h"
#include "shell/AjusteTexto.h"
#include "shell/MDIPrincipalPonto.h"
#include "shell/Startup.h"
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace {

const QString kBotoesDesligados = QString(18, QLatin1Char('N'));
// Before any reload: no range counts as loaded.
const QDate kSemFaixa(1900, 1, 1);

} // namespace

// Returns true when a row was inserted, false when one with the same values already existed. The
// values are bound in column order in both statements, so the two lists must match one to one. A
// null value equals nothing in SQL and would never be found as existing.
bool InsereDiaUnico(const QString& tabela, const QStringList& colunas, const QVariantList& valores) {
    db::Transaction tr(gConexao);
    // The join puts the test only between names, hence the last one added by hand: columns A and B
    // give "A = ? and B = ?".
    const QString condicao = colunas.join(QStringLiteral(" = ? and ")) + QStringLiteral(" = ?");
    const bool existe = gConexao
                            .scalar(QStringLiteral("Select count(*) from ") + tabela +
                                        QStringLiteral(" where ") + condicao,
                                    valores)
                            .toInt() > 0;
    if (!existe) {
        QStringList marcas;
        for (qsizetype i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
        gConexao.exec(QStringLiteral("Insert into ") + tabela + QStringLiteral(" (") +
                          colunas.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                          marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      valores);
    }
    tr.commit();
    return !existe;
}

// Needs the selection to stand on the row to delete. The inner block ends the transaction before
// the rows are read again.
void ExcluiDia(db::Recordset& rs) {
    {
        db::Transaction tr(gConexao);
        rs.deleteCurrent();
        tr.commit();
    }
    rs.requery();
}

JanelaFeriados::JanelaFeriados(const QString& nome, const QString& titulo, QWidget* parent)
    : QWidget(parent), mRsFeriadosNacionais(gConexao) {
    setObjectName(nome);
    setWindowTitle(titulo);
    MonthView1 = new ui::BoldDayCalendar(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setGeometry(ui::twipsRect(180, 180, 7530, 4515));
    auto* legenda = ui::label(this, QStringLiteral("Label1"), QStringLiteral("Feriados"),
                              {8220, 180, 1215, 195});
    legenda->setAlignment(Qt::AlignCenter);
    txtFeriados = new QPlainTextEdit(this);
    txtFeriados->setObjectName(QStringLiteral("txtFeriados"));
    txtFeriados->setGeometry(ui::twipsRect(8160, 480, 1350, 4200));
    txtFeriados->setReadOnly(true);
    txtFeriados->setEnabled(false);
    connect(MonthView1, &ui::BoldDayCalendar::firstVisibleDayChanged, this,
            [this] { ExecutaAcao([this] { VisibleRangeChange(); }); });
    connect(MonthView1, &ui::BoldDayCalendar::dateClicked, this,
            [this](const QDate& d) { ExecutaAcao([this, d] { DateClick(d); }); });
}

JanelaFeriados::~JanelaFeriados() = default;

void JanelaFeriados::Carrega() {
    resize(ui::twipsSize(9825, 5295));
    AjustaAoTexto(this);
    // Resetting the remembered day forces a reload even when the calendar already shows this
    // month. If setDate has already triggered the reload through the signal, the explicit call
    // finds the same first day and returns.
    mPrimeiroDiaVisivel = kSemFaixa;
    MonthView1->setDate(QDate::currentDate());
    VisibleRangeChange();
    mBotoes = kBotoesDesligados;
    SetBarraFer(mBotoes);
}

void JanelaFeriados::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Placed only once, so a later show leaves the window where the operator moved it. The flag is
    // set only inside a sub-window; a show before that does not use it up.
    if (!m_colocada)
        // The frame takes its size from the window only when told.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            ui::resizeWithFrame(this, ui::twipsSize(9825, 5295));
            sub->move(0, 0);
            m_colocada = true;
        }
}

void JanelaFeriados::BarraFer(const QString& acao) {
    if (acao == QLatin1String("terminar")) close();
}

void JanelaFeriados::Ativacao() { AtribuiCodigosAuditoria(objectName()); }

void JanelaFeriados::VisibleRangeChange() {
    const QDate f = MonthView1->firstVisibleDay();
    if (f == mPrimeiroDiaVisivel) return;
    mPrimeiroDiaVisivel = f;
    m_faixa = FaixaDoCalendario(f);
    // The limits must be set before AbreSelecoes, because AbreNacionais binds these shared
    // variables and not m_faixa.
    gDataInicial = text::ymd(m_faixa.inicio);
    gDataFinal = text::ymd(m_faixa.fim);
    AbreSelecoes();
    // What the previous range left drawn here belongs to no loaded row.
    MonthView1->clearBold(m_faixa.inicio, m_faixa.fim);
    LimpaLista();
    Desenha();
    MostraLista();
}

void JanelaFeriados::DateClick(const QDate& d) {
    // Only the loaded range has rows to compare with: elsewhere nothing is written.
    if (!d.isValid() || !m_faixa.contem(d)) return;
    Alterna(d, text::ymd(d));
    // MarcaEListar appends, so without this the days already listed would appear twice. It also
    // only turns bold on: the bold of a removed day has to be taken off in Alterna or Desenha.
    LimpaLista();
    Desenha();
    MostraLista();
}

void JanelaFeriados::AbreNacionais() {
    mRsFeriadosNacionais.open(QStringLiteral("Select * from dnvFeriadosNacionais where "
                                             "DataFeriado >= ? and DataFeriado <= ? "
                                             "Order by DataFeriado"),
                              {gDataInicial, gDataFinal}, QStringLiteral("dnvFeriadosNacionais"));
}

// Leaves the selection at its end. Called for several selections, it lists them one after another,
// the suffix telling their lines apart; an empty selection adds nothing.
void JanelaFeriados::MarcaEListar(db::Recordset& rs, const QString& sufixo) {
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString t = rs.text(QStringLiteral("DataFeriado")).trimmed();
        MonthView1->setBold(text::dateFromYmd(t), true);
        m_linhas << DataDaLista(t) + sufixo;
    }
}

void JanelaFeriados::LimpaLista() { m_linhas.clear(); }

void JanelaFeriados::MostraLista() { txtFeriados->setPlainText(m_linhas.join(QLatin1Char('\n'))); }

// Expects the date as the trimmed text stored in DataFeriado. The search restarts at the first row
// because drawing leaves the selection past its last one.
bool JanelaFeriados::Localiza(db::Recordset& rs, const QString& t) {
    if (rs.recordCount() == 0) return false;
    rs.moveFirst();
    return rs.find([&t](const db::Recordset& r) {
        return r.text(QStringLiteral("DataFeriado")).trimmed() == t;
    });
}

void JanelaFeriados::FechaSelecoes() {
    if (mRsFeriadosNacionais.isOpen()) mRsFeriadosNacionais.close();
}

void JanelaFeriados::closeEvent(QCloseEvent* e) {
    // A second close event skips the release of toolbar and selections but still reaches the base
    // class.
    if (!m_descarregada) {
        m_descarregada = true;
        mBotoes = kBotoesDesligados;
        SetBarraFer(mBotoes);
        FechaSelecoes();
    }
    QWidget::closeEvent(e);
}
