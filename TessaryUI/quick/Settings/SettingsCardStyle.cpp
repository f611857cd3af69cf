/*
 * Turns the values of `settingsCardLook()` into Qt fonts and colours that QML can use. `choose`
 * has `build` make a whole new look for the given context, then hands it to `keep` together with
 * the stored one.
 */
#include "TessaryUI/quick/Settings/SettingsCardStyle.h"

#include "TessaryUI/Settings/SettingsLayout.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

SettingsCardStyle::SettingsCardStyle(QObject* parent) : Style(parent) {}

SettingsCardStyleLook SettingsCardStyle::build(const StyleContext& context) const
{
    const SettingsCardLook look = settingsCardLook();
    const ColorScheme scheme = context.scheme;
    // Designated initializers must follow the order in which the struct declares its fields. A
    // length left out here would compile and stay 0.
    return {
        .spacing = look.spacing,
        .titleIndent = look.titleIndent,
        .paddingX = look.paddingX,
        .radius = look.radius,
        .separatorHeight = look.separatorHeight,
        .separator = toQColor(look.separator, scheme),
        .titleSpacing = look.titleSpacing,
        .titleFont = toQFont(look.titleFont),
        .titleColor = toQColor(look.titleColor, scheme),
        .detailFont = toQFont(look.detailFont),
        .detailColor = toQColor(look.detailColor, scheme),
        .rowSpacing = look.rowSpacing,
        .rowPaddingY = look.rowPaddingY,
    };
}

bool SettingsCardStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
