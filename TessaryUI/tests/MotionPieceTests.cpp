/*
 * Checks the numbers and decisions behind the small moving pieces of the interface, without
 * drawing anything. Most tests call plain functions that turn a size, a share or a state into
 * geometry or an animation, and compare the result with worked values. The pieces that keep state,
 * such as the check badge, the shimmer band and the looping layer, are stepped by hand: the test
 * reports ended animations or moves a clock. Two concerns run through many of the tests: reduced
 * motion gets a short fade, a still form or nothing, and NaN or infinite input must still give
 * finite geometry.
 */
#include "TessaryUI/LookPieces/GlassProgress.h"
#include "TessaryUI/LoopLayerView/LoopLayer.h"
#include "TessaryUI/MotionPieces/CheckDraw.h"
#include "TessaryUI/MotionPieces/DockFlights.h"
#include "TessaryUI/MotionPieces/FlowDashes.h"
#include "TessaryUI/MotionPieces/MotionModifiers.h"
#include "TessaryUI/MotionPieces/PulsePieces.h"
#include "TessaryUI/MotionPieces/Shimmer.h"
#include "TessaryUI/MotionPieces/StateSymbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tessary::ui;
namespace motion = tessary::motion;

namespace {

// Builds the expected value for the places where reduced motion swaps a movement for a short ease.
Animation easeInOut(double duration) { return Animation::of(motion::Timing{duration, motion::Curve::easeInOut()}); }

} // namespace

TEST(GlassProgress, FillTakesTheClampedShareAndNeverLessThanItsHeight)
{
    // The fill is what a bar 200 wide and 8 high shows; spoken is the same share limited to 0 to
    // 1, without the minimum width.
    struct Case {
        double value, fill, spoken;
    };
    // Half of 200 is 100. Anything at or below zero gives the height, 8, so the fill never gets
    // narrower than it is high. NaN counts as 0 and infinity as 1.
    const Case cases[] = {
        {0.5, 100, 0.5}, {-1, 8, 0}, {0, 8, 0}, {1.5, 200, 1}, {1, 200, 1}, {NAN, 8, 0}, {INFINITY, 200, 1},
    };
    for (const Case& bar : cases) {
        EXPECT_EQ(GlassProgressSpec::fillWidth(bar.value, 200, 8), bar.fill) << bar.value;
        EXPECT_EQ(GlassProgressSpec::clamped(bar.value), bar.spoken) << bar.value;
    }
    // A width that is not a number leaves just the height. An infinite height is ignored in turn,
    // and the share of the width stands.
    EXPECT_EQ(GlassProgressSpec::fillWidth(0.5, NAN, 8), 8);
    EXPECT_EQ(GlassProgressSpec::fillWidth(0.5, 200, INFINITY), 100) << "no NaN or infinite geometry";
    EXPECT_EQ(GlassProgressSpec::animation(false), Motion::spring070);
    EXPECT_FALSE(GlassProgressSpec::animation(true)) << "under reduced motion the fill jumps";
    const GlassProgressSpec bar = glassProgressSpec();
    EXPECT_EQ(bar.glowOpacity, 0.45);
    EXPECT_EQ(bar.glowRadius, 4);
    EXPECT_EQ(bar.track, Surface::control());
}

