#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// What every item of the kit drawn with QPainter shares: antialiased drawing, drawn again at every
/// change of size, and no drawing held while hidden.
class PaintedView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedView(QQuickItem* parent = nullptr);

protected:
    /// A painted item keeps its last drawing, stretched, until asked to draw again.
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    /// A hidden item's picture and its texture go, as they do for an item of no size: the panes of a
    /// window's other areas, its sheets and overlays hold no memory while they are not shown.
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    /// An item shown or hidden draws again, or lets its drawing go.
    void itemChange(ItemChange change, const ItemChangeData& value) override;
};

} // namespace tessary::ui::quick
