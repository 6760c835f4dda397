#pragma once
// The settings file Tavrino.INI: read once at start-up from the program's folder.
//
// One setting a line. Columns 1-8 are the key (upper-cased, so keys match in any letter case;
// a shorter line is its own key), column 9 is never read ("=" or a blank alike), the value
// starts at column 10. A later line overwrites an earlier one. A non-blank line with no known
// key is the server name, taken whole. Blank lines are skipped; there are no sections,
// comments or quotes. The file is Windows-1252 text with CRLF or LF line ends.
#include <QByteArray>
#include <QString>

struct Configuracao {
    QString servidor = QStringLiteral("(local)");         // SERVIDOR
    QString tipoHora = QStringLiteral("HM");              // TIPOHORA
    int casasDecimais = 2;                                // CDECIMAL
    QString narraInss = QStringLiteral("N");              // NARRINSS
    QString senhaSQL;                                     // SENHASQL
    QString usuarioSQL = QStringLiteral("sa");            // IUSUARIO
    QString tipoAcesso = QStringLiteral("DIRETO");        // TPACESSO
    QString tipoImpressora = QStringLiteral("L");         // IMPRESSO
    QString ordemEmpregados = QStringLiteral("C");        // EMPORDEM
    QString bancoDados = QStringLiteral("SQL");           // BCODADOS
    QString stringConexao;                                // LCONEXAO
    QString especial;                                     // ESPECIAL
    QString tipoRelogio = QStringLiteral("E");            // TIPORELO
    QString idEmpregadoPadrao = QStringLiteral("CODIGO"); // IDEMPAPO
    QString usuarioManutencao;                            // MANUTUSR
    QString senhaManutencaoHash;                          // MANUTSNH (libsodium hash)
};

// The settings of a file's bytes over the defaults, checked (ValidaConfiguracao). Needs no
// window and no database.
Configuracao LeConfiguracao(const QByteArray& conteudo);

// Values outside their lists fall back to their defaults, without a message.
void ValidaConfiguracao(Configuracao& c);

// The settings file of a program folder: "Tavrino.INI", this exact name.
QString ArquivoConfiguracao(const QString& pastaPrograma);

// The settings of the file in that folder; the checked defaults when there is no such file
// or it cannot be read.
Configuracao CarregaConfiguracao(const QString& pastaPrograma);
