/*
 * Carries dock flights between QML's maps and the DockFlight type, which does the reckoning. It
 * keeps no list: the caller passes the present flights in and takes the new list from the result.
 */
#include "TessaryUI/quick/MotionPieces/DockFlightStyle.h"

#include "TessaryUI/MotionPieces/DockFlights.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QEasingCurve>

namespace tessary::ui::quick {

namespace {

// A value that holds no rectangle gives an empty one at (0, 0).
Rect toRect(const QVariant& value)
{
    const QRectF rect = value.toRectF();
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

DockFlight toFlight(const QVariantMap& map)
{
    DockFlight flight;
    // A missing or unreadable id becomes the default UUID instead of failing, so such flights
    // share one identifier.
    flight.id =
        platform::UUID::parse(map.value(QStringLiteral("id")).toString().toStdString()).value_or(platform::UUID{});
    flight.from = toRect(map.value(QStringLiteral("from")));
    flight.to = toRect(map.value(QStringLiteral("to")));
    flight.tag = map.value(QStringLiteral("tag")).toString().toStdString();
    flight.back = map.value(QStringLiteral("back")).toBool();
    return flight;
}

QVariantMap toMap(const DockFlight& flight)
{
    // The keys must stay the same as those toFlight() reads, since a flight made here comes back
    // through it; a key that differs would silently read as empty.
    return {
        {QStringLiteral("id"), QString::fromStdString(flight.id.string())},
        {QStringLiteral("from"), QRectF(flight.from.x, flight.from.y, flight.from.width, flight.from.height)},
        {QStringLiteral("to"), QRectF(flight.to.x, flight.to.y, flight.to.width, flight.to.height)},
        {QStringLiteral("tag"), QString::fromStdString(flight.tag)},
        {QStringLiteral("back"), flight.back},
    };
}

} // namespace

DockFlightStyle::DockFlightStyle(QObject* parent) : QObject(parent) {}

QVariantMap DockFlightStyle::make(const QRectF& from, const QRectF& to, const QString& tag, bool back) const
{
    return toMap(DockFlight::make({from.x(), from.y(), from.width(), from.height()},
                                  {to.x(), to.y(), to.width(), to.height()}, tag.toStdString(), back));
}

QVariantList DockFlightStyle::adding(const QVariantMap& flight, const QVariantList& flights, bool skip) const
{
    // Each flight is converted in and out again, so the result is a new list in which just the
    // five known keys survive; whatever else the caller put in a map is lost.
    std::vector<DockFlight> list;
    for (const QVariant& each : flights)
        list.push_back(toFlight(each.toMap()));
    QVariantList out;
    for (const DockFlight& each : DockFlight::adding(toFlight(flight), list, skip))
        out << toMap(each);
    return out;
}

QVariantMap DockFlightStyle::place(const QVariantMap& flight, double t) const
{
    const FlightPlace place = FlightPlace::at(toFlight(flight), t);
    // The flight's place is given by its centre, while QML positions an item by its top-left
    // corner: a centre of (100, 50) with a size of 40 by 20 gives x 80 and y 40.
    return {
        {QStringLiteral("x"), place.center.x - place.size.width / 2},
        {QStringLiteral("y"), place.center.y - place.size.height / 2},
        {QStringLiteral("width"), place.size.width},
        {QStringLiteral("height"), place.size.height},
        {QStringLiteral("scale"), place.scale},
        {QStringLiteral("opacity"), place.opacity},
    };
}

QVariantMap DockFlightStyle::animation(bool back) const
{
    const Animation spring = DockFlight::animation(back);
    // QML gets the spring as a fixed duration and a curve, so an ordinary animation can play it.
    // The curve is wrapped in a QVariant for the map to carry.
    return {
        {QStringLiteral("duration"), durationMilliseconds(spring)},
        {QStringLiteral("easing"), QVariant::fromValue(easingCurve(spring))},
    };
}

} // namespace tessary::ui::quick
