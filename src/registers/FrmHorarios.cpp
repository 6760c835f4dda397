/*
 * Edits work schedules whose week is stored as seven text columns, one per day, each holding that
 * day's four times in a row. These columns are outside the field map, so ZeraCampos, MostraCampos,
 * MostraCamposConsulta and GravaCampos first let the base treat the mapped fields and then clear,
 * slice or join the time boxes. A time box is checked when it is left and again on saving, both
 * through verificaCaixa, which records a failure in mHorarioInvalido. The listing walks the same
 * record set the window shows and then restores its position.
 */
#include "FrmHorarios.h"
#include "ControlesCadastro.h"
#include "core/Globals.h"
#include "core/HorarioTrabalho.h"
#include "database/RegistrosVinculados.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskedEdit.h"
#include "shell/AjusteTexto.h"
#include "shell/Spool.h"
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kTitulo = QStringLiteral("Horários");
// Day index 0 to 6 runs from Monday to Sunday and is shared by these suffixes, the captions, the
// box arrays and the repeat buttons, so all of them must keep the same order.
const char* const kSufixos[7] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
// This is the order in which a day's times are stored. The position is also cast to CaixaHorario,
// so the enumeration's values must follow the same order.
const char* const kNomesHorario[4] = {"txtHorarioEnt1", "txtHorarioSai1", "txtHorarioEnt2",
                                      "txtHorarioSai2"};
const char* const kDias[7] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado",
                              "Domingo"};
// The save checks first-shift entries, then second-shift entries, then the exits.
const CaixaHorario kOrdemVerificacao[4] = {CaixaHorario::Entrada1, CaixaHorario::Entrada2,
                                           CaixaHorario::Saida1, CaixaHorario::Saida2};
const QString kCorEntrada = QStringLiteral("background-color: rgb(230, 255, 230)");

// A step of 330 less a box height of 300 leaves 30 between rows. The controls under the rows are
// placed from the same constants and move along with them.
constexpr int kTopoLinha = 1080;
constexpr int kPassoLinha = 330;
constexpr int kAlturaCaixa = 300;

JanelaCadastro::Configuracao configuracaoHorarios() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmHorarios");
    c.titulo = kTitulo;
    c.tabela = QStringLiteral("dnvHorarios");
    c.chave = QStringLiteral("Codigo");
    c.colunaBusca = QStringLiteral("Descricao");
    c.mensagemDuplicada = QStringLiteral("Horário já Cadastrado!");
    c.tituloExclusao = kTitulo;
    c.tituloGrade = kTitulo;
    c.colunasGrade = {{QStringLiteral("Código"), QStringLiteral("Codigo")},
                      {QStringLiteral("Descrição"), QStringLiteral("Descricao")},
                      {QStringLiteral("Segunda-Feira"), QStringLiteral("HorarioSeg")},
                      {QStringLiteral("Terça-Feira"), QStringLiteral("HorarioTer")},
                      {QStringLiteral("Quarta-Feira"), QStringLiteral("HorarioQua")},
                      {QStringLiteral("Quinta-Feira"), QStringLiteral("HorarioQui")},
                      {QStringLiteral("Sexta-Feira"), QStringLiteral("HorarioSex")},
                      {QStringLiteral("Sábado"), QStringLiteral("HorarioSab")},
                      {QStringLiteral("Domingo"), QStringLiteral("HorarioDom")}};
    // One size for both views: the grid lies over the fields.
    c.largura = 6570;
    c.alturaFicha = 7440;
    c.alturaGrade = 7440;
    c.alturaPeloBotaoGrade = false;
    return c;
}

// Day 0 gives HorarioSeg and day 6 gives HorarioDom; any other index would read outside the suffix
// table.
QString colunaDia(int dia) { return QStringLiteral("Horario") + QLatin1String(kSufixos[dia]); }

} // namespace

// The order matters: declaraCampos binds the widgets montaTela has created, and Carrega needs
// those bindings. Carrega is called here because the overrides of this class are not yet reachable
// while the base constructor runs.
FrmHorarios::FrmHorarios(QWidget* parent) : JanelaCadastro(configuracaoHorarios(), parent) {
    montaTela();
    declaraCampos();
    AjustaAoTexto(this);
    Carrega();
}

