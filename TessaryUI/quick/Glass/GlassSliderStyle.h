#pragma once

#include "TessaryUI/Glass/GlassSlider.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

namespace tessary::ui::quick {

/// What `GlassSliderStyle` offers its QML file as `look`.
struct GlassSliderStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(glassSliderStyleLook)
    Q_PROPERTY(qreal knob MEMBER knob)
    Q_PROPERTY(qreal trackHeight MEMBER trackHeight)
    Q_PROPERTY(qreal knobOffset MEMBER knobOffset)
    Q_PROPERTY(qreal fillWidth MEMBER fillWidth)
    Q_PROPERTY(qreal railHeight MEMBER railHeight)
    Q_PROPERTY(QColor rail MEMBER rail)
    Q_PROPERTY(QColor railStroke MEMBER railStroke)
    Q_PROPERTY(qreal railStrokeWidth MEMBER railStrokeWidth)
    Q_PROPERTY(QColor fillTop MEMBER fillTop)
    Q_PROPERTY(QColor fillBottom MEMBER fillBottom)
    Q_PROPERTY(QColor knobColor MEMBER knobColor)
    Q_PROPERTY(QColor knobStroke MEMBER knobStroke)
    Q_PROPERTY(qreal knobStrokeWidth MEMBER knobStrokeWidth)
    Q_PROPERTY(QColor knobShadowColor MEMBER knobShadowColor)
    Q_PROPERTY(qreal knobShadowRadius MEMBER knobShadowRadius)
    Q_PROPERTY(qreal knobShadowY MEMBER knobShadowY)
    Q_PROPERTY(QColor glowColor MEMBER glowColor)
    Q_PROPERTY(qreal glowRadius MEMBER glowRadius)
    Q_PROPERTY(QFont valueFont MEMBER valueFont)
    Q_PROPERTY(QColor valueColor MEMBER valueColor)
    Q_PROPERTY(qreal valueMinWidth MEMBER valueMinWidth)
    Q_PROPERTY(qreal spacing MEMBER spacing)

public:
    qreal knob = 0;
    qreal trackHeight = 0;
    qreal knobOffset = 0;
    qreal fillWidth = 0;
    qreal railHeight = 0;
    QColor rail;
    QColor railStroke;
    qreal railStrokeWidth = 0;
    QColor fillTop;
    QColor fillBottom;
    QColor knobColor;
    QColor knobStroke;
    qreal knobStrokeWidth = 0;
    QColor knobShadowColor;
    qreal knobShadowRadius = 0;
    qreal knobShadowY = 0;
    QColor glowColor;
    qreal glowRadius = 0;
    QFont valueFont;
    QColor valueColor;
    qreal valueMinWidth = 0;
    qreal spacing = 0;

    friend bool operator==(const GlassSliderStyleLook&, const GlassSliderStyleLook&) = default;
};

/// The look of a glass slider: knob, trackHeight, knobOffset (for `value` on a track `width` wide),
/// fillWidth, railHeight, rail, railStroke, railStrokeWidth, fillTop, fillBottom, knobColor, knobStroke,
/// knobStrokeWidth, knobShadowColor, knobShadowRadius, knobShadowY, glowColor, glowRadius, valueFont,
/// valueColor, valueMinWidth and spacing; and the values a drag, a key or an adjustment writes.
class GlassSliderStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::GlassSliderStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(qreal from READ from WRITE setFrom NOTIFY inputsChanged)
    Q_PROPERTY(qreal to READ to WRITE setTo NOTIFY inputsChanged)
    Q_PROPERTY(qreal stepSize READ stepSize WRITE setStepSize NOTIFY inputsChanged)
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY inputsChanged)

public:
    explicit GlassSliderStyle(QObject* parent = nullptr);
    GlassSliderStyleLook look() const { return look_; }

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
    bool choose(const StyleContext& context) override;
    GlassSliderStyleLook build(const StyleContext& context) const;

private:
    GlassSliderRange range_;
    qreal value_ = 0;
    qreal width_ = 0;
    bool focused_ = false;
    GlassSliderStyleLook look_;
};

} // namespace tessary::ui::quick
