#pragma once

#include "TessaryUI/LoopLayerView/LayerModel.h"
#include "TessaryUI/Motion/Motion.h"

#include <optional>

namespace tessary::ui {

/// A small accent dot whose opacity breathes, and a symbol that breathes in scale and opacity: endless
/// loops on a `LoopLayer`, still (full size, full opacity) when motion is reduced, nobody sees them or
/// they are drawn offscreen.
namespace Pulse {

/// "opacity" 1 → 0.35 over 0.9 s and back, ease-in-out, without end: one breath lasts 1.8 s.
LayerAnimation dotLoop();
/// A group of "transform.scale" 0.94 → 1.08 and "opacity" 0.75 → 1 over 1.1 s and back, ease-in-out,
/// without end.
LayerAnimation glyphLoop();
/// The glyph's square frame: 1.4 × the symbol's point size.
double glyphFrame(double size);
/// A size as drawn: sizes that are not finite positive numbers draw nothing.
double drawnSize(double size);

} // namespace Pulse

/// A number whose digits roll to a new value: up when it grows, down when it shrinks, ease-out over
/// 0.6 s. Under reduced motion, and when only the text changes, the new text simply replaces the old.
namespace RollingNumber {

enum class Roll { none, up, down };

struct Change {
    Roll roll = Roll::none;
    /// Nothing when the text changes at once.
    std::optional<Animation> animation;
    friend bool operator==(const Change&, const Change&) = default;
};

Change change(double from, double to, bool reduce);

} // namespace RollingNumber

} // namespace tessary::ui
