#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The text as a QR code at error-correction level L: one pixel per module,
// black on white, inside a quiet zone of 4 modules. Throws
// std::invalid_argument when the text is empty or too long for a QR code.
QImage EncodeQRCode(const QString& text);

// The size at which a QR image is drawn into a box: scaled by the box's width
// when the box is narrower than it is tall, else by its height, each side
// truncated to whole pixels.
QSize ScaledQRSize(const QSize& box, const QSize& image);
