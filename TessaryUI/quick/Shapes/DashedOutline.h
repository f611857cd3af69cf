#pragma once

#include "TessaryUI/quick/Glue/PaintedView.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// The border of a rounded rectangle with continuous corners filling the item, drawn inside its edge in
/// dashes and gaps of the given lengths in points (butt caps, miter joins, miter limit 10, phase 0),
/// over an optional fill. A dash or gap that is not positive draws the border solid.
class DashedOutline : public tessary::ui::quick::PaintedView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius MEMBER radius_ WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor fill MEMBER fill_ WRITE setFill NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER color_ WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal lineWidth MEMBER lineWidth_ WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(qreal dash MEMBER dash_ WRITE setDash NOTIFY changed)
    Q_PROPERTY(qreal gap MEMBER gap_ WRITE setGap NOTIFY changed)

public:
    explicit DashedOutline(QQuickItem* parent = nullptr);

    void setRadius(qreal radius) { assign(radius_, radius); }
    void setFill(const QColor& fill) { assign(fill_, fill); }
    void setColor(const QColor& color) { assign(color_, color); }
    void setLineWidth(qreal width) { assign(lineWidth_, width); }
    void setDash(qreal dash) { assign(dash_, dash); }
    void setGap(qreal gap) { assign(gap_, gap); }

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    template <typename T>
    void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
        update();
    }

    qreal radius_ = 0;
    QColor fill_ = Qt::transparent;
    QColor color_ = Qt::black;
    qreal lineWidth_ = 1;
    qreal dash_ = 0;
    qreal gap_ = 0;
};

} // namespace tessary::ui::quick
