/*
 * Keeps a picture and paints it centred, scaled down when the item is too small for it.
 */
#include "Uninstall/quick/QuickLook/PreviewImage.h"

#include <QPainter>

#include <algorithm>

namespace uninstall::quick {

PreviewImage::PreviewImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PreviewImage::setImage(const QImage& image)
{
    image_ = image;
    emit imageChanged();
    update();
}

void PreviewImage::paint(QPainter* painter)
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return;
    // The 1.0 prevents enlarging: a 400 by 200 picture in a 200 by 200 item gets min(1, 0.5, 1) =
    // 0.5 and is drawn 200 by 100, 50 from the top.
    const qreal scale = std::min({1.0, width() / image_.width(), height() / image_.height()});
    const QSizeF size(image_.width() * scale, image_.height() * scale);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image_);
}

} // namespace uninstall::quick
