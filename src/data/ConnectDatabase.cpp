/*
 * Connects the program's data module to its database, chosen in config.ini [Connect]. ChooseEngine
 * checks the Engine and PgConnection settings. A server choice goes to connectServer. Otherwise
 * the database file is looked for in the program directory and then under SerchDataBasePath,
 * compacted when due, and opened. [Connect] DataBasePath is first cleared and then set to where
 * the connection went. A settings write that fails is only logged. Every failure is reported to
 * the user before the function returns false.
 */
#include "data/ConnectDatabase.h"

#include "core/LogError.h"
#include "core/Messages.h"
#include "core/TConfig.h"
#include "data/Compaction.h"
#include "data/DbError.h"
#include "data/Tdm1.h"

#include <QFileInfo>

#include <libpq-fe.h>

namespace
{
// Key names as they stand in config.ini; the spelling must match existing files.
const QString kConnect = QStringLiteral("Connect");
const QString kDataBasePath = QStringLiteral("DataBasePath");
const QString kSerchDataBasePath = QStringLiteral("SerchDataBasePath");

// An empty path is rejected without touching the disk, and a directory does not count.
bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A settings write that fails (a full disk, a refused value) must not keep
// the program from its database: it is logged and the connection goes on.
void writeSetting(IniFile& ini, const QString& key, const QString& value)
{
    bool written = false;
    try {
        // A thrown error and a false return both end in the same log entry.
        written = ini.writeString(kConnect, key, value);
    } catch (...) {
    }
    if (!written)
        LogError(QStringLiteral("{55FB5E35-7BBD-40F2-A7B6-E49210B6B1E2}"), false,
                 ini.path() + QStringLiteral(": [") + kConnect + QStringLiteral("] ") + key);
}

// A failed read gives an empty path, which then counts as no second place to search.
QString readSetting(const IniFile& ini, const QString& key)
{
    try {
        return ini.readString(kConnect, key, QString());
    } catch (...) {
        return QString();
    }
}

// The connection-failure report: where the program tried and the engine's
// or the server's own message.
void reportConnectFailure(const QString& where, const QString& error, bool server = false)
{
    const QString russian = server ? QStringLiteral("Не удалось подключится к базе данных на сервере:\r\n")
                                   : QStringLiteral("Не удалось подключится к файлу базы данных:\r\n");
    const QString english = server ? QStringLiteral("Failed to connect to the database on the server:\r\n")
                                   : QStringLiteral("Failed to connect to the database file:\r\n");
    LogError(QStringLiteral("{AE5AD7BD-A442-4287-83BC-FFF3B2D20B35}"), true,
             Msg(russian + where + QStringLiteral("\r\nError: ") + error,
                 english + where + QStringLiteral("\r\nError: ") + error));
}

// Whether libpq reads the connection string, and whether it names a password.
QString connectionStringProblem(const QString& connection)
{
    char* parseError = nullptr;
    // libpq parses keyword=value strings and URIs alike. A null result means the text cannot be
    // read.
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &parseError);
    if (!options) {
        const QString text = parseError ? QString::fromUtf8(parseError).trimmed() : QString();
        PQfreemem(parseError);
        return Msg(QStringLiteral("[Connect] PgConnection не читается: "),
                   QStringLiteral("[Connect] PgConnection cannot be read: ")) +
               text;
    }
    bool password = false;
    // The option array ends at an entry with a null keyword. An empty password value is not
    // counted.
    for (const PQconninfoOption* option = options; option->keyword; ++option)
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val)
            password = true;
    PQconninfoFree(options);
    // A password written in the string makes the choice an error rather than being passed on.
    if (password)
        return Msg(QStringLiteral("Пароль не хранится в config.ini: укажите его в ~/.pgpass или "
                                  "pg_service.conf."),
                   QStringLiteral("The password is not kept in config.ini: put it in ~/.pgpass or "
                                  "pg_service.conf."));
    return QString();
}

// The location is recorded before the attempt, so DataBasePath shows where the program tried even
// when it fails. Open queries are closed before the old connection is closed.
bool connectServer(Tdm1& dm, IniFile& ini, const EngineChoice& choice, bool exclusive)
{
    const QString where = DatabaseLocationText({DbEngine::PostgreSql, choice.connection});
    writeSetting(ini, kDataBasePath, where);
    try {
        dm.closeQueries();
        dm.fdCon1.close();
        dm.fdCon1.openServer(choice.connection, exclusive);
    } catch (const std::exception& e) {
        reportConnectFailure(where, ExceptionText(e), true);
        return false;
    }
    return true;
}

} // namespace

