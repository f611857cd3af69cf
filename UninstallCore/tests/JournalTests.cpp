#include "UninstallCore/journal/Journal.h"
#include "UninstallCore/journal/JournalFile.h"
#include "platform/json/JSON.h"
#include "platform/log/Log.h"

#include "testsupport/KillAtStep.h"
#include "testsupport/OwnVolume.h"
#include "testsupport/StoppedWriter.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace uninstall;
using platform::Date;
using platform::UUID;
using tessary::StoreLoadState;
namespace fs = std::filesystem;

using testsupport::contentOf;
using testsupport::namesIn;

namespace {

JournalRun runNamed(std::string name)
{
    return JournalRun{
        .date = Date::fromReferenceDate(700'000'000), .appNames = {name}, .appIDs = {"com.example." + name}};
}

/// 2026-03-14T09:15:02Z and a quarter of a second.
const Date march14 = Date{1'773'479'702.25};

JournalRun sampleRun()
{
    JournalRun run{
        .id = *UUID::parse("6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8"),
        .date = march14,
        .purpose = Purpose::uninstall,
        .appNames = {"Tool", "Plain"},
        .appIDs = {"com.example.tool", "com.example.plain"},
        .entries = {JournalEntry{.original = ItemPath("/Users/u/Library/Caches/com.example.tool"),
                                 .trashed = ItemPath("/Users/u/.Trash/com.example.tool"),
                                 .owner = 501,
                                 .mode = 0755,
                                 .size = 8192,
                                 .fileID = 12345678901,
                                 .kind = Kind::caches,
                                 .viaHelper = false}},
        .skipped = {Skip{.path = ItemPath("/Library/LaunchDaemons/com.example.tool.plist"), .why = Skip::Why::refused},
                    Skip{.path = ItemPath("/x"), .why = Skip::Why::failed, .detail = "disk gone"}},
        .appTeams = std::vector<std::optional<std::string>>{"TEAM123456", std::nullopt},
    };
    return run;
}

/// The store's own text of a journal, the text a whole write holds.
std::string storeTextOf(const Journal& journal)
{
    const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
    return tessary::JSONFileStoreFile::storedText(platform::json::encode(journal));
}

/// The journal as a load gives it back: the same but for the fractions of seconds of its dates.
Journal roundTrip(const Journal& journal)
{
    const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
    return platform::decodeJSON<Journal>(storeTextOf(journal));
}

Journal loadedFrom(const fs::path& folder) { return JournalFile(folder, "com.example.tests").load(); }

/// A run of many entries, whose text is larger than the changes grow before a whole write.
JournalRun bigRun(std::string name, int entries)
{
    JournalRun run = runNamed(std::move(name));
    for (int e = 0; e < entries; ++e)
        run.entries.push_back(JournalEntry{
            .original = ItemPath("/Users/u/Library/Application Support/com.example.big/" + std::to_string(e)),
            .trashed = ItemPath("/Users/u/.Trash/" + std::to_string(e)),
            .size = e});
    return run;
}

} // namespace

TEST(Journal, KeepsTheFiftyNewestRunsFirst)
{
    Journal journal;
    journal.add(runNamed("first"));
    ASSERT_EQ(journal.runs.size(), 1u);
    for (int i = 0; i < 49; ++i)
        journal.add(runNamed("run" + std::to_string(i)));
    ASSERT_EQ(journal.runs.size(), 50u);
    EXPECT_EQ(journal.runs.back().appNames.front(), "first");
    journal.add(runNamed("newest"));
    EXPECT_EQ(journal.runs.size(), Journal::limit);
    EXPECT_EQ(journal.runs.front().appNames.front(), "newest");
    EXPECT_EQ(journal.runs.back().appNames.front(), "run0");
}

TEST(Journal, UpdatesARunByItsIdentityOnly)
{
    Journal journal;
    journal.add(runNamed("a"));
    journal.add(runNamed("a"));
    ASSERT_NE(journal.runs[0].id, journal.runs[1].id);
    const Journal before = journal;

    JournalRun stranger = runNamed("a");
    EXPECT_FALSE(journal.update(stranger));
    EXPECT_EQ(journal, before);

    JournalRun changed = journal.runs[1];
    changed.putBack = Date::fromReferenceDate(800'000'000);
    EXPECT_TRUE(journal.update(changed));
    EXPECT_EQ(journal.runs[1], changed);
    EXPECT_EQ(journal.runs[0], before.runs[0]);
    EXPECT_EQ(journal.runs.size(), 2u);
}

TEST(Journal, TotalSizeSumsTheEntriesWithinSixtyFourBits)
{
    JournalRun run = sampleRun();
    EXPECT_EQ(run.totalSize(), 8192);
    run.entries.push_back(run.entries.front());
    EXPECT_EQ(run.totalSize(), 16384);
    EXPECT_EQ(runNamed("empty").totalSize(), 0);

    // A journal file may hold any 64-bit size: the sum stops at either end of the range.
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    const auto loaded = platform::decodeJSON<Journal>(
        R"({"runs":[{"appIDs":[],"appNames":[],"date":"2024-01-01T00:00:00Z","entries":[)"
        R"({"fileID":3,"kind":"bundle","mode":0,"original":"/a","owner":0,"size":9223372036854775807,"trashed":"/t/a","viaHelper":false},)"
        R"({"fileID":3,"kind":"bundle","mode":0,"original":"/b","owner":0,"size":9223372036854775807,"trashed":"/t/b","viaHelper":false}],)"
        R"("id":"343EE973-A0AD-412F-8A4E-2912F5166E1C","purpose":"uninstall","skipped":[]}]})");
    ASSERT_EQ(loaded.runs.size(), 1u);
    EXPECT_EQ(loaded.runs[0].totalSize(), highest);
    JournalRun below = loaded.runs[0];
    for (auto& entry : below.entries.edit())
        entry.size = lowest;
    EXPECT_EQ(below.totalSize(), lowest);
}

TEST(JournalFile, WritesCompactSortedTextWithWholeSecondsAndNullTeams)
{
    testsupport::TempFolder folder;
    JournalFile file(folder.path() / "store", "com.example.tests");
    EXPECT_EQ(file.load(), Journal{});
    EXPECT_EQ(file.lastLoad().state, StoreLoadState::missing);
    ASSERT_TRUE(file.save(Journal{{sampleRun()}}));

    EXPECT_EQ(contentOf(file.url()),
              R"({"runs":[{"appIDs":["com.example.tool","com.example.plain"],"appNames":["Tool","Plain"],)"
              R"("appTeams":["TEAM123456",null],"date":"2026-03-14T09:15:02Z",)"
              R"("entries":[{"fileID":12345678901,"kind":"caches","mode":493,)"
              R"("original":"\/Users\/u\/Library\/Caches\/com.example.tool","owner":501,"size":8192,)"
              R"("trashed":"\/Users\/u\/.Trash\/com.example.tool","viaHelper":false}],)"
              R"("id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","purpose":"uninstall",)"
              R"("skipped":[{"path":"\/Library\/LaunchDaemons\/com.example.tool.plist","why":"refused"},)"
              R"({"detail":"disk gone","path":"\/x","why":"failed"}]}]})");

    // Back again, equal but for the fraction of a second.
    JournalRun expected = sampleRun();
    expected.date = Date{1'773'479'702};
    EXPECT_EQ(file.load(), Journal{{expected}});
    EXPECT_EQ(file.lastLoad().state, StoreLoadState::loaded);
}

TEST(JournalFile, WritesEachSkipAsTheStoreDoes)
{
    // Skips whose path or detail needs escapes or goes beyond ASCII, and a name holding the text of an
    // empty skip list, each saved as the first save of its file.
    JournalRun run = runNamed("\"skipped\":[]");
    for (const std::string& name : {std::string("say \"hi\" \\ back"), std::string("tab\tline\nfeed\r\b\f"),
                                    std::string("\x01\x7f") + '\0', std::string("Caf\xc3\xa9")})
        for (const auto& detail :
             std::vector<std::optional<std::string>>{std::nullopt, "couldn\xe2\x80\x99t: " + name, "disk gone"})
            run.skipped.push_back(Skip{.path = ItemPath("/Users/u/Library/Caches/" + name),
                                       .why = detail ? Skip::Why::failed : Skip::Why::stopped,
                                       .detail = detail});
    JournalRun withEntries = sampleRun();
    withEntries.skipped.insert(withEntries.skipped.end(), run.skipped.begin(), run.skipped.end());
    for (const Journal& journal : {Journal{{run}}, Journal{{withEntries, run}}}) {
        testsupport::TempFolder folder;
        JournalFile file(folder.path(), "com.example.tests");
        ASSERT_TRUE(file.save(journal));
        EXPECT_EQ(contentOf(file.url()), storeTextOf(journal));
        EXPECT_EQ(loadedFrom(folder.path()), roundTrip(journal));
    }

    // A skip whose path is no UTF-8 fails the save as the coder does.
    testsupport::TempFolder folder;
    JournalRun broken = runNamed("broken");
    broken.skipped.push_back(Skip{.path = ItemPath("/a/\xff"), .why = Skip::Why::stopped});
    const auto saved = JournalFile(folder.path(), "com.example.tests").save(Journal{{broken}});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, platform::FileError::coderInvalidValue);
}

TEST(JournalFile, EachSaveKeepsTheJournalThatLoadsBack)
{
    testsupport::TempFolder folder;
    JournalFile file(folder.path(), "com.example.tests");
    EXPECT_EQ(file.load(), Journal{});
    JournalRun marked = sampleRun();
    marked.putBack = march14;
    JournalRun prepared = runNamed("prepared");
    JournalRun badText = runNamed("bad");
    badText.entries.push_back(JournalEntry{.original = ItemPath("/a/\xff")});
    JournalRun laterPrepared = runNamed("later");
    // Entries whose paths need escapes, a name holding the text of an empty entry list, and paths
    // beyond ASCII.
    JournalRun escapes = runNamed("\"entries\":[]");
    for (const std::string& name :
         {std::string("say \"hi\" \\ back"), std::string("tab\tline\nfeed\r\b\f"), std::string("\x01\x7f") + '\0'})
        escapes.entries.push_back(JournalEntry{.original = ItemPath("/Users/u/Library/Caches/" + name),
                                               .trashed = ItemPath("/Users/u/.Trash/" + name),
                                               .owner = 4'294'967'295u,
                                               .mode = 07777,
                                               .size = std::numeric_limits<std::int64_t>::min(),
                                               .fileID = std::numeric_limits<std::uint64_t>::max(),
                                               .kind = Kind::receipt,
                                               .viaHelper = true});
    escapes.dockTiles = std::vector<platform::Bytes>{platform::bytesOf("tile")};
    escapes.putBack = march14;
    JournalRun beyondASCII = sampleRun();
    beyondASCII.id = UUID::random();
    beyondASCII.entries.push_back(JournalEntry{.original = ItemPath("/Users/u/Library/Caf\xc3\xa9"),
                                               .trashed = ItemPath("/Users/u/.Trash/Caf\xc3\xa9")});
    file.prepare(prepared);

    // Each journal in turn, as saves follow one another: kept texts of unchanged runs, a run changed
    // under the same identifier, a prepared run, runs dropped and the empty journal.
    const std::vector<Journal> journals = {
        Journal{{sampleRun()}},
        Journal{{prepared, sampleRun()}},
        Journal{{prepared, marked}},
        Journal{{marked}},
        Journal{},
        Journal{{laterPrepared, prepared, sampleRun()}},
        Journal{{escapes, beyondASCII, laterPrepared}},
    };
    for (std::size_t i = 0; i < journals.size(); ++i) {
        if (i == 4)
            file.prepare(laterPrepared);
        ASSERT_TRUE(file.save(journals[i])) << i;
        EXPECT_EQ(loadedFrom(folder.path()), roundTrip(journals[i])) << i;
        // The first save has no file to follow and a journal that drops runs cannot be told as
        // changes: both write the store's text of the whole journal.
        if (i == 0 || i == 4) {
            EXPECT_EQ(contentOf(file.url()), storeTextOf(journals[i])) << i;
        }
    }

    // A run that cannot be encoded fails the save as the store does, and the file stays as it was,
    // prepared or not.
    const std::string before = contentOf(file.url());
    const std::string changesBefore = contentOf(file.changesURL());
    file.prepare(badText);
    for (int round = 0; round < 2; ++round) {
        const auto saved = file.save(Journal{{badText, marked}});
        ASSERT_FALSE(saved) << round;
        EXPECT_EQ(saved.error().code, platform::FileError::coderInvalidValue) << round;
        EXPECT_TRUE(saved.error().description.starts_with("The data couldn’t be written")) << round;
        EXPECT_EQ(contentOf(file.url()), before) << round;
        EXPECT_EQ(contentOf(file.changesURL()), changesBefore) << round;
    }
}

TEST(JournalFile, ASaveAddsOnlyWhatChangedAndATornLineLosesNothingBefore)
{
    testsupport::TempFolder folder;
    // 50 runs written whole, as every save of an earlier version wrote them.
    Journal journal;
    for (int i = 0; i < 50; ++i)
        journal.add(runNamed("old" + std::to_string(i)));
    ASSERT_TRUE(JournalFile(folder.path(), "com.example.tests").save(journal));
    const std::string whole = contentOf(folder / "journal.json");
    ASSERT_EQ(whole, storeTextOf(journal));

    JournalFile file(folder.path(), "com.example.tests");
    ASSERT_EQ(file.load(), journal);
    // Each change of one run, as the model makes them; each save leaves journal.json as it was.
    const std::vector<std::pair<const char*, std::function<void(Journal&)>>> changes = {
        {"a new run first, the oldest gone", [](Journal& j) { j.add(runNamed("new1")); }},
        {"a run put back",
         [](Journal& j) {
             JournalRun run = j.runs[3];
             run.putBack = Date{1'790'000'000};
             ASSERT_TRUE(j.update(run));
         }},
        {"a sweep merged into the newest run",
         [](Journal& j) {
             JournalRun run = j.runs[0];
             run.entries.push_back(JournalEntry{.original = ItemPath("/Users/u/Library/Caches/again")});
             run.skipped.push_back(Skip{.path = ItemPath("/Users/u/Library/Logs/x"), .why = Skip::Why::changed});
             ASSERT_TRUE(j.update(run));
         }},
        {"a run with the text of a line's end in its name", [](Journal& j) { j.add(runNamed("}\n{\"run\":")); }},
        {"the Dock tiles of a run kept",
         [](Journal& j) {
             JournalRun run = j.runs[1];
             run.dockTiles = std::vector<platform::Bytes>{platform::bytesOf("tile")};
             ASSERT_TRUE(j.update(run));
         }},
    };
    std::vector<Journal> states{journal};
    for (const auto& [what, change] : changes) {
        change(journal);
        ASSERT_TRUE(file.save(journal)) << what;
        EXPECT_EQ(contentOf(folder / "journal.json"), whole) << what;
        EXPECT_EQ(loadedFrom(folder.path()), journal) << what;
        states.push_back(journal);
    }
    // A save with nothing changed writes nothing.
    const std::string written = contentOf(file.changesURL());
    ASSERT_TRUE(file.save(journal));
    EXPECT_EQ(contentOf(file.changesURL()), written);

    // Whatever the program's end leaves of the changes, every line before the cut is kept: the journal
    // is that of the last whole line, and a cut in the first line leaves the file alone. Cut at each
    // line's first and second byte, its middle, its last byte and its end.
    std::vector<std::size_t> cuts;
    for (std::size_t start = 0; start < written.size();) {
        const std::size_t end = written.find('\n', start);
        for (const std::size_t cut : {start, start + 1, (start + end) / 2, end - 1, end, end + 1})
            cuts.push_back(cut);
        start = end + 1;
    }
    for (const std::size_t cut : cuts) {
        const auto ended = std::count(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(cut), '\n');
        const std::size_t lines = static_cast<std::size_t>(ended) + (cut < written.size() && written[cut] == '\n');
        folder.write(JournalFile::changesName, written.substr(0, cut));
        EXPECT_EQ(loadedFrom(folder.path()), states[lines > 0 ? lines - 1 : 0]) << "cut at " << cut;
    }
    // After a line torn in the middle, the next save writes its line in the torn one's place: no line
    // that cannot be read is left between the others, and nothing is kept aside.
    folder.write(JournalFile::changesName, written.substr(0, written.size() - 20));
    JournalFile again(folder.path(), "com.example.tests");
    ASSERT_EQ(again.load(), states[states.size() - 2]);
    ASSERT_TRUE(again.save(journal));
    JournalFile last(folder.path(), "com.example.tests");
    EXPECT_EQ(last.load(), journal);
    EXPECT_FALSE(last.changesKeptAs());
    EXPECT_EQ(contentOf(folder / "journal.json"), whole);
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
}

TEST(JournalFile, AJournalOfManyBlocksLoadsWholeAndItsChangesContinueIt)
{
    testsupport::TempFolder folder;
    // Entries of long paths, so that few of them fill more than a block of a mebibyte, the piece the
    // file is read in.
    JournalRun big = runNamed("big");
    const std::string folderPath = "/Users/u/Library/Application Support/" + std::string(400, 'f') + "/";
    for (int e = 0; e < 1'500; ++e)
        big.entries.push_back(JournalEntry{.original = ItemPath(folderPath + std::to_string(e)),
                                           .trashed = ItemPath(folderPath + "t" + std::to_string(e)),
                                           .size = e});
    Journal journal{{big, runNamed("a")}};
    ASSERT_TRUE(JournalFile(folder.path(), "com.example.tests").save(journal));
    const std::string whole = contentOf(folder / "journal.json");
    ASSERT_GT(whole.size(), std::size_t(1) << 20);

    JournalFile file(folder.path(), "com.example.tests");
    ASSERT_EQ(file.load(), journal);
    journal.add(runNamed("new"));
    ASSERT_TRUE(file.save(journal));
    EXPECT_EQ(contentOf(folder / "journal.json"), whole) << "the change went to the changes";
    EXPECT_EQ(loadedFrom(folder.path()), journal) << "the changes name the file as it was read";

    // Cut short beyond its first block, the file is undecodable as a whole: of the journal, only the run
    // in the changes, which no journal read holds, is left.
    folder.write("journal.json", whole.substr(0, (std::size_t(1) << 20) + 3));
    EXPECT_EQ(file.load(), Journal{{journal.runs.front()}});
    EXPECT_EQ(file.lastLoad().state, StoreLoadState::undecodable);
}

TEST(JournalFile, WritesTheJournalWholeWhenChangesCannotTellItOrWouldOutgrowIt)
{
    const std::vector<std::pair<const char*, std::function<void(Journal&)>>> cases = {
        {"a run dropped from the middle", [](Journal& j) { j.runs.erase(j.runs.begin() + 1); }},
        {"the runs in another order", [](Journal& j) { std::swap(j.runs[0], j.runs[1]); }},
        {"a new run behind the held ones", [](Journal& j) { j.runs.push_back(runNamed("last")); }},
        {"a new run larger than the journal", [](Journal& j) { j.add(bigRun("big", 1000)); }},
    };
    for (const auto& [what, change] : cases) {
        testsupport::TempFolder folder;
        Journal journal{{runNamed("a"), runNamed("b"), runNamed("c")}};
        JournalFile file(folder.path(), "com.example.tests");
        ASSERT_TRUE(file.save(journal)) << what;
        ASSERT_EQ(file.load(), journal) << what;
        // A change told first, whose changes a crash would leave beside the whole write.
        journal.add(runNamed("told"));
        ASSERT_TRUE(file.save(journal)) << what;
        const std::string told = contentOf(file.changesURL());
        change(journal);
        ASSERT_TRUE(file.save(journal)) << what;
        EXPECT_EQ(contentOf(file.url()), storeTextOf(journal)) << what;
        EXPECT_FALSE(fs::exists(file.changesURL())) << what;
        EXPECT_EQ(loadedFrom(folder.path()), journal) << what;
        // The changes of the file before are never read into the one written whole.
        folder.write(JournalFile::changesName, told);
        EXPECT_EQ(loadedFrom(folder.path()), journal) << what;
    }
}

TEST(JournalFile, SavesKilledAtEveryStepKeepEverySaveBefore)
{
    // Each save adds a run; the third is large enough that its save writes the journal whole.
    const Journal laid{{runNamed("a"), runNamed("b")}};
    std::vector<JournalRun> added;
    for (int i = 0; i < 5; ++i)
        added.push_back(i == 2 ? bigRun("big", 1000) : runNamed("added" + std::to_string(i)));
    for (int k = 0; k <= static_cast<int>(added.size()); ++k) {
        testsupport::TempFolder folder;
        ASSERT_TRUE(JournalFile(folder.path(), "com.example.tests").save(laid));
        const bool killed = testsupport::killedAt(k, [&](const testsupport::Steps& steps) {
            JournalFile file(folder.path(), "com.example.tests");
            Journal journal = file.load();
            for (const JournalRun& run : added) {
                steps.step();
                file.prepare(run);
                journal.add(run);
                if (!file.save(journal))
                    std::_Exit(3);
            }
            steps.step();
        });
        ASSERT_TRUE(killed) << k;
        Journal expected = laid;
        for (int i = 0; i < k; ++i)
            expected.add(added[static_cast<std::size_t>(i)]);
        EXPECT_EQ(loadedFrom(folder.path()), expected) << "killed before save " << k;
    }
}

TEST(JournalFile, ReadsEachTextAsTheCoderReadsItWhateverTheRunsSizes)
{
    // The text of a run, with the text given in place of its entries' list.
    const auto runText = [](std::string name, const std::string& entries = "[]") {
        std::string text = storeTextOf(Journal{{runNamed(std::move(name))}});
        text = text.substr(9, text.size() - 11);
        text.replace(text.find("\"entries\":[]"), 12, "\"entries\":" + entries);
        return text;
    };
    const std::string entry = R"({"fileID":1,"kind":"bundle","mode":0,"original":"\/a","owner":0,"size":1,)"
                              R"("trashed":"\/t\/a","viaHelper":false})";
    const std::string noOwner = R"({"fileID":1,"kind":"bundle","mode":0,"original":"\/a","size":1,)"
                                R"("trashed":"\/t\/a","viaHelper":false})";
    std::string many = "[";
    for (int e = 0; e < 3'000; ++e)
        many += (e ? "," : "") + entry;
    many += "]";
    const std::string a = runText("a");
    const std::string b = runText("b");
    // A key given twice counts with its last value, as in the parsed text.
    std::string twiceEntries = runText("twice", "[" + noOwner + "]");
    twiceEntries.insert(twiceEntries.size() - 1, ",\"entries\":[" + entry + "]");
    std::string twiceBad = runText("twiceBad", "[" + entry + "]");
    twiceBad.insert(twiceBad.size() - 1, ",\"entries\":[" + noOwner + "]");
    std::string skipsTwice = runText("skipsTwice");
    skipsTwice.insert(skipsTwice.size() - 1, R"(,"skipped":[{"path":"\/a","why":"bogus"}],"skipped":[])");
    std::string entriesNull = runText("null");
    entriesNull.insert(entriesNull.size() - 1, R"(,"entries":null)");
    std::string deeper = runText("deeper");
    deeper.insert(deeper.size() - 1, R"(,"unknown":{"entries":[5],"runs":[5]})");

    const std::pair<const char*, std::string> texts[] = {
        {"no runs", R"({"runs":[]})"},
        {"two runs", "{\"runs\":[" + a + "," + b + "]}"},
        {"one run of many entries", "{\"runs\":[" + runText("many", many) + "," + a + "]}"},
        {"the runs given twice", "{\"runs\":[" + a + "],\"runs\":[" + b + "]}"},
        {"the runs given twice, the last no list", "{\"runs\":[" + a + "],\"runs\":5}"},
        {"the runs given twice, the first no list", "{\"runs\":5,\"runs\":[" + b + "]}"},
        {"the runs given twice, the first with a run that does not decode",
         "{\"runs\":[" + runText("bad", "[" + noOwner + "]") + "],\"runs\":[" + b + "]}"},
        {"entries given twice, the first with one that does not decode", "{\"runs\":[" + twiceEntries + "]}"},
        {"entries given twice, the last with one that does not decode", "{\"runs\":[" + twiceBad + "]}"},
        {"skips given twice", "{\"runs\":[" + skipsTwice + "]}"},
        {"entries given twice, the last null", "{\"runs\":[" + entriesNull + "]}"},
        {"an entry without its owner",
         "{\"runs\":[" + a + "," + runText("bad", "[" + entry + "," + noOwner + "]") + "]}"},
        {"an entry that is no object", "{\"runs\":[" + runText("bad", "[5]") + "]}"},
        {"entries no list", "{\"runs\":[" + runText("bad", "{}") + "]}"},
        {"a run that is no object", "{\"runs\":[" + a + ",5]}"},
        {"a run that is a list", "{\"runs\":[[" + a + "]]}"},
        {"keys of the same names deeper down", "{\"other\":{\"runs\":[5]},\"runs\":[" + deeper + "]}"},
        {"no runs key", R"({"run":[]})"},
        {"a list at the top", "[{\"runs\":[" + a + "]}]"},
        {"text after the top object", "{\"runs\":[" + a + "]} x"},
        {"the text cut short", "{\"runs\":[" + a},
    };
    testsupport::TempFolder folder;
    for (const auto& [what, text] : texts) {
        std::optional<Journal> coder;
        try {
            const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
            coder = platform::decodeJSON<Journal>(text);
        } catch (const platform::DecodingError&) {
        }
        folder.write("journal.json", text);
        JournalFile file(folder.path(), "com.example.tests");
        const Journal loaded = file.load();
        EXPECT_EQ(file.lastLoad().state == StoreLoadState::loaded, coder.has_value()) << what;
        EXPECT_EQ(loaded, coder.value_or(Journal{})) << what;
        for (const auto& name : namesIn(folder.path()))
            fs::remove(folder / name);
    }
}

TEST(JournalFile, ReadsOlderRunsAndRefusesUnknownTexts)
{
    testsupport::TempFolder folder;
    const std::string run = R"({"appIDs":["a.b.c","d.e.f","g.h.i"],"appNames":["A"],"date":"2026-03-14T09:15:02Z",)"
                            R"("entries":[],"id":"6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8","purpose":"reset",)"
                            R"("skipped":[{"path":"/a","why":"WHY"}],"unknown":1})";
    const auto write = [&](std::string_view why) {
        std::string text = run;
        text.replace(text.find("WHY"), 3, why);
        folder.write("journal.json", R"({"runs":[)" + text + "]}");
    };

    write("stopped");
    JournalFile file(folder.path(), "com.example.tests");
    const Journal loaded = file.load();
    ASSERT_EQ(loaded.runs.size(), 1u);
    EXPECT_FALSE(loaded.runs[0].appTeams);
    EXPECT_FALSE(loaded.runs[0].putBack);
    EXPECT_FALSE(loaded.runs[0].dockTiles);
    EXPECT_EQ(loaded.runs[0].appIDs.size(), 3u);
    EXPECT_EQ(loaded.runs[0].skipped[0].why, Skip::Why::stopped);

    // One bad text spoils the whole file: it is moved aside and the journal starts empty, and saving
    // then writes a fresh file.
    write("bogus");
    EXPECT_EQ(file.load(), Journal{});
    EXPECT_EQ(file.lastLoad().state, StoreLoadState::undecodable);
    EXPECT_TRUE(file.canSave());
    const auto names = namesIn(folder.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("journal.unreadable-")) << names[0];
    ASSERT_TRUE(file.save(Journal{{runNamed("fresh")}}));
    EXPECT_EQ(namesIn(folder.path()).size(), 2u);
}

TEST(JournalFile, NeverSavesOverWhatItCouldNotRead)
{
    testsupport::TempFolder folder;
    JournalFile file(folder.path(), "com.example.tests");

    // A folder in the place of the file.
    folder.folder("journal.json/inside");
    EXPECT_EQ(file.load(), Journal{});
    EXPECT_EQ(file.lastLoad().state, StoreLoadState::unreadable);
    EXPECT_FALSE(file.canSave());
    EXPECT_FALSE(file.save(Journal{{runNamed("new")}}));
    EXPECT_TRUE(fs::is_directory(folder / "journal.json/inside"));
    fs::remove_all(folder / "journal.json");

    // A file that may not be read keeps its runs.
    const std::string stored = R"({"runs":[]} and more that is never looked at)";
    folder.write("journal.json", stored);
    fs::permissions(folder / "journal.json", fs::perms::none);
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] {
        JournalFile closed(folder.path(), "com.example.tests");
        return closed.load() == Journal{} && closed.lastLoad().state == StoreLoadState::unreadable &&
               !closed.canSave() && !closed.save(Journal{{runNamed("new")}});
    }));
    fs::permissions(folder / "journal.json", fs::perms::owner_read);
    EXPECT_EQ(contentOf(folder / "journal.json"), stored);
}

TEST(JournalFile, ChangesThatContinueNoJournalReadAreKeptAsideWithTheirRuns)
{
    // journal.json written whole, then one removal of four items saved as changes that continue it.
    JournalRun removal = runNamed("removal");
    for (int e = 0; e < 4; ++e)
        removal.entries.push_back(JournalEntry{.original = ItemPath("/Users/u/Library/Caches/x" + std::to_string(e)),
                                               .trashed = ItemPath("/Users/u/.Trash/x" + std::to_string(e))});
    const Journal laid{{runNamed("aa"), runNamed("bb")}};
    JournalRun putBack = removal;
    putBack.putBack = Date{1'790'000'000};
    const std::string undecodable = R"({"runs":[{"appIDs":[]}]})";
    struct Case {
        const char* what;
        /// Changes the files the save left.
        std::function<void(const testsupport::TempFolder&)> damage;
        /// What a load gives.
        Journal loads;
        /// Whether the changes are kept aside.
        bool keptAside;
    };
    const auto renamedFirst = [](Journal journal, std::string name) {
        journal.runs[0].appNames = {std::move(name)};
        return journal;
    };
    const Case cases[] = {
        {.what = "another journal.json of another size",
         .damage = [&](const auto& folder) { folder.write("journal.json", storeTextOf(Journal{{laid.runs[1]}})); },
         .loads = Journal{{laid.runs[1]}},
         .keptAside = true},
        {.what = "another journal.json of the same size",
         .damage =
             [&](const auto& folder) {
                 std::string text = contentOf(folder / "journal.json");
                 text.replace(text.find(R"(["aa"])"), 6, R"(["az"])");
                 folder.write("journal.json", text);
             },
         .loads = renamedFirst(laid, "az"),
         .keptAside = true},
        {.what = "journal.json undecodable, moved aside, the changes continuing it",
         .damage =
             [&](const auto& folder) {
                 std::string changes = contentOf(folder / JournalFile::changesName);
                 changes.replace(0, changes.find('\n'), JournalFile::changesHeader(undecodable));
                 folder.write("journal.json", undecodable);
                 folder.write(JournalFile::changesName, changes);
             },
         .loads = Journal{{removal}},
         .keptAside = true},
        // With no journal read, the changes' runs are in none: the journal in its place takes them.
        {.what = "journal.json undecodable, moved aside, the changes continuing the file before",
         .damage = [&](const auto& folder) { folder.write("journal.json", undecodable); },
         .loads = Journal{{removal}},
         .keptAside = true},
        {.what = "journal.json gone",
         .damage = [](const auto& folder) { fs::remove(folder / "journal.json"); },
         .loads = Journal{{removal}},
         .keptAside = true},
        // A header names its file in whole numbers, as the writer writes them.
        {.what = "a header whose numbers are not whole",
         .damage =
             [&](const auto& folder) {
                 std::string changes = contentOf(folder / JournalFile::changesName);
                 const std::size_t bytes = contentOf(folder / "journal.json").size();
                 const std::string header = changes.substr(0, changes.find('\n'));
                 changes.replace(0, header.size(),
                                 std::regex_replace(header, std::regex(R"("bytes":[0-9]+)"),
                                                    "\"bytes\":" + std::to_string(bytes) + ".0"));
                 folder.write(JournalFile::changesName, changes);
             },
         .loads = laid,
         .keptAside = true},
        {.what = "a header whose numbers are beyond any size",
         .damage =
             [&](const auto& folder) {
                 std::string changes = contentOf(folder / JournalFile::changesName);
                 changes.replace(0, changes.find('\n'), R"({"continues":{"bytes":1e300,"hash":4.9e37}})");
                 folder.write(JournalFile::changesName, changes);
             },
         .loads = laid,
         .keptAside = true},
        // A whole write killed before it deleted the changes before it: they hold nothing it lacks, the
        // removal's run as its second line leaves it.
        {.what = "the changes a whole write left behind",
         .damage =
             [&](const auto& folder) {
                 Journal whole = laid;
                 whole.add(putBack);
                 const std::string text = storeTextOf(Journal{{putBack}});
                 const std::string line = "{\"run\":" + text.substr(9, text.size() - 11) + "}\n";
                 folder.write(JournalFile::changesName, contentOf(folder / JournalFile::changesName) + line);
                 folder.write("journal.json", storeTextOf(whole));
             },
         .loads = Journal{{putBack, laid.runs[0], laid.runs[1]}},
         .keptAside = false},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder folder;
        {
            JournalFile file(folder.path(), "com.example.tests");
            ASSERT_TRUE(file.save(laid)) << c.what;
            Journal journal = file.load();
            journal.add(removal);
            ASSERT_TRUE(file.save(journal)) << c.what;
        }
        c.damage(folder);
        const std::string changes = contentOf(folder / JournalFile::changesName);

        std::vector<platform::LogEntry> logged;
        const auto sink = platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry); });
        JournalFile file(folder.path(), "com.example.tests");
        Journal journal = file.load();
        platform::log::setSink(sink);
        EXPECT_EQ(journal, c.loads) << c.what;
        const auto kept = file.changesKeptAs();
        ASSERT_EQ(kept.has_value(), c.keptAside) << c.what;
        if (kept) {
            EXPECT_EQ(kept->parent_path(), folder.path()) << c.what;
            EXPECT_TRUE(kept->filename().string().starts_with("journal-changes.unreadable-")) << kept->string();
            EXPECT_EQ(kept->extension(), ".jsonl") << c.what;
            EXPECT_EQ(contentOf(*kept), changes) << c.what;
            EXPECT_TRUE(std::ranges::any_of(logged, [&](const platform::LogEntry& entry) {
                return entry.level == platform::LogLevel::error &&
                       entry.message.find(kept->filename().string()) != std::string::npos;
            })) << c.what;
        }
        // The saves that follow, one written whole and one as changes, keep what was kept aside.
        for (const char* name : {"next", "after"}) {
            journal.add(runNamed(name));
            ASSERT_TRUE(file.save(journal)) << c.what;
        }
        EXPECT_EQ(loadedFrom(folder.path()), journal) << c.what;
        if (kept) {
            EXPECT_EQ(contentOf(*kept), changes) << c.what;
        }
        const auto names = namesIn(folder.path());
        EXPECT_EQ(std::ranges::count_if(names, [](const std::string& n) { return n.starts_with("journal-changes."); }),
                  c.keptAside ? 2 : 1)
            << c.what;
    }
}

