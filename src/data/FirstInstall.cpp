/*
 * Creates a new, filled store, either as a database file or on a PostgreSQL server, depending on
 * the location's engine. Both paths fill it the same way: default tool types, the administrator,
 * optional demo data, then the afterFilling callback. The server path refuses a database that
 * already holds relations, does its work in one transaction, and drops what it made if
 * afterFilling fails after the commit.
 */
#include "data/FirstInstall.h"

#include "data/DatabaseLocation.h"
#include "data/DbConnection.h"
#include "data/DbError.h"
#include "data/DbQuery.h"
#include "data/DefaultToolTypes.h"
#include "data/DemoData.h"
#include "data/KeyNumbering.h"
#include "data/NewDatabaseFile.h"
#include "data/PgSchema.h"
#include "data/Schema.h"
#include "data/SearchIndex.h"
#include "data/TUser.h"

namespace
{

void insertToolTypes(TDbConnection& con)
{
    TDbQuery q(&con);
    q.setSql(
        QStringLiteral("INSERT INTO tools_tip (TipId, Tip, IndexSort, Filters, FieldsInInfo, FieldsInTable, "
                       "ImgIndex, FastBtn) VALUES (:pTipId, :pTip, :pIndexSort, :pFilters, :pFieldsInInfo, "
                       ":pFieldsInTable, :pImgIndex, :pFastBtn)"));
    // TipId, IndexSort and ImgIndex all take the position, starting with 0 for the first default
    // type.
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

// Inserted with status id 1 and UNotDel TRUE, whereas the demo employees are inserted with UNotDel
// FALSE.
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

// The rows every new store starts with, on either engine.
void fillNewStore(TDbConnection& con, int demoTools)
{
    // The administrator goes in before the demo data, whose issue rows count employee ids from the
    // administrator onward.
    insertToolTypes(con);
    insertAdministrator(con);
    if (demoTools > 0)
        InsertDemoData(con, demoTools);
}

void dropStore(TDbConnection& con)
{
    // A transaction still open is rolled back before the drop statements run.
    if (con.inTransaction())
        con.rollback();
    for (const QString& statement : PgDropSchemaStatements())
        con.execDirect(statement);
}

} // namespace

QString CreateDatabaseFile(const QString& fileName, int demoTools,
                           const std::function<void(TDbConnection&)>& afterFilling)
{
    // The filler captures demoTools by value and does the file's whole filling: schema, rows, then
    // the search index.
    return BuildNewDatabaseFile(
        fileName,
        [demoTools](TDbConnection& con) {
            for (const QString& statement : SchemaStatements())
                con.execDirect(statement);
            fillNewStore(con, demoTools);
            // Built over the rows at once: quicker than row by row through its triggers.
            for (const QString& statement : SearchIndexStatements())
                con.execDirect(statement);
            con.execDirect(FillSearchIndexStatement());
        },
        afterFilling);
}

QString CreateServerDatabase(const QString& connectionString, int demoTools,
                             const std::function<void(TDbConnection&)>& afterFilling)
{
    TDbConnection con;
    try {
        // Exclusive: no workstation may use the store while it is being made.
        con.openServer(connectionString, true);
    } catch (const std::exception& e) {
        return QStringLiteral("Cannot connect to the server database %1: %2")
            .arg(connectionString, ExceptionText(e));
    }
    bool created = false;
    try {
        con.startTransaction();
        // Checked inside the exclusive transaction; any existing relation stops creation, and the
        // message names at most five, so seven relations show five names followed by ", ...".
        const QStringList present = ServerDatabaseRelations(con);
        if (!present.isEmpty()) {
            con.rollback();
            return QStringLiteral("The server database is not empty and is left as it is (it holds %1)")
                .arg(present.mid(0, 5).join(QStringLiteral(", ")) +
                     (present.size() > 5 ? QStringLiteral(", ...") : QString()));
        }
        for (const QString& statement : PgSchemaStatements())
            con.execDirect(statement);
        fillNewStore(con, demoTools);
        ContinueAllKeyNumbering(con);
        con.commit();
        // From here the store is committed, so a failure in afterFilling can no longer be rolled
        // back and leads to dropStore instead.
        created = true;
        if (afterFilling)
            afterFilling(con);
        con.close();
        return QString();
    } catch (const std::exception& e) {
        const QString error =
            QStringLiteral("Cannot create the store on %1: %2").arg(connectionString, ExceptionText(e));
        // If dropping or rolling back fails as well, both errors are returned together.
        try {
            if (created)
                dropStore(con);
            else if (con.inTransaction())
                con.rollback();
        } catch (const std::exception& dropError) {
            return error + QStringLiteral("\nThe tables made so far could not be dropped: ") +
                   ExceptionText(dropError);
        }
        return error;
    }
}

QString CreateDatabase(const DatabaseLocation& location, int demoTools,
                       const std::function<void(TDbConnection&)>& afterFilling)
{
    // Every engine other than PostgreSql builds a database file.
    if (location.engine == DbEngine::PostgreSql)
        return CreateServerDatabase(location.target, demoTools, afterFilling);
    return CreateDatabaseFile(location.target, demoTools, afterFilling);
}
