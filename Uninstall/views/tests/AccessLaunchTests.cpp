#include "Uninstall/views/Access/AccessLaunch.h"
#include "Uninstall/views/Access/AccessSheet.h"

#include <gtest/gtest.h>

using uninstall::views::AccessLaunch;
using uninstall::views::accessLaunch;

TEST(AccessLaunch, FollowsTheLaunchRule)
{
    struct Row {
        bool asked, granted, seen;
        AccessLaunch expected;
    };
    const Row rows[] = {
        {.asked = false, .granted = false, .seen = false, .expected = {.showStep = true, .again = false}},
        {.asked = false, .granted = false, .seen = true, .expected = {.showStep = true, .again = true}},
        {.asked = false, .granted = true, .seen = false, .expected = {.showStep = false, .again = false}},
        {.asked = false, .granted = true, .seen = true, .expected = {.showStep = false, .again = false}},
        {.asked = true, .granted = false, .seen = true, .expected = {.showStep = true, .again = true}},
        {.asked = true, .granted = false, .seen = false, .expected = {.showStep = false, .again = false}},
        {.asked = true, .granted = true, .seen = false, .expected = {.showStep = false, .again = false}},
        {.asked = true, .granted = true, .seen = true, .expected = {.showStep = false, .again = false}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(accessLaunch(row.asked, row.granted, row.seen), row.expected)
            << "asked " << row.asked << ", granted " << row.granted << ", seen " << row.seen;
}

TEST(AccessSheet, WordsTheFirstStartAndTheLossApart)
{
    const auto first = uninstall::views::accessWording(false, "Uninstall");
    EXPECT_EQ(first.title, "Let Uninstall look in every folder");
    EXPECT_TRUE(first.why.starts_with("Apps keep some files where macOS lets only apps with Full Disk Access look"));

    const auto again = uninstall::views::accessWording(true, "Sweeper");
    EXPECT_EQ(again.title, "Allow Full Disk Access again");
    EXPECT_EQ(again.why, "Sweeper had Full Disk Access before, and it's off now. macOS can turn it off after an update "
                         "or a change in System Settings. " +
                             first.why);
}

TEST(AccessSheet, MainButtonAndShowingFollowTheGrantAndTheFirstLoad)
{
    EXPECT_EQ(uninstall::views::accessMainButton(false),
              (uninstall::views::AccessMainButton{.title = "Not Now", .prominent = false}));
    EXPECT_EQ(uninstall::views::accessMainButton(true),
              (uninstall::views::AccessMainButton{.title = "Continue", .prominent = true}));

    EXPECT_FALSE(uninstall::views::accessSheetShown(true, false)) << "never before the first load ends";
    EXPECT_TRUE(uninstall::views::accessSheetShown(true, true));
    EXPECT_FALSE(uninstall::views::accessSheetShown(false, true));

    using Arguments = std::vector<std::string>;
    EXPECT_EQ(uninstall::views::reopenArguments({"/opt/Uninstall", "--roots", "~/Mac"}),
              (Arguments{"--roots", "~/Mac"}));
    EXPECT_EQ(uninstall::views::reopenArguments({"/opt/Uninstall"}), Arguments{});
    // The requests of the first start were served by it: the new copy gets the Mac and the set-up alone.
    EXPECT_EQ(uninstall::views::reopenArguments({"/opt/Uninstall", "--uninstall-named", "Notesmith", "--roots", "~/Mac",
                                                 "/Applications/Foo.app", "--full-disk-access", "off",
                                                 "harrowly-uninstall://app?id=com.example.foo", "--find-leftovers",
                                                 "--appearance", "dark", "--remove-leftovers"}),
              (Arguments{"--roots", "~/Mac", "--full-disk-access", "off", "--appearance", "dark"}));
    // A shortcut's value that reads as a switch is its value still.
    EXPECT_EQ(uninstall::views::reopenArguments({"/opt/Uninstall", "--uninstall-named", "--roots", "--now", "5"}),
              (Arguments{"--now", "5"}));
    EXPECT_EQ(uninstall::views::reopenArguments({}), Arguments{});
}
