#include "TessaryUI/LookPieces/EmptyState.h"

namespace tessary::ui {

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
