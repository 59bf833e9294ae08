#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The symbol values of a Code 128 barcode: the start symbol, one value per
// data symbol, the check symbol and the stop symbol (106). All-digit data
// uses code set C throughout (an odd digit count gets a leading 0), any other
// data code set B, where characters outside printable ASCII count as blanks.
struct TCode128Symbols {
    bool codeSetC = false;
    std::vector<int> values; // empty for empty data
};

TCode128Symbols Code128Symbols(const QString& data);

// One character per module, "1" for a bar and "0" for a space: 11 modules
// per symbol, 13 for the stop symbol.
QString Code128Modules(const std::vector<int>& values);

// The size of the text line under the bars: the first size from 12 down to
// 6 points whose width fits the bars, else 6 points.
struct TBarcodeTextLayout {
    int pointSize = 0;
    int width = 0;  // pixels
    int height = 0; // pixels
};

TBarcodeTextLayout FitBarcodeText(const QString& line, int barsWidth);

// Draws data as a Code 128 barcode, bars barHeight pixels high and scale
// pixels per module, with 4 pixels of margin on the left and 4 + scale on the
// right. With showText the line under the bars is text, or the data itself
// when text is empty. A null image for empty data and after a failure
// (reported).
QImage CreateCode128Bitmap(const QString& data, int barHeight, int scale, const QString& text, bool showText);