TEST(FlowDashes, LoopTravelsOnePeriodPerCycleAndRestartsOnlyForANewSpeed)
{
    const auto half = FlowDashes::loop(0.5);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->keyPath, "lineDashPhase");
    EXPECT_EQ(half->from, std::vector<double>{0});
    // The dashes repeat every 14 points, so after moving by 14 they look as they did at the start
    // and the endless loop shows no jump.
    EXPECT_EQ(half->to, std::vector<double>{-14});
    // The speed is in periods per second: 1 / 0.5 = 2 seconds for one.
    EXPECT_EQ(half->duration, 2);
    EXPECT_TRUE(half->endless());
    EXPECT_EQ(half->curve, LayerCurve::linear());

    // A speed that is zero, negative or not finite has no usable duration, so there is no loop at
    // all.
    for (double still : {0.0, -1.0, double(NAN), double(INFINITY)})
        EXPECT_FALSE(FlowDashes::loop(still)) << still;

    const auto one = FlowDashes::loop(1);
    // The running loop is compared with the one the speed asks for. Restarting for an unchanged
    // speed would throw the dashes back to their first phase.
    EXPECT_TRUE(FlowDashes::needsNewLoop(std::nullopt, 1));
    EXPECT_FALSE(FlowDashes::needsNewLoop(one, 1));
    EXPECT_TRUE(FlowDashes::needsNewLoop(one, 2));
    EXPECT_EQ(FlowDashes::loop(2)->duration, 0.5);
    EXPECT_TRUE(FlowDashes::needsNewLoop(Pulse::dotLoop(), 1)) << "another kind of loop";
}

TEST(FlowDashes, LineAndPenCountInPointsAndStrokeWidths)
{
    // The ends are given as shares of the size, so (1, 1) lands on the far corner (200, 8).
    EXPECT_EQ(FlowDashes::line({0, 0}, {1, 1}, {200, 8}), (FlowDashes::Line{{0, 0}, {200, 8}}));
    // NaN in a share or in the width becomes 0 for that axis alone; the other still gives 0.5 * 8
    // = 4.
    EXPECT_EQ(FlowDashes::line({0, 0.5}, {NAN, 0.5}, {NAN, 8}), (FlowDashes::Line{{0, 4}, {0, 4}}));
    // The pen counts in stroke widths, so lengths in points are divided by the width: 3 and 11,
    // together the period of 14, become 1.5 and 5.5 at width 2.
    EXPECT_EQ(FlowDashes::penPattern(2), (std::array<double, 2>{1.5, 5.5}));
    // A width of zero gives zeros instead of a division by zero.
    EXPECT_EQ(FlowDashes::penPattern(0), (std::array<double, 2>{0, 0}));
    // The phase is converted like the pattern, -14 / 2 = -7. If only one of them were converted,
    // the loop would no longer cover one whole period.
    EXPECT_EQ(FlowDashes::penOffset(-14, 2), -7);
    EXPECT_EQ(FlowDashes::penOffset(NAN, 2), 0);
}

TEST(CheckDraw, DiscIsCentredAndTheMarkScalesWithIt)
{
    // The stroke is 4 on a disc of 40, but a disc of 10 gets 1.5 and not 1, so small marks stay
    // visible.
    EXPECT_EQ(CheckDraw::geometry({40, 40}).lineWidth, 4);
    EXPECT_EQ(CheckDraw::geometry({10, 10}).lineWidth, 1.5);
    // The disc takes the shorter side, 40, and is centred on the longer: (60 - 40) / 2 = 10 on the
    // left.
    const CheckDraw::Geometry wide = CheckDraw::geometry({60, 40});
    EXPECT_EQ(wide.disc, (Rect{10, 0, 40, 40}));
    // The mark from its first point down to its corner and up to its last, y downwards.
    EXPECT_NEAR(wide.check[0].x, 10 + 0.29 * 40, 1e-12);
    // The height is measured from the bottom edge, hence the subtraction: 40 - 20.8 = 19.2 down
    // from the top.
    EXPECT_NEAR(wide.check[0].y, 40 - 0.52 * 40, 1e-12);
    EXPECT_GT(wide.check[1].y, wide.check[0].y);
    EXPECT_LT(wide.check[2].y, wide.check[0].y);
    // An unusable width makes the disc empty but leaves it at the vertical centre, 40 / 2 = 20.
    EXPECT_EQ(CheckDraw::geometry({NAN, 40}).disc, (Rect{0, 20, 0, 0}));
    EXPECT_EQ(CheckDraw::symbolSize(44), 22);
}

