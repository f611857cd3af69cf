#pragma once

#include "TessaryKit/keys/Shortcut.h"
#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessary::ui {

/// What the shortcut field shows depends on.
struct ShortcutFieldState {
    /// Nothing when no shortcut is set.
    std::optional<Shortcut> shortcut = std::nullopt;
    /// The character the keyboard layout prints on the shortcut's key, when it prints one.
    std::optional<std::string> keyCharacter = std::nullopt;
    /// The owner marks the shortcut as clashing with another.
    bool clashes = false;
    bool recording = false;
    /// The last key pressed while recording needed Control, Option or Command.
    bool refused = false;
    /// The pointer is over the field.
    bool hover = false;
    /// A parent asks for the recording texts even while the field does not record.
    bool showsRecording = false;
    /// The keys go to the field: Space or Return starts recording.
    bool focused = false;

    friend bool operator==(const ShortcutFieldState&, const ShortcutFieldState&) = default;
};

/// The field as drawn: a capsule at least 128 × 26 points holding one centred line of text and, beside
/// it, a clear button. Numbers are points.
struct ShortcutFieldLook {
    std::string text;
    FontToken font;
    /// Extra room between letters.
    double tracking = 0;
    Color textColor;
    Color fill;
    /// Drawn inside the capsule's edge.
    Color border;
    double borderWidth = 1;
    /// A ring around the capsule, `focusRingWidth` wide outside its edge, that shows where the keys go;
    /// none while the field records, which lights it up, or does not have the keys.
    std::optional<Color> focusRing;
    bool showsClear = false;
    /// What a screen reader reads as the field's value.
    std::string accessibilityValue;
    /// Whether a screen reader is offered the action that clears the shortcut.
    bool offersClear = false;

    friend bool operator==(const ShortcutFieldLook&, const ShortcutFieldLook&) = default;
};

ShortcutFieldLook shortcutFieldLook(const ShortcutFieldState& state, const Accent& accent);

namespace ShortcutField {

/// The least size; the field is wider when a text it shows would not fit (`width`).
inline constexpr Size size{128, 26};
inline constexpr double horizontalPadding = 10;
/// Between the label and the clear button.
inline constexpr double spacing = 4;
/// The label shrinks to this share of its size before it is cut.
inline constexpr double minimumScale = 0.8;
inline constexpr double focusRingWidth = 3;

/// The width of a line of text in a font, in points.
using TextWidth = std::function<double(const std::string& text, const FontToken& font)>;
/// The field's width: 128 points, or as wide as the longest of the texts it shows while recording ("Type
/// the keys", "Add Control, Option or Command") needs at the smallest size the label shrinks to, with
/// the padding on both sides, in whole points: each is read whole.
double width(const TextWidth& measure);
inline constexpr std::string_view clearSymbol = "xmark.circle.fill";
inline constexpr double clearSize = 12;
inline const Color& clearColor() { return Ink::tertiary(); }

/// The shortcut as the label writes it: the modifiers' symbols, then the key's name in the layout.
std::string display(const Shortcut& shortcut, const std::optional<std::string>& keyCharacter);
/// "Click, then press the keys. Escape cancels, Delete clears."
std::string help();
/// "Clear shortcut": the clear button's help and the name of the action that clears.
std::string clearLabel();
/// How a change between recording and not recording moves.
inline Animation animation(bool reduceMotion) { return Motion::standard(reduceMotion); }

} // namespace ShortcutField

} // namespace tessary::ui
