#pragma once
// The grids' column heads.
class QTableView;

namespace ui {

// Widens every column narrower than its caption to the caption: a head is read whole from
// the start, with or without rows below it.
void fitColumnsToCaptions(QTableView* grid);

} // namespace ui
