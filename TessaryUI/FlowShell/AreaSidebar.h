#pragma once

#include "TessaryUI/Tokens/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tessary::ui {

/// An area at work: the share of its work done (0 to 1), or work whose share cannot be told.
struct AreaBusy {
    struct Unknown {
        friend bool operator==(Unknown, Unknown) { return true; }
    };
    std::variant<double, Unknown> state;

    static AreaBusy fraction(double done) { return {done}; }
    static AreaBusy unknown() { return {Unknown{}}; }
    const double* fraction() const { return std::get_if<double>(&state); }
    friend bool operator==(const AreaBusy&, const AreaBusy&) = default;
};

/// The ring that shows the keyboard is on the sidebar, around the chosen tile. Numbers are points.
struct TileRing {
    Color color;
    double width = 0;
    /// How far inside the tile's edge the ring's outer edge lies.
    double inset = 0;

    friend bool operator==(const TileRing&, const TileRing&) = default;
};

/// The rules of the sidebar of a flow window's areas: one tile per area, Command-1 to Command-9 for the
/// first nine, a progress line under a busy tile's symbol.
struct AreaSidebar {
    static constexpr double width = 72;
    static constexpr double iconWidth = 40;
    static constexpr double iconHeight = 32;
    static constexpr double progressWidth = 24;
    static constexpr double progressHeight = 3;

    /// The ring around the chosen tile while the column has the keyboard.
    static TileRing chosenTileRing();

    /// The digit of a tile's Command shortcut: 1 to 9 for the first nine tiles, none later.
    static std::optional<int> shortcutDigit(std::size_t index);

    /// The drawn width of a fraction's progress line: an eighth of the track at least (also for a
    /// fraction that is not a number), the whole track at most.
    static double progressLineWidth(double fraction);

    /// What a screen reader reads for a tile: "46% done, 2 apps", "In progress", or nothing for an idle
    /// tile without a count. A count below 1 is neither shown nor read.
    static std::string spokenValue(const std::optional<AreaBusy>& busy, std::optional<std::int64_t> count,
                                   const std::string& countSpoken);
};

} // namespace tessary::ui
