#pragma once

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"

namespace tessary::ui {

/// How a pill looks in one state, from the inside out: the label's font and colour, its padding, the
/// capsule's fill and inside edge, the shadow, the opacity and scale of the whole, and the animation of
/// a change of the pressed state. The capsule is also the area that takes clicks.
struct PillSpec {
    FontToken font;
    Color foreground;
    double horizontalPadding = 0;
    double verticalPadding = 0;
    Shape shape = Shape::capsule();
    Gradient fill;
    Color edge;
    double edgeWidth = 1;
    Shadow shadow;
    double opacity = 1;
    /// Anchored at the centre.
    double scale = 1;
    /// Bound to the pressed state alone: a change of label, size or accent does not animate.
    Animation pressAnimation;

    friend bool operator==(const PillSpec&, const PillSpec&) = default;
};

/// A button drawn as a capsule around its label: plain or prominent (filled with the accent), small or large.
struct PillButton {
    bool prominent = false;
    bool large = false;

    /// The look for the button's state. A disabled button cannot be pressed; reduced motion keeps the
    /// scale at 1 but not the fade of the fill and opacity.
    PillSpec spec(bool enabled, bool pressed, bool reduceMotion, const Accent& accent) const;
};

} // namespace tessary::ui
