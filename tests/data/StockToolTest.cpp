/*
 * Tests how the database file behaves under the stock sqlite3 command-line tool, and how
 * ConnectDatabase converts a file whose text columns use NOCASE to the program's KERVALA_NOCASE
 * collation. SetUp stores 300 generated logins and closes the connection, so the tool can open the
 * file as a separate process. makeOldSchema rewrites the schema text directly. loginsNotFound and
 * integrity then check, through a reopened dm1, that every login is still found and the file is
 * sound.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/ConnectDatabase.h"
#include "data/SqliteFunctions.h"

#include <sqlite3.h>

#include <QProcess>

namespace
{

// The database file as the stock sqlite3 tool sees it: a store with 300
// employees whose logins are Cyrillic in mixed case.
class StockToolTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createDatabase();
        createProgramObjects();
        // Opened with kDatabasePassword and false as the third argument; all 300 inserts run in
        // one transaction, then it commits and closes.
        dm1->fdCon1.open(file(), kDatabasePassword, false);
        dm1->fdCon1.startTransaction();
        for (const QString& login : logins()) {
            dm1->fdc1.setSql(
                QStringLiteral("INSERT INTO sotrudniki (UFIO, ULogin, UShow) VALUES ('Тест', :pL, TRUE)"));
            dm1->fdc1.setString(QStringLiteral("pL"), login);
            dm1->fdc1.execSql();
        }
        dm1->fdCon1.commit();
        dm1->fdCon1.close();
    }

    QString file() const { return path(QStringLiteral("kervala.mdb")); }

    // A linear congruential step from the fixed seed 20 gives the same list on every run. Each
    // login is six letters, upper-cased when bit 8 of the state is set. The trailing index keeps
    // all 300 logins distinct even when their letters repeat.
    static QStringList logins()
    {
        const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщыэюя");
        QStringList list;
        quint32 seed = 20;
        for (int i = 0; i < 300; ++i) {
            QString login;
            for (int j = 0; j < 6; ++j) {
                seed = seed * 1103515245u + 12345u;
                const QChar c = letters.at(int((seed >> 16) % quint32(letters.size())));
                login += ((seed >> 8) & 1) ? c.toUpper() : c;
            }
            list << login + QString::number(i);
        }
        return list;
    }

    struct Tool {
        int exitCode;
        QString output;
    };
    // Runs the sqlite3 executable on the file with one SQL argument and merges stderr into the
    // output. A run longer than 60 seconds is reported as exit code -1 with "did not finish".
    Tool stockTool(const QString& sql) const
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral("sqlite3"), {file(), sql});
        if (!tool.waitForFinished(60000))
            return {-1, QStringLiteral("did not finish")};
        return {tool.exitCode(), QString::fromUtf8(tool.readAll())};
    }

    // Logins that the program's lookup does not find, typed exactly or in
    // upper case (the lookup ignores letter case).
    QStringList loginsNotFound()
    {
        QStringList missing;
        TDbQuery& q = dm1->fdq1;
        // Each login is looked up as stored and in upper case, so 600 lookups in all. Any count
        // other than exactly one row is counted as missing, duplicates included.
        for (const QString& login : logins()) {
            for (const QString& typed : {login, login.toUpper()}) {
                q.close();
                q.setSql(QStringLiteral("SELECT UserId FROM sotrudniki WHERE ULogin=:pULogin"));
                q.setString(QStringLiteral("pULogin"), typed);
                q.open();
                if (q.recordCount() != 1)
                    missing << typed;
            }
        }
        q.close();
        return missing;
    }

    QString integrity()
    {
        dm1->fdq1.close();
        dm1->fdq1.setSql(QStringLiteral("PRAGMA integrity_check"));
        dm1->fdq1.open();
        const QString result = dm1->fdq1.asString(QStringLiteral("integrity_check"));
        dm1->fdq1.close();
        return result;
    }

    QString schemaText() const
    {
        // The whole schema comes back as the stock tool prints it, one text joined by semicolons.
        const Tool schema = stockTool(QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master"));
        return schema.output;
    }

    // The file as an older version of the program made it: NOCASE on the
    // text columns.
    void makeOldSchema()
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file()).constData(), &db), SQLITE_OK);
        // The schema text is rewritten directly with writable_schema, replacing KERVALA_NOCASE
        // with the built-in NOCASE.
        const char* steps =
            "PRAGMA writable_schema=ON;"
            "UPDATE sqlite_master SET sql=replace(sql,'COLLATE KERVALA_NOCASE','COLLATE NOCASE');"
            "PRAGMA writable_schema=OFF;";
        EXPECT_EQ(sqlite3_exec(db, steps, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        int version = 0;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        // Raising schema_version by one makes later connections reread the rewritten schema
        // instead of keeping the one they cached.
        sqlite3_exec(db, QStringLiteral("PRAGMA schema_version=%1").arg(version + 1).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

TEST_F(StockToolTest, VacuumAndReindexFailLoudlyWithoutDamageAndEveryLoginIsFound)
{
    // The stock tool has no KERVALA_NOCASE collation, so each of these commands must stop with a
    // non-zero exit code and name that collation, instead of working on the indexes.
    for (const char* sql : {"VACUUM", "REINDEX", "PRAGMA integrity_check",
                            "SELECT UserId FROM sotrudniki WHERE ULogin='абв'"}) {
        const Tool tool = stockTool(QLatin1String(sql));
        EXPECT_NE(tool.exitCode, 0) << sql;
        EXPECT_TRUE(tool.output.contains(QStringLiteral("no such collation sequence: KERVALA_NOCASE")))
            << sql << ": " << tool.output.toStdString();
    }
    // Everything that needs no order reads as it stands.
    const Tool rows = stockTool(QStringLiteral("SELECT UserId, ULogin, UFIO FROM sotrudniki"));
    EXPECT_EQ(rows.exitCode, 0);
    // 301 lines: the 300 inserted logins plus the ADMIN row created with the database.
    EXPECT_EQ(rows.output.trimmed().split(QLatin1Char('\n')).size(), 301);
    EXPECT_TRUE(rows.output.contains(QStringLiteral("|") + logins().last() + QStringLiteral("|")));

    // ConnectDatabase opens the file on dm1 with the program's own setup, and then every login
    // must be found and the file must pass the integrity check.
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_EQ(loginsNotFound(), QStringList());
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
}

TEST_F(StockToolTest, AnOlderFileIsConvertedAtItsFirstConnectionAndItsIndexesMended)
{
    makeOldSchema();
    // The stock tool rebuilds the old file's login index in its own order...
    const Tool vacuum = stockTool(QStringLiteral("VACUUM"));
    ASSERT_EQ(vacuum.exitCode, 0) << vacuum.output.toStdString();
    ASSERT_TRUE(schemaText().contains(QStringLiteral("COLLATE NOCASE")));

    // ...which the first connection converts, rebuilding the indexes.
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_EQ(loginsNotFound(), QStringList());
    EXPECT_EQ(integrity(), QStringLiteral("ok"));
    dm1->fdCon1.close();

    const QString schema = schemaText();
    EXPECT_FALSE(schema.contains(QStringLiteral("COLLATE NOCASE"))) << schema.toStdString();
    EXPECT_TRUE(schema.contains(QStringLiteral("ULogin VARCHAR(32) COLLATE KERVALA_NOCASE")));
    // After conversion the columns use KERVALA_NOCASE again, so the stock VACUUM fails once more,
    // while a plain read still works.
    EXPECT_NE(stockTool(QStringLiteral("VACUUM")).exitCode, 0);
    EXPECT_EQ(stockTool(QStringLiteral("SELECT max(UserId) FROM sotrudniki")).output.trimmed(),
              QStringLiteral("301"));
    // The conversion must leave no Err.log entry starting with that identifier.
    EXPECT_FALSE(readFile(QStringLiteral("Err.log")).contains(QStringLiteral("{343F44B3")));
}

TEST_F(StockToolTest, TheOldOrderReallyLosesLoginsUntilConverted)
{
    // Shows what the conversion mends: the old file after the stock VACUUM,
    // read without converting (the way a read-only copy is read).
    makeOldSchema();
    ASSERT_EQ(stockTool(QStringLiteral("VACUUM")).exitCode, 0);
    sqlite3* db = nullptr;
    // Opened read-only, so nothing here can convert the file.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file()).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // The program's SQL functions are registered on this raw handle before the lookups run.
    RegisterSqlFunctions(db);
    int lost = 0;
    for (const QString& login : logins()) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sotrudniki WHERE ULogin=?", -1, &st, nullptr);
        const QByteArray text = login.toUtf8();
        sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        // A login that does not match exactly one row counts as lost.
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 1)
            ++lost;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    // At least one login must be lost, which shows what the conversion in the previous test mends.
    EXPECT_GT(lost, 0);
}

} // namespace
