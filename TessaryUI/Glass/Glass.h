#pragma once

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/DesignTokens.h"

namespace tessary::ui {

/// The glass card put behind any content, layered back to front: the filled shape casting its shadow,
/// the content, and a one-point edge drawn inside the outline, lighter at the top than at the bottom.
/// The card takes exactly the content's frame and neither clips nor insets it; no blur or material is
/// used, the translucency is the fill's own alpha.
struct GlassSpec {
    Shape shape;
    Color fill;
    /// Cast by the background shape alone, so the content casts none.
    Shadow shadow;
    Gradient edge;
    double edgeWidth = 1;

    friend bool operator==(const GlassSpec&, const GlassSpec&) = default;
};

/// The glass card with corner radius `radius`; the application's panels pass `Radius::panel`.
GlassSpec glassSpec(double radius);

} // namespace tessary::ui
