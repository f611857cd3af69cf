#pragma once

#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The colour panel's square of one `hue` (0 … 1): saturation grows from the left edge to the right,
/// brightness from the bottom edge to the top. Painted, so that every renderer draws it.
class ColorSquareView : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal hue READ hue WRITE setHue NOTIFY hueChanged)

public:
    explicit ColorSquareView(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    qreal hue() const { return hue_; }
    void setHue(qreal hue);

    /// The saturation and brightness at `x`, `y` of the square, each kept within 0 … 1.
    Q_INVOKABLE QPointF pick(qreal x, qreal y) const;

signals:
    void hueChanged();

private:
    qreal hue_ = 0;
};

/// The colour panel's strip of every hue, red at both ends, in a capsule.
class HueStripView : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HueStripView(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    /// The hue at `x` along the strip, kept within 0 … 1.
    Q_INVOKABLE qreal pick(qreal x) const;
};

} // namespace tessary::ui::quick
