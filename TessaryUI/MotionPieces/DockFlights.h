#pragma once

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Shapes/Shape.h"
#include "platform/base/UUID.h"

#include <string>
#include <vector>

namespace tessary::ui {

/// A picture that flies from one rectangle of a view to another, shrinking and fading as it arrives;
/// with `back`, the same path backwards, growing and appearing.
struct DockFlight {
    /// Fresh for every flight: its identity in a list.
    platform::UUID id;
    Rect from;
    Rect to;
    /// Free text for whoever draws the picture.
    std::string tag;
    bool back = false;

    static DockFlight make(Rect from, Rect to, std::string tag = {}, bool back = false);

    /// The list with `flight` appended; unchanged when `skip` is true or three flights are in the air
    /// already (a fourth is dropped, not queued).
    static std::vector<DockFlight> adding(const DockFlight& flight, std::vector<DockFlight> flights, bool skip);
    /// The flight's spring: 0.42 / 0.78 back, 0.36 / 0.9 out.
    static Animation animation(bool back);
    /// The springs under the rule of reduced motion: ease-in-out over 0.15 s when reduced.
    static Animation backAnimation(bool reduce);
    static Animation outAnimation(bool reduce);

    friend bool operator==(const DockFlight&, const DockFlight&) = default;
};

/// Where a flight's picture is at progress `t` (0 to 1): its centre, its scale (down to 30 % on
/// arrival), its opacity (fading over the last 40 % of the way) and its frame, the size of `from`
/// whichever way it flies. A progress or rectangle that is not a finite number counts as 0.
struct FlightPlace {
    Point center;
    double scale = 1;
    double opacity = 1;
    Size size;

    static FlightPlace at(const DockFlight& flight, double t);

    friend bool operator==(const FlightPlace&, const FlightPlace&) = default;
};

} // namespace tessary::ui
