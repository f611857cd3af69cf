/*
 * Follows a permission's answer from the check that asks for it to the callbacks, the remembered
 * grant and the settings page. While the permission is missing, a one-second poll asks again; a
 * change is remembered, then told, and a grant ends the poll. Most tests set the answer themselves
 * and move the clock by hand, so no real time passes. The last test uses the live check for Full
 * Disk Access instead, and starts this program again with a prepared home folder to do so.
 */
#include "TessaryUI/Permissions/PermissionMonitor.h"

#include "TessaryKit/permissions/FullDiskAccess.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

using tessary::GrantWatch;
using tessary::MemoryDefaults;
using tessary::Permission;
using tessary::ui::LocalNotices;
using tessary::ui::MacCalls;
using tessary::ui::ManualScheduler;
using tessary::ui::PermissionMonitor;

namespace {

// The key under which the monitor remembers a grant; tests read it straight from the store to see
// what was kept.
constexpr const char* fullDiskGrantKey = "grant.fullDiskAccess.seen";

// A monitor of Full Disk Access over an answer the test sets, with what it published and told.
struct MonitorRig {
    // The monitor refers to the scheduler and notices and its closures to the fields below, so it
    // is declared last and therefore destroyed first.
    ManualScheduler scheduler;
    LocalNotices notices;
    std::shared_ptr<MemoryDefaults> memory = std::make_shared<MemoryDefaults>();
    bool answer = false;
    // Counts each time the monitor asks, whether through a poll, a refresh or a notice.
    int checks = 0;
    std::vector<bool> published;
    std::vector<GrantWatch::Change> told;
    std::unique_ptr<PermissionMonitor> monitor;

    // With `remembers` false the monitor gets no store, and `memory` stays aside, so a test can
    // see that nothing was written to it.
    explicit MonitorRig(bool granted, bool remembers = true) : answer(granted)
    {
        monitor = std::make_unique<PermissionMonitor>(
            Permission::fullDiskAccess(),
            [this] {
                ++checks;
                return answer;
            },
            remembers ? memory : nullptr, scheduler, PermissionMonitor::Options{.notices = &notices});
        // The callbacks are set after the monitor is made, so the answer it starts with reaches
        // neither list; only later changes do.
        monitor->onGranted = [this](bool now) { published.push_back(now); };
        monitor->onChange = [this](GrantWatch::Change change) { told.push_back(change); };
    }
};

// A store that keeps nothing it is given, as one on a disk that takes no writes.
class RefusingDefaults final : public tessary::Defaults {
public:
    // Reads come back empty even straight after a write, so the monitor cannot find a grant it has
    // just stored.
    std::optional<bool> flag(std::string_view) const override { return std::nullopt; }
    void setFlag(std::string_view, bool) override {}
    std::optional<std::string> string(std::string_view) const override { return std::nullopt; }
    void setString(std::string_view, std::string) override {}
    std::optional<std::vector<std::string>> strings(std::string_view) const override { return std::nullopt; }
    void setStrings(std::string_view, std::vector<std::string>) override {}
    void remove(std::string_view) override {}
};

} // namespace

TEST(PermissionMonitor, PollsWhileMissingAndTellsEachFlipOnce)
{
    MonitorRig rig(false);
    EXPECT_FALSE(rig.monitor->granted());
    // The single pending item is the armed poll.
    EXPECT_EQ(rig.scheduler.pending(), 1u);
    for (int i = 0; i < 3; ++i)
        rig.monitor->refresh();
    EXPECT_EQ(rig.scheduler.pending(), 1u) << "never a second poll";
    EXPECT_TRUE(rig.published.empty());
    EXPECT_TRUE(rig.told.empty());
    // Tests that the flag is absent, not that it is false: a missing permission writes nothing.
    EXPECT_FALSE(rig.memory->flag(fullDiskGrantKey));

    // The poll asks once a second, each firing arming the next.
    const int before = rig.checks;
    rig.scheduler.advance(3);
    EXPECT_EQ(rig.checks, before + 3);
    EXPECT_EQ(rig.scheduler.pending(), 1u);

    rig.answer = true;
    // The next poll finds the changed answer, and this one step publishes it, tells it, remembers
    // it and stops the polling.
    rig.scheduler.advance(1);
    EXPECT_TRUE(rig.monitor->granted());
    EXPECT_EQ(rig.published, std::vector<bool>{true});
    EXPECT_EQ(rig.told, std::vector{GrantWatch::Change::landed});
    EXPECT_EQ(rig.scheduler.pending(), 0u) << "no poll once granted";
    EXPECT_FALSE(rig.monitor->polling());
    EXPECT_EQ(rig.memory->flag(fullDiskGrantKey), true);

    // A refresh that finds the permission gone tells the loss and arms the poll again, yet leaves
    // the remembered grant; clearing that is left to `checkLost`.
    rig.answer = false;
    rig.monitor->refresh();
    EXPECT_EQ(rig.published, (std::vector<bool>{true, false}));
    EXPECT_EQ(rig.told, (std::vector{GrantWatch::Change::landed, GrantWatch::Change::lost}));
    EXPECT_EQ(rig.scheduler.pending(), 1u);
    EXPECT_EQ(rig.memory->flag(fullDiskGrantKey), true) << "a missing answer never clears the memory";
}

