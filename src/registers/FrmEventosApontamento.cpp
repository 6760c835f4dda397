/*
 * Builds the window that edits one table of payroll events and prints it. Each box is filed in
 * m_caixas under its database column name while the screen is laid out, and that map is the link
 * to everything else: it is handed to DeclaraColunas, searched by the validation and read back by
 * the listing. The overtime boxes use generated column names, so layout, validation and listing
 * must all get them from the same helper. Loading and saving are not written here; the base window
 * receives the table, the key and the column declarations. An event filter keeps the nested tabs
 * and the keyboard focus in step.
 */
#include "FrmEventosApontamento.h"
#include "ControlesCadastro.h"
#include "core/EventosApontamento.h"
#include "core/Numeros.h"
#include "platform/text/NumeroInicial.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "shell/Spool.h"
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

const QString kTitulo = QStringLiteral("Eventos Apontamento");

// Free function, because the result is passed to the base constructor, before any member of this
// window exists.
JanelaCadastro::Configuracao configuracaoEventos() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmEventosApontamento");
    c.titulo = QStringLiteral("Eventos Gerados do Apontamento para Cálculo da Folha");
    c.tabela = QStringLiteral("dnvEventosApontamento");
    c.chave = QStringLiteral("Codigo");
    c.mensagemDuplicada = QStringLiteral("Evento Apontamento já Cadastrado!");
    c.tituloExclusao = kTitulo;
    c.temGrade = false;
    c.largura = 6795;
    c.alturaFicha = 6720;
    c.alturaPeloBotaoGrade = false;
    return c;
}

// The day-type tabs: caption, the word of their box arrays, the listing's heading word.
struct DiaFaixas {
    const char* legenda;
    const char* palavra;
    const char* titulo;
};
// The order is the day index used throughout: tab position in SSTab1, entry in m_primeiroLimite
// and position in kSufixosFaixas, so the lists must be reordered together. Only legenda may carry
// accents, since it is decoded as UTF-8; the other two words are read as Latin-1.
const DiaFaixas kDias[5] = {{"2a. - 6a.", "Semana", "2a. a 6a. ferias"},
                            {"Sábado", "Sabado", "Sabados"},
                            {"Domingo", "Domingo", "Domingos"},
                            {"Feriado", "Feriado", "Feriados"},
                            {"Folga", "Folga", "Folgas"}};
// The grid columns: the box arrays' ending and the column name's start.
const char* const kColunasFaixa[5][2] = {
    {"Ate", "Lim"}, {"Total", "EvHE"}, {"Ent", "EvHEEnt"}, {"Int", "EvHEInt"}, {"Sai", "EvHESai"}};

// Column name of one overtime box, with dia and n counted from 0 and the band number in the name
// from 1. The limit column carries the day suffix in the middle, the event columns at the end:
// with suffix s and n = 2, coluna 0 gives "HE" + s + "Lim3" and coluna 2 gives "EvHEEnt" + s +
// "3". A change here changes the keys of m_caixas and the columns looked up by validation and
// listing alike.
QString colunaFaixa(int coluna, int dia, int n) {
    const QString s = QLatin1String(kSufixosFaixas[static_cast<size_t>(dia)]);
    const QString i = QString::number(n + 1);
    return coluna == 0 ? QStringLiteral("HE") + s + QStringLiteral("Lim") + i
                       : QLatin1String(kColunasFaixa[coluna][1]) + s + i;
}

}  // namespace

// The order matters: montaTela creates the boxes and fills m_caixas, DeclaraColunas then ties them
// to the columns, and Carrega comes last, when both are in place.
FrmEventosApontamento::FrmEventosApontamento(QWidget* parent)
    : JanelaTabelaCalculo(configuracaoEventos(), modelo::Referencia::TabelaEventos,
                          QStringLiteral("Código é um campo obrigatório!"),
                          QStringLiteral("esta Tabela de Eventos"), parent) {
    montaTela();
    // CriterioHE is passed apart from the map because a pair of radio buttons holds it, not a box
    // in m_caixas.
    DeclaraColunas(ColunasEventos(), m_caixas,
                   {{QStringLiteral("CriterioHE"), {optHEDia, optHEMes}}});
    AjustaJanela({SSTab1, SSTab2});
    Carrega();
}

