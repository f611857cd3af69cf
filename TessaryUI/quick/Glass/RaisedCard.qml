import QtQuick
import TessaryUI

// The card behind a block of content that stands out from the window: the glass surface at the kit's
// card radius (14 points). Pad the content first; the card takes exactly this item's frame.
Glass {
    radius: 14
}
