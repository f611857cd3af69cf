#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/trash/MemoryTrash.h"

#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;
using Why = PutBack::Why;

namespace {

/// Counts what it is asked; fails every put back when told to, or the batch's items it is told to.
class CountingTrash final : public Trash {
public:
    CountingTrash(std::shared_ptr<MemoryFileSystem> fs, ItemPath folder) : inner_(std::move(fs), std::move(folder)) {}

    int putBacks = 0;
    int batches = 0;
    bool failAll = false;
    std::set<ItemPath> failing;

    bool canTrash(const ItemPath& path) const override { return inner_.canTrash(path); }
    platform::Result<ItemPath> move(const ItemPath& path) override { return inner_.move(path); }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        ++putBacks;
        if (failAll || failing.contains(trashed))
            return platform::FileError::writeUnknown("no");
        return inner_.putBack(trashed, original);
    }
    std::vector<platform::Result<void>> putBackAll(const std::vector<Pair>& pairs) override
    {
        ++batches;
        return Trash::putBackAll(pairs);
    }

private:
    MemoryTrash inner_;
};

struct PutBackFixture {
    testsupport::FixtureMac mac;
    ItemPath trashFolder = mac.roots().trash();
    ItemPath rootFolder{"/RootTrash"};
    std::shared_ptr<CountingTrash> trash = std::make_shared<CountingTrash>(mac.fs(), trashFolder);
    std::shared_ptr<CountingTrash> rootTrash = std::make_shared<CountingTrash>(mac.fs(), rootFolder);
    JournalRun run;

    PutBackFixture()
    {
        mac.folder(trashFolder);
        mac.folder(rootFolder);
    }

    /// An item that lies in the Trash now, and its entry.
    JournalEntry& trashed(std::string_view name, bool viaHelper = false)
    {
        const ItemPath where = (viaHelper ? rootFolder : trashFolder).appending(name);
        mac.file(where, name);
        run.entries.push_back(JournalEntry{.original = mac.userLibrary("Caches").appending(name),
                                           .trashed = where,
                                           .fileID = mac.fs()->node(where)->fileID,
                                           .kind = Kind::caches,
                                           .viaHelper = viaHelper});
        return run.entries.edit().back();
    }
    PutBack putBack(bool withRoot) const { return PutBack(mac.fs(), trash, withRoot ? rootTrash : nullptr); }
};

std::vector<std::string> names(const std::vector<JournalEntry>& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.original.name());
    return result;
}

std::vector<std::string> names(const std::vector<PutBack::Refused>& refused)
{
    std::vector<std::string> result;
    for (const auto& item : refused)
        result.push_back(item.entry.original.name() + " " + std::string(rawValue(item.why)));
    return result;
}

} // namespace

