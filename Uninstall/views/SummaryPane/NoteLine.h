#pragma once

#include <string>

namespace uninstall::views {

/// How a note line is laid out: the symbol, the wrapping caption and the trailing buttons in one row on
/// a lightly tinted rounded rectangle, in points.
struct NoteLineLook {
    double symbolPoints = 13;
    double spacing = 8;
    /// Between the caption and the trailing buttons, at least.
    double gap = 8;
    double horizontalPadding = 12;
    double verticalPadding = 8;
    double cornerRadius = 14;
    /// Of the accent's top colour.
    double fillOpacity = 0.08;
};
inline constexpr NoteLineLook noteLineLook{};

/// The chevron button that opens and closes a list, in one state.
struct DisclosureLook {
    /// Degrees the right-pointing chevron turns: down while open.
    double chevronTurn = 0;
    /// What a screen reader hears as the button's value.
    std::string value = {};
    friend bool operator==(const DisclosureLook&, const DisclosureLook&) = default;
};
DisclosureLook disclosureLook(bool open);

} // namespace uninstall::views
