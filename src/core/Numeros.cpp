#include "Numeros.h"
#include "Globals.h"
#include "platform/text/Text.h"
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

QChar separadorDecimal() {
    return gSeparadorDecimal.isEmpty() ? QLatin1Char(',') : gSeparadorDecimal.at(0);
}

QChar separadorMilhar() {
    return separadorDecimal() == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
}

// A decimal value as its digits: 0.d1 d2 ... dn × 10^ponto (ponto digits before the point),
// exact, so that rounding to a mask's decimals is done on the digits themselves.
struct Decimal {
    bool negativo = false;
    char digitos[48] = {};
    int n = 0;
    int ponto = 0;
};

Decimal deInteiro(quint64 absoluto, bool negativo, int casas) {
    Decimal d;
    d.negativo = negativo;
    char tmp[24];
    int k = 0;
    do {
        tmp[k++] = static_cast<char>('0' + absoluto % 10);
        absoluto /= 10;
    } while (absoluto != 0);
    while (k > 0)
        d.digitos[d.n++] = tmp[--k];
    d.ponto = d.n - casas;
    return d;
}

Decimal deCentavos(qint64 centavos) {
    const bool neg = centavos < 0;
    const quint64 a = neg ? quint64(0) - quint64(centavos) : quint64(centavos);
    return deInteiro(a, neg, 2);
}

// A double taken to 15 significant digits.
Decimal deDouble(double v) {
    Decimal d;
    if (!std::isfinite(v) || v == 0.0)
        return d;
    d.negativo = v < 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // "d.dddddddddddddde+XX"; the character after the first digit is the C library's
    // decimal point, whatever it is.
    const char* e = buf;
    while (*e && *e != 'e' && *e != 'E')
        ++e;
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9')
            d.digitos[d.n++] = *p;
    d.ponto = (*e ? std::atoi(e + 1) : 0) + 1;
    return d;
}

// Plain decimal text as database drivers give numeric fields: [-]digits[.digits].
bool deTextoDecimal(const QString& s, Decimal& d) {
    const QString t = s.trimmed();
    int i = 0;
    const int n = static_cast<int>(t.size());
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        d.negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    bool algum = false;
    bool ponto = false;
    int antes = 0;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
            continue;
        }
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        algum = true;
        if (d.n == 0 && c == QLatin1Char('0')) {  // leading zeros carry no digit
            if (ponto)
                --antes;
            continue;
        }
        if (d.n >= static_cast<int>(sizeof d.digitos))
            return false;
        d.digitos[d.n++] = static_cast<char>(c.unicode());
        if (!ponto)
            ++antes;
    }
    d.ponto = antes;
    return algum;
}

struct Mascara {
    int inteira = 0;       // I: characters before "." (all without one)
    int decimais = 0;      // D
    int minimoInteiro = 0; // digit places from the first "0" on, before "."
    bool agrupa = false;
};

