/*
 * Turns a switch's checked and enabled flags, together with the accent and scheme of the style
 * context, into the plain values its QML draws. The setters pass the stored flag and the new value
 * to the inherited `change`. `choose` builds a whole look from those flags and gives it to `keep`
 * beside the stored one. The animation stays outside the look and is worked out from the context
 * whenever it is read.
 */
#include "TessaryUI/quick/Glass/GlowSwitchStyle.h"

#include "TessaryUI/Glass/GlowSwitch.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

GlowSwitchStyle::GlowSwitchStyle(QObject* parent) : Style(parent) {}

void GlowSwitchStyle::setChecked(bool checked) { change(checked_, checked); }

void GlowSwitchStyle::setEnabled(bool enabled) { change(enabled_, enabled); }

MotionAnimation GlowSwitchStyle::animation() const
{
    return motionAnimation(GlowSwitch::animation(context().reduceMotion));
}

GlowSwitchStyleLook GlowSwitchStyle::build(const StyleContext& context) const
{
    const GlowSwitchLook look = glowSwitchLook(checked_, enabled_, context.accent);
    const ColorScheme scheme = context.scheme;
    // Designated initialisers must follow the order in which the struct declares its members. One
    // left out compiles and keeps its default, so a missing opacity would be 0.
    return {
        .trackWidth = look.track.width,
        .trackHeight = look.track.height,
        .fillTop = toQColor(look.fill.top, scheme),
        .fillBottom = toQColor(look.fill.bottom, scheme),
        .edge = toQColor(look.edge, scheme),
        .edgeWidth = look.edgeWidth,
        .glowColor = toQColor(look.glow.color, scheme),
        .glowRadius = look.glow.radius,
        .glowY = look.glow.y,
        .knob = toQColor(look.knob, scheme),
        .knobDiameter = look.knobDiameter(),
        .knobX = look.knobX,
        .knobShadowColor = toQColor(look.knobShadow.color, scheme),
        .knobShadowRadius = look.knobShadow.radius,
        .knobShadowY = look.knobShadow.y,
        .opacity = look.opacity,
        .spacing = GlowSwitch::spacing,
        .minimumGap = GlowSwitch::minimumGap,
        .labelFont = toQFont(Font::bodyText),
        .labelColor = toQColor(Ink::primary(), scheme),
        .value = QString::fromStdString(GlowSwitch::accessibilityValue(checked_)),
    };
}

bool GlowSwitchStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
