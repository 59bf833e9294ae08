#include "Fixtures.h"
#include "PgTestServer.h"
#include "QtPrinters.h"

#include "data/Archive.h"
#include "data/ConnectDatabase.h"
#include "data/FirstInstall.h"

#include <QDir>

namespace
{

struct ChoiceCase {
    const char* name;
    const char* engine;
    const char* pgConnection;
    DbEngine chosen;
    const char* error; // a part of the reason; empty when the settings can be used
};

class ChooseEngineTest : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(ChooseEngineTest, ReadsTheTwoSettings)
{
    const ChoiceCase& c = GetParam();
    const EngineChoice choice = ChooseEngine(QString::fromUtf8(c.engine), QString::fromUtf8(c.pgConnection));
    EXPECT_EQ(choice.engine, c.chosen);
    const QString error = QString::fromUtf8(c.error);
    if (error.isEmpty()) {
        EXPECT_EQ(choice.error, QString());
        if (c.chosen == DbEngine::PostgreSql) {
            EXPECT_EQ(choice.connection, QString::fromUtf8(c.pgConnection).trimmed());
        }
    } else {
        EXPECT_TRUE(choice.error.contains(error)) << choice.error.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseEngineTest,
    ::testing::Values(
        ChoiceCase{"NothingSetIsTheFile", "", "service=kervala", DbEngine::Sqlite, ""},
        ChoiceCase{"SqliteInAnyCase", " SQLite ", "", DbEngine::Sqlite, ""},
        ChoiceCase{"AService", "postgresql", " service=kervala ", DbEngine::PostgreSql, ""},
        ChoiceCase{"HostAndDatabase", "PostgreSQL", "host=store.local port=5433 dbname=kervala user=sklad",
                   DbEngine::PostgreSql, ""},
        ChoiceCase{"AnUnknownEngine", "mysql", "", DbEngine::Sqlite, "Engine=mysql"},
        ChoiceCase{"ServerWithoutConnection", "postgresql", "  ", DbEngine::PostgreSql, "PgConnection"},
        ChoiceCase{"APasswordInTheSettings", "postgresql", "host=store.local password=secret",
                   DbEngine::PostgreSql, "~/.pgpass"},
        ChoiceCase{"APasswordInAUri", "postgresql", "postgresql://sklad:secret@store.local/kervala",
                   DbEngine::PostgreSql, "~/.pgpass"},
        ChoiceCase{"AnUnreadableString", "postgresql", "host='store.local", DbEngine::PostgreSql,
                   "PgConnection"},
        ChoiceCase{"AnUnknownKeyword", "postgresql", "server=store.local", DbEngine::PostgreSql,
                   "PgConnection"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's connect with [Connect] Engine=postgresql.
class ConnectServerTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createProgramObjects();
    }

    void setConnect(const QString& engine, const QString& pgConnection)
    {
        IniFile& ini = *Config->Ini();
        ini.writeString(QStringLiteral("Connect"), QStringLiteral("Engine"), engine);
        ini.writeString(QStringLiteral("Connect"), QStringLiteral("PgConnection"), pgConnection);
    }

    QString setting(const QString& key) const
    {
        return Config->Ini()->readString(QStringLiteral("Connect"), key, QStringLiteral("<missing>"));
    }

    QString lastBox() const { return dialogs.boxes.empty() ? QString() : dialogs.boxes.back().text; }
};

TEST_F(ConnectServerTest, SettingsThatCannotBeUsedGiveTheConnectionFailure)
{
    setConnect(QStringLiteral("postgresql"), QString());
    EXPECT_FALSE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_FALSE(dm1->fdCon1.connected());
    EXPECT_EQ(lastBox(), QStringLiteral("{AE5AD7BD-A442-4287-83BC-FFF3B2D20B35}\r\nНе удалось подключится к "
                                        "базе данных на сервере:\r\nconfig.ini [Connect]\r\nError: Не задано "
                                        "[Connect] PgConnection (например service=kervala)."));
    EXPECT_EQ(setting(QStringLiteral("DataBasePath")), QString());
}

TEST_F(ConnectServerTest, ConnectsToTheServerAndNeverCompactsThere)
{
    if (!PgTestServerAvailable())
        GTEST_SKIP() << "no PostgreSQL server at hand";
    TPgTestDatabase database;
    setConnect(QStringLiteral("postgresql"), database.connectionString());
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false)) << lastBox().toStdString();
    EXPECT_EQ(dm1->fdCon1.engine(), DbEngine::PostgreSql);
    EXPECT_TRUE(dm1->fdCon1.serverDescription().endsWith(QLatin1Char('/') + database.name()));
    EXPECT_EQ(setting(QStringLiteral("DataBasePath")),
              QStringLiteral("postgresql:") + database.connectionString());
    EXPECT_EQ(ConnectedLocation(dm1->fdCon1, *Config).target, database.connectionString());
    EXPECT_TRUE(dialogs.boxes.empty());
    // No marker, backup or compaction file: the server compacts by itself.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());

