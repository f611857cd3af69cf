// An update's swap and its put back killed at every step: a child process replaces an app on the real
// disk through the live door and the user's Trash, reporting each step, then brings the old version
// back; the parent kills it at step k, for every k. An app must stand at the app's path at every
// moment: the old or the new bundle (by inode), the other in the work folder or the Trash.

#include "UninstallCore/updates/BundleSwap.h"
#include "UninstallCore/updates/UpdatePutBack.h"
#include "UninstallCore/updates/UpdateRun.h"
#include "bindings/trash/SystemTrash.h"
#include "bindings/update/LiveUpdateDoor.h"

#include "testsupport/KillAtStep.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/TestUpdateDoor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace uninstall;
namespace fs = std::filesystem;
using testsupport::Steps;

namespace {

std::uint64_t swappedInode(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

/// A Trash that stops after every move it makes.
class SwapSteppingTrash final : public Trash {
public:
    SwapSteppingTrash(TrashRef inner, const Steps& steps) : inner_(std::move(inner)), steps_(steps) {}

    bool canTrash(const ItemPath& path) const override { return inner_->canTrash(path); }
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        auto landed = inner_->move(path);
        steps_.step();
        return landed;
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        auto back = inner_->putBack(trashed, original);
        steps_.step();
        return back;
    }

private:
    TrashRef inner_;
    const Steps& steps_;
};

/// A Mac on the disk with an app at 1.0 and its 2.0 unpacked in a work folder beside it.
struct SwapScene {
    testsupport::TempFolder temp;
    Roots roots = Roots::under(ItemPath(temp.string()));
    fs::path app = temp / "Applications/Tool.app";
    fs::path unpacked = temp / "Applications/.Uninstall-update-test/unpacked/Tool.app";
    std::uint64_t oldInode = bundle(app, "1.0");
    std::uint64_t newInode = bundle(unpacked, "2.0");

    SwapScene() { fs::create_directories(roots.trash().string()); }

    static std::uint64_t bundle(const fs::path& at, const char* version)
    {
        fs::create_directories(at / "Contents/MacOS");
        std::ofstream(at / "Contents/MacOS/Tool") << version;
        return swappedInode(at);
    }

    /// The live door over the user's Trash, stopping after each step that changes the disk; the app
    /// runs and quits at once when asked.
    testsupport::TestUpdateDoor door(const Steps& steps) const
    {
        LiveUpdateDoor::Options options;
        options.trash = std::make_shared<SwapSteppingTrash>(std::make_shared<SystemTrash>(roots, false), steps);
        testsupport::TestUpdateDoor door(LiveUpdateDoor::make(std::move(options)));
        door.ops.exchange = [exchange = door.ops.exchange, &steps](const ItemPath& first, const ItemPath& second) {
            auto swapped = exchange(first, second);
            steps.step();
            return swapped;
        };
        auto quit = std::make_shared<bool>(false);
        door.ops.running = [quit](const AppIdentity&) { return !*quit; };
        door.ops.quit = [quit](const AppIdentity&) { *quit = true; };
        door.ops.launch = [](const ItemPath&) {};
        return door;
    }

    /// The update, then the put back, as the program runs them.
    void run(const Steps& steps) const
    {
        steps.step();
        UpdateFinding finding;
        finding.app.path = ItemPath(app.string());
        finding.version = "2.0";
        AppIdentity fresh;
        fresh.path = ItemPath(unpacked.string());
        const testsupport::TestUpdateDoor door = this->door(steps);
        const auto outcome = UpdateRun::swap(finding, fresh, door);
        if (!outcome.swap)
            ::_exit(5);
        if (UpdateRun::putBack({outcome}, door).size() != 1)
            ::_exit(6);
    }

    std::vector<fs::path> trashed() const
    {
        std::vector<fs::path> items;
        for (const auto& entry : fs::directory_iterator(roots.trash().string()))
            items.push_back(entry.path());
        return items;
    }

    /// One version at the app's path, the other in the work folder or alone in the Trash; when the
    /// child ran to its end, the old one is back and the new one in the Trash.
    void expectAnAppInPlace(const std::string& when, bool ended) const
    {
        const auto atApp = swappedInode(app);
        ASSERT_TRUE(atApp == oldInode || atApp == newInode) << when << ": no app at its path";
        const auto other = atApp == oldInode ? newInode : oldInode;
        const auto inTrash = trashed();
        if (swappedInode(unpacked) == other) {
            EXPECT_TRUE(inTrash.empty()) << when;
        } else {
            ASSERT_EQ(inTrash.size(), 1u) << when << ": lost the other version";
            EXPECT_EQ(swappedInode(inTrash.front()), other) << when << ": lost the other version";
            EXPECT_FALSE(fs::exists(unpacked)) << when;
        }
        if (ended) {
            EXPECT_EQ(atApp, oldInode) << when << ": the old version is not back";
            EXPECT_EQ(inTrash.size(), 1u) << when;
        }
    }
};

} // namespace

TEST(UpdateSwapCrash, AnAppStandsAtItsPathWhereverTheProgramDies)
{
    int steps = 0;
    for (int k = 0;; ++k) {
        SwapScene scene;
        const bool killed = testsupport::killedAt(k, [&](const Steps& s) { scene.run(s); });
        scene.expectAnAppInPlace(killed ? "killed at step " + std::to_string(k) : "run to its end", !killed);
        if (::testing::Test::HasFailure() || !killed)
            break;
        steps = k + 1;
    }
    // Before anything, after the exchange, after the Trash, after the put back's exchange.
    EXPECT_EQ(steps, 4);
}

TEST(UpdateSwapCrash, TheNextRunPutsAnOldVersionLeftInAWorkFolderInTheTrash)
{
    SwapScene scene;
    const fs::path applications = scene.app.parent_path();
    const fs::path work = applications / ".Uninstall-update-Kill01";
    fs::rename(scene.unpacked.parent_path().parent_path(), work);
    const fs::path unpacked = work / "unpacked/Tool.app";

    // Killed after the exchange, before the old bundle left for the Trash.
    const bool killed = testsupport::killedAt(1, [&](const Steps& steps) {
        steps.step();
        UpdateFinding finding;
        finding.app.path = ItemPath(scene.app.string());
        AppIdentity fresh;
        fresh.path = ItemPath(unpacked.string());
        (void)UpdateRun::swap(finding, fresh, scene.door(steps));
        ::_exit(7);
    });
    ASSERT_TRUE(killed);
    ASSERT_EQ(swappedInode(scene.app), scene.newInode);
    ASSERT_EQ(swappedInode(unpacked), scene.oldInode);

    LiveUpdateDoor::Options options;
    options.trash = std::make_shared<SystemTrash>(scene.roots, false);
    const testsupport::TestUpdateDoor door(LiveUpdateDoor::make(std::move(options)));
    AppIdentity app;
    app.path = ItemPath(scene.app.string());
    const auto outcomes = UpdateRun::run(
        {UpdateFinding::make(app, UpdateFinding::Source::feed, "2.0", {.route = UpdateRoute::OpenApp{}})}, door,
        [](const ItemPath&, const UpdateStep&) {});

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(swappedInode(scene.app), scene.newInode);
    const auto trashed = scene.trashed();
    ASSERT_EQ(trashed.size(), 1u);
    EXPECT_EQ(swappedInode(trashed.front() / "unpacked/Tool.app"), scene.oldInode);
    for (const auto& entry : fs::directory_iterator(applications))
        EXPECT_EQ(entry.path(), scene.app);
}