// Creates the controls in twips, and with them the lookups the other methods rely on: m_caixas by
// column, m_abaDoLimite by limit box and m_primeiroLimite by day.
void FrmEventosApontamento::montaTela() {
    using ui::label;
    // Event boxes should be made through this helper: a box that is not entered in m_caixas is
    // missing from the column declaration and cannot be found by numero or ValidaCampos.
    auto caixa = [&](QWidget* pai, const QString& coluna, const QString& nome, int x, int y) {
        QLineEdit* e = ui::lineEdit(pai, nome, {x, y, 500, 285}, 4);
        m_caixas.insert(coluna, e);
        return e;
    };

    label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {120, 150, 600, 255});
    // The code box stays out of m_caixas, which is why numero has a separate case for "Codigo".
    txtCodigo = CriaCaixaCodigo(this, QStringLiteral("txtCodigo"), {780, 120, 500, 285});
    txtCodigo->installEventFilter(this);
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {1440, 150, 900, 255});
    txtDescricao = ui::lineEdit(this, QStringLiteral("txtDescricao"), {2400, 120, 3450, 285}, 30);
    txtDescricao->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 255, 192); }"));
    m_caixas.insert(QStringLiteral("Descricao"), txtDescricao);

    SSTab2 = new QTabWidget(this);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    SSTab2->setGeometry(ui::twipsRect(60, 540, 6675, 6060));
    auto* rendimentos = new QWidget;
    rendimentos->setObjectName(QStringLiteral("SSTab2(0)"));
    SSTab2->addTab(rendimentos, QStringLiteral("Rendimentos / Descontos"));
    auto* horasExtras = new QWidget;
    horasExtras->setObjectName(QStringLiteral("SSTab2(1)"));
    SSTab2->addTab(horasExtras, QStringLiteral("Horas Extras"));

    // Earnings.
    QGroupBox* fr = ui::groupBox(rendimentos, QStringLiteral("Frame1"), QStringLiteral("Rendimentos"),
                                 {60, 60, 6450, 1020});
    const char* const ganhos[4][2] = {{"Horas Trabalhadas", "HorasTrabalhadas"},
                                      {"Dias Trabalhados", "DiasTrabalhados"},
                                      {"Horas DSR", "HorasDSR"},
                                      {"Adicional Noturno", "AdicionalNoturno"}};
    for (int i = 0; i < 4; ++i) {
        // Fills two columns of two rows downwards: i = 3 gives x = 3200 and y = 660, the lower
        // right place.
        const int x = (i / 2) * 3200, y = 300 + (i % 2) * 360;
        // Room for the longest caption and a gap before its box.
        label(fr, {}, QLatin1String(ganhos[i][0]), {120 + x, y + 30, 2000, 255});
        QLineEdit* e = caixa(fr, QStringLiteral("Ev") + QLatin1String(ganhos[i][1]),
                             QStringLiteral("txt") + QLatin1String(ganhos[i][1]), 2200 + x, y);
        // Kept as a member because the focus handling uses it as the entry point of the first
        // page.
        if (i == 0) txtHorasTrabalhadas = e;
    }

    // Deductions and excuses.
    QGroupBox* fd = ui::groupBox(rendimentos, QStringLiteral("Frame2"), QStringLiteral("Descontos"),
                                 {60, 1170, 6450, 2520});
    for (int b = 0; b < 2; ++b) {
        label(fd, {}, QStringLiteral("Desconto"), {1750 + b * 3150, 270, 700, 255});
        label(fd, {}, QStringLiteral("Abono"), {2550 + b * 3150, 270, 500, 255});
    }
    const char* const pares[8][2] = {{"Faltas em Dias", "FaltasDias"},   {"Faltas em Horas", "FaltasHoras"},
                                     {"DSR em Dias", "DSRDias"},         {"DSR em Horas", "DSRHoras"},
                                     {"Atrasos Total", "Atrasos"},       {"Atrasos Entrada", "AtrasosEnt"},
                                     {"Atrasos Intervalo", "AtrasosInt"}, {"Atrasos Saída", "AtrasosSai"}};
    for (int i = 0; i < 8; ++i) {
        // Four rows to a column, so absences and DSR stand on the left and the delays on the
        // right: i = 5 gives x = 3150 and y = 930.
        const int x = (i / 4) * 3150, y = 570 + (i % 4) * 360;
        const QString base = QLatin1String(pares[i][1]);
        label(fd, {}, QString::fromUtf8(pares[i][0]), {120 + x, y + 30, 1550, 255});
        // The column ends in "Desc" but the control's name in "Desconto". The listing rebuilds the
        // column name from the same base word, so the words in pares must match those it passes to
        // par.
        caixa(fd, QStringLiteral("Ev") + base + QStringLiteral("Desc"),
              QStringLiteral("txt") + base + QStringLiteral("Desconto"), 1750 + x, y);
        caixa(fd, QStringLiteral("Ev") + base + QStringLiteral("Abono"),
              QStringLiteral("txt") + base + QStringLiteral("Abono"), 2550 + x, y);
    }
    label(fd, {}, QStringLiteral("Faltas - Feriado - em Dias:"), {120, 2040, 2300, 255});
    // Holiday absences have one event each, with no discount and excuse pair, so their column
    // names have no ending. They take the fifth row (570 + 4 * 360 = 2010), under the two "Abono"
    // columns.
    caixa(fd, QStringLiteral("EvFaltasDiasFeriado"), QStringLiteral("txtFaltasDiasFeriado"), 2550, 2010);
    label(fd, {}, QStringLiteral("Faltas - Feriado - em Horas:"), {3270, 2040, 2300, 255});
    caixa(fd, QStringLiteral("EvFaltasHorasFeriado"), QStringLiteral("txtFaltasHorasFeriado"), 5700, 2010);

    // Overtime: the criterion, then one tab of bands per day type.
    label(horasExtras, {}, QStringLiteral("Critério para lançamento das Horas Extras: "),
          {120, 150, 3300, 255});
    optHEDia = ui::radioButton(horasExtras, QStringLiteral("optHEDia"), QStringLiteral("Por Dia"),
                               {3500, 150, 1100, 255});
    optHEMes = ui::radioButton(horasExtras, QStringLiteral("optHEMes"), QStringLiteral("Por Mês"),
                               {4700, 150, 1100, 255});
    optHEDia->installEventFilter(this);
    SSTab1 = new QTabWidget(horasExtras);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(ui::twipsRect(60, 540, 6450, 5000));
    const char* const cabecalhos[5] = {"Quant. Horas Extras (2,00 = 2 h)", "Hs.Extras Total",
                                       "Hs.Extras Entrada", "Hs.Extras Intervalo", "Hs.Extras Saída"};
    const int colunasX[5] = {700, 1700, 2900, 3900, 5200};
    // Differs from colunasX only in the first entry: the long heading of the limit column starts
    // further left than its boxes.
    const int cabecalhoX[5] = {300, 1700, 2900, 3900, 5200};
    for (int d = 0; d < 5; ++d) {
        auto* pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("SSTab1(%1)").arg(d));
        SSTab1->addTab(pagina, QString::fromUtf8(kDias[d].legenda));
        // The heads stand in two rows, so that each is as wide as its text.
        for (int c = 0; c < 5; ++c)
            label(pagina, {}, QString::fromUtf8(cabecalhos[c]),
                  {cabecalhoX[c], c % 2 == 0 ? 60 : 330, 1300, 255});
        for (int n = 0; n < 6; ++n) {
            // The first five bands run from 700 to 2220. The sixth, "Acima", drops to 3200, which
            // leaves room for the note placed at 2600 with a height of 540.
            const int y = n < 5 ? 700 + n * 380 : 700 + 5 * 380 + 600;
            label(pagina, {},
                  n == 0 ? QStringLiteral("1) Até ")
                         : n < 5 ? QStringLiteral("%1) Até").arg(n + 1) : QStringLiteral("Acima"),
                  {60, y + 30, 600, 255});
            label(pagina, {}, QStringLiteral("="), {1350, y + 30, 150, 255});
            for (int c = 0; c < 5; ++c) {
                // The control is named by day word and column ending, for instance
                // "txtHESabadoTotal" for d = 1 and c = 1, while m_caixas knows the same box by its
                // column name.
                const QString nome = QStringLiteral("txtHE") + QLatin1String(kDias[d].palavra) +
                                     QLatin1String(kColunasFaixa[c][0]);
                QLineEdit* e = caixa(pagina, colunaFaixa(c, d, n),
                                     NomeIndexado(nome.toLatin1().constData(), n), colunasX[c], y);
                // Only limit boxes are watched for focus. Each remembers its day, so that
                // eventFilter can bring up the right tab, and the first one of a day is where the
                // focus goes from the tab bar.
                if (c == 0) {
                    m_abaDoLimite.insert(e, d);
                    e->installEventFilter(this);
                    if (n == 0) m_primeiroLimite[static_cast<size_t>(d)] = e;
                }
            }
        }
        QLabel* nota = label(pagina, {},
                             QStringLiteral("Quando critério para lançamento das horas por Mês, acima "
                                            "do limite de horas abaixo no DIA considerar ..."),
                             {60, 700 + 5 * 380, 6200, 540});
        nota->setWordWrap(true);
    }
    txtHorasTrabalhadas->installEventFilter(this);
    // The tab bars are watched, not the tab widgets, since it is the bar that takes the keyboard
    // focus.
    SSTab1->tabBar()->installEventFilter(this);
    SSTab2->tabBar()->installEventFilter(this);
}