TEST(CheckDraw, PlaysTheFadeWhenReducedAndTheGrowAndStrokeOtherwise)
{
    // With reduced motion the badge has one animation, a fade of the disc; the mark gets none.
    CheckDraw::Badge reduced(true);
    EXPECT_EQ(reduced.disc().scalar("opacity", 1), 0) << "nothing shows before playing";
    reduced.play();
    EXPECT_EQ(reduced.disc().animations.size(), 1u);
    const LayerAnimation* fade = reduced.disc().animation(CheckDraw::Badge::fadeKey);
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->keyPath, "opacity");
    EXPECT_EQ(fade->duration, 0.15);
    EXPECT_EQ(fade->curve, LayerCurve::of(motion::Curve::easeInOut()));
    EXPECT_TRUE(reduced.check().animations.empty()) << "the mark shows whole";
    // The badge learns of an ended animation only by being told its key, which the test does here
    // in place of the running layer.
    reduced.finished(CheckDraw::Badge::fadeKey);
    EXPECT_TRUE(reduced.isSettled());

    CheckDraw::Badge full;
    full.play();
    const LayerAnimation* grow = full.disc().animation(CheckDraw::Badge::growKey);
    const LayerAnimation* stroke = full.check().animation(CheckDraw::Badge::strokeKey);
    ASSERT_TRUE(grow && stroke);
    EXPECT_EQ(grow->keyPath, "transform.scale");
    EXPECT_EQ(grow->from, std::vector<double>{0.6});
    EXPECT_EQ(grow->curve, LayerCurve::of(motion::spring030));
    // The length comes from the spring itself, so the grow lasts as long as the same spring does
    // elsewhere.
    EXPECT_EQ(grow->duration, Motion::springAnimation("transform.scale", motion::spring030).duration);
    EXPECT_EQ(stroke->keyPath, "strokeEnd");
    EXPECT_EQ(stroke->duration, 0.35);
    EXPECT_EQ(stroke->curve, LayerCurve::of(motion::Curve::easeOut()));
    // The grow and the stroke are both still open here; the badge is settled once both have been
    // reported.
    EXPECT_FALSE(full.isSettled());
    EXPECT_EQ(full.disc().scalar("opacity", 0), 1) << "the layer keeps its final values";
    full.finished(CheckDraw::Badge::growKey);
    full.finished(CheckDraw::Badge::strokeKey);
    EXPECT_TRUE(full.isSettled());
}

TEST(StateSymbol, SizesFollowTheBadge)
{
    // 24 gives 2, a twelfth. The same share of 12 would be 1, which is raised to the least width
    // of 1.5; NaN ends there too.
    EXPECT_EQ(StateSymbol::ringWidth(24), 2);
    EXPECT_EQ(StateSymbol::ringWidth(12), 1.5);
    EXPECT_EQ(StateSymbol::ringWidth(NAN), 1.5);
    // One digit gets half the badge, 12 of 24. Two digits get 0.4 of it, 9.6, to fit the same
    // circle.
    EXPECT_EQ(StateSymbol::countFontSize(7, 24), 12);
    EXPECT_NEAR(StateSymbol::countFontSize(12, 24), 9.6, 1e-12);
    // The ring's middle line has a diameter of 24 - 2 = 22, and a dash is a twentieth of its
    // circumference, about 3.46.
    EXPECT_NEAR(StateSymbol::dashLength(24, 2), 22 * std::numbers::pi / 20, 1e-12);
    // A badge narrower than its own stroke would give a negative diameter, so the length is held
    // at 0.
    EXPECT_EQ(StateSymbol::dashLength(1, 2), 0);

    const LayerAnimation turn = StateSymbol::turnLoop();
    EXPECT_EQ(turn.keyPath, "transform.rotation.z");
    // One whole turn, with a negative sign for the direction, so each repeat joins the one before.
    EXPECT_EQ(turn.to, std::vector<double>{-2 * std::numbers::pi});
    EXPECT_EQ(turn.duration, 2.4);
    EXPECT_TRUE(turn.endless());
    EXPECT_EQ(StateSymbol::faceAnimation(false), Motion::easeOut018);
    EXPECT_EQ(StateSymbol::faceAnimation(true), easeInOut(0.15));
}

