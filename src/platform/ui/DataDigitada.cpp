#include "DataDigitada.h"
#include "Dialogs.h"
#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <array>

namespace ui {

namespace {

constexpr int kLargura[3] = {2, 2, 4};  // day, month, year in "dd/MM/yyyy"
constexpr int kInicio[3] = {0, 3, 6};   // where each section starts in the text

// Qt's date box checks each section as it is typed: a day the month shown lacks is cut to
// the month's last ("31" in June gives 30), and digits typed in the middle of a section or
// over a selection are dropped. This box takes the digits itself instead. A run of digits
// starts at the section under the caret (the first one when the whole text is selected)
// and fills the sections from there; eight digits typed from a later section are the whole
// date from its day. The run ends with the year when it began at the day, else with the
// eighth digit, and at any other key, a click or when the box loses the focus; a date that
// does not exist is then refused with a message and the date from before the run stays.
class DigitacaoData : public QObject {
public:
    explicit DigitacaoData(QDateEdit* edit) : QObject(edit), m_edit(edit) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (m_edit->displayFormat() != QLatin1String("dd/MM/yyyy")) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            return tecla(static_cast<QKeyEvent*>(e));
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
            encerra();
            break;
        case QEvent::MouseButtonRelease:
            if (o == caixa()) selecionaSecaoDoCursor();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* caixa() const { return m_edit->findChild<QLineEdit*>(); }

    bool tecla(QKeyEvent* k) {
        if (!m_edit->isEnabled() || m_edit->isReadOnly()) return false;
        const QString t = k->text();
        const auto mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const bool digito = t.size() == 1 && t[0].isDigit() && t[0].unicode() < 128 &&
                            mods == Qt::NoModifier;
        const bool separador = t == QLatin1String("/") && mods == Qt::NoModifier;
        if (!digito && !separador) {
            switch (k->key()) {
            case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta:
                return false;
            default:
                encerra();
                return false;
            }
        }
        if (!m_ativa) comeca();
        m_tokens += t[0];
        if (!monta()) {
            // Past the year: nothing left to fill.
            m_tokens.chop(1);
            monta();
            QApplication::beep();
            return true;
        }
        mostra();
        return true;
    }

    // A run starts at the section the caret stands in.
    void comeca() {
        m_ativa = true;
        m_antes = m_edit->date();
        m_tokens.clear();
        m_primeira = 0;
        if (QLineEdit* c = caixa()) {
            const bool tudo = c->hasSelectedText() && c->selectedText() == c->text();
            const int p = c->hasSelectedText() ? c->selectionStart() : c->cursorPosition();
            if (!tudo) m_primeira = p <= 2 ? 0 : (p <= 5 ? 1 : 2);
        }
    }

    // Lays the run's keys over the sections from `m_primeira`; false when they go past the year.
    bool monta() {
        if (distribui(m_primeira)) return true;
        // Eight plain digits from a later section: the whole date, from its day.
        if (m_primeira > 0 && !m_tokens.contains(QLatin1Char('/')) && distribui(0)) {
            m_primeira = 0;
            return true;
        }
        return false;
    }

    bool distribui(int primeira) {
        std::array<QString, 3> secoes;
        std::array<bool, 3> tocada{false, false, false};
        int s = primeira, n = 0;
        for (QChar ch : m_tokens) {
            if (ch == QLatin1Char('/')) {
                if (n > 0 || tocada[s]) {
                    ++s;
                    n = 0;
                }
                if (s > 2) return false;
                continue;
            }
            if (n == kLargura[s]) {
                ++s;
                n = 0;
            }
            if (s > 2) return false;
            secoes[s] += ch;
            tocada[s] = true;
            ++n;
        }
        m_secoes = secoes;
        m_tocada = tocada;
        m_atual = s;
        m_cheia = n == kLargura[s];
        return true;
    }

    // The sections as they stand: what the run typed, else the date from before it.
    std::array<QString, 3> textos() const {
        const std::array<QString, 3> antes = {m_antes.toString(QStringLiteral("dd")),
                                               m_antes.toString(QStringLiteral("MM")),
                                               m_antes.toString(QStringLiteral("yyyy"))};
        std::array<QString, 3> r;
        for (int i = 0; i < 3; ++i) r[i] = m_tocada[i] ? m_secoes[i] : antes[i];
        return r;
    }

