/*
 * Checks the switch, the chip picker and the stepper through the plain values their look functions
 * and range rules return. The look tests build an accent, ask for a look and compare its fills,
 * shadows, opacities and positions with the shared tokens, so a changed token and a changed look
 * are told apart. The stepper tests feed values and step counts to a range built on the spot and
 * check what comes back. The tests share no state and can run in any order.
 */
#include "TessaryUI/Glass/ChipPicker.h"
#include "TessaryUI/Glass/GlowSwitch.h"
#include "TessaryUI/Glass/PillButton.h"
#include "TessaryUI/LookPieces/GlassStepper.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

using namespace tessary::ui;
using tessary::AccentPair;

TEST(GlowSwitch, OnLightsAndGlowsOffIsPlain)
{
    const Accent accent(AccentPair::uninstall());
    const GlowSwitchLook on = glowSwitchLook(true, true, accent);
    const GlowSwitchLook off = glowSwitchLook(false, true, accent);
    EXPECT_EQ(on.fill, accent.gradient());
    EXPECT_EQ(on.edge, Color(0xFFFFFF, 0.25));
    EXPECT_EQ(on.glow, (Shadow{accent.top.opacity(0.4), 6, 0, 2}));
    EXPECT_EQ(off.fill, Gradient::solid(Surface::control()));
    EXPECT_EQ(off.edge, Surface::controlStroke());
    EXPECT_TRUE(off.glow.isClear());
    EXPECT_EQ(off.glow.radius, 6) << "the same blur, so the glow fades rather than jumps";

    EXPECT_EQ(on.track, (Size{38, 22}));
    // The track is 22 high, so a 17 knob leaves 2.5 above and below. The same 2.5 is kept at the
    // ends: 38 - 17 - 2.5 = 18.5 for the lit position.
    EXPECT_EQ(on.knobDiameter(), 17);
    EXPECT_EQ(off.knobX, 2.5);
    EXPECT_EQ(on.knobX, 18.5) << "2.5 pt from the trailing end: a 16 pt glide";
    EXPECT_EQ(on.knobShadow, (Shadow{Color(0x000000, 0.25), 2, 0, 1}));

    EXPECT_EQ(GlowSwitch::accessibilityValue(true), "On");
    EXPECT_EQ(GlowSwitch::accessibilityValue(false), "Off");
    EXPECT_EQ(GlowSwitch::minimumWidth(50, true), 38);
    // With true the 50 does not count and the track's 38 is all that is needed; with false the sum
    // is 50 + 32 + 38 = 120.
    EXPECT_EQ(GlowSwitch::minimumWidth(50, false), 50 + 32 + 38);
}

// A switch that takes no click must not look as if it would: the whole of it, label, track and knob,
// dims as a disabled pill does, and an "on" track no longer glows. The knob keeps its place.
TEST(GlowSwitch, ADisabledSwitchDimsAndDoesNotGlow)
{
    const Accent accent(AccentPair::uninstall());
    struct Case {
        bool isOn, enabled;
        double opacity;
        bool glows;
    };
    // The glow needs both flags, while the opacity follows enabled alone. All four pairs are
    // listed so that neither rule can lean on the other.
    const Case cases[] = {
        {.isOn = true, .enabled = true, .opacity = 1.0, .glows = true},
        {.isOn = false, .enabled = true, .opacity = 1.0, .glows = false},
        {.isOn = true, .enabled = false, .opacity = 0.4, .glows = false},
        {.isOn = false, .enabled = false, .opacity = 0.4, .glows = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.isOn << " enabled " << c.enabled);
        const GlowSwitchLook look = glowSwitchLook(c.isOn, c.enabled, accent);
        // The same switch position, but enabled. Comparing against it shows that disabling changes
        // neither the fill, the knob's place nor the blur radius.
        const GlowSwitchLook live = glowSwitchLook(c.isOn, true, accent);
        EXPECT_EQ(look.opacity, c.opacity);
        // The pill's own spec is asked as well as the literal, so the two controls cannot drift
        // apart if one of them changes its disabled opacity.
        EXPECT_EQ(look.opacity, PillButton{}.spec(c.enabled, false, false, accent).opacity) << "dims as a pill does";
        EXPECT_EQ(!look.glow.isClear(), c.glows);
        EXPECT_EQ(look.glow.radius, live.glow.radius) << "the glow fades rather than jumps";
        EXPECT_EQ(look.fill, live.fill);
        EXPECT_EQ(look.knobX, live.knobX);
    }
}

