#pragma once

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessary::ui {

/// The kit's single-line text field in the glass look: an optional leading symbol, the text, and a
/// clear button once there is text, on a lightly filled rounded shape whose border lights up in the
/// accent while the field has the keyboard focus. Numbers are points.
struct GlassFieldSpec {
    /// Plain text, hidden characters, or the fixed-width variant of the body font.
    enum class Kind { plain, secure, monospaced };

    FontToken font;
    Color textColor;
    Color promptColor;
    double spacing = 8;
    double horizontalPadding = 10;
    double minHeight = 28;
    Shape shape = Shape::roundedRectangle(8);
    Color fill;
    /// Drawn inside the edge; it changes at once with the focus, without animation.
    Color border;
    double borderWidth = 1;
    /// The leading symbol, never read by screen readers.
    double symbolSize = 13;
    FontWeight symbolWeight = FontWeight::medium;
    Color symbolColor;
    std::string_view clearSymbol = "xmark.circle.fill";
    double clearSize = 12;
    Color clearColor;

    friend bool operator==(const GlassFieldSpec&, const GlassFieldSpec&) = default;
};

GlassFieldSpec glassFieldSpec(GlassFieldSpec::Kind kind, bool focused, const Accent& accent);

namespace GlassField {
/// The clear button shows only while there is text to clear.
inline bool showsClear(std::string_view text) { return !text.empty(); }
/// What a screen reader calls the field: its label, else its prompt.
std::string accessibleName(std::string_view prompt, const std::optional<std::string>& label);
/// What a screen reader calls the clear button: "Clear Search", as every glass field is a search or
/// entry field whose clear button empties the search, not a recorded shortcut.
std::string clearLabel();
} // namespace GlassField

} // namespace tessary::ui
