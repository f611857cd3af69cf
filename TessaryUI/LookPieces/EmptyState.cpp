/*
 * Builds the look of an empty pane's placeholder and works out its size from measured parts,
 * counting a button's width and row height just when the spec has one.
 */
#include "TessaryUI/LookPieces/EmptyState.h"

#include <algorithm>

namespace tessary::ui {

double EmptyStateSpec::lineWidth(double available) const
{
    // The outer max turns a negative offer into 0; with a greatest width of 340, 500 gives 340 and
    // 200 stays 200.
    return std::max(0.0, line.maxWidth ? std::min(available, *line.maxWidth) : available);
}

double EmptyStateSpec::buttonRowHeight(const Measures& parts) const
{
    return button ? button->top + parts.button.height : 0;
}

Size EmptyStateSpec::size(const Measures& parts) const
{
    // With the default glow and padding and no button, a title of 100 and a line cut to 340 give
    // 340 + 48 = 388.
    const double widest = std::max(
        {art.glowFrame.width, parts.titleWidth, lineWidth(parts.lineWidth), button ? parts.button.width : 0.0});
    return {widest + 2 * padding, parts.stackHeight + 2 * padding};
}

EmptyStateSpec emptyStateSpec(const Accent& accent, bool hasAction, bool prominent)
{
    EmptyStateSpec empty;
    empty.art.glow = accent.top.opacity(0.3);
    empty.art.tileFill = accent.gradient();
    empty.art.tileShadow = lift(accent.top);
    empty.art.symbolColor = Ink::onAccent();
    empty.title = {Font::cardTitle, Ink::primary(), 8, std::nullopt, true};
    empty.line = {Font::bodyText, Ink::secondary(), 4, 340, false};
    if (hasAction)
        empty.button = EmptyStateSpec::Button{PillButton{prominent, false}, 16};
    return empty;
}

} // namespace tessary::ui
