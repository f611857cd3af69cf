/*
 * Maps a pill button's state to the fonts, colours and measures its QML draws. Prominence and size
 * live in `pill_`, while enabled and pressed are passed to its `spec` with the context; `pillLook`
 * then converts that spec for one colour scheme. A press takes its own path through `setPressed`,
 * since it must raise a flag around the refresh.
 */
#include "TessaryUI/quick/Glass/PillStyle.h"

#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

PillStyle::PillStyle(QObject* parent) : Style(parent) {}

void PillStyle::setProminent(bool prominent) { change(pill_.prominent, prominent); }

void PillStyle::setLarge(bool large) { change(pill_.large, large); }

void PillStyle::setEnabled(bool enabled) { change(enabled_, enabled); }

void PillStyle::setPressed(bool pressed)
{
    // Without this test, setting the same value again would still raise and lower `animates`.
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    // Behaviours read `animates` as the new look arrives, so only this change animates.
    animates_ = true;
    // Announced before the refresh, so that bindings to `animates` have its new value when the
    // look changes.
    emit animatesChanged();
    refresh();
    animates_ = false;
    emit animatesChanged();
    // Comes last: whoever hears it finds the new look in place and `animates` lowered again.
    emit inputsChanged();
}

int PillStyle::pressDuration() const { return durationMilliseconds(Motion::easeOut012); }

QEasingCurve PillStyle::pressEasing() const { return easingCurve(Motion::easeOut012); }

PillStyleLook pillLook(const PillSpec& spec, ColorScheme scheme)
{
    return {
        .font = toQFont(spec.font),
        .fontSize = spec.font.size,
        .foreground = toQColor(spec.foreground, scheme),
        .horizontalPadding = spec.horizontalPadding,
        .verticalPadding = spec.verticalPadding,
        .fillTop = toQColor(spec.fill.top, scheme),
        .fillBottom = toQColor(spec.fill.bottom, scheme),
        .edge = toQColor(spec.edge, scheme),
        .edgeWidth = spec.edgeWidth,
        .shadowColor = toQColor(spec.shadow.color, scheme),
        .shadowRadius = spec.shadow.radius,
        .shadowX = spec.shadow.x,
        .shadowY = spec.shadow.y,
        .opacity = spec.opacity,
        .scale = spec.scale,
    };
}

bool PillStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

PillStyleLook PillStyle::build(const StyleContext& context) const
{
    return pillLook(pill_.spec(enabled_, pressed_, context.reduceMotion, context.accent), context.scheme);
}

} // namespace tessary::ui::quick
