// The settings' Trash watch switch over the desktop's autostart entries and the real watcher program.
#include "Uninstall/app/TrashWatcher.h"
#include "platform/system/DetachedStart.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
    std::vector<std::string> arguments{"--watch", trash.string(), "--report", report.string()};
    // The application's side, made anew when the application starts again.
    std::unique_ptr<TrashWatcher> watcher = relaunched();
    // A watcher left running by a failed case ends with it.
    ~WatcherDesk()
    {
        (void)watcher->calls([] { return true; }).set(watcherID, false);
    }
    std::unique_ptr<TrashWatcher> relaunched() const
    {
        return std::make_unique<TrashWatcher>(
            tessary::ui::LoginItem(false, "com.kelvarine.tessary.uninstall", "/bin/true"), watcherID, BINSENTRY_PROGRAM,
            arguments);
    }
    // How many times the watcher offered an app of that name.
    int offers(const std::string& name) const
    {
        const std::string text = watcherRead(report);
        const std::string line = "offer " + name + "\n";
        int count = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++count;
        return count;
    }
};

} // namespace

TEST(TrashWatcher, TurnedOnItWatchesFromNowAndFromTheNextLoginTurnedOffItEnds)
{
    WatcherDesk desk;
    TrashWatchSection section(desk.watcher->calls([] { return true; }));
    EXPECT_FALSE(section.on());
    EXPECT_FALSE(desk.watcher->running());

    section.setOn(true);
    EXPECT_TRUE(section.on());
    EXPECT_FALSE(section.error().has_value());
    EXPECT_NE(watcherRead(desk.entry).find("--report"), std::string::npos) << "the entry for the next login";
    EXPECT_TRUE(desk.watcher->running());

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
    EXPECT_TRUE(watcherEventually([&] { return !desk.watcher->running(); }, std::chrono::seconds(10)))
        << "the watcher this switch started ends with it";
}

TEST(TrashWatcher, ARefusedRegistrationStartsNothing)
{
    WatcherDesk desk;
    // Another program's entry of that name is never replaced.
    fs::create_directories(desk.entry.parent_path());
    std::ofstream(desk.entry) << "[Desktop Entry]\nType=Application\nExec=/bin/true\n";
    TrashWatchSection section(desk.watcher->calls([] { return true; }));
    section.setOn(true);
    EXPECT_FALSE(section.on());
    ASSERT_TRUE(section.error().has_value());
    EXPECT_FALSE(desk.watcher->running());
    EXPECT_EQ(watcherRead(desk.entry), "[Desktop Entry]\nType=Application\nExec=/bin/true\n");
}

TEST(TrashWatcher, AWatcherThatCannotStartLeavesTheSwitchOffAndSaysWhy)
{
    testsupport::TempFolder home;
    const testsupport::ScopedEnvironment config{{"XDG_CONFIG_HOME", (home.path() / "config").string()}};
    TrashWatcher watcher(
        tessary::ui::LoginItem(false, "com.kelvarine.tessary.uninstall", "/bin/true"), watcherID,
        home.path() / "Uninstall.app/Contents/Library/LoginItems/Binsentry.app/Contents/MacOS/Binsentry", {});
    TrashWatchSection section(watcher.calls([] { return true; }));
    section.setOn(true);
    EXPECT_FALSE(section.on()) << "no watcher runs";
    ASSERT_TRUE(section.error().has_value());
    EXPECT_NE(section.error()->find("could not start"), std::string::npos) << *section.error();
    EXPECT_FALSE(fs::exists(home.path() / "config/autostart" / (std::string(watcherID) + ".desktop")))
        << "no entry names a program that cannot start";
    // Off again is no error.
    section.setOn(false);
    EXPECT_FALSE(section.error().has_value());
}

TEST(TrashWatcher, OneWatcherOffersEachAppOnceWhileOnAndNoneAfterOffHoweverItStarted)
{
    struct Case {
        const char* name;
        std::function<void(WatcherDesk&)> turnOn;
    };
    const auto on = [](WatcherDesk& desk) { TrashWatchSection(desk.watcher->calls([] { return true; })).setOn(true); };
    const auto login = [](WatcherDesk& desk) {
        ASSERT_TRUE(
            tessary::ui::LoginItem(false, "com.kelvarine.tessary.uninstall", "/bin/true").set(watcherID, true).ok());
        ASSERT_TRUE(platform::process::startDetached(BINSENTRY_PROGRAM, desk.arguments).ok());
    };
    const Case cases[] = {
        {"started at login by the entry", login},
        {"started at login, turned off and on again",
         [on, login](WatcherDesk& desk) {
             login(desk);
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             TrashWatchSection(desk.watcher->calls([] { return true; })).setOn(false);
             on(desk);
         }},
        {"turned on again after a relaunch",
         [on](WatcherDesk& desk) {
             on(desk);
             desk.watcher = desk.relaunched();
             on(desk);
         }},
        {"on before a relaunch",
         [on](WatcherDesk& desk) {
             on(desk);
             desk.watcher = desk.relaunched();
         }},
    };
    // The cases run side by side, each on a Trash of its own, so that they wait their five seconds once.
    std::vector<std::unique_ptr<WatcherDesk>> desks;
    for (const Case& c : cases) {
        desks.push_back(std::make_unique<WatcherDesk>());
        c.turnOn(*desks.back());
        EXPECT_TRUE(TrashWatchSection(desks.back()->watcher->calls([] { return true; })).on()) << c.name;
    }
    // A watcher offers what arrives once it has listed the Trash; an app that came before its first
    // listing was there already, so each round brings a new one to the Trashes not offered one yet.
    std::vector<std::string> offered(desks.size());
    const auto allOffered = [&] {
        for (std::size_t index = 0; index < desks.size(); ++index)
            for (int round = 0; offered[index].empty() && round < 6; ++round)
                if (const std::string name = "Foo" + std::to_string(round) + ".app"; desks[index]->offers(name) > 0)
                    offered[index] = name;
        return std::ranges::none_of(offered, [](const std::string& name) { return name.empty(); });
    };
    for (int round = 0; round < 6 && !allOffered(); ++round) {
        for (std::size_t index = 0; index < desks.size(); ++index)
            if (offered[index].empty())
                fs::create_directory(desks[index]->trash / ("Foo" + std::to_string(round) + ".app"));
        watcherEventually(allOffered, std::chrono::seconds(12));
    }
    // A second watcher would offer the same app at the same time, give or take a busy machine's delay.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    for (std::size_t index = 0; index < desks.size(); ++index) {
        ASSERT_FALSE(offered[index].empty()) << cases[index].name << ": no app put into the Trash was offered";
        EXPECT_EQ(desks[index]->offers(offered[index]), 1) << cases[index].name;
    }

    for (auto& desk : desks) {
        TrashWatchSection section(desk->watcher->calls([] { return true; }));
        section.setOn(false);
        EXPECT_FALSE(section.on());
        EXPECT_FALSE(section.error().has_value());
        fs::create_directory(desk->trash / "Bar.app");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(7000));
    for (std::size_t index = 0; index < desks.size(); ++index)
        EXPECT_EQ(desks[index]->offers("Bar.app"), 0) << cases[index].name << ": a watcher runs on after off";
}
