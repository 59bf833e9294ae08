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
    // A fixed number of event-loop turns rather than a wait with a deadline: a
    // busy machine must not cut the chain of turns short.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(edit.text(), QStringLiteral("abcd"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("abcd")}));

    // Later, one key is one run again.
    QTest::keyClicks(&edit, QStringLiteral("e"));
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.back(), QStringLiteral("abcde"));
}
