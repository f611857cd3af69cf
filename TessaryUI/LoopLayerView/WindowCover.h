#pragma once

#include "TessaryKit/geometry/Rect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessary::ui {

/// One window straight below a screen's root, as the X server stacks them: a program's window, or the
/// frame a window manager put around one.
struct StackedWindow {
    std::uint32_t id = 0;
    /// Where it lies on the screen, its border included.
    tessary::Rect frame{};
    /// The width of its border, inside `frame`'s edges: the window's own origin lies this far in from
    /// the frame's top left corner.
    double border = 0;
    bool mapped = false;
    /// Whether it draws every point of its shape: not a window that only takes input, nor one that a
    /// compositor blends with what lies below (an alpha channel, an opacity below full).
    bool opaque = false;
    /// The parts of the screen it is drawn on when its program shaped it (the X server's SHAPE
    /// extension, the bounding region): rectangles measured from the window's own origin, as the server
    /// gives them, of which only what lies within `frame` counts. Nothing for an unshaped window, which
    /// is drawn on the whole of `frame`.
    std::optional<std::vector<tessary::Rect>> shape = std::nullopt;

    friend bool operator==(const StackedWindow&, const StackedWindow&) = default;
};

/// Whether nothing of `area` (a part of the window `own`, in screen points) can be seen: what of it lies
/// on `screen` lies wholly under the shapes of the mapped, opaque windows stacked above `own` in
/// `stack`, which runs from the bottom up. A part off the screen counts as hidden. A window `stack` does
/// not hold, or one not mapped, counts as seen: nothing is known of it that would hide it.
bool coveredWhole(const tessary::Rect& area, const tessary::Rect& screen, std::uint32_t own,
                  std::span<const StackedWindow> stack);

} // namespace tessary::ui
