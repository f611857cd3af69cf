#pragma once

#include "TessaryUI/Glass/GlassSlider.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

namespace tessary::ui::quick {

/// The look of a glass slider: knob, trackHeight, knobOffset (for `value` on a track `width` wide),
/// fillWidth, railHeight, rail, railStroke, railStrokeWidth, fillTop, fillBottom, knobColor, knobStroke,
/// knobStrokeWidth, knobShadowColor, knobShadowRadius, knobShadowY, glowColor, glowRadius, valueFont,
/// valueColor, valueMinWidth and spacing; and the values a drag, a key or an adjustment writes.
class GlassSliderStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal from READ from WRITE setFrom NOTIFY inputsChanged)
    Q_PROPERTY(qreal to READ to WRITE setTo NOTIFY inputsChanged)
    Q_PROPERTY(qreal stepSize READ stepSize WRITE setStepSize NOTIFY inputsChanged)
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY inputsChanged)

public:
    explicit GlassSliderStyle(QObject* parent = nullptr);

    qreal from() const { return range_.lower; }
    void setFrom(qreal from);
    qreal to() const { return range_.upper; }
    void setTo(qreal to);
    qreal stepSize() const { return range_.step; }
    void setStepSize(qreal step);
    qreal value() const { return value_; }
    void setValue(qreal value);
    qreal width() const { return width_; }
    void setWidth(qreal width);
    bool focused() const { return focused_; }
    void setFocused(bool focused);

    /// The value a drag with the pointer at `x` writes; undefined where none may be written.
    Q_INVOKABLE QVariant valueAt(qreal x) const;
    /// The value a Right Arrow or an increment (`steps` 1) or a Left Arrow or a decrement (-1) writes;
    /// undefined where none may be written.
    Q_INVOKABLE QVariant stepped(int steps) const;

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    GlassSliderRange range_;
    qreal value_ = 0;
    qreal width_ = 0;
    bool focused_ = false;
};

} // namespace tessary::ui::quick
