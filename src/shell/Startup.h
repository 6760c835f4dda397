#pragma once
// The steps of the start-up (Main, in Inicio.h), each on its own so that they can be run on
// a folder other than the program's.
#include "Inicio.h"
#include "platform/db/DbError.h"
#include <QString>
#include <exception>

// The folder that holds the program: the settings file and the embedded database live there.
QString PastaPrograma();

// Shows the splash window modally until it closes.
void MostraSplash();

// The settings' defaults, then the settings file of `pastaPrograma` when there is one, checked;
// the working folder becomes the program's folder and the user's default folder empty.
// False, with the message in `erro`, when the file is refused (a line too long): the
// defaults are then in force and the start-up is to end.
bool IniciaConfiguracao(const QString& pastaPrograma, QString* erro = nullptr);

// The decimal separator of every number read and shown: the Brazilian comma, whatever the
// machine's locale.
void TomaSeparadorDecimal();

// Opens gConexao as the settings say: the ODBC data source "Tavrino"; else the settings'
// connection string when not blank; else the embedded database "Tavrino.db" of
// `pastaPrograma` when the server is "(local)"; else the database "tavrino" on that
// PostgreSQL server. Throws db::DbError.
void AbreConexao(const QString& pastaPrograma);

// Makes the installed "Generic / Text Only" printer, when there is one, the current printer
// and the raw-text target gImpressoraTexto.
void EscolheImpressoraTexto();

// The three SQL dialect words for the engine behind gConexao.
void EscolheDialeto();

// Gives an empty database every base table and runs the structure check on it, in one
// transaction; with the engine setting "SQL" an existing database is checked. The wait
// window is shown while the check runs. Throws db::DbError.
void PreparaEstruturaBanco();

// The structure check over gConexao with the wait window shown while it runs. Throws
// db::DbError with the database's message when a step fails.
void ExecutaVerificacaoEstrutura();

// Opens the audit selection gRsLog, kept open for the whole run. Throws db::DbError.
void AbreLog();

// Every step from the settings to the audit selection, in order. A refused settings file, or
// a database failure (with its number and description), is shown and gives false: the
// program is to end.
bool IniciaConexaoEBanco(const QString& pastaPrograma);

// The message of a database failure: its number and the database's own text.
QString TextoErroBanco(const db::DbError& erro);
void MostraErroBanco(const db::DbError& erro);
// The message of any failure: a database's as above, any other with its own text.
QString TextoErro(const std::exception& erro);
void MostraErro(const std::exception& erro);

// Runs an operator's action (an event of a window): whatever it throws is shown and ends the
// action, never the program; the transactions it opened roll back as they unwind. False when
// it failed.
template <class Acao>
bool ExecutaAcao(Acao&& acao) {
    try {
        acao();
        return true;
    } catch (const std::exception& erro) {
        MostraErro(erro);
    }
    return false;
}

// Every shared variable back to its value at program start, and graphic printing back on
// the platform's default printer (tests start from here).
void ReiniciaEstado();
