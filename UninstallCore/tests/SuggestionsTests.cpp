/*
 * Tests which suggestion cards come out of a list of apps and leftovers, how a set of findings is
 * added up without counting bytes twice, and how a measurement with a time limit ends. Most tests
 * write apps as short Row literals, which rows() turns into AppRow values; build() passes them on
 * with a fixed present moment, and card() and names() pick the result apart. The last two tests
 * measure on a fixture Mac instead, one of them with a file system that blocks until the test
 * releases it.
 */
#include "UninstallCore/suggestions/AppTotals.h"
#include "UninstallCore/suggestions/Suggestions.h"

#include "testsupport/mac/CountingFileSystem.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace uninstall;
using platform::Date;

namespace {

// Both the ages made by openedAgo and the present moment given to build() come from this one
// value, so a limit such as 90 days can be tested to the second, whatever the clock says.
const Date suggestionsNow = Date::fromReferenceDate(800'000'000);
constexpr double oneDay = 86'400;

// Tests fill this by position, so the order of the fields matters: in {"Twin", 10, std::nullopt,
// "com.example.old"} the third value is the last opening and the fourth the identifier. A new
// field belongs at the end.
struct Row {
    std::string name;
    std::optional<std::int64_t> size = std::nullopt;
    std::optional<LastSeen> seen = std::nullopt;
    // Left empty, the identifier becomes "com.example." plus the name with its letter case kept,
    // so "Running" gives com.example.Running.
    std::string id = "";
    std::optional<std::string> version = std::nullopt;
    std::string folder = "/Applications";
    std::string extension = ".app";
};

AppRow row(const Row& r)
{
    AppIdentity identity;
    // Rows with the same name, folder and extension get the same path. Copies that must be told
    // apart by path need another folder or extension.
    identity.path = ItemPath(r.folder).appending(r.name + r.extension);
    identity.name = r.name;
    identity.bundleID = r.id.empty() ? "com.example." + r.name : r.id;
    identity.version = r.version;
    return AppRow(identity, r.size, r.seen);
}

std::vector<AppRow> rows(std::initializer_list<Row> list)
{
    std::vector<AppRow> result;
    for (const auto& r : list)
        result.push_back(row(r));
    return result;
}

// The size sits on the match and the node carries just path and kind. The kind matters to
// AppTotals, where a folder's size already covers what lies below it.
Match leftover(std::string_view path, std::int64_t size, Tier tier = Tier::certain, Node::Kind kind = Node::Kind::file)
{
    Match found;
    found.path = ItemPath(path);
    found.tier = tier;
    found.kind = Kind::support;
    found.size = size;
    found.node.path = found.path;
    found.node.kind = kind;
    return found;
}

bool anyRow(const AppRow&) { return true; }

// Passes no leftovers, so neither leftovers card can appear and tests see just the cards made from
// apps.
std::vector<Suggestion> build(const std::vector<AppRow>& list, const std::unordered_set<std::string>& running = {},
                              const std::function<bool(const AppRow&)>& isRemovable = anyRow)
{
    return Suggestions::build({}, {}, list, isRemovable, running, suggestionsNow);
}

std::optional<Suggestion> card(const std::vector<Suggestion>& cards, SuggestionKind kind)
{
    for (const auto& c : cards)
        if (c.kind == kind)
            return c;
    return std::nullopt;
}

// A missing card and a card without apps both give an empty list here, so tests that depend on the
// card being there assert that first.
std::vector<std::string> names(const std::optional<Suggestion>& c)
{
    std::vector<std::string> result;
    if (c)
        for (const auto& r : c->apps)
            result.push_back(r.shownName());
    return result;
}

std::vector<SuggestionKind> kinds(const std::vector<Suggestion>& cards)
{
    std::vector<SuggestionKind> result;
    for (const auto& c : cards)
        result.push_back(c.kind);
    return result;
}

LastSeen openedAgo(double seconds) { return LastSeen::opened(suggestionsNow.adding(-seconds)); }

} // namespace

