#pragma once

#include "TessaryUI/LoopLayerView/LayerModel.h"
#include "TessaryUI/quick/Environment/Style.h"

#include <QEasingCurve>
#include <QVariant>

#include <optional>

namespace tessary::ui::quick {

/// What every motion piece reads of its environment: the accent's colours resolved for the view's
/// appearance.
struct MotionStyleLook {
    Q_GADGET
    QML_VALUE_TYPE(motionStyleLook)
    Q_PROPERTY(bool reduceMotion MEMBER reduceMotion)
    Q_PROPERTY(bool offscreen MEMBER offscreen)
    Q_PROPERTY(QColor accentTop MEMBER accentTop)
    Q_PROPERTY(QColor accentBottom MEMBER accentBottom)
    Q_PROPERTY(QColor accentInk MEMBER accentInk)

public:
    bool reduceMotion = false;
    bool offscreen = false;
    QColor accentTop;
    QColor accentBottom;
    QColor accentInk;

    friend bool operator==(const MotionStyleLook&, const MotionStyleLook&) = default;
};

/// What every motion piece reads of its environment, as `look`. `offscreen` and `reduceMotion` are also properties of
/// their own, told only when they change, so that a loop bound to them does not start over when the appearance or the
/// accent changes.
class MotionStyle : public tessary::ui::quick::Style {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessary::ui::quick::MotionStyleLook look READ look NOTIFY lookChanged)
    Q_PROPERTY(bool offscreen READ offscreen NOTIFY offscreenChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    explicit MotionStyle(QObject* parent = nullptr);
    MotionStyleLook look() const { return look_; }
    bool offscreen() const { return offscreen_; }
    bool reduceMotion() const { return reduceMotion_; }

signals:
    void offscreenChanged();
    void reduceMotionChanged();

protected:
    bool choose(const StyleContext& context) override;
    MotionStyleLook build(const StyleContext& context) const;

private:
    void follow();

    MotionStyleLook look_;
    bool offscreen_ = false;
    bool reduceMotion_ = false;
};

/// The pulses' loops, `dotLoop` and `glyphLoop`, and the glyph's square frame.
class PulseStyle : public tessary::ui::quick::MotionStyle {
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
class FlowDashesStyle : public tessary::ui::quick::MotionStyle {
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
struct RollingNumberChange {
    Q_GADGET
    QML_VALUE_TYPE(rollingNumberChange)
    Q_PROPERTY(QString roll MEMBER roll)
    Q_PROPERTY(int duration MEMBER duration)
    Q_PROPERTY(QEasingCurve easing MEMBER easing)

public:
    QString roll;
    int duration = 0;
    QEasingCurve easing;
};

/// Tells a rolling number how it moves from one value to the next (`change`).
class RollingNumberStyle : public tessary::ui::quick::MotionStyle {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RollingNumberStyle(QObject* parent = nullptr);
    Q_INVOKABLE tessary::ui::quick::RollingNumberChange change(double from, double to) const;
};

} // namespace tessary::ui::quick
