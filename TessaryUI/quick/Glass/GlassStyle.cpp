#include "TessaryUI/quick/Glass/GlassStyle.h"

#include "TessaryUI/Glass/Glass.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

GlassStyle::GlassStyle(QObject* parent) : Style(parent), radius_(Radius::panel) {}

void GlassStyle::setRadius(qreal radius)
{
    if (changeInput(radius_, radius))
        emit radiusChanged();
}

QVariantMap GlassStyle::build(const StyleContext& context) const
{
    const GlassSpec glass = glassSpec(radius_);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("radius"), glass.shape.radius},
        {QStringLiteral("continuous"), glass.shape.corners == Shape::Corners::continuous},
        {QStringLiteral("fill"), toQColor(glass.fill, scheme)},
        {QStringLiteral("shadowColor"), toQColor(glass.shadow.color, scheme)},
        {QStringLiteral("shadowRadius"), glass.shadow.radius},
        {QStringLiteral("shadowX"), glass.shadow.x},
        {QStringLiteral("shadowY"), glass.shadow.y},
        {QStringLiteral("edgeTop"), toQColor(glass.edge.top, scheme)},
        {QStringLiteral("edgeBottom"), toQColor(glass.edge.bottom, scheme)},
        {QStringLiteral("edgeWidth"), glass.edgeWidth},
    };
}

} // namespace tessary::ui::quick
