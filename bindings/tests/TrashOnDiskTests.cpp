/*
 * Moves items into a Trash and back again on the real disk, inside a temporary folder laid out
 * like a Mac. Most tests ask whether an item can be trashed, move it, and then compare inodes to
 * see that the very same item arrived. In between, some of them take names, delete items or swap
 * folders for links, to show that a refused move leaves nothing behind in the wrong place. The
 * last test takes the whole path: matches are approved, the remover trashes them and gives a
 * journal run, and putting back works from that run.
 */
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/removal/Remover.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/trash/SystemTrash.h"

#include "testsupport/TempFolder.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace uninstall;
using platform::FileError;
namespace fs = std::filesystem;

namespace {

// Gives 0 when nothing is at the path. `lstat` does not follow links, so a link answers with its
// own inode. A rename within one volume keeps the inode while a copy gets a new one, which is how
// the tests tell a move from a copy.
std::uint64_t trashedInode(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

/// A Mac laid out below a temporary folder on the real disk.
struct DiskMac {
    testsupport::TempFolder temp;
    // Built from `temp`, which therefore has to be declared before it.
    Roots roots = Roots::under(ItemPath(temp.string()));
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();

    // Makes the folders above the file first, and gives the path back so that a call can be nested
    // in another. The stream is a temporary, so the content is on its way to the file and the file
    // closed before the path is returned.
    ItemPath write(const ItemPath& path, std::string_view content = "data") const
    {
        fs::create_directories(fs::path(path.string()).parent_path());
        std::ofstream(path.string(), std::ios::binary) << content;
        return path;
    }
    ItemPath library(std::string_view below) const { return roots.homeLibrary().appending(below); }
};

} // namespace

TEST(SystemTrash, MovesIntoTheHomesTrashUnderAFreeName)
{
    DiskMac mac;
    // With `true` in place of `false`, a move ends the program, as the death test further down
    // shows.
    SystemTrash trash(mac.roots, false);
    const ItemPath first = mac.write(mac.library("Caches/one/Report.pdf"), "first");
    const ItemPath second = mac.write(mac.library("Caches/two/Report.pdf"), "second");
    EXPECT_TRUE(trash.canTrash(first));
    EXPECT_EQ(trash.folderFor(first), mac.roots.trash());
    // Taken before the move, since the old path no longer answers afterwards.
    const auto inode = trashedInode(second.string());

    EXPECT_EQ(trash.move(first).value(), mac.roots.trash().appending("Report.pdf"));
    const auto landed = trash.move(second);
    ASSERT_TRUE(landed);
    // "Report.pdf" is taken by the first move, so the number goes before the extension and the
    // second file keeps its type.
    EXPECT_EQ(landed.value(), mac.roots.trash().appending("Report 2.pdf"));
    EXPECT_EQ(trashedInode(landed.value().string()), inode);
    EXPECT_FALSE(fs::exists(second.string()));
    // The move made this folder itself; only its owner may read, write or enter it.
    EXPECT_EQ(fs::status(mac.roots.trash().string()).permissions(), fs::perms::owner_all);

    // Nothing there: no Trash takes it.
    EXPECT_FALSE(trash.canTrash(second));
    // The error is the same whether the item is missing or its volume has no usable Trash, so
    // callers cannot tell the two apart by the code.
    EXPECT_EQ(trash.move(second).error().code, FileError::fileWriteVolumeReadOnly);
}

TEST(SystemTrash, AMacWithoutAHomeKeepsWhatItTrashesInsideIt)
{
    DiskMac mac;
    SystemTrash trash(mac.roots, false);
    // Unlike in the other tests, nothing is written below the home here, so the Trash has to be
    // found elsewhere.
    const ItemPath app = mac.write(mac.roots.applications.front().appending("Tool.app/Contents/Info.plist"));
    // Two steps up from Info.plist, past Contents, is Tool.app itself: the bundle is moved as a
    // whole.
    const ItemPath bundle = app.parent().parent();
    const auto landed = trash.move(bundle);
    ASSERT_TRUE(landed) << landed.error().description;
    // One folder lies between .Trashes and the item, hence the two steps up.
    EXPECT_EQ(landed.value().parent().parent(), ItemPath(mac.temp.string()).appending(".Trashes"));
}

TEST(SystemTrash, NeverMovesIntoALinkPutInPlaceOfTheTrashItKnows)
{
    DiskMac mac;
    SystemTrash trash(mac.roots, false);
    // The first move makes the Trash folder, and from then on this object knows it.
    ASSERT_TRUE(trash.move(mac.write(mac.library("Caches/first"))));
    const ItemPath second = mac.write(mac.library("Caches/second"));

    const fs::path trashFolder = mac.roots.trash().string();
    const fs::path elsewhere = mac.temp / "Elsewhere";
    fs::create_directories(elsewhere);
    // The real Trash is moved aside rather than deleted, so that a link can take its exact path.
    fs::rename(trashFolder, mac.temp / "OldTrash");
    fs::create_directory_symlink(elsewhere, trashFolder);
    EXPECT_FALSE(trash.folderFor(second));
    EXPECT_EQ(trash.move(second).error().code, FileError::fileWriteVolumeReadOnly);
    EXPECT_TRUE(fs::exists(second.string()));
    // The link leads to a real, writable folder, so a move that followed it would succeed and
    // leave the item here.
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // A Trash made anew in its place is used.
    fs::remove(trashFolder);
    const auto landed = trash.move(second);
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed.value(), mac.roots.trash().appending("second"));
    // The move had to make a real folder at this path, as only the link had been there and it was
    // just removed.
    EXPECT_FALSE(fs::is_symlink(trashFolder));
}

