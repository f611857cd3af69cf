// The app list: loading it from a small Mac in memory, the list actions, and finding the files of the
// chosen or ticked apps.

#include "Uninstall/model/tests/ModelScene.h"

#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/words/Words.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

using namespace uninstall;
using modeltests::ModelScene;

namespace {

/// Holds the next listing of one folder until it is opened; listings after it pass.
class GateFileSystem final : public ForwardingFileSystem {
public:
    GateFileSystem(FileSystemRef base, ItemPath folder)
        : ForwardingFileSystem(std::move(base)), folder_(std::move(folder))
    {
    }

    /// `held` runs on the listing's thread once it waits.
    void holdNext(std::function<void()> held)
    {
        // Arms the gate for one listing. `held` has to be callable, since wait() runs it without a
        // check, and it runs with `lock_` taken, so it must not call back into the gate: the mutex
        // is not recursive.
        std::lock_guard guard(lock_);
        held_ = std::move(held);
        armed_ = true;
        released_ = false;
    }
    void open()
    {
        std::lock_guard guard(lock_);
        // Stays true until the next holdNext(), so a listing that reaches an armed gate after
        // open() passes without sleeping.
        released_ = true;
        opened_.notify_all();
    }
    bool isHolding() const
    {
        // Turns true once the listing has arrived and false once it has woken again, so a test can
        // wait for either moment. False does not mean that the listing itself has been read.
        std::lock_guard guard(lock_);
        return holding_;
    }
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override
    {
        // The wait comes before the read, so a held listing reports the folder as it is after
        // open(), not as it was when the scan arrived.
        wait(path);
        return ForwardingFileSystem::entries(path);
    }
    std::vector<Node> children(const ItemPath& path) const override
    {
        wait(path);
        return ForwardingFileSystem::children(path);
    }

private:
    // Runs on the thread that lists. Other folders pass without touching the lock, and so does the
    // gated folder, after a short look, when nothing is armed.
    void wait(const ItemPath& path) const
    {
        if (path != folder_)
            return;
        std::unique_lock guard(lock_);
        if (!armed_)
            return;
        // Disarmed before sleeping, so a second listing of the same folder passes while this one
        // is still held. The overlapping loads test needs that for its newer load.
        armed_ = false;
        holding_ = true;
        // Run once and let go: what it holds (the main queue) must not outlive the test through the gate.
        std::exchange(held_, nullptr)();
        // Sleeping gives up `lock_`, which lets isHolding() and open() in from the test's thread.
        // The predicate covers both a spurious wake and an open() that came first.
        opened_.wait(guard, [this] { return released_; });
        holding_ = false;
    }

    ItemPath folder_;
    mutable std::mutex lock_;
    mutable std::condition_variable opened_;
    mutable std::function<void()> held_;
    mutable bool armed_ = false;
    mutable bool released_ = true;
    mutable bool holding_ = false;
};

/// A disk on which measuring one folder takes three seconds.
class SlowSizeFileSystem final : public ForwardingFileSystem {
public:
    SlowSizeFileSystem(FileSystemRef base, ItemPath slow)
        : ForwardingFileSystem(std::move(base)), slow_(std::move(slow))
    {
    }
    // The sleep blocks the measuring thread for real, unlike the timers of the main queue, which a
    // test can advance by hand.
    std::int64_t size(const ItemPath& path) const override
    {
        if (path == slow_)
            std::this_thread::sleep_for(std::chrono::seconds(3));
        return ForwardingFileSystem::size(path);
    }

private:
    ItemPath slow_;
};

/// A model over a fixture Mac in memory.
struct ListScene {
    ModelScene scene;
    testsupport::FixtureMac mac;
    // Built from `mac`, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<GateFileSystem> gate = std::make_shared<GateFileSystem>(mac.fs(), mac.roots().applications.front());

    // Starts from the scene's places and swaps in the fixture's disk, folders and signatures. The
    // disk is handed over behind the gate, so the model's listings pass through it, while tests
    // change the disk through `mac` directly.
    Places::Parts places() const
    {
        Places::Parts env = scene.places();
        env.fs = gate;
        env.roots = mac.roots();
        env.signatures = mac.signatures();
        return env;
    }
    std::shared_ptr<UninstallModel> make() const { return scene.make(places()); }