TEST(GlowSwitch, ReducedMotionStillMovesTheKnob)
{
    EXPECT_EQ(GlowSwitch::animation(false), Motion::standard(false));
    // Reduced motion still returns a timed animation of 0.15 s, not an instant change, so the knob
    // is seen to travel.
    const Animation reduced = GlowSwitch::animation(true);
    EXPECT_EQ(reduced.kind, Animation::Kind::timing);
    EXPECT_DOUBLE_EQ(reduced.duration(), 0.15);
}

TEST(ChipPicker, LightsOnlyTheOptionEqualToTheSelection)
{
    const std::array<std::string, 3> options{"Daily", "Weekly", "Never"};
    // The span only points into the array, so the array has to stay alive for as long as the span
    // is used.
    const std::span<const std::string> all(options);
    EXPECT_EQ(ChipPicker::litIndex(all, std::string("Weekly")), 1u);
    // A selection that matches no option lights nothing. The result is nullopt and not 0, which
    // would light the first chip.
    EXPECT_EQ(ChipPicker::litIndex(all, std::string("Monthly")), std::nullopt);
    EXPECT_EQ(ChipPicker::litIndex(std::span<const std::string>(), std::string("Daily")), std::nullopt);

    const Accent accent(AccentPair::uninstall());
    const ChipPickerLook look = chipPickerLook(accent);
    EXPECT_EQ(look.lit, accent.gradient());
    EXPECT_EQ(look.litShadow, (Shadow{accent.top.opacity(0.3), 5, 0, 1}));
    // Only the weight differs between the two fonts; a larger lit font would also shift the
    // neighbouring chips at each choice.
    EXPECT_EQ(look.litFont.size, look.plainFont.size) << "the chip keeps its width when chosen";
    EXPECT_EQ(look.litFont.weight, FontWeight::semibold);
    EXPECT_EQ(look.plainFont.weight, FontWeight::medium);
}

