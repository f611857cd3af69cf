/*
 * Exercises a store that keeps one value as a JSON file, on real files in temporary folders.
 * Loading sorts what it finds into missing, undecodable and unreadable, and canSaveOver() tells
 * the caller whether a save would destroy content that exists nowhere else. Undecodable files are
 * moved aside under a dated name, and unreadable ones stay where they are. Saving is checked to be
 * all or nothing: after a refused, failed or killed save the old file must still be whole.
 */
#include "TessaryKit/store/JSONFileStore.h"

#include "platform/log/Log.h"
#include "platform/text/FileNames.h"
#include "testsupport/StoppedWriter.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <regex>
#include <sstream>

using platform::Date;
using tessary::JSONFileStore;
using tessary::StoreLoadState;
namespace fs = std::filesystem;

using testsupport::contentOf;
using testsupport::namesIn;

namespace {

// A sample value with the kinds of field whose written form needs care: text, a date, a list and
// an optional number.
struct Record {
    std::string name;
    Date when;
    std::vector<std::string> paths;
    std::optional<int> count;
    friend bool operator==(const Record&, const Record&) = default;
};

// An empty count leaves its key out of the saved text altogether; it is not written as null.
void to_json(platform::JSON& json, const Record& record)
{
    json = platform::JSON::object();
    platform::json::put(json, "name", record.name);
    platform::json::put(json, "when", record.when);
    platform::json::put(json, "paths", record.paths);
    platform::json::put(json, "count", record.count);
}

// A file without name, when or paths fails to decode, whereas a missing count is accepted and
// reads as empty.
void from_json(const platform::JSON& json, Record& record)
{
    record.name = platform::json::field<std::string>(json, "name");
    record.when = platform::json::field<Date>(json, "when");
    record.paths = platform::json::field<std::vector<std::string>>(json, "paths");
    record.count = platform::json::field<std::optional<int>>(json, "count");
}

// Collects the log entries written while it lives.
class LogCapture {
public:
    LogCapture()
    {
        // The replaced sink is kept for the destructor to restore. Entries of every category are
        // recorded here, so the tests that count them also notice unrelated ones.
        previous_ = platform::log::setSink([this](const platform::LogEntry& entry) {
            std::lock_guard guard(lock_);
            entries_.push_back(entry);
        });
    }
    ~LogCapture() { platform::log::setSink(previous_); }
    std::vector<platform::LogEntry> entries()
    {
        std::lock_guard guard(lock_);
        return entries_;
    }

private:
    platform::log::Sink previous_;
    std::mutex lock_;
    std::vector<platform::LogEntry> entries_;
};

// Anchored at the end only, and used with regex_search, so the original name may stand in front.
const std::regex quarantined(R"(\.unreadable-\d{8}-\d{6}\.json$)");

} // namespace

TEST(JSONFileStore, AMissingFileLoadsAsAbsentAndCreatesNothing)
{
    testsupport::TempFolder base;
    LogCapture log;
    const JSONFileStore<Record> store(base / "missing/journal.json", "com.example.app");
    const auto result = store.loadResult();
    EXPECT_EQ(result.state, StoreLoadState::missing);
    EXPECT_FALSE(result.value);
    // With no file there is nothing to lose, so saving is allowed.
    EXPECT_TRUE(result.canSaveOver());
    EXPECT_FALSE(store.load());
    EXPECT_FALSE(fs::exists(base / "missing"));
    // A missing file is an ordinary first start and is not reported as an error.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(store.fileName(), "journal.json");
    store.remove(); // already gone: nothing happens
}

