/*
 * Shows one employee's hour bank entries with their balance and lets the operator add, change,
 * delete and search for them, where only manual ones (Tipo "M") may be changed or deleted.
 * mRsEmpregados stands on the shown employee, mRsBancoHoras holds that employee's rows and is the
 * recordset written, and mRsLancamentos feeds the grid and the balance. mModo steers it all: "I"
 * inserting, "A" changing, "P" searching and a blank when merely showing. Grava checks the boxes,
 * writes in a transaction and requeries, and Cancela then shows the employee again and resets the
 * mode. Whoever changes rows must requery mRsBancoHoras before MostraRegistro, which reuses the
 * rows in memory for the same employee.
 */
#include "FrmBancoHorasLancamentos.h"
#include "maintenance/CopiaTrabalho.h"
#include "maintenance/RegrasBancoHoras.h"
#include "maintenance/RegrasHorariosTrabalhados.h"
#include "core/Auditoria.h"
#include "core/Globals.h"
#include "core/Horas.h"
#include "core/Numeros.h"
#include "core/Relogio.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/text/Datas.h"
#include "platform/text/NumeroInicial.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Foco.h"
#include "platform/ui/Twips.h"
#include "platform/ui/PainelAguarde.h"
#include "shell/AjusteTexto.h"
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableView>

using namespace manutencao;

namespace {

const QString kLegenda = QStringLiteral("Lançamentos Banco de Horas");

// The grid and listing options are off here; montaTela places DataGrid1 among the boxes and shows
// it itself.
JanelaCadastro::Configuracao Config() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmBancoHorasLancamentos");
    c.titulo = QStringLiteral("Banco de Horas - Lançamentos");
    c.tabela = QStringLiteral("dnvBancoHoras");
    c.chave = QStringLiteral("Sequencia");
    c.tituloExclusao = QStringLiteral("Banco de Horas");
    c.temGrade = false;
    c.temListagem = false;
    c.largura = 8325;
    c.alturaFicha = 5520;
    c.alturaPeloBotaoGrade = false;
    return c;
}

} // namespace

// The company is copied on opening and the queries below bind the copy, not the global. The
// widgets must exist before Carrega, which fills them.
FrmBancoHorasLancamentos::FrmBancoHorasLancamentos(QWidget* parent)
    : JanelaCadastro(Config(), parent), mRsEmpregados(gConexao), mRsLancamentos(gConexao), mEmpresa(gEmpresa) {
    montaTela();
    Carrega();
}

FrmBancoHorasLancamentos::~FrmBancoHorasLancamentos() = default;

