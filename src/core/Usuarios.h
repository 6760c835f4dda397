#pragma once
// The user rows of DNVUSUARIOS as the login, the first-user window and the users register
// read and write them.
#include <QString>

inline constexpr int kTamanhoCodigoUsuario = 15;
// Positions of the permission string in use; a saved string holds exactly these.
inline constexpr int kPosicoesPermissao = 110;
// The permission column's width: the login reads every stored string as this many flags.
inline constexpr int kTamanhoPermissoes = 320;

// A right is given only by "S" at its position (from 1): any other character (a blank, a
// lower-case letter), and a position the string does not reach, give none. Every reading of
// a permission, and of a toolbar flag string built from them, asks here.
bool PermissaoConcedida(const QString& permissoes, int posicao);
// The flag as the windows build their toolbar strings from it: "S" when given, else "N".
QString FlagPermissao(const QString& permissoes, int posicao);
// A stored string read as kTamanhoPermissoes flags, each "S" or "N" by PermissaoConcedida.
QString PermissoesLidas(const QString& guardadas);

// The typed code blank-padded to the column's 15 characters (a longer text stays whole).
QString CodigoUsuarioPreenchido(const QString& digitado);
// A stored code is the typed one when both read the same without their trailing blanks:
// leading blanks and letter case count, as at the login.
bool MesmoCodigoUsuario(const QString& guardado, const QString& digitado);

// What Senha receives for a typed password: the hash of the password without blanks at
// either end, the form the login compares. Throws std::runtime_error when hashing fails.
QString SenhaParaGravar(const QString& digitada);

// Said at the login of a user whose stored Senha begins as a hash but is none: no password
// opens it until one is set again.
inline const QString kMsgSenhaDanificada =
    QStringLiteral("A senha gravada deste usuário está danificada e não pode ser conferida. Peça "
                   "ao administrador que cadastre uma nova senha para ele no cadastro de Usuários.");

// The maintenance password: true when the typed text, exactly as typed (blanks and letter
// case count), is the password whose hash the "MANUTSNH" setting holds. With no setting
// nothing is accepted. The login's maintenance user and the SQL console's lock both ask here.
bool SenhaManutencaoConfere(const QString& digitada);
