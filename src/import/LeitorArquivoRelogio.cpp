#include "LeitorArquivoRelogio.h"
#include "core/Numeros.h"
#include "platform/text/Datas.h"
#include "platform/text/LinhasArquivo.h"
#include "platform/text/Text.h"
#include "platform/db/DbError.h"
#include <algorithm>
#include <initializer_list>
#include <limits>

namespace importacao {

namespace {

// The characters of a field: from its first column for its length; a line shorter than
// that gives what exists, an absent field gives the empty text.
QStringView corta(const QString& linha, const CampoLayOut& campo) {
    if (!campo.presente() || campo.ini > linha.size())
        return {};
    return QStringView(linha).mid(campo.ini - 1, campo.tam);
}

// The line ends before the last column of the field.
bool cortado(const QString& linha, const CampoLayOut& campo) {
    return campo.presente() && linha.size() < campo.ini - 1 + campo.tam;
}

bool digitos(QStringView s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int doisDigitos(const QString& s, int inicio) {
    return (s[inicio].unicode() - '0') * 10 + (s[inicio + 1].unicode() - '0');
}

bool horaValida(const QString& hora) {
    if (hora.size() != 5 || hora[2] != QLatin1Char('.'))
        return false;
    return digitos(QStringView(hora).left(2)) && digitos(QStringView(hora).mid(3, 2)) && doisDigitos(hora, 0) <= 23 && doisDigitos(hora, 3) <= 59;
}

const char* textoMotivo(MotivoRelato m) {
    switch (m) {
    case MotivoRelato::Data: return "data inválida";
    case MotivoRelato::Hora: return "hora inválida";
    case MotivoRelato::CrachaNumerico: return "crachá fora do limite numérico da importação";
    case MotivoRelato::CrachaInvalido: return "crachá com caracteres que não são algarismos";
    case MotivoRelato::CrachaTexto: return "crachá com mais de 11 caracteres";
    case MotivoRelato::Relogio: return "relógio com mais de 5 caracteres";
    case MotivoRelato::Funcao: return "função com mais de 5 caracteres";
    case MotivoRelato::Sentido: return "sentido com mais de 5 caracteres";
    case MotivoRelato::CortadaCracha: return "linha termina antes do fim do crachá";
    case MotivoRelato::CortadaData: return "linha termina antes do fim da data";
    case MotivoRelato::CortadaHora: return "linha termina antes do fim da hora";
    case MotivoRelato::CortadaRelogio: return "linha termina antes do fim do relógio";
    case MotivoRelato::SemEmpregado: return "marcação sem empregado (nenhum empregado tem o crachá)";
    }
    return "";
}

} // namespace

std::optional<qint32> CrachaNumerico(QStringView texto) {
    // Digits only, blanks aside, at most ten of them: the badge of almost every line.
    qint64 simples = 0;
    int algarismos = 0;
    bool soDigitos = true;
    for (QChar c : texto) {
        if (c == QLatin1Char(' '))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || (algarismos == 10 && simples > 0)) {
            soDigitos = false;
            break;
        }
        simples = simples * 10 + (c.unicode() - '0');
        if (simples > 0)
            ++algarismos;
    }
    if (soDigitos)
        return simples > std::numeric_limits<qint32>::max() ? std::nullopt
                                                             : std::optional<qint32>(qint32(simples));

