#include "platform/files/FolderWatch.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <poll.h>

namespace {

namespace fs = std::filesystem;
using platform::files::FolderWatch;

// Whether the watch reports a change within a second; a quiet watch waits the whole second.
bool changesSoon(FolderWatch& watch, int milliseconds = 1000)
{
    pollfd ready{.fd = watch.descriptor(), .events = POLLIN, .revents = 0};
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (::poll(&ready, 1, 20) > 0 && watch.takeChanges())
            return true;
    }
    return false;
}

} // namespace

TEST(FolderWatch, SeesEntriesComeAndGoAtTheTopLevelOnly)
{
    testsupport::TempFolder temp;
    const fs::path trash = temp.folder("Trash");
    fs::create_directories(trash / "Deep");
    FolderWatch watch(trash.string());
    ASSERT_GE(watch.descriptor(), 0);
    EXPECT_FALSE(changesSoon(watch, 100));

    fs::create_directory(trash / "Foo.app");
    EXPECT_TRUE(changesSoon(watch));
    fs::rename(trash / "Foo.app", trash / "Bar.app");
    EXPECT_TRUE(changesSoon(watch));
    fs::rename(trash / "Bar.app", temp / "Bar.app");
    EXPECT_TRUE(changesSoon(watch));
    std::ofstream(trash / "note.txt") << "x";
    EXPECT_TRUE(changesSoon(watch));
    fs::remove(trash / "note.txt");
    EXPECT_TRUE(changesSoon(watch));
    // Inside a folder of the Trash: not the top level.
    std::ofstream(trash / "Deep" / "x") << "x";
    EXPECT_FALSE(changesSoon(watch, 200));
}

TEST(FolderWatch, FollowsThePathWhenTheFolderIsMissingMadeOrReplaced)
{
    testsupport::TempFolder temp;
    const fs::path trash = temp / "a/b/Trash";
    FolderWatch watch(trash.string());
    ASSERT_GE(watch.descriptor(), 0);
    fs::create_directories(temp / "a/b");
    // The folders above it are no change of its entries.
    EXPECT_FALSE(changesSoon(watch, 200));
    fs::create_directories(trash / "Foo.app");
    EXPECT_TRUE(changesSoon(watch));
    fs::create_directory(trash / "Bar.app");
    EXPECT_TRUE(changesSoon(watch));

    // Moved away, the folder is no longer watched; another one moved into its place is.
    fs::rename(trash, temp / "Away");
    EXPECT_TRUE(changesSoon(watch));
    fs::create_directory(temp / "Away" / "Lost.app");
    EXPECT_FALSE(changesSoon(watch, 200));
    fs::create_directories(temp / "Other/Inside.app");
    fs::rename(temp / "Other", trash);
    EXPECT_TRUE(changesSoon(watch));
    fs::create_directory(trash / "Next.app");
    EXPECT_TRUE(changesSoon(watch));

    fs::remove_all(temp / "a");
    EXPECT_TRUE(changesSoon(watch));
    fs::create_directories(trash);
    EXPECT_TRUE(changesSoon(watch));
}

TEST(FolderWatch, FollowsALinkOnThePathWhenItIsPointedElsewhere)
{
    testsupport::TempFolder temp;
    const fs::path trash = temp / "Trash";
    fs::create_directory(temp / "First");
    fs::create_directory_symlink("First", trash);
    FolderWatch watch(trash.string());
    ASSERT_GE(watch.descriptor(), 0);
    fs::create_directory(trash / "Foo.app");
    EXPECT_TRUE(changesSoon(watch));

    // Pointed at a folder that is made only afterwards, as "ln -sfn" does it: removed and made anew.
    fs::remove(trash);
    fs::create_directory_symlink(temp / "Second", trash);
    EXPECT_TRUE(changesSoon(watch)) << "the entries behind the path are gone";
    fs::create_directory(temp / "Second");
    EXPECT_TRUE(changesSoon(watch)) << "the folder the link names arrived";
    fs::create_directory(trash / "Bar.app");
    EXPECT_TRUE(changesSoon(watch));
    fs::create_directory(temp / "First" / "Old.app");
    EXPECT_FALSE(changesSoon(watch, 200)) << "the folder the link named before";

    // Another link renamed over it, pointing at an existing folder.
    fs::create_directories(temp / "Third/Baz.app");
    fs::create_directory_symlink("Third", temp / "next");
    fs::rename(temp / "next", trash);
    EXPECT_TRUE(changesSoon(watch));
    fs::create_directory(trash / "Qux.app");
    EXPECT_TRUE(changesSoon(watch));
    fs::create_directory(temp / "Second" / "Old.app");
    EXPECT_FALSE(changesSoon(watch, 200));

    // Other names beside the link are no change of its entries.
    fs::create_directory(temp / "Elsewhere");
    EXPECT_FALSE(changesSoon(watch, 200));
}

TEST(FolderWatch, ListsNamesOrNothing)
{
    testsupport::TempFolder temp;
    temp.write("T/.hidden", "");
    temp.folder("T/App.app");
    auto names = platform::files::entryNames((temp / "T").string());
    ASSERT_TRUE(names);
    std::ranges::sort(*names);
    EXPECT_EQ(*names, (std::vector<std::string>{".hidden", "App.app"}));
    EXPECT_FALSE(platform::files::entryNames((temp / "missing").string()));
    EXPECT_FALSE(platform::files::entryNames((temp / "T/.hidden").string()));
}
