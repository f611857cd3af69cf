#include "TessaryUI/quick/Glass/GlassSliderStyle.h"

#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

QVariant written(const std::optional<double>& value) { return value ? QVariant(*value) : QVariant(); }

} // namespace

GlassSliderStyle::GlassSliderStyle(QObject* parent) : Style(parent) {}

void GlassSliderStyle::setFrom(qreal from) { change(range_.lower, from); }
void GlassSliderStyle::setTo(qreal to) { change(range_.upper, to); }
void GlassSliderStyle::setStepSize(qreal step) { change(range_.step, step); }
void GlassSliderStyle::setValue(qreal value) { change(value_, value); }
void GlassSliderStyle::setWidth(qreal width) { change(width_, width); }
void GlassSliderStyle::setFocused(bool focused) { change(focused_, focused); }

QVariant GlassSliderStyle::valueAt(qreal x) const { return written(range_.valueAt(x, width_)); }

QVariant GlassSliderStyle::stepped(int steps) const { return written(range_.stepped(value_, steps)); }

QVariantMap GlassSliderStyle::build(const StyleContext& context) const
{
    const GlassSliderLook look = glassSliderLook(context.accent, focused_);
    const ColorScheme scheme = context.scheme;
    const double offset = range_.knobOffset(width_, value_);
    return {
        {QStringLiteral("knob"), GlassSliderRange::knob},
        {QStringLiteral("trackHeight"), GlassSliderRange::trackHeight},
        {QStringLiteral("knobOffset"), offset},
        {QStringLiteral("fillWidth"), offset + GlassSliderRange::knob / 2},
        {QStringLiteral("railHeight"), look.railHeight},
        {QStringLiteral("rail"), toQColor(look.rail, scheme)},
        {QStringLiteral("railStroke"), toQColor(look.railStroke, scheme)},
        {QStringLiteral("railStrokeWidth"), look.railStrokeWidth},
        {QStringLiteral("fillTop"), toQColor(look.fill.top, scheme)},
        {QStringLiteral("fillBottom"), toQColor(look.fill.bottom, scheme)},
        {QStringLiteral("knobColor"), toQColor(look.knob, scheme)},
        {QStringLiteral("knobStroke"), toQColor(look.knobStroke, scheme)},
        {QStringLiteral("knobStrokeWidth"), look.knobStrokeWidth},
        {QStringLiteral("knobShadowColor"), toQColor(look.knobShadow.color, scheme)},
        {QStringLiteral("knobShadowRadius"), look.knobShadow.radius},
        {QStringLiteral("knobShadowY"), look.knobShadow.y},
        {QStringLiteral("glowColor"), toQColor(look.glow.color, scheme)},
        {QStringLiteral("glowRadius"), look.glow.radius},
        {QStringLiteral("valueFont"), toQFont(look.valueFont)},
        {QStringLiteral("valueColor"), toQColor(look.valueColor, scheme)},
        {QStringLiteral("valueMinWidth"), look.valueMinWidth},
        {QStringLiteral("spacing"), look.spacing},
    };
}

} // namespace tessary::ui::quick
