/*
 * Checks the functions that find, remove and restore an app's tiles in the Dock's preferences,
 * using dictionaries built in memory. Removing returns the changed preferences and the removed
 * tiles as property list bytes; restoring takes those bytes and appends the tiles to whatever the
 * Dock holds by then. Much of the input is malformed on purpose, since both directions must cope
 * with tiles of an unexpected shape.
 */
#include "UninstallCore/dock/DockTiles.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::PlistArray;
using platform::PlistDictionary;

namespace {

// The label falls back to the identifier. Passing one tells apart two tiles of the same app, which
// the identifier alone cannot do.
PlistDictionary tile(const std::string& id, const std::string& label = "")
{
    return {{"GUID", 7},
            {"tile-type", "file-tile"},
            {"tile-data", PlistDictionary{{"bundle-identifier", id}, {"file-label", label.empty() ? id : label}}}};
}

// The two extra keys let tests see that settings other than the tiles survive a change.
PlistDictionary dock(PlistArray tiles)
{
    return {{"persistent-apps", std::move(tiles)}, {"orientation", "left"}, {"tilesize", 48}};
}

// Needs a "persistent-apps" array, as the lookup is dereferenced unchecked. The result points into
// the argument, which must outlive it.
const PlistArray& tiles(const PlistDictionary& preferences)
{
    return *platform::plist::array(preferences, "persistent-apps");
}

// Works just for well-formed tiles: each must be a dictionary whose "tile-data" holds a text
// "bundle-identifier".
std::vector<std::string> ids(const PlistDictionary& preferences)
{
    std::vector<std::string> result;
    for (const auto& each : tiles(preferences))
        result.push_back(*platform::plist::string(*platform::plist::dictionary(*each.dictionary(), "tile-data"),
                                                  "bundle-identifier"));
    return result;
}

} // namespace

TEST(DockTiles, ATileBelongsToItsAppInAnyLetterCase)
{
    const auto preferences = dock({tile("com.other.app"), tile("COM.Example.App")});
    EXPECT_TRUE(DockTiles::contains("com.example.app", preferences));
    EXPECT_TRUE(DockTiles::contains("com.EXAMPLE.app", preferences));
    // The whole identifier has to match, so neither a longer one nor a mere prefix counts.
    EXPECT_FALSE(DockTiles::contains("com.example.app2", preferences));
    EXPECT_FALSE(DockTiles::contains("com.example", preferences));
}

TEST(DockTiles, TilesWithoutAnIdentifierBelongToNoApp)
{
    const PlistDictionary noData{{"tile-type", "spacer-tile"}};
    const PlistDictionary dataNotDictionary{{"tile-data", "com.example.app"}};
    // A label that equals the identifier does not make the tile the app's.
    const PlistDictionary noIdentifier{{"tile-data", PlistDictionary{{"file-label", "com.example.app"}}}};
    const PlistDictionary identifierNotText{{"tile-data", PlistDictionary{{"bundle-identifier", 12}}}};
    const auto preferences = dock({noData, dataNotDictionary, noIdentifier, identifierNotText});
    EXPECT_FALSE(DockTiles::contains("com.example.app", preferences));
    const auto removal = DockTiles::removing("com.example.app", preferences);
    EXPECT_TRUE(removal.saved.empty());
    // With nothing to remove, the odd tiles stay as they are and in their order.
    EXPECT_EQ(removal.preferences, preferences);
}

TEST(DockTiles, RemovingTakesEveryTileOfTheAppAndSavesThemInDockOrder)
{
    const auto preferences =
        dock({tile("com.example.app", "first"), tile("com.other.app"), tile("Com.Example.App", "second")});
    const auto removal = DockTiles::removing("com.example.app", preferences);

    EXPECT_EQ(ids(removal.preferences), std::vector<std::string>{"com.other.app"});
    EXPECT_EQ(removal.preferences.at("orientation"), platform::PlistValue("left")) << "other keys travel along";
    ASSERT_EQ(removal.saved.size(), 2u);
    // "bplist00" is the header of a binary property list, the form tiles are saved in.
    for (const auto& saved : removal.saved)
        EXPECT_EQ(platform::textOf(saved).substr(0, 8), "bplist00");
    EXPECT_EQ(platform::plist::parse(removal.saved[0]), platform::PlistValue(tile("com.example.app", "first")));
    // The saved tile keeps its own letter case and its other keys, so restoring brings back
    // exactly what was taken.
    EXPECT_EQ(platform::plist::parse(removal.saved[1]), platform::PlistValue(tile("Com.Example.App", "second")));
}

