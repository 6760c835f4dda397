/*
 * Presents the rows of an open recordset to a table view, one to one or, under a filter, through a
 * list of accepted row numbers. recarrega() builds that list and data() and liga() translate
 * through it, so it has to run again after the rows or the filter change and before liga() is
 * called. Choosing a row in the view moves the recordset's cursor, and liga() moves the view to
 * the cursor.
 */
#include "GradeRecordset.h"
#include "platform/db/Recordset.h"
#include <QItemSelectionModel>
#include <QTableView>

GradeRecordset::GradeRecordset(db::Recordset& rs, QList<ColunaGrade> colunas, QObject* parent)
    : QAbstractTableModel(parent), m_rs(rs), m_colunas(std::move(colunas)) {}

int GradeRecordset::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_rs.isOpen()) return 0;
    return m_filtro ? static_cast<int>(m_linhas.size()) : m_rs.recordCount();
}

int GradeRecordset::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_colunas.size());
}

QVariant GradeRecordset::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || !m_rs.isOpen()) return {};
    // With recordset rows 2 and 5 accepted, grid row 1 reads row 5 and grid row 2 gives -1, shown
    // as an empty cell.
    const int linha = linhaDaSelecao(index.row());
    if (linha < 0 || linha >= m_rs.recordCount() || index.column() >= m_colunas.size()) return {};
    const QString& campo = m_colunas[index.column()].campo;
    if (!m_rs.hasField(campo)) return {};
    // Painting only reads: the cursor stays, and a pending change is neither written nor lost.
    const QVariant v = m_rs.valueAt(linha, campo);
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

QVariant GradeRecordset::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal)
        return section < m_colunas.size() ? QVariant(m_colunas[section].titulo) : QVariant();
    return section + 1;
}

int GradeRecordset::linhaDaSelecao(int linhaGrade) const {
    if (!m_filtro) return linhaGrade;
    return linhaGrade >= 0 && linhaGrade < m_linhas.size() ? m_linhas[linhaGrade] : -1;
}

void GradeRecordset::recarrega() {
    beginResetModel();
    m_linhas.clear();
    if (m_filtro && m_rs.isOpen())
        for (int i = 0; i < m_rs.recordCount(); ++i)
            if (m_filtro(i)) m_linhas << i;
    endResetModel();
}

void GradeRecordset::liga(QTableView* view) {
    if (m_view != view) {
        m_view = view;
        // setModel() gives the view a new selection model, so the connection below must come after
        // it; the test above keeps later calls from connecting twice.
        view->setModel(this);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                         [this](const QModelIndex& atual) {
                             const int linha = atual.isValid() ? linhaDaSelecao(atual.row()) : -1;
                             if (linha >= 0 && linha < m_rs.recordCount()) m_rs.setPosition(linha);
                         });
    }
    // indexOf() gives -1 when the filter leaves out the current row; the cursor then stays where
    // it is.
    const int linha = m_filtro ? static_cast<int>(m_linhas.indexOf(m_rs.position())) : m_rs.position();
    if (linha >= 0 && linha < rowCount())
        view->setCurrentIndex(index(linha, 0));
}
