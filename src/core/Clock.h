#pragma once

#include <QDateTime>

// The program's one source of "now". Tests pin it to move time (archiving,
// compaction marker, NOW() in statements, export file names).
namespace Clock
{

QDateTime now();
void setFixed(const QDateTime& moment);
void reset();

} // namespace Clock
