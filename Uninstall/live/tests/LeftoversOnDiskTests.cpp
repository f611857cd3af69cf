// What a removed app left, on a Mac laid on the disk: found by the load's search, moved to the Trash
// with one confirmation, put back by the next start, and a confirmed removal killed at every step.

#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/words/Words.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/base/UUID.h"
#include "testsupport/KillAtStep.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace uninstall;
namespace stdfs = std::filesystem;

namespace {

/// A Mac folder inside the fixture cache holding an app removed earlier, its journal run, and what
/// it left: three sure leftovers and one that is not sure.
struct GoneOnDisk {
    stdfs::path folder = stdfs::path(Environments::fixtureCache().string()) / "runs" /
                         ("leftovers-" + platform::UUID::random().string().substr(0, 8)) / "tree";
    testsupport::TempFolder state;
    std::shared_ptr<const tessary::ui::AppContext> context =
        tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                      {"uninstall", "--state-dir", state.string()}, true);
    std::vector<ItemPath> sure;
    ItemPath notSure;
    std::vector<std::string> line;

    GoneOnDisk()
    {
        testsupport::FixtureMac mac;
        mac.app("Kept", "com.example.kept");
        const auto fs = mac.fs();
        for (const char* below : {"Preferences/org.gone.tool.plist", "Caches/org.gone.tool", "Logs/org.gone.tool"})
            sure.push_back(onDisk(fs->addFile(mac.userLibrary(below), platform::bytesOf("data"), {}, 40)));
        notSure =
            onDisk(fs->addFile(mac.userLibrary("Application Support/org.gone.tool"), platform::bytesOf("s"), {}, 40));
        testsupport::DiskMac::write(mac, folder);
        line = {"uninstall", "--roots", folder.string(), "--now",
                std::to_string(testsupport::FixtureMac::defaultNow().secondsSince1970)};

        JournalRun run;
        run.appIDs = {"org.gone.tool"};
        run.appNames = {"Gone Tool"};
        run.entries = {JournalEntry{.original = ItemPath("/Applications/Gone Tool.app"), .kind = Kind::bundle}};
        stdfs::create_directories(context->folders.app);
        EXPECT_TRUE(JournalFile(context->folders.app, "tests").save(Journal{.runs = {run}}));
    }
    ~GoneOnDisk() { stdfs::remove_all(folder.parent_path()); }

    ItemPath onDisk(const ItemPath& path) const { return testsupport::DiskMac::onDisk(path, ItemPath("/"), folder); }
    Places::Parts places() const { return Environments::make(line, true, "com.example.uninstall", false); }
    static bool exists(const ItemPath& path) { return stdfs::exists(stdfs::symlink_status(path.string())); }
};

/// A model over the Mac whose load's search has answered.
std::shared_ptr<UninstallModel> searchedOnDisk(const GoneOnDisk& mac, Places env,
                                               const std::shared_ptr<ManualExecutor>& main)
{
    auto model = UninstallModel::make(mac.context, std::move(env), main);
    model->load();
    EXPECT_TRUE(main->runUntil([&] { return model->leftovers().has_value(); }, 30));
    return model;
}

/// The Trash, telling a step before and after each move once the steps are given.
class SteppedTrash final : public Trash {
public:
    using Told = std::shared_ptr<const testsupport::Steps*>;
    SteppedTrash(TrashRef base, Told steps) : base_(std::move(base)), steps_(std::move(steps)) {}
    bool canTrash(const ItemPath& path) const override { return base_->canTrash(path); }
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        step();
        auto moved = base_->move(path);
        step();
        return moved;
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        return base_->putBack(trashed, original);
    }
    std::optional<ItemPath> folderFor(const ItemPath& path) const override { return base_->folderFor(path); }

private:
    void step() const
    {
        if (*steps_)
            (*steps_)->step();
    }
    TrashRef base_;
    Told steps_;
};

} // namespace

