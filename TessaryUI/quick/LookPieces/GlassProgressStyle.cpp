/*
 * Computes how a progress bar is drawn from its value and its measured width and height, taking
 * the fill and glow colours from the accent.
 */
#include "TessaryUI/quick/LookPieces/GlassProgressStyle.h"

#include "TessaryUI/LookPieces/GlassProgress.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <cstring>

namespace tessary::ui::quick {

GlassProgressStyle::GlassProgressStyle(QObject* parent) : Style(parent) {}

// Hides the inherited change for calls made in this class, so the three setters below come here.
// Comparing bytes also means that 0.0 and -0.0 count as different values.
void GlassProgressStyle::change(double& input, double value)
{
    // Bit for bit, so that a value that is not a number is stored once and not again on every pass.
    if (std::memcmp(&input, &value, sizeof value) == 0)
        return;
    input = value;
    refresh();
    emit inputsChanged();
}

void GlassProgressStyle::setValue(double value) { change(value_, value); }
void GlassProgressStyle::setBarWidth(double width) { change(width_, width); }
void GlassProgressStyle::setBarHeight(double height) { change(height_, height); }

GlassProgressStyleLook GlassProgressStyle::build(const StyleContext& context) const
{
    const GlassProgressSpec bar = glassProgressSpec();
    const ColorScheme scheme = context.scheme;
    QColor glow = toQColor(context.accent.top, scheme);
    // Scales the accent's own alpha instead of replacing it: an alpha of 0.8 with a glow opacity
    // of 0.5 would give 0.4.
    glow.setAlphaF(glow.alphaF() * static_cast<float>(bar.glowOpacity));
    // Both fillWidth and clamped start from the raw value_, so the value property keeps what was
    // set even where the drawn value differs. The context's reduceMotion decides which animation
    // is passed on.
    return {
        .track = toQColor(bar.track, scheme),
        .trackStroke = toQColor(bar.trackStroke, scheme),
        .trackStrokeWidth = bar.trackStrokeWidth,
        .fillTop = toQColor(context.accent.top, scheme),
        .fillBottom = toQColor(context.accent.bottom, scheme),
        .glowColor = glow,
        .glowRadius = bar.glowRadius,
        .fillWidth = GlassProgressSpec::fillWidth(value_, width_, height_),
        .clamped = GlassProgressSpec::clamped(value_),
        .animation = motionAnimation(GlassProgressSpec::animation(context.reduceMotion)),
    };
}

bool GlassProgressStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
