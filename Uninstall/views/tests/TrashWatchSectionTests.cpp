#include "Uninstall/views/TrashWatchSetting/TrashWatchSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using uninstall::views::TrashWatchSection;
using LoginError = tessary::ui::LoginItem::Error;

namespace {

// The desktop's login items as the section sees them: an entry that is there or not, and the answer
// the next change gets.
struct LoginDesk {
    bool entry = false;
    bool granted = false;
    std::optional<LoginError> refusal = {};
    // A desktop that keeps an entry waiting for the user's approval reports it off.
    bool waitsForApproval = false;
    std::vector<std::pair<std::string, bool>> changes = {};

    TrashWatchSection::Calls calls()
    {
        return {.isOn = [this](std::string_view) { return entry && !waitsForApproval; },
                .set = [this](std::string_view id, bool on) -> tessary::ui::LoginItem::Outcome {
                    changes.emplace_back(id, on);
                    if (refusal)
                        return *refusal;
                    entry = on;
                    return {};
                },
                .granted = [this] { return granted; }};
    }
};

} // namespace

TEST(TrashWatchSection, TheSwitchNeedsFullDiskAccessOnlyToBeTurnedOn)
{
    const std::string note = "A small background app starts at login and watches the Trash's top level, by name "
                             "only. It shows 1 notification per app. Nothing moves until you review the list in "
                             "Uninstall.";
    const std::string needs = "Needs Full Disk Access: macOS lets only apps with it look in the Trash.";
    struct Case {
        bool granted;
        bool on;
        bool enabled;
        const std::string& caption;
    };
    const Case cases[] = {
        {false, false, false, needs},
        {false, true, true, needs},
        {true, false, true, note},
        {true, true, true, note},
    };
    for (const auto& c : cases) {
        LoginDesk desk{.entry = c.on, .granted = c.granted};
        const TrashWatchSection section(desk.calls());
        EXPECT_EQ(section.on(), c.on);
        EXPECT_EQ(section.enabled(), c.enabled) << c.granted << c.on;
        EXPECT_EQ(section.caption(), c.caption) << c.granted << c.on;
        EXPECT_FALSE(section.error());
    }
}

TEST(TrashWatchSection, TurningOffWithoutAccessUnregistersAndThenLocksTheSwitch)
{
    LoginDesk desk{.entry = true, .granted = false};
    TrashWatchSection section(desk.calls());
    section.setOn(false);
    EXPECT_EQ(desk.changes,
              (std::vector<std::pair<std::string, bool>>{{"com.kelvarine.tessary.uninstall.trashwatch", false}}));
    EXPECT_FALSE(section.on());
    EXPECT_FALSE(section.enabled());
}

TEST(TrashWatchSection, ShowsWhatTheDesktopReportsAndTheLastRefusalUntilAChangeSucceeds)
{
    LoginDesk desk{.granted = true};
    desk.refusal = LoginError{LoginError::Kind::notWritten, "The login item could not be written: disk full"};
    TrashWatchSection section(desk.calls());
    section.setOn(true);
    EXPECT_EQ(section.error(), "The login item could not be written: disk full");
    EXPECT_FALSE(section.on());

    // Registered, but waiting for the user's approval: off, and no text of its own.
    desk.refusal.reset();
    desk.waitsForApproval = true;
    section.setOn(true);
    EXPECT_FALSE(section.error());
    EXPECT_FALSE(section.on());

    desk.waitsForApproval = false;
    section.setOn(true);
    EXPECT_TRUE(section.on());
    // A section set up anew reads the desktop again: turned off elsewhere, it shows off.
    desk.entry = false;
    EXPECT_FALSE(TrashWatchSection(desk.calls()).on());
}
