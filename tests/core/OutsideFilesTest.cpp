/*
 * Tests settings and list files that come from outside the program, kept in a config folder made
 * in SetUp. Windows-1251 text is read with its letters and written back as UTF-8. Names and values
 * that would change the INI structure are refused, leaving the file untouched, and a new settings
 * file gets mode 0600. A FIFO, /dev/zero, a 5 MB file or a directory is refused and left as it
 * was. These last checks run in a child process through RunInChild, whose outcome must be Passed.
 */
#include "ChildProcess.h"
#include "Fixtures.h"
#include "QtPrinters.h"

#include "core/IniFile.h"
#include "core/ListFiles.h"
#include "core/TConfig.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace
{

// Settings and list files as they come from outside: other encodings, text
// pasted with line breaks, special and huge files.
class OutsideFilesTest : public ProgramFolderTest
{
protected:
    QString configDir() const { return path(QStringLiteral("config")); }
    QString iniPath() const { return path(QStringLiteral("config/config.ini")); }
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(configDir()));
    }
    // Raw bytes, with no decoding; a file that cannot be opened gives empty bytes.
    QByteArray readBytes(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// "/srv/Склад/база.mdb", "Токарь", "Ёлка №1" in Windows-1251.
const QByteArray kPath1251 = "/srv/\xD1\xEA\xEB\xE0\xE4/\xE1\xE0\xE7\xE0.mdb";
const QByteArray kTurner1251 = "\xD2\xEE\xEA\xE0\xF0\xFC";
const QByteArray kTree1251 = "\xA8\xEB\xEA\xE0 \xB9\x31";

TEST_F(OutsideFilesTest, Windows1251SettingsKeepTheirLettersThroughAWrite)
{
    // A Windows-1251 path as a value in Connect and a Windows-1251 login name as a key in
    // LoginPassword.
    writeFile(QStringLiteral("config/config.ini"), "[Connect]\r\nSerchDataBasePath=" + kPath1251 +
                                                       "\r\n[LoginPassword]\r\n" + kTurner1251 + "=d41d\r\n");
    {
        IniFile ini(iniPath());
        EXPECT_EQ(ini.readString(QStringLiteral("Connect"), QStringLiteral("SerchDataBasePath"), QString()),
                  QStringLiteral("/srv/Склад/база.mdb"));
        // A write in another section rewrites the file, which must carry the old Windows-1251
        // lines over as UTF-8, as the next check shows.
        ASSERT_TRUE(ini.writeInteger(QStringLiteral("Settings"), QStringLiteral("Language"), 0));
    }
    // Written back as UTF-8, and read the same by the next start.
    EXPECT_TRUE(readBytes(iniPath()).contains(QStringLiteral("/srv/Склад/база.mdb").toUtf8()));
    IniFile again(iniPath());
    EXPECT_EQ(again.readString(QStringLiteral("Connect"), QStringLiteral("SerchDataBasePath"), QString()),
              QStringLiteral("/srv/Склад/база.mdb"));
    // readSection gives the key names; the Windows-1251 key comes back as 'Токарь'.
    EXPECT_EQ(again.readSection(QStringLiteral("LoginPassword")), QStringList{QStringLiteral("Токарь")});
}

TEST_F(OutsideFilesTest, Windows1251ListFilesKeepTheirLettersThroughAWrite)
{
    const QString list = path(QStringLiteral("config/position"));
    writeFile(QStringLiteral("config/position"), kTurner1251 + "\r\n" + kTree1251 + "\r\n");
    const QStringList expected{QStringLiteral("Токарь"), QStringLiteral("Ёлка №1")};
    EXPECT_EQ(LoadListFile(list), expected);
    ASSERT_TRUE(SaveListFile(list, expected));
    // Saved as UTF-8 with CRLF, so the bytes change from Windows-1251 while the loaded items stay
    // the same.
    EXPECT_EQ(readBytes(list), QStringLiteral("Токарь\r\nЁлка №1\r\n").toUtf8());
    EXPECT_EQ(LoadListFile(list), expected);
}

TEST_F(OutsideFilesTest, NamesAndValuesThatWouldBreakTheFileAreRefused)
{
    IniFile ini(iniPath());
    ASSERT_TRUE(ini.writeString(QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("0")));
    // Each refused write is compared with these bytes.
    const QByteArray before = readBytes(iniPath());
    const struct {
        const char* name;
        QString section, key, value;
    } cases[] = {
        {"login with line breaks", QStringLiteral("LoginPassword"),
         QStringLiteral("evil\r\n[Settings]\r\nLanguage"), QStringLiteral("1")},
        {"login with a bare LF", QStringLiteral("LoginPassword"), QStringLiteral("a\nb"),
         QStringLiteral("1")},
        {"key with =", QStringLiteral("LoginPassword"), QStringLiteral("a=b"), QStringLiteral("1")},
        {"key read as a comment", QStringLiteral("LoginPassword"), QStringLiteral(";x"), QStringLiteral("1")},
        {"key read as a section", QStringLiteral("LoginPassword"), QStringLiteral("[x]"),
         QStringLiteral("1")},
        {"empty key", QStringLiteral("LoginPassword"), QStringLiteral(" "), QStringLiteral("1")},
        {"value with CR", QStringLiteral("Connect"), QStringLiteral("SerchDataBasePath"),
         QStringLiteral("/a\r[Settings]")},
        {"value with LF", QStringLiteral("Connect"), QStringLiteral("SerchDataBasePath"),
         QStringLiteral("/a\nLanguage=1")},
        {"section with ]", QStringLiteral("A]B"), QStringLiteral("K"), QStringLiteral("1")},
        {"section with a line break", QStringLiteral("A\r\nB"), QStringLiteral("K"), QStringLiteral("1")},
    };
    for (const auto& c : cases) {
        // Each write must return false and leave the file byte for byte as it was. A key holding
        // CRLF and '[Settings]' would otherwise read back as a new section and key.
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(readBytes(iniPath()), before) << c.name;
    }
    // A fresh IniFile still reads Language as 0, not the 1 the first case carried.
    EXPECT_EQ(IniFile(iniPath()).readInteger(QStringLiteral("Settings"), QStringLiteral("Language"), 7), 0);
    // What is safe still goes in, '=' and ';' inside a value included.
    EXPECT_TRUE(ini.writeString(QStringLiteral("Connect"), QStringLiteral("SerchDataBasePath"),
                                QStringLiteral("C:\\База;1=2")));
    EXPECT_EQ(IniFile(iniPath()).readString(QStringLiteral("Connect"), QStringLiteral("SerchDataBasePath"),
                                            QString()),
              QStringLiteral("C:\\База;1=2"));
}

TEST_F(OutsideFilesTest, ANewSettingsFileIsReadableByItsOwnerOnly)
{
    IniFile ini(iniPath());
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("LoginPassword"), QStringLiteral("admin"), QStringLiteral("x")));
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &info), 0);
    // Masked with 0777, st_mode keeps only the permission bits, which must be read and write for
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Special files, each checked in a child process: a fault would hang the
// test (a FIFO) or exhaust memory (/dev/zero) instead of failing it.
TEST_F(OutsideFilesTest, SpecialAndHugeSettingsFilesAreRefusedAndLeftAlone)
{
    const QString fifo = path(QStringLiteral("fifo"));
    // Opening a FIFO for reading blocks until a writer opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile big(path(QStringLiteral("big.ini")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    const QByteArray line = "Key=Value\r\n";
    big.write("[Settings]\r\nLanguage=1\r\n");
    // 5 * 1024 * 1024 / 11 = 476625 lines of 'Key=Value' follow a valid section, for about 5 MB in
    // all.
    for (int i = 0; i < 5 * 1024 * 1024 / line.size(); ++i)
        big.write(line);
    big.close();
    // Kept to show afterwards that the refused file was not rewritten.
    const qint64 bigSize = QFileInfo(big).size();

    const std::pair<const char*, QString> targets[] = {
        {"FIFO", fifo},
        {"link to /dev/zero", QStringLiteral("/dev/zero")},
        {"5 MB file", big.fileName()},
        {"directory", configDir()},
    };
    for (const auto& [name, target] : targets) {
        // config.ini becomes a link to each target, or for the last target a directory of that
        // name.
        QFile::remove(iniPath());
        if (target != configDir())
            ASSERT_TRUE(QFile::link(target, iniPath())) << name;
        else
            ASSERT_TRUE(QDir().mkpath(iniPath())) << name;
        const ChildOutcome outcome = RunInChild([this] {
            Config = std::make_unique<TConfig>(); // the program's start
            // Exactly one box, carrying the identifier and the path of config.ini.
            const bool refusedOnce = dialogs.boxes.size() == 1 &&
                                     dialogs.boxes[0].text.contains(QStringLiteral("{E3984A62")) &&
                                     dialogs.boxes[0].text.contains(iniPath());
            IniFile& ini = *Config->Ini();
            // After the refusal the settings work in memory: the language reads 0, and a write is
            // read back.
            const bool inMemory = ini.refused() && Config->Lang() == 0 &&
                                  ini.writeString(QStringLiteral("Connect"), QStringLiteral("DataBasePath"),
                                                  QStringLiteral("/x")) &&
                                  ini.readString(QStringLiteral("Connect"), QStringLiteral("DataBasePath"),
                                                 QString()) == QStringLiteral("/x");
            // The write in memory must not show a second box.
            const bool notAgain = dialogs.boxes.size() == 1;
            return refusedOnce && inMemory && notAgain;
        });
        EXPECT_EQ(outcome, ChildOutcome::Passed) << name << ": " << ToString(outcome).toStdString();
        // Removes the directory made in place of config.ini.
        if (target == configDir())
            QDir(iniPath()).removeRecursively();
    }
    // The FIFO is still a FIFO and the big file keeps its size, so neither was replaced.
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    EXPECT_TRUE(QFileInfo::exists(fifo));
    EXPECT_EQ(QFileInfo(big.fileName()).size(), bigSize);
}

