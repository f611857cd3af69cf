#pragma once

#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

namespace tessary::ui::quick {

/// The look of a glow switch for its value: trackWidth, trackHeight, fillTop, fillBottom, edge,
/// edgeWidth, glowColor, glowRadius, glowY, knob, knobDiameter, knobX, knobShadowColor, knobShadowRadius,
/// knobShadowY, spacing, minimumGap, labelFont, labelColor; `value` ("On" or "Off") for screen readers; and
/// `animation`, how a change of value moves.
class GlowSwitchStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation animation READ animation NOTIFY lookChanged)

public:
    explicit GlowSwitchStyle(QObject* parent = nullptr);

    bool checked() const { return checked_; }
    void setChecked(bool checked);
    MotionAnimation animation() const;

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    bool checked_ = false;
};

} // namespace tessary::ui::quick