    ItemPath app(std::string_view name, std::string_view id) { return mac.app(name, id).path(); }
    /// Runs the main queue until `done` holds; fails the test when it never does.
    void until(const std::function<bool()>& done) const { ASSERT_TRUE(scene.main->runUntil(done, 20)); }
    // The callback arrives through the main queue, so the queue has to be run here. Icons may
    // still be on their way when this returns.
    void loaded(UninstallModel& model) const
    {
        bool finished = false;
        model.load([&] { finished = true; });
        until([&] { return finished; });
    }
};

// Reads rows(), which also holds hidden apps and those outside a search, in the list's own order;
// visibleRows() is the narrower view.
std::vector<std::string> rowIDs(const AppList& list)
{
    std::vector<std::string> ids;
    for (const auto& row : list.rows())
        ids.push_back(row.identity.bundleID);
    return ids;
}

std::vector<platform::URL> fileURLs(std::initializer_list<std::string> paths)
{
    std::vector<platform::URL> urls;
    for (const auto& path : paths)
        urls.push_back(platform::URL::fileURL(path));
    return urls;
}

} // namespace

// Four bundles are on the disk and three rows are expected, as the application leaves itself out.
// The second half checks what a reload carries over from the old list and what it drops with an
// app that is gone.
TEST(AppListLoad, ListsTheMacsAppsButItselfAndKeepsTheListsChoicesOnReload)
{
    ListScene s;
    const auto alpha = s.app("Alpha", "com.example.alpha");
    const auto beta = s.app("Beta", "com.example.beta");
    const auto gamma = s.app("Gamma", "com.example.gamma");
    s.app("Uninstall", "com.example.uninstall"); // the application itself
    const auto model = s.make();
    // True before any load has been asked for, so a new model counts as loading rather than as an
    // empty list.
    EXPECT_TRUE(model->loading());
    s.loaded(*model);
    EXPECT_FALSE(model->loading());
    EXPECT_TRUE(model->appList().loadedOnce());
    EXPECT_EQ(rowIDs(model->list()),
              (std::vector<std::string>{"com.example.alpha", "com.example.beta", "com.example.gamma"}));
    ASSERT_TRUE(model->appList().lookup());

    // The user's choices on the list, then a reload after one app went.
    AppList chosen = model->list();
    chosen.setSort(AppList::Sort::size);
    chosen.setSearch("a");
    chosen.setShowApple(true);
    // `chosen` is a copy, so the model sees none of these changes until publishList(). The 4096 is
    // an invented size, easy to recognise after the reload.
    chosen.setSize(4096, gamma);
    model->publishList(chosen);
    model->toggleTick(alpha);
    model->toggleTick(beta);
    // Index 2 is Gamma, as the check of ignored() below confirms. Hiding goes by bundle ID while
    // ticks go by path, which is why the two checks compare different kinds of value.
    model->hide(model->list().rows()[2].identity);
    model->area.set(Area::extensions);
    // Beta leaves the applications folder, so the next scan does not find it. Its tick has to go
    // with its row, or the model would keep a ticked app that the list no longer shows.
    ASSERT_TRUE(s.mac.fs()->move(beta, ItemPath("/Gone.app")));
    model->appList().stopSizing();
    s.loaded(*model);

    const AppList& list = model->list();
    EXPECT_EQ(list.sort(), AppList::Sort::size);
    EXPECT_EQ(list.search(), "a");
    EXPECT_TRUE(list.showApple());
    EXPECT_EQ(list.ignored(), (std::set<std::string>{"com.example.gamma"}));
    EXPECT_EQ(list.tickedPaths(), (AppList::PathSet{alpha}));
    const auto& rows = list.rows();
    // Gamma is searched for by path, because the list is sorted by size now and hiding it does not
    // take it out of rows().
    const auto kept = std::find_if(rows.begin(), rows.end(), [&](const AppRow& row) { return row.id() == gamma; });
    ASSERT_NE(kept, rows.end());
    EXPECT_EQ(kept->size, 4096);
    EXPECT_EQ(model->area(), Area::apps) << "no extensions left to show";
}

