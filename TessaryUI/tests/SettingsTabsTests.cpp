/*
 * Exercises the parts of the settings tabs that decide rather than draw: which tab is open, the
 * login item switch, the About tab's texts and links, catalog loads, the diagnostics report, the
 * Copy mark and the support mail. The system is replaced by callbacks that record each call, a
 * clock moved by hand, temporary folders and a fake mail command found through PATH. Many checks
 * are therefore about which calls were made and in what order. The report test goes through the
 * process-wide log, so it swaps the log's sink and puts the old one back before it checks
 * anything.
 */
#include "TessaryKit/system/SystemVersion.h"
#include "TessaryKit/text/Copy.h"
#include "TessaryUI/SettingsTabs/AboutTab.h"
#include "TessaryUI/SettingsTabs/CopyMark.h"
#include "TessaryUI/SettingsTabs/Diagnostics.h"
#include "TessaryUI/SettingsTabs/GeneralTabModel.h"
#include "TessaryUI/SettingsTabs/SettingsTab.h"
#include "TessaryUI/SettingsTabs/SupportMail.h"
#include "TessaryUI/SettingsTabs/UpdatesState.h"
#include "platform/log/Log.h"
#include "platform/time/LocalTime.h"
#include "testsupport/Environment.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using tessary::ui::GeneralTabModel;
using tessary::ui::LoginItem;
using tessary::ui::MacCalls;
using tessary::ui::SettingsTab;
namespace settingsTab = tessary::ui::settingsTab;
using LoginStatus = LoginItem::Status;

namespace {

// A table whose login item answers what the test queues and keeps each call.
struct LoginRecorder {
    std::vector<std::string> calls;
    // Answers are taken from the front, and the last one stays to answer every later read. With
    // nothing queued the item reads as off.
    std::deque<LoginStatus> statuses;
    // Each entry decides one change, true for one that works. Once they are used up, further
    // changes work.
    std::deque<bool> changes;

    // The callbacks keep a pointer to this recorder, so it has to outlive the table and any model
    // built from it. The tests declare it before the model for that reason.
    MacCalls table()
    {
        MacCalls mac;
        mac.loginStatus = [this] {
            calls.push_back("status");
            const LoginStatus status = statuses.empty() ? LoginStatus::off : statuses.front();
            // The last status is kept so that a model reading more often than the test queued
            // still gets an answer.
            if (statuses.size() > 1)
                statuses.pop_front();
            return status;
        };
        mac.setLogin = [this](bool on) -> LoginItem::Outcome {
            calls.push_back(on ? "set on" : "set off");
            // The answer is read before the entry is removed, since front on an empty queue is
            // undefined.
            const bool works = changes.empty() || changes.front();
            if (!changes.empty())
                changes.pop_front();
            if (works)
                return {};
            // The detail text is meant for the model only: the failure test expects a sentence of
            // the model's own, without these words.
            return LoginItem::Error{LoginItem::Error::Kind::notWritten, "disk full"};
        };
        mac.openLoginItems = [this] { calls.push_back("open login items"); };
        return mac;
    }
};

} // namespace

TEST(SettingsTab, IsChosenByItsStoredRawValueOnly)
{
    EXPECT_EQ(settingsTab::fromRaw("about"), SettingsTab::about);
    EXPECT_EQ(settingsTab::fromRaw("general"), SettingsTab::general);
    // The match is exact: a capital letter or a trailing space is enough to miss, and then there
    // is no tab rather than a default one.
    for (const char* other : {"x", "", "About", "general "})
        EXPECT_EQ(settingsTab::fromRaw(other), std::nullopt) << other;
    // The key and the raw values are what is stored between launches, so renaming one would lose
    // the tab a user had open.
    EXPECT_EQ(settingsTab::storageKey, "settings.tab");
    // Every listed tab must survive the way to its raw value and back, which also covers a tab
    // added to the list later.
    for (SettingsTab tab : settingsTab::allTabs)
        EXPECT_EQ(settingsTab::fromRaw(settingsTab::rawValue(tab)), tab);
    EXPECT_EQ(settingsTab::label(SettingsTab::general), "General");
    EXPECT_EQ(settingsTab::label(SettingsTab::about), "About");
    EXPECT_EQ(settingsTab::symbol(SettingsTab::about), "info.circle");
}

