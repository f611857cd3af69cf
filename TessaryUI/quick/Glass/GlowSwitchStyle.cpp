#include "TessaryUI/quick/Glass/GlowSwitchStyle.h"

#include "TessaryUI/Glass/GlowSwitch.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

GlowSwitchStyle::GlowSwitchStyle(QObject* parent) : Style(parent) {}

void GlowSwitchStyle::setChecked(bool checked) { change(checked_, checked); }

MotionAnimation GlowSwitchStyle::animation() const
{
    return motionAnimation(GlowSwitch::animation(context().reduceMotion));
}

QVariantMap GlowSwitchStyle::build(const StyleContext& context) const
{
    const GlowSwitchLook look = glowSwitchLook(checked_, context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("trackWidth"), look.track.width},
        {QStringLiteral("trackHeight"), look.track.height},
        {QStringLiteral("fillTop"), toQColor(look.fill.top, scheme)},
        {QStringLiteral("fillBottom"), toQColor(look.fill.bottom, scheme)},
        {QStringLiteral("edge"), toQColor(look.edge, scheme)},
        {QStringLiteral("edgeWidth"), look.edgeWidth},
        {QStringLiteral("glowColor"), toQColor(look.glow.color, scheme)},
        {QStringLiteral("glowRadius"), look.glow.radius},
        {QStringLiteral("glowY"), look.glow.y},
        {QStringLiteral("knob"), toQColor(look.knob, scheme)},
        {QStringLiteral("knobDiameter"), look.knobDiameter()},
        {QStringLiteral("knobX"), look.knobX},
        {QStringLiteral("knobShadowColor"), toQColor(look.knobShadow.color, scheme)},
        {QStringLiteral("knobShadowRadius"), look.knobShadow.radius},
        {QStringLiteral("knobShadowY"), look.knobShadow.y},
        {QStringLiteral("spacing"), GlowSwitch::spacing},
        {QStringLiteral("minimumGap"), GlowSwitch::minimumGap},
        {QStringLiteral("labelFont"), toQFont(Font::bodyText)},
        {QStringLiteral("labelColor"), toQColor(Ink::primary(), scheme)},
        {QStringLiteral("value"), QString::fromStdString(GlowSwitch::accessibilityValue(checked_))},
    };
}

} // namespace tessary::ui::quick
