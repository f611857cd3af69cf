#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>

/// The family's named timings and springs, as plain numbers free of any drawing toolkit. The UI kit
/// turns each into an animation and asks for the reduced form when motion must be reduced.
namespace tessary::motion {

/// The pace of a timing: a cubic timing curve from (0, 0) to (1, 1), or one of the three standard eases.
struct Curve {
    enum class Kind { bezier, easeOut, easeIn, easeInOut };

    Kind kind = Kind::easeInOut;
    /// x1, y1, x2, y2: the two control points of a bezier curve; zero for the standard eases.
    std::array<double, 4> points{};

    static constexpr Curve bezier(double x1, double y1, double x2, double y2)
    {
        return {Kind::bezier, {x1, y1, x2, y2}};
    }
    static constexpr Curve easeOut() { return {Kind::easeOut, {}}; }
    static constexpr Curve easeIn() { return {Kind::easeIn, {}}; }
    static constexpr Curve easeInOut() { return {Kind::easeInOut, {}}; }

    friend constexpr bool operator==(const Curve&, const Curve&) = default;
};

struct Timing {
    /// Seconds.
    double duration = 0;
    Curve curve;

    /// The form used when motion is reduced: ease-in-out of at most 0.15 s; nothing for the 0.6 s ease-out,
    /// which is then left out entirely.
    std::optional<Timing> reduced() const;

    friend constexpr bool operator==(const Timing&, const Timing&) = default;
};

struct Spring {
    /// Seconds for one period of the undamped oscillation.
    double response = 0;
    /// The damping fraction: 1 is critically damped.
    double damping = 0;

    /// (2π ÷ response)², for a mass of 1. A response of 0 is not guarded.
    double stiffness() const;
    /// 4π × damping ÷ response: the critical damping of that stiffness times the damping fraction.
    double dampingCoefficient() const;
    /// "spring(0.35, 0.8)": each number in its shortest form that reads back the same, with ".0" on whole numbers.
    std::string description() const;
    /// The form used when motion is reduced: ease-in-out over 0.15 s; nothing for the spring 0.7 / 0.8.
    std::optional<Timing> reduced() const;

    friend constexpr bool operator==(const Spring&, const Spring&) = default;
};

#define MOTION_TIMING(name, duration, curve) inline constexpr Timing name{duration, curve};
#define MOTION_SPRING(name, response, damping) inline constexpr Spring name{response, damping};
#include "TessaryKit/motion/MotionSpec.def"

inline constexpr std::array timings{
#define MOTION_TIMING(name, duration, curve) name,
#include "TessaryKit/motion/MotionSpec.def"
};

inline constexpr std::array springs{
#define MOTION_SPRING(name, response, damping) name,
#include "TessaryKit/motion/MotionSpec.def"
};

/// The start delay of the item at `index` in a list whose items come in one after another:
/// 0.03 s per item, the index clamped to 0 … 6.
double stagger(int index);

std::ostream& operator<<(std::ostream& out, const Curve& curve);
std::ostream& operator<<(std::ostream& out, const Timing& timing);
std::ostream& operator<<(std::ostream& out, const Spring& spring);

} // namespace tessary::motion