TEST(StateSymbol, DrawsTheCheckOnlyOnAChangeIntoDone)
{
    using Form = StateSymbol::Form;
    // The old face comes first and the new one second. Staying done must not replay the drawing,
    // and leaving done draws nothing.
    EXPECT_FALSE(StateSymbol::drawDoneAfter(StateFace::done(), StateFace::done()));
    EXPECT_TRUE(StateSymbol::drawDoneAfter(StateFace::working(), StateFace::done()));
    EXPECT_TRUE(StateSymbol::drawDoneAfter(StateFace::found(1), StateFace::done()));
    EXPECT_FALSE(StateSymbol::drawDoneAfter(StateFace::done(), StateFace::found(1)));
    EXPECT_EQ(StateSymbol::form(StateFace::done(), false, false), Form::check) << "done when first shown";
    // The second argument asks for the drawing and the third is reduced motion, which wins: the
    // check then appears whole.
    EXPECT_EQ(StateSymbol::form(StateFace::done(), true, false), Form::drawnCheck);
    EXPECT_EQ(StateSymbol::form(StateFace::done(), true, true), Form::check);
    EXPECT_EQ(StateSymbol::form(StateFace::working(), false, false), Form::turningRing);
    EXPECT_EQ(StateSymbol::form(StateFace::working(), false, true), Form::dashedRing);
    EXPECT_EQ(StateFace::found(2), StateFace::found(2));
    // The number is part of the face, so going from 2 to 3 counts as a change.
    EXPECT_NE(StateFace::found(2), StateFace::found(3));
    EXPECT_EQ(StateFace::off(), StateFace::off());
}

TEST(StateSymbol, TurningRingStopsAtItsLimitEvenWhenHiddenBetween)
{
    auto clock = std::make_shared<ManualScheduler>();
    auto window = std::make_shared<ManualWindowWatch>();
    LoopLayer ring(std::nullopt, false, clock, window);
    // The limit is 10 seconds by the clock, hidden time included: 4 shown, 3 hidden and 3.01 shown
    // make 10.01. Counting only shown time would give 7.01, and the ring would still be running at
    // the end.
    ring.setStopsAfter(10);
    ring.setLoop(StateSymbol::turnLoop());
    window->set(true);
    clock->advance(4);
    window->set(false);
    clock->advance(3);
    window->set(true);
    EXPECT_TRUE(ring.isRunning());
    clock->advance(3.01);
    EXPECT_FALSE(ring.isRunning());
}

TEST(Shimmer, SweepsOnEachChangedTriggerButNotTheFirst)
{
    // The band starts out knowing trigger 1, so the first update with 1 is no change.
    Shimmer::Band<int> band(1, false);
    std::vector<bool> swept;
    // Each value is compared with the one just before it, so returning to 1 after 2 sweeps again.
    for (int trigger : {1, 2, 2, 1})
        swept.push_back(band.update(trigger, false));
    EXPECT_EQ(swept, (std::vector<bool>{false, true, false, true}));
    const LayerAnimation* sweep = band.layer().animation(Shimmer::sweepKey);
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->keyPath, "locations");
    // All three stops move by 1.3, from at or before the leading edge to at or beyond the far one,
    // so the band is out of sight at both ends.
    EXPECT_EQ(sweep->from, (std::vector<double>{-0.3, -0.15, 0}));
    EXPECT_EQ(sweep->to, (std::vector<double>{1, 1.15, 1.3}));
    EXPECT_EQ(sweep->duration, 0.45);
    EXPECT_EQ(band.layer().value("locations"), (std::vector<double>{1, 1.15, 1.3})) << "resting, unseen";

    // Under reduced motion the new trigger is stored without a sweep. Otherwise turning motion
    // back on would play a sweep for an old change.
    Shimmer::Band<int> reduced(1, true);
    EXPECT_FALSE(reduced.update(2, true));
    EXPECT_FALSE(reduced.update(2, false)) << "the change was remembered";
    EXPECT_EQ(reduced.sweeps(), 0);
}

