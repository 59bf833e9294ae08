/*
 * Tests list files of one item per line. LoadListFile reads UTF-8 with or without a byte order
 * mark, UTF-16 LE with one, CRLF or LF line ends and a missing last break. SaveListFile writes
 * UTF-8 with CRLF and no mark. KeepLastItems and KeepFirstItems cut a list down to a count from
 * the front or from the end.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "core/ListFiles.h"

namespace
{

class ListFilesTest : public ProgramFolderTest
{
};

TEST_F(ListFilesTest, ReadsWithOrWithoutByteOrderMarks)
{
    const QStringList expected{QStringLiteral("Фреза"), QStringLiteral("GM-12")};
    // 28 bytes are the 14 UTF-16 code units of the text, without the terminating null.
    const QByteArray utf16Body(reinterpret_cast<const char*>(u"Фреза\r\nGM-12\r\n"), 28);
    const std::pair<const char*, QByteArray> cases[] = {
        {"plain UTF-8", QStringLiteral("Фреза\r\nGM-12\r\n").toUtf8()},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + QStringLiteral("Фреза\r\nGM-12\r\n").toUtf8()},
        {"UTF-16 LE with BOM", "\xFF\xFE" + utf16Body},
        {"LF only, no final break", QStringLiteral("Фреза\nGM-12").toUtf8()},
    };
    for (const auto& [name, bytes] : cases) {
        writeFile(QStringLiteral("list"), bytes);
        EXPECT_EQ(LoadListFile(path(QStringLiteral("list"))), expected) << name;
    }
}

TEST_F(ListFilesTest, WritesCrLfWithoutByteOrderMark)
{
    ASSERT_TRUE(
        SaveListFile(path(QStringLiteral("list")), {QStringLiteral("Цех 1"), QStringLiteral("Цех 2")}));
    EXPECT_EQ(readFile(QStringLiteral("list")), QStringLiteral("Цех 1\r\nЦех 2\r\n"));
    // A file that does not exist reads as an empty list.
    EXPECT_TRUE(LoadListFile(path(QStringLiteral("missing"))).isEmpty());
}

TEST(KeepItemsTest, TrimFromTheFrontOrFromTheEnd)
{
    QStringList last{"a", "b", "c", "d"};
    KeepLastItems(&last, 2);
    EXPECT_EQ(last, (QStringList{"c", "d"}));
    QStringList first{"a", "b", "c", "d"};
    KeepFirstItems(&first, 3);
    EXPECT_EQ(first, (QStringList{"a", "b", "c"}));
    QStringList shorter{"a"};
    KeepLastItems(&shorter, 5);
    // A list already shorter than the count is left as it is.
    EXPECT_EQ(shorter, QStringList{"a"});
    KeepLastItems(nullptr, 1); // a missing list is ignored
}

} // namespace