// Routes focus between tabs and boxes. A box that gains the focus brings its page forward; a tab
// bar that gains it passes it on to a box of the page.
bool FrmEventosApontamento::eventFilter(QObject* o, QEvent* e) {
    // Stands outside the FocusIn test because leaving the code box is a different event;
    // VerificaAoSair receives the event and the check to run.
    if (o == txtCodigo) VerificaAoSair(e, [this] { txtCodigo_LostFocus(); });
    if (e->type() == QEvent::FocusIn) {
        auto traz = [](QTabWidget* t, int k) {
            if (t->currentIndex() != k) t->setCurrentIndex(k);
        };
        // With the fields disabled the focus stays on the tab bar, so the tabs can still be
        // browsed from the keyboard.
        auto foca = [](QWidget* w) {
            if (w && w->isEnabled()) w->setFocus();
        };
        if (auto it = m_abaDoLimite.constFind(o); it != m_abaDoLimite.constEnd()) {
            traz(SSTab1, *it);
        } else if (o == txtHorasTrabalhadas) {
            traz(SSTab2, 0);
        } else if (o == optHEDia) {
            traz(SSTab2, 1);
        } else if (o == SSTab1->tabBar()) {
            // The tab index serves directly as the day index, because montaTela adds the pages in
            // the order of kDias.
            foca(m_primeiroLimite[static_cast<size_t>(SSTab1->currentIndex())]);
        } else if (o == SSTab2->tabBar()) {
            foca(SSTab2->currentIndex() == 0 ? static_cast<QWidget*>(txtHorasTrabalhadas)
                                             : m_primeiroLimite[DiaHEFol]);
        }
    }
    // The event is passed on in every case, so the routing above adds to the base window's
    // handling and does not consume the event.
    return JanelaTabelaCalculo::eventFilter(o, e);
}

