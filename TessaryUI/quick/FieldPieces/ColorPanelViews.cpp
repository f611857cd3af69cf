/*
 * Paints the colour panel's saturation and brightness square and its hue strip, and turns a point
 * in either back into the value drawn there. The painting and the `pick` functions must keep the
 * same directions, or the user gets another colour than the one under the pointer. Picking only
 * answers: it stores nothing and emits nothing.
 */
#include "TessaryUI/quick/FieldPieces/ColorPanelViews.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessary::ui::quick {

namespace {

// A view with no extent yet gives 0 instead of a division by zero. With a length of 200, 150 gives
// 0.75 and -10 gives 0.
qreal within(qreal value, qreal length) { return length > 0 ? std::clamp(value / length, 0.0, 1.0) : 0; }

} // namespace

ColorSquareView::ColorSquareView(QQuickItem* parent) : PaintedView(parent) {}

void ColorSquareView::setHue(qreal hue)
{
    hue = std::clamp(hue, 0.0, 1.0);
    // Compared after clamping, so 1.2 on a hue of 1 neither signals nor repaints.
    if (hue == hue_)
        return;
    hue_ = hue;
    emit hueChanged();
    update();
}

void ColorSquareView::paint(QPainter* painter)
{
    const QRectF area = boundingRect();
    QPainterPath shape;
    shape.addRoundedRect(area, 6, 6);
    painter->setClipPath(shape);
    // White to the pure hue across, then transparent to black downwards over it.
    QLinearGradient across(area.topLeft(), area.topRight());
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, QColor::fromHsvF(static_cast<float>(std::min(hue_, 0.9999)), 1, 1));
    painter->fillRect(area, across);
    QLinearGradient down(area.topLeft(), area.bottomLeft());
    down.setColorAt(0, QColor(0, 0, 0, 0));
    down.setColorAt(1, Qt::black);
    painter->fillRect(area, down);
}

// Item coordinates grow downwards but brightness grows upwards, hence the flip: in a square of 200
// by 100, the point 50, 25 gives saturation 0.25 and brightness 0.75.
QPointF ColorSquareView::pick(qreal x, qreal y) const { return {within(x, width()), 1 - within(y, height())}; }

HueStripView::HueStripView(QQuickItem* parent) : PaintedView(parent) {}

void HueStripView::paint(QPainter* painter)
{
    const QRectF area = boundingRect();
    QLinearGradient along(area.topLeft(), area.topRight());
    // Seven stops for six hues: step 3 puts hue 0.5 at the middle, and step 6 wraps to hue 0,
    // which closes the strip in red.
    for (int step = 0; step <= 6; ++step)
        along.setColorAt(step / 6.0, QColor::fromHsvF(static_cast<float>(step % 6) / 6.0f, 1, 1));
    const qreal radius = area.height() / 2;
    painter->setPen(Qt::NoPen);
    painter->setBrush(along);
    painter->drawRoundedRect(area, radius, radius);
}

qreal HueStripView::pick(qreal x) const { return within(x, width()); }

} // namespace tessary::ui::quick
