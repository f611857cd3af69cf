/*
 * Checks how a removal plan becomes what the summary pane shows: its state, notes, headers and
 * file lists. Small builders make app identities and matches, which go into a Plan and from there
 * into a RemovalSummary, and the tests compare the facts and texts drawn from it. Where hidden
 * apps, running searches or ticks matter, an AppsScene supplies the model. There the plan is set
 * first and the model derives the summary from it, so the summary has to be read again after a
 * tick changes.
 */
#include "Uninstall/views/SummaryPane/FileLists.h"
#include "Uninstall/views/SummaryPane/SummaryHeaders.h"
#include "Uninstall/views/SummaryPane/SummaryPane.h"

#include "Uninstall/views/tests/AppsScene.h"

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstall::views;
using tessary::TickState;
using viewtests::AppsScene;
using viewtests::sceneApp;

namespace {

// A derived identifier keeps the capitals of the name: "Foo" gives com.example.Foo, the very
// identifier the still-open test passes as open. Tests that want lower case pass the identifier
// themselves.
AppIdentity summaryApp(const std::string& name, const std::string& id = "")
{
    return sceneApp(name, id.empty() ? "com.example." + name : id).identity;
}

// The defaults make a cache file that starts out ticked, with a round size of 1000 bytes so that
// sums are easy to follow.
Match summaryMatch(const std::string& path, Kind kind = Kind::caches, Tier tier = Tier::certain,
                   std::int64_t size = 1000)
{
    Match match;
    match.path = ItemPath(path);
    match.kind = kind;
    match.tier = tier;
    match.size = size;
    match.reason = Reason::exactID("com.example.foo");
    return match;
}

// The bundle weighs 5000 bytes against 1000 for other files, so a total shows which of them were
// counted: 8000 is the bundle and three files.
Match bundleMatch(const AppIdentity& app)
{
    Match match = summaryMatch(app.path.string(), Kind::bundle, Tier::certain, 5000);
    match.reason = Reason::theApp();
    return match;
}

// The second argument of RemovalSummary takes the identifiers of open apps. It is empty here, so
// summaries built this way carry no note about quitting an app.
RemovalSummary summaryOf(std::vector<AppIdentity> apps, std::vector<Match> items, Purpose purpose = Purpose::uninstall)
{
    return RemovalSummary(Plan(purpose, std::move(apps), std::move(items)), {}, {});
}

} // namespace

TEST(SummaryPane, ChoosesItsStateInOrder)
{
    const AppIdentity foo = summaryApp("Foo");
    // No summary at all is a different input from a summary of an empty plan, and the table below
    // tries both.
    const std::optional<RemovalSummary> none;
    const std::optional<RemovalSummary> emptyUninstall = summaryOf({}, {});
    const std::optional<RemovalSummary> emptyReset = summaryOf({}, {}, Purpose::reset);
    const std::optional<RemovalSummary> ofFoo = summaryOf({foo}, {bundleMatch(foo)});
    struct Case {
        const std::optional<RemovalSummary>* summary;
        bool finding, ticked, chosen;
        PaneState expected;
    };
    // A plan with items shows its summary even while a search runs, and an empty reset plan shows
    // it too when none does. An empty uninstall plan counts like no summary. Then a running search
    // gives looking if a row is chosen and nothing is ticked, and finding otherwise; with no
    // search the pane is empty.
    const Case cases[] = {
        {&emptyUninstall, false, false, true, PaneState::empty},
        {&emptyReset, false, false, false, PaneState::summary},
        {&ofFoo, true, true, true, PaneState::summary},
        {&none, true, false, true, PaneState::looking},
        {&emptyUninstall, true, false, true, PaneState::looking},
        {&none, true, true, true, PaneState::finding},
        {&none, true, false, false, PaneState::finding},
        {&none, false, false, true, PaneState::empty},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paneState(*c.summary, c.finding, c.ticked, c.chosen), c.expected)
            << "finding " << c.finding << ", ticked " << c.ticked << ", chosen " << c.chosen;

    // The model's own values: a chosen row with a search running and nothing ticked.
    AppsScene scene({sceneApp("Foo", "com.example.foo")});
    // Scene apps live in /Applications under their name, so this path is the row made above.
    scene->selection.set(ItemPath("/Applications/Foo.app"));
    scene->finding.set(true);
    scene->summary.set(std::nullopt);
    EXPECT_EQ(paneState(*scene), PaneState::looking);
}

