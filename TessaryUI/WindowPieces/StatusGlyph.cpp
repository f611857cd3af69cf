#include "TessaryUI/WindowPieces/StatusGlyph.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui::StatusGlyph {

Badge badge(Mark mark, double height)
{
    const double s = height / 18;
    Badge badge;
    // Reaches half a grid point below the image, so that nothing of the glyph is left under the badge.
    badge.cut = tessary::Rect(9.5 * s, -0.5 * s, 9 * s, 9 * s);
    switch (mark) {
    case Mark::attention:
        badge.marks.push_back({tessary::Rect(11.5 * s, s, 5.5 * s, 5.5 * s), 2.75 * s, true});
        break;
    case Mark::paused:
        for (const double x : {11.5, 14.5})
            badge.marks.push_back({tessary::Rect(x * s, s, 1.8 * s, 5.5 * s), 0.9 * s, false});
        break;
    }
    return badge;
}

std::string description(std::string_view base, Mark mark)
{
    return mark == Mark::paused ? Copy::MenuBar::paused(base) : Copy::MenuBar::attention(base);
}

} // namespace tessary::ui::StatusGlyph
