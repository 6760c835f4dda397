/*
 * Edits and lists the records that tell at which position, and with what length, each of nine
 * punch fields stands in a clock file. The table kCampos drives the boxes, the column bindings and
 * the listing, so an index k means the same field in all three. The constructor creates the
 * controls, binds them to their columns and then loads. Focus events reach the checks through the
 * event filter, and ValidaCampos runs the position checks once more.
 */
#include "FrmLayOutRelogio.h"
#include "ControlesCadastro.h"
#include "core/Numeros.h"
#include "platform/text/Text.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskedEdit.h"
#include "shell/AjusteTexto.h"
#include "shell/Spool.h"
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kTituloListagem = QStringLiteral("LayOut do Relógio de Ponto");
// Shared by the bindings, the leave check and the listing, so that a number is formatted alike in
// all of them. Its five places match the five characters a position or length box accepts.
const QString kMascaraPosicao = QStringLiteral("#####");

// The fields of a punch, in the order of the boxes, with their column prefix, their caption
// in the window and in the listing.
struct CampoLayout {
    const char* prefixo;
    const char* rotulo;
    const char* listagem;
};
// The order carries meaning: entries 0 to 5 go to the left group, 6 to 8 to the right one, and
// entry 0 shares the first line of a listing block. Prefix plus Ini or Tam is a column name, as in
// CrachaIni and CrachaTam. The captions hold accents and are read as UTF-8; the other two texts
// are plain ASCII, so reading them as Latin-1 is enough.
const CampoLayout kCampos[9] = {
    {"Cracha", "Crachá", "Cracha"},   {"Dia", "Dia", "Dia"},       {"Mes", "Mês", "Mes"},
    {"Ano", "Ano", "Ano"},            {"Hora", "Hora", "Hora"},    {"Minuto", "Minuto", "Minuto"},
    {"Relogio", "Relógio", "Relogio"}, {"Funcao", "Função", "Funcao"}, {"Sentido", "Sentido", "Sentido"},
};

JanelaCadastro::Configuracao configuracaoLayOut() {
    JanelaCadastro::Configuracao c;
    c.nome = QStringLiteral("FrmLayOutRelogio");
    c.titulo = QStringLiteral("Lay-Out de Relógio de Ponto");
    c.tabela = QStringLiteral("dnvLayOutRelogio");
    c.chave = QStringLiteral("Codigo");
    c.colunaBusca = QStringLiteral("Descricao");
    c.mensagemDuplicada = QStringLiteral("Lay-Out de Importação já Cadastrado!");
    c.tituloExclusao = QStringLiteral("Lay-Out de Relógio de Ponto");
    c.tituloGrade = QStringLiteral("Lay-Out de Relógio de Ponto");
    c.colunasGrade = {{QStringLiteral("Código"), QStringLiteral("Codigo")},
                      {QStringLiteral("Descrição"), QStringLiteral("Descricao")}};
    c.largura = 6510;
    c.alturaFicha = 6180;
    c.alturaGrade = 6180;
    c.alturaPeloBotaoGrade = false;
    return c;
}

// A start or length box's text is a number: an optional sign, digits, one decimal sign.
bool numerico(const QString& texto) {
    // Static, so the pattern is built on the first call and reused. It accepts "12", "-3", "5."
    // and ",5", but not "1.234,5", which has two separators, nor an empty text, which
    // Posicao_LostFocus lets through before asking.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    return re.match(texto.trimmed()).hasMatch();
}

QString posicao(const db::Recordset& rs, const QString& coluna) {
    return FormataNumero(rs.value(coluna), kMascaraPosicao);
}

