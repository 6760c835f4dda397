/*
 * Raises table column widths to the header's own size hints, in one pass.
 */
#include "Grade.h"
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace ui {

void fitColumnsToCaptions(QTableView* grid) {
    QHeaderView* cabecalho = grid->horizontalHeader();
    // Width 40 with hint 65 becomes 65; 90 stays 90.
    for (int i = 0; i < cabecalho->count(); ++i)
        cabecalho->resizeSection(i, std::max(cabecalho->sectionSize(i), cabecalho->sectionSizeHint(i)));
}

} // namespace ui