TEST(PermissionMonitor, MadeWhileGrantedNeitherPollsNorTellsTheSameAnswer)
{
    MonitorRig rig(true);
    EXPECT_TRUE(rig.monitor->granted());
    EXPECT_EQ(rig.scheduler.pending(), 0u);
    EXPECT_EQ(rig.memory->flag(fullDiskGrantKey), true);
    rig.monitor->refresh();
    // The refresh gave the same answer as the one at the start, so there was no change to tell.
    EXPECT_TRUE(rig.published.empty());
    EXPECT_TRUE(rig.told.empty());
}

TEST(PermissionMonitor, TellsALossOncePerGrant)
{
    MonitorRig rig(true);
    rig.answer = false;
    // Asks anew and compares with the remembered grant: missing now but remembered means lost. The
    // call also clears the memory, so the next one has nothing to compare with and returns false.
    EXPECT_TRUE(rig.monitor->checkLost());
    EXPECT_FALSE(rig.memory->flag(fullDiskGrantKey)) << "the memory forgets the grant";
    EXPECT_FALSE(rig.monitor->checkLost());
    rig.answer = true;
    // A granted answer is no loss, and it writes the memory again, so a later loss could be told
    // once more.
    EXPECT_FALSE(rig.monitor->checkLost());
    EXPECT_EQ(rig.memory->flag(fullDiskGrantKey), true) << "a granted answer is remembered again";

    // Without a memory nothing is ever lost.
    MonitorRig forgetful(true, false);
    forgetful.answer = false;
    forgetful.monitor->refresh();
    EXPECT_FALSE(forgetful.monitor->checkLost());
    EXPECT_FALSE(forgetful.memory->flag(fullDiskGrantKey));
}

TEST(PermissionMonitor, AMemoryThatKeepsNothingLeavesTheAnswerRightAndLosesNothing)
{
    ManualScheduler scheduler;
    bool answer = true;
    PermissionMonitor monitor(Permission::fullDiskAccess(), [&] { return answer; },
                              std::make_shared<RefusingDefaults>(), scheduler, {.notices = nullptr});
    EXPECT_TRUE(monitor.granted());
    answer = false;
    monitor.refresh();
    EXPECT_FALSE(monitor.granted());
    // The monitor did see the change, but a loss is judged by the store, which holds no grant.
    EXPECT_FALSE(monitor.checkLost());
    EXPECT_TRUE(monitor.polling());
}

TEST(PermissionMonitor, AsksAgainSoonAfterAnAccessibilityNoticeWhileItLives)
{
    MonitorRig rig(false);
    const int before = rig.checks;
    // An unrelated notice must not cause a check. Both are posted at the same moment, yet only one
    // check follows at 0.4 s.
    rig.notices.post("com.apple.other");
    rig.notices.post(PermissionMonitor::accessibilityNotice);
    // Stays below the poll's one second, so a check seen here can come only from the notice.
    rig.scheduler.advance(0.39);
    EXPECT_EQ(rig.checks, before);
    rig.scheduler.advance(0.01);
    EXPECT_EQ(rig.checks, before + 1) << "asked 0.4 s after the notice";

    // Released 0.2 s after a notice: neither the delayed ask nor the poll comes, and later notices
    // reach nothing.
    rig.notices.post(PermissionMonitor::accessibilityNotice);
    // At release both the delayed ask, with 0.2 s to go, and the poll are waiting; an empty
    // scheduler shows that both were cancelled.
    rig.scheduler.advance(0.2);
    const int atRelease = rig.checks;
    rig.monitor.reset();
    EXPECT_EQ(rig.scheduler.pending(), 0u);
    rig.scheduler.advance(5);
    rig.notices.post(PermissionMonitor::accessibilityNotice);
    rig.scheduler.advance(1);
    EXPECT_EQ(rig.checks, atRelease);
}