// The eleven records of one layout in the listing.
QStringList BlocoLayOut(const db::Recordset& rs) {
    auto campo = [&](int k) {
        const QString p = QLatin1String(kCampos[k].prefixo);
        return posicao(rs, p + QStringLiteral("Ini")) + QStringLiteral("  ") +
               posicao(rs, p + QStringLiteral("Tam"));
    };
    auto rotulo = [](const QString& nome) { return QStringLiteral("     ") + text::padCut(nome, 11); };
    // Four pieces of 25 characters are taken from this text, on the lines of fields 1 to 4, so 100
    // characters are the most of a file name that the listing can show.
    const QString arquivo = text::padCut(rs.text(QStringLiteral("Arquivo")), 100);
    QStringList r;
    r << FormataNumero(rs.value(QStringLiteral("Codigo")), QStringLiteral("####")) +
             QStringLiteral("   ") + text::padCut(rs.text(QStringLiteral("Descricao")), 30) +
             QStringLiteral("  Cracha     ") + campo(0);
    for (int k = 1; k < 9; ++k) {
        const QString inicio = k == 1 ? QStringLiteral("Arquivo: ") : QString(9, QLatin1Char(' '));
        const QString pedaco = k <= 4 ? arquivo.mid((k - 1) * 25, 25) : QString(25, QLatin1Char(' '));
        r << inicio + pedaco + rotulo(QLatin1String(kCampos[k].listagem)) + campo(k);
    }
    // The 34 blanks are the 9 of the "Arquivo: " caption plus the 25 of a file-name piece, so
    // Simbolo falls under the field names above it.
    r << QString(34, QLatin1Char(' ')) + rotulo(QStringLiteral("Simbolo")) +
             rs.text(QStringLiteral("SentidoEntrada")) + QStringLiteral("  ") +
             rs.text(QStringLiteral("SentidoSaida"));
    r << QString(79, QLatin1Char('-'));
    return r;
}

} // namespace

// declaraCampos binds the controls that montaTela has created; in the other order it would bind
// null pointers. Carrega is called here, last, because a call made while the base class was still
// being constructed would not reach this class's overrides.
FrmLayOutRelogio::FrmLayOutRelogio(QWidget* parent) : JanelaCadastro(configuracaoLayOut(), parent) {
    montaTela();
    declaraCampos();
    AjustaAoTexto(this);
    Carrega();
}

void FrmLayOutRelogio::montaTela() {
    using ui::label;
    label(this, QStringLiteral("Label1"), QStringLiteral("Código"), {180, 180, 795, 195});
    txtCodigo = ui::maskedEdit(this, QStringLiteral("txtCodigo"), QStringLiteral("9999"),
                               {180, 420, 795, 360});
    label(this, QStringLiteral("Label2"), QStringLiteral("Descrição"), {1140, 180, 1500, 195});
    txtDescricao = ui::lineEdit(this, QStringLiteral("txtDescricao"), {1140, 420, 4050, 360}, 30);

    // Two groups of fields: the six a punch needs, then clock, function and direction.
    const struct {
        // The range runs from de up to, but not including, ate.
        const char* nome;
        int de, ate, esquerda;
    } grupos[2] = {{"Frame1", 0, 6, 180}, {"Frame2", 6, 9, 3300}};
    for (const auto& g : grupos) {
        const int linhas = g.ate - g.de;
        // The height follows the number of rows: six rows give 600 + 6 * 375 = 2850 and three give
        // 1725. The right group therefore ends at 900 + 1725 = 2625, just above the direction
        // group, which starts at 2700. A row added there means moving that group down.
        QGroupBox* q = ui::groupBox(this, QString::fromLatin1(g.nome), {},
                                    {g.esquerda, 900, 3000, 600 + linhas * 375});
        const QString grupo = QString::fromLatin1(g.nome);
        label(q, QStringLiteral("lblCampo") + grupo, QStringLiteral("Campo"), {120, 180, 900, 195});
        label(q, QStringLiteral("lblPosicao") + grupo, QStringLiteral("Pos.Inicial"),
              {1080, 180, 900, 195});
        label(q, QStringLiteral("lblTamanho") + grupo, QStringLiteral("Tamanho"),
              {2040, 180, 855, 195});
        for (int k = g.de; k < g.ate; ++k) {
            // Rows are counted from the group's own first field: k = 7 is the second row of the
            // right group, at 420 + 1 * 375 = 795.
            const int topo = 420 + (k - g.de) * 375;
            label(q, NomeIndexado("lblCampo", k), QString::fromUtf8(kCampos[k].rotulo),
                  {120, topo + 45, 900, 195});
            txtPosicaoInicial[static_cast<size_t>(k)] =
                ui::lineEdit(q, NomeIndexado("txtPosicaoInicial", k), {1080, topo, 735, 315}, 5);
            txtTamanho[static_cast<size_t>(k)] =
                ui::lineEdit(q, NomeIndexado("txtTamanho", k), {2040, topo, 735, 315}, 5);
            // Without the filter a box would neither be converted on entry nor checked on leaving.
            txtPosicaoInicial[static_cast<size_t>(k)]->installEventFilter(this);
            txtTamanho[static_cast<size_t>(k)]->installEventFilter(this);
        }
    }
    QGroupBox* sentido = ui::groupBox(this, QStringLiteral("Frame3"), {}, {3300, 2700, 3000, 1215});
    label(sentido, QStringLiteral("lblSimbolo"), QStringLiteral("Símbolo"), {1080, 180, 1695, 195});
    label(sentido, QStringLiteral("lblEntrada"), QStringLiteral("Entrada"), {1080, 420, 735, 195});
    label(sentido, QStringLiteral("lblSaida"), QStringLiteral("Saída"), {2040, 420, 735, 195});
    label(sentido, QStringLiteral("lblSentido"), QStringLiteral("Sentido"), {120, 705, 900, 195});
    txtSentidoEntrada = ui::lineEdit(sentido, QStringLiteral("txtSentidoEntrada"), {1080, 660, 735, 315}, 5);
    txtSentidoSaida = ui::lineEdit(sentido, QStringLiteral("txtSentidoSaida"), {2040, 660, 735, 315}, 5);

    QGroupBox* origem = ui::groupBox(this, QStringLiteral("Frame4"),
                                     QStringLiteral("Arquivo de Origem (a converter)"),
                                     {180, 4320, 6120, 735});
    txtArquivo = ui::lineEdit(origem, QStringLiteral("txtArquivo"), {120, 300, 4710, 315});
    cmdProcurarArquivo = ui::button(origem, QStringLiteral("cmdProcurarArquivo"),
                                    QStringLiteral("Procurar"), {4920, 270, 1080, 375});
    txtArquivo->installEventFilter(this);
    Liga(cmdProcurarArquivo, &QPushButton::clicked, [this] { cmdProcurarArquivo_Click(); });

    label(this, QStringLiteral("lblIdEmpregado"), QStringLiteral("Id.Empregado:"),
          {180, 5265, 1095, 195});
    lstIdEmpregado = ui::editableList(this, QStringLiteral("lstIdEmpregado"), {1320, 5220, 2000, 315});
    lstIdEmpregado->addItems({QStringLiteral("1-Código"), QStringLiteral("2-Chapa"),
                              QStringLiteral("3-PIS"), QStringLiteral("4-Habilitação"),
                              QStringLiteral("5-CPF")});
    txtCodigo->installEventFilter(this);
}

