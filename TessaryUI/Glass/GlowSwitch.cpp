#include "TessaryUI/Glass/GlowSwitch.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui {

GlowSwitchLook glowSwitchLook(bool isOn, bool enabled, const Accent& accent)
{
    GlowSwitchLook look;
    look.fill = isOn ? accent.gradient() : Gradient::solid(Surface::control());
    look.edge = isOn ? Color(0xFFFFFF, 0.25) : Surface::controlStroke();
    look.glow = {isOn && enabled ? accent.top.opacity(0.4) : Color(), 6, 0, 2};
    // As a disabled pill: the shapes keep their colours, so a switch that is on still reads as on.
    look.opacity = enabled ? 1.0 : 0.4;
    look.knob = Color(0xFFFFFF, 1);
    look.knobShadow = {Color(0x000000, 0.25), 2, 0, 1};
    look.knobX = isOn ? look.track.width - look.knobInset - look.knobDiameter() : look.knobInset;
    return look;
}

std::string GlowSwitch::accessibilityValue(bool isOn) { return isOn ? Copy::on() : Copy::off(); }

double GlowSwitch::minimumWidth(double labelWidth, bool labelsHidden)
{
    const double track = GlowSwitchLook{}.track.width;
    if (labelsHidden)
        return track;
    return labelWidth + spacing + minimumGap + spacing + track;
}

} // namespace tessary::ui
