/*
 * Checks TConfig start-up in the scratch program folder from ProgramFolderTest. A missing
 * config.ini is created with language 0. A stored language outside 0 and 1 is replaced and written
 * back, and Msg follows the language. When the config folder cannot be made, the settings live in
 * memory and one message box is shown.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "core/Messages.h"

#include <QDir>

namespace
{

class TConfigTest : public ProgramFolderTest
{
};

TEST_F(TConfigTest, FirstStartInAnEmptyFolderWritesLanguageZero)
{
    Config = std::make_unique<TConfig>();
    // Byte-for-byte check: section name, key and CRLF line ends all matter.
    EXPECT_EQ(readFile(QStringLiteral("config/config.ini")), QStringLiteral("[Settings]\r\nLanguage=0\r\n"));
    EXPECT_EQ(Config->ArticleFileName(), path(QStringLiteral("config/article")));
    EXPECT_TRUE(Config->HasSettingsFile());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(TConfigTest, LanguageOutOfRangeBecomesRussianAndIsWrittenBack)
{
    // Only "0" and "1" are kept. Too large, negative and non-numeric text all fall back to 0.
    const std::pair<const char*, int> cases[] = {{"2", 0}, {"-1", 0}, {"1", 1}, {"abc", 0}, {"0", 0}};
    for (const auto& [stored, expected] : cases) {
        QDir(folder.path()).mkpath(QStringLiteral("config"));
        writeFile(QStringLiteral("config/config.ini"),
                  QByteArray("[settings]\r\nlanguage=") + stored + "\r\n");
        // The old object is dropped first, so each case is a fresh start reading the file just
        // written.
        Config.reset();
        Config = std::make_unique<TConfig>();
        EXPECT_EQ(Config->Lang(), expected) << stored;
        // The lower-case section and key spelling from the file survive the write-back.
        EXPECT_EQ(readFile(QStringLiteral("config/config.ini")),
                  QStringLiteral("[settings]\r\nlanguage=%1\r\n").arg(expected))
            << stored;
        // Msg returns its first text for language 0 and its second for language 1.
        EXPECT_EQ(Msg(QStringLiteral("ru"), QStringLiteral("en")),
                  expected == 1 ? QStringLiteral("en") : QStringLiteral("ru"));
    }
}

TEST_F(TConfigTest, WithoutConfigFolderSettingsLiveInMemoryAndTheUserIsToldOnce)
{
    // A plain file named config blocks creating the folder of that name.
    writeFile(QStringLiteral("config"), "a file where the folder should be");
    Config = std::make_unique<TConfig>();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("{152A8331-B8F2-4AEC-A139-F776F1AC7A6E}\r\nОшибка создания папки config."));
    EXPECT_FALSE(Config->HasSettingsFile());
    // Writes still succeed and read back from memory, even though there is no file.
    Config->Ini()->writeInteger(QStringLiteral("MobScan"), QStringLiteral("Port"), 9000);
    EXPECT_EQ(Config->Ini()->readInteger(QStringLiteral("MobScan"), QStringLiteral("Port"), 8081), 9000);
    // The identifier of the box is also written to Err.log.
    EXPECT_TRUE(readFile(QStringLiteral("Err.log"))
                    .contains(QStringLiteral("{152A8331-B8F2-4AEC-A139-F776F1AC7A6E}")));
}

} // namespace
