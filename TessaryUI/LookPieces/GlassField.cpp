/*
 * Chooses a glass field's font, colours and border from its kind and focus, and supplies the names
 * screen readers use.
 */
#include "TessaryUI/LookPieces/GlassField.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/Tokens/DesignTokens.h"

namespace tessary::ui {

GlassFieldSpec glassFieldSpec(GlassFieldSpec::Kind kind, bool focused, const Accent& accent)
{
    GlassFieldSpec field;
    field.font = Font::bodyText;
    // Secure gets the same spec as plain, so hiding the characters is up to whoever draws the
    // field.
    if (kind == GlassFieldSpec::Kind::monospaced)
        field.font.design = FontDesign::monospaced;
    field.textColor = Ink::primary();
    field.promptColor = Ink::tertiary();
    field.fill = Surface::control();
    field.border = focused ? accent.top.opacity(0.8) : Surface::controlStroke();
    field.borderWidth = focused ? 1.5 : 1;
    field.symbolColor = Ink::tertiary();
    field.clearColor = Ink::tertiary();
    return field;
}

namespace GlassField {

std::string accessibleName(std::string_view prompt, const std::optional<std::string>& label)
{
    // A label that is present but empty still wins; the prompt stands in just for an absent one.
    return label ? *label : std::string(prompt);
}

std::string clearLabel() { return Copy::Find::clear(); }

} // namespace GlassField

} // namespace tessary::ui