TEST(UpdatesState, TellsWhetherUpdatesAreSetUp)
{
    // Only configured decides the sentence. In both checks canCheck has the opposite value, so a
    // text that followed it would fail.
    EXPECT_EQ((tessary::ui::UpdatesState{.configured = true, .canCheck = false, .check = {}}.detail()),
              "Checks once a day and asks before installing.");
    EXPECT_EQ((tessary::ui::UpdatesState{.configured = false, .canCheck = true, .check = {}}.detail()),
              "Updates aren't set up in this build yet.");
}

TEST(GeneralTabModel, WithoutTheLoginItemNeverAsksTheSystem)
{
    LoginRecorder system;
    // The second argument says whether the tab has a login item at all. Without one, both the
    // first showing and a press of the switch end before they reach the table.
    GeneralTabModel tab(system.table(), false);
    tab.shown();
    tab.setSwitch(true);
    EXPECT_TRUE(system.calls.empty());
    EXPECT_FALSE(tab.switchOn());
    EXPECT_FALSE(tab.showsApproval());
}

TEST(GeneralTabModel, AnItemAwaitingApprovalReadsOnAndSwitchingOffReadsTheStatusAgain)
{
    LoginRecorder system;
    // The first status answers shown, the second the read that follows the change.
    system.statuses = {LoginStatus::needsApproval, LoginStatus::off};
    GeneralTabModel tab(system.table(), true);
    // Building the model reads nothing; the status is first asked for in shown.
    EXPECT_FALSE(tab.switchOn()) << "off until read";
    tab.shown();
    EXPECT_TRUE(tab.switchOn());
    EXPECT_TRUE(tab.showsApproval());
    tab.openLoginItems();

    tab.setSwitch(false);
    // The order carries the rule: the change is made first and the status read after it, so the
    // switch shows what the system reports and not what was asked for.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"status", "open login items", "set off", "status"}));
    EXPECT_FALSE(tab.switchOn());
    EXPECT_FALSE(tab.showsApproval());
    EXPECT_EQ(tab.loginError(), std::nullopt);
}

TEST(GeneralTabModel, AFailedChangeShowsItsMessageUntilAChangeWorks)
{
    LoginRecorder system;
    // One status for shown and one for the read after each of the two changes. The first change
    // fails and the second works, so only the last read says on.
    system.statuses = {LoginStatus::off, LoginStatus::off, LoginStatus::on};
    system.changes = {false, true};
    GeneralTabModel tab(system.table(), true);
    tab.shown();
    tab.setSwitch(true);
    EXPECT_EQ(tab.loginError(), "Couldn't change this. Try again from System Settings > Login Items & Extensions.");
    EXPECT_FALSE(tab.switchOn()) << "the status read back after the failure";
    tab.setSwitch(true);
    // The message goes with the next change that works, so an old failure isn't left beside a
    // switch that now reads on.
    EXPECT_EQ(tab.loginError(), std::nullopt);
    EXPECT_TRUE(tab.switchOn());
}

// ---- About tab

namespace {

tessary::OwnerConfig aboutConfig(std::map<std::string, std::string, std::less<>> info)
{
    tessary::OwnerConfig config;
    // Inserting this way leaves a key that is already present alone, so a test can pass a name of
    // its own and keep it.
    info.emplace("CFBundleName", "Uninstall");
    info.emplace("QTQorName", "Qor");
    config.info = std::move(info);
    return config;
}

} // namespace

