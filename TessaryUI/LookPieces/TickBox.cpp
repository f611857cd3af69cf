/*
 * Chooses the drawn mark, the click behaviour and the spoken value of a tick box from a state its
 * owner holds. Nothing here changes that state: `click` only calls the owner's callback.
 */
#include "TessaryUI/LookPieces/TickBox.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui {

TickBoxMarkSpec tickBoxMark(TickState state, bool enabled, const Accent& accent)
{
    TickBoxMarkSpec mark;
    mark.glyphColor = Ink::onAccent();
    if (state == TickState::off) {
        mark.fill = Gradient::solid(Surface::control());
        mark.border = (enabled ? Ink::tertiary() : Ink::primary()).opacity(0.75);
        mark.borderWidth = 1.25;
        return mark;
    }
    mark.fill = accent.gradient();
    mark.border = Color(0xFFFFFF, 0.25);
    mark.borderWidth = 1;
    // Off has already returned, so whatever is not fully on gets the dash.
    mark.glyph = state == TickState::on ? TickBoxMarkSpec::Glyph::checkmark : TickBoxMarkSpec::Glyph::dash;
    return mark;
}

TickBox TickBox::forBool(bool isOn, bool enabled, std::function<void()> toggle)
{
    return {std::nullopt, isOn ? TickState::on : TickState::off, enabled, std::move(toggle)};
}

void TickBox::click() const
{
    // Calling an empty `std::function` throws, so a box without a callback ignores clicks.
    if (enabled && toggle)
        toggle();
}

std::string TickBox::accessibilityValue() const { return Copy::tickState(state); }

std::string TickBoxStyle::accessibilityValue(bool isOn) { return isOn ? Copy::on() : Copy::off(); }

} // namespace tessary::ui
