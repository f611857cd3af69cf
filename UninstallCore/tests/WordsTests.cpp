/*
 * Checks the texts the app shows to its user: which wording a count, age, reason, enumeration
 * value or summary leads to, and how values and names are put into it. Expected texts come from
 * two places. Some tests look a key up in the catalog file through `english`, which shows that the
 * right key and values were chosen, while others compare with literal strings and so pin the
 * wording itself. The catalog is read once and shared by the tests that use it, and `wordsNow`
 * stands in for the clock so that ages come out the same on each run. Small builders make the
 * runs, identities and plans from which the sentences are derived. The last test reads translated
 * tables in a child process, because the folder they come from must be set before the first text
 * is read.
 */
#include "UninstallCore/resources/CoreBundle.h"
#include "UninstallCore/words/Words.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace Words = uninstall::Words;
using uninstall::AppList;
using uninstall::AppSource;
using uninstall::LastSeen;
using uninstall::Reason;
using uninstall::RemovalKind;
using uninstall::RemovalSummary;
using uninstall::UpdateFinding;
using uninstall::UpdateStep;
using Names = std::vector<std::string>;
using Values = std::vector<platform::format::Value>;

namespace {

// The catalog as first written: every key with its English text.
const std::map<std::string, std::string>& catalog()
{
    // The lambda runs on the first call and the static keeps its result, so the file is read once
    // per process and the returned reference stays valid until the process ends.
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> result;
        // The path is a macro set by the build. If the file can't be opened, the loop below reads
        // nothing and the map is empty, which the size assertion in the table test turns into a
        // failure.
        std::ifstream file(UNINSTALL_WORDS_CATALOG);
        std::string line;
        while (std::getline(file, line)) {
            // The line is split at its first tab, so a text may hold further tabs of its own.
            // Lines with no tab, blank ones among them, are passed over.
            const auto tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            // `emplace` leaves an existing entry alone, so for a repeated key the first text stays
            // and the failure is reported. It is charged to whichever test happens to call
            // `catalog` first, since that is when the file is read.
            const bool added = result.emplace(line.substr(0, tab), line.substr(tab + 1)).second;
            EXPECT_TRUE(added) << line.substr(0, tab) << " is written twice";
        }
        return result;
    }();
    return texts;
}

// The English text of a key with the values put in.
std::string english(const std::string& key, const Values& values = {})
{
    // An unknown key records a failure that names it and yields an empty text. The test goes on,
    // so one run can report several wrong keys.
    const auto found = catalog().find(key);
    if (found == catalog().end()) {
        ADD_FAILURE() << key << " is no key of the catalog";
        return {};
    }
    return platform::format::substitute(found->second, values);
}

