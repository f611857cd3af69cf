/*
 * Checks the texts and states the log view shows for a journal of past runs. A JournalRun becomes
 * a LogRow with a title, a line of date, count and size, and a trailing control, while logDetails
 * lists its entries and skips. Most rows are made from a fixed date and a named time zone, so the
 * expected strings do not depend on where the tests run.
 */
#include "Uninstall/views/LogView/LogView.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace uninstall;
using namespace uninstall::views;

namespace {

// 2026-12-14 16:05:00 UTC.
constexpr platform::Date logMoment{1'797'264'300};

// Each size becomes one entry, with paths numbered x0, x1 and so on to keep them apart. No sizes
// give a run in which nothing was moved.
JournalRun logRun(std::vector<std::string> apps, std::vector<std::int64_t> sizes)
{
    JournalRun run;
    run.date = logMoment;
    run.appNames = std::move(apps);
    int n = 0;
    for (std::int64_t size : sizes)
        run.entries.push_back({.original = ItemPath("/Users/u/Library/Caches/x" + std::to_string(n++)), .size = size});
    return run;
}

} // namespace

TEST(LogPane, ReadingComesBeforeTheRunsAndTheEmptyLog)
{
    // Runs may be there already while reading goes on, and reading still wins; the count decides
    // only once it has ended.
    const std::tuple<bool, std::size_t, LogPane> cases[] = {
        {true, 0, LogPane::reading},
        {true, 2, LogPane::reading},
        {false, 2, LogPane::runs},
        {false, 0, LogPane::empty},
    };
    for (const auto& [reading, runs, expected] : cases)
        EXPECT_EQ(logPane(reading, runs), expected) << "reading " << reading << ", " << runs << " runs";
}

TEST(LogRows, TitleLineAndTrailingControl)
{
    // Each name is set apart, so that one read from right to left, or one that overrides the direction,
    // leaves the list's commas and order alone.
    EXPECT_EQ(runTitle({"A", "B", "C"}), "\u2068A\u2069, \u2068B\u2069, and \u2068C\u2069");
    EXPECT_EQ(runTitle({"A"}), "\u2068A\u2069");
    EXPECT_EQ(runTitle({"\u0645\u062D\u0631\u0631", "evil\u202Eog"}),
              "\u2068\u0645\u062D\u0631\u0631\u2069 and \u2068evil\u202Eog\u2069");
    EXPECT_EQ(runTitle({}), "Leftovers");

    const LogRow one = logRow(logRun({"Foo"}, {2000}), false, "UTC");
    EXPECT_EQ(one.title, "\u2068Foo\u2069");
    EXPECT_EQ(one.line, "Dec 14, 2026, 4:05\u202FPM \u00B7 1 item, 2 KB");
    EXPECT_EQ(one.trailing, LogTrailing::putBack);
    EXPECT_TRUE(one.putBackEnabled);
    // 16:05 UTC is 01:05 on the next day in Tokyo, nine hours ahead. The first 12 characters hold
    // just the date.
    EXPECT_EQ(logRow(logRun({"Foo"}, {2000}), false, "Asia/Tokyo").line.substr(0, 12), "Dec 15, 2026")
        << "the date is written in the zone asked for";

    const LogRow none = logRow(logRun({}, {}), false, "UTC");
    EXPECT_EQ(none.line, "Dec 14, 2026, 4:05\u202FPM \u00B7 0 items, 0 KB");
    EXPECT_EQ(none.trailing, LogTrailing::nothing) << "everything stayed: nothing to put back";

    // The run still has its two entries, so it is the putBack date that replaces the button with
    // the note.
    JournalRun back = logRun({"Foo"}, {1, 2});
    back.putBack = logMoment;
    EXPECT_EQ(logRow(back, false).trailing, LogTrailing::alreadyPutBack);
    EXPECT_FALSE(logRow(back, false).putBackEnabled);
    EXPECT_EQ(logRow(logRun({}, {1}), true).trailing, LogTrailing::putBack);
    EXPECT_FALSE(logRow(logRun({}, {1}), true).putBackEnabled) << "never while a move or put back runs";
}

TEST(LogRows, FollowTheJournalAndASweepMergedIntoARun)
{
    Journal journal;
    LogRows maker;
    EXPECT_TRUE(maker.rows(journal, false).empty());
    journal.add(logRun({"Old"}, {1000}));
    journal.add(logRun({"New"}, {2000}));
    // Both runs carry the same date, so their order comes from the journal, which puts the run
    // added last at the front.
    auto rows = maker.rows(journal, true, "UTC");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "\u2068New\u2069");
    EXPECT_EQ(rows[0].id, journal.runs[0].id);
    EXPECT_EQ(rows[1].title, "\u2068Old\u2069");

    // The sweep adds what the app wrote again to the same run: its size follows.
    JournalRun swept = journal.runs[0];
    // The sizes add up to 2000 + 3000 bytes, hence 5 KB. The same maker is asked again, so a row
    // it made earlier must not outlive a change to its run.
    swept.entries.push_back({.original = ItemPath("/Users/u/Library/Logs/x"), .size = 3000});
    ASSERT_TRUE(journal.update(swept));
    rows = maker.rows(journal, true, "UTC");
    EXPECT_TRUE(rows[0].line.ends_with("2 items, 5 KB")) << rows[0].line;
    EXPECT_TRUE(rows[1].line.ends_with("1 item, 1 KB")) << rows[1].line;

    // A put back turns the button into the note; the end of a move enables the button again.
    JournalRun back = journal.runs[1];
    back.putBack = logMoment;
    ASSERT_TRUE(journal.update(back));
    rows = maker.rows(journal, false, "UTC");
    EXPECT_EQ(rows[1].trailing, LogTrailing::alreadyPutBack);
    EXPECT_EQ(rows[0].trailing, LogTrailing::putBack);
    EXPECT_TRUE(rows[0].putBackEnabled);
}

TEST(LogDetails, ShortenHomePathsAndListSkipsAfterEntries)
{
    const ItemPath home("/Users/u");
    // The home folder is matched by whole path components: /Users/uu begins with the same
    // characters as /Users/u but lies outside it and stays as it is.
    const std::pair<const char*, const char*> paths[] = {
        {"/Users/u/Library/Caches/x", "~/Library/Caches/x"},
        {"/Users/u", "~"},
        {"/Users/uu/Library", "/Users/uu/Library"},
        {"/Library/Caches/x", "/Library/Caches/x"},
    };
    for (auto [path, shown] : paths)
        EXPECT_EQ(shortPath(ItemPath(path), home), shown);

    JournalRun run = logRun({"Foo"}, {2000, 0});
    run.skipped = {{.path = ItemPath("/a/b.plist"), .why = Skip::Why::notFound},
                   {.path = ItemPath("/a/<b>c.plist"), .why = Skip::Why::stopped}};
    std::vector<std::pair<std::string, bool>> lines;
    for (const LogDetail& detail : logDetails(run, home))
        lines.emplace_back(detail.text, detail.skip);
    // Entries show their shortened path and size, even a size of 0, whereas a skip shows only its
    // file name and why it stayed. The angle brackets come through unchanged, so the text is plain
    // and not markup.
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, bool>>{
                         {"\u2068~/Library/Caches/x0\u2069 \u00B7 2 KB", false},
                         {"\u2068~/Library/Caches/x1\u2069 \u00B7 0 KB", false},
                         {"\u2068b.plist\u2069: Already gone", true},
                         {"\u2068<b>c.plist\u2069: You stopped the move before it got here", true}}));
}
