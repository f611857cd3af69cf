/*
 * Derives the whole look from the button's two flags and its current state, keeping nothing
 * between calls, so equal inputs give equal specs.
 */
#include "TessaryUI/Glass/PillButton.h"

namespace tessary::ui {

PillSpec PillButton::spec(bool enabled, bool pressed, bool reduceMotion, const Accent& accent) const
{
    // Masked once here so that the fill and scale below can test the press alone: a disabled pill
    // held down stays at scale 1 and opacity 0.4.
    pressed = pressed && enabled;
    PillSpec pill;
    // The small pill is the control label at semibold, never the token's medium weight.
    pill.font = large ? Font::buttonLabel : Font::controlLabel.weighted(FontWeight::semibold);
    pill.foreground = prominent ? Ink::onAccent() : Ink::primary();
    pill.horizontalPadding = large ? 20 : 14;
    pill.verticalPadding = large ? 9 : 6;
    if (prominent)
        pill.fill = accent.gradient();
    else
        pill.fill = Gradient::solid(pressed ? Surface::controlStrong() : Surface::control());
    pill.edge = prominent ? Color(0xFFFFFF, 0.28) : Surface::controlStroke();
    pill.edgeWidth = 1;
    pill.shadow = lift(prominent && enabled ? accent.top : Color());
    pill.opacity = !enabled ? 0.4 : pressed ? 0.85 : 1.0;
    pill.scale = pressed && !reduceMotion ? 0.97 : 1.0;
    pill.pressAnimation = Motion::easeOut012;
    return pill;
}

} // namespace tessary::ui
