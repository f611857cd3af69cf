#include "TessaryUI/quick/Shapes/ShapeView.h"

#include "TessaryUI/Shapes/Blur.h"
#include "TessaryUI/Shapes/ShadowPlanes.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Glue/DrawnScale.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tessary::ui::quick {

ShapeView::ShapeView(QQuickItem* parent) : PaintedView(parent)
{
    new DrawnScale(this);
    connect(this, &ShapeView::shapeChanged, this, [this] { update(); });
    connect(this, &ShapeView::lookChanged, this, [this] { update(); });
    connect(this, &ShapeView::shadowChanged, this, [this] { update(); });
}

void ShapeView::setCapsule(bool capsule)
{
    if (this->capsule() == capsule)
        return;
    shape_.kind = capsule ? Shape::Kind::capsule : Shape::Kind::roundedRectangle;
    emit shapeChanged();
}

void ShapeView::setRadius(qreal radius)
{
    if (shape_.radius == radius)
        return;
    shape_.radius = radius;
    emit shapeChanged();
}

void ShapeView::setContinuous(bool continuous)
{
    if (this->continuous() == continuous)
        return;
    shape_.corners = continuous ? Shape::Corners::continuous : Shape::Corners::circular;
    emit shapeChanged();
}

namespace {

template <typename T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void ShapeView::setFillTop(const QColor& color)
{
    if (assign(fillTop_, color))
        emit lookChanged();
}
void ShapeView::setFillBottom(const QColor& color)
{
    if (assign(fillBottom_, color))
        emit lookChanged();
}
void ShapeView::setStrokeTop(const QColor& color)
{
    if (assign(strokeTop_, color))
        emit lookChanged();
}
void ShapeView::setStrokeBottom(const QColor& color)
{
    if (assign(strokeBottom_, color))
        emit lookChanged();
}
void ShapeView::setStrokeWidth(qreal width)
{
    if (assign(strokeWidth_, width))
        emit lookChanged();
}
void ShapeView::setShadowColor(const QColor& color)
{
    if (assign(shadowColor_, color))
        emit lookChanged();
}
void ShapeView::setShadowRadius(qreal radius)
{
    if (assign(shadowRadius_, radius))
        emit shadowChanged();
}
void ShapeView::setShadowX(qreal x)
{
    if (assign(shadowX_, x))
        emit shadowChanged();
}
void ShapeView::setShadowY(qreal y)
{
    if (assign(shadowY_, y))
        emit shadowChanged();
}

int ShapeView::reach() const { return shadowReach(Shadow{Color(0, 1), shadowRadius_, shadowX_, shadowY_}); }

Rect ShapeView::shapeFrame() const { return Rect{0, 0, width(), height()}.insetBy(reach()); }

bool ShapeView::contains(const QPointF& point) const { return shape_.contains(shapeFrame(), {point.x(), point.y()}); }

void ShapeView::paint(QPainter* painter)
{
    const Rect frame = shapeFrame();
    if (frame.width <= 0 || frame.height <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = toQPainterPath(shape_.path(frame));
    if (shadowColor_.alpha() > 0)
        paintShadow(painter, frame, outline);

    QLinearGradient fill(frame.x, frame.y, frame.x, frame.y + frame.height);
    fill.setColorAt(0, fillTop_);
    fill.setColorAt(1, fillBottom_);
    painter->fillPath(outline, fill);

    if (strokeWidth_ > 0 && (strokeTop_.alpha() > 0 || strokeBottom_.alpha() > 0)) {
        const Rect strokeFrame = shape_.strokeFrame(frame, strokeWidth_);
        const QPainterPath edge = toQPainterPath(shape_.strokeShape(strokeWidth_).path(strokeFrame));
        QLinearGradient stroke(frame.x, frame.y, frame.x, frame.y + frame.height);
        stroke.setColorAt(0, strokeTop_);
        stroke.setColorAt(1, strokeBottom_);
        QPen pen(QBrush(stroke), strokeWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter->strokePath(edge, pen);
    }
}

namespace {

/// The shadow's colour over each pixel of `plane`, as much of it as the pixel's coverage: what a fill of
/// the colour takes from the coverage laid over it in DestinationIn, to the rounding. The 256 tints a
/// coverage can give are composed that way once, and each pixel takes its own.
QImage tinted(const CoveragePlane& plane, const QColor& color)
{
    QImage tints(256, 1, QImage::Format_ARGB32_Premultiplied);
    tints.fill(color);
    {
        QImage coverages(256, 1, QImage::Format_Alpha8);
        for (int coverage = 0; coverage < 256; ++coverage)
            coverages.scanLine(0)[coverage] = static_cast<uchar>(coverage);
        QPainter tint(&tints);
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawImage(0, 0, coverages);
    }
    const auto* tint = reinterpret_cast<const QRgb*>(tints.constScanLine(0));
    QImage shadow(plane.width, plane.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < plane.height; ++y) {
        const std::uint8_t* coverage = plane.bytes.data() + static_cast<std::size_t>(y) * plane.stride;
        auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < plane.width; ++x)
            out[x] = tint[coverage[x]];
    }
    return shadow;
}

} // namespace

void ShapeView::paintShadow(QPainter* painter, const Rect& frame, const QPainterPath& outline)
{
    // The shadow takes the coverage of the filled shape, translucent where the fill is, blurred.
    // Drawn at the density the painter writes, so that the blur is as fine as the device.
    const qreal scale = std::max<qreal>(1, painter->deviceTransform().m11());
    const QSize pixels(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale)));
    if (pixels.isEmpty())
        return;
    const double sigma = shadowSigma(shadowRadius_) * scale;
    // Only a plane of the shape made small along its straight edges is blurred, and stretched back.
    const PlaneStretch stretch = planeStretch(shape_, frame, shadowX_, shadowY_, scale, pixels.width(), pixels.height(),
                                              blurReach(sigma), fillTop_.alpha() == fillBottom_.alpha());
    // A shape drawn again alike (a new colour, the same card elsewhere, or one only longer along its
    // straight edges) takes the plane blurred before; one of other pixels, as the rounding of another
    // size may leave, is made anew.
    const ShadowKey key{.shape = shape_,
                        .size = {width() - stretch.columns / scale, height() - stretch.rows / scale},
                        .scale = scale,
                        .x = shadowX_,
                        .y = shadowY_,
                        .radius = shadowRadius_,
                        .alphaTop = fillTop_.alpha(),
                        .alphaBottom = fillBottom_.alpha()};
    const int planeWidth = pixels.width() - stretch.columns, planeHeight = pixels.height() - stretch.rows;
    std::shared_ptr<const CoveragePlane> plane = ShadowPlanes::shared().find(key);
    if (!plane || plane->width != planeWidth || plane->height != planeHeight) {
        // The outline in the plane's pixels, its far side moved in by the columns and rows the smaller
        // plane lacks: whole pixels, so that it is drawn there exactly as it lies in the full plane.
        QTransform toPixels;
        toPixels.scale(scale, scale);
        toPixels.translate(shadowX_, shadowY_);
        QPainterPath inPixels = toPixels.map(outline);
        for (int i = 0; i < inPixels.elementCount(); ++i) {
            const QPainterPath::Element at = inPixels.elementAt(i);
            inPixels.setElementPositionAt(i, at.x > stretch.column + 0.5 ? at.x - stretch.columns : at.x,
                                          at.y > stretch.row + 0.5 ? at.y - stretch.rows : at.y);
        }
        CoveragePlane made = CoveragePlane::cleared(planeWidth, planeHeight);
        {
            QImage coverage(made.bytes.data(), made.width, made.height, made.stride, QImage::Format_Alpha8);
            QPainter mask(&coverage);
            mask.setRenderHint(QPainter::Antialiasing);
            QLinearGradient alpha(0, inPixels.boundingRect().top(), 0, inPixels.boundingRect().bottom());
            alpha.setColorAt(0, QColor(0, 0, 0, fillTop_.alpha()));
            alpha.setColorAt(1, QColor(0, 0, 0, fillBottom_.alpha()));
            mask.fillPath(inPixels, alpha);
        }
        blurCoverage(made.bytes, made.width, made.height, made.stride, sigma);
        plane = ShadowPlanes::shared().keep(key, std::move(made));
    }
    QImage shadow =
        stretch == PlaneStretch{} ? tinted(*plane, shadowColor_) : tinted(stretch.applied(*plane), shadowColor_);
    shadow.setDevicePixelRatio(scale);
    painter->drawImage(QPointF(0, 0), shadow);
}

} // namespace tessary::ui::quick
