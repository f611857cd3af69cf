/*
 * Resolves the focus ring's accent colour for the current scheme, and gives QML access to the
 * shared scrolling calculation.
 */
#include "TessaryUI/quick/LookPieces/FocusRingStyle.h"

#include "TessaryUI/LookPieces/FocusRing.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

FocusRingStyle::FocusRingStyle(QObject* parent) : Style(parent) {}

FocusRingStyleLook FocusRingStyle::build(const StyleContext& context) const
{
    const FocusRingLook look = focusRingLook(context.accent);
    return {.color = toQColor(look.color, context.scheme), .width = look.width, .outset = look.outset};
}

qreal FocusRingStyle::scrollToShow(qreal at, qreal viewHeight, qreal first, qreal last, qreal top, qreal bottom,
                                   qreal margin) const
{
    // The ui:: prefix is needed: inside this class the bare name finds this method first, and it
    // would call itself without end.
    return ui::scrollToShow(at, viewHeight, first, last, top, bottom, margin);
}

bool FocusRingStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
