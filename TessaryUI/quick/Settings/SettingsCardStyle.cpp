#include "TessaryUI/quick/Settings/SettingsCardStyle.h"

#include "TessaryUI/Settings/SettingsLayout.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

SettingsCardStyle::SettingsCardStyle(QObject* parent) : Style(parent) {}

QVariantMap SettingsCardStyle::build(const StyleContext& context) const
{
    const SettingsCardLook look = settingsCardLook();
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("spacing"), look.spacing},
        {QStringLiteral("titleIndent"), look.titleIndent},
        {QStringLiteral("paddingX"), look.paddingX},
        {QStringLiteral("radius"), look.radius},
        {QStringLiteral("separatorHeight"), look.separatorHeight},
        {QStringLiteral("separator"), toQColor(look.separator, scheme)},
        {QStringLiteral("titleSpacing"), look.titleSpacing},
        {QStringLiteral("titleFont"), toQFont(look.titleFont)},
        {QStringLiteral("titleColor"), toQColor(look.titleColor, scheme)},
        {QStringLiteral("detailFont"), toQFont(look.detailFont)},
        {QStringLiteral("detailColor"), toQColor(look.detailColor, scheme)},
        {QStringLiteral("rowSpacing"), look.rowSpacing},
        {QStringLiteral("rowPaddingY"), look.rowPaddingY},
    };
}

} // namespace tessary::ui::quick
