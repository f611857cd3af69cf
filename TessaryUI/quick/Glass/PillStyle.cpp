#include "TessaryUI/quick/Glass/PillStyle.h"

#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

PillStyle::PillStyle(QObject* parent) : Style(parent) {}

void PillStyle::setProminent(bool prominent) { change(pill_.prominent, prominent); }

void PillStyle::setLarge(bool large) { change(pill_.large, large); }

void PillStyle::setEnabled(bool enabled) { change(enabled_, enabled); }

void PillStyle::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    // Behaviours read `animates` as the new look arrives, so only this change animates.
    animates_ = true;
    emit animatesChanged();
    refresh();
    animates_ = false;
    emit animatesChanged();
    emit inputsChanged();
}

int PillStyle::pressDuration() const { return durationMilliseconds(Motion::easeOut012); }

QEasingCurve PillStyle::pressEasing() const { return easingCurve(Motion::easeOut012); }

QVariantMap pillValues(const PillSpec& spec, ColorScheme scheme)
{
    return {
        {QStringLiteral("font"), toQFont(spec.font)},
        {QStringLiteral("fontSize"), spec.font.size},
        {QStringLiteral("foreground"), toQColor(spec.foreground, scheme)},
        {QStringLiteral("horizontalPadding"), spec.horizontalPadding},
        {QStringLiteral("verticalPadding"), spec.verticalPadding},
        {QStringLiteral("fillTop"), toQColor(spec.fill.top, scheme)},
        {QStringLiteral("fillBottom"), toQColor(spec.fill.bottom, scheme)},
        {QStringLiteral("edge"), toQColor(spec.edge, scheme)},
        {QStringLiteral("edgeWidth"), spec.edgeWidth},
        {QStringLiteral("shadowColor"), toQColor(spec.shadow.color, scheme)},
        {QStringLiteral("shadowRadius"), spec.shadow.radius},
        {QStringLiteral("shadowX"), spec.shadow.x},
        {QStringLiteral("shadowY"), spec.shadow.y},
        {QStringLiteral("opacity"), spec.opacity},
        {QStringLiteral("scale"), spec.scale},
    };
}

QVariantMap PillStyle::build(const StyleContext& context) const
{
    return pillValues(pill_.spec(enabled_, pressed_, context.reduceMotion, context.accent), context.scheme);
}

} // namespace tessary::ui::quick
