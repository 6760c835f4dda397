/*
 * Prints one reference register from the caller's recordset in a single pass, taking the messages,
 * heading, layout and line builder from that register's own entry.
 */
#include "ListagemReferencias.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "shell/Spool.h"

void ListaReferencia(Referencia r, db::Recordset& rs, const QString& titulo) {
    const ListagemReferencia& l = ListagemDe(r);
    if (rs.recordCount() == 0) {
        ui::MsgBox(l.mensagemVazia, titulo, ui::Icone::Informacao);
        return;
    }
    if (!ui::Pergunta(QStringLiteral("Confirma emissão do Relatório ?"), titulo)) return;
    Spool rel(l.titulo, {l.cabecalho}, l.layout);
    if (!rel.inicia()) return;
    const int posicao = rs.position();
    // A refused record ends the loop, and the position is still restored.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (!rel.escreve(l.linhas(rs))) break;
    rs.setPosition(posicao);
    rel.conclui();
}