TEST(SystemTrash, AMoveRightAfterItsQuestionAnswersAsAnyMove)
{
    // What happens between `canTrash` and `move` of one item, and what the move then gives.
    struct Case {
        const char* what;
        std::function<void(const DiskMac&, const ItemPath& item)> between;
        // The name the item has in the Trash afterwards, or nothing when the move has to fail.
        std::optional<std::string> landsAs;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const DiskMac&, const ItemPath&) {}, "item"},
        {"the item went away", [](const DiskMac&, const ItemPath& item) { fs::remove(item.string()); }, std::nullopt},
        {"its name was taken in the Trash",
         [](const DiskMac& mac, const ItemPath&) { mac.write(mac.roots.trash().appending("item")); }, "item 2"},
        {"another item was asked about",
         [](const DiskMac& mac, const ItemPath&) { (void)SystemTrash(mac.roots, false).canTrash(mac.library("x")); },
         "item"},
        {"a link took the Trash's place",
         [](const DiskMac& mac, const ItemPath&) {
             const fs::path folder = mac.roots.trash().string();
             // The folder the Trash already knows goes away under its old name, and a link to
             // another folder appears at its path, all after the question was answered with yes.
             fs::rename(folder, mac.temp / "OldTrash");
             fs::create_directories(mac.temp / "Elsewhere");
             fs::create_directory_symlink(mac.temp / "Elsewhere", folder);
         },
         std::nullopt},
    };
    // The question asked by path, or for an item the remover has just looked at.
    for (const bool looked : {false, true})
        for (const Case& c : cases) {
            // Each case gets its own Mac and Trash, as the steps between question and move change
            // both.
            DiskMac mac;
            SystemTrash trash(mac.roots, false);
            // This makes the Trash folder known before the question, so the cases meet a Trash
            // that may rely on what it learned earlier.
            ASSERT_TRUE(trash.move(mac.write(mac.library("Caches/first")))) << c.what;
            const ItemPath item = mac.write(mac.library("Caches/item"));
            const auto inode = trashedInode(item.string());
            // `canTrashFound` gets the node just read from the disk, while `canTrash` has only the
            // path. The move after either must give the same answer.
            ASSERT_TRUE(looked ? trash.canTrashFound(item, *mac.disk->node(item)) : trash.canTrash(item)) << c.what;
            c.between(mac, item);
            const auto landed = trash.move(item);
            if (!c.landsAs) {
                ASSERT_FALSE(landed) << c.what;
                EXPECT_EQ(landed.error().code, FileError::fileWriteVolumeReadOnly) << c.what;
                // A failed move must not have put the item behind the link. In the cases without
                // that folder this holds by itself.
                EXPECT_FALSE(fs::exists(mac.temp / "Elsewhere" / "item")) << c.what;
                continue;
            }
            ASSERT_TRUE(landed) << c.what;
            EXPECT_EQ(landed.value(), mac.roots.trash().appending(*c.landsAs)) << c.what;
            // The same inode shows that the item itself landed, also when a file of the same name
            // was in the Trash already.
            EXPECT_EQ(trashedInode(landed.value().string()), inode) << c.what;
            EXPECT_FALSE(fs::exists(item.string())) << c.what;
        }
}

