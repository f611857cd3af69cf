/*
 * Sizes a drawn key around its name, places its lip and fills in its colours.
 */
#include "TessaryUI/LookPieces/KeyCap.h"

#include <algorithm>

namespace tessary::ui {

Size KeyCapSpec::size(Size text) const
{
    // Only the width is padded: a name 8 wide needs 18 and gets the minimum 20, one 30 wide gets
    // 40.
    return {std::max(minimumSize.width, text.width + 2 * horizontalPadding), std::max(minimumSize.height, text.height)};
}

Rect KeyCapSpec::lipFrame(Size key) const
{
    // A 20 by 20 key has its lip at x 3, y 18.5, 14 wide.
    return {lipInset, key.height - lipHeight, std::max(0.0, key.width - 2 * lipInset), lipHeight};
}

KeyCapSpec keyCapSpec()
{
    KeyCapSpec key;
    key.textColor = Ink::secondary();
    key.fill = Surface::control();
    key.border = Surface::controlStroke();
    key.lipColor = Surface::controlStroke();
    return key;
}

} // namespace tessary::ui
