#include "data/FirstInstall.h"

#include "core/Clock.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DbQuery.h"
#include "data/DefaultToolTypes.h"
#include "data/DemoData.h"
#include "data/Schema.h"
#include "data/SearchIndex.h"
#include "data/TUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace
{

void insertToolTypes(TDbConnection& con)
{
    TDbQuery q(&con);
    q.setSql(
        QStringLiteral("INSERT INTO tools_tip (TipId, Tip, IndexSort, Filters, FieldsInInfo, FieldsInTable, "
                       "ImgIndex, FastBtn) VALUES (:pTipId, :pTip, :pIndexSort, :pFilters, :pFieldsInInfo, "
                       ":pFieldsInTable, :pImgIndex, :pFastBtn)"));
    int index = 0;
    for (const DefaultToolType& type : DefaultToolTypes()) {
        q.setInteger(QStringLiteral("pTipId"), index);
        q.setString(QStringLiteral("pTip"), type.tip);
        q.setInteger(QStringLiteral("pIndexSort"), index);
        q.setString(QStringLiteral("pFilters"), type.filters);
        q.setString(QStringLiteral("pFieldsInInfo"), type.fieldsInInfo);
        q.setString(QStringLiteral("pFieldsInTable"), type.fieldsInTable);
        q.setInteger(QStringLiteral("pImgIndex"), index);
        q.setString(QStringLiteral("pFastBtn"), type.fastBtn);
        q.execSql();
        ++index;
    }
}

void insertAdministrator(TDbConnection& con)
{
    TDbQuery q(&con);
    q.setSql(
        QStringLiteral("INSERT INTO sotrudniki (UFIO, UTabNomer, UPosition, UWorkPlace, UStatusId, UStatus, "
                       "ULogin, UPassword, UPasswordMD5, UDateCreation, UShow, UNotDel) VALUES (:pUFIO, '', "
                       "'', '', 1, :pUStatus, 'admin', 'admin', :pMD5, NOW(), TRUE, TRUE)"));
    q.setString(QStringLiteral("pUFIO"), QStringLiteral("Администратор"));
    q.setString(QStringLiteral("pUStatus"), QStringLiteral("Кладовщик"));
    q.setString(QStringLiteral("pMD5"), PasswordDigest(QStringLiteral("admin")));
    q.execSql();
}

} // namespace

namespace
{

// Forces the finished file to disk before it is renamed into place.
void flushFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        throw DbError(QStringLiteral("Cannot write %1 to disk").arg(fileName));
}

} // namespace

QString CreateDatabaseFile(const QString& fileName, int demoTools,
                           const std::function<void(TDbConnection&)>& afterFilling)
{
    const QFileInfo target(fileName);
    if (target.exists())
        return QStringLiteral("The file already exists and is left as it is: %1")
            .arg(target.absoluteFilePath());
    if (!target.absoluteDir().exists())
        return QStringLiteral("The folder does not exist: %1").arg(target.absolutePath());

    // Built under a temporary name and renamed at the end, so that a failure
    // never leaves a half-made database under the real name.
    const QString building = target.absoluteFilePath() + QStringLiteral(".creating");
    if (QFileInfo::exists(building))
        return QStringLiteral("A file from an unfinished creation is in the way: %1").arg(building);
    try {
        {
            TDbConnection con;
            con.create(building);
            con.startTransaction();
            for (const QString& statement : SchemaStatements())
                con.execDirect(statement);
            insertToolTypes(con);
            insertAdministrator(con);
            if (demoTools > 0)
                InsertDemoData(con, demoTools);
            // Built over the rows at once: quicker than row by row through its triggers.
            for (const QString& statement : SearchIndexStatements())
                con.execDirect(statement);
            con.execDirect(FillSearchIndexStatement());
            con.commit();
            if (afterFilling) {
                // The file is not in use until it is renamed, and a failure removes it.
                con.execDirect(QStringLiteral("PRAGMA synchronous=OFF"));
                afterFilling(con);
                con.execDirect(QStringLiteral("PRAGMA synchronous=FULL"));
            }
            con.close();
            if (afterFilling)
                flushFile(building);
        }
        if (!QFile::rename(building, target.absoluteFilePath())) {
            QFile::remove(building);
            return QStringLiteral("Cannot create %1 (the file appeared meanwhile or the folder is read-only)")
                .arg(target.absoluteFilePath());
        }
        return QString();
    } catch (const std::exception& e) {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
        return QStringLiteral("Cannot create %1: %2").arg(target.absoluteFilePath(), ExceptionText(e));
    }
}