    QString s;
    s.reserve(texto.size());
    for (QChar c : texto)
        if (c != QLatin1Char(' '))
            s += c;
    auto digito = [&s](qsizetype k) {
        return k < s.size() && s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9');
    };
    auto sinal = [&s](qsizetype k) {
        return k < s.size() && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'));
    };
    qsizetype n = 0;
    const bool negativo = n < s.size() && s[n] == QLatin1Char('-');
    if (sinal(n))
        ++n;
    // The mantissa's digits without the point, and how many stand before it.
    QString mantissa;
    while (digito(n))
        mantissa += s[n++];
    qint64 ponto = mantissa.size();
    if (n < s.size() && s[n] == QLatin1Char('.')) {
        ++n;
        while (digito(n))
            mantissa += s[n++];
    }
    if (mantissa.isEmpty())
        return 0;
    if (n < s.size() && (s[n].toUpper() == QLatin1Char('E') || s[n].toUpper() == QLatin1Char('D'))) {
        qsizetype e = n + 1;
        const bool expoenteNegativo = e < s.size() && s[e] == QLatin1Char('-');
        if (sinal(e))
            ++e;
        qint64 expoente = 0;
        while (digito(e)) {
            // Far past any 32-bit number either way; stop growing.
            if (expoente < 100000)
                expoente = expoente * 10 + (s[e].unicode() - '0');
            ++e;
        }
        ponto += expoenteNegativo ? -expoente : expoente;
    }
    qsizetype zeros = 0;
    while (zeros < mantissa.size() && mantissa[zeros] == QLatin1Char('0'))
        ++zeros;
    mantissa.remove(0, zeros);
    ponto -= zeros;
    if (mantissa.isEmpty())
        return 0;
    if (ponto > 10)  // eleven digits or more before the point
        return std::nullopt;
    qint64 inteiro = 0;
    for (qint64 k = 0; k < ponto; ++k)
        inteiro = inteiro * 10 + (k < mantissa.size() ? mantissa[k].unicode() - '0' : 0);
    // Rounding by the first digit after the point and whether any other follows.
    const qint64 primeiro = ponto >= 0 ? ponto : -1;
    int decimal = 0;
    bool resto = false;
    if (primeiro >= 0 && primeiro < mantissa.size()) {
        decimal = mantissa[primeiro].unicode() - '0';
        for (qint64 k = primeiro + 1; k < mantissa.size(); ++k)
            resto = resto || mantissa[k] != QLatin1Char('0');
    } else if (primeiro < 0) {
        // Below 0.1 and not zero: rounds to 0.
        decimal = 0;
    }
    if (decimal > 5 || (decimal == 5 && (resto || inteiro % 2 == 1)))
        ++inteiro;
    if (negativo)
        inteiro = -inteiro;
    if (inteiro < std::numeric_limits<qint32>::min() || inteiro > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(inteiro);
}

qsizetype QuantidadeLinhas(const QByteArray& conteudo) {
    qsizetype n = 1;
    const char* d = conteudo.constData();
    for (qsizetype k = 0; k < conteudo.size(); ++k)
        if (d[k] == '\n' || (d[k] == '\r' && (k + 1 == conteudo.size() || d[k + 1] != '\n')))
            ++n;
    return n;
}

qsizetype QuantidadeLinhas(QIODevice& origem, qsizetype pedaco) {
    const qint64 onde = origem.pos();
    qsizetype n = 1;
    bool cr = false;  // the piece before ended with a CR
    QByteArray dados(pedaco, Qt::Uninitialized);
    for (;;) {
        const qint64 lidos = origem.read(dados.data(), pedaco);
        if (lidos < 0)
            throw db::DbError(0, QStringLiteral("Não foi possível ler o arquivo: %1").arg(origem.errorString()));
        if (lidos == 0)
            break;
        const char* d = dados.constData();
        for (qint64 k = 0; k < lidos; ++k) {
            // A CR ends a line unless an LF follows it, in this piece or the next.
            if (cr && d[k] != '\n')
                ++n;
            cr = d[k] == '\r';
            if (d[k] == '\n')
                ++n;
        }
    }
    if (cr)
        ++n;
    origem.seek(onde);
    return n;
}

QString LinhaRelatada::mensagem() const {
    return QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" - Linha: ")
           + QString::number(linha) + QStringLiteral(" - ") + QString::fromUtf8(textoMotivo(motivo))
           + QStringLiteral(": ") + text::trimRight(texto);
}

LeitorArquivoRelogio::LeitorArquivoRelogio(const LayOutRelogio& layout,
                                           const FiltrosLeitura& filtros)
    : m_layout(layout), m_filtros(filtros), m_crachaTexto(CrachaTexto(filtros.idEmpregado)) {
    m_limiteInferior = text::ymd(filtros.inicio.addDays(-1));
    m_limiteSuperior = text::ymd(filtros.fim.addDays(1));
    for (const QString& r : filtros.relogios)
        if (!text::isBlank(r))
            m_relogios << NumeroInicial(r, Brancos::EmQualquerLugar);
    m_funcao = text::trimBlanks(filtros.funcao);
    for (const CampoLayOut* c : {&m_layout.Cracha, &m_layout.Dia, &m_layout.Mes, &m_layout.Ano, &m_layout.Hora,
                                 &m_layout.Minuto, &m_layout.Relogio})
        if (c->presente())
            m_larguraNecessaria = std::max<qsizetype>(m_larguraNecessaria, c->ini - 1 + c->tam);
}

void LeitorArquivoRelogio::le(const QByteArray& conteudo, const QString& arquivo) {
    // One punch at most a line.
    if (!m_destino)
        m_marcacoes.reserve(m_marcacoes.size() + QuantidadeLinhas(conteudo));
    text::LeLinhas(conteudo, [&](QByteArrayView linha) {
        text::fromCp1252(linha, m_linha);
        leLinha(m_linha, arquivo);
    });
}

void LeitorArquivoRelogio::le(QIODevice& origem, const QString& arquivo, qsizetype pedaco) {
    if (!m_destino)
        m_marcacoes.reserve(m_marcacoes.size() + QuantidadeLinhas(origem, pedaco));
    const bool lido = text::LeLinhas(
        origem,
        [&](QByteArrayView linha) {
            text::fromCp1252(linha, m_linha);
            leLinha(m_linha, arquivo);
        },
        pedaco);
    if (!lido)
        throw db::DbError(0, QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, origem.errorString()));
}

bool LeitorArquivoRelogio::passaRelogio(QStringView relogio) const {
    // An empty text: the layout has no clock field. A blank one names no clock.
    if (relogio.isEmpty() || m_relogios.isEmpty())
        return true;
    if (text::isBlank(relogio))
        return false;
    const double valor = NumeroInicial(relogio.toString(), Brancos::EmQualquerLugar);
    for (double r : m_relogios)
        if (r == valor)
            return true;
    return false;
}

