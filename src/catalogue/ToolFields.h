#pragma once

#include "catalogue/FilterState.h"

#include <QString>
#include <QStringList>

#include <span>

// How a tool's field is typed, stored and checked.
enum class FieldKind {
    Decimal, // a number with a fraction; blank is NULL
    Integer, // a whole number; blank is NULL
    List,    // an entry picked from a fixed list, stored as its text
    Text,    // one line of free text
    Memo,    // lines of free text
    Choice,  // a code chosen with a group of buttons (alloy, material letters)
};

// One of a tool's own fields: its tools_sklad column (and ":p" parameter),
// the filter control that shows it and the filter value holding its text.
// The editor writes the fields in this order.
struct ToolField {
    const char* column;
    const char* control; // object name; for a choice the buttons' name prefix
    FieldKind kind;
    QString FilterState::*text = nullptr;      // not for memos and choices
    QStringList FilterState::*lines = nullptr; // memos only
};

// Every field a tool's record holds besides its article and type.
std::span<const ToolField> ToolFields();