// The owner may drop the monitor in what it is told; nothing of the monitor is touched after that.
TEST(PermissionMonitor, MayBeDroppedByWhoeverItTells)
{
    for (const bool onGranted : {true, false}) {
        MonitorRig rig(false);
        // Destroys the monitor from inside its own callback, so whatever it has to do must be done
        // before it calls.
        auto drop = [&rig] { rig.monitor.reset(); };
        if (onGranted)
            rig.monitor->onGranted = [drop](bool) { drop(); };
        else
            rig.monitor->onChange = [drop](GrantWatch::Change) { drop(); };
        // The poll finds the grant and tells it through whichever callback this round has set.
        rig.answer = true;
        rig.scheduler.advance(1);
        EXPECT_EQ(rig.monitor, nullptr);
        EXPECT_EQ(rig.scheduler.pending(), 0u) << onGranted;
        EXPECT_EQ(rig.memory->flag(fullDiskGrantKey), true) << "remembered before telling";
    }
}

TEST(PermissionMonitor, NamesEachPermissionsPageOfSystemSettings)
{
    // Three ids have a page of their own; any other here, the empty one included, leads to the
    // general privacy page.
    const std::pair<const char*, const char*> cases[] = {
        {"accessibility", "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"},
        {"screenRecording", "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"},
        {"fullDiskAccess", "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"},
        {"microphone", "x-apple.systempreferences:com.apple.preference.security"},
        {"x", "x-apple.systempreferences:com.apple.preference.security"},
        {"", "x-apple.systempreferences:com.apple.preference.security"},
    };
    for (auto [id, url] : cases)
        EXPECT_EQ(PermissionMonitor::settingsURL(id).string(), url) << id;
}

TEST(PermissionMonitor, PromptsOnlyThroughALiveTableThenOpensThePage)
{
    const std::string page = "x-apple.systempreferences:com.apple.preference.security";
    // A prompt comes before the page only when the table is live, the probe is not blocked and the
    // permission has a prompt. Full Disk Access and the microphone have none, so they only open
    // their page.
    const struct {
        const Permission& permission;
        bool live;
        bool blocks;
        std::vector<std::string> calls;
    } cases[] = {
        {Permission::fullDiskAccess(), false, false, {"open " + page + "?Privacy_AllFiles"}},
        {Permission::accessibility(), false, false, {"open " + page + "?Privacy_Accessibility"}},
        {Permission::screenRecording(), false, false, {"open " + page + "?Privacy_ScreenCapture"}},
        {Permission::accessibility(), true, false, {"trust prompt=false", "open " + page + "?Privacy_Accessibility"}},
        {Permission::screenRecording(), true, false, {"capture", "open " + page + "?Privacy_ScreenCapture"}},
        {Permission::fullDiskAccess(), true, false, {"open " + page + "?Privacy_AllFiles"}},
        {Permission::screenRecording(), true, true, {"open " + page + "?Privacy_ScreenCapture"}},
        {Permission::accessibility(), true, true, {"open " + page + "?Privacy_Accessibility"}},
        // Only the very permission prompts: the same id on another path is another permission.
        {Permission::accessibility(27), true, false, {"open " + page + "?Privacy_Accessibility"}},
        {Permission::microphone(), true, false, {"open " + page}},
    };
    for (const auto& [permission, live, blocks, expected] : cases) {
        std::vector<std::string> calls;
        MacCalls recording;
        // The table only records the address it is asked to open, so `calls` holds prompts and
        // pages in the order they came.
        recording.isLive = live;
        recording.open = [&](const platform::URL& url) { calls.push_back("open " + url.string()); };
        ManualScheduler scheduler;
        // The prompts are replaced as well and write to the same list, so no system dialog appears
        // even in the live rows.
        PermissionMonitor::Options options{.notices = nullptr, .blocksDiskProbe = blocks};
        options.prompts.askTrust = [&](bool prompt) {
            calls.push_back(prompt ? "trust prompt=true" : "trust prompt=false");
        };
        options.prompts.requestCapture = [&] { calls.push_back("capture"); };
        // The permission is missing throughout and there is no store, so opening depends only on
        // the row's values.
        PermissionMonitor monitor(
            permission, [] { return false; }, nullptr, scheduler, options);
        monitor.open(recording);
        EXPECT_EQ(calls, expected) << permission.paneText() << " live " << live << " blocks " << blocks;
    }
}

