/*
 * Decides what a key does from the field's state alone; the caller must carry out the Outcome.
 */
#include "TessaryUI/FieldPieces/FindField.h"

namespace tessary::ui::FindField {

Outcome press(Key key, bool textEmpty, bool hasList)
{
    switch (key) {
    case Key::escape:
        if (!textEmpty)
            return {true, true, false};
        return {true, false, true};
    case Key::down:
        if (!hasList)
            return {};
        return {true, false, true};
    }
    // The default Outcome leaves the key unhandled.
    return {};
}

} // namespace tessary::ui::FindField
