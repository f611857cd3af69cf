#include "TessaryUI/quick/GlassWindow/GlassWindowStyles.h"

#include "TessaryUI/GlassWindow/GlassWindow.h"
#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QVariantList>

namespace tessary::ui::quick {

StepDotsStyle::StepDotsStyle(QObject* parent) : Style(parent) {}

QVariantMap StepDotsStyle::build(const StyleContext& context) const
{
    QVariantList dots;
    for (const StepDot& dot : StepDots::dots(count_, current_, context.accent))
        dots.append(QVariantMap{
            {QStringLiteral("width"), dot.width},
            {QStringLiteral("height"), dot.height},
            {QStringLiteral("fillTop"), toQColor(dot.fill.top, context.scheme)},
            {QStringLiteral("fillBottom"), toQColor(dot.fill.bottom, context.scheme)},
            {QStringLiteral("current"), dot.place == StepDot::Place::current},
        });
    const Animation change = Animation::of(motion::Spring{0.4, 0.8});
    return {
        {QStringLiteral("dots"), dots},
        {QStringLiteral("spacing"), StepDots::spacing},
        {QStringLiteral("label"), count_ > 0 ? QString::fromStdString(StepDots::label(count_, current_)) : QString()},
        {QStringLiteral("animates"), !context.reduceMotion},
        {QStringLiteral("duration"), durationMilliseconds(change)},
        {QStringLiteral("easing"), QVariant::fromValue(easingCurve(change))},
    };
}

WindowInsetsStyle::WindowInsetsStyle(QObject* parent) : Style(parent) {}

QVariantMap WindowInsetsStyle::build(const StyleContext& context) const
{
    const WindowInsets insets = WindowInsets::of(topRule_, inset_);
    return {
        {QStringLiteral("horizontal"), insets.horizontal},
        {QStringLiteral("top"), insets.top},
        {QStringLiteral("bottom"), insets.bottom},
        {QStringLiteral("rule"), insets.rule},
        {QStringLiteral("ruleColor"), insets.ruleColor ? toQColor(*insets.ruleColor, context.scheme) : QColor()},
    };
}

} // namespace tessary::ui::quick
