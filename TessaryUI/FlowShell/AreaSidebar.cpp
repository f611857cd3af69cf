#include "TessaryUI/FlowShell/AreaSidebar.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

TileRing AreaSidebar::chosenTileRing()
{
    // The kit's ring is the accent, which the chosen tile is filled with: drawn on the tile, it would be a
    // lighter line of the same hue. The ink that reads on the accent, the tile's symbol's, reads as well on
    // both ends of its fill as the kit's ring on the window; drawn opaque, inside the tile's edge, clear of
    // the title under the tile.
    const Color& ink = Ink::onAccent();
    return {.color = Color::adaptive({ink.dark().hex, 1}, {ink.light().hex, 1}), .width = 2, .inset = 2};
}

std::optional<int> AreaSidebar::shortcutDigit(std::size_t index)
{
    if (index >= 9)
        return std::nullopt;
    return static_cast<int>(index) + 1;
}

double AreaSidebar::progressLineWidth(double fraction)
{
    if (std::isnan(fraction))
        return progressWidth * 0.125;
    return progressWidth * std::min(std::max(fraction, 0.125), 1.0);
}

std::string AreaSidebar::spokenValue(const std::optional<AreaBusy>& busy, std::optional<std::int64_t> count,
                                     const std::string& countSpoken)
{
    std::string busyText;
    if (busy) {
        const double* done = busy->fraction();
        // A share that is no finite number has no percent to read; it is read as work going on.
        if (!done || !std::isfinite(*done))
            busyText = Copy::Flow::working();
        else
            // Kept within range so that rounding a wild share stays defined.
            busyText = Copy::Flow::busy(std::llround(std::clamp(*done * 100, -1e15, 1e15)));
    }
    const std::string spokenCount = count && *count >= 1 ? countSpoken : std::string();
    if (busyText.empty())
        return spokenCount;
    if (spokenCount.empty())
        return busyText;
    return busyText + ", " + spokenCount;
}

} // namespace tessary::ui
