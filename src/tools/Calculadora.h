#pragma once
// The desk calculator without its window: keys in; the entry, the accumulator, the memory and
// the paper tape out. Values are exact fixed point, a signed 64-bit count of ten-thousandths;
// products and quotients are worked out wider and rounded back to four places, half to even.
// In the hour mode figures are h.mm (1.30 is ninety minutes): "+" and "-" run on whole
// minutes, and a product, a quotient or a percentage of a time is rounded to the minute, half
// away from zero, as every hour quantity of the program is.
//
// A key whose result would leave the range, and the root of a negative entry, change nothing
// (neither the state nor the tape) and give a message for the window to show.
#include <QString>
#include <QStringList>
#include <optional>

namespace ferramentas {

class Calculadora {
public:
    // One key of the button grid or of the keyboard.
    enum class Tecla {
        Digito, Soma, Subtrai, Multiplica, Divide, Igual, Porcentagem, Ponto, LimpaEntrada,
        TrocaSinal, Raiz, MemoriaSoma, MemoriaSubtrai, MemoriaLe, MemoriaLimpa, Limpa
    };

    // The separators of the renderings ("," and "." in Brazil).
    explicit Calculadora(QChar separadorDecimal = QLatin1Char(','),
                         QChar separadorMilhar = QLatin1Char('.'));

    // A key; `digito` for Tecla::Digito. Returns the message when the key was refused for
    // its result (nothing changed then), or, in hour mode, for minutes of 60 or more; a digit
    // past the entry's limits is ignored silently and gives no message.
    std::optional<QString> tecla(Tecla t, int digito = 0);
    // A character typed into the display; false when it is no key (nothing happens).
    bool caractere(QChar c, std::optional<QString>* mensagem = nullptr);
    // The mode: hour mode on or off. Switching converts the entry only.
    void defineHoras(bool horas);
    bool horas() const { return m_horas; }

    // The display: with the memory marker ("M" or one blank, then the value padded to 17)
    // or without it (padded to 16).
    QString visor(bool marcador = true) const;
    // A value as the display and the tape render it: grouped integer part, the decimal
    // separator always, the decimals without trailing zeros; in hour mode at least the two
    // places of the minutes ("9,10", not "9,1", which reads as nine hours and one minute).
    QString renderiza(qint64 valor) const;

    // The tape: one line per item, each ended by CR LF.
    const QString& fita() const { return m_fita; }
    void limpaFita() { m_fita.clear(); }

    qint64 valor() const { return m_valor; }          // ten-thousandths
    qint64 acumulador() const { return m_acumulador; }
    qint64 memoria() const { return m_memoria; }
    QString operacao() const { return m_operacao; }
    bool decimal() const { return m_decimal; }
    int casas() const { return m_casas; }

    static constexpr qint64 kUnidade = 10000;

private:
    struct Estado;
    bool digito(int d);
    std::optional<QString> calcula(Estado& e) const;
    std::optional<QString> porcentagem(Estado& e) const;
    QString comprimentoInteiro(qint64 v) const;

    qint64 m_valor = 0;
    qint64 m_acumulador = 0;
    qint64 m_memoria = 0;
    QString m_operacao;
    bool m_decimal = false;
    int m_casas = 0;
    bool m_horas = false;
    // renderiza with or without the minutes' two places.
    QString renderiza(qint64 valor, bool horas) const;
    QString m_fita;
    QChar m_decimalSep;
    QChar m_milharSep;
};

} // namespace ferramentas
