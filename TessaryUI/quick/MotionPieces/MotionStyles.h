#pragma once

#include "TessaryUI/LoopLayerView/LayerModel.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QVariant>

#include <optional>

namespace tessary::ui::quick {

/// What every motion piece reads of its environment: reduceMotion, offscreen, and the accent's top,
/// bottom and ink colours (accentTop, accentBottom, accentInk) resolved for the view's appearance.
/// `offscreen` and `reduceMotion` are also properties of their own, told only when they change, so that
/// a loop bound to them does not start over when the appearance or the accent changes.
class MotionStyle : public Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool offscreen READ offscreen NOTIFY offscreenChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    explicit MotionStyle(QObject* parent = nullptr);
    bool offscreen() const { return offscreen_; }
    bool reduceMotion() const { return reduceMotion_; }

signals:
    void offscreenChanged();
    void reduceMotionChanged();

protected:
    QVariantMap build(const StyleContext& context) const override;

private:
    void follow();

    bool offscreen_ = false;
    bool reduceMotion_ = false;
};

/// The pulses' loops, `dotLoop` and `glyphLoop`, and the glyph's square frame.
class PulseStyle : public MotionStyle {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant dotLoop READ dotLoop CONSTANT)
    Q_PROPERTY(QVariant glyphLoop READ glyphLoop CONSTANT)

public:
    explicit PulseStyle(QObject* parent = nullptr);
    QVariant dotLoop() const;
    QVariant glyphLoop() const;
    Q_INVOKABLE qreal glyphFrame(qreal size) const;
    /// A size as drawn: 0 for one that is not a finite positive number.
    Q_INVOKABLE qreal drawnSize(qreal size) const;
};

/// The flowing dashes' pattern (`dash`, `gap`) and their `loop` for `cyclesPerSecond`, which changes
/// only when the speed does: a new speed starts the flow over, the same speed leaves it running.
class FlowDashesStyle : public MotionStyle {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cyclesPerSecond READ cyclesPerSecond WRITE setCyclesPerSecond NOTIFY loopChanged)
    Q_PROPERTY(QVariant loop READ loop NOTIFY loopChanged)
    Q_PROPERTY(qreal dash READ dash CONSTANT)
    Q_PROPERTY(qreal gap READ gap CONSTANT)

public:
    explicit FlowDashesStyle(QObject* parent = nullptr);
    double cyclesPerSecond() const { return cyclesPerSecond_; }
    void setCyclesPerSecond(double cycles);
    QVariant loop() const;
    qreal dash() const;
    qreal gap() const;
    /// The line from and to shares of a frame of `size`, in its points.
    Q_INVOKABLE QVariantList line(const QPointF& from, const QPointF& to, const QSizeF& size) const;

signals:
    void loopChanged();

private:
    double cyclesPerSecond_ = 0;
    std::optional<LayerAnimation> loop_;
};

/// How a rolling number moves from one value to the next: `roll` ("up", "down" or "none"), and when it
/// rolls, the `duration` and `easing` of the roll.
class RollingNumberStyle : public MotionStyle {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RollingNumberStyle(QObject* parent = nullptr);
    Q_INVOKABLE QVariantMap change(double from, double to) const;
};

} // namespace tessary::ui::quick
