#pragma once
// The settings file Tavrino.INI: read once at start-up from the program's folder.
//
// One setting a line. Columns 1-8 are the key (upper-cased, so keys match in any letter case;
// a shorter line is its own key), column 9 is never read ("=" or a blank alike), the value
// starts at column 10. A later line overwrites an earlier one. A non-blank line with no known
// key is the server name, taken whole. Blank lines are skipped; there are no sections,
// comments or quotes. The file is Windows-1252 text; a line ends at CR LF, LF or a lone CR.
// A line longer than kTamanhoMaximoLinha bytes refuses the whole file.
#include <QByteArray>
#include <QString>

struct Configuracao {
    QString servidor = QStringLiteral("(local)");         // SERVIDOR
    QString tipoHora = QStringLiteral("HM");              // TIPOHORA
    int casasDecimais = 2;                                // CDECIMAL
    QString narraInss = QStringLiteral("N");              // NARRINSS
    QString senhaSQL;                                     // SENHASQL
    QString usuarioSQL = QStringLiteral("sa");            // IUSUARIO
    // ILEITURA and SLEITURA: the reading role the SQL console's queries at once log in as on
    // the PostgreSQL server (no default: without it those queries ask for the password).
    QString usuarioLeitura;                               // ILEITURA
    QString senhaLeitura;                                 // SLEITURA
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
    // RAIZINSC: the employer registration number whose payroll items the SQL console's
    // recovery files under company 2 (every other one under company 1); none by default.
    QString raizInscricao;
    int esperaBloqueio = 300;  // ESPERABD: seconds a write waits for another workstation's lock
    int limiteOcioso = 5;      // OCIOSOEX: minutes a run may stay idle on the shared server
    int esperaRegistro = 5;    // ESPERREG: seconds a run waits for a row another workstation holds
    int limiteConsulta = 300;  // TEMPOSQL: seconds a query run at once at the SQL console may run
};

// Longest line a settings file may hold, in bytes, its line end not counted.
inline constexpr qsizetype kTamanhoMaximoLinha = 4096;

// The settings of a file's bytes over the defaults, checked (ValidaConfiguracao). Needs no
// window and no database. A file with a line longer than kTamanhoMaximoLinha is refused:
// `erro` (when given) gets the message naming the line's number, and the checked defaults
// come back.
Configuracao LeConfiguracao(const QByteArray& conteudo, QString* erro = nullptr);

// Values outside their lists fall back to their defaults, without a message.
void ValidaConfiguracao(Configuracao& c);

// The settings file of a program folder: "Tavrino.INI", this exact name.
QString ArquivoConfiguracao(const QString& pastaPrograma);

// The settings of the file in that folder; the checked defaults when there is no such file
// or it cannot be read, or when it is refused (`erro` as for LeConfiguracao).
Configuracao CarregaConfiguracao(const QString& pastaPrograma, QString* erro = nullptr);
