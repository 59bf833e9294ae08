#pragma once

#include "catalogue/FilterState.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The values a save writes into tools_sklad, converted from the filter
// controls: blank numbers become NULL, text that is not a number 0.
struct ToolRecord {
    QString Article; // trimmed, at most 100 characters
    qint64 TipId = 0;
    // One value per ToolFields() entry, in its order: a double or an integer
    // for a number (null when blank), the text to store otherwise.
    QList<QVariant> values;

    QVariant value(QStringView column) const;
};

ToolRecord ToolRecordFrom(const FilterState& state);

class TDbQuery;
// The current tools_sklad row as the filter controls show it (the inverse of
// reading them): numbers and lists as their stored text, the alloy by its
// code, the material letters by case.
FilterState ToolStateFromRow(const TDbQuery& row);

// A control's text as a stored number: nullopt when blank, 0 when not a number.
std::optional<double> FloatOrNull(const QString& text);
std::optional<qint64> IntegerOrNull(const QString& text);
