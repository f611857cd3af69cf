/*
 * Checks the values and callbacks a permission step offers its view: the instructions, the note
 * for a switch that seems to have no effect, the buttons, the flip animation, the path crumbs and
 * the status line. Most step tests start from stepOf, set the further fields a case needs and read
 * the answers back as plain values, so no window is opened. Presses are watched through counters
 * that the open and reopen callbacks raise. The crumbs and the status come from free functions
 * that take an accent, and kitPermission turns a stored id back into a permission.
 */
#include "TessaryUI/Permissions/PermissionStep.h"

#include <gtest/gtest.h>

using tessary::Permission;
using tessary::Product;
using namespace tessary::ui;

namespace {

// Leaves the actions and returnOpens as a new step has them, so a test that needs one sets it
// afterwards. The product's first name, Uninstall, is the one the expected sentences repeat.
PermissionStep stepOf(const Permission& permission, bool granted)
{
    PermissionStep step;
    step.permission = permission;
    step.product = Product("Uninstall", "Qor");
    step.granted = granted;
    return step;
}

} // namespace

TEST(PermissionStep, SaysWhereTheSwitchIsAndWhatToDoWhenItIsNotSeen)
{
    PermissionStep step = stepOf(Permission::fullDiskAccess(), false);
    EXPECT_EQ(step.steps(), (std::vector<std::string>{"Go to System Settings > Privacy & Security > Full Disk Access.",
                                                      "Turn on Uninstall in the list."}));
    EXPECT_EQ(step.notListed(), "Not in the list? Click + under it and choose Uninstall from Applications.");

    const std::string addAgain = "Switched on, but Uninstall doesn't see it? Click Uninstall in the list, click "
                                 "\u2212 under it, then click + and choose Uninstall again.";
    const std::string pressAgain = "Switched on, but Uninstall doesn't see it? Click Uninstall in the list, click "
                                   "\u2212 under it, then press Open System Settings again.";
    // Of the four permissions listed, only screen recording is answered with pressAgain. A granted
    // step has no note, whichever of the two texts its permission would otherwise get.
    const struct {
        const Permission& permission;
        bool granted;
        std::optional<std::string> note;
    } cases[] = {
        {Permission::fullDiskAccess(), false, addAgain},     {Permission::accessibility(), false, addAgain},
        {Permission::microphone(), false, addAgain},         {Permission::screenRecording(), false, pressAgain},
        {Permission::screenRecording(), true, std::nullopt}, {Permission::fullDiskAccess(), true, std::nullopt},
    };
    for (const auto& [permission, granted, note] : cases)
        EXPECT_EQ(stepOf(permission, granted).stuckNote(), note) << permission.id << " granted " << granted;
}

TEST(PermissionStep, ButtonsAndReturnFollowTheSwitch)
{
    // Three rules produce the last three columns. Reopen shows when the switch is off and a reopen
    // action exists, the open button is prominent while the switch is off, and Return opens only
    // when the switch is off and returnOpens is set. The third row has returnOpens false, so
    // Return opens 0 times although the button stays prominent.
    const struct {
        bool granted;
        bool withReopen;
        bool returnOpens;
        bool showsReopen;
        bool prominent;
        int opensOnReturn;
    } cases[] = {
        {false, true, true, true, true, 1},  {false, false, true, false, true, 1},  {false, true, false, true, true, 0},
        {true, true, true, false, false, 0}, {true, false, false, false, false, 0},
    };
    for (const auto& row : cases) {
        int opened = 0;
        int reopened = 0;
        PermissionStep step = stepOf(Permission::fullDiskAccess(), row.granted);
        // The callbacks refer to counters declared earlier in the same pass, so the counters
        // outlive the step and start at zero for each row.
        step.open = [&] { ++opened; };
        if (row.withReopen)
            step.reopen = [&] { ++reopened; };
        step.returnOpens = row.returnOpens;
        const std::string label = "granted " + std::to_string(row.granted) + " reopen " +
                                  std::to_string(row.withReopen) + " return " + std::to_string(row.returnOpens);

        EXPECT_EQ(step.showsReopen(), row.showsReopen) << label;
        EXPECT_EQ(step.openIsProminent(), row.prominent) << label;
        // The order of presses matters because opened is never reset. In the first row Return
        // brings it to 1 and the later pressOpen to 2, while in the fourth row it goes from 0 to
        // 1.
        step.pressReturn();
        EXPECT_EQ(opened, row.opensOnReturn) << label;
        // The fourth row is the telling one: a reopen action is set, yet the granted switch hides
        // the button, so the press must leave the counter at 0.
        step.pressReopen();
        EXPECT_EQ(reopened, row.showsReopen ? 1 : 0) << "a hidden button does nothing: " << label;
        step.pressOpen();
        EXPECT_EQ(opened, row.opensOnReturn + 1) << "the open button always opens: " << label;
    }
    // Without an action the buttons do nothing rather than fail.
    PermissionStep bare = stepOf(Permission::fullDiskAccess(), false);
    // With the switch off and returnOpens set, Return gets as far as the open action, so the press
    // really meets the unset callback.
    bare.returnOpens = true;
    bare.pressReturn();
    bare.pressReopen();
}

