#include "TessaryUI/quick/SettingsTabs/AboutStyle.h"

#include "TessaryUI/SettingsTabs/FormLook.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

AboutStyle::AboutStyle(QObject* parent) : Style(parent) {}

QVariantMap AboutStyle::build(const StyleContext& context) const
{
    const AboutLook look = aboutLook(glass_);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("iconSize"), look.iconSize},
        {QStringLiteral("spacing"), look.spacing},
        {QStringLiteral("padding"), look.padding},
        {QStringLiteral("textWidth"), look.textWidth},
        {QStringLiteral("nameFont"), toQFont(look.nameFont)},
        {QStringLiteral("versionFont"), toQFont(look.versionFont)},
        {QStringLiteral("bodyFont"), toQFont(look.bodyFont)},
        {QStringLiteral("calloutFont"), toQFont(look.calloutFont)},
        {QStringLiteral("captionFont"), toQFont(look.captionFont)},
        {QStringLiteral("headlineFont"), toQFont(look.headlineFont)},
        {QStringLiteral("appNameFont"), toQFont(look.appNameFont)},
        {QStringLiteral("linkFont"), toQFont(look.linkFont)},
        {QStringLiteral("primary"), toQColor(look.primary, scheme)},
        {QStringLiteral("secondary"), toQColor(look.secondary, scheme)},
        {QStringLiteral("tertiary"), toQColor(look.tertiary, scheme)},
    };
}

} // namespace tessary::ui::quick
