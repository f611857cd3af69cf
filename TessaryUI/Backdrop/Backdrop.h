#pragma once

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"

namespace tessary::ui {

enum class BlendMode { normal, screen };

/// The background of the kit's windows and sheets, filling the whole window, title bar and every edge
/// included; back to front: the behind-window material, the window gradient, and the accent glow
/// spreading from just above the top centre.
struct BackdropSpec {
    /// Whether the system's behind-window material lies under the gradient.
    bool material = false;
    Gradient window;
    /// How opaque each end of the window gradient is drawn; below 1 the material shows through.
    double topOpacity = 1;
    double bottomOpacity = 1;
    /// A radial gradient from this colour to clear.
    Color glow;
    double glowOpacity = 0;
    BlendMode glowBlend = BlendMode::normal;
    /// The glow's centre as a share of the frame's width and height.
    Point glowCenter{0.5, -0.05};
    double glowStartRadius = 4;
    double glowEndRadius = 420;

    friend bool operator==(const BackdropSpec&, const BackdropSpec&) = default;
};

/// The backdrop in the given scheme. `reduceTransparency` is the system's setting; `offscreen` is true
/// where nobody sees the view. Either makes the gradient opaque; offscreen also leaves out the material.
BackdropSpec backdropSpec(const Accent& accent, ColorScheme scheme, bool reduceTransparency, bool offscreen);

} // namespace tessary::ui
