/*
 * Tests IniFile on a config.ini in the test folder. Section and key names match whatever the
 * letter case and keep the spelling first written. Each write goes to the file at once with CRLF
 * line ends, so a second IniFile or a hand edit is seen on the next read. Booleans and integers
 * follow the profile rules, writing a value a key already holds leaves the file alone, files with
 * a UTF-16 or UTF-8 byte order mark are read, and an IniFile without a path keeps its settings in
 * memory.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "core/IniFile.h"

#include <QDateTime>
#include <QFileInfo>

namespace
{

class IniFileTest : public ProgramFolderTest
{
protected:
    QString iniPath() const { return path(QStringLiteral("config.ini")); }
};

TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCase)
{
    IniFile ini(iniPath());
    ini.writeString(QStringLiteral("Connect"), QStringLiteral("DataBasePath"), QStringLiteral("/a"));
    // Reaches the same entry: the file keeps '[Connect]' and 'DataBasePath' as first written and
    // holds only the newer value.
    ini.writeString(QStringLiteral("CONNECT"), QStringLiteral("databasepath"), QStringLiteral("/b"));
    EXPECT_EQ(ini.readString(QStringLiteral("connect"), QStringLiteral("DATABASEPATH"), QString()),
              QStringLiteral("/b"));
    EXPECT_EQ(readFile(QStringLiteral("config.ini")), QStringLiteral("[Connect]\r\nDataBasePath=/b\r\n"));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("connect"), QStringLiteral("DataBasePath")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("connect"), QStringLiteral("Other")));
}

TEST_F(IniFileTest, BooleansAndIntegersFollowTheProfileRules)
{
    writeFile(QStringLiteral("config.ini"),
              "[Settings]\r\nA=1\r\nB=0\r\nC=5\r\nD=yes\r\nE= 42 \r\nF=0x10\r\n");
    IniFile ini(iniPath());
    const QString s = QStringLiteral("Settings");
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("A"), false));
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("B"), true));
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("C"), false)); // any non-zero number
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("D"), true));  // not a number: the default
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("D"), false));
    // 'yes' is no number, so readInteger also falls back to its default.
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("D"), 7), 7);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("E"), 7), 42);
    // ' 42 ' is read with its spaces trimmed, and the hex text '0x10' reads as 16.
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("F"), 7), 16);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Missing"), 7), 7);

    ini.writeBool(s, QStringLiteral("G"), true);
    ini.writeBool(s, QStringLiteral("H"), false);
    // Booleans are written as 1 and 0, appended after the keys already in the section.
    EXPECT_TRUE(readFile(QStringLiteral("config.ini")).endsWith(QStringLiteral("G=1\r\nH=0\r\n")));
}

TEST_F(IniFileTest, EveryChangeReachesTheFileAtOnceAndHandEditsAreSeen)
{
    IniFile first(iniPath());
    IniFile second(iniPath());
    first.writeString(QStringLiteral("WebScan"), QStringLiteral("ActiveWebCam"), QStringLiteral("Камера 1"));
    EXPECT_EQ(second.readString(QStringLiteral("WebScan"), QStringLiteral("ActiveWebCam"), QString()),
              QStringLiteral("Камера 1"));

    // A hand edit with a comment line: the next read sees the new value, and the delete below
    // keeps both the comment and the other key.
    writeFile(QStringLiteral("config.ini"),
              "; comment kept\r\n[WebScan]\r\nActiveWebCam=Other\r\nKeep=1\r\n");
    EXPECT_EQ(first.readString(QStringLiteral("WebScan"), QStringLiteral("ActiveWebCam"), QString()),
              QStringLiteral("Other"));
    // deleteKey also matches names whatever their case.
    first.deleteKey(QStringLiteral("webscan"), QStringLiteral("activewebcam"));
    EXPECT_EQ(readFile(QStringLiteral("config.ini")),
              QStringLiteral("; comment kept\r\n[WebScan]\r\nKeep=1\r\n"));
    EXPECT_EQ(first.readSection(QStringLiteral("WebScan")), QStringList{QStringLiteral("Keep")});
}

TEST_F(IniFileTest, WritingTheValueAKeyAlreadyHasLeavesTheFileAlone)
{
    writeFile(QStringLiteral("config.ini"), "; by hand\r\n[Settings]\r\nLanguage=1\r\n");
    // The file time is set a day back, so an untouched file keeps exactly that time and any
    // rewrite changes it.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    const auto backdate = [&] {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    };
    const auto modified = [&] { return QFileInfo(iniPath()).lastModified(); };
    backdate();
    IniFile ini(iniPath());
    // The same value under other letter case counts as unchanged: the call returns true, but the
    // file is not rewritten.
    EXPECT_TRUE(ini.writeInteger(QStringLiteral("settings"), QStringLiteral("LANGUAGE"), 1));
    EXPECT_EQ(modified(), old);

    EXPECT_TRUE(ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Language"), 0));
    EXPECT_NE(modified(), old);
    EXPECT_EQ(readFile(QStringLiteral("config.ini")),
              QStringLiteral("; by hand\r\n[Settings]\r\nLanguage=0\r\n"));

    // A key that is missing, or present with an empty value, is still written.
    backdate();
    EXPECT_TRUE(ini.writeString(QStringLiteral("Settings"), QStringLiteral("Empty"), QString()));
    EXPECT_NE(modified(), old);
    EXPECT_TRUE(ini.valueExists(QStringLiteral("Settings"), QStringLiteral("Empty")));
}

TEST_F(IniFileTest, FilesWithByteOrderMarksAreRead)
{
    const QByteArray utf16 = QByteArray("\xFF\xFE") +
                             QByteArray(reinterpret_cast<const char*>(u"[Settings]\r\nLanguage=1\r\n"), 46);
    writeFile(QStringLiteral("config.ini"), utf16);
    EXPECT_EQ(IniFile(iniPath()).readInteger(QStringLiteral("Settings"), QStringLiteral("Language"), 0), 1);
    // The same text after the UTF-8 mark EF BB BF.
    writeFile(QStringLiteral("config.ini"), "\xEF\xBB\xBF[Settings]\r\nLanguage=1\r\n");
    EXPECT_EQ(IniFile(iniPath()).readInteger(QStringLiteral("Settings"), QStringLiteral("Language"), 0), 1);
}

TEST_F(IniFileTest, WithoutPathTheSettingsLiveInMemory)
{
    // No path: writes stay in memory, and reads still ignore letter case.
    IniFile ini;
    ini.writeInteger(QStringLiteral("MobScan"), QStringLiteral("Port"), 8081);
    EXPECT_EQ(ini.readInteger(QStringLiteral("mobscan"), QStringLiteral("port"), 0), 8081);
}

} // namespace
