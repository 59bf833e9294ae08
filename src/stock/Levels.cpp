/*
 * Handles the red, yellow and green stock levels written as "R,Y,G" text: parsing and checking it,
 * turning levels back into text, filtering keys typed into the levels box, saving through
 * SaveToolLevels, and loading the box's presets. An empty text and 0,0,0 stand for the same thing:
 * no levels.
 */
#include "stock/Levels.h"

#include "core/ListFiles.h"

#include <QFileInfo>
#include <QRegularExpression>

bool ParseLevels(const QString& text, int& red, int& yellow, int& green)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        red = yellow = green = 0;
        return true;
    }
    // Each number has at most three digits, so no level is above 999.
    static const QRegularExpression shape(QStringLiteral("^\\d{1,3},\\d{1,3},\\d{1,3}$"));
    if (!shape.match(trimmed).hasMatch())
        return false;
    const QStringList parts = trimmed.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    red = parts[0].toInt();
    yellow = parts[1].toInt();
    green = parts[2].toInt();
    // For example, "1,2,4" and "1,1,2" are accepted. "2,2,2" is rejected because yellow must be
    // below green, and "3,2,4" because red exceeds yellow.
    return red <= yellow && yellow < green;
}

QString LevelsText(const StockLevels& levels)
{
    // The reverse of ParseLevels' empty case, so levels with no values show as an empty box.
    if (levels.red == 0 && levels.yellow == 0 && levels.green == 0)
        return QString();
    return QStringLiteral("%1,%2,%3").arg(levels.red).arg(levels.yellow).arg(levels.green);
}

std::optional<QChar> LevelsKeyChar(QChar typed, const QString& boxText)
{
    if (typed == QLatin1Char('.'))
        typed = QLatin1Char(',');
    if (typed == QLatin1Char('\b'))
        return typed;
    // For example, "1,2" plus a comma gives "1,2,". In "1,2,4" the comma is dropped. Only the box
    // text is counted, not the cursor position.
    if (typed == QLatin1Char(','))
        return boxText.count(QLatin1Char(',')) >= 2 ? std::nullopt : std::optional<QChar>(typed);
    if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9'))
        return typed;
    return std::nullopt;
}

LevelsSaveResult SaveLevels(TDbConnection& con, int toolId, const QString& text)
{
    StockLevels levels;
    // Invalid text returns before the database is touched.
    if (!ParseLevels(text, levels.red, levels.yellow, levels.green))
        return {LevelsSaved::Invalid, QString()};
    const MovementResult result = SaveToolLevels(con, toolId, levels);
    return result ? LevelsSaveResult{} : LevelsSaveResult{LevelsSaved::Failed, result.error};
}

QStringList BuiltInLevelPresets()
{
    // Every preset passes ParseLevels, for example "0,0,1" since 0 <= 0 < 1.
    return {QStringLiteral("0,0,1"), QStringLiteral("1,1,2"), QStringLiteral("1,2,4"),
            QStringLiteral("1,3,6"), QStringLiteral("2,4,8"), QStringLiteral("2,4,10")};
}

QStringList LoadLevelPresets(const QString& fileName, bool* ok)
{
    const QFileInfo file(fileName);
    // An existing file that is not readable gives an empty list and ok false, and it is never
    // overwritten.
    if (file.exists()) {
        const bool readable = file.isFile() && file.isReadable();
        if (ok)
            *ok = readable;
        return readable ? LoadListFile(fileName) : QStringList();
    }
    // A missing file is written with the built-in presets, and those presets are returned even if
    // the write failed.
    const QStringList presets = BuiltInLevelPresets();
    const bool saved = SaveListFile(fileName, presets);
    if (ok)
        *ok = saved;
    return presets;
}
