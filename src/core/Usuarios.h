#pragma once
// The user rows of DNVUSUARIOS as the login, the first-user window and the users register
// read and write them.
#include <QString>

inline constexpr int kTamanhoCodigoUsuario = 15;
// Positions of the permission string in use; a saved string holds exactly these.
inline constexpr int kPosicoesPermissao = 110;

// The typed code blank-padded to the column's 15 characters (a longer text stays whole).
QString CodigoUsuarioPreenchido(const QString& digitado);
// A stored code is the typed one when both read the same without their trailing blanks:
// leading blanks and letter case count, as at the login.
bool MesmoCodigoUsuario(const QString& guardado, const QString& digitado);

// What Senha receives for a typed password: the hash of the password without blanks at
// either end, the form the login compares. Throws std::runtime_error when hashing fails.
QString SenhaParaGravar(const QString& digitada);

// The maintenance password: true when the typed text, exactly as typed (blanks and letter
// case count), is the password whose hash the "MANUTSNH" setting holds. With no setting
// nothing is accepted. The login's maintenance user and the SQL console's lock both ask here.
bool SenhaManutencaoConfere(const QString& digitada);
