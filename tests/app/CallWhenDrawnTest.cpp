/*
 * Tests CallWhenDrawn, which defers a call until a window has been drawn: a window that is not
 * shown still gets the call at the next event-loop turn, a shown one only after its first paint,
 * each exactly once, and nothing arrives if the context object is destroyed first.
 */
#include "app/CallWhenDrawn.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A window that counts its paints, so a call can tell whether it came after one.
class CountingWindow : public QWidget
{
public:
    // Paint events received so far; the second test reads it inside the call to prove a paint came
    // first.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Several rounds of processEvents, so posted and queued events, paints included, get delivered
// before the checks.
void turnEventLoop()
{
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

TEST(CallWhenDrawnTest, AWindowNotOnScreenGetsTheCallAtTheNextTurn)
{
    CountingWindow window;
    QObject context;
    int calls = 0;
    CallWhenDrawn(window, context, [&] { ++calls; });
    EXPECT_EQ(calls, 0); // never during the set-up itself
    turnEventLoop();
    EXPECT_EQ(calls, 1);
    window.show();
    turnEventLoop();
    EXPECT_EQ(calls, 1); // once only
}

TEST(CallWhenDrawnTest, AShownWindowGetsTheCallAfterItsFirstPaint)
{
    CountingWindow window;
    QObject context;
    int paintsAtCall = -1;
    CallWhenDrawn(window, context, [&] { paintsAtCall = window.paints; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    turnEventLoop();
    EXPECT_GE(paintsAtCall, 1);
}

TEST(CallWhenDrawnTest, TheCallIsDroppedWithItsContext)
{
    CountingWindow window;
    auto context = std::make_unique<QObject>();
    int calls = 0;
    CallWhenDrawn(window, *context, [&] { ++calls; });
    context.reset();
    turnEventLoop();
    EXPECT_EQ(calls, 0);
}
