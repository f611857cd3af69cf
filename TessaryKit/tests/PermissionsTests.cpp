/*
 * Pins down how the program names system permissions, notices that a grant has come or gone, and
 * finds out whether it has Full Disk Access. `GrantWatch` compares successive answers in memory,
 * while `GrantMemory` keeps a flag in the defaults store, so a loss can be told from a permission
 * that was never granted. Full Disk Access is judged by opening probe files in a fixed order.
 * Those checks use a scripted opener for the decision, and temporary files, folders and a pipe for
 * the opening itself.
 */
#include "TessaryKit/defaults/Defaults.h"
#include "TessaryKit/permissions/FullDiskAccess.h"
#include "TessaryKit/permissions/GrantWatch.h"
#include "TessaryKit/permissions/Permission.h"
#include "TessaryKit/text/Copy.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

using tessary::GrantButton;
using tessary::GrantWatch;
using tessary::MemoryDefaults;
using tessary::Permission;
namespace FullDiskAccess = tessary::FullDiskAccess;
namespace GrantMemory = tessary::GrantMemory;
using Opened = FullDiskAccess::Opened;

TEST(Permission, KnowsEachPermissionByItsPaneInSystemSettings)
{
    // The text is the pane's path joined with " > ", and `pane.back()` below picks out its last
    // step, the pane itself.
    EXPECT_EQ(Permission::screenRecording().paneText(),
              "System Settings > Privacy & Security > Screen & System Audio Recording");
    EXPECT_EQ(Permission::fullDiskAccess().paneText(), "System Settings > Privacy & Security > Full Disk Access");
    EXPECT_EQ(Permission::inputMonitoring().id, "inputMonitoring");
    EXPECT_EQ(Permission::camera().pane.back(), "Camera");
    EXPECT_EQ(Permission::microphone().pane.back(), "Microphone");

    // The accessibility pane was renamed on macOS 27, which makes it another permission value.
    EXPECT_EQ(Permission::accessibility(26).pane.back(), "Accessibility");
    EXPECT_EQ(Permission::accessibility(27).pane.back(), "Device Control and Data Access");
    EXPECT_NE(Permission::accessibility(26), Permission::accessibility(27));
    // Nothing in this program tells another system version, so the running one is the default.
    EXPECT_EQ(Permission::systemMajor(), 26);
    EXPECT_EQ(Permission::accessibility(), Permission::accessibility(26));
    // Comparing addresses shows that repeated calls return a reference to one lasting object, so a
    // caller may hold on to it.
    EXPECT_EQ(&Permission::accessibility(), &Permission::accessibility());
}

TEST(Permission, HasAShortNameOfItsOwnOrItsPanesLast)
{
    // A name of its own wins over the pane: Screen Recording is shorter than its pane's title, and
    // Accessibility keeps its name under the renamed pane. Without such a name the last step of
    // the pane is used, and with an empty pane the id.
    EXPECT_EQ(tessary::Copy::permissionName(Permission::fullDiskAccess()), "Full Disk Access");
    EXPECT_EQ(tessary::Copy::permissionName(Permission::screenRecording()), "Screen Recording");
    EXPECT_EQ(tessary::Copy::permissionName(Permission::accessibility(27)), "Accessibility");
    EXPECT_EQ(tessary::Copy::permissionName(Permission::microphone()), "Microphone");
    EXPECT_EQ(tessary::Copy::permissionName(Permission::inputMonitoring()), "Input Monitoring");
    EXPECT_EQ(tessary::Copy::permissionName(Permission{"bluetooth", {}}), "bluetooth");
}

TEST(GrantWatch, TellsOnlyChanges)
{
    // The first answer only sets the starting point and reports nothing, whether it is true or
    // false. After that a change is reported once, and a repeated answer gives `nullopt`.
    GrantWatch watch;
    EXPECT_EQ(watch.update(true), std::nullopt);
    EXPECT_EQ(watch.update(false), GrantWatch::Change::lost);
    EXPECT_EQ(watch.update(false), std::nullopt);
    EXPECT_EQ(watch.update(true), GrantWatch::Change::landed);
    EXPECT_EQ(watch.granted, true);

    GrantWatch startsMissing;
    EXPECT_EQ(startsMissing.update(false), std::nullopt);
    EXPECT_EQ(startsMissing.update(true), GrantWatch::Change::landed);
}

TEST(GrantMemory, TellsALossOncePerGrant)
{
    // A missing permission with no stored flag was never seen granted, so it is not a loss.
    MemoryDefaults defaults;
    const auto& permission = Permission::fullDiskAccess();
    EXPECT_FALSE(GrantMemory::wasLost(permission, false, defaults));

    // Noting a grant stores a flag under a key made from the permission's id. Noting its absence
    // leaves the flag in place, because erasing it would lose the only sign that a loss is still
    // to be told.
    GrantMemory::note(permission, true, defaults);
    EXPECT_EQ(defaults.flag("grant.fullDiskAccess.seen"), true);
    GrantMemory::note(permission, false, defaults);
    EXPECT_EQ(defaults.flag("grant.fullDiskAccess.seen"), true);
    // Another permission has a flag of its own.
    EXPECT_FALSE(GrantMemory::wasLost(Permission::camera(), false, defaults));

    // Asking changes the store: the call that reports the loss also removes the flag, so the same
    // question straight afterwards gets false. Call it once per check and keep the answer.
    EXPECT_TRUE(GrantMemory::wasLost(permission, false, defaults));
    EXPECT_EQ(defaults.flag("grant.fullDiskAccess.seen"), std::nullopt);
    EXPECT_FALSE(GrantMemory::wasLost(permission, false, defaults));

    // Seen granted again, the next loss is told again.
    EXPECT_FALSE(GrantMemory::wasLost(permission, true, defaults));
    // The call before this one passed true, which stored the flag again without `note`. That is
    // why this loss is reported.
    EXPECT_TRUE(GrantMemory::wasLost(permission, false, defaults));

    // A flag stored as false is no grant.
    defaults.setFlag("grant.camera.seen", false);
    EXPECT_FALSE(GrantMemory::wasLost(Permission::camera(), false, defaults));
}

