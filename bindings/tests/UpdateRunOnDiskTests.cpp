/*
 * Runs whole updates against a temporary folder laid out as a Mac, with copies of the shell as
 * running apps, a fake brew that answers from files and notes its calls, and a local HTTP server
 * for the download. Each test lays out apps, builds a door over the fixture and hands findings to
 * UpdateRun, then compares the outcomes with what the disk, the brew calls, the child's exit and
 * the recorded launches show. A running app has to be started before the run and kept until its
 * exit has been read. The door's launch callback writes into the fixture, so a door may not
 * outlive its test.
 */
#include "UninstallCore/updates/BundleSwap.h"
#include "UninstallCore/updates/UpdatePutBack.h"
#include "UninstallCore/updates/UpdateRun.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/process/ChildProcess.h"
#include "bindings/signatures/CodeSignatures.h"
#include "bindings/trash/SystemTrash.h"
#include "bindings/update/LiveUpdateDoor.h"
#include "testsupport/Archives.h"
#include "testsupport/Ed25519Signer.h"
#include "testsupport/FakeTools.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

using namespace uninstall;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace S = UpdateSteps;
namespace F = UpdateFailures;

namespace {

ItemPath itemAt(const fs::path& at) { return ItemPath(at.string()); }

/// A child that runs from inside an app, as the app itself would. Once it ends it no longer counts
/// as running, reaped or not: an ended process has no executable to read.
class RunningApp {
public:
    enum class OnTerm { quit, stay };

    /// A copy of the shell put at the app's executable, in a process group of its own, waits there
    /// until it is ended; one that stays ignores the request to quit. Made once the app is ready.
    RunningApp(const fs::path& app, OnTerm onTerm)
    {
        // The program is named after the bundle: Running.app runs Contents/MacOS/Running.
        const auto executable = app / "Contents/MacOS" / app.stem();
        const auto ready = app / "ready";
        fs::create_directories(executable.parent_path());
        fs::copy_file("/bin/sh", executable, fs::copy_options::overwrite_existing);
        // The trap is set before the ready file appears, so whoever sees the file can already rely
        // on SIGTERM being ignored. The loop takes short sleeps instead of handing over to one
        // long sleep: the waiting process stays the shell copy, whose executable lies inside the
        // bundle. The path stands in single quotes and so may not contain one.
        const std::string script = std::string(onTerm == OnTerm::stay ? "trap '' TERM; " : "") + ": > '" +
                                   ready.string() + "'; while :; do sleep 0.05; done";
        auto started =
            ChildProcess::start({.executable = executable.string(), .arguments = {"-c", script}, .newGroup = true});
        if (!started)
            throw std::runtime_error("the app did not start");
        child_.emplace(std::move(started).value());
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!fs::exists(ready) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        // The marker lies inside the bundle, so it is taken away before an update reads or moves
        // the app.
        fs::remove(ready);
    }
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;
    ~RunningApp()
    {
        // The group holds the shell and the sleep it is waiting for, and SIGKILL also ends an app
        // that ignores SIGTERM. A child that has already ended is not signalled.
        if (!child_->ended())
            child_->signalGroup(SIGKILL);
    }

    /// How it ended; nothing while it still runs.
    std::optional<ChildProcess::Exit> exit() { return child_->wait(std::chrono::steady_clock::now() + 5s); }

private:
    // Empty only until the constructor has started the shell. A failed start throws, so the other
    // methods can use the child without checking for it.
    std::optional<ChildProcess> child_;
};

// The version goes into both version keys. An empty key leaves SUPublicEDKey out altogether
// instead of writing an empty string. The values are not escaped, so they may not hold characters
// special to XML.
std::string infoPlist(const std::string& version, const std::string& edKey)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.app</string>"
           "<key>CFBundleName</key><string>App</string>"
           "<key>CFBundleShortVersionString</key><string>" +
           version + "</string><key>CFBundleVersion</key><string>" + version + "</string>" +
           (edKey.empty() ? "" : "<key>SUPublicEDKey</key><string>" + edKey + "</string>") + "</dict></plist>\n";
}