void FrmBancoHorasLancamentos::montaTela() {
    ui::label(this, QStringLiteral("Label1"), QStringLiteral("Código do Empregado:"), {120, 150, 1700, 255});
    txtCodigo = ui::editableList(this, QStringLiteral("txtCodigo"), {1860, 120, 1215, 315});
    txtCodigo->view()->setMinimumWidth(ui::twips(6015));
    txtNome = ui::lineEdit(this, QStringLiteral("txtNome"), {3135, 120, 5000, 315});
    ui::label(this, QStringLiteral("Label2"), QStringLiteral("Estrutura Organizacional:"), {120, 530, 1700, 255});
    txtEstrutura = ui::lineEdit(this, QStringLiteral("txtEstrutura"), {1860, 500, 6275, 315});
    ui::label(this, QStringLiteral("Label3"), QStringLiteral("Data de Admissão: "), {120, 910, 1700, 255});
    txtAdmissao = ui::lineEdit(this, QStringLiteral("txtAdmissao"), {1860, 880, 1215, 315});
    ui::label(this, QStringLiteral("Label4"), QStringLiteral("Função:"), {3300, 910, 700, 255});
    txtFuncao = ui::lineEdit(this, QStringLiteral("txtFuncao"), {4050, 880, 4085, 315});
    for (QLineEdit* e : {txtNome, txtEstrutura, txtAdmissao, txtFuncao}) e->setEnabled(false);  // shown only
    ui::label(this, QStringLiteral("Label5"), QStringLiteral("Data Lançamento:"), {120, 1290, 1700, 255});
    dtpDataLancamento = ui::datePicker(this, QStringLiteral("dtpDataLancamento"), {1860, 1260, 1500, 315});
    ui::label(this, QStringLiteral("Label6"), QStringLiteral("Tipo do Lançamento:"), {3500, 1290, 1600, 255});
    optDebito = ui::radioButton(this, QStringLiteral("optDebito"), QStringLiteral("Débito (-)"), {5150, 1260, 1350, 315});
    optCredito = ui::radioButton(this, QStringLiteral("optCredito"), QStringLiteral("Crédito (+)"), {6550, 1260, 1500, 315});
    ui::label(this, QStringLiteral("Label7"), QStringLiteral("Quant. de Horas:"), {120, 1670, 1700, 255});
    txtHoras = ui::lineEdit(this, QStringLiteral("txtHoras"), {1860, 1640, 1215, 315}, 10);
    ui::label(this, QStringLiteral("Label8"), QStringLiteral("Histórico:"), {3300, 1670, 900, 255});
    txtHistorico = ui::lineEdit(this, QStringLiteral("txtHistorico"), {4250, 1640, 3885, 315}, 30);

    lblDataGrid1 = ui::label(this, QStringLiteral("lblDataGrid1"), kLegenda, {120, 2100, 8015, 255});
    lblDataGrid1->setAlignment(Qt::AlignCenter);
    lblDataGrid1->setFrameShape(QFrame::Panel);
    // The order of these columns matters: AbreLancamentos hides the company, the employee and the
    // sequence by their positions 0, 1 and 3.
    m_grade = new GradeRecordset(mRsLancamentos,
                                 {{QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpresa")},
                                  {QStringLiteral("CodigoEmpregado"), QStringLiteral("CodigoEmpregado")},
                                  {QStringLiteral("Data"), QStringLiteral("Data")},
                                  {QStringLiteral("Sequencia"), QStringLiteral("Sequencia")},
                                  {QStringLiteral("Histórico"), QStringLiteral("Historico")},
                                  {QStringLiteral("Hs.Débito"), QStringLiteral("HorasDebito")},
                                  {QStringLiteral("Hs.Crédito"), QStringLiteral("HorasCredito")},
                                  {QStringLiteral("Tipo"), QStringLiteral("Tipo")}},
                                 this);
    DataGrid1->setGeometry(ui::twipsRect(120, 2355, 8015, 2900));
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);  // every change goes through the boxes
    DataGrid1->show();

    // Created after the boxes so that it lies above them: Qt stacks a later sibling on top, and
    // this frame covers the rows of the date and the hours while it is shown.
    Frame17 = ui::groupBox(this, QStringLiteral("Frame17"), QStringLiteral("Aguarde ..."), {1200, 1380, 6000, 900});
    Label34 = ui::label(Frame17, QStringLiteral("Label34"), QStringLiteral("Carregando tabela de Empregados"),
                        {120, 270, 5760, 255});
    ProgressBar1 = new QProgressBar(Frame17);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(ui::twipsRect(120, 540, 5760, 255));
    Frame17->hide();

    AjustaAoTexto(this);
    // The grid spans the boxes as their captions were fitted.
    const int direita = std::max({txtNome->geometry().right(), txtHistorico->geometry().right(),
                                  optCredito->geometry().right()});
    // QRect::right() is the last pixel inside the box, hence the + 1: with the rightmost box
    // ending at 549 and the grid starting at 8, the width is 549 - 8 + 1 = 542.
    for (QWidget* w : std::initializer_list<QWidget*>{lblDataGrid1, DataGrid1})
        w->setGeometry(w->x(), w->y(), direita - w->x() + 1, w->height());
    // The code and the hours are the boxes with checks on leaving; eventFilter runs them.
    txtCodigo->installEventFilter(this);
    txtHoras->installEventFilter(this);
    connect(DataGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Protegido([this, i] { DataGrid1_RowClick(i.row()); }); });
}

void FrmBancoHorasLancamentos::Carrega() {
    // Read first, because DataPropostaLancamento needs the period whenever a blank entry is
    // prepared.
    m_periodo = PeriodoDaEmpresa(gConexao, mEmpresa);
    CarregaEmpregados();
    JanelaCadastro::Carrega();
    // Opens blank: the first navigation shows the first employee.
    if (mRsEmpregados.recordCount() > 0) {
        // Leaves the employees past their last row. Cancela takes that eof as "no employee shown"
        // and keeps the boxes blank.
        mRsEmpregados.moveLast();
        mRsEmpregados.moveNext();
    }
    LimpaCampos();
}

