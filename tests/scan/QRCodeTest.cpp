/*
 * Checks EncodeQRCode's image layout: one pixel per module inside a four-module white border, with
 * the finder patterns' corners just inside it. It also checks that ZXing and zbarimg read the text
 * back at error correction level L, and that empty or oversized input is refused. A separate table
 * checks that ScaledQRSize fits the image to the box's shorter side.
 */
#include "OutsideDecoders.h"

#include "QtPrinters.h"

#include "scan/QRCodeImage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

struct QRCase {
    const char* name;
    const char* text; // UTF-8
    int modules;      // the symbol's side without the quiet zone
};

// gtest prints the case's name in failure messages instead of dumping the struct's bytes.
void PrintTo(const QRCase& c, std::ostream* os)
{
    *os << c.name;
}

class QRCodeTable : public ::testing::TestWithParam<QRCase>
{
};

TEST_P(QRCodeTable, OnePixelPerModuleInsideFourWhiteModules)
{
    const QRCase& c = GetParam();
    const QImage image = EncodeQRCode(QString::fromUtf8(c.text));
    // Four quiet modules on each side add 8, so a 21-module symbol gives a 29×29 image.
    const int side = c.modules + 8;
    ASSERT_EQ(image.size(), QSize(side, side));
    // Every pixel of the four outermost rows and columns on each side must be white.
    for (int i = 0; i < side; ++i)
        for (int edge : {0, 1, 2, 3, side - 4, side - 3, side - 2, side - 1}) {
            ASSERT_EQ(image.pixelColor(i, edge), Qt::white) << i << "," << edge;
            ASSERT_EQ(image.pixelColor(edge, i), Qt::white) << edge << "," << i;
        }
    // The finder patterns' dark corners sit right inside the quiet zone.
    EXPECT_EQ(image.pixelColor(4, 4), Qt::black);
    EXPECT_EQ(image.pixelColor(side - 5, 4), Qt::black);
    EXPECT_EQ(image.pixelColor(4, side - 5), Qt::black);
}

TEST_P(QRCodeTable, OutsideReadersGetTheTextAtLevelL)
{
    const QRCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QImage image = EncodeQRCode(text);
    // Module size 1 matches the one-pixel modules. The zbar helper enlarges them itself.
    const ZXingRead zxing = ReadWithZXing(image, ZXing::BarcodeFormat::QRCode, 1);
    EXPECT_TRUE(zxing.valid);
    EXPECT_EQ(zxing.text, text);
    EXPECT_EQ(zxing.ecLevel, QStringLiteral("L"));
    EXPECT_EQ(ZbarRead(image, 1), QStringLiteral("QR-Code:") + text);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, QRCodeTable,
    ::testing::Values(QRCase{"Tool number", "0123", 21}, QRCase{"Article", "KV-01-000123", 21},
                      QRCase{"Cyrillic article", "Фреза D10 Z4", 25},
                      QRCase{"Short Cyrillic article", "Фреза D10", 21},
                      QRCase{"Latin1 letters", "Größe Ø10", 21},
                      QRCase{"Long code", "https://kervala.ru/tools/KV-01-000123?lot=2026-12", 29}),
    [](const auto& info) {
        // Test names cannot hold spaces, so they become underscores.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(QRCode, EmptyOrTooLongTextIsRefused)
{
    // Empty text must throw std::invalid_argument. For text far beyond the symbol's capacity, any
    // exception is enough.
    EXPECT_THROW(EncodeQRCode(QString()), std::invalid_argument);
    EXPECT_ANY_THROW(EncodeQRCode(QString(8000, QLatin1Char('x'))));
}

struct ScaleCase {
    QSize box;
    QSize image;
    QSize drawn;
};

TEST(QRCode, PaintScaleFollowsTheBoxsShorterWay)
{
    const ScaleCase cases[] = {
        {{185, 177}, {29, 29}, {177, 177}}, // wider than tall: by height, 177 / 29
        {{185, 177}, {33, 33}, {177, 177}},
        {{100, 200}, {29, 29}, {100, 100}},   // narrower: by width
        {{177, 177}, {29, 29}, {177, 177}},   // square: by height
        {{185, 177}, {200, 200}, {177, 177}}, // larger than the box: shrunk
        {{185, 177}, {0, 0}, {}},
    };
    // The drawn size is the square of the box's shorter side, whatever the image's own size. A
    // 100×200 box gives 100×100, a 200-pixel image is shrunk to 177, and an empty image gives an
    // empty QSize.
    for (const ScaleCase& c : cases)
        EXPECT_EQ(ScaledQRSize(c.box, c.image), c.drawn) << c.box.width() << "x" << c.box.height();
}

} // namespace