TEST(GrantButton, OffersSettingsOnlyWithoutTheFlag)
{
    // Quitting and reopening is offered in both cases and comes first; passing true drops only the
    // settings button.
    EXPECT_EQ(tessary::grantButtons(true), std::vector{GrantButton::quitAndReopen});
    EXPECT_EQ(tessary::grantButtons(false), (std::vector{GrantButton::quitAndReopen, GrantButton::openSettings}));
}

TEST(FullDiskAccess, TheFirstProbeFileThatIsThereDecides)
{
    // The order matters, since the first file that is not missing settles the answer. The second
    // path depends on the user's home folder.
    const auto& paths = FullDiskAccess::probePaths();
    EXPECT_EQ(paths[0], "/Library/Application Support/com.apple.TCC/TCC.db");
    EXPECT_EQ(paths[1], platform::process::homeFolder() + "/Library/Safari/CloudTabs.db");

    // `answers` scripts what the opener returns call by call, and `tried` is the number of files
    // that may be asked for. A refusal settles the matter as firmly as a success: only `missing`
    // leads on to the next file. If both are missing the answer is no, and when `blocked` is set
    // no file is touched at all.
    struct Case {
        std::vector<Opened> answers;
        bool blocked;
        bool granted;
        std::size_t tried;
    };
    const Case cases[] = {
        {{Opened::missing, Opened::opened}, false, true, 2},
        {{Opened::opened}, false, true, 1},
        {{Opened::refused}, false, false, 1},
        {{Opened::missing, Opened::refused}, false, false, 2},
        {{Opened::missing, Opened::missing}, false, false, 2},
        {{Opened::opened}, true, false, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        const auto opener = [&](const std::string& path) {
            asked.push_back(path);
            // `at` throws if more files are asked for than the row has answers, so an extra probe
            // fails the test instead of reading past the end.
            return c.answers.at(asked.size() - 1);
        };
        EXPECT_EQ(FullDiskAccess::isGranted(opener, c.blocked), c.granted);
        // The count has to match before the loop indexes `paths` with it. The loop then confirms
        // that the files were asked for in the listed order.
        ASSERT_EQ(asked.size(), c.tried);
        for (std::size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], paths[i]);
    }
}

TEST(FullDiskAccess, OpensWithoutReadingOrWaiting)
{
    testsupport::TempFolder base;
    const auto file = base.write("TCC.db", "SQLite format 3");
    EXPECT_EQ(FullDiskAccess::open(file.string()), Opened::opened);
    EXPECT_EQ(FullDiskAccess::open((base / "nothing.db").string()), Opened::missing);
    // A file where a folder should be is a refusal, not an absence.
    EXPECT_EQ(FullDiskAccess::open((file / "CloudTabs.db").string()), Opened::refused);

    // A named pipe in the file's place would hold a plain open until a writer came.
    const auto pipe = base.fifo("CloudTabs.db");
    // The open runs on another thread, so one that blocks shows up as a timeout here instead of
    // hanging the whole test run.
    auto opened = std::async(std::launch::async, [&] { return FullDiskAccess::open(pipe.string()); });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // The future from `std::async` waits for its task when it is destroyed. Leaving the test
        // with the open still blocked would therefore hang, and a writer on the pipe lets it
        // return first.
        std::ofstream writer(pipe); // lets the waiting open go, so the test ends
        FAIL() << "the probe waited for a writer";
    }
    EXPECT_EQ(opened.get(), Opened::refused) << "only a regular file counts";

    // A folder in the probe file's place opens too, but shows nothing the permission guards.
    const auto folder = base.folder("Safari/CloudTabs.db");
    EXPECT_EQ(FullDiskAccess::open(folder.string()), Opened::refused);
    // The first probe path is sent to a file that does not exist and the second to the folder. The
    // search thus gets past `missing` and ends on the folder's refusal, which must not count as a
    // grant.
    const auto opener = [&](const std::string& path) {
        return FullDiskAccess::open(path == FullDiskAccess::probePaths()[0] ? (base / "none").string()
                                                                            : folder.string());
    };
    EXPECT_FALSE(FullDiskAccess::isGranted(opener, false));

    const auto closed = base.write("closed.db", "x");
    std::filesystem::permissions(closed, std::filesystem::perms::none);
    // Permission bits do not stop the superuser, so this check goes through `asOrdinaryUser`; run
    // as root, the open would succeed.
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] { return FullDiskAccess::open(closed.string()) == Opened::refused; }));

    // Neither of the Mac's protected files exists here, so the live probe says "not granted".
    EXPECT_FALSE(FullDiskAccess::isGranted());
}
