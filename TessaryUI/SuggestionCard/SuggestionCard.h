#pragma once

#include "TessaryKit/selection/TickState.h"
#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessary::ui {

/// One row of a list of things the user may act on: a title with an optional size, why it is suggested,
/// an optional detail and busy line, on the left the suggestion's symbol or a tick box, on the right an
/// optional button that opens it. It keeps no state: the owner makes it again with new values.
struct SuggestionCard {
    /// Makes the card tickable for a batch action.
    struct Tick {
        TickState state = TickState::off;
        bool enabled = true;
        /// What screen readers call the box; without one, the card's title.
        std::optional<std::string> label;
        std::function<void()> toggle;
    };

    std::string title;
    /// Bytes, shown on the right of the title.
    std::optional<std::int64_t> size;
    std::string reason;
    std::optional<std::string> detail;
    /// The symbol's name, shown when there is no tick.
    std::string symbol;
    /// What is happening to the item now.
    std::optional<std::string> busy;
    /// The open button's title; without one there is no button.
    std::optional<std::string> openTitle;
    /// Whether the open button ends in a right-pointing chevron.
    bool chevron = false;
    std::optional<Tick> tick;
    std::function<void()> open;

    /// Screen readers read the card as one element: "Title, 1.2 MB. Reason", or "Title. Reason" without
    /// a size. The pattern is a text of the string table, so a language may order the parts its own way.
    std::string accessibilityLabel() const;
    /// The size as the row shows it; nothing without one.
    std::optional<std::string> sizeText() const;
    bool hasButton() const { return openTitle.has_value(); }
    bool chevronShown() const { return hasButton() && chevron; }
    /// "Open, Title".
    std::string buttonAccessibilityLabel() const;
    bool showsDetail() const { return detail && !detail->empty(); }
    std::string tickLabel() const;
    /// The open button: calls `open` when there is a button.
    void clickOpen() const;
    /// The tick box: calls the tick's `toggle` when the card is tickable and the box enabled.
    void clickTick() const;
};

/// The card's look. Numbers are points.
struct SuggestionCardLook {
    double spacing = 12;
    double padding = 12;
    Shape shape = Shape::roundedRectangle(14);
    Color fill;
    Color stroke;
    double strokeWidth = 1;
    double tickTop = 3;
    FontToken symbolFont{13, FontWeight::semibold, FontDesign::standard};
    Color symbolColor;
    double symbolWidth = 18;
    double symbolTop = 2;
    double columnSpacing = 4;
    FontToken titleFont;
    Color titleColor;
    FontToken sizeFont;
    Color sizeColor;
    FontToken reasonFont;
    Color reasonColor;
    FontToken detailFont;
    Color detailColor;
    double busySpacing = 8;
    double busyDot = 6;
    Color busyColor;
    double buttonSpacing = 4;
    FontToken chevronFont{11, FontWeight::bold, FontDesign::standard};

    friend bool operator==(const SuggestionCardLook&, const SuggestionCardLook&) = default;
};

SuggestionCardLook suggestionCardLook(const Accent& accent);

} // namespace tessary::ui
