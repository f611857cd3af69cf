#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QSGNode>

namespace tessary::ui::quick {

PaintedView::PaintedView(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void PaintedView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* PaintedView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data)
{
    if (!isVisible()) {
        delete oldNode;
        return nullptr;
    }
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

void PaintedView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged)
        update();
}

} // namespace tessary::ui::quick
