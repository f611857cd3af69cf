/*
 * Fills in the colours that depend on the tokens or the accent; sizes and fonts keep the defaults
 * declared in ChipPickerLook.
 */
#include "TessaryUI/Glass/ChipPicker.h"

namespace tessary::ui {

ChipPickerLook chipPickerLook(const Accent& accent)
{
    ChipPickerLook look;
    look.tray = Surface::control();
    look.trayStroke = Surface::controlStroke();
    look.litText = Ink::onAccent();
    look.plainText = Ink::secondary();
    look.lit = accent.gradient();
    look.litEdge = Color(0xFFFFFF, 0.25);
    look.litShadow = {accent.top.opacity(0.3), 5, 0, 1};
    return look;
}

} // namespace tessary::ui
