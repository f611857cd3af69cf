/*
 * Pins the folder lists that a Roots value holds or derives, for a live layout given by home,
 * temporary folder and volumes and for a fixture layout below a base folder. Lists are compared as
 * whole vectors of strings, so a changed order fails as surely as a changed entry. The last test
 * takes one value through lower-casing and through JSON and back.
 */
#include "UninstallCore/roots/Roots.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

using uninstall::ItemPath;
using uninstall::Roots;

static std::vector<std::string> rootTexts(const std::vector<ItemPath>& paths)
{
    std::vector<std::string> result;
    for (const auto& path : paths)
        result.push_back(path.string());
    return result;
}

TEST(Roots, LiveLayout)
{
    // The volumes go in as B then A, so a sort would show: appFolders() has to keep the given
    // order. The temporary path ends in a slash, which must not survive, and its last part T also
    // yields the sibling C.
    const auto roots = Roots::live("/Users/Me", "/private/var/folders/ab/xyz/T/", {"/Volumes/B", "/Volumes/A"});
    EXPECT_EQ(roots.home.string(), "/Users/Me");
    EXPECT_EQ(rootTexts(roots.applications), (std::vector<std::string>{"/Applications", "/Users/Me/Applications"}));
    EXPECT_EQ(rootTexts(roots.temporary),
              (std::vector<std::string>{"/private/var/folders/ab/xyz/T", "/private/var/folders/ab/xyz/C"}));
    EXPECT_EQ(rootTexts(roots.binaries), (std::vector<std::string>{"/usr/local/bin", "/opt/homebrew/bin",
                                                                   "/Users/Me/.local/bin", "/Users/Me/bin"}));
    EXPECT_EQ(roots.binaries[2].depth(), 4);
    EXPECT_EQ(rootTexts(roots.appFolders()),
              (std::vector<std::string>{"/Applications", "/Users/Me/Applications", "/System/Applications",
                                        "/System/Cryptexes/App/System/Applications", "/Volumes/B/Applications",
                                        "/Volumes/A/Applications"}));
    EXPECT_EQ(roots.trash().string(), "/Users/Me/.Trash");
    EXPECT_EQ(rootTexts(roots.libraries()), (std::vector<std::string>{"/Users/Me/Library", "/Library"}));
    EXPECT_EQ(roots.systemLibrary().string(), "/System/Library");
    EXPECT_EQ(roots.receipts.string(), "/var/db/receipts");
    // A last part of t or Tx brings no sibling, so the match on T is exact and minds letter case.
    EXPECT_EQ(Roots::live("/h", "/tmp/t", {}).temporary.size(), 1u);
    EXPECT_EQ(Roots::live("/h", "/tmp/Tx", {}).temporary.size(), 1u);
    EXPECT_NE(roots, Roots::live("/Users/Me", "/private/var/folders/ab/xyz/T/", {"/Volumes/A", "/Volumes/B"}));
}

TEST(Roots, FixtureLayout)
{
    const auto roots = Roots::under(ItemPath("/base"));
    // Values go in by position and some neighbours share a type, so two swapped entries would
    // still compile and fail in the comparison below.
    const Roots expected{
        ItemPath("/base/Users/fixture"),
        ItemPath("/base/Library"),
        ItemPath("/base/System"),
        {ItemPath("/base/Applications"), ItemPath("/base/Users/fixture/Applications")},
        {ItemPath("/base/System/Applications")},
        ItemPath("/base/var/db/receipts"),
        {ItemPath("/base/private/var/folders/zz/T"), ItemPath("/base/private/var/folders/zz/C")},
        {ItemPath("/base/usr/local/bin")},
        {ItemPath("/base/Volumes/Second")},
        ItemPath("/base/Users"),
    };
    EXPECT_EQ(roots, expected);
    EXPECT_EQ(Roots::under(ItemPath("/")).home.string(), "/Users/fixture");
    EXPECT_EQ(rootTexts(Roots::under(ItemPath("/")).appFolders()).back(), "/Volumes/Second/Applications");
}

TEST(Roots, LowerCasesAndCodes)
{
    const auto roots = Roots::live("/Users/\u00C9ve", "/T", {"/Volumes/Big Disk"});
    const auto lower = roots.lowercased();
    // A lower-casing limited to ASCII would leave U+00C9 as it is.
    EXPECT_EQ(lower.home.string(), "/users/\u00E9ve");
    EXPECT_EQ(lower.volumes.front().string(), "/volumes/big disk");
    EXPECT_EQ(lower.applications.size(), roots.applications.size());
    EXPECT_EQ(platform::json::decode<Roots>(platform::json::encode(roots)), roots);
    auto missing = platform::json::encode(roots);
    // Losing one key has to fail the decoding, not give a Roots with an empty path.
    missing.erase("users");
    EXPECT_THROW(platform::json::decode<Roots>(missing), platform::DecodingError);
}
