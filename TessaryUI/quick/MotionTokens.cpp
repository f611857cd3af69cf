/*
 * Looks up named timings and springs for QML and turns them into values with a duration and an
 * easing. A name is matched against a fixed table, the Motion functions receive the reduce flag,
 * and the result goes through one conversion shared with the standard and slow motions.
 */
#include "TessaryUI/quick/MotionTokens.h"

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/quick/Conversions.h"

#include <array>
#include <utility>
#include <variant>

namespace tessary::ui::quick {

namespace {

MotionAnimation toQml(const std::optional<Animation>& animation)
{
    if (!animation)
        return {};
    return {true, durationMilliseconds(*animation), easingCurve(*animation)};
}

using Token = std::variant<motion::Timing, motion::Spring>;

std::optional<Token> token(const QString& name)
{
    // Built once, on first use. The 13 has to grow with the list, or a longer one won't compile.
    static const std::array<std::pair<const char*, Token>, 13> tokens{{
        {"easeOut012", motion::easeOut012},
        {"easeOut018", motion::easeOut018},
        {"easeInOut028", motion::easeInOut028},
        {"glide032", motion::glide032},
        {"easeIn020", motion::easeIn020},
        {"easeOut060", motion::easeOut060},
        {"easeOut070", motion::easeOut070},
        {"easeInOut080", motion::easeInOut080},
        {"spring035", motion::spring035},
        {"spring070", motion::spring070},
        {"spring030", motion::spring030},
        {"spring042", motion::spring042},
        {"spring036", motion::spring036},
    }};
    for (const auto& [tokenName, value] : tokens)
        if (name == QLatin1String(tokenName))
            return value;
    return std::nullopt;
}

} // namespace

MotionTokens::MotionTokens(QObject* parent) : QObject(parent) {}

MotionAnimation MotionTokens::named(const QString& name, bool reduce) const
{
    const auto value = token(name);
    // An unknown name gives the same result as a motion without an animation, so callers can't
    // tell the two apart.
    if (!value)
        return {};
    // The visitor is instantiated for both alternatives, so Motion::animation receives the timing
    // or spring in its own type.
    return std::visit([reduce](const auto& motion) { return toQml(Motion::animation(motion, reduce)); }, *value);
}

MotionAnimation MotionTokens::standard(bool reduce) const { return toQml(Motion::standard(reduce)); }

MotionAnimation MotionTokens::slow(bool reduce) const { return toQml(Motion::slow(reduce)); }

} // namespace tessary::ui::quick