// The shown employee's movements only (none before an employee is shown): the entry at hand,
// the next sequence and the rows written are all that employee's.
QString FrmBancoHorasLancamentos::SqlPrincipal(QVariantList& valores) const {
    valores = {mEmpresa, m_empregadoBanco};
    // Date and sequence ascend, so an employee's last row is the latest entry; UltimoLancamento
    // relies on this. The grid's own query runs the dates the other way.
    return QStringLiteral("Select * from dnvBancoHoras Where CodigoEmpresa = ? And CodigoEmpregado = ? "
                          "Order by CodigoEmpregado, Data, Sequencia");
}

// For the employee already open the rows are just read again. For another one the number must be
// stored before the selection is opened, since SqlPrincipal binds m_empregadoBanco.
void FrmBancoHorasLancamentos::AbreBanco(int empregado) {
    if (empregado == m_empregadoBanco && mRsBancoHoras.isOpen()) return mRsBancoHoras.requery();
    m_empregadoBanco = empregado;
    AbreSelecaoPrincipal();
}

void FrmBancoHorasLancamentos::CarregaEmpregados() {
    Label34->setText(QStringLiteral("Carregando tabela de Empregados"));
    ui::PainelAguarde aguarde(Frame17);
    aguarde.mostra();
    QVariantList v{mEmpresa};
    // The filter's values follow the company because its SQL fragment is appended after
    // "CodigoEmpresa = ?"; the placeholders are bound by position.
    v << gFiltroEstruturasValores;
    mRsEmpregados.open(QStringLiteral("Select CodigoEmpregado, Nome, EstruturaOrganizacional, DataAdmissao, Funcao "
                                      "from dnvEmpregados Where CodigoEmpresa = ?") +
                           gFiltroEstruturas + QStringLiteral(" Order by CodigoEmpregado"),
                       v);
    // At least 1: a QProgressBar with the range 0 to 0 turns into a busy indicator, which would
    // happen with an empty employee list.
    ProgressBar1->setRange(0, std::max(mRsEmpregados.recordCount(), 1));
    txtCodigo->clear();
    int n = 0;
    for (mRsEmpregados.moveFirst(); !mRsEmpregados.eof(); mRsEmpregados.moveNext()) {
        if (++n <= ProgressBar1->maximum()) ProgressBar1->setValue(n);
        txtCodigo->addItem(ItemEmpregado(mRsEmpregados.integer(QStringLiteral("CodigoEmpregado")),
                                         mRsEmpregados.text(QStringLiteral("Nome"))));
    }
    // An empty combo selects the first item added to it, so the choice is cleared once the list is
    // full; otherwise the window would open with an employee nobody chose.
    ui::clearChoice(txtCodigo);
    // The grid starts empty but with an open recordset behind it, so that its columns can be set
    // up.
    AbreLancamentos(-1);
    m_estruturas = CarregaEstruturas(gConexao, mEmpresa);
}

// The shown employee's movements, latest date first; the balance over all of them.
void FrmBancoHorasLancamentos::AbreLancamentos(int empregado) {
    // A negative employee binds -1 for the company as well, which keeps the real company's rows
    // out. Callers pass -1 to empty the grid.
    mRsLancamentos.open(QStringLiteral("Select * from dnvBancoHoras Where CodigoEmpresa = ? And CodigoEmpregado = ? "
                                       "order by Data desc, Sequencia"),
                        {empregado < 0 ? -1 : mEmpresa, empregado});
    QVector<calculo::MovimentoBancoHoras> movimentos;
    for (int r = 0; r < mRsLancamentos.recordCount(); ++r) {
        calculo::MovimentoBancoHoras m;
        // The stored amounts go through Horas into minutes, and the balance is summed in minutes.
        // GravaCampos makes the opposite trip, so the two conversions must stay a pair.
        m.HorasDebito = Horas::deCentavos(db::fixedValue(mRsLancamentos.valueAt(r, QStringLiteral("HorasDebito")), 2)).minutos();
        m.HorasCredito = Horas::deCentavos(db::fixedValue(mRsLancamentos.valueAt(r, QStringLiteral("HorasCredito")), 2)).minutos();
        movimentos << m;
    }
    mSaldoBH = SaldoMinutos(movimentos);
    lblDataGrid1->setText(mRsLancamentos.recordCount() > 0 ? legendaGrade() : kLegenda);
    m_grade->recarrega();
    m_grade->liga(DataGrid1);
    // Hidden again after each attachment of the grid. The hidden key values are still needed:
    // DataGrid1_RowClick reads them from the recordset.
    DataGrid1->setColumnHidden(0, true);
    DataGrid1->setColumnHidden(1, true);
    DataGrid1->setColumnHidden(3, true);
}

