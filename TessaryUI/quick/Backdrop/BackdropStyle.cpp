/*
 * Turns the style context into the look the backdrop offers QML. On each choose, a fresh look is
 * built from the accent, the scheme and the transparency setting, then passed with the held one to
 * keep, whose answer choose returns.
 */
#include "TessaryUI/quick/Backdrop/BackdropStyle.h"

#include "TessaryUI/Backdrop/Backdrop.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QPointF>

namespace tessary::ui::quick {

namespace {

// No behind-window material is drawn on this platform.
constexpr bool windowMaterialAvailable = false;

} // namespace

BackdropStyle::BackdropStyle(QObject* parent) : Style(parent) {}

BackdropStyleLook BackdropStyle::build(const StyleContext& context) const
{
    // The last argument is true whatever context.offscreen says, because windowMaterialAvailable
    // is false here; were that constant true, offscreen alone would decide.
    const BackdropSpec backdrop = backdropSpec(context.accent, context.scheme, context.reduceTransparency,
                                               context.offscreen || !windowMaterialAvailable);
    const ColorScheme scheme = context.scheme;
    // The spec's separate opacities are folded into the colours here, so QML must not apply them a
    // second time.
    return {
        .material = backdrop.material,
        .windowTop = toQColor(backdrop.window.top.opacity(backdrop.topOpacity), scheme),
        .windowBottom = toQColor(backdrop.window.bottom.opacity(backdrop.bottomOpacity), scheme),
        .glowColor = toQColor(backdrop.glow.opacity(backdrop.glowOpacity), scheme),
        .glowCenter = QPointF(backdrop.glowCenter.x, backdrop.glowCenter.y),
        .glowStartRadius = backdrop.glowStartRadius,
        .glowEndRadius = backdrop.glowEndRadius,
        .glowScreen = backdrop.glowBlend == BlendMode::screen,
    };
}

bool BackdropStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
