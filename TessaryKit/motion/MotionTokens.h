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

    static constexpr Curve bezier(double x1, double y1, double x2, double y2) { return {Kind::bezier, {x1, y1, x2, y2}}; }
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

inline constexpr Timing easeOut012{0.12, Curve::easeOut()};
inline constexpr Timing easeOut018{0.18, Curve::easeOut()};
inline constexpr Timing easeInOut028{0.28, Curve::easeInOut()};
inline constexpr Timing glide032{0.32, Curve::bezier(0.16, 1, 0.3, 1)};
inline constexpr Timing easeIn020{0.2, Curve::easeIn()};
inline constexpr Timing easeOut060{0.6, Curve::easeOut()};
inline constexpr Timing easeOut070{0.7, Curve::easeOut()};
inline constexpr Timing easeInOut080{0.8, Curve::easeInOut()};

inline constexpr std::array<Timing, 8> timings{
    easeOut012, easeOut018, easeInOut028, glide032, easeIn020, easeOut060, easeOut070, easeInOut080,
};

inline constexpr Spring spring035{0.35, 0.8};
inline constexpr Spring spring070{0.7, 0.8};
inline constexpr Spring spring030{0.3, 0.72};
inline constexpr Spring spring042{0.42, 0.78};
inline constexpr Spring spring036{0.36, 0.9};

inline constexpr std::array<Spring, 5> springs{spring035, spring070, spring030, spring042, spring036};

/// The start delay of the item at `index` in a list whose items come in one after another:
/// 0.03 s per item, the index clamped to 0 … 6.
double stagger(int index);

std::ostream& operator<<(std::ostream& out, const Curve& curve);
std::ostream& operator<<(std::ostream& out, const Timing& timing);
std::ostream& operator<<(std::ostream& out, const Spring& spring);

} // namespace tessary::motion
