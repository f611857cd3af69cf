#pragma once

#include "TessaryKit/geometry/Rect.h"

#include <cstdint>
#include <span>

namespace tessary::ui {

/// One window straight below a screen's root, as the X server stacks them: a program's window, or the
/// frame a window manager put around one.
struct StackedWindow {
    std::uint32_t id = 0;
    /// Where it lies on the screen, its border included.
    tessary::Rect frame;
    bool mapped = false;
    /// Whether it draws every point of its frame: not a window that only takes input, nor one that a
    /// compositor blends with what lies below (an alpha channel, an opacity below full).
    bool opaque = false;
};

/// Whether nothing of `area` (a part of the window `own`, in screen points) can be seen: what of it lies
/// on `screen` lies wholly under the mapped, opaque windows stacked above `own` in `stack`, which runs
/// from the bottom up. A part off the screen counts as hidden. A window `stack` does not hold, or one
/// not mapped, counts as seen: nothing is known of it that would hide it.
bool coveredWhole(const tessary::Rect& area, const tessary::Rect& screen, std::uint32_t own,
                  std::span<const StackedWindow> stack);

} // namespace tessary::ui