// Written into the installed app as well as the archived one, so that both versions carry the same
// team.
constexpr const char* signedSidecar = R"({"team": "ABCD123456", "notarized": true})";

// The order of the members matters, since each is initialised from those above it: roots from the
// Mac folder, the home and the Trash from roots, brew from the tools folder. They are destroyed in
// reverse, so the two folders go last.
class RunOnDisk : public testing::Test {
protected:
    testsupport::TempFolder mac;
    // Holds the fake brew, its answers and notes, and the archive to be served. Being a folder of
    // its own, it adds nothing to what the tests find on the fixture Mac.
    testsupport::TempFolder tools;
    Roots roots = Roots::under(itemAt(mac.path()));
    // The home comes first: without it the Trash would be the volume's own, outside the fixture Mac.
    bool homeMade = fs::create_directories(roots.home.string());
    std::shared_ptr<SystemTrash> trash = std::make_shared<SystemTrash>(roots, false);
    std::string brew = testsupport::installFakeTool("brew", tools.path());
    // Guards the launched list while a run may call back from another thread. The tests read the
    // list without it, once the run has returned.
    std::mutex launchedLock;
    std::vector<ItemPath> launched;

    /// The live door over the fixture Mac, with no opener for URLs.
    testsupport::TestUpdateDoor door()
    {
        LiveUpdateDoor::Options options;
        options.trash = trash;
        options.reader = BundleReader{std::make_shared<DiskFileSystem>(), std::make_shared<CodeSignatures>(), roots};
        // A launch is only noted, not carried out, which is why the new version's program need not
        // be able to run.
        options.launch = [this](const ItemPath& app) {
            const std::lock_guard lock(launchedLock);
            launched.push_back(app);
        };
        options.fixture = true;
        options.brewPath = brew;
        options.testHost = false;
        return testsupport::TestUpdateDoor(LiveUpdateDoor::make(options));
    }

    // Makes just the folders: the program and the Info.plist are up to the test. Asking again for
    // the same name gives the same bundle, as when an app is first started and then named in a
    // finding.
    fs::path app(const std::string& name)
    {
        const auto at = fs::path(roots.applications.front().string()) / (name + ".app");
        fs::create_directories(at / "Contents/MacOS");
        return at;
    }

    // The identity comes from the folder's name alone, without reading the disk: Running.app
    // becomes "com.example.Running" with the name "Running". The offered version is 2.0 whatever
    // the route.
    UpdateFinding finding(const fs::path& at, UpdateRoute::Route route)
    {
        AppIdentity identity;
        identity.path = itemAt(at);
        identity.bundleID = "com.example." + at.stem().string();
        identity.name = at.stem().string();
        return UpdateFinding::make(identity, UpdateFinding::Source::brew, "2.0", {.route = std::move(route)});
    }

    // The answer stands for every later upgrade, whichever cask it names, until it is written
    // anew; opening the files replaces what they held.
    void brewAnswers(int status, const std::string& output)
    {
        std::ofstream(tools / "upgrade") << output;
        std::ofstream(tools / "upgrade.status") << status;
    }

    // Sorted, so that no test depends on which cask was upgraded first.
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
    RunningApp running(app("Running"), RunningApp::OnTerm::quit);
    // Casks and apps that need something opened are mixed on purpose, to show that the outcomes
    // keep the order of the findings.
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