TEST(JournalFile, ChangesWithALineThatCannotBeReadAreKeptAsideBeforeAnythingReplacesThem)
{
    // journal.json written whole, then one removal of four items saved as changes that continue it; then
    // the removal's line damaged, one of its quotes gone, and what may follow it.
    JournalRun removal = runNamed("removal");
    for (int e = 0; e < 4; ++e)
        removal.entries.push_back(JournalEntry{.original = ItemPath("/Users/u/Library/Caches/x" + std::to_string(e)),
                                               .trashed = ItemPath("/Users/u/.Trash/x" + std::to_string(e))});
    const Journal laid{{runNamed("aa"), runNamed("bb")}};
    const JournalRun big = bigRun("big", 800);
    const std::string bigText = storeTextOf(Journal{{big}});
    const std::string bigLine = "{\"run\":" + bigText.substr(9, bigText.size() - 11) + "}\n";
    struct Case {
        const char* what;
        std::string after;
        /// What a load gives.
        Journal loads;
    };
    const Case cases[] = {
        {.what = "the damaged line last", .after = "", .loads = laid},
        {.what = "a line of 200 KiB of garbage after it", .after = std::string(200 << 10, 'g') + "\n", .loads = laid},
        {.what = "a valid run of 800 entries after it",
         .after = bigLine,
         .loads = Journal{{big, laid.runs[0], laid.runs[1]}}},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder folder;
        {
            JournalFile file(folder.path(), "com.example.tests");
            ASSERT_TRUE(file.save(laid)) << c.what;
            Journal journal = file.load();
            journal.add(removal);
            ASSERT_TRUE(file.save(journal)) << c.what;
        }
        std::string changes = contentOf(folder / JournalFile::changesName);
        const std::size_t lineAt = changes.find('\n') + 1;
        ASSERT_EQ(changes.find("{\"run\":", lineAt), lineAt) << c.what;
        changes.erase(changes.find('"', lineAt + 8), 1);
        changes += c.after;
        folder.write(JournalFile::changesName, changes);

        std::vector<platform::LogEntry> logged;
        const auto sink = platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry); });
        JournalFile file(folder.path(), "com.example.tests");
        Journal journal = file.load();
        EXPECT_EQ(journal, c.loads) << c.what;
        // The next save, one more run after the damaged line, whether written whole or as changes.
        journal.add(runNamed("next"));
        ASSERT_TRUE(file.save(journal)) << c.what;
        platform::log::setSink(sink);
        EXPECT_EQ(loadedFrom(folder.path()), journal) << c.what;

        const auto kept = file.changesKeptAs();
        ASSERT_TRUE(kept.has_value()) << c.what;
        EXPECT_EQ(kept->parent_path(), folder.path()) << c.what;
        EXPECT_TRUE(kept->filename().string().starts_with("journal-changes.unreadable-")) << kept->string();
        EXPECT_EQ(kept->extension(), ".jsonl") << c.what;
        EXPECT_EQ(contentOf(*kept), changes) << c.what;
        EXPECT_TRUE(std::ranges::any_of(logged, [&](const platform::LogEntry& entry) {
            return entry.level == platform::LogLevel::error &&
                   entry.message.find(kept->filename().string()) != std::string::npos &&
                   entry.message.find("could not be read") != std::string::npos;
        })) << c.what;
    }
}