TEST(Pulse, LoopsBreathe)
{
    const LayerAnimation dot = Pulse::dotLoop();
    EXPECT_EQ(dot.keyPath, "opacity");
    EXPECT_EQ(dot.from, std::vector<double>{1});
    EXPECT_EQ(dot.to, std::vector<double>{0.35});
    EXPECT_EQ(dot.duration, 0.9);
    // Reversing takes as long as going, so a full breath lasts 1.8 seconds and ends at full
    // opacity.
    EXPECT_TRUE(dot.autoreverses);
    EXPECT_TRUE(dot.endless());
    EXPECT_EQ(dot.curve, LayerCurve::of(motion::Curve::easeInOut()));

    const LayerAnimation glyph = Pulse::glyphLoop();
    // The glyph breathes in two properties at once, held in one group so that they share its
    // duration.
    ASSERT_EQ(glyph.group.size(), 2u);
    EXPECT_EQ(glyph.group[0].keyPath, "transform.scale");
    EXPECT_EQ(glyph.group[1].from, std::vector<double>{0.75});
    EXPECT_EQ(glyph.duration, 1.1);
    // The frame is larger than the glyph, 30 * 1.4 = 42; NaN gives an empty frame.
    EXPECT_NEAR(Pulse::glyphFrame(30), 42, 1e-12);
    EXPECT_EQ(Pulse::glyphFrame(NAN), 0);
}

TEST(RollingNumber, RollsByTheSignOfTheChangeUnlessReducedOrEqual)
{
    using RollingNumber::Roll;
    EXPECT_EQ(RollingNumber::change(10, 12, false), (RollingNumber::Change{Roll::up, Motion::easeOut060}));
    EXPECT_EQ(RollingNumber::change(12, 10, false).roll, Roll::down);
    // The default change has neither a roll nor an animation, and serves for reduced motion, equal
    // values and NaN alike.
    EXPECT_EQ(RollingNumber::change(10, 12, true), RollingNumber::Change{});
    EXPECT_EQ(RollingNumber::change(10, 10, false), RollingNumber::Change{}) << "only the text changed";
    EXPECT_EQ(RollingNumber::change(NAN, 10, false), RollingNumber::Change{});
}

TEST(MotionModifiers, BumpArriveAndHoverFollowReducedMotion)
{
    const auto bump = Bump::keyframes(1.2, false);
    ASSERT_TRUE(bump);
    // The bump goes up to 1.2 within 0.1 seconds and back to 1 within 0.25, so it always ends at
    // the normal size.
    EXPECT_EQ((*bump)[0], (Bump::Keyframe{1.2, 0.1, motion::spring030}));
    EXPECT_EQ((*bump)[1], (Bump::Keyframe{1, 0.25, motion::spring030}));
    EXPECT_FALSE(Bump::keyframes(1.2, true));

    // Each place in the row adds 0.03 seconds: 3 * 0.03 = 0.09. Place 10 would wait 0.3 but is
    // held at 0.18, so long lists do not trail, and a negative place waits for nothing.
    const std::pair<int, double> delays[] = {{0, 0}, {3, 0.09}, {10, 0.18}, {-4, 0}};
    for (auto [index, delay] : delays)
        EXPECT_NEAR(Arrive::delay(index, false), delay, 1e-12) << index;
    EXPECT_EQ(Arrive::delay(10, true), 0);
    // The look is opacity and then offset: before arriving the piece is unseen and 8 points away
    // from its place.
    EXPECT_EQ(Arrive::look(false, false, false), (Arrive::Look{0, 8}));
    EXPECT_EQ(Arrive::look(false, false, true), (Arrive::Look{0, 0})) << "reduced: no rise";
    EXPECT_EQ(Arrive::look(false, true, false), (Arrive::Look{1, 0})) << "offscreen: in place";
    EXPECT_FALSE(Arrive::startsOnAppear(false, true));
    EXPECT_EQ(Arrive::animation(false), Motion::glide032);
    EXPECT_EQ(Arrive::animation(true), easeInOut(0.15));

    EXPECT_EQ(HoverLift::look(true, false), (HoverLift::Look{0.05, 1.02, 0.18, 10, 4}));
    // Reduced motion keeps the first value, 0.05, so hovering still shows, and drops the growth
    // and the last three values.
    EXPECT_EQ(HoverLift::look(true, true), (HoverLift::Look{0.05, 1, 0, 0, 0}));
    EXPECT_EQ(HoverLift::look(false, false), HoverLift::Look{});
    EXPECT_FALSE(Grows::matchesGeometry(true));
}

