#include "TessaryUI/LookPieces/FocusRing.h"

namespace tessary::ui {

FocusRingLook focusRingLook(const Accent& accent)
{
    FocusRingLook look;
    look.color = accent.top.opacity(0.75);
    return look;
}

} // namespace tessary::ui
