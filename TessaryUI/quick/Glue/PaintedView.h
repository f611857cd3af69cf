#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// What every item of the kit drawn with QPainter shares: antialiased drawing, drawn again at every
/// change of size.
class PaintedView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PaintedView(QQuickItem* parent = nullptr);

protected:
    /// A painted item keeps its last drawing, stretched, until asked to draw again.
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
};

} // namespace tessary::ui::quick