TEST(JSONFileStore, SavesSortedCompactTextWithWholeSecondsIntoANewFolderChain)
{
    testsupport::TempFolder base;
    const JSONFileStore<Record> store(base / "a/b/c/journal.json", "com.example.app");
    // The sample has a slash, a letter outside ASCII and a fraction of a second. The text below
    // must have its keys sorted, the slashes escaped, the é kept as it is and the time cut to
    // whole seconds.
    const Record record{"Zed/One", Date{1'709'208'000.75}, {"/Users/a", "é"}, 3};
    ASSERT_TRUE(store.save(record));
    EXPECT_EQ(contentOf(store.url()),
              R"({"count":3,"name":"Zed\/One","paths":["\/Users\/a","é"],"when":"2024-02-29T12:00:00Z"})");
    // The .75 is cut off and not rounded up, so a record with a fraction does not come back equal
    // to the one saved.
    Record expected = record;
    expected.when = Date{1'709'208'000};
    EXPECT_EQ(store.load(), expected);
    // Nothing but the file itself is left beside it.
    EXPECT_EQ(namesIn(base / "a/b/c"), std::vector<std::string>{"journal.json"});

    // A second save replaces the whole file.
    ASSERT_TRUE(store.save(Record{"n", Date{0}, {}, std::nullopt}));
    // The count from the first save must be gone: the file is replaced and not merged with the new
    // value.
    EXPECT_EQ(contentOf(store.url()), R"({"name":"n","paths":[],"when":"1970-01-01T00:00:00Z"})");
    store.remove();
    EXPECT_FALSE(fs::exists(store.url()));
}

TEST(JSONFileStore, UndecodableFilesAreMovedAsideAndLoadAsAbsent)
{
    // Each content fails at a different depth: nothing at all, cut-off text, a list at the root, a
    // missing date, and a date of the wrong type.
    const char* contents[] = {
        "",
        "{",
        "[1,2]",
        R"({"name":"x","paths":[]})",
        // Dates must be ISO 8601 text; a number is not read as one.
        R"({"name":"x","when":700000000,"paths":[]})",
    };
    for (const char* content : contents) {
        // Folder and log are made anew for each content, so the single entry expected below
        // belongs to this round.
        testsupport::TempFolder base;
        LogCapture log;
        const auto file = base.write("journal.json", content);
        const JSONFileStore<Record> store(file, "com.example.app");
        const auto result = store.loadResult();
        EXPECT_EQ(result.state, StoreLoadState::undecodable) << content;
        EXPECT_FALSE(result.value);
        ASSERT_TRUE(result.movedTo) << content;
        // The bad file has left the path and its bytes are kept under the new name, so a save
        // loses nothing.
        EXPECT_TRUE(result.canSaveOver());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(contentOf(*result.movedTo), content);
        const std::string moved = result.movedTo->filename().string();
        EXPECT_TRUE(std::regex_search(moved, quarantined)) << moved;
        // The prefix is 19 characters long: "journal." has 8 and "unreadable-" has 11.
        EXPECT_EQ(moved.substr(0, 19), "journal.unreadable-");

        // Taken before the second load below, so the count covers the first load only.
        const auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].subsystem, "com.example.app");
        EXPECT_EQ(entries[0].category, "store");
        EXPECT_EQ(entries[0].level, platform::LogLevel::error);
        EXPECT_THAT(entries[0].message, testing::StartsWith("journal.json unreadable, moved to " + moved + ": "));

        // The next load finds no file.
        EXPECT_EQ(store.loadResult().state, StoreLoadState::missing);
    }
}

TEST(JSONFileStore, NamesTheMovedFileAfterTheLastExtension)
{
    // A fixed time makes the whole name predictable, and its one-digit parts show the padding:
    // 9:15:02 becomes 091502.
    const platform::LocalTime time{2026, 3, 14, 9, 15, 2};
    // Only the last extension is split off, a name without one gets .json, and a leading dot
    // belongs to the name and does not start an extension.
    const std::pair<const char*, const char*> cases[] = {
        {"journal.json", "journal.unreadable-20260314-091502.json"},
        {"state", "state.unreadable-20260314-091502.json"},
        {"a.b.json", "a.b.unreadable-20260314-091502.json"},
        {".hidden", ".hidden.unreadable-20260314-091502.json"},
    };
    for (auto [name, expected] : cases)
        EXPECT_EQ(JSONFileStore<Record>::unreadableName(name, time), expected);

    testsupport::TempFolder base;
    for (const char* name : {"state", "a.b.json"}) {
        const JSONFileStore<Record> store(base.write(name, "nonsense"), "com.example.app");
        const auto moved = store.loadResult().movedTo;
        ASSERT_TRUE(moved);
        const std::string stem = platform::deletingPathExtension(name);
        // The 12 added characters are ".unreadable-". The date and time after them depend on the
        // clock and are not compared.
        EXPECT_EQ(moved->filename().string().substr(0, stem.size() + 12), stem + ".unreadable-");
    }
}

TEST(JSONFileStore, AFileThatCannotBeMovedAsideStaysAndMustNotBeSavedOver)
{
    testsupport::TempFolder base;
    LogCapture log;
    const auto file = base.write("journal.json", "not json");
    // Take every name the move could pick in the next seconds.
    const Date now = Date::now();
    // The dated names change once a second, so five files block the move from now until four
    // seconds later. The load has to happen within that time.
    for (int second = 0; second < 5; ++second)
        base.write(JSONFileStore<Record>::unreadableName("journal.json", platform::LocalTime::of(now.adding(second))),
                   "taken");
    const JSONFileStore<Record> store(file, "com.example.app");
    const auto result = store.loadResult();
    EXPECT_EQ(result.state, StoreLoadState::undecodable);
    EXPECT_FALSE(result.movedTo);
    // The only copy of the content still sits at the path, so a save would destroy it.
    EXPECT_FALSE(result.canSaveOver());
    EXPECT_EQ(contentOf(file), "not json");
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    // The message gives both reasons: in brackets why the file did not decode, and at the end why
    // it was not moved.
    EXPECT_THAT(entries[0].message, testing::StartsWith("journal.json unreadable (dataCorrupted: "));
    EXPECT_THAT(entries[0].message, testing::HasSubstr(") and not moved: "));
}

TEST(JSONFileStore, AFileThatExistsButCannotBeReadIsToldApartFromAMissingOne)
{
    testsupport::TempFolder base;
    // A folder in the place of the file.
    base.folder("journal.json");
    const JSONFileStore<Record> folderStore(base / "journal.json", "com.example.app");
    auto result = folderStore.loadResult();
    // Unreadable differs from undecodable in that the content was never seen. Nothing is known to
    // be wrong with it, so it is neither moved nor to be saved over.
    EXPECT_EQ(result.state, StoreLoadState::unreadable);
    EXPECT_FALSE(result.canSaveOver());
    EXPECT_TRUE(fs::is_directory(base / "journal.json"));

    // A file without read permission.
    const auto file = base.write("closed/journal.json", R"({"name":"x","when":"2024-02-29T12:00:00Z","paths":[]})");
    fs::permissions(file, fs::perms::none);
    // Root may read a file whatever its mode, so the check has to run as an ordinary user to meet
    // the refusal.
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] {
        const auto closed = JSONFileStore<Record>(file, "com.example.app").loadResult();
        return closed.state == StoreLoadState::unreadable && !closed.canSaveOver() && closed.error &&
               closed.error->code == platform::FileError::fileReadNoPermission;
    }));
    // The permissions are given back so that the test itself can read the file and see that it is
    // unchanged.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(contentOf(file), R"({"name":"x","when":"2024-02-29T12:00:00Z","paths":[]})");

    // A named pipe, which a plain open would wait on until a writer came.
    const auto pipe = base.fifo("piped/journal.json");
    // The load runs on a thread of its own, so that one stuck on the pipe can be noticed and does
    // not hang the test.
    auto loading =
        std::async(std::launch::async, [&] { return JSONFileStore<Record>(pipe, "com.example.app").loadResult(); });
    // When time runs out, opening the pipe for writing gives the stuck load its writer. Without
    // that, get() below would wait forever.
    if (loading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::ofstream release(pipe);
        ADD_FAILURE() << "the load waited for a writer";
    }
    result = loading.get();
    EXPECT_EQ(result.state, StoreLoadState::unreadable);
    EXPECT_FALSE(result.value);
    EXPECT_FALSE(result.canSaveOver());
    // The pipe must still be a pipe, neither moved aside nor replaced by a file.
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

