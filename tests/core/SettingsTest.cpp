/*
 * Feeds file contents held in memory to LeConfiguracao and checks the Configuracao it returns,
 * with no file read from disk here. The first test runs one table of rows: each row gives the
 * bytes of a file, the key of one setting and the text expected for it, and valor turns that key
 * into the matching field. The second test covers refusal, where the reader fills the optional
 * error text and hands back defaults. Expected texts and messages are spelled out in full, so
 * changing a default, a limit or a message in the reader means changing them here too.
 */
#include "core/Configuracao.h"
#include "core/Globals.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The value a settings file gives to one setting, named by its key.
QString valor(const Configuracao& c, const QString& chave) {
    // The match is exact, so the tables must name keys in capitals, even though the reader itself
    // accepts a key in lower case.
    if (chave == "SERVIDOR") return c.servidor;
    if (chave == "TIPOHORA") return c.tipoHora;
    // Numbers are turned into text so that one QString column in the table can hold the expected
    // value of every setting.
    if (chave == "CDECIMAL") return QString::number(c.casasDecimais);
    if (chave == "NARRINSS") return c.narraInss;
    if (chave == "SENHASQL") return c.senhaSQL;
    if (chave == "IUSUARIO") return c.usuarioSQL;
    if (chave == "ILEITURA") return c.usuarioLeitura;
    if (chave == "SLEITURA") return c.senhaLeitura;
    if (chave == "TPACESSO") return c.tipoAcesso;
    if (chave == "IMPRESSO") return c.tipoImpressora;
    if (chave == "EMPORDEM") return c.ordemEmpregados;
    if (chave == "BCODADOS") return c.bancoDados;
    if (chave == "LCONEXAO") return c.stringConexao;
    if (chave == "ESPECIAL") return c.especial;
    if (chave == "TIPORELO") return c.tipoRelogio;
    if (chave == "IDEMPAPO") return c.idEmpregadoPadrao;
    if (chave == "MANUTUSR") return c.usuarioManutencao;
    if (chave == "MANUTSNH") return c.senhaManutencaoHash;
    if (chave == "RAIZINSC") return c.raizInscricao;
    if (chave == "ESPERABD") return QString::number(c.esperaBloqueio);
    if (chave == "OCIOSOEX") return QString::number(c.limiteOcioso);
    if (chave == "ESPERREG") return QString::number(c.esperaRegistro);
    // ADD_FAILURE is used because the fatal assertions return without a value and don't compile in
    // a function that returns QString. Without it a mistyped key would give an empty text and pass
    // in the rows that expect one.
    ADD_FAILURE() << "unknown key " << chave.toStdString();
    return {};
}

struct Caso {
    const char* descricao;
    // Raw bytes as they would stand on disk. They are kept apart from QString because the reader
    // does the decoding: "Jo\xe3o \x96 \x80" is Windows-1252 here and must come out as "João – €".
    QByteArray arquivo;
    const char* chave;
    QString esperado;
};

} // namespace

