#include "catalogue/ResourceIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>

namespace
{

class TLazyFileIconEngine : public QIconEngine
{
public:
    explicit TLazyFileIconEngine(QString path) : FPath(std::move(path)) {}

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
    // A resource that exists is taken as drawable without parsing it.
    bool isNull() override { return FLoaded ? FIcon.isNull() : !QFile::exists(FPath); }
    QString key() const override { return QStringLiteral("TLazyFileIconEngine"); }
    QIconEngine* clone() const override { return new TLazyFileIconEngine(*this); }

private:
    TLazyFileIconEngine(const TLazyFileIconEngine&) = default;

    QIcon& icon()
    {
        if (!FLoaded) {
            FIcon = QIcon(FPath);
            FLoaded = true;
        }
        return FIcon;
    }

    QString FPath;
    QIcon FIcon;
    bool FLoaded = false;
};

} // namespace

QIcon ResourceIcon(const QString& path)
{
    return QIcon(new TLazyFileIconEngine(path));
}
