#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/CompactionMarker.h"
#include "data/ConnectDatabase.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>

#include <unistd.h>

namespace
{

class ConnectDatabaseTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createProgramObjects();
    }

    QString setting(const QString& key) const
    {
        return Config->Ini()->readString(QStringLiteral("Connect"), key, QStringLiteral("<missing>"));
    }

    void setSecondPlace(const QString& value)
    {
        Config->Ini()->writeString(QStringLiteral("Connect"), QStringLiteral("SerchDataBasePath"), value);
    }

    // A copy of a first-install database somewhere else.
    QString elsewhere(const QString& name)
    {
        QDir(folder.path()).mkpath(QStringLiteral("share"));
        const QString file = path(QStringLiteral("share/") + name);
        EXPECT_EQ(CreateDatabaseFile(file), QString());
        return file;
    }
};

TEST_F(ConnectDatabaseTest, FileBesideTheProgramWinsOverTheSecondPlace)
{
    createDatabase();
    setSecondPlace(elsewhere(QStringLiteral("other.db")));
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_EQ(setting(QStringLiteral("DataBasePath")), path(QStringLiteral("kervala.mdb")));
    EXPECT_EQ(dm1->fdCon1.fileName(), path(QStringLiteral("kervala.mdb")));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ConnectDatabaseTest, SecondPlaceIsUsedAndRecorded)
{
    const QString copy = elsewhere(QStringLiteral("store copy.accdb"));
    setSecondPlace(copy);
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_EQ(setting(QStringLiteral("DataBasePath")), copy);
}

TEST_F(ConnectDatabaseTest, NoFileAnywhereReportsBothPlacesAndWritesTheEmptySecondPlace)
{
    EXPECT_FALSE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_EQ(setting(QStringLiteral("DataBasePath")), QString());
    EXPECT_EQ(setting(QStringLiteral("SerchDataBasePath")),
              QString()); // written so that it shows in the file
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("{93D1D044-10FB-402F-AEF4-C6C73611AAAF}\r\nФайл базы данных не "
                             "найден:\r\nПути поиска:\r\n1. ") +
                  path(QStringLiteral("kervala.mdb")) + QStringLiteral("\r\n2. "));
}

TEST_F(ConnectDatabaseTest, ForeignFileGivesTheConnectionFailureAndIsLeftAlone)
{
    const QByteArray garbage("Standard Jet DB\0\0\0 not an SQLite file at all", 45);
    writeFile(QStringLiteral("kervala.mdb"), garbage);
    // Compaction is not due, so only the connect looks at the file.
    writeFile(QStringLiteral("kervala.comp"), CompactionMarkerText(Clock::now().date()));
    EXPECT_FALSE(ConnectDatabase(*dm1, *Config, false));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(
        QStringLiteral(
            "{AE5AD7BD-A442-4287-83BC-FFF3B2D20B35}\r\nНе удалось подключится к файлу базы данных:\r\n") +
        path(QStringLiteral("kervala.mdb")) + QStringLiteral("\r\nError: ")));
    EXPECT_EQ(setting(QStringLiteral("DataBasePath")), path(QStringLiteral("kervala.mdb")));
    QFile file(path(QStringLiteral("kervala.mdb")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("Err.log"), QStringLiteral("kervala.comp"),
                           QStringLiteral("kervala.mdb"), QStringLiteral("kervala.mdb.lock")}));
}

TEST_F(ConnectDatabaseTest, ExclusiveHolderMakesASecondProgramFail)
{
    createDatabase();
    TDbConnection otherProgram;
    otherProgram.open(path(QStringLiteral("kervala.mdb")), kDatabasePassword, true);
    EXPECT_FALSE(ConnectDatabase(*dm1, *Config, false));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("locked")));
    otherProgram.close();
    EXPECT_TRUE(ConnectDatabase(*dm1, *Config, true));
}

TEST_F(ConnectDatabaseTest, EnglishTextsFollowTheLanguage)
{
    Config->Ini()->writeInteger(QStringLiteral("Settings"), QStringLiteral("Language"), 1);
    Config.reset();
    Config = std::make_unique<TConfig>();
    EXPECT_FALSE(ConnectDatabase(*dm1, *Config, false));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(
        dialogs.boxes[0].text.contains(QStringLiteral("Database file not found:\r\nSearched paths:\r\n1. ")));
}

} // namespace

namespace
{

TEST_F(ConnectDatabaseTest, AnEmptyFileHoldsNoStoreAndGetsNone)
{
    writeFile(QStringLiteral("kervala.mdb"), QByteArray());
    EXPECT_FALSE(ConnectDatabase(*dm1, *Config, false));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("{AE5AD7BD-A442-4287-83BC-FFF3B2D20B35}")));
    EXPECT_TRUE(dialogs.boxes[0].text.endsWith(QStringLiteral("Error: Файл не содержит базы данных склада.")))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_FALSE(dm1->fdCon1.connected());
    EXPECT_EQ(QFileInfo(path(QStringLiteral("kervala.mdb"))).size(), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("Err.log"), QStringLiteral("kervala.mdb")}));
}

TEST_F(ConnectDatabaseTest, AReadOnlyFileIsNoticedAtConnection)
{
    createDatabase();
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_FALSE(dm1->fdCon1.readOnly());
    dm1->fdCon1.close();

    const QString file = path(QStringLiteral("kervala.mdb"));
    // Permission bits do not stop root; the immutable flag does, where the file system has it.
    const bool root = getuid() == 0;
    if (root && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) != 0)
        GTEST_SKIP() << "no way to make a file read-only for root here";
    if (!root)
        QFile::setPermissions(file, QFileDevice::ReadOwner);
    const auto restore = qScopeGuard([&] {
        dm1->fdCon1.close();
        if (root)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    ASSERT_TRUE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_TRUE(dm1->fdCon1.readOnly());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(readFile(QStringLiteral("Err.log")).contains(QStringLiteral("только для чтения: ") + file));
}

TEST_F(ConnectDatabaseTest, ASettingsWriteThatFailsDoesNotKeepTheDatabaseAway)
{
    // A folder whose name holds a line break cannot be recorded in config.ini.
    const QString odd = path(QStringLiteral("line\nbreak"));
    ASSERT_TRUE(QDir().mkpath(odd));
    SetProgramDir(odd);
    Config.reset();
    Config = std::make_unique<TConfig>();
    ASSERT_EQ(CreateDatabaseFile(odd + QStringLiteral("/kervala.mdb")), QString());
    EXPECT_TRUE(ConnectDatabase(*dm1, *Config, false));
    EXPECT_TRUE(dm1->fdCon1.connected());
    EXPECT_TRUE(dialogs.boxes.empty());
    QFile log(odd + QStringLiteral("/Err.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(log.readAll()).contains(QStringLiteral("{55FB5E35-7BBD-40F2-A7B6-E49210B6B1E2}")));
}

} // namespace