// The live answer for Full Disk Access comes from the probe file below the home folder, which a
// process reads once; so the checks run in a fresh process of this program with a home of its own, as
// an ordinary user, for whom a file of mode 000 is refused. That process runs this same test and finds
// its home named in the environment.
TEST(PermissionMonitorProbe, AnswersFromTheProbeFileBelowHome)
{
    namespace fs = std::filesystem;
    // Only the started process has this variable. It runs the checks in this branch and returns,
    // while the first process goes on below to prepare and start it.
    if (const char* home = std::getenv("TESSARY_PROBE_HOME")) {
        // Confirms that the second probe path lies below the prepared home before anything is
        // written or removed there.
        ASSERT_EQ(tessary::FullDiskAccess::probePaths()[1], std::string(home) + "/Library/Safari/CloudTabs.db");
        const fs::path probe = tessary::FullDiskAccess::probePaths()[1];
        ManualScheduler scheduler;
        auto memory = std::make_shared<MemoryDefaults>();
        // Makes a monitor without a check of its own, so it uses the live one. It asks as soon as
        // it is made, so each new monitor gives a fresh answer for the file as it then stands.
        auto watch = [&] {
            return std::make_unique<PermissionMonitor>(
                Permission::fullDiskAccess(), nullptr, memory, scheduler,
                PermissionMonitor::Options{.notices = nullptr, .blocksDiskProbe = false});
        };
        auto monitor = watch();
        std::vector<bool> published;
        monitor->onGranted = [&](bool granted) { published.push_back(granted); };
        EXPECT_FALSE(monitor->granted()) << "no probe file";
        EXPECT_TRUE(monitor->polling());

        {
            // The temporary stream closes at the end of the statement, so the content is in the
            // file before the clock moves on.
            std::ofstream(probe) << "SQLite format 3";
        }
        scheduler.advance(1);
        EXPECT_EQ(published, std::vector<bool>{true}) << "the next poll sees the grant";
        EXPECT_FALSE(monitor->polling());
        EXPECT_EQ(memory->flag(fullDiskGrantKey), true);

        // Takes away every permission bit. The file's owner is refused too, but root would not be,
        // which is why the checks run as an ordinary user.
        fs::permissions(probe, fs::perms::none);
        EXPECT_FALSE(watch()->granted()) << "a probe file of mode 000 is refused";

        // Whatever lies in the probe file's place, the answer comes without waiting.
        fs::remove(probe);
        // The link itself exists but its target does not, so a test for the name alone would not
        // be enough.
        fs::create_symlink(fs::path(home) / "nowhere", probe);
        EXPECT_FALSE(watch()->granted()) << "a dangling link is no probe file";
        fs::remove(probe);
        // A plain open of a pipe for reading waits for a writer, and none comes here, so the check
        // has to answer without waiting.
        ASSERT_EQ(::mkfifo(probe.c_str(), 0600), 0);
        auto answered = std::async(
            std::launch::async, [&] { return PermissionMonitor::liveCheck(Permission::fullDiskAccess().id, false); });
        ASSERT_EQ(answered.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "waited on a pipe";
        fs::remove(probe);
        // For a folder only the return of the check matters, so its answer is dropped.
        fs::create_directory(probe);
        (void)PermissionMonitor::liveCheck(Permission::fullDiskAccess().id, false);
        // Keeps the started process from preparing and starting another one.
        return;
    }

    testsupport::TempFolder home;
    fs::create_directories(home / "Library/Safari");
    // The checks may run as another user, who must enter each folder on the way and create and
    // remove the probe file in the last one.
    for (const fs::path& folder : {home.path(), home / "Library", home / "Library/Safari"})
        fs::permissions(folder, fs::perms::all);
    // The checkout may lie where only its owner can enter (a private temporary folder, root's home),
    // so the program runs from a folder anyone can enter: a link to it, or a copy where no link can
    // be made, beside the resource bundles it looks for there.
    testsupport::TempFolder runner;
    fs::permissions(runner.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    // On Linux this link names the running program, which is the one to start again.
    const fs::path built = fs::read_symlink("/proc/self/exe");
    const fs::path placed = runner.path() / built.filename();
    std::error_code linked;
    // With an error code a failed link, for example across file systems, does not throw, and the
    // copy below takes its place.
    fs::create_hard_link(built, placed, linked);
    if (linked)
        fs::copy_file(built, placed);
    for (const auto& entry : fs::directory_iterator(built.parent_path()))
        if (entry.is_directory() && entry.path().extension() == ".bundle")
            fs::copy(entry.path(), runner.path() / entry.path().filename(), fs::copy_options::recursive);
    // Adds reading for group and others everywhere, and entering or running for folders and the
    // program only. Existing bits stay: a file of mode 600 becomes 644 and a folder of mode 700
    // becomes 755.
    for (const auto& entry : fs::recursive_directory_iterator(runner.path()))
        fs::permissions(entry.path(),
                        fs::perms::others_read | fs::perms::group_read |
                            (entry.is_directory() || entry.path() == placed
                                 ? fs::perms::others_exec | fs::perms::group_exec
                                 : fs::perms::none),
                        fs::perm_options::add);
    const std::string program = placed.string();
    const std::string homeSetting = "TESSARY_PROBE_HOME=" + home.string();
    const std::string homeVariable = "HOME=" + home.string();
    // Everything the child needs is made before it is forked: it only changes user and starts again.
    std::vector<std::string> settings{homeSetting, homeVariable, "PATH=/usr/bin:/bin"};
    // The new process gets only the listed settings, so the sanitizer options of this run have to
    // be carried over by hand.
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view text(*variable);
        if (text.starts_with("ASAN_OPTIONS=") || text.starts_with("UBSAN_OPTIONS=") ||
            text.starts_with("LSAN_OPTIONS="))
            settings.emplace_back(text);
    }
    // These pointers lead into the strings of `settings`, so that list must not change from here
    // until the program starts. The null pointer marks the end of the environment.
    std::vector<char*> environment;
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    environment.push_back(nullptr);
    // Names this one test, so the started process runs nothing else.
    std::string filter = "--gtest_filter=PermissionMonitorProbe.AnswersFromTheProbeFileBelowHome";
    std::string brief = "--gtest_brief=1";
    char* arguments[] = {const_cast<char*>(program.c_str()), filter.data(), brief.data(), nullptr};
    const bool asRoot = ::geteuid() == 0;
    // Exit codes tell the outcomes apart: 3 when changing the user failed, 4 when the program
    // could not be started, and this one when the user cannot reach the files.
    constexpr int unreachable = 5;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        // The group is changed first, because after giving up root the process could no longer
        // change it. Leaving through `_exit` skips the exit handlers and buffered output copied
        // from the parent.
        if (asRoot && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(3);
        // Asked after the change of user, so the answer holds for the user who will run the
        // checks.
        if (::access(program.c_str(), X_OK) != 0 || ::access(home.path().c_str(), W_OK | X_OK) != 0)
            ::_exit(unreachable);
        ::execve(program.c_str(), arguments, environment.data());
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code read below has a meaning only if the process ended by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "the checking process ended by a signal";
    // An unreachable folder is a matter of the machine and not of the monitor, so the test is
    // skipped instead of failed.
    if (WEXITSTATUS(status) == unreachable)
        GTEST_SKIP() << "an ordinary user cannot enter the temporary folder " << fs::temp_directory_path();
    // Zero means that the started test passed; a failed check, a failed change of user and a
    // failed start all give something else.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the checking process's report above";
}