TEST(JSONFileStore, AFailedSaveLeavesTheOldFileWhole)
{
    testsupport::TempFolder base;
    // A file where a folder of the chain should be.
    base.write("blocked", "x");
    // The save would have to make the folder "inner" below a plain file, which cannot work, and it
    // must not clear that file out of the way.
    const JSONFileStore<Record> blocked(base / "blocked/inner/journal.json", "com.example.app");
    EXPECT_FALSE(blocked.save(Record{}));
    EXPECT_EQ(contentOf(base / "blocked"), "x");

    // A folder that may not be written: the old file stays, no temporary file is left.
    const auto file = base.write("locked/journal.json", "old");
    // The folder can be listed and entered, but no entry can be made in it. A save puts a new file
    // beside the old one, so the folder's permissions decide whether it can.
    fs::permissions(base / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The file itself is open to everyone, so only the folder can be the cause of the refusal.
    fs::permissions(file, fs::perms::all);
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] {
        const auto saved = JSONFileStore<Record>(file, "com.example.app").save(Record{"new", Date{0}, {}, 1});
        return !saved && saved.error().code == platform::FileError::fileWriteNoPermission;
    }));
    EXPECT_EQ(contentOf(file), "old");
    EXPECT_EQ(namesIn(base / "locked"), std::vector<std::string>{"journal.json"});
}

