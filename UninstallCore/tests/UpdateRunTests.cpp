/*
 * Drives update runs against doors whose operations are replaced by lambdas, then checks the
 * returned outcomes, the steps told on the way and the calls the door received. The first tests
 * take the parts alone: the gate that lets one caller in at a time, quitting an app, and a
 * Homebrew upgrade. The later ones give whole lists of findings to UpdateRun::run and check order,
 * limits on parallel work, cancelling and cleaning up. Installs call the door and the progress
 * callback from several threads, so the recorders lock, and the parallel tests hold work back with
 * a condition variable instead of relying on timing alone.
 */
#include "FakeUpdateDoor.h"

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "UninstallCore/updates/BrewUpgrade.h"
#include "UninstallCore/updates/QuitAndWait.h"
#include "UninstallCore/updates/RefusingUpdateDoor.h"
#include "UninstallCore/updates/SwapGate.h"
#include "UninstallCore/updates/SystemUpdate.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateRun.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace uninstall;
using namespace std::chrono_literals;

namespace {

// Polls until the condition holds or ten seconds pass. ASSERT_LT needs a function returning void
// and leaves only this helper, so a timeout marks the test as failed but the caller carries on.
void waitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the condition never came true";
        std::this_thread::sleep_for(1ms);
    }
}

// Apps made here share one bundle ID and name; the path is what sets them apart.
AppIdentity appAt(const char* path)
{
    AppIdentity app;
    app.path = ItemPath(path);
    app.bundleID = "com.example.app";
    app.name = "App";
    return app;
}

namespace S = UpdateSteps;
namespace F = UpdateFailures;

