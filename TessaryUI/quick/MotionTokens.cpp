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

using Token = std::variant<MotionSpec::Timing, MotionSpec::Spring>;

std::optional<Token> token(const QString& name)
{
    static const std::array<std::pair<const char*, Token>, 13> tokens{{
        {"easeOut012", MotionSpec::easeOut012},
        {"easeOut018", MotionSpec::easeOut018},
        {"easeInOut028", MotionSpec::easeInOut028},
        {"glide032", MotionSpec::glide032},
        {"easeIn020", MotionSpec::easeIn020},
        {"easeOut060", MotionSpec::easeOut060},
        {"easeOut070", MotionSpec::easeOut070},
        {"easeInOut080", MotionSpec::easeInOut080},
        {"spring035", MotionSpec::spring035},
        {"spring070", MotionSpec::spring070},
        {"spring030", MotionSpec::spring030},
        {"spring042", MotionSpec::spring042},
        {"spring036", MotionSpec::spring036},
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
    if (!value)
        return {};
    return std::visit([reduce](const auto& motion) { return toQml(Motion::animation(motion, reduce)); }, *value);
}

MotionAnimation MotionTokens::standard(bool reduce) const { return toQml(Motion::standard(reduce)); }

MotionAnimation MotionTokens::slow(bool reduce) const { return toQml(Motion::slow(reduce)); }

} // namespace tessary::ui::quick
