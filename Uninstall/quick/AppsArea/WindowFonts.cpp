/*
 * Turns tokens of the kit into `QFont` values for QML: four getters pass on a named token, two put
 * their own together.
 */
#include "Uninstall/quick/AppsArea/WindowFonts.h"

#include "TessaryUI/Tokens/DesignTokens.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace uninstall::quick {

namespace {

namespace Font = tessary::ui::Font;
using tessary::ui::FontDesign;
using tessary::ui::FontToken;
using tessary::ui::FontWeight;
using tessary::ui::quick::toQFont;

} // namespace

QFont WindowFonts::roundedSmall() const { return toQFont(Font::roundedSmall); }
QFont WindowFonts::captionText() const { return toQFont(Font::captionText); }
QFont WindowFonts::cardTitle() const { return toQFont(Font::cardTitle); }
QFont WindowFonts::buttonLabel() const { return toQFont(Font::buttonLabel); }
// Built here from size, weight and design, so a change to the kit's named tokens does not reach
// it; the same goes for `monospacedSmall`.
QFont WindowFonts::badge() const { return toQFont(FontToken{11, FontWeight::semibold, FontDesign::standard}); }
QFont WindowFonts::monospacedSmall() const
{
    return toQFont(FontToken{11, FontWeight::regular, FontDesign::monospaced});
}

} // namespace uninstall::quick
