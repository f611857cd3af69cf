/*
 * Moves a menu's highlight between items and picks the look of the chip, its menu and each menu
 * line. The two sides agree on what can be highlighted: nextPickableItem stops at enabled choices
 * alone, and menuChipLineLook gives no other line a highlight.
 */
#include "TessaryUI/LookPieces/MenuChip.h"

#include <algorithm>

namespace tessary::ui {

// Scans from the neighbour of `from`, or from the first or last item when there is none, and does
// not wrap round. The sign of `step` sets the direction and its size is ignored; 0 counts as
// forward.
std::optional<std::size_t> nextPickableItem(const std::vector<MenuChipItem>& items, std::optional<std::size_t> from,
                                            int step)
{
    const auto pickable = [&](std::size_t index) {
        return items[index].kind == MenuChipItem::Kind::choice && items[index].enabled;
    };
    if (step >= 0) {
        for (std::size_t index = from ? *from + 1 : 0; index < items.size(); ++index)
            if (pickable(index))
                return index;
    } else {
        // The condition compares before it decrements, so from 2 the body sees 1, then 0, and the
        // unsigned index never wraps inside it. The min brings a `from` beyond the list back to
        // its end.
        for (std::size_t index = from ? std::min(*from, items.size()) : items.size(); index-- > 0;)
            if (pickable(index))
                return index;
    }
    // Nothing further that way: the highlight stays where it is.
    if (from && *from < items.size() && pickable(*from))
        return from;
    // Reached when no item was highlighted, or when `from` is out of range or no longer pickable
    // itself.
    return std::nullopt;
}

MenuChipLook menuChipLook()
{
    MenuChipLook look;
    look.textColor = Ink::primary();
    look.chevronColor = Ink::tertiary();
    look.fill = Surface::control();
    look.border = Surface::controlStroke();
    return look;
}

MenuChipMenuLook menuChipMenuLook(ColorScheme scheme)
{
    MenuChipMenuLook look;
    // Opaque, unlike the glass of a card: a menu lies over whatever is below it and must be read there.
    look.fill = {Surface::windowTop(), Surface::windowBottom()};
    look.edge = {Surface::sheen(), Surface::cardStroke()};
    look.shadow = Shadow{Color(0x000000, scheme == ColorScheme::dark ? 0.5 : 0.18), 14, 0, 6};
    return look;
}

MenuChipLineLook menuChipLineLook(MenuChipItem::Kind kind, bool highlighted, bool enabled, const Accent& accent)
{
    MenuChipLineLook look;
    look.hairline = Surface::hairline();
    switch (kind) {
    case MenuChipItem::Kind::divider:
        look.height = 9;
        break;
    case MenuChipItem::Kind::header:
        look.height = 22;
        look.font = Font::labelSmall;
        look.textColor = Ink::secondary();
        break;
    case MenuChipItem::Kind::choice:
        // Tested before the highlight, so a disabled choice stays dim even when `highlighted` is
        // true.
        if (!enabled) {
            look.textColor = Ink::tertiary();
        } else if (highlighted) {
            look.textColor = Ink::onAccent();
            look.highlight = Gradient{accent.top, accent.bottom};
        } else {
            look.textColor = Ink::primary();
        }
        break;
    }
    return look;
}

} // namespace tessary::ui