    // The i-th step belongs to the i-th finding. The cask meant for the terminal ends as a failure
    // of its own and makes no brew call, so the two Updated steps match the two calls checked
    // below.
    const std::vector<UpdateStep> expected{
        S::Failed{F::NotOpened{UpdateFinding::Note::appStore}},       S::Updated{"2.0"},
        S::Failed{F::NotOpened{UpdateFinding::Note::softwareUpdate}}, S::Updated{"2.0"},
        S::Failed{F::NotOpened{UpdateFinding::Note::openApp}},        S::Failed{F::Terminal{}},
    };
    ASSERT_EQ(outcomes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(outcomes[i], (UpdateRun::Outcome{findings[i].app.path, expected[i], std::nullopt})) << i;
    EXPECT_EQ(brewCalls(),
              (std::vector<std::string>{"brew upgrade --cask closed --yes", "brew upgrade --cask running --yes"}));
    // Unlike its questions, an upgrade leaves Homebrew free to refresh itself.
    EXPECT_EQ(testsupport::contentOf(tools / "environment"), "-\n-\n");
    // The signal tells how the app ended: SIGTERM is the request to quit, while a forced end would
    // show SIGKILL.
    EXPECT_EQ(running.exit(), (ChildProcess::Exit{.code = 0, .signal = SIGTERM}));
    // Closed was upgraded as well, but it was not running before and so is not opened afterwards.
    EXPECT_EQ(launched, std::vector<ItemPath>{findings[1].app.path});
}

TEST_F(RunOnDisk, EndsEachCaskWithHomebrewsLastLineOrTheAppThatWouldNotQuit)
{
    RunningApp stubborn(app("Stubborn"), RunningApp::OnTerm::stay);
    auto shortWait = door();
    // Set before the run starts, so that it gives up on the app that stays open after 300 ms.
    shortWait.ops.quitWait = 300ms;
    const std::vector<UpdateFinding> findings{
        finding(app("Stubborn"), UpdateRoute::Brew{"stubborn"}),
        finding(app("Failing"), UpdateRoute::Brew{"failing"}),
    };
    // Blank lines at the end are passed over and the blanks around the last real line are cut: of
    // "progress", "Error: boom  " and "   ", what remains is "Error: boom".
    brewAnswers(1, "progress\nError: boom  \n   \n");

    const auto outcomes = UpdateRun::run(findings, shortWait, [](const ItemPath&, const UpdateStep&) {});

    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].step, UpdateStep(S::Failed{F::StillOpen{}}));
    EXPECT_EQ(outcomes[1].step, UpdateStep(S::Failed{F::Brew{"Error: boom"}}));
    // An app that did not quit is not upgraded under its own feet: brew was asked for the other
    // cask alone.
    EXPECT_EQ(brewCalls(), std::vector<std::string>{"brew upgrade --cask failing --yes"});
    EXPECT_TRUE(launched.empty());

    // Nothing written, and a megabyte in one line: each is only that cask's failure.
    for (const auto& [output, line] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {std::string(1 << 20, 'x') + "\n", std::string(1 << 20, 'x')}}) {
        // The second output is one line of 1,048,576 characters. It has to come back uncut, with
        // just its newline gone.
        brewAnswers(1, output);
        const auto again = UpdateRun::run({findings[1]}, shortWait, [](const ItemPath&, const UpdateStep&) {});
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].step, UpdateStep(S::Failed{F::Brew{line}}));
    }
}