void FrmHorarios::montaTela() {
    using ui::label;
    label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {180, 180, 795, 195});
    txtCodigo = ui::maskedEdit(this, QStringLiteral("txtCodigo"), QStringLiteral("9999"),
                               {180, 420, 795, 360});
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {1200, 180, 1500, 195});
    txtDescricao = ui::lineEdit(this, QStringLiteral("txtDescricao"), {1200, 420, 5070, 360}, 30);

    QGroupBox* quadro = ui::groupBox(this, QStringLiteral("Frame1"),
                                     QStringLiteral("Horário de Trabalho"), {240, 960, 6075, 4125});
    // Three rows of headings, each as high as the font draws it.
    label(quadro, QStringLiteral("lblPrimeiroTurno"), QStringLiteral("Primeiro Turno"),
          {1080, 540, 1275, 255});
    label(quadro, QStringLiteral("lblSegundoTurno"), QStringLiteral("Segundo Turno"),
          {2520, 540, 1275, 255});
    label(quadro, QStringLiteral("lblTempoDuracao"), QStringLiteral("Tempo de Duração"),
          {3960, 285, 1320, 255});
    label(quadro, QStringLiteral("lblEmMinutos"), QStringLiteral("(em minutos)"),
          {3960, 540, 1320, 255});
    const struct {
        const char* nome;
        const char* texto;
        int esquerda;
    } cabecas[] = {{"lblEntrada1", "Entrada", 1080}, {"lblSaida1", "Saída", 1740},
                   {"lblEntrada2", "Entrada", 2520}, {"lblSaida2", "Saída", 3180},
                   {"lblJornada", "Jornada", 3960},  {"lblIntervalo", "Intervalo", 4620}};
    // Captions hold accented letters and are decoded as UTF-8; the object names are plain ASCII,
    // for which Latin-1 is enough.
    for (const auto& c : cabecas)
        label(quadro, QString::fromLatin1(c.nome), QString::fromUtf8(c.texto),
              {c.esquerda, 795, 615, 255});
    const int esquerdas[4] = {1080, 1740, 2520, 3180};
    for (int i = 0; i < 7; ++i) {
        // Monday's row starts at 1080 and Sunday's at 1080 + 6 * 330 = 3060.
        const int topo = kTopoLinha + i * kPassoLinha;
        label(quadro, NomeIndexado("lblDia", i), QString::fromUtf8(kDias[i]), {120, topo + 45, 900, 195});
        for (int k = 0; k < 4; ++k) {
            auto* m = ui::maskedEdit(quadro, NomeIndexado(kNomesHorario[k], i),
                                     QStringLiteral("99:99"), {esquerdas[k], topo, 615, kAlturaCaixa});
            m->setStyleSheet(kCorEntrada);
            m->installEventFilter(this);
            txtHorario[static_cast<size_t>(k)][static_cast<size_t>(i)] = m;
        }
        txtDuracaoJornada[static_cast<size_t>(i)] =
            ui::lineEdit(quadro, NomeIndexado("txtDuracaoJornada", i), {3960, topo, 555, kAlturaCaixa}, 3);
        txtDuracaoIntervalo[static_cast<size_t>(i)] =
            ui::lineEdit(quadro, NomeIndexado("txtDuracaoIntervalo", i), {4620, topo, 555, kAlturaCaixa}, 3);
        txtDuracaoJornada[static_cast<size_t>(i)]->setStyleSheet(kCorEntrada);
        txtDuracaoIntervalo[static_cast<size_t>(i)]->setStyleSheet(kCorEntrada);
        // Sunday has no day after it, hence six buttons for seven rows. The offset of 165, half a
        // row step, lays each button across the two rows it links: button 0 spans 1245 to 1545,
        // over the rows at 1080 and 1410.
        if (i < 6) {
            auto* b = ui::button(quadro, NomeIndexado("cmdRepete", i), QStringLiteral("V"),
                                 {5400, topo + 165, 315, kAlturaCaixa});
            b->setStyleSheet(kCorEntrada);
            // A click leaves the focus where it is, so the box being edited is not left and its
            // exit check does not get in the way of the copy.
            b->setFocusPolicy(Qt::NoFocus);
            cmdRepete[static_cast<size_t>(i)] = b;
            Liga(b, &QPushButton::clicked, [this, i] { cmdRepete_Click(i); });
        }
    }
    // This gives 1080 + 7 * 330 + 45 = 3435. The interval list then runs from 3780 to 4080, just
    // inside the frame's height of 4125, so another row would need a taller frame.
    const int rodape = kTopoLinha + 7 * kPassoLinha + 45;
    label(quadro, QStringLiteral("lblFlexibilidade"), QStringLiteral("É permitido Flexibilidade ? "),
          {120, rodape + 45, 2235, 195});
    optHorFlexivelSim = ui::radioButton(quadro, QStringLiteral("optHorFlexivelSim"),
                                        QStringLiteral("Sim"), {2400, rodape, 675, kAlturaCaixa});
    optHorFlexivelNao = ui::radioButton(quadro, QStringLiteral("optHorFlexivelNao"),
                                        QStringLiteral("Não"), {3120, rodape, 675, kAlturaCaixa});
    optHorFlexivelSim->setStyleSheet(kCorEntrada);
    optHorFlexivelNao->setStyleSheet(kCorEntrada);
    label(quadro, QStringLiteral("lblTipoIntervalo"), QStringLiteral("Tipo do Intervalo:"),
          {120, rodape + 390, 1395, 195});
    lstTipoIntervalo = ui::editableList(quadro, QStringLiteral("lstTipoIntervalo"),
                                        {1560, rodape + 345, 2535, kAlturaCaixa});
    lstTipoIntervalo->setStyleSheet(kCorEntrada);
    lstTipoIntervalo->addItems({QStringLiteral("1-Interv.em Hor.Fixo"),
                                QStringLiteral("2-Interv.em Hor.Variável")});

    QGroupBox* relatorio =
        ui::groupBox(this, QStringLiteral("Frame2"),
                     QStringLiteral("Descrição do Horário para Relatórios"), {180, 5190, 6075, 1515});
    txtDescricaoHorario = new QPlainTextEdit(relatorio);
    txtDescricaoHorario->setObjectName(QStringLiteral("txtDescricaoHorario"));
    txtDescricaoHorario->setGeometry(ui::Twips{120, 300, 5835, 1095}.pixels());
    txtDescricaoHorario->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this a QPlainTextEdit takes the Tab key as text, which would put tab characters in
    // the description and hold the keyboard user in the box.
    txtDescricaoHorario->setTabChangesFocus(true);

    txtCodigo->setStyleSheet(kCorEntrada);
    txtCodigo->installEventFilter(this);
}

