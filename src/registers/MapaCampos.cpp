/*
 * Carries values between a registration window's controls and a recordset row, driven by a list of
 * fields that pair a column with a control and a kind. The window declares the fields first,
 * chaining options on the reference each declaration returns; that list then serves showing,
 * clearing, enabling, comparing and writing. One conversion, valorDoCampo, feeds both the write
 * and the comparison with the row. Decimal and percentage texts that cannot be read convert to
 * zero, so numeroIlegivel has to be asked before grava. The key box stands outside the list, and
 * grava does not write it.
 */
#include "MapaCampos.h"
#include "platform/text/Datas.h"
#include "ControlesCadastro.h"
#include "platform/text/Text.h"
#include "RegrasEmpresa.h"
#include "platform/db/Recordset.h"
#include "platform/security/Senha.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DataDigitada.h"
#include "platform/ui/DataOpcional.h"
#include "platform/ui/MaskedEdit.h"
#include "core/ColunasCadastro.h"
#include "core/Numeros.h"
#include "core/Relogio.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

namespace {

using Tipo = MapaCampos::Tipo;

// The text of a box or list as the register stores it (a masked box with its whole layout).
QString leTexto(const QWidget* w) {
    if (auto* m = qobject_cast<const ui::MaskedEdit*>(w)) return m->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    // A null pointer fails every cast as well, so a field without a control reads as empty text.
    return {};
}

// Tries the same kinds of widget in the same order as leTexto; a widget of another kind is left
// untouched.
void poeTexto(QWidget* w, const QString& texto) {
    if (auto* m = qobject_cast<ui::MaskedEdit*>(w))
        m->setText(texto);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The selection has to go first: setting index -1 also blanks the edit line, so the
        // opposite order would erase the new text. setEditText has an effect only on an editable
        // list.
        c->setCurrentIndex(-1);
        c->setEditText(texto);
    }
}

// Masked boxes and lists are emptied through their own calls; the remaining boxes just receive an
// empty text.
void esvazia(QWidget* w) {
    if (auto* m = qobject_cast<ui::MaskedEdit*>(w))
        m->clear();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        LimpaLista(c);
    else
        poeTexto(w, QString());
}

// Ticks `botao` alone (none when null), radio buttons included.
void marcaSo(const QList<MapaCampos::Opcao>& opcoes, const QAbstractButton* botao) {
    for (const MapaCampos::Opcao& o : opcoes) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked directly, so
        // exclusivity is lifted around setChecked and then restored. Without that, "none ticked"
        // could not be reached with radio buttons.
        const bool exclusivo = o.botao->autoExclusive();
        o.botao->setAutoExclusive(false);
        o.botao->setChecked(o.botao == botao);
        o.botao->setAutoExclusive(exclusivo);
    }
}

// Decimal places are the characters after the first dot: "0.00" has size 4 and its dot at 1, so 4
// - 1 - 1 = 2. A mask without a dot has none.
int casasDaMascara(const QString& mascara) {
    const qsizetype ponto = mascara.indexOf(QLatin1Char('.'));
    return ponto < 0 ? 0 : static_cast<int>(mascara.size() - ponto - 1);
}

// Kinds that difere compares as numbers instead of as text. A new numeric kind missing here would
// be compared by its spelling, where "1.50" and "1.5" differ.
bool numerico(Tipo t) {
    return t == Tipo::Inteiro || t == Tipo::Decimal || t == Tipo::ListaCodigos ||
           t == Tipo::InteiroInicial || t == Tipo::DecimalInicial || t == Tipo::Percentual;
}

// The leading number of a number box, in the Brazilian form.
LeituraNumero leituraInicial(const MapaCampos::Campo& c) {
    return LeNumeroInicial(leTexto(c.controle), Brancos::EmQualquerLugar, Decimais::Virgula);
}
double numeroInicial(const MapaCampos::Campo& c) { return leituraInicial(c).valor; }