// A fixed present moment, in seconds. Tests pass it to the functions that measure ages instead of
// letting them depend on the real clock.
const platform::Date wordsNow{1'700'000'000};

// A day counts as 86'400 seconds, so `daysAgo(0.5)` lies 43'200 seconds before `wordsNow`. A
// negative argument gives a date in the future.
platform::Date daysAgo(double days) { return wordsNow.adding(-days * 86'400); }

} // namespace

// Compares the compiled table with the catalog in both directions: rows must be in the catalog
// with the same English text, and the closing size check shows that no catalog key is absent from
// the table.
TEST(Words, TheTableHoldsEveryKeyOnceWithItsEnglishText)
{
    // The number has to be changed whenever a key is added to or taken from the catalog. A
    // mismatch stops the test here, so a missing or cut-off catalog doesn't produce a failure for
    // row after row.
    ASSERT_EQ(catalog().size(), 419u);
    std::set<std::string_view> keys;
    for (const auto& row : Words::allTexts) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key << " is listed twice";
        const auto written = catalog().find(std::string(row.key));
        if (written == catalog().end()) {
            ADD_FAILURE() << row.key << " is no key of the catalog";
            // With no catalog text to compare, the remaining checks on this row are skipped.
            continue;
        }
        EXPECT_EQ(row.english, written->second) << row.key;
        // The accessors pass values in the order of the default's placeholders, by their kinds.
        const auto placeholders = platform::format::placeholders(row.english);
        // This has to be an assertion that stops the test, because the loop below uses one index
        // for both lists and would read past the end of `row.kinds` if it were shorter.
        ASSERT_EQ(placeholders.size(), row.kinds.size()) << row.key;
        for (std::size_t i = 0; i < placeholders.size(); ++i) {
            // Positions count from zero: the first placeholder in the English text must take value
            // 0, the second value 1. A default text that swapped its placeholders would fail here,
            // whereas a translation may number them in another order.
            EXPECT_EQ(placeholders[i].value, i) << row.key;
            EXPECT_EQ(placeholders[i].kind, row.kinds[i]) << row.key;
        }
    }
    // Repeated keys and keys unknown to the catalog have failed above. Once those are ruled out,
    // equal sizes mean that the two sets of keys are the same.
    EXPECT_EQ(keys.size(), catalog().size());
}

// Pins the singular and plural choice, first with literal texts and then by key for each accessor
// in the table below.
TEST(Words, CountsTakeTheTextForOneOnlyForExactlyOne)
{
    EXPECT_EQ(Words::items(0), "0 items");
    EXPECT_EQ(Words::items(1), "1 item");
    EXPECT_EQ(Words::list::count(1), "1 app");
    EXPECT_EQ(Words::kind.count(0), "0 files");
    // Sizes are written in decimal units, so 1'500'000 bytes read as 1.5 MB. The count picks the
    // singular or plural by itself, whatever the size is.
    EXPECT_EQ(Words::items.countSize(3, 1'500'000), "3 items, 1.5 MB");
    EXPECT_EQ(Words::items.countSize(1, 1'500'000), "1 item, 1.5 MB");
    EXPECT_EQ(Words::items.countSize(0, 0), "0 items, 0 KB");

    struct Counted {
        // One signature for accessors of different sorts: some are functions in a namespace,
        // others are objects called like functions or members of such objects. The lambdas below
        // hide that difference.
        std::function<std::string(Words::Count)> text;
        const char* one;
        const char* other;
    };
    // Each row pairs an accessor with the key expected for exactly one and the key expected for
    // other counts. A new text with a singular form of its own needs a row here to be covered.
    const Counted counted[] = {
        {[](auto n) { return Words::list::count(n); }, "list.countOne", "list.count"},
        {[](auto n) { return Words::items(n); }, "items.one", "items.count"},
        {[](auto n) { return Words::kind.count(n); }, "kind.countOne", "kind.count"},
        {[](auto n) { return Words::done::back(n); }, "done.oneBack", "done.back"},
        {[](auto n) { return Words::line::runs(n); }, "line.runOne", "line.runs"},
        {[](auto n) { return Words::busy::moving(n); }, "busy.movingOne", "busy.moving"},
        {[](auto n) { return Words::note.reduced(n); }, "note.reducedOne", "note.reduced"},
        {[](auto n) { return Words::action.removeExtensions(n); }, "action.removeExtension", "action.removeExtensions"},
        {[](auto n) { return Words::action.removeLeftovers(n); }, "action.removeLeftover", "action.removeLeftovers"},
        {[](auto n) { return Words::updates::found(n); }, "updates.foundOne", "updates.found"},
        {[](auto n) { return Words::updates::foundHint(n); }, "updates.foundHintOne", "updates.foundHint"},
        {[](auto n) { return Words::updates::selfUpdating(n); }, "updates.selfUpdatingOne", "updates.selfUpdating"},
        {[](auto n) { return Words::updates::noAnswer(n); }, "updates.noAnswerOne", "updates.noAnswer"},
        {[](auto n) { return Words::updates::brewStays(n); }, "updates.brewStaysOne", "updates.brewStays"},
        {[](auto n) { return Words::updates::putBack(n); }, "updates.putBackOne", "updates.putBack"},
        {[](auto n) { return Words::updates::done.figure(n); }, "updates.done.figureOne", "updates.done.figure"},
    };
    for (const auto& text : counted) {
        // No value is passed for the singular, so the catalog's text for one must spell its number
        // out, as "1 item" does.
        EXPECT_EQ(text.text(1), english(text.one)) << text.one;
        // Zero and negative counts take the plural too, which rules out a test such as `n <= 1`.
        // The largest count shows that the number reaches the text without being narrowed on the
        // way.
        for (Words::Count n :
             {Words::Count{0}, Words::Count{-1}, Words::Count{2}, std::numeric_limits<Words::Count>::max()})
            EXPECT_EQ(text.text(n), english(text.other, {n})) << text.other << " " << n;
    }
}

TEST(Words, AgesFallInTheirBuckets)
{
    using Age = Words::Age;
    // The rows sit on both sides of each boundary. Below 1 day is today, below 2 yesterday, below
    // 60 whole days, below 730 months of 30 days, and from there years of 365 days. So 89 days
    // give 89 / 30 = 2 months, 729 give 24 months, and 800 give 800 / 365 = 2 years, each rounded
    // down. Dates in the future count as today.
    const std::pair<double, Age> ages[] = {
        {0, Age::today()},    {0.9, Age::today()},  {1, Age::yesterday()},  {1.99, Age::yesterday()},
        {2, Age::days(2)},    {59, Age::days(59)},  {59.99, Age::days(59)}, {60, Age::months(2)},
        {89, Age::months(2)}, {90, Age::months(3)}, {729, Age::months(24)}, {730, Age::years(2)},
        {800, Age::years(2)}, {-0.5, Age::today()}, {-400, Age::today()},
    };
    for (auto [days, expected] : ages)
        EXPECT_EQ(Words::age(daysAgo(days), wordsNow), expected) << days << " days ago";

    // Dates no finite number of days away count as no date at all.
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Both arguments are tried, because a present moment that is not finite spoils the distance
    // just as a bad date does. NaN also needs care of its own: it compares false with every bucket
    // boundary and would otherwise drop through to the last one.
    for (double seconds : {std::nan(""), inf, -inf}) {
        EXPECT_EQ(Words::age(platform::Date{seconds}, wordsNow), std::nullopt) << seconds;
        EXPECT_EQ(Words::age(wordsNow, platform::Date{seconds}), std::nullopt) << seconds;
    }
    // Finite dates whose distance overflows a double, or a whole number of days, are clamped.
    constexpr double far = std::numeric_limits<double>::max();
    // The distance between these two dates is twice the largest double and overflows to infinity.
    // It is held at the largest whole `Count` of days, and the years are that number divided by
    // 365.
    EXPECT_EQ(Words::age(platform::Date{-far}, platform::Date{far}),
              Age::years(std::numeric_limits<Words::Count>::max() / 365));
    // The same overflow in the other direction is a date in the far future, so it ends as today
    // like other future dates.
    EXPECT_EQ(Words::age(platform::Date{far}, platform::Date{-far}), Age::today());
    // Here the distance is still a finite double, but 1e300 seconds are far more days than `Count`
    // can hold. Converting it without a clamp would be undefined behaviour in C++.
    EXPECT_EQ(Words::age(platform::Date{-1e300}, wordsNow), Age::years(std::numeric_limits<Words::Count>::max() / 365));
}

// Walks through the inputs in the order of their weight: whether the app is open now, whether
// there is a date at all, and then which kind of sighting it was and how old.
TEST(Words, LastUseByTheAgeOfItsDate)
{
    // An app that is open now says so even with no date, and in the next line an older date
    // doesn't change that.
    EXPECT_EQ(Words::lastSeen(std::nullopt, true, wordsNow), "Open now");
    EXPECT_EQ(Words::lastSeen(LastSeen::used(daysAgo(45)), true, wordsNow), "Open now");
    // With no date and the app closed there is nothing to tell, and the result is no text rather
    // than an empty one.
    EXPECT_EQ(Words::lastSeen(std::nullopt, false, wordsNow), std::nullopt);
    EXPECT_EQ(Words::lastSeen(LastSeen::used(daysAgo(800)), false, wordsNow), "Used 2 years ago");
    EXPECT_EQ(Words::lastSeen(LastSeen::used(daysAgo(90)), false, wordsNow), "Used 3 months ago");
    EXPECT_EQ(Words::lastSeen(LastSeen::used(daysAgo(5)), false, wordsNow), "Used 5 days ago");
    EXPECT_EQ(Words::lastSeen(LastSeen::used(daysAgo(1)), false, wordsNow), "Used yesterday");
    EXPECT_EQ(Words::lastSeen(LastSeen::used(daysAgo(0.5)), false, wordsNow), "Used today");
    EXPECT_EQ(Words::lastSeen(LastSeen::opened(daysAgo(45)), false, wordsNow), "Opened 45 days ago");
    EXPECT_EQ(Words::lastSeen(LastSeen::opened(daysAgo(730)), false, wordsNow), "Opened 2 years ago");
    // This kind of sighting gives no age: the date is 400 days back, yet the text says recently.
    EXPECT_EQ(Words::lastSeen(LastSeen::openedRecently(daysAgo(400)), false, wordsNow), "Opened recently");
    // A date without a usable age leads to no text, the same result as having no date.
    EXPECT_EQ(Words::lastSeen(LastSeen::used(platform::Date{std::nan("")}), false, wordsNow), std::nullopt);

    // `Words::opened` takes a bare date without a kind or an open flag, and uses the same buckets:
    // 60 days come out as 60 / 30 = 2 months.
    EXPECT_EQ(Words::opened(std::nullopt, wordsNow), std::nullopt);
    EXPECT_EQ(Words::opened(daysAgo(0), wordsNow), "Opened today");
    EXPECT_EQ(Words::opened(daysAgo(1), wordsNow), "Opened yesterday");
    EXPECT_EQ(Words::opened(daysAgo(60), wordsNow), "Opened 2 months ago");
    EXPECT_EQ(Words::opened(platform::Date{std::numeric_limits<double>::infinity()}, wordsNow), std::nullopt);
}

// Literal texts first show how lists are joined, then the table checks each case of `Reason`
// against its key. The last line makes sure that no case is left out.
TEST(Words, EachReasonTellsItsOwnTextWithItsValuesInOrder)
{
    // Three names are joined with commas and an "and" before the last, two with "and" alone, and
    // one name stands by itself.
    EXPECT_EQ(Words::reason(Reason::sharedGroup({"A", "B", "C"}), "Pixel"), "Also used by A, B, and C");
    EXPECT_EQ(Words::reason(Reason::sharedGroup({"A"}), "Pixel"), "Also used by A");
    EXPECT_EQ(Words::reason(Reason::harrowlyShared({"A", "B"}), "Pixel"), "Also used by A and B");
    EXPECT_EQ(Words::reason(Reason::extensionIn("a", "b", "c"), "Pixel"), "The a extension in b, c");

    // Each row holds a reason, the key it should use and the values in placeholder order.
    // `declaredInside` has a second value that isn't part of the reason: "Pixel" is the app name
    // handed to `Words::reason` in the loop. Two cases don't follow the pattern of a key named
    // after the case: `harrowlyShared` borrows the text of `sharedGroup`, and `safariExtension`
    // uses a key from the `ext` group.
    const std::tuple<Reason, const char*, Values> reasons[] = {
        {Reason::theApp(), "reason.theApp", {}},
        {Reason::exactID("com.a.pixel"), "reason.exactID", {"com.a.pixel"}},
        {Reason::declaredInside("com.a.helper"), "reason.declaredInside", {"com.a.helper", "Pixel"}},
        {Reason::longerID("com.a.pixel.x"), "reason.longerID", {"com.a.pixel.x"}},
        {Reason::group("G.com.a"), "reason.group", {"G.com.a"}},
        {Reason::sharedGroup({}), "reason.sharedGroup", {""}},
        {Reason::harrowlyShared({"A"}), "reason.sharedGroup", {"A"}},
        {Reason::makerChild("Acme"), "reason.makerChild", {"Acme"}},
        {Reason::makerFolder(), "reason.makerFolder", {}},
        {Reason::linkToBundle(), "reason.linkToBundle", {}},
        {Reason::crashReport(), "reason.crashReport", {}},
        {Reason::iCloud(), "reason.iCloud", {}},
        {Reason::documents(), "reason.documents", {}},
        {Reason::anotherCopy("/Apps/Pixel.app"), "reason.anotherCopy", {"/Apps/Pixel.app"}},
        {Reason::namedLike("pixel"), "reason.namedLike", {"pixel"}},
        {Reason::installerFile(), "reason.installerFile", {}},
        {Reason::launchLabel("com.a.agent"), "reason.launchLabel", {"com.a.agent"}},
        {Reason::programInside(), "reason.programInside", {}},
        {Reason::associatedID(), "reason.associatedID", {}},
        {Reason::receiptListed("com.a.pkg"), "reason.receiptListed", {"com.a.pkg"}},
        {Reason::receiptOnly("com.a.pkg"), "reason.receiptOnly", {"com.a.pkg"}},
        {Reason::appleData(), "reason.appleData", {}},
        {Reason::leftover("com.gone"), "reason.leftover", {"com.gone"}},
        {Reason::knownApp("https://acme.example/remove"), "reason.knownApp", {"https://acme.example/remove"}},
        {Reason::systemExtension(), "reason.systemExtension", {}},
        {Reason::dockTile(), "reason.dockTile", {}},
        {Reason::installerOfInstalled("Pixel"), "reason.installerOfInstalled", {"Pixel"}},
        {Reason::installerUnknown(), "reason.installerUnknown", {}},
        {Reason::receiptRecord("com.a.pkg"), "reason.receiptRecord", {"com.a.pkg"}},
        {Reason::safariExtension(), "ext.safari", {}},
        {Reason::extensionIn("Dark", "Chrome", "Work"), "reason.extensionIn", {"Dark", "Chrome", "Work"}},
    };
    // Collects distinct case names, so two rows for one case count once. When a case is added to
    // `Reason`, `caseCount` grows and the test fails until a row for it is written here.
    std::set<std::string_view> cases;
    for (const auto& [reason, key, values] : reasons) {
        EXPECT_EQ(Words::reason(reason, "Pixel"), english(key, values)) << reason.caseName();
        cases.insert(reason.caseName());
    }
    EXPECT_EQ(cases.size(), Reason::caseCount);
}

// One match is changed step by step, each step taking away what decided the text before it. The
// steps therefore build on each other and can't be reordered freely.
TEST(Words, WhatStaysTellsTheFirstRuleThatApplies)
{
    uninstall::Match match;
    match.kind = uninstall::Kind::receipt;
    // The clash is set from the start to show that a receipt is told by its kind before the clash
    // is looked at.
    match.clash = "Other";
    EXPECT_EQ(Words::stays(match, "Pixel"), "Installer record (needs your password)");
    // With the kind no longer a receipt, the clash decides the text and names the other app.
    match.kind = uninstall::Kind::support;
    EXPECT_EQ(Words::stays(match, "Pixel"), "Also used by Other");
    // The clash must be cleared before the reasons can show, since it comes ahead of them.
    match.clash.reset();
    match.reason = Reason::sharedGroup({"A", "B"});
    EXPECT_EQ(Words::stays(match, "Pixel"), "Also used by A and B");
    match.reason = Reason::harrowlyShared({"A", "B", "C"});
    EXPECT_EQ(Words::stays(match, "Pixel"), "Also used by A, B, and C");
    // The sentence names the app passed in, "Pixel", and leaves out the path held by the reason.
    match.reason = Reason::anotherCopy("/Users/me/Pixel.app");
    EXPECT_EQ(Words::stays(match, "Pixel"), "Another copy of Pixel still uses it");
    // A reason without a sentence of its own here gets the general one.
    match.reason = Reason::exactID("com.a.pixel");
    EXPECT_EQ(Words::stays(match, "Pixel"), "It belongs to more than this app, so it stays");

    // `stays`, `note`, `action`, `addon` and `sort` are called like functions elsewhere and also
    // carry fixed texts as members. These lines read such members.
    EXPECT_EQ(Words::stays.removeToo(), "Remove It Too");
    EXPECT_EQ(Words::note.allow(), "Allow");
    EXPECT_EQ(Words::action.putBackLast(), "Put Back Last Removal");
    EXPECT_EQ(Words::addon.viewOnly(), "Part of macOS: view only");
    EXPECT_EQ(Words::sort.title(), "Sort by");
    EXPECT_EQ(Words::leftovers::gone(), "Apps that are gone");
    EXPECT_EQ(Words::leftovers::installers.note(),
              "Disk images and packages in Downloads and on the Desktop. None is ticked for you.");
}

// Each table below pairs the values of an enumeration with catalog keys. Where the core offers a
// list of all values, the table's size is compared with it.
TEST(Words, EveryCaseOfAnEnumerationHasItsOwnText)
{
    std::vector<std::pair<std::string, std::string>> told; // (text, key)
    const std::pair<AppSource, const char*> sources[] = {
        {AppSource::appStore, "source.appStore"},   {AppSource::otherStore, "source.otherStore"},
        {AppSource::iPhone, "source.iPhone"},       {AppSource::steam, "source.steam"},
        {AppSource::battleNet, "source.battleNet"}, {AppSource::jetBrains, "source.jetBrains"},
        {AppSource::addOn, "source.addOn"},         {AppSource::browserExtension, "source.browserExtension"},
        {AppSource::apple, "source.apple"},         {AppSource::other, "source.other"},
    };
    for (auto [source, key] : sources)
        EXPECT_EQ(Words::source(source), english(key)) << key;
    // A source added to the core's list makes this fail until the table has a row for it. The loop
    // alone would not notice, as it visits just the rows that exist.
    EXPECT_EQ(std::size(sources), uninstall::allAppSources.size());

    using AddOn = uninstall::AddOn::Kind;
    // The keys are not always spelled like the values: `preferencePane` uses "addon.pane",
    // `audioUnit` "addon.au" and `coreAudio` "addon.hal". A key can't be derived from the value's
    // name, so each pair is written out.
    const std::pair<AddOn, const char*> addOns[] = {
        {AddOn::preferencePane, "addon.pane"},
        {AddOn::spotlight, "addon.spotlight"},
        {AddOn::quickLook, "addon.quickLook"},
        {AddOn::service, "addon.service"},
        {AddOn::mailBundle, "addon.mail"},
        {AddOn::scriptingAddition, "addon.scripting"},
        {AddOn::widget, "addon.widget"},
        {AddOn::colorPicker, "addon.colorPicker"},
        {AddOn::screenSaver, "addon.screenSaver"},
        {AddOn::inputMethod, "addon.inputMethod"},
        {AddOn::audioUnit, "addon.au"},
        {AddOn::vst, "addon.vst"},
        {AddOn::vst3, "addon.vst3"},
        {AddOn::clap, "addon.clap"},
        {AddOn::coreAudio, "addon.hal"},
    };
    for (auto [kind, key] : addOns)
        EXPECT_EQ(Words::addon(kind), english(key)) << key;
    EXPECT_EQ(std::size(addOns), uninstall::allAddOnKinds.size());

    using Why = uninstall::Skip::Why;
    const std::pair<Why, const char*> skips[] = {
        {Why::changed, "skip.changed"},           {Why::noLongerMatches, "skip.noLongerMatches"},
        {Why::notFound, "skip.notFound"},         {Why::noTrash, "skip.noTrash"},
        {Why::refused, "skip.refused"},           {Why::failed, "skip.failed"},
        {Why::stillRunning, "skip.stillRunning"}, {Why::couldNotStop, "skip.couldNotStop"},
        {Why::stopped, "skip.stopped"},           {Why::unrecorded, "skip.unrecorded"},
    };
    for (auto [why, key] : skips)
        EXPECT_EQ(Words::skip(why), english(key)) << key;

    using Refusal = uninstall::Protection::Refusal;
    const std::pair<Refusal, const char*> refusals[] = {
        {Refusal::apple, "refusal.apple"},   {Refusal::unsignedAppleID, "refusal.unsignedAppleID"},
        {Refusal::system, "refusal.system"}, {Refusal::ignored, "refusal.ignored"},
        {Refusal::itself, "refusal.itself"}, {Refusal::notAnID, "refusal.notAnID"},
    };
    for (auto [why, key] : refusals)
        EXPECT_EQ(Words::refusal(why), english(key)) << key;

    const std::pair<AppList::Sort, const char*> sorts[] = {
        {AppList::Sort::name, "sort.name"},
        {AppList::Sort::size, "sort.size"},
        {AppList::Sort::lastOpened, "sort.lastOpened"},
        {AppList::Sort::lastUpdated, "sort.lastUpdated"},
    };
    for (auto [order, key] : sorts)
        EXPECT_EQ(Words::sort(order), english(key)) << key;
    EXPECT_EQ(std::size(sorts), AppList::allSorts.size());

    // The label of the sort order is put into the sentence as it stands, with its capital letter.
    EXPECT_EQ(Words::menu::sortBy(AppList::Sort::lastOpened), "Sort by Last opened");
    EXPECT_EQ(Words::games::launcherNote(AppSource::steam),
              "Uninstall moves the game's folder. Steam games is not told, so it may still list the game until you "
              "remove it there too.");
    // The note is built from the app's name and the wording for the refusal, so a change to either
    // wording shows up here.
    EXPECT_EQ(Words::note.leftOut("Safari", Refusal::ignored),
              "Safari stays. You hid this app from Uninstall. Show it again in Settings.");
    EXPECT_EQ(Words::fdaState(true), english("fda.on"));
    EXPECT_EQ(Words::fdaState(false), english("fda.off"));
}

// Beyond matching keys with values, this test requires the texts in each group to differ, so that
// a user can tell one cause from another.
TEST(Words, WhyAnItemStaysAndWhyItStayedInTheTrash)
{
    using Why = uninstall::Preview::Why;
    const std::pair<Why, const char*> whys[] = {
        {Why::unticked, "why.unticked"},
        {Why::kept, "why.kept"},
        {Why::needsPassword, "why.needsPassword"},
        {Why::noTrash, "why.noTrash"},
        {Why::refused, "why.refused"},
        {Why::clash, "why.clash"},
        {Why::running, "why.running"},
        {Why::holdsStaying, "why.holdsStaying"},
    };
    // A set drops repeats, so if two causes led to the same wording its size would fall below the
    // number of rows.
    std::set<std::string> told;
    for (auto [why, key] : whys) {
        EXPECT_EQ(Words::why(why), english(key)) << key;
        told.insert(Words::why(why));
    }
    EXPECT_EQ(told.size(), std::size(whys));

    using Stayed = uninstall::PutBack::Why;
    const std::pair<Stayed, const char*> putBacks[] = {
        {Stayed::occupied, "putBack.occupied"}, {Stayed::notInTrash, "putBack.notInTrash"},
        {Stayed::failed, "putBack.failed"},     {Stayed::inFinder, "putBack.inFinder"},
        {Stayed::outside, "putBack.outside"},   {Stayed::alreadyBack, "putBack.alreadyBack"},
    };
    // The set is used again for the second group. Without emptying it, the eight texts from the
    // first would be counted as well.
    told.clear();
    for (auto [why, key] : putBacks) {
        EXPECT_EQ(Words::putBack(why), english(key)) << key;
        told.insert(Words::putBack(why));
    }
    EXPECT_EQ(told.size(), std::size(putBacks));
}

namespace {

// A run that moved `apps` bundles and `others` items beside them, naming `names`.
uninstall::JournalRun runOf(int apps, int others, Names names)
{
    uninstall::JournalRun run;
    run.appNames = std::move(names);
    // Captures `run` by reference and appends one entry to it. The index is there to give each
    // entry a path of its own.
    const auto add = [&](uninstall::Kind kind, int i) {
        uninstall::JournalEntry entry;
        entry.original = uninstall::ItemPath("/Users/ann/Library/item" + std::to_string(i));
        entry.kind = kind;
        run.entries.push_back(entry);
    };
    // Interleaved, so the count does not lean on where the bundles stand.
    for (int i = 0; i < std::max(apps, others); ++i) {
        // Even indexes become preferences and odd ones caches, so the items beside the apps are of
        // more than one kind. With 2 apps and 5 others the order is other, bundle, other, bundle,
        // other, other, other.
        if (i < others)
            add(i % 2 ? uninstall::Kind::caches : uninstall::Kind::preferences, i);
        // Bundle paths are numbered from 100, which keeps them apart from the other items as long
        // as there are no more than 100 of those.
        if (i < apps)
            add(uninstall::Kind::bundle, 100 + i);
    }
    return run;
}

} // namespace

TEST(Words, TheLineAfterARemovalCountsItsAppsAndTheItemsBesideThem)
{
    // One run, two sentences: `app` is what `done::app` should say, which may name the app, and
    // `asApps` is what `done::apps` should say, which sticks to counts.
    struct Case {
        int apps;
        int others;
        Names names;
        const char* app;
        const char* asApps;
    };
    // `done::app` names the app when there is exactly one bundle and exactly one name. One bundle
    // with two names or none falls back to the counting sentence of `done::apps`. Several bundles
    // are counted with "files" in one sentence and "items" in the other, even when a single name
    // is given. Without any bundle both sentences count items and the names don't matter.
    const Case cases[] = {
        {1, 0, {"Pixel"}, "Pixel is in the Trash.", "1 app and 0 items are in the Trash."},
        {1, 1, {"Pixel"}, "Pixel and 1 of its files are in the Trash.", "1 app and 1 item are in the Trash."},
        {1, 12, {"Pixel"}, "Pixel and 12 of its files are in the Trash.", "1 app and 12 items are in the Trash."},
        // One bundle but not one name: the line cannot name the app.
        {1, 2, {"A", "B"}, "1 app and 2 items are in the Trash.", "1 app and 2 items are in the Trash."},
        {1, 1, {}, "1 app and 1 item are in the Trash.", "1 app and 1 item are in the Trash."},
        {3, 0, {"A", "B", "C"}, "3 apps and 0 files are in the Trash.", "3 apps and 0 items are in the Trash."},
        {2, 1, {"A", "B"}, "2 apps and 1 file are in the Trash.", "2 apps and 1 item are in the Trash."},
        {2, 5, {"A"}, "2 apps and 5 files are in the Trash.", "2 apps and 5 items are in the Trash."},
        {0, 0, {}, "0 items are in the Trash.", "0 items are in the Trash."},
        {0, 1, {"Pixel"}, "1 item is in the Trash.", "1 item is in the Trash."},
        {0, 7, {"Pixel"}, "7 items are in the Trash.", "7 items are in the Trash."},
    };
    for (const auto& c : cases) {
        const auto run = runOf(c.apps, c.others, c.names);
        EXPECT_EQ(Words::done::app(run), c.app) << c.apps << " apps, " << c.others << " others";
        EXPECT_EQ(Words::done::apps(run), c.asApps) << c.apps << " apps, " << c.others << " others";
    }
    // The same two results are traced to their keys: a single item has a text of its own, while
    // for more the phrase from `Words::items` is put in as a value.
    EXPECT_EQ(Words::done::app(runOf(0, 1, {})), english("done.oneFile"));
    EXPECT_EQ(Words::done::app(runOf(0, 2, {})), english("done.files", {Words::items(2)}));
    // The name looks like a format string. It must come out unchanged, so the finished sentence
    // can't be run through the formatter again.
    EXPECT_EQ(Words::done::app(runOf(1, 2, {"%@ 50%"})), "%@ 50% and 2 of its files are in the Trash.");
}

// Covers texts that take a list of names. Some write out the names, others use the list's length
// to choose a wording, and `busy::uninstalling` names an app only if it is the single one.
TEST(Words, NamesJoinAsAListAndChooseByHowManyThereAre)
{
    // U+2068 opens an isolate whose direction follows its first strong character, and U+2069
    // closes it. Each name has its own pair, with the "and" between them left outside.
    EXPECT_EQ(Words::busy::quitting(Names{"A", "B"}), "Quitting \u2068A\u2069 and \u2068B\u2069");
    EXPECT_EQ(Words::busy::uninstalling(Names{}), "Uninstalling 0 apps");
    EXPECT_EQ(Words::busy::uninstalling(Names{"Pixel"}), "Uninstalling \u2068Pixel\u2069");
    EXPECT_EQ(Words::busy::uninstalling(Names{"A", "B"}), "Uninstalling 2 apps");
    // The number of names chooses between "is" with "It" and "are" with "They", so both sentences
    // of the text change together.
    EXPECT_EQ(Words::note.stillOpen(Names{"Pixel"}), "\u2068Pixel\u2069 is still open. It may be asking you to save.");
    EXPECT_EQ(Words::note.stillOpen(Names{"A", "B", "C"}),
              "\u2068A\u2069, \u2068B\u2069, and \u2068C\u2069 are still open. They may be asking you to save.");
    EXPECT_EQ(Words::note.unread(Names{"Containers", "Mail"}),
              "Couldn't read Containers and Mail in time. What's in there isn't shown.");

    // With nothing left behind, the name is used when there is exactly one; an empty list and a
    // longer one both read "them". As soon as something stayed, the count alone is told.
    EXPECT_EQ(Words::done::stayed(Names{}, 0), "Nothing of them is left.");
    EXPECT_EQ(Words::done::stayed(Names{"Pixel"}, 0), "Nothing of Pixel is left.");
    EXPECT_EQ(Words::done::stayed(Names{"A", "B"}, 0), "Nothing of them is left.");
    EXPECT_EQ(Words::done::stayed(Names{"Pixel"}, 1), "1 thing stayed.");
    EXPECT_EQ(Words::done::stayed(Names{"Pixel"}, 4), "4 things stayed.");

    // A name is put in as it is, whatever it holds.
    EXPECT_EQ(Words::busy::quitting(Names{"50%@", "%lld %%"}), "Quitting \u206850%@\u2069 and \u2068%lld %%\u2069");
    EXPECT_EQ(Words::trashWatch::notice("%1$@ %@"), "%1$@ %@ is in the Trash");
    // Both the reason's value and the app's name look like placeholders here. If the first were
    // put in and the result scanned again, the second value would land in the wrong place.
    EXPECT_EQ(Words::reason(Reason::declaredInside("%@"), "%lld"), "Named with %@, a part inside %lld");
}

// A name put beside other words keeps its direction to itself: the words, counts and lines after it read
// as they would without it.
TEST(Words, ANameBesideOtherWordsIsSetApart)
{
    struct Case {
        const char* what;
        std::string name, set;
    };
    // The opening and closing marks, kept in strings so that the expected texts below can be read
    // piece by piece.
    const std::string fsi = "\u2068", pdi = "\u2069";
    // Marks inside the name have to balance, or they would reach past it. For an isolate left open
    // one more close is added at the end, so two left open give three closes in total. For a close
    // without an open one more open is put in front, which that close then ends in place of the
    // outer one. An override such as U+202E needs no mark of its own, because closing the isolate
    // around it ends it too.
    for (const Case& c : std::vector<Case>{
             {"a plain name", "Pixel", fsi + "Pixel" + pdi},
             {"no name", "", fsi + pdi},
             {"an Arabic name", "\u0645\u062D\u0631\u0631", fsi + "\u0645\u062D\u0631\u0631" + pdi},
             {"a right-to-left override", "evil\u202Eog.app", fsi + "evil\u202Eog.app" + pdi},
             {"an isolate of its own, closed", "a\u2067b\u2069c", fsi + "a\u2067b\u2069c" + pdi},
             {"an isolate left open", "a\u2066b", fsi + "a\u2066b" + pdi + pdi},
             {"two left open", "\u2067\u2068b", fsi + "\u2067\u2068b" + pdi + pdi + pdi},
             {"a close without an open", "a\u2069\u202Eb", fsi + fsi + "a\u2069\u202Eb" + pdi},
             // A text set apart already is not set apart twice; one that only starts and ends with isolates is.
             {"set apart already", fsi + "Pixel" + pdi, fsi + "Pixel" + pdi},
             {"set apart with one inside", fsi + "a\u2067b\u2069" + pdi, fsi + "a\u2067b\u2069" + pdi},
             {"two isolates side by side", fsi + "a" + pdi + fsi + "b" + pdi,
              fsi + fsi + "a" + pdi + fsi + "b" + pdi + pdi},
             {"an isolate and a stray close", fsi + "a" + pdi + pdi, fsi + fsi + fsi + "a" + pdi + pdi + pdi},
         }) {
        // `c.what` names the row on failure, which matters because the marks themselves are
        // invisible in most output.
        EXPECT_EQ(Words::isolated(c.name), c.set) << c.what;
    }
    // The colon and the count stand outside the isolate. Otherwise a right-to-left name could move
    // them to its other side.
    EXPECT_EQ(Words::sure::app("\u0645\u062D\u0631\u0631", 2), fsi + "\u0645\u062D\u0631\u0631" + pdi + ": 2 items");
    EXPECT_EQ(Words::sure::app("evil\u202Eog.app", 1), fsi + "evil\u202Eog.app" + pdi + ": 1 item");
    // Each name is wrapped by itself before joining, so an override in the second can't turn the
    // first or the "and".
    EXPECT_EQ(Words::isolatedList(Names{"\u0645\u062D\u0631\u0631", "evil\u202Eog.app"}),
              fsi + "\u0645\u062D\u0631\u0631" + pdi + " and " + fsi + "evil\u202Eog.app" + pdi);
}

// Covers sentences made from smaller ones, such as a counted phrase, a size or a browser's name,
// where each part has to make its own choice of wording.
TEST(Words, TextsThatEmbedOtherTexts)
{
    // The arguments are the number of items and the number of removed apps. Each picks its own
    // singular or plural, and with no apps the phrase about them is dropped altogether.
    EXPECT_EQ(Words::sure::title(5, 1), "Move 5 items left by 1 removed app to the Trash?");
    EXPECT_EQ(Words::sure::title(1, 3), "Move 1 item left by 3 removed apps to the Trash?");
    EXPECT_EQ(Words::sure::title(2, 0), "Move 2 items to the Trash?");
    EXPECT_EQ(Words::sure::app("Pixel", 1), "\u2068Pixel\u2069: 1 item");
    EXPECT_EQ(Words::sure::line(1'500'000), "1.5 MB. You can put them back.");
    EXPECT_EQ(Words::putBack.prompt(1), "Uninstall needs your Mac password to put back 1 item.");
    EXPECT_EQ(Words::result::putBackDone(3), "Put back 3 items where they were.");
    EXPECT_EQ(Words::quit::moving(0), "Uninstall is still moving 0 items. Quit anyway?");
    // The count and size in brackets read like the text from `Words::items.countSize`, here put
    // into the middle of a longer sentence.
    EXPECT_EQ(Words::reset::confirmLine(3, 1'500'000),
              "Its settings, caches and data go to the Trash (3 items, 1.5 MB). The app stays, and you can put them "
              "back.");
    EXPECT_EQ(Words::summary::batchTitle(2, 0), "2 apps, 0 KB");
    EXPECT_EQ(Words::ax::summary("Pixel", 1'500'000, 1), "\u2068Pixel\u2069, 1.5 MB, 1 files will be removed");
    // The count chooses between "profile" and "profiles", and the browser's name goes in without
    // isolates.
    EXPECT_EQ(Words::ext::profiles(1, "Chrome"), "In 1 Chrome profile");
    EXPECT_EQ(Words::ext::profiles(3, "Chrome"), "In 3 Chrome profiles");
    // One value fills more than one spot: the browser's name appears three times in the text.
    EXPECT_EQ(
        Words::ext::syncNote(uninstall::Browser::arc),
        "Quit Arc first. If you sign in to Arc with sync on, it may install the extension again. Remove it in Arc "
        "too to stop that.");
    // A missing address and an empty one are different. Without one the sentence stops after the
    // browser, while an empty string still selects the longer text and leaves a bare "from " at
    // the end.
    EXPECT_EQ(Words::webapp::line("Chrome", std::nullopt), "Web app made in \u2068Chrome\u2069");
    EXPECT_EQ(Words::webapp::line("Chrome", ""), "Web app made in \u2068Chrome\u2069 from ");
    EXPECT_EQ(Words::webapp::line("Chrome", "example.com"), "Web app made in \u2068Chrome\u2069 from example.com");
    EXPECT_EQ(Words::webapp::dataNote("Edge"),
              "Its data stays in Edge. To remove the web app from Edge as well, uninstall it there.");
    // The percent sign after the number is the text's own.
    EXPECT_EQ(Words::entries::updates::step::downloading(42), "Downloading 42%");
}

// Checks how the choices made by a `RemovalSummary` become words: its button, its notes and the
// lines for its groups.
TEST(Words, TheSummarysButtonWarningsAndGroups)
{
    using Button = RemovalSummary::Button;
    // `none` and `refused` share the plain label. `uninstallMany(1)` has no name to show and so
    // counts its app. In `quitAndUninstallMany` the first number is the apps to quit and the
    // second those to uninstall, so (1, 4) reads "Quit 1 App and Uninstall 4".
    const std::pair<Button, const char*> buttons[] = {
        {Button::none(), "Uninstall"},
        {Button::refused(), "Uninstall"},
        {Button::uninstall("Pixel"), "Uninstall \u2068Pixel\u2069"},
        {Button::uninstallMany(1), "Uninstall 1 App"},
        {Button::uninstallMany(3), "Uninstall 3 Apps"},
        {Button::quitAndUninstall("Pixel"), "Quit \u2068Pixel\u2069 and Uninstall"},
        {Button::quitAndUninstallMany(1, 4), "Quit 1 App and Uninstall 4"},
        {Button::quitAndUninstallMany(2, 4), "Quit 2 Apps and Uninstall 4"},
        {Button::removeLeftovers(1), "Remove 1 Leftover"},
        {Button::removeLeftovers(0), "Remove 0 Leftovers"},
        {Button::reset("Pixel"), "Reset \u2068Pixel\u2069"},
    };
    for (const auto& [button, text] : buttons)
        EXPECT_EQ(Words::action(button), text);

    using Note = RemovalSummary::Note;
    // An open app is named when it is the only one; two names or none give the counted sentence.
    // For the password note the count changes the verb and the folder along with the noun.
    const std::pair<Note, const char*> notes[] = {
        {Note::open({"Pixel"}), "Pixel is open. Uninstall quits it first."},
        {Note::open({"A", "B"}), "2 of these are open. Uninstall quits them first."},
        {Note::open({}), "0 of these are open. Uninstall quits them first."},
        {Note::password(1), "macOS asks for your password once. 1 file is in a system folder."},
        {Note::password(3), "macOS asks for your password once. 3 files are in system folders."},
        {Note::systemPart("Pixel"), "macOS turns off Pixel's system extension when the app goes."},
        {Note::restart(), "1 part keeps running until you restart."},
    };
    for (const auto& [note, text] : notes)
        EXPECT_EQ(Words::note(note), text);

    // The key is built from the value's own case name. A new group is therefore covered without a
    // change here, but needs a catalog key that is spelled like its case.
    for (RemovalKind group : uninstall::allRemovalKinds)
        EXPECT_EQ(Words::kind(group), english("kind." + std::string(uninstall::caseName(group))));
    // The spoken line joins the group's title, its count, its size and the state of its tick box
    // in that order.
    EXPECT_EQ(Words::ax::kind(RemovalKind::caches, 3, 1'500'000, tessary::TickState::mixed),
              "Caches and logs, 3 files, 1.5 MB, Some ticked");
    EXPECT_EQ(Words::ax::kind(RemovalKind::app, 1, 0, tessary::TickState::on), "The app, 1 file, 0 KB, Ticked");
}

namespace {

// Builds an identity with just the fields the headline test sets. The display name is optional, so
// that the fallback to the plain name can be tried.
uninstall::AppIdentity appAt(std::string_view path, std::string name,
                             std::optional<std::string> displayName = std::nullopt)
{
    uninstall::AppIdentity app;
    app.path = uninstall::ItemPath(path);
    // This has to come before the next line, which moves `name` away.
    app.bundleID = "com.example." + name;
    app.name = std::move(name);
    app.displayName = std::move(displayName);
    return app;
}

// A summary of the apps with their bundles and the other items, all certain, so all ticked.
std::string headline(const std::vector<uninstall::AppIdentity>& apps, const std::vector<std::string>& others)
{
    std::vector<uninstall::Match> items;
    // The path is written both to the match and to its node, so the two agree as they describe one
    // item.
    const auto add = [&](const uninstall::ItemPath& path, uninstall::Kind kind) {
        uninstall::Match item;
        item.path = path;
        item.node.path = path;
        item.kind = kind;
        items.push_back(item);
    };
    // Each app needs a matching bundle item beside its identity, since the plan is given the apps
    // and the items separately.
    for (const auto& app : apps)
        add(app.path, uninstall::Kind::bundle);
    for (const auto& other : others)
        add(uninstall::ItemPath(other), uninstall::Kind::caches);
    // The plan takes over the items by move, so `items` must not be used after this line.
    const uninstall::Plan plan(uninstall::Purpose::uninstall, apps, std::move(items));
    return Words::summary::line(RemovalSummary(plan, {}, {}));
}

} // namespace

TEST(Words, TheSummarysHeadlineCountsTheFilesBesideTheApps)
{
    // The display name differs from the plain name here, which lets the headline show that it
    // prefers the display name. The other two apps have none and would be shown by their plain
    // names.
    const auto editor = appAt("/Applications/Editor.app", "Editor", "Editor Pro");
    const auto viewer = appAt("/Applications/Viewer.app", "Viewer");
    const auto player = appAt("/Applications/Player.app", "Player");
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back("/Users/ann/Library/Caches/editor" + std::to_string(i));

    // For one app the headline names it and counts the files beside it. The singular changes the
    // verb as well, from "belong" to "belongs".
    EXPECT_EQ(headline({editor}, twelve), "\u2068Editor Pro\u2069 and 12 files that belong to it");
    EXPECT_EQ(headline({editor}, {"/Users/ann/Library/Caches/editor"}),
              "\u2068Editor Pro\u2069 and 1 file that belongs to it");
    // What lies inside the app goes with it and is no file beside it.
    EXPECT_EQ(headline({viewer}, {"/Applications/Viewer.app/Contents/Library/LoginItems/Helper.app"}),
              "\u2068Viewer\u2069 and nothing else. It left no other files.");
    // With no app the sentence for a single app is still used, and its name is empty, hence the
    // leading space.
    EXPECT_EQ(headline({}, {}), " and nothing else. It left no other files.");
    // From two apps on no name is given and just the files are counted, even if there are none.
    EXPECT_EQ(headline({editor, viewer, player}, {}), "0 files that belong to them");
    EXPECT_EQ(headline({editor, viewer}, {"/Users/ann/Library/Caches/editor"}), "1 file that belongs to them");
    EXPECT_EQ(headline({editor, viewer}, twelve), "12 files that belong to them");
}

// Covers the button, the line beside it and the sentence after a run, including counts of zero and
// below.
TEST(Words, UpdateButtonsAndTheLineAfterARun)
{
    // The arguments are the number of apps to update, whether macOS is among the updates, and the
    // names of apps to be quit first.
    EXPECT_EQ(Words::updates::button(0, false, Names{}), "Update");
    // With no app to update, the macOS flag decides the label, and the open app is not mentioned.
    EXPECT_EQ(Words::updates::button(0, true, Names{"A"}), "Update macOS");
    // Once there is an app to update the flag no longer shows in the label.
    EXPECT_EQ(Words::updates::button(1, true, Names{}), "Update 1 App");
    EXPECT_EQ(Words::updates::button(3, false, Names{}), "Update 3 Apps");
    EXPECT_EQ(Words::updates::button(-2, false, Names{}), "Update -2 Apps");
    // A single app that is also the open one is named, and its count is dropped as it would add
    // nothing. With three to update, the name and the count both appear.
    EXPECT_EQ(Words::updates::button(1, false, Names{"Pixel"}), "Quit \u2068Pixel\u2069 and Update");
    EXPECT_EQ(Words::updates::button(3, false, Names{"Pixel"}), "Quit \u2068Pixel\u2069 and Update 3 Apps");
    EXPECT_EQ(Words::updates::button(1, false, Names{"a", "b"}), "Quit 2 Apps and Update 1 Apps");

    EXPECT_EQ(Words::updates::barLine(3, 0), "3 apps");
    // A size of zero or below is left out, so an unknown size doesn't turn up as "0 KB to
    // download".
    EXPECT_EQ(Words::updates::barLine(1, -5), "1 app");
    EXPECT_EQ(Words::updates::barLine(1, 1'500'000), "1 app, 1.5 MB to download");

    EXPECT_EQ(Words::updates::done(0, 0, 0, std::nullopt), "Nothing changed.");
    // Counts below zero are treated like zero, and the name is ignored because nothing is waiting.
    EXPECT_EQ(Words::updates::done(-1, -1, -1, "Pixel"), "Nothing changed.");
    // The counts are updated, waiting in the App Store, and opened to finish. Each that is above
    // zero adds a sentence, in that order.
    EXPECT_EQ(Words::updates::done(1, 2, 1, std::nullopt),
              "1 app updated. 2 are waiting in the App Store. 1 app opened to finish its update.");
    // When one app is waiting and its name is known, the sentence names it and says what to press.
    // With no name it falls back to the count.
    EXPECT_EQ(Words::updates::done(0, 1, 0, "Pixel"), "Pixel is open in the App Store. Press Update there.");
    // An empty name still counts as a name given, unlike `std::nullopt` in the next line.
    EXPECT_EQ(Words::updates::done(0, 1, 0, ""), " is open in the App Store. Press Update there.");
    EXPECT_EQ(Words::updates::done(0, 1, 0, std::nullopt), "1 is waiting in the App Store.");
    EXPECT_EQ(Words::updates::done(3, 0, 2, "Pixel"), "3 apps updated. 2 apps opened to finish their updates.");
}

// The name is used for the notes about the App Store and the app itself. The texts for Terminal
// and Software Update don't mention it.
TEST(Words, TellsWhereAnUpdateFinishes)
{
    using Note = UpdateFinding::Note;
    EXPECT_EQ(Words::updates::note(Note::appStore, "Pixel"), "Opens Pixel in the App Store. Press Update there.");
    EXPECT_EQ(Words::updates::note(Note::openApp, "Pixel"), "Opens Pixel to finish");
    EXPECT_EQ(Words::updates::note(Note::terminal, "Pixel"),
              "Homebrew needs your password. Run the command in Terminal.");
    EXPECT_EQ(Words::updates::note(Note::softwareUpdate, "macOS"), "Opens Software Update to finish");
}

// Goes through the steps of an update and the ways it can fail. The app's name is handed in apart
// from the step and fills the texts that mention it.
TEST(Words, TellsWhereAnUpdateStandsAndWhyItFailed)
{
    using Note = UpdateFinding::Note;
    namespace F = uninstall::UpdateFailures;
    namespace S = uninstall::UpdateSteps;
    // `UpdateStep` can hold any of the step types, and a failed step in turn holds one of the
    // failure types. Some results depend on that inner value: opening for `terminal` reads like
    // opening the app, and a failure from Homebrew quotes its output but drops the "It said" part
    // when that output is empty.
    const struct {
        UpdateStep step;
        std::string text;
    } cases[] = {
        {S::Waiting{}, "Waiting"},
        {S::Downloading{0}, "Downloading 0%"},
        {S::Downloading{100}, "Downloading 100%"},
        {S::Checking{}, "Checking"},
        {S::Installing{}, "Installing"},
        {S::Updated{"2.0"}, "Updated to 2.0"},
        {S::Opened{Note::appStore}, "Opened the App Store"},
        {S::Opened{Note::softwareUpdate}, "Opened Software Update"},
        {S::Opened{Note::openApp}, "Opened Pixel"},
        {S::Opened{Note::terminal}, "Opened Pixel"},
        {S::Stopped{}, "Stopped"},
        {S::Failed{F::Download{}}, "The download stopped. Check your connection, then try again."},
        {S::Failed{F::Signature{}},
         "The download wasn't signed by Pixel's maker, so Uninstall left it alone. Open Pixel and update it there."},
        {S::Failed{F::Brew{"Error: boom"}}, "Homebrew couldn't update Pixel. It said: Error: boom"},
        {S::Failed{F::Brew{""}}, "Homebrew couldn't update Pixel."},
        {S::Failed{F::Terminal{}}, "Homebrew needs your password. Run the command in Terminal."},
        {S::Failed{F::NotOpened{Note::appStore}}, "The App Store didn't open. Open it yourself and choose Updates."},
        {S::Failed{F::NotOpened{Note::terminal}}, "Pixel didn't open. Open it yourself to update it."},
        {S::Failed{F::NotOpened{Note::softwareUpdate}},
         "Software Update didn't open. Open System Settings, then General > Software Update."},
        {S::Failed{F::Move{}}, "Couldn't put the new version in place. Your Pixel is back as it was."},
        {S::Failed{F::StillOpen{}}, "Pixel is still open. Quit it, then update again."},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Words::updates::step(each.step, "Pixel"), each.text);
    // Only a fragment of this text is looked for, so the way the missing space is written is not
    // pinned by this test.
    EXPECT_NE(Words::updates::fail(F::Space{50'000'000}, "Pixel").find("more room"), std::string::npos);
}

namespace {

// Run in a child: points the core at the bundle, reads texts in the languages set and reports them.
[[noreturn]] void readTexts(const std::string& bundle)
{
    // `LANGUAGE` is a list in order of preference, French before German. The other variables are
    // given no value, so they can't bring in a language from the machine running the test. As
    // `std::exit` doesn't run the destructors of local objects, these settings last until the
    // child ends.
    testsupport::ScopedEnvironment environment{
        {"LANGUAGE", "fr:de"}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt}};
    // Must come before the first text is read. A lookup made earlier would fix the bundle for the
    // life of the process, and the texts below would come from there.
    uninstall::BundleFinder::useFolder(bundle);
    // The order here is the order in the expected line of the death test, so the two lists have to
    // be changed together.
    const std::string read[] = {
        Words::list::title(),
        Words::list::count(3),
        Words::items.countSize(3, 1'500'000),
        Words::list::tickedCount(2),
        Words::drop::here(),
        Words::menu::find(),
        Words::list::search(),
        Words::busy::quitting(Names{"A", "B"}),
    };
    // A separator follows each text, the last one included, which is why the expected line ends
    // with " / ".
    std::string line;
    for (const auto& text : read)
        line.append(text).append(" / ");
    // Goes to standard error because that is the stream a death test compares with its pattern.
    std::fprintf(stderr, "read: %s\n", line.c_str());
    std::exit(0);
}

} // namespace

