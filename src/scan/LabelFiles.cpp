/*
 * Turns a chosen save path into three label file names, reads the barcode settings of section
 * QRBarCode and writes the label images. SaveLabelImages writes the QR image first, then reads the
 * settings and draws each Code 128 image with CreateCode128Bitmap. Every file goes through
 * writeLabel, which picks PNG or BMP by the format.
 */
#include "scan/LabelFiles.h"

#include "core/IniFile.h"
#include "core/LogError.h"
#include "scan/MyBarcodeGenerator.h"

#include <QDir>
#include <QImage>

namespace
{
const QString kSection = QStringLiteral("QRBarCode");
const int kDefaultHeight = 60;
const int kDefaultScale = 2;

// Position of the last separator, '/' or the native one, whichever comes later. It is -1 when the
// path has neither, so the caller's cut becomes 0 and the folder is empty.
int lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator()));
}

// Keeps the value only within low to high, both included. Otherwise the default is written back so
// the file is corrected: BarCodeHeight 500 with range 10 to 400 becomes 60.
int readInRange(IniFile& ini, const QString& key, int def, int low, int high)
{
    const int value = ini.readInteger(kSection, key, def);
    if (value >= low && value <= high)
        return value;
    ini.writeInteger(kSection, key, def);
    return def;
}

// False only when a bitmap file could not be written, which ends the saving.
bool writeLabel(const QImage& image, const QString& fileName, TLabelFormat format, const QString& bmpFailure)
{
    // A PNG failure is already reported inside SaveBitmapAsPng, and true lets the caller go on to
    // the next image.
    if (format == TLabelFormat::Png) {
        SaveBitmapAsPng(image, fileName);
        return true;
    }
    if (image.save(fileName, "BMP"))
        return true;
    LogError(bmpFailure, true);
    return false;
}
} // namespace

TLabelFileNames LabelFileNames(const QString& chosen, TLabelFormat format, bool prefix)
{
    const QString ext = format == TLabelFormat::Bmp ? QStringLiteral(".bmp") : QStringLiteral(".png");
    if (!prefix)
        return {chosen + QStringLiteral("_qr") + ext, chosen + QStringLiteral("_br") + ext,
                chosen + QStringLiteral("_brt") + ext};
    // "/tmp/tool.png" gives cut 5, folder "/tmp/" and name "tool.png", so the QR file is
    // "/tmp/qr_tool.png.png". Without prefix it is "/tmp/tool.png_qr.png".
    const int cut = lastSeparator(chosen) + 1;
    const QString folder = chosen.left(cut);
    const QString name = chosen.mid(cut);
    return {folder + QStringLiteral("qr_") + name + ext, folder + QStringLiteral("br_") + name + ext,
            folder + QStringLiteral("brt_") + name + ext};
}

TBarcodeSettings ReadBarcodeSettings(IniFile& ini)
{
    TBarcodeSettings settings;
    settings.height = readInRange(ini, QStringLiteral("BarCodeHeight"), kDefaultHeight, 10, 400);
    settings.scale = readInRange(ini, QStringLiteral("BarCodeScale"), kDefaultScale, 1, 5);
    settings.saveBarCode = ini.readBool(kSection, QStringLiteral("SaveBarCode"), true);
    settings.saveBarCodeText = ini.readBool(kSection, QStringLiteral("SaveBarCodeText"), true);
    settings.textArticle = ini.readBool(kSection, QStringLiteral("BarCodeTextArticle"), true);
    return settings;
}

bool ReadLabelPrefix(const IniFile& ini)
{
    return ini.readBool(kSection, QStringLiteral("QRBarPrefix"), false);
}

bool SaveBitmapAsPng(const QImage& image, const QString& fileName)
{
    if (image.save(fileName, "PNG"))
        return true;
    LogError(QStringLiteral("{59132635-126C-45C0-AB97-F3FBA82AE361}"), true);
    return false;
}

void SaveLabelImages(const QImage& qrCode, int toolId, const QString& article, const TLabelFileNames& names,
                     TLabelFormat format, IniFile& ini)
{
    if (!writeLabel(qrCode, names.qr, format, QStringLiteral("{AE74357B-7A57-43CF-9628-113BF3BE2522}")))
        return;
    const TBarcodeSettings settings = ReadBarcodeSettings(ini);
    const QString toolNumber = QString::number(toolId);
    if (settings.saveBarCode) {
        const QImage bar = CreateCode128Bitmap(toolNumber, settings.height, settings.scale, QString(), false);
        // A null bar image, left by a failure already reported, is skipped rather than written.
        if (!bar.isNull() &&
            !writeLabel(bar, names.bar, format, QStringLiteral("{CA38F97E-1045-4498-B4E1-3602FB1A8F37}")))
            return;
    }
    if (settings.saveBarCodeText) {
        // Empty text makes the barcode print the tool number itself under the bars.
        const QString text = settings.textArticle ? article : QString();
        const QImage barText = CreateCode128Bitmap(toolNumber, settings.height, settings.scale, text, true);
        if (!barText.isNull())
            writeLabel(barText, names.barText, format,
                       QStringLiteral("{F3E120AA-F74E-498C-BD90-164147B13405}"));
    }
}