// Uses the balance that AbreLancamentos has just computed, so it is valid only after mSaldoBH was
// renewed for the rows at hand.
QString FrmBancoHorasLancamentos::legendaGrade() const {
    if (mRsLancamentos.recordCount() == 0) return kLegenda;
    return kLegenda + QStringLiteral(" - Saldo Atual: ") + TextoSaldo(mSaldoBH);
}

// ---- Boxes ---------------------------------------------------------------------------------

void FrmBancoHorasLancamentos::ZeraCampos() {
    txtCodigo->setEditText(QString());  // blanks would go before what the operator types
    for (QLineEdit* e : {txtNome, txtEstrutura, txtAdmissao, txtFuncao, txtHoras, txtHistorico}) e->clear();
    dtpDataLancamento->setDate(DataPropostaLancamento());
    optDebito->setChecked(true);
    // Without this flag Altera and Exclui would still act on the row where mRsBancoHoras stands,
    // though the boxes no longer show it.
    m_mostraLancamento = false;
    AbreLancamentos(-1);
}

// A new entry is dated in the period in use (its first day), else on the company's latest
// entry, not on today's date: a clerk correcting a past month would otherwise file today.
QDate FrmBancoHorasLancamentos::DataPropostaLancamento() const {
    QDate ultima;
    // The latest entry is looked up only when the company has no valid period start. With no entry
    // at all Max gives NULL, whose empty text yields no date to DataProposta.
    if (!m_periodo.inicio.isValid())
        ultima = text::dateFromYmd(
            gConexao.scalar(QStringLiteral("Select Max(Data) from dnvBancoHoras Where CodigoEmpresa = ?"), {mEmpresa})
                .toString());
    return DataProposta(m_periodo, ultima, Agora().date());
}

// The name, structure, admission and function boxes are left out: montaTela disabled them and they
// stay so in each mode.
void FrmBancoHorasLancamentos::HabilitaCampos(bool habilitado) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodigo, dtpDataLancamento, txtHistorico, txtHoras, optDebito,
                                                      optCredito})
        w->setEnabled(habilitado);
}

QWidget* FrmBancoHorasLancamentos::CampoChave() const { return txtCodigo; }

// ItemEmpregado pads the code to six characters, so leading blanks must be accepted: "   123-ANA"
// reads as 123, just as a typed "123" does.
int FrmBancoHorasLancamentos::CodigoDaCaixa() const {
    // A typed code, or a list item's (its code before the "-").
    return InteiroInicial(txtCodigo->currentText(), Brancos::Iniciais);
}

// Expects mRsEmpregados to stand on a row. It touches the employee's boxes alone, so during an
// insertion the date, hours and history already typed survive a change of code.
void FrmBancoHorasLancamentos::MostraEmpregado() {
    const int codigo = mRsEmpregados.integer(QStringLiteral("CodigoEmpregado"));
    txtCodigo->setEditText(QString::number(codigo));
    txtNome->setText(mRsEmpregados.text(QStringLiteral("Nome")));
    txtEstrutura->setText(EstruturaComNome(mRsEmpregados.text(QStringLiteral("EstruturaOrganizacional")), m_estruturas));
    txtAdmissao->setText(DataDosCaracteres(mRsEmpregados.text(QStringLiteral("DataAdmissao"))));
    txtFuncao->setText(mRsEmpregados.text(QStringLiteral("Funcao")));
}