// GoogleTest runs suites whose names end in "DeathTest" before the others, so the child is started
// early, ahead of the tests above.
TEST(WordsDeathTest, TextsComeFromTheTableOfTheUsersLanguage)
{
    // The core's bundle and tables are found once per process: a child points them at a bundle of its
    // own and reports what it read. The French table is no object and is not used at all; of the
    // German one, only the entry that is no text and the one that takes other values are left out.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempFolder bundle;
    bundle.write("Info.plist", "");
    // Valid JSON but an array where an object is needed, so the first language asked for gives
    // nothing and the second has to step in.
    bundle.write("fr.lproj/Localizable.json", R"(["list.title", "Applications"])");
    // Each entry tests one path. `items.countSize` swaps its two values by number, which is
    // allowed because their kinds still match. `list.tickedCount` asks for a string where a number
    // is passed, and `drop.here` is a number, so both fall back to English. `list.search` is
    // absent and falls back as well.
    bundle.write("de.lproj/Localizable.json", R"({
        "list.title": "Programme",
        "list.count": "%lld Programme",
        "items.countSize": "%2$@ in %1$lld Objekten",
        "list.tickedCount": "%@ markiert",
        "drop.here": 7,
        "menu.find": "Suchen",
        "busy.quitting": "%@ werden beendet"
    })");
    // The expected text is a regular expression searched for in the child's output, so the dot in
    // "1.5" would match any character. The exit code must be 0 too, which the child reaches only
    // after reading and printing the whole list.
    EXPECT_EXIT(readTexts(bundle.string()), testing::ExitedWithCode(0),
                "read: Programme / 3 Programme / 1.5 MB in 3 Objekten / 2 ticked / Drop an app to see its files / "
                "Suchen / Search apps / \u2068A\u2069 and \u2068B\u2069 werden beendet / ");
}