// Two loads overlap: the first is stopped at the gate in the middle of its scan, the second runs
// through. The first must then neither replace the list nor call its callback a second time.
TEST(AppListLoad, OnlyTheNewestOfOverlappingLoadsPublishes)
{
    ListScene s;
    s.app("Alpha", "com.example.alpha");
    const auto moved = s.app("Moved", "com.example.moved");
    const auto model = s.make();

    // The main queue wakes when the first load's scan waits at the gate.
    s.gate->holdNext([main = s.scene.main] { main->post([] {}); });
    // Counts the callbacks of both loads. It reaches 2 while the older scan is still held, so the
    // older caller is resumed by the newer load's result.
    int resumed = 0;
    model->load([&] { ++resumed; });
    s.until([&] { return s.gate->isHolding(); });
    ASSERT_TRUE(s.mac.fs()->move(moved, ItemPath("/Moved.app")));
    model->load([&] { ++resumed; });
    // The newer load publishes while the older one still waits; both awaiters resume after it.
    s.until([&] { return resumed == 2; });
    EXPECT_EQ(rowIDs(model->list()), (std::vector<std::string>{"com.example.alpha"}));
    EXPECT_FALSE(model->loading());
    // The rows alone could not tell a late publication: the gate waits before it reads, so the
    // older scan also lists the folder after the move and would find Alpha alone.
    const std::int64_t published = model->appList().loadNumber();

    // The older load ends last and brings nothing back.
    s.gate->open();
    // This shows only that the scan has woken. The condition below is never true, so the main
    // queue keeps running for 0.3 seconds, which gives a late result time to arrive before the
    // checks.
    s.until([&] { return !s.gate->isHolding(); });
    s.scene.main->runUntil([] { return false; }, 0.3);
    EXPECT_EQ(rowIDs(model->list()), (std::vector<std::string>{"com.example.alpha"}));
    EXPECT_EQ(model->appList().loadNumber(), published);
    EXPECT_EQ(resumed, 2);
}

// An icon name comes from the bundle's own Info.plist and may say anything, so bundleIcon() has to
// return a file only when it exists and really lies in the bundle.
TEST(AppListLoad, BundleIconStaysInsideTheBundle)
{
    testsupport::FixtureMac mac;
    // The name carries no extension, so `.icns` is added: `Plain` becomes `Plain.icns`. The next
    // bundle names `x.png`, which is used as it stands.
    const auto plain = mac.app("Plain", "com.example.plain").info("CFBundleIconFile", std::string("Plain")).path();
    mac.fs()->addFile(plain.appending("Contents/Resources/Plain.icns").string(), "icon");
    const auto named = mac.app("Named", "com.example.named").info("CFBundleIconFile", std::string("x.png")).path();
    mac.fs()->addFile(named.appending("Contents/Resources/x.png").string(), "icon");
    // From Contents/Resources the four steps up pass Contents, the bundle and the folder around
    // it, so the path ends outside the bundle.
    const auto climbs =
        mac.app("Climbs", "com.example.climbs").info("CFBundleIconFile", std::string("../../../../etc/passwd")).path();
    const auto linked = mac.app("Linked", "com.example.linked").info("CFBundleIconFile", std::string("L.icns")).path();
    // Here the path itself stays in the bundle and only the link's target lies outside, so
    // comparing the start of the path would not be enough to refuse it.
    mac.fs()->addLink(linked.appending("Contents/Resources/L.icns").string(), "/etc/passwd");
    // Two ways to have no icon: this bundle names a file that is not on the disk, the next has no
    // icon key at all.
    const auto missing = mac.app("Missing", "com.example.missing").info("CFBundleIconFile", std::string("M")).path();
    const auto none = mac.app("None", "com.example.none").path();

    const std::pair<ItemPath, std::optional<ItemPath>> cases[] = {
        {plain, plain.appending("Contents/Resources/Plain.icns")},
        {named, named.appending("Contents/Resources/x.png")},
        {climbs, std::nullopt},
        {linked, std::nullopt},
        {missing, std::nullopt},
        {none, std::nullopt},
    };
    for (const auto& [bundle, file] : cases)
        EXPECT_EQ(UninstallModel::bundleIcon(*mac.fs(), bundle).file, file) << bundle.string();
}