// Checks the band limits and stops at the first one that is too high. The ceiling is that of a
// single day, so it applies only while "Por Dia" is chosen; monthly limits may exceed 24 hours.
bool FrmEventosApontamento::ValidaCampos() {
    if (!optHEDia->isChecked())
        return true;
    for (int d = 0; d < 5; ++d)
        for (int n = 0; n < 6; ++n) {
            auto* e = qobject_cast<QLineEdit*>(m_caixas.value(colunaFaixa(0, d, n)));
            // The comma is the decimal mark: "24,00" passes and "24,01" is refused. A limit typed
            // as "200" for two hours is caught here too, which is why the message explains the
            // format.
            if (!e || NumeroInicial(e->text(), Brancos::EmQualquerLugar, Decimais::Virgula) <= 24)
                continue;
            Mensagem(QStringLiteral("O limite de horas extras de uma faixa é de no máximo 24,00 horas por dia "
                                    "(%1, faixa %2: %3). Informe as horas com vírgula: 2,00 são duas horas.")
                         .arg(QString::fromUtf8(kDias[d].legenda))
                         .arg(n + 1)
                         .arg(e->text().trimmed()));
            // Outer tab, inner tab, then focus: a Qt widget on a hidden page cannot take the
            // focus, so both pages must be in front first.
            SSTab2->setCurrentIndex(1);
            SSTab1->setCurrentIndex(d);
            e->setFocus();
            return false;
        }
    return true;
}