void FrmHorarios::declaraCampos() {
    MapaCampos& m = campos();
    m.chave(QStringLiteral("Codigo"), txtCodigo);
    m.texto(QStringLiteral("Descricao"), txtDescricao);
    for (int i = 0; i < 7; ++i) {
        // The time boxes are registered without a column name, since four of them share one
        // column; their contents are moved by mostraDias and GravaCampos.
        for (int k = 0; k < 4; ++k) m.acompanha(txtHorario[static_cast<size_t>(k)][static_cast<size_t>(i)]);
        if (i < 6) m.acompanha(cmdRepete[static_cast<size_t>(i)]);
    }
    m.texto(QStringLiteral("DescricaoHorario"), txtDescricaoHorario).semAjuste();
    for (int i = 0; i < 7; ++i)
        m.inteiro(QStringLiteral("Jornada") + QLatin1String(kSufixos[i]),
                  txtDuracaoJornada[static_cast<size_t>(i)])
            .vazioSeZero();
    for (int i = 0; i < 7; ++i)
        m.inteiro(QStringLiteral("Intervalo") + QLatin1String(kSufixos[i]),
                  txtDuracaoIntervalo[static_cast<size_t>(i)])
            .vazioSeZero();
    m.listaSiglas(QStringLiteral("TipoIntervalo"), lstTipoIntervalo, 1);
    // S selects Sim; an empty column, another value or a cleared form selects Não, so flexibility
    // has to be chosen explicitly.
    m.opcoes(QStringLiteral("perHorFlexivel"),
             {{optHorFlexivelSim, QStringLiteral("S")}, {optHorFlexivelNao, QStringLiteral("N")}})
        .paraVazio(optHorFlexivelNao)
        .paraOutros(optHorFlexivelNao)
        .limpaCom(optHorFlexivelNao);
}