TEST(SystemTrash, AnItemJustLookedAtOnAVolumeNotKnownYetIsAskedByItsPath)
{
    DiskMac mac;
    const ItemPath item = mac.write(mac.library("Caches/item"));
    const Node found = *mac.disk->node(item);
    Node elsewhere = found;
    // A device number other than the item's real one makes the node look as if it lay on another
    // volume.
    elsewhere.device = found.device + 1;

    // The first question finds the volume and its Trash folder by the path.
    EXPECT_TRUE(SystemTrash(mac.roots, false).canTrashFound(item, found));
    // Asking is enough to make the Trash folder; no move has happened yet.
    EXPECT_TRUE(fs::is_directory(mac.roots.trash().string()));

    // Gone since the look, on a volume the Trash does not know (yet): no Trash takes it.
    fs::remove(item.string());
    EXPECT_FALSE(SystemTrash(mac.roots, false).canTrashFound(item, found));
    SystemTrash knowing(mac.roots, false);
    ASSERT_TRUE(knowing.move(mac.write(mac.library("Caches/first"))));
    // This object knows the real volume, but not the one the changed node names, so what it knows
    // cannot answer for the item. The path is asked instead, and nothing is there.
    EXPECT_FALSE(knowing.canTrashFound(item, elsewhere));
    EXPECT_EQ(knowing.move(item).error().code, FileError::fileWriteVolumeReadOnly);
}

TEST(SystemTrash, PutsBackWithoutReplacingAnything)
{
    DiskMac mac;
    SystemTrash trash(mac.roots, false);
    const ItemPath item = mac.write(mac.library("Caches/com.example.tool/deep/item"), "kept");
    const ItemPath trashed = trash.move(item).value();

    // A dangling link where the item was: nothing moves.
    fs::create_symlink("/nowhere", item.string());
    const auto refused = trash.putBack(trashed, item);
    ASSERT_FALSE(refused);
    // The link leads nowhere, so a check that followed it would find the place free. The link
    // itself counts as taking the name.
    EXPECT_EQ(refused.error().code, FileError::fileWriteFileExists);
    EXPECT_TRUE(fs::is_symlink(item.string()));
    EXPECT_TRUE(fs::exists(trashed.string()));

    // Its folder was deleted meanwhile: it is made again.
    fs::remove_all(mac.library("Caches/com.example.tool").string());
    ASSERT_TRUE(trash.putBack(trashed, item));
    // Four bytes, the length of "kept": the content came back with the item.
    EXPECT_EQ(fs::file_size(item.string()), 4u);
    EXPECT_FALSE(fs::exists(trashed.string()));
    // Now the item is back at its place and gone from the Trash. Both are grounds to refuse, and
    // the taken place is the one reported.
    EXPECT_EQ(trash.putBack(trashed, item).error().code, FileError::fileWriteFileExists);
    // Here the place is free, so the missing item in the Trash is what is reported.
    EXPECT_EQ(trash.putBack(trashed, mac.library("Caches/other")).error().code, FileError::fileNoSuchFile);
    // Nothing to put back: no folder is made for it.
    EXPECT_EQ(trash.putBack(trashed, mac.library("Caches/gone/other")).error().code, FileError::fileNoSuchFile);
    EXPECT_FALSE(fs::exists(mac.library("Caches/gone").string()));
}