// The mask as the screens' QString or the reports' literal.
template <class Texto>
Mascara analisa(Texto mascara) {
    Mascara m;
    // The point looked for by hand: a mask is a few characters, and every figure of a
    // report passes here.
    qsizetype p = -1;
    for (qsizetype i = 0; i < mascara.size(); ++i)
        if (QChar(mascara[i]) == QLatin1Char('.')) {
            p = i;
            break;
        }
    m.inteira = static_cast<int>(p < 0 ? mascara.size() : p);
    m.decimais = p < 0 ? 0 : static_cast<int>(mascara.size() - p - 1);
    bool zero = false;
    for (int i = 0; i < m.inteira; ++i) {
        const QChar c = QChar(mascara[i]);
        if (c == QLatin1Char(','))
            m.agrupa = true;
        else if (c == QLatin1Char('0'))
            zero = true;
        if (zero && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            ++m.minimoInteiro;
    }
    return m;
}

// The number's text through the mask into `r` (ASCII only: digits, blanks, "-" and the
// separators), so that a report line takes it in place.
using TextoNumero = QVarLengthArray<char16_t, 64>;

void formataEm(Decimal d, const Mascara& m, TextoNumero& r) {
    const int D = m.decimais;

    // Round half away from zero to D decimals.
    const int mantem = d.ponto + D;
    if (mantem < 0) {
        d.n = 0;
    } else if (mantem < d.n) {
        const bool sobe = d.digitos[mantem] >= '5';
        d.n = mantem;
        if (sobe) {
            int k = d.n - 1;
            while (k >= 0 && d.digitos[k] == '9')
                d.digitos[k--] = '0';
            if (k >= 0) {
                ++d.digitos[k];
            } else {
                for (int j = d.n; j > 0; --j)
                    d.digitos[j] = d.digitos[j - 1];
                d.digitos[0] = '1';
                ++d.n;
                ++d.ponto;
            }
        }
    }
    auto digito = [&](int i) { return (i >= 0 && i < d.n) ? d.digitos[i] : '0'; };

    // Integer digits without leading zeros, then the "0" places.
    char inteiros[48];
    int ni = 0;
    for (int i = 0; i < d.ponto && ni < 40; ++i) {
        const char c = digito(i);
        if (ni == 0 && c == '0')
            continue;
        inteiros[ni++] = c;
    }
    bool decimalZero = true;
    for (int i = 0; i < D; ++i)
        if (digito(d.ponto + i) != '0')
            decimalZero = false;
    const bool inteiroZero = ni == 0;
    if (inteiroZero && decimalZero) {
        r.resize(D > 0 ? m.inteira + D + 1 : m.inteira);
        std::fill(r.begin(), r.end(), u' ');
        return;
    }

    // The integer part first, to know how many blanks go before it; then the text in one
    // allocation (every number of a listing or an export comes through here).
    QVarLengthArray<char16_t, 64> parteInteira;
    if (d.negativo)
        parteInteira.append(u'-');
    const int zerosEsquerda = m.minimoInteiro > ni ? m.minimoInteiro - ni : 0;
    const int total = ni + zerosEsquerda;
    const char16_t milhar = separadorMilhar().unicode();
    for (int i = 0; i < total; ++i) {
        if (m.agrupa && i > 0 && (total - i) % 3 == 0)
            parteInteira.append(milhar);
        parteInteira.append(char16_t(i < zerosEsquerda ? '0' : inteiros[i - zerosEsquerda]));
    }
    const qsizetype brancos = std::max<qsizetype>(0, m.inteira - parteInteira.size());
    r.resize(brancos + parteInteira.size() + (D > 0 ? D + 1 : 0));
    char16_t* p = r.data();
    p = std::fill_n(p, brancos, u' ');
    p = std::copy(parteInteira.begin(), parteInteira.end(), p);
    if (D > 0) {
        *p++ = separadorDecimal().unicode();
        for (int i = 0; i < D; ++i)
            *p++ = char16_t(digito(d.ponto + i));
    }
}

QString formata(Decimal d, const QString& mascara) {
    TextoNumero r;
    formataEm(d, analisa(QStringView(mascara)), r);
    return QString(reinterpret_cast<const QChar*>(r.constData()), r.size());
}

void acrescenta(text::Cp1252Lines& linha, Decimal d, QLatin1StringView mascara) {
    TextoNumero r;
    formataEm(d, analisa(mascara), r);
    char* p = linha.reserveTail(r.size());
    for (char16_t c : r)
        *p++ = static_cast<char>(c);
    linha.grow(p);
}

// Zero, whatever the mask, is the mask's width in blanks (formataEm's rule: its integer
// places, and the point and decimals when it has decimals, which is every character of
// it): most of a listing's figures, written with no digits worked out.
void acrescentaZero(text::Cp1252Lines& linha, QLatin1StringView mascara) {
    const qsizetype n = mascara.size();
    linha.fill(int(n > 0 && mascara[n - 1] == QLatin1Char('.') ? n - 1 : n));
}

// A whole count of 10^-casas (hundredths: 2, units: 0) through a mask of as many decimals
// has nothing to round: its digits go straight into the line, as formataEm lays them out,
// right-aligned and never cut (every figure of a card or listing line comes through here).
// False for another mask. Zero is acrescentaZero's.
bool acrescentaExato(text::Cp1252Lines& linha, quint64 absoluto, bool negativo, int casas, QLatin1StringView mascara) {
    const Mascara m = analisa(mascara);
    if (m.decimais != casas || (casas != 0 && casas != 2))
        return false;
    const int D = m.decimais;
    const quint64 divisor = casas == 2 ? 100 : 1;
    quint64 inteiro = absoluto / divisor;
    quint64 fracao = absoluto % divisor;
    char invertidos[24];  // the integer's digits, the units first
    int ni = 0;
    for (; inteiro != 0; inteiro /= 10)
        invertidos[ni++] = static_cast<char>('0' + inteiro % 10);
    const int zerosEsquerda = m.minimoInteiro > ni ? m.minimoInteiro - ni : 0;
    const int total = ni + zerosEsquerda;
    const int milhares = m.agrupa && total > 0 ? (total - 1) / 3 : 0;
    const int tamanhoInteiro = (negativo ? 1 : 0) + total + milhares;
    const int brancos = std::max(0, m.inteira - tamanhoInteiro);
    char* p = linha.reserveTail(brancos + tamanhoInteiro + (D > 0 ? D + 1 : 0));
    p = std::fill_n(p, brancos, ' ');
    if (negativo)
        *p++ = '-';
    const char milhar = static_cast<char>(separadorMilhar().unicode());
    for (int i = 0; i < total; ++i) {
        if (m.agrupa && i > 0 && (total - i) % 3 == 0)
            *p++ = milhar;
        *p++ = i < zerosEsquerda ? '0' : invertidos[total - 1 - i];
    }
    if (D > 0) {
        *p++ = static_cast<char>(separadorDecimal().unicode());
        for (int k = D - 1; k >= 0; --k, fracao /= 10)
            p[k] = static_cast<char>('0' + fracao % 10);
        p += D;
    }
    linha.grow(p);
    return true;
}

int valorDigito(const QString& s, int posicao1) {
    if (posicao1 < 1 || posicao1 > s.size())
        return 0;
    const QChar c = s[posicao1 - 1];
    return (c.unicode() >= '0' && c.unicode() <= '9') ? c.unicode() - '0' : 0;
}

bool posicoesEmBranco(const QString& s, std::initializer_list<std::pair<int, int>> faixas) {
    for (auto [de, ate] : faixas)
        for (int p = de; p <= ate; ++p)
            if (p <= s.size() && s[p - 1] != QLatin1Char(' '))
                return false;
    return true;
}

int digitoModulo11(int soma) {
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

QString FormataNumero(const QVariant& valor, const QString& mascara) {
    if (!valor.isValid() || valor.isNull())
        return formata(Decimal(), mascara);
    if (valor.metaType() == QMetaType::fromType<Horas>())
        return formata(deCentavos(valor.value<Horas>().centavos()), mascara);
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar: {
        const qint64 v = valor.toLongLong();
        const bool neg = v < 0;
        return formata(deInteiro(neg ? quint64(0) - quint64(v) : quint64(v), neg, 0), mascara);
    }
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return formata(deInteiro(valor.toULongLong(), false, 0), mascara);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString s = valor.toString();
        Decimal d;
        if (deTextoDecimal(s, d))
            return formata(d, mascara);
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        return formata(ok ? deDouble(v) : Decimal(), mascara);
    }
    default:
        return formata(deDouble(valor.toDouble()), mascara);
    }
}

