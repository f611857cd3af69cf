#include "TessaryUI/quick/DoingPieces/BusyBarStyle.h"

#include "TessaryUI/DoingPieces/BusyBar.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QMetaType>

namespace tessary::ui::quick {

namespace {

std::optional<double> fraction(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

} // namespace

BusyBarStyle::BusyBarStyle(QObject* parent) : Style(parent) {}

void BusyBarStyle::setValue(const QVariant& value)
{
    if (value_.typeId() == value.typeId() && value_ == value)
        return;
    value_ = value;
    refresh();
    emit inputsChanged();
}

void BusyBarStyle::setHasStop(bool hasStop) { change(hasStop_, hasStop); }

QVariantMap BusyBarStyle::build(const StyleContext& context) const
{
    const BusyBar busy{{}, fraction(value_), hasStop_ ? std::function<void()>([] {}) : nullptr};
    const BusyBarSpec bar = BusyBar::spec(context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("spacing"), bar.spacing},
        {QStringLiteral("minHeight"), bar.minHeight},
        {QStringLiteral("lineSpacing"), bar.lineSpacing},
        {QStringLiteral("sentenceFont"), toQFont(bar.sentenceFont)},
        {QStringLiteral("sentenceColor"), toQColor(bar.sentenceColor, scheme)},
        {QStringLiteral("barHeight"), bar.barHeight},
        {QStringLiteral("track"), toQColor(bar.track, scheme)},
        {QStringLiteral("dashColor"), toQColor(bar.dashColor, scheme)},
        {QStringLiteral("dashCyclesPerSecond"), bar.dashCyclesPerSecond},
        {QStringLiteral("dashLineWidth"), bar.dashLineWidth},
        {QStringLiteral("dashesAccessible"), busy.dashesAccessible()},
        {QStringLiteral("showsProgress"), busy.showsProgress()},
        {QStringLiteral("fraction"), busy.showsProgress() ? *busy.value : 0.0},
        {QStringLiteral("hasStop"), busy.hasStop()},
        {QStringLiteral("stopTitle"), QString::fromStdString(BusyBar::stopTitle())},
    };
}

} // namespace tessary::ui::quick
