#pragma once

#include "catalogue/FilterState.h"

#include <QString>

#include <optional>

// The values a save writes into tools_sklad, converted from the filter
// controls: blank numbers become NULL, text that is not a number 0.
struct ToolRecord {
    QString Article; // trimmed, at most 100 characters
    qint64 TipId = 0;
    std::optional<double> D, FL, RL, L, R1, ND, Dm, PA, P;
    std::optional<qint64> Z;
    QString Rezba, Storona, RLN;
    std::optional<double> UVPlane, RRH, RRW, RRD, RRL;
    QString PlnF, PlnSL;
    std::optional<double> PlnZU, PlnL, PlnT, PlnR;
    QString SOJ;
    std::optional<double> RROt, RRDo, CDel;
    QString MexCif, Alloy, ISO;
    QString Plastin, Primen, Comment;
    QString Mesto1, Mesto2, Mesto3;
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