TEST(SummaryPane, StillOpenAppsHideTheSummarysOwnNotesUntilCancelled)
{
    AppsScene scene({});
    const AppIdentity foo = summaryApp("Foo");
    const AppIdentity bar = summaryApp("Bar");
    // Built without summaryOf, because Foo has to be passed as open for the summary to have a note
    // of its own.
    RemovalSummary two(Plan(Purpose::uninstall, {foo, bar}, {bundleMatch(foo), bundleMatch(bar)}), {"com.example.Foo"},
                       {});
    // Without this the check below would prove nothing: the summary's note must exist before the
    // still-open note can hide it.
    ASSERT_FALSE(two.notes().empty()) << "the open app gives the summary a note";
    scene->stuck.set({Blocker{.name = "Foo", .path = std::nullopt, .ids = {}},
                      Blocker{.name = "Bar", .path = std::nullopt, .ids = {}}});

    std::vector<SummaryNote> notes = summaryNotes(*scene, two);
    ASSERT_EQ(viewtests::fieldOf(notes, &SummaryNote::kind), std::vector{NoteKind::stillOpen});
    // U+2068 and U+2069 are Unicode isolates. They keep a name written right to left from
    // reordering the sentence around it.
    EXPECT_EQ(notes[0].text, "\u2068Foo\u2069 and \u2068Bar\u2069 are still open. They may be asking you to save.");
    EXPECT_EQ(notes[0].symbol, "exclamationmark.triangle");
    EXPECT_TRUE(notes[0].skipOpen);
    EXPECT_TRUE(notes[0].cancel);

    const RemovalSummary one(Plan(Purpose::uninstall, {foo}, {bundleMatch(foo)}), {"com.example.Foo"}, {});
    scene->stuck.set({Blocker{.name = "Foo", .path = std::nullopt, .ids = {}}});
    notes = summaryNotes(*scene, one);
    EXPECT_EQ(notes[0].text, "\u2068Foo\u2069 is still open. It may be asking you to save.");
    EXPECT_FALSE(notes[0].skipOpen) << "Skip Open Apps only for two apps or more";
    EXPECT_TRUE(notes[0].cancel);

    // With no blockers left, the same summary gets its own note back, so it was only held back and
    // not lost.
    scene->stuck.set({});
    notes = summaryNotes(*scene, one);
    ASSERT_EQ(viewtests::fieldOf(notes, &SummaryNote::kind), std::vector{NoteKind::summary});
    EXPECT_EQ(notes[0].text, "Foo is open. Uninstall quits it first.");
    EXPECT_EQ(notes[0].symbol, "power");
}

