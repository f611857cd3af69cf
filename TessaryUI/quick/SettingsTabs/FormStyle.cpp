/*
 * Converts the values of `formLook()` for plain grouped forms and their sheets. One look covers
 * both, so a sheet and the form behind it can share the same fonts and scheme colours. `choose`
 * builds it for the context and passes it to `keep` with the stored look.
 */
#include "TessaryUI/quick/SettingsTabs/FormStyle.h"

#include "TessaryUI/SettingsTabs/FormLook.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

FormStyle::FormStyle(QObject* parent) : Style(parent) {}

FormStyleLook FormStyle::build(const StyleContext& context) const
{
    const FormLook look = formLook();
    const ColorScheme scheme = context.scheme;
    // Lengths are passed on as they are, fonts become QFont, and colours are resolved for the
    // scheme, so a change of scheme needs a new build. The order must match `FormStyleLook`.
    return {
        .padding = look.padding,
        .sectionSpacing = look.sectionSpacing,
        .radius = look.radius,
        .paddingX = look.paddingX,
        .rowPaddingY = look.rowPaddingY,
        .rowSpacing = look.rowSpacing,
        .labelSpacing = look.labelSpacing,
        .separatorHeight = look.separatorHeight,
        .fill = toQColor(look.fill, scheme),
        .stroke = toQColor(look.stroke, scheme),
        .separator = toQColor(look.separator, scheme),
        .labelFont = toQFont(look.labelFont),
        .labelColor = toQColor(look.labelColor, scheme),
        .detailFont = toQFont(look.detailFont),
        .detailColor = toQColor(look.detailColor, scheme),
        .buttonFill = toQColor(look.buttonFill, scheme),
        .switchTrack = toQColor(look.switchTrack, scheme),
        .sheetFill = toQColor(look.sheetFill, scheme),
        .textBackground = toQColor(look.textBackground, scheme),
        .sheetTitleFont = toQFont(look.sheetTitleFont),
        .reportFont = toQFont(look.reportFont),
    };
}

bool FormStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
