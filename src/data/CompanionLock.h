#pragma once

#include <QString>

// A lock on a small file beside the database. Every running copy of the
// program holds it shared while connected; the compaction swaps the database
// file only while it holds it exclusively, so no copy keeps writing into a
// file that has been replaced. The lock belongs to the open file, so it goes
// with the process that crashed, and a lock file left behind blocks nobody.
class TCompanionLock
{
public:
    enum class Result {
        Locked,
        Busy,       // another holder keeps it in the other mode
        Unavailable // the lock file can be neither opened nor created
    };

    TCompanionLock() = default;
    ~TCompanionLock();
    TCompanionLock(const TCompanionLock&) = delete;
    TCompanionLock& operator=(const TCompanionLock&) = delete;

    // "kervala.mdb" → "kervala.mdb.lock", in the same folder.
    static QString LockFileName(const QString& databaseFile);

    // Waits up to waitMs for an exclusive holder (a compaction) to finish.
    Result lockShared(const QString& databaseFile, int waitMs);
    // Never waits.
    Result tryLockExclusive(const QString& databaseFile);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    Result lock(const QString& databaseFile, int operation, int waitMs);

    int m_fd = -1;
};