TEST(SummaryPane, NotesOfOneAppStandInTheirOrder)
{
    AppsScene scene({});
    // One app collects as many reasons for a note as it can, so that a single call shows their
    // order.
    AppIdentity game = summaryApp("Game", "com.example.game");
    game.source = AppSource::steam;
    game.webApp = WebApp{.browser = "Google Chrome", .site = std::nullopt};
    // This file is the one counted in the password note: "1 file is in a system folder."
    Match needsRoot = summaryMatch("/Library/LaunchDaemons/com.example.game.plist", Kind::launchDaemon);
    needsRoot.needsRoot = true;
    const RemovalSummary summary = summaryOf({game}, {bundleMatch(game), needsRoot}, Purpose::uninstall);
    scene->hidden.set({"com.example.game"});
    scene->leftOut.set({LeftOut{.name = "Safari", .refusal = Protection::Refusal::apple}});
    Findings findings;
    // The note gives the number of unreadable folders, not their names, so three paths read as "3
    // folders".
    findings.unreadable = {ItemPath("/a"), ItemPath("/b"), ItemPath("/c")};
    scene->findings.set(findings);
    scene->removingSelf.set(true);

    // Two notes share the kind summary, so the kinds alone can't tell their order. The text of the
    // first and the symbol of the second do that.
    const std::vector<SummaryNote> notes = summaryNotes(*scene, summary);
    EXPECT_EQ(viewtests::fieldOf(notes, &SummaryNote::kind),
              (std::vector{NoteKind::refusal, NoteKind::leftOut, NoteKind::summary, NoteKind::summary, NoteKind::unread,
                           NoteKind::webAppData, NoteKind::launcher, NoteKind::removingSelf}));
    EXPECT_EQ(notes[0].text, "You hid this app from Uninstall. Show it again in Settings.");
    EXPECT_EQ(notes[1].text, "Safari stays. This is 1 of Apple's own apps, part of macOS. You can look at its "
                             "files, but Uninstall won't move them.");
    EXPECT_EQ(notes[2].text, "macOS asks for your password once. 1 file is in a system folder.");
    EXPECT_EQ(notes[3].symbol, "arrow.clockwise");
    EXPECT_EQ(notes[4].text, "Uninstall couldn't look in 3 folders. Allow Full Disk Access to find everything.");
    EXPECT_TRUE(notes[4].allow);
    EXPECT_EQ(notes[5].text, "Its data stays in Google Chrome. To remove the web app from Google Chrome as well, "
                             "uninstall it there.");
    EXPECT_EQ(notes[6].symbol, "gamecontroller");
    EXPECT_NE(notes[6].text.find("Steam"), std::string::npos) << notes[6].text;
    EXPECT_EQ(notes[7].symbol, "xmark.app");

    // Of a batch, the one-app notes are left out: refusals show only as apps left out.
    const RemovalSummary batch = summaryOf({game, summaryApp("Other")}, {});
    EXPECT_EQ(viewtests::fieldOf(summaryNotes(*scene, batch), &SummaryNote::kind),
              (std::vector{NoteKind::leftOut, NoteKind::unread, NoteKind::removingSelf}));
}

TEST(SummaryPane, TheUninstallersOwnEntryShowsTheSelfNoteOnlyWhileRemovingItself)
{
    AppsScene scene({});
    const AppIdentity self = summaryApp("Uninstall", "com.example.uninstall");
    const RemovalSummary summary = summaryOf({self}, {bundleMatch(self)});
    // The flag swaps one note for another. While it is set, the app's own entry gets the
    // removingSelf note and no refusal; once it is cleared, the refusal points to the app menu.
    scene->removingSelf.set(true);
    EXPECT_EQ(viewtests::fieldOf(summaryNotes(*scene, summary), &SummaryNote::kind),
              std::vector{NoteKind::removingSelf});
    scene->removingSelf.set(false);
    const std::vector<SummaryNote> notes = summaryNotes(*scene, summary);
    ASSERT_EQ(viewtests::fieldOf(notes, &SummaryNote::kind), std::vector{NoteKind::refusal});
    EXPECT_EQ(notes[0].text, "To remove Uninstall itself, use Remove Uninstall in the app menu.");

    // The same field naming Google Chrome gives a webAppData note in the test above, so the
    // browser decides here.
    AppIdentity safariApp = summaryApp("Reader", "com.example.reader");
    safariApp.webApp = WebApp{.browser = "Safari", .site = std::nullopt};
    EXPECT_TRUE(summaryNotes(*scene, summaryOf({safariApp}, {})).empty()) << "Safari keeps no data of its own";
}

