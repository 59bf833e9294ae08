#pragma once

class QTableView;

// Sizes a column to its content as QTableView::resizeColumnToContents does
// (the widest of the first thousand rows, the grid line, the title), for a
// model that shows plain text in the view's font. The texts are measured with
// the font's character advances, the few widest laid out, and only the widest
// of those goes through the delegate, which adds the same margins to every
// cell; the width may then be off by a pixel or two of kerning. Asking the
// delegate for every cell cost more than the query behind the grid on each
// key typed into a filter.
void FitColumnToContents(QTableView* grid, int column);
