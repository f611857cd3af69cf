/*
 * Converts the values of `aboutLook` for the About tab, picking the variant by `glass_`. `choose`
 * passes the built look and the stored one to `keep`, whose answer it returns.
 */
#include "TessaryUI/quick/SettingsTabs/AboutStyle.h"

#include "TessaryUI/SettingsTabs/FormLook.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

AboutStyle::AboutStyle(QObject* parent) : Style(parent) {}

AboutStyleLook AboutStyle::build(const StyleContext& context) const
{
    // `glass_` is the one input besides the context, so `build` has to run again after it changes.
    const AboutLook look = aboutLook(glass_);
    const ColorScheme scheme = context.scheme;
    // Fonts are converted without the scheme and the three text colours with it. Keep the order of
    // the struct's fields.
    return {
        .iconSize = look.iconSize,
        .spacing = look.spacing,
        .padding = look.padding,
        .textWidth = look.textWidth,
        .nameFont = toQFont(look.nameFont),
        .versionFont = toQFont(look.versionFont),
        .bodyFont = toQFont(look.bodyFont),
        .calloutFont = toQFont(look.calloutFont),
        .captionFont = toQFont(look.captionFont),
        .headlineFont = toQFont(look.headlineFont),
        .appNameFont = toQFont(look.appNameFont),
        .linkFont = toQFont(look.linkFont),
        .primary = toQColor(look.primary, scheme),
        .secondary = toQColor(look.secondary, scheme),
        .tertiary = toQColor(look.tertiary, scheme),
    };
}

bool AboutStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