namespace {

/// The line of a run in the changes, as a save writes it.
std::string changesLineOf(const JournalRun& run)
{
    const std::string text = storeTextOf(Journal{{run}});
    return "{\"run\":" + text.substr(9, text.size() - 11) + "}";
}

/// Runs `body` in a child process whose files cannot grow until `body` lifts the limit
/// (`filesMayGrow`), as on a full disk; what it answers is what went wrong, empty when nothing did.
std::string withFilesHeld(const std::function<std::string()>& body)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        struct rlimit limit {};
        std::string failed;
        if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::getrlimit(RLIMIT_FSIZE, &limit) != 0)
            failed = "the size of files cannot be held";
        limit.rlim_cur = 0;
        if (failed.empty() && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            failed = "the size of files cannot be held";
        if (failed.empty())
            failed = body();
        const bool written = ::write(ends[1], failed.data(), failed.size()) == static_cast<ssize_t>(failed.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    std::string reported;
    char block[512];
    for (ssize_t got; (got = ::read(ends[0], block, sizeof block)) > 0;)
        reported.append(block, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = -1;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended before it told: " + reported;
    return reported;
}

/// Lets the files of the child of `withFilesHeld` grow again.
bool filesMayGrow()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

/// Whether an entry of the log at `level` holds each of the texts.
bool logs(const std::vector<platform::LogEntry>& logged, platform::LogLevel level,
          std::initializer_list<std::string_view> texts)
{
    return std::ranges::any_of(logged, [&](const platform::LogEntry& entry) {
        return entry.level == level && std::ranges::all_of(texts, [&](std::string_view text) {
                   return entry.message.find(text) != std::string::npos;
               });
    });
}

} // namespace

// Changes whose runs no journal in place holds, loaded on a full disk that keeps the load from writing
// the journal that takes them in: journal.json cannot be decoded (and is moved aside) or is missing, and
// the changes continue it or have a header that cannot be read. Quit with no later save, the next start
// still has each run in its journal, once, and keeps the changes aside as they were.
TEST(JournalFile, ChangesThatContinueAJournalMovedAsideOnAFullDiskGiveTheirRunsToTheNextStart)
{
    const std::string damaged = R"({"runs":[{"appIDs":1}]})";
    // "continues" lacks a quote.
    std::string unreadHeader = JournalFile::changesHeader(damaged);
    unreadHeader.erase(unreadHeader.find("continues\"") + 9, 1);
    const JournalRun removal = runNamed("removal");
    JournalRun putBack = removal;
    putBack.putBack = platform::Date::fromReferenceDate(700'000'100);
    struct Case {
        const char* what;
        /// journal.json, none when it is missing.
        std::optional<std::string> journal;
        std::string header;
        std::vector<JournalRun> lines;
        /// The run the journal holds then.
        JournalRun loads;
    };
    const Case cases[] = {
        {.what = "journal.json undecodable, the changes continuing it",
         .journal = damaged,
         .header = JournalFile::changesHeader(damaged),
         .lines = {removal},
         .loads = removal},
        {.what = "journal.json undecodable, the changes' header unreadable",
         .journal = damaged,
         .header = unreadHeader,
         .lines = {removal},
         .loads = removal},
        {.what = "journal.json missing, the changes' header unreadable, the run put back on a later line",
         .journal = std::nullopt,
         .header = unreadHeader,
         .lines = {removal, putBack},
         .loads = putBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        if (c.journal)
            folder.write("journal.json", *c.journal);
        std::string changes = c.header + "\n";
        for (const JournalRun& run : c.lines)
            changes += changesLineOf(run) + "\n";
        folder.write(JournalFile::changesName, changes);

        EXPECT_EQ(withFilesHeld([&]() -> std::string {
                      JournalFile file(folder.path(), "com.example.tests");
                      if (file.load() != Journal{{c.loads}})
                          return "the first load lacks the removal";
                      if (testsupport::contentOf(file.changesURL()) != changes || file.changesKeptAs())
                          return "the changes did not stay in place as they were";
                      return {};
                  }),
                  "");

        JournalFile file(folder.path(), "com.example.tests");
        EXPECT_EQ(file.load(), Journal{{c.loads}}) << "the removal's items lie in the Trash, recorded in no journal";
        // Written before the changes went aside, byte for byte.
        EXPECT_EQ(JournalFile(folder.path(), "com.example.tests").load(), Journal{{c.loads}});
        ASSERT_TRUE(file.changesKeptAs());
        EXPECT_EQ(testsupport::contentOf(*file.changesKeptAs()), changes);
        EXPECT_FALSE(fs::exists(file.changesURL()));
    }
}

TEST(JournalFile, ChangesWithALineThatCannotBeReadStayInPlaceUntilTheJournalWithTheirRunsIsWritten)
{
    // journal.json of two runs, then changes that continue it: a damaged line, then the line of a removal
    // the journal lacks; journal.json cannot be written when they are loaded.
    const Journal laid{{runNamed("aa"), runNamed("bb")}};
    const JournalRun removal = runNamed("removal");
    const Journal withRemoval{{removal, laid.runs[0], laid.runs[1]}};
    const auto lay = [&](const testsupport::TempFolder& folder) {
        EXPECT_TRUE(JournalFile(folder.path(), "com.example.tests").save(laid));
        const std::string changes = JournalFile::changesHeader(contentOf(folder / "journal.json")) +
                                    "\n{\"run\":{\"appIDs\n" + changesLineOf(removal) + "\n";
        folder.write(JournalFile::changesName, changes);
        return changes;
    };
    const auto keptAside = [](const fs::path& folder) {
        return std::ranges::count_if(
            namesIn(folder), [](const std::string& name) { return name.starts_with("journal-changes.unreadable-"); });
    };
    // The load, on a full disk: the run is in the journal in memory, and the changes that hold it stay
    // where they are, as they were.
    const auto loadHeld = [&](const testsupport::TempFolder& folder, const std::string& changes, JournalFile& file,
                              Journal& journal) -> std::string {
        std::vector<platform::LogEntry> logged;
        const auto sink = platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry); });
        journal = file.load();
        platform::log::setSink(sink);
        if (journal != withRemoval)
            return "the load lacks the removal";
        if (contentOf(folder / JournalFile::changesName) != changes || keptAside(folder.path()) != 0 ||
            file.changesKeptAs())
            return "the changes did not stay in place";
        if (contentOf(folder / "journal.json") != storeTextOf(laid))
            return "journal.json changed";
        if (!logs(logged, platform::LogLevel::error, {"could not be written", "stays where it is"}))
            return "the log does not say that the changes stay";
        return {};
    };

    {
        SCOPED_TRACE("quit with no later save");
        testsupport::TempFolder folder;
        const std::string changes = lay(folder);
        EXPECT_EQ(withFilesHeld([&] {
                      JournalFile file(folder.path(), "com.example.tests");
                      Journal journal;
                      return loadHeld(folder, changes, file, journal);
                  }),
                  "");
        // The next start takes the removal in again, writes it, and only then keeps the changes aside.
        JournalFile file(folder.path(), "com.example.tests");
        EXPECT_EQ(file.load(), withRemoval);
        EXPECT_EQ(loadedFrom(folder.path()), withRemoval);
        ASSERT_TRUE(file.changesKeptAs());
        EXPECT_EQ(contentOf(*file.changesKeptAs()), changes);
        EXPECT_FALSE(fs::exists(file.changesURL()));
    }
    {
        SCOPED_TRACE("a later save once the disk has room");
        testsupport::TempFolder folder;
        const std::string changes = lay(folder);
        Journal next = withRemoval;
        next.add(runNamed("next"));
        EXPECT_EQ(withFilesHeld([&]() -> std::string {
                      JournalFile file(folder.path(), "com.example.tests");
                      Journal journal;
                      if (auto held = loadHeld(folder, changes, file, journal); !held.empty())
                          return held;
                      if (!filesMayGrow())
                          return "the limit cannot be lifted";
                      std::vector<platform::LogEntry> logged;
                      const auto sink =
                          platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry); });
                      journal.add(next.runs.front());
                      const bool saved = static_cast<bool>(file.save(journal));
                      platform::log::setSink(sink);
                      if (!saved || loadedFrom(folder.path()) != next)
                          return "the save did not write the journal";
                      if (!file.changesKeptAs() || contentOf(*file.changesKeptAs()) != changes ||
                          fs::exists(file.changesURL()))
                          return "the changes were not kept aside once the journal was written";
                      if (!logs(logged, platform::LogLevel::error,
                                {file.changesKeptAs()->filename().string(), "could not be read"}))
                          return "the log does not say where the changes went";
                      return {};
                  }),
                  "");
        EXPECT_EQ(loadedFrom(folder.path()), next);
        EXPECT_EQ(keptAside(folder.path()), 1);
    }
}

