/*
 * Reads a QR code from a Qt image through ZXing, converting it to 24-bit RGB first when needed.
 */
#include "scan/QrDecode.h"

#include <ZXing/ReadBarcode.h>

std::optional<QString> DecodeQrCode(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage rgb =
        image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    // The row stride is passed along because Qt pads each scanline to a multiple of 4 bytes.
    const ZXing::ImageView view(rgb.constBits(), rgb.width(), rgb.height(), ZXing::ImageFormat::RGB,
                                int(rgb.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}
