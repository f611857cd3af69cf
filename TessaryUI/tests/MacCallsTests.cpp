/*
 * Checks the table of system calls that models hold, in two settings. Under a test host a live
 * table must end the process before any call takes effect, while a table that is not live passes
 * and hands out its own pasteboard. Outside a test host the live calls really run, with a fake
 * opener placed first on the search path so that what they start can be read back from its log.
 * Programs start in the background, so those tests poll for results instead of reading them once.
 */
#include "TessaryUI/MacCalls/MacCalls.h"

#include "testsupport/Environment.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <thread>

using platform::URL;
using tessary::ui::LoginItem;
using tessary::ui::MacCalls;
using tessary::ui::OpenAsk;
using tessary::ui::RecordingPasteboard;
using tessary::ui::SaveAsk;
namespace fs = std::filesystem;

namespace {

// Polls every 10 ms for at most 500 rounds, so a condition that stays false costs about five
// seconds. The condition is asked once more for the result, so it must be cheap and give the same
// answer when asked again.
bool eventuallyTrue(const std::function<bool()>& done)
{
    for (int round = 0; round < 500 && !done(); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// The children of this process that ended and were not collected.
int uncollectedChildren()
{
    int zombies = 0;
    DIR* proc = ::opendir("/proc");
    // Without a /proc there is nothing to count, and the result is zero.
    if (!proc)
        return 0;
    while (const dirent* entry = ::readdir(proc)) {
        // Entries that are not processes drop out here or at the bracket test below, since they
        // have no readable stat line or none with a closing bracket.
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // The program name stands in brackets and may itself hold spaces or brackets, so the
        // search is for the last one. In "42 (a) b) Z 7 ..." the state Z is two places after it
        // and the parent's id, 7, starts four places after it.
        const auto close = line.rfind(')');
        if (close == std::string::npos || close + 4 > line.size())
            continue;
        if (line[close + 2] == 'Z' && std::strtol(line.c_str() + close + 4, nullptr, 10) == ::getpid())
            ++zombies;
    }
    ::closedir(proc);
    return zombies;
}

// A fake opener first on the search path, for as long as it lives.
struct FakeOpener {
    // The order of these members matters: each one is built from those before it, and they are
    // destroyed in reverse, so the changed search path ends before the folder it points into.
    testsupport::TempFolder folder;
    fs::path tools = folder / "tools";
    std::string link = testsupport::installFakeTool("xdg-open", tools);
    // The old search path stays behind the fake folder, so ordinary tools are still found, such as
    // the touch that a script below runs.
    testsupport::ScopedEnvironment path{{"PATH", tools.string() + ":" + std::getenv("PATH")}};

    std::vector<std::string> calls() const { return testsupport::fakeToolCalls(tools); }
};

} // namespace

TEST(MacCalls, TellsOfALiveTableUnderTheTestHostOnly)
{
    // Of the four combinations only a live table under a test host is a problem; a live table
    // elsewhere and a recording one anywhere are fine.
    const struct {
        bool isLive, underTestHost, problem;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& [isLive, underTestHost, problem] : cases) {
        const auto text = MacCalls::problem(isLive, underTestHost);
        EXPECT_EQ(text.has_value(), problem) << isLive << underTestHost;
        if (text) {
            EXPECT_EQ(*text, "a model under the test host holds the live system calls: pass recording ones");
        }
    }
    MacCalls recording;
    recording.board = std::make_shared<RecordingPasteboard>();
    MacCalls::assertNotLive(recording, true);
    EXPECT_EQ(&MacCalls::livePasteboard(recording, true), recording.board.get())
        << "a table that is not live hands out its own pasteboard, even under the test host";
    EXPECT_TRUE(MacCalls::live().isLive);
    // A death test runs its statement in a child process, so this test itself goes on after the
    // stop.
    EXPECT_DEATH(MacCalls::assertNotLive(MacCalls::live(), true),
                 "a model under the test host holds the live system calls: pass recording ones");
}

TEST(MacCallsDeathTest, EveryLiveCallStopsUnderTestHostBeforeItDoesAnything)
{
    // Each call below dies in a child process, whose memory is lost. What it did to the disk would
    // remain, so the opener's log and the config folder are what the end of the test looks at.
    FakeOpener opener;
    testsupport::TempFolder config;
    // A login item written by mistake would land in this folder and not in the user's own
    // configuration.
    const testsupport::ScopedEnvironment environment{{"XDG_CONFIG_HOME", config.string()}};
    LoginItem::registerHelper("com.example.app.helper", "/opt/helper");
    const MacCalls calls = MacCalls::makeLive(true);
    const auto file = URL::fileURL((config / "a.txt").string());
    const OpenAsk openAsk{.folders = false,
                          .types = {},
                          .multiple = false,
                          .start = std::nullopt,
                          .message = std::nullopt,
                          .prompt = std::nullopt,
                          .canCreateFolders = false};
    const SaveAsk saveAsk{.name = "Report.txt", .types = {}, .start = std::nullopt};
    const LoginItem login(true, "com.example.app", "/opt/app");

    // Each call is paired with the words that must open its message, so a call stopped by another
    // call's check would fail here.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { calls.open(*URL::parse("https://x.test/")); }, "open https://x.test/"},
        {[&] { calls.loginStatus(); }, "open at login, read"},
        {[&] { (void)calls.setLogin(true); }, "open at login on"},
        {[&] { (void)calls.setLogin(false); }, "open at login off"},
        {[&] { calls.openLoginItems(); }, "Login Items"},
        {[&] { calls.quit(); }, "Quit"},
        {[&] { calls.reveal({file}); }, "Show in Finder"},
        {[&] { calls.openPanel(openAsk); }, "the open panel"},
        {[&] { calls.savePanel(saveAsk); }, "the save panel"},
        {[&] { MacCalls::livePasteboard(calls, true).setString("x"); }, "the general pasteboard"},
        {[&] { (void)login.set("com.example.app.helper", true); }, "a helper's login item on"},
        {[&] { (void)login.set("com.example.app.helper", false); }, "a helper's login item off"},
    };
    for (const auto& [call, words] : cases)
        EXPECT_DEATH(call(), std::string(words) + " under the test host: a test reached the live system calls")
            << words;
    EXPECT_TRUE(opener.calls().empty()) << "nothing reached the opener";
    EXPECT_FALSE(fs::exists(config / "autostart")) << "no login item was written";
}

TEST(MacCalls, OpensAbsoluteURLsAndAppBundlesAndShowsFilesByTheirFolder)
{
    FakeOpener opener;
    const MacCalls calls = MacCalls::makeLive(false);
    const testsupport::TempFolder& folder = opener.folder;

    // Nothing of these reaches the opener: text that could pass for an option, an app without a program.
    calls.open(*URL::parse("-v"));
    calls.open(*URL::parse("relative/page.html"));
    // A property list that cannot be parsed names no program, so there is nothing to start for
    // this bundle.
    folder.write("Broken.app/Contents/Info.plist", "{oops");
    calls.open(URL::fileURL((folder / "Broken.app").string()));

    // An app bundle starts its own program, not the opener.
    const fs::path mark = folder / "mark";
    // The space in the program's name shows that the name is used whole and not split into words.
    folder.write("Tool.app/Contents/Info.plist",
                 "<plist><dict><key>CFBundleExecutable</key><string>Tool Program</string></dict></plist>");
    const fs::path program =
        folder.write("Tool.app/Contents/MacOS/Tool Program", "#!/bin/sh\ntouch '" + mark.string() + "'\n");
    // A freshly written script needs the execute permission before it can be started.
    fs::permissions(program, fs::perms::owner_all);
    // The trailing slash is on purpose: the folder must still be taken for an app bundle.
    calls.open(URL::fileURL((folder / "Tool.app").string() + "/"));
    ASSERT_TRUE(eventuallyTrue([&] { return fs::exists(mark); }));

    calls.open(*URL::parse("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
    // Waiting for the first call to be logged before making the second fixes their order; two
    // programs running at once could log either way round.
    ASSERT_TRUE(eventuallyTrue([&] { return !opener.calls().empty(); }));
    calls.reveal({URL::fileURL((folder / "a/b.txt").string())});
    ASSERT_TRUE(eventuallyTrue([&] { return opener.calls().size() == 2; }));
    // Exactly two entries also prove that the three refused addresses and the app bundle never
    // reached the opener. Showing a/b.txt opens the folder a, and the file need not exist.
    EXPECT_EQ(opener.calls(), (std::vector<std::string>{
                                  "xdg-open x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles",
                                  "xdg-open " + URL::fileURL((folder / "a").string()).string()}));
    // A program may write its log entry before it exits, so collecting it can take a little longer
    // and is polled as well.
    EXPECT_TRUE(eventuallyTrue([] { return uncollectedChildren() == 0; })) << "every started program is collected";
}

TEST(MacCalls, OpensNothingWithoutAnOpener)
{
    // An empty folder as the whole search path means no opener can be found; both calls must then
    // simply return.
    testsupport::TempFolder empty;
    const testsupport::ScopedEnvironment path{{"PATH", empty.string()}};
    const MacCalls calls = MacCalls::makeLive(false);
    calls.open(*URL::parse("https://example.com/"));
    calls.reveal({URL::fileURL((empty / "x").string())});
    EXPECT_FALSE(tessary::ui::Opener::fromPath().program());
}