// Goes back to the earnings page whether the fields are being enabled or disabled. The day tab is
// left as it is; PrimeiraAba resets that one.
void FrmEventosApontamento::HabilitaCampos(bool habilitado) {
    JanelaTabelaCalculo::HabilitaCampos(habilitado);
    SSTab2->setCurrentIndex(0);
}

void FrmEventosApontamento::PrimeiraAba() { SSTab1->setCurrentIndex(0); }

// ---------------------------------------------------------------------------------------
// Listing: the event table shown, from its boxes.

QString FrmEventosApontamento::numero(const QString& coluna, const char* mascara) const {
    // Formats what the box shows at this moment, so unsaved typing is included. A column name
    // missing from m_caixas yields a null widget, both casts below fail and the text stays empty;
    // a misspelt name therefore raises no error.
    const QWidget* w = coluna == QLatin1String("Codigo") ? static_cast<QWidget*>(txtCodigo)
                                                         : m_caixas.value(coluna);
    QString texto;
    // The masked type is tried first, and a plain line edit only if that cast fails.
    if (auto* m = qobject_cast<const ui::MaskedEdit*>(w)) texto = m->text();
    else if (auto* e = qobject_cast<const QLineEdit*>(w)) texto = e->text();
    return FormataNumero(NumeroInicial(texto, Brancos::EmQualquerLugar, Decimais::Virgula),
                         QLatin1String(mascara));
}

