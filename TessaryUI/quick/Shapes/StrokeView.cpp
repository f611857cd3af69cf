/*
 * Strokes either a ring or an open line through a list of points. Each setter stores its value,
 * asks for a repaint and emits changed(); paint() then builds the pen and takes the geometry from
 * drawnPath(). NaN and infinite numbers are kept as set and replaced by fallbacks at drawing time.
 */
#include "TessaryUI/quick/Shapes/StrokeView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tessary::ui::quick {

namespace {

qreal finite(qreal value, qreal fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

StrokeView::StrokeView(QQuickItem* parent) : PaintedView(parent) {}

template <typename T>
void StrokeView::assign(T& field, const T& value)
{
    // An equal value neither repaints nor signals.
    if (field == value)
        return;
    field = value;
    update();
    emit changed();
}

void StrokeView::setPoints(const QVariantList& points) { assign(points_, points); }
void StrokeView::setRing(bool ring) { assign(ring_, ring); }
void StrokeView::setColor(const QColor& color) { assign(color_, color); }
void StrokeView::setLineWidth(qreal width) { assign(lineWidth_, width); }
void StrokeView::setRoundCap(bool round) { assign(roundCap_, round); }
void StrokeView::setRoundJoin(bool round) { assign(roundJoin_, round); }
void StrokeView::setDash(qreal dash) { assign(dash_, dash); }
void StrokeView::setGap(qreal gap) { assign(gap_, gap); }
void StrokeView::setDashPhase(qreal phase) { assign(dashPhase_, phase); }
void StrokeView::setStrokeEnd(qreal end) { assign(strokeEnd_, end); }

QPainterPath StrokeView::drawnPath() const
{
    const qreal line = std::max(finite(lineWidth_, 0), 0.0);
    QPainterPath path;
    if (ring_) {
        const qreal side = std::min(width(), height());
        const qreal inset = line / 2;
        if (side > line)
            path.addEllipse(
                QRectF((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - line, side - line));
        return path;
    }
    // Points with a NaN or infinite coordinate are dropped, and their neighbours are joined
    // directly.
    QList<QPointF> corners;
    for (const QVariant& point : points_) {
        const QPointF at = point.toPointF();
        if (std::isfinite(at.x()) && std::isfinite(at.y()))
            corners << at;
    }
    if (corners.size() < 2)
        return path;
    // Only the share of the whole length up to `strokeEnd`, as a layer's stroke end cuts its line.
    qreal total = 0;
    for (qsizetype index = 1; index < corners.size(); ++index)
        total += QLineF(corners[index - 1], corners[index]).length();
    // The length still to draw. For (0,0), (30,0), (30,10) and an end of 0.875 it is 35 of 40: the
    // first piece leaves 5, and the second is cut halfway, at (30,5).
    qreal left = std::clamp(finite(strokeEnd_, 1), 0.0, 1.0) * total;
    path.moveTo(corners.front());
    for (qsizetype index = 1; index < corners.size() && left > 0; ++index) {
        const QLineF piece(corners[index - 1], corners[index]);
        // A piece of zero length takes this branch, so the division below never has a zero
        // divisor.
        if (piece.length() <= left) {
            path.lineTo(piece.p2());
            left -= piece.length();
        } else {
            path.lineTo(piece.pointAt(left / piece.length()));
            left = 0;
        }
    }
    return path;
}

void StrokeView::paint(QPainter* painter)
{
    const qreal line = finite(lineWidth_, 0);
    // An end that is not finite counts as 1, the whole line, while such a width counts as 0 and
    // draws nothing.
    if (!(line > 0) || !(finite(strokeEnd_, 1) > 0))
        return;
    QPen pen(color_, line, Qt::SolidLine, roundCap_ ? Qt::RoundCap : Qt::FlatCap,
             roundJoin_ ? Qt::RoundJoin : Qt::MiterJoin);
    pen.setMiterLimit(10);
    // A pen counts its dashes in stroke widths.
    const qreal dash = finite(dash_, 0), gap = finite(gap_, 0);
    if (dash > 0 && gap > 0) {
        pen.setDashPattern({dash / line, gap / line});
        // The phase is in stroke widths as well: 6 at width 2 is an offset of 3.
        pen.setDashOffset(finite(dashPhase_, 0) / line);
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(drawnPath());
}

} // namespace tessary::ui::quick
