#pragma once

#include "catalogue/ToolInfo.h"

class QPlainTextEdit;
class QTreeWidget;

// Shows caption and value lines in both views of an information panel: as
// "caption<separator>value" text lines and as the rows of a two-column
// table. Both views are emptied first.
void FillInfoViews(QPlainTextEdit* memo, QTreeWidget* table, const InfoLines& lines,
                   const QString& separator);

// Gives a text view of this many lines a vertical scroll bar only when they
// do not fit.
void FitInfoScrollBar(QPlainTextEdit* memo, int lines);
