/*
 * Builds the looks of two parts of a glass window: the row of step dots and the padding around the
 * content. Both styles ask a shared type for measures and colours, convert the colours for the
 * current scheme, and pass the finished look to `keep`.
 */
#include "TessaryUI/quick/GlassWindow/GlassWindowStyles.h"

#include "TessaryUI/GlassWindow/GlassWindow.h"
#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

StepDotsStyle::StepDotsStyle(QObject* parent) : Style(parent) {}

StepDotsStyleLook StepDotsStyle::build(const StyleContext& context) const
{
    QList<StepDotLook> dots;
    // The order of the dots is kept. Their place is reduced to one flag: a dot anywhere but at
    // `current` gives false.
    for (const StepDot& dot : StepDots::dots(count_, current_, context.accent))
        dots.append({
            .width = dot.width,
            .height = dot.height,
            .fillTop = toQColor(dot.fill.top, context.scheme),
            .fillBottom = toQColor(dot.fill.bottom, context.scheme),
            .current = dot.place == StepDot::Place::current,
        });
    // One spring supplies both duration and easing, so the two belong together. They are filled in
    // even under reduced motion, where only `animates` turns false.
    const Animation change = Animation::of(motion::Spring{0.4, 0.8});
    return {
        .dots = dots,
        .spacing = StepDots::spacing,
        .label = count_ > 0 ? QString::fromStdString(StepDots::label(count_, current_)) : QString(),
        .animates = !context.reduceMotion,
        .duration = durationMilliseconds(change),
        .easing = easingCurve(change),
    };
}

bool StepDotsStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

WindowInsetsStyle::WindowInsetsStyle(QObject* parent) : Style(parent) {}

WindowInsetsStyleLook WindowInsetsStyle::build(const StyleContext& context) const
{
    // The rule's colour may be absent, so it is tested before it is read; without one, QML gets an
    // invalid QColor.
    const WindowInsets insets = WindowInsets::of(topRule_, inset_);
    return {
        .horizontal = insets.horizontal,
        .top = insets.top,
        .bottom = insets.bottom,
        .rule = insets.rule,
        .ruleColor = insets.ruleColor ? toQColor(*insets.ruleColor, context.scheme) : QColor(),
    };
}

bool WindowInsetsStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
