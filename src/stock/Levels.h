#pragma once

#include "stock/StockMovements.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

class TDbConnection;

// Stock levels as typed: "R,Y,G", three numbers of 1 to 3 digits with
// red <= yellow < green; the empty text means no levels (0,0,0).
bool ParseLevels(const QString& text, int& red, int& yellow, int& green);

// The text a tool's levels show as: empty when none are set.
QString LevelsText(const StockLevels& levels);

// What a typed character becomes in the levels box: "." turns into ",",
// digits and Backspace pass, a third comma and everything else are dropped.
std::optional<QChar> LevelsKeyChar(QChar typed, const QString& boxText);

enum class LevelsSaved { Stored, Invalid, Failed };
struct LevelsSaveResult {
    LevelsSaved outcome = LevelsSaved::Stored;
    QString error;
};
// Stores the levels of the trimmed text; an invalid text stores nothing.
LevelsSaveResult SaveLevels(TDbConnection& con, int toolId, const QString& text);

// The presets of the levels box from their list file; a missing file is
// written with the built-in presets. ok is false when the file could not be
// read or written.
QStringList LoadLevelPresets(const QString& fileName, bool* ok);
QStringList BuiltInLevelPresets();
