#pragma once

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QColor>
#include <QImage>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// Draws one shape of the kit: a rounded rectangle or a capsule filled with a vertical gradient, an
/// edge stroked inside its outline with another vertical gradient, and a blurred drop shadow behind it.
/// The shape fills the item inset by `reach` on every side, the room its shadow needs: place the item
/// with margins of −reach around the frame the shape should take. As a containment mask it takes
/// points inside the shape only.
class ShapeView : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool capsule READ capsule WRITE setCapsule NOTIFY shapeChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(bool continuous READ continuous WRITE setContinuous NOTIFY shapeChanged)
    Q_PROPERTY(QColor fillTop READ fillTop WRITE setFillTop NOTIFY lookChanged)
    Q_PROPERTY(QColor fillBottom READ fillBottom WRITE setFillBottom NOTIFY lookChanged)
    Q_PROPERTY(QColor strokeTop READ strokeTop WRITE setStrokeTop NOTIFY lookChanged)
    Q_PROPERTY(QColor strokeBottom READ strokeBottom WRITE setStrokeBottom NOTIFY lookChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY lookChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY lookChanged)
    Q_PROPERTY(qreal shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal shadowX READ shadowX WRITE setShadowX NOTIFY shadowChanged)
    Q_PROPERTY(qreal shadowY READ shadowY WRITE setShadowY NOTIFY shadowChanged)
    Q_PROPERTY(int reach READ reach NOTIFY shadowChanged)

public:
    explicit ShapeView(QQuickItem* parent = nullptr);

    bool capsule() const { return shape_.kind == Shape::Kind::capsule; }
    void setCapsule(bool capsule);
    qreal radius() const { return shape_.radius; }
    void setRadius(qreal radius);
    bool continuous() const { return shape_.corners == Shape::Corners::continuous; }
    void setContinuous(bool continuous);

    QColor fillTop() const { return fillTop_; }
    void setFillTop(const QColor& color);
    QColor fillBottom() const { return fillBottom_; }
    void setFillBottom(const QColor& color);
    QColor strokeTop() const { return strokeTop_; }
    void setStrokeTop(const QColor& color);
    QColor strokeBottom() const { return strokeBottom_; }
    void setStrokeBottom(const QColor& color);
    qreal strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(qreal width);

    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);
    qreal shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(qreal radius);
    qreal shadowX() const { return shadowX_; }
    void setShadowX(qreal x);
    qreal shadowY() const { return shadowY_; }
    void setShadowY(qreal y);
    int reach() const;

    /// The frame the shape takes inside the item.
    Rect shapeFrame() const;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter) override;

signals:
    void shapeChanged();
    void lookChanged();
    void shadowChanged();

private:
    void shapeEdited();
    void paintShadow(QPainter* painter, const Rect& frame, const QPainterPath& outline);

    Shape shape_ = Shape::roundedRectangle(0);
    QColor fillTop_ = Qt::transparent, fillBottom_ = Qt::transparent;
    QColor strokeTop_ = Qt::transparent, strokeBottom_ = Qt::transparent;
    qreal strokeWidth_ = 0;
    QColor shadowColor_ = Qt::transparent;
    qreal shadowRadius_ = 0, shadowX_ = 0, shadowY_ = 0;
};

} // namespace tessary::ui::quick