TEST(Settings, EveryRuleOfTheFile) {
    // The sample holds equals signs, lower case and dollar signs of its own, so a reader that
    // split at a later equals sign, upper-cased the value or shortened it would fail the last row.
    const QString hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
    // A line is an eight-character key, one separator of whatever kind, then the value from column
    // 10: "SERVIDOR:srvdados" gives "srvdados". A line that starts with no known key is taken
    // whole as the server, so "SERVIDO" becomes the server name, and the last such line or
    // SERVIDOR line wins. LF, CR LF and a lone CR each end a line: "srv\r\r\nIUSUARIO=ana" has an
    // empty line in the middle, which is skipped. Values outside a setting's accepted set fall
    // back to its default, as decimals 7 gives 2.
    const Caso casos[] = {
        {"empty file: server default", "", "SERVIDOR", "(local)"},
        {"empty file: user default", "", "IUSUARIO", "sa"},
        {"empty file: password default", "", "SENHASQL", ""},
        {"empty file: engine default", "", "BCODADOS", "SQL"},
        {"empty file: access default", "", "TPACESSO", "DIRETO"},
        {"empty file: hour default", "", "TIPOHORA", "HM"},
        {"empty file: decimals default", "", "CDECIMAL", "2"},
        {"empty file: INSS default", "", "NARRINSS", "N"},
        {"empty file: printer default", "", "IMPRESSO", "L"},
        {"empty file: order default", "", "EMPORDEM", "C"},
        {"empty file: clock default", "", "TIPORELO", "E"},
        {"empty file: identifier default", "", "IDEMPAPO", "CODIGO"},
        {"empty file: no maintenance user", "", "MANUTUSR", ""},
        {"empty file: no maintenance hash", "", "MANUTSNH", ""},
        {"empty file: no registration root", "", "RAIZINSC", ""},
        {"registration root", "RAIZINSC=12345678\r\n", "RAIZINSC", "12345678"},
        {"key in lower case", "servidor srvdados\r\n", "SERVIDOR", "srvdados"},
        {"equals sign in column 9", "SERVIDOR=srvdados\r\n", "SERVIDOR", "srvdados"},
        {"any character in column 9", "SERVIDOR:srvdados", "SERVIDOR", "srvdados"},
        {"only line is the server", "srvdados\r\n", "SERVIDOR", "srvdados"},
        {"server line kept whole", "  srv dados  \r\n", "SERVIDOR", "  srv dados  "},
        {"semicolon is no comment", "; comentario\r\n", "SERVIDOR", "; comentario"},
        {"unknown line after SERVIDOR", "SERVIDOR=primeiro\r\noutro\r\n", "SERVIDOR", "outro"},
        {"line shorter than a key", "SERVIDO\r\n", "SERVIDOR", "SERVIDO"},
        {"second SERVIDOR wins", "SERVIDOR=um\r\nSERVIDOR=dois\r\n", "SERVIDOR", "dois"},
        {"blank and empty lines skipped", "SERVIDOR=srv\r\n    \r\n\r\n\n", "SERVIDOR", "srv"},
        {"LF line ends", "SERVIDOR=srv\nIUSUARIO=ana\n", "IUSUARIO", "ana"},
        {"lone CR line ends", "SERVIDOR=srv\rIUSUARIO=ana\r", "IUSUARIO", "ana"},
        {"lone CR: the line before", "SERVIDOR=srv\rIUSUARIO=ana", "SERVIDOR", "srv"},
        {"CR, then CR LF: an empty line", "SERVIDOR=srv\r\r\nIUSUARIO=ana", "IUSUARIO", "ana"},
        {"no line end at the end", "IUSUARIO=ana", "IUSUARIO", "ana"},
        {"key with no value", "IUSUARIO\r\n", "IUSUARIO", ""},
        {"key and separator only", "IUSUARIO=\r\n", "IUSUARIO", ""},
        {"password kept as written", "SENHASQL=Se Nha \r\n", "SENHASQL", "Se Nha "},
        {"empty file: no reading role", "", "ILEITURA", ""},
        {"reading role", "ILEITURA=tavrino_leitura\r\n", "ILEITURA", "tavrino_leitura"},
        {"reading password kept as written", "SLEITURA=Le Nha \r\n", "SLEITURA", "Le Nha "},
        {"hour notation upper-cased", "TIPOHORA=hc\r\n", "TIPOHORA", "HC"},
        {"hour notation HR kept", "TIPOHORA=HR\r\n", "TIPOHORA", "HR"},
        {"hour notation, two characters only", "TIPOHORA=HCX\r\n", "TIPOHORA", "HC"},
        {"other hour notation", "TIPOHORA=XY\r\n", "TIPOHORA", "HM"},
        {"hour notation of one character", "TIPOHORA=H\r\n", "TIPOHORA", "HM"},
        {"hour notation empty", "TIPOHORA\r\n", "TIPOHORA", "HM"},
        {"decimals 4 kept", "CDECIMAL=4\r\n", "CDECIMAL", "4"},
        {"decimals 7 fall back", "CDECIMAL=7\r\n", "CDECIMAL", "2"},
        {"decimals 1 fall back", "CDECIMAL=1\r\n", "CDECIMAL", "2"},
        {"decimals, first digit only", "CDECIMAL=45\r\n", "CDECIMAL", "4"},
        {"decimals not a digit", "CDECIMAL=x\r\n", "CDECIMAL", "2"},
        {"printer kind upper-cased", "IMPRESSO=m\r\n", "IMPRESSO", "M"},
        {"other printer kind", "IMPRESSO=X\r\n", "IMPRESSO", "L"},
        {"order by name", "EMPORDEM=n\r\n", "EMPORDEM", "N"},
        {"other order", "EMPORDEM=Z\r\n", "EMPORDEM", "C"},
        {"clock kind", "TIPORELO=m\r\n", "TIPORELO", "M"},
        {"other clock kind", "TIPORELO=Q\r\n", "TIPORELO", "E"},
        {"INSS, one character", "NARRINSS=sim\r\n", "NARRINSS", "S"},
        {"engine kept as written", "BCODADOS=sql\r\n", "BCODADOS", "sql"},
        {"access kept as written", "TPACESSO=odbc\r\n", "TPACESSO", "odbc"},
        {"variant keeps its trailing blank", "ESPECIAL=ABC \r\n", "ESPECIAL", "ABC "},
        {"identifier upper-cased", "IDEMPAPO=chapa\r\n", "IDEMPAPO", "CHAPA"},
        {"blank connection string kept", "LCONEXAO=   \r\n", "LCONEXAO", "   "},
        {"Windows-1252 text", "ESPECIAL=Jo\xe3o \x96 \x80\r\n", "ESPECIAL", "João – €"},
        {"upper-casing of accented letters", "IDEMPAPO=habilita\xe7\xe3o\r\n", "IDEMPAPO",
         "HABILITAÇÃO"},
        {"maintenance user", "MANUTUSR=suporte\r\n", "MANUTUSR", "suporte"},
        {"maintenance user is no server", "MANUTUSR=suporte\r\n", "SERVIDOR", "(local)"},
        {"lock wait by default", "", "ESPERABD", "300"},
        {"lock wait in seconds", "ESPERABD= 600 \r\n", "ESPERABD", "600"},
        {"a lock wait that is no number keeps the default", "ESPERABD=10m\r\n", "ESPERABD", "300"},
        {"no lock wait of 0", "ESPERABD=0\r\n", "ESPERABD", "300"},
        {"idle run limit by default", "", "OCIOSOEX", "5"},
        {"idle run limit in minutes", "OCIOSOEX=15\r\n", "OCIOSOEX", "15"},
        {"a number key is no server", "OCIOSOEX=15\r\n", "SERVIDOR", "(local)"},
        {"row lock wait by default", "", "ESPERREG", "5"},
        {"row lock wait in seconds", "ESPERREG=2\r\n", "ESPERREG", "2"},
        {"maintenance hash kept whole", ("manutsnh=" + hash + "\r\n").toLatin1(), "MANUTSNH",
         hash},
    };
    // Each row is read into a new Configuracao, so no row depends on an earlier one. EXPECT_EQ
    // lets the remaining rows run after a mismatch, and the description tells which row failed.
    for (const Caso& caso : casos)
        EXPECT_EQ(valor(LeConfiguracao(caso.arquivo), caso.chave), caso.esperado)
            << caso.descricao;
}

