#include "TessaryKit/motion/MotionSpec.h"

#include <algorithm>
#include <charconv>
#include <numbers>
#include <ostream>

namespace tessary::motion {

namespace {

// The longest duration a reduced timing keeps.
constexpr double reducedCeiling = 0.15;

/// The shortest decimal text that reads back as the same double, never in exponent form, with ".0"
/// after a whole number: 1e6 is "1000000.0".
std::string shortest(double value)
{
    // Room for the longest fixed form of a double: 309 digits before the point, or 324 after it.
    char text[400];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    std::string out(text, result.ptr);
    if (out.find_first_of(".n") == std::string::npos)
        out.append(".0");
    return out;
}

} // namespace

std::optional<Timing> Timing::reduced() const
{
    if (*this == easeOut060)
        return std::nullopt;
    return Timing{std::min(duration, reducedCeiling), Curve::easeInOut()};
}

double Spring::stiffness() const
{
    const double angular = 2 * std::numbers::pi / response;
    return angular * angular;
}

double Spring::dampingCoefficient() const { return 4 * std::numbers::pi * damping / response; }

std::string Spring::description() const
{
    std::string text = "spring(";
    text.append(shortest(response)).append(", ").append(shortest(damping)).append(")");
    return text;
}

std::optional<Timing> Spring::reduced() const
{
    if (*this == spring070)
        return std::nullopt;
    return Timing{reducedCeiling, Curve::easeInOut()};
}

double stagger(int index) { return 0.03 * std::clamp(index, 0, 6); }

std::ostream& operator<<(std::ostream& out, const Curve& curve)
{
    switch (curve.kind) {
    case Curve::Kind::bezier:
        return out << "bezier(" << curve.points[0] << ", " << curve.points[1] << ", " << curve.points[2] << ", "
                   << curve.points[3] << ")";
    case Curve::Kind::easeOut:
        return out << "easeOut";
    case Curve::Kind::easeIn:
        return out << "easeIn";
    case Curve::Kind::easeInOut:
        return out << "easeInOut";
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const Timing& timing)
{
    return out << timing.duration << "s " << timing.curve;
}

std::ostream& operator<<(std::ostream& out, const Spring& spring) { return out << spring.description(); }

} // namespace tessary::motion
