#pragma once

class QTableView;

// A report list whose columns always fit its width: `stretchColumn` takes whatever the
// other columns and the vertical scroll bar leave, so no horizontal scroll bar ever shows.
// End and Home go to the last and the first row (the table's own End would go to the last
// column of the row, a hidden one, and scroll the list sideways).
void FitColumnsToList(QTableView* list, int stretchColumn);
