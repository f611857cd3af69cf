#include "UninstallCore/updates/UpdateRun.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/process/ChildProcess.h"
#include "bindings/signatures/CodeSignatures.h"
#include "bindings/trash/SystemTrash.h"
#include "bindings/update/LiveUpdateDoor.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

using namespace uninstall;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace S = UpdateSteps;
namespace F = UpdateFailures;

namespace {

ItemPath path(const fs::path& at) { return ItemPath(at.string()); }

/// A child that runs from inside an app, as the app itself would. Once it ends it no longer counts
/// as running, reaped or not: an ended process has no executable to read.
class RunningApp {
public:
    /// `script` runs in a copy of the shell put at the app's executable, in a process group of its own.
    RunningApp(const fs::path& app, const std::string& script)
    {
        const auto executable = app / "Contents/MacOS" / app.stem();
        fs::create_directories(executable.parent_path());
        fs::copy_file("/bin/sh", executable, fs::copy_options::overwrite_existing);
        auto started = ChildProcess::start({.executable = executable.string(), .arguments = {"-c", script}, .newGroup = true});
        if (!started)
            throw std::runtime_error("the app did not start");
        child_.emplace(std::move(started).value());
    }
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;
    ~RunningApp()
    {
        if (!child_->ended())
            child_->signalGroup(SIGKILL);
    }

    /// How it ended; nothing while it still runs.
    std::optional<ChildProcess::Exit> exit() { return child_->wait(std::chrono::steady_clock::now() + 5s); }

private:
    std::optional<ChildProcess> child_;
};

class RunOnDisk : public testing::Test {
protected:
    testsupport::TempFolder mac;
    testsupport::TempFolder tools;
    Roots roots = Roots::under(path(mac.path()));
    std::shared_ptr<SystemTrash> trash = std::make_shared<SystemTrash>(roots, false);
    std::string brew = testsupport::installFakeTool("brew", tools.path());
    std::mutex launchedLock;
    std::vector<ItemPath> launched;

    /// The live door over the fixture Mac, with no opener for URLs.
    UpdateDoor door()
    {
        LiveUpdateDoor::Options options;
        options.trash = trash;
        options.reader = BundleReader{std::make_shared<DiskFileSystem>(), std::make_shared<CodeSignatures>(), roots};
        options.launch = [this](const ItemPath& app) {
            const std::lock_guard lock(launchedLock);
            launched.push_back(app);
        };
        options.fixture = true;
        options.brewPath = brew;
        options.testHost = false;
        return LiveUpdateDoor::make(options);
    }

    fs::path app(const std::string& name)
    {
        const auto at = fs::path(roots.applications.front().string()) / (name + ".app");
        fs::create_directories(at / "Contents/MacOS");
        return at;
    }

    UpdateFinding finding(const fs::path& at, UpdateRoute::Route route)
    {
        AppIdentity identity;
        identity.path = path(at);
        identity.bundleID = "com.example." + at.stem().string();
        identity.name = at.stem().string();
        return UpdateFinding::make(identity, UpdateFinding::Source::brew, "2.0", std::nullopt, std::nullopt, std::nullopt,
                                   std::move(route), std::nullopt);
    }

    void brewAnswers(int status, const std::string& output)
    {
        std::ofstream(tools / "upgrade") << output;
        std::ofstream(tools / "upgrade.status") << status;
    }

    std::vector<std::string> brewCalls()
    {
        auto calls = testsupport::fakeToolCalls(tools.path());
        std::ranges::sort(calls);
        return calls;
    }
};

} // namespace

TEST_F(RunOnDisk, UpgradesCasksQuittingAndRelaunchingTheRunningOneAndOpensNothingWithoutAnOpener)
{
    RunningApp running(app("Running"), "while :; do sleep 0.05; done");
    const std::vector<UpdateFinding> findings{
        finding(app("Store"), UpdateRoute::AppStore{42}),
        finding(app("Running"), UpdateRoute::Brew{"running"}),
        finding(app("Settings"), UpdateRoute::SoftwareUpdate{}),
        finding(app("Closed"), UpdateRoute::Brew{"closed"}),
        finding(app("Own"), UpdateRoute::OpenApp{}),
        finding(app("Terminal"), UpdateRoute::BrewInTerminal{"terminal"}),
    };
    brewAnswers(0, "==> Upgrading\n");

    const auto outcomes = UpdateRun::run(findings, door(), [](const ItemPath&, const UpdateStep&) {});

    const std::vector<UpdateStep> expected{
        S::Failed{F::NotOpened{UpdateFinding::Note::appStore}},
        S::Updated{"2.0"},
        S::Failed{F::NotOpened{UpdateFinding::Note::softwareUpdate}},
        S::Updated{"2.0"},
        S::Failed{F::NotOpened{UpdateFinding::Note::openApp}},
        S::Failed{F::Terminal{}},
    };
    ASSERT_EQ(outcomes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(outcomes[i], (UpdateRun::Outcome{findings[i].app.path, expected[i], std::nullopt})) << i;
    EXPECT_EQ(brewCalls(), (std::vector<std::string>{"brew upgrade --cask closed --yes", "brew upgrade --cask running --yes"}));
    // Unlike its questions, an upgrade leaves Homebrew free to refresh itself.
    EXPECT_EQ(testsupport::contentOf(tools / "environment"), "-\n-\n");
    EXPECT_EQ(running.exit(), (ChildProcess::Exit{.code = 0, .signal = SIGTERM}));
    EXPECT_EQ(launched, std::vector<ItemPath>{findings[1].app.path});
}

TEST_F(RunOnDisk, EndsEachCaskWithHomebrewsLastLineOrTheAppThatWouldNotQuit)
{
    RunningApp stubborn(app("Stubborn"), "trap '' TERM; while :; do sleep 0.05; done");
    auto shortWait = door();
    shortWait.quitWait = 300ms;
    const std::vector<UpdateFinding> findings{
        finding(app("Stubborn"), UpdateRoute::Brew{"stubborn"}),
        finding(app("Failing"), UpdateRoute::Brew{"failing"}),
    };
    brewAnswers(1, "progress\nError: boom  \n   \n");

    const auto outcomes = UpdateRun::run(findings, shortWait, [](const ItemPath&, const UpdateStep&) {});

    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].step, UpdateStep(S::Failed{F::StillOpen{}}));
    EXPECT_EQ(outcomes[1].step, UpdateStep(S::Failed{F::Brew{"Error: boom"}}));
    EXPECT_EQ(brewCalls(), std::vector<std::string>{"brew upgrade --cask failing --yes"});
    EXPECT_TRUE(launched.empty());

    // Nothing written, and a megabyte in one line: each is only that cask's failure.
    for (const auto& [output, line] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {std::string(1 << 20, 'x') + "\n", std::string(1 << 20, 'x')}}) {
        brewAnswers(1, output);
        const auto again = UpdateRun::run({findings[1]}, shortWait, [](const ItemPath&, const UpdateStep&) {});
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].step, UpdateStep(S::Failed{F::Brew{line}}));
    }
}
