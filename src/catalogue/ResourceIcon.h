#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>

// An icon from the program's own resources whose file is read and parsed
// when it is first drawn or measured, not when the icon is made: the SVG
// engine parses a file as soon as it is added, and the window holds many
// icons (hidden buttons, menus, type lists) that a start never draws. It
// draws exactly as QIcon(path) does.
QIcon ResourceIcon(const QString& path);

// A style's standard icon, made the same way when first drawn: the style reads
// its picture files when asked for the icon.
QIcon StyleIcon(const QStyle* style, QStyle::StandardPixmap icon);
