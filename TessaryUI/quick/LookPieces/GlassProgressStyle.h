#pragma once

#include "TessaryUI/quick/Environment/Style.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

namespace tessary::ui::quick {

/// What `GlassProgressStyle` offers its QML file as `look`.
struct GlassProgressStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(glassProgressStyleLook)
    Q_PROPERTY(QColor track MEMBER track)
    Q_PROPERTY(QColor trackStroke MEMBER trackStroke)
    Q_PROPERTY(qreal trackStrokeWidth MEMBER trackStrokeWidth)
    Q_PROPERTY(QColor fillTop MEMBER fillTop)
    Q_PROPERTY(QColor fillBottom MEMBER fillBottom)
    Q_PROPERTY(QColor glowColor MEMBER glowColor)
    Q_PROPERTY(qreal glowRadius MEMBER glowRadius)
    Q_PROPERTY(qreal fillWidth MEMBER fillWidth)
    Q_PROPERTY(qreal clamped MEMBER clamped)
    Q_PROPERTY(tessary::ui::quick::MotionAnimation animation MEMBER animation)

public:
    QColor track;
    QColor trackStroke;
    qreal trackStrokeWidth = 0;
    QColor fillTop;
    QColor fillBottom;
    QColor glowColor;
    qreal glowRadius = 0;
    qreal fillWidth = 0;
    qreal clamped = 0;
    MotionAnimation animation;

    friend bool operator==(const GlassProgressStyleLook&, const GlassProgressStyleLook&) = default;
};

/// The look of a progress bar of `value` in a bar of `barWidth` × `barHeight`: track, trackStroke,
/// trackStrokeWidth, fillTop, fillBottom, glowColor, glowRadius, fillWidth, clamped (the value drawn
/// and spoken) and animation (how a change of value moves the fill).
class GlassProgressStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::GlassProgressStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY inputsChanged)
    Q_PROPERTY(double barHeight READ barHeight WRITE setBarHeight NOTIFY inputsChanged)

public:
    explicit GlassProgressStyle(QObject* parent = nullptr);
    GlassProgressStyleLook look() const { return look_; }

    double value() const { return value_; }
    void setValue(double value);
    double barWidth() const { return width_; }
    void setBarWidth(double width);
    double barHeight() const { return height_; }
    void setBarHeight(double height);

protected:
    bool choose(const StyleContext& context) override;
    GlassProgressStyleLook build(const StyleContext& context) const;

private:
    void change(double& input, double value);

    double value_ = 0, width_ = 0, height_ = 0;
    GlassProgressStyleLook look_;
};

} // namespace tessary::ui::quick
