#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of the glass card of a given corner radius: radius, continuous, fill, shadowColor,
/// shadowRadius, shadowX, shadowY, edgeTop, edgeBottom and edgeWidth.
class GlassStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit GlassStyle(QObject* parent = nullptr);

    qreal radius() const { return radius_; }
    void setRadius(qreal radius);

signals:
    void radiusChanged();

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    qreal radius_;
};

} // namespace tessary::ui::quick
