#include "data/ConnectDatabase.h"

#include "core/LogError.h"
#include "core/Messages.h"
#include "core/TConfig.h"
#include "data/Compaction.h"
#include "data/DbError.h"
#include "data/Tdm1.h"

#include <QFileInfo>

namespace
{
const QString kConnect = QStringLiteral("Connect");
const QString kDataBasePath = QStringLiteral("DataBasePath");
const QString kSerchDataBasePath = QStringLiteral("SerchDataBasePath");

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
        written = ini.writeString(kConnect, key, value);
    } catch (...) {
    }
    if (!written)
        LogError(QStringLiteral("{55FB5E35-7BBD-40F2-A7B6-E49210B6B1E2}"), false,
                 ini.path() + QStringLiteral(": [") + kConnect + QStringLiteral("] ") + key);
}

QString readSetting(const IniFile& ini, const QString& key)
{
    try {
        return ini.readString(kConnect, key, QString());
    } catch (...) {
        return QString();
    }
}
} // namespace

bool ConnectDatabase(bool exclusive)
{
    IniFile* ini = Config->Ini();
    const QString firstPlace = Config->ProgDir() + kDatabaseFileName;
    writeSetting(*ini, kDataBasePath, QString());
    bool searchKeyMissing = false;
    try {
        searchKeyMissing = !ini->valueExists(kConnect, kSerchDataBasePath);
    } catch (...) {
    }
    if (searchKeyMissing)
        writeSetting(*ini, kSerchDataBasePath, QString());

    QString file;
    QString secondPlace;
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
    AutoCompactDatabase(file, dm1->fdCon1);

    try {
        dm1->closeQueries();
        dm1->fdCon1.close();
        dm1->fdCon1.open(file, kDatabasePassword, exclusive);
    } catch (const std::exception& e) {
        const QString error = ExceptionText(e);
        LogError(QStringLiteral("{AE5AD7BD-A442-4287-83BC-FFF3B2D20B35}"), true,
                 Msg(QStringLiteral("Не удалось подключится к файлу базы данных:\r\n") + file +
                         QStringLiteral("\r\nError: ") + error,
                     QStringLiteral("Failed to connect to the database file:\r\n") + file +
                         QStringLiteral("\r\nError: ") + error));
        return false;
    }
    if (dm1->fdCon1.readOnly())
        LogError(QStringLiteral("{5F4E5BF6-379F-4999-818F-A02F17F8CC89}"), false,
                 Msg(QStringLiteral("База данных открыта только для чтения: "),
                     QStringLiteral("The database is open read-only: ")) +
                     file);
    return true;
}