TEST(AppListLoad, IconsOfRowsAreFound)
{
    ListScene s;
    const auto alpha = s.mac.app("Alpha", "com.example.alpha").info("CFBundleIconFile", std::string("A")).path();
    s.mac.fs()->addFile(alpha.appending("Contents/Resources/A.icns").string(), "icon");
    const auto beta = s.app("Beta", "com.example.beta");
    const auto model = s.make();
    s.loaded(*model);
    // Waits for both entries, as the icons are found apart from the rows. Beta names no icon yet
    // still gets an entry, a placeholder, so a size of 2 means that the search is through.
    s.until([&] { return model->icons().size() == 2; });
    EXPECT_EQ(model->icons().at(alpha).file, alpha.appending("Contents/Resources/A.icns"));
    EXPECT_TRUE(model->icons().at(beta).isPlaceholder());
}

// What take() does depends on how many apps are among the URLs: none gives a message, one is
// chosen, several are ticked. An empty list of URLs is not a refusal and changes nothing.
TEST(AppListActions, TakeChoosesOneAppTicksSeveralAndRefusesTheRest)
{
    ListScene s;
    const auto alpha = s.app("Alpha", "com.example.alpha").string();
    const auto beta = s.app("Beta", "com.example.beta").string();
    const auto notes = s.mac.bundle(s.mac.roots().systemApplications.front().appending("Notes.app"), "com.apple.Notes")
                           .path()
                           .string();
    // Lies outside the application folders, so a scan does not list it. The four rows expected
    // below are Alpha, Beta, Notes and this one.
    const auto dropped =
        s.mac.bundle(ItemPath("/Users/me/Downloads/Dropped.app"), "com.example.dropped").path().string();
    s.mac.fs()->addFile(ItemPath("/Users/me/Paper.pdf"), platform::Bytes{}, std::nullopt);
    const auto model = s.make();

    // Before the first load a drop waits for it.
    model->take(fileURLs({dropped}));
    s.until([&] { return model->selection().has_value(); });
    EXPECT_EQ(model->selection(), ItemPath(dropped));
    EXPECT_EQ(model->list().rows().size(), 4u) << "the dropped app gets a row of its own";

    // The log is shown so that a wrong move to the apps area would be seen. In this test apps is
    // the area a successful take() ends in.
    model->area.set(Area::log);
    model->take({});
    EXPECT_EQ(model->area(), Area::log);
    EXPECT_FALSE(model->message());

    const AppList before = model->list();
    // Two kinds of refusal: a file that is no app, and a web address whose path ends in .app, so
    // the ending alone does not make an app.
    for (const auto& url :
         {platform::URL::fileURL("/Users/me/Paper.pdf"), *platform::URL::parse("https://example.com/Web.app")}) {
        // Emptied each time round, or the second URL could pass on the message the first one left.
        model->message.set(std::nullopt);
        model->take({url});
        EXPECT_EQ(model->message(), Words::drop::notAnApp()) << url.string();
        EXPECT_EQ(model->list().rows(), before.rows());
        EXPECT_EQ(model->area(), Area::log);
    }

    // Beta's tick is there to be cleared. The document is skipped and one app remains, so the drop
    // counts as a choice of Alpha and replaces the ticks. Alpha already has a row, so there are
    // still four.
    model->toggleTick(ItemPath(beta));
    model->take(fileURLs({"/Users/me/Paper.pdf", alpha}));
    EXPECT_EQ(model->area(), Area::apps);
    EXPECT_EQ(model->selection(), ItemPath(alpha));
    EXPECT_TRUE(model->list().tickedPaths().empty());
    EXPECT_EQ(model->list().rows().size(), 4u);

    AppList searched = model->list();
    // A search that matches nothing would hide the apps just dropped, so take() has to clear it.
    searched.setSearch("zzz");
    model->publishList(searched);
    // Two apps make this a ticking drop even though Notes, an Apple app, is refused a tick and
    // Beta alone gets one. The earlier choice of Alpha is left as it was.
    model->take(fileURLs({notes, beta}));
    EXPECT_EQ(model->list().search(), "");
    EXPECT_EQ(model->list().group(), AppList::Group::all());
    EXPECT_EQ(model->list().tickedPaths(), (AppList::PathSet{ItemPath(beta)}));
    EXPECT_EQ(model->selection(), ItemPath(alpha));
}

