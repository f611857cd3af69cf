/*
 * Places and colours a slider's knob, rail and fill, and works out the value that a pointer
 * position or a key step would write. The setters pass range, value, width and focus through
 * change(), and build() reads them together with the context. valueAt() and stepped() only return
 * a value and leave the stored one as it was, so the caller has to set it for the knob to move.
 */
#include "TessaryUI/quick/Glass/GlassSliderStyle.h"

#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

// An empty optional becomes an invalid QVariant, which QML sees as undefined, so "no value" cannot
// be taken for the value 0.
QVariant written(const std::optional<double>& value) { return value ? QVariant(*value) : QVariant(); }

} // namespace

GlassSliderStyle::GlassSliderStyle(QObject* parent) : Style(parent) {}

void GlassSliderStyle::setFrom(qreal from) { change(range_.lower, from); }
void GlassSliderStyle::setTo(qreal to) { change(range_.upper, to); }
void GlassSliderStyle::setStepSize(qreal step) { change(range_.step, step); }
void GlassSliderStyle::setValue(qreal value) { change(value_, value); }
void GlassSliderStyle::setWidth(qreal width) { change(width_, width); }
void GlassSliderStyle::setFocused(bool focused) { change(focused_, focused); }

// `x` is measured against width_, which starts at 0, so the track's width must be set before a
// drag can be answered.
QVariant GlassSliderStyle::valueAt(qreal x) const { return written(range_.valueAt(x, width_)); }

QVariant GlassSliderStyle::stepped(int steps) const { return written(range_.stepped(value_, steps)); }

GlassSliderStyleLook GlassSliderStyle::build(const StyleContext& context) const
{
    // Focus goes to the look alone; the knob's place does not depend on it.
    const GlassSliderLook look = glassSliderLook(context.accent, focused_);
    const ColorScheme scheme = context.scheme;
    // Used twice below, so knob and fill move together. The fill runs to the knob's middle: a knob
    // 20 wide at offset 30 would give a fill of 30 + 10 = 40.
    const double offset = range_.knobOffset(width_, value_);
    return {
        .knob = GlassSliderRange::knob,
        .trackHeight = GlassSliderRange::trackHeight,
        .knobOffset = offset,
        .fillWidth = offset + GlassSliderRange::knob / 2,
        .railHeight = look.railHeight,
        .rail = toQColor(look.rail, scheme),
        .railStroke = toQColor(look.railStroke, scheme),
        .railStrokeWidth = look.railStrokeWidth,
        .fillTop = toQColor(look.fill.top, scheme),
        .fillBottom = toQColor(look.fill.bottom, scheme),
        .knobColor = toQColor(look.knob, scheme),
        .knobStroke = toQColor(look.knobStroke, scheme),
        .knobStrokeWidth = look.knobStrokeWidth,
        .knobShadowColor = toQColor(look.knobShadow.color, scheme),
        .knobShadowRadius = look.knobShadow.radius,
        .knobShadowY = look.knobShadow.y,
        .glowColor = toQColor(look.glow.color, scheme),
        .glowRadius = look.glow.radius,
        .valueFont = toQFont(look.valueFont),
        .valueColor = toQColor(look.valueColor, scheme),
        .valueMinWidth = look.valueMinWidth,
        .spacing = look.spacing,
    };
}

bool GlassSliderStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
