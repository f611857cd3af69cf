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

/// Where a scrolled view goes so that the control Tab has brought the keyboard to shows, with its ring.
/// The view's top edge stands at `at` in its content, which it may move from `first` to `last`; the
/// control spans `top` to `bottom` of the content. The view moves the least that shows the control and
/// `margin` around it, not at all while it shows already, and to the control's top for a control taller
/// than the view.
double scrollToShow(double at, double viewHeight, double first, double last, double top, double bottom, double margin);

} // namespace tessary::ui
