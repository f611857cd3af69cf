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

QVariantMap BackdropStyle::build(const StyleContext& context) const
{
    const BackdropSpec backdrop = backdropSpec(context.accent, context.scheme, context.reduceTransparency,
                                               context.offscreen || !windowMaterialAvailable);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("material"), backdrop.material},
        {QStringLiteral("windowTop"), toQColor(backdrop.window.top.opacity(backdrop.topOpacity), scheme)},
        {QStringLiteral("windowBottom"), toQColor(backdrop.window.bottom.opacity(backdrop.bottomOpacity), scheme)},
        {QStringLiteral("glowColor"), toQColor(backdrop.glow.opacity(backdrop.glowOpacity), scheme)},
        {QStringLiteral("glowCenter"), QPointF(backdrop.glowCenter.x, backdrop.glowCenter.y)},
        {QStringLiteral("glowStartRadius"), backdrop.glowStartRadius},
        {QStringLiteral("glowEndRadius"), backdrop.glowEndRadius},
        {QStringLiteral("glowScreen"), backdrop.glowBlend == BlendMode::screen},
    };
}

} // namespace tessary::ui::quick
