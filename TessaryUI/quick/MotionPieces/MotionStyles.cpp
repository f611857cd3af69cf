/*
 * Offers QML the loops, sizes and transitions that motion pieces need, converted from the
 * toolkit's plain types to Qt ones. When the look changes, the shared base compares the new
 * context with its own copies and signals reduced motion and offscreen separately. The pulse, dash
 * and rolling number styles build on that base and add values of their own.
 */
#include "TessaryUI/quick/MotionPieces/MotionStyles.h"

#include "TessaryUI/MotionPieces/FlowDashes.h"
#include "TessaryUI/MotionPieces/PulsePieces.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/LoopLayerView/LayerPlayer.h"

#include <QPointF>
#include <QSizeF>

namespace tessary::ui::quick {

MotionStyle::MotionStyle(QObject* parent) : Style(parent)
{
    connect(this, &Style::lookChanged, this, &MotionStyle::follow);
}

void MotionStyle::follow()
{
    // Each copy is stored before its signal, so a handler reading the property back gets the new
    // value.
    const StyleContext now = context();
    if (now.offscreen != offscreen_) {
        offscreen_ = now.offscreen;
        emit offscreenChanged();
    }
    if (now.reduceMotion != reduceMotion_) {
        reduceMotion_ = now.reduceMotion;
        emit reduceMotionChanged();
    }
}

bool MotionStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

MotionStyleLook MotionStyle::build(const StyleContext& context) const
{
    return {
        .reduceMotion = context.reduceMotion,
        .offscreen = context.offscreen,
        .accentTop = toQColor(context.accent.top, context.scheme),
        .accentBottom = toQColor(context.accent.bottom, context.scheme),
        .accentInk = toQColor(context.accent.ink, context.scheme),
    };
}

PulseStyle::PulseStyle(QObject* parent) : MotionStyle(parent) {}

QVariant PulseStyle::dotLoop() const { return QVariant::fromValue(Pulse::dotLoop()); }

QVariant PulseStyle::glyphLoop() const { return QVariant::fromValue(Pulse::glyphLoop()); }

qreal PulseStyle::glyphFrame(qreal size) const { return Pulse::glyphFrame(size); }

qreal PulseStyle::drawnSize(qreal size) const { return Pulse::drawnSize(size); }

FlowDashesStyle::FlowDashesStyle(QObject* parent) : MotionStyle(parent) {}

void FlowDashesStyle::setCyclesPerSecond(double cycles)
{
    cyclesPerSecond_ = cycles;
    // Returning here leaves loop_ untouched and sends no signal, so a flow bound to it isn't
    // restarted.
    if (!FlowDashes::needsNewLoop(loop_, cycles))
        return;
    std::optional<LayerAnimation> next = FlowDashes::loop(cycles);
    // Going from no loop to no loop is silent. Going from a loop to none passes this check,
    // empties loop_ and makes loop() return an invalid QVariant.
    if (!next && !loop_)
        return;
    loop_ = std::move(next);
    emit loopChanged();
}

QVariant FlowDashesStyle::loop() const { return loop_ ? QVariant::fromValue(*loop_) : QVariant(); }

qreal FlowDashesStyle::dash() const { return FlowDashes::dashPattern[0]; }

qreal FlowDashesStyle::gap() const { return FlowDashes::dashPattern[1]; }

QVariantList FlowDashesStyle::line(const QPointF& from, const QPointF& to, const QSizeF& size) const
{
    const FlowDashes::Line drawn =
        FlowDashes::line({from.x(), from.y()}, {to.x(), to.y()}, {size.width(), size.height()});
    return {QPointF(drawn.from.x, drawn.from.y), QPointF(drawn.to.x, drawn.to.y)};
}

RollingNumberStyle::RollingNumberStyle(QObject* parent) : MotionStyle(parent) {}

RollingNumberChange RollingNumberStyle::change(double from, double to) const
{
    const RollingNumber::Change change = RollingNumber::change(from, to, context().reduceMotion);
    // Without an animation the direction is dropped as well: the result is "none" with a duration
    // of 0, whichever way the number went.
    if (!change.animation)
        return {.roll = QStringLiteral("none"), .duration = 0, .easing = QEasingCurve()};
    return {
        .roll = change.roll == RollingNumber::Roll::up ? QStringLiteral("up") : QStringLiteral("down"),
        .duration = durationMilliseconds(*change.animation),
        .easing = easingCurve(*change.animation),
    };
}

} // namespace tessary::ui::quick
