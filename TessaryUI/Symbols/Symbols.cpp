/*
 * Holds the set of symbol names and the arithmetic for drawing them beside text. A name is checked
 * against the sorted table before it becomes a file name, while size and line thickness are worked
 * out separately from the font's point size and weight.
 */
#include "TessaryUI/Symbols/Symbols.h"

#include <algorithm>
#include <array>

namespace tessary::ui::Symbols {

namespace {

// Kept sorted: looked up by binary search. Each name has its file in svg/.
constexpr std::array<std::string_view, 48> symbolNames{
    "arrow.clockwise",
    "arrow.down.circle",
    "arrow.uturn.backward",
    "checkmark",
    "checkmark.circle.fill",
    "checkmark.seal",
    "chevron.down",
    "chevron.left",
    "chevron.right",
    "chevron.up.chevron.down",
    "clock.arrow.circlepath",
    "clock.badge.exclamationmark",
    "desktopcomputer",
    "doc.on.doc",
    "ellipsis",
    "exclamationmark.circle.fill",
    "exclamationmark.triangle",
    "exclamationmark.triangle.fill",
    "externaldrive.fill.badge.checkmark",
    "eye.slash",
    "folder",
    "gamecontroller",
    "gearshape",
    "globe",
    "info.circle",
    "key.fill",
    "lock",
    "lock.fill",
    "lock.shield",
    "magnifyingglass",
    "minus",
    "moon.zzz",
    "network",
    "plus",
    "plus.circle.fill",
    "power",
    "puzzlepiece.extension",
    "shippingbox",
    "sparkles",
    "square.grid.2x2",
    "square.on.square",
    "trash",
    "tray",
    "wifi.slash",
    "xmark",
    "xmark.app",
    "xmark.app.fill",
    "xmark.circle.fill",
};

// Stops the build when a name is added out of order, which would make the binary search miss
// names. An array size larger than the list fails here too, as the spare entries are empty and
// sort first.
static_assert(std::is_sorted(symbolNames.begin(), symbolNames.end()));

} // namespace

std::span<const std::string_view> names() { return symbolNames; }

std::optional<std::string> fileName(std::string_view name)
{
    if (!std::binary_search(symbolNames.begin(), symbolNames.end(), name))
        return std::nullopt;
    std::string file(name);
    file.append(".svg");
    return file;
}

double strokeScale(FontWeight weight)
{
    // The stem of the system font's "l" at the weight, over its stem at the regular weight.
    switch (weight) {
    case FontWeight::ultraLight:
        return 0.27;
    case FontWeight::thin:
        return 0.52;
    case FontWeight::light:
        return 0.75;
    case FontWeight::regular:
        return 1;
    case FontWeight::medium:
        return 1.27;
    case FontWeight::semibold:
        return 1.53;
    case FontWeight::bold:
        return 1.81;
    case FontWeight::heavy:
        return 2.07;
    case FontWeight::black:
        return 2.34;
    }
    // Reached for a value outside the enumerators, which draws lines as the file has them.
    return 1;
}

double glyphScale(double pointSize, double width, double height)
{
    // At 10 points a 20 by 10 glyph has an extent of max(10, 16) = 16, so the scale is 7.27 / 16,
    // about 0.454, and it is drawn about 9.09 points wide, 1.25 times the capital height. An
    // extent of zero gives 0 instead of a division by zero.
    const double extent = std::max(height, width / 1.25);
    return extent > 0 ? pointSize * capHeightPerPoint / extent : 0;
}

double strokeWidth(FontWeight weight, double fileWidth, std::optional<double> widest)
{
    // A 2-unit line at bold comes to 3.62; a bound of 3 cuts it to 3, and a bound of 1.5 only to
    // 2. Light weights still go below the file's width, here to 1.5.
    const double drawn = fileWidth * strokeScale(weight);
    // A bound never makes a line thinner than its file draws it.
    return widest ? std::min(drawn, std::max(fileWidth, *widest)) : drawn;
}

} // namespace tessary::ui::Symbols
