#include "data/Compaction.h"

#include "core/Clock.h"
#include "core/LogError.h"
#include "core/Messages.h"
#include "data/CompactionMarker.h"
#include "data/CompanionLock.h"
#include "data/DbConnection.h"
#include "data/DurableFiles.h"
#include "data/SqliteFunctions.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace
{

std::function<void(CompactionStep)> stepHook;

void reach(CompactionStep step)
{
    if (stepHook)
        stepHook(step);
}

QString besideFile(const QString& file, const QString& name)
{
    return QFileInfo(file).absolutePath() + QLatin1Char('/') + name;
}

struct CompactionFailure : std::runtime_error {
    explicit CompactionFailure(const QString& text) : std::runtime_error(text.toStdString()), text(text) {}
    QString text;
};

// The database file held for the whole compaction: the companion lock
// exclusively, so no copy of the program connects meanwhile, and a connection
// of its own that keeps the engine's exclusive lock, so no other process
// reads or writes the file between the copy and the swap.
class TCompactionSource
{
public:
    enum class Use { Free, InUse };

    ~TCompactionSource() { close(); }

    Use acquire(const QString& file)
    {
        if (m_lock.tryLockExclusive(file) != TCompanionLock::Result::Locked)
            return Use::InUse; // without a lock file nobody can be told to wait
        const QByteArray name = QFile::encodeName(file);
        if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            close();
            return Use::Free;
        }
        // The compacted copy's indexes must follow the program's collation.
        RegisterSqlFunctions(m_db);
        exec("PRAGMA locking_mode=EXCLUSIVE");
        // The compacted copy is flushed once, as a whole, before the swap.
        exec("PRAGMA synchronous=OFF");
        // Reading rolls back a crashed writer's journal, so the file is whole.
        for (const char* sql : {"SELECT count(*) FROM sqlite_master", "BEGIN EXCLUSIVE", "COMMIT"}) {
            const int result = exec(sql);
            if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
                return Use::InUse;
            // A write-protected file is read under a shared lock; a foreign
            // file fails here and again, reported, in the engine step.
            if (result != SQLITE_OK)
                break;
        }
        return Use::Free;
    }

    void vacuumInto(const QString& target)
    {
        if (!m_db)
            throw CompactionFailure(m_error);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, "VACUUM INTO ?1", -1, &statement, nullptr) != SQLITE_OK)
            throw CompactionFailure(QString::fromUtf8(sqlite3_errmsg(m_db)));
        const QByteArray targetName = QFile::encodeName(target);
        sqlite3_bind_text(statement, 1, targetName.constData(), int(targetName.size()), SQLITE_TRANSIENT);
        const int result = sqlite3_step(statement);
        const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE)
            throw CompactionFailure(error);
    }

    void close()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

private:
    int exec(const char* sql)
    {
        const int result = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (result != SQLITE_OK && m_error.isEmpty())
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return result;
    }

    TCompanionLock m_lock;
    sqlite3* m_db = nullptr;
    QString m_error;
};

void makeCompactedCopy(TCompactionSource& source, const QString& target)
{
    std::error_code removed;
    std::filesystem::remove(std::filesystem::path(QFile::encodeName(target).toStdString()), removed);
    if (removed)
        throw CompactionFailure(target + QStringLiteral(": ") +
                                QString::fromLocal8Bit(removed.message().c_str()));
    reach(CompactionStep::Engine);
    source.vacuumInto(target);
    const QString error = SyncFile(target);
    if (!error.isEmpty())
        throw CompactionFailure(error);
}

bool compactHeldFile(const QString& file, TCompactionSource& source)
{
    const QString target = besideFile(file, kCompactTargetName);
    try {
        makeCompactedCopy(source, target);
    } catch (const CompactionFailure& failure) {
        LogError(QStringLiteral("{CCCEFBFF-85E2-45E3-9534-47EBFE85F08A}"), true,
                 Msg(QStringLiteral("Ошибка при сжатии базы данных (JRO):\r\n") + failure.text,
                     QStringLiteral("Database compression error (JRO):\r\n") + failure.text));
        return false;
    }
    reach(CompactionStep::Replace);
    // A write-protected file is not ours to replace, though the folder would allow it.
    if (QFileInfo::exists(file) && ::access(QFile::encodeName(file).constData(), W_OK) != 0) {
        LogError(QStringLiteral("{704E3D2A-8D08-4DA7-898A-A2214C7B3941}"), false,
                 Msg(QStringLiteral("Не удалось удалить оригинальный файл базы данных."),
                     QStringLiteral("Failed to delete the original database file.")));
        return false;
    }
    // One rename replaces the file: a crash leaves the old file or the new one,
    // never none.
    const QString error = ReplaceFile(target, file);
    if (!error.isEmpty()) {
        LogError(QStringLiteral("{BBA94578-F3F9-4C12-92D9-853C84FF982B}"), false,
                 Msg(QStringLiteral("Не удалось переименовать сжатый файл базы данных."),
                     QStringLiteral("Failed to rename the compressed database file.")) +
                     QStringLiteral("\r\n") + error);
        return false;
    }
    return true;
}

