/*
 * Checks how the signs of an app's last use are read and weighed against each other. UseRecords
 * takes two signs from the home folder: the dates of preference files and the system's
 * recent-applications list. Its lastSeen then sets them against a last-use date handed in by the
 * caller and answers with a LastSeen, whose kind says which sign won. The tests write files at
 * chosen dates into a fixture's in-memory file system, with dates given as offsets in seconds from
 * one fixed time.
 */
#include "UninstallCore/catalog/UseRecords.h"

#include "testsupport/BookmarkWriter.h"
#include "testsupport/KeyedArchiveWriter.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/PathTexts.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::Bytes;
using platform::Date;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using testsupport::FixtureMac;
using testsupport::texts;

namespace {

// The tests build their dates from this one and not from the wall clock, so results do not depend
// on when they run.
const Date t = FixtureMac::defaultNow();
const ItemPath home("/Users/fixture");
// This and the next text end in a slash because file names are appended to them directly.
const std::string preferences = "/Users/fixture/Library/Preferences/";
const std::string sharedFileList = "/Users/fixture/Library/Application Support/com.apple.sharedfilelist/";

/// A file written at exactly this date.
void writeAt(MemoryFileSystem& fs, const std::string& path, Bytes content, Date date)
{
    // The file system stamps a new file with its own clock, so the clock is moved for the one
    // write and then put back; otherwise files added later would get this date too.
    const Date before = fs.now();
    fs.setNow(date);
    fs.addFile(ItemPath(path), std::move(content));
    fs.setNow(before);
}

// The file is named after the identifier in exactly the spelling given, which matters to the tests
// on letter case. The content is the same for each file; only the date differs.
void preferenceAt(MemoryFileSystem& fs, const std::string& id, Date date)
{
    writeAt(fs, preferences + id + ".plist", platform::bytesOf("<plist/>"), date);
}

/// A recent-applications list as the system writes it: one item per path with its bookmark data.
Bytes recentList(const std::vector<std::string>& paths)
{
    PlistArray items;
    for (const auto& path : paths)
        items.push_back(PlistDictionary{{"Bookmark", testsupport::bookmarkData(path)}, {"visibility", 0}});
    return testsupport::keyedArchiveBytes(PlistDictionary{{"items", items}, {"properties", PlistDictionary{}}});
}

} // namespace

TEST(LastSeen, TellsOpenedDatesOlderThanABound)
{
    // 90 days of 86,400 seconds are 7,776,000 seconds, so this date lies exactly on the bound. It
    // still counts as older; one second later does not.
    const Date opened = t.adding(-7'776'000);
    EXPECT_EQ(LastSeen::opened(opened).openedBefore(90, t), opened);
    EXPECT_FALSE(LastSeen::opened(opened.adding(1)).openedBefore(90, t));
    // Only the opened kind can answer here. The other two give nothing even for a date more than
    // eleven days past the bound.
    EXPECT_FALSE(LastSeen::used(opened.adding(-1e6)).openedBefore(90, t));
    EXPECT_FALSE(LastSeen::openedRecently(opened.adding(-1e6)).openedBefore(90, t));
    EXPECT_EQ(LastSeen::opened(opened).openedDate(), opened);
    EXPECT_FALSE(LastSeen::used(opened).openedDate());
    EXPECT_EQ(LastSeen::used(t).date(), t);
    // The kind is part of the value: the same date seen through another sign is neither equal nor
    // hashed alike.
    EXPECT_NE(LastSeen::used(t), LastSeen::opened(t));
    EXPECT_NE(std::hash<LastSeen>{}(LastSeen::used(t)), std::hash<LastSeen>{}(LastSeen::opened(t)));
}

TEST(UseRecords, DropsPreferenceDatesCrowdedTogether)
{
    struct Case {
        const char* what;
        // Seconds after t, one preference file for each; kept holds the expected outcome at the
        // same index.
        std::vector<double> offsets;
        std::vector<bool> kept;
    };
    // The cases fit one rule: a date is dropped when at least two others lie no more than 60
    // seconds from it, on either side. In {0, 50, 100} the middle date has both neighbours within
    // 50 seconds and goes, while 0 has only one in reach and stays. In {0, 30, 59} each date
    // reaches the other two, so all go. Two files alone are never enough.
    const Case cases[] = {
        {"spread over 100 seconds", {0, 50, 100}, {true, false, true}},
        {"within one minute", {0, 30, 59}, {false, false, false}},
        {"the bound included", {0, 60, 120}, {true, false, true}},
        {"two together", {0, 10}, {true, true}},
        {"a second past the bound", {0, 61, 122}, {true, true, true}},
    };
    for (const auto& [what, offsets, kept] : cases) {
        FixtureMac mac;
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            ids.push_back("com.example.app" + std::to_string(i));
            preferenceAt(*mac.fs(), ids.back(), t.adding(offsets[i]));
        }
        // The result is keyed by lower-cased identifier. These are lower case already, so they can
        // be looked up as they stand.
        const auto dates = UseRecords::readSettings(ids, *mac.fs(), home);
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(dates.contains(ids[i]), kept[i]) << what << ", file " << i;
    }
}