TEST(FolderTrash, TakesItemsOfItsOwnVolumeUnderFreeNames)
{
    DiskMac mac;
    const ItemPath folder = ItemPath(mac.temp.string()).appending("Trash");
    fs::create_directories(folder.string());
    FolderTrash trash(folder);
    // A dangling link takes the name in the Trash, though following it finds no file.
    fs::create_symlink("/nowhere", (mac.temp / "Trash/Tool.app").string());
    EXPECT_TRUE(FolderTrash::isTaken(folder.appending("Tool.app")));
    const ItemPath app =
        mac.write(ItemPath(mac.temp.string()).appending("Applications/Tool.app/Contents/Info.plist")).parent().parent();
    EXPECT_TRUE(trash.canTrash(app));
    // The name taken by the link is passed over, and the number goes before ".app", so the bundle
    // keeps its extension.
    EXPECT_EQ(trash.move(app).value(), folder.appending("Tool 2.app"));
    EXPECT_TRUE(fs::exists((mac.temp / "Trash/Tool 2.app/Contents/Info.plist").string()));
    EXPECT_TRUE(trash.putBack(folder.appending("Tool 2.app"), app));
    EXPECT_TRUE(fs::exists(app.appending("Contents/Info.plist").string()));

    // Another volume, when this machine has one: no rename reaches the folder, so it is refused.
    struct stat here {};
    struct stat shm {};
    // Runs only where /dev/shm exists, is a different device and can be written to; elsewhere this
    // part is left out without failing.
    if (::stat(mac.temp.string().c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 && here.st_dev != shm.st_dev &&
        ::access("/dev/shm", W_OK) == 0) {
        const ItemPath other("/dev/shm/" + mac.temp.path().filename().string());
        std::ofstream(other.string()) << "x";
        EXPECT_FALSE(trash.canTrash(other));
        EXPECT_EQ(trash.move(other).error().code, FileError::fileWriteVolumeReadOnly);
        EXPECT_TRUE(fs::exists(other.string()));
        // This file lies outside the temporary folder, so the test has to remove it itself.
        fs::remove(other.string());
    }
    EXPECT_EQ(trash.move(ItemPath(mac.temp.string()).appending("missing")).error().code,
              FileError::fileWriteVolumeReadOnly);
}

TEST(SystemTrashDeathTest, MovingInsideATestHostStopsTheProgram)
{
    DiskMac mac;
    const ItemPath item = mac.write(mac.library("Caches/item"));
    SystemTrash trash(mac.roots, true);
    // The statement runs in a child process, which has to die with a message containing "test
    // host". The test's own process goes on and can check below that the item did not move.
    EXPECT_DEATH((void)trash.move(item), "test host");
    EXPECT_DEATH((void)trash.putBack(mac.roots.trash().appending("item"), item), "test host");
    EXPECT_TRUE(fs::exists(item.string()));
}

TEST(RemovalOnDisk, RefusesWhatLiesBelowALinkedFolderAndPutsBackWhatMoved)
{
    DiskMac mac;
    auto trash = std::make_shared<SystemTrash>(mac.roots, false);
    const Safety safety(mac.roots);
    std::vector<Match> items;
    const ItemPath prefs = mac.write(mac.library("Preferences/com.example.tool.plist"));
    // The folder is the item to remove, not the file written into it.
    const ItemPath folder = mac.write(mac.library("Caches/com.example.tool/data")).parent();
    items.push_back(testsupport::foundMatch(*mac.disk, prefs, Kind::preferences));
    items.push_back(testsupport::foundMatch(*mac.disk, folder));
    const auto approval = testsupport::approve(items, *trash, safety, *mac.disk);
    ASSERT_TRUE(approval);
    // Both runs get the same approval and the same set, so the link is the only thing that differs
    // between them.
    const std::unordered_set<ItemPath> current{prefs, folder};
    const std::uint64_t prefsInode = trashedInode(prefs.string());
    const std::uint64_t folderInode = trashedInode(folder.string());

    // The user's Library becomes a link to a copy of itself after the preview.
    const fs::path library = mac.roots.homeLibrary().string();
    // Through the link, both paths still lead to the very same files with the same inodes. Only a
    // look at the folders above an item can tell that something changed.
    fs::rename(library, mac.temp / "RealLibrary");
    fs::create_directory_symlink(mac.temp / "RealLibrary", library);
    const Remover remover(mac.disk, trash, safety);
    const JournalRun refused = remover.runLeftovers(*approval, current);
    // Refused items are listed as skips and leave no entry, so there is nothing to put back for
    // them.
    EXPECT_TRUE(refused.entries.empty());
    EXPECT_EQ(testsupport::skips(refused),
              (std::vector<std::string>{prefs.string() + " refused", folder.string() + " refused"}));

    // Removes the link alone, not the folder it leads to, so the real Library can take its place
    // again.
    fs::remove(library);
    fs::rename(mac.temp / "RealLibrary", library);
    // The refusal did not use up the approval: once the folders are as they were, the same one
    // removes both items.
    const JournalRun run = remover.runLeftovers(*approval, current);
    ASSERT_EQ(testsupport::originals(run), (std::vector<std::string>{prefs.string(), folder.string()}));
    EXPECT_EQ(trashedInode(run.entries[0].trashed.string()), prefsInode);
    // The journal records the inode of the moved item, the same one it had before the move.
    EXPECT_EQ(run.entries[1].fileID, folderInode);

    const auto back = PutBack(mac.disk, trash).run(run);
    EXPECT_EQ(back.restored.size(), 2u);
    EXPECT_EQ(trashedInode(prefs.string()), prefsInode);
    EXPECT_EQ(trashedInode(folder.string()), folderInode);
    // Putting back empties the Trash but leaves its folder standing.
    EXPECT_TRUE(fs::is_empty(mac.roots.trash().string()));
}
