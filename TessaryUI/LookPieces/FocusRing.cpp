/*
 * Colours the focus ring and computes the scroll position that reveals a focused control.
 */
#include "TessaryUI/LookPieces/FocusRing.h"

#include <algorithm>

namespace tessary::ui {

FocusRingLook focusRingLook(const Accent& accent)
{
    FocusRingLook look;
    look.color = accent.top.opacity(0.75);
    return look;
}

double scrollToShow(double at, double viewHeight, double first, double last, double top, double bottom, double margin)
{
    double to = at;
    if (bottom + margin > at + viewHeight)
        to = bottom + margin - viewHeight;
    // Testing the top last lets it win: at 0 in a view 100 high, a control from 50 to 200 with
    // margin 3 gives 103, then 47.
    if (top - margin < to)
        to = top - margin;
    // std::clamp needs ordered bounds, hence the max for a last below first.
    return std::clamp(to, first, std::max(first, last));
}

} // namespace tessary::ui
