#pragma once

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <optional>

namespace tessary::ui {

/// The kit's determinate progress bar: a capsule track with an accent fill growing from the leading
/// edge, never narrower than it is high, so an empty bar shows a round dot. To accessibility it is a
/// progress bar of its title, with the value clamped into 0…1. Numbers are points.
struct GlassProgressSpec {
    Color track;
    Color trackStroke;
    double trackStrokeWidth = 1;
    /// The fill's gradient is the accent's; its glow is the accent's top colour.
    double glowOpacity = 0.45;
    double glowRadius = 4;

    /// The value as drawn and spoken: 0…1, and 0 for a value that is not a number.
    static double clamped(double value);
    /// The fill's width in a bar of `width` × `height`: the clamped share of the width, at least
    /// `height`. Sizes that are not finite numbers count as 0.
    static double fillWidth(double value, double width, double height);
    /// A change of value springs slowly; under reduced motion the fill jumps.
    static std::optional<Animation> animation(bool reduce) { return Motion::slow(reduce); }

    friend bool operator==(const GlassProgressSpec&, const GlassProgressSpec&) = default;
};

GlassProgressSpec glassProgressSpec();

} // namespace tessary::ui
