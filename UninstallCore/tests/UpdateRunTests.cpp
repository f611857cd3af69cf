#include "UninstallCore/updates/SwapGate.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace uninstall;
using namespace std::chrono_literals;

namespace {

void waitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the condition never came true";
        std::this_thread::sleep_for(1ms);
    }
}

AppIdentity appAt(const char* path)
{
    AppIdentity app;
    app.path = ItemPath(path);
    app.bundleID = "com.example.app";
    app.name = "App";
    return app;
}

} // namespace

TEST(SwapGate, AdmitsCallersOneAtATimeInTheOrderTheyAsked)
{
    SwapGate gate;
    std::promise<void> release;
    std::mutex orderLock;
    std::vector<int> order;
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    const auto body = [&](int who) {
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
    waitUntil([&] { return gate.busy(); });
    std::vector<std::future<int>> results;
    for (int who = 1; who <= 3; ++who) {
        results.push_back(std::async(std::launch::async, [&, who] { return gate.serial([&] { return body(who); }); }));
        waitUntil([&] { return gate.waiting() == static_cast<std::size_t>(who); });
    }

    // Watch the hand-overs: the gate must never look free while anyone still waits for it.
    std::atomic<bool> done = false;
    std::atomic<bool> gap = false;
    std::jthread watcher([&] {
        while (!done) {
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
    for (int who = 1; who <= 3; ++who)
        EXPECT_EQ(results[static_cast<std::size_t>(who - 1)].get(), who * 10);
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
    UpdateDoor door(nullptr);
    std::atomic<int> quits = 0;
    std::atomic<std::chrono::steady_clock::time_point> quitAt{};
    door.quit = [&](const AppIdentity& asked) {
        EXPECT_EQ(asked.path, app.path);
        ++quits;
        quitAt = std::chrono::steady_clock::now();
    };

    // An app that is gone 0.35 seconds after the request is seen gone by the look about 0.4 seconds after it.
    door.running = [&](const AppIdentity&) { return std::chrono::steady_clock::now() - quitAt.load() < 350ms; };
    door.quitWait = 5s;
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(UpdateRun::quitAndWait(app, door));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, 350ms);
    EXPECT_LT(took, 2s);
    EXPECT_EQ(quits, 1);

    // One that never quits: false once the quit wait has passed, and asked to quit once only.
    quits = 0;
    door.running = [](const AppIdentity&) { return true; };
    door.quitWait = 300ms;
    started = std::chrono::steady_clock::now();
    EXPECT_FALSE(UpdateRun::quitAndWait(app, door));
    took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 3s);
    EXPECT_EQ(quits, 1);

    // An app that is not running is asked once and not waited for.
    door.running = [](const AppIdentity&) { return false; };
    door.quitWait = 10s;
    started = std::chrono::steady_clock::now();
    EXPECT_TRUE(UpdateRun::quitAndWait(app, door));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}
