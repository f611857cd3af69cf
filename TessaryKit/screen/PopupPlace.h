#pragma once

// Where a pop-up opens in its window: a menu dropped from a control or opened at a click, kept inside the
// part of the window that the screens show, as the system keeps its own menus on the screen. Rectangles
// are in points, in the window's coordinates, the origin at its top left.

#include "TessaryKit/geometry/Rect.h"

namespace tessary::PopupPlace {

struct Options {
    /// Between what the pop-up opens from and the pop-up.
    double gap = 0;
    /// Kept clear inside each edge of the room.
    double margin = 0;
    /// Ends where what it opens from ends, as under a button at a pane's right edge; else starts where it
    /// starts.
    bool endAligned = false;
};

struct Placed {
    /// The pop-up's rectangle: shorter than it asked where the room is, and its lines then scroll.
    Rect frame;
    /// Opened above what it opens from.
    bool above = false;
    friend bool operator==(const Placed&, const Placed&) = default;
};

/// Where a pop-up of `size` opens from `from` (a control's rectangle, or a click's point as a rectangle
/// without area) inside `room`: below it when it fits there, else above it when it fits there, else on
/// the side with more room, cut to that room. Across, it is moved back inside the room, and cut to it
/// when wider. A room without area once its margins are kept leaves the pop-up below `from`, uncut.
Placed place(const Rect& room, const Rect& from, Size size, const Options& options);

} // namespace tessary::PopupPlace
