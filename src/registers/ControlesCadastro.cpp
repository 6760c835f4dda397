/*
 * Gives the register windows common handling of their pick lists. The time-keeping lists are
 * driven by one table of descriptions: loading, field declaration and checking all look up the
 * same entry by k, so a list's query, code layout and messages are kept in one place.
 * CarregaListaApontamento must open the recordset first, because ConfereListaApontamento later
 * searches those same rows.
 */
#include "ControlesCadastro.h"
#include "JanelaCadastro.h"
#include "MapaCampos.h"
#include "RegrasEmpresa.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Foco.h"
#include "core/Globals.h"
#include "core/Numeros.h"
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <array>

QString NomeIndexado(const char* nome, int i) {
    // For example, "txtDia" and 3 give "txtDia(3)".
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(nome)).arg(i);
}

bool FocoDoOperador(QEvent* e) { return ui::operatorFocus(e); }

void LimpaLista(QComboBox* lista) { ui::clearChoice(lista); }

void RecarregaLista(QComboBox* lista, const QStringList& itens) {
    const QSignalBlocker silencio(lista);
    // Read before clear, which also empties the edit text.
    const QString texto = lista->currentText();
    lista->clear();
    lista->addItems(itens);
    // Adding items to an empty list selects the first one, so the choice is undone here. That
    // wipes the text too, which is why it is put back last.
    lista->setCurrentIndex(-1);
    lista->setEditText(texto);
}

const ListaApontamento& ListaDeApontamento(int k) {
    // Built once, on the first call. In each entry the digit count equals the mask's length
    // ("####" and 4), since the code is read back from that many leading characters; change the
    // two together.
    static const std::array<ListaApontamento, kListasApontamento> listas{{
        {QStringLiteral("lstHorariosApontamento"), QStringLiteral("Horário"),
         QStringLiteral("HorarioApontamento"),
         QStringLiteral("Select Codigo, Descricao from dnvHorarios order by Codigo"),
         QStringLiteral("Codigo"), QStringLiteral("####"), 4,
         QStringLiteral("Nenhum Horário cadastrado!"), QStringLiteral("Horário inválido !")},
        {QStringLiteral("lstRegrasApontamento"), QStringLiteral("Regras"),
         QStringLiteral("RegraApontamento"),
         QStringLiteral("Select CodigoRegra, Descricao from dnvRegrasApontamento order by "
                        "CodigoRegra"),
         QStringLiteral("CodigoRegra"), QStringLiteral("###"), 3,
         QStringLiteral("Nenhuma Regra Apontamento cadastrada!"),
         QStringLiteral("Regra Apontamento inválida !")},
        {QStringLiteral("lstEventosApontamento"), QStringLiteral("Eventos"),
         QStringLiteral("EventoApontamento"),
         QStringLiteral("Select Codigo, Descricao from dnvEventosApontamento order by Codigo"),
         QStringLiteral("Codigo"), QStringLiteral("###"), 3,
         QStringLiteral("Nenhum Evento Apontamento cadastrado!"),
         QStringLiteral("Evento Apontamento inválido !")},
    }};
    // A k outside 0 to 2 throws std::out_of_range; a negative one becomes a huge index and throws
    // as well.
    return listas.at(static_cast<std::size_t>(k));
}

void CarregaListaApontamento(int k, db::Recordset& rs, QComboBox* lista) {
    const ListaApontamento& l = ListaDeApontamento(k);
    rs.open(gConexao, l.sql);
    lista->clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        lista->addItem(FormataNumero(rs.integer(l.colunaCodigo), l.mascara) + QLatin1Char('-') +
                       rs.text(QStringLiteral("Descricao")).trimmed());
    lista->setCurrentIndex(-1);
}

void DeclaraListasApontamento(MapaCampos& campos, const std::array<QComboBox*, 3>& listas) {
    for (int k = 0; k < kListasApontamento; ++k) {
        const ListaApontamento& l = ListaDeApontamento(k);
        // The lists are paired with the table by position, so the caller must pass schedules,
        // rules and events in that order.
        campos.listaCodigos(l.coluna, listas[static_cast<std::size_t>(k)], l.mascara).vazioSeZero();
    }
}

bool ConfereListaApontamento(int k, QComboBox* lista, db::Recordset& rs) {
    const ListaApontamento& l = ListaDeApontamento(k);
    const QString texto = lista->currentText();
    if (texto.trimmed().isEmpty()) return true;
    // The open test comes first, so the rows are counted only on an open recordset.
    if (!rs.isOpen() || rs.recordCount() == 0) {
        JanelaCadastro::Mensagem(l.mensagemVazia);
        LimpaLista(lista);
        return true;
    }
    const int codigo = CodigoDaLista(texto, l.digitos);
    bool existe = false;
    // A code of zero or less is not searched for and is refused like an unknown one.
    if (codigo > 0) {
        // Loading leaves the recordset past its last row, and an earlier check may have moved it,
        // so each search starts again from the first row.
        rs.moveFirst();
        existe = rs.find(l.colunaCodigo, codigo);
    }
    if (existe) return true;
    JanelaCadastro::Mensagem(l.mensagemInvalida);
    lista->setFocus();
    return false;
}
