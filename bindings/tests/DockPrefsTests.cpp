/*
 * Exercises DockPrefs both on a plain property list file and on a live Dock in a made-up home
 * folder. Tiles are taken out by bundle identifier, handed back as saved bytes and later restored
 * from those bytes, so most tests compare the stored list before and after. The file variant sees
 * the whole dictionary, while the live variant reads just the tile list, merges its writes into
 * the stored domain and restarts the Dock through a fake killall. The refusing cases also compare
 * the file's bytes, since a refusal must leave them as they were.
 */
#include "bindings/dock/DockPrefs.h"

#include "platform/files/Files.h"

#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::PlistArray;
using platform::PlistDictionary;

namespace {

// The label has no part in matching; it lets a test tell apart two tiles that share an identifier.
PlistDictionary tile(const std::string& id, const std::string& label)
{
    return {{"tile-data", PlistDictionary{{"bundle-identifier", id}, {"file-label", label}}},
            {"tile-type", "file-tile"}};
}

// The first and third identifiers differ in case alone, so a removal has to ignore case to find
// both. The unrelated tile between them shows whether order is kept.
const PlistDictionary twoOfExample{
    {"persistent-apps",
     PlistArray{tile("com.example.app", "first"), tile("com.other.app", "other"), tile("COM.EXAMPLE.APP", "second")}},
    {"orientation", "left"},
};

std::string contents(const std::filesystem::path& file)
{
    return platform::textOf(platform::files::read(file.string()).value());
}

// Nothing is checked on the way, so the caller must pass preferences that hold a tile list in
// which each tile has a label.
std::vector<std::string> labels(const std::optional<PlistDictionary>& preferences)
{
    std::vector<std::string> result;
    for (const auto& each : *platform::plist::array(*preferences, "persistent-apps"))
        result.push_back(
            *platform::plist::string(*platform::plist::dictionary(*each.dictionary(), "tile-data"), "file-label"));
    return result;
}

/// A home folder with the Dock's preferences file, and the fake killall that restarts the Dock.
class Home {
public:
    // The members are initialised in the order of their declaration, so folder_ already exists
    // when the tool is installed below it.
    Home() : killall_(testsupport::installFakeTool("killall", folder_ / "tools")) {}

    DockPrefs live() const { return DockPrefs::live(ItemPath(folder_.string()), killall_); }
    std::filesystem::path file() const { return folder_ / "Library/Preferences/com.apple.dock.plist"; }
    void write(std::string_view bytes) const { folder_.write("Library/Preferences/com.apple.dock.plist", bytes); }
    void write(const PlistDictionary& domain) const { write(platform::textOf(*platform::plist::xml(domain))); }
    // Reads through the file variant on purpose: it gives the whole domain, where a live read
    // would give the tile list alone.
    std::optional<PlistDictionary> stored() const { return DockPrefs::file(ItemPath(file().string())).read(); }
    std::size_t restarts() const { return testsupport::fakeToolCalls(folder_ / "tools").size(); }
    std::vector<std::string> calls() const { return testsupport::fakeToolCalls(folder_ / "tools"); }

private:
    testsupport::TempFolder folder_;
    std::string killall_;
};

} // namespace

TEST(DockPrefs, AFileReadsAnyFormatAndIsWrittenBinary)
{
    testsupport::TempFolder folder;
    const auto file = folder.write("dock.plist", platform::textOf(*platform::plist::xml(twoOfExample)));
    const auto prefs = DockPrefs::file(ItemPath(file.string()));
    EXPECT_TRUE(prefs.hasTile("com.example.app"));

    const auto removed = prefs.removeTiles("com.example.app");
    ASSERT_TRUE(removed);
    ASSERT_EQ(removed->size(), 2u);
    // Each removed tile comes back as a property list of its own, in the order the tiles had in
    // the Dock.
    EXPECT_EQ(platform::plist::parse((*removed)[0]), platform::PlistValue(tile("com.example.app", "first")));
    EXPECT_EQ(platform::plist::parse((*removed)[1]), platform::PlistValue(tile("COM.EXAMPLE.APP", "second")));
    // These eight characters open a binary property list. The file was written as XML, so the
    // removal changed its format.
    EXPECT_EQ(contents(file).substr(0, 8), "bplist00");
    EXPECT_EQ(labels(prefs.read()), std::vector<std::string>{"other"});
    EXPECT_EQ(prefs.read()->at("orientation"), platform::PlistValue("left"));
    EXPECT_FALSE(prefs.hasTile("com.example.app"));

    EXPECT_TRUE(prefs.restoreTiles(*removed));
    // Restored tiles go to the end instead of their old places: first, other, second has become
    // other, first, second.
    EXPECT_EQ(labels(prefs.read()), (std::vector<std::string>{"other", "first", "second"}));
}

