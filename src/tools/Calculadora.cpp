/*
 * Turns key presses into the entry, accumulator, memory and tape of a fixed-point calculator with
 * a pending operator. Typed characters are mapped to keys, and digits edit the stored entry
 * directly. Other keys work on a wide copy of the state, which is written back, together with its
 * tape lines, only when no message was produced. The arithmetic helpers differ by mode: plain
 * figures are scaled by ten thousand, while times go through whole minutes and back.
 */
#include "Calculadora.h"
#include <cmath>
#include <limits>

namespace ferramentas {

namespace {

using Largo = __int128;

const QString kTraco = QString(20, QLatin1Char('-'));
const QString kIgual = QString(20, QLatin1Char('='));
const QString kForaDoLimite =
    QStringLiteral("O resultado ultrapassa o limite da calculadora. Nada foi alterado.");
const QString kMinutosDemais =
    QStringLiteral("No modo horas os minutos vão de 00 a 59: um dígito que daria 60 minutos ou "
                   "mais não é aceito. Nada foi alterado.");
const QString kRaizNegativa =
    QStringLiteral("Não existe raiz quadrada de número negativo. Nada foi alterado.");

// Results are worked out in 128 bits, so an overflow of the stored 64 bits is still visible here;
// the test must come before the narrowing cast.
bool cabe(Largo v) {
    return v >= Largo(std::numeric_limits<qint64>::min()) &&
           v <= Largo(std::numeric_limits<qint64>::max());
}

// Taken in the wide type because the magnitude of the smallest 64-bit value does not fit in 64
// bits.
Largo absoluto(Largo v) { return v < 0 ? -v : v; }

// num / den rounded half to even (den > 0 or < 0).
Largo divideParaPar(Largo num, Largo den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Division truncates toward zero and the remainder takes the sign of num, so the two branches
    // below move q away from zero in opposite directions. For example 5/2 is an exact half with q
    // = 2, even, and stays 2; 7/2 has q = 3, odd, and becomes 4; -7/2 becomes -4.
    Largo q = num / den;
    Largo r = num % den;
    if (r < 0) {
        r = -r;
        const Largo dobro = r * 2;
        if (dobro > den || (dobro == den && (q % 2) != 0))
            --q;
    } else {
        const Largo dobro = r * 2;
        if (dobro > den || (dobro == den && (q % 2) != 0))
            ++q;
    }
    return q;
}

// num / den rounded half away from zero: how an hour quantity is taken to the minute.
Largo divideAfastando(Largo num, Largo den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Rounding the magnitude and restoring the sign afterwards keeps both signs symmetric: 5/2
    // gives 3 and -5/2 gives -3.
    const Largo a = absoluto(num);
    Largo q = a / den;
    if ((a % den) * 2 >= den)
        ++q;
    return num < 0 ? -q : q;
}

// h.mm in ten-thousandths to whole minutes: hundredths past the second place are dropped; a
// negative time is the negative of its absolute value (-1.30 is -90 minutes).
Largo emMinutos(Largo v) {
    const Largo a = absoluto(v);
    // 1.30 is stored as 13000: one whole unit gives 60, and the remaining 3000 / 100 gives 30, so
    // 90 minutes.
    const Largo m = (a / Calculadora::kUnidade) * 60 + (a % Calculadora::kUnidade) / 100;
    return v < 0 ? -m : m;
}

// Whole minutes to h.mm in ten-thousandths (-90 minutes give -1.30).
Largo deMinutos(Largo minutos) {
    const Largo a = absoluto(minutos);
    // 90 minutes give 1 * 10000 + 30 * 100 = 13000, the stored form of 1.30.
    const Largo v = (a / 60) * Calculadora::kUnidade + (a % 60) * 100;
    return minutos < 0 ? -v : v;
}

} // namespace

// The working copy of one key press. Its figures are wide so that a result can leave the 64-bit
// range and be tested before it is stored; fita holds just the lines this key adds to the tape.
struct Calculadora::Estado {
    Largo valor;
    Largo acumulador;
    Largo memoria;
    QString operacao;
    bool decimal;
    int casas;
    QStringList fita;
};

Calculadora::Calculadora(QChar separadorDecimal, QChar separadorMilhar)
    : m_decimalSep(separadorDecimal), m_milharSep(separadorMilhar) {}

QString Calculadora::renderiza(qint64 valor) const { return renderiza(valor, m_horas); }

// The mode is a parameter so that a plain count can be rendered without forced minute places even
// while hour mode is on.
QString Calculadora::renderiza(qint64 valor, bool horas) const {
    const Largo a = absoluto(Largo(valor));
    const qint64 inteiro = qint64(a / kUnidade);
    const int fracao = int(a % kUnidade);
    QString texto;
    if (inteiro > 0) {
        const QString digitos = QString::number(inteiro);
        for (qsizetype i = 0; i < digitos.size(); ++i) {
            // A separator goes before a digit when a multiple of three digits remains: 1234567
            // gets one at i = 1 and i = 4. A zero integer part prints no digit, so a half is ",5".
            if (i > 0 && (digitos.size() - i) % 3 == 0)
                texto += m_milharSep;
            texto += digitos[i];
        }
    }
    // Padding to four digits keeps the leading zeros of the fraction: 500 becomes "0500" and then,
    // trimmed, "05".
    QString decimais = QStringLiteral("%1").arg(fracao, 4, 10, QLatin1Char('0'));
    while (decimais.size() > (horas ? 2 : 0) && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    return (valor < 0 ? QStringLiteral("-") : QString()) + texto + m_decimalSep + decimais;
}

// The entry rounded to a whole number, without separators (zero: empty), for the length
// test of digit entry.
QString Calculadora::comprimentoInteiro(qint64 v) const {
    const Largo inteiro = divideAfastando(Largo(v), kUnidade);
    return inteiro == 0 ? QString() : QString::number(qint64(inteiro));
}

QString Calculadora::visor(bool marcador) const {
    // The padding never cuts: a longer figure is returned whole and makes the display text wider.
    const QString texto = renderiza(m_valor).rightJustified(marcador ? 17 : 16, QLatin1Char(' '));
    if (!marcador)
        return texto;
    return (m_memoria != 0 ? QStringLiteral("M") : QStringLiteral(" ")) + texto;
}

bool Calculadora::digito(int d) {
    const int comprimento = int(comprimentoInteiro(m_valor).size());
    // Whole-number entry stops once the rounded entry has more than 10 characters. Decimals stop
    // after four places, or after three when the integer part is that long.
    if ((!m_decimal && comprimento > 10) || m_casas > 3 || (m_casas > 2 && comprimento > 10))
        return false;
    // Digits extend a negative entry away from zero, as they do a positive one.
    const qint64 sinal = m_valor < 0 ? -1 : 1;
    if (!m_decimal) {
        m_valor = m_valor * 10 + sinal * d * kUnidade;
    } else {
        // The weight of the next decimal place in ten-thousandths: 1000 for the first, 1 for the
        // fourth. Typing 1.25 goes 10000, 12000, 12500.
        qint64 peso = 1000;
        for (int i = 0; i < m_casas; ++i)
            peso /= 10;
        m_valor += sinal * d * peso;
        ++m_casas;
    }
    return true;
}

// Applies the pending operator to accumulator and entry, leaving the result in e.valor. Without an
// operator the entry stands as it is. On overflow e.valor is untouched, so callers can still
// render it. A zero divisor matches no branch and the result stays 0.
std::optional<QString> Calculadora::calcula(Estado& e) const {
    if (e.operacao.isEmpty())
        return std::nullopt;
    const QChar op = e.operacao[0];
    Largo resultado = 0;
    if (m_horas) {
        // The accumulator is a time in every hour operation. The entry is a time for "+" and "-"
        // but a plain factor for "*" and "/": 1.30 * 2 is 90 * 20000 / 10000 = 180 minutes, shown
        // as 3,00.
        const Largo acc = emMinutos(e.acumulador);
        if (op == u'+')
            resultado = deMinutos(acc + emMinutos(e.valor));
        else if (op == u'-')
            resultado = deMinutos(acc - emMinutos(e.valor));
        else if (op == u'*')
            resultado = deMinutos(divideAfastando(acc * e.valor, kUnidade));
        else if (e.valor != 0)
            resultado = deMinutos(divideAfastando(acc * kUnidade, e.valor));
    } else {
        // Both operands carry the scale of 10000, so a product is divided by it once and a
        // dividend is multiplied by it first: 1 / 3 is 10000 * 10000 / 30000 = 3333.
        if (op == u'+')
            resultado = e.acumulador + e.valor;
        else if (op == u'-')
            resultado = e.acumulador - e.valor;
        else if (op == u'*')
            resultado = divideParaPar(e.acumulador * e.valor, kUnidade);
        else if (e.valor != 0)
            resultado = divideParaPar(e.acumulador * kUnidade, e.valor);
    }
    if (!cabe(resultado))
        return kForaDoLimite;
    e.valor = resultado;
    return std::nullopt;
}

// Computes a percentage only when a product is pending; with another operator, or none, it keeps
// the entry and drops the operation.
std::optional<QString> Calculadora::porcentagem(Estado& e) const {
    if (e.operacao == QLatin1String("*")) {
        if (m_horas) {
            const Largo minutos = emMinutos(e.valor);
            // The time's minutes: a count, not an h.mm.
            e.fita << renderiza(qint64(minutos * kUnidade), false) << QStringLiteral("%");
            // The accumulator is the rate and the entry the time: 10 * 1.30 % is 100000 * 90 /
            // 1000000 = 9 minutes, or 0,09.
            e.valor = deMinutos(divideAfastando(e.acumulador * minutos, Largo(100) * kUnidade));
        } else {
            e.fita << renderiza(qint64(e.valor)) << QStringLiteral("%");
            // 200 * 10 % first gives 2000 at four places, then 20 after the division by 100.
            const Largo produto = divideParaPar(e.acumulador * e.valor, kUnidade);
            e.valor = divideParaPar(produto, 100);
        }
        if (!cabe(e.valor))
            return kForaDoLimite;
        e.fita << renderiza(qint64(e.valor)) << kTraco;
    }
    e.acumulador = 0;
    e.operacao.clear();
    e.decimal = false;
    return std::nullopt;
}

// After the digit path, each key changes only the copy e. A message leaves the members and the
// tape as they were, so a new key should write to e and not to the members.
std::optional<QString> Calculadora::tecla(Tecla t, int d) {
    if (t == Tecla::Digito) {
        // In h.mm the first decimal is the tens of the minutes: 6 and past would be 60 or more.
        if (m_horas && m_decimal && m_casas == 0 && d >= 6)
            return kMinutosDemais;
        digito(d);
        return std::nullopt;
    }
    Estado e{m_valor, m_acumulador, m_memoria, m_operacao, m_decimal, m_casas, {}};
    // Reads e.valor at the moment of the call, so the same lambda prints the operand before a
    // calculation and the result after it.
    const auto entrada = [&] { return renderiza(qint64(e.valor)); };
    std::optional<QString> erro;
    switch (t) {
    case Tecla::Soma:
    case Tecla::Subtrai:
    case Tecla::Multiplica:
    case Tecla::Divide: {
        const QString op = t == Tecla::Soma        ? QStringLiteral("+")
                           : t == Tecla::Subtrai    ? QStringLiteral("-")
                           : t == Tecla::Multiplica ? QStringLiteral("*")
                                                    : QStringLiteral("/");
        e.fita << entrada() << op;
        // An error does not leave the switch: the changes that follow are made to the copy and
        // thrown away with it.
        erro = calcula(e);
        // The running result becomes the left operand of the new operator, so chains go strictly
        // left to right: 2 + 3 * 4 = gives 20.
        e.acumulador = e.valor;
        e.valor = 0;
        e.casas = 0;
        e.decimal = false;
        e.operacao = op;
        break;
    }
    case Tecla::Igual:
        e.fita << entrada();
        erro = calcula(e);
        e.fita << QStringLiteral("=") << entrada() << kTraco;
        e.acumulador = 0;
        e.operacao.clear();
        e.decimal = false;
        break;
    case Tecla::Porcentagem:
        erro = porcentagem(e);
        break;
    case Tecla::Ponto:
        e.decimal = true;
        break;
    case Tecla::LimpaEntrada:
        // Ends the decimal entry too: the next digit starts a whole number again.
        e.valor = 0;
        e.decimal = false;
        e.casas = 0;
        break;
    case Tecla::TrocaSinal:
        e.valor = -e.valor;
        // Only the smallest 64-bit value fails here, since its positive counterpart is one past
        // the maximum.
        if (!cabe(e.valor))
            erro = kForaDoLimite;
        break;
    case Tecla::Raiz: {
        if (e.valor < 0)
            return kRaizNegativa;
        e.fita << entrada() << QStringLiteral("RQ");
        // The scale is removed before the root and put back after it: 2 is 20000, its root
        // 1.41421... and the stored result 14142.
        const double raiz = std::sqrt(double(qint64(e.valor)) / double(kUnidade));
        e.valor = Largo(std::nearbyint(raiz * double(kUnidade)));
        e.fita << entrada() << kTraco;
        break;
    }
    case Tecla::MemoriaSoma:
    case Tecla::MemoriaSubtrai:
        e.fita << entrada()
               << (t == Tecla::MemoriaSoma ? QStringLiteral("M+") : QStringLiteral("M-"));
        e.memoria += t == Tecla::MemoriaSoma ? e.valor : -e.valor;
        if (!cabe(e.memoria))
            erro = kForaDoLimite;
        // The entry is consumed, but the accumulator and the pending operator stay, so a
        // calculation under way can go on.
        e.valor = 0;
        e.casas = 0;
        e.decimal = false;
        break;
    case Tecla::MemoriaLe:
        e.valor = e.memoria;
        e.fita << entrada() << QStringLiteral("MR");
        break;
    case Tecla::MemoriaLimpa:
        e.memoria = 0;
        break;
    // Clears the calculation but not the memory, and rules a line of "=" on the tape.
    case Tecla::Limpa:
        e.fita << kIgual;
        e.valor = 0;
        e.acumulador = 0;
        e.casas = 0;
        e.operacao.clear();
        e.decimal = false;
        break;
    case Tecla::Digito:
        break;
    }
    if (erro)
        return erro;
    // The narrowing is sound because every step that can enlarge a figure was range-tested above.
    m_valor = qint64(e.valor);
    m_acumulador = qint64(e.acumulador);
    m_memoria = qint64(e.memoria);
    m_operacao = e.operacao;
    m_decimal = e.decimal;
    m_casas = e.casas;
    for (const QString& linha : std::as_const(e.fita))
        m_fita += linha + QStringLiteral("\r\n");
    return std::nullopt;
}

// The return value tells whether the character is a key, not whether it was accepted: a refused
// key also returns true, and *mensagem carries the reason or is emptied.
bool Calculadora::caractere(QChar c, std::optional<QString>* mensagem) {
    std::optional<QString> r;
    if (c >= u'0' && c <= u'9') {
        r = tecla(Tecla::Digito, c.unicode() - u'0');
    } else {
        switch (c.unicode()) {
        case u'+': r = tecla(Tecla::Soma); break;
        case u'-': r = tecla(Tecla::Subtrai); break;
        case u'*': r = tecla(Tecla::Multiplica); break;
        case u'/': r = tecla(Tecla::Divide); break;
        case u'=':
        case u'\r': r = tecla(Tecla::Igual); break;
        case u'%': r = tecla(Tecla::Porcentagem); break;
        case u'.': r = tecla(Tecla::Ponto); break;
        case u'E':
        case u'e': r = tecla(Tecla::LimpaEntrada); break;
        case u'C':
        case u'c': r = tecla(Tecla::Limpa); break;
        default: return false;
        }
    }
    if (mensagem)
        *mensagem = r;
    return true;
}

void Calculadora::defineHoras(bool horas) {
    // Converting an entry already in the requested form would change its value.
    if (horas == m_horas)
        return;
    m_horas = horas;
    const Largo a = absoluto(Largo(m_valor));
    // Only the fraction is converted, on the magnitude: 1.5 has fraction 5000, and 60 * 5000 / 100
    // = 3000 makes it 1.30; back, 100 * 3000 / 60 = 5000.
    const Largo inteiro = (a / kUnidade) * kUnidade;
    const Largo fracao = a - inteiro;
    // Decimal hours to h.mm (sixtieths as hundredths) or back, then to two places.
    const Largo convertida = horas ? divideParaPar(60 * fracao, 100) : divideParaPar(100 * fracao, 60);
    const Largo r = divideParaPar(inteiro + convertida, 100) * 100;
    m_valor = qint64(m_valor < 0 ? -r : r);
}

} // namespace ferramentas
