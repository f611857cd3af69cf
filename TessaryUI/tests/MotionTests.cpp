/*
 * Checks the shared motion tokens, how they change under reduced motion, and the spring
 * mathematics beneath them. The first tests compare tokens and layer animations with their
 * expected values. The later ones sample a spring curve over time, for its start, settling,
 * overshoot and speed, and then compare its Bézier spline with the curve itself. Layer and view
 * animations take their length from the same settling time, so a change to that calculation shows
 * in both groups.
 */
#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Motion/SpringCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessary::ui;
namespace motion = tessary::motion;
using motion::Curve;
using motion::Spring;
using motion::Timing;

namespace {

Animation easedInOut(double duration) { return Animation::of(Timing{duration, Curve::easeInOut()}); }

/// The spline's value at a share of the time, found by solving its piece's x for the curve parameter.
double splineValue(const std::vector<CubicSegment>& spline, double x)
{
    // A piece holds only its control points and its end, so its start is the end of the piece
    // before, and the first begins at (0, 0).
    double startX = 0, startY = 0;
    for (const CubicSegment& piece : spline) {
        // The pieces must come in rising order of x, as the first one that reaches x is taken.
        if (x <= piece.endx) {
            double low = 0, high = 1;
            auto at = [](double s, double p0, double p1, double p2, double p3) {
                const double r = 1 - s;
                return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
            };
            // Halving works because x grows with the parameter within a piece. Fifty rounds narrow
            // it to about 1e-15, far below the tolerance used by the test.
            for (int i = 0; i < 50; ++i) {
                const double middle = (low + high) / 2;
                (at(middle, startX, piece.control1x, piece.control2x, piece.endx) < x ? low : high) = middle;
            }
            return at(low, startY, piece.control1y, piece.control2y, piece.endy);
        }
        startX = piece.endx, startY = piece.endy;
    }
    // Past the last piece the final value holds; an empty spline gives 0.
    return startY;
}

} // namespace

TEST(Motion, TokensAreTheFullMotionForms)
{
    EXPECT_EQ(Motion::easeOut012, Animation::of(Timing{0.12, Curve::easeOut()}));
    EXPECT_EQ(Motion::glide032, Animation::of(Timing{0.32, Curve::bezier(0.16, 1, 0.3, 1)}));
    EXPECT_EQ(Motion::spring030, Animation::of(Spring{0.3, 0.72}));
    EXPECT_EQ(Motion::spring070.blendDuration, 0);
    EXPECT_EQ(Motion::easeInOut080.duration(), 0.8);
}

TEST(Motion, ReducesTimingsAndSprings)
{
    // Reduced motion caps the length at 0.15 seconds and switches to ease in and out: 0.12 stays,
    // while 0.28 and 0.32 are cut. The 0.6 second ease-out token vanishes altogether, yet an
    // ease-in of the same length is only cut, so length alone does not decide.
    const std::pair<Timing, std::optional<Animation>> timings[] = {
        {motion::easeOut012, easedInOut(0.12)},
        {motion::easeInOut028, easedInOut(0.15)},
        {motion::glide032, easedInOut(0.15)},
        {motion::easeOut060, std::nullopt},
        {Timing{0.6, Curve::easeIn()}, easedInOut(0.15)},
    };
    for (const auto& [timing, reduced] : timings) {
        EXPECT_EQ(Motion::animation(timing, true), reduced) << timing;
        EXPECT_EQ(Motion::animation(timing, false), Animation::of(timing)) << timing;
    }
    EXPECT_EQ(Motion::animation(motion::spring070, true), std::nullopt);
    // The same response with another damping is shortened and not dropped, so the spring above is
    // recognised by both its values.
    EXPECT_EQ(Motion::animation(Spring{0.7, 0.72}, true), easedInOut(0.15));
    EXPECT_EQ(Motion::animation(motion::spring035, false), Motion::spring035);
}

TEST(Motion, StandardNeverVanishesAndSlowDoes)
{
    // The two springs differ in response alone, but only the standard one has a reduced form;
    // callers of the slow one must handle getting none.
    EXPECT_EQ(Motion::standard(false), Animation::of(Spring{0.35, 0.8}));
    EXPECT_EQ(Motion::standard(true), easedInOut(0.15));
    EXPECT_EQ(Motion::slow(false), Animation::of(Spring{0.7, 0.8}));
    EXPECT_EQ(Motion::slow(true), std::nullopt);
}