// An empty name or "sqlite" in any case gives a default choice with no error. An unknown name is
// tagged Sqlite, so the report uses the file wording. A missing server string is tagged
// PostgreSql.
EngineChoice ChooseEngine(const QString& engine, const QString& pgConnection)
{
    const QString name = engine.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return {};
    if (name.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0)
        return {DbEngine::Sqlite, QString(),
                Msg(QStringLiteral("Неизвестный движок базы данных [Connect] Engine=%1 (sqlite или "
                                   "postgresql)."),
                    QStringLiteral("Unknown database engine [Connect] Engine=%1 (sqlite or postgresql)."))
                    .arg(name)};
    const QString connection = pgConnection.trimmed();
    if (connection.isEmpty())
        return {DbEngine::PostgreSql, QString(),
                Msg(QStringLiteral("Не задано [Connect] PgConnection (например service=kervala)."),
                    QStringLiteral("No [Connect] PgConnection is given (for example service=kervala)."))};
    // The engine and string are returned even when connectionStringProblem finds an error; callers
    // check the error first.
    return {DbEngine::PostgreSql, connection, connectionStringProblem(connection)};
}

bool ConnectDatabase(Tdm1& dm, const TConfig& config, bool exclusive)
{
    IniFile* ini = config.Ini();
    const QString firstPlace = config.ProgDir() + kDatabaseFileName;
    // Cleared first, so a failed connect does not leave the previous database path in the
    // settings.
    writeSetting(*ini, kDataBasePath, QString());
    const EngineChoice choice = ChooseEngine(config.Engine(), config.PgConnection());
    if (!choice.error.isEmpty()) {
        reportConnectFailure(QStringLiteral("config.ini [Connect]"), choice.error,
                             choice.engine == DbEngine::PostgreSql);
        return false;
    }
    if (choice.engine == DbEngine::PostgreSql)
        return connectServer(dm, *ini, choice, exclusive);
    // A failed check counts as the key being present, so nothing is written.
    bool searchKeyMissing = false;
    try {
        searchKeyMissing = !ini->valueExists(kConnect, kSerchDataBasePath);
    } catch (...) {
    }
    // An empty key is written so that the setting appears in config.ini, ready to be filled in by
    // hand.
    if (searchKeyMissing)
        writeSetting(*ini, kSerchDataBasePath, QString());

    QString file;
    QString secondPlace;
    // The program directory wins, and the search path is read only when no file is there. If the
    // database is not found, both places appear in the message, the second possibly empty.
    if (fileExists(firstPlace)) {
        file = firstPlace;
    } else {
        secondPlace = readSetting(*ini, kSerchDataBasePath);
        if (fileExists(secondPlace))
            file = secondPlace;
    }
    if (file.isEmpty()) {
        LogError(QStringLiteral("{93D1D044-10FB-402F-AEF4-C6C73611AAAF}"), true,
                 Msg(QStringLiteral("Файл базы данных не найден:\r\nПути поиска:\r\n1. ") + firstPlace +
                         QStringLiteral("\r\n2. ") + secondPlace,
                     QStringLiteral("Database file not found:\r\nSearched paths:\r\n1. ") + firstPlace +
                         QStringLiteral("\r\n2. ") + secondPlace));
        return false;
    }
    writeSetting(*ini, kDataBasePath, file);

    // Its result does not matter here: a failure has been reported, and the
    // open below tells whether the file is usable.
    AutoCompactDatabase(file, dm.fdCon1);

    // The open comes after the compaction, which may have closed this connection and replaced the
    // file.
    try {
        dm.closeQueries();
        dm.fdCon1.close();
        dm.fdCon1.open(file, kDatabasePassword, exclusive);
    } catch (const std::exception& e) {
        reportConnectFailure(file, ExceptionText(e));
        return false;
    }
    // Read-only access is only a warning; the connection still counts as made.
    if (dm.fdCon1.readOnly())
        LogError(QStringLiteral("{5F4E5BF6-379F-4999-818F-A02F17F8CC89}"), false,
                 Msg(QStringLiteral("База данных открыта только для чтения: "),
                     QStringLiteral("The database is open read-only: ")) +
                     file);
    return true;
}

// For a server, the string is derived from the settings again, not from the connection. It is
// empty when the settings now name an unknown engine.
DatabaseLocation ConnectedLocation(const TDbConnection& connection, const TConfig& config)
{
    if (connection.engine() == DbEngine::Sqlite)
        return {DbEngine::Sqlite, connection.fileName()};
    return {DbEngine::PostgreSql, ChooseEngine(config.Engine(), config.PgConnection()).connection};
}
