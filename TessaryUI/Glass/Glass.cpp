/*
 * Builds the card from surface tokens; only the corner radius varies from one caller to another.
 */
#include "TessaryUI/Glass/Glass.h"

namespace tessary::ui {

GlassSpec glassSpec(double radius)
{
    return {
        .shape = Shape::roundedRectangle(radius),
        .fill = Surface::card(),
        .shadow = {Surface::shadow(), 10, 0, 3},
        .edge = {Surface::sheen(), Surface::cardStroke()},
        .edgeWidth = 1,
    };
}

} // namespace tessary::ui