// False when a number box holds a text that reads as no number of its kind: a decimal box
// takes one number alone, a leading-number box ignores what follows its number but not
// digits and signs that read as neither form ("1,2,3").
bool numeroLegivel(const MapaCampos::Campo& c) {
    switch (c.tipo) {
    case Tipo::Decimal:
    case Tipo::Percentual:
        return NumeroBrasileiro(leTexto(c.controle)).has_value();
    case Tipo::InteiroInicial:
    case Tipo::DecimalInicial:
        return leituraInicial(c).valido;
    // Inteiro and the code lists pass unchecked, so numeroIlegivel does not report them.
    default:
        return true;
    }
}

// What the field writes into its column; invalid: nothing (a password not typed).
QVariant valorDoCampo(const MapaCampos::Campo& c) {
    switch (c.tipo) {
    case Tipo::Texto: {
        // Only a field declared with vazioGravaComo swaps a blank text for its substitute;
        // otherwise the text goes out as it stands, blanks included.
        const QString t = leTexto(c.controle);
        return c.temValorVazio && t.trimmed().isEmpty() ? c.valorVazio : t;
    }
    case Tipo::Hora:
        return leTexto(c.controle);
    case Tipo::Mascara: {
        const QString t = leTexto(c.controle);
        // Without literals, only the places marked 9 in the mask are kept, and a place beyond the
        // end of the text becomes a blank. With mask "99/99" the text "12/3" gives "123 ", so the
        // result has as many characters as the mask has nines.
        if (c.literais) return t;
        const QString mascara = static_cast<const ui::MaskedEdit*>(c.controle)->mask();
        QString lugares;
        for (qsizetype i = 0; i < mascara.size(); ++i)
            if (mascara[i] == QLatin1Char('9')) lugares += i < t.size() ? t[i] : QLatin1Char(' ');
        return lugares;
    }
    case Tipo::Inteiro:
        // The option numeroInicial() chooses the leading-number reading; otherwise the whole text
        // is converted and the cast drops any fraction.
        if (c.inicial) return InteiroInicial(leTexto(c.controle), Brancos::Iniciais);
        return static_cast<int>(
            ConverteNumero(leTexto(c.controle), QStringLiteral("2")).toDouble());
    case Tipo::Decimal: {
        // The number passes through whole units of the mask's last decimal place, so the column
        // receives no more places than the mask has. With two places, 1,5 becomes 150 units and is
        // stored as 1.5.
        const int casas = casasDaMascara(c.mascara);
        const double v = NumeroBrasileiro(leTexto(c.controle)).value_or(0.0);
        return static_cast<double>(EmUnidades(v, casas)) / std::pow(10.0, casas) + 0.0;
    }
    case Tipo::ListaCodigos:
        return CodigoDaLista(leTexto(c.controle), c.largura);
    case Tipo::ListaSiglas: {
        // The code is the first `largura` characters of the text, so with width 2 the item "SP -
        // São Paulo" yields "SP".
        const QString t = leTexto(c.controle).left(c.largura);
        return c.temValorVazio && t.trimmed().isEmpty() ? c.valorVazio : t;
    }
    case Tipo::Data:
        return text::ymd(static_cast<const QDateEdit*>(c.controle)->date());
    case Tipo::DataOpcional:
        // Without a tick box the control is a DataOpcional and supplies its own text. With one it
        // is a plain date picker whose date counts only while the box is ticked; unticked, the
        // column gets an empty text.
        if (!c.marcaData) return static_cast<const ui::DataOpcional*>(c.controle)->text();
        return c.marcaData->isChecked()
                   ? text::ymd(static_cast<const QDateEdit*>(c.controle)->date())
                   : QString();
    case Tipo::Opcoes:
        // The first ticked button gives the value. With none ticked, the option of `botaoVazio`
        // answers, and failing that an empty text is stored.
        for (const MapaCampos::Opcao& o : c.opcoes)
            if (o.botao->isChecked()) return o.valor;
        for (const MapaCampos::Opcao& o : c.opcoes)
            if (o.botao == c.botaoVazio) return o.valor;
        return QString();
    case Tipo::Marca:
        return static_cast<const QCheckBox*>(c.controle)->isChecked() ? c.marcada : c.desmarcada;
    case Tipo::Senha: {
        const QString t = leTexto(c.controle);
        // An empty box gives an invalid value, which grava skips, so the stored password survives
        // an alteration that leaves the box alone.
        return t.isEmpty() ? QVariant() : QVariant(security::hash(t));
    }
    case Tipo::InteiroInicial:
        return static_cast<int>(EmUnidades(numeroInicial(c), 0));
    case Tipo::DecimalInicial:
        return static_cast<double>(EmUnidades(numeroInicial(c), 2)) / 100.0;
    case Tipo::Percentual:
        // Percentages keep four decimal places: 1,5 becomes 15000 units and is stored as 1.5.
        return static_cast<double>(
                   EmUnidades(NumeroBrasileiro(leTexto(c.controle)).value_or(0.0), 4)) /
               10000.0;
    }
    return {};
}

