/*
 * Converts the values of `settingsShellLook()` for the QML settings shell. `choose` runs `build`
 * for the given context and returns what `keep` makes of the stored and the new look.
 */
#include "TessaryUI/quick/Settings/SettingsShellStyle.h"

#include "TessaryUI/Settings/SettingsLayout.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

SettingsShellStyle::SettingsShellStyle(QObject* parent) : Style(parent) {}

SettingsShellStyleLook SettingsShellStyle::build(const StyleContext& context) const
{
    const SettingsShellLook look = settingsShellLook();
    // The name's colour is the one value here that depends on the scheme. The fields must stay in
    // the order of `SettingsShellStyleLook`, or this does not compile.
    return {
        .iconSize = look.iconSize,
        .headerSpacing = look.headerSpacing,
        .headerGap = look.headerGap,
        .headerLeading = look.headerLeading,
        .headerTrailing = look.headerTrailing,
        .headerHeight = look.headerHeight,
        .headerTop = look.headerTop,
        .headerBottom = look.headerBottom,
        .contentPaddingX = look.contentPaddingX,
        .bottomPadding = look.bottomPadding,
        .nameFont = toQFont(look.nameFont),
        .nameColor = toQColor(look.nameColor, context.scheme),
    };
}

bool SettingsShellStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
