#pragma once

// Readers this project did not write, for the images it saves.

#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>

// A label as printed: a decoder needs white space around it.
inline QImage OnWhiteBorder(const QImage& image, int border)
{
    QImage framed(image.width() + 2 * border, image.height() + 2 * border, QImage::Format_RGB888);
    framed.fill(Qt::white);
    QPainter(&framed).drawImage(border, border, image);
    return framed;
}

// What zbarimg reads in an image file: one line per symbol, "TYPE:text".
inline QString ZbarRead(const QString& fileName)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        return QStringLiteral("<zbarimg is missing: run scripts/setup>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), fileName});
    zbar.waitForFinished(30000);
    QString out = QString::fromUtf8(zbar.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

// zbarimg on an image whose modules are modulePixels wide, put on a white
// border of 10 modules. zbarimg finds nothing in modules of a single pixel,
// so those are drawn two pixels wide for it.
inline QString ZbarRead(const QImage& image, int modulePixels)
{
    const int enlarge = modulePixels < 2 ? 2 : 1;
    const QImage large = image.scaled(image.size() * enlarge); // nearest pixel
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("framed.png"));
    OnWhiteBorder(large, 10 * modulePixels * enlarge).save(file);
    return ZbarRead(file);
}

struct ZXingRead {
    bool valid = false;
    QString text;
    QString ecLevel;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
};

// ZXing's reader on the image at its own size, on a white border of 10
// modules.
inline ZXingRead ReadWithZXing(const QImage& image, ZXing::BarcodeFormats formats, int modulePixels)
{
    const QImage gray = OnWhiteBorder(image, 10 * modulePixels).convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(formats).setTryHarder(true));
    return {result.isValid(), QString::fromStdString(result.text()), QString::fromStdString(result.ecLevel()),
            result.format()};
}