QString FormataNumero(const Horas& valor, const QString& mascara) {
    return formata(deCentavos(valor.centavos()), mascara);
}

QString FormataNumeroCentavos(qint64 centavos, const QString& mascara) {
    return formata(deCentavos(centavos), mascara);
}

void AcrescentaNumero(text::Cp1252Lines& linha, const Horas& valor, QLatin1StringView mascara) {
    AcrescentaNumeroCentavos(linha, valor.centavos(), mascara);
}

void AcrescentaNumeroCentavos(text::Cp1252Lines& linha, qint64 centavos, QLatin1StringView mascara) {
    if (centavos == 0)
        return acrescentaZero(linha, mascara);
    const bool neg = centavos < 0;
    const quint64 a = neg ? quint64(0) - quint64(centavos) : quint64(centavos);
    if (!acrescentaExato(linha, a, neg, 2, mascara))
        acrescenta(linha, deInteiro(a, neg, 2), mascara);
}

void AcrescentaInteiro(text::Cp1252Lines& linha, qint64 valor, QLatin1StringView mascara) {
    if (valor == 0)
        return acrescentaZero(linha, mascara);
    const bool neg = valor < 0;
    const quint64 a = neg ? quint64(0) - quint64(valor) : quint64(valor);
    if (!acrescentaExato(linha, a, neg, 0, mascara))
        acrescenta(linha, deInteiro(a, neg, 0), mascara);
}

QString FormataZero(const QString& mascara) {
    const Mascara m = analisa(mascara);
    QString r = QStringLiteral("0");
    if (m.decimais > 0)
        r += separadorDecimal() + QString(m.decimais, QLatin1Char('0'));
    return r.rightJustified(m.inteira + (m.decimais > 0 ? m.decimais + 1 : 0), QLatin1Char(' '));
}

QVariant ConverteNumero(const QString& texto, const QString& flag) {
    const bool pontoDecimal = separadorDecimal() == QLatin1Char('.');
    QString limpo;
    limpo.reserve(texto.size());
    for (QChar c : texto) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            limpo += c;
        else if (c == QLatin1Char('-'))
            limpo += c;
        else if (c == QLatin1Char(','))
            limpo += pontoDecimal ? QString() : QStringLiteral(".");
        else if (c == QLatin1Char('.') && pontoDecimal)
            limpo += c;
    }
    // A plain numeric reader: optional leading "-", digits, at most one point; it stops at
    // the first character that does not fit.
    int i = 0;
    const int n = static_cast<int>(limpo.size());
    if (i < n && limpo[i] == QLatin1Char('-'))
        ++i;
    bool ponto = false;
    while (i < n) {
        const QChar c = limpo[i];
        if (c == QLatin1Char('.') && !ponto)
            ponto = true;
        else if (c.unicode() < '0' || c.unicode() > '9')
            break;
        ++i;
    }
    bool ok = false;
    double v = limpo.left(i).toDouble(&ok);
    if (!ok)
        v = 0.0;
    if (v == 0.0) {
        if (flag == QLatin1String("1"))
            return QVariant(QString());
        v = 0.0;  // no negative zero
    }
    return QVariant(v);
}