TEST(AppListActions, TicksHiddenAppsAndTheChoice)
{
    ListScene s;
    const auto alpha = s.app("Alpha", "com.example.alpha");
    // The IDs of Beta and Gamma sort the other way round from their names, so the check of the
    // stored hidden IDs can tell sorted order from the order of hiding.
    const auto beta = s.app("Beta", "com.b.app");
    const auto gamma = s.app("Gamma", "com.a.app");
    const auto model = s.make();
    s.loaded(*model);

    // A ticked app hidden meanwhile still unticks.
    model->toggleTick(alpha);
    auto hiddenNow = model->hidden();
    hiddenNow.insert("com.example.alpha");
    // Written straight to the field, without hide(), to have an app that is ticked first and
    // hidden afterwards.
    model->hidden.set(hiddenNow);
    // The same call takes a tick away from a hidden app but does not give it one. Without the
    // first half, an app hidden while ticked could not be unticked.
    model->toggleTick(alpha);
    EXPECT_TRUE(model->list().tickedPaths().empty());
    model->toggleTick(alpha);
    EXPECT_TRUE(model->list().tickedPaths().empty()) << "a hidden app is not ticked";
    // Alpha has to be shown again, or tickAllShown() below would pass it over.
    model->unhide("com.example.alpha");

    // Clearing no ticks keeps the choice; clearing ticks clears it.
    model->selection.set(beta);
    // Nothing is ticked, so this leaves Beta chosen. With Gamma ticked, untickAll() below empties
    // the ticks and the choice together, yet stays in the updates area.
    model->clearTicks();
    EXPECT_EQ(model->selection(), beta);
    model->toggleTick(gamma);
    model->setArea(Area::updates);
    model->untickAll();
    EXPECT_EQ(model->area(), Area::updates);
    EXPECT_TRUE(model->list().tickedPaths().empty());
    EXPECT_FALSE(model->selection());

    // Tick all shown skips what protection refuses and shows the apps area.
    model->tickAllShown();
    EXPECT_EQ(model->area(), Area::apps);
    EXPECT_EQ(model->list().tickedPaths(), (AppList::PathSet{alpha, beta, gamma}));
    model->clearTicks();
    // Only the shown apps: a search leaves the others unticked.
    AppList searched = model->list();
    searched.setSearch("gamma");
    model->publishList(searched);
    model->tickAllShown();
    EXPECT_EQ(model->list().tickedPaths(), AppList::PathSet{gamma});
    model->clearTicks();
    // Copied again rather than reused: publishList() takes a whole list, and an older copy would
    // bring back the ticks it held when it was made.
    searched = model->list();
    searched.setSearch("");
    model->publishList(std::move(searched));

    // Hiding the chosen app clears the choice; its undo shows it again without choosing it.
    model->selection.set(beta);
    // Index 1 is Beta. Hidden rows stay in rows(), so Gamma is still at index 2 for the second
    // call.
    model->hide(model->list().rows()[1].identity);
    EXPECT_FALSE(model->selection());
    model->hide(model->list().rows()[2].identity);
    EXPECT_EQ(s.scene.context->defaults->strings(UninstallModel::hiddenKey),
              (std::vector<std::string>{"com.a.app", "com.b.app"}));
    ASSERT_TRUE(model->undo());
    // The undo on offer belongs to the last hiding, Gamma's. Running it leaves Beta hidden, so
    // Alpha and Gamma are the two visible rows at the end.
    EXPECT_EQ(model->undo()->text, "Gamma is hidden.");
    model->undo()->undo();
    EXPECT_EQ(model->hidden(), (std::set<std::string>{"com.b.app"}));
    EXPECT_FALSE(model->selection());
    EXPECT_EQ(model->list().visibleRows().size(), 2u);
}

