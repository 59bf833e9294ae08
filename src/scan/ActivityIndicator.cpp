/*
 * Draws a ring of eight sectors. While the timer runs, the frame steps on every 100 ms and the
 * repaint makes the next sector darkest, with each older one fainter.
 */
#include "scan/ActivityIndicator.h"

#include <QPainter>
#include <QPainterPath>

namespace
{
const int kSectors = 8;
const int kFrameMs = 100;
} // namespace

TActivityIndicator::TActivityIndicator(QWidget* parent) : QWidget(parent)
{
    FTimer.setInterval(kFrameMs);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // Wraps from 7 back to 0, one step per sector.
        FFrame = (FFrame + 1) % kSectors;
        update();
    });
}

void TActivityIndicator::setAnimate(bool animate)
{
    if (animate)
        FTimer.start();
    else
        FTimer.stop();
    update();
}

void TActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QRectF inner =
        outer.adjusted(outer.width() / 4, outer.height() / 4, -outer.width() / 4, -outer.height() / 4);
    const double span = 360.0 / kSectors;
    for (int i = 0; i < kSectors; ++i) {
        // The newest sector is darkest; the older ones fade behind it.
        const int age = (FFrame - i + kSectors) % kSectors;
        QColor color = palette().color(QPalette::Highlight);
        // Example with FFrame 3: sector 3 has age 0 and alpha 1.0, sector 2 has age 1 and 0.9,
        // sector 4 has age 7 and 0.3. When stopped, all sectors are 0.15.
        color.setAlphaF(animate() ? 1.0 - age * 0.8 / kSectors : 0.15);
        // Sector 0 starts just right of twelve o'clock and runs clockwise. Two degrees are left
        // out at each end, so each sector fills 41 of its 45 degrees.
        const double start = 90.0 - i * span - 2.0;
        QPainterPath sector;
        sector.arcMoveTo(outer, start);
        sector.arcTo(outer, start, -(span - 4.0));
        sector.arcTo(inner, start - (span - 4.0), span - 4.0);
        sector.closeSubpath();
        painter.fillPath(sector, color);
    }
}
