/*
 * Turns the built-in .tsv resources into checked rows for the upgrade's INSERTs. The first call of
 * tabelasESocial() registers the resource, takes the list of expected shapes and loads each table
 * against it; later calls return the same list. A line that breaks its table's shape stops the
 * load with a DbError.
 */
#include "ESocial.h"
#include "platform/db/DbError.h"
#include "platform/text/Text.h"
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays outside the unnamed
// one below.
static void carregaRecursoESocial() { Q_INIT_RESOURCE(ESocial); }

namespace {

// Widths and NOT NULL repeat those in DataModeleSocial.cpp; change both together.
QList<TabelaESocial> definicoes() {
    // nome, numeric code, code width, description width, description NOT NULL, rows
    return {
        {"dnvMotivoAfastamentoeSocial", true, 0, 330, true, 30, {}},
        {"dnvParteCorpoAtingida", false, 9, 400, false, 45, {}},
        {"dnvAgenteCausadorAcidente", false, 9, 200, false, 248, {}},
        {"dnvSituacaoGeradoraDoenca", false, 9, 1000, false, 59, {}},
        {"dnvSituacaoGeradoraAcidente", false, 9, 100, false, 59, {}},
        {"dnvNaturezaLesao", false, 9, 550, false, 29, {}},
        {"dnvMotivosAfastamento", false, 2, 350, false, 30, {}},
        {"dnvCodificacaoAcidenteTrabalho", false, 6, 450, false, 22, {}},
    };
}

[[noreturn]] void falha(const TabelaESocial& t, const QString& motivo) {
    throw db::DbError(0, QString("Tabela eSocial %1 inválida: %2").arg(t.nome, motivo));
}

void carrega(TabelaESocial& t) {
    QFile f(":/esocial/" + t.nome + ".tsv");
    if (!f.open(QIODevice::ReadOnly))
        falha(t, "dados não encontrados no programa");
    const QStringList linhas =
        QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    static const QRegularExpression numerico("^[0-9]{1,9}$");
    QString anterior;
    for (const QString& linha : linhas) {
        const qsizetype tab = linha.indexOf('\t');
        // Catches a missing tab (-1) and an empty code (0).
        if (tab <= 0)
            falha(t, "linha sem código: " + linha.left(40));
        LinhaESocial l{linha.left(tab), linha.mid(tab + 1)};
        if (t.codigoNumerico ? !numerico.match(l.codigo).hasMatch()
                             : l.codigo.size() != t.larguraCodigo)
            falha(t, "código fora do formato: " + l.codigo);
        if (l.descricao.size() > t.larguraDescricao || (t.descricaoNotNull && l.descricao.isEmpty()))
            falha(t, "descrição não cabe na coluna, código " + l.codigo);
        // Numbers are padded so that comparing text follows their value: 2 and 10 become 000000002
        // and 000000010. A repeated code, even 1 after 01, is refused too.
        const QString ordem = t.codigoNumerico
                                  ? text::padKeep(l.codigo, 9, text::Align::Right, QLatin1Char('0'))
                                  : l.codigo;
        if (!anterior.isEmpty() && ordem <= anterior)
            falha(t, "códigos fora de ordem em " + l.codigo);
        anterior = ordem;
        t.linhas.append(l);
    }
    if (t.linhas.size() != t.linhasEsperadas)
        falha(t, QString("%1 linhas, esperadas %2").arg(t.linhas.size()).arg(t.linhasEsperadas));
}

} // namespace

const QList<TabelaESocial>& tabelasESocial() {
    // If loading throws, the static stays uninitialised and the next call tries again.
    static const QList<TabelaESocial> tabelas = [] {
        carregaRecursoESocial();
        QList<TabelaESocial> ts = definicoes();
        for (TabelaESocial& t : ts)
            carrega(t);
        return ts;
    }();
    return tabelas;
}
