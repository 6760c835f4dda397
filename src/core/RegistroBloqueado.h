#pragma once
// What a run on the shared server says when a row another workstation holds stopped it.
#include <QString>

// The message of a run stopped by a row another workstation held past the lock wait
// (ESPERREG): the company and the table (as the program spells it; the server names it in
// lower case, or not at all), and that nothing was written.
QString MensagemRegistroBloqueado(int empresa, const QString& tabelaDoServidor);

namespace db {
class DbError;
}

// What a save that failed on the database says: the message above when a row another
// workstation held stopped it (the table as the server names it), `outra` for any other
// failure.
QString MensagemFalhaGravacao(const db::DbError& erro, int empresa, const QString& outra);
