/*
 * Checks moving files to the Trash, back out of it and into other folders, with real files below a
 * temporary folder. TrashFixture supplies a home and a Context by which canTrash and trash pick
 * the Trash, so the user's own is left alone. Refusals come back as error values, either a Failure
 * or a platform::FileError, and the tests then look whether the item still lies where it was.
 * Checks that need a second volume are skipped where none can be had.
 */
#include "TessaryKit/files/TrashMove.h"
#include "platform/files/Files.h"
#include "platform/files/TrashFolder.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/Environment.h"
#include "testsupport/OwnVolume.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;
namespace TrashMove = tessary::TrashMove;
using TrashMove::Failure;

using testsupport::contentOf;

namespace {

// Reads the mode of the path itself without following a link, so a link in place of a folder is
// not mistaken for the folder it points to.
fs::perms modeOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

// The user's Trash moves in a temporary folder: its "home" has the Trash of the folder's volume.
struct TrashFixture {
    // The order of the members matters: home is made inside base, and context takes its path from
    // home, so each must be declared after the one it uses.
    testsupport::TempFolder base;
    fs::path home = base.folder("home");
    TrashMove::Context context{
        .home = home,
        .user = platform::process::userID(),
        .volumeIsReadOnly = [](const fs::path& url) { return platform::files::isOnReadOnlyVolume(url.string()); },
    };
};

// A temporary folder on another volume than the system's temporary folder, where this machine has
// one (a memory file system); nothing where it has not.
std::unique_ptr<testsupport::TempFolder> folderOnAnotherVolume(const fs::path& than)
{
    if (!fs::is_directory("/dev/shm"))
        return nullptr;
    // Must be set before the TempFolder is made, as that is what places the folder in the memory
    // file system.
    const testsupport::ScopedEnvironment memory{{"TMPDIR", "/dev/shm"}};
    auto folder = std::make_unique<testsupport::TempFolder>();
    // The system's temporary folder may itself lie in the memory file system. Both paths are then
    // on one device and a move between them would prove nothing, so the folder is given up.
    if (platform::files::device(folder->string(), true) == platform::files::device(than.string(), true))
        return nullptr;
    return folder;
}

} // namespace

TEST(TrashMove, MovesIntoTheHomesTrashUnderAFreeName)
{
    TrashFixture fixture;
    const auto item = fixture.base.write("Documents/Report.pdf", "first");
    // The home has no .Trash yet, and the item can be trashed all the same: trash makes the
    // folder, open to its owner alone.
    ASSERT_TRUE(TrashMove::canTrash(item, fixture.context));
    const auto first = TrashMove::trash(item, fixture.context);
    ASSERT_TRUE(first) << std::get<platform::FileError>(first.error()).description;
    EXPECT_EQ(first.value(), fixture.home / ".Trash" / "Report.pdf");
    EXPECT_EQ(modeOf(fixture.home / ".Trash"), fs::perms::owner_all);

    // The same path is filled again, so the name Report.pdf is now taken in the Trash. Numbering
    // starts at 2, and the first entry must keep its content.
    fixture.base.write("Documents/Report.pdf", "second");
    const auto second = TrashMove::trash(item, fixture.context);
    ASSERT_TRUE(second);
    EXPECT_EQ(second.value(), fixture.home / ".Trash" / "Report 2.pdf");
    EXPECT_EQ(contentOf(first.value()), "first");
    EXPECT_EQ(contentOf(second.value()), "second");
    EXPECT_FALSE(TrashMove::exists(item));

    // A folder goes whole, and the Trash is found by $HOME when none is given.
    const auto folder = fixture.base.folder("Tool.app");
    fixture.base.write("Tool.app/Contents/Info.plist", "plist");
    // The call below passes no context, so HOME has to point into the fixture first, or the folder
    // would land in the Trash of whoever runs the test.
    const testsupport::ScopedEnvironment home{{"HOME", fixture.home.string()}};
    const auto tool = TrashMove::trash(folder);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool.value(), fixture.home / ".Trash" / "Tool.app");
    EXPECT_EQ(contentOf(tool.value() / "Contents/Info.plist"), "plist");

    // Nothing at the path: the system's own error, and no Trash entry.
    const auto missing = TrashMove::trash(fixture.base / "Documents/Gone.pdf", fixture.context);
    ASSERT_FALSE(missing);
    EXPECT_EQ(std::get<platform::FileError>(missing.error()).code, platform::FileError::fileNoSuchFile);
}

