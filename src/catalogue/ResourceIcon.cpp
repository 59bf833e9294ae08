#include "catalogue/ResourceIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include <functional>

namespace
{

// Stands for the icon `make` returns, which is made when first drawn or measured.
class TLazyIconEngine : public QIconEngine
{
public:
    // `knownNull` answers isNull() before the icon is made.
    TLazyIconEngine(std::function<QIcon()> make, bool knownNull)
        : FMake(std::move(make)), FKnownNull(knownNull)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    // The size asked of an engine is in device pixels already: a ratio of 1
    // hands it on unscaled, and the outer icon sets the pixmap's ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return FLoaded ? FIcon.isNull() : FKnownNull; }
    QString key() const override { return QStringLiteral("TLazyIconEngine"); }
    QIconEngine* clone() const override { return new TLazyIconEngine(*this); }

private:
    TLazyIconEngine(const TLazyIconEngine&) = default;

    QIcon& icon()
    {
        if (!FLoaded) {
            FIcon = FMake();
            FLoaded = true;
        }
        return FIcon;
    }

    std::function<QIcon()> FMake;
    bool FKnownNull;
    QIcon FIcon;
    bool FLoaded = false;
};

} // namespace

QIcon ResourceIcon(const QString& path)
{
    // A resource that exists is taken as drawable without parsing it.
    return QIcon(new TLazyIconEngine([path] { return QIcon(path); }, !QFile::exists(path)));
}

QIcon StyleIcon(const QStyle* style, QStyle::StandardPixmap icon)
{
    return QIcon(new TLazyIconEngine(
        [style = QPointer<const QStyle>(style), icon] { return style ? style->standardIcon(icon) : QIcon(); },
        false));
}
