#pragma once
// The listing of a reference register through the report spool (shell/Spool.h).
#include "RegrasReferencias.h"
#include <QString>

namespace db { class Recordset; }

// With no row in `rs`, the register's empty-listing message; otherwise the question
// "Confirma emissão do Relatório ?" and, on Yes, the records of every row of `rs` in its
// order, the audit record and the preview. Both boxes carry `titulo`. The current row of
// `rs` is the same afterwards.
void ListaReferencia(Referencia r, db::Recordset& rs, const QString& titulo);
