#pragma once

#include <QStringList>

class QComboBox;

// The texts of a combo box's entries, in order.
QStringList ComboItems(const QComboBox* combo);
