/*
 * Derives the values a window background is drawn with from its arguments and the shared colour
 * tokens.
 */
#include "TessaryUI/Backdrop/Backdrop.h"

namespace tessary::ui {

BackdropSpec backdropSpec(const Accent& accent, ColorScheme scheme, bool reduceTransparency, bool offscreen)
{
    const bool opaque = reduceTransparency || offscreen;
    const bool dark = scheme == ColorScheme::dark;
    BackdropSpec backdrop;
    // Follows `offscreen` alone: reduced transparency keeps the material, under a gradient drawn
    // at opacity 1.
    backdrop.material = !offscreen;
    backdrop.window = {Surface::windowTop(), Surface::windowBottom()};
    backdrop.topOpacity = opaque ? 1.0 : 0.86;
    backdrop.bottomOpacity = opaque ? 1.0 : 0.94;
    backdrop.glow = accent.top;
    backdrop.glowOpacity = dark ? 0.3 : 0.22;
    backdrop.glowBlend = dark ? BlendMode::screen : BlendMode::normal;
    return backdrop;
}

} // namespace tessary::ui
