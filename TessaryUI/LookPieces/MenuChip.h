#pragma once

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessary::ui {

/// One line of a menu chip's menu: a divider, a section's title (a disabled item), or a choice.
struct MenuChipItem {
    enum class Kind { divider, header, choice };
    Kind kind = Kind::choice;
    std::string text;
    /// The current choice carries a checkmark.
    bool checked = false;
    bool enabled = true;
    /// Which choice: the section's place and the choice's place in it.
    std::size_t section = 0;
    std::size_t position = 0;
    friend bool operator==(const MenuChipItem&, const MenuChipItem&) = default;
};

/// The items of a chip's menu: a divider before every section but the first, a section's title only when
/// it has choices, and a checkmark on the choice equal to the selection (none when it is not listed).
template <typename T>
std::vector<MenuChipItem>
menuChipItems(const std::vector<std::pair<std::optional<std::string>, std::vector<T>>>& sections, const T& selection,
              const std::function<std::string(const T&)>& label,
              const std::function<bool(const T&)>& disabled = nullptr)
{
    std::vector<MenuChipItem> items;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto& [title, choices] = sections[s];
        if (s > 0)
            items.push_back({MenuChipItem::Kind::divider, {}, false, false, s, 0});
        if (title && !choices.empty())
            items.push_back({MenuChipItem::Kind::header, *title, false, false, s, 0});
        for (std::size_t c = 0; c < choices.size(); ++c)
            items.push_back({MenuChipItem::Kind::choice, label(choices[c]), choices[c] == selection,
                             !disabled || !disabled(choices[c]), s, c});
    }
    return items;
}

/// The line a key moves the menu's highlight to from `from` (none: nothing highlighted yet), `step`
/// lines on (+1 down, −1 up), passing over dividers, titles and choices that cannot be picked; it stays
/// at the last one it can reach. None when no line can be picked.
std::optional<std::size_t> nextPickableItem(const std::vector<MenuChipItem>& items, std::optional<std::size_t> from,
                                            int step);

/// The chip: the current choice's text and a chevron in a capsule. Numbers are points.
struct MenuChipLook {
    FontToken font = Font::controlLabel.weighted(FontWeight::semibold);
    Color textColor;
    double spacing = 4;
    double minSpacer = 4;
    std::string chevron = "chevron.up.chevron.down";
    FontToken chevronFont{9, FontWeight::bold, FontDesign::standard};
    Color chevronColor;
    double horizontalPadding = 10;
    double minHeight = 26;
    Color fill;
    Color border;
    double borderWidth = 1;

    friend bool operator==(const MenuChipLook&, const MenuChipLook&) = default;
};

MenuChipLook menuChipLook();

/// The menu the chip opens below itself: an opaque panel of the window's colours with a glass edge
/// and a shadow, its lines inside a small padding. Numbers are points.
struct MenuChipMenuLook {
    /// Between the chip's bottom edge and the menu.
    double gap = 4;
    double padding = 5;
    /// The menu is at least as wide as the chip, and at most this wide.
    double maxWidth = 360;
    Shape shape = Shape::roundedRectangle(Radius::control);
    Gradient fill;
    Gradient edge;
    double edgeWidth = 1;
    Shadow shadow;

    friend bool operator==(const MenuChipMenuLook&, const MenuChipMenuLook&) = default;
};

MenuChipMenuLook menuChipMenuLook(ColorScheme scheme);

/// One line of the menu. A choice keeps a column for the checkmark, so that every choice's text starts
/// at the same place whether it carries the mark or not; a highlighted choice sits on the accent.
struct MenuChipLineLook {
    double height = 24;
    double horizontalPadding = 8;
    /// The checkmark's column before the text.
    double markWidth = 18;
    std::string mark = "checkmark";
    FontToken markFont{11, FontWeight::semibold, FontDesign::standard};
    FontToken font = Font::bodyText;
    Color textColor;
    /// Behind a highlighted choice: the accent gradient in a rounded rectangle.
    std::optional<Gradient> highlight;
    double highlightRadius = 5;
    /// A divider's hairline, inset by the padding, centred in the line's height.
    Color hairline;
    double hairlineWidth = 1;

    friend bool operator==(const MenuChipLineLook&, const MenuChipLineLook&) = default;
};

/// The look of a line of `kind`; `highlighted` is the line under the pointer or the keys, `enabled`
/// whether it can be picked.
MenuChipLineLook menuChipLineLook(MenuChipItem::Kind kind, bool highlighted, bool enabled, const Accent& accent);

} // namespace tessary::ui