TEST(JournalFile, ChangesWhoseHeaderCannotBeReadAreKeptAsideWithTheRunsTheJournalLacksTakenIn)
{
    // journal.json of two runs; changes that continue it, their header damaged: "continues" lacks a quote.
    const Journal laid{{runNamed("aa"), runNamed("bb")}};
    const JournalRun removal = runNamed("removal");
    JournalRun removalPutBack = removal;
    removalPutBack.putBack = Date{1'790'000'000};
    JournalRun aaPutBack = laid.runs[0];
    aaPutBack.putBack = Date{1'790'000'000};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        /// What a load gives.
        Journal loads;
        /// What the log says of the runs.
        const char* told;
    };
    const Case cases[] = {
        {.what = "a run the journal lacks",
         .lines = {changesLineOf(removal)},
         .loads = Journal{{removal, laid.runs[0], laid.runs[1]}},
         .told = "1 run of theirs under an id the journal lacked is now in it"},
        {.what = "a run the journal lacks, put back on a later line",
         .lines = {changesLineOf(removal), changesLineOf(removalPutBack)},
         .loads = Journal{{removalPutBack, laid.runs[0], laid.runs[1]}},
         .told = "1 run of theirs under an id the journal lacked is now in it"},
        {.what = "a run the journal holds, put back",
         .lines = {changesLineOf(aaPutBack)},
         .loads = laid,
         .told = "the journal keeps its own run of each id it held already"},
        {.what = "a run the journal holds, a damaged line, then a run it lacks",
         .lines = {changesLineOf(aaPutBack), "{\"run\":{\"appIDs", changesLineOf(removal)},
         .loads = Journal{{removal, laid.runs[0], laid.runs[1]}},
         .told = "1 more of their lines could not be read"},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder folder;
        ASSERT_TRUE(JournalFile(folder.path(), "com.example.tests").save(laid)) << c.what;
        std::string changes = JournalFile::changesHeader(contentOf(folder / "journal.json"));
        changes.erase(changes.find("continues\"") + 9, 1);
        for (const std::string& line : c.lines)
            changes += "\n" + line;
        changes += "\n";
        folder.write(JournalFile::changesName, changes);

        std::vector<platform::LogEntry> logged;
        const auto sink = platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry); });
        JournalFile file(folder.path(), "com.example.tests");
        Journal journal = file.load();
        platform::log::setSink(sink);
        EXPECT_EQ(journal, c.loads) << c.what;
        // Written before the changes went aside.
        EXPECT_EQ(loadedFrom(folder.path()), c.loads) << c.what;
        const auto kept = file.changesKeptAs();
        ASSERT_TRUE(kept) << c.what;
        EXPECT_EQ(kept->parent_path(), folder.path()) << c.what;
        EXPECT_EQ(contentOf(*kept), changes) << c.what;
        EXPECT_TRUE(logs(logged, platform::LogLevel::error,
                         {kept->filename().string(), "first line could not be read", c.told}))
            << c.what;
        EXPECT_FALSE(logs(logged, platform::LogLevel::error, {"continue no journal.json"})) << c.what;

        // The saves that follow keep it as it is.
        journal.add(runNamed("next"));
        ASSERT_TRUE(file.save(journal)) << c.what;
        EXPECT_EQ(loadedFrom(folder.path()), journal) << c.what;
        EXPECT_EQ(contentOf(*kept), changes) << c.what;
    }
}