TEST(AboutTab, LeavesOutEveryBlockItsSettingDoesNotGive)
{
    using tessary::ui::AboutTab;
    // A site set to PLACEHOLDER counts as no site, so the address and the link's text are both
    // left out. With no privacy sentence of its own, the app gets the general one with its name
    // filled in.
    const auto bare =
        AboutTab::make(aboutConfig({{"QTSiteURL", "PLACEHOLDER"}}), "1.0", "", "Moves apps.", std::nullopt);
    EXPECT_EQ(bare.version, "Version 1.0 ()");
    EXPECT_EQ(
        bare.privacy,
        "Nothing leaves your Mac. Uninstall goes online only to look for updates and to list the family's other apps.");
    EXPECT_EQ(bare.site, std::nullopt);
    EXPECT_EQ(bare.siteLink, std::nullopt);
    EXPECT_EQ(bare.supportMail, std::nullopt) << "no support block, so no report button";
    EXPECT_EQ(bare.catalog, std::nullopt);
    EXPECT_EQ(bare.otherAppsTitle, "Other apps in Qor");

    // With every setting given, each block appears. The app's own privacy sentence replaces the
    // general one entirely.
    const auto full = AboutTab::make(aboutConfig({{"QTSiteURL", "https://example.com/uninstall"},
                                                  {"QTSupportEmail", "help@example.com"},
                                                  {"QTQorAppsURL", "https://example.com/apps.json"}}),
                                     "1.2", "45", "Moves apps.", std::string("Ours alone."));
    EXPECT_EQ(full.version, "Version 1.2 (45)");
    EXPECT_EQ(full.privacy, "Ours alone.");
    EXPECT_EQ(full.site->string(), "https://example.com/uninstall");
    EXPECT_EQ(full.siteLink, "Uninstall on the web");
    // The subject is percent-encoded for the mail link, so its space becomes %20.
    EXPECT_EQ(full.supportMail->string(), "mailto:help@example.com?subject=Uninstall%20support");
    EXPECT_EQ(full.supportLine, "Questions? Write to help@example.com.");
    EXPECT_EQ(full.reportButton, "Send a report");
    EXPECT_EQ(full.catalog->string(), "https://example.com/apps.json");
}

TEST(CatalogLoads, OnlyTheNewestLoadOfALivingTabCounts)
{
    tessary::ui::CatalogLoads loads;
    // Each load keeps the value begin returned and asks counts with it when its answer arrives.
    // Without this check a slow first answer could replace the newer one.
    const auto first = loads.begin();
    const auto second = loads.begin();
    EXPECT_FALSE(loads.counts(first)) << "a first answer arriving last";
    EXPECT_TRUE(loads.counts(second));
    loads.end();
    EXPECT_FALSE(loads.counts(second)) << "the tab went away";
}

// ---- Diagnostics

