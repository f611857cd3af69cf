#include "TessaryUI/quick/LookPieces/GlassProgressStyle.h"

#include "TessaryUI/LookPieces/GlassProgress.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include <cstring>

namespace tessary::ui::quick {

GlassProgressStyle::GlassProgressStyle(QObject* parent) : Style(parent) {}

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

QVariantMap GlassProgressStyle::build(const StyleContext& context) const
{
    const GlassProgressSpec bar = glassProgressSpec();
    const ColorScheme scheme = context.scheme;
    QColor glow = toQColor(context.accent.top, scheme);
    glow.setAlphaF(glow.alphaF() * static_cast<float>(bar.glowOpacity));
    return {
        {QStringLiteral("track"), toQColor(bar.track, scheme)},
        {QStringLiteral("trackStroke"), toQColor(bar.trackStroke, scheme)},
        {QStringLiteral("trackStrokeWidth"), bar.trackStrokeWidth},
        {QStringLiteral("fillTop"), toQColor(context.accent.top, scheme)},
        {QStringLiteral("fillBottom"), toQColor(context.accent.bottom, scheme)},
        {QStringLiteral("glowColor"), glow},
        {QStringLiteral("glowRadius"), bar.glowRadius},
        {QStringLiteral("fillWidth"), GlassProgressSpec::fillWidth(value_, width_, height_)},
        {QStringLiteral("clamped"), GlassProgressSpec::clamped(value_)},
        {QStringLiteral("animation"),
         QVariant::fromValue(motionAnimation(GlassProgressSpec::animation(context.reduceMotion)))},
    };
}

} // namespace tessary::ui::quick
