// Putting back on a Mac laid on the disk ("--roots") a run whose journal names places outside that Mac:
// a journal edited by hand, or a Mac folder copied elsewhere with its journal. Nothing outside the Mac
// is touched; each such entry stays with its reason, and the entries inside it come back.

#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/ManualExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/words/Words.h"
#include "platform/base/UUID.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

/// Two Macs side by side in the fixture cache, the second a copy of the first as a user would copy a
/// Mac folder, and a folder outside both; all removed afterwards.
struct BoundaryMacs {
    fs::path runs = fs::path(Environments::fixtureCache().string()) / "runs" /
                    ("boundary-" + platform::UUID::random().string().substr(0, 8));
    fs::path folder = runs / "tree";
    fs::path copied = runs / "copied";
    testsupport::TempFolder outside;
    testsupport::TempFolder state;
    testsupport::FixtureMac mac;
    Roots roots;
    std::shared_ptr<const tessary::ui::AppContext> context =
        tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                      {"uninstall", "--state-dir", state.string()}, true);
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();

    BoundaryMacs()
    {
        mac.app("Other", "com.example.other");
        mac.folder(mac.roots().trash());
        mac.folder(mac.userLibrary("Preferences"));
        roots = testsupport::DiskMac::write(mac, folder);
        fs::create_directories(copied);
        fs::copy(folder, copied, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    ~BoundaryMacs() { fs::remove_all(runs); }

    std::shared_ptr<UninstallModel> loaded() const
    {
        const auto model = UninstallModel::make(
            context,
            Places(Environments::make({"uninstall", "--roots", folder.string()}, true, "com.example.uninstall", false)),
            main);
        bool done = false;
        model->load([&] { done = true; });
        EXPECT_TRUE(main->runUntil([&] { return done; }, 30));
        return model;
    }
    ItemPath inTrash(const std::string& name) const { return roots.trash().appending(name); }
    ItemPath inPreferences(const std::string& name) const
    {
        return roots.homeLibrary().appending("Preferences").appending(name);
    }
};

std::uint64_t inodeAt(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

JournalEntry entryOf(const ItemPath& original, const ItemPath& trashed)
{
    return JournalEntry{.original = original,
                        .trashed = trashed,
                        .owner = 0,
                        .mode = 0644,
                        .size = 5,
                        .fileID = inodeAt(trashed.string()),
                        .kind = Kind::preferences,
                        .viaHelper = false};
}

} // namespace

TEST(PutBackBoundary, AnEntryWhosePlaceOrTrashedItemLiesOutsideTheMacStaysAndNothingOutsideIsTouched)
{
    const BoundaryMacs macs;
    const fs::path elsewhere = macs.outside.folder("elsewhere");
    // Inside the Mac, a link that leads out of it.
    fs::create_symlink(elsewhere, fs::path(macs.inPreferences("Escape").string()));
    const ItemPath copiedTrash = testsupport::DiskMac::onDisk(macs.mac.roots().trash(), ItemPath("/"), macs.copied);

    struct Case {
        const char* name;
        // The item as it lies in the Trash of one Mac or another, or outside both; written before the run.
        ItemPath trashed;
        ItemPath original;
    };
    const Case cases[] = {
        {"a place outside the Mac", macs.inTrash("a.plist"), ItemPath(elsewhere.string()).appending("a.plist")},
        {"a place in the copy the journal came from", macs.inTrash("b.plist"),
         ItemPath(macs.copied.string()).appending("Users/fixture/Library/Preferences/b.plist")},
        {"an item outside the Mac", ItemPath(macs.outside.write("c.plist", "c").string()),
         macs.inPreferences("c.plist")},
        {"an item in the copy's Trash", copiedTrash.appending("d.plist"), macs.inPreferences("d.plist")},
        {"a place that climbs out with \"..\"", macs.inTrash("e.plist"),
         ItemPath(macs.folder.string() + "/Users/../../../" + elsewhere.lexically_relative("/").string() + "/e.plist")},
        {"a place behind a link that leads out", macs.inTrash("f.plist"), macs.inPreferences("Escape/f.plist")},
        {"an item behind a link that leads out", macs.inPreferences("Escape/g.plist"), macs.inPreferences("g.plist")},
    };
    for (const auto& c : cases) {
        // What lies where the entry says it went: in a Trash inside the Mac, the copy's, or outside both.
        if (!fs::exists(fs::path(c.trashed.string()).parent_path()))
            fs::create_directories(fs::path(c.trashed.string()).parent_path());
        if (!fs::exists(c.trashed.string()))
            std::ofstream(c.trashed.string()) << "moved";
    }
    const std::vector<std::string> outsideBefore = testsupport::namesIn(macs.outside.path());
    const std::vector<std::string> elsewhereBefore = testsupport::namesIn(elsewhere);

    const auto model = macs.loaded();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t inode = inodeAt(c.trashed.string());
        JournalRun run;
        run.id = platform::UUID::random();
        run.date = platform::Date::now();
        run.purpose = Purpose::uninstall;
        run.entries = {entryOf(c.original, c.trashed)};
        model->putBack(run);
        ASSERT_TRUE(macs.main->runUntil([&] { return !model->working() && !model->loading(); }, 30));

        ASSERT_TRUE(model->result());
        ASSERT_TRUE(model->result()->putBack);
        const PutBack::Result& result = *model->result()->putBack;
        EXPECT_TRUE(result.restored.empty());
        ASSERT_EQ(result.refused.size(), 1u);
        EXPECT_EQ(result.refused.front().why, PutBack::Why::outside);
        EXPECT_EQ(Words::putBack(result.refused.front().why),
                  "It was recorded outside this Mac, so it was left where it is");
        EXPECT_EQ(inodeAt(c.trashed.string()), inode) << "the item stays where it lies";
        EXPECT_FALSE(fs::exists(fs::path(c.original.string()))) << "nothing is made at its place";
    }
    EXPECT_EQ(testsupport::namesIn(macs.outside.path()), outsideBefore);
    EXPECT_EQ(testsupport::namesIn(elsewhere), elsewhereBefore);

    // Entries inside the Mac come back beside them, in the same run.
    std::ofstream(macs.inTrash("h.plist").string()) << "moved";
    const std::uint64_t inode = inodeAt(macs.inTrash("h.plist").string());
    JournalRun mixed;
    mixed.id = platform::UUID::random();
    mixed.date = platform::Date::now();
    mixed.purpose = Purpose::uninstall;
    mixed.entries = {entryOf(macs.inPreferences("h.plist"), macs.inTrash("h.plist")),
                     entryOf(macs.inPreferences("Escape/a.plist"), macs.inTrash("a.plist"))};
    model->putBack(mixed);
    ASSERT_TRUE(macs.main->runUntil([&] { return !model->working() && !model->loading(); }, 30));
    EXPECT_EQ(inodeAt(macs.inPreferences("h.plist").string()), inode);
    EXPECT_TRUE(fs::exists(macs.inTrash("a.plist").string()));
    EXPECT_EQ(testsupport::namesIn(elsewhere), elsewhereBefore);
    ASSERT_TRUE(model->result());
    ASSERT_TRUE(model->result()->putBack);
    EXPECT_EQ(model->result()->putBack->restored.size(), 1u);
    ASSERT_EQ(model->result()->putBack->refused.size(), 1u);
    EXPECT_EQ(model->result()->putBack->refused.front().why, PutBack::Why::outside);
}
