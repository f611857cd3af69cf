#pragma once

#include "TessaryUI/LoopLayerView/WindowCover.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tessary::ui {

/// The windows straight below a screen's root, bottom first, kept as the X server tells of their
/// changes (the root's substructure events), so that what covers a window is worked out without asking
/// the server about every window again. What an event does not tell (whether a new window draws all of
/// itself, its shape) is set once it has been asked.
class WindowStack {
public:
    /// Starts again from the windows as the server lists them, bottom first.
    void reset(std::vector<StackedWindow> windows);
    const std::vector<StackedWindow>& windows() const { return windows_; }
    /// The window `id`; nothing when the stack does not hold it.
    const StackedWindow* find(std::uint32_t id) const;
    StackedWindow* find(std::uint32_t id);

    /// A window made or put below the root: on top of all others, unmapped when made. One held already is
    /// left where it is.
    void add(const StackedWindow& window);
    /// A window destroyed or put below another window; nothing when the stack does not hold it.
    void remove(std::uint32_t id);
    /// A window mapped or unmapped.
    void setMapped(std::uint32_t id, bool mapped);
    /// A window moved, resized or restacked: its frame and border now, and the window right below it (0
    /// when it lies at the bottom). False when the stack holds the window but not the one it lies above:
    /// the order is no longer known, and the caller lists the windows again.
    bool configure(std::uint32_t id, const tessary::Rect& frame, double border, std::uint32_t above);
    /// A window moved by the server after its parent's resize.
    void move(std::uint32_t id, double x, double y);
    /// A window raised to the top, or lowered to the bottom, of the stack.
    void circulate(std::uint32_t id, bool toTop);

private:
    std::vector<StackedWindow>::iterator at(std::uint32_t id);

    std::vector<StackedWindow> windows_;
};

} // namespace tessary::ui
