/*
 * Checks where the Trash of an item on a separate volume lies, using a volume mounted for the
 * test. The work runs in a callback while the volume is mounted and comes back as an optional: no
 * value means that no volume could be mounted, false that a check failed. The first mount covers
 * making and finding the folder, the second a link standing in its place.
 */
#include "platform/files/TrashFolder.h"

#include "testsupport/OwnVolume.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <unistd.h>

namespace files = platform::files;
namespace fs = std::filesystem;

namespace {

// Reads the mode of the path itself, so a link is not mistaken for the folder it points to.
fs::perms modeOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

} // namespace

TEST(TrashFolder, AVolumeOfItsOwnKeepsEachUsersTrashAtItsTop)
{
    testsupport::TempFolder base;
    const auto home = base.folder("home");
    const auto volume = base.folder("Volume");
    const unsigned user = ::geteuid();
    const std::string own = (volume / ".Trashes" / std::to_string(user)).string();
    const auto passed = testsupport::onOwnVolume(volume, [&] {
        const auto item = volume / "Projects/Deep/plan.txt";
        fs::create_directories(item.parent_path());
        std::ofstream(item) << "plan";
        const auto trash = files::trashFolder(item.string(), home.string(), user);
        // An item on another volume must not cause a Trash in the home folder either.
        if (!trash || trash.value() != own || fs::exists(home / ".Trash"))
            return false;
        // The user's own folder is 0700. The shared one is 1777: all users may add to it, and the
        // sticky bit keeps them from removing each other's folders.
        if (modeOf(own) != fs::perms::owner_all ||
            modeOf(volume / ".Trashes") != (fs::perms::all | fs::perms::sticky_bit))
            return false;
        // An item at the volume's top has the same Trash.
        if (files::trashFolder((volume / "Projects").string(), home.string(), user).value() != own)
            return false;

        // Read-only, the volume can make no Trash and says so; one it has is still found.
        if (!testsupport::remountReadOnly(volume) || files::isOnReadOnlyVolume(item.string()) != true)
            return false;
        // The next user id has no folder yet and making one fails with EROFS, while the folder
        // made earlier needs no write.
        const auto none = files::trashFolder(item.string(), home.string(), user + 1);
        return !none && none.error().posixCode == EROFS && files::trashFolder(item.string(), home.string(), user).ok();
    });
    if (!passed)
        GTEST_SKIP() << "no volume of its own can be mounted here";
    EXPECT_TRUE(*passed);

    // A link in place of the shared folder would lead every user's Trash elsewhere.
    const auto linked = testsupport::onOwnVolume(volume, [&] {
        fs::create_directory(volume / "elsewhere");
        fs::create_directory_symlink(volume / "elsewhere", volume / ".Trashes");
        std::ofstream(volume / "item") << "item";
        // Refusing is not enough: the link's target must also stay empty, which shows that nothing
        // was made through it.
        return !files::trashFolder((volume / "item").string(), home.string(), user) &&
               fs::is_empty(volume / "elsewhere");
    });
    EXPECT_EQ(linked, true);
}
