#include "TessaryUI/Symbols/Symbols.h"

#include <algorithm>
#include <array>

namespace tessary::ui::Symbols {

namespace {

// Kept sorted: looked up by binary search. Each name has its file in svg/.
constexpr std::array<std::string_view, 14> symbolNames{
    "checkmark",
    "checkmark.seal",
    "chevron.right",
    "clock.arrow.circlepath",
    "exclamationmark.triangle.fill",
    "eye.slash",
    "folder",
    "gearshape",
    "magnifyingglass",
    "puzzlepiece.extension",
    "sparkles",
    "trash",
    "tray",
    "xmark",
};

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

} // namespace tessary::ui::Symbols
