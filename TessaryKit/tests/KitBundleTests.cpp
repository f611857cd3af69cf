/*
 * Checks how the kit's resource bundle is found: first the search through a list of candidate
 * folders, then the shared object that programs use, then the stop when the bundle is absent. The
 * first test builds its own folders and passes the candidates in, so it doesn't touch the shared
 * lookup. The death test points that lookup at a missing folder, and does so inside the child
 * process.
 */
#include "TessaryKit/resources/KitBundle.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

TEST(KitBundle, TheProgramsResourcesComeBeforeTheFolderBesideIt)
{
    testsupport::TempFolder base;
    const auto inResources = base.folder("Tool.app/Contents/Resources/TessaryKit_TessaryKit.bundle");
    const auto beside = base.folder("Tool.app/TessaryKit_TessaryKit.bundle");
    const std::vector<std::string> candidates{(base / "Tool.app/Contents/Resources").string(),
                                              (base / "Frameworks").string(), (base / "Tool.app").string()};
    EXPECT_EQ(platform::findBundle("TessaryKit_TessaryKit.bundle", candidates)->folder(), inResources.string());
    // Deleting the first match makes the search go on to a later candidate. Frameworks was never
    // created, so it is passed over on the way.
    std::filesystem::remove_all(inResources);
    EXPECT_EQ(platform::findBundle("TessaryKit_TessaryKit.bundle", candidates)->folder(), beside.string());
}

TEST(KitBundle, TheBuildCarriesTheBundleBesideThePrograms)
{
    // Found the ordinary way, once, and the same object every time.
    const auto& bundle = tessary::kitBundle();
    EXPECT_EQ(&bundle, &tessary::BundleFinder::kitBundle());
    EXPECT_TRUE(bundle.path("Info", "plist"));
}

TEST(KitBundleDeathTest, AMissingBundleStopsTheProgram)
{
    // The child runs this test alone, so the bundle has not been looked for yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            tessary::BundleFinder::useFolder("/nonexistent/TessaryKit_TessaryKit.bundle");
            tessary::kitBundle();
        },
        "unable to find bundle named TessaryKit_TessaryKit");
}
