/*
 * Words the failure of a save, telling a lock held by another workstation from other database
 * errors.
 */
#include "RegistroBloqueado.h"
#include "database/DataModel.h"
#include "platform/db/DbError.h"

QString MensagemRegistroBloqueado(int empresa, const QString& tabelaDoServidor) {
    // An empty name skips the lookup and gives the message without a table; a name the model does
    // not know is shown as the server spelled it.
    const modelo::Tabela* t = tabelaDoServidor.isEmpty() ? nullptr : modelo::tabela(tabelaDoServidor);
    const QString tabela = t ? t->nome : tabelaDoServidor;
    return (tabela.isEmpty()
                ? QStringLiteral("Um registro da empresa %1 está bloqueado por outra estação; nada foi "
                                 "gravado.")
                      .arg(empresa)
                : QStringLiteral("A tabela %1 da empresa %2 está bloqueada por outra estação; nada foi "
                                 "gravado.")
                      .arg(tabela)
                      .arg(empresa)) +
           QStringLiteral(" Tente novamente quando ela terminar.");
}

QString MensagemFalhaGravacao(const db::DbError& erro, int empresa, const QString& outra) {
    // erro's table name is used just for a lock failure.
    return erro.lockNotAvailable() ? MensagemRegistroBloqueado(empresa, erro.lockedTable()) : outra;
}
