/*
 * Draws test pictures for scanning: CodeImage renders text through the ZXing writer with a
 * four-module quiet zone, and BlankFrame gives a plain frame holding only a caption.
 */
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

// Pictures of codes as a camera would see them, made by the ZXing encoder.
inline QImage CodeImage(const QString& text, ZXing::BarcodeFormat format = ZXing::BarcodeFormat::QRCode,
                        int scale = 6)
{
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(format).setMargin(4).encode(text.toStdString(), 0, 0);
    // Linear formats encode one row, so that row is repeated 40 times to give a visible bar; QR
    // symbols use their own height. Each module becomes a scale×scale square, so 29 modules at
    // scale 6 give 174 pixels.
    const int height = format == ZXing::BarcodeFormat::QRCode ? matrix.height() : 40;
    QImage image(matrix.width() * scale, height * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, format == ZXing::BarcodeFormat::QRCode ? y : 0))
                painter.fillRect(x * scale, y * scale, scale, scale, Qt::black);
    return image;
}

// A frame holding no code at all.
inline QImage BlankFrame()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(120, 140, 160));
    QPainter painter(&image);
    painter.drawText(20, 40, QStringLiteral("no code here"));
    return image;
}
