#pragma once

#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QColor>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// Fills the item with a vertical linear gradient from `topColor` to `bottomColor`, then lays a radial glow over it:
/// from `glowColor` within `glowStartRadius` of its centre to clear at `glowEndRadius`, the centre given as a share of
/// the item's width and height. With `glowScreen` the glow lightens what lies under it (screen blend)
/// instead of covering it. A `clipRadius` above 0 keeps both inside a rounded rectangle with continuous
/// corners of that radius. Without a clip, the picture has no edge to keep sharp: it is painted at a
/// quarter of the item's size and stretched, a sixteenth of the painting and of the texture's memory.
class GradientView : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY changed)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY changed)
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor NOTIFY changed)
    Q_PROPERTY(QPointF glowCenter READ glowCenter WRITE setGlowCenter NOTIFY changed)
    Q_PROPERTY(qreal glowStartRadius READ glowStartRadius WRITE setGlowStartRadius NOTIFY changed)
    Q_PROPERTY(qreal glowEndRadius READ glowEndRadius WRITE setGlowEndRadius NOTIFY changed)
    Q_PROPERTY(bool glowScreen READ glowScreen WRITE setGlowScreen NOTIFY changed)
    Q_PROPERTY(qreal clipRadius READ clipRadius WRITE setClipRadius NOTIFY changed)

public:
    explicit GradientView(QQuickItem* parent = nullptr);

    QColor topColor() const { return top_; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return bottom_; }
    void setBottomColor(const QColor& color);
    QColor glowColor() const { return glowColor_; }
    void setGlowColor(const QColor& color);
    QPointF glowCenter() const { return glowCenter_; }
    void setGlowCenter(const QPointF& center);
    qreal glowStartRadius() const { return glowStartRadius_; }
    void setGlowStartRadius(qreal radius);
    qreal glowEndRadius() const { return glowEndRadius_; }
    void setGlowEndRadius(qreal radius);
    bool glowScreen() const { return glowScreen_; }
    void setGlowScreen(bool screen);
    qreal clipRadius() const { return clipRadius_; }
    void setClipRadius(qreal radius);

    void paint(QPainter* painter) override;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void changed();

private:
    template <typename T>
    void assign(T& field, const T& value);
    /// The size the picture is painted at, for the item's size and clip.
    void fitTexture();

    QColor top_ = Qt::transparent, bottom_ = Qt::transparent, glowColor_ = Qt::transparent;
    QPointF glowCenter_{0.5, 0.5};
    qreal glowStartRadius_ = 0, glowEndRadius_ = 0;
    bool glowScreen_ = false;
    qreal clipRadius_ = 0;
};

} // namespace tessary::ui::quick