TEST(PermissionStep, FlipsWithTheStandardSpringOrAShortEase)
{
    const Animation full = PermissionStep::flip(false);
    // The kind is asserted first because the fields read next belong to that kind alone. The
    // argument tells whether motion is reduced: false gives the spring, true the short timing.
    ASSERT_EQ(full.kind, Animation::Kind::spring);
    EXPECT_DOUBLE_EQ(full.spring.response, 0.35);
    EXPECT_DOUBLE_EQ(full.spring.damping, 0.8);
    const Animation reduced = PermissionStep::flip(true);
    ASSERT_EQ(reduced.kind, Animation::Kind::timing);
    EXPECT_DOUBLE_EQ(reduced.timing.duration, 0.15);
    EXPECT_EQ(reduced.timing.curve, tessary::motion::Curve::easeInOut());
}

TEST(PathCrumbs, StyleTheLastNameAndReadAsOneElement)
{
    const Accent accent;
    const PathCrumbsLook three = pathCrumbs(Permission::fullDiskAccess().pane, accent);
    // Stops the test on any other count, since the lines below index crumbs 0 to 2 directly.
    ASSERT_EQ(three.crumbs.size(), 3u);
    EXPECT_EQ(three.accessibilityLabel, "System Settings, Privacy & Security, Full Disk Access");
    // A chevron stands before each crumb except the first, so three names have two chevrons.
    const bool chevrons[] = {false, true, true};
    for (std::size_t index = 0; index < 3; ++index) {
        const PathCrumb& crumb = three.crumbs[index];
        EXPECT_EQ(crumb.chevronBefore, chevrons[index]) << index;
        EXPECT_EQ(crumb.last, index == 2) << index;
    }
    const PathCrumb& other = three.crumbs[0];
    const PathCrumb& last = three.crumbs[2];
    EXPECT_EQ(other.font, Font::controlLabel.weighted(FontWeight::medium));
    EXPECT_EQ(other.textColor, Ink::secondary());
    EXPECT_EQ(other.fill, Surface::control());
    EXPECT_EQ(other.stroke, Surface::controlStroke());
    EXPECT_EQ(last.font, Font::controlLabel.weighted(FontWeight::semibold));
    EXPECT_EQ(last.textColor, accent.ink);
    EXPECT_EQ(last.fill, accent.top.opacity(0.14));
    EXPECT_EQ(last.stroke, accent.top.opacity(0.45));

    // A path of one name is first and last at once: it gets no chevron but the full style of a
    // last crumb, which is why the expected value borrows its fonts and colours from the longer
    // path.
    const std::string single[] = {"System Settings"};
    const PathCrumbsLook one = pathCrumbs(single, accent);
    ASSERT_EQ(one.crumbs.size(), 1u);
    EXPECT_FALSE(one.crumbs[0].chevronBefore);
    EXPECT_EQ(one.crumbs[0],
              (PathCrumb{"System Settings", true, false, last.font, last.textColor, last.fill, last.stroke}));
    EXPECT_EQ(one.accessibilityLabel, "System Settings");
    EXPECT_TRUE(pathCrumbs({}, accent).crumbs.empty());
}

TEST(PermissionStatus, ShowsACheckWhenOnAndTheBreathingDotWhileWaiting)
{
    const Accent accent;
    const PermissionStatusLook on = permissionStatus(true, accent);
    EXPECT_EQ(on.symbol, "checkmark.circle.fill");
    EXPECT_EQ(on.symbolColor, accent.ink);
    EXPECT_EQ(on.text, "Turned on");
    EXPECT_EQ(on.font, Font::buttonLabel);
    EXPECT_EQ(on.color, Ink::primary());
    const PermissionStatusLook waiting = permissionStatus(false, accent);
    // While waiting, the look also steps down from the button font and primary ink to the body
    // font and secondary ink.
    EXPECT_EQ(waiting.symbol, "");
    EXPECT_EQ(waiting.text, "Waiting for the switch");
    EXPECT_EQ(waiting.font, Font::bodyText);
    EXPECT_EQ(waiting.color, Ink::secondary());
}

TEST(PermissionStep, KnowsTheKitsPermissionsByTheirIds)
{
    // Pointers let the list refer to the kit's own objects. The comparison is between an optional
    // and a permission, so an id that isn't found fails here too.
    for (const Permission* permission :
         {&Permission::accessibility(), &Permission::screenRecording(), &Permission::fullDiskAccess(),
          &Permission::microphone(), &Permission::camera(), &Permission::inputMonitoring()})
        EXPECT_EQ(kitPermission(permission->id), *permission) << permission->id;
    EXPECT_EQ(kitPermission("x"), std::nullopt);
    EXPECT_EQ(kitPermission(""), std::nullopt);
}