// The backup goes through the temporary name, so a failed copy never leaves
// a half-written database file behind.
void restoreFromBackup(const QString& file, const QString& backup)
{
    if (!QFileInfo::exists(backup)) {
        LogError(
            QStringLiteral("{8F4D5A78-B85E-4B47-B613-C16F5F4F0A1F}"), true,
            Msg(QStringLiteral("КРИТИЧЕСКАЯ ОШИБКА: Файл базы данных утерян, а резервная копия не найдена!"),
                QStringLiteral("CRITICAL ERROR: Database file lost and no backup found!")));
        return;
    }
    const QString target = besideFile(file, kCompactTargetName);
    QString error = CopyFile(backup, target);
    if (error.isEmpty())
        error = SyncFile(target);
    if (error.isEmpty())
        error = ReplaceFile(target, file);
    if (!error.isEmpty()) {
        LogError(
            QStringLiteral("{7AEB412A-21BF-45DC-BABA-EFD2607317A3}"), true,
            Msg(QStringLiteral(
                    "Не удалось автоматически восстановить базу из бэкапа.\r\nВручную скопируйте файл ") +
                    backup + QStringLiteral(" в ") + file + QStringLiteral("\r\nОшибка: ") + error,
                QStringLiteral("Failed to auto-restore from backup.\r\nPlease manually copy ") + backup +
                    QStringLiteral(" to ") + file + QStringLiteral("\r\nError: ") + error));
        return;
    }
    LogError(
        QStringLiteral("{640F803D-C631-457C-A0E1-DE2AA356AEE2}"), true,
        Msg(QStringLiteral("Произошла ошибка при завершении сжатия.\r\nОригинальный файл базы данных был "
                           "восстановлен из резервной копии."),
            QStringLiteral("Error occurred during compression finalization.\r\nOriginal database file has "
                           "been restored from backup.")));
}

enum class Marker { Due, NotDue, Unreadable };

Marker readMarker(const QString& marker)
{
    if (!QFileInfo::exists(marker))
        return Marker::Due;
    QFile file(marker);
    if (!file.open(QIODevice::ReadOnly))
        return Marker::Unreadable;
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Marker::Unreadable;
    return CompactionDue(QString::fromLatin1(text), Clock::now()) ? Marker::Due : Marker::NotDue;
}

void writeMarker(const QString& marker)
{
    QFile file(marker);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(CompactionMarkerText(Clock::now().date())) >= 0 && file.flush())
        return;
    // The compaction is done; without the marker it only runs again at the next connect.
    LogError(QStringLiteral("{7DC9BD6E-A0E8-4037-8AD7-A8E80E9374B0}"), false,
             marker + QStringLiteral(": ") + file.errorString());
}

} // namespace

void SetCompactionStepHook(std::function<void(CompactionStep)> hook)
{
    stepHook = std::move(hook);
}

bool AutoCompactDatabase(const QString& file, TDbConnection& connection)
{
    const QString marker = besideFile(file, kCompactionMarkerName);
    const QString backup = besideFile(file, kBackupName);
    // An empty file holds no store: the connection refuses it, and a
    // compaction would turn it into an empty database.
    if (QFileInfo(file).size() == 0)
        return true;
    switch (readMarker(marker)) {
    case Marker::NotDue:
        return true;
    case Marker::Unreadable:
        LogError(QStringLiteral("{E58DA3DC-DC6D-49C6-B47B-090DD591D409}"), true);
        return false;
    case Marker::Due:
        break;
    }
    // This program's own open connection holds the companion lock too, so
    // the file counts as in use while it is open.
    TCompactionSource source;
    if (source.acquire(file) == TCompactionSource::Use::InUse)
        return true;
    if (connection.connected())
        connection.close(); // open on some other file

    reach(CompactionStep::Backup);
    const QString error = CopyFile(file, backup);
    if (!error.isEmpty()) {
        LogError(QStringLiteral("{3D625B67-8BCE-4549-AD85-FB1572F72FFE}"), true,
                 Msg(QStringLiteral("Критическая ошибка: не удалось создать резервную копию.\r\n") + error,
                     QStringLiteral("Critical error: failed to create backup.\r\n") + error));
        return false;
    }
    if (compactHeldFile(file, source)) {
        writeMarker(marker);
        return true;
    }
    if (!QFileInfo::exists(file))
        restoreFromBackup(file, backup);
    return false;
}

bool CompactDatabaseFile(const QString& file)
{
    TCompactionSource source;
    if (source.acquire(file) == TCompactionSource::Use::InUse) {
        const QString text = file + QStringLiteral(": ") +
                             Msg(QStringLiteral("файл базы данных используется."),
                                 QStringLiteral("the database file is in use."));
        LogError(QStringLiteral("{CCCEFBFF-85E2-45E3-9534-47EBFE85F08A}"), true,
                 Msg(QStringLiteral("Ошибка при сжатии базы данных (JRO):\r\n"),
                     QStringLiteral("Database compression error (JRO):\r\n")) +
                     text);
        return false;
    }
    return compactHeldFile(file, source);
}
