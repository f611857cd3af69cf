/*
 * Turns a tick box's state and enabled flag, together with the style context, into one value of
 * plain numbers, strings, colours and a font that QML can bind to. The setters pass their input
 * through `change`; `choose` builds a complete look from the stored input and hands it to `keep`
 * along with the current one. The state crosses into QML as a string, and both directions fall
 * back to "off".
 */
#include "TessaryUI/quick/LookPieces/TickMarkStyle.h"

#include "TessaryUI/LookPieces/TickBox.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

QString glyphName(TickBoxMarkSpec::Glyph glyph)
{
    // There is no `default`, so a compiler can warn when an enumerator is added; `none` leaves the
    // switch and shares the final return.
    switch (glyph) {
    case TickBoxMarkSpec::Glyph::checkmark:
        return QStringLiteral("checkmark");
    case TickBoxMarkSpec::Glyph::dash:
        return QStringLiteral("dash");
    case TickBoxMarkSpec::Glyph::none:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

TickMarkStyle::TickMarkStyle(QObject* parent) : Style(parent) {}

QString TickMarkStyle::tickState() const
{
    switch (state_) {
    case TickState::on:
        return QStringLiteral("on");
    case TickState::mixed:
        return QStringLiteral("mixed");
    case TickState::off:
        break;
    }
    return QStringLiteral("off");
}

void TickMarkStyle::setTickState(const QString& state)
{
    // The match is exact and minds case: "On" gives `off`, just as an unknown word does.
    const TickState value = state == QLatin1String("on")      ? TickState::on
                            : state == QLatin1String("mixed") ? TickState::mixed
                                                              : TickState::off;
    change(state_, value);
}

void TickMarkStyle::setEnabled(bool enabled) { change(enabled_, enabled); }

MotionAnimation TickMarkStyle::animation() const { return motionAnimation(TickBox::animation(context().reduceMotion)); }

TickMarkStyleLook TickMarkStyle::build(const StyleContext& context) const
{
    const TickBoxMarkSpec mark = tickBoxMark(state_, enabled_, context.accent);
    // A temporary box, made to be asked for its opacity, selection and accessibility value, so
    // that those rules are not repeated here.
    const TickBox box{std::nullopt, state_, enabled_, {}};
    const ColorScheme scheme = context.scheme;
    // `value` speaks for all three states, while `toggleValue` knows two: a mixed box passes false
    // there, as an unticked one does.
    return {
        .size = mark.size.width,
        .radius = mark.shape.radius,
        .continuous = mark.shape.corners == Shape::Corners::continuous,
        .fillTop = toQColor(mark.fill.top, scheme),
        .fillBottom = toQColor(mark.fill.bottom, scheme),
        .border = toQColor(mark.border, scheme),
        .borderWidth = mark.borderWidth,
        .glyph = glyphName(mark.glyph),
        .glyphColor = toQColor(mark.glyphColor, scheme),
        .checkSize = mark.checkmarkFont.size,
        .checkWeight = static_cast<int>(toQFontWeight(mark.checkmarkFont.weight)),
        .dashWidth = mark.dash.width,
        .dashHeight = mark.dash.height,
        .opacity = box.opacity(),
        .selected = box.isSelected(),
        .mixed = state_ == TickState::mixed,
        .value = QString::fromStdString(box.accessibilityValue()),
        .toggleValue = QString::fromStdString(TickBoxStyle::accessibilityValue(state_ == TickState::on)),
        .toggleSpacing = TickBoxStyle::spacing,
        .labelFont = toQFont(TickBoxStyle::labelFont),
        .labelColor = toQColor(TickBoxStyle::labelColor(), scheme),
    };
}

bool TickMarkStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
