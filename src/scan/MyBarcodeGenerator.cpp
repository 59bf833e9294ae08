/*
 * Encodes text as Code 128 and draws it. Code128Symbols picks code set C or B and appends the
 * check and stop values, and Code128Modules expands those values into a string of bar and space
 * modules. FitBarcodeText picks the label font size, and CreateCode128Bitmap paints the bars and
 * optional text into a white RGB image.
 */
#include "scan/MyBarcodeGenerator.h"

#include "core/LogError.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <exception>

namespace
{

const int kStartB = 104;
const int kStartC = 105;
const int kStop = 106;
const int kLeftMargin = 4;
const int kTextGap = 3;

// Bar and space widths of every symbol value, bar first; each adds up to 11
// modules, the stop symbol to 13 with its final bar.
const std::array<const char*, 107> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

bool isAllDigits(const QString& data)
{
    for (QChar c : data)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A code set B value is the character code minus 32, so 'A' (65) is 33. Anything outside 32 to 126
// becomes 0, a blank.
int setBValue(QChar c)
{
    const ushort code = c.unicode();
    return code >= 32 && code <= 126 ? code - 32 : 0;
}

// Label text is measured at the usual screen resolution, so a label comes out
// the same on every machine.
QFont labelFont(int pointSize)
{
    QFont font;
    // Liberation Sans has Arial's metrics where Arial itself is missing.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    // Points to pixels at 96 per inch: 12 points give 16 pixels, 6 points give 8.
    font.setPixelSize(qRound(pointSize * 96 / 72.0));
    return font;
}

void drawBars(QImage& image, const QString& modules, int barHeight, int scale)
{
    QPainter painter(&image);
    // Module k starts at the 4-pixel left margin plus k times scale, so at scale 2 module 3 begins
    // at x 10.
    for (int k = 0; k < modules.size(); ++k)
        if (modules[k] == QLatin1Char('1'))
            painter.fillRect(kLeftMargin + k * scale, 0, scale, barHeight, Qt::black);
}

void drawText(QImage& image, const QString& line, const TBarcodeTextLayout& layout, int barHeight)
{
    QPainter painter(&image);
    painter.setFont(labelFont(layout.pointSize));
    painter.setPen(Qt::black);
    // Centered across the whole image width, margins included, placed below the bars and the text
    // gap.
    const int x = (image.width() - layout.width) / 2;
    painter.drawText(QRect(x, barHeight + kTextGap, layout.width, layout.height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, line);
}

} // namespace

TCode128Symbols Code128Symbols(const QString& data)
{
    TCode128Symbols symbols;
    if (data.isEmpty())
        return symbols;
    symbols.codeSetC = isAllDigits(data);
    std::vector<int>& values = symbols.values;
    if (symbols.codeSetC) {
        // Set C packs two digits per value, so an odd count is padded in front: "123" becomes
        // "0123", giving values 1 and 23.
        const QString digits = data.size() % 2 ? QLatin1Char('0') + data : data;
        values.push_back(kStartC);
        for (int i = 0; i < digits.size(); i += 2)
            values.push_back(digits.mid(i, 2).toInt());
    } else {
        values.push_back(kStartB);
        for (QChar c : data)
            values.push_back(setBValue(c));
    }
    // Weighted sum: the start value once, then each later value times its position, modulo 103.
    // For "123" this is 105 + 1·1 + 23·2 = 152, so the check is 49 and the values are 105, 1, 23,
    // 49, 106.
    long long checksum = values.front();
    for (size_t k = 1; k < values.size(); ++k)
        checksum += static_cast<long long>(values[k]) * static_cast<long long>(k);
    values.push_back(static_cast<int>(checksum % 103));
    values.push_back(kStop);
    return symbols;
}

QString Code128Modules(const std::vector<int>& values)
{
    QString modules;
    for (int value : values) {
        bool bar = true;
        // Widths alternate bar, space, bar and so on. at() throws for a value past 106, which
        // CreateCode128Bitmap catches and reports.
        for (const char* width = kPatterns.at(size_t(value)); *width; ++width) {
            modules += QString(*width - '0', bar ? QLatin1Char('1') : QLatin1Char('0'));
            bar = !bar;
        }
    }
    return modules;
}

TBarcodeTextLayout FitBarcodeText(const QString& line, int barsWidth)
{
    TBarcodeTextLayout layout;
    // The layout is overwritten each round, so when nothing fits it holds the 6-point
    // measurements, which may be wider than the bars.
    for (int size = 12; size >= 6; --size) {
        const QFontMetrics metrics(labelFont(size));
        layout = {size, metrics.horizontalAdvance(line), metrics.height()};
        if (layout.width <= barsWidth)
            break;
    }
    return layout;
}

QImage CreateCode128Bitmap(const QString& data, int barHeight, int scale, const QString& text, bool showText)
{
    if (data.isEmpty())
        return QImage();
    try {
        const QString modules = Code128Modules(Code128Symbols(data).values);
        // For "123", 57 modules at scale 2 give 114 pixels of bars and an image 114 + 2 + 8 = 124
        // pixels wide.
        const int barsWidth = int(modules.size()) * scale;
        const QString line = text.isEmpty() ? data : text;
        const TBarcodeTextLayout layout = showText ? FitBarcodeText(line, barsWidth) : TBarcodeTextLayout();
        // With text, the height adds the text line plus a gap of 3 pixels above and below it.
        const int height = barHeight + (showText ? layout.height + 2 * kTextGap : 0);
        QImage image(barsWidth + scale + 2 * kLeftMargin, height, QImage::Format_RGB888);
        // A failed allocation leaves a null image, and the throw routes it to the same reported
        // failure as any other exception.
        if (image.isNull())
            throw std::bad_alloc();
        image.fill(Qt::white);
        drawBars(image, modules, barHeight, scale);
        if (showText)
            drawText(image, line, layout, barHeight);
        return image;
    } catch (const std::exception&) {
        LogError(QStringLiteral("{D95BBC30-2FB7-4B8A-8137-2F83271897A2}"), true);
        return QImage();
    }
}