// Prints the table on screen from its boxes, without a query. The lines are gathered in p first,
// and the spool is opened only once they are complete.
void FrmEventosApontamento::ListaRegistros() {
    if (!ConfirmaListagem(QStringLiteral("Nenhum Evento de Apontamento a Listar"),
                          QStringLiteral("Evento Apontamento")))
        return;
    // Section heading filled up with dashes to 79 characters.
    auto tracos = [](const char* titulo) {
        return text::padKeep(QString::fromLatin1(titulo), 79, text::Align::Left, QLatin1Char('-'));
    };
    const QString b5(5, QLatin1Char(' '));
    // One printed line with two discount and excuse pairs. q1 and q2 are the base words from
    // montaTela: "FaltasDias" reads EvFaltasDiasDesc and EvFaltasDiasAbono.
    auto par = [&](const char* l1, const QString& q1, const char* l2, const QString& q2) {
        return QLatin1String(l1) + numero(QStringLiteral("Ev") + q1 + QStringLiteral("Desc")) + b5 +
               numero(QStringLiteral("Ev") + q1 + QStringLiteral("Abono")) + QLatin1String(l2) +
               numero(QStringLiteral("Ev") + q2 + QStringLiteral("Desc")) + b5 +
               numero(QStringLiteral("Ev") + q2 + QStringLiteral("Abono"));
    };

    const QString titulo = QStringLiteral("EVENTOS DE APONTAMENTO - ") +
                           numero(QStringLiteral("Codigo"), "###") + QLatin1Char('-') +
                           text::padKeep(txtDescricao->text(), 30);
    QStringList p;
    p << tracos("-Rendimentos");
    p << QStringLiteral("Horas Trabalhadas: ") + numero(QStringLiteral("EvHorasTrabalhadas")) +
             QStringLiteral("                Horas DSR        : ") + numero(QStringLiteral("EvHorasDSR"));
    p << QStringLiteral("Dias Trabalhados : ") + numero(QStringLiteral("EvDiasTrabalhados")) +
             QStringLiteral("                Adicional Noturno: ") +
             numero(QStringLiteral("EvAdicionalNoturno"));
    p << tracos("-Descontos");
    p << QStringLiteral("                   Desconto   Abono                       Desconto   Abono");
    p << par("Faltas em Dias   :   ", QStringLiteral("FaltasDias"), "     Atrasos Total    :   ",
             QStringLiteral("Atrasos"));
    p << par("Faltas em Horas  :   ", QStringLiteral("FaltasHoras"), "     Atrasos Entrada  :   ",
             QStringLiteral("AtrasosEnt"));
    p << par("DSR em Dias      :   ", QStringLiteral("DSRDias"), "     Atrasos Intervalo:   ",
             QStringLiteral("AtrasosInt"));
    p << par("DSR em Horas     :   ", QStringLiteral("DSRHoras"), "     Atrasos Saida    :   ",
             QStringLiteral("AtrasosSai"));
    p << QStringLiteral("Faltas Feriado D.:   ") + numero(QStringLiteral("EvFaltasDiasFeriado")) +
             QStringLiteral("              Faltas Feriado H.:   ") +
             numero(QStringLiteral("EvFaltasHorasFeriado"));
    p << tracos("-Horas Extras");
    p << QStringLiteral("Criterio para Lancamento das Horas Extras: ") +
             (optHEMes->isChecked() ? QStringLiteral("Por Mes") : QStringLiteral("Por Dia"));
    // One block per day type, with the bands in rows and the five columns in the order colunaFaixa
    // numbers them: limit, total, entry, interval, exit.
    for (int d = 0; d < 5; ++d) {
        p << text::padKeep(QString::fromLatin1(kDias[d].titulo), 20) +
                 QStringLiteral("Quant. HE    HE Total   HE Ent.   HE Int.   HE Saida");
        // The dashes before the first band and the blanks before the others have the same width,
        // so the figures line up. The gaps between the numbers are fixed too, so a wider mask in
        // numero would shift them away from the headings.
        for (int n = 0; n < 6; ++n)
            p << (n == 0 ? QStringLiteral("---------------- ") : QString(17, QLatin1Char(' '))) +
                     QString::number(n + 1) + QStringLiteral(") Ate: ") + numero(colunaFaixa(0, d, n)) +
                     QStringLiteral("  =   ") + numero(colunaFaixa(1, d, n)) + QString(6, QLatin1Char(' ')) +
                     numero(colunaFaixa(2, d, n)) + QString(6, QLatin1Char(' ')) +
                     numero(colunaFaixa(3, d, n)) + QString(7, QLatin1Char(' ')) +
                     numero(colunaFaixa(4, d, n));
    }

    Spool rel(titulo, {});
    // If the spool does not start, the listing ends here with nothing written.
    if (!rel.inicia()) return;
    rel.escreve(p);
    rel.conclui(QStringLiteral("TODOS"));
}