    // Reconnecting exclusively while another program is connected fails at
    // once with the server-side lock's reason; shared works again after.
    TDbConnection otherProgram;
    otherProgram.openServer(database.connectionString(), false);
    EXPECT_FALSE(ConnectDatabase(*dm1, *Config, true));
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("{AE5AD7BD-A442-4287-83BC-FFF3B2D20B35}")));
    otherProgram.close();
    EXPECT_TRUE(ConnectDatabase(*dm1, *Config, true));
    EXPECT_TRUE(dm1->fdCon1.exclusive());
    EXPECT_TRUE(ConnectDatabase(*dm1, *Config, false));
}

TEST_F(ConnectServerTest, TheServersOwnMessageReachesTheReport)
{
    if (!PgTestServerAvailable())
        GTEST_SKIP() << "no PostgreSQL server at hand";
    setConnect(QStringLiteral("postgresql"), QStringLiteral("dbname=kervala_no_such_store"));
    EXPECT_FALSE(ConnectDatabase(*dm1, *Config, false));
    const QString box = lastBox();
    EXPECT_TRUE(
        box.startsWith(QStringLiteral("{AE5AD7BD-A442-4287-83BC-FFF3B2D20B35}\r\nНе удалось подключится "
                                      "к базе данных на сервере:\r\npostgresql:dbname=kervala_no_such_"
                                      "store\r\nError: ")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("\"kervala_no_such_store\" does not exist")))
        << box.toStdString();
    EXPECT_TRUE(readFile(QStringLiteral("Err.log")).contains(QStringLiteral("does not exist")));
}

// Archiving runs on the server store as on a file: idle tools are marked
// once, the run is recorded, and the next start within 31 days does nothing.
TEST_F(ConnectServerTest, ArchivingRunsOnTheServerAsOnAFile)
{
    if (!PgTestServerAvailable())
        GTEST_SKIP() << "no PostgreSQL server at hand";
    TPgTestDatabase database;
    ASSERT_EQ(CreateServerDatabase(database.connectionString()), QString());
    setConnect(QStringLiteral("postgresql"), database.connectionString());
    Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false)) << lastBox().toStdString();
    TDbQuery& c = dm1->fdc1;
    const auto addTool = [&](int kolvo, const QDateTime& lastUse) {
        c.setSql(
            QStringLiteral("INSERT INTO tools_sklad (Article, TipId, Kolvo, KolvoVCehu, KolvoVPeretochke, "
                           "DateLastUse, Arhiv) VALUES ('T', 1, :pK, 0, 0, :pD, FALSE)"));
        c.setInteger(QStringLiteral("pK"), kolvo);
        c.setDate(QStringLiteral("pD"), lastUse);
        c.execSql();
        return c.lastInsertId();
    };
    const qint64 idle = addTool(0, QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
    const qint64 inStore = addTool(2, QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
    const qint64 recent = addTool(0, QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    const auto archived = [&] {
        TDbQuery q(&dm1->fdCon1);
        q.setSql(QStringLiteral("SELECT ToolId FROM tools_sklad WHERE Arhiv=TRUE ORDER BY ToolId"));
        q.open();
        QList<qint64> ids;
        for (; !q.eof(); q.next())
            ids << q.asInteger(QStringLiteral("ToolId"));
        return ids;
    };
    MoveOldToolsToArchive(*dm1, *Config);
    EXPECT_EQ(archived(), QList<qint64>{idle});
    c.setSql(QStringLiteral("UPDATE tools_sklad SET Kolvo=0 WHERE ToolId=:pId"));
    c.setInteger(QStringLiteral("pId"), inStore);
    c.execSql();
    Clock::setFixed(QDateTime(QDate(2026, 7, 1), QTime(10, 0)));
    MoveOldToolsToArchive(*dm1, *Config); // within 31 days of the last run
    EXPECT_EQ(archived(), QList<qint64>{idle});
    Clock::setFixed(QDateTime(QDate(2026, 7, 20), QTime(10, 0)));
    MoveOldToolsToArchive(*dm1, *Config);
    EXPECT_EQ(archived(), (QList<qint64>{idle, inStore}));
    EXPECT_NE(recent, 0);
    EXPECT_TRUE(dialogs.boxes.empty()) << lastBox().toStdString();
}

} // namespace