void FrmBancoHorasLancamentos::MostraRegistro() {
    if (mRsEmpregados.recordCount() == 0) return LimpaCampos();
    // Moving beyond either end stays on the first or the last employee instead of reading a row
    // that does not exist.
    if (mRsEmpregados.bof()) mRsEmpregados.moveFirst();
    if (mRsEmpregados.eof()) mRsEmpregados.moveLast();
    MostraEmpregado();
    const int codigo = mRsEmpregados.integer(QStringLiteral("CodigoEmpregado"));
    bool achou = false;
    // With the same employee the rows in memory are kept, which is why Grava and Exclui requery
    // before coming here.
    if (codigo != m_empregadoBanco) AbreBanco(codigo);
    if (mRsBancoHoras.recordCount() > 0) {
        mRsBancoHoras.moveFirst();
        achou = mRsBancoHoras.find(QStringLiteral("CodigoEmpregado"), codigo);
    }
    if (achou) {
        // The find above stops at the employee's first row; this goes on to the latest entry,
        // which is the one the boxes show.
        UltimoLancamento(codigo);
        MostraLancamento();
        AbreLancamentos(codigo);
    } else {
        // An employee without entries stays shown with blank entry boxes and an empty grid, and
        // the cleared flag leaves nothing to change or delete.
        dtpDataLancamento->setDate(DataPropostaLancamento());
        txtHistorico->clear();
        txtHoras->clear();
        optDebito->setChecked(true);
        m_mostraLancamento = false;
        AbreLancamentos(-1);
    }
    // Showing is read-only; Inclui, Altera and Procura enable the boxes they need.
    HabilitaCampos(false);
}

void FrmBancoHorasLancamentos::UltimoLancamento(int empregado) {
    // Looks at the next row before moving, so it never runs to eof. From position 0 of 3 rows it
    // moves to 1 and 2 and stops there, as 2 + 1 < 3 fails.
    while (mRsBancoHoras.position() + 1 < mRsBancoHoras.recordCount() &&
           mRsBancoHoras.valueAt(mRsBancoHoras.position() + 1, QStringLiteral("CodigoEmpregado")).toInt() == empregado)
        mRsBancoHoras.moveNext();
}

void FrmBancoHorasLancamentos::MostraLancamento() {
    dtpDataLancamento->setDate(text::dateFromYmd(mRsBancoHoras.text(QStringLiteral("Data")).trimmed()));
    txtHistorico->setText(mRsBancoHoras.text(QStringLiteral("Historico")).trimmed());
    const qint64 debito = mRsBancoHoras.cents(QStringLiteral("HorasDebito"));
    // The side follows from the debit alone. A debit of 150 hundredths selects Débito and shows
    // that amount; a debit of 0 with a credit of 200 selects Crédito and shows 200. An entry with
    // both at zero counts as credit.
    optDebito->setChecked(debito > 0);
    optCredito->setChecked(debito <= 0);
    const qint64 quantidade = debito > 0 ? debito : mRsBancoHoras.cents(QStringLiteral("HorasCredito"));
    txtHoras->setText(FormataNumeroCentavos(quantidade, QStringLiteral("###.##")));
    m_mostraLancamento = true;
}

// Both halves are needed: the flag says that the boxes show an entry, the position tests that the
// recordset still stands on a row to act upon.
bool FrmBancoHorasLancamentos::LancamentoNaMao() const {
    return m_mostraLancamento && mRsBancoHoras.recordCount() > 0 && !mRsBancoHoras.bof() && !mRsBancoHoras.eof();
}

// Compares trimmed values, so callers must pass them trimmed. The company needs no test, as
// SqlPrincipal already limits the rows to it. The search moves the current row, the one that
// Altera and Exclui work on.
bool FrmBancoHorasLancamentos::LocalizaLancamento(int empregado, const QString& data, const QString& sequencia) {
    if (mRsBancoHoras.recordCount() == 0) return false;
    mRsBancoHoras.moveFirst();
    return mRsBancoHoras.find([&](const db::Recordset& r) {
        return r.integer(QStringLiteral("CodigoEmpregado")) == empregado &&
               r.text(QStringLiteral("Data")).trimmed() == data &&
               r.text(QStringLiteral("Sequencia")).trimmed() == sequencia;
    });
}

void FrmBancoHorasLancamentos::DataGrid1_RowClick(int linha) {
    // A click while an entry is edited would change the row the save writes.
    if (mModo == u"I" || mModo == u"A") return;
    if (mRsLancamentos.recordCount() == 0 || linha < 0 || linha >= mRsLancamentos.recordCount()) return;
    // The entry is found by its key and not by the row number, because the grid lists the latest
    // date first while mRsBancoHoras lists the oldest first.
    const int empregado = mRsLancamentos.valueAt(linha, QStringLiteral("CodigoEmpregado")).toInt();
    const QString data = mRsLancamentos.valueAt(linha, QStringLiteral("Data")).toString().trimmed();
    const QString sequencia = mRsLancamentos.valueAt(linha, QStringLiteral("Sequencia")).toString().trimmed();
    if (LocalizaLancamento(empregado, data, sequencia)) MostraLancamento();
}

