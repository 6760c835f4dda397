/*
 * Turns the bytes of Tavrino.INI into a Configuracao. CarregaConfiguracao reads the file,
 * LeConfiguracao cuts it into lines, and leLinha looks each line's key up in two tables and stores
 * the value through a member pointer. Lines are applied in file order over the defaults, and
 * ValidaConfiguracao runs last, so every path returns checked values.
 */
#include "Configuracao.h"
#include "platform/text/Text.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// How a key's value is taken from column 10 on.
enum class Forma { Resto, RestoMaiusculo, Um, Dois };

struct Chave {
    const char* nome;
    Forma forma;
    QString Configuracao::*campo;  // nullptr: CDECIMAL, held as a number
};

// Names must be eight upper-case characters, because leLinha compares them with the first eight of
// the line after raising those to upper case. A new text key needs only a row here; a row without
// a member is treated as the number of decimals.
const Chave kChaves[] = {
    {"SERVIDOR", Forma::Resto, &Configuracao::servidor},
    {"TIPOHORA", Forma::Dois, &Configuracao::tipoHora},
    {"CDECIMAL", Forma::Um, nullptr},
    {"NARRINSS", Forma::Um, &Configuracao::narraInss},
    {"SENHASQL", Forma::Resto, &Configuracao::senhaSQL},
    {"IUSUARIO", Forma::Resto, &Configuracao::usuarioSQL},
    {"ILEITURA", Forma::Resto, &Configuracao::usuarioLeitura},
    {"SLEITURA", Forma::Resto, &Configuracao::senhaLeitura},
    {"TPACESSO", Forma::Resto, &Configuracao::tipoAcesso},
    {"IMPRESSO", Forma::Um, &Configuracao::tipoImpressora},
    {"EMPORDEM", Forma::Um, &Configuracao::ordemEmpregados},
    {"BCODADOS", Forma::Resto, &Configuracao::bancoDados},
    {"LCONEXAO", Forma::Resto, &Configuracao::stringConexao},
    {"ESPECIAL", Forma::Resto, &Configuracao::especial},
    {"TIPORELO", Forma::Um, &Configuracao::tipoRelogio},
    {"IDEMPAPO", Forma::RestoMaiusculo, &Configuracao::idEmpregadoPadrao},
    {"MANUTUSR", Forma::Resto, &Configuracao::usuarioManutencao},
    {"MANUTSNH", Forma::Resto, &Configuracao::senhaManutencaoHash},
    {"RAIZINSC", Forma::Resto, &Configuracao::raizInscricao},
};

// Keys of whole numbers: a value that is no number above 0 keeps the default.
struct ChaveNumero {
    const char* nome;
    int Configuracao::*campo;
};

const ChaveNumero kNumeros[] = {
    {"ESPERABD", &Configuracao::esperaBloqueio},
    {"OCIOSOEX", &Configuracao::limiteOcioso},
    {"ESPERREG", &Configuracao::esperaRegistro},
    {"TEMPOSQL", &Configuracao::limiteConsulta},
};

// Column 9 is skipped whatever it holds: "CDECIMAL=4" gives the key "CDECIMAL" and the value "4".
// The first matching key ends the search.
void leLinha(Configuracao& c, const QString& linha) {
    const QString chave = linha.left(8).toUpper();
    const QString resto = linha.mid(9);
    for (const ChaveNumero& k : kNumeros) {
        if (chave != QLatin1String(k.nome))
            continue;
        bool ok = false;
        const int valor = resto.trimmed().toInt(&ok);
        // Text, an empty value, zero, a negative or a number too large for an int leaves the field
        // as it was, including a value set by an earlier line.
        if (ok && valor > 0)
            c.*k.campo = valor;
        return;
    }
    for (const Chave& k : kChaves) {
        if (chave != QLatin1String(k.nome))
            continue;
        QString valor;
        switch (k.forma) {
        case Forma::Resto: valor = resto; break;
        case Forma::RestoMaiusculo: valor = resto.toUpper(); break;
        case Forma::Um: valor = resto.left(1).toUpper(); break;
        case Forma::Dois: valor = resto.left(2).toUpper(); break;
        }
        // Only the first character counts, and anything but a digit gives 0, which
        // ValidaConfiguracao then replaces with the default.
        if (k.campo)
            c.*k.campo = valor;
        else
            c.casasDecimais = (!valor.isEmpty() && valor[0] >= QLatin1Char('0')
                               && valor[0] <= QLatin1Char('9'))
                                  ? valor[0].unicode() - '0'
                                  : 0;
        return;
    }
    // A line with no known key is taken whole as the server, and a later one replaces it.
    if (!text::isBlank(linha))
        c.servidor = linha;
}

} // namespace