void FrmLayOutRelogio::declaraCampos() {
    MapaCampos& m = campos();
    m.chave(QStringLiteral("Codigo"), txtCodigo);
    m.texto(QStringLiteral("Descricao"), txtDescricao);
    // Two columns for each entry of kCampos, eighteen in all; k = 4 binds HoraIni and HoraTam. The
    // names are put together at run time, so the compiler does not notice a prefix that no longer
    // matches the table.
    for (int k = 0; k < 9; ++k) {
        const QString p = QLatin1String(kCampos[k].prefixo);
        m.inteiro(p + QStringLiteral("Ini"), txtPosicaoInicial[static_cast<size_t>(k)], kMascaraPosicao)
            .vazioSeZero();
        m.inteiro(p + QStringLiteral("Tam"), txtTamanho[static_cast<size_t>(k)], kMascaraPosicao)
            .vazioSeZero();
    }
    m.texto(QStringLiteral("SentidoEntrada"), txtSentidoEntrada);
    m.texto(QStringLiteral("SentidoSaida"), txtSentidoSaida);
    m.texto(QStringLiteral("Arquivo"), txtArquivo);
    m.listaSiglas(QStringLiteral("IdEmpregado"), lstIdEmpregado, 1).vazioGravaComo(QStringLiteral(" "));
}

// The code and file boxes have a check each, while the eighteen position boxes share one pair of
// handlers and are recognised by searching the two arrays. Nothing is consumed at this level: the
// base filter sees every event and decides the result.
bool FrmLayOutRelogio::eventFilter(QObject* o, QEvent* e) {
    if (o == txtCodigo) {
        VerificaAoSair(e, [this] { txtCodigo_LostFocus(); });
    } else if (o == txtArquivo) {
        VerificaAoSair(e, [this] { txtArquivo_LostFocus(); });
    } else if (auto* caixa = qobject_cast<QLineEdit*>(o)) {
        const bool posicao = std::find(txtPosicaoInicial.begin(), txtPosicaoInicial.end(), caixa) !=
                                 txtPosicaoInicial.end() ||
                             std::find(txtTamanho.begin(), txtTamanho.end(), caixa) != txtTamanho.end();
        if (posicao) {
            // Posicao_GotFocus rewrites the text of the box, so it must not run on every focus
            // event: both FocoDoOperador and emAcao have to allow it.
            if (e->type() == QEvent::FocusIn && FocoDoOperador(e) && !emAcao()) Posicao_GotFocus(caixa);
            VerificaAoSair(e, [this, caixa] { Posicao_LostFocus(caixa); });
        }
    }
    return JanelaCadastro::eventFilter(o, e);
}

