#pragma once

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPainterPath>

/// The small bridges from the kit's plain values to Qt's.
namespace tessary::ui::quick {

QColor toQColor(const RGBA& color);
QColor toQColor(const Color& color, ColorScheme scheme);

/// The family that stands in for the system font.
QString systemFamily();
/// The family of the monospaced design: a face whose every character has one advance.
QString monospacedFamily();
/// Makes the system font's stand-in the application's font, at the body text's size, so that text the
/// kit does not style (a window's own titles, a stock control) draws in it too. Call once the
/// application object exists.
void useSystemFont();
/// The system font at the token's size, weight and design. Sizes are points of the kit, which are
/// logical pixels; the rounded design uses the system family, the only one at hand.
QFont toQFont(const FontToken& font);
QFont::Weight toQFontWeight(FontWeight weight);
/// The kit's weight nearest to a weight of Qt's scale (100 … 900).
FontWeight fontWeight(int qtWeight);

QPainterPath toQPainterPath(const Path& path);

/// The pace of an animation as an easing curve: a timing's cubic timing function, or a spring's motion
/// over its settling duration (`springEasing`).
QEasingCurve easingCurve(const Animation& animation);
/// The animation's length in whole milliseconds, rounded.
int durationMilliseconds(const Animation& animation);

} // namespace tessary::ui::quick