TEST(DockPrefs, NothingToTakeOutLeavesTheFileAlone)
{
    testsupport::TempFolder folder;
    const PlistDictionary noTiles{{"orientation", "left"}};
    const PlistDictionary otherTiles{{"persistent-apps", PlistArray{tile("com.other.app", "other")}}};
    // One case has no tile list at all, the other has a list without a match. Both must count as
    // nothing to remove.
    for (const auto& preferences : {noTiles, otherTiles}) {
        const auto file = folder.write("dock.plist", platform::textOf(*platform::plist::xml(preferences)));
        const auto before = contents(file);
        const auto prefs = DockPrefs::file(ItemPath(file.string()));
        EXPECT_FALSE(prefs.hasTile("com.example.app"));
        EXPECT_EQ(prefs.removeTiles("com.example.app"), std::nullopt);
        // Equal bytes also mean the XML was not rewritten as binary, which a needless write would
        // have done.
        EXPECT_EQ(contents(file), before);
    }
}

TEST(DockPrefs, AnUnreadableFileGivesNothingAndStaysUntouched)
{
    testsupport::TempFolder folder;
    // These tiles come from a good file, so when restoreTiles refuses them below, the reason lies
    // in the target file.
    const auto saved =
        DockPrefs::file(
            ItemPath(folder.write("source.plist", platform::textOf(*platform::plist::xml(twoOfExample))).string()))
            .removeTiles("com.example.app")
            .value();
    // The first case has the right opening bytes but no valid body, the second is a valid property
    // list whose root is an array instead of a dictionary, and the third has no bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"corrupt", "bplist00 and then nothing a property list holds"},
        {"array", platform::textOf(*platform::plist::xml(PlistArray{tile("com.example.app", "first")}))},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : cases) {
        const auto file = folder.write(std::string(name) + ".plist", bytes);
        const auto prefs = DockPrefs::file(ItemPath(file.string()));
        EXPECT_EQ(prefs.read(), std::nullopt) << name;
        EXPECT_FALSE(prefs.hasTile("com.example.app")) << name;
        EXPECT_EQ(prefs.removeTiles("com.example.app"), std::nullopt) << name;
        EXPECT_FALSE(prefs.restoreTiles(saved)) << name;
        EXPECT_EQ(contents(file), bytes) << name;
    }
    const auto missing = DockPrefs::file(ItemPath((folder / "missing.plist").string()));
    EXPECT_EQ(missing.read(), std::nullopt);
    EXPECT_FALSE(missing.restoreTiles(saved));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.plist"));
}

TEST(DockPrefs, AWriteThatFailsGivesNoTiles)
{
    testsupport::TempFolder folder;
    const auto file = folder.write("dock.plist", platform::textOf(*platform::plist::xml(twoOfExample)));
    auto prefs = DockPrefs::file(ItemPath(file.string()));
    // The write step is a replaceable member. When it fails, the tiles are still in the file, so
    // removeTiles must not report them as taken out.
    prefs.write = [](const PlistDictionary&) { return false; };
    EXPECT_EQ(prefs.removeTiles("com.example.app"), std::nullopt);
    // Even with no tiles to restore, the result is that of the write.
    EXPECT_FALSE(prefs.restoreTiles({}));
    EXPECT_FALSE(DockPrefs::file(ItemPath((folder / "no/such/folder/dock.plist").string())).write(twoOfExample));
}