TEST(DockTiles, MissingOrMalformedTilesCountAsNone)
{
    const PlistDictionary noTiles{{"orientation", "left"}};
    const PlistDictionary notAList{{"persistent-apps", "tiles"}};
    // One stray entry makes the whole list count as no tiles. The app's valid tile beside it is
    // neither found nor saved, and the list becomes empty.
    const PlistDictionary notAllDictionaries{{"persistent-apps", PlistArray{tile("com.example.app"), "stray"}}};
    for (const auto& preferences : {noTiles, notAList, notAllDictionaries}) {
        EXPECT_FALSE(DockTiles::contains("com.example.app", preferences));
        const auto removal = DockTiles::removing("com.example.app", preferences);
        EXPECT_TRUE(removal.saved.empty());
        EXPECT_TRUE(tiles(removal.preferences).empty()) << "an empty list is set";
    }
    EXPECT_EQ(DockTiles::removing("com.example.app", noTiles).preferences.at("orientation"),
              platform::PlistValue("left"));
}

TEST(DockTiles, RestoringAppendsTheSavedTilesAfterTheDock)
{
    PlistArray five;
    for (int i = 0; i < 5; ++i)
        five.push_back(tile("com.app" + std::to_string(i)));
    const auto removal =
        DockTiles::removing("com.example.app", dock({tile("com.example.app", "a"), tile("com.example.app", "b")}));

    const auto restored = DockTiles::restoring(removal.saved, dock(five));
    EXPECT_EQ(ids(restored), (std::vector<std::string>{"com.app0", "com.app1", "com.app2", "com.app3", "com.app4",
                                                       "com.example.app", "com.example.app"}));
    // Five tiles were there, so index 5 holds the first restored one, "a": saved order is kept.
    EXPECT_EQ(tiles(restored)[5], platform::PlistValue(tile("com.example.app", "a")));
    EXPECT_EQ(restored.at("tilesize"), platform::PlistValue(48));

    // No check for a tile already there: putting back twice gives two tiles.
    EXPECT_EQ(ids(DockTiles::restoring({removal.saved[0]}, dock({tile("com.example.app")}))).size(), 2u);
}

TEST(DockTiles, RestoringSkipsSavedDataThatIsNoTile)
{
    const auto saved = DockTiles::removing("com.example.app", dock({tile("com.example.app")})).saved;
    // Bytes that do not parse, a valid list that is a text and not a dictionary, and empty data
    // are each skipped, without stopping the good tile among them.
    const std::vector<platform::Bytes> mixed{platform::bytesOf("not a property list"),
                                             saved[0],
                                             *platform::plist::binary(platform::PlistValue("a text")),
                                             {}};
    EXPECT_EQ(ids(DockTiles::restoring(mixed, dock({tile("com.other.app")}))),
              (std::vector<std::string>{"com.other.app", "com.example.app"}));

    // An XML tile is read too; tiles that are not a list of dictionaries give way to the restored ones.
    const auto xml = *platform::plist::xml(tile("com.xml.app"));
    const PlistDictionary malformed{{"persistent-apps", PlistArray{"stray"}}};
    EXPECT_EQ(ids(DockTiles::restoring({xml}, malformed)), std::vector<std::string>{"com.xml.app"});
    // Without a tile list in the preferences, restoring creates one.
    EXPECT_EQ(ids(DockTiles::restoring({xml}, PlistDictionary{})), std::vector<std::string>{"com.xml.app"});
}