// A date picker showing today for a blank column, not set by the operator since.
const char kHojeProposto[] = "tavrinoHojeProposto";
// The mark is a property on the picker itself and is consulted only for fields declared with
// vaziaSemHoje.
bool hojeProposto(const MapaCampos::Campo& c) {
    return c.semHoje && c.controle->property(kHojeProposto).toBool();
}
void poeDataPropria(const MapaCampos::Campo& c, const QDate& d, bool proposta) {
    auto* picker = static_cast<QDateEdit*>(c.controle);
    picker->setDate(d);
    // The mark is set after the date because setDate can emit dateChanged, and the handler
    // connected in vaziaSemHoje removes the mark. In the opposite order a proposed date would pass
    // for one the operator chose.
    if (c.semHoje) picker->setProperty(kHojeProposto, proposta);
}

// Decides whether an alteration writes the field. A typed password counts as a change without
// being compared with the stored value.
bool difere(const MapaCampos::Campo& c, const db::Recordset& rs) {
    if (c.tipo == Tipo::Senha) return !leTexto(c.controle).isEmpty();
    // The today shown for a blank column is not a change, so altering another field leaves that
    // column blank. An inclusion does not ask difere and writes the date shown.
    if (hojeProposto(c)) return false;
    const QVariant novo = valorDoCampo(c);
    // The tolerance keeps floating-point noise from the divisions in valorDoCampo from counting as
    // a change.
    if (numerico(c.tipo)) return std::abs(novo.toDouble() - rs.value(c.coluna).toDouble()) > 1e-9;
    // Blanks at the end do not count: a fixed-width column gives its text back padded.
    return text::trimRight(novo.toString()) != text::trimRight(rs.text(c.coluna));
}

