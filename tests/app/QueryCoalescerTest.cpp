#include "app/QueryCoalescer.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Keys typed while a query runs wait in the event queue; they must cost one
// more query, which sees the last key.
TEST(QueryCoalescerTest, KeysQueuedDuringARunCostOneMoreRunThatSeesTheLastKey)
{
    QLineEdit edit;
    QStringList seen;
    bool queueKeys = true;
    TQueryCoalescer runs(
        [&] {
            seen << edit.text();
            if (queueKeys) { // the user types on while this run works
                queueKeys = false;
                for (const char* key : {"b", "c", "d"})
                    QCoreApplication::postEvent(
                        &edit, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key)));
            }
        },
        nullptr);
    QObject::connect(&edit, &QLineEdit::textEdited, &runs, &TQueryCoalescer::request);

    QTest::keyClicks(&edit, QStringLiteral("a"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("a")}); // the first key runs at once
    QTRY_COMPARE_WITH_TIMEOUT(edit.text(), QStringLiteral("abcd"), 1000);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("abcd")}));

    // Later, one key is one run again.
    QTest::keyClicks(&edit, QStringLiteral("e"));
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.back(), QStringLiteral("abcde"));
}