TEST(TrashMove, AVolumeWithoutATrashKeepsItsItems)
{
    TrashFixture fixture;
    const auto item = fixture.base.write("Documents/Report.pdf", "report");
    // A volume whose state cannot be told is treated like a read-only one: the item is refused
    // rather than moved on a guess.
    const std::pair<const char*, std::function<std::optional<bool>(const fs::path&)>> volumes[] = {
        {"read-only", [](const fs::path&) { return std::optional<bool>(true); }},
        {"unknown", [](const fs::path&) { return std::optional<bool>(); }},
    };
    for (const auto& [name, readOnly] : volumes) {
        // A copy, so the fixture's own context keeps its real volume check for the link case after
        // the loop.
        auto context = fixture.context;
        context.volumeIsReadOnly = readOnly;
        EXPECT_FALSE(TrashMove::canTrash(item, context)) << name;
        const auto moved = TrashMove::trash(item, context);
        ASSERT_FALSE(moved) << name;
        EXPECT_EQ(std::get<Failure>(moved.error()), Failure::noTrash()) << name;
        EXPECT_EQ(contentOf(item), "report") << name;
        // The refusal comes before anything is written, so not even an empty Trash is left behind.
        // The link made below needs that name free as well.
        EXPECT_FALSE(TrashMove::exists(fixture.home / ".Trash")) << name;
    }

    // A link in place of the Trash would send the item wherever it points.
    const auto elsewhere = fixture.base.folder("elsewhere");
    fs::create_directory_symlink(elsewhere, fixture.home / ".Trash");
    EXPECT_FALSE(TrashMove::canTrash(item, fixture.context));
    const auto moved = TrashMove::trash(item, fixture.context);
    ASSERT_FALSE(moved);
    EXPECT_EQ(std::get<Failure>(moved.error()), Failure::noTrash());
    EXPECT_EQ(contentOf(item), "report");
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST(TrashMove, AnotherVolumeHasATrashOfItsOwnForEachUser)
{
    TrashFixture fixture;
    const auto volume = fixture.base.folder("Volume");
    const auto user = std::to_string(fixture.context.user);
    // The checks inside give a plain bool, as the result has to come back through onOwnVolume. It
    // holds no value where no volume can be mounted, which skips the test, and false where a check
    // did not hold, which fails it.
    const auto passed = testsupport::onOwnVolume(volume, [&] {
        const auto item = volume / "Projects" / "plan.txt";
        fs::create_directories(item.parent_path());
        std::ofstream(item) << "plan";
        const auto moved = TrashMove::trash(item, fixture.context);
        if (!moved || moved.value() != volume / ".Trashes" / user / "plan.txt" || contentOf(moved.value()) != "plan")
            return false;
        // The item must go to the Trash of its own volume, so the one in the home must not even
        // have been made.
        if (TrashMove::exists(fixture.home / ".Trash"))
            return false;
        // The user's folder is open to its owner alone. The shared .Trashes above it needs the
        // sticky bit, which keeps users from removing or renaming each other's folders there.
        if (modeOf(volume / ".Trashes" / user) != fs::perms::owner_all ||
            (modeOf(volume / ".Trashes") & fs::perms::sticky_bit) == fs::perms::none)
            return false;

        // Mounted read-only, the volume itself says it can take nothing to a Trash.
        const auto other = volume / "Projects" / "other.txt";
        std::ofstream(other) << "other";
        // Comes after other.txt is written, since nothing can be written once the volume is
        // read-only. A remount that fails counts as a failed test, not as a skipped one.
        if (!testsupport::remountReadOnly(volume))
            return false;
        const auto refused = TrashMove::trash(other, fixture.context);
        return !refused && std::get<Failure>(refused.error()) == Failure::noTrash() && contentOf(other) == "other";
    });
    if (!passed)
        GTEST_SKIP() << "no volume of its own can be mounted here";
    EXPECT_TRUE(*passed);
}

TEST(TrashMove, RestoresOnlyToAFreePlace)
{
    TrashFixture fixture;
    const auto trashed = fixture.base.write("home/.Trash/Report.pdf", "report");

    // Something at the former path, even a link to nothing, holds it.
    const auto occupied = fixture.base.write("Documents/Report.pdf", "new");
    auto restored = TrashMove::restore(trashed, occupied);
    ASSERT_FALSE(restored);
    EXPECT_EQ(std::get<Failure>(restored.error()), Failure::occupied());
    const auto dangling = fixture.base / "Documents/Old.pdf";
    // The target does not exist, so a check that follows links would take this place for free.
    fs::create_symlink(fixture.base / "nowhere", dangling);
    restored = TrashMove::restore(trashed, dangling);
    ASSERT_FALSE(restored);
    EXPECT_EQ(std::get<Failure>(restored.error()), Failure::occupied());
    // Both refusals must leave the trashed file where it was, since the restore further down moves
    // this same file.
    EXPECT_EQ(contentOf(trashed), "report");
    EXPECT_EQ(contentOf(occupied), "new");

    // Folders deleted since are made again.
    const auto former = fixture.base / "Gone/Deeper/Report.pdf";
    ASSERT_TRUE(TrashMove::restore(trashed, former));
    EXPECT_EQ(contentOf(former), "report");
    EXPECT_FALSE(TrashMove::exists(trashed));

    // A file where a folder above the former path should be: the system's error, nothing moved.
    const auto again = fixture.base.write("home/.Trash/Again.pdf", "again");
    // The path runs through occupied, which is a file, so the folder needed above Again.pdf cannot
    // be made.
    restored = TrashMove::restore(again, occupied / "Again.pdf");
    ASSERT_FALSE(restored);
    EXPECT_TRUE(std::holds_alternative<platform::FileError>(restored.error()));
    EXPECT_EQ(contentOf(again), "again");
}

TEST(TrashMove, MovesIntoAFolderUnderAFreeName)
{
    TrashFixture fixture;
    const auto folder = fixture.base.folder("Desktop");
    fixture.base.write("Desktop/Report.pdf", "1");
    fixture.base.write("Desktop/Report 2.pdf", "2");
    const auto report = fixture.base.write("home/.Trash/Report.pdf", "3");
    // Report.pdf and Report 2.pdf are both taken in the folder, so the search goes on to 3.
    const auto moved = TrashMove::moveInto(report, folder);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved.value(), folder / "Report 3.pdf");
    EXPECT_EQ(contentOf(moved.value()), "3");

    // A dangling link holds its name too.
    fs::create_symlink(fixture.base / "nowhere", folder / "Notes");
    const auto notes = fixture.base.write("home/.Trash/Notes", "notes");
    EXPECT_EQ(TrashMove::moveInto(notes, folder).value(), folder / "Notes 2");
    EXPECT_TRUE(fs::is_symlink(folder / "Notes"));

    const auto other = folderOnAnotherVolume(fixture.base.path());
    // The checks above have run by now; only those across volumes are left out.
    if (!other)
        GTEST_SKIP() << "no second volume here";
    const auto far = other->write("far.txt", "far");
    EXPECT_FALSE(TrashMove::sameVolume(far, folder));
    // A move across volumes is refused rather than replaced by copying and deleting, so the file
    // stays whole at its old place and nothing appears in the folder.
    const auto refused = TrashMove::moveInto(far, folder);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), Failure::otherVolume());
    EXPECT_EQ(contentOf(far), "far");
    EXPECT_FALSE(TrashMove::exists(folder / "far.txt"));
    // The rename itself tells a move across volumes too.
    EXPECT_EQ(TrashMove::rename(far, folder / "far.txt").error(), Failure::otherVolume());
}