TEST(LeftoversOnDisk, TheSureOnesGoWithOneConfirmationAndComeBackAtTheNextStart)
{
    const GoneOnDisk mac;
    const auto main = std::make_shared<ManualExecutor>();
    const auto model = searchedOnDisk(mac, mac.places(), main);
    ASSERT_EQ(model->leftovers()->size(), 4u);
    ASSERT_EQ(model->sure().size(), 3u);
    for (const auto& path : mac.sure)
        EXPECT_TRUE(model->leftoverPlan()->isTicked(path)) << path.string();
    EXPECT_FALSE(model->leftoverPlan()->isTicked(mac.notSure));

    model->confirmSureLeftovers(true);
    ASSERT_TRUE(model->confirming());
    const auto asked = *model->confirming();
    EXPECT_EQ(asked.title, "Move 3 items left by 1 removed app to the Trash?");
    EXPECT_EQ(asked.line,
              Words::sure::line(model->leftoverPlan()->tickedSize()) + "\n\n\u2068Gone Tool\u2069: 3 items");
    model->confirming.set(std::nullopt);
    asked.run();
    ASSERT_TRUE(main->runUntil([&] { return !model->working(); }, 30));
    ASSERT_FALSE(model->journal().runs.empty());
    const JournalRun run = model->journal().runs.front();
    EXPECT_EQ(run.purpose, Purpose::leftovers);
    EXPECT_EQ(run.entries.size(), 3u);
    for (const auto& path : mac.sure)
        EXPECT_FALSE(GoneOnDisk::exists(path)) << path.string();

    model->searchLeftovers();
    ASSERT_TRUE(main->runUntil([&] { return model->leftovers().has_value(); }, 30));
    ASSERT_EQ(model->leftovers()->size(), 1u);
    EXPECT_EQ(model->leftovers()->front().path, mac.notSure);

    // The next start puts the run back from the journal it saved.
    const auto next = UninstallModel::make(mac.context, mac.places(), main);
    ASSERT_FALSE(next->journal().runs.empty());
    EXPECT_EQ(next->journal().runs.front().id, run.id);
    next->putBack(next->journal().runs.front());
    ASSERT_TRUE(main->runUntil([&] { return !next->working(); }, 30));
    for (const auto& path : mac.sure)
        EXPECT_TRUE(GoneOnDisk::exists(path)) << path.string();
    // Both moves end in a reload; the test ends once their jobs have.
    for (const auto& shown : {model, next})
        ASSERT_TRUE(main->runUntil(
            [&] { return !shown->loading() && shown->sizingDone() && shown->leftovers().has_value(); }, 30));
}

TEST(LeftoversOnDisk, AConfirmedRemovalKilledAtAnyStepLosesNothing)
{
    // Steps 0 to 5 lie before and after each of the three moves.
    for (int step = 0; step < 6; ++step) {
        const GoneOnDisk mac;
        // The search runs here: a forked child has none of the pool threads its listings would wait
        // for. The child only confirms, and its move runs on a thread of its own.
        auto steps = std::make_shared<const testsupport::Steps*>(nullptr);
        Places::Parts env = mac.places();
        env.trash = std::make_shared<SteppedTrash>(env.trash, steps);
        const auto main = std::make_shared<ManualExecutor>();
        const auto searched = searchedOnDisk(mac, env, main);
        ASSERT_TRUE(main->runUntil([&] { return searched->sizingDone(); }, 30));
        searched->confirmSureLeftovers(true);
        ASSERT_TRUE(searched->confirming());
        const bool killed = testsupport::killedAt(step, [&](const testsupport::Steps& told) {
            *steps = &told;
            searched->confirming()->run();
            main->runUntil([&] { return !searched->working(); }, 30);
        });
        ASSERT_TRUE(killed) << step;

        const auto model = UninstallModel::make(mac.context, mac.places(), std::make_shared<ManualExecutor>());
        EXPECT_TRUE(MoveLog::pending(mac.context->folders.app).empty()) << step;
        std::map<ItemPath, ItemPath> trashed;
        for (const auto& run : model->journal().runs)
            if (run.purpose == Purpose::leftovers)
                for (const auto& entry : run.entries)
                    trashed.emplace(entry.original, entry.trashed);
        // Each sure leftover lies where it was, or in the Trash where the journal says.
        std::size_t moved = 0;
        for (const auto& path : mac.sure) {
            const auto entry = trashed.find(path);
            if (entry == trashed.end()) {
                EXPECT_TRUE(GoneOnDisk::exists(path)) << step << " " << path.string();
                continue;
            }
            ++moved;
            EXPECT_FALSE(GoneOnDisk::exists(path)) << step << " " << path.string();
            EXPECT_TRUE(GoneOnDisk::exists(entry->second)) << step << " " << entry->second.string();
        }
        EXPECT_EQ(moved, std::size_t((step + 1) / 2)) << step;
        EXPECT_TRUE(GoneOnDisk::exists(mac.notSure)) << step;
    }
}