TEST(PutBack, ReturnsTheRunLastEntryFirst)
{
    PutBackFixture f;
    f.trashed("a");
    f.trashed("b");
    f.trashed("c");
    const auto result = f.putBack(false).run(f.run);
    EXPECT_EQ(names(result.restored), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_TRUE(result.refused.empty());
    EXPECT_TRUE(result.countsAsPutBack());
    for (const auto& entry : f.run.entries) {
        EXPECT_EQ(f.mac.fs()->text(entry.original.string()), entry.original.name());
        EXPECT_FALSE(f.mac.fs()->node(entry.trashed));
    }

    // Put back again, nothing comes back: every item is at its place already.
    const auto again = f.putBack(false).run(f.run);
    EXPECT_TRUE(again.restored.empty());
    EXPECT_EQ(names(again.refused), (std::vector<std::string>{"c alreadyBack", "b alreadyBack", "a alreadyBack"}));
    EXPECT_FALSE(again.countsAsPutBack());
    EXPECT_FALSE(f.putBack(false).run(JournalRun{}).countsAsPutBack());
}

TEST(PutBack, ReturnsOnlyTheItemThatMovedAndNeverOverwrites)
{
    PutBackFixture f;
    // Something new at the original place, identical in content.
    f.trashed("occupied");
    f.mac.file(f.mac.userLibrary("Caches/occupied"), "occupied");
    // A dangling link counts as something.
    f.trashed("link");
    f.mac.link(f.mac.userLibrary("Caches/link"), "/nowhere");
    // Another item took the trashed name.
    JournalEntry& replaced = f.trashed("replaced");
    ASSERT_TRUE(f.mac.fs()->move(replaced.trashed, ItemPath("/aside")));
    f.mac.file(replaced.trashed);
    // Gone from the Trash.
    JournalEntry& emptied = f.trashed("emptied");
    ASSERT_TRUE(f.mac.fs()->move(emptied.trashed, ItemPath("/emptied")));
    // The item itself at its place already, out of the Trash by another way; one recorded without its
    // inode cannot be told from another item there.
    JournalEntry& back = f.trashed("back");
    ASSERT_TRUE(f.mac.fs()->move(back.trashed, back.original));
    JournalEntry& backUnknown = f.trashed("backUnknown");
    backUnknown.fileID = 0;
    ASSERT_TRUE(f.mac.fs()->move(backUnknown.trashed, backUnknown.original));
    // Unknown inode: whatever is there comes back.
    JournalEntry& unknown = f.trashed("unknown");
    unknown.fileID = 0;
    ASSERT_TRUE(f.mac.fs()->move(unknown.trashed, ItemPath("/aside2")));
    f.mac.file(unknown.trashed, "another");
    // The Trash fails to move it back.
    f.trash->failing.insert(f.trashed("failing").trashed);
    // Moved with administrator rights, and no root Trash to send it back.
    f.trashed("helper", true);
    f.trashed("fine");

    const auto result = f.putBack(false).run(f.run);
    EXPECT_EQ(names(result.restored), (std::vector<std::string>{"fine", "unknown"}));
    EXPECT_EQ(
        names(result.refused),
        (std::vector<std::string>{"helper inFinder", "failing failed", "backUnknown occupied", "back alreadyBack",
                                  "emptied notInTrash", "replaced notInTrash", "link occupied", "occupied occupied"}));
    EXPECT_EQ(f.mac.fs()->text(f.mac.userLibrary("Caches/unknown").string()), "another");
    EXPECT_EQ(f.mac.fs()->text(f.mac.userLibrary("Caches/occupied").string()), "occupied");
    EXPECT_TRUE(f.mac.fs()->node(f.run.entries[0].trashed));
    // The ordinary Trash is never asked for the administrator's item.
    EXPECT_EQ(f.trash->putBacks, 3);
    EXPECT_EQ(f.rootTrash->batches, 0);
}

TEST(PutBack, SendsTheAdministratorsItemsBackLastInOneBatch)
{
    PutBackFixture f;
    f.trashed("first helper", true);
    f.trashed("plain");
    f.trashed("second helper", true);
    f.trashed("failing helper", true);
    f.trashed("occupied");
    f.mac.file(f.mac.userLibrary("Caches/occupied"));
    f.rootTrash->failing.insert(f.run.entries[3].trashed);

    const auto result = f.putBack(true).run(f.run);
    EXPECT_EQ(f.rootTrash->batches, 1);
    EXPECT_EQ(names(result.restored), (std::vector<std::string>{"plain", "second helper", "first helper"}));
    EXPECT_EQ(names(result.refused), (std::vector<std::string>{"occupied occupied", "failing helper inFinder"}));
    EXPECT_TRUE(f.mac.fs()->node(f.mac.userLibrary("Caches/first helper")));
    EXPECT_TRUE(f.mac.fs()->node(f.run.entries[3].trashed));

    // Cut short after two items, a second put back returns the rest.
    PutBackFixture g;
    for (const char* name : {"a", "b", "c", "d"})
        g.trashed(name);
    for (const auto& entry : {g.run.entries[3], g.run.entries[2]})
        ASSERT_TRUE(g.mac.fs()->move(entry.trashed, entry.original));
    const auto rest = g.putBack(false).run(g.run);
    EXPECT_EQ(names(rest.restored), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(names(rest.refused), (std::vector<std::string>{"d alreadyBack", "c alreadyBack"}))
        << "the two that came back are at their places already";
}
