#pragma once

#include <QString>

class QImage;

class IniFile;

enum class TLabelFormat { Png, Bmp };

// The three label images saved for a tool: the QR code, the bare barcode and
// the barcode with text.
struct TLabelFileNames {
    QString qr;
    QString bar;
    QString barText;
};

// Names for a file name chosen in the save dialog (a full path, with
// whatever extension was typed): "_qr", "_br", "_brt" after it, or with
// prefix "qr_", "br_", "brt_" before the file's own name; then the extension
// of the format.
TLabelFileNames LabelFileNames(const QString& chosen, TLabelFormat format, bool prefix);

// The barcode settings of section QRBarCode. An out-of-range height or scale
// is replaced by its default, which is written back.
struct TBarcodeSettings {
    int height = 60;
    int scale = 2;
    bool saveBarCode = true;
    bool saveBarCodeText = true;
    bool textArticle = true;
};

TBarcodeSettings ReadBarcodeSettings(IniFile& ini);
bool ReadLabelPrefix(const IniFile& ini);

// Writes the label images of a tool: the QR image, then, as the settings
// ask, the tool number as a bare barcode and as a barcode with the article
// (or the number) under it. A failed bitmap file ends the saving; a failed
// PNG file is reported and the next image is still written. Every failure is
// reported.
void SaveLabelImages(const QImage& qrCode, int toolId, const QString& article, const TLabelFileNames& names,
                     TLabelFormat format, IniFile& ini);

// Writes an image as PNG; a failure is reported, and false returned.
bool SaveBitmapAsPng(const QImage& image, const QString& fileName);
