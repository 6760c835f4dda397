/*
 * Edits and lists the rules for calculating time records: intervals, night premium, overtime,
 * absences and the hours bank, spread over four tabs. montaTela creates the controls and enters
 * them in m_caixas or m_pares under their column names; DeclaraColunas then binds both maps to the
 * columns of ColunasRegra. The listing looks its values up in the same maps, so it prints what the
 * boxes show and does not read the table. The event filter keeps the tabs and the focus in step,
 * and ValidaCampos refuses a night factor above 2.
 */
#include "FrmRegrasApontamento.h"
#include "ControlesCadastro.h"
#include "core/Numeros.h"
#include "core/RegrasApontamento.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Foco.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Twips.h"
#include "shell/Spool.h"
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

const QString kTitulo = QStringLiteral("Regras Apontamento");

JanelaCadastro::Configuracao configuracaoRegras() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmRegrasApontamento");
    c.titulo = QStringLiteral("Regras para Cálculo do Apontamento");
    c.tabela = QStringLiteral("dnvRegrasApontamento");
    c.chave = QStringLiteral("CodigoRegra");
    c.mensagemDuplicada = QStringLiteral("Regra Apontamento já Cadastrada!");
    c.tituloExclusao = kTitulo;
    // As there is no grid, its title, columns and height are left at their defaults, and so is the
    // search column.
    c.temGrade = false;
    c.largura = 6030;
    c.alturaFicha = 7305;
    c.alturaPeloBotaoGrade = false;
    return c;
}

// The day types of the hours bank with the captions of their check boxes.
const char* const kLegendasBancoHoras[9] = {"Segunda-feira", "Terça-feira", "Quarta-feira",
                                            "Quinta-feira",  "Sexta-feira", "Sábado",
                                            "Domingo",       "Feriado",     "Folga"};
// The same as the listing labels them.
const char* const kRotulosBancoHoras[9] = {"Segunda: ", "Terca  : ", "Quarta : ",
                                           "Quinta : ", "Sexta  : ", "Sabado : ",
                                           "Domingo: ", "Feriado: ", "Folga  : "};

}  // namespace

// The order of the calls matters: montaTela fills the two maps, DeclaraColunas reads them, and
// Carrega comes when controls and bindings exist. A control entered in a map after DeclaraColunas
// has run would miss that binding.
FrmRegrasApontamento::FrmRegrasApontamento(QWidget* parent)
    : JanelaTabelaCalculo(configuracaoRegras(), modelo::Referencia::Regra,
                          QStringLiteral("Código Regra é um campo obrigatório!"),
                          QStringLiteral("esta Regra"), parent) {
    montaTela();
    DeclaraColunas(ColunasRegra(), m_caixas, m_pares);
    AjustaJanela({SSTab1});
    Carrega();
}

