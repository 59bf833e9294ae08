#pragma once

#include <QImage>
#include <QString>

#include <optional>

// The text of a QR code in the image (QR codes only), or nothing.
std::optional<QString> DecodeQrCode(const QImage& image);
