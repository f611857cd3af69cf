#pragma once

#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QColor>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// Strokes one open line through `points` (in the item's coordinates), or with `ring` the circle
/// inscribed in the item, its stroke kept inside. Dashes and gaps are given in points and start
/// `dashPhase` points into their pattern; `strokeEnd` draws only that share of the line's length from
/// its start. Values that are not finite numbers draw the still, whole, solid form.
class StrokeView : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList points READ points WRITE setPoints NOTIFY changed)
    Q_PROPERTY(bool ring READ ring WRITE setRing NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(bool roundCap READ roundCap WRITE setRoundCap NOTIFY changed)
    Q_PROPERTY(bool roundJoin READ roundJoin WRITE setRoundJoin NOTIFY changed)
    Q_PROPERTY(qreal dash READ dash WRITE setDash NOTIFY changed)
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY changed)
    Q_PROPERTY(qreal dashPhase READ dashPhase WRITE setDashPhase NOTIFY changed)
    Q_PROPERTY(qreal strokeEnd READ strokeEnd WRITE setStrokeEnd NOTIFY changed)

public:
    explicit StrokeView(QQuickItem* parent = nullptr);

    QVariantList points() const { return points_; }
    void setPoints(const QVariantList& points);
    bool ring() const { return ring_; }
    void setRing(bool ring);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    bool roundCap() const { return roundCap_; }
    void setRoundCap(bool round);
    bool roundJoin() const { return roundJoin_; }
    void setRoundJoin(bool round);
    qreal dash() const { return dash_; }
    void setDash(qreal dash);
    qreal gap() const { return gap_; }
    void setGap(qreal gap);
    qreal dashPhase() const { return dashPhase_; }
    void setDashPhase(qreal phase);
    qreal strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(qreal end);

    /// The line as drawn, cut at `strokeEnd`.
    QPainterPath drawnPath() const;
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    template <typename T>
    void assign(T& field, const T& value);

    QVariantList points_;
    bool ring_ = false;
    QColor color_ = Qt::black;
    qreal lineWidth_ = 1;
    bool roundCap_ = true;
    bool roundJoin_ = false;
    qreal dash_ = 0, gap_ = 0, dashPhase_ = 0, strokeEnd_ = 1;
};

} // namespace tessary::ui::quick
