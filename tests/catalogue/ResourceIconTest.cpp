/*
 * Checks that icons from ResourceIcon and StyleIcon draw exactly like icons made directly from the
 * same file or taken from the style. Pixmaps are compared image by image in several sizes and
 * modes, and at a device pixel ratio of 2 through a copy. Painting into a transparent image is
 * compared as well. A null icon is expected only when the resource path names no file, or when the
 * tool type index equals ToolTypeImageCount().
 */
#include "catalogue/ResourceIcon.h"
#include "catalogue/ToolTypeImages.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

// Drawn and measured exactly as the icon made straight from the file, in
// every mode and size, also through a copy.
TEST(ResourceIconTest, DrawsAsTheFileItselfAndIsNullOnlyWithoutAFile)
{
    const QString path = ToolTypeImagePath(12);
    // The direct QIcon below is built from the same path, so it needs these resources too; without
    // them both sides could compare equal as empty pixmaps.
    ToolTypeIcon(12); // registers the resources
    const QIcon direct(path);
    const QIcon lazy = ResourceIcon(path);
    // The copy is checked through the pixmap overload that takes a scale, so the lazy state must
    // survive copying the QIcon.
    const QIcon copy = lazy;
    EXPECT_FALSE(lazy.isNull());
    for (const QSize size : {QSize(16, 16), QSize(48, 48), QSize(100, 60)}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
            EXPECT_EQ(lazy.pixmap(size, mode).toImage(), direct.pixmap(size, mode).toImage()) << size.width();
            EXPECT_EQ(copy.pixmap(size, 2.0, mode).toImage(), direct.pixmap(size, 2.0, mode).toImage());
            EXPECT_EQ(lazy.actualSize(size, mode), direct.actualSize(size, mode));
        }
    }
    QImage painted(40, 40, QImage::Format_ARGB32_Premultiplied);
    // expected is a copy of the unfilled image; both are then filled transparent, so only what
    // paint draws can differ.
    QImage expected = painted;
    painted.fill(Qt::transparent);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&painted);
        lazy.paint(&painter, QRect(4, 4, 32, 32));
    }
    {
        QPainter painter(&expected);
        direct.paint(&painter, QRect(4, 4, 32, 32));
    }
    EXPECT_EQ(painted, expected);

    EXPECT_TRUE(ResourceIcon(QStringLiteral(":/buttons/no_such_icon.svg")).isNull());
    // ToolTypeImageCount() is one past the last index, so this tool type has no file.
    EXPECT_TRUE(ToolTypeIcon(ToolTypeImageCount()).isNull());
}

TEST(ResourceIconTest, StyleIconsDrawAsTheStylesOwn)
{
    QWidget widget;
    for (const QStyle::StandardPixmap which : {QStyle::SP_DialogSaveButton, QStyle::SP_DialogCancelButton}) {
        const QIcon lazy = StyleIcon(widget.style(), which);
        const QIcon direct = widget.style()->standardIcon(which);
        EXPECT_FALSE(lazy.isNull());
        // The available sizes must match before any pixmap is drawn, not only the drawn images.
        EXPECT_EQ(lazy.availableSizes(), direct.availableSizes());
        for (const QSize size : {QSize(16, 16), QSize(32, 32)})
            EXPECT_EQ(lazy.pixmap(size).toImage(), direct.pixmap(size).toImage()) << which;
    }
}

} // namespace