void LeitorArquivoRelogio::leLinha(const QString& linha, const QString& arquivo) {
    const qint64 numero = ++m_linhas;
    if (m_progresso)
        m_progresso(numero, linha);
    if (text::isBlank(linha))
        return;

    auto relata = [&](MotivoRelato motivo) {
        m_relatadas.push_back({arquivo, numero, linha, motivo});
    };
    // A line that ends inside a field it needs (a clock still writing it, a file cut short)
    // would give another badge, date, time or clock: the first such field in the line names it.
    if (linha.size() < m_larguraNecessaria) {
        const struct {
            const CampoLayOut& campo;
            MotivoRelato motivo;
        } necessarios[] = {
            {m_layout.Cracha, MotivoRelato::CortadaCracha}, {m_layout.Dia, MotivoRelato::CortadaData},
            {m_layout.Mes, MotivoRelato::CortadaData},      {m_layout.Ano, MotivoRelato::CortadaData},
            {m_layout.Hora, MotivoRelato::CortadaHora},     {m_layout.Minuto, MotivoRelato::CortadaHora},
            {m_layout.Relogio, MotivoRelato::CortadaRelogio},
        };
        const CampoLayOut* primeiro = nullptr;
        MotivoRelato motivo = MotivoRelato::CortadaData;
        for (const auto& n : necessarios)
            if (cortado(linha, n.campo) && (!primeiro || n.campo.ini < primeiro->ini)) {
                primeiro = &n.campo;
                motivo = n.motivo;
            }
        if (primeiro)
            return relata(motivo);
    }

    // The date and the time are built in buffers kept from line to line: most lines of a
    // big file need no text of their own.
    const QStringView ano = corta(linha, m_layout.Ano);
    m_data.resize(0);
    if (m_layout.Ano.tam < 4)
        m_data += ano < QLatin1String("80") ? QLatin1String("20") : QLatin1String("19");
    m_data += ano;
    m_data += corta(linha, m_layout.Mes);
    m_data += corta(linha, m_layout.Dia);
    // Eight digits of a calendar date. Only a date that reads is compared with the window:
    // damaged date bytes sort anywhere, and such a line is reported, never skipped.
    // Lines in a row mostly share their date: the last one that read is not read again.
    const bool dataValida = m_data.size() == 8 && (m_data == m_ultimaDataValida || text::dateFromYmd(m_data).isValid());
    if (dataValida)
        m_ultimaDataValida = m_data;
    if (dataValida && (m_data < m_limiteInferior || m_data > m_limiteSuperior))
        return;
    const QStringView relogio = corta(linha, m_layout.Relogio);
    if (!passaRelogio(relogio))
        return;
    const QStringView funcao = corta(linha, m_layout.Funcao);
    if (!funcao.isEmpty() && !m_funcao.isEmpty() && text::trimBlanks(funcao) != m_funcao)
        return;

    if (!dataValida)
        return relata(MotivoRelato::Data);
    m_hora.resize(0);
    m_hora += corta(linha, m_layout.Hora);
    m_hora += QLatin1Char('.');
    m_hora += corta(linha, m_layout.Minuto);
    if (!horaValida(m_hora))
        return relata(MotivoRelato::Hora);

    const QStringView cracha = corta(linha, m_layout.Cracha);
    qint32 crachaNumerico = 0;
    if (m_crachaTexto) {
        if (text::trimRight(cracha).size() > 11)
            return relata(MotivoRelato::CrachaTexto);
    } else {
        // Digits with padding blanks around them: a sign, a point, an exponent or any
        // other byte makes no badge.
        const QStringView algarismos = text::trimBlanks(cracha);
        if (algarismos.isEmpty() || !digitos(algarismos))
            return relata(MotivoRelato::CrachaInvalido);
        const std::optional<qint32> valor = CrachaNumerico(algarismos);
        if (!valor)
            return relata(MotivoRelato::CrachaNumerico);
        crachaNumerico = *valor;
    }
    const QStringView sentido = text::trimRight(corta(linha, m_layout.Sentido));
    if (text::trimRight(relogio).size() > 5)
        return relata(MotivoRelato::Relogio);
    if (text::trimRight(funcao).size() > 5)
        return relata(MotivoRelato::Funcao);
    if (sentido.size() > 5)
        return relata(MotivoRelato::Sentido);

    MarcacaoLida m;
    m.Cracha = crachaNumerico;
    if (m_crachaTexto)
        m.CrachaTexto = text::trimRight(cracha);
    m.Data = m_data;
    m.Hora = m_hora;
    m.Relogio = text::trimRight(relogio);
    m.Funcao = text::trimRight(funcao);
    m.Sentido = sentido;
    m.Chave = numero;
    if (m_conhecido && !m_conhecido(m))
        m_semEmpregado.push_back({arquivo, numero, linha, MotivoRelato::SemEmpregado});
    if (m_destino)
        m_destino(std::move(m));
    else
        m_marcacoes.push_back(std::move(m));
}

} // namespace importacao