// ---- Leave checks --------------------------------------------------------------------------

void FrmBancoHorasLancamentos::txtCodigo_LostFocus() {
    // Read before MostraEmpregado rewrites the box. The employee is looked up only while
    // inserting; in a search the code is merely reduced to its number and Confirma does the
    // lookup.
    const int codigo = CodigoDaCaixa();
    if (mModo == u"I") {
        if (codigo <= 0) {
            txtCodigo->setFocus();
        } else if (mRsEmpregados.recordCount() == 0) {
            LimpaCampos();
        } else {
            mRsEmpregados.moveFirst();
            if (mRsEmpregados.find(QStringLiteral("CodigoEmpregado"), codigo)) {
                MostraEmpregado();
            } else {
                Mensagem(QStringLiteral("Empregado não encontrado!"));
                txtCodigo->setFocus();
            }
        }
    }
    // A chosen item such as "   123-ANA" becomes "123"; a text without a positive code leaves the
    // box empty.
    txtCodigo->setEditText(codigo > 0 ? QString::number(codigo) : QString());
}

void FrmBancoHorasLancamentos::txtHoras_GotFocus() { txtHoras->setText(HorasParaEdicao(txtHoras->text())); }

void FrmBancoHorasLancamentos::txtHoras_LostFocus() {
    const HorasDigitadas h = LeHorasDigitadas(txtHoras->text());
    // An empty box may be left without a message; Grava passes its text to VerificaLancamento in
    // any case.
    if (h.estado == HorasDigitadas::Estado::Vazia) return;
    if (h.estado != HorasDigitadas::Estado::Valida) {
        Mensagem(h.mensagem());
        txtHoras->setFocus();
        return;
    }
    txtHoras->setText(h.texto);
}

bool FrmBancoHorasLancamentos::eventFilter(QObject* o, QEvent* e) {
    if (o == txtCodigo) VerificaAoSair(e, [this] { txtCodigo_LostFocus(); });
    if (o == txtHoras) {
        // The text is turned into its editing form only when the operator brings the focus and no
        // action is running, not when the code itself moves it.
        if (e->type() == QEvent::FocusIn && ui::operatorFocus(e) && !emAcao()) txtHoras_GotFocus();
        VerificaAoSair(e, [this] { txtHoras_LostFocus(); });
    }
    // Nothing is swallowed here: after the checks the base class still receives the event.
    return JanelaCadastro::eventFilter(o, e);
}

// ---- Modes ---------------------------------------------------------------------------------

void FrmBancoHorasLancamentos::Inclui() {
    mModo = QStringLiteral("I");
    ZeraCampos();
    DefineBotoes(kBotoesEdicao);
    HabilitaCampos(true);
    // Comes after HabilitaCampos, since Qt does not give the focus to a disabled box.
    txtCodigo->setFocus();
}

void FrmBancoHorasLancamentos::Altera() {
    if (!LancamentoNaMao()) return;
    // Entries of another type are refused before any box is enabled. Grava asks the database
    // again, as the type may have changed since it was read.
    if (mRsBancoHoras.text(QStringLiteral("Tipo")).trimmed() != u"M") {
        Mensagem(QStringLiteral("Somente lançamentos manuais podem ser alterados."));
        return;
    }
    mModo = QStringLiteral("A");
    DefineBotoes(kBotoesEdicao);
    // The date and the sequence are the entry's key: the date stays as it is.
    for (QWidget* w : std::initializer_list<QWidget*>{optDebito, optCredito, txtHoras, txtHistorico})
        w->setEnabled(true);
    (optCredito->isChecked() ? optCredito : optDebito)->setFocus();
}

// Opens only the code box; Confirma then takes its code and ends the search through Cancela.
void FrmBancoHorasLancamentos::Procura() {
    ZeraCampos();
    HabilitaCampos(false);
    txtCodigo->setEnabled(true);
    DefineBotoes(kBotoesProcura);
    mModo = QStringLiteral("P");
    txtCodigo->setFocus();
}

