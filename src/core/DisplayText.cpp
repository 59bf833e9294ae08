/*
 * Turns stored values into text for display. A string shaped like the database's date or date-time
 * is parsed and shown with the locale's short date and its long time without a zone. Doubles take
 * their shortest round-trip form, NULL becomes empty, and anything else uses QVariant's own text.
 */
#include "core/DisplayText.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>

namespace
{

// The locale's long time format without the zone name: only local
// wall-clock times are shown.
QString longTimeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Removing the zone field can leave a separator space at either end, which trimmed removes.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

// Checked by shape, not parsed: this runs for every cell shown.
bool looksLikeStoredDate(const QString& text)
{
    // One shape serves both lengths: a 10-character text is checked only against its first 10
    // positions, and any other length fails before the loop.
    static const char shape[] = "0000-00-00 00:00:00";
    if (text.size() != 10 && text.size() != 19)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const char expected = shape[i];
        if (expected == '0' ? !text[i].isDigit() : text[i] != QLatin1Char(expected))
            return false;
    }
    return true;
}

} // namespace

QString DateTimeToStr(const QDateTime& moment)
{
    const QLocale locale;
    QString text = locale.toString(moment.date(), QLocale::ShortFormat);
    // Exactly midnight shows the date alone; any other time, even one second past, adds the time.
    if (moment.time() != QTime(0, 0))
        text += QLatin1Char(' ') + moment.time().toString(longTimeFormat(locale));
    return text;
}

bool IsStoredDateTime(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && looksLikeStoredDate(value.toString());
}

QDateTime StoredDateTime(const QVariant& value)
{
    if (value.isNull())
        return QDateTime();
    const QString text = value.toString().trimmed();
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The fallbacks are, in order: ISO text, then the first ten characters read as a date at the
    // start of its day. Anything else stays invalid.
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            moment = date.startOfDay();
    }
    return moment;
}

QString ValueText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

QString DisplayText(const QVariant& value)
{
    if (IsStoredDateTime(value))
        return DateTimeToStr(StoredDateTime(value));
    return ValueText(value);
}