// The toolbar reads 16 flags; this window's strings carry 23, the change and search states
// and the browse state marking the last one.
QString FrmHorarios::BotoesDaJanela(const QString& botoes) const {
    // The edit string by itself does not tell a change from other edits, so mModo decides the last
    // flag.
    if (botoes == kBotoesEdicao)
        return botoes + (mModo == QLatin1String("A") ? QStringLiteral("NNNNS") : QStringLiteral("NNNNN"));
    if (botoes == kBotoesGrade || botoes == kBotoesFechada) return botoes + QStringLiteral("NNNNN");
    return botoes + QStringLiteral("NNNNS");
}

bool FrmHorarios::eventFilter(QObject* o, QEvent* e) {
    if (o == txtCodigo) {
        VerificaAoSair(e, [this] { txtCodigo_LostFocus(); });
    } else {
        // The box found gives both parts of the check: k says which of the four times it is, i
        // which day.
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 7; ++i)
                if (o == txtHorario[static_cast<size_t>(k)][static_cast<size_t>(i)])
                    VerificaAoSair(e, [this, k, i] { Horario_LostFocus(static_cast<CaixaHorario>(k), i); });
    }
    return JanelaCadastro::eventFilter(o, e);
}

void FrmHorarios::txtCodigo_LostFocus() { VerificaDuplicidade(); }

// Shows every message VerificaHorario gives for one box and returns the focus to it. The shared
// flag is only ever raised here, never lowered, so that one faulty box among many is remembered.
bool FrmHorarios::verificaCaixa(CaixaHorario caixa, int dia) {
    ui::MaskedEdit* box = txtHorario[static_cast<size_t>(caixa)][static_cast<size_t>(dia)];
    const QStringList erros = VerificaHorario(box->text(), caixa);
    for (const QString& m : erros) {
        Mensagem(m);
        box->setFocus();
    }
    if (!erros.isEmpty()) mHorarioInvalido = true;
    return erros.isEmpty();
}

void FrmHorarios::Horario_LostFocus(CaixaHorario caixa, int dia) { verificaCaixa(caixa, dia); }

void FrmHorarios::cmdRepete_Click(int dia) {
    // The target is row dia + 1, so 5, Saturday onto Sunday, is the last index that stays within
    // the seven rows.
    if (dia < 0 || dia > 5) return;
    const auto i = static_cast<size_t>(dia);
    // The texts are copied unchecked and replace whatever the next day held; ValidaCampos checks
    // them on saving. Clicking the buttons from 0 to 5 in turn spreads Monday over the whole week.
    for (auto& linha : txtHorario) linha[i + 1]->setText(linha[i]->text());
    txtDuracaoJornada[i + 1]->setText(txtDuracaoJornada[i]->text());
    txtDuracaoIntervalo[i + 1]->setText(txtDuracaoIntervalo[i]->text());
}

void FrmHorarios::ZeraCampos() {
    JanelaCadastro::ZeraCampos();
    // Needed because the time boxes have no column in the map; otherwise a new record could start
    // with the times of the previous one.
    for (auto& linha : txtHorario)
        for (ui::MaskedEdit* m : linha) m->clear();
}

// Cuts each day's text into four pieces of five characters: from 08:0012:0013:0018:00, k = 2 takes
// the five from position 10, 13:00. Bringing the text to 20 characters first gives every box a
// full-width piece even when the column is short or empty.
void FrmHorarios::mostraDias(const db::Recordset& rs) {
    for (int i = 0; i < 7; ++i) {
        const QString t = text::padCut(rs.text(colunaDia(i)), 20);
        for (int k = 0; k < 4; ++k)
            txtHorario[static_cast<size_t>(k)][static_cast<size_t>(i)]->setText(t.mid(k * 5, 5));
    }
}

void FrmHorarios::MostraCampos() {
    JanelaCadastro::MostraCampos();
    mostraDias(mRsPrincipal);
}