TEST(UseRecords, ReadsPreferenceDatesOncePerIdentifier)
{
    FixtureMac mac;
    auto& fs = *mac.fs();
    // The dates in this test are 2,000 seconds apart, so the rule on crowded dates cannot be what
    // removes an entry.
    preferenceAt(fs, "Com.Example.Mixed", t.adding(-1000));
    preferenceAt(fs, "com.example.later", t.adding(-3000));
    // This file exists and is asked for by its exact name, yet the expected result has no entry
    // for it, so readSettings leaves this identifier out.
    preferenceAt(fs, "com.kelvarine.tessary.uninstall", t.adding(-5000));
    // A folder and a link under the right names: neither counts as a preference file, even though
    // the link leads to one that does.
    fs.addFolder(preferences + "com.example.folder.plist");
    fs.addLink(preferences + "com.example.link.plist", preferences + "Com.Example.Mixed.plist");
    // This is where "../escape" would lead from the Preferences folder. The file has to exist, or
    // the entry would be absent merely because nothing was found.
    writeAt(fs, "/Users/fixture/Library/escape.plist", platform::bytesOf("x"), t.adding(-7000));

    const auto dates = UseRecords::readSettings({"Com.Example.Mixed", "com.example.mixed", "COM.EXAMPLE.LATER",
                                                 "com.example.later", "com.kelvarine.tessary.uninstall",
                                                 "com.example.folder", "com.example.link", "../escape", "", ".."},
                                                fs, home);
    // The first spelling names the file: "COM.EXAMPLE.LATER.plist" does not exist, and the second
    // spelling is not tried.
    EXPECT_EQ(dates, (std::map<std::string, Date>{{"com.example.mixed", t.adding(-1000)}}));
}

TEST(UseRecords, ReadsTheRecentApplicationsList)
{
    FixtureMac mac;
    const Date listDate = t.adding(-600);
    writeAt(*mac.fs(), sharedFileList + "com.apple.LSSharedFileList.RecentApplications.sfl4",
            recentList({"/Applications/Notes.app", "/Applications/Mail.app", "/Users/fixture/Applications/Mine.app"}),
            listDate);
    const auto recent = UseRecords::readRecent(*mac.fs(), home);
    // The order of the items is kept. It carries meaning, since lastSeen works out a date from an
    // app's position in the list.
    EXPECT_EQ(texts(recent.paths), (std::vector<std::string>{"/Applications/Notes.app", "/Applications/Mail.app",
                                                             "/Users/fixture/Applications/Mine.app"}));
    // The list's date is that of its file; the items written here hold no dates of their own.
    EXPECT_EQ(recent.date, listDate);
}

TEST(UseRecords, ReadsTheNewerListFile)
{
    struct Case {
        const char* what;
        // Ages are seconds before t, so the smaller number is the newer file. At equal ages the
        // sfl4 file wins.
        double sfl4Age, sfl3Age;
        const char* expected;
    };
    const Case cases[] = {
        {"equal times", 100, 100, "/Applications/Four.app"},
        {"a newer sfl3", 100, 50, "/Applications/Three.app"},
        {"a newer sfl4", 50, 100, "/Applications/Four.app"},
    };
    for (const auto& [what, sfl4Age, sfl3Age, expected] : cases) {
        FixtureMac mac;
        writeAt(*mac.fs(), sharedFileList + "com.apple.LSSharedFileList.RecentApplications.sfl4",
                recentList({"/Applications/Four.app"}), t.adding(-sfl4Age));
        writeAt(*mac.fs(), sharedFileList + "com.apple.LSSharedFileList.RecentApplications.sfl3",
                recentList({"/Applications/Three.app"}), t.adding(-sfl3Age));
        EXPECT_EQ(texts(UseRecords::readRecent(*mac.fs(), home).paths), std::vector<std::string>{expected}) << what;
    }
    // A list file that is a folder does not count.
    FixtureMac mac;
    // The search must go on to the sfl3 file here and not end with an empty result because the
    // sfl4 name is taken.
    mac.fs()->addFolder(sharedFileList + "com.apple.LSSharedFileList.RecentApplications.sfl4");
    writeAt(*mac.fs(), sharedFileList + "com.apple.LSSharedFileList.RecentApplications.sfl3",
            recentList({"/Applications/Three.app"}), t.adding(-100));
    EXPECT_EQ(texts(UseRecords::readRecent(*mac.fs(), home).paths),
              std::vector<std::string>{"/Applications/Three.app"});
}