TEST(Suggestions, CardsComeInOrderAndOnlyWhenTheyOfferSomething)
{
    EXPECT_TRUE(Suggestions::build({}, {}, {}, anyRow, {}, suggestionsNow).empty());
    EXPECT_EQ(Suggestions::sureSize({}), 0);

    const MatchList sure = std::vector<Match>{leftover("/a", 10), leftover("/b", 32)};
    const MatchList other = std::vector<Match>{leftover("/c", 5)};
    // "Old" gets the identifier com.example.Old, which differs from Twin's in letter case alone,
    // so the two count as copies. Twin has no record of an opening and stays off the notOpened
    // card: that card is 300 bytes, while largest and copies are 300 + 10 = 310.
    const auto list = rows({{"Old", 300, openedAgo(100 * oneDay)}, {"Twin", 10, std::nullopt, "com.example.old"}});
    const auto cards = Suggestions::build(sure, other, list, anyRow, {}, suggestionsNow);
    EXPECT_EQ(kinds(cards), (std::vector{SuggestionKind::sureLeftovers, SuggestionKind::otherLeftovers,
                                         SuggestionKind::notOpened, SuggestionKind::largest, SuggestionKind::copies}));
    EXPECT_EQ(cards[0].leftovers, sure);
    EXPECT_EQ(&cards[0].leftovers[0], &sure[0]); // shared, not copied
    EXPECT_EQ(cards[1].leftovers.matches(), std::vector{leftover("/c", 5)});
    EXPECT_EQ(cards[0].size, 42);
    EXPECT_EQ(cards[1].size, 5);
    EXPECT_EQ(cards[2].size, 300);
    EXPECT_EQ(cards[3].size, 310);
    EXPECT_EQ(cards[4].size, 310);
    EXPECT_EQ(Suggestions::sureSize(cards), 42);
    // Neither of these two cards is the sureLeftovers card, so their 5 and 300 bytes add nothing.
    EXPECT_EQ(Suggestions::sureSize({cards[1], cards[2]}), 0);

    // Rows that no app card takes give at most the copies card.
    const auto odd =
        rows({{"Game", 5, openedAgo(400 * oneDay), "game.example.Chess"},
              {"Ext", 5, openedAgo(400 * oneDay), "extension.example"},
              {"Tool", 5, openedAgo(400 * oneDay), "com.example.tool", std::nullopt, "/Applications", ".bundle"},
              {"Tool", 5, openedAgo(400 * oneDay), "com.example.tool", std::nullopt, "/Applications/More", ""},
              {"Kept", 9, openedAgo(400 * oneDay), "com.example.kept"},
              {"Kept", 9, openedAgo(400 * oneDay), "com.example.kept", std::nullopt, "/Users/ann/Applications"}});
    // The predicate refuses every row, which rules out notOpened and largest. Both pairs share an
    // identifier, but the Tool paths do not end in .app, so the Kept pair alone makes the copies
    // card.
    EXPECT_EQ(kinds(build(odd, {}, [](const AppRow&) { return false; })), std::vector{SuggestionKind::copies});
    // The extension is compared without regard to letter case: Loud.APP is still an app.
    EXPECT_EQ(names(card(build(rows({{"Loud", 5, std::nullopt, "", std::nullopt, "/Applications", ".APP"}})),
                         SuggestionKind::largest)),
              std::vector<std::string>{"Loud"});
    EXPECT_EQ(names(card(build(odd, {}, [](const AppRow&) { return false; }), SuggestionKind::copies)),
              (std::vector<std::string>{"Kept", "Kept"}));
}

TEST(Suggestions, NotOpenedTakesAppsOpenedNinetyDaysAgoOrMore)
{
    // The limit is inclusive: 90 days exactly is in, an hour less is out. Recent and Used are 900
    // days old but carry other kinds of LastSeen than opened, and those do not count as proof that
    // the app has lain unopened.
    const auto list = rows({
        {"Exactly", 1, openedAgo(90 * oneDay)},
        {"Almost", 2, openedAgo(90 * oneDay - 3600)},
        {"Ancient", 3, openedAgo(900 * oneDay)},
        {"Running", 4, openedAgo(900 * oneDay)},
        {"Recent", 5, LastSeen::openedRecently(suggestionsNow.adding(-900 * oneDay))},
        {"Used", 6, LastSeen::used(suggestionsNow.adding(-900 * oneDay))},
        {"Unknown", 7},
        {"Unsized", std::nullopt, openedAgo(200 * oneDay)},
    });
    // Running apps are recognised by identifier, here the one row() derives from the name. Without
    // this entry Running, at 900 days, would be on the card.
    const auto cards = build(list, {"com.example.Running"});
    const auto notOpened = card(cards, SuggestionKind::notOpened);
    ASSERT_TRUE(notOpened);
    // The order fits the sizes 3, 1 and unmeasured, not the age, which would put Unsized at 200
    // days before Exactly at 90.
    EXPECT_EQ(names(notOpened), (std::vector<std::string>{"Ancient", "Exactly", "Unsized"}));
    // An app without a measured size is listed but adds nothing: 3 + 1 = 4.
    EXPECT_EQ(notOpened->size, 4);
}