void FrmHorarios::MostraCamposConsulta() {
    // A search result lies in mRsConsulta and not in mRsPrincipal, which is why mostraDias takes
    // the record set as a parameter.
    JanelaCadastro::MostraCamposConsulta();
    mostraDias(mRsConsulta);
}

// A weekday column is its four boxes' texts back to back, exactly as they stand.
void FrmHorarios::GravaCampos() {
    // Joining relies on each masked box giving exactly five characters, blanks included; a shorter
    // text would shift the later times when mostraDias slices the column again.
    JanelaCadastro::GravaCampos();
    for (int i = 0; i < 7; ++i) {
        QString t;
        for (int k = 0; k < 4; ++k) t += txtHorario[static_cast<size_t>(k)][static_cast<size_t>(i)]->text();
        // Only a day whose text differs is assigned, so untouched days are not marked as changed.
        if (t != mRsPrincipal.text(colunaDia(i))) mRsPrincipal.setValue(colunaDia(i), t);
    }
}

bool FrmHorarios::VerificaObrigatorios() { return DescricaoECodigoObrigatorios(txtDescricao); }

// Every box is checked, so that each faulty one shows its messages; the focus ends on the
// last of them.
bool FrmHorarios::ValidaCampos() {
    // Leaving a faulty box also raises the flag, so without this reset an error already corrected
    // would still block the save.
    mHorarioInvalido = false;
    for (CaixaHorario caixa : kOrdemVerificacao)
        for (int i = 0; i < 7; ++i) verificaCaixa(caixa, i);
    return !mHorarioInvalido;
}

QWidget* FrmHorarios::PrimeiroCampoAlteracao() const { return txtDescricao; }

// An empty result means the deletion may go on; otherwise the text names the kinds of linked
// records, separated by commas, as the reason for refusing.
QString FrmHorarios::ImpedimentoExclusao() {
    const QStringList vinculos = RegistrosVinculados(
        gConexao, modelo::Referencia::Horario, mRsPrincipal.integer(QStringLiteral("Codigo")));
    if (vinculos.isEmpty()) return {};
    return QStringLiteral("Não é possível excluir este Horário pois existem registros vinculados "
                          "a ele: ") +
           vinculos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void FrmHorarios::ListaRegistros() {
    if (!ConfirmaListagem(QStringLiteral("Nenhum Horario a Listar"), kTitulo)) return;
    db::Recordset& rs = mRsPrincipal;
    LayoutListagem layout;
    layout.tracoAposUltimo = false;  // the last block's own dash line closes the last page
    // The 44 blanks equal the code and description columns, 8 + 36, so the upper and lower
    // headings start over the times. The first shift is 17 wide, the length of "Entrada  Saida"
    // with its three following blanks, which puts "Segundo Turno" above the second pair.
    const QString brancos(44, QLatin1Char(' '));
    Spool rel(QStringLiteral("LISTAGEM DE HORARIOS"),
              {brancos + QStringLiteral("------Horario de Trabalho------"),
               text::padCut(QStringLiteral("Codigo"), 8) +
                   text::padCut(QStringLiteral("Descricao"), 36) +
                   text::padCut(QStringLiteral("Primeiro Turno"), 17) + QStringLiteral("Segundo Turno"),
               brancos + QStringLiteral("Entrada  Saida   Entrada  Saida")},
              layout);
    if (!rel.inicia()) return;
    // The loop moves the window's own record set, so the place is kept to bring the operator back
    // to the record on display. It is read only after the spool has started, as an earlier return
    // has moved nothing.
    const int posicao = rs.position();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        std::array<QString, 7> dias;
        for (int i = 0; i < 7; ++i) {
            // A weekday never written by this register lists as four empty times.
            const QString t = rs.text(colunaDia(i));
            dias[static_cast<size_t>(i)] = rs.isNull(colunaDia(i)) ? kHorarioVazio.repeated(4) : t;
        }
        // A false result ends the loop but not the method: the position is still restored and the
        // spool still concluded.
        if (!rel.escreve(BlocoHorario(rs.integer(QStringLiteral("Codigo")),
                                      rs.text(QStringLiteral("Descricao")), dias,
                                      rs.text(QStringLiteral("DescricaoHorario")))))
            break;
    }
    rs.setPosition(posicao);
    rel.conclui();
}
