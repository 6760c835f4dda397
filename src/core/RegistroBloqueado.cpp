#include "RegistroBloqueado.h"
#include "database/DataModel.h"

QString MensagemRegistroBloqueado(int empresa, const QString& tabelaDoServidor) {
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
