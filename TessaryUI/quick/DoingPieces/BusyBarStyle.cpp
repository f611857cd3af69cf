/*
 * Works out a busy bar's look from the style context and two inputs set from QML, the value and
 * whether there is a Stop. The inputs go into a short-lived BusyBar, which decides what is shown,
 * while sizes, fonts and colours come from its spec for the accent.
 */
#include "TessaryUI/quick/DoingPieces/BusyBarStyle.h"

#include "TessaryUI/DoingPieces/BusyBar.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QMetaType>

namespace tessary::ui::quick {

namespace {

// A QML number may arrive as an integer or a floating type, so both count: 1 gives 1.0. A string
// such as "0.5", a bool or undefined gives nothing.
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
    // QVariant finds int 1 and double 1.0 equal, so the types are compared as well.
    if (value_.typeId() == value.typeId() && value_ == value)
        return;
    value_ = value;
    refresh();
    emit inputsChanged();
}

void BusyBarStyle::setHasStop(bool hasStop) { change(hasStop_, hasStop); }

BusyBarStyleLook BusyBarStyle::build(const StyleContext& context) const
{
    // The style knows only whether there is a Stop, so an empty function stands for its action.
    const BusyBar busy{{}, fraction(value_), hasStop_ ? std::function<void()>([] {}) : nullptr};
    const BusyBarSpec bar = BusyBar::spec(context.accent);
    const ColorScheme scheme = context.scheme;
    // The optional value is read only when showsProgress() is true; otherwise fraction is 0.
    return {
        .spacing = bar.spacing,
        .minHeight = bar.minHeight,
        .lineSpacing = bar.lineSpacing,
        .sentenceFont = toQFont(bar.sentenceFont),
        .sentenceColor = toQColor(bar.sentenceColor, scheme),
        .barHeight = bar.barHeight,
        .track = toQColor(bar.track, scheme),
        .dashColor = toQColor(bar.dashColor, scheme),
        .dashCyclesPerSecond = bar.dashCyclesPerSecond,
        .dashLineWidth = bar.dashLineWidth,
        .dashesAccessible = busy.dashesAccessible(),
        .showsProgress = busy.showsProgress(),
        .fraction = busy.showsProgress() ? *busy.value : 0.0,
        .hasStop = busy.hasStop(),
        .stopTitle = QString::fromStdString(BusyBar::stopTitle()),
    };
}

bool BusyBarStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
