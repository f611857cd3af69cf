/*
 * Icon files are turned into square-fitted images for Qt Quick, with a drawn tile standing in when
 * none can be decoded. The id is the percent-encoded file path. Loading is forced to be
 * asynchronous, so `requestImage` runs off the main thread and must not touch interface state; it
 * works on local images only.
 */
#include "Uninstall/quick/AppsArea/AppIconProvider.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace uninstall::quick {

namespace {

// Icons draw 30 points square; twice that serves a screen of two pixels a point.
constexpr int iconEdge = 60;

} // namespace

AppIconProvider::AppIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQuickImageProvider::ForceAsynchronousImageLoading)
{
}

QImage AppIconProvider::placeholder(int edge)
{
    QImage image(edge, edge, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Measures scale with the edge. At 60 the inset is 4.8, the tile 50.4 wide and its corner
    // radius 13.2.
    const qreal inset = edge * 0.08;
    const QRectF tile(inset, inset, edge - 2 * inset, edge - 2 * inset);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(0xd9, 0xdc, 0xe3));
    fill.setColorAt(1, QColor(0xa9, 0xae, 0xb9));
    QPainterPath shape;
    shape.addRoundedRect(tile, edge * 0.22, edge * 0.22);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(QColor(255, 255, 255, 150), edge / 30.0));
    painter.drawPath(shape);
    // A window's outline on the tile: the mark of an app.
    const QRectF window =
        tile.adjusted(tile.width() * 0.24, tile.height() * 0.28, -tile.width() * 0.24, -tile.height() * 0.28);
    painter.setPen(QPen(QColor(255, 255, 255, 230), edge / 22.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(window, edge * 0.04, edge * 0.04);
    painter.drawLine(QPointF(window.left(), window.top() + window.height() * 0.28),
                     QPointF(window.right(), window.top() + window.height() * 0.28));
    return image;
}

QImage AppIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // A missing or zero width falls back to the default; the requested height is not used.
    const int edge = requestedSize.isValid() && requestedSize.width() > 0 ? requestedSize.width() : iconEdge;
    QImage image;
    const QString file = QUrl::fromPercentEncoding(id.toUtf8());
    if (!file.isEmpty()) {
        QImageReader reader(file);
        // An icon file holds several sizes: the largest decodes best when scaled down.
        int best = 0;
        // Sizes are compared before decoding: for widths 16, 128 and 64, the first two are decoded
        // and the last is skipped.
        for (int at = 0; reader.jumpToImage(at); ++at) {
            const QSize found = reader.size();
            if (found.width() > best) {
                best = found.width();
                image = reader.read();
            }
            if (reader.imageCount() <= 1)
                break;
        }
        // Qt's `jumpToImage` fails for formats without indexed images, so the loop may never run;
        // a fresh reader then decodes the file from its start.
        if (image.isNull()) {
            QImageReader again(file);
            image = again.read();
        }
    }
    if (image.isNull())
        image = placeholder(edge);
    else if (image.width() != edge)
        image = image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}

} // namespace uninstall::quick
