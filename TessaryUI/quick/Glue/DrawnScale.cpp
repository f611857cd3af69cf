#include "TessaryUI/quick/Glue/DrawnScale.h"

#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QQuickWindow>
#include <QtMath>

namespace tessary::ui::quick {

DrawnScale::DrawnScale(PaintedView* item) : QObject(item), item_(item)
{
    connect(item, &QQuickItem::windowChanged, this, &DrawnScale::watch);
    connect(item, &QQuickItem::widthChanged, this, &DrawnScale::refresh);
    connect(item, &QQuickItem::heightChanged, this, &DrawnScale::refresh);
    watch(item->window());
}

void DrawnScale::watch(QQuickWindow* window)
{
    disconnect(frames_);
    // An item leaving its window may be half destroyed already; it is drawn nowhere, so leave it be.
    if (!window)
        return;
    frames_ = connect(window, &QQuickWindow::afterAnimating, this, &DrawnScale::refresh);
    refresh();
}

void DrawnScale::refresh()
{
    qreal scale = 1;
    for (const QQuickItem* up = item_; up; up = up->parentItem())
        scale *= up->scale();
    // An unscaled item keeps the default picture size, its size at the window's pixel density.
    const bool scaled = scale > 0 && !qFuzzyCompare(scale, 1);
    const QSize picture = scaled ? QSize(qCeil(item_->width() * scale), qCeil(item_->height() * scale)) : QSize();
    if (item_->textureSize() == picture)
        return;
    item_->setTextureSize(picture);
    item_->update();
}

} // namespace tessary::ui::quick