// The limit holds for each line, not for the file: a line of exactly the limit is read, and one
// byte more refuses everything, including lines already read.
TEST(Settings, ALineTooLongRefusesTheFile) {
    // One byte over the limit. The expected messages spell the limit out as 4096, so changing the
    // constant breaks them as well.
    const QByteArray longa(kTamanhoMaximoLinha + 1, 'x');
    const struct {
        const char* descricao;
        QByteArray arquivo;
        QString erro;  // empty: read
    } casos[] = {
        {"longest line read", "IUSUARIO=ana\r\n" + QByteArray(kTamanhoMaximoLinha, 'x'), {}},
        {"one byte more, line 2",
         "IUSUARIO=ana\r\n" + longa + "\r\n",
         "Arquivo de configuração Tavrino.INI: a linha 2 tem mais de 4096 caracteres."},
        {"lines counted at lone CRs", "a\rb\r\nc\n" + longa,
         "Arquivo de configuração Tavrino.INI: a linha 4 tem mais de 4096 caracteres."},
    };
    for (const auto& caso : casos) {
        // Declared inside the loop so that a message from a refused row can't be mistaken for one
        // from the next.
        QString erro;
        const Configuracao c = LeConfiguracao(caso.arquivo, &erro);
        // In the first two rows the user line comes before the long one. "ana" therefore shows
        // that the file was read, and "sa" that a value already met was dropped on refusal.
        EXPECT_EQ(erro, caso.erro) << caso.descricao;
        // A refused file leaves every default; nothing of it is taken.
        EXPECT_EQ(c.usuarioSQL, caso.erro.isEmpty() ? "ana" : "sa") << caso.descricao;
    }

    // A huge line is refused as well.
    QString erro;
    LeConfiguracao(QByteArray(50 * 1024 * 1024, 'x'), &erro);
    EXPECT_EQ(erro, "Arquivo de configuração Tavrino.INI: a linha 1 tem mais de 4096 caracteres.");
}
