// The permission monitor as the views see it: notified only on a change, told each flip, safe to drop
// from a slot, and polling on the application's event loop while the permission is missing.
#include "EventLoopWait.h"

#include "TessaryUI/quick/Permissions/PermissionMonitorObject.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using tessary::MemoryDefaults;
using tessary::Permission;
using tessary::ui::MacCalls;
using tessary::ui::ManualScheduler;
using tessary::ui::PermissionMonitorOptions;
using tessary::ui::quick::PermissionMonitorObject;
using tessary::ui::quick::PermissionMonitorSetup;

// Feeds the monitor a check function whose answer the test flips, and watches which signals
// follow. The lambda reads the local answer by reference, so a flip stays unnoticed until the next
// poll or refresh calls it. The first two tests pass a ManualScheduler, where polls run only as
// the test advances it; the last passes none and has to let the event loop run.
TEST(PermissionMonitorObject, NotifiesOnlyChangesAndTellsEachFlip)
{
    ManualScheduler scheduler;
    bool answer = false;
    std::vector<std::string> opened;
    MacCalls recording;
    // Replacing the open call records the address in the vector, so the test can compare it
    // without opening anything.
    recording.open = [&](const platform::URL& url) { opened.push_back(url.string()); };
    PermissionMonitorObject monitor(
        Permission::fullDiskAccess(), [&] { return answer; }, std::make_shared<MemoryDefaults>(),
        PermissionMonitorSetup{
            .calls = recording, .scheduler = &scheduler, .options = PermissionMonitorOptions{.notices = nullptr}});
    QSignalSpy grantedChanges(&monitor, &PermissionMonitorObject::grantedChanged);
    QSignalSpy flips(&monitor, &PermissionMonitorObject::changed);
    EXPECT_EQ(monitor.permission(), QStringLiteral("fullDiskAccess"));

    monitor.refresh();
    // The answer is still false, so neither the refresh nor the polls in this stretch may raise a
    // signal.
    scheduler.advance(2);
    EXPECT_EQ(grantedChanges.count(), 0);
    answer = true;
    scheduler.advance(1);
    EXPECT_TRUE(monitor.granted());
    EXPECT_EQ(grantedChanges.count(), 1);
    // This has to be an ASSERT, because the next line reads the first recorded signal and there
    // must be one.
    ASSERT_EQ(flips.count(), 1);
    EXPECT_EQ(flips.at(0).at(0).value<PermissionMonitorObject::Change>(), PermissionMonitorObject::Change::Landed);
    monitor.refresh();
    EXPECT_EQ(grantedChanges.count(), 1);

    answer = false;
    // Once granted, the loss is picked up here by an explicit refresh, without advancing the
    // scheduler.
    monitor.refresh();
    EXPECT_EQ(grantedChanges.count(), 2);
    ASSERT_EQ(flips.count(), 2);
    EXPECT_EQ(flips.at(1).at(0).value<PermissionMonitorObject::Change>(), PermissionMonitorObject::Change::Lost);
    // A loss is reported once: the first call returns true and uses it up, so the second returns
    // false.
    EXPECT_TRUE(monitor.checkLost());
    EXPECT_FALSE(monitor.checkLost());

    monitor.open();
    EXPECT_EQ(opened,
              std::vector<std::string>{"x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"});
}

TEST(PermissionMonitorObject, MayBeDeletedByWhoeverHearsTheChange)
{
    ManualScheduler scheduler;
    bool answer = false;
    // Held by a raw pointer because the slot below deletes it; a smart pointer here would delete
    // it a second time.
    auto* monitor = new PermissionMonitorObject(
        Permission::fullDiskAccess(), [&] { return answer; }, nullptr,
        PermissionMonitorSetup{.scheduler = &scheduler, .options = PermissionMonitorOptions{.notices = nullptr}});
    // The delete happens while the monitor is still emitting, so it must not touch its own members
    // after this signal returns.
    QObject::connect(monitor, &PermissionMonitorObject::grantedChanged, [monitor] { delete monitor; });
    answer = true;
    scheduler.advance(1);
    // A poll left in the scheduler would later call into the deleted monitor, so none may remain.
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST(PermissionMonitorObject, PollsOnTheEventLoopWhileMissingAndStopsWhenDropped)
{
    bool answer = false;
    int checks = 0;
    const auto check = [&] {
        ++checks;
        return answer;
    };
    auto monitor = std::make_unique<PermissionMonitorObject>(
        Permission::fullDiskAccess(), check, nullptr,
        PermissionMonitorSetup{.options = PermissionMonitorOptions{.notices = nullptr}});
    QSignalSpy grantedChanges(monitor.get(), &PermissionMonitorObject::grantedChanged);
    answer = true;
    // No refresh is called after the flip, so only a poll run by the event loop can raise the
    // signal within the limit.
    EXPECT_TRUE(waitUntil([&] { return grantedChanges.count() == 1; }, 5000)) << "the poll saw the grant";
    EXPECT_TRUE(monitor->granted());

    // Missing again: the poll starts anew, and dropping the monitor ends it.
    answer = false;
    monitor->refresh();
    monitor.reset();
    // Taken after the drop so that the check made by refresh is already counted: if it stands at
    // 4, a single late poll makes it 5 and fails the test.
    const int atDrop = checks;
    runFor(1300);
    EXPECT_EQ(checks, atDrop);
}
