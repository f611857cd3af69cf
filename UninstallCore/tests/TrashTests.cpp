/*
 * Checks how names are chosen in the Trash and how the in-memory Trash moves items in and puts
 * them back. The naming tests pass a callback that says whether a candidate is taken, so they need
 * no file system. The Trash tests share one in-memory file system with the Trash and look at both
 * ends of a move, including what remains after a refusal.
 */
#include "UninstallCore/trash/MemoryTrash.h"
#include "UninstallCore/trash/TrashNames.h"

#include <gtest/gtest.h>

#include <set>

using namespace uninstall;
using platform::Date;
using platform::FileError;

namespace {

const Date trashNow = Date::fromReferenceDate(700'000'000);
const ItemPath trashFolder("/Users/u/.Trash");

// The set stands in for the folder's contents: a candidate is taken when its bare name is in the
// set.
std::string freeName(std::string_view name, const std::set<std::string>& taken)
{
    return TrashNames::free(name, trashFolder,
                            [&](const ItemPath& candidate) { return taken.contains(candidate.name()); })
        .name();
}

// fs is declared before trash because members are initialised in that order and trash is built
// from it.
struct TrashFixture {
    std::shared_ptr<MemoryFileSystem> fs = std::make_shared<MemoryFileSystem>(trashNow);
    MemoryTrash trash{fs, trashFolder};
    TrashFixture() { fs->addFolder(trashFolder.string()); }
};

} // namespace

// The number goes before the last extension, so "archive.tar.gz" becomes "archive.tar 2.gz". A dot
// at the very start or very end does not begin an extension, and there the number goes at the end.
TEST(TrashNames, NumbersTheStemBeforeTheExtension)
{
    const std::set<std::string> none;
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"Report.pdf", "Report 2.pdf"},
        {"archive.tar.gz", "archive.tar 2.gz"},
        {"README", "README 2"},
        {"Photos.app", "Photos 2.app"},
        {".hidden", ".hidden 2"},
        {"trailing.", "trailing. 2"},
    };
    // clang-format on
    for (auto [name, expected] : cases) {
        // A free name comes back unchanged; numbering starts once the name itself is taken.
        EXPECT_EQ(freeName(name, none), name);
        EXPECT_EQ(freeName(name, {name}), expected) << name;
    }
    EXPECT_EQ(freeName("a.txt", {"a.txt", "a 2.txt"}), "a 3.txt");
    // Nine names are taken, so the count has to go on into two digits.
    EXPECT_EQ(freeName("a.txt", {"a.txt", "a 2.txt", "a 3.txt", "a 4.txt", "a 5.txt", "a 6.txt", "a 7.txt", "a 8.txt",
                                 "a 9.txt"}),
              "a 10.txt");
}

TEST(TrashNames, AsksInOrderAndNeverTriesOne)
{
    std::vector<std::string> asked;
    // The size is read after the push: it is 1 and then 2 for the first two candidates, which
    // count as taken, and 3 for the third, which is free.
    const auto free = TrashNames::free("a.txt", trashFolder, [&](const ItemPath& candidate) {
        asked.push_back(candidate.name());
        return asked.size() < 3;
    });
    EXPECT_EQ(free, trashFolder.appending("a 3.txt"));
    EXPECT_EQ(asked, (std::vector<std::string>{"a.txt", "a 2.txt", "a 3.txt"}));

    int questions = 0;
    // The first question gets 1 > 1, which is false, so the plain name is free and no second
    // question may follow.
    TrashNames::free("b.txt", trashFolder, [&](const ItemPath&) { return ++questions > 1; });
    EXPECT_EQ(questions, 1);
}