TEST(Motion, TimingFunctionsInSinglePrecision)
{
    // The control points are stored as floats, so the expected values are float literals too; a
    // double 0.16 would not compare equal.
    EXPECT_EQ(Motion::timingFunction(Curve::bezier(0.16, 1, 0.3, 1)).controlPoints,
              (std::array{0.16f, 1.0f, 0.3f, 1.0f}));
    EXPECT_EQ(Motion::timingFunction(Curve::easeInOut()).controlPoints, (std::array{0.42f, 0.0f, 0.58f, 1.0f}));
    EXPECT_EQ(Motion::timingFunction(Curve::easeIn()).controlPoints, (std::array{0.42f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Motion::timingFunction(Curve::easeOut()).controlPoints, (std::array{0.0f, 0.0f, 0.58f, 1.0f}));
    const BasicAnimation fade = Motion::basicAnimation("opacity", motion::easeIn020);
    EXPECT_EQ(fade.keyPath, "opacity");
    EXPECT_EQ(fade.duration, 0.2);
    EXPECT_EQ(fade.timingFunction, Motion::timingFunction(Curve::easeIn()));
}

TEST(Motion, SpringAnimationMovesLikeTheViewSpring)
{
    const SpringAnimation layer = Motion::springAnimation("transform.scale", motion::spring030);
    EXPECT_EQ(layer.keyPath, "transform.scale");
    EXPECT_EQ(layer.mass, 1);
    // With mass 1 the stiffness is (2π / 0.3)² = 20.944² = 438.65, and the damping is 2 * 0.72 *
    // 20.944 = 30.16.
    EXPECT_NEAR(layer.stiffness, 438.65, 0.01);
    EXPECT_NEAR(layer.damping, 30.16, 0.01);
    EXPECT_EQ(layer.initialVelocity, 0);
    // The layer runs until the spring has settled, which is longer than its response of 0.3;
    // stopping at the response would cut the movement short.
    EXPECT_EQ(layer.duration, SpringCurve::of(motion::spring030).settlingDuration());
    EXPECT_EQ(Motion::spring030.duration(), layer.duration);
}

TEST(ReduceMotion, OverrideWinsOverTheSystem)
{
    // The system's setting comes first and the override second. An override of false also wins;
    // only a missing one lets the system decide.
    EXPECT_FALSE((ReduceMotion{true, false}).value());
    EXPECT_TRUE((ReduceMotion{false, true}).value());
    EXPECT_TRUE((ReduceMotion{true, std::nullopt}).value());
    EXPECT_FALSE((ReduceMotion{false, std::nullopt}).value());
}

TEST(SpringCurve, MovesFromRestToOneAndSettles)
{
    for (const Spring& spring : motion::springs) {
        const SpringCurve curve = SpringCurve::of(spring);
        EXPECT_DOUBLE_EQ(curve.value(0), 0) << spring;
        EXPECT_NEAR(curve.velocity(0), 0, 1e-9) << spring;
        const double settled = curve.settlingDuration();
        EXPECT_GT(settled, spring.response) << spring;
        EXPECT_LT(settled, 4 * spring.response) << spring;
        // Sampling goes on for two seconds after settling, because a swinging spring can come
        // within the tolerance and leave it again.
        for (double t = settled; t < settled + 2; t += 0.01)
            ASSERT_LT(std::abs(curve.value(t) - 1), SpringCurve::settledWithin) << spring << " at " << t;
    }
    // Underdamped springs overshoot before they settle.
    const SpringCurve bouncy = SpringCurve::of(motion::spring030);
    // The damping of 0.72 is below 1, so the curve has to pass its target at some point; the
    // highest sample shows it.
    double highest = 0;
    for (double t = 0; t < 1; t += 0.001)
        highest = std::max(highest, bouncy.value(t));
    EXPECT_GT(highest, 1.0);
}

TEST(SpringCurve, CriticalAndOverdampedSpringsNeverOvershoot)
{
    // Damping 1 is the critical case and 1.5 lies above it, two forms of the solution that must
    // both rise steadily towards 1 without passing it.
    for (double damping : {1.0, 1.5}) {
        const SpringCurve curve = SpringCurve::of(Spring{0.4, damping});
        const double settled = curve.settlingDuration();
        EXPECT_GT(settled, 0);
        double previous = 0;
        for (double t = 0.001; t < settled + 1; t += 0.001) {
            const double value = curve.value(t);
            ASSERT_LE(value, 1.0) << damping;
            ASSERT_GE(value, previous) << damping;
            previous = value;
        }
        // At the settling time the remaining distance may exceed the tolerance by one percent at
        // most, so the time found cannot be too early.
        EXPECT_GT(curve.value(settled), 1 - 1.01 * SpringCurve::settledWithin) << damping;
        // The derivative matches the value's change.
        EXPECT_NEAR(curve.velocity(0.1), (curve.value(0.1001) - curve.value(0.0999)) / 0.0002, 1e-3);
    }
    EXPECT_EQ(SpringCurve(1, 0, 0).settlingDuration(), 0) << "no force: nothing to wait for";
}

TEST(SpringCurve, SplineFollowsTheSpring)
{
    const SpringCurve curve = SpringCurve::of(motion::spring030);
    const auto spline = curve.bezierSpline(24);
    ASSERT_EQ(spline.size(), 24u);
    // The spline ends exactly on its target, although the spring itself is only within its
    // tolerance of 1 at that time.
    EXPECT_EQ(spline.back().endx, 1.0);
    EXPECT_EQ(spline.back().endy, 1.0);
    const double duration = curve.settlingDuration();
    // The spline counts in shares of the duration and the curve in seconds, hence the product.
    for (double x = 0; x <= 1; x += 0.01)
        EXPECT_NEAR(splineValue(spline, x), curve.value(x * duration), 0.004) << "at " << x;
    // Asking for no pieces still gives one, so there is always a last piece to end on.
    EXPECT_EQ(SpringCurve::of(motion::spring035).bezierSpline(0).size(), 1u);
}