    // The date the sections give; invalid while the year is not typed whole or the date
    // does not exist (or lies outside the box's range).
    QDate candidata() const {
        const auto t = textos();
        if (t[2].size() != 4) return {};
        const QDate d(t[2].toInt(), t[1].toInt(), t[0].toInt());
        if (!d.isValid() || d < m_edit->minimumDate() || d > m_edit->maximumDate()) return {};
        return d;
    }

    void mostra() {
        const QDate d = candidata();
        // From the day the run ends with the year; from a later section it goes on, as its
        // digits may yet be the whole date, until an eighth digit or another key ends it.
        const bool fim = m_primeira == 0 && m_atual == 2 && m_cheia;
        if (d.isValid()) {
            poe(d);
            m_provisoria = false;
        } else {
            // Not a date yet (or not one at all): the box shows what was typed, and its date
            // stays until the run ends.
            const auto t = textos();
            if (QLineEdit* c = caixa()) {
                const QSignalBlocker b(c);
                c->setText(t[0] + QLatin1Char('/') + t[1] + QLatin1Char('/') + t[2]);
            }
            m_provisoria = true;
        }
        if (fim) {
            encerra();
            return;
        }
        // The caret after what was typed; a full section hands over to the next one.
        if (QLineEdit* c = caixa()) {
            const auto t = textos();
            int inicio[3] = {0, static_cast<int>(t[0].size()) + 1, 0};
            inicio[2] = inicio[1] + static_cast<int>(t[1].size()) + 1;
            if (m_cheia && m_atual < 2)
                c->setSelection(inicio[m_atual + 1], static_cast<int>(t[m_atual + 1].size()));
            else
                c->setCursorPosition(inicio[m_atual] + static_cast<int>(m_secoes[m_atual].size()));
        }
    }

    // Ends the run: a date that does not exist is refused aloud, the one before it stays.
    void encerra() {
        if (!m_ativa) return;
        m_ativa = false;
        if (!m_provisoria) return;
        m_provisoria = false;
        const auto t = textos();
        const QString digitada = t[0] + QLatin1Char('/') + t[1] + QLatin1Char('/') + t[2];
        poe(m_antes);
        MsgBox(QStringLiteral("Data inválida: %1.").arg(digitada), titulo(), Icone::Exclamacao);
    }

    // Sets the date and shows it, also when the box showed a typed text over the same date.
    void poe(const QDate& d) {
        if (d == m_edit->date() && m_provisoria) {
            const QSignalBlocker b(m_edit);
            m_edit->setDate(d.addDays(d < m_edit->maximumDate() ? 1 : -1));
            m_edit->setDate(d);
        } else {
            m_edit->setDate(d);
        }
    }

    // The caption of the window the box stands in.
    QString titulo() const {
        for (const QWidget* w = m_edit; w; w = w->parentWidget())
            if (!w->windowTitle().isEmpty()) return w->windowTitle();
        return {};
    }

    void selecionaSecaoDoCursor() {
        QLineEdit* c = caixa();
        if (!c || c->hasSelectedText()) return;
        const int p = c->cursorPosition();
        const int s = p <= 2 ? 0 : (p <= 5 ? 1 : 2);
        c->setSelection(kInicio[s], kLargura[s]);
    }

    QDateEdit* m_edit;
    bool m_ativa = false;       // a run of keys is being typed
    bool m_provisoria = false;  // the box shows typed text that is not its date
    QDate m_antes;              // the date when the run began
    QString m_tokens;           // the run's digits and separators
    int m_primeira = 0;         // the section the run began in
    std::array<QString, 3> m_secoes;
    std::array<bool, 3> m_tocada{false, false, false};
    int m_atual = 0;            // the section the last key went to
    bool m_cheia = false;       // and whether it is now full
};

}  // namespace

void takeTypedDates(QDateEdit* edit) {
    static const char kTaken[] = "tavrinoDataDigitada";
    if (edit->property(kTaken).toBool()) return;
    edit->setProperty(kTaken, true);
    auto* filtro = new DigitacaoData(edit);
    edit->installEventFilter(filtro);
    if (QLineEdit* caixa = edit->findChild<QLineEdit*>()) caixa->installEventFilter(filtro);
}

}  // namespace ui
