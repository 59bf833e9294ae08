/*
 * Tests label output: how the three label file names are built from a chosen name, how
 * out-of-range barcode settings are replaced in the ini, and how SaveLabelImages writes the QR,
 * barcode and barcode-with-text images. Written images are checked by their real file format,
 * pixel equality with the encoder's output, and decoding by zbarimg and ZXing. Failure tests point
 * paths into missing folders and check the logged error tags in Err.log and the count of message
 * boxes.
 */
#include "OutsideDecoders.h"

#include "Fixtures.h"
#include "QtPrinters.h"

#include "core/IniFile.h"
#include "core/LogError.h"
#include "scan/LabelFiles.h"
#include "scan/MyBarcodeGenerator.h"
#include "scan/QRCodeImage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace
{

// The chosen base name, the image format, whether short tags go in front, and the three expected
// paths.
struct NamesCase {
    const char* chosen;
    TLabelFormat format;
    bool prefix;
    TLabelFileNames expected;
};

TEST(LabelFileNames, FollowTheChosenNameFormatAndPrefix)
{
    // Without the prefix, "_qr", "_br" or "_brt" plus the format's extension is appended, so
    // "/labels/A12" gives "/labels/A12_qr.png". With it, "qr_", "br_" or "brt_" go in front of the
    // last path component only.
    const NamesCase cases[] = {
        {"/labels/A12",
         TLabelFormat::Png,
         false,
         {"/labels/A12_qr.png", "/labels/A12_br.png", "/labels/A12_brt.png"}},
        {"/labels/A12",
         TLabelFormat::Png,
         true,
         {"/labels/qr_A12.png", "/labels/br_A12.png", "/labels/brt_A12.png"}},
        // A typed extension stays, and the ending and the extension follow it.
        {"/labels/A12.png",
         TLabelFormat::Png,
         false,
         {"/labels/A12.png_qr.png", "/labels/A12.png_br.png", "/labels/A12.png_brt.png"}},
        {"/labels/A12.png",
         TLabelFormat::Png,
         true,
         {"/labels/qr_A12.png.png", "/labels/br_A12.png.png", "/labels/brt_A12.png.png"}},
        {"/labels/A12",
         TLabelFormat::Bmp,
         false,
         {"/labels/A12_qr.bmp", "/labels/A12_br.bmp", "/labels/A12_brt.bmp"}},
        {"/labels/A12",
         TLabelFormat::Bmp,
         true,
         {"/labels/qr_A12.bmp", "/labels/br_A12.bmp", "/labels/brt_A12.bmp"}},
        // Only the file's own name gets the prefix, not a folder with a dot.
        {"/home/kl.ad/Фреза 10",
         TLabelFormat::Png,
         true,
         {"/home/kl.ad/qr_Фреза 10.png", "/home/kl.ad/br_Фреза 10.png", "/home/kl.ad/brt_Фреза 10.png"}},
        {"A12", TLabelFormat::Png, true, {"qr_A12.png", "br_A12.png", "brt_A12.png"}},
    };
    for (const NamesCase& c : cases) {
        // All three names are checked per case, and the message names the input and whether the
        // prefix was on.
        const TLabelFileNames names = LabelFileNames(QString::fromUtf8(c.chosen), c.format, c.prefix);
        const QString context = QString::fromUtf8(c.chosen) + (c.prefix ? " prefix" : "");
        EXPECT_EQ(names.qr, c.expected.qr) << context.toStdString();
        EXPECT_EQ(names.bar, c.expected.bar) << context.toStdString();
        EXPECT_EQ(names.barText, c.expected.barText) << context.toStdString();
    }
}

struct RangeCase {
    const char* stored; // nullptr: key missing
    int read;
    const char* after; // nullptr: still missing
};

TEST(BarcodeSettings, OutOfRangeValuesAreReplacedAndWrittenBack)
{
    // Heights from 10 to 400 are kept. A missing key reads as 60 and is not written. A number
    // outside the range, such as 9 or 401, reads as 60 and is written back as "60". The non-number
    // "high" reads as 60 but is left in the file.
    const RangeCase heights[] = {{nullptr, 60, nullptr}, {"5", 60, "60"},     {"9", 60, "60"},
                                 {"10", 10, "10"},       {"100", 100, "100"}, {"400", 400, "400"},
                                 {"401", 60, "60"},      {"high", 60, "high"}};
    for (const RangeCase& c : heights) {
        IniFile ini;
        if (c.stored)
            ini.writeString(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeHeight"),
                            QLatin1String(c.stored));
        EXPECT_EQ(ReadBarcodeSettings(ini).height, c.read) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(
            ini.readString(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeHeight"), QStringLiteral("-")),
            QLatin1String(c.after ? c.after : "-"));
    }
    // Scales from 1 to 5 are kept. 0, 6 and -3 become the default 2, which is written back. A
    // missing key reads as 2 and stays missing.
    const RangeCase scales[] = {{nullptr, 2, nullptr}, {"0", 2, "2"}, {"1", 1, "1"},
                                {"5", 5, "5"},         {"6", 2, "2"}, {"-3", 2, "2"}};
    for (const RangeCase& c : scales) {
        IniFile ini;
        if (c.stored)
            ini.writeString(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeScale"),
                            QLatin1String(c.stored));
        EXPECT_EQ(ReadBarcodeSettings(ini).scale, c.read) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(
            ini.readString(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeScale"), QStringLiteral("-")),
            QLatin1String(c.after ? c.after : "-"));
    }
}

// Runs in a temporary program folder. The QR image of one article is encoded once per test, and
// the ini starts without barcode settings.
class SaveLabelsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        qr = EncodeQRCode(QStringLiteral("KV-01-000123"));
    }
    TLabelFileNames namesFor(const QString& ext)
    {
        // The three paths sit in the test folder, so Png and Bmp runs only differ in extension.
        return {path("t_qr" + ext), path("t_br" + ext), path("t_brt" + ext)};
    }
    // Err.log in the program folder is where the save failures are logged.
    QString errLog() const { return readFile(QStringLiteral("Err.log")); }
    IniFile ini;
    QImage qr;
};

TEST_F(SaveLabelsTest, ThreeImagesAsPngOrBmpThatOutsideReadersDecode)
{
    for (const TLabelFormat format : {TLabelFormat::Png, TLabelFormat::Bmp}) {
        const QString ext = format == TLabelFormat::Png ? ".png" : ".bmp";
        const TLabelFileNames names = namesFor(ext);
        SaveLabelImages(qr, 123, QStringLiteral("KV-01-000123"), names, format, ini);
        for (const QString& file : {names.qr, names.bar, names.barText}) {
            QImageReader reader(file);
            // QImageReader detects the format from the file content, so this proves the file
            // really is PNG or BMP, not just named so.
            EXPECT_EQ(reader.format(), ext.mid(1).toLatin1()) << file.toStdString();
        }
        // The saved QR keeps one pixel per module, unchanged from the encoded image, once both are
        // in the same pixel format.
        EXPECT_EQ(QImage(names.qr), qr.convertToFormat(QImage(names.qr).format()));
        EXPECT_EQ(ZbarRead(QImage(names.qr), 1), QStringLiteral("QR-Code:KV-01-000123"));
        EXPECT_EQ(ReadWithZXing(QImage(names.qr), ZXing::BarcodeFormat::QRCode, 1).text,
                  QStringLiteral("KV-01-000123"));
        // The barcodes carry the tool number at the default height and scale.
        const QImage bar(names.bar);
        EXPECT_EQ(bar.size(), QSize(2 * 57 + 2 + 8, 60));
        // The tool number 123 comes out of the barcode padded to four digits as "0123". Scale 2 is
        // passed as the module width.
        EXPECT_EQ(ZbarRead(bar, 2), QStringLiteral("CODE-128:0123"));
        EXPECT_EQ(ZbarRead(QImage(names.barText), 2), QStringLiteral("CODE-128:0123"));
        // The text variant is exactly what CreateCode128Bitmap draws for the number at height 60
        // and scale 2, with the article as text.
        EXPECT_EQ(QImage(names.barText),
                  CreateCode128Bitmap(QStringLiteral("123"), 60, 2, QStringLiteral("KV-01-000123"), true)
                      .convertToFormat(QImage(names.barText).format()));
    }
    // A successful save shows no message box.
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SaveLabelsTest, SettingsChooseTheBarcodesTheirSizeAndText)
{
    ini.writeString(QStringLiteral("QRBarCode"), QStringLiteral("SaveBarCode"), QStringLiteral("0"));
    ini.writeString(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeTextArticle"), QStringLiteral("0"));
    // Height 5 is out of range, so the barcode is drawn at 60 and 60 is written back, as checked
    // below.
    ini.writeString(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeHeight"), QStringLiteral("5"));
    ini.writeString(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeScale"), QStringLiteral("3"));
    const TLabelFileNames names = namesFor(".png");
    SaveLabelImages(qr, 77, QStringLiteral("KV-01-000077"), names, TLabelFormat::Png, ini);
    EXPECT_TRUE(QFileInfo::exists(names.qr));
    EXPECT_FALSE(QFileInfo::exists(names.bar));
    // Without the article the tool number is printed.
    EXPECT_EQ(QImage(names.barText), CreateCode128Bitmap(QStringLiteral("77"), 60, 3, QString(), true)
                                         .convertToFormat(QImage(names.barText).format()));
    EXPECT_EQ(ini.readString(QStringLiteral("QRBarCode"), QStringLiteral("BarCodeHeight"), QString()),
              QStringLiteral("60"));

    // The text barcode is removed first so that its absence shows this call, not an earlier one,
    // did not write it.
    ini.writeString(QStringLiteral("QRBarCode"), QStringLiteral("SaveBarCodeText"), QStringLiteral("0"));
    QFile::remove(names.barText);
    SaveLabelImages(qr, 77, QStringLiteral("KV-01-000077"), names, TLabelFormat::Png, ini);
    EXPECT_FALSE(QFileInfo::exists(names.barText));
}

// For BMP each failed file logs its own error tag and stops the rest. A failed QR leaves both
// barcodes unwritten, and a failed barcode leaves the text barcode unwritten. Three failures give
// three boxes.
TEST_F(SaveLabelsTest, AFailedBitmapFileEndsTheSaving)
{
    const TLabelFileNames missingQr = {path("none/t_qr.bmp"), path("t_br.bmp"), path("t_brt.bmp")};
    SaveLabelImages(qr, 5, QStringLiteral("A"), missingQr, TLabelFormat::Bmp, ini);
    EXPECT_TRUE(errLog().contains(QLatin1String("{AE74357B-7A57-43CF-9628-113BF3BE2522}")));
    EXPECT_FALSE(QFileInfo::exists(missingQr.bar));
    EXPECT_FALSE(QFileInfo::exists(missingQr.barText));

    const TLabelFileNames missingBar = {path("t_qr.bmp"), path("none/t_br.bmp"), path("t_brt.bmp")};
    SaveLabelImages(qr, 5, QStringLiteral("A"), missingBar, TLabelFormat::Bmp, ini);
    EXPECT_TRUE(errLog().contains(QLatin1String("{CA38F97E-1045-4498-B4E1-3602FB1A8F37}")));
    EXPECT_TRUE(QFileInfo::exists(missingBar.qr));
    EXPECT_FALSE(QFileInfo::exists(missingBar.barText));

    const TLabelFileNames missingText = {path("t_qr.bmp"), path("t_br.bmp"), path("none/t_brt.bmp")};
    SaveLabelImages(qr, 5, QStringLiteral("A"), missingText, TLabelFormat::Bmp, ini);
    EXPECT_TRUE(errLog().contains(QLatin1String("{F3E120AA-F74E-498C-BD90-164147B13405}")));
    EXPECT_TRUE(QFileInfo::exists(missingText.bar));
    EXPECT_EQ(dialogs.boxes.size(), 3u);
}

// For PNG a failure is logged and boxed but saving goes on. The barcode is written between the two
// failed files, and the same tag appears twice.
TEST_F(SaveLabelsTest, AFailedPngFileIsReportedAndTheNextOneStillWritten)
{
    const TLabelFileNames names = {path("none/t_qr.png"), path("t_br.png"), path("none/t_brt.png")};
    SaveLabelImages(qr, 5, QStringLiteral("A"), names, TLabelFormat::Png, ini);
    EXPECT_TRUE(QFileInfo::exists(names.bar));
    EXPECT_EQ(errLog().count(QLatin1String("{59132635-126C-45C0-AB97-F3FBA82AE361}")), 2);
    EXPECT_EQ(dialogs.boxes.size(), 2u);
}

} // namespace
