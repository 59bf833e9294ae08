#include "scan/QRCodeImage.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>

namespace
{
const int kQuietZone = 4;
// The writer's levels run from 0 to 8; 1 is error-correction level L.
const int kEccLevelL = 1;

// Latin-1 texts go as plain bytes, which every reader takes; anything else
// (Cyrillic articles) as UTF-8, announced to the reader.
ZXing::CharacterSet encodingFor(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return ZXing::CharacterSet::UTF8;
    return ZXing::CharacterSet::Unknown;
}
} // namespace

QImage EncodeQRCode(const QString& text)
{
    if (text.isEmpty())
        throw std::invalid_argument("empty QR code text");
    // Width and height 0 ask for one pixel per module.
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setEncoding(encodingFor(text))
                                        .setMargin(kQuietZone)
                                        .setEccLevel(kEccLevelL)
                                        .encode(text.toStdWString(), 0, 0);
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y))
                image.setPixelColor(x, y, Qt::black);
    return image;
}

QSize ScaledQRSize(const QSize& box, const QSize& image)
{
    if (image.isEmpty())
        return QSize();
    // Whole-number arithmetic, so that 177 / 29 * 29 stays 177.
    const bool byWidth = box.width() < box.height();
    const qint64 num = byWidth ? box.width() : box.height();
    const qint64 den = byWidth ? image.width() : image.height();
    return QSize(int(image.width() * num / den), int(image.height() * num / den));
}