TEST(Suggestions, LargestListsFiveMeasuredAppsLargestFirst)
{
    // Seven apps have a size, so F with 20 and A with 10 fall off the end; C is unmeasured and
    // cannot be ranked. The total covers the five listed: 70 + 60 + 50 + 40 + 30 = 250.
    const auto list = rows({{"A", 10}, {"B", 70}, {"C"}, {"D", 40}, {"E", 50}, {"F", 20}, {"G", 60}, {"H", 30}});
    const auto largest = card(build(list), SuggestionKind::largest);
    ASSERT_TRUE(largest);
    EXPECT_EQ(names(largest), (std::vector<std::string>{"B", "G", "E", "D", "H"}));
    EXPECT_EQ(largest->size, 250);
    EXPECT_FALSE(card(build(rows({{"C"}})), SuggestionKind::largest));
}

TEST(Suggestions, EqualSizesGoByNameAsFinderSortsThem)
{
    // Beta leads by size, and the names decide among the rest. Comparing plain bytes would put
    // "App 10" before "App 9" and both before "alpha"; here case is ignored and 9 sorts before 10.
    // Zed comes sixth and is cut. The last row has its own identifier because the derived one
    // would match that of "app 9" but for case.
    const auto list = rows({{"App 10", 5},
                            {"app 9", 5},
                            {"Zed", 5},
                            {"Beta", 6},
                            {"alpha", 5},
                            {"App 9", 5, std::nullopt, "com.example.nine"}});
    // Equal in size and name but for letter case: Finder's order still tells them apart, and rows
    // equal in both keep their order.
    const auto listed = names(card(build(list), SuggestionKind::largest));
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed[0], "Beta");
    EXPECT_EQ(listed[1], "alpha");
    EXPECT_TRUE((listed[2] == "app 9" && listed[3] == "App 9") || (listed[2] == "App 9" && listed[3] == "app 9"));
    EXPECT_EQ(listed[4], "App 10");

    // Name, size and path are equal, so the identifier is the one thing that shows whether the
    // sort kept the order of the list.
    const auto same =
        rows({{"Same", 1, std::nullopt, "com.example.first"}, {"Same", 1, std::nullopt, "com.example.second"}});
    const auto tie = card(build(same), SuggestionKind::largest);
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->apps[0].identity.bundleID, "com.example.first");
}

TEST(Suggestions, ThoseTheProtectionRulesRefuseAreOnlyCopies)
{
    // At 500 and 400 bytes and 400 days the Kept rows would lead both app cards if the predicate
    // let them through. The copies card does not ask the predicate.
    const auto list =
        rows({{"Kept", 500, openedAgo(400 * oneDay)},
              {"Kept", 400, openedAgo(400 * oneDay), "com.example.Kept", std::nullopt, "/Volumes/Disk/Applications"},
              {"Free", 1, openedAgo(400 * oneDay)}});
    const auto cards = build(list, {}, [](const AppRow& r) { return r.identity.name != "Kept"; });
    EXPECT_EQ(names(card(cards, SuggestionKind::notOpened)), std::vector<std::string>{"Free"});
    EXPECT_EQ(names(card(cards, SuggestionKind::largest)), std::vector<std::string>{"Free"});
    EXPECT_EQ(names(card(cards, SuggestionKind::copies)), (std::vector<std::string>{"Kept", "Kept"}));
}

TEST(Suggestions, CopiesKeepTheNewestVersion)
{
    // Versions compare number by number, so 2.10 is newer than 2.9. 1.0 and 1.0.0 are equal, and
    // then the row listed first is kept. A missing version ranks below 0.1, as does 0.0. Alone has
    // no second copy and forms no group.
    const auto list = rows({
        {"Editor", 10, std::nullopt, "com.example.editor", "2.9"},
        {"Notes", 1, std::nullopt, "com.example.notes", "1.0", "/Applications"},
        {"Editor", 20, std::nullopt, "com.example.editor", "2.10", "/Users/ann/Applications"},
        {"Notes", 2, std::nullopt, "COM.example.Notes", "1.0.0", "/Volumes/Disk/Applications"},
        {"Alone", 3, std::nullopt, "com.example.alone", "9"},
        {"Bare", 4, std::nullopt, "com.example.bare", std::nullopt},
        {"Bare", 5, std::nullopt, "com.example.bare", "0.0", "/Users/ann/Applications"},
        {"Bare", 6, std::nullopt, "com.example.bare", "0.1", "/Volumes/Disk/Applications"},
    });
    const auto copies = card(build(list), SuggestionKind::copies);
    ASSERT_TRUE(copies);
    std::vector<std::string> listed;
    for (const auto& r : copies->apps)
        listed.push_back(r.identity.path.string());
    // Groups in the order of their lower-cased identifiers, rows in list order.
    EXPECT_EQ(listed, (std::vector<std::string>{"/Applications/Bare.app", "/Users/ann/Applications/Bare.app",
                                                "/Volumes/Disk/Applications/Bare.app", "/Applications/Editor.app",
                                                "/Users/ann/Applications/Editor.app", "/Applications/Notes.app",
                                                "/Volumes/Disk/Applications/Notes.app"}));
    EXPECT_EQ(copies->olderCopies, (std::unordered_set<ItemPath>{ItemPath("/Applications/Bare.app"),
                                                                 ItemPath("/Users/ann/Applications/Bare.app"),
                                                                 ItemPath("/Applications/Editor.app"),
                                                                 ItemPath("/Volumes/Disk/Applications/Notes.app")}));
    // The newest copies count too: 10 + 20 for Editor, 1 + 2 for Notes and 4 + 5 + 6 for Bare make
    // 48.
    EXPECT_EQ(copies->size, 48);
}