// The local helpers create a control and enter it in a map in one step. A control made with a ui
// call alone would be missing from the binding and from the listing. Column names are plain text,
// repeated in ListaRegistros, so a renamed column has to be changed in both places and in
// ColunasRegra.
void FrmRegrasApontamento::montaTela() {
    using ui::label;
    // The object name is "txt" plus the column, and max limits the characters that can be typed. A
    // column used twice would keep just the later control, because insert replaces the value
    // stored under a key.
    auto caixa = [&](QWidget* pai, const QString& coluna, int x, int y, int w, int max) {
        QLineEdit* e = ui::lineEdit(pai, QStringLiteral("txt") + coluna, {x, y, w, 285}, max);
        m_caixas.insert(coluna, e);
        return e;
    };
    // The same kind of box serves times of day, such as InicioAdNot, and amounts of hours, such as
    // SomaDiminuiHoras.
    auto hora = [&](QWidget* pai, const QString& coluna, int x, int y) {
        ui::MaskedEdit* e =
            ui::maskedEdit(pai, QStringLiteral("txt") + coluna, QStringLiteral("99:99"), {x, y, 600, 285});
        m_caixas.insert(coluna, e);
        return e;
    };
    // Takes the control's name apart from the column's because the two can differ: column
    // DescontaIntervaloHE_Sab belongs to control chkDescontaIntervaloHESab. Where the name is just
    // "chk" plus the column, the chk helper below saves repeating it.
    auto marca = [&](QWidget* pai, const QString& coluna, const QString& controle,
                     const QString& texto, int x, int y, int w) {
        QCheckBox* c = ui::checkBox(pai, controle, texto, {x, y, w, 255});
        m_caixas.insert(coluna, c);
        return c;
    };
    auto chk = [&](QWidget* pai, const QString& coluna, const QString& texto, int x, int y, int w) {
        return marca(pai, coluna, QStringLiteral("chk") + coluna, texto, x, y, w);
    };
    // The first button given is the one primeiroBotao asks about, so the order of the arguments
    // decides what the listing prints. Qt makes radio buttons with the same parent exclude each
    // other, and each group box here holds one pair; a second pair in the same box would need a
    // QButtonGroup of its own.
    auto par = [&](QWidget* pai, const QString& coluna, const QString& n1, const QString& t1,
                   const QString& n2, const QString& t2, const ui::Twips& a1, const ui::Twips& a2) {
        m_pares.insert(coluna, {ui::radioButton(pai, n1, t1, a1), ui::radioButton(pai, n2, t2, a2)});
    };
    // A rounding table: rows 1 to 3 on the left, 4 to 6 beside them.
    auto arredondamento = [&](QWidget* pai, const QString& prefixo) {
        for (int i = 0; i < 6; ++i) {
            // i / 3 picks the column and i % 3 the row: i = 4 gives x = 120 + 2800 = 2920 and y =
            // 300 + 345 = 645, the middle row on the right.
            const int x = 120 + (i / 3) * 2800, y = 300 + (i % 3) * 345;
            label(pai, {}, QStringLiteral("%1) Até").arg(i + 1), {x, y + 30, 700, 255});
            // Captions and column names count from 1, control indexes from 0. With prefix HE, i =
            // 4 is column ArredondaHEAte_5 but index 4 of txtArredondaHEAte.
            const QString ate = QStringLiteral("Arredonda%1Ate_%2").arg(prefixo).arg(i + 1);
            const QString igual = QStringLiteral("Arredonda%1Igual_%2").arg(prefixo).arg(i + 1);
            // The byte array made by toLatin1 is a temporary that lives until the end of the whole
            // statement, so the pointer from constData stays valid while NomeIndexado runs.
            // Keeping that pointer in a variable for a later statement would leave it dangling.
            m_caixas.insert(ate, ui::lineEdit(pai, NomeIndexado(("txtArredonda" + prefixo + "Ate").toLatin1().constData(), i),
                                              {x + 750, y, 450, 285}, 3));
            label(pai, {}, QStringLiteral("="), {x + 1260, y + 30, 150, 255});
            m_caixas.insert(igual,
                            ui::lineEdit(pai, NomeIndexado(("txtArredonda" + prefixo + "Igual").toLatin1().constData(), i),
                                         {x + 1470, y, 450, 285}, 3));
        }
    };

    label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {120, 150, 600, 255});
    // The code box is not entered in m_caixas here; the listing reads it through its own member.
    txtCodigoRegra = CriaCaixaCodigo(this, QStringLiteral("txtCodigoRegra"), {780, 120, 500, 285});
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {1440, 150, 900, 255});
    txtDescricao = caixa(this, QStringLiteral("Descricao"), 2400, 120, 3450, 30);
    txtDescricao->setStyleSheet(QStringLiteral("QLineEdit { background-color: rgb(255, 255, 192); }"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The tab panel is created directly and not by one of the ui helpers, so its measures in twips
    // have to be converted here.
    SSTab1->setGeometry(ui::twipsRect(60, 540, 5910, 6700));
    QWidget* aba[4];
    const char* const legendas[4] = {"Interv/Ad.Not", "Horas Extras", "Faltas/Atrasos",
                                     "Banco Horas"};
    for (int k = 0; k < 4; ++k) {
        // The page starts without a parent; addTab hands it to the tab panel, which owns it from
        // then on.
        aba[k] = new QWidget;
        aba[k]->setObjectName(QStringLiteral("SSTab1(%1)").arg(k));
        SSTab1->addTab(aba[k], QString::fromUtf8(legendas[k]));
    }

    // Tab 0: general, interval, night premium.
    QGroupBox* geral = ui::groupBox(aba[0], QStringLiteral("Frame1"), QStringLiteral("Geral"),
                                    {60, 60, 5700, 1590});
    // Kept in a variable because the tab and focus tables at the end of this method need it, as
    // they do minimo, dsr, domFalta and todas.
    QCheckBox* soNormais = chk(geral, QStringLiteral("SoMarcacoesNormais"),
                               QStringLiteral("Considera somente as marcações normais (Entr./Interv./Saída)"),
                               120, 270, 5400);
    label(geral, {}, QStringLiteral("Critério para apuração das Horas Trabalhadas"), {120, 600, 5400, 255});
    par(geral, QStringLiteral("CriterioHorasTrabalhadas"), QStringLiteral("optCriterioHorasDiario"),
        QStringLiteral("Horário de Trabalho Diário"), QStringLiteral("optCriterioHorasMensal"),
        QStringLiteral("Base Mensal de Horas"), {120, 900, 2600, 255}, {2900, 900, 2600, 255});
    label(geral, {}, QStringLiteral("Conversão de Horas para Aulas: Dividir por "), {120, 1260, 3100, 255});
    hora(geral, QStringLiteral("ConversaoHoraAula"), 3300, 1230);
    label(geral, {}, QStringLiteral("horas"), {4000, 1260, 600, 255});

    QGroupBox* intervalo = ui::groupBox(aba[0], QStringLiteral("Frame2"), QStringLiteral("Intervalo"),
                                        {60, 1740, 5700, 2310});
    chk(intervalo, QStringLiteral("ApontaIntervalo"), QStringLiteral("Aponta Intervalo"), 120, 270, 1800);
    label(intervalo, {}, QStringLiteral("Desconta Intervalo nas Horas Extras aos"), {2100, 270, 3500, 255});
    chk(intervalo, QStringLiteral("IntervaloFlexivel"), QStringLiteral("Intervalo Flexível"), 120, 630, 1800);
    marca(intervalo, QStringLiteral("DescontaIntervaloHE_Sab"), QStringLiteral("chkDescontaIntervaloHESab"),
          QStringLiteral("Sábados"), 2100, 630, 1100);
    marca(intervalo, QStringLiteral("DescontaIntervaloHE_Dom"), QStringLiteral("chkDescontaIntervaloHEDom"),
          QStringLiteral("Domingos"), 3250, 630, 1150);
    marca(intervalo, QStringLiteral("DescontaIntervaloHE_Folga"),
          QStringLiteral("chkDescontaIntervaloHEFolga"), QStringLiteral("Folgas"), 4450, 630, 1100);
    chk(intervalo, QStringLiteral("DescontaIntervaloAdNot"),
        QStringLiteral("Desconta Horário de Intervalo do Adicional Noturno"), 120, 990, 5400);
    // The buttons and the two hour boxes form one sentence. With the first button checked, 00:15
    // and 02:00, the listing prints "Soma 00:15 Horas de Intervalo quando acima de 02:00 Horas
    // Extras".
    par(intervalo, QStringLiteral("SomaDiminuiIntervalo"), QStringLiteral("optSomaIntervalo"),
        QStringLiteral("Soma ou"), QStringLiteral("optDiminuiIntervalo"), QStringLiteral("Diminui"),
        {120, 1350, 1200, 255}, {120, 1710, 1200, 255});
    hora(intervalo, QStringLiteral("SomaDiminuiHoras"), 1400, 1500);
    label(intervalo, {}, QStringLiteral("Horas de Intervalo, quando acima de "), {2100, 1530, 2800, 255});
    hora(intervalo, QStringLiteral("SomaDiminuiLimiteHE"), 1400, 1890);
    label(intervalo, {}, QStringLiteral("Horas Extras"), {2100, 1920, 1200, 255});

    QGroupBox* noturno = ui::groupBox(aba[0], QStringLiteral("Frame3"),
                                      QStringLiteral("Adicional Noturno"), {60, 4140, 5700, 1530});
    label(noturno, {}, QStringLiteral("Horário do Adicional Noturno"), {120, 300, 2400, 255});
    hora(noturno, QStringLiteral("InicioAdNot"), 2600, 270);
    label(noturno, {}, QStringLiteral("às"), {3300, 300, 300, 255});
    hora(noturno, QStringLiteral("FimAdNot"), 3700, 270);
    label(noturno, {}, QStringLiteral("Tolerância para considerar Adicional Noturno"), {120, 690, 3600, 255});
    caixa(noturno, QStringLiteral("ToleranciaAdNot"), 3800, 660, 450, 3);
    label(noturno, {}, QStringLiteral("minutos"), {4350, 690, 800, 255});
    label(noturno, {}, QStringLiteral("Acréscimo para aplicar no Adicional Noturno ( % )"), {120, 1080, 3900, 255});
    caixa(noturno, QStringLiteral("AcrescimoAdNot"), 4100, 1050, 1100, 10);

    // Tab 1: overtime.
    QWidget* he = aba[1];
    label(he, {}, QStringLiteral("Quantidade Mínima de Horas entre Saída e Entrada"), {120, 150, 4200, 255});
    ui::MaskedEdit* minimo = hora(he, QStringLiteral("MinimoHorasSaidaEntrada"), 4400, 120);
    label(he, {}, QStringLiteral("Acréscimo para aplicar em Horas Extras Noturnas ( % )"), {120, 540, 4200, 255});
    caixa(he, QStringLiteral("AcrescimoHENoturna"), 4400, 510, 1100, 10);
    label(he, {}, QStringLiteral("Compensa Atrasos nas Horas Extras"), {120, 930, 3000, 255});
    chk(he, QStringLiteral("CompensaAtrasoHEDia"), QStringLiteral("No Dia"), 120, 1230, 1200);
    chk(he, QStringLiteral("CompensaAtrasoHEMes"), QStringLiteral("No Mês (Saldo no Cartão)"), 1500, 1230, 3000);
    QGroupBox* tolHE = ui::groupBox(he, QStringLiteral("Frame4"),
                                    QStringLiteral("Tolerância para Horas Extras (em minutos)"),
                                    {60, 1620, 5700, 720});
    // These captions also serve the lateness group on the next tab. They run in step with
    // sufixosHE and sufixosAt: i = 2 pairs the exit caption with ToleranciaHESaida here and with
    // ToleranciaAtrasoSaida there.
    const char* const segmentos[4] = {"Entrada", "Intervalo", "Saída", "Dia"};
    const char* const sufixosHE[4] = {"Ent", "Int", "Saida", "Dia"};
    for (int i = 0; i < 4; ++i) {
        // Each pair is 1400 further right; the last box starts at 950 + 4200 = 5150 and ends at
        // 5600, just inside the group's width of 5700, so a fifth pair would not fit on this row.
        label(tolHE, {}, QString::fromUtf8(segmentos[i]), {120 + 1400 * i, 330, 800, 255});
        caixa(tolHE, QStringLiteral("ToleranciaHE") + QLatin1String(sufixosHE[i]), 950 + 1400 * i, 300, 450, 3);
    }
    QGroupBox* arrHE = ui::groupBox(he, QStringLiteral("Frame5"),
                                    QStringLiteral("Arredondamento das Horas Extras (em minutos)"),
                                    {60, 2430, 5700, 2010});
    arredondamento(arrHE, QStringLiteral("HE"));
    label(arrHE, {}, QStringLiteral("Aplica o Arredondamento:"), {120, 1380, 2200, 255});
    par(arrHE, QStringLiteral("AplicaArredondamentoHE"), QStringLiteral("optAplicaArredHEDia"),
        QStringLiteral("Por dia (Total Horas Extras)"), QStringLiteral("optAplicaArredHETurno"),
        QStringLiteral("Por Turno (Entr./Interv./Saída)"), {2400, 1380, 3200, 255},
        {2400, 1680, 3200, 255});

    // Tab 2: absences and lateness.
    QWidget* fa = aba[2];
    label(fa, {}, QStringLiteral("Quant. de Horas p/ Descontar no DSR"), {120, 150, 3000, 255});
    ui::MaskedEdit* dsr = hora(fa, QStringLiteral("HorasDescontarDSR"), 4400, 120);
    label(fa, {}, QStringLiteral("Desconta Domingo:"), {120, 510, 1500, 255});
    QCheckBox* domFalta = chk(fa, QStringLiteral("DescontaDomFalta"), QStringLiteral("Na Falta"), 1700, 510, 1100);
    chk(fa, QStringLiteral("DescontaDomAtraso"), QStringLiteral("No Atraso"), 2900, 510, 1200);
    label(fa, {}, QStringLiteral("à partir de "), {1700, 840, 900, 255});
    caixa(fa, QStringLiteral("DescontaDomTolerancia"), 2650, 810, 450, 3);
    label(fa, {}, QStringLiteral("minutos"), {3200, 840, 800, 255});
    label(fa, {}, QStringLiteral("Quantidade de Horas para descontar na Falta (para horistas)"), {120, 1190, 4200, 255});
    hora(fa, QStringLiteral("HorasDescontarFalta"), 4400, 1160);
    label(fa, {}, QStringLiteral("Quantidade de Horas p/ abater na Falta refer. intervalo Café"), {120, 1530, 4200, 255});
    hora(fa, QStringLiteral("HorasAbaterCafe"), 4400, 1500);
    label(fa, {}, QStringLiteral("Para empregados mensalistas:"), {120, 1870, 3000, 255});
    label(fa, {}, QStringLiteral("- Quando faltar (2a. a 6a. ferias) descontar "), {120, 2180, 3300, 255});
    hora(fa, QStringLiteral("HorasDescontarCompensacao"), 3500, 2150);
    label(fa, {}, QStringLiteral("horas referente"), {4200, 2180, 1300, 255});
    label(fa, {}, QStringLiteral("compensação do sábado"), {120, 2500, 2500, 255});
    chk(fa, QStringLiteral("DescontaSabEmHoras"),
        QStringLiteral("Se trabalha aos sábados, quando faltar desconta em Horas"), 120, 2830, 5400);
    QGroupBox* tolAt = ui::groupBox(fa, QStringLiteral("Frame6"),
                                    QStringLiteral("Tolerância para Atrasos (em minutos)"),
                                    {60, 3180, 5700, 1020});
    const char* const sufixosAt[4] = {"Ent", "Int", "Saida", "Dia"};
    for (int i = 0; i < 4; ++i) {
        label(tolAt, {}, QString::fromUtf8(segmentos[i]), {120 + 1400 * i, 330, 800, 255});
        caixa(tolAt, QStringLiteral("ToleranciaAtraso") + QLatin1String(sufixosAt[i]), 950 + 1400 * i, 300, 450, 3);
    }
    label(tolAt, {}, QStringLiteral("Semana"), {120, 690, 800, 255});
    caixa(tolAt, QStringLiteral("ToleranciaAtrasoSemana"), 950, 660, 450, 3);
    label(tolAt, {}, QStringLiteral("Período"), {1520, 690, 800, 255});
    caixa(tolAt, QStringLiteral("ToleranciaAtrasoPeriodo"), 2350, 660, 450, 3);
    label(tolAt, {}, QStringLiteral("Intervalo para Café"), {2920, 690, 1500, 255});
    caixa(tolAt, QStringLiteral("ToleranciaAtrasoCafe"), 4550, 660, 450, 3);
    QGroupBox* arrAt = ui::groupBox(fa, QStringLiteral("Frame7"),
                                    QStringLiteral("Arredondamento de Atrasos (em minutos)"),
                                    {60, 4260, 5700, 2010});
    // The same helper with another prefix: row 1 becomes ArredondaAtrasoAte_1 and
    // ArredondaAtrasoIgual_1. The prefix must be spelled as in the column names.
    arredondamento(arrAt, QStringLiteral("Atraso"));
    label(arrAt, {}, QStringLiteral("Aplica o Arredondamento:"), {120, 1380, 2200, 255});
    par(arrAt, QStringLiteral("AplicaArredondamentoAtraso"), QStringLiteral("optAplicaArredAtrasoDia"),
        QStringLiteral("Por Dia (Total de Atrasos)"), QStringLiteral("optAplicaArredAtrasoTurno"),
        QStringLiteral("Por Turno (Entr./Interv./Saída)"), {2400, 1380, 3200, 255},
        {2400, 1680, 3200, 255});

    // Tab 3: hours bank.
    QWidget* bh = aba[3];
    label(bh, {}, QStringLiteral("Transfere automaticamente para o Banco de Horas as horas referentes"),
          {120, 150, 5500, 255});
    // A column of its own, beside the nine per-day ones below. This method sets up no link between
    // them: ticking it neither ticks nor disables the rows.
    QCheckBox* todas = chk(bh, QStringLiteral("BHAutomaticoHETodas"), QStringLiteral("Horas Extras (todas)"),
                           120, 480, 1900);
    chk(bh, QStringLiteral("BHAutomaticoAtraso"), QStringLiteral("Atrasos"), 2100, 480, 1000);
    chk(bh, QStringLiteral("BHAutomaticoFaltas"), QStringLiteral("Faltas"), 3200, 480, 1000);
    chk(bh, QStringLiteral("BHAutomaticoDSR"), QStringLiteral("D.S.R."), 4300, 480, 1000);
    label(bh, {}, QStringLiteral("Como lançar as Horas Extras parciais no Banco de Horas"), {120, 900, 5500, 255});
    label(bh, {}, QStringLiteral("% HE p/ BH"), {2100, 1230, 1000, 255});
    label(bh, {}, QStringLiteral("Quant.Mínima"), {3250, 1230, 1100, 255});
    label(bh, {}, QStringLiteral("Quant.Máxima"), {4450, 1230, 1100, 255});
    // Each day type gets one row with four columns that share a suffix. kSufixosBancoHoras,
    // kLegendasBancoHoras and the listing's kRotulosBancoHoras are read with the same index, so
    // they must keep one order; changing one alone would put a day's caption on another day's
    // values. The last row, d = 8, stands at 1590 + 8 * 380 = 4630.
    for (int d = 0; d < 9; ++d) {
        const QString s = QLatin1String(kSufixosBancoHoras[static_cast<size_t>(d)]);
        const int y = 1590 + d * 380;
        chk(bh, QStringLiteral("BHAutomaticoHE") + s, QString::fromUtf8(kLegendasBancoHoras[d]), 120, y, 1900);
        caixa(bh, QStringLiteral("BHPercHE") + s, 2100, y - 30, 1000, 8);
        hora(bh, QStringLiteral("BHMinimoHE") + s, 3250, y - 30);
        hora(bh, QStringLiteral("BHMaximoHE") + s, 4450, y - 30);
    }

    // Moving through the fields turns the tabs over; the tab panel passes its focus on.
    const std::pair<QWidget*, int> viradas[4] = {{soNormais, 0}, {minimo, 1}, {domFalta, 2}, {todas, 3}};
    for (const auto& [campo, k] : viradas) {
        // The filter is handed a plain QObject, so the map goes from that object to the number of
        // the tab to show.
        m_abaDoCampo.insert(campo, k);
        campo->installEventFilter(this);
    }
    // The other direction: where the focus goes when the tab bar receives it. The two tables need
    // not name the same field: on tab 2 the bar leads to dsr, the first box of the page, while
    // domFalta is the field that turns the page.
    m_focoDaAba[0] = soNormais;
    m_focoDaAba[1] = minimo;
    m_focoDaAba[2] = dsr;
    m_focoDaAba[3] = todas;
    // In a QTabWidget it is the tab bar that takes the keyboard focus, so the filter has to be
    // installed there and not on SSTab1.
    SSTab1->tabBar()->installEventFilter(this);
}

// Works both ways: a registered field that gains focus brings its tab forward, and the tab bar
// passes the focus on to a field of the current page. The two do not chase each other, because a
// registered field reached from the bar asks for the page already showing. The event still goes on
// to the base filter in both cases.
bool FrmRegrasApontamento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (auto it = m_abaDoCampo.constFind(o); it != m_abaDoCampo.constEnd()) {
            ui::showPage(SSTab1, *it);
        } else if (o == SSTab1->tabBar()) {
            // The index is the current page, 0 to 3, so a fifth tab would need its own entry in
            // m_focoDaAba.
            QWidget* alvo = m_focoDaAba[SSTab1->currentIndex()];
            // A disabled widget cannot take the focus; in that case it stays on the tab bar.
            if (alvo && alvo->isEnabled()) alvo->setFocus();
        }
    }
    return JanelaTabelaCalculo::eventFilter(o, e);
}

