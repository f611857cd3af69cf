#pragma once

#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

namespace tessary::ui::quick {

/// What `GlowSwitchStyle` offers its QML file as `look`.
struct GlowSwitchStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(glowSwitchStyleLook)
    Q_PROPERTY(qreal trackWidth MEMBER trackWidth)
    Q_PROPERTY(qreal trackHeight MEMBER trackHeight)
    Q_PROPERTY(QColor fillTop MEMBER fillTop)
    Q_PROPERTY(QColor fillBottom MEMBER fillBottom)
    Q_PROPERTY(QColor edge MEMBER edge)
    Q_PROPERTY(qreal edgeWidth MEMBER edgeWidth)
    Q_PROPERTY(QColor glowColor MEMBER glowColor)
    Q_PROPERTY(qreal glowRadius MEMBER glowRadius)
    Q_PROPERTY(qreal glowY MEMBER glowY)
    Q_PROPERTY(QColor knob MEMBER knob)
    Q_PROPERTY(qreal knobDiameter MEMBER knobDiameter)
    Q_PROPERTY(qreal knobX MEMBER knobX)
    Q_PROPERTY(QColor knobShadowColor MEMBER knobShadowColor)
    Q_PROPERTY(qreal knobShadowRadius MEMBER knobShadowRadius)
    Q_PROPERTY(qreal knobShadowY MEMBER knobShadowY)
    Q_PROPERTY(qreal opacity MEMBER opacity)
    Q_PROPERTY(qreal spacing MEMBER spacing)
    Q_PROPERTY(qreal minimumGap MEMBER minimumGap)
    Q_PROPERTY(QFont labelFont MEMBER labelFont)
    Q_PROPERTY(QColor labelColor MEMBER labelColor)
    Q_PROPERTY(QString value MEMBER value)

public:
    qreal trackWidth = 0;
    qreal trackHeight = 0;
    QColor fillTop;
    QColor fillBottom;
    QColor edge;
    qreal edgeWidth = 0;
    QColor glowColor;
    qreal glowRadius = 0;
    qreal glowY = 0;
    QColor knob;
    qreal knobDiameter = 0;
    qreal knobX = 0;
    QColor knobShadowColor;
    qreal knobShadowRadius = 0;
    qreal knobShadowY = 0;
    qreal opacity = 0;
    qreal spacing = 0;
    qreal minimumGap = 0;
    QFont labelFont;
    QColor labelColor;
    QString value;

    friend bool operator==(const GlowSwitchStyleLook&, const GlowSwitchStyleLook&) = default;
};

/// The look of a glow switch for its value and whether it takes clicks: trackWidth, trackHeight, fillTop,
/// fillBottom, edge, edgeWidth, glowColor, glowRadius, glowY, knob, knobDiameter, knobX, knobShadowColor,
/// knobShadowRadius, knobShadowY, opacity, spacing, minimumGap, labelFont, labelColor; `value` ("On" or
/// "Off") for screen readers; and `animation`, how a change of value moves.
class GlowSwitchStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::GlowSwitchStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY inputsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY inputsChanged)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation animation READ animation NOTIFY lookChanged)

public:
    explicit GlowSwitchStyle(QObject* parent = nullptr);
    GlowSwitchStyleLook look() const { return look_; }

    bool checked() const { return checked_; }
    void setChecked(bool checked);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    MotionAnimation animation() const;

protected:
    bool choose(const StyleContext& context) override;
    GlowSwitchStyleLook build(const StyleContext& context) const;

private:
    bool checked_ = false;
    bool enabled_ = true;
    GlowSwitchStyleLook look_;
};

} // namespace tessary::ui::quick