TEST(JSONFileStore, AValueThatWouldComeBackDifferentIsNotSavedAndTheOldFileStays)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    // None of these values has a faithful written form. \xE9 alone is not UTF-8, 10^18 seconds
    // lies far beyond four-digit years, and -62,167,219,201 is one second before the year 0
    // begins.
    const std::pair<const char*, Record> cases[] = {
        {"text that is not UTF-8", Record{"caf\xE9", Date{0}, {}, 1}},
        {"a path that is not UTF-8", Record{"n", Date{0}, {"/Users/a/\xC0\xC0"}, 1}},
        {"a date of 10^18 seconds", Record{"n", Date{1e18}, {}, 1}},
        {"a date before the year 0", Record{"n", Date{-62'167'219'201}, {}, 1}},
        {"a date that is not a number", Record{"n", Date{nan}, {}, 1}},
        {"a date that is infinite", Record{"n", Date{infinity}, {}, 1}},
    };
    testsupport::TempFolder base;
    const auto file = base.write("journal.json", R"({"name":"old","when":"2024-02-29T12:00:00Z","paths":[]})");
    const JSONFileStore<Record> store(file, "com.example.app");
    for (const auto& [what, record] : cases) {
        const auto saved = store.save(record);
        ASSERT_FALSE(saved) << what;
        EXPECT_EQ(saved.error().code, platform::FileError::coderInvalidValue) << what;
        // Loading after each refusal shows that the old file is still in place and still decodes.
        EXPECT_EQ(store.load(), (Record{"old", Date{1'709'208'000}, {}, std::nullopt})) << what;
    }
    // Numbers that are not finite would be written as null.
    const JSONFileStore<std::map<std::string, double>> ratios(base.write("ratios.json", R"({"a":0.5})"),
                                                              "com.example.app");
    for (double ratio : {nan, infinity, -infinity}) {
        // One good number stands beside the bad one: a single bad entry must refuse the whole
        // value and not just be left out.
        const auto saved = ratios.save({{"a", 1}, {"b", ratio}});
        ASSERT_FALSE(saved) << ratio;
        EXPECT_EQ(saved.error().code, platform::FileError::coderInvalidValue);
    }
    EXPECT_EQ(ratios.load(), (std::map<std::string, double>{{"a", 0.5}}));
    // No temporary file and no moved-aside copy may remain after all the refused saves.
    EXPECT_EQ(namesIn(base.path()), (std::vector<std::string>{"journal.json", "ratios.json"}));
}

TEST(JSONFileStore, ASaveKilledMidWriteKeepsTheOldFileAndTheNextSaveClearsWhatItLeft)
{
    testsupport::TempFolder base;
    const JSONFileStore<Record> store(base / "journal.json", "com.example.app");
    const Record old{"old", Date{0}, {}, 1};
    ASSERT_TRUE(store.save(old));
    // At 31 characters a path, the list alone comes to over 1.5 million bytes, so the save is long
    // enough to be stopped partway.
    const Record large{"large", Date{0}, std::vector<std::string>(50'000, "/Users/fixture/Library/Caches/x"), 2};
    // Each killed save leaves its new file beside the old one, which the next save takes away.
    for (int round = 0; round < 3; ++round) {
        // The save is stopped while it writes and then killed, so it gets no chance to tidy up
        // after itself.
        testsupport::StoppedWriter writer(8192, [&] { (void)store.save(large); });
        ASSERT_TRUE(writer.stopped());
        ASSERT_TRUE(writer.kill());
        // The two names are the old file and one unfinished new one. The number stays at two in
        // each round because every save clears what the round before left; otherwise it would grow
        // to four.
        EXPECT_EQ(namesIn(base.path()).size(), 2u);
        // The unfinished file beside it must not affect a load, which reads the old record whole.
        EXPECT_EQ(store.load(), old);
    }
    const Record next{"next", Date{60}, {}, 3};
    ASSERT_TRUE(store.save(next));
    // A save that runs to its end also removes the last leftover, so only the file itself remains.
    EXPECT_EQ(namesIn(base.path()), std::vector<std::string>{"journal.json"});
    EXPECT_EQ(store.load(), next);
}