TEST(DockPrefs, TheLiveDockLosesBothTilesWithOneRestart)
{
    Home home;
    home.write(twoOfExample);
    const auto dock = home.live();
    EXPECT_TRUE(dock.hasTile("com.example.app"));
    EXPECT_EQ(home.restarts(), 0u);

    const auto removed = dock.removeTiles("com.example.app");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->size(), 2u);
    // Two tiles went in a single write, so the Dock is restarted once and not once a tile.
    EXPECT_EQ(home.calls(), std::vector<std::string>{"killall Dock"});
    EXPECT_EQ(contents(home.file()).substr(0, 8), "bplist00");
    EXPECT_EQ(labels(home.stored()), std::vector<std::string>{"other"});
    EXPECT_EQ(home.stored()->at("orientation"), platform::PlistValue("left")) << "the rest of the domain stays";

    EXPECT_TRUE(dock.restoreTiles(*removed));
    EXPECT_EQ(labels(home.stored()), (std::vector<std::string>{"other", "first", "second"}));
    // The removal and the restore each restart the Dock once.
    EXPECT_EQ(home.restarts(), 2u);
}

TEST(DockPrefs, TheLiveDockReadsOnlyAListOfTiles)
{
    // In the last case a single entry that is not a dictionary makes the whole list unreadable,
    // although the other entry is a proper tile.
    const std::pair<const char*, PlistDictionary> cases[] = {
        {"no tiles", {{"orientation", "left"}}},
        {"not a list", {{"persistent-apps", "tiles"}}},
        {"not all tiles", {{"persistent-apps", PlistArray{tile("com.example.app", "first"), 3}}}},
    };
    for (const auto& [name, domain] : cases) {
        // A new home for each case keeps the restart count at zero from the start.
        Home home;
        home.write(domain);
        const auto before = contents(home.file());
        EXPECT_EQ(home.live().read(), std::nullopt) << name;
        EXPECT_EQ(home.live().removeTiles("com.example.app"), std::nullopt) << name;
        EXPECT_EQ(contents(home.file()), before) << name;
        EXPECT_EQ(home.restarts(), 0u) << name;
    }
    Home home;
    home.write(twoOfExample);
    // The orientation is in the file but not in the result: a live read gives the tile list alone.
    EXPECT_EQ(home.live().read(), (PlistDictionary{{"persistent-apps", twoOfExample.at("persistent-apps")}}));
}

TEST(DockPrefs, ALiveWriteKeepsTheDomainAndDropsTheTilesWhenGivenNone)
{
    Home home;
    home.write(twoOfExample);
    EXPECT_TRUE(home.live().write({{"orientation", "bottom"}}));
    // The orientation passed in is ignored and the stored one stays. As no tile list was passed,
    // that key is removed.
    EXPECT_EQ(home.stored(), (PlistDictionary{{"orientation", "left"}}));
    EXPECT_EQ(home.restarts(), 1u);

    // A fresh account has no file yet; a corrupt one is never written over.
    Home fresh;
    EXPECT_EQ(fresh.live().read(), std::nullopt);
    EXPECT_TRUE(fresh.live().write({{"persistent-apps", PlistArray{}}}));
    EXPECT_EQ(fresh.stored(), (PlistDictionary{{"persistent-apps", PlistArray{}}}));

    Home corrupt;
    corrupt.write("not a property list");
    EXPECT_FALSE(corrupt.live().write({{"persistent-apps", PlistArray{}}}));
    EXPECT_EQ(contents(corrupt.file()), "not a property list");
    EXPECT_EQ(corrupt.restarts(), 0u);
}

TEST(DockPrefs, ADockThatCannotRestartStillKeepsTheWrite)
{
    Home home;
    home.write(twoOfExample);
    testsupport::TempFolder nowhere;
    // Three steps up from Library/Preferences/com.apple.dock.plist lead to the home folder itself.
    // The killall path names a file that does not exist.
    const auto dock = DockPrefs::live(ItemPath(home.file().parent_path().parent_path().parent_path().string()),
                                      (nowhere / "killall").string());
    // A missing result counts as zero tiles, so it fails the comparison instead of ending the test
    // with an exception.
    EXPECT_EQ(dock.removeTiles("com.example.app").value_or(std::vector<platform::Bytes>{}).size(), 2u);
    EXPECT_EQ(labels(home.stored()), std::vector<std::string>{"other"});
}
