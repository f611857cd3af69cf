/*
 * Fills the app list in the background. `load` runs three scans off the main queue and hands their
 * findings to `finishLoad`, which rebuilds the catalog, the matcher and the rows, then starts
 * `loadIcons` and `measureSizes`. Sizes come back in batches to `applySizes`, which also refreshes
 * the suggestion cards. Loads, icon runs and size runs each have a running number: a job carries
 * the one it started with, and its results are dropped on the main queue once a newer run has
 * raised it.
 */
#include "Uninstall/model/applist/AppListArea.h"

#include "Uninstall/model/executor/Disposal.h"
#include "Uninstall/model/executor/Gang.h"
#include "Uninstall/model/executor/Handover.h"
#include "Uninstall/model/leftovers/LeftoversArea.h"

#include "TessaryKit/deadline/Deadline.h"
#include "UninstallCore/addons/AddOns.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/extensions/BrowserExtension.h"
#include "UninstallCore/filesystem/CachedFileSystem.h"
#include "UninstallCore/games/Games.h"
#include "UninstallCore/games/JetBrainsToolbox.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/suggestions/Suggestions.h"
#include "platform/plist/Plist.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/FileNames.h"

#include <utility>

namespace uninstall {

/// What the background steps of one load found, handed to the main queue whole.
struct AppListArea::LoadResult {
    InstalledApps installed;
    std::vector<AddOn> addOns;
    std::vector<Game> games;
    /// The app of each game, in the order of `games`.
    std::vector<AppIdentity> gameApps;
    std::vector<BrowserExtension> extensions;
    std::vector<Receipt> receipts;
    KnownApps knownApps;
    bool readsContainers = true;
};

namespace {

// A load's three scans run one after another, the first at the priority the user waits at.
void scanApps(const Places& env, AppListArea::LoadResult& found)
{
    const BundleReader reader{.fs = env.fs(), .signatures = env.signatures(), .roots = env.roots()};
    const auto scanned = InstalledApps::scan(env.roots(), *env.fs(), reader);
    // Marking the apps calls for a new `InstalledApps`, so the identifiers known besides the apps
    // are carried over by hand; the rebuilt catalog would lack them otherwise.
    const std::set<std::string> alsoKnown(scanned.alsoKnown().begin(), scanned.alsoKnown().end());
    found.installed = InstalledApps(
        JetBrainsToolbox::mark(scanned.apps(), JetBrainsToolbox::tools(env.roots(), *env.fs())), alsoKnown);
    found.addOns = AddOns::scan(env.roots(), *env.fs(), reader);
    found.games = Games::steam(env.roots(), *env.fs());
    for (auto& game : Games::battleNet(env.roots(), *env.fs()))
        found.games.push_back(std::move(game));
    // Runs after the games of both stores are in the list, so that `gameApps` matches `games`
    // index by index.
    for (const auto& game : found.games)
        found.gameApps.push_back(Games::findings(game, *env.fs()).app);
}

void scanReceipts(const Places& env, AppListArea::LoadResult& found)
{
    found.receipts = env.packages();
    auto known = KnownApps::loadResource(env.roots());
    // A resource that cannot be loaded does not stop the load: it goes on with no known apps.
    found.knownApps = known ? known.value() : KnownApps::empty();
    found.readsContainers = env.readsContainers();
}

/// One pass in list order; a repeated key keeps the value that came first.
template <typename T, typename Key>
std::map<ItemPath, T> indexed(const std::vector<T>& values, Key key)
{
    std::map<ItemPath, T> byPath;
    for (const auto& value : values)
        byPath.emplace(key(value), value);
    return byPath;
}

// The prefix of the bundle identifier tells what kind of row it is; `measureSizes` chooses by it
// how a row is sized.
bool isExtensionRow(const AppIdentity& app) { return app.bundleID.starts_with("extension."); }
bool isGameRow(const AppIdentity& app) { return app.bundleID.starts_with("game."); }

/// Whether the path's node is of the kind, the path itself not a link.
bool nodeIs(const FileSystem& fs, const ItemPath& path, Node::Kind kind)
{
    const auto node = fs.node(path);
    return node && node->kind == kind;
}

} // namespace

void AppListArea::load(std::function<void()> done)
{
    fields_.loading.set(true);
    const std::int64_t number = ++loadNumber_;
    // A waiter belongs to no particular load. If load 4 starts while load 3 runs, `finishLoad`
    // turns 3 away before it reaches the waiters, and those of both run when 4 finishes.
    if (done)
        loadWaiters_.push_back(std::move(done));
    const std::weak_ptr<AppListArea> weak = self_;
    Task::start(Priority::userInitiated, [weak, number, env = env_, main = main_](std::stop_token) {
        auto found = std::make_shared<LoadResult>();
        scanApps(env, *found);
        // Each scan starts the next at its own end, so `found` has one writer at a time and needs
        // no lock.
        Task::start(Priority::utility, [weak, number, env, main, found](std::stop_token) {
            found->extensions = BrowserExtensions::scan(env.roots(), *env.fs());
            Task::start(Priority::utility, [weak, number, env, main, found](std::stop_token) {
                scanReceipts(env, *found);
                main->post([weak, number, found] {
                    if (const auto area = weak.lock())
                        area->finishLoad(number, found);
                });
            });
        });
    });
}

void AppListArea::finishLoad(std::int64_t number, std::shared_ptr<LoadResult> found)
{
    // A load that a newer one overtook would bring back what the newer one no longer lists.
    if (number != loadNumber_)
        return;

    extensions_.setKnown(indexed(found->extensions, [](const BrowserExtension& e) { return e.path(); }));
    // The load's threads are done with what they found: the catalog is taken, not copied.
    InstalledApps catalog = std::move(found->installed);
    // A fixture keeps to its own folder, so the system is not asked which apps it knows.
    if (!env_.isFixture())
        catalog.setKnownElsewhere(LeftoversArea::knownToSystem(env_));
    fields_.installed.set(std::move(catalog));
    readsContainers_ = found->readsContainers;
    addOns_ = indexed(found->addOns, [](const AddOn& a) { return a.identity.path; });
    games_ = indexed(found->games, [](const Game& g) { return g.folder; });
    receipts_ = std::move(found->receipts);
    knownApps_ = std::move(found->knownApps);
    // The old lookup goes first, so that the new one's matcher is made afresh rather than from it. What
    // it found of the apps shown, tens of thousands of items at times, is freed off the main queue.
    disposal::later(std::exchange(lookup_, nullptr));
    // Must follow the assignments above: with `lookup_` empty, `makeMatcher` builds from the
    // installed apps, the receipts, the known apps and `readsContainers_`.
    lookup_ = std::make_shared<Lookup>(makeMatcher());

    // The application itself gets no row, nor does an app inside a game's folder, since the game
    // has a row for that folder.
    std::vector<AppRow> rows;
    for (const auto& app : fields_.installed().apps()) {
        if (app.bundleID == env_.selfID())
            continue;
        const bool inGame = std::any_of(found->games.begin(), found->games.end(),
                                        [&](const Game& game) { return app.path.isInside(game.folder); });
        if (!inGame)
            rows.emplace_back(app);
    }
    for (const auto& addOn : found->addOns)
        rows.emplace_back(addOn.identity);
    for (const auto& app : found->gameApps)
        rows.emplace_back(app);

    // `old` refers to the published list, so it must not be read after `publishList` replaces that
    // list.
    const AppList& old = fields_.list();
    // Known sizes are carried over by path, so that a reload does not blank them until
    // `measureSizes` has been round again.
    std::unordered_map<ItemPath, std::int64_t> oldSizes;
    for (const auto& row : old.rows())
        if (row.size)
            oldSizes.emplace(row.id(), *row.size);
    for (auto& row : rows)
        if (const auto size = oldSizes.find(row.id()); size != oldSizes.end())
            row.size = size->second;

    // Sort, group, search, ticks and the other view settings come from the old list, so that a
    // reload keeps what the user chose. The hidden apps come from `fields_` instead.
    AppList next(rows, env_.now());
    next.setSort(old.sort());
    next.prune();
    next.setGroup(old.group());
    next.prune();
    next.setSearch(old.search());
    next.prune();
    next.setShowApple(old.showApple());
    next.prune();
    next.setIgnored(fields_.hidden());
    next.prune();
    next.setOpen(old.open());
    next.prune();
    next.setTicks(old.tickedPaths());
    next.dropStaleTicks();
    next.prune();
    next.setRows(std::move(rows));
    publishList(std::move(next));

    extensions_.pruneExtensionTicks();
    if (extensionsAreaGoes())
        fields_.area.set(Area::apps);
    fields_.loading.set(false);
    // Set before the waiters run: a waiting `take` tests it and would start another load if it
    // were still false.
    loadedOnce_ = true;

    loadIcons();
    measureSizes();
    if (onLoaded)
        onLoaded();

    // The member is emptied before the first call, so a waiter that calls `load` again adds to a
    // fresh list and not to the one being walked.
    for (auto& waiter : std::exchange(loadWaiters_, {}))
        waiter();
}

// The area stays open without extensions while it still has a result of its own to show.
bool AppListArea::extensionsAreaGoes() const
{
    return fields_.area() == Area::extensions && extensions_.known().empty() &&
           !(fields_.result() && fields_.result()->area == Area::extensions);
}

Matcher AppListArea::makeMatcher(FileSystemRef fs) const
{
    if (!fs)
        fs = env_.fs();
    // An existing matcher is reused with another file system and the present time. Just after a
    // load there is none, and a new one is built from the members. An empty `fs` stands for the
    // environment's own.
    if (lookup_)
        return lookup_->matcher().with(std::move(fs), env_.now());
    return Matcher(std::move(fs), env_.roots(), fields_.installed(), env_.now(), platform::process::userID(), receipts_,
                   knownApps_, readsContainers_);
}

AppIcon AppListArea::bundleIcon(const FileSystem& fs, const ItemPath& bundle)
{
    const ItemPath contents = bundle.appending("Contents");
    const ItemPath resources = contents.appending("Resources");
    // A link in place of either folder also gives the placeholder, as `nodeIs` does not accept
    // one.
    if (!nodeIs(fs, contents, Node::Kind::folder) || !nodeIs(fs, resources, Node::Kind::folder))
        return AppIcon::placeholder();
    const auto data = fs.read(contents.appending("Info.plist"), 4 * 1024 * 1024);
    const auto info = data ? platform::plist::parse(*data) : std::nullopt;
    const auto* dictionary = info ? info->dictionary() : nullptr;
    const std::string* named = dictionary ? platform::plist::string(*dictionary, "CFBundleIconFile") : nullptr;
    // The name comes from the bundle's own file: it may only name a file of its Resources folder.
    if (!named || !isItemName(*named))
        return AppIcon::placeholder();
    // The extension may be left out in the plist: `AppIcon` becomes `AppIcon.icns`, while
    // `AppIcon.icns` stays as it is.
    std::string name = *named;
    if (platform::pathExtension(name).empty())
        name += ".icns";
    const ItemPath file = resources.appending(name);
    if (!nodeIs(fs, file, Node::Kind::file))
        return AppIcon::placeholder();
    return AppIcon{.file = file};
}

void AppListArea::loadIcons()
{
    if (iconOverride_)
        return;
    if (iconTask_)
        iconTask_->cancel();
    // Cancelling does not take back batches already posted; raising the number makes them drop out
    // when their turn comes. It is raised even when no icon turns out to be needed.
    const std::int64_t number = ++iconNumber_;
    std::vector<ItemPath> paths;
    // A path that has an icon, be it the placeholder, is not read again.
    for (const auto& row : fields_.list().rows())
        if (!fields_.icons().contains(row.id()))
            paths.push_back(row.id());
    for (const auto& [path, extension] : extensions_.known()) // a map: sorted by path
        if (!fields_.icons().contains(path))
            paths.push_back(path);
    if (paths.empty())
        return;

    const std::weak_ptr<AppListArea> weak = self_;
    // Batches that wait on the main queue together are stored as one new set of icons.
    auto made = std::make_shared<Handover<std::pair<ItemPath, AppIcon>>>();
    iconTask_ = Task::start(Priority::utility, [weak, number, paths, made, main = main_, fs = env_.fs(),
                                                shown = extensions_.known()](std::stop_token stop) {
        constexpr std::size_t batch = 12;
        // Thirty paths make batches of 12, 12 and 6. A stop request is seen between batches, not
        // within one.
        for (std::size_t start = 0; start < paths.size() && !stop.stop_requested(); start += batch) {
            std::vector<std::pair<ItemPath, AppIcon>> icons;
            for (std::size_t i = start; i < std::min(paths.size(), start + batch); ++i) {
                const auto& path = paths[i];
                if (const auto extension = shown.find(path); extension != shown.end()) {
                    const auto& icon = extension->second.icon;
                    icons.emplace_back(path, icon && nodeIs(*fs, *icon, Node::Kind::file) ? AppIcon{.file = *icon}
                                                                                          : AppIcon::placeholder());
                } else {
                    icons.emplace_back(path, bundleIcon(*fs, path));
                }
            }
            // When `put` returns false nothing is posted, since the batch is left to a post that
            // is already waiting.
            if (!made->put(std::move(icons)))
                continue;
            main->post([weak, number, made] {
                const auto area = weak.lock();
                const auto taken = made->take();
                if (!area || area->iconNumber_ != number || taken.empty())
                    return;
                auto next = area->fields_.icons();
                for (const auto& [path, icon] : taken)
                    next[path] = icon;
                area->fields_.icons.set(std::move(next));
            });
        }
    });
}

void AppListArea::measureSizes()
{
    if (sizing_)
        sizing_->cancel();
    fields_.sizingDone.set(false);
    const std::int64_t number = ++sizingNumber_;
    std::vector<AppIdentity> apps;
    apps.reserve(fields_.list().rows().size());
    for (const auto& row : fields_.list().rows())
        apps.push_back(row.identity);
    Matcher matcher = makeMatcher(std::make_shared<CachedFileSystem>(env_.fs()));
    // Sizing leaves the containers out, whatever the load found out about reading them.
    matcher.setReadsContainers(false);

    const std::weak_ptr<AppListArea> weak = self_;
    auto batches = std::make_shared<Handover<SizedBatch>>();
    sizing_ = Task::start(Priority::utility, [weak, number, apps = std::move(apps), batches,
                                              matcher = std::move(matcher), env = env_,
                                              main = main_](std::stop_token stop) {
        // Done once here, before the gang's threads share the matcher.
        matcher.warmReceipts();
        const UseRecords records = env.useRecords(apps);
        using Measured = std::tuple<ItemPath, std::optional<std::int64_t>, std::optional<LastSeen>>;
        const auto measure = [&](const AppIdentity& app) -> Measured {
            std::optional<platform::Date> lastUsed;
            // Each app has one second to tell when it was last opened. Running out of time gives
            // an empty outer optional, which `value_or` turns into the same "no date" as an app
            // without one.
            lastUsed =
                tessary::Deadline::run(
                    1.0, &Suggestions::suggestionPool(),
                    [&env, path = app.path](const tessary::Deadline::Probe&) { return env.lastOpened(path); }, stop)
                    .value_or(std::nullopt);
            const auto lastSeen = records.lastSeen(app.path, app.bundleID, lastUsed);
            std::optional<std::int64_t> size;
            // A game is sized by its path and other apps by their findings, each with two seconds.
            // An extension is not measured and keeps an empty size.
            if (isGameRow(app))
                size = tessary::Deadline::run(
                    2.0, &Suggestions::suggestionPool(),
                    [fs = env.fs(), path = app.path](const tessary::Deadline::Probe&) { return fs->size(path); }, stop);
            else if (!isExtensionRow(app))
                size = Suggestions::findings(app, matcher, 2.0, stop);
            return {app.path, size, lastSeen};
        };

        constexpr std::size_t chunk = 8;
        Gang gang(chunk);
        // Twenty apps are measured as 8, 8 and 4. The third chunk starts at 16, and 16 + 8 >= 20
        // marks its batch as the last.
        for (std::size_t start = 0; start < apps.size(); start += chunk) {
            if (stop.stop_requested())
                return;
            // Every slot exists before the gang starts and each call writes its own, so the
            // results need no lock and keep the order of `apps`.
            std::vector<Measured> measured(std::min(apps.size(), start + chunk) - start);
            gang.run(measured.size(), [&](std::size_t i) { measured[i] = measure(apps[start + i]); });
            std::vector<AppListArea::SizedBatch> batch(1);
            batch.front() = {
                .sizes = std::move(measured), .running = env.runningIDs(apps), .last = start + chunk >= apps.size()};
            if (!batches->put(std::move(batch)))
                continue;
            main->post([weak, number, batches] {
                const auto area = weak.lock();
                auto taken = batches->take();
                if (!area || area->sizingNumber_ != number)
                    return;
                area->applySizes(std::move(taken));
            });
        }
        // Without apps the loop makes no batch, so none could be marked as the last; `sizingDone`
        // would stay false if it were not set here.
        if (apps.empty())
            main->post([weak, number] {
                const auto area = weak.lock();
                if (!area || area->sizingNumber_ != number)
                    return;
                area->fields_.sizingDone.set(true);
                area->refreshSuggestions();
            });
    });
}

void AppListArea::applySizes(std::vector<SizedBatch> batches)
{
    // Batches that waited on the main queue together arrive in one turn of it, where no view could see
    // the rows between them: they are one new list, with the open apps of the newest, so that one
    // publication costs one copy of the list however far the main queue fell behind.
    if (batches.empty())
        return;
    running_ = std::move(batches.back().running);
    AppList next = fields_.list();
    next.setOpen(env_.openApps());
    std::vector<AppList::Measure> measures;
    std::unordered_set<ItemPath> unsized;
    bool last = false;
    for (auto& batch : batches) {
        last = last || batch.last;
        for (auto& [path, size, lastSeen] : batch.sizes) {
            // The path is copied here before the next statement moves it away.
            if (!size)
                unsized.insert(path);
            measures.push_back({.path = std::move(path), .size = size, .lastSeen = std::move(lastSeen)});
        }
    }
    next.setMeasures(measures);
    auto unknown = fields_.sizeUnknown();
    bool unknownGrew = false;
    // A size not found is unknown for the first row of its path, unless that row is an extension's.
    for (const AppRow& row : next.rows()) {
        if (unsized.empty())
            break;
        // Erasing the path makes later rows with the same path pass by. `insert` stands to the
        // left of `||` so that it runs each time; on the right it would be skipped once
        // `unknownGrew` is true.
        if (unsized.erase(row.id()) != 0 && !isExtensionRow(row.identity))
            unknownGrew = unknown.insert(row.id()).second || unknownGrew;
    }
    if (unknownGrew)
        fields_.sizeUnknown.set(std::move(unknown));
    publishList(std::move(next));
    if (last)
        fields_.sizingDone.set(true);
    refreshSuggestions();
}

void AppListArea::refreshSuggestions()
{
    // A path among the sure matches is left out of the others, so that it is not offered twice.
    // Before leftovers are known, the others are empty.
    std::unordered_set<ItemPath> surePaths;
    for (const auto& match : fields_.sure())
        surePaths.insert(match.path);
    std::vector<Match> others;
    if (fields_.leftovers())
        for (const auto& match : *fields_.leftovers())
            if (!surePaths.contains(match.path))
                others.push_back(match);
    fields_.suggestions.set(suggestionCards(MatchList(fields_.sure()), MatchList(std::move(others))));
}

// Rows that protection refuses are ruled out by the predicate. `running_` is what the newest size
// batch reported.
std::vector<Suggestion> AppListArea::suggestionCards(const MatchList& sure, const MatchList& other) const
{
    const Protection protection = this->protection();
    return Suggestions::build(
        sure, other, fields_.list().rows(), [&](const AppRow& row) { return !protection.refusalFor(row.identity); },
        running_, env_.now());
}

} // namespace uninstall
