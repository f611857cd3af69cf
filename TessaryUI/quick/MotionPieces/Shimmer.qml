import QtQuick
import TessaryUI

// One soft band of white light sent across the frame from left to right each time `trigger` changes: a
// glint that marks a fresh change. Laid over another view it lights that view; it takes no clicks and
// draws nothing offscreen.
ShimmerView {
    Accessible.ignored: true
    enabled: false
}