// The opposite direction of valorDoCampo: each kind must show its column in a form which that
// function reads back to the same value, or an untouched field would appear changed.
void mostraCampo(const MapaCampos::Campo& c, const db::Recordset& rs) {
    const QString& col = c.coluna;
    switch (c.tipo) {
    case Tipo::Texto:
    case Tipo::ListaSiglas:
        poeTexto(c.controle, rs.text(col));
        return;
    case Tipo::Mascara:
    case Tipo::Hora: {
        const QString t = rs.text(col);
        // A blank column empties the box through its own clear instead of laying the column's
        // blanks over the mask.
        if (t.trimmed().isEmpty())
            esvazia(c.controle);
        else
            poeTexto(c.controle, t);
        return;
    }
    case Tipo::Inteiro:
    case Tipo::Decimal:
    case Tipo::ListaCodigos: {
        const QVariant v = rs.value(col);
        // Zero leaves the box empty only for fields declared with vazioSeZero; a null column does
        // so for all three kinds.
        const bool vazio = rs.isNull(col) || (c.zeroVazio && v.toDouble() == 0.0);
        QString texto;
        if (!vazio)
            texto = c.mascara.isEmpty() ? QString::number(rs.integer(col))
                                        : FormataNumero(v, c.mascara);
        poeTexto(c.controle, texto);
        return;
    }
    case Tipo::Data: {
        const QDate d = text::dateFromYmd(rs.text(col));
        // An unreadable or blank date shows today, flagged as proposed. The flag matters only with
        // vaziaSemHoje; in other fields today then differs from the blank column and is written on
        // the next alteration.
        poeDataPropria(c, d.isValid() ? d : Agora().date(), !d.isValid());
        return;
    }
    case Tipo::DataOpcional: {
        const QDate d = text::dateFromYmd(rs.text(col));
        if (!c.marcaData) {
            auto* opcional = static_cast<ui::DataOpcional*>(c.controle);
            if (d.isValid())
                opcional->setDate(d);
            else
                opcional->clear(Agora().date());
            return;
        }
        // With no valid date the picker still shows today, but the unticked box makes the field
        // read as empty.
        c.marcaData->setChecked(d.isValid());
        static_cast<QDateEdit*>(c.controle)->setDate(d.isValid() ? d : Agora().date());
        return;
    }
    case Tipo::Opcoes: {
        const QString v = rs.text(col);
        // `botaoOutros` is the answer for a text that matches no option, and a blank column takes
        // `botaoVazio` instead. Where either was not declared, its null pointer leaves every
        // button unticked.
        const QAbstractButton* botao = c.botaoOutros;
        if (v.trimmed().isEmpty())
            botao = c.botaoVazio;
        else
            for (const MapaCampos::Opcao& o : c.opcoes)
                if (o.valor == v) botao = o.botao;
        marcaSo(c.opcoes, botao);
        return;
    }
    case Tipo::Marca:
        // A text other than the ticked value shows as unticked. If it is not the unticked value
        // either, difere sees a change and the next alteration stores `desmarcada`.
        static_cast<QCheckBox*>(c.controle)->setChecked(rs.text(col) == c.marcada);
        return;
    case Tipo::Senha:
        // The stored value is a hash, so nothing of it is shown and the box starts empty.
        esvazia(c.controle);
        return;
    case Tipo::InteiroInicial: {
        const int v = InteiroDeCentesimos(rs.cents(col));
        // Zero and null both leave the box empty here, whereas a percentage of zero is shown and
        // only a null column gives an empty box.
        poeTexto(c.controle, rs.isNull(col) || v == 0 ? QString() : QString::number(v));
        return;
    }
    case Tipo::DecimalInicial: {
        const qint64 v = rs.cents(col);
        poeTexto(c.controle, rs.isNull(col) || v == 0 ? QString() : TextoDecimal(v, 2));
        return;
    }
    case Tipo::Percentual:
        poeTexto(c.controle, rs.isNull(col)
                                 ? QString()
                                 : FormataDecimalCompacto(rs.tenThousandths(col), 4));
        return;
    }
}

void limpaCampo(const MapaCampos::Campo& c) {
    switch (c.tipo) {
    case Tipo::Data:
        // Today is not flagged as proposed after a clear, so it counts as a real date from then
        // on.
        poeDataPropria(c, Agora().date(), false);
        return;
    case Tipo::DataOpcional:
        if (!c.marcaData) {
            static_cast<ui::DataOpcional*>(c.controle)->clear(Agora().date());
            return;
        }
        c.marcaData->setChecked(false);
        static_cast<QDateEdit*>(c.controle)->setDate(Agora().date());
        return;
    case Tipo::Opcoes:
        // Without limpaCom the pointer is null and clearing unticks every option.
        marcaSo(c.opcoes, c.botaoLimpo);
        return;
    case Tipo::Marca:
        static_cast<QCheckBox*>(c.controle)->setChecked(false);
        return;
    default:
        esvazia(c.controle);
    }
}

}  // namespace

// ---- options ---------------------------------------------------------------------------

