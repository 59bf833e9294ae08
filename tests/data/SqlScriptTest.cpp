/*
 * Tests for running SQL script files on dm1's connection. SplitSqlScript cuts text at every
 * semicolon, and DecodeSqlScript turns bytes into text. RunSqlScriptFile reads a file and runs
 * each piece in one transaction, asking through a message box whether to go on after a failing
 * piece. It commits, or rolls back and reports the reason, and can be stopped by a progress
 * callback. The fixture builds a fresh first-install database. It writes each script to script.sql
 * and reads the tools_sklad articles back to see which inserts survived. Scripted answers in
 * dialogs stand for the user's Yes or No.
 */
#include "Fixtures.h"
#include "QtPrinters.h"

#include "data/SqlScript.h"

namespace
{

TEST(SqlScriptSplitTest, EverySemicolonSplitsAndEmptyPiecesKeepTheirNumber)
{
    // Pieces are trimmed of blanks and line breaks, an empty piece stays in place as a null
    // string, and a trailing semicolon gives an empty last piece.
    EXPECT_EQ(SplitSqlScript(QStringLiteral("INSERT 1;;\r\n\tINSERT 3 \r\n;\r\n")),
              (QStringList{QStringLiteral("INSERT 1"), QString(), QStringLiteral("INSERT 3"), QString()}));
    // No SQL knowledge: a literal's semicolon splits too.
    EXPECT_EQ(SplitSqlScript(QStringLiteral("SELECT 'a;b'")),
              (QStringList{QStringLiteral("SELECT 'a"), QStringLiteral("b'")}));
}

TEST(SqlScriptSplitTest, ByteOrderMarkIsSkippedAndUtf8Decoded)
{
    // A leading UTF-8 byte order mark is dropped, and text without one decodes the same.
    EXPECT_EQ(DecodeSqlScript(QByteArray("\xEF\xBB\xBF") + "UPDATE x SET a='Фреза'"),
              QStringLiteral("UPDATE x SET a='Фреза'"));
    EXPECT_EQ(DecodeSqlScript("UPDATE x SET a='Фреза'"), QStringLiteral("UPDATE x SET a='Фреза'"));
}

// A first-install database on dm1 and a script file beside it.
class SqlScriptTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        createDatabase();
        createProgramObjects();
        // The database is opened with true as the third argument, unlike the other fixtures, which
        // pass false.
        dm1->fdCon1.open(path(QStringLiteral("kervala.mdb")), QString(), true);
    }

    // The progress callback is optional; an empty one is passed when the test gives none.
    bool run(const QByteArray& script, const SqlScriptProgress& progress = {})
    {
        writeFile(QStringLiteral("script.sql"), script);
        return RunSqlScriptFile(dm1->fdc1, path(QStringLiteral("script.sql")), progress);
    }

    QStringList articles()
    {
        dm1->fdq1.setSql(QStringLiteral("SELECT Article FROM tools_sklad ORDER BY ToolId"));
        dm1->fdq1.open();
        QStringList values;
        for (; !dm1->fdq1.eof(); dm1->fdq1.next())
            values << dm1->fdq1.asString(QStringLiteral("Article"));
        return values;
    }
};

// Builds an INSERT of one tool with the given article and TipId 1, without a trailing semicolon.
QByteArray insert(const char* article)
{
    return QByteArray("INSERT INTO tools_sklad (Article, TipId) VALUES ('") + article + "', 1)";
}

const QString kDone = QStringLiteral("Инструкции SQL файла успешно выполнены.");
const QString kAborted = QStringLiteral("Выполнение SQL файла прервано. Изменения отменены.\r\n");

// Numbering counts the empty piece between ";;", so the failing statement in the second run is
// reported as №3, not №2.
TEST_F(SqlScriptTest, TwoStatementsAroundAnEmptyPieceAreNumberedOneAndThree)
{
    EXPECT_TRUE(run(insert("Фреза") + ";;\r\n" + insert("Сверло")));
    EXPECT_EQ(articles(), (QStringList{QStringLiteral("Фреза"), QStringLiteral("Сверло")}));
    EXPECT_EQ(dialogs.texts(), QStringList{kDone});

    dialogs.boxes.clear();
    // The one answer is No to the error question, so a second box follows and the run returns
    // false.
    dialogs.answers = {false};
    EXPECT_FALSE(run(insert("Метчик") + ";;INSERT INTO nowhere VALUES (1)"));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::ErrorYesNo);
    EXPECT_TRUE(
        dialogs.boxes[0].text.startsWith(QStringLiteral("Ошибка в запросе №3: no such table: nowhere")))
        << dialogs.boxes[0].text.toStdString();
}

