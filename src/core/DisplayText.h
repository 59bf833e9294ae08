#pragma once

#include <QString>

class QDateTime;
class QVariant;

// How stored values read on screen, in exports and in the error log.

// Date and time as the locale's short date and long time; the time is left
// out at exactly midnight.
QString DateTimeToStr(const QDateTime& moment);

// Whether a value is a date-time as the database stores it (text
// "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss").
bool IsStoredDateTime(const QVariant& value);

// A stored date-time as a moment (also ISO text, or a date alone at
// midnight); invalid for NULL and other text.
QDateTime StoredDateTime(const QVariant& value);

// A value as plain text: NULL empty, numbers shortest.
QString ValueText(const QVariant& value);

// A value as the grid and the information panels show it: stored date-times
// as the locale writes them (midnight as the date alone), numbers shortest.
QString DisplayText(const QVariant& value);