void FrmLayOutRelogio::txtCodigo_LostFocus() { VerificaDuplicidade(); }

// Replaces the formatted text by the converted number while the box is being edited;
// Posicao_LostFocus puts the mask back.
void FrmLayOutRelogio::Posicao_GotFocus(QLineEdit* caixa) {
    caixa->setText(ConverteNumero(caixa->text(), QStringLiteral("1")).toString());
}

// A blank box is accepted and left as it is, and a number is rewritten with the mask. For any
// other text the array that holds the box decides which message appears. The event filter ignores
// the result, but ValidaCampos relies on it to stop.
bool FrmLayOutRelogio::Posicao_LostFocus(QLineEdit* caixa) {
    const QString t = caixa->text();
    if (t.trimmed().isEmpty()) return true;
    if (numerico(t)) {
        caixa->setText(FormataNumero(ConverteNumero(t, QStringLiteral("2")), kMascaraPosicao));
        return true;
    }
    const bool inicio =
        std::find(txtPosicaoInicial.begin(), txtPosicaoInicial.end(), caixa) != txtPosicaoInicial.end();
    Mensagem(inicio ? QStringLiteral("Valor de Posição Inicial inválido!")
                    : QStringLiteral("Valor de Tamanho inválido!"));
    caixa->setFocus();
    return false;
}

// A cancelled chooser leaves the name as it was.
void FrmLayOutRelogio::cmdProcurarArquivo_Click() {
    const QString nome = ui::Dialogs::current().openFileName({}, {}, {});
    if (!nome.isEmpty()) txtArquivo->setText(nome);
}

// This is a warning and no refusal: the name stays, the focus is not moved and ValidaCampos does
// not ask again, so a layout may name a file that does not exist yet. A relative name is looked up
// from the current directory of the program.
void FrmLayOutRelogio::txtArquivo_LostFocus() {
    const QString nome = txtArquivo->text();
    if (nome.trimmed().isEmpty()) return;
    if (!QFileInfo::exists(nome)) Mensagem(QStringLiteral("Arquivo não encontrado!"));
}

bool FrmLayOutRelogio::VerificaObrigatorios() {
    return DescricaoECodigoObrigatorios(txtDescricao);
}

// The boxes' leave checks again: a toolbar click takes no focus.
bool FrmLayOutRelogio::ValidaCampos() {
    // Stops at the first refused box, so one message appears and the focus stays on the box it
    // speaks of. The start of each field is checked before its length, and accepted boxes are
    // reformatted on the way.
    for (int k = 0; k < 9; ++k)
        for (QLineEdit* caixa : {txtPosicaoInicial[static_cast<size_t>(k)], txtTamanho[static_cast<size_t>(k)]})
            if (!Posicao_LostFocus(caixa)) return false;
    return true;
}

QWidget* FrmLayOutRelogio::PrimeiroCampoAlteracao() const { return txtDescricao; }

void FrmLayOutRelogio::ListaRegistros() {
    if (!ConfirmaListagem(QStringLiteral("Nenhum LayOutRelogio a Listar"), kTituloListagem)) return;
    db::Recordset& rs = mRsPrincipal;
    LayoutListagem layout;
    layout.limiteLinhas = 53;
    layout.tracoFinal = false;
    Spool rel(QStringLiteral("LISTAGEM DE LAY-OUT DE RELOGIO DE PONTO"),
              {QStringLiteral("CODIGO DESCRICAO                       CAMPO    POS.INIC. TAM.")}, layout);
    if (!rel.inicia()) return;
    // The listing walks the window's own recordset, so the position is noted first and put back
    // afterwards, also when a failed write breaks the loop. The early returns above come before
    // any move and have nothing to restore.
    const int posicao = rs.position();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (!rel.escreve(BlocoLayOut(rs))) break;
    rs.setPosition(posicao);
    rel.conclui();
}