TEST(Suggestions, EqualCardsHashAlike)
{
    // Three copies leave two older ones, 2.9 and 1. With a single path in olderCopies, the order
    // of iteration could not differ and the test would prove nothing.
    const auto list = rows({{"Editor", 10, std::nullopt, "com.example.editor", "2.9"},
                            {"Editor", 20, std::nullopt, "com.example.editor", "2.10", "/Users/ann/Applications"},
                            {"Editor", 20, std::nullopt, "com.example.editor", "1", "/Volumes/D/Applications"}});
    const auto first = build(list);
    auto second = first;
    ASSERT_EQ(first.size(), 2u);
    // More buckets can change the order in which the set is walked while its contents stay equal.
    // A hash that depended on that order would break the rule that equal values hash alike.
    second[1].olderCopies.rehash(64);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::hash<Suggestion>{}(first[1]), std::hash<Suggestion>{}(second[1]));
    second[1].size += 1;
    EXPECT_NE(std::hash<Suggestion>{}(first[1]), std::hash<Suggestion>{}(second[1]));
    EXPECT_EQ(suggestionKindNamed("notOpened"), SuggestionKind::notOpened);
    EXPECT_EQ(suggestionKindNamed("NotOpened"), std::nullopt);
    EXPECT_EQ(rawValue(SuggestionKind::copies), "copies");
}

TEST(AppTotals, CountsAFolderOnceAndNothingKeptOrShown)
{
    Findings found;
    // "Editor Two" and "Editor.plist" start with the folder's name but lie beside it. In byte
    // order a space and a dot come before a slash, so both sort between the folder and its
    // contents, which would mislead a pass that compares neighbours alone.
    found.matches = {
        leftover("/L/Support/Editor", 1000, Tier::certain, Node::Kind::folder),
        leftover("/L/Support/Editor/a", 600),
        leftover("/L/Support/Editor/deep/b", 300),
        leftover("/L/Support/Editor Two", 7),
        leftover("/L/Caches/Editor", 50, Tier::likely, Node::Kind::folder),
        leftover("/L/Caches/Editor/Inner", 40, Tier::certain, Node::Kind::folder),
        leftover("/L/Caches/Editor/Inner/x", 30),
        leftover("/L/Kept", 5000, Tier::kept, Node::Kind::folder),
        leftover("/L/Kept/y", 8),
        leftover("/L/Info", 9000, Tier::info),
        leftover("/L/Support/Editor.plist", 2),
    };
    // 1000 covers the two files below Support/Editor, 7 is Editor Two, 50 covers Inner and its
    // file, and 2 is the plist. The kept folder's 5000 and the info match's 9000 are left out, but
    // a kept folder covers nothing, so the 8 below it still counts.
    EXPECT_EQ(AppTotals::bytes(found), 1000 + 7 + 50 + 8 + 2);

    // Out of order, and with paths in another Unicode form than their folder's.
    std::reverse(found.matches.begin(), found.matches.end());
    EXPECT_EQ(AppTotals::bytes(found), 1000 + 7 + 50 + 8 + 2);
    Findings composed;
    composed.matches = {leftover("/L/Caf\xC3\xA9", 100, Tier::certain, Node::Kind::folder),
                        leftover("/L/Cafe\xCC\x81/x", 5), leftover("/L/Cafe", 3)};
    // The first path spells é as one character, the second as e plus a combining accent. They name
    // the same folder, so the 5 is covered by the 100, while plain Cafe is another path and adds
    // 3.
    EXPECT_EQ(AppTotals::bytes(composed), 103);

    Findings root;
    root.matches = {leftover("/", 77, Tier::certain, Node::Kind::folder), leftover("/x", 5)};
    // The root's path already ends in a slash, so a test for "folder plus slash" would look for
    // two slashes and miss /x.
    EXPECT_EQ(AppTotals::bytes(root), 77);
    EXPECT_EQ(AppTotals::bytes(Findings{}), 0);
}

