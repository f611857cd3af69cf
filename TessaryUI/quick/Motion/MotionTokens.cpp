/*
 * Turns the kit's animations into a duration and an easing curve for QML. named() finds a token in
 * a table by its name and has Motion reduce it when asked, while standard() and slow() ask Motion
 * directly; all of them end in toQml().
 */
#include "TessaryUI/quick/Motion/MotionTokens.h"

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <utility>
#include <variant>

namespace tessary::ui::quick {

namespace {

MotionAnimation toQml(const std::optional<Animation>& animation)
{
    // The default value is not animated and has a duration of 0.
    if (!animation)
        return {};
    return {true, durationMilliseconds(*animation), easingCurve(*animation)};
}

} // namespace

MotionAnimation motionAnimation(const std::optional<Animation>& animation) { return toQml(animation); }

namespace {

using Token = std::variant<motion::Timing, motion::Spring>;

std::optional<Token> token(const QString& name)
{
    // Built once, on the first call. The macro makes the text and the value from one word, so the
    // two cannot drift apart.
    static const std::pair<const char*, Token> tokens[] = {
#define MOTION_TOKEN(name) {#name, motion::name},
#include "TessaryKit/motion/MotionSpec.def"
    };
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
    // The visit picks the Motion::animation overload for a timing or a spring.
    return std::visit([reduce](const auto& motion) { return toQml(Motion::animation(motion, reduce)); }, *value);
}

MotionAnimation MotionTokens::standard(bool reduce) const { return toQml(Motion::standard(reduce)); }

MotionAnimation MotionTokens::slow(bool reduce) const { return toQml(Motion::slow(reduce)); }

} // namespace tessary::ui::quick
