/*
 * Turns a corner radius and the context's colour scheme into the fill, shadow and edge of a glass
 * card, starting from Radius::panel until another radius is set.
 */
#include "TessaryUI/quick/Glass/GlassStyle.h"

#include "TessaryUI/Glass/Glass.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

GlassStyle::GlassStyle(QObject* parent) : Style(parent), radius_(Radius::panel) {}

void GlassStyle::setRadius(qreal radius)
{
    // The signal waits on changeInput()'s answer, so a false one leaves bindings to the radius
    // undisturbed.
    if (changeInput(radius_, radius))
        emit radiusChanged();
}

GlassStyleLook GlassStyle::build(const StyleContext& context) const
{
    const GlassSpec glass = glassSpec(radius_);
    const ColorScheme scheme = context.scheme;
    // The radius is taken from the spec's shape and not from radius_, so it belongs with the
    // corners read beside it.
    return {
        .radius = glass.shape.radius,
        .continuous = glass.shape.corners == Shape::Corners::continuous,
        .fill = toQColor(glass.fill, scheme),
        .shadowColor = toQColor(glass.shadow.color, scheme),
        .shadowRadius = glass.shadow.radius,
        .shadowX = glass.shadow.x,
        .shadowY = glass.shadow.y,
        .edgeTop = toQColor(glass.edge.top, scheme),
        .edgeBottom = toQColor(glass.edge.bottom, scheme),
        .edgeWidth = glass.edgeWidth,
    };
}

bool GlassStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
