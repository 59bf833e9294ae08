/*
 * Tests the webcam scanning pipeline with a fake camera whose Feed emits frames synchronously. The
 * pipeline takes two callbacks: a lookup that turns decoded text into an article on a worker
 * thread, and a result handler that runs on the user-interface thread. Both record into a shared
 * Recorder, and WaitFor spins the event loop so queued results arrive. Tests cover the one-in-four
 * frame cadence, mirroring for display, QR-only decoding, one decode at a time, and teardown
 * before a queued result is delivered.
 */
#include "QrImages.h"
#include "QtPrinters.h"

#include "scan/WebScanPipeline.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <mutex>

namespace
{

// The camera always starts and lists one device. Feed emits frameArrived directly, so the
// pipeline's slot runs inside the call.
class FakeCamera : public ICameraSource
{
public:
    QStringList DeviceNames() const override { return {QStringLiteral("Fake")}; }
    bool Start(const QString&) override { return true; }
    void Stop() override {}
    void Feed(const QImage& frame) { emit frameArrived(frame); }
};

// Runs the event loop until the condition holds (or a generous limit passes).
template <typename Condition> bool WaitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    // Gives up after 10000 ms. The final re-check then returns false, so ASSERT_TRUE fails rather
    // than the test hanging.
    while (!condition() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Shared between the worker-thread lookup and the test. The mutex guards lookedUpTexts, which the
// teardown test reads while a worker may be writing it. Both flags start true and are ANDed on
// each call, so one call on the wrong thread clears them for good.
struct Recorder {
    std::mutex mutex;
    QStringList lookedUpTexts;
    bool lookupOffUiThread = true;
    QStringList results;
    bool resultOnUiThread = true;
};

class WebScanPipelineTest : public ::testing::Test
{
protected:
    std::unique_ptr<TWebScanPipeline> makePipeline()
    {
        return std::make_unique<TWebScanPipeline>(
            camera,
            [this](const QString& text) {
                std::lock_guard lock(rec.mutex);
                rec.lookedUpTexts << text;
                rec.lookupOffUiThread &= QThread::currentThread() != qApp->thread();
                // The lookup returns "ART-" plus the text, so a recorded "ART-A-1|A-1" shows both
                // arguments the result handler received.
                return QStringLiteral("ART-") + text;
            },
            [this](const QString& lookedUp, const QString& text) {
                rec.resultOnUiThread &= QThread::currentThread() == qApp->thread();
                rec.results << lookedUp + QLatin1Char('|') + text;
            });
    }

    // Feeds four frames, the last one the given picture: one processed frame.
    void feedProcessed(const QImage& frame)
    {
        // Three blank frames and then the picture make the picture the fourth frame, the one the
        // cadence test shows is processed.
        for (int i = 0; i < 3; ++i)
            camera.Feed(BlankFrame());
        camera.Feed(frame);
    }

    FakeCamera camera;
    Recorder rec;
};

TEST_F(WebScanPipelineTest, EveryFourthFrameIsShownMirroredAndDecoded)
{
    auto pipeline = makePipeline();
    QList<QImage> shown;
    QObject::connect(pipeline.get(), &TWebScanPipeline::frameShown,
                     [&](const QImage& image) { shown << image; });
    const QImage code = CodeImage(QStringLiteral(" 0123"));
    for (int i = 0; i < 3; ++i)
        camera.Feed(code);
    // Frames one to three are dropped: nothing is shown and no decode starts.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(pipeline->ScanInProgress());

    camera.Feed(code);
    ASSERT_EQ(shown.size(), 1);
    // The shown image is the frame converted to RGB888 and mirrored.
    EXPECT_EQ(shown[0], MirrorBitmap(code.convertToFormat(QImage::Format_RGB888)));
    ASSERT_TRUE(WaitFor([&] { return !rec.results.isEmpty(); }));
    EXPECT_TRUE(WaitFor([&] { return !pipeline->ScanInProgress(); }));
    // The decoder gets the unmirrored frame and the text untrimmed.
    EXPECT_EQ(rec.results, QStringList{QStringLiteral("ART- 0123| 0123")});
    EXPECT_TRUE(rec.lookupOffUiThread);
    EXPECT_TRUE(rec.resultOnUiThread);
}

TEST_F(WebScanPipelineTest, MirrorSwapsLeftAndRight)
{
    QImage image(3, 1, QImage::Format_RGB888);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(1, 0, Qt::green);
    image.setPixelColor(2, 0, Qt::blue);
    // For a 3×1 image, pixel 0 swaps with pixel 2 and the size stays 3×1.
    const QImage mirrored = MirrorBitmap(image);
    EXPECT_EQ(mirrored.size(), image.size());
    EXPECT_EQ(mirrored.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(mirrored.pixelColor(2, 0), QColor(Qt::red));
}

TEST_F(WebScanPipelineTest, FramesWithoutQrCodeGiveNoResult)
{
    auto pipeline = makePipeline();
    feedProcessed(BlankFrame());
    // Waiting here lets the first decode finish; otherwise the second batch would be skipped, as
    // in the one-at-a-time test.
    ASSERT_TRUE(WaitFor([&] { return !pipeline->ScanInProgress(); }));
    // QR only: a Code 128 barcode is not read.
    feedProcessed(CodeImage(QStringLiteral("12345"), ZXing::BarcodeFormat::Code128, 3));
    ASSERT_TRUE(WaitFor([&] { return !pipeline->ScanInProgress(); }));
    // One more pass of the event loop delivers any queued result before the test checks that none
    // arrived.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.lookedUpTexts.isEmpty());
    EXPECT_TRUE(rec.results.isEmpty());
}

TEST_F(WebScanPipelineTest, OneDecodeAtATimeAndTheNextAfterTheResult)
{
    auto pipeline = makePipeline();
    feedProcessed(CodeImage(QStringLiteral("A-1")));
    // The decode starts inside the fourth Feed, so the flag is already set when Feed returns.
    EXPECT_TRUE(pipeline->ScanInProgress());
    // Processed while the first decode runs: shown, not decoded.
    feedProcessed(CodeImage(QStringLiteral("B-2")));
    ASSERT_TRUE(WaitFor([&] { return !pipeline->ScanInProgress(); }));
    EXPECT_EQ(rec.results, QStringList{QStringLiteral("ART-A-1|A-1")});

    // Fed again after the first result, the same code is decoded this time.
    feedProcessed(CodeImage(QStringLiteral("B-2")));
    ASSERT_TRUE(WaitFor([&] { return rec.results.size() == 2; }));
    EXPECT_EQ(rec.results.last(), QStringLiteral("ART-B-2|B-2"));
}

TEST_F(WebScanPipelineTest, TeardownWhileTheResultWaitsNeverRunsIt)
{
    auto pipeline = makePipeline();
    feedProcessed(CodeImage(QStringLiteral("C-3")));
    // The lookup has run and the task waits for the user-interface thread,
    // which instead frees the pipeline.
    // (No events are processed meanwhile, so the queued result cannot run.)
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard lock(rec.mutex);
            if (!rec.lookedUpTexts.isEmpty())
                break;
        }
        // Polls, under the mutex, up to 500 times at 10 ms (about five seconds) until the lookup
        // has run.
        QThread::msleep(10);
    }
    // The extra sleep gives the worker time to queue its result for the user-interface thread
    // before the pipeline is freed.
    QThread::msleep(50);
    pipeline.reset();
    // Any event the freed pipeline posted is processed now; the result handler must not run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.results.isEmpty());
}

} // namespace
