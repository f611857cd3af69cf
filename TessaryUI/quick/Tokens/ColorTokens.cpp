/*
 * Resolves the ink and surface design tokens into plain QColor values, once for each appearance,
 * and hands them out as shared objects. Callers go through `of`, whose first call builds the dark
 * and the light instance together; later calls just pick a pointer. The constructors convert each
 * token for the given scheme and nothing writes the colours afterwards, which is what lets the
 * header declare its properties CONSTANT.
 */
#include "TessaryUI/quick/Tokens/ColorTokens.h"

#include "TessaryUI/Tokens/DesignTokens.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QQmlEngine>

namespace tessary::ui::quick {

namespace {

/// Lives for the whole process and belongs to C++: QML must never collect a shared instance.
template <typename Tokens>
Tokens* keep(Tokens* tokens)
{
    // A parentless object returned to QML from a method call may otherwise be taken over by the
    // engine's garbage collector.
    QQmlEngine::setObjectOwnership(tokens, QQmlEngine::CppOwnership);
    return tokens;
}

} // namespace

InkColors::InkColors(ColorScheme scheme)
    : primary_(toQColor(Ink::primary(), scheme)),
      secondary_(toQColor(Ink::secondary(), scheme)),
      tertiary_(toQColor(Ink::tertiary(), scheme)),
      onAccent_(toQColor(Ink::onAccent(), scheme)),
      danger_(toQColor(Ink::danger(), scheme))
{
}

InkColors* InkColors::of(ColorScheme scheme)
{
    // Initialised once even if threads race here, and not deleted, so a returned pointer stays
    // valid.
    static InkColors* dark = keep(new InkColors(ColorScheme::dark));
    static InkColors* light = keep(new InkColors(ColorScheme::light));
    return scheme == ColorScheme::dark ? dark : light;
}

SurfaceColors::SurfaceColors(ColorScheme scheme)
    : card_(toQColor(Surface::card(), scheme)),
      cardStroke_(toQColor(Surface::cardStroke(), scheme)),
      hairline_(toQColor(Surface::hairline(), scheme)),
      sheen_(toQColor(Surface::sheen(), scheme)),
      control_(toQColor(Surface::control(), scheme)),
      controlStrong_(toQColor(Surface::controlStrong(), scheme)),
      controlStroke_(toQColor(Surface::controlStroke(), scheme)),
      windowTop_(toQColor(Surface::windowTop(), scheme)),
      windowBottom_(toQColor(Surface::windowBottom(), scheme)),
      shadow_(toQColor(Surface::shadow(), scheme))
{
}

SurfaceColors* SurfaceColors::of(ColorScheme scheme)
{
    static SurfaceColors* dark = keep(new SurfaceColors(ColorScheme::dark));
    static SurfaceColors* light = keep(new SurfaceColors(ColorScheme::light));
    return scheme == ColorScheme::dark ? dark : light;
}

} // namespace tessary::ui::quick
