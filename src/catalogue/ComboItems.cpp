/*
 * Copies a combo box's entry texts into a list, first entry first.
 */
#include "catalogue/ComboItems.h"

#include <QComboBox>

QStringList ComboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
