#include "TessaryUI/quick/SettingsTabs/FormStyle.h"

#include "TessaryUI/SettingsTabs/FormLook.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

FormStyle::FormStyle(QObject* parent) : Style(parent) {}

QVariantMap FormStyle::build(const StyleContext& context) const
{
    const FormLook look = formLook();
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("padding"), look.padding},
        {QStringLiteral("sectionSpacing"), look.sectionSpacing},
        {QStringLiteral("radius"), look.radius},
        {QStringLiteral("paddingX"), look.paddingX},
        {QStringLiteral("rowPaddingY"), look.rowPaddingY},
        {QStringLiteral("rowSpacing"), look.rowSpacing},
        {QStringLiteral("labelSpacing"), look.labelSpacing},
        {QStringLiteral("separatorHeight"), look.separatorHeight},
        {QStringLiteral("fill"), toQColor(look.fill, scheme)},
        {QStringLiteral("stroke"), toQColor(look.stroke, scheme)},
        {QStringLiteral("separator"), toQColor(look.separator, scheme)},
        {QStringLiteral("labelFont"), toQFont(look.labelFont)},
        {QStringLiteral("labelColor"), toQColor(look.labelColor, scheme)},
        {QStringLiteral("detailFont"), toQFont(look.detailFont)},
        {QStringLiteral("detailColor"), toQColor(look.detailColor, scheme)},
        {QStringLiteral("buttonFill"), toQColor(look.buttonFill, scheme)},
        {QStringLiteral("switchTrack"), toQColor(look.switchTrack, scheme)},
        {QStringLiteral("sheetFill"), toQColor(look.sheetFill, scheme)},
        {QStringLiteral("textBackground"), toQColor(look.textBackground, scheme)},
        {QStringLiteral("sheetTitleFont"), toQFont(look.sheetTitleFont)},
        {QStringLiteral("reportFont"), toQFont(look.reportFont)},
    };
}

} // namespace tessary::ui::quick