// Each field is checked alone, so one bad code does not disturb the others. The codes are compared
// in upper case, as leLinha stores them.
void ValidaConfiguracao(Configuracao& c) {
    const Configuracao padrao;
    if (c.tipoHora != QLatin1String("HC") && c.tipoHora != QLatin1String("HM")
        && c.tipoHora != QLatin1String("HR"))
        c.tipoHora = padrao.tipoHora;
    if (c.casasDecimais < 2 || c.casasDecimais > 6)
        c.casasDecimais = padrao.casasDecimais;
    if (c.tipoImpressora != QLatin1String("M") && c.tipoImpressora != QLatin1String("L"))
        c.tipoImpressora = padrao.tipoImpressora;
    if (c.ordemEmpregados != QLatin1String("C") && c.ordemEmpregados != QLatin1String("N"))
        c.ordemEmpregados = padrao.ordemEmpregados;
    if (c.tipoRelogio != QLatin1String("M") && c.tipoRelogio != QLatin1String("E"))
        c.tipoRelogio = padrao.tipoRelogio;
}

Configuracao LeConfiguracao(const QByteArray& conteudo, QString* erro) {
    Configuracao c;
    // Lines are cut from the bytes before any decoding, so that an oversized line is refused
    // without ever becoming a text.
    const char* dados = conteudo.constData();
    const qsizetype total = conteudo.size();
    qsizetype inicio = 0;
    qsizetype numero = 0;
    while (inicio < total) {
        // Counts from 1 and includes blank lines, so the number in the message is the line's place
        // in the file.
        ++numero;
        qsizetype fim = inicio;
        while (fim < total && dados[fim] != '\n' && dados[fim] != '\r')
            ++fim;
        if (fim - inicio > kTamanhoMaximoLinha) {
            if (erro)
                *erro = QStringLiteral("Arquivo de configuração Tavrino.INI: a linha %1 tem mais "
                                       "de %2 caracteres.")
                            .arg(numero)
                            .arg(kTamanhoMaximoLinha);
            // The values already read from earlier lines are dropped too: the result is all
            // defaults, never half a file.
            Configuracao padrao;
            ValidaConfiguracao(padrao);
            return padrao;
        }
        leLinha(c, text::fromCp1252(conteudo.mid(inicio, fim - inicio)));
        // CR LF is one line end; a lone CR or LF is one too.
        if (fim < total && dados[fim] == '\r' && fim + 1 < total && dados[fim + 1] == '\n')
            ++fim;
        // For "A\r\nB", fim stops at 1, moves to 2 over the pair, and the next line starts at 3.
        inicio = fim + 1;
    }
    ValidaConfiguracao(c);
    return c;
}

QString ArquivoConfiguracao(const QString& pastaPrograma) {
    return QDir(pastaPrograma).filePath(QStringLiteral("Tavrino.INI"));
}

Configuracao CarregaConfiguracao(const QString& pastaPrograma, QString* erro) {
    QFile arquivo(ArquivoConfiguracao(pastaPrograma));
    // A missing file, a folder of that name or a file that cannot be opened gives the defaults,
    // and erro is left untouched.
    if (QFileInfo(arquivo.fileName()).isFile() && arquivo.open(QIODevice::ReadOnly))
        return LeConfiguracao(arquivo.readAll(), erro);
    Configuracao c;
    ValidaConfiguracao(c);
    return c;
}