MapaCampos::Campo& MapaCampos::Campo::mantemAoLimpar() {
    // Only limpa() respects this; showing another row still replaces the field's content.
    limpa = false;
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::semAjuste() {
    // Keeps ajustaAlteracao from rewriting the text of this control.
    ajusta = false;
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::vazioSeZero() {
    zeroVazio = true;
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::semLiterais() {
    literais = false;
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::vazioGravaComo(const QString& valor) {
    // The separate flag lets the substitute itself be an empty text, which replaces a text made of
    // blanks.
    temValorVazio = true;
    valorVazio = valor;
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::vaziaSemHoje() {
    // Valid only for a field whose control is a QDateEdit, as the cast below is unchecked.
    semHoje = true;
    // Any date the operator sets is written.
    auto* picker = static_cast<QDateEdit*>(controle);
    // The handler cannot tell the operator's change from one made by code, which is why
    // poeDataPropria sets the mark again after its own setDate.
    QObject::connect(picker, &QDateEdit::dateChanged, picker,
                     [picker] { picker->setProperty(kHojeProposto, false); });
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::paraVazio(QAbstractButton* botao) {
    // This button has two roles: it is ticked when the column is blank, and its option supplies
    // the value when no button is ticked.
    botaoVazio = botao;
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::paraOutros(QAbstractButton* botao) {
    botaoOutros = botao;
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::limpaCom(QAbstractButton* botao) {
    botaoLimpo = botao;
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::numeroInicial() {
    inicial = true;
    return *this;
}
MapaCampos::Campo& MapaCampos::Campo::soNaInclusao() {
    soInclusao = true;
    return *this;
}

// ---- declaring -------------------------------------------------------------------------

MapaCampos::Campo& MapaCampos::novo(Tipo tipo, const QString& coluna, QWidget* controle) {
    // Each field is allocated on its own, so the reference returned here stays valid for the
    // chained options while later declarations make the list grow.
    auto c = std::make_unique<Campo>();
    c->tipo = tipo;
    c->coluna = coluna;
    c->controle = controle;
    m_campos.push_back(std::move(c));
    return *m_campos.back();
}

MapaCampos::Campo& MapaCampos::texto(const QString& coluna, QLineEdit* caixa) {
    return novo(Tipo::Texto, coluna, caixa);
}
MapaCampos::Campo& MapaCampos::texto(const QString& coluna, QPlainTextEdit* caixa) {
    return novo(Tipo::Texto, coluna, caixa);
}
MapaCampos::Campo& MapaCampos::texto(const QString& coluna, QComboBox* lista) {
    // A combo box keeps its text exactly as shown, since trimming through poeTexto would also drop
    // the selected index.
    return novo(Tipo::Texto, coluna, lista).semAjuste();
}
MapaCampos::Campo& MapaCampos::mascara(const QString& coluna, ui::MaskedEdit* caixa) {
    return novo(Tipo::Mascara, coluna, caixa);
}
MapaCampos::Campo& MapaCampos::hora(const QString& coluna, ui::MaskedEdit* caixa) {
    // The mask belongs to the kind, so the window need not set it; the column receives the text
    // with its colon.
    caixa->setMask(QStringLiteral("99:99"));
    return novo(Tipo::Hora, coluna, caixa);
}
MapaCampos::Campo& MapaCampos::inteiro(const QString& coluna, QLineEdit* caixa,
                                       const QString& mascara) {
    Campo& c = novo(Tipo::Inteiro, coluna, caixa);
    c.mascara = mascara;
    return c;
}
MapaCampos::Campo& MapaCampos::decimal(const QString& coluna, QLineEdit* caixa,
                                       const QString& mascara) {
    Campo& c = novo(Tipo::Decimal, coluna, caixa);
    c.mascara = mascara;
    return c;
}
MapaCampos::Campo& MapaCampos::data(const QString& coluna, QDateEdit* data) {
    ui::takeTypedDates(data);
    return novo(Tipo::Data, coluna, data);
}
MapaCampos::Campo& MapaCampos::dataOpcional(const QString& coluna, ui::DataOpcional* data) {
    return novo(Tipo::DataOpcional, coluna, data);
}
MapaCampos::Campo& MapaCampos::dataOpcional(const QString& coluna, QDateEdit* data,
                                            QCheckBox* marcada) {
    ui::takeTypedDates(data);
    Campo& c = novo(Tipo::DataOpcional, coluna, data);
    // A non-null tick box is how reading, showing and clearing know that the control is a
    // QDateEdit and not a DataOpcional. Their static casts depend on it.
    c.marcaData = marcada;
    return c;
}
MapaCampos::Campo& MapaCampos::listaCodigos(const QString& coluna, QComboBox* lista,
                                            const QString& mascara) {
    Campo& c = novo(Tipo::ListaCodigos, coluna, lista);
    c.mascara = mascara;
    // The code's width is the length of its mask, so "000" means three characters.
    c.largura = static_cast<int>(mascara.size());
    return c;
}
MapaCampos::Campo& MapaCampos::listaSiglas(const QString& coluna, QComboBox* lista, int largura) {
    Campo& c = novo(Tipo::ListaSiglas, coluna, lista);
    c.largura = largura;
    return c;
}
MapaCampos::Campo& MapaCampos::opcoes(const QString& coluna, std::initializer_list<Opcao> opcoes) {
    // The buttons take the place of a control, so code that walks the fields must expect a null
    // `controle` for this kind.
    Campo& c = novo(Tipo::Opcoes, coluna, nullptr);
    c.opcoes = opcoes;
    return c;
}
MapaCampos::Campo& MapaCampos::marca(const QString& coluna, QCheckBox* caixa,
                                     const QString& marcada, const QString& desmarcada) {
    Campo& c = novo(Tipo::Marca, coluna, caixa);
    c.marcada = marcada;
    c.desmarcada = desmarcada;
    return c;
}
MapaCampos::Campo& MapaCampos::inteiroInicial(const QString& coluna, QLineEdit* caixa) {
    return novo(Tipo::InteiroInicial, coluna, caixa);
}
MapaCampos::Campo& MapaCampos::decimalInicial(const QString& coluna, QLineEdit* caixa) {
    return novo(Tipo::DecimalInicial, coluna, caixa);
}
MapaCampos::Campo& MapaCampos::percentual(const QString& coluna, QLineEdit* caixa) {
    return novo(Tipo::Percentual, coluna, caixa);
}
// These values are written last by grava, on inclusion and alteration alike, and so prevail over a
// field or inclusion value for the same column.
void MapaCampos::sempre(const QString& coluna, const QVariant& valor) {
    m_sempre.append({coluna, valor});
}
MapaCampos::Campo& MapaCampos::senha(const QString& coluna, QLineEdit* caixa) {
    caixa->setEchoMode(QLineEdit::Password);
    return novo(Tipo::Senha, coluna, caixa);
}

void MapaCampos::chave(const QString& coluna, QLineEdit* caixa) {
    // A map has one key; declaring another replaces it and resets the text and sign flags.
    m_colunaChave = coluna;
    m_chave = caixa;
    m_chaveTexto = false;
    m_chaveComSinal = false;
}

void MapaCampos::chaveComSinal(const QString& coluna, QLineEdit* caixa) {
    // The plain declaration clears both flags, so it has to run before the flag is set.
    chave(coluna, caixa);
    m_chaveComSinal = true;
}

void MapaCampos::chaveTexto(const QString& coluna, QLineEdit* caixa, bool maiusculas) {
    // As with the signed key, chave comes first because it would reset the flag set below.
    chave(coluna, caixa);
    m_chaveTexto = true;
    m_chaveMaiusculas = maiusculas;
}

// Such controls have no column; they only follow habilita.
void MapaCampos::acompanha(QWidget* controle) { m_acompanham << controle; }

void MapaCampos::naInclusao(const QString& coluna, const QVariant& valor) {
    m_naInclusao.append({coluna, valor});
}

// ---- derived ---------------------------------------------------------------------------

void MapaCampos::limpa() const {
    // The key box is emptied even when every field was declared with mantemAoLimpar.
    if (m_chave) esvazia(m_chave);
    for (const auto& c : m_campos)
        if (c->limpa) limpaCampo(*c);
}

void MapaCampos::habilita(bool habilitado) const {
    if (m_chave) m_chave->setEnabled(habilitado);
    for (const auto& c : m_campos) {
        // Option fields have no control of their own and are enabled through their buttons.
        if (c->controle) c->controle->setEnabled(habilitado);
        if (c->marcaData) c->marcaData->setEnabled(habilitado);
        for (const Opcao& o : c->opcoes) o.botao->setEnabled(habilitado);
    }
    for (QWidget* w : m_acompanham) w->setEnabled(habilitado);
}

// Tidies the boxes themselves, so the operator sees the text that will be read. Masked boxes,
// times, dates and lists are left as they are.
void MapaCampos::ajustaAlteracao() const {
    for (const auto& c : m_campos) {
        if (!c->ajusta) continue;
        if (c->tipo == Tipo::Texto || c->tipo == Tipo::InteiroInicial ||
            c->tipo == Tipo::DecimalInicial || c->tipo == Tipo::Percentual)
            poeTexto(c->controle, leTexto(c->controle).trimmed());
        else if (c->tipo == Tipo::Inteiro || c->tipo == Tipo::Decimal)
            poeTexto(c->controle, LimpaNumero(leTexto(c->controle)));
    }
}

void MapaCampos::mostra(const db::Recordset& rs) const {
    for (const auto& c : m_campos) mostraCampo(*c, rs);
}

void MapaCampos::grava(db::Recordset& rs, bool inclusao) const {
    for (const auto& c : m_campos) {
        // A new row receives every field, even unchanged ones. An existing row receives only those
        // that differ, and never those declared with soNaInclusao.
        if (!inclusao && (c->soInclusao || !difere(*c, rs))) continue;
        const QVariant v = valorDoCampo(*c);
        if (v.isValid()) rs.setValue(c->coluna, v);
    }
    // Fixed values follow the fields, so they replace what a field has just put in the same
    // column.
    if (inclusao)
        for (const auto& [coluna, valor] : m_naInclusao) rs.setValue(coluna, valor);
    for (const auto& [coluna, valor] : m_sempre) rs.setValue(coluna, valor);
}

// Uses the same test as grava but disregards soNaInclusao, so a column may be listed here that an
// alteration does not write.
QStringList MapaCampos::alteradas(const db::Recordset& rs) const {
    QStringList r;
    for (const auto& c : m_campos)
        if (difere(*c, rs)) r << c->coluna;
    return r;
}

void MapaCampos::mostraChave(const db::Recordset& rs) const {
    if (!m_chave) return;
    poeTexto(m_chave, m_chaveTexto ? rs.text(m_colunaChave).trimmed()
                                   : QString::number(rs.integer(m_colunaChave)));
}

QVariant MapaCampos::chaveDigitada() const {
    // An invalid result stands for no usable key: no key declared, an empty text, or a number
    // outside the accepted range.
    if (!m_chave) return {};
    const QString texto = leTexto(m_chave);
    if (m_chaveTexto) {
        const QString t = m_chaveMaiusculas ? texto.trimmed().toUpper() : texto.trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    if (m_chaveComSinal) {
        const double v = NumeroInicial(texto, Brancos::Iniciais);
        // A signed key must be whole, nonzero and within 32 bits: -5 is accepted, 0 and 1.5 are
        // not. The limit is checked before the cast, which is undefined for a double that does not
        // fit an int.
        if (v == 0.0 || v != std::floor(v) || std::abs(v) > 2147483647.0) return {};
        return static_cast<int>(v);
    }
    const int codigo = InteiroInicial(texto, Brancos::Iniciais);
    return codigo > 0 ? QVariant(codigo) : QVariant();
}

// Returns the first offending field in order of declaration, or null. Disabled boxes are passed
// over, and the pointer belongs to the map.
const MapaCampos::Campo* MapaCampos::numeroIlegivel() const {
    for (const auto& c : m_campos)
        if (c->controle && c->controle->isEnabled() && !numeroLegivel(*c)) return c.get();
    return nullptr;
}

QString MapaCampos::mensagemNumeroIlegivel(const Campo& c) {
    return QStringLiteral("\"%1\" não é um número válido !\nUse a vírgula para os decimais "
                          "(por exemplo 1,5).")
        .arg(text::trimBlanks(leTexto(c.controle)));
}

namespace {
// Combo boxes declared through texto are excluded, as they hold no code to compare.
bool ehLista(const MapaCampos::Campo& c) {
    return (c.tipo == Tipo::ListaCodigos || c.tipo == Tipo::ListaSiglas) &&
           qobject_cast<const QComboBox*>(c.controle);
}
}  // namespace

// The texts carry no column name; devolveTextosDasListas matches them by position, so both walk
// the fields with the same filter and no list may be declared between the two calls.
QStringList MapaCampos::textosDasListas() const {
    QStringList r;
    for (const auto& c : m_campos)
        if (ehLista(*c)) r << leTexto(c->controle);
    return r;
}

// Puts back the texts saved by textosDasListas wherever they still stand for the code now in the
// box. A list whose code has changed meanwhile keeps its current text.
void MapaCampos::devolveTextosDasListas(const QStringList& textos) const {
    qsizetype i = 0;
    for (const auto& c : m_campos) {
        if (!ehLista(*c)) continue;
        if (i >= textos.size()) return;
        QString antes = textos.at(i++);
        auto* lista = static_cast<QComboBox*>(c->controle);
        const QString mostrado = lista->currentText();
        // The code must be read before the first trial, because mesmoCodigo overwrites the box.
        const QVariant codigo = valorDoCampo(*c);
        // Tests a text by placing it in the box and reading the field again. The trial text stays
        // there, so each path below must end with the right text in place.
        auto mesmoCodigo = [&](const QString& texto) {
            poeTexto(lista, texto);
            const QVariant lido = valorDoCampo(*c);
            return c->tipo == Tipo::ListaCodigos
                       ? lido.toInt() == codigo.toInt()
                       : text::trimRight(lido.toString()) == text::trimRight(codigo.toString());
        };
        // A text-code list's check leaves the code alone in the box, chosen or typed: the
        // item of that code shows it with its name. (A numeric list keeps what was typed.)
        const bool semCodigo = text::trimRight(codigo.toString()).trimmed().isEmpty();
        // If the saved text was only "SP" and no item reads exactly so, the items are tried in
        // turn until one such as "SP - São Paulo" gives the same code.
        if (c->tipo == Tipo::ListaSiglas && !semCodigo && lista->findText(antes) < 0)
            for (int k = 0; k < lista->count(); ++k)
                if (mesmoCodigo(lista->itemText(k))) {
                    antes = lista->itemText(k);
                    break;
                }
        if (antes == mostrado) {
            // Written even though the texts are equal, since the search above may have left
            // another item in the box.
            poeTexto(lista, mostrado);
            continue;
        }
        // A matching trial leaves the saved text in the box; a different or blank code brings back
        // the text that was shown.
        if (!mesmoCodigo(antes) || text::trimRight(codigo.toString()).trimmed().isEmpty())
            poeTexto(lista, mostrado);
    }
}

// An invalid result may mean an undeclared column or a password not typed.
QVariant MapaCampos::valor(const QString& coluna) const {
    const Campo* c = campo(coluna);
    return c ? valorDoCampo(*c) : QVariant();
}

// Column names match regardless of case, and the first field declared for a column is the one
// found.
const MapaCampos::Campo* MapaCampos::campo(const QString& coluna) const {
    for (const auto& c : m_campos)
        if (c->coluna.compare(coluna, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

QWidget* MapaCampos::controle(const QString& coluna) const {
    // The key is looked at before the fields, so it wins if both use the same column. For an
    // option field the result is null although the field exists.
    if (m_chave && m_colunaChave.compare(coluna, Qt::CaseInsensitive) == 0) return m_chave;
    const Campo* c = campo(coluna);
    return c ? c->controle : nullptr;
}
