#pragma once

#include "TessaryUI/quick/Environment/Style.h"

namespace tessary::ui::quick {

/// The look of a progress bar of `value` in a bar of `barWidth` × `barHeight`: track, trackStroke,
/// trackStrokeWidth, fillTop, fillBottom, glowColor, glowRadius, fillWidth, clamped (the value drawn
/// and spoken) and animation (how a change of value moves the fill).
class GlassProgressStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY inputsChanged)
    Q_PROPERTY(double barHeight READ barHeight WRITE setBarHeight NOTIFY inputsChanged)

public:
    explicit GlassProgressStyle(QObject* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    double barWidth() const { return width_; }
    void setBarWidth(double width);
    double barHeight() const { return height_; }
    void setBarHeight(double height);

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    void change(double& input, double value);

    double value_ = 0, width_ = 0, height_ = 0;
};

} // namespace tessary::ui::quick
