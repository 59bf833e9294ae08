/*
 * Runs camera frames through display and QR decoding. Every fourth frame is converted, shown
 * mirrored and, when FScanInProgress can be claimed, copied for a new decode thread. That thread
 * decodes, runs the lookup, queues the result step onto the user-interface thread and waits until
 * the step is done or the pipeline closes; the step clears FScanInProgress so a later frame can
 * start another decode. The destructor sets closing and joins, so a decode thread never outlives
 * the pipeline.
 */
#include "scan/WebScanPipeline.h"

#include "scan/QrDecode.h"

#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

QImage MirrorBitmap(const QImage& source)
{
    return source.mirrored(true, false);
}

// The decode thread and its hand-over. The thread waits for the result step
// on the user-interface thread; a pipeline going away releases the wait, and
// the queued step dies with the pipeline (Qt drops calls to a freed context).
struct TWebScanPipeline::Decoder {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable handled;
    bool resultDone = false;
    bool closing = false;
};

TWebScanPipeline::TWebScanPipeline(ICameraSource& camera, Lookup lookup, ResultStep result, QObject* parent)
    : QObject(parent), FCamera(camera), FLookup(std::move(lookup)), FResult(std::move(result)),
      FDecoder(std::make_unique<Decoder>())
{
    connect(&FCamera, &ICameraSource::frameArrived, this, &TWebScanPipeline::NewVideoFrameEvent);
}

TWebScanPipeline::~TWebScanPipeline()
{
    // Disconnecting first keeps new frames from starting decodes during teardown.
    disconnect(&FCamera, nullptr, this, nullptr);
    {
        std::lock_guard lock(FDecoder->mutex);
        FDecoder->closing = true;
    }
    FDecoder->handled.notify_all();
    if (FDecoder->thread.joinable())
        FDecoder->thread.join();
}

bool TWebScanPipeline::ScanInProgress() const
{
    return FScanInProgress.load();
}

void TWebScanPipeline::NewVideoFrameEvent(const QImage& frame)
{
    // The count is reset at 4, so it stays between 0 and 3.
    if (++FFrameCount % 4 != 0)
        return;
    FFrameCount = 0;
    try {
        if (frame.isNull())
            return;
        FBufferBitmap = frame.convertToFormat(QImage::Format_RGB888);
        emit frameShown(MirrorBitmap(FBufferBitmap));
        bool idle = false;
        // One decode at a time: while one runs, frames are shown but not decoded.
        if (!FScanInProgress.compare_exchange_strong(idle, true))
            return;
        // The previous task has handed over its result; only its end is left.
        if (FDecoder->thread.joinable())
            FDecoder->thread.join();
        // Copied only while no decode thread runs, so that thread reads FScanBitmap without a
        // lock.
        FScanBitmap = FBufferBitmap;
        FDecoder->resultDone = false;
        FDecoder->thread = std::thread(&TWebScanPipeline::DecodeTask, this);
    } catch (...) {
        FScanInProgress = false;
    }
}

void TWebScanPipeline::DecodeTask()
{
    try {
        const std::optional<QString> text = DecodeQrCode(FScanBitmap);
        // A blank decode ends without a result step; clearing the flag here lets the next fourth
        // frame start a decode.
        if (!text || text->trimmed().isEmpty()) {
            FScanInProgress = false;
            return;
        }
        const QString lookedUp = FLookup ? FLookup(*text) : QString();
        {
            std::lock_guard lock(FDecoder->mutex);
            // Once the destructor has set closing, nothing is queued for a pipeline about to be
            // freed.
            if (FDecoder->closing)
                return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, lookedUp, text = *text] {
                // The result step may delete the pipeline; alive then turns null and no member is
                // touched.
                QPointer<TWebScanPipeline> alive(this);
                try {
                    if (FResult)
                        FResult(lookedUp, text);
                } catch (...) {
                }
                if (!alive)
                    return;
                FScanInProgress = false;
                {
                    std::lock_guard lock(FDecoder->mutex);
                    FDecoder->resultDone = true;
                }
                FDecoder->handled.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(FDecoder->mutex);
        // closing must also release this wait, because the destructor blocks the user-interface
        // thread where the queued step would have to run.
        FDecoder->handled.wait(lock, [this] { return FDecoder->resultDone || FDecoder->closing; });
    } catch (...) {
        FScanInProgress = false;
    }
}
