#include "TessaryUI/quick/Shapes/GradientView.h"

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace tessary::ui::quick {

GradientView::GradientView(QQuickItem* parent) : PaintedView(parent)
{
    connect(this, &GradientView::changed, this, [this] { update(); });
}

template <typename T>
void GradientView::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void GradientView::setTopColor(const QColor& color) { assign(top_, color); }
void GradientView::setBottomColor(const QColor& color) { assign(bottom_, color); }
void GradientView::setGlowColor(const QColor& color) { assign(glowColor_, color); }
void GradientView::setGlowCenter(const QPointF& center) { assign(glowCenter_, center); }
void GradientView::setGlowStartRadius(qreal radius) { assign(glowStartRadius_, radius); }
void GradientView::setGlowEndRadius(qreal radius) { assign(glowEndRadius_, radius); }
void GradientView::setGlowScreen(bool screen) { assign(glowScreen_, screen); }
void GradientView::setClipRadius(qreal radius)
{
    assign(clipRadius_, radius);
    fitTexture();
}

void GradientView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    PaintedView::geometryChange(newGeometry, oldGeometry);
    fitTexture();
}

void GradientView::fitTexture()
{
    // A quarter in each direction: the glow and the gradient change over tens of points, and a
    // stretched picture keeps them smooth.
    constexpr qreal shrink = 4;
    setTextureSize(clipRadius_ > 0 ? QSize()
                                   : QSize(qMax(1, qCeil(width() / shrink)), qMax(1, qCeil(height() / shrink))));
}

void GradientView::paint(QPainter* painter)
{
    const QRectF frame(0, 0, width(), height());
    if (clipRadius_ > 0)
        painter->setClipPath(
            toQPainterPath(Shape::roundedRectangle(clipRadius_).path(Rect{0, 0, frame.width(), frame.height()})));
    if (top_.alpha() > 0 || bottom_.alpha() > 0) {
        QLinearGradient window(frame.topLeft(), frame.bottomLeft());
        window.setColorAt(0, top_);
        window.setColorAt(1, bottom_);
        painter->fillRect(frame, window);
    }
    if (glowColor_.alpha() == 0 || glowEndRadius_ <= glowStartRadius_)
        return;
    const QPointF centre(glowCenter_.x() * width(), glowCenter_.y() * height());
    // An extended radial gradient: the colour holds inside the start radius and fades to its own
    // transparent form at the end radius, so no darker fringe comes from fading towards black.
    QRadialGradient glow(centre, glowEndRadius_, centre, glowStartRadius_);
    QColor clear = glowColor_;
    clear.setAlpha(0);
    glow.setColorAt(0, glowColor_);
    glow.setColorAt(1, clear);
    if (glowScreen_)
        painter->setCompositionMode(QPainter::CompositionMode_Screen);
    painter->fillRect(frame, glow);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace tessary::ui::quick
