/*
 * Gives ToolQuantities a field-by-field equality and a labelled gtest printer, so a failed
 * comparison names each of the five columns.
 */
#pragma once

#include "stock/StockMovements.h"

#include <ostream>

inline bool operator==(const ToolQuantities& a, const ToolQuantities& b)
{
    return a.kolvo == b.kolvo && a.kolvoNew == b.kolvoNew && a.kolvoVCehu == b.kolvoVCehu &&
           a.kolvoVPeretochke == b.kolvoVPeretochke && a.kolvoVSpisano == b.kolvoVSpisano;
}

inline void PrintTo(const ToolQuantities& q, std::ostream* os)
{
    *os << "{Kolvo " << q.kolvo << ", new " << q.kolvoNew << ", workshop " << q.kolvoVCehu << ", regrinding "
        << q.kolvoVPeretochke << ", written off " << q.kolvoVSpisano << "}";
}
