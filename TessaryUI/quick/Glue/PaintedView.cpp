#include "TessaryUI/quick/Glue/PaintedView.h"

namespace tessary::ui::quick {

PaintedView::PaintedView(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void PaintedView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

} // namespace tessary::ui::quick
