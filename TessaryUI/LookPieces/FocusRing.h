#pragma once

#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/Color.h"

namespace tessary::ui {

/// The ring around the control that has the keyboard focus, lit in the accent as the find field's edge
/// lights: drawn a little outside the control's edge, following its corners, so that it covers nothing of
/// the control. Numbers are points.
struct FocusRingLook {
    Color color;
    double width = 2.5;
    /// How far the ring's outer edge lies outside the control's edge.
    double outset = 3;

    friend bool operator==(const FocusRingLook&, const FocusRingLook&) = default;
};

FocusRingLook focusRingLook(const Accent& accent);

} // namespace tessary::ui