TEST(MemoryTrash, MovesUnderFreeNamesWithEverythingBelow)
{
    TrashFixture f;
    f.fs->addFile("/Users/u/Library/Caches/x.txt", "one");
    f.fs->addFile("/Users/u/Documents/x.txt", "two");
    f.fs->addFile("/Users/u/Library/Caches/com.example.app/data/blob", "three");

    const auto first = f.trash.move(ItemPath("/Users/u/Library/Caches/x.txt"));
    // The same file name from another folder: the first x.txt already lies in the Trash, so this
    // one becomes "x 2.txt" and keeps its own text.
    const auto second = f.trash.move(ItemPath("/Users/u/Documents/x.txt"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.value(), trashFolder.appending("x.txt"));
    EXPECT_EQ(second.value(), trashFolder.appending("x 2.txt"));
    EXPECT_EQ(f.fs->text("/Users/u/.Trash/x 2.txt"), "two");
    EXPECT_FALSE(f.fs->exists(ItemPath("/Users/u/Documents/x.txt")));

    const auto folder = f.trash.move(ItemPath("/Users/u/Library/Caches/com.example.app"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(f.fs->text("/Users/u/.Trash/com.example.app/data/blob"), "three");
    EXPECT_FALSE(f.fs->exists(ItemPath("/Users/u/Library/Caches/com.example.app/data")));

    // putBack takes the place in the Trash first and the original path second, and brings back
    // what lies below the folder too.
    ASSERT_TRUE(f.trash.putBack(folder.value(), ItemPath("/Users/u/Library/Caches/com.example.app")));
    EXPECT_EQ(f.fs->text("/Users/u/Library/Caches/com.example.app/data/blob"), "three");
}

TEST(MemoryTrash, RefusesWhatHasNoTrash)
{
    TrashFixture f;
    f.fs->addFile("/Volumes/Stick/file", "x");
    f.fs->setDevice(ItemPath("/Volumes/Stick"), 9);
    // Replaces the fixture's Trash with one told that device 9 has none. The device was set on
    // /Volumes/Stick, and the file below it counts as being on it.
    MemoryTrash trash(f.fs, trashFolder, {9});
    const ItemPath onStick("/Volumes/Stick/file");

    EXPECT_FALSE(trash.canTrash(onStick));
    const auto moved = trash.move(onStick);
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error().code, FileError::fileWriteVolumeReadOnly);
    EXPECT_TRUE(f.fs->exists(onStick));

    EXPECT_FALSE(trash.canTrash(ItemPath("/missing")));
    // A missing item gives the same error as a volume without a Trash, whereas putBack reports a
    // missing item as fileNoSuchFile.
    EXPECT_EQ(trash.move(ItemPath("/missing")).error().code, FileError::fileWriteVolumeReadOnly);
}

TEST(MemoryTrash, PutBackNeverOverwrites)
{
    TrashFixture f;
    f.fs->addFile("/Users/u/Library/Preferences/p.plist", "old");
    const auto moved = f.trash.move(ItemPath("/Users/u/Library/Preferences/p.plist"));
    ASSERT_TRUE(moved);
    // A new file has taken the old place in the meantime. The refusal must leave both files
    // intact, the new one there and the old one in the Trash.
    f.fs->addFile("/Users/u/Library/Preferences/p.plist", "new");

    const auto back = f.trash.putBack(moved.value(), ItemPath("/Users/u/Library/Preferences/p.plist"));
    ASSERT_FALSE(back);
    EXPECT_EQ(back.error().code, FileError::fileWriteFileExists);
    EXPECT_EQ(f.fs->text("/Users/u/Library/Preferences/p.plist"), "new");
    EXPECT_EQ(f.fs->text(moved.value().string()), "old");

    const auto gone = f.trash.putBack(trashFolder.appending("nothing"), ItemPath("/Users/u/nothing"));
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code, FileError::fileNoSuchFile);
}

TEST(MemoryTrash, BatchesGiveOneOutcomePerItemInOrder)
{
    TrashFixture f;
    f.fs->addFile("/a/one", "1");
    f.fs->addFile("/a/three", "3");
    // /a/two does not exist. Its failure fills slot 1 and must not keep /a/three from being moved,
    // so callers can pair outcomes with items by index.
    const auto outcomes = f.trash.moveAll({ItemPath("/a/one"), ItemPath("/a/two"), ItemPath("/a/three")});
    ASSERT_EQ(outcomes.size(), 3u);
    ASSERT_TRUE(outcomes[0]);
    EXPECT_EQ(outcomes[0].value(), trashFolder.appending("one"));
    EXPECT_FALSE(outcomes[1]);
    ASSERT_TRUE(outcomes[2]);
    EXPECT_EQ(outcomes[2].value(), trashFolder.appending("three"));

    // Fills the first original place again, so the batch below has one clash, one item that did
    // not reach the Trash and one success.
    f.fs->addFile("/a/one", "taken again");
    const auto back = f.trash.putBackAll({{outcomes[0].value(), ItemPath("/a/one")},
                                          {trashFolder.appending("two"), ItemPath("/a/two")},
                                          {outcomes[2].value(), ItemPath("/a/three")}});
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].error().code, FileError::fileWriteFileExists);
    EXPECT_EQ(back[1].error().code, FileError::fileNoSuchFile);
    EXPECT_TRUE(back[2]);
    EXPECT_EQ(f.fs->text("/a/three"), "3");
}
