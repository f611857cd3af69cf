/*
 * Chooses the animation for a timing or spring, honouring reduced motion, and converts both into
 * the values a layer animation takes. Callers of the optional forms must expect nothing back when
 * motion is reduced and the curve has no reduced form.
 */
#include "TessaryUI/Motion/Motion.h"

#include "TessaryUI/Motion/SpringCurve.h"

#include <ostream>

namespace tessary::ui {

double Animation::duration() const
{
    // A spring carries no duration of its own here; the time it takes to settle stands in for it.
    return kind == Kind::timing ? timing.duration : SpringCurve::of(spring).settlingDuration();
}

namespace Motion {

std::optional<Animation> animation(const motion::Timing& timing, bool reduce)
{
    if (!reduce)
        return Animation::of(timing);
    if (auto reduced = timing.reduced())
        return Animation::of(*reduced);
    return std::nullopt;
}

std::optional<Animation> animation(const motion::Spring& spring, bool reduce)
{
    if (!reduce)
        return Animation::of(spring);
    if (auto reduced = spring.reduced())
        return Animation::of(*reduced);
    return std::nullopt;
}

Animation standard(bool reduce)
{
    static constexpr motion::Timing fallback{0.15, motion::Curve::easeInOut()};
    // Unlike `slow`, this gives an animation in every case: the 0.15 second fallback steps in when
    // the spring has no reduced form.
    return animation(motion::spring035, reduce).value_or(Animation::of(fallback));
}

std::optional<Animation> slow(bool reduce) { return animation(motion::spring070, reduce); }

TimingFunction timingFunction(const motion::Curve& curve)
{
    using Kind = motion::Curve::Kind;
    switch (curve.kind) {
    case Kind::bezier:
        return {{static_cast<float>(curve.points[0]), static_cast<float>(curve.points[1]),
                 static_cast<float>(curve.points[2]), static_cast<float>(curve.points[3])}};
    case Kind::easeOut:
        // The four numbers are x and y of the two inner control points; the curve's ends are fixed
        // at (0, 0) and (1, 1).
        return {{0.0f, 0.0f, 0.58f, 1.0f}};
    case Kind::easeIn:
        return {{0.42f, 0.0f, 1.0f, 1.0f}};
    case Kind::easeInOut:
        return {{0.42f, 0.0f, 0.58f, 1.0f}};
    }
    // Reached only by a value outside the enumeration, which is eased in and out.
    return {{0.42f, 0.0f, 0.58f, 1.0f}};
}

BasicAnimation basicAnimation(std::string keyPath, const motion::Timing& timing)
{
    return {std::move(keyPath), timing.duration, timingFunction(timing.curve)};
}

SpringAnimation springAnimation(std::string keyPath, const motion::Spring& spring)
{
    SpringAnimation layer{std::move(keyPath)};
    layer.mass = 1;
    layer.stiffness = spring.stiffness();
    layer.damping = spring.dampingCoefficient();
    // Comes last because it is computed from the mass, stiffness and damping set above; the
    // initial velocity is still the type's default.
    layer.duration = SpringCurve(layer.mass, layer.stiffness, layer.damping, layer.initialVelocity).settlingDuration();
    return layer;
}

} // namespace Motion

std::ostream& operator<<(std::ostream& out, const Animation& animation)
{
    if (animation.kind == Animation::Kind::timing)
        return out << animation.timing;
    return out << animation.spring;
}

} // namespace tessary::ui