void FrmRegrasApontamento::PrimeiraAba() { SSTab1->setCurrentIndex(0); }

// The calculation multiplies the night minutes by the night factor itself (1,1429 for the
// reduced night hour): a percentage typed there ("20" for 20 %) would multiply the premium
// twenty times. Blank and 0 keep their meaning (no factor).
bool FrmRegrasApontamento::ValidaCampos() {
    const QString coluna = QStringLiteral("AcrescimoAdNot");
    // The limit itself is accepted: 1,1429 and 2 pass, 2,5 is refused.
    if (campos().valor(coluna).toDouble() <= 2.0) return true;
    Mensagem(QStringLiteral("O Acréscimo para aplicar no Adicional Noturno é o fator que "
                            "multiplica as horas noturnas, até 2, não um percentual: informe o "
                            "fator: 1,1429 para a hora reduzida."));
    // The box is on the first page, so that page is shown before the focus is set; a widget on a
    // hidden page does not get the focus until it becomes visible.
    SSTab1->setCurrentIndex(0);
    if (QWidget* w = Caixa(coluna)) w->setFocus();
    return false;
}

// ---------------------------------------------------------------------------------------
// Listing: the rule shown, from its boxes.

QString FrmRegrasApontamento::textoDe(const QString& coluna) const {
    // A masked box is asked through its own class before the plain line edit is tried. A column
    // that is unknown, or that belongs to a check box, falls through both casts, as qobject_cast
    // gives null for a null or unrelated object, and yields an empty text.
    if (auto* e = qobject_cast<const ui::MaskedEdit*>(m_caixas.value(coluna))) return e->text();
    if (auto* e = qobject_cast<const QLineEdit*>(m_caixas.value(coluna))) return e->text();
    return {};
}

