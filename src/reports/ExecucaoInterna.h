#pragma once
// What the rooms of the console's run share: the panel's legend and the run's messages
// through the window's interface, and the binding of a condition's values.
#include "ContextoConsole.h"
#include "platform/db/BulkStatement.h"
#include <QString>
#include <QVariantList>

namespace console {

inline QString L(const char* s) {
    return QString::fromUtf8(s);
}

inline void Legenda(ContextoConsole& ctx, const QString& texto) {
    if (ctx.execucao)
        ctx.execucao->legenda(PainelExecucao::Aguarde, texto);
}

inline void Mensagem(ContextoConsole& ctx, const QString& texto) {
    if (ctx.execucao)
        ctx.execucao->mensagem(texto);
}

// Binds the values of a condition after the first `desde` placeholders.
void Liga(db::BulkStatement& st, const QVariantList& valores, int desde = 0);

} // namespace console