TEST(JournalFile, ALastLineTornByTheProgramsEndIsToldInTheLog)
{
    // journal.json of two runs, then a removal and the put back of one of its runs saved as changes; the
    // program ended in the middle of the put back's line.
    const Journal laid{{runNamed("aa"), runNamed("bb")}};
    const JournalRun removal = runNamed("removal");
    JournalRun aaPutBack = laid.runs[0];
    aaPutBack.putBack = Date{1'790'000'000};
    for (const bool logBeside : {false, true}) {
        testsupport::TempFolder folder;
        {
            JournalFile file(folder.path(), "com.example.tests");
            ASSERT_TRUE(file.save(laid));
            Journal journal = file.load();
            journal.add(removal);
            ASSERT_TRUE(file.save(journal));
            ASSERT_TRUE(journal.update(aaPutBack));
            ASSERT_TRUE(file.save(journal));
        }
        const std::string changes = contentOf(folder / JournalFile::changesName);
        folder.write(JournalFile::changesName, changes.substr(0, changes.size() - 20));
        if (logBeside)
            folder.write("moves-" + removal.id.string() + ".log", "");

        std::vector<platform::LogEntry> logged;
        const auto sink = platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry); });
        JournalFile file(folder.path(), "com.example.tests");
        EXPECT_EQ(file.load(), (Journal{{removal, laid.runs[0], laid.runs[1]}})) << logBeside;
        platform::log::setSink(sink);
        // Lost for good only where no move log lies beside it to bring back a removal it may have held.
        EXPECT_EQ(logs(logged, platform::LogLevel::error,
                       {JournalFile::changesName, "cut short", "no move log lies beside it"}),
                  !logBeside);
        EXPECT_EQ(logs(logged, platform::LogLevel::notice, {JournalFile::changesName, "cut short", "move log"}),
                  logBeside);
    }
}