TEST(SummaryHeaders, FactsOfSignatureFitAndSource)
{
    AppIdentity team = summaryApp("Team");
    team.signature.state = SignatureFacts::State::signed_;
    team.signature.teamID = "ABCDE12345";
    team.signature.notarized = true;
    team.architectures = {"x86_64"};
    team.source = AppSource::appStore;
    // With its state left as built, the signature reads "Not signed", and an empty list of
    // architectures adds no fact about whether the app runs.
    AppIdentity bare = summaryApp("Bare");
    bare.architectures = {};
    // There is no team and no notarization here, yet neither is mentioned: for an app whose source
    // is Apple, "Signed by Apple" takes the place of both.
    AppIdentity apple = summaryApp("Notes");
    apple.signature.state = SignatureFacts::State::signed_;
    apple.source = AppSource::apple;
    apple.architectures = {"ppc"};
    AppIdentity signedOnly = summaryApp("Signed");
    signedOnly.signature.state = SignatureFacts::State::signed_;
    AppIdentity broken = summaryApp("Broken");
    broken.signature.state = SignatureFacts::State::broken;
    AppIdentity adHoc = summaryApp("AdHoc");
    adHoc.signature.state = SignatureFacts::State::adHoc;

    // Facts come in the order signature, fit, source. Notarization is mentioned only beside a good
    // signature, so the unsigned, broken and ad hoc apps say one thing each.
    const std::pair<const AppIdentity*, std::vector<std::string>> cases[] = {
        {&team, {"Team ABCDE12345", "Notarized", "Runs through Rosetta", "App Store"}},
        {&bare, {"Not signed"}},
        {&apple, {"Signed by Apple", "Can't run on this Mac", "Apple"}},
        {&signedOnly, {"Signed", "Not notarized"}},
        {&broken, {"Signature doesn't check out"}},
        {&adHoc, {"Signed on this Mac only"}},
    };
    for (const auto& [app, expected] : cases)
        EXPECT_EQ(appFacts(*app), expected) << app->name;
}

TEST(SummaryHeaders, FactsLineShowsVersionAndMakerOrTheWebAppAlone)
{
    AppIdentity both = summaryApp("Both");
    both.version = "1.2";
    both.copyright = "Copyright 2024 Example Inc. All rights reserved.";
    AppIdentity makerOnly = both;
    makerOnly.version.reset();
    AppIdentity neither = summaryApp("Neither");
    // Copied from an app with a version and a maker, so the result proves that the web app line
    // replaces them.
    AppIdentity web = both;
    web.webApp = WebApp{.browser = "Chrome", .site = "example.com"};

    EXPECT_EQ(factsLine(both), (std::vector<std::string>{"Version 1.2", "\u00b7", "Example Inc"}));
    EXPECT_EQ(factsLine(makerOnly), (std::vector<std::string>{"\u00b7", "Example Inc"}));
    EXPECT_TRUE(factsLine(neither).empty());
    EXPECT_EQ(factsLine(web), std::vector<std::string>{"Web app made in \u2068Chrome\u2069 from example.com"});
}

TEST(SummaryHeaders, SizeBlockSummaryLineAndMoreMenu)
{
    AppIdentity foo = summaryApp("Foo");
    foo.architectures = {"ppc"};
    // The bundle is not counted among the files, so a plan holding it alone has a size of 5 KB but
    // 0 files.
    const RemovalSummary alone = summaryOf({foo}, {bundleMatch(foo)});
    AppHeaderFacts header = appHeader(foo, alone);
    EXPECT_EQ(header.line, "\u2068Foo\u2069 and nothing else. It left no other files.");
    EXPECT_EQ(header.sizeText, "5 KB");
    EXPECT_EQ(header.spokenSize, "\u2068Foo\u2069, 5 KB, 0 files will be removed");
    EXPECT_TRUE(header.cannotRun);
    EXPECT_TRUE(header.showsMore);

    // The three caches make the file count 3, while the size takes in the bundle too: 5000 + 3 ×
    // 1000 = 8000.
    const RemovalSummary three =
        summaryOf({foo}, {bundleMatch(foo), summaryMatch("/Users/u/Library/Caches/a"),
                          summaryMatch("/Users/u/Library/Caches/b"), summaryMatch("/Users/u/Library/Caches/c")});
    header = appHeader(foo, three);
    EXPECT_EQ(header.line, "\u2068Foo\u2069 and 3 files that belong to it");
    EXPECT_EQ(header.files, 3);
    EXPECT_EQ(header.size, 8000);

    // A reset plan holds no bundle: no More menu.
    const RemovalSummary reset = summaryOf({foo}, {summaryMatch("/Users/u/Library/Caches/a")}, Purpose::reset);
    EXPECT_FALSE(appHeader(foo, reset).showsMore);

    AppsScene scene({});
    // The comparison covers order as well as content, so this is the order in which the menu lists
    // its items.
    const std::vector<MoreItem> all{MoreItem::open, MoreItem::showInFinder, MoreItem::about, MoreItem::reset,
                                    MoreItem::hide};
    EXPECT_EQ(moreItems(*scene, foo), all);
    EXPECT_EQ(moreItemTitle(MoreItem::reset, foo), "Reset \u2068Foo\u2069\u2026");
    AppIdentity apple = summaryApp("Mail", "com.example.mail");
    // The flag on the signature alone takes Reset away. Hide and the others stay.
    apple.signature.isApple = true;
    const std::vector<MoreItem> noReset{MoreItem::open, MoreItem::showInFinder, MoreItem::about, MoreItem::hide};
    EXPECT_EQ(moreItems(*scene, apple), noReset);
    scene->hidden.set({"com.example.foo"});
    EXPECT_EQ(moreItems(*scene, foo), noReset) << "a refused app has no Reset either";

    // The scene records what would be opened or shown in Finder, so the test can check the URLs.
    // Each reveal is a list of its own, hence the nested vectors.
    runMoreItem(*scene, foo, MoreItem::open);
    runMoreItem(*scene, foo, MoreItem::showInFinder);
    EXPECT_EQ(scene.opened, std::vector<std::string>{"file:///Applications/Foo.app"});
    EXPECT_EQ(scene.revealed, std::vector<std::vector<std::string>>{{"file:///Applications/Foo.app"}});
}

