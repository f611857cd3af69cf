// Opening an app as the Mac opens it, with real processes: one that does not run starts its program,
// one that runs is brought up by the desk and never started a second time. The app runs when its own
// program runs: a helper of it that runs from inside its bundle is not the app.
#include "TessaryUI/MacCalls/Desk.h"
#include "TessaryUI/MacCalls/Opener.h"

#include "platform/system/DetachedStart.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A desk that records what it is asked to bring up, and says whether it had a window for it.
class BringUpDesk final : public tessary::ui::Desk {
public:
    explicit BringUpDesk(bool hasWindow) : hasWindow_(hasWindow) {}
    void quit() override {}
    std::vector<platform::URL> openPanel(const tessary::ui::OpenAsk&) override { return {}; }
    std::optional<platform::URL> savePanel(const tessary::ui::SaveAsk&) override { return std::nullopt; }
    tessary::ui::Pasteboard& pasteboard() override { return board_; }
    bool showItems(const std::vector<platform::URL>&) override { return false; }
    bool bringUp(const std::vector<int>& processes) override
    {
        asked.push_back(processes);
        return hasWindow_;
    }

    std::vector<std::vector<int>> asked;

private:
    bool hasWindow_;
    tessary::ui::RecordingPasteboard board_;
};

// The processes that run the bundle's program.
std::vector<int> runningFrom(const fs::path& program)
{
    std::vector<int> pids;
    for (const auto& running : platform::process::runningPrograms())
        if (running.path == program.string())
            pids.push_back(running.pid);
    return pids;
}

// Whether `done` holds within 5 s; asked again every 10 ms.
template <typename Done>
bool within(Done done)
{
    for (int round = 0; round < 500 && !done(); ++round)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

} // namespace

TEST(Opener, AnAppThatRunsIsBroughtUpAndNotStartedAgain)
{
    const testsupport::TempFolder folder;
    // Good.app, whose program runs until it is ended; a copy, so that it runs from inside the bundle.
    const fs::path bundle = folder / "Applications/Good.app";
    folder.write("Applications/Good.app/Contents/Info.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleExecutable"
                 "</key><string>Good</string></dict></plist>\n");
    const fs::path program = bundle / "Contents/MacOS/Good";
    fs::create_directories(program.parent_path());
    fs::copy_file(fs::read_symlink(testsupport::installFakeTool("app", folder / "tools")), program);
    fs::permissions(program, fs::perms::owner_all);
    const auto url = platform::URL::fileURL(bundle.string());
    const tessary::ui::Opener opener(std::nullopt);
    // Every copy started ends with the case, however it ends.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> ending(&program, [](const fs::path* started) {
        for (const int pid : runningFrom(*started))
            ::kill(pid, SIGKILL);
    });

    const auto desk = std::make_shared<BringUpDesk>(true);
    tessary::ui::Desk::install(desk);
    EXPECT_TRUE(opener.open(url));
    ASSERT_TRUE(within([&] { return runningFrom(program).size() == 1; })) << "the app starts";
    const int pid = runningFrom(program).front();
    EXPECT_TRUE(desk->asked.empty());

    struct Case {
        const char* name;
        std::shared_ptr<BringUpDesk> desk;
    };
    const Case cases[] = {
        {"a desk that brings its window up", desk},
        {"a desk with no window of it", std::make_shared<BringUpDesk>(false)},
        {"no desk", nullptr},
    };
    for (const auto& c : cases) {
        tessary::ui::Desk::install(c.desk);
        EXPECT_TRUE(opener.open(url)) << c.name << ": the app is open";
        if (c.desk) {
            EXPECT_EQ(c.desk->asked, std::vector<std::vector<int>>{{pid}}) << c.name;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(runningFrom(program), std::vector<int>{pid}) << c.name << ": no second copy";
    }
    tessary::ui::Desk::install(nullptr);

    // Ended, it starts again.
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(within([&] { return runningFrom(program).empty(); }));
    EXPECT_TRUE(opener.open(url));
    EXPECT_TRUE(within([&] { return runningFrom(program).size() == 1; }));
}

// Quill.app carries a login item, a helper that runs from inside the bundle while the app does not.
TEST(Opener, AHelperThatRunsFromInsideTheBundleIsNotTheApp)
{
    const testsupport::TempFolder folder;
    const fs::path bundle = folder / "Applications/Quill.app";
    folder.write("Applications/Quill.app/Contents/Info.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleExecutable"
                 "</key><string>Quill</string></dict></plist>\n");
    const fs::path real = fs::read_symlink(testsupport::installFakeTool("app", folder / "tools"));
    const auto copy = [&](const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(real, to);
        fs::permissions(to, fs::perms::owner_all);
    };
    const fs::path program = bundle / "Contents/MacOS/Quill";
    const fs::path helper = bundle / "Contents/Library/LoginItems/QuillHelper.app/Contents/MacOS/QuillHelper";
    // Another program beside the app's own in Contents/MacOS, as a crash reporter lies there.
    const fs::path beside = bundle / "Contents/MacOS/QuillCrashReporter";
    copy(program);
    copy(helper);
    copy(beside);
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> ending(&bundle, [](const fs::path* app) {
        for (const char* inside : {"Contents/MacOS/Quill", "Contents/MacOS/QuillCrashReporter",
                                   "Contents/Library/LoginItems/QuillHelper.app/Contents/MacOS/QuillHelper"})
            for (const int pid : runningFrom(*app / inside))
                ::kill(pid, SIGKILL);
    });
    for (const auto& started : {helper, beside}) {
        ASSERT_TRUE(platform::process::startDetached(started.string(), {}));
        ASSERT_TRUE(within([&] { return runningFrom(started).size() == 1; }));
    }
    const auto url = platform::URL::fileURL(bundle.string());
    const tessary::ui::Opener opener(std::nullopt);

    // The desk is never asked about the helpers: the app's own program starts.
    for (const bool hasWindow : {true, false}) {
        SCOPED_TRACE(hasWindow ? "helpers with a window" : "helpers without one");
        const auto desk = std::make_shared<BringUpDesk>(hasWindow);
        tessary::ui::Desk::install(desk);
        EXPECT_TRUE(opener.open(url));
        ASSERT_TRUE(within([&] { return runningFrom(program).size() == 1; })) << "the app starts";
        EXPECT_TRUE(desk->asked.empty());
        // Open again, the app that now runs is brought up, and only by its own program.
        const int pid = runningFrom(program).front();
        EXPECT_TRUE(opener.open(url));
        EXPECT_EQ(desk->asked, std::vector<std::vector<int>>{{pid}});
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(within([&] { return runningFrom(program).empty(); }));
    }

    // An app whose program cannot start is not opened, whatever of it runs.
    tessary::ui::Desk::install(std::make_shared<BringUpDesk>(true));
    fs::permissions(program, fs::perms::owner_read);
    EXPECT_FALSE(opener.open(url));
    fs::remove(program);
    EXPECT_FALSE(opener.open(url));
    tessary::ui::Desk::install(nullptr);
    EXPECT_EQ(runningFrom(helper).size(), 1u);
}
