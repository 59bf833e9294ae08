#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// The marker "kervala.comp" holds the day of the last successful compaction
// as the whole number of days since 30 December 1899 (the integer part of an
// OLE Automation date), then CR LF.

qint64 OleDayNumber(const QDate& date);
QByteArray CompactionMarkerText(const QDate& day);

// Whether a compaction is due at now by the marker's text: it is not due
// while fewer than 10 whole days lie between now and the start of the marked
// day. Text that is not a positive number makes it due.
bool CompactionDue(const QString& markerText, const QDateTime& now);
