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
} // namespace

bool ConnectDatabase(bool exclusive)
{
    IniFile* ini = Config->Ini();
    const QString firstPlace = Config->ProgDir() + kDatabaseFileName;
    ini->writeString(kConnect, kDataBasePath, QString());
    if (!ini->valueExists(kConnect, kSerchDataBasePath))
        ini->writeString(kConnect, kSerchDataBasePath, QString());

    QString file;
    QString secondPlace;
    if (fileExists(firstPlace)) {
        file = firstPlace;
    } else {
        secondPlace = ini->readString(kConnect, kSerchDataBasePath, QString());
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
    ini->writeString(kConnect, kDataBasePath, file);

    // Its result does not matter here: a failure has been reported, and the
    // open below tells whether the file is usable.
    AutoCompactDatabase(file, dm1->fdCon1);

    try {
        dm1->closeQueries();
        dm1->fdCon1.close();
        dm1->fdCon1.open(file, kDatabasePassword, exclusive);
        return true;
    } catch (const std::exception& e) {
        const QString error = ExceptionText(e);
        LogError(QStringLiteral("{AE5AD7BD-A442-4287-83BC-FFF3B2D20B35}"), true,
                 Msg(QStringLiteral("Не удалось подключится к файлу базы данных:\r\n") + file +
                         QStringLiteral("\r\nError: ") + error,
                     QStringLiteral("Failed to connect to the database file:\r\n") + file +
                         QStringLiteral("\r\nError: ") + error));
        return false;
    }
}
