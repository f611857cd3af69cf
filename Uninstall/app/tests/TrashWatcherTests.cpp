// The settings' Trash watch switch over the desktop's autostart entries and the real watcher program.
#include "Uninstall/app/TrashWatcher.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using uninstall::app::TrashWatcher;
using uninstall::views::TrashWatchSection;

constexpr const char* watcherID = "com.kelvarine.tessary.uninstall.trashwatch";

bool watcherEventually(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
}

std::string watcherRead(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct WatcherDesk {
    testsupport::TempFolder home;
    testsupport::ScopedEnvironment config{{"XDG_CONFIG_HOME", (home.path() / "config").string()}};
    fs::path trash = home.folder("Trash");
    fs::path report = home.path() / "report";
    fs::path entry = home.path() / "config/autostart" / (std::string(watcherID) + ".desktop");
    TrashWatcher watcher{tessary::ui::LoginItem(false, "com.kelvarine.tessary.uninstall", "/bin/true"),
                         watcherID,
                         BINSENTRY_PROGRAM,
                         {"--watch", trash.string(), "--report", report.string()}};
    // A watcher left running by a failed case ends with it.
    ~WatcherDesk()
    {
        (void)watcher.calls([] { return true; }).set(watcherID, false);
    }
};

} // namespace

TEST(TrashWatcher, TurnedOnItWatchesFromNowAndFromTheNextLoginTurnedOffItEnds)
{
    WatcherDesk desk;
    TrashWatchSection section(desk.watcher.calls([] { return true; }));
    EXPECT_FALSE(section.on());
    EXPECT_FALSE(desk.watcher.running());

    section.setOn(true);
    EXPECT_TRUE(section.on());
    EXPECT_FALSE(section.error().has_value());
    EXPECT_NE(watcherRead(desk.entry).find("--report"), std::string::npos) << "the entry for the next login";
    EXPECT_TRUE(desk.watcher.running());

    // The watcher of this session offers an app that arrives once it has listed the Trash; an app that
    // came before its first listing was there already, so each round brings a new one.
    bool offered = false;
    for (int round = 0; round < 6 && !offered; ++round) {
        fs::create_directory(desk.trash / ("Foo" + std::to_string(round) + ".app"));
        offered = watcherEventually([&] { return !watcherRead(desk.report).empty(); }, std::chrono::seconds(12));
    }
    ASSERT_TRUE(offered) << "the watcher started by the switch offers an app put into the Trash";
    EXPECT_EQ(watcherRead(desk.report).rfind("offer Foo", 0), 0u) << watcherRead(desk.report);

    section.setOn(false);
    EXPECT_FALSE(section.on());
    EXPECT_FALSE(fs::exists(desk.entry));
    EXPECT_TRUE(watcherEventually([&] { return !desk.watcher.running(); }, std::chrono::seconds(10)))
        << "the watcher this switch started ends with it";
}

TEST(TrashWatcher, ARefusedRegistrationStartsNothing)
{
    WatcherDesk desk;
    // Another program's entry of that name is never replaced.
    fs::create_directories(desk.entry.parent_path());
    std::ofstream(desk.entry) << "[Desktop Entry]\nType=Application\nExec=/bin/true\n";
    TrashWatchSection section(desk.watcher.calls([] { return true; }));
    section.setOn(true);
    EXPECT_FALSE(section.on());
    ASSERT_TRUE(section.error().has_value());
    EXPECT_FALSE(desk.watcher.running());
    EXPECT_EQ(watcherRead(desk.entry), "[Desktop Entry]\nType=Application\nExec=/bin/true\n");
}