TEST_F(RunOnDisk, InstallsASignedUpdateOfARunningAppAndPutsTheOldVersionBack)
{
    // One key serves the whole test: its public half stands in both versions' Info.plist, and it
    // signs the archive.
    const testsupport::Ed25519Signer feedKey;
    const auto installed = app("App");
    std::ofstream(installed / "Contents/Info.plist") << infoPlist("1.0", feedKey.publicKey());
    fs::create_directories(installed / "Contents/Resources");
    std::ofstream(installed / "Contents/Resources/fixture-signature.json") << signedSidecar;
    RunningApp running(installed, RunningApp::OnTerm::quit);

    const auto archive = tools / "App-2.0.zip";
    archives::write(archive, archives::Format::zip,
                    {archives::folder("App.app/"), archives::folder("App.app/Contents/"),
                     archives::file("App.app/Contents/Info.plist", infoPlist("2.0", feedKey.publicKey())),
                     archives::file("App.app/Contents/Resources/fixture-signature.json", signedSidecar),
                     archives::file("App.app/Contents/MacOS/App", "#!/bin/sh\n")});
    // The served body, the stated size and the signature are all taken from these same bytes, so
    // they agree.
    const std::string bytes = testsupport::contentOf(archive);
    testsupport::LocalServer server(testsupport::LocalServer::http);
    server.answer("/App-2.0.zip", testsupport::LocalServer::Answer::ok(bytes));

    // Checked before anything is moved: were the Trash another folder, the old version would leave
    // the fixture Mac.
    ASSERT_EQ(trash->folderFor(itemAt(installed)), roots.trash());
    const testsupport::TestUpdateDoor live = door();
    // Read from the disk through the door, unlike the identities the fixture's helper makes up, so
    // that the version and the key are those of the installed Info.plist.
    const auto identity = live.read(itemAt(installed));
    ASSERT_TRUE(identity);
    ASSERT_EQ(identity->edKey, feedKey.publicKey());
    AppcastItem item;
    item.version = "2.0";
    item.url = server.url("/App-2.0.zip");
    item.size = static_cast<std::int64_t>(bytes.size());
    item.edSignature = feedKey.sign(platform::bytesOf(bytes));
    const auto finding = UpdateFinding::make(*identity, UpdateFinding::Source::feed, "2.0",
                                             {.size = item.size, .route = UpdateRoute::Install{item}, .offered = item});
    // The step callback may come from another thread; the list is read without the lock after the
    // run.
    std::mutex toldLock;
    std::vector<UpdateStep> told;

    const auto outcomes = UpdateRun::run({finding}, live, [&](const ItemPath& app, const UpdateStep& step) {
        const std::lock_guard lock(toldLock);
        EXPECT_EQ(app, finding.app.path);
        told.push_back(step);
    });

    ASSERT_EQ(outcomes.size(), 1u);
    // These have to stop the test on failure, because the lines below look into the first outcome
    // and its swap.
    ASSERT_EQ(outcomes[0].step, UpdateStep(S::Updated{"2.0"}));
    ASSERT_TRUE(outcomes[0].swap);
    // Waiting, then the download from 0 % up, checking, installing and the end, in this order.
    ASSERT_GE(told.size(), 5u);
    EXPECT_EQ(told.front(), UpdateStep(S::Waiting{}));
    EXPECT_EQ(told[1], UpdateStep(S::Downloading{0}));
    int percent = 0;
    // Leaves out the first step and the last three. With six steps told, i takes the values 1 and
    // 2, and steps 3 to 5 are compared below. A percentage may repeat but not fall.
    for (std::size_t i = 1; i + 3 < told.size(); ++i) {
        const auto* downloading = std::get_if<S::Downloading>(&told[i]);
        ASSERT_TRUE(downloading) << i;
        EXPECT_GE(downloading->percent, percent);
        percent = downloading->percent;
    }
    EXPECT_EQ((std::vector<UpdateStep>(told.end() - 3, told.end())),
              (std::vector<UpdateStep>{S::Checking{}, S::Installing{}, S::Updated{"2.0"}}));

    // No work folder is left beside the app.
    EXPECT_EQ(testsupport::namesIn(installed.parent_path()), std::vector<std::string>{"App.app"});

    // 2.0 in place, relaunched after the running 1.0 was quit; 1.0 in the Trash.
    EXPECT_EQ(live.read(itemAt(installed)).value().version, "2.0");
    EXPECT_EQ(running.exit(), (ChildProcess::Exit{.code = 0, .signal = SIGTERM}));
    EXPECT_EQ(launched, std::vector<ItemPath>{finding.app.path});
    // The path is taken from the outcome, not guessed, since an item may get another name in the
    // Trash.
    const ItemPath old = outcomes[0].swap->old;
    EXPECT_TRUE(old.isInside(roots.trash())) << old.string();
    EXPECT_EQ(live.read(old).value().version, "1.0");

    // Put back: 1.0 in place again, 2.0 in the Trash.
    EXPECT_EQ(UpdateRun::putBack(outcomes, live), std::vector<ItemPath>{finding.app.path});
    EXPECT_EQ(live.read(itemAt(installed)).value().version, "1.0");
    std::vector<std::string> trashed;
    // Entries that do not read as a bundle are passed over, and the others are told apart by
    // version, not by name. A single "2.0" also shows that 1.0 has left the Trash.
    for (const auto& entry : fs::directory_iterator(roots.trash().string()))
        if (const auto bundle = live.read(itemAt(entry.path())))
            trashed.push_back(bundle->version.value_or(""));
    EXPECT_EQ(trashed, std::vector<std::string>{"2.0"});
}