TEST(SummaryHeaders, BatchCountsItsAppsAndFiles)
{
    AppRow fooRow = sceneApp("Foo", "com.example.foo");
    // This size belongs to the row in the app list and differs on purpose from the 5000 bytes of
    // the bundle match. The title adds up the plan, 2 × 5000 = 10 KB, while the batch row shows
    // the list's 2.5 MB.
    fooRow.size = 2'500'000;
    // Baz is in the scene but not in the plan, so it must not be counted or get a row.
    AppsScene scene({fooRow, sceneApp("Bar", "com.example.bar"), sceneApp("Baz", "com.example.baz")});
    const AppIdentity foo = fooRow.identity;
    const AppIdentity bar = summaryApp("Bar", "com.example.bar");
    const RemovalSummary batch = summaryOf({foo, bar}, {bundleMatch(foo), bundleMatch(bar)});
    BatchHeaderFacts header = batchHeader(*scene, batch);
    EXPECT_EQ(header.title, "2 apps, 10 KB");
    EXPECT_EQ(header.line, "0 files that belong to them");
    ASSERT_EQ(header.rows.size(), 2u);
    EXPECT_EQ(header.rows[0], (BatchRow{.path = foo.path,
                                        .name = "Foo",
                                        .title = "\u2068Foo\u2069",
                                        .size = "2.5 MB",
                                        .untickLabel = "Untick All \u2068Foo\u2069"}))
        << "the name shown is set apart, as names are";
    EXPECT_EQ(header.rows[1].size, "") << "no size while unknown";
    // A single file that is not a bundle turns the line to the singular, "belongs".
    EXPECT_EQ(batchHeader(*scene, summaryOf({foo, bar}, {bundleMatch(foo), summaryMatch("/x/y")})).line,
              "1 file that belongs to them");
}

TEST(SummaryFileLists, FolderTextShortensTheHomeFolder)
{
    const ItemPath home("/Users/u");
    // The file's own name is dropped first, so a file directly in the home folder leaves just "~".
    // /Users/uu begins with the same letters as the home folder but is another folder, so whole
    // components must match, not characters.
    const std::pair<const char*, const char*> cases[] = {
        {"/Users/u/x.plist", "~"},
        {"/Users/u/Library/Caches/c", "~/Library/Caches"},
        {"/Library/Caches/c", "/Library/Caches"},
        {"/Users/uu/Library/c", "/Users/uu/Library"},
    };
    for (auto [path, expected] : cases)
        EXPECT_EQ(folderText(ItemPath(path), home), expected) << path;
}

