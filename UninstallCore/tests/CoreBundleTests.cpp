/*
 * Checks how the resource bundle is looked up: findBundle goes through candidate folders in order
 * and gives the first that holds the named bundle, and the bundle found then resolves files by
 * name and extension. Temporary folders stand in for an app's layout, except where the test
 * program looks for its own bundle.
 */
#include "UninstallCore/resources/CoreBundle.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using platform::findBundle;

TEST(CoreBundle, ProgramResourcesComeFirst)
{
    testsupport::TempFolder base;
    const auto resources = base.folder("Tool.app/Contents/Resources/UninstallCore_UninstallCore.bundle");
    const auto beside = base.folder("Tool.app/UninstallCore_UninstallCore.bundle");
    // The empty candidate in the middle must be passed over without ending the search. Deleting
    // the bundles one by one moves the answer from Resources to the app folder, then to none.
    const std::vector<std::string> candidates{(base / "Tool.app/Contents/Resources").string(), "",
                                              (base / "Tool.app").string()};
    EXPECT_EQ(findBundle("UninstallCore_UninstallCore.bundle", candidates)->folder(), resources.string());
    std::filesystem::remove_all(resources);
    EXPECT_EQ(findBundle("UninstallCore_UninstallCore.bundle", candidates)->folder(), beside.string());
    std::filesystem::remove_all(beside);
    EXPECT_FALSE(findBundle("UninstallCore_UninstallCore.bundle", candidates));
}

TEST(CoreBundle, FindsResourcesByNameAndExtension)
{
    testsupport::TempFolder base;
    base.write("B.bundle/known-apps.json", "[]");
    const platform::ResourceBundle bundle(base.string() + "/B.bundle");
    EXPECT_TRUE(bundle.path("known-apps", "json"));
    // Name and extension must both match: the file known-apps.json does not answer for "plist".
    EXPECT_FALSE(bundle.path("known-apps", "plist"));
    EXPECT_FALSE(bundle.path("missing", "json"));
}

TEST(CoreBundle, TheTestProgramCarriesTheBundleBesideIt)
{
    // The build copies the bundle next to every program; the lookup's third candidate finds it.
    const auto candidates = platform::bundleCandidates(nullptr);
    ASSERT_FALSE(candidates.empty());
    EXPECT_TRUE(findBundle("UninstallCore_UninstallCore.bundle", candidates));
}

// The statement runs in a child process, as get() ends the program when the folder has no bundle.
// The text is matched against what the child writes to standard error.
TEST(CoreBundleDeathTest, AMissingBundleStopsTheProgram)
{
    EXPECT_DEATH(
        {
            platform::SharedBundle missing("UninstallCore_UninstallCore.bundle", nullptr);
            missing.useFolder("/nonexistent/UninstallCore_UninstallCore.bundle");
            missing.get();
        },
        "unable to find bundle named UninstallCore_UninstallCore");
}
