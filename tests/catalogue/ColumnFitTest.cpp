// A column fitted to its content is as wide as Qt's own fitting makes it.
#include "catalogue/ColumnFit.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace
{

// Builds two views with the same model and setup; one column is fitted by FitColumnToContents, the
// other by Qt.
TEST(ColumnFitTest, FitsAsTheViewWould)
{
    const QStringList texts{
        u"KV-05-000101"_qs, u"Фреза концевая твердосплавная"_qs,          u"12.5"_qs,
        QString(),          u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_qs, u"две\nстроки текста"_qs,
        u"iiiiiiiii"_qs};
    // Seven texts repeated 40 times give 280 rows.
    QStandardItemModel model(int(texts.size()) * 40, 3);
    model.setHorizontalHeaderLabels({u"Артикул"_qs, u"(D) Диаметр с очень длинным заголовком"_qs, u"Z"_qs});
    for (int row = 0; row < model.rowCount(); ++row) {
        model.setItem(row, 0, new QStandardItem(texts[row % texts.size()]));
        model.setItem(row, 1, new QStandardItem(QString::number(row)));
        // Shifts by three through the texts and keeps only the first row%9 characters, so widths
        // vary and some cells are empty.
        model.setItem(row, 2, new QStandardItem(texts[(row * 3) % texts.size()].left(row % 9)));
    }
    QTableView fitted;
    QTableView byQt;
    for (QTableView* view : {&fitted, &byQt}) {
        view->setModel(&model);
        view->resize(600, 400);
        // The same row is hidden in both views, so hidden rows are treated alike.
        view->setRowHidden(4, true); // the widest text, hidden
    }
    for (int column = 0; column < model.columnCount(); ++column) {
        SCOPED_TRACE(column);
        FitColumnToContents(&fitted, column);
        byQt.resizeColumnToContents(column);
        // A one-pixel difference is allowed.
        EXPECT_NEAR(fitted.columnWidth(column), byQt.columnWidth(column), 1);
    }
}

} // namespace