TEST(SummaryFileLists, KindRowsTickOrUntickAllTheirFiles)
{
    AppsScene scene({sceneApp("Foo", "com.example.foo")});
    const AppIdentity foo = summaryApp("Foo", "com.example.foo");
    Match a = summaryMatch("/Users/u/Library/Caches/a");
    Match b = summaryMatch("/Users/u/Library/Caches/b");
    scene->plan.set(Plan(Purpose::uninstall, {foo}, {bundleMatch(foo), a, b}));
    // With b unticked and a still ticked, the kind starts out mixed.
    scene->tickMatch(b.path, false);
    // Looks the line up again on each call, because a toggle changes the summary it comes from.
    // ADD_FAILURE does not end the function, so a blank line is returned after it.
    const auto cachesLine = [&] {
        for (const auto& line : scene->summary()->kinds())
            if (line.kind == RemovalKind::caches)
                return line;
        ADD_FAILURE() << "no caches line";
        return RemovalSummary::KindLine{};
    };
    ASSERT_EQ(cachesLine().state, TickState::mixed);
    // The count covers both files but the size only the ticked one, so 2 files stand beside 1 KB.
    EXPECT_EQ(kindRow(cachesLine()), (KindRowFacts{.title = "Caches and logs",
                                                   .count = "2 files",
                                                   .size = "1 KB",
                                                   .state = TickState::mixed,
                                                   .spoken = "Caches and logs, 2 files, 1 KB, Some ticked"}));

    toggleKind(*scene, cachesLine());
    EXPECT_EQ(cachesLine().state, TickState::on) << "a mixed kind's box ticks all";
    toggleKind(*scene, cachesLine());
    EXPECT_EQ(cachesLine().state, TickState::off) << "a fully ticked one unticks all";
    EXPECT_FALSE(scene->plan()->isTicked(a.path));
    toggleKind(*scene, cachesLine());
    EXPECT_TRUE(scene->plan()->isTicked(b.path)) << "an unticked one ticks all";
}

TEST(SummaryFileLists, FileRowsTellTicksLocksAndFolders)
{
    AppsScene scene({sceneApp("Foo", "com.example.foo")});
    const AppIdentity foo = summaryApp("Foo", "com.example.foo");
    // 1500 bytes are chosen to show the rounding: the row says 2 KB, in whole kilobytes.
    Match cache = summaryMatch("/Users/u/Library/Caches/com.example.foo", Kind::caches, Tier::certain, 1500);
    Match daemon = summaryMatch("/Library/LaunchDaemons/com.example.foo.plist", Kind::launchDaemon);
    daemon.needsRoot = true;
    Match kept = summaryMatch("/Users/u/Library/Application Support/Shared", Kind::support, Tier::kept);
    scene->plan.set(Plan(Purpose::uninstall, {foo}, {bundleMatch(foo), cache, daemon, kept}));
    // Serves only the checks made before a tick changes. After that the test asks the model for
    // its summary again.
    const RemovalSummary& summary = *scene->summary();
    const ItemPath home("/Users/u");

    const FileRowFacts row = fileRow(cache, summary, home);
    EXPECT_EQ(row.name, "com.example.foo");
    EXPECT_EQ(row.folder, "~/Library/Caches");
    EXPECT_TRUE(row.ticked);
    EXPECT_TRUE(row.tickable);
    EXPECT_FALSE(row.needsRoot);
    EXPECT_EQ(row.size, "2 KB");
    EXPECT_EQ(row.spokenName, "com.example.foo, ~/Library/Caches");
    EXPECT_EQ(row.spokenValue, "Ticked, moves to the Trash");
    // Searching backwards from position 0 can match only at the start, so this checks that the tip
    // begins with the folder and the dot.
    EXPECT_EQ(row.tip.rfind("~/Library/Caches \u00b7 ", 0), 0u) << row.tip;
    EXPECT_GT(row.tip.size(), std::string("~/Library/Caches \u00b7 ").size()) << "the reason follows";
    EXPECT_TRUE(fileRow(daemon, summary, home).needsRoot) << "the lock shows only for needsRoot";

    const FileRowFacts keptRow = fileRow(kept, summary, home);
    EXPECT_FALSE(keptRow.tickable);
    EXPECT_EQ(keptRow.spokenValue, "Not ticked, stays");
    // Asks for a tick on a file of the kept tier. The plan has to refuse it, whatever the row
    // offers.
    tickFile(*scene, kept, true);
    EXPECT_FALSE(scene->plan()->isTicked(kept.path)) << "a kept file's Tick does nothing";
    tickFile(*scene, cache, false);
    EXPECT_FALSE(scene->plan()->isTicked(cache.path));
    EXPECT_EQ(fileRow(cache, *scene->summary(), home).spokenValue, "Not ticked, stays");
}