TEST(UseRecords, GivesNoListForBadFiles)
{
    // Wraps a root in a proper keyed archive, so that such a case is turned down for its content
    // and not for its format.
    auto archived = [](PlistValue root) { return testsupport::keyedArchiveBytes(root); };
    // The bad items are of two sorts. Text in place of a dictionary spoils the whole list, even
    // next to a good item. A dictionary whose bookmark gives no path is merely passed over, and
    // the last case ends without a list because that leaves no item at all.
    const std::pair<const char*, Bytes> cases[] = {
        {"no archive", platform::bytesOf("not a property list")},
        {"a plain property list", *platform::plist::binary(PlistDictionary{{"items", PlistArray{}}})},
        {"empty items", archived(PlistDictionary{{"items", PlistArray{}}})},
        {"no items", archived(PlistDictionary{{"things", PlistArray{}}})},
        {"items not a list", archived(PlistDictionary{{"items", "text"}})},
        {"an item not a dictionary",
         archived(PlistDictionary{
             {"items", PlistArray{PlistDictionary{{"Bookmark", testsupport::bookmarkData("/A.app")}}, "text"}}})},
        {"a root that is a list", archived(PlistArray{})},
        {"no item with a path",
         archived(PlistDictionary{{"items", PlistArray{PlistDictionary{{"Bookmark", Bytes{1, 2, 3}}},
                                                       PlistDictionary{{"Bookmark", "/A.app"}}}}})},
    };
    for (const auto& [what, content] : cases) {
        FixtureMac mac;
        writeAt(*mac.fs(), sharedFileList + "com.apple.LSSharedFileList.RecentApplications.sfl4", content, t);
        // Compared as a whole with a default Recent, so the file's date t must not leak into the
        // result when its content is turned down.
        EXPECT_EQ(UseRecords::readRecent(*mac.fs(), home), UseRecords::Recent{}) << what;
    }
}

TEST(UseRecords, SkipsBadItemsAndRefusesDisallowedClasses)
{
    // Kept in a variable because the same bytes are searched for in the archive further down.
    const Bytes second = testsupport::bookmarkData("/Applications/B.app");
    // Between the two good items stand one with bytes that are no bookmark and one without a
    // "Bookmark" key. Both are skipped, and the good ones keep their order.
    PlistDictionary archive = testsupport::keyedArchive(PlistDictionary{
        {"items", PlistArray{PlistDictionary{{"Bookmark", testsupport::bookmarkData("/Applications/A.app")}},
                             PlistDictionary{{"Bookmark", Bytes{0xde, 0xad}}}, PlistDictionary{{"Other", 1}},
                             PlistDictionary{{"Bookmark", second}}}}});
    // Each call uses a new fixture, so the changed archive is read without traces of the first
    // one.
    auto write = [](const PlistDictionary& value) {
        FixtureMac mac;
        writeAt(*mac.fs(), sharedFileList + "com.apple.LSSharedFileList.RecentApplications.sfl4",
                *platform::plist::binary(PlistValue(value)), t);
        return UseRecords::readRecent(*mac.fs(), home);
    };
    EXPECT_EQ(texts(write(archive).paths), (std::vector<std::string>{"/Applications/A.app", "/Applications/B.app"}));

    // The second bookmark becomes a date object: the whole list is refused.
    PlistArray objects = *archive.at("$objects").array();
    // A keyed archive keeps its objects in one flat array and refers to them by index. Replacing
    // the element in place therefore changes what the item's "Bookmark" refers to, with no
    // reference to adjust.
    const auto bookmark = std::find(objects.begin(), objects.end(), PlistValue(second));
    // Without this stop, a failed search would lead to a write through the end iterator.
    ASSERT_NE(bookmark, objects.end());
    *bookmark = PlistDictionary{{"NS.time", 1.0}, {"$class", platform::PlistUID{objects.size()}}};
    // This entry lands on the index that the "$class" reference just above took from size(): with
    // 12 objects the reference is 12, and the entry pushed now becomes number 12. The push must
    // stay last, since it would shift that index and can invalidate the bookmark iterator.
    objects.push_back(PlistDictionary{{"$classname", "NSDate"}, {"$classes", PlistArray{"NSDate", "NSObject"}}});
    archive["$objects"] = objects;
    // A class that is not allowed differs from an unusable bookmark: it costs the good item A.app
    // as well.
    EXPECT_EQ(write(archive), UseRecords::Recent{});
}