// "S" needs a full check mark; a partial one, an unknown column or a control that is no check box
// gives "N". Inside montaTela a local helper of the same name, which creates check boxes, hides
// this method.
QString FrmRegrasApontamento::marca(const QString& coluna) const {
    auto* c = qobject_cast<const QCheckBox*>(m_caixas.value(coluna));
    return c && c->checkState() == Qt::Checked ? QStringLiteral("S") : QStringLiteral("N");
}

// The column must be one that montaTela passed to par: an unknown one yields a default pair whose
// null pointer would be used here. False means that the first button is not checked, which
// includes the case where neither is, so the listing then prints the second wording.
bool FrmRegrasApontamento::primeiroBotao(const QString& coluna) const {
    return m_pares.value(coluna).first->isChecked();
}

// Prints the one rule in the window, so unlike a listing of all records it walks no recordset and
// has no position to restore. The lines are gathered in p before the spool is opened. A column
// added to montaTela does not appear here by itself; it needs its own line.
void FrmRegrasApontamento::ListaRegistros() {
    if (!ConfirmaListagem(QStringLiteral("Nenhuma Regra de Apontamento a Listar"), kTitulo)) return;
    // For the minute boxes, which take three characters at most; the mask has three places to
    // match.
    auto minutos = [&](const QString& coluna) {
        return FormataNumero(
            NumeroInicial(textoDe(coluna), Brancos::EmQualquerLugar, Decimais::Virgula),
            QStringLiteral("###"));
    };
    // A text that NumeroBrasileiro cannot turn into a number counts as 0. The caller picks the
    // mask: four decimals for the two premium columns, since two would cut a factor such as 1,1429
    // short, and two decimals for the hours-bank percentages.
    auto percentual = [&](const QString& coluna, const char* mascara) {
        return FormataNumero(NumeroBrasileiro(textoDe(coluna)).value_or(0.0),
                             QString::fromLatin1(mascara));
    };
    // Makes the separator that opens a section: "-Intervalo" has 10 characters, so 69 dashes
    // follow to reach 79.
    auto tracos = [](const char* titulo) {
        return text::padKeep(QString::fromLatin1(titulo), 79, text::Align::Left, QLatin1Char('-'));
    };
    // Goes through the table two rows at a time, so it takes two calls to print one: primeira = 0
    // gives rows 1, 3 and 5, and primeira = 1 gives rows 2, 4 and 6. As in montaTela, the column
    // names count from 1, hence i + 1. The helper of the same name there creates the boxes; this
    // one reads them.
    auto arredondamento = [&](const QString& prefixo, int primeira) {
        QString l;
        for (int i = primeira; i < 6; i += 2) {
            if (i > primeira) l += QStringLiteral("     ");
            l += QStringLiteral("%1) Ate: ").arg(i + 1) +
                 minutos(QStringLiteral("Arredonda%1Ate_%2").arg(prefixo).arg(i + 1)) +
                 QStringLiteral(" = ") +
                 minutos(QStringLiteral("Arredonda%1Igual_%2").arg(prefixo).arg(i + 1));
        }
        return l;
    };

    // The rule's code and description go into the heading, and the lines below do not repeat them.
    const QString titulo = QStringLiteral("REGRAS DE APONTAMENTO - ") +
                           FormataNumero(NumeroInicial(txtCodigoRegra->text(), Brancos::EmQualquerLugar),
                                         QStringLiteral("###")) +
                           QLatin1Char('-') + text::padKeep(txtDescricao->text(), 30);
    // The lines follow the order of the tabs and of the fields on them, which makes a printed rule
    // easy to compare with the window. The fixed texts are written without accents, unlike the
    // captions on the screen.
    QStringList p;
    p << QStringLiteral("Considera Somente as Marcacoes Normais (Entr./Interv./Saida): ") +
             marca(QStringLiteral("SoMarcacoesNormais"));
    // The wording depends on the first button of the pair, the daily one; swapping the two in
    // montaTela would turn the printed criterion around.
    p << QStringLiteral("Criterio para Apuracao das Horas Trabalhadas: ") +
             (primeiroBotao(QStringLiteral("CriterioHorasTrabalhadas")) ? QStringLiteral("Diario")
                                                                        : QStringLiteral("Mensal"));
    p << QStringLiteral("Conversao de Horas para Aulas: Dividir por ") +
             textoDe(QStringLiteral("ConversaoHoraAula")) + QStringLiteral(" Horas");
    p << tracos("-Intervalo");
    p << QStringLiteral("Aponta Intervalo  : ") + marca(QStringLiteral("ApontaIntervalo")) +
             QStringLiteral("     Desconta Intervalo nas Horas Extras aos");
    p << QStringLiteral("Intervalo Flexivel: ") + marca(QStringLiteral("IntervaloFlexivel")) +
             QStringLiteral("     Sabados: ") + marca(QStringLiteral("DescontaIntervaloHE_Sab")) +
             QStringLiteral("     Domingos: ") + marca(QStringLiteral("DescontaIntervaloHE_Dom")) +
             QStringLiteral("     Folgas: ") + marca(QStringLiteral("DescontaIntervaloHE_Folga"));
    p << QStringLiteral("Desconta Intervalo do Adicional Noturno: ") +
             marca(QStringLiteral("DescontaIntervaloAdNot"));
    p << (primeiroBotao(QStringLiteral("SomaDiminuiIntervalo")) ? QStringLiteral("Soma")
                                                                : QStringLiteral("Diminui")) +
             QLatin1Char(' ') + textoDe(QStringLiteral("SomaDiminuiHoras")) +
             QStringLiteral(" Horas de Intervalo quando acima de ") +
             textoDe(QStringLiteral("SomaDiminuiLimiteHE")) + QStringLiteral(" Horas Extras");
    p << tracos("-Adicional Noturno");
    p << QStringLiteral("Horario do Adicional Noturno: ") + textoDe(QStringLiteral("InicioAdNot")) +
             QStringLiteral(" as ") + textoDe(QStringLiteral("FimAdNot"));
    p << QStringLiteral("Tolerancia para Considerar Adicional Noturno: ") +
             minutos(QStringLiteral("ToleranciaAdNot")) + QStringLiteral(" Minutos");
    p << QStringLiteral("Acrescimo para Aplicar no Adicional Noturno (%): ") +
             percentual(QStringLiteral("AcrescimoAdNot"), "###.####");
    p << tracos("-Horas Extras");
    p << QStringLiteral("Quantidade Minima de Horas entre Saida e Entrada   : ") +
             textoDe(QStringLiteral("MinimoHorasSaidaEntrada"));
    p << QStringLiteral("Acrescimo para Aplicar em Horas Extras Noturnas (%): ") +
             percentual(QStringLiteral("AcrescimoHENoturna"), "###.####");
    p << QStringLiteral("Compensa Atrasos nas Horas Extras: No Dia: ") +
             marca(QStringLiteral("CompensaAtrasoHEDia")) +
             QStringLiteral("   No Mes (Saldo no Cartao): ") + marca(QStringLiteral("CompensaAtrasoHEMes"));
    p << QStringLiteral("Tolerancia para Horas Extras (em Minutos)");
    p << QStringLiteral("Entrada: ") + minutos(QStringLiteral("ToleranciaHEEnt")) +
             QStringLiteral("     Intervalo: ") + minutos(QStringLiteral("ToleranciaHEInt")) +
             QStringLiteral("     Saida: ") + minutos(QStringLiteral("ToleranciaHESaida")) +
             QStringLiteral("     Dia: ") + minutos(QStringLiteral("ToleranciaHEDia"));
    p << QStringLiteral("Arredondamento das Horas Extras (em Minutos)");
    // The first call prints steps 1, 3 and 5 on one line, the second 2, 4 and 6 on the next.
    p << arredondamento(QStringLiteral("HE"), 0) << arredondamento(QStringLiteral("HE"), 1);
    p << QStringLiteral("Aplica o Arredondamento: ") +
             (primeiroBotao(QStringLiteral("AplicaArredondamentoHE")) ? QStringLiteral("Dia")
                                                                      : QStringLiteral("Turno"));
    p << tracos("-Faltas/Atrasos");
    p << QStringLiteral("Desconta Domingo: Na Falta: ") + marca(QStringLiteral("DescontaDomFalta")) +
             QStringLiteral("   No Atraso: ") + marca(QStringLiteral("DescontaDomAtraso")) +
             QStringLiteral(" a partir de ") + minutos(QStringLiteral("DescontaDomTolerancia")) +
             QStringLiteral(" Minutos");
    p << QStringLiteral("Quantidade de Horas para Descontar no DSR (para Horistas)  : ") +
             textoDe(QStringLiteral("HorasDescontarDSR"));
    p << QStringLiteral("Quantidade de Horas para Descontar na Falta (para Horistas)  : ") +
             textoDe(QStringLiteral("HorasDescontarFalta"));
    p << QStringLiteral("Quant. de Horas para Abater na Falta referente Intervalo Cafe: ") +
             textoDe(QStringLiteral("HorasAbaterCafe"));
    p << QStringLiteral("Para Empregados Mensalistas, quando faltar (2a. a 6a. feiras) descontar: ") +
             textoDe(QStringLiteral("HorasDescontarCompensacao"));
    p << QStringLiteral("(Horas referente Compensacao do Sabado)");
    p << QStringLiteral("Se trabalha aos Sabados, quando Faltar desconta em Horas: ") +
             marca(QStringLiteral("DescontaSabEmHoras"));
    p << QStringLiteral("Tolerancia para Atrasos (em Minutos)");
    p << QStringLiteral("Entrada: ") + minutos(QStringLiteral("ToleranciaAtrasoEnt")) +
             QStringLiteral("     Intervalo: ") + minutos(QStringLiteral("ToleranciaAtrasoInt")) +
             QStringLiteral("     Saida: ") + minutos(QStringLiteral("ToleranciaAtrasoSaida")) +
             QStringLiteral("      Dia: ") + minutos(QStringLiteral("ToleranciaAtrasoDia"));
    p << QStringLiteral("Semana : ") + minutos(QStringLiteral("ToleranciaAtrasoSemana")) +
             QStringLiteral("     Periodo  : ") + minutos(QStringLiteral("ToleranciaAtrasoPeriodo")) +
             QStringLiteral("     Intervalo para Cafe: ") + minutos(QStringLiteral("ToleranciaAtrasoCafe"));
    p << QStringLiteral("Arredondamento de Atrasos (em Minutos)");
    p << arredondamento(QStringLiteral("Atraso"), 0) << arredondamento(QStringLiteral("Atraso"), 1);
    p << QStringLiteral("Aplica o Arredondamento: ") +
             (primeiroBotao(QStringLiteral("AplicaArredondamentoAtraso")) ? QStringLiteral("Dia")
                                                                          : QStringLiteral("Turno"));
    p << tracos("-Banco de Horas");
    p << QStringLiteral("Transfere Automaticamente para o Banco de Horas as Horas referente:");
    p << QStringLiteral("Horas Extras(todas): ") + marca(QStringLiteral("BHAutomaticoHETodas")) +
             QStringLiteral("     Atrasos: ") + marca(QStringLiteral("BHAutomaticoAtraso")) +
             QStringLiteral("     Faltas: ") + marca(QStringLiteral("BHAutomaticoFaltas")) +
             QStringLiteral("     DSR: ") + marca(QStringLiteral("BHAutomaticoDSR"));
    p << QStringLiteral("Como lancar as Horas Extras Parciais no Banco de Horas:");
    // Reads the nine rows of the last tab under the same suffixes. The labels are padded to nine
    // characters each, so the marks after them line up: "Terca  : " is as long as "Segunda: ".
    for (int d = 0; d < 9; ++d) {
        const QString s = QLatin1String(kSufixosBancoHoras[static_cast<size_t>(d)]);
        p << QString::fromLatin1(kRotulosBancoHoras[d]) + marca(QStringLiteral("BHAutomaticoHE") + s) +
                 QStringLiteral("   % HE p/BH: ") + percentual(QStringLiteral("BHPercHE") + s, "###.##") +
                 QStringLiteral("   Quant.Minima: ") + textoDe(QStringLiteral("BHMinimoHE") + s) +
                 QStringLiteral("   Quant.Maxima: ") + textoDe(QStringLiteral("BHMaximoHE") + s);
    }

    // The second argument, the column headings, is empty because this listing is a form of
    // labelled values and not a table.
    Spool rel(titulo, {});
    if (!rel.inicia()) return;
    // All the lines go out in one call, so there is no loop to break off and the result is not
    // looked at.
    rel.escreve(p);
    rel.conclui(QStringLiteral("TODOS"));
}
