/*
 * Parses a location's text into an engine and a target and writes it back, with the prefix marking
 * a server database.
 */
#include "data/DatabaseLocation.h"

namespace
{
const QLatin1String kServerPrefix("postgresql:");
const QLatin1String kUriPrefix("postgresql://");
} // namespace

// The URI is tested first because it also starts with "postgresql:"; "postgresql: service=x" gives
// the target "service=x".
DatabaseLocation ParseDatabaseLocation(const QString& text)
{
    // A URI is a libpq connection string as it stands.
    if (text.startsWith(kUriPrefix, Qt::CaseInsensitive))
        return {DbEngine::PostgreSql, text};
    if (text.startsWith(kServerPrefix, Qt::CaseInsensitive))
        return {DbEngine::PostgreSql, text.mid(kServerPrefix.size()).trimmed()};
    return {DbEngine::Sqlite, text};
}

QString DatabaseLocationText(const DatabaseLocation& location)
{
    if (location.engine == DbEngine::Sqlite)
        return location.target;
    if (location.target.startsWith(kUriPrefix, Qt::CaseInsensitive))
        return location.target;
    return kServerPrefix + location.target;
}
