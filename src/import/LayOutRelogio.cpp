/*
 * Turns a database row into the column layout that the punch reader cuts lines with, and answers
 * questions about that layout. DoRegistro fills the object; the other functions only read it and
 * keep no state. PosicaoFaltante tells whether the layout can be used at all, while the identifier
 * kind from IdEmpregadoDoLayOut is what CrachaTexto classifies.
 */
#include "LayOutRelogio.h"
#include "platform/db/Recordset.h"
#include "platform/text/Text.h"

namespace importacao {

LayOutRelogio LayOutRelogio::DoRegistro(const db::Recordset& rs) {
    LayOutRelogio l;
    l.Codigo = rs.integer(QStringLiteral("Codigo"));
    l.Descricao = rs.text(QStringLiteral("Descricao"));
    // Pairs a column-name prefix with the member it fills: "Dia" reads DiaIni and DiaTam into
    // l.Dia. A field left out of this table would keep 0 and 0, which presente() takes as absent.
    const struct {
        const char* nome;
        CampoLayOut LayOutRelogio::*campo;
    } campos[] = {{"Cracha", &LayOutRelogio::Cracha},   {"Dia", &LayOutRelogio::Dia},
                  {"Mes", &LayOutRelogio::Mes},         {"Ano", &LayOutRelogio::Ano},
                  {"Hora", &LayOutRelogio::Hora},       {"Minuto", &LayOutRelogio::Minuto},
                  {"Relogio", &LayOutRelogio::Relogio}, {"Funcao", &LayOutRelogio::Funcao},
                  {"Sentido", &LayOutRelogio::Sentido}};
    for (const auto& c : campos) {
        const QString nome = QLatin1String(c.nome);
        (l.*c.campo).ini = rs.integer(nome + QStringLiteral("Ini"));
        (l.*c.campo).tam = rs.integer(nome + QStringLiteral("Tam"));
    }
    l.SentidoEntrada = rs.text(QStringLiteral("SentidoEntrada"));
    l.SentidoSaida = rs.text(QStringLiteral("SentidoSaida"));
    l.Arquivo = rs.text(QStringLiteral("Arquivo"));
    // A selection without this column leaves the member empty, so IdEmpregadoDoLayOut falls back
    // to its default.
    if (rs.hasField(QStringLiteral("IdEmpregado")))
        l.IdEmpregado = rs.text(QStringLiteral("IdEmpregado"));
    return l;
}

QString IdEmpregadoDoLayOut(const LayOutRelogio& l, const QString& padrao) {
    // The order is the stored code: "3" gives index 2, "PIS". Reordering would change the meaning
    // of saved layouts.
    static const char* const kTipos[] = {"CODIGO", "CHAPA", "PIS", "HABILITACAO", "CPF"};
    const QString id = text::trimBlanks(l.IdEmpregado);
    // The size test comes first, so id[0] is never read from an empty text and "12" is not taken
    // as "1".
    if (id.size() == 1 && id[0] >= QLatin1Char('1') && id[0] <= QLatin1Char('5'))
        return QLatin1String(kTipos[id[0].unicode() - '1']);
    return padrao;
}

bool CrachaTexto(const QString& idEmpregado) {
    // The match is exact, case included, so a `padrao` passed through in another spelling counts
    // as a numeric kind.
    return idEmpregado == QLatin1String("PIS") || idEmpregado == QLatin1String("CPF");
}

QString PosicaoFaltante(const LayOutRelogio& l) {
    // Clock, function and direction are not checked, as a layout may omit them.
    if (!l.Cracha.presente())
        return QStringLiteral("É necessário definir a posição do Crachá no lay-out de importação !");
    if (!l.Dia.presente() || !l.Mes.presente() || !l.Ano.presente())
        return QStringLiteral("É necessário definir a posição da Data no lay-out de importação !");
    if (!l.Hora.presente() || !l.Minuto.presente())
        return QStringLiteral("É necessário definir a posição da Hora no lay-out de importação !");
    return {};
}

} // namespace importacao
