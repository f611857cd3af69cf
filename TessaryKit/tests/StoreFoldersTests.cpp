/*
 * Checks which folders StoreFolders chooses and what its constructor does to the disk. The choice
 * goes by rank: a --state-dir argument where it is allowed, then a base for test hosts under the
 * home's caches, then the ordinary Library folders. Construction for a test host also removes what
 * its base holds, so files are put in place before it and looked for after it. ordinaryBelow and
 * isolatedBelow build the expected results.
 */
#include "TessaryKit/store/StoreFolders.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using tessary::StoreFolders;
namespace fs = std::filesystem;

namespace {

const std::string app = "com.kelvarine.tessary.uninstall";

// The expected folders without isolation; the empty third argument leaves defaultsSuite unset.
StoreFolders ordinaryBelow(const fs::path& home)
{
    return StoreFolders(home / "Library/Application Support" / app,
                        home / "Library/Group Containers/K7W2P9RX4D.com.kelvarine.tessary", std::nullopt);
}

// The expected folders when all state lies below one base, including a defaults suite given as a
// path.
StoreFolders isolatedBelow(const fs::path& base)
{
    return StoreFolders(base / app, base / "shared", (base / "defaults").string());
}

} // namespace

TEST(StoreFolders, PicksTheStateFolderTheTestBaseOrTheOrdinaryFolders)
{
    testsupport::TempFolder home;
    const fs::path testBase = home / ("Library/Caches/Tessary/state-apptest-" + app);
    using Args = std::vector<std::string>;
    struct Case {
        Args arguments;
        bool allowStateDir;
        bool testing;
        StoreFolders expected;
    };
    // An allowed switch wins even over testing, and one that is not allowed is passed over. The
    // search begins at the very first argument, since --state-dir at the front counts, but the
    // form with = is not recognised.
    const Case cases[] = {
        {{"/bin/app", "--state-dir", "/tmp/x"}, true, false, isolatedBelow("/tmp/x")},
        {{"/bin/app", "--state-dir", "/tmp/x"}, true, true, isolatedBelow("/tmp/x")},
        {{"/bin/app", "--state-dir", "/tmp/x"}, false, false, ordinaryBelow(home.path())},
        {{"/bin/app", "--state-dir", "/tmp/x"}, false, true, isolatedBelow(testBase)},
        // A switch without a folder is ignored, and so is any later one.
        {{"/bin/app", "--state-dir"}, true, true, isolatedBelow(testBase)},
        {{"/bin/app", "--state-dir"}, true, false, ordinaryBelow(home.path())},
        {{"/bin/app", "--state-dir", "/a", "--state-dir", "/b"}, true, false, isolatedBelow("/a")},
        {{"--state-dir", "/first"}, true, false, isolatedBelow("/first")},
        {{"/bin/app", "--state-dir=/tmp/x"}, true, false, ordinaryBelow(home.path())},
        {{}, true, false, ordinaryBelow(home.path())},
    };
    for (const auto& c : cases) {
        const StoreFolders folders(app, c.arguments, c.allowStateDir, c.testing, home.path());
        EXPECT_EQ(folders, c.expected) << folders.app;
    }
    EXPECT_FALSE(StoreFolders(app, {}, false, false, home.path()).defaultsSuite);
    EXPECT_EQ(StoreFolders::appGroup, "K7W2P9RX4D.com.kelvarine.tessary");
}

TEST(StoreFolders, ARelativeStateFolderIsTakenFromTheCurrentFolder)
{
    // The switch decides here, so the home given does not show in the result.
    const StoreFolders folders(app, {"/bin/app", "--state-dir", "state"}, true, false, "/home/nobody");
    EXPECT_EQ(folders, isolatedBelow(fs::current_path() / "state"));
    // An empty value names the current folder itself.
    const StoreFolders here(app, {"/bin/app", "--state-dir", ""}, true, false, "/home/nobody");
    EXPECT_EQ(here, isolatedBelow(fs::current_path()));
    EXPECT_TRUE(here.app.is_absolute());
}

TEST(StoreFolders, ATestHostStartsFromAnEmptyBaseAndCreatesNothing)
{
    testsupport::TempFolder home;
    const fs::path base = home / ("Library/Caches/Tessary/state-apptest-" + app);
    // Leftovers of an earlier run must lie in the base before construction, which has to remove
    // them and spare the neighbour's folder.
    home.write("Library/Caches/Tessary/state-apptest-" + app + "/" + app + "/journal.json", "{}");
    home.write("Library/Caches/Tessary/state-apptest-other/keep.json", "{}");
    const StoreFolders folders(app, {"/bin/app"}, false, true, home.path());
    EXPECT_EQ(folders, isolatedBelow(base));
    // The base is deleted and not made again, so whoever stores there first has to create it.
    EXPECT_FALSE(fs::exists(base));
    EXPECT_TRUE(fs::exists(home / "Library/Caches/Tessary/state-apptest-other/keep.json"));

    // The ordinary and state-folder rules create nothing either.
    testsupport::TempFolder other;
    StoreFolders(app, {"/bin/app", "--state-dir", (other / "state").string()}, true, false, other.path());
    StoreFolders(app, {"/bin/app"}, false, false, other.path());
    EXPECT_TRUE(fs::is_empty(other.path()));
}

TEST(StoreFolders, ATestHostDeletesNothingOutsideItsOwnBase)
{
    // Names that would carry the base out of the folder of test bases, or cut it short.
    const std::string names[] = {"x/../..", "x/../../Caches", "/", "x/..", std::string("x\0/../..", 8)};
    for (const auto& name : names) {
        testsupport::TempFolder home;
        home.write("Library/Caches/keep.json", "{}");
        home.write("Library/Caches/Tessary/state-apptest-other/keep.json", "{}");
        home.write("Library/Caches/Tessary/state-apptest-x/keep.json", "{}");
        StoreFolders(name, {"/bin/app"}, false, true, home.path());
        EXPECT_TRUE(fs::exists(home / "Library/Caches/keep.json")) << name;
        EXPECT_TRUE(fs::exists(home / "Library/Caches/Tessary/state-apptest-other/keep.json")) << name;
        EXPECT_TRUE(fs::exists(home / "Library/Caches/Tessary/state-apptest-x/keep.json")) << name;
    }
    // A name with dots but no "/" stays one folder beside the others, and is emptied as usual.
    testsupport::TempFolder home;
    home.write("Library/Caches/Tessary/state-apptest-../keep.json", "{}");
    home.write("Library/Caches/Tessary/state-apptest-other/keep.json", "{}");
    // Joined to the prefix, the dots make the plain name state-apptest-.., which is no step up to
    // a parent.
    StoreFolders("..", {"/bin/app"}, false, true, home.path());
    EXPECT_FALSE(fs::exists(home / "Library/Caches/Tessary/state-apptest-.."));
    EXPECT_TRUE(fs::exists(home / "Library/Caches/Tessary/state-apptest-other/keep.json"));
}