TEST(TrashMove, FreeNamesKeepTheExtensionAfterTheNumber)
{
    const fs::path folder = "/Users/me/.Trash";
    // The last argument of freeName tells whether a path is taken. Passing it in lets the names be
    // tested without files, so the folder need not exist.
    const auto never = [](const fs::path&) { return false; };
    EXPECT_EQ(TrashMove::freeName("Report.pdf", folder, never), folder / "Report.pdf");

    // The number goes before the last extension only, so Archive.tar.gz becomes Archive.tar 3.gz.
    // A dot at the very start or end begins no extension, and .hidden and trailing. get the number
    // at their end.
    const std::pair<const char*, const char*> cases[] = {
        {"Report.pdf", "Report 3.pdf"}, {"Notes", "Notes 3"},     {"Archive.tar.gz", "Archive.tar 3.gz"},
        {"Tool.app", "Tool 3.app"},     {".hidden", ".hidden 3"}, {"trailing.", "trailing. 3"},
    };
    for (const auto& [name, expected] : cases) {
        int asked = 0;
        // Calls the first two paths taken and the third free. For Report.pdf the questions are
        // Report.pdf, Report 2.pdf and Report 3.pdf, which makes three in all and shows that no
        // number 1 is tried.
        const auto twoTaken = [&](const fs::path&) { return ++asked <= 2; };
        EXPECT_EQ(TrashMove::freeName(name, folder, twoTaken), folder / expected) << name;
        EXPECT_EQ(asked, 3) << name;
    }
}

TEST(TrashMove, RenamesTellWhyTheyFailed)
{
    TrashFixture fixture;
    const auto from = fixture.base.write("a", "a");
    const auto taken = fixture.base.write("b", "b");
    // Unlike the POSIX rename, this one does not replace a file that is already there.
    EXPECT_EQ(TrashMove::rename(from, taken).error(), Failure::occupied());
    EXPECT_EQ(contentOf(taken), "b");
    EXPECT_EQ(TrashMove::rename(fixture.base / "none", fixture.base / "c").error(), Failure::failed(ENOENT));
    // The error number is part of the comparison, so two failures are equal only for the same
    // cause.
    EXPECT_NE(Failure::failed(ENOENT), Failure::failed(EACCES));

    // A folder the user may not write to.
    const auto closed = fixture.base.folder("closed");
    const auto inside = fixture.base.write("closed/item", "item");
    // Reading and entering stay allowed but writing does not. A rename changes the entries of its
    // folder and needs the right to write there, whatever the mode of the file itself.
    fs::permissions(closed,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // Run as an ordinary user because root is not held back by permission bits, and the rename
    // would then succeed.
    EXPECT_TRUE(testsupport::asOrdinaryUser(
        [&] { return TrashMove::rename(inside, closed / "moved").error() == Failure::failed(EACCES); }));
    EXPECT_EQ(contentOf(inside), "item");
    // The refused rename onto b left a in place, so it can still be moved to a free name.
    ASSERT_TRUE(TrashMove::rename(from, fixture.base / "c"));
    EXPECT_EQ(contentOf(fixture.base / "c"), "a");
}