TEST(AppListFinding, ShowsTheCacheAtOnceThenFreshAndDropsStaleResults)
{
    ListScene s;
    const auto alpha = s.app("Alpha", "com.example.alpha");
    const auto beta = s.app("Beta", "com.example.beta");
    const auto notes =
        s.mac.bundle(s.mac.roots().systemApplications.front().appending("Notes.app"), "com.apple.Notes").path();
    s.mac.file(s.mac.userLibrary("Preferences/com.example.alpha.plist"));
    const auto model = s.make();
    s.loaded(*model);

    // No choice: nothing shown, at once.
    model->findFiles(std::nullopt);
    // Checked without running the main queue, so these fields have to be emptied within the call.
    EXPECT_FALSE(model->findings() || model->plan() || model->summary() || model->finding());

    // Two quick choices: only the second publishes.
    model->selection.set(beta);
    model->selection.set(alpha);
    EXPECT_TRUE(model->finding());
    s.until([&] { return !model->finding(); });
    ASSERT_TRUE(model->findings());
    EXPECT_EQ(model->findings()->app.path, alpha);
    ASSERT_TRUE(model->summary());
    EXPECT_TRUE(model->canUninstall());

    // Chosen again, the cached findings show at once; an item unticked on them meanwhile stays so.
    model->selection.set(std::nullopt);
    model->selection.set(alpha);
    // Both hold at once: a search is under way and a plan is already there, built from the
    // findings kept from the first time.
    EXPECT_TRUE(model->finding());
    ASSERT_TRUE(model->plan());
    const ItemPath prefs = s.mac.userLibrary("Preferences/com.example.alpha.plist");
    ASSERT_TRUE(model->plan()->ticked().contains(prefs));
    // Unticked while the fresh search still runs. Its result replaces the cached one, and the
    // user's change has to be carried into the new plan.
    model->tickMatch(prefs, false);
    s.until([&] { return !model->finding(); });
    EXPECT_FALSE(model->plan()->ticked().contains(prefs));

    // An Apple app ticked with another is left out with its reason; only the other is searched.
    model->toggleTick(beta);
    AppList ticked = model->list();
    // Notes is ticked on a copy of the list. Publishing that copy is enough for the finding to
    // take the new tick into account, as the left-out entry shows.
    ticked.toggleTick(notes);
    model->publishList(ticked);
    s.until([&] { return !model->finding(); });
    EXPECT_EQ(model->leftOut(), (std::vector<LeftOut>{{.name = "Notes", .refusal = Protection::Refusal::apple}}));
    ASSERT_TRUE(model->plan());
    // Alpha was chosen earlier but is not ticked, and it is not in the plan: with ticks present,
    // the plan is made from the ticked apps.
    EXPECT_EQ(model->plan()->apps().size(), 1u);
    EXPECT_EQ(model->plan()->apps().front().path, beta);
}

TEST(AppListFinding, WaitForPlanReturnsWithAPlanAtOnceElseAfterTenSeconds)
{
    ListScene s;
    const auto model = s.make();
    int returned = 0;
    model->waitForPlan([&] { ++returned; });
    // The clock is moved by hand, so no real time passes: 9.96 seconds is just short of the limit,
    // and 0.05 more makes 10.01, just past it.
    s.scene.main->advance(9.96);
    EXPECT_EQ(returned, 0);
    s.scene.main->advance(0.05);
    EXPECT_EQ(returned, 1);

    // An empty plan counts as a plan. The callback then runs inside waitForPlan() itself, without
    // the main queue being run.
    model->plan.set(Plan());
    model->waitForPlan([&] { ++returned; });
    EXPECT_EQ(returned, 2);
}