/// What a door was asked, one text a call, from any thread.
class Calls {
public:
    void add(std::string call)
    {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    // Returns a copy made under the lock, so the caller can compare it while other threads may
    // still add calls.
    std::vector<std::string> list() const
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

/// The steps a run told, in the order they came.
class Told {
public:
    // The callback keeps a pointer to this object, so a Told has to outlive the run it is handed
    // to.
    UpdateRun::Progress progress()
    {
        return [this](const ItemPath& app, const UpdateStep& step) {
            const std::lock_guard lock(mutex_);
            steps_.emplace_back(app, step);
        };
    }
    // Steps of different apps may interleave when installs run in parallel, so order is compared
    // app by app.
    std::vector<UpdateStep> of(const ItemPath& app) const
    {
        const std::lock_guard lock(mutex_);
        std::vector<UpdateStep> steps;
        for (const auto& [path, step] : steps_)
            if (path == app)
                steps.push_back(step);
        return steps;
    }
    std::size_t count() const
    {
        const std::lock_guard lock(mutex_);
        return steps_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<ItemPath, UpdateStep>> steps_;
};

// The source is feed whatever the route, and the version is "2.0", which is the text a successful
// install later reports in its Updated step.
UpdateFinding routed(const char* path, UpdateRoute::Route route)
{
    return UpdateFinding::make(appAt(path), UpdateFinding::Source::feed, "2.0", {.route = std::move(route)});
}

UpdateFinding brewFinding(const char* path, const char* token)
{
    return UpdateFinding::make(appAt(path), UpdateFinding::Source::brew, "2.0", {.route = UpdateRoute::Brew{token}});
}

} // namespace

TEST(SwapGate, AdmitsCallersOneAtATimeInTheOrderTheyAsked)
{
    SwapGate gate;
    // Keeps the first holder inside the gate until three callers have queued behind it.
    std::promise<void> release;
    std::mutex orderLock;
    std::vector<int> order;
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    const auto body = [&](int who) {
        // fetch_add returns the count from before the addition, so anything but zero means another
        // body was inside at that moment.
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        {
            const std::lock_guard lock(orderLock);
            order.push_back(who);
        }
        inside.fetch_sub(1);
        return who * 10;
    };

    std::jthread holder([&] { gate.serial([&] { release.get_future().wait(); }); });
    // The holder must own the gate before anyone else asks, or the first caller would walk
    // straight in and never be counted as waiting.
    waitUntil([&] { return gate.busy(); });
    std::vector<std::future<int>> results;
    for (int who = 1; who <= 3; ++who) {
        // The number is captured by value because the loop variable changes while the thread runs.
        // The next caller starts only once this one is counted as waiting; otherwise the scheduler
        // would decide who asked first and the expected order 1, 2, 3 would mean nothing.
        results.push_back(std::async(std::launch::async, [&, who] { return gate.serial([&] { return body(who); }); }));
        waitUntil([&] { return gate.waiting() == static_cast<std::size_t>(who); });
    }

    // Watch the hand-overs: the gate must never look free while anyone still waits for it.
    std::atomic<bool> done = false;
    std::atomic<bool> gap = false;
    std::jthread watcher([&] {
        while (!done) {
            // A free gate is a gap only while bodies are still due. The size is read after the
            // gate looked free, so once three entries are in, the gate has rightly gone idle and
            // nothing is flagged.
            if (!gate.busy() && inside == 0 && !done) {
                const std::lock_guard lock(orderLock);
                if (order.size() < 3)
                    gap = true;
            } else {
                std::this_thread::yield();
            }
        }
    });
    release.set_value();
    // Each caller gets the value of its own body back through the gate: 1 gives 10, 2 gives 20 and
    // 3 gives 30.
    for (int who = 1; who <= 3; ++who)
        EXPECT_EQ(results[static_cast<std::size_t>(who - 1)].get(), who * 10);
    // Has to be set before the join, since the watcher loops until it sees it.
    done = true;
    watcher.join();
    holder.join();

    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(gap);
    EXPECT_FALSE(gate.busy());
    EXPECT_EQ(gate.waiting(), 0u);
}

TEST(SwapGate, IsIdleAgainAfterEachHolderEvenWhenItsBodyThrows)
{
    SwapGate gate;
    EXPECT_EQ(gate.serial([] { return 7; }), 7);
    EXPECT_FALSE(gate.busy());
    // The lambda only throws, so without the written return type it would count as returning void.
    // The exception has to reach the caller and still leave the gate free.
    EXPECT_THROW(gate.serial([]() -> int { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_FALSE(gate.busy());
    // A next caller goes straight in; were the gate still held this would never return.
    bool ran = false;
    gate.serial([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(UpdateRunQuit, WaitsForTheAppUntilItQuitsOrTheQuitWaitPasses)
{
    const AppIdentity app = appAt("/Applications/App.app");
    testsupport::TestUpdateDoor door;
    std::atomic<int> quits = 0;
    // Holds the moment of the quit request, from which the replaced running check works out
    // whether the app is still there. It is atomic so that the two lambdas may be called from
    // different threads.
    std::atomic<std::chrono::steady_clock::time_point> quitAt{};
    door.ops.quit = [&](const AppIdentity& asked) {
        EXPECT_EQ(asked.path, app.path);
        ++quits;
        quitAt = std::chrono::steady_clock::now();
    };

    // An app that is gone 0.35 seconds after the request is seen gone by the look about 0.4 seconds after it.
    door.ops.running = [&](const AppIdentity&) { return std::chrono::steady_clock::now() - quitAt.load() < 350ms; };
    door.ops.quitWait = 5s;
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(UpdateRun::quitAndWait(app, door));
    auto took = std::chrono::steady_clock::now() - started;
    // The lower bound shows the call did not return while the app still ran. The upper bound lies
    // far below the five-second quit wait, so the call must have ended because it saw the app
    // gone.
    EXPECT_GE(took, 350ms);
    EXPECT_LT(took, 2s);
    EXPECT_EQ(quits, 1);

    // One that never quits: false once the quit wait has passed, and asked to quit once only.
    quits = 0;
    door.ops.running = [](const AppIdentity&) { return true; };
    door.ops.quitWait = 300ms;
    started = std::chrono::steady_clock::now();
    EXPECT_FALSE(UpdateRun::quitAndWait(app, door));
    took = std::chrono::steady_clock::now() - started;
    // The wait has to be used up in full before giving up; the wide upper bound leaves room for a
    // slow machine.
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 3s);
    EXPECT_EQ(quits, 1);

    // An app that is not running is asked once and not waited for.
    door.ops.running = [](const AppIdentity&) { return false; };
    door.ops.quitWait = 10s;
    started = std::chrono::steady_clock::now();
    EXPECT_TRUE(UpdateRun::quitAndWait(app, door));
    // With a quit wait of ten seconds, returning within one shows that the wait was skipped.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

TEST(UpdateRunBrew, TurnsHomebrewsAnswerIntoTheFinalStep)
{
    // The last line holds only spaces, so the reported text has to come from the line before it,
    // trimmed to "Error: boom".
    const UpdateDoor::BrewRun failedRun{1, "==> Upgrading app\nError: boom  \n   \n"};
    struct Case {
        const char* name;
        std::optional<UpdateDoor::BrewRun> run;
        UpdateStep expected;
    };
    // Exit code 0 gives Updated with the finding's version, whatever was printed. Any output from
    // a failed run is cut down to its last line, which may be empty, and no answer at all counts
    // as a timeout.
    const Case cases[] = {
        {"ended well", UpdateDoor::BrewRun{0, "==> Upgraded\n"}, S::Updated{"2.0"}},
        {"error line, blank last line", failedRun, S::Failed{F::Brew{"Error: boom"}}},
        {"no output", UpdateDoor::BrewRun{1, ""}, S::Failed{F::Brew{""}}},
        {"no answer", std::nullopt, S::Failed{F::Timeout{}}},
    };
    for (const auto& item : cases) {
        for (const bool running : {false, true}) {
            const UpdateFinding finding = brewFinding("/Applications/App.app", "app-cask");
            Calls calls;
            std::atomic<bool> quitAsked = false;
            testsupport::TestUpdateDoor door;
            // A running app disappears as soon as it is asked to quit, so the upgrade goes ahead
            // without using up the quit wait.
            door.ops.running = [&](const AppIdentity&) { return running && !quitAsked; };
            door.ops.quit = [&](const AppIdentity&) {
                calls.add("quit");
                quitAsked = true;
            };
            door.ops.launch = [&](const ItemPath& app) { calls.add("launch " + app.string()); };
            door.ops.brew = [&](const std::vector<std::string>& arguments, double limit, std::stop_token) {
                std::string call = "brew";
                for (const auto& argument : arguments)
                    call += " " + argument;
                // The limit is cast to int because to_string on a double would write 600.000000.
                calls.add(call + " " + std::to_string(static_cast<int>(limit)));
                return item.run;
            };
            SwapGate gate;
            Told told;

            const UpdateStep step = UpdateRun::brewUpgrade(finding, door, gate, told.progress(), {});

            EXPECT_EQ(step, item.expected) << item.name;
            // The upgrade itself tells only Installing. The final step is its return value, and
            // run passes that on to the progress callback.
            EXPECT_EQ(told.of(finding.app.path), std::vector<UpdateStep>{S::Installing{}}) << item.name;
            // A running app is relaunched whatever Homebrew did; a closed one is never launched.
            std::vector<std::string> expected{"brew upgrade --cask app-cask --yes 600"};
            // Adds the calls around the upgrade, so the full order is quit, brew, launch.
            if (running) {
                expected.insert(expected.begin(), "quit");
                expected.push_back("launch /Applications/App.app");
            }
            EXPECT_EQ(calls.list(), expected) << item.name << (running ? ", running" : ", closed");
            // The gate has to be free again after a failed or timed-out upgrade too, or the next
            // install would wait on it forever.
            EXPECT_FALSE(gate.busy());
        }
    }
}

TEST(UpdateRunBrew, AnAppThatNeverQuitsIsNotUpgraded)
{
    const UpdateFinding finding = brewFinding("/Applications/App.app", "app-cask");
    Calls calls;
    testsupport::TestUpdateDoor door;
    // Short, because this app uses up the whole wait.
    door.ops.quitWait = 200ms;
    door.ops.running = [](const AppIdentity&) { return true; };
    door.ops.quit = [&](const AppIdentity&) { calls.add("quit"); };
    door.ops.launch = [&](const ItemPath&) { calls.add("launch"); };
    door.ops.brew = [&](const std::vector<std::string>&, double, std::stop_token) {
        calls.add("brew");
        return std::optional<UpdateDoor::BrewRun>(UpdateDoor::BrewRun{0, ""});
    };
    SwapGate gate;
    Told told;
    EXPECT_EQ(UpdateRun::brewUpgrade(finding, door, gate, told.progress(), {}), UpdateStep(S::Failed{F::StillOpen{}}));
    // After the failed quit neither Homebrew nor launch is called: the app is still open, so there
    // is nothing to bring back.
    EXPECT_EQ(calls.list(), std::vector<std::string>{"quit"});
}

TEST(UpdateRunBrew, ACancelledUpgradeStopsUnlessHomebrewHasAlreadyChangedTheApp)
{
    const UpdateFinding finding = brewFinding("/Applications/App.app", "app-cask");
    SwapGate gate;

    // Cancelled before: nothing is asked and nothing told.
    {
        std::stop_source source;
        source.request_stop();
        Calls calls;
        testsupport::TestUpdateDoor door;
        // Even the question whether the app runs is recorded, so the empty list proves that the
        // stop is looked at before the door is used.
        door.ops.running = [&](const AppIdentity&) {
            calls.add("running");
            return false;
        };
        door.ops.brew = [&](const std::vector<std::string>&, double, std::stop_token) {
            calls.add("brew");
            return std::optional<UpdateDoor::BrewRun>();
        };
        Told told;
        EXPECT_EQ(UpdateRun::brewUpgrade(finding, door, gate, told.progress(), source.get_token()),
                  UpdateStep(S::Stopped{}));
        EXPECT_TRUE(calls.list().empty());
        EXPECT_EQ(told.count(), 0u);
    }

    // Cancelled while Homebrew ran: an upgrade that ended well has changed the app and says so.
    struct Case {
        std::optional<UpdateDoor::BrewRun> run;
        UpdateStep expected;
    };
    // An exit code of 0 outweighs the cancelling, since the new version is already in place. A
    // failed run or a missing answer would otherwise be a Brew or Timeout failure, but after a
    // cancel both are reported as Stopped.
    const Case cases[] = {
        {UpdateDoor::BrewRun{0, ""}, S::Updated{"2.0"}},
        {UpdateDoor::BrewRun{1, "Error: stopped"}, S::Stopped{}},
        {std::nullopt, S::Stopped{}},
    };
    for (const auto& item : cases) {
        std::stop_source source;
        testsupport::TestUpdateDoor door;
        door.ops.brew = [&](const std::vector<std::string>&, double, std::stop_token stop) {
            // Stopping from inside the call puts the cancel exactly in the middle of the upgrade,
            // with no timing involved. The token handed in shares its state with this source, so
            // it shows the stop at once.
            source.request_stop();
            EXPECT_TRUE(stop.stop_requested()) << "Homebrew is handed the install's stop token";
            return item.run;
        };
        Told told;
        EXPECT_EQ(UpdateRun::brewUpgrade(finding, door, gate, told.progress(), source.get_token()), item.expected);
    }
}

// Blank lines at the end are skipped and the chosen line is trimmed at both ends, while spaces
// inside it stay. A carriage return, form feed or vertical tab ends a line as a newline does, so
// "a\rb\fc\vd" gives "d". Bytes that are not valid UTF-8, such as a lone \xff or a sequence cut
// short, come back unchanged.
TEST(UpdateRunBrew, TheLastLineIsTheLastThatIsNotBlank)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"   \n\t\n", ""},
        {"  word \r\n", "word"},
        {"progress\nError: boom  \n   \n", "Error: boom"},
        {"a\rb\fc\vd", "d"},
        {"first\xc2\x85second\xe2\x80\xa8", "second"},
        {"first\xe2\x80\xa9\xe3\x80\x80 second\xc2\xa0\t", "second"},
        {"keeps  inner   spaces\n", "keeps  inner   spaces"},
        {"latin-1 \xe9t\xe9\n\xff", "\xff"},
        {"cut \xe2\x80", "cut \xe2\x80"},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(UpdateRun::lastLine(text), expected) << "of " << text;

    // 1 << 20 is 1,048,576 characters on a single line, which must come back whole with only the
    // outer spaces removed.
    const std::string long_(1 << 20, 'x');
    EXPECT_EQ(UpdateRun::lastLine("  " + long_ + "  "), long_);
}

TEST(UpdateRun, AnEmptyRunTellsNothing)
{
    // No findings means no outcomes and no steps, and the door can do without a trash.
    Told told;
    EXPECT_TRUE(UpdateRun::run({}, RefusingUpdateDoor(nullptr), told.progress()).empty());
    EXPECT_EQ(told.count(), 0u);
}

TEST(UpdateRun, OpensTheStoreOnceAndSettlesEveryRouteItCannotInstall)
{
    // Two App Store findings sit apart in the list, so sharing one opened page cannot depend on
    // their being neighbours.
    const std::vector<UpdateFinding> findings{
        routed("/Applications/Store A.app", UpdateRoute::AppStore{11}),
        routed("/Applications/Settings.app", UpdateRoute::SoftwareUpdate{}),
        routed("/Applications/Own Updater.app", UpdateRoute::OpenApp{}),
        routed("/Applications/Store B.app", UpdateRoute::AppStore{22}),
        routed("/Applications/Cask.app", UpdateRoute::BrewInTerminal{"cask"}),
    };
    for (const bool opens : {true, false}) {
        Calls calls;
        testsupport::TestUpdateDoor door;
        door.ops.open = [&](const platform::URL& url, std::stop_token) {
            calls.add(url.string());
            return opens;
        };
        Told told;
        std::stop_source cancelled;
        cancelled.request_stop();

        // Cancelling does not hold back a program that finishes the update itself.
        const auto outcomes = UpdateRun::run(findings, door, told.progress(), cancelled.get_token());

        // Five findings make three calls. The two App Store findings share the general updates
        // page, and their IDs do not appear. The cask meant for Terminal opens nothing. An app
        // that updates itself is opened by its file URL, with the space in its name written as
        // %20.
        EXPECT_EQ(calls.list(),
                  (std::vector<std::string>{"macappstore://showUpdatesPage", SystemUpdate::settingsURL().string(),
                                            "file:///Applications/Own%20Updater.app"}));
        using Note = UpdateFinding::Note;
        // The note says which program was to take over, and it is kept whether opening worked or
        // not: Opened carries it on success and NotOpened on failure.
        const auto step = [&](Note note) -> UpdateStep {
            if (opens)
                return S::Opened{note};
            return S::Failed{F::NotOpened{note}};
        };
        // Store B gets the same step as Store A although the store was opened just once. The
        // Terminal finding fails in both rounds, because its result does not depend on the door.
        const std::vector<UpdateStep> expected{step(Note::appStore), step(Note::softwareUpdate), step(Note::openApp),
                                               step(Note::appStore), S::Failed{F::Terminal{}}};
        ASSERT_EQ(outcomes.size(), findings.size());
        // Each app is told Waiting and then its end, even though these routes install nothing, so
        // a display can follow them like any other.
        for (std::size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(outcomes[i], (UpdateRun::Outcome{findings[i].app.path, expected[i], std::nullopt})) << i;
            EXPECT_EQ(told.of(findings[i].app.path), (std::vector<UpdateStep>{S::Waiting{}, expected[i]})) << i;
        }
    }

    // The refusing door: nothing opens, and the Terminal note stays a note.
    Told told;
    const auto outcomes = UpdateRun::run(findings, RefusingUpdateDoor(nullptr), told.progress());
    ASSERT_EQ(outcomes.size(), 5u);
    EXPECT_EQ(outcomes[0].step, UpdateStep(S::Failed{F::NotOpened{UpdateFinding::Note::appStore}}));
    EXPECT_EQ(outcomes[1].step, UpdateStep(S::Failed{F::NotOpened{UpdateFinding::Note::softwareUpdate}}));
    EXPECT_EQ(outcomes[2].step, UpdateStep(S::Failed{F::NotOpened{UpdateFinding::Note::openApp}}));
    EXPECT_EQ(outcomes[4].step, UpdateStep(S::Failed{F::Terminal{}}));
}

TEST(UpdateRun, OneStoreFindingOpensItsOwnPageAndEachSettingsFindingOpensSettingsAgain)
{
    const std::vector<UpdateFinding> findings{
        routed("/Applications/Store.app", UpdateRoute::AppStore{497799835}),
        routed("/Applications/A.app", UpdateRoute::SoftwareUpdate{}),
        routed("/Applications/B.app", UpdateRoute::SoftwareUpdate{}),
    };
    // With a single store finding the page is built from its own ID instead of the general updates
    // page. Settings gets no such sharing: two findings open it twice.
    Calls calls;
    testsupport::TestUpdateDoor door;
    door.ops.open = [&](const platform::URL& url, std::stop_token) {
        calls.add(url.string());
        return true;
    };
    Told told;
    (void)UpdateRun::run(findings, door, told.progress());
    const std::string settings = SystemUpdate::settingsURL().string();
    EXPECT_EQ(calls.list(),
              (std::vector<std::string>{"macappstore://apps.apple.com/app/id497799835", settings, settings}));
}

TEST(UpdateRun, InstallsAtMostThreeAtOnceAndGivesOutcomesInTheOrderOfTheFindings)
{
    // Five casks whose upgrades end only when the test lets them, and an App Store finding settled
    // long before any of them.
    std::vector<UpdateFinding> findings;
    const char* paths[] = {"/Applications/P1.app", "/Applications/P2.app", "/Applications/P3.app",
                           "/Applications/P4.app", "/Applications/P5.app"};
    for (int i = 0; i < 5; ++i)
        findings.push_back(brewFinding(paths[i], ("cask" + std::to_string(i + 1)).c_str()));
    // Placed in the middle, so the casks sit at indexes 0, 1, 3, 4 and 5 of the findings. The
    // checks on the outcomes below rely on these positions.
    findings.insert(findings.begin() + 2, routed("/Applications/Store.app", UpdateRoute::AppStore{}));

    std::mutex lock;
    std::condition_variable changed;
    // How many upgrades may still end. Each brew call waits for it to rise above zero and takes
    // one.
    int allowed = 0;
    std::vector<std::string> upgraded;
    testsupport::TestUpdateDoor door;
    door.ops.open = [](const platform::URL&, std::stop_token) { return true; };
    door.ops.brew = [&](const std::vector<std::string>& arguments, double, std::stop_token) {
        std::unique_lock held(lock);
        // Waiting gives up the mutex, so other installs can still enter this lambda and tell their
        // steps in the meantime.
        changed.wait(held, [&] { return allowed > 0; });
        --allowed;
        // The arguments are upgrade, --cask, the cask and --yes, so index 2 is the cask's token.
        upgraded.push_back(arguments.at(2));
        // Only cask4 ends with exit code 1, so one failure among the successes shows that outcomes
        // are not mixed up between apps.
        return std::optional<UpdateDoor::BrewRun>(
            UpdateDoor::BrewRun{arguments.at(2) == "cask4" ? 1 : 0, "Error: " + arguments.at(2)});
    };

    // Every step told, in order, and how many installs were under way at the worst moment.
    std::vector<std::pair<ItemPath, UpdateStep>> told;
    int underWay = 0;
    int most = 0;
    // Called from several install threads, so it takes the same mutex that guards the brew
    // lambda's state, and then wakes the test to look again.
    const UpdateRun::Progress progress = [&](const ItemPath& app, const UpdateStep& step) {
        const std::lock_guard held(lock);
        told.emplace_back(app, step);
        // Installing raises the count and a final step lowers it. The store finding ends without
        // ever installing, so the "/P" in the cask paths keeps its end from lowering the count.
        if (std::holds_alternative<S::Installing>(step))
            most = std::max(most, ++underWay);
        else if (ends(step) && app.string().find("/P") != std::string::npos)
            --underWay;
        changed.notify_all();
    };
    // Reads the told steps without locking, so the caller must already hold the mutex, as the wait
    // predicates below do.
    const auto installing = [&] {
        std::vector<std::string> apps;
        for (const auto& [app, step] : told)
            if (std::holds_alternative<S::Installing>(step))
                apps.push_back(app.string());
        return apps;
    };

    auto running = std::async(std::launch::async, [&] { return UpdateRun::run(findings, door, progress); });
    {
        std::unique_lock held(lock);
        ASSERT_TRUE(changed.wait_for(held, 10s, [&] { return installing().size() == 3; }));
        // The fourth waits for one of the first three to end, however long that takes.
        EXPECT_FALSE(changed.wait_for(held, 200ms, [&] { return installing().size() > 3; }));
        auto first = installing();
        // The first three start in parallel and may be told in any order, so they are sorted
        // before comparing.
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<std::string>{paths[0], paths[1], paths[2]}));
        // Letting one upgrade end frees one place, and the next finding in the list, P4, has to
        // take it.
        allowed = 1;
        changed.notify_all();
        ASSERT_TRUE(changed.wait_for(held, 10s, [&] { return installing().size() == 4; }));
        EXPECT_EQ(installing().back(), paths[3]);
        // More than the four upgrades that are left, so none of them waits any longer.
        allowed = 10;
        changed.notify_all();
    }
    // Taken after the block has released the mutex. The upgrades and the progress callback need it
    // to finish, so waiting here with it held would never end.
    const auto outcomes = running.get();

    EXPECT_LE(most, 3);
    ASSERT_EQ(outcomes.size(), findings.size());
    // The store finding settled first and the casks in whatever order they were released, yet the
    // outcomes follow the findings.
    for (std::size_t i = 0; i < findings.size(); ++i)
        EXPECT_EQ(outcomes[i].path, findings[i].app.path) << i;
    EXPECT_EQ(outcomes[2].step, UpdateStep(S::Opened{UpdateFinding::Note::appStore}));
    EXPECT_EQ(outcomes[4].step, UpdateStep(S::Failed{F::Brew{"Error: cask4"}}));
    for (const std::size_t i : {0, 1, 3, 5})
        EXPECT_EQ(outcomes[i].step, UpdateStep(S::Updated{"2.0"})) << i;
    // Each cask is told waiting, installing and its end, once each; the end comes from the run.
    for (const std::size_t i : {0, 1, 3, 4, 5}) {
        std::vector<UpdateStep> steps;
        for (const auto& [app, step] : told)
            if (app == findings[i].app.path)
                steps.push_back(step);
        EXPECT_EQ(steps, (std::vector<UpdateStep>{S::Waiting{}, S::Installing{}, outcomes[i].step})) << i;
    }
    EXPECT_EQ(upgraded.size(), 5u);
}

// Outcomes are kept by path, so a later one replaces an earlier one. The store finding's own
// NotOpened failure gives way to the Terminal failure, and both places in the result show it.
TEST(UpdateRun, FindingsOfOnePathShareTheOutcomeStoredLast)
{
    const std::vector<UpdateFinding> findings{
        routed("/Applications/App.app", UpdateRoute::AppStore{}),
        routed("/Applications/App.app", UpdateRoute::BrewInTerminal{"app"}),
    };
    Told told;
    const auto outcomes = UpdateRun::run(findings, RefusingUpdateDoor(nullptr), told.progress());
    const UpdateRun::Outcome last{ItemPath("/Applications/App.app"), S::Failed{F::Terminal{}}, std::nullopt};
    EXPECT_EQ(outcomes, (std::vector<UpdateRun::Outcome>{last, last}));
}

TEST(UpdateRun, DownloadsAtMostThreeFeedUpdatesAtOnce)
{
    auto fs = std::make_shared<MemoryFileSystem>(platform::Date::distantPast());
    fs->addFolder("/Users/u/.Trash");
    std::vector<UpdateFinding> findings;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "F" + std::to_string(i);
        fs->addFile("/Applications/" + name + ".app/version", "1.0");
        AppcastItem item;
        item.version = "2.0";
        item.url = "https://example.com/" + name + ".zip";
        AppIdentity app = appAt(("/Applications/" + name + ".app").c_str());
        // The team ID belongs to the installed app; a feed update, unlike the other routes here,
        // is set up with one.
        app.signature.teamID = "TEAM123456";
        findings.push_back(UpdateFinding::make(app, UpdateFinding::Source::feed, "2.0",
                                               {.route = UpdateRoute::Install{item}, .offered = item}));
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> started;
    // Works like the permit count for casks: each download takes one before it returns.
    int released = 0;
    testsupport::TestUpdateDoor door(std::make_shared<MemoryTrash>(fs, ItemPath("/Users/u/.Trash")));
    // Gives every app a hidden folder of its own next to it, so downloads running side by side do
    // not share one.
    door.ops.workFolder = [](const ItemPath& app) -> platform::Result<ItemPath, UpdateDoor::Error> {
        return app.parent().appending("." + app.name());
    };
    // Each download waits until the test lets one go, then fails.
    door.ops.download = [&](const platform::URL& url, const ItemPath&, std::int64_t, std::function<void(double)>,
                            std::stop_token) -> platform::Result<void, UpdateDoor::Error> {
        std::unique_lock held(lock);
        started.push_back(url.string());
        // Wakes the test thread, which waits on the same condition variable for the number of
        // started downloads.
        changed.notify_all();
        changed.wait(held, [&] { return released > 0; });
        --released;
        // The door's error is a file error, but the run reports it as a Download failure. Failing
        // here also ends each install before anything is unpacked.
        return UpdateDoor::Error(platform::FileError::unsupported());
    };
    Told told;

    auto running = std::async(std::launch::async, [&] { return UpdateRun::run(findings, door, told.progress()); });
    {
        std::unique_lock held(lock);
        ASSERT_TRUE(changed.wait_for(held, 10s, [&] { return started.size() == 3; }));
        EXPECT_FALSE(changed.wait_for(held, 200ms, [&] { return started.size() > 3; }));
        // A sorted copy, so that started keeps its order of arrival and its last entry is the
        // fourth download.
        auto first = started;
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<std::string>{"https://example.com/F1.zip", "https://example.com/F2.zip",
                                                   "https://example.com/F3.zip"}));
        // One failed download gives its place to the next finding, so a failure frees a place just
        // as a success would.
        released = 1;
        changed.notify_all();
        ASSERT_TRUE(changed.wait_for(held, 10s, [&] { return started.size() == 4; }));
        EXPECT_EQ(started.back(), "https://example.com/F4.zip");
        released = 10;
        changed.notify_all();
    }
    // The mutex is free again by now, which the waiting downloads need in order to return.
    const auto outcomes = running.get();

    ASSERT_EQ(outcomes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(outcomes[i], (UpdateRun::Outcome{findings[i].app.path, S::Failed{F::Download{}}, std::nullopt})) << i;
        // The replaced download never calls its progress callback, so the starting 0 is the only
        // percentage told.
        EXPECT_EQ(told.of(findings[i].app.path),
                  (std::vector<UpdateStep>{S::Waiting{}, S::Downloading{0}, S::Failed{F::Download{}}}))
            << i;
    }
}

TEST(UpdateRun, ACancelledRunStopsItsInstallsButStillOpensWhatItHandsOver)
{
    const std::vector<UpdateFinding> findings{
        brewFinding("/Applications/Cask.app", "cask"),
        routed("/Applications/Own.app", UpdateRoute::OpenApp{}),
    };
    Calls calls;
    testsupport::TestUpdateDoor door;
    door.ops.open = [&](const platform::URL& url, std::stop_token) {
        calls.add("open " + url.string());
        return true;
    };
    door.ops.brew = [&](const std::vector<std::string>&, double, std::stop_token) {
        calls.add("brew");
        return std::optional<UpdateDoor::BrewRun>(UpdateDoor::BrewRun{0, ""});
    };
    std::stop_source cancelled;
    cancelled.request_stop();
    Told told;

    const auto outcomes = UpdateRun::run(findings, door, told.progress(), cancelled.get_token());

    // The cancelled cask ends as Stopped with no swap, while the app that updates itself is still
    // opened, because that part is not the run's to stop.
    EXPECT_EQ(outcomes, (std::vector<UpdateRun::Outcome>{
                            {findings[0].app.path, S::Stopped{}, std::nullopt},
                            {findings[1].app.path, S::Opened{UpdateFinding::Note::openApp}, std::nullopt},
                        }));
    // No "brew" entry: the cancelled upgrade never reached Homebrew.
    EXPECT_EQ(calls.list(), std::vector<std::string>{"open file:///Applications/Own.app"});
    // The step Installing is missing, as the install was stopped before it began.
    EXPECT_EQ(told.of(findings[0].app.path), (std::vector<UpdateStep>{S::Waiting{}, S::Stopped{}}));
}

TEST(UpdateRun, MovesTheWorkFoldersEarlierInstallsLeftBesideItsAppsToTheTrashBeforeInstalling)
{
    // The door and the test share this state, so files, leftovers and recorded calls can be looked
    // at after the run.
    const auto state = std::make_shared<fake::FakeUpdateDoorState>();
    auto door = fake::fakeUpdateDoor(state);
    state->fs->addFolder("/Users/u/.Trash");
    state->fs->addFile("/Applications/Tool.app/version", "1.0");
    state->fs->addFile("/Applications/Own.app/version", "1.0");
    // A killed install's folder holding the old version, one beside an app of the run that is no
    // install, and one in a folder the run does not touch.
    state->fs->addFile("/Applications/.left-1/unpacked/Tool.app/version", "0.9");
    state->fs->addFolder("/Applications/.left-2");
    state->fs->addFolder("/Elsewhere/.left-3");
    state->leftovers = {ItemPath("/Applications/.left-1"), ItemPath("/Applications/.left-2"),
                        ItemPath("/Elsewhere/.left-3")};
    AppIdentity tool = appAt("/Applications/Tool.app");
    tool.bundleID = "com.example.tool";
    tool.signature.teamID = "TEAM123456";
    tool.version = "1.0";
    // The new version in the work folder: the same bundle ID as the installed app, but version 2.0
    // and a path of its own.
    AppIdentity fresh;
    fresh.path = ItemPath("/Applications/.work/unpacked/Tool.app");
    fresh.bundleID = "com.example.tool";
    fresh.version = "2.0";
    state->bundles = {fresh};
    AppcastItem item;
    item.url = "https://example.com/Tool.zip";
    const std::vector<UpdateFinding> findings{
        UpdateFinding::make(tool, UpdateFinding::Source::feed, "2.0",
                            {.route = UpdateRoute::Install{item}, .offered = item}),
        routed("/Applications/Own.app", UpdateRoute::OpenApp{}),
    };
    Told told;

    const auto outcomes = UpdateRun::run(findings, door, told.progress());

    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].step, UpdateStep(S::Updated{"2.0"}));
    // The order matters. Leftovers go to the Trash first, then the other app is opened, and only
    // then does the install ask for its work folder. The last entry is the old version: the swap
    // left it at the path where the new one had been unpacked, and it is trashed from there.
    EXPECT_EQ(state->recorded({"trash", "open", "workFolder"}),
              (std::vector<std::string>{"trash /Applications/.left-1", "trash /Applications/.left-2",
                                        "open file:///Applications/Own.app", "workFolder /Applications/Tool.app",
                                        "trash /Applications/.work/unpacked/Tool.app"}));
    // The leftover is moved whole, so the old version 0.9 inside it can still be recovered.
    EXPECT_EQ(state->fs->text("/Users/u/.Trash/.left-1/unpacked/Tool.app/version"), "0.9");
    EXPECT_TRUE(state->fs->exists(ItemPath("/Users/u/.Trash/.left-2")));
    EXPECT_TRUE(state->fs->exists(ItemPath("/Elsewhere/.left-3")));
    // The run's own work folder went once the old version was in the Trash.
    EXPECT_EQ(state->erased, std::vector<ItemPath>{ItemPath("/Applications/.work")});
    // Reads 1.0 and not 2.0, which shows that the replaced version was trashed and not the new
    // one.
    EXPECT_EQ(state->fs->text("/Users/u/.Trash/Tool.app/version"), "1.0");
}
