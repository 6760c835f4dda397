#include "Configuracao.h"
#include "platform/text/Text.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// How a key's value is taken from column 10 on.
enum class Forma { Resto, RestoMaiusculo, Um, Dois };

struct Chave {
    const char* nome;
    Forma forma;
    QString Configuracao::*campo;  // nullptr: CDECIMAL, held as a number
};

const Chave kChaves[] = {
    {"SERVIDOR", Forma::Resto, &Configuracao::servidor},
    {"TIPOHORA", Forma::Dois, &Configuracao::tipoHora},
    {"CDECIMAL", Forma::Um, nullptr},
    {"NARRINSS", Forma::Um, &Configuracao::narraInss},
    {"SENHASQL", Forma::Resto, &Configuracao::senhaSQL},
    {"IUSUARIO", Forma::Resto, &Configuracao::usuarioSQL},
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
};

bool soBrancos(const QString& linha) {
    for (QChar c : linha)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

void leLinha(Configuracao& c, const QString& linha) {
    const QString chave = linha.left(8).toUpper();
    const QString resto = linha.mid(9);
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
        if (k.campo)
            c.*k.campo = valor;
        else
            c.casasDecimais = (!valor.isEmpty() && valor[0] >= QLatin1Char('0')
                               && valor[0] <= QLatin1Char('9'))
                                  ? valor[0].unicode() - '0'
                                  : 0;
        return;
    }
    if (!soBrancos(linha))
        c.servidor = linha;
}

} // namespace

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

Configuracao LeConfiguracao(const QByteArray& conteudo) {
    Configuracao c;
    QStringList linhas = text::fromCp1252(conteudo).split(QLatin1Char('\n'));
    for (QString& linha : linhas) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        leLinha(c, linha);
    }
    ValidaConfiguracao(c);
    return c;
}

QString ArquivoConfiguracao(const QString& pastaPrograma) {
    return QDir(pastaPrograma).filePath(QStringLiteral("Tavrino.INI"));
}

Configuracao CarregaConfiguracao(const QString& pastaPrograma) {
    QFile arquivo(ArquivoConfiguracao(pastaPrograma));
    if (QFileInfo(arquivo.fileName()).isFile() && arquivo.open(QIODevice::ReadOnly))
        return LeConfiguracao(arquivo.readAll());
    Configuracao c;
    ValidaConfiguracao(c);
    return c;
}