// 25 apps, an extension and a slow game make 27 rows, measured in batches of 8, 8, 8 and 3. The
// two hooks below record how far the work had come at the end of each batch.
TEST(AppListSizes, MeasuresEightAtATimePublishesEachBatchAtMostOnceAndLeavesSlowOrExtensionRowsUnknown)
{
    ListScene s;
    std::vector<AppRow> rows;
    for (int i = 0; i < 25; ++i)
        rows.emplace_back(testsupport::plainApp("/Applications/App" + std::to_string(i) + ".app",
                                                "com.example.app" + std::to_string(i)));
    // Atomic, as the rows of a batch are measured side by side. Both counters are shared pointers,
    // so the hooks keep them alive for as long as the model keeps the hooks.
    auto measured = std::make_shared<std::atomic<int>>(0);
    auto chunks = std::make_shared<std::vector<int>>();
    const ItemPath extension("/Users/me/Library/Extensions/ext"), game("/Games/Slow");
    rows.emplace_back(testsupport::plainApp(extension.string(), "extension.example"));
    // Starts with a size of 1234, so the end of the test can tell a size that was kept from one
    // that was cleared.
    rows.emplace_back(testsupport::plainApp(game.string(), "game.slow"), 1234);
    Places::Parts env = s.places();
    env.fs = std::make_shared<SlowSizeFileSystem>(env.fs, game);
    // Called once for each row, the extension and the game included, which makes it the counter of
    // measured rows.
    env.lastOpened = [measured](const ItemPath&) -> std::optional<platform::Date> {
        ++*measured;
        return std::nullopt;
    };
    // Called once for each batch, after its rows, so the running totals read 8, 16, 24 and 27.
    env.runningIDs = [measured, chunks](const std::vector<AppIdentity>&) {
        chunks->push_back(measured->load());
        return std::unordered_set<std::string>{};
    };
    const auto model = s.scene.make(env);
    // Puts the rows in place without a load, so no scan of the disk takes part.
    model->publishList(AppList(rows, env.now()));
    int publications = 0;
    model->fields().listen([&](Field field) { publications += field == Field::list ? 1 : 0; });
    model->measureSizes();
    EXPECT_FALSE(model->sizingDone());
    s.until([&] { return model->sizingDone(); });
    EXPECT_EQ(*chunks, (std::vector<int>{8, 16, 24, 27}));
    // Each batch its open apps, sizes and last uses in one list, not a list for every row; batches
    // that waited on the main queue together share one.
    EXPECT_GE(publications, 1);
    EXPECT_LE(publications, 4);
    // The extension is absent here although it has no size either: unknown means that measuring
    // was tried and took too long.
    EXPECT_EQ(model->sizeUnknown(), (UninstallModel::PathSet{game}));
    const auto& measuredRows = model->list().rows();
    for (const auto& row : measuredRows) {
        if (row.id() == game) {
            EXPECT_EQ(row.size, 1234) << "an unknown size keeps the one shown";
        }
        if (row.id() == extension) {
            EXPECT_FALSE(row.size);
        }
    }
}
TEST(AppListSizes, BatchesThatArriveWhileTheMainQueueIsBusyArePublishedAsOneList)
{
    ListScene s;
    std::vector<AppRow> rows;
    for (int i = 0; i < 20; ++i)
        rows.emplace_back(testsupport::plainApp("/Applications/App" + std::to_string(i) + ".app",
                                                "com.example.app" + std::to_string(i)));
    const ItemPath extension("/Users/me/Library/Extensions/ext");
    rows.emplace_back(testsupport::plainApp(extension.string(), "extension.example"));
    Places::Parts env = s.places();
    const ItemPath running("/Applications/App3.app");
    // One app is reported as open, to show that the open apps travel in the same list as the sizes
    // and dates.
    env.openApps = [running] { return std::unordered_set<ItemPath>{running}; };
    // The date comes from the length of the path, so each row has one: `/Applications/App3.app`
    // has 22 characters and gives 22 seconds after the reference date.
    env.lastOpened = [](const ItemPath& path) -> std::optional<platform::Date> {
        return platform::Date::fromReferenceDate(static_cast<double>(path.string().size()));
    };
    const auto model = s.scene.make(env);
    model->publishList(AppList(rows, env.now()));
    // The suggestions are counted too, as they could otherwise be worked out again for every batch
    // even where the list is published once.
    int lists = 0, suggestions = 0;
    model->fields().listen([&](Field field) {
        lists += field == Field::list ? 1 : 0;
        suggestions += field == Field::suggestions ? 1 : 0;
    });
    model->measureSizes();
    // Every batch is measured and handed over before the main queue runs at all.
    ASSERT_TRUE(Task::waitForAll(std::chrono::seconds(20)));
    // 21 rows make three batches of 8, 8 and 5, all waiting by now. The first job to run takes
    // them together, which leaves one list and one round of suggestions.
    s.scene.main->runPending();
    EXPECT_TRUE(model->sizingDone());
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(suggestions, 1);
    EXPECT_EQ(model->list().open(), AppList::PathSet{running});
    for (const auto& row : model->list().rows()) {
        EXPECT_TRUE(row.lastSeen.has_value()) << row.id().string();
        EXPECT_EQ(row.size.has_value(), row.id() != extension) << row.id().string();
    }
    EXPECT_TRUE(model->sizeUnknown().empty());
}
