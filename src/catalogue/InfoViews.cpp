/*
 * Fills the text and table views of an information panel from caption and value lines, and sizes
 * the text view's scroll bar.
 */
#include "catalogue/InfoViews.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

void FillInfoViews(QPlainTextEdit* memo, QTreeWidget* table, const InfoLines& lines, const QString& separator)
{
    memo->clear();
    table->clear();
    QStringList text;
    for (const auto& [caption, value] : lines) {
        text << caption + separator + value;
        auto* item = new QTreeWidgetItem(table, {caption, value});
        item->setSizeHint(0, QSize(0, 26));
    }
    memo->setPlainText(text.join(QLatin1Char('\n')));
}

void FitInfoScrollBar(QPlainTextEdit* memo, int lines)
{
    // A 260-pixel viewport with 13-pixel lines fits 20 lines: 18 lines keep the bar off, 19 turn
    // it on, so one line is always kept spare.
    const int visibleLines = memo->viewport()->height() / memo->fontMetrics().height();
    memo->setVerticalScrollBarPolicy(lines + 1 < visibleLines ? Qt::ScrollBarAlwaysOff
                                                              : Qt::ScrollBarAlwaysOn);
}
