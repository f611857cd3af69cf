#include "TessaryUI/quick/LookPieces/TickMarkStyle.h"

#include "TessaryUI/LookPieces/TickBox.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

QString glyphName(TickBoxMarkSpec::Glyph glyph)
{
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
    const TickState value = state == QLatin1String("on")      ? TickState::on
                            : state == QLatin1String("mixed") ? TickState::mixed
                                                              : TickState::off;
    change(state_, value);
}

void TickMarkStyle::setEnabled(bool enabled) { change(enabled_, enabled); }

MotionAnimation TickMarkStyle::animation() const { return motionAnimation(TickBox::animation(context().reduceMotion)); }

QVariantMap TickMarkStyle::build(const StyleContext& context) const
{
    const TickBoxMarkSpec mark = tickBoxMark(state_, enabled_, context.accent);
    const TickBox box{std::nullopt, state_, enabled_, {}};
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("size"), mark.size.width},
        {QStringLiteral("radius"), mark.shape.radius},
        {QStringLiteral("continuous"), mark.shape.corners == Shape::Corners::continuous},
        {QStringLiteral("fillTop"), toQColor(mark.fill.top, scheme)},
        {QStringLiteral("fillBottom"), toQColor(mark.fill.bottom, scheme)},
        {QStringLiteral("border"), toQColor(mark.border, scheme)},
        {QStringLiteral("borderWidth"), mark.borderWidth},
        {QStringLiteral("glyph"), glyphName(mark.glyph)},
        {QStringLiteral("glyphColor"), toQColor(mark.glyphColor, scheme)},
        {QStringLiteral("checkSize"), mark.checkmarkFont.size},
        {QStringLiteral("checkWeight"), static_cast<int>(toQFontWeight(mark.checkmarkFont.weight))},
        {QStringLiteral("dashWidth"), mark.dash.width},
        {QStringLiteral("dashHeight"), mark.dash.height},
        {QStringLiteral("selected"), box.isSelected()},
        {QStringLiteral("mixed"), state_ == TickState::mixed},
        {QStringLiteral("value"), QString::fromStdString(box.accessibilityValue())},
        {QStringLiteral("toggleValue"),
         QString::fromStdString(TickBoxStyle::accessibilityValue(state_ == TickState::on))},
        {QStringLiteral("toggleSpacing"), TickBoxStyle::spacing},
        {QStringLiteral("labelFont"), toQFont(TickBoxStyle::labelFont)},
        {QStringLiteral("labelColor"), toQColor(TickBoxStyle::labelColor(), scheme)},
    };
}

} // namespace tessary::ui::quick