TEST(JournalFile, ASaveOnAFullDiskLeavesNoChangesBehind)
{
    // Each full disk in a child of its own: its files held to their size, or a small volume filled.
    const Journal laid{{runNamed("a")}};
    const auto laidOn = [&](const fs::path& folder) {
        JournalFile file(folder, "com.example.tests");
        return file.save(laid) && file.load() == laid;
    };
    // A save of one more run fails with the system's error and leaves the files as they were.
    const auto failsAndLeaves = [&](const fs::path& folder, const std::function<bool()>& fill, bool diskFull) {
        JournalFile file(folder, "com.example.tests");
        Journal journal = file.load();
        if (!fill())
            return false;
        journal.add(runNamed("b"));
        const auto saved = file.save(journal);
        if (saved || fs::exists(file.changesURL()))
            return false;
        // A full disk is told in one sentence, as the removal's detail shows it inside parentheses of its
        // own.
        if (diskFull && (saved.error().code != platform::FileError::fileWriteOutOfSpace ||
                         saved.error().description.find('(') != std::string::npos))
            return false;
        return loadedFrom(folder) == laid;
    };
    {
        testsupport::TempFolder folder;
        ASSERT_TRUE(laidOn(folder.path()));
        const pid_t child = ::fork();
        if (child == 0) {
            const bool passed = failsAndLeaves(
                folder.path(),
                [] {
                    const struct rlimit none {
                        0, 0
                    };
                    return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &none) == 0;
                },
                false);
            ::_exit(passed ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "files held to their size";
    }
    testsupport::TempFolder folder;
    const auto passed = testsupport::onOwnVolume(folder.path(), [&] {
        if (!laidOn(folder.path()))
            return false;
        return failsAndLeaves(
                   folder.path(),
                   [&] {
                       if (!testsupport::resize(folder.path(), "64k"))
                           return false;
                       std::ofstream filler(folder / "filler", std::ios::binary);
                       const std::string block(4096, 'x');
                       for (int i = 0; i < 1'000 && filler.write(block.data(), block.size()); ++i)
                           filler.flush();
                       return !filler.good();
                   },
                   true) &&
               fs::exists(folder / "filler");
    });
    if (!passed)
        GTEST_SKIP() << "no volume of its own here: the full disk is left to the size limit";
    EXPECT_TRUE(*passed) << "a full volume";
}

TEST(JournalFile, SavesKilledDuringTheAppendLoadEveryRunOnce)
{
    // Saves that each append their lines to the changes: runs added one, two or three at a time; and
    // over a journal of one big run, big runs added and put back, whose lines are long.
    JournalRun addedBig = bigRun("added big", 200);
    JournalRun bigPutBack = addedBig;
    bigPutBack.putBack = Date{1'790'000'000};
    struct Shape {
        const char* what;
        Journal laid;
        /// The runs of each save in the order their lines are written: each new or changed.
        std::vector<std::vector<JournalRun>> saves;
    };
    std::vector<Shape> shapes{{.what = "small runs", .laid = Journal{{runNamed("a"), runNamed("b")}}, .saves = {}},
                              {.what = "big runs",
                               .laid = Journal{{bigRun("big", 800), runNamed("a")}},
                               .saves = {{runNamed("added0")},
                                         {addedBig},
                                         {runNamed("added1")},
                                         {bigPutBack},
                                         {runNamed("added2"), runNamed("added3")},
                                         {runNamed("added4")}}}};
    for (int s = 0; s < 6; ++s) {
        std::vector<JournalRun> runs;
        for (int r = 0; r <= s % 3; ++r)
            runs.push_back(runNamed("added" + std::to_string(s) + "-" + std::to_string(r)));
        shapes[0].saves.push_back(std::move(runs));
    }
    // A run a load reads from a line: in its place when the journal holds it, else first.
    const auto put = [](Journal& journal, const JournalRun& run) {
        if (!journal.update(run))
            journal.add(run);
    };
    int killed = 0;
    for (const Shape& shape : shapes) {
        std::vector<JournalRun> lines;
        for (const auto& runs : shape.saves)
            lines.insert(lines.end(), runs.begin(), runs.end());
        const auto saveAll = [&](const fs::path& folder) {
            JournalFile file(folder, "com.example.tests");
            Journal journal = file.load();
            for (const auto& runs : shape.saves) {
                for (const JournalRun& run : runs)
                    put(journal, run);
                if (!file.save(journal))
                    return false;
            }
            return true;
        };
        const auto lay = [&](const testsupport::TempFolder& folder) {
            return JournalFile(folder.path(), "com.example.tests").save(shape.laid) &&
                   JournalFile(folder.path(), "com.example.tests").load() == shape.laid;
        };

        // The changes all saves write, line by line.
        std::string written;
        {
            testsupport::TempFolder folder;
            ASSERT_TRUE(lay(folder)) << shape.what;
            ASSERT_TRUE(saveAll(folder.path())) << shape.what;
            ASSERT_EQ(contentOf(folder / "journal.json"), storeTextOf(shape.laid)) << "every save appended";
            written = contentOf(folder / JournalFile::changesName);
        }
        // Killed inside the write that takes the changes past each byte: every line's first, second and
        // middle byte, its last byte and its line feed.
        std::vector<std::size_t> kills;
        for (std::size_t start = 0; start < written.size();) {
            const std::size_t end = written.find('\n', start);
            for (const std::size_t at : {start, start + 1, (start + end) / 2, end - 1, end})
                kills.push_back(at);
            start = end + 1;
        }
        ASSERT_GE(kills.size(), 40u) << shape.what;
        for (const std::size_t at : kills) {
            testsupport::TempFolder folder;
            ASSERT_TRUE(lay(folder)) << shape.what;
            {
                // A failed save means the write was cut short at the limit: the process ends right there.
                testsupport::StoppedWriter writer(at, [&] {
                    if (!saveAll(folder.path()))
                        ::raise(SIGSTOP);
                });
                ASSERT_TRUE(writer.stopped()) << shape.what << " at byte " << at;
                ASSERT_TRUE(writer.kill()) << shape.what << " at byte " << at;
                ++killed;
            }
            // Every run whose line reached the disk whole loads, once, in its place; a line that lacks
            // only its line feed is whole.
            const auto ended = std::count(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(at), '\n');
            const std::size_t whole = static_cast<std::size_t>(ended) + (written[at] == '\n');
            Journal expected = shape.laid;
            for (std::size_t i = 0; i + 1 < whole; ++i)
                put(expected, lines[i]);
            JournalFile file(folder.path(), "com.example.tests");
            Journal journal = file.load();
            EXPECT_EQ(journal, expected) << shape.what << " killed at byte " << at;
            // The next save goes on after what the kill tore.
            journal.add(runNamed("next"));
            ASSERT_TRUE(file.save(journal)) << shape.what << " at byte " << at;
            JournalFile after(folder.path(), "com.example.tests");
            EXPECT_EQ(after.load(), journal) << shape.what << " at byte " << at;
            // What a kill tore is no damage: nothing is kept aside.
            EXPECT_FALSE(after.changesKeptAs()) << shape.what << " at byte " << at;
        }
    }
    EXPECT_GE(killed, 80);
}