TEST(Suggestions, MeasuresAnAppsFilesOnTheSharedPool)
{
    testsupport::FixtureMac mac;
    const auto bundle = mac.app("Editor", "com.example.editor");
    mac.file(mac.userLibrary("Preferences/com.example.editor.plist"), "prefs");
    mac.folder(mac.userLibrary("Caches/com.example.editor"));
    mac.file(mac.userLibrary("Caches/com.example.editor/data"), "cached data");
    const AppIdentity editor = mac.identity(bundle);
    const Matcher matcher = mac.matcher();

    const auto total = Suggestions::findings(editor, matcher, 30);
    ASSERT_TRUE(total);
    // The timed measurement must agree with a direct search added up by AppTotals. The check below
    // keeps two zeros from passing as agreement.
    EXPECT_EQ(*total, AppTotals::bytes(matcher.search(editor)));
    EXPECT_GT(*total, 0);
    EXPECT_EQ(&Suggestions::suggestionPool(), &Suggestions::suggestionPool());
    EXPECT_EQ(Suggestions::suggestionPool().width(), 8);

    std::stop_source cancelled;
    cancelled.request_stop();
    // A token stopped beforehand gives no value, although the limit of 30 seconds is ample.
    EXPECT_FALSE(Suggestions::findings(editor, matcher, 30, cancelled.get_token()));
}

TEST(Suggestions, AMeasurementOutlastingItsLimitGivesNothingAtTheLimit)
{
    // The search blocks at its first question of the disk until the test lets it go.
    struct Gate {
        // Guards the fields below, which the test and the searching thread both use.
        std::mutex lock;
        std::condition_variable opened;
        // Starts false so that calls made while the fixture and matcher are set up pass straight
        // through.
        bool closed = false;
        bool open = false;
        int asksAfterOpening = 0;
    };
    testsupport::FixtureMac mac;
    const auto bundle = mac.app("Editor", "com.example.editor");
    mac.file(mac.userLibrary("Preferences/com.example.editor.plist"), "prefs");
    const AppIdentity editor = mac.identity(bundle);
    // Shared with the callback, because the abandoned search can still call it after findings()
    // has returned.
    auto gate = std::make_shared<Gate>();
    auto counting = std::make_shared<testsupport::CountingFileSystem>(mac.fs());
    counting->onCall([gate](testsupport::CountingFileSystem::Operation operation, const ItemPath&) {
        std::unique_lock guard(gate->lock);
        if (gate->open) {
            // The call that was blocked is already past this check when it wakes, so it is not
            // counted; later calls are, except isNetwork.
            gate->asksAfterOpening += operation != testsupport::CountingFileSystem::Operation::isNetwork;
            return;
        }
        // Waiting releases the lock, which lets the test set open. The 30 seconds keep a failed
        // test from hanging, yet lie far beyond the limit of 2 seconds under test.
        if (gate->closed)
            gate->opened.wait_for(guard, std::chrono::seconds(30), [&] { return gate->open; });
    });
    const Matcher matcher = mac.matcher(counting);
    {
        std::lock_guard guard(gate->lock);
        gate->closed = true;
    }

    // Taken before the search starts. A search under way holds further references, so a return to
    // this number shows that it has ended.
    const long held = counting.use_count();
    const auto start = std::chrono::steady_clock::now();
    const auto total = Suggestions::findings(editor, matcher, 2.0);
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(total);
    EXPECT_GE(waited.count(), 2.0);
    // Well under the gate's 30 seconds: the caller comes back at its limit and does not wait for
    // the blocked search.
    EXPECT_LT(waited.count(), 3.5);

    {
        std::lock_guard guard(gate->lock);
        gate->open = true;
    }
    gate->opened.notify_all();
    // The abandoned search was told to stop: once its blocked question returns, it asks the disk
    // nothing more and ends, letting go of its file system.
    for (int i = 0; i < 500 && counting.use_count() > held; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above gives the search up to 5 seconds, 500 rounds of 10 milliseconds, since it
    // ends on another thread at a moment of its own.
    EXPECT_EQ(counting.use_count(), held);
    std::lock_guard guard(gate->lock);
    EXPECT_EQ(gate->asksAfterOpening, 0);
}