TEST(SummaryFileLists, WhatStaysAndWhy)
{
    AppsScene scene({sceneApp("Foo", "com.example.foo")});
    const AppIdentity foo = summaryApp("Foo", "com.example.foo");
    // The receipt has the certain tier and still starts among what stays, until it is ticked by
    // hand.
    Match receipt = summaryMatch("/private/var/db/receipts/com.example.foo.bom", Kind::receipt);
    Match clash = summaryMatch("/Users/u/Library/Caches/shared", Kind::caches);
    clash.clash = "Bar";
    // Given a second reason on purpose, so that the row has to choose between the clash and the
    // other copy.
    clash.reason = Reason::anotherCopy("/Applications/Foo 2.app");
    Match copy = summaryMatch("/Users/u/Library/Preferences/x.plist", Kind::preferences, Tier::kept);
    copy.reason = Reason::anotherCopy("/Applications/Foo 2.app");
    Match kept = summaryMatch("/Users/u/Library/Application Support/Other", Kind::support, Tier::kept);
    scene->plan.set(Plan(Purpose::uninstall, {foo}, {bundleMatch(foo), receipt, clash, copy, kept}));
    const RemovalSummary& summary = *scene->summary();
    const ItemPath home("/Users/u");
    // Receipt, clash, copy and kept make four. The bundle is removed, so it is not among them.
    ASSERT_EQ(summary.stays().size(), 4u);

    const StaysRowFacts record = staysRow(receipt, summary, home);
    EXPECT_EQ(record.reason, "Installer record (needs your password)");
    EXPECT_TRUE(record.removeToo);
    EXPECT_EQ(staysRow(clash, summary, home).reason, "Also used by Bar") << "the clash wins over anotherCopy";
    EXPECT_FALSE(staysRow(clash, summary, home).removeToo);
    EXPECT_EQ(staysRow(copy, summary, home).reason, "Another copy of Foo still uses it");
    EXPECT_EQ(staysRow(kept, summary, home).reason, "It belongs to more than this app, so it stays");
    EXPECT_EQ(staysTitle(summary), "What stays (4)");

    // Remove It Too ticks the record; a ticked record leaves what stays.
    scene->tickMatch(receipt.path, true);
    EXPECT_TRUE(scene->plan()->isTicked(receipt.path));
    // Read from a fresh summary: the ticked receipt has left, so four become three.
    EXPECT_EQ(staysTitle(*scene->summary()), "What stays (3)");

    // Nothing stays but the login item inside the app: the disclosure still shows, counting none.
    const AppIdentity bar = summaryApp("Bar");
    // The helper lies inside the bundle and goes with it, so it is no file that stays. It gives
    // the summary a login row instead, which is enough to show the disclosure with a count of 0.
    Match login = summaryMatch(bar.path.string() + "/Contents/Library/LoginItems/Helper.app", Kind::loginItem);
    const RemovalSummary onlyLogin = summaryOf({bar}, {bundleMatch(bar), login});
    EXPECT_TRUE(onlyLogin.keepsLoginRow());
    EXPECT_TRUE(staysShown(onlyLogin));
    EXPECT_EQ(staysTitle(onlyLogin), "What stays (0)");
    // The same app without the helper has neither files that stay nor a login row, so the
    // disclosure goes.
    EXPECT_FALSE(staysShown(summaryOf({bar}, {bundleMatch(bar)})));

    // The title names what a press will do next, so the open list offers to hide.
    EXPECT_EQ(removedTitle(true), "Hide what's removed");
    EXPECT_EQ(removedTitle(false), "See what's removed");
}