void FrmBancoHorasLancamentos::Confirma() {
    // The other modes go to Grava, which itself returns unless an entry is being inserted or
    // changed.
    if (mModo != u"P") return Grava();
    const int codigo = CodigoDaCaixa();
    if (mRsEmpregados.recordCount() > 0) {
        mRsEmpregados.moveFirst();
        // Without a positive code the position stays on the first employee, who is then shown. If
        // the search ends at eof nobody is shown and Cancela blanks the boxes.
        if (codigo > 0) mRsEmpregados.find(QStringLiteral("CodigoEmpregado"), codigo);
        if (!mRsEmpregados.eof()) MostraRegistro();
    }
    Cancela(QStringLiteral("2"));
}

// Fills the current or newly added row except its key columns, which Grava sets for an insertion.
// The hours text must already have passed VerificaLancamento, as its state is not tested here.
void FrmBancoHorasLancamentos::GravaCampos() {
    const HorasDigitadas h = LeHorasDigitadas(txtHoras->text());
    const qint64 centavos = Horas::deMinutos(h.minutos).centavos();
    mRsBancoHoras.setValue(QStringLiteral("Historico"), txtHistorico->text());
    // One side gets the amount and the other zero: 150 hundredths with Débito marked are stored as
    // 1.5 and 0. MostraLancamento depends on this to choose the side.
    mRsBancoHoras.setValue(QStringLiteral("HorasDebito"), optDebito->isChecked() ? double(centavos) / 100 : 0.0);
    mRsBancoHoras.setValue(QStringLiteral("HorasCredito"), optDebito->isChecked() ? 0.0 : double(centavos) / 100);
    mRsBancoHoras.setValue(QStringLiteral("Tipo"), QStringLiteral("M"));
}

// Built from the current row, so callers take it before the row is written or deleted.
QString FrmBancoHorasLancamentos::ChaveDaLinha() const {
    return ChaveLog({mRsBancoHoras.integer(QStringLiteral("CodigoEmpresa")),
                     mRsBancoHoras.integer(QStringLiteral("CodigoEmpregado")),
                     mRsBancoHoras.text(QStringLiteral("Data")).trimmed()});
}

void FrmBancoHorasLancamentos::Grava() {
    const bool inclusao = mModo == u"I";
    if (!inclusao && mModo != u"A") return;
    // A change takes the employee from the row, not from the box, because the key of an existing
    // entry must not move.
    const int codigo = inclusao ? CodigoDaCaixa() : mRsBancoHoras.integer(QStringLiteral("CodigoEmpregado"));
    // Every box check again, the change's as the insert's: the toolbar's click takes no focus
    // from the box. A change keeps the entry's employee, who is in the list.
    LancamentoManual l{codigo, !inclusao, txtHistorico->text(), txtHoras->text(), optCredito->isChecked()};
    // The search also leaves mRsEmpregados on the chosen employee, so that Cancela shows that
    // employee after the save.
    if (inclusao && mRsEmpregados.recordCount() > 0 && codigo > 0) {
        mRsEmpregados.moveFirst();
        l.empregadoNaLista = mRsEmpregados.find(QStringLiteral("CodigoEmpregado"), codigo);
    }
    QWidget* foco = nullptr;
    // Each refusal gets its own message, and the focus goes to the box of the last one. Nothing
    // has been written by then.
    for (const RecusaLancamento& r : VerificaLancamento(l)) {
        Mensagem(r.mensagem);
        foco = r.campo == RecusaLancamento::Campo::Codigo      ? static_cast<QWidget*>(txtCodigo)
               : r.campo == RecusaLancamento::Campo::Historico ? static_cast<QWidget*>(txtHistorico)
                                                               : static_cast<QWidget*>(txtHoras);
    }
    if (foco) {
        foco->setFocus();
        return;
    }
    const QString data = inclusao ? text::ymd(dtpDataLancamento->date()) : mRsBancoHoras.text(QStringLiteral("Data")).trimmed();
    QString sequencia = inclusao ? QString() : mRsBancoHoras.text(QStringLiteral("Sequencia")).trimmed();
    QString chave;
    try {
        db::Transaction t(gConexao);
        if (inclusao) {
            // The next sequence is taken inside the transaction that also writes the row.
            // AbreBanco then loads the chosen employee's rows, so the new one is added among them.
            sequencia = ProximaSequencia(gConexao, mEmpresa, codigo, dtpDataLancamento->date());
            AbreBanco(codigo);
            mRsBancoHoras.addNew();
            mRsBancoHoras.setValue(QStringLiteral("CodigoEmpresa"), mEmpresa);
            mRsBancoHoras.setValue(QStringLiteral("CodigoEmpregado"), codigo);
            mRsBancoHoras.setValue(QStringLiteral("Data"), data);
            mRsBancoHoras.setValue(QStringLiteral("Sequencia"), sequencia);
        } else {
            // The entry is tested again as the database holds it: a manual one still.
            const QVariant tipo = gConexao.scalar(
                QStringLiteral("Select Tipo from dnvBancoHoras Where CodigoEmpresa = ? And CodigoEmpregado = ? "
                               "And Data = ? And Sequencia = ?"),
                {mEmpresa, codigo, data, sequencia});
            // No row means that the entry is gone; the exception leads into the same failure path
            // as an error in the write itself.
            if (!tipo.isValid()) throw db::ConcurrencyError(MensagemConcorrencia());
            if (tipo.toString().trimmed() != u"M") {
                Mensagem(QStringLiteral("Somente lançamentos manuais podem ser alterados."));
                // Leaves before any column is set and without a commit; the mode remains "A".
                return;
            }
        }
        GravaCampos();
        chave = ChaveDaLinha();
        mRsBancoHoras.update();
        t.commit();
    } catch (const std::exception& e) {
        // A half-made edit must be dropped before the rows are read again.
        if (mRsBancoHoras.editing()) mRsBancoHoras.cancelUpdate();
        const bool concorrencia = MostraErroGravacao(e);
        mRsBancoHoras.requery();
        // After a concurrency failure the edit is closed and the stored data shown. After another
        // error the mode and the typed boxes remain, so the operator can try again.
        if (concorrencia) Cancela(QStringLiteral("2"));
        return;
    }
    // Set only once the commit has succeeded, so a failed save reaches neither these globals nor
    // GravaLog below.
    gAcao = inclusao ? AcaoInclusao : AcaoAlteracao;
    gChave = chave;
    mRsBancoHoras.requery();
    LocalizaLancamento(codigo, data, sequencia);
    Cancela(QStringLiteral("2"));
    GravaLog();
}

