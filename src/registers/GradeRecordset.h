#pragma once
// A read-only table model over the rows of a db::Recordset, for the grid view of a register.
// Cells are read by row without moving the selection's cursor, so the current row stays the
// one the register works on and painting never writes; selecting a row in the view makes it
// the selection's current row (the grid and the record view share it).
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVector>
#include <functional>

namespace db { class Recordset; }
class QTableView;

struct ColunaGrade {
    QString titulo;   // the caption of the column
    QString campo;    // the field of the selection
};

class GradeRecordset : public QAbstractTableModel {
    Q_OBJECT
public:
    GradeRecordset(db::Recordset& rs, QList<ColunaGrade> colunas, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Reads the selection again (after it changed while the grid was hidden).
    void recarrega();
    // Lists only the selection's rows (0-based) that `mostra` accepts, taken at each
    // recarrega(); none set: every row.
    void filtra(std::function<bool(int linha)> mostra) { m_filtro = std::move(mostra); }
    // Binds a view: its current cell follows the selection, and choosing a row in it moves
    // the selection.
    void liga(QTableView* view);

private:
    db::Recordset& m_rs;
    QList<ColunaGrade> m_colunas;
    QTableView* m_view = nullptr;
    std::function<bool(int)> m_filtro;
    QVector<int> m_linhas;  // with a filter: the selection's row of each grid row
    int linhaDaSelecao(int linhaGrade) const;
};