TEST(GlassStepper, StepsClampAtTheBounds)
{
    const GlassStepperRange range{0, 100, 10};
    struct Case {
        std::int64_t value, steps, expected;
    };
    // The step is added before the clamp: -20 by 1 gives -20 + 10 = -10, which is raised to 0,
    // where clamping first would have ended at 10. Zero steps still clamp, so 250 comes back as
    // 100, and a short last step is allowed: 95 by 1 is 105, lowered to 100.
    const Case cases[] = {
        {0, -1, 0}, {95, 1, 100}, {100, 1, 100}, {50, 1, 60}, {5, -1, 0}, {250, 0, 100}, {-20, 1, 0}, {40, -3, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(range.nudged(c.value, c.steps), c.expected) << c.value << " by " << c.steps;
    EXPECT_FALSE(range.canDecrease(0));
    EXPECT_TRUE(range.canIncrease(0));
    EXPECT_FALSE(range.canIncrease(100));
    // A full step from 95 would pass 100, yet the button stays live, because the value can still
    // move by 5.
    EXPECT_TRUE(range.canIncrease(95));
}

TEST(GlassStepper, SumsNearThe64BitLimitsSaturateBeforeClamping)
{
    using Limits = std::numeric_limits<std::int64_t>;
    const GlassStepperRange wide{Limits::min(), Limits::max(), 10};
    // The plain sum would pass the largest 64-bit value, which is undefined for signed integers.
    // Here the range is as wide as the type, so the clamp alone could not repair a wrapped result.
    EXPECT_EQ(wide.nudged(Limits::max() - 3, 1), Limits::max());
    EXPECT_EQ(wide.nudged(Limits::min() + 3, -1), Limits::min());
    // Two steps of the largest value overflow in the multiplication, before anything is added. A
    // product that wrapped to a negative number would land on -5 instead of 5.
    const GlassStepperRange huge{-5, 5, Limits::max()};
    EXPECT_EQ(huge.nudged(0, 2), 5) << "the product saturates too";
    EXPECT_EQ(huge.nudged(0, -2), -5);
    EXPECT_EQ(huge.nudged(Limits::min(), -1), -5) << "an incoming value outside the range is clamped";
}

TEST(GlassStepper, TypedNumbersAreClampedAndNonNumbersNotCommitted)
{
    const GlassStepperRange range{0, 100, 10};
    EXPECT_EQ(range.committed(250), 100);
    EXPECT_EQ(range.committed(-4), 0);
    EXPECT_EQ(range.committed(42), 42);
    // No number stays no number, so a caller can tell rejected text from a committed 0.
    EXPECT_EQ(range.committed(std::nullopt), std::nullopt);
}

TEST(GlassStepper, FieldWidthFollowsTheUpperBoundsDigits)
{
    // Three characters take 35 and five take 53, so each further character adds 9. A single digit
    // still gets 35, the width of three.
    EXPECT_EQ((GlassStepperRange{0, 100, 1}.fieldWidth()), 35);
    EXPECT_EQ((GlassStepperRange{0, 10000, 1}.fieldWidth()), 53);
    EXPECT_EQ((GlassStepperRange{0, 5, 1}.fieldWidth()), 35);
    EXPECT_EQ((GlassStepperRange{-9999, -1000, 1}.fieldWidth()), 53) << "the sign is a character";
}

TEST(GlassStepper, TypedFormLeavesLeftAndRightToTheField)
{
    // The second argument says whether the stepper is in its typed form. There left and right give
    // nullopt, which is different from zero steps, while up and down keep stepping in both forms.
    EXPECT_EQ(stepperKeySteps(StepperKey::left, false), -1);
    EXPECT_EQ(stepperKeySteps(StepperKey::right, false), 1);
    EXPECT_EQ(stepperKeySteps(StepperKey::down, false), -1);
    EXPECT_EQ(stepperKeySteps(StepperKey::up, false), 1);
    EXPECT_EQ(stepperKeySteps(StepperKey::left, true), std::nullopt);
    EXPECT_EQ(stepperKeySteps(StepperKey::right, true), std::nullopt);
    EXPECT_EQ(stepperKeySteps(StepperKey::down, true), -1);
    EXPECT_EQ(stepperKeySteps(StepperKey::up, true), 1);
}

TEST(GlassStepper, BoundButtonsDimAndTheBorderLightsWithFocus)
{
    const Accent accent(AccentPair::uninstall());
    const GlassStepperRange range{0, 100, 10};
    // The third argument is focus. At the lower bound only the minus side dims, and without focus
    // the border keeps its plain stroke.
    const GlassStepperLook atLower = glassStepperLook(range, 0, false, accent);
    EXPECT_EQ(atLower.minusGlyph, Ink::tertiary());
    EXPECT_EQ(atLower.minusOpacity, 0.4);
    EXPECT_EQ(atLower.plusGlyph, Ink::primary());
    EXPECT_EQ(atLower.plusOpacity, 1.0);
    EXPECT_EQ(atLower.border, Surface::controlStroke());
    // The value is mid-range here, so focus is what changes the border, not a bound.
    EXPECT_EQ(glassStepperLook(range, 50, true, accent).border, accent.top.opacity(0.7));
    const GlassStepperLook atUpper = glassStepperLook(range, 100, false, accent);
    EXPECT_EQ(atUpper.plusGlyph, Ink::tertiary());
    EXPECT_EQ(atUpper.plusOpacity, 0.4);
}