TEST_F(OutsideFilesTest, SpecialAndHugeListFilesReadEmptyAndAreNotReplaced)
{
    const QString fifo = path(QStringLiteral("config/part"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = path(QStringLiteral("config/article"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString big = path(QStringLiteral("config/workplace"));
    writeFile(QStringLiteral("config/workplace"), QByteArray(5 * 1024 * 1024, 'x'));

    for (const QString& list : {fifo, zero, big}) {
        // Each list is read and saved in a child: reading gives an empty list and saving returns
        // false.
        const ChildOutcome outcome = RunInChild(
            [&] { return LoadListFile(list).isEmpty() && !SaveListFile(list, {QStringLiteral("Цех 1")}); });
        EXPECT_EQ(outcome, ChildOutcome::Passed)
            << list.toStdString() << ": " << ToString(outcome).toStdString();
    }
    // The link to /dev/zero is still a link, not replaced by a regular file.
    EXPECT_TRUE(QFileInfo(zero).isSymLink());
    EXPECT_EQ(QFileInfo(big).size(), 5 * 1024 * 1024);
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    // The refusal is logged with the file's path, as Err.log shows for the FIFO.
    EXPECT_TRUE(readFile(QStringLiteral("Err.log")).contains(QStringLiteral("config/part")));
}

} // namespace