TEST(Diagnostics, TheReportCarriesTheFactsAndTheNewestLinesThatNameNoOne)
{
    namespace Diagnostics = tessary::ui::Diagnostics;
    const std::string home = "/home/alice";
    // The sink only silences the output while the test logs. The lines are still kept for
    // logLines, which finds all 250 of them afterwards.
    auto previous = platform::log::setSink([](const platform::LogEntry&) {});
    const platform::Logger own("com.example.report", "scan");
    const platform::Logger other("com.example.other", "scan");
    for (int i = 0; i < 250; ++i) {
        std::string message = "step " + std::to_string(i);
        // This line holds the home folder and, inside it, the user's name. It must come out as
        // "saved ~/x", so the folder has to be shortened before lines with names are dropped, or
        // the whole line would be lost.
        if (i == 100)
            message = "saved " + home + "/x";
        // The computer's name is found in any case, so this line goes. The line at 130 holds the
        // same letters inside a longer word and must stay, which shows that whole words are
        // compared.
        if (i == 120)
            message = "asked STUDIO for the time";
        if (i == 130)
            message = "Studios open";
        own.notice(message);
        // Five lines from another subsystem, at steps 0, 50, 100, 150 and 200, are mixed in; the
        // count of 250 below proves they were left out.
        if (i % 50 == 0)
            other.notice("elsewhere");
    }
    platform::log::setSink(previous);

    Diagnostics::Facts facts{
        .name = "Uninstall",
        .version = "1.2",
        .build = "",
        .systemVersion = tessary::SystemVersion().text(),
        .macModel = "MacBookPro18,3",
        .logLines = Diagnostics::logLines("com.example.report"),
        .macName = "studio",
        .userName = "alice",
        .homeFolder = home,
    };
    // Nothing is dropped yet at this point: logLines picks only by subsystem, and report does the
    // filtering and the cut.
    ASSERT_EQ(facts.logLines.size(), 250u);
    std::vector<std::string> lines;
    std::istringstream text(Diagnostics::report(facts, {{"Trash watch", "on"}}));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);

    const std::vector<std::string> head = {"Uninstall report",    "Version: 1.2 ()", "macOS: 26.0.0",
                                           "Mac: MacBookPro18,3", "Trash watch: on", ""};
    // Six head lines, 200 log lines and two closing ones make 208. The count is asserted because
    // fixed positions up to 207 are read below.
    ASSERT_EQ(lines.size(), head.size() + 200 + 2);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), head);
    // Of the 249 lines kept, the newest 200: from step 49 on, each as "HH:mm:ss scan: <message>".
    std::vector<std::string> messages;
    for (std::size_t i = 6; i < 206; ++i) {
        ASSERT_GT(lines[i].size(), 9u);
        EXPECT_EQ(lines[i][2], ':');
        // The clock takes 8 characters and " scan: " another 7, so the message starts at 15.
        EXPECT_EQ(lines[i].substr(8, 7), " scan: ");
        messages.push_back(lines[i].substr(15));
    }
    // Steps 0 to 249 without step 120 leave 249 lines. Keeping 200 drops the 49 oldest, steps 0 to
    // 48.
    EXPECT_EQ(messages.front(), "step 49");
    EXPECT_EQ(messages.back(), "step 249");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "saved ~/x"), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Studios open"), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "asked STUDIO for the time"), 0);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "elsewhere"), 0);
    EXPECT_EQ(lines[206], "");
    EXPECT_EQ(lines[207], tessary::Copy::Diagnostics::footer("Uninstall", 200));

    // With no log lines and no extra facts the head and the footer remain. The footer still says
    // 200, so its number is the limit and not a count of the lines above it.
    facts.logLines.clear();
    EXPECT_EQ(Diagnostics::report(facts, {}),
              "Uninstall report\nVersion: 1.2 ()\nmacOS: 26.0.0\nMac: MacBookPro18,3\n\n" +
                  tessary::Copy::Diagnostics::footer("Uninstall", 200));
}

TEST(Diagnostics, LogLinesAreOneSubsystemsRepairedNeverCut)
{
    namespace Diagnostics = tessary::ui::Diagnostics;
    const platform::Date date{1'700'000'000};
    // The expected clock is worked out in local time, as the log lines show it, so the test passes
    // in any time zone.
    const auto local = platform::LocalTime::of(date);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.hour, local.minute, local.second);
    // The byte \xff is never valid in UTF-8, so it is replaced by U+FFFD while the text after it
    // stays whole. The last entry is at debug level and is still expected: lines are chosen by
    // subsystem, not by level.
    const std::vector<platform::LogEntry> entries = {
        {date, "com.example.a", "store", platform::LogLevel::error, "bad \xff byte, then more"},
        {date, "com.example.b", "store", platform::LogLevel::notice, "not ours"},
        {date, "com.example.a", "calls", platform::LogLevel::debug, "done"},
    };
    EXPECT_EQ(Diagnostics::logLines("com.example.a", entries),
              (std::vector<std::string>{std::string(clock) + " store: bad \uFFFD byte, then more",
                                        std::string(clock) + " calls: done"}));
}

TEST(Diagnostics, TheModelIsTheFirmwaresFirstLineRepaired)
{
    namespace Diagnostics = tessary::ui::Diagnostics;
    testsupport::TempFolder folder;
    const auto model = [&](const std::string& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before macModel reads them. Each call replaces what the last one wrote.
        std::ofstream(folder / "product_name", std::ios::binary) << bytes;
        return Diagnostics::macModel(folder / "product_name");
    };
    EXPECT_EQ(model("MacBookPro18,3\n"), "MacBookPro18,3");
    // The length of 13 is given because the string would otherwise end at the zero byte and the
    // test would lose its point. Reading stops at that byte, so "junk" is left out.
    EXPECT_EQ(model(std::string("Mac\xffmini\0junk", 13)), "Mac\uFFFDmini");
    EXPECT_EQ(Diagnostics::macModel(folder / "missing"), "");
    EXPECT_EQ(Diagnostics::macModel(folder.path()), "") << "a folder in its place";
}