TEST_F(SqlScriptTest, FailingMiddleStatementAnsweredYesCommitsTheOthers)
{
    // Answering Yes skips the failing statement: A and C are committed, the done message is shown,
    // and Err.log records the query number, its text and the engine's error.
    dialogs.answers = {true};
    EXPECT_TRUE(run(insert("A") + ";\nINSERT INTO nowhere VALUES (1);\n" + insert("C") + ";\n"));
    EXPECT_EQ(articles(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("Ошибка в запросе №2: no such table: nowhere\r\nПродолжить выполнение [Да] или "
                             "откатить все [No]?"));
    EXPECT_EQ(dialogs.boxes[1].text, kDone);
    EXPECT_TRUE(
        readFile(QStringLiteral("Err.log"))
            .contains(QStringLiteral("{6DC0B020-60AC-47F6-937A-7A37FE533AA0} - Error in query №: 2; Query: "
                                     "INSERT INTO nowhere VALUES (1); no such table: nowhere")));
}

TEST_F(SqlScriptTest, FailingMiddleStatementAnsweredNoRollsEverythingBack)
{
    // Answering No undoes the already run insert of A. The second box is an ErrorOk with the abort
    // text and the error, and the connection is left outside any transaction.
    dialogs.answers = {false};
    EXPECT_FALSE(run(insert("A") + ";\nINSERT INTO nowhere VALUES (1);\n" + insert("C")));
    EXPECT_TRUE(articles().isEmpty());
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].kind, BoxKind::ErrorOk);
    EXPECT_EQ(dialogs.boxes[1].text, kAborted + QStringLiteral("no such table: nowhere"));
    EXPECT_FALSE(dm1->fdCon1.inTransaction());
}

TEST_F(SqlScriptTest, ByteOrderMarkDoesNotSpoilTheFirstStatement)
{
    // The byte order mark must not become part of the first statement, so the article is stored
    // exactly.
    EXPECT_TRUE(run("\xEF\xBB\xBF" + insert("Фреза ø12")));
    EXPECT_EQ(articles(), QStringList{QStringLiteral("Фреза ø12")});
}

TEST_F(SqlScriptTest, AccessDialectIsUnderstood)
{
    // The script uses Access syntax: a #date# literal and TRUE here, and TOP 1 in the query below.
    // It must run against this SQLite file, with the date stored as text with a midnight time.
    EXPECT_TRUE(run(insert("A") + ";UPDATE tools_sklad SET DateLastUse=#2026-01-02#, Arhiv=TRUE WHERE "
                                  "Article<>'B'"));
    dm1->fdq1.setSql(QStringLiteral("SELECT TOP 1 DateLastUse, Arhiv FROM tools_sklad"));
    dm1->fdq1.open();
    EXPECT_EQ(dm1->fdq1.asString(QStringLiteral("DateLastUse")), QStringLiteral("2026-01-02 00:00:00"));
    EXPECT_TRUE(dm1->fdq1.asBoolean(QStringLiteral("Arhiv")));
}

TEST_F(SqlScriptTest, MissingFileAbortsWithItsReason)
{
    // Called directly with no file written, so the abort text must begin with the missing path.
    EXPECT_FALSE(RunSqlScriptFile(dm1->fdc1, path(QStringLiteral("nowhere.sql"))));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(kAborted + path(QStringLiteral("nowhere.sql"))));
}

TEST_F(SqlScriptTest, ClosedConnectionAbortsBeforeAnyStatement)
{
    // The connection is closed first, so the run must stop before any statement with its own
    // message.
    dm1->fdCon1.close();
    EXPECT_FALSE(run(insert("A")));
    EXPECT_EQ(dialogs.texts(),
              QStringList{kAborted + QStringLiteral("The database connection is not open.")});
}

TEST_F(SqlScriptTest, CancelledProgressRollsBack)
{
    std::vector<std::pair<int, int>> calls;
    // The callback is told (done, total) before each statement and stops the run by returning
    // false. It returns false when done is 2, so two inserts have run and the third never starts,
    // then everything is rolled back.
    EXPECT_FALSE(run(insert("A") + ";" + insert("B") + ";" + insert("C"), [&](int done, int total) {
        calls.emplace_back(done, total);
        return done < 2;
    }));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_TRUE(articles().isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{kAborted + QStringLiteral("Отменено пользователем.")});
}

TEST_F(SqlScriptTest, FailedRollbackIsReportedInsteadOfTheAbortMessage)
{
    // The script's own COMMIT ends the transaction, so nothing is left to roll back.
    dialogs.answers = {false};
    // After the script's COMMIT, A stays stored even though the answer is No. The second box
    // starts with the identifier and the rollback-failure text instead of the plain abort message.
    EXPECT_FALSE(run(insert("A") + ";COMMIT;INSERT INTO nowhere VALUES (1)"));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_TRUE(dialogs.boxes[1].text.startsWith(
        QStringLiteral("{CC3C3629-F64C-4B62-8ECE-38DC14D2DFF7}\r\nВыполнение SQL файла прервано. Не удалось "
                       "осуществить откат уже произведенных изменений.\r\n")));
    EXPECT_EQ(articles(), QStringList{QStringLiteral("A")});
}

} // namespace
