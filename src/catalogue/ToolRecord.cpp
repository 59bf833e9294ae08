/*
 * Converts between the filter controls' values (FilterState) and what a save stores for a tool.
 * ToolRecordFrom walks ToolFields() once and makes one value per field through storedValue, so
 * ToolRecord::values lines up index by index with that list. ToolStateFromRow walks the same list
 * over a row's text to fill the controls back. Both sides share the alloy codes and the order of
 * the material letters.
 */
#include "catalogue/ToolRecord.h"

#include "catalogue/ToolFields.h"
#include "core/StorableText.h"
#include "core/TextCut.h"
#include "data/DbQuery.h"

#include <array>
#include <cmath>

// The text is trimmed first, so " 12.5 " gives 12.5 and "   " gives nullopt; "abc", or a parse
// that ends non-finite, gives 0.0 instead of nullopt.
std::optional<double> FloatOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// Only whole numbers parse: "12.5" fails toLongLong and gives 0, while a blank text gives nullopt.
std::optional<qint64> IntegerOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? value : 0;
}

namespace
{

// Net has no code and gives an empty string, which alloyOf maps back to Net.
QString alloyCode(FilterState::Alloy alloy)
{
    switch (alloy) {
    case FilterState::Alloy::Hard:
        return QStringLiteral("Hard");
    case FilterState::Alloy::HSS:
        return QStringLiteral("HSS");
    case FilterState::Alloy::Ceram:
        return QStringLiteral("Ceram");
    case FilterState::Alloy::Net:
        break;
    }
    return QString();
}

FilterState::Alloy alloyOf(const QString& code)
{
    return code == QLatin1String("Hard")    ? FilterState::Alloy::Hard
           : code == QLatin1String("HSS")   ? FilterState::Alloy::HSS
           : code == QLatin1String("Ceram") ? FilterState::Alloy::Ceram
                                            : FilterState::Alloy::Net;
}

// The material boxes with the letters they stand for, in stored order.
std::array<std::pair<bool FilterState::*, char>, 6> isoLetters()
{
    // Letters are appended in this order, so with P and K checked the stored text is "PK".
    return {{{&FilterState::isoP, 'P'},
             {&FilterState::isoM, 'M'},
             {&FilterState::isoK, 'K'},
             {&FilterState::isoN, 'N'},
             {&FilterState::isoS, 'S'},
             {&FilterState::isoH, 'H'}}};
}

bool isAlloy(const ToolField& field)
{
    return QLatin1String(field.column) == QLatin1String("Alloy");
}

QVariant optionalValue(const auto& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// A blank number becomes a null QVariant. List text is stored untrimmed, Text and Memo are
// trimmed, and Memo lines are joined with line feeds.
QVariant storedValue(const FilterState& s, const ToolField& field)
{
    switch (field.kind) {
    case FieldKind::Decimal:
        return optionalValue(FloatOrNull(s.*field.text));
    case FieldKind::Integer:
        return optionalValue(IntegerOrNull(s.*field.text));
    case FieldKind::List:
        return StorableText(s.*field.text);
    case FieldKind::Text:
        return StorableText(s.*field.text).trimmed();
    case FieldKind::Memo:
        return StorableText((s.*field.lines).join(QLatin1Char('\n'))).trimmed();
    case FieldKind::Choice:
        break;
    }
    // A Choice field that is not the alloy is written as the letters of the checked material
    // boxes.
    if (isAlloy(field))
        return alloyCode(s.alloy);
    QString letters;
    for (const auto& [box, letter] : isoLetters())
        if (s.*box)
            letters += QLatin1Char(letter);
    return letters;
}

// This is a linear search by column name. It returns -1 when the name is absent, and value() then
// gets an invalid QVariant from QList::value.
int fieldIndex(QStringView column)
{
    const std::span<const ToolField> fields = ToolFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (QLatin1String(fields[i].column) == column)
            return int(i);
    return -1;
}

} // namespace

QVariant ToolRecord::value(QStringView column) const
{
    return values.value(fieldIndex(column));
}

ToolRecord ToolRecordFrom(const FilterState& s)
{
    ToolRecord r;
    r.Article = CutAtCharacter(StorableText(s.article).trimmed(), 100);
    r.TipId = s.tipId.trimmed().toLongLong();
    for (const ToolField& field : ToolFields())
        r.values.append(storedValue(s, field));
    // The reduced neck is never shorter than the cutting length.
    const QVariant fl = r.value(u"FL");
    QVariant& rl = r.values[fieldIndex(u"RL")];
    if (!fl.isNull() || !rl.isNull())
        rl = std::max(fl.toDouble(), rl.toDouble());
    return r;
}

FilterState ToolStateFromRow(const TDbQuery& row)
{
    const auto text = [&row](const char* field) { return row.asString(QLatin1String(field)); };
    FilterState s;
    s.article = text("Article");
    s.tipId = text("TipId");
    for (const ToolField& field : ToolFields()) {
        // Each field is read according to which member pointer it has: plain text, lines split at
        // line feeds, the alloy code, or else the material letters, matched case-sensitively.
        if (field.text)
            s.*field.text = text(field.column);
        else if (field.lines)
            s.*field.lines = text(field.column).split(QLatin1Char('\n'));
        else if (isAlloy(field))
            s.alloy = alloyOf(text(field.column));
        else
            for (const auto& [box, letter] : isoLetters())
                s.*box = text(field.column).contains(QLatin1Char(letter), Qt::CaseSensitive);
    }
    return s;
}
