/*
 * Works out the texts, fonts, colours and width a shortcut field is drawn with, keeping nothing
 * between calls. shortcutFieldLook settles the label first, then the fill and border, then the
 * focus ring and clear button, each from its own conditions. A field that merely shows the
 * recording texts therefore keeps its resting fill and border.
 */
#include "TessaryUI/ShortcutField/ShortcutField.h"

#include "TessaryKit/keys/KeyNames.h"
#include "TessaryKit/text/Copy.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

namespace {

// A set shortcut reads in the rounded design, its symbols spaced apart.
constexpr FontToken shortcutFont{13, FontWeight::semibold, FontDesign::rounded};
constexpr double shortcutTracking = 1.2;
constexpr FontToken recordingFont = Font::controlLabel.weighted(FontWeight::semibold);

} // namespace

std::string ShortcutField::display(const Shortcut& shortcut, const std::optional<std::string>& keyCharacter)
{
    return KeyNames::display(keyCharacter, shortcut.keyCode, shortcut.modifiers);
}

std::string ShortcutField::help() { return Copy::Shortcuts::help(); }

double ShortcutField::width(const TextWidth& measure)
{
    double widest = 0;
    for (const std::string& text : {Copy::Shortcuts::recording(), Copy::Shortcuts::needsModifier()})
        widest = std::max(widest, measure(text, recordingFont));
    // The texts are measured at full size and then shrunk, while the padding is not: a widest text
    // of 200 points gives 200 * 0.8 + 20 = 180, and one of 100 gives 100, which the least width
    // raises to 128.
    return std::max(size.width, std::ceil(widest * minimumScale + 2 * horizontalPadding));
}

std::string ShortcutField::clearLabel() { return Copy::Shortcuts::clear(); }

ShortcutFieldLook shortcutFieldLook(const ShortcutFieldState& state, const Accent& accent)
{
    ShortcutFieldLook look;
    // Recording comes before the shortcut, so a field that already has one shows the prompt while
    // a new one is taken. A refusal matters only in this branch.
    if (state.recording || state.showsRecording) {
        look.text = state.refused ? Copy::Shortcuts::needsModifier() : Copy::Shortcuts::recording();
        look.font = recordingFont;
        look.textColor = accent.ink;
        // A refusal changes what the label says, not what the field's value is.
        look.accessibilityValue = Copy::Shortcuts::recording();
    } else if (!state.shortcut) {
        look.text = Copy::Shortcuts::notSet();
        look.font = Font::controlLabel;
        look.textColor = Ink::tertiary();
        look.accessibilityValue = look.text;
    } else {
        look.text = ShortcutField::display(*state.shortcut, state.keyCharacter);
        look.font = shortcutFont;
        look.tracking = shortcutTracking;
        look.textColor = state.clashes ? Ink::danger() : Ink::primary();
        look.accessibilityValue = look.text;
    }

    // Tests recording alone, unlike the label above. A clash shows in the border only while the
    // field is not recording.
    if (state.recording) {
        look.fill = accent.top.opacity(0.16);
        look.border = accent.top.opacity(0.9);
        look.borderWidth = 1.5;
    } else {
        look.fill = Surface::control();
        look.border = state.clashes ? Ink::danger().opacity(0.7) : Surface::controlStroke();
        look.borderWidth = state.clashes ? 1.5 : 1;
    }

    if (state.focused && !state.recording)
        look.focusRing = accent.top.opacity(0.55);

    // The action does not depend on the pointer, so a screen reader is offered it even when the
    // button is hidden.
    look.offersClear = state.shortcut && !state.recording;
    look.showsClear = look.offersClear && state.hover;
    return look;
}

} // namespace tessary::ui
