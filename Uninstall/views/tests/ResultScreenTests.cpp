/*
 * Checks how an Outcome becomes the result screen, both after a move to the Trash and after a put
 * back. The move and put back tests start from fooOutcome, change the part they are about, and
 * read the answer from resultScreen, with skippedList and stayedList giving the rows behind its
 * counts. The second argument of resultScreen is the id of a run being swept, or nothing. The rule
 * that ties them together is that counts, headings and rows agree, and that an item is counted
 * under one heading.
 */
#include "Uninstall/views/ResultScreen/ResultScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace uninstall;
using namespace uninstall::views;

namespace {

// The place in the Trash is made from the last part of the path, so /Applications/Foo.app becomes
// /Users/u/.Trash/Foo.app. These are just paths in a record; no file has to exist.
JournalEntry resultEntry(const char* path, Kind kind, std::int64_t size)
{
    return {.original = ItemPath(path),
            .trashed = ItemPath(std::string("/Users/u/.Trash/") + ItemPath(path).name()),
            .size = size,
            .kind = kind};
}

// The kind is fixed, as the reasons checked here follow from the tier and needsRoot. A test that
// wants the password reason sets needsRoot itself.
Match resultMatch(const char* path, Tier tier = Tier::certain)
{
    Match match;
    match.path = ItemPath(path);
    match.kind = Kind::support;
    match.tier = tier;
    return match;
}

// Foo uninstalled: its bundle and one cache moved, a plist skipped as gone.
Outcome fooOutcome()
{
    // The tests count on these numbers: one bundle and one other entry, 4,000,000 + 1,000,000
    // bytes, and one skip. The bundle has to stay the first entry, since some tests erase the
    // first to get a run without the app.
    JournalRun run;
    run.purpose = Purpose::uninstall;
    run.appNames = {"Foo"};
    run.appIDs = {"com.example.foo"};
    run.entries = {resultEntry("/Applications/Foo.app", Kind::bundle, 4'000'000),
                   resultEntry("/Users/u/Library/Caches/com.example.foo", Kind::caches, 1'000'000)};
    run.skipped = {
        {.path = ItemPath("/Users/u/Library/Preferences/com.example.foo.plist"), .why = Skip::Why::notFound}};
    // An absent stayed is not an empty one: here nothing is said about what stayed, while an empty
    // list makes the line say that nothing is left.
    return {.run = run, .putBack = std::nullopt, .area = Area::apps, .stayed = std::nullopt, .retry = {}};
}

} // namespace

