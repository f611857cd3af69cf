#include "TessaryUI/quick/Settings/SettingsShellStyle.h"

#include "TessaryUI/Settings/SettingsLayout.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

SettingsShellStyle::SettingsShellStyle(QObject* parent) : Style(parent) {}

QVariantMap SettingsShellStyle::build(const StyleContext& context) const
{
    const SettingsShellLook look = settingsShellLook();
    return {
        {QStringLiteral("iconSize"), look.iconSize},
        {QStringLiteral("headerSpacing"), look.headerSpacing},
        {QStringLiteral("headerGap"), look.headerGap},
        {QStringLiteral("headerLeading"), look.headerLeading},
        {QStringLiteral("headerTrailing"), look.headerTrailing},
        {QStringLiteral("headerHeight"), look.headerHeight},
        {QStringLiteral("headerTop"), look.headerTop},
        {QStringLiteral("headerBottom"), look.headerBottom},
        {QStringLiteral("contentPaddingX"), look.contentPaddingX},
        {QStringLiteral("bottomPadding"), look.bottomPadding},
        {QStringLiteral("nameFont"), toQFont(look.nameFont)},
        {QStringLiteral("nameColor"), toQColor(look.nameColor, context.scheme)},
    };
}

} // namespace tessary::ui::quick
