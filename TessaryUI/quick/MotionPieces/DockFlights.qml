pragma ComponentBehavior: Bound
import QtQuick
import TessaryUI

// Pictures flying from one rectangle to another, shrinking and fading as they arrive (or, `back`, the
// same path backwards, growing and appearing), laid over the view it fills. `add` puts a flight in the
// air, at most three at once; each is drawn by `face` (a component given `flight`) and leaves the list
// when it has landed. With `frozen` set (a progress 0…1) flights neither move nor land.
Item {
    id: root

    property var flights: []
    property var frozen: undefined
    property Component face

    signal landed(string id)

    enabled: false
    Accessible.ignored: true

    DockFlightStyle {
        id: style
    }

    function add(from, to, tag, back, skip) {
        const flight = style.make(from, to, tag || "", back === true)
        const next = style.adding(flight, flights, skip === true)
        if (next.length === flights.length)
            return
        flights = next
        inTheAir.append({ flightId: flight.id })
    }
    function flightOf(id) {
        return flights.find(flight => flight.id === id) || ({})
    }

    // One delegate per flight for as long as it flies, so a landing leaves the others in the air.
    ListModel {
        id: inTheAir
    }

    Repeater {
        model: inTheAir
        delegate: Item {
            id: flight
            objectName: "flight"
            required property string flightId
            readonly property var modelData: root.flightOf(flightId)
            property real t: 0
            readonly property var place: style.place(modelData, root.frozen === undefined ? t : root.frozen)
            x: place.x
            y: place.y
            width: place.width
            height: place.height
            scale: place.scale
            opacity: place.opacity

            Loader {
                anchors.fill: parent
                sourceComponent: root.face
                property var flight: flight.modelData
            }

            NumberAnimation {
                id: fly
                target: flight
                property: "t"
                to: 1
                onFinished: {
                    const id = flight.flightId
                    root.flights = root.flights.filter(other => other.id !== id)
                    for (let index = 0; index < inTheAir.count; ++index) {
                        if (inTheAir.get(index).flightId === id) {
                            inTheAir.remove(index)
                            break
                        }
                    }
                    root.landed(id)
                }
            }
            Component.onCompleted: {
                if (root.frozen !== undefined)
                    return
                const spring = style.animation(modelData.back === true)
                fly.duration = spring.duration
                fly.easing = spring.easing
                fly.start()
            }
        }
    }
}