// ---- The diagnostics sheet's Copy mark and mail

TEST(CopyMark, EachPressTimesItsOwnMarkAndTheFirstToEndClearsIt)
{
    // Time moves only through advance, so the exact moment a mark ends can be checked without
    // waiting.
    tessary::ui::ManualScheduler clock;
    int changes = 0;
    {
        tessary::ui::CopyMark mark(clock, [&] { ++changes; });
        EXPECT_STREQ(mark.symbol(), "doc.on.doc");
        mark.pressed();
        EXPECT_STREQ(mark.symbol(), "checkmark");
        clock.advance(1.0);
        mark.pressed();
        // This brings the clock to 1.49 s, just before the first press's timer. The next 0.01
        // reaches 1.5 s and clears the mark, although the second press is only half a second old.
        clock.advance(0.49);
        EXPECT_TRUE(mark.shows());
        clock.advance(0.01);
        EXPECT_STREQ(mark.symbol(), "doc.on.doc") << "1.5 s after the first press";
        // One change for showing and one for clearing; the second press came while the mark was
        // already shown and reported nothing.
        EXPECT_EQ(changes, 2);
        // Shows the mark again, which is the third change. Two timers are now waiting: the second
        // press's, due at 2.5 s, and this one's.
        mark.pressed();
        EXPECT_EQ(clock.pending(), 2u);
    }
    EXPECT_EQ(clock.pending(), 0u) << "a mark that is gone leaves no timer behind";
    // Goes past the time both timers were due. The count stays at 3, so neither reached the mark
    // after it was destroyed.
    clock.advance(5);
    EXPECT_EQ(changes, 3);
}

TEST(SupportMail, GoesToTheComposerWithTheAddressLastOrNowhere)
{
    using tessary::ui::SupportMail::compose;
    testsupport::TempFolder tools;
    const std::string body = "Uninstall report\nVersion: 1.2 ()\n\nLog since Uninstall last opened";
    {
        // PATH names only an empty folder for this block, so the command can't be found and
        // compose has to report false.
        testsupport::ScopedEnvironment path{{"PATH", tools.string()}};
        EXPECT_FALSE(compose("help@example.com", "Uninstall report 1.2 ()", body)) << "no composer";
    }
    testsupport::installFakeTool("xdg-email", tools.path());
    testsupport::ScopedEnvironment path{{"PATH", tools.string()}};
    const auto sent = [&] {
        const auto file = tools / "xdg-email.arguments";
        std::vector<std::string> arguments;
        // The tool may still be running when compose returns, so this waits for its record, up to
        // 1000 × 10 ms, or about 10 seconds.
        for (int wait = 0; wait < 1000 && !std::filesystem::exists(file); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file, std::ios::binary);
        // Arguments are split at zero bytes, not at line ends, so a body of several lines comes
        // back as one argument.
        for (std::string argument; std::getline(in, argument, '\0');)
            arguments.push_back(argument);
        // Removing the record makes the next call wait for a new one instead of reading this one
        // again.
        std::filesystem::remove(file);
        return arguments;
    };
    ASSERT_TRUE(compose("help@example.com", "Uninstall report 1.2 ()", body));
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"--subject", "Uninstall report 1.2 ()", "--body", body, "help@example.com"}));
    // The command would take a recipient that starts with a dash for an option, so it is left out.
    // The subject and the body still go through and compose still reports success.
    ASSERT_TRUE(compose("--attach=/etc/passwd", "s", "b"));
    EXPECT_EQ(sent(), (std::vector<std::string>{"--subject", "s", "--body", "b"})) << "never an option";
}