namespace {

qint64 escala(int casas) {
    qint64 e = 1;
    for (int k = 0; k < casas; ++k)
        e *= 10;
    return e;
}

// A double in units of 10^-casas, half away from zero; the product is first taken to nine
// decimals, so that a decimal text's binary error (1.005 is 1.00499999...) does not decide.
qint64 emUnidadesDe(double v, int casas) {
    const double x = std::round(v * double(escala(casas)) * 1e9) / 1e9;
    if (!std::isfinite(x) || std::fabs(x) > 9.0e17)
        return 0;
    return std::llround(x);
}

// Whole part and the decimals without trailing zeros.
std::pair<QString, QString> partes(qint64 valor, int casas) {
    const qint64 e = escala(casas);
    const quint64 a = valor < 0 ? quint64(0) - quint64(valor) : quint64(valor);
    QString decimais =
        text::padKeep(QString::number(a % quint64(e)), casas, text::Align::Right, QLatin1Char('0'));
    while (decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    return {QString::number(a / quint64(e)), decimais};
}

} // namespace

qint64 EmUnidades(double valor, int casas) { return emUnidadesDe(valor, casas); }

QString FormataDecimalCompacto(qint64 valor, int casas) {
    auto [inteiro, decimais] = partes(valor, casas);
    if (inteiro == QLatin1String("0"))
        inteiro.clear();
    return (valor < 0 ? QStringLiteral("-") : QString()) + inteiro + separadorDecimal() + decimais;
}

QString TextoDecimalPonto(qint64 valor, int casas) {
    const auto [inteiro, decimais] = partes(valor, casas);
    return (valor < 0 ? QStringLiteral("-") : QString()) + inteiro +
           (decimais.isEmpty() ? QString() : QStringLiteral(".") + decimais);
}

QString TextoDecimal(qint64 valor, int casas) {
    QString t = TextoDecimalPonto(valor, casas);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString LimpaNumero(const QString& texto) {
    const QChar sep = separadorDecimal();
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if ((c.unicode() >= '0' && c.unicode() <= '9') || c == sep)
            r += c;
    return r;
}

int DigitoPIS(QStringView pis) {
    static constexpr int pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    if (pis.size() < 10) return -1;
    int soma = 0;
    for (int i = 0; i < 10; ++i) {
        const QChar c = pis[i];
        if (c.unicode() < '0' || c.unicode() > '9') return -1;
        soma += (c.unicode() - '0') * pesos[i];
    }
    return digitoModulo11(soma);
}

bool PISConfere(const QString& pis) {
    if (pis.trimmed().isEmpty()) return true;
    if (pis.size() != 11) return false;
    const int d = DigitoPIS(pis);
    return d >= 0 && pis[10] == QLatin1Char(static_cast<char>('0' + d));
}

QString DigitoCNPJ(const QString& cnpj) {
    if (posicoesEmBranco(cnpj, {{2, 3}, {5, 7}, {9, 11}, {13, 16}}))
        return QStringLiteral("  ");
    static constexpr int posicoes[12] = {2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16};
    static constexpr int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[12] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    int soma1 = 0;
    int soma2 = 0;
    for (int i = 0; i < 12; ++i) {
        const int v = valorDigito(cnpj, posicoes[i]);
        soma1 += v * pesos1[i];
        soma2 += v * pesos2[i];
    }
    const int d1 = digitoModulo11(soma1);
    const int d2 = digitoModulo11(soma2 + d1 * 2);
    return QString::number(d1) + QString::number(d2);
}

QString DigitoCPF(const QString& cpf) {
    if (posicoesEmBranco(cpf, {{1, 3}, {5, 7}, {9, 11}, {13, 14}}))
        return QStringLiteral("  ");
    static constexpr int posicoes[9] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
    int soma1 = 0;
    int soma2 = 0;
    for (int i = 0; i < 9; ++i) {
        const int v = valorDigito(cpf, posicoes[i]);
        soma1 += v * (10 - i);
        soma2 += v * (11 - i);
    }
    const int d1 = digitoModulo11(soma1);
    const int d2 = digitoModulo11(soma2 + d1 * 2);
    return QString::number(d1) + QString::number(d2);
}
