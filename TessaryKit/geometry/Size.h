#pragma once

namespace tessary {

/// A width and a height, in points. A rectangle may carry negative ones (it then extends the other way).
struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

} // namespace tessary