void FrmBancoHorasLancamentos::Exclui() {
    if (!LancamentoNaMao()) return;
    if (mRsBancoHoras.text(QStringLiteral("Tipo")).trimmed() != u"M") {
        Mensagem(QStringLiteral("Somente lançamentos manuais podem ser excluídos."));
        return;
    }
    if (!ui::Pergunta(QStringLiteral("Confirma Exclusão ?"), QStringLiteral("Banco de Horas"))) return;
    // Taken now because after the deletion there is no row to read it from.
    const QString chave = ChaveDaLinha();
    try {
        db::Transaction t(gConexao);
        mRsBancoHoras.deleteCurrent();
        t.commit();
    } catch (const std::exception& e) {
        MostraErroGravacao(e);
        // The deletion failed, so the rows are read again and the window shows what the database
        // holds.
        mRsBancoHoras.requery();
        MostraRegistro();
        return;
    }
    mRsBancoHoras.requery();
    // Goes to the employee's latest remaining entry, or to blank entry boxes if that was the last
    // one, and renews the grid and the balance.
    MostraRegistro();
    RegistraLog(AcaoExclusao, chave);
}

void FrmBancoHorasLancamentos::Cancela(const QString& pergunta) {
    // "1" asks before an insertion or a change is given up, and a "no" leaves everything as it
    // was. The calls in this class pass "2", which skips the question.
    if (pergunta == u"1") {
        if (mModo == u"I" && !ui::Pergunta(QStringLiteral("Confirma o cancelamento da Inclusão, sem gravar ?"),
                                          TituloAplicacao()))
            return;
        if (mModo == u"A" && !ui::Pergunta(QStringLiteral("Confirma o cancelamento da Alteração, sem gravar ?"),
                                          TituloAplicacao()))
            return;
    }
    // A pending edit is dropped before MostraRegistro moves through the rows.
    if (mRsBancoHoras.editing()) mRsBancoHoras.cancelUpdate();
    // Inclui and Procura do not move the employees, so giving up right away returns to the one
    // shown before; with none shown the boxes go blank.
    if (mRsEmpregados.recordCount() == 0 || mRsEmpregados.bof() || mRsEmpregados.eof())
        LimpaCampos();
    else
        MostraRegistro();
    DefineBotoes(BotoesNavegacao());
    // The blank mode lets grid clicks choose entries again.
    mModo = QStringLiteral(" ");
}