TEST(UseRecords, ReadsBothSignsForTheApps)
{
    FixtureMac mac;
    // The file name keeps the capital N of the app's identifier, while the records below hold the
    // date under the lower-cased key.
    preferenceAt(*mac.fs(), "com.example.Notes", t.adding(-4000));
    writeAt(*mac.fs(), sharedFileList + "com.apple.LSSharedFileList.RecentApplications.sfl4",
            recentList({"/Applications/Notes.app"}), t.adding(-100));
    AppIdentity notes;
    notes.path = ItemPath("/Applications/Notes.app");
    notes.bundleID = "com.example.Notes";
    const auto records = UseRecords::read(std::vector<AppIdentity>{notes}, *mac.fs(), home);
    EXPECT_EQ(records, UseRecords({ItemPath("/Applications/Notes.app")}, t.adding(-100),
                                  {{"com.example.notes", t.adding(-4000)}}));
    // read also accepts bare identifiers. With none of them and no list file, the outcome equals
    // empty().
    EXPECT_EQ(UseRecords::read(std::vector<std::string>{}, *FixtureMac().fs(), home), UseRecords::empty());
}

TEST(UseRecords, LowerCasesSettingKeysKeepingTheLaterDate)
{
    // The later date stands in the entry that comes first, both as listed and in byte order, so
    // simply letting the last entry win would leave t minus 5 and fail.
    const UseRecords records({}, std::nullopt, {{"COM.Example.A", t}, {"com.example.a", t.adding(-5)}, {"Com.B", t}});
    EXPECT_EQ(records.settings, (std::map<std::string, Date>{{"com.example.a", t}, {"com.b", t}}));
}

TEST(UseRecords, CombinesTheSignsOfOneApp)
{
    const ItemPath first("/Applications/First.app"), second("/Applications/Second.app"),
        third("/Applications/Third.app");
    // third is listed twice on purpose, to show which position counts. The preference dates lie on
    // either side of the list's date t, so each sign gets to win once.
    const UseRecords records({first, second, third, third}, t,
                             {{"com.example.same", t.adding(-100)}, {"com.example.newer", t.adding(50)}});
    struct Case {
        const char* what;
        ItemPath path;
        std::string bundleID;
        std::optional<Date> lastUsed;
        std::optional<LastSeen> expected;
    };
    // Position n, counted from 0, is dated n seconds before the list: third gives t minus 2 from
    // its first position, not t minus 3 from its second. A last use passed in shuts the list out,
    // even when the list is newer. The winner of that step then meets the preference date, which
    // has to be strictly later to win; at equal dates the result stays opened.
    const Case cases[] = {
        {"third in the list", third, "com.example.none", std::nullopt, LastSeen::openedRecently(t.adding(-2))},
        {"first in the list", first, "com.example.none", std::nullopt, LastSeen::openedRecently(t)},
        {"last use equal to the preference date", ItemPath("/A.app"), "com.example.same", t.adding(-100),
         LastSeen::opened(t.adding(-100))},
        {"a newer preference date", ItemPath("/A.app"), "COM.EXAMPLE.NEWER", t.adding(-100),
         LastSeen::used(t.adding(50))},
        {"the list is not asked with a last use", first, "com.example.none", t.adding(-1000),
         LastSeen::opened(t.adding(-1000))},
        {"the list against a newer preference date", second, "com.example.newer", std::nullopt,
         LastSeen::used(t.adding(50))},
        {"the list against an older preference date", second, "com.example.same", std::nullopt,
         LastSeen::openedRecently(t.adding(-1))},
        {"no sign", ItemPath("/A.app"), "com.example.none", std::nullopt, std::nullopt},
    };
    for (const auto& [what, path, bundleID, lastUsed, expected] : cases)
        EXPECT_EQ(records.lastSeen(path, bundleID, lastUsed), expected) << what;

    // Without a list date the list says nothing.
    const UseRecords undated({first}, std::nullopt, {});
    EXPECT_FALSE(undated.lastSeen(first, "com.example.none", std::nullopt));
}
