/*
 * Turns a QPainter drawing into a scene graph texture. A change of size, visibility, pixel density
 * or texture size calls update(), after which the scene graph calls updatePaintNode(). That paints
 * a fresh picture through the subclass's paint(), uploads it and reuses the node of the previous
 * frame.
 */
#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>
#include <QtMath>

namespace tessary::ui::quick {

PaintedView::PaintedView(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode() and nothing would be
    // drawn.
    setFlag(ItemHasContents);
    setAntialiasing(true);
}

void PaintedView::setTextureSize(const QSize& size)
{
    if (textureSize_ == size)
        return;
    textureSize_ = size;
    update();
}

void PaintedView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone needs no repaint, since the picture is in the item's own coordinates.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* PaintedView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const qreal density = window() ? window()->effectiveDevicePixelRatio() : 1;
    // Rounded up to whole pixels: a width of 10.5 at density 1.5 is 15.75 and gives 16.
    const QSize size =
        textureSize_.isEmpty() ? QSize(qCeil(width() * density), qCeil(height() * density)) : textureSize_;
    if (!isVisible() || !window() || size.isEmpty() || width() <= 0 || height() <= 0) {
        // The old node belongs to this method once it is passed in, so it must be deleted before
        // null is returned; its texture goes with it.
        delete oldNode;
        return nullptr;
    }
    QImage picture(size, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the picture is read for the texture.
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                               antialiasing());
        // Maps item coordinates onto the whole picture whatever its size, so paint() need not know
        // of the density or of a set texture size.
        painter.scale(size.width() / width(), size.height() / height());
        paint(&painter);
    }
    auto* node = static_cast<QSGSimpleTextureNode*>(oldNode);
    if (!node) {
        node = new QSGSimpleTextureNode;
        // The node deletes its texture when it is given a new one or is destroyed, so repaints do
        // not pile textures up.
        node->setOwnsTexture(true);
    }
    // The texture takes the picture's pixels; the picture goes when this returns. One too large for the
    // atlas is a texture of its own.
    node->setTexture(window()->createTextureFromImage(
        picture,
        QQuickWindow::CreateTextureOptions(QQuickWindow::TextureHasAlphaChannel | QQuickWindow::TextureCanUseAtlas)));
    node->setRect(boundingRect());
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

void PaintedView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemDevicePixelRatioHasChanged)
        update();
}

} // namespace tessary::ui::quick