TEST(ResultScreenMove, CountsBytesOffersPutBackAndThePrivacyRow)
{
    const Outcome outcome = fooOutcome();
    const ResultScreen screen = resultScreen(outcome, std::nullopt);
    EXPECT_FALSE(screen.isPutBack);
    // The value is the sum of the entries' sizes, and the skipped plist adds nothing to it.
    EXPECT_EQ(screen.value, 5'000'000);
    // The counter takes a fraction, as a value on its way to the total can be one; 4,999,999.7
    // already reads as the full 5 MB.
    EXPECT_EQ(counterText(false, 4'999'999.7), "5 MB");
    // The bundle is told by the app's name, so of the two entries just one counts as a file of it.
    EXPECT_EQ(screen.line, "Foo and 1 of its files are in the Trash. They stay on your Mac until you empty the Trash.");
    // A row shows the last part of the path and not the folder.
    EXPECT_EQ(skippedList(outcome), (std::vector<NamedReason>{{"com.example.foo.plist", "Already gone"}}));
    EXPECT_EQ(screen.skippedCount, 1U);
    EXPECT_TRUE(screen.offersPutBack);
    EXPECT_TRUE(screen.showsPrivacy);
    EXPECT_FALSE(screen.showsTryAgain);
    EXPECT_TRUE(screen.stayedTitle.empty());

    // The offer goes while the run is swept, once it was put back, and for a run that moved nothing.
    EXPECT_FALSE(resultScreen(outcome, outcome.run.id).offersPutBack);
    // Another run's sweep doesn't matter: the offer goes only when the id is this run's own.
    EXPECT_TRUE(resultScreen(outcome, platform::UUID::random()).offersPutBack);
    Outcome putBack = outcome;
    // The date on the run is enough to end the offer, even though this outcome holds no put back
    // result.
    putBack.run.putBack = platform::Date{1'790'000'000};
    EXPECT_FALSE(resultScreen(putBack, std::nullopt).offersPutBack);
    Outcome nothing = outcome;
    nothing.run.entries.clear();
    EXPECT_FALSE(resultScreen(nothing, std::nullopt).offersPutBack);
}

TEST(ResultScreenMove, ThePrivacyRowFollowsAnAppBundleThatWent)
{
    // The defaults let a case name just what sets it apart. A case without a purpose is an
    // uninstall, and shows is false unless stated.
    struct Case {
        const char* name = "";
        Purpose purpose = Purpose::uninstall;
        std::vector<std::string> appIDs = {};
        std::vector<JournalEntry> entries = {};
        bool shows = false;
    };
    const JournalEntry bundle = resultEntry("/Applications/Foo.app", Kind::bundle, 4'000'000);
    const JournalEntry cache = resultEntry("/Users/u/Library/Caches/com.example.foo", Kind::caches, 1'000'000);
    const JournalEntry extension =
        resultEntry("/Users/u/Library/Application Support/Google/Chrome/Default/Extensions/abcdefghijklmnop",
                    Kind::browserExtension, 20'000);
    // Neither the purpose nor an app id decides this: the extension's removal and the leftovers in
    // the Trash have both and still show no row. Only the first case has a bundle among its
    // entries, and it alone shows the row.
    const Case cases[] = {
        {.name = "an app uninstalled", .appIDs = {"com.example.foo"}, .entries = {bundle, cache}, .shows = true},
        {.name = "leftovers of removed apps", .purpose = Purpose::leftovers, .entries = {cache}},
        // An extension's removal is saved as an uninstall of an "app" whose id names the extension.
        {.name = "an extension", .appIDs = {"extension.chrome.abcdefghijklmnop"}, .entries = {extension}},
        {.name = "the leftovers of an app in the Trash", .appIDs = {"com.example.foo"}, .entries = {cache}},
        {.name = "an app reset", .purpose = Purpose::reset, .appIDs = {"com.example.foo"}, .entries = {cache}},
        {.name = "an uninstall that moved nothing", .appIDs = {"com.example.foo"}},
        {.name = "items tried again", .purpose = Purpose::items, .entries = {cache}},
    };
    for (const Case& c : cases) {
        Outcome outcome = fooOutcome();
        outcome.run.purpose = c.purpose;
        outcome.run.appIDs = c.appIDs;
        // Keeps one name for each id, and none for the runs without an app, so the two lists stay
        // the same length.
        outcome.run.appNames.assign(c.appIDs.size(), "Foo");
        outcome.run.entries = c.entries;
        EXPECT_EQ(resultScreen(outcome, std::nullopt).showsPrivacy, c.shows) << c.name;
    }
}

TEST(ResultScreenMove, RetryMatchesNameThePasswordAndLeaveTheSkippedList)
{
    Outcome outcome = fooOutcome();
    // Both refused paths go into the skipped list and into retry, the way the outcome looks when
    // the password wasn't given. With the plist from fooOutcome that makes three skips, two of
    // which can be tried again.
    outcome.run.skipped.push_back(
        {.path = ItemPath("/Library/LaunchDaemons/com.example.foo.plist"), .why = Skip::Why::refused});
    outcome.run.skipped.push_back({.path = ItemPath("/Library/Application Support/Foo"), .why = Skip::Why::refused});
    outcome.retry = {resultMatch("/Library/LaunchDaemons/com.example.foo.plist"),
                     resultMatch("/Library/Application Support/Foo")};
    const ResultScreen screen = resultScreen(outcome, std::nullopt);
    // The 2 is the number of matches to retry. In this form the line leaves out the other file
    // that moved and how long the items stay in the Trash.
    EXPECT_EQ(screen.line, "Foo is in the Trash. 2 files in system folders stayed because the password wasn't given.");
    EXPECT_EQ(skippedList(outcome), (std::vector<NamedReason>{{"com.example.foo.plist", "Already gone"}}))
        << "a skip that can be tried again is not listed";
    // Three skips less the two in retry leave one, the same as the rows in the list.
    EXPECT_EQ(screen.skippedCount, 1U);
    EXPECT_TRUE(screen.showsTryAgain);

    // A move stopped with two items still to go lists both as stopped, though they could move later.
    Outcome stopped = fooOutcome();
    // These replace the plist skip, and retry stays empty, so nothing takes them off the list.
    stopped.run.skipped = {{.path = ItemPath("/Users/u/Library/Logs/Foo"), .why = Skip::Why::stopped},
                           {.path = ItemPath("/Users/u/Library/Foo.db"), .why = Skip::Why::stopped}};
    EXPECT_EQ(resultScreen(stopped, std::nullopt).skippedCount, 2U);
    EXPECT_EQ(skippedList(stopped), (std::vector<NamedReason>{{"Foo", "You stopped the move before it got here"},
                                                              {"Foo.db", "You stopped the move before it got here"}}));

    // Without the app itself in the Trash the line is the usual one.
    outcome.run.entries.erase(outcome.run.entries.begin());
    // With the bundle gone just the cache is left, so the line counts 1 item and names no app. The
    // password isn't mentioned either, although retry still holds two matches.
    EXPECT_EQ(resultScreen(outcome, std::nullopt).line,
              "1 item is in the Trash. They stay on your Mac until you empty the Trash.");
}

TEST(ResultScreenMove, StayedItemsSayWhyAndJoinTheLine)
{
    // Four matches, one for each way to get a reason: likely, needs root, kept and info.
    Outcome outcome = fooOutcome();
    // The tier is certain, so the password reason has to come from needsRoot and not from the
    // tier.
    Match root = resultMatch("/Library/Foo/helper", Tier::certain);
    root.needsRoot = true;
    Match shared = resultMatch("/Users/u/Library/Group Containers/group.foo", Tier::kept);
    outcome.stayed = std::vector<Match>{resultMatch("/Users/u/Library/Logs/Foo", Tier::likely), root, shared,
                                        resultMatch("/Users/u/Library/Foo.txt", Tier::info)};
    const ResultScreen screen = resultScreen(outcome, std::nullopt);
    // Once what stayed is known, its count takes the place of the sentence about emptying the
    // Trash.
    EXPECT_EQ(screen.line, "Foo and 1 of its files are in the Trash.\n4 things stayed.");
    EXPECT_EQ(screen.stayedTitle, "What stays (4)");
    ASSERT_EQ(screen.stayedCount, 4U);
    // The rows keep the order of the matches. Likely and info share one reason, as the user sees
    // both as items left unticked.
    EXPECT_EQ(stayedList(outcome),
              (std::vector<NamedReason>{{"Foo", "Not ticked"},
                                        {"helper", "Needs your password"},
                                        {"group.foo", "It belongs to more than this app, so it stays"},
                                        {"Foo.txt", "Not ticked"}}));

    // What stayed skipped is counted in the line, and listed with the skips rather than here.
    outcome.stayedSkipped = 3;
    // The line adds both numbers, 4 + 3 = 7, while the heading keeps the 4 that its own list
    // holds.
    const ResultScreen counted = resultScreen(outcome, std::nullopt);
    EXPECT_EQ(counted.line, "Foo and 1 of its files are in the Trash.\n7 things stayed.");
    EXPECT_EQ(counted.stayedTitle, "What stays (4)");
    outcome.stayedSkipped = 0;

    // An empty list is an answer: the line can say that nothing is left, and no heading goes with
    // it.
    outcome.stayed = std::vector<Match>{};
    const ResultScreen empty = resultScreen(outcome, std::nullopt);
    EXPECT_EQ(empty.line, "Foo and 1 of its files are in the Trash.\nNothing of Foo is left.");
    EXPECT_TRUE(empty.stayedTitle.empty()) << "no disclosure for an empty list";

    Outcome reset = fooOutcome();
    reset.run.purpose = Purpose::reset;
    // Takes out the bundle, as a reset leaves the app where it is; the cache is the 1 item in the
    // line.
    reset.run.entries.erase(reset.run.entries.begin());
    EXPECT_EQ(resultScreen(reset, std::nullopt).line, "Foo is reset. 1 item is in the Trash.");
}

// What stayed is counted once: an item the move skipped is listed, with the move's reason, among the
// skipped items, and the section of what stays counts the rest of what is still on disk (unticked,
// kept, to be tried again). After a move on a full disk the skipped list said 4 and the section 5, the
// same 4 again (as "Not ticked") and the one unticked; after a move stopped at once, 1005 beside 1006.
TEST(ResultScreenMove, EachItemThatStayedIsCountedUnderOneHeading)
{
    // The paths are plain texts here and become matches in the loop, so one path can stand in
    // several lists of a case.
    struct Case {
        const char* name;
        std::vector<Skip> skipped;
        std::vector<const char*> retry;
        std::vector<const char*> stayed;
        std::size_t skippedCount;
        std::string stayedTitle;
    };
    const auto skip = [](const char* path, Skip::Why why) { return Skip{.path = ItemPath(path), .why = why}; };
    const char* prefs = "/Users/u/Library/Preferences/com.example.foo.plist";
    const char* logs = "/Users/u/Library/Logs/Foo";
    const char* support = "/Users/u/Library/Application Support/Foo";
    const char* daemon = "/Library/LaunchDaemons/com.example.foo.daemon.plist";
    const char* unticked = "/Users/u/Library/Foo.txt";
    // The number in the heading is the stayed matches less those the skipped list holds. On the
    // full disk that is 5 - 4 = 1. Without the password it is 3 - 1 = 2, because the daemon is in
    // retry and so counts as staying and not as skipped. In the case of the item gone meanwhile, 1
    // - 1 leaves 0 and the heading is empty.
    const Case cases[] = {
        {.name = "a full disk: nothing could be written down before the moves",
         .skipped = {skip(prefs, Skip::Why::unrecorded), skip(logs, Skip::Why::unrecorded),
                     skip(support, Skip::Why::unrecorded), skip(daemon, Skip::Why::unrecorded)},
         .retry = {},
         .stayed = {prefs, logs, support, daemon, unticked},
         .skippedCount = 4,
         .stayedTitle = "What stays (1)"},
        {.name = "stopped at once",
         .skipped = {skip(prefs, Skip::Why::stopped), skip(logs, Skip::Why::stopped),
                     skip(support, Skip::Why::stopped)},
         .retry = {},
         .stayed = {prefs, logs, support, unticked},
         .skippedCount = 3,
         .stayedTitle = "What stays (1)"},
        {.name = "the password not given: tried again from the section, not listed as skipped",
         .skipped = {skip(prefs, Skip::Why::changed), skip(daemon, Skip::Why::refused)},
         .retry = {daemon},
         .stayed = {prefs, daemon, unticked},
         .skippedCount = 1,
         .stayedTitle = "What stays (2)"},
        {.name = "a skipped item gone meanwhile",
         .skipped = {skip(prefs, Skip::Why::notFound), skip(logs, Skip::Why::couldNotStop)},
         .retry = {},
         .stayed = {logs},
         .skippedCount = 2,
         .stayedTitle = ""},
        {.name = "nothing skipped",
         .skipped = {},
         .retry = {},
         .stayed = {unticked},
         .skippedCount = 0,
         .stayedTitle = "What stays (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome = fooOutcome();
        outcome.run.skipped = c.skipped;
        for (const char* path : c.retry)
            outcome.retry.push_back(resultMatch(path));
        outcome.stayed = std::vector<Match>{};
        // This compares pointers and not texts. It works because the cases hold the very pointer
        // named unticked; the same path written out again in a case could miss the likely tier.
        for (const char* path : c.stayed)
            outcome.stayed->push_back(resultMatch(path, path == unticked ? Tier::likely : Tier::certain));
        const ResultScreen screen = resultScreen(outcome, std::nullopt);
        EXPECT_EQ(screen.skippedCount, c.skippedCount);
        // The count on the screen and the length of the list are worked out by separate calls, so
        // each is checked against the same number.
        EXPECT_EQ(skippedList(outcome).size(), c.skippedCount);
        EXPECT_EQ(screen.stayedTitle, c.stayedTitle);
        // "What stays (" has 12 characters, so the number starts at index 12, and stoul stops at
        // the closing bracket. A change to the heading's words needs a new index here.
        EXPECT_EQ(screen.stayedCount, c.stayedTitle.empty() ? 0U : std::stoul(c.stayedTitle.substr(12)));
        const std::vector<NamedReason> stays = stayedList(outcome);
        EXPECT_EQ(stays.size(), screen.stayedCount);
        // Rows carry just the shown name, so that is what is compared. Two different paths ending
        // in the same name would clash: logs and support both end in Foo, so a case must not skip
        // one and let the other stay.
        for (const NamedReason& skipped : skippedList(outcome))
            EXPECT_TRUE(std::ranges::none_of(stays, [&](const NamedReason& row) { return row.name == skipped.name; }))
                << skipped.name << " is counted under both headings";
    }
    // The rows left are the stayed matches the skipped list does not hold, in their order, each with its reason.
    Outcome password = fooOutcome();
    // One skip that is final and one that can be tried again: the first goes from the stayed rows,
    // the second remains there.
    password.run.skipped = {skip(prefs, Skip::Why::changed), skip(daemon, Skip::Why::refused)};
    Match rootOnly = resultMatch(daemon);
    rootOnly.needsRoot = true;
    password.retry = {rootOnly};
    // The unticked item comes first and the skipped one in the middle, so the rows below show that
    // taking one out keeps the order of the rest.
    password.stayed = std::vector<Match>{resultMatch(unticked, Tier::likely), resultMatch(prefs), rootOnly};
    EXPECT_EQ(
        stayedList(password),
        (std::vector<NamedReason>{{"Foo.txt", "Not ticked"}, {"com.example.foo.daemon.plist", "Needs your password"}}));
}

TEST(ResultScreenMove, NothingMovedSaysSoAndWhyWithoutSuccess)
{
    // The detail is optional, since just some reasons carry a text from the system with them.
    const auto skip = [](const char* path, Skip::Why why, std::optional<std::string> detail = std::nullopt) {
        return Skip{.path = ItemPath(path), .why = why, .detail = std::move(detail)};
    };
    struct Case {
        const char* name = "";
        std::vector<Skip> skipped = {};
        std::vector<Match> retry = {};
        const char* line = "";
    };
    // One reason has to speak for the whole run. The most frequent wins, so two items without a
    // Trash outweigh one not found, and a tie goes to the reason met first. A detail follows in
    // brackets and loses its own full stop, so that the sentence ends with one. Without skips, the
    // matches to retry give the reason.
    const Case cases[] = {
        {.name = "the move log could not be written",
         .skipped =
             {skip("/Applications/Foo.app", Skip::Why::unrecorded,
                   "The file \u201Cmoves-3.log\u201D couldn\u2019t be saved because there isn\u2019t enough space."),
              skip("/Users/u/Library/Caches/Foo", Skip::Why::unrecorded,
                   "The file \u201Cmoves-3.log\u201D couldn\u2019t be saved because there isn\u2019t enough space.")},
         .line = "Nothing went to the Trash. Uninstall couldn't write down the move first, so it stayed (The file "
                 "\u201Cmoves-3.log\u201D couldn\u2019t be saved because there isn\u2019t enough space)."},
        {.name = "the Trash refused",
         .skipped = {skip("/Applications/Foo.app", Skip::Why::failed, "Read-only file system")},
         .line = "Nothing went to the Trash. macOS wouldn't move it (Read-only file system)."},
        {.name = "the most frequent reason speaks",
         .skipped = {skip("/a", Skip::Why::notFound), skip("/b", Skip::Why::noTrash), skip("/c", Skip::Why::noTrash)},
         .line = "Nothing went to the Trash. Its disk has no Trash."},
        {.name = "a tie goes to the first",
         .skipped = {skip("/a", Skip::Why::stopped), skip("/b", Skip::Why::notFound)},
         .line = "Nothing went to the Trash. You stopped the move before it got here."},
        {.name = "only items that need the password",
         .retry = {resultMatch("/Library/Foo")},
         .line = "Nothing went to the Trash. Needs your password."},
        {.name = "nothing to say why", .line = "Nothing went to the Trash."},
    };
    for (const Case& c : cases) {
        Outcome outcome = fooOutcome();
        // Without entries nothing moved, which is what turns the line into a failure.
        outcome.run.entries.clear();
        outcome.run.skipped = c.skipped;
        outcome.retry = c.retry;
        // One item did stay, yet none of the expected lines counts it: after a failed move the
        // reason is told instead.
        outcome.stayed = std::vector<Match>{resultMatch("/Users/u/Library/Logs/Foo", Tier::likely)};
        const ResultScreen screen = resultScreen(outcome, std::nullopt);
        EXPECT_EQ(screen.line, c.line) << c.name;
        // The screen must not look like a success, and there is nothing in the Trash to offer
        // back.
        EXPECT_FALSE(screen.moved) << c.name;
        EXPECT_FALSE(screen.offersPutBack) << c.name;
    }
    // The same outcome with its entries does count as moved, so the checks above don't pass just
    // because the flag is never set.
    EXPECT_TRUE(resultScreen(fooOutcome(), std::nullopt).moved);
}

TEST(ResultScreenMove, ARunTheJournalCouldNotHoldSaysSoWithoutTheCheck)
{
    Outcome outcome = fooOutcome();
    // The entries stay as they are: the items did move, and only the record of it failed.
    outcome.notRecorded = true;
    const ResultScreen screen = resultScreen(outcome, std::nullopt);
    EXPECT_EQ(screen.line, "Foo and 1 of its files are in the Trash. They stay on your Mac until you empty the Trash.\n"
                           "Uninstall couldn't record this removal, so the Removal Log may not list it after "
                           "Uninstall quits.");
    // Two entries are in the Trash, so this flag says more than that something moved: it also
    // needs the run to be recorded.
    EXPECT_FALSE(screen.moved) << "no check of success";
    EXPECT_TRUE(screen.offersPutBack) << "the items are in the Trash and the run in hand";
    EXPECT_EQ(screen.value, 5'000'000);

    // The note on the record comes last, after the sentence on what stayed, each on a line of its
    // own.
    outcome.stayed = std::vector<Match>{};
    EXPECT_EQ(resultScreen(outcome, std::nullopt).line,
              "Foo and 1 of its files are in the Trash.\nNothing of Foo is left.\nUninstall couldn't record this "
              "removal, so the Removal Log may not list it after Uninstall quits.");

    // A run that moved nothing has nothing to put back: its line stays the failure it is.
    Outcome nothing = fooOutcome();
    nothing.notRecorded = true;
    nothing.run.entries.clear();
    // The reason comes from the plist skip that fooOutcome brings along. The note on the record is
    // left out, as there is no removal to list.
    EXPECT_EQ(resultScreen(nothing, std::nullopt).line, "Nothing went to the Trash. Already gone.");
}

TEST(ResultScreenPutBack, CountsItemsBackAndListsWhatStayedInTheTrash)
{
    // Stayed and retry are filled on purpose of the checks at the end: a put back has to ignore
    // both, with no heading for what stayed and no offer to try again.
    Outcome outcome = fooOutcome();
    outcome.stayed = std::vector<Match>{resultMatch("/Users/u/Library/Logs/Foo", Tier::likely)};
    outcome.retry = {resultMatch("/Library/Foo")};
    PutBack::Result back;
    // Both entries came back, so the value is 2: after a put back the screen counts items and not
    // bytes.
    back.restored = outcome.run.entries;
    back.refused = {{.entry = resultEntry("/Users/u/Library/Foo.db", Kind::support, 1), .why = PutBack::Why::occupied}};
    outcome.putBack = back;
    outcome.run.putBack = platform::Date{1'790'000'000};

    const ResultScreen screen = resultScreen(outcome, std::nullopt);
    EXPECT_TRUE(screen.isPutBack);
    EXPECT_EQ(screen.value, 2);
    EXPECT_EQ(counterText(true, screen.value), "2 items back");
    // An item counts once it is whole, so 1.9 on the way to 2 still reads as 1, in the singular.
    EXPECT_EQ(counterText(true, 1.9), "1 item back");
    EXPECT_EQ(screen.line, "Put back 2 items where they were.");
    EXPECT_EQ(screen.skippedCount, 2U);
    // The move's own skips come first and the refused items after them, which makes 1 + 1 = 2.
    EXPECT_EQ(skippedList(outcome),
              (std::vector<NamedReason>{{"com.example.foo.plist", "Already gone"},
                                        {"Foo.db", "Something else is there now, so it stayed in the Trash"}}));
    EXPECT_FALSE(screen.offersPutBack);
    EXPECT_FALSE(screen.showsTryAgain);
    // The run still holds the app's bundle entry, but the bundle is back in its place, so the row
    // no longer applies.
    EXPECT_FALSE(screen.showsPrivacy);
    EXPECT_TRUE(screen.stayedTitle.empty());
}

// Items found at their places already did not stay in the Trash: the line tells how many were back, and
// only the items still in the Trash are listed with their reasons.
TEST(ResultScreenPutBack, SaysWhatWasBackAlreadyRatherThanRefusingIt)
{
    // Size and kind are the same for all, since these cases turn on the path and the reason.
    const auto refused = [](const char* path, PutBack::Why why) {
        return PutBack::Refused{.entry = resultEntry(path, Kind::support, 1), .why = why};
    };
    // The cases below fill this by position, so the order of the fields matters.
    struct Case {
        const char* name;
        std::size_t restored;
        std::vector<PutBack::Refused> refused;
        const char* line;
        std::vector<NamedReason> skipped;
    };
    // The same path 1005 times: the line counts the refused entries and not the different paths
    // among them.
    const std::vector<PutBack::Refused> thousand(1005, refused("/Users/u/Library/Caches/x", PutBack::Why::alreadyBack));
    // An item already back is told in the line and left out of the list; one no longer in the
    // Trash is listed and left out of the line. With nothing restored the "Put back" sentence is
    // dropped, so the line starts with what was back already.
    const Case cases[] = {
        {"every item back already", 0, thousand, "1005 items were back in their places already.", {}},
        {"one back already",
         0,
         {refused("/a/x", PutBack::Why::alreadyBack)},
         "1 item was back in its place already.",
         {}},
        {"some put back, some back already",
         2,
         {refused("/a/x", PutBack::Why::alreadyBack), refused("/a/y", PutBack::Why::notInTrash)},
         "Put back 2 items where they were. 1 item was back in its place already.",
         {{"y", "No longer in the Trash"}}},
        {"some gone from the Trash",
         2,
         {refused("/a/y", PutBack::Why::notInTrash), refused("/a/z", PutBack::Why::notInTrash)},
         "Put back 2 items where they were.",
         {{"y", "No longer in the Trash"}, {"z", "No longer in the Trash"}}},
    };
    for (const Case& c : cases) {
        Outcome outcome = fooOutcome();
        // Removes the plist skip of fooOutcome, which would otherwise head the list in each case.
        outcome.run.skipped.clear();
        PutBack::Result back;
        // Takes the first entries of the run as the restored ones. fooOutcome has two, so a case
        // can't ask for more than 2 without reading past the end.
        back.restored.assign(outcome.run.entries.begin(),
                             outcome.run.entries.begin() + static_cast<std::ptrdiff_t>(c.restored));
        back.refused = c.refused;
        outcome.putBack = back;
        const ResultScreen screen = resultScreen(outcome, std::nullopt);
        EXPECT_EQ(screen.line, c.line) << c.name;
        EXPECT_EQ(skippedList(outcome), c.skipped) << c.name;
        EXPECT_EQ(screen.skippedCount, c.skipped.size()) << c.name;
        // Items that were back already don't raise the counter: the case with 1005 of them shows
        // 0.
        EXPECT_EQ(screen.value, static_cast<double>(c.restored)) << c.name;
    }
}

// On a put back from the log, the result stands in the log: the way to the log is the way back to its list.
TEST(ResultScreen, TheWayToTheLogFromEachArea)
{
    // Goes through allAreas, so an area added there is expected to lead to the log like the rest.
    // From the log itself there is nowhere to go, and leaving the result brings the list back.
    for (const Area area : allAreas)
        EXPECT_EQ(toTheLog(area), area == Area::log ? ToTheLog::leaveTheResult : ToTheLog::goThere)
            << static_cast<int>(area);
}