TEST(DockFlights, FlightShrinksAndFadesOnTheWayAndRunsBackwards)
{
    // Both frames are 64 square, so their centres are 32 in from the corner: (100, 100) and (500,
    // 700).
    const DockFlight out = DockFlight::make({68, 68, 64, 64}, {468, 668, 64, 64});
    struct Case {
        double t;
        FlightPlace place;
    };
    // At 0.6 the centre is 100 + 0.6 * 400 = 340 and 100 + 0.6 * 600 = 460, and the scale is 1 -
    // 0.42 = 0.58. The opacity is still 1 there and reaches 0 only at the end.
    const Case cases[] = {
        {0, {{100, 100}, 1, 1, {64, 64}}},
        {0.6, {{340, 460}, 1 - 0.7 * 0.6, 1, {64, 64}}},
        {1, {{500, 700}, 0.3, 0, {64, 64}}},
    };
    for (const Case& step : cases) {
        const FlightPlace place = FlightPlace::at(out, step.t);
        EXPECT_NEAR(place.center.x, step.place.center.x, 1e-9) << step.t;
        EXPECT_NEAR(place.center.y, step.place.center.y, 1e-9) << step.t;
        EXPECT_NEAR(place.scale, step.place.scale, 1e-9) << step.t;
        EXPECT_NEAR(place.opacity, step.place.opacity, 1e-9) << step.t;
        EXPECT_EQ(place.size, step.place.size);
    }
    EXPECT_NEAR(FlightPlace::at(out, 0.5).scale, 0.65, 1e-12) << "frozen halfway";

    DockFlight back = out;
    // A flight back keeps its two frames and reads the same path from the other end, so it starts
    // small and unseen at the far place.
    back.back = true;
    const FlightPlace start = FlightPlace::at(back, 0), end = FlightPlace::at(back, 1);
    EXPECT_EQ(start.center, (Point{500, 700}));
    EXPECT_EQ(start.opacity, 0);
    EXPECT_EQ(end.center, (Point{100, 100}));
    EXPECT_EQ(end.scale, 1);
    EXPECT_EQ(end.size, (Size{64, 64}));
    // A time that is not a number counts as the start.
    EXPECT_EQ(FlightPlace::at(out, NAN).center, (Point{100, 100}));
    EXPECT_EQ(DockFlight::animation(true), Motion::spring042);
    EXPECT_EQ(DockFlight::outAnimation(false), Motion::spring036);
    EXPECT_EQ(DockFlight::backAnimation(true), easeInOut(0.15));
}

TEST(DockFlights, AtMostThreeInTheAir)
{
    // The fourth flight is turned away, and the list comes back as it was.
    std::vector<DockFlight> flights;
    for (int index = 0; index < 4; ++index)
        flights = DockFlight::adding(DockFlight::make({}, {}), flights, false);
    EXPECT_EQ(flights.size(), 3u);
    const auto three = flights;
    EXPECT_EQ(DockFlight::adding(DockFlight::make({}, {}), flights, false), three);
    // With only two in the air there is room again, so here it is the reduced motion flag that
    // refuses the new one.
    flights.pop_back();
    EXPECT_EQ(DockFlight::adding(DockFlight::make({}, {}), flights, true), flights);
    // Flights between the same frames still get different ids, so they can be told apart in the
    // air.
    EXPECT_NE(DockFlight::make({}, {}).id, DockFlight::make({}, {}).id);
}
