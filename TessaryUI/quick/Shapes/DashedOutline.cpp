/*
 * Paints a rounded rectangle's fill and then its border, solid or dashed, in one pass. The fill
 * comes first, so the border lies over it and a width that draws no border still leaves the fill.
 */
#include "TessaryUI/quick/Shapes/DashedOutline.h"

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace tessary::ui::quick {

DashedOutline::DashedOutline(QQuickItem* parent) : PaintedView(parent) {}

void DashedOutline::paint(QPainter* painter)
{
    // A negative, infinite or NaN radius gives square corners.
    const Shape shape = Shape::roundedRectangle(std::isfinite(radius_) ? std::max<qreal>(radius_, 0) : 0);
    const Rect frame{0, 0, width(), height()};
    if (fill_.alpha() > 0)
        painter->fillPath(toQPainterPath(shape.path(frame)), fill_);
    if (!(lineWidth_ > 0) || !std::isfinite(lineWidth_))
        return;
    // Dash 6 and gap 3 at width 2 become the pattern 3 and 1.5.
    QPen pen(color_, lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // A pen counts its dashes in stroke widths.
    if (dash_ > 0 && gap_ > 0 && std::isfinite(dash_) && std::isfinite(gap_))
        pen.setDashPattern({dash_ / lineWidth_, gap_ / lineWidth_});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(toQPainterPath(shape.strokeShape(lineWidth_).path(shape.strokeFrame(frame, lineWidth_))));
}

} // namespace tessary::ui::quick
