/*
 * Declares the QML type that offers a glass card's look, and the value type that carries it. QML
 * writes only `radius` and reads `look` back as a copy, each with its own change signal. The
 * context comes in through choose(), which has build() make the look from it and the radius.
 */
#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// What `GlassStyle` offers its QML file as `look`.
struct GlassStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(glassStyleLook)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(bool continuous MEMBER continuous)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor)
    Q_PROPERTY(qreal shadowRadius MEMBER shadowRadius)
    Q_PROPERTY(qreal shadowX MEMBER shadowX)
    Q_PROPERTY(qreal shadowY MEMBER shadowY)
    Q_PROPERTY(QColor edgeTop MEMBER edgeTop)
    Q_PROPERTY(QColor edgeBottom MEMBER edgeBottom)
    Q_PROPERTY(qreal edgeWidth MEMBER edgeWidth)

public:
    // Numbers start at 0 and colours as invalid ones, so a look read before the first choose()
    // still has defined values.
    qreal radius = 0;
    // True only for Shape::Corners::continuous; another kind of corner reads as false.
    bool continuous = false;
    QColor fill;
    QColor shadowColor;
    qreal shadowRadius = 0;
    qreal shadowX = 0;
    qreal shadowY = 0;
    QColor edgeTop;
    QColor edgeBottom;
    qreal edgeWidth = 0;

    // Defaulted, so a member added above joins the comparison without an edit here.
    friend bool operator==(const GlassStyleLook&, const GlassStyleLook&) = default;
};

/// The look of the glass card of a given corner radius: radius, continuous, fill, shadowColor,
/// shadowRadius, shadowX, shadowY, edgeTop, edgeBottom and edgeWidth.
class GlassStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::GlassStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit GlassStyle(QObject* parent = nullptr);
    GlassStyleLook look() const { return look_; }

    qreal radius() const { return radius_; }
    void setRadius(qreal radius);

signals:
    // Sent by setRadius() alone, as the constructor's starting radius is not announced.
    void radiusChanged();

protected:
    bool choose(const StyleContext& context) override;
    GlassStyleLook build(const StyleContext& context) const;

private:
    // Has no initialiser here, so the constructor must set it before build() reads it.
    qreal radius_;
    GlassStyleLook look_;
};

} // namespace tessary::ui::quick
