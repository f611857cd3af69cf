#include "Uninstall/model/state/UninstallModel.h"

#include "Uninstall/model/executor/Disposal.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/removal/Recovery.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <utility>

namespace uninstall {

UninstallModel::UninstallModel(std::shared_ptr<const Context> context, Places env, std::shared_ptr<MainExecutor> main)
    : context_(std::move(context)),
      env_(std::move(env)),
      main_(std::move(main)),
      journalStore_(std::make_shared<JournalFile>(context_->folders.app, context_->bundleId)),
      extensions_(env_, main_, *this),
      updates_(context_, env_, main_, *this),
      leftovers_(env_, main_, *this),
      appList_(context_, env_, main_, *this, extensions_),
      files_(env_, main_, *this, appList_),
      moves_(context_, env_, main_, *this, journalStore_, files_, extensions_, leftovers_),
      waysIn_(env_, main_, *this, files_, moves_)
{
}

std::shared_ptr<UninstallModel> UninstallModel::make(std::shared_ptr<const Context> context, Places env,
                                                     std::shared_ptr<MainExecutor> main)
{
    requireMain("UninstallModel::make");
    std::shared_ptr<UninstallModel> model(new UninstallModel(std::move(context), std::move(env), std::move(main)));
    model->extensions_.adopt(std::shared_ptr<ExtensionsArea>(model, &model->extensions_));
    model->updates_.adopt(std::shared_ptr<UpdatesArea>(model, &model->updates_));
    model->leftovers_.adopt(std::shared_ptr<LeftoversArea>(model, &model->leftovers_));
    model->appList_.adopt(std::shared_ptr<AppListArea>(model, &model->appList_));
    model->files_.adopt(std::shared_ptr<FilesArea>(model, &model->files_));
    model->moves_.adopt(std::shared_ptr<MoveArea>(model, &model->moves_));
    model->waysIn_.adopt(std::shared_ptr<WaysInArea>(model, &model->waysIn_));
    model->wireHooks();

    // The journal: the runs of a removal cut short come back from their move logs before anyone sees
    // the journal, so nothing reads it while a log still holds moves it lacks. The logs are those left
    // before this start, listed here by name and read with the journal: a removal begun while the
    // journal is read logs beside it.
    const auto readJournal = [store = model->journalStore_, fs = model->env_.fs(),
                              subsystem = model->context_->bundleId,
                              logs = MoveLog::pending(model->journalStore_->folder())] {
        Journal journal = store->load();
        const auto recovered = Recovery::recover(*store, journal, *fs, logs);
        if (recovered.saveError)
            platform::Logger(subsystem, "store")
                .error("The journal with the runs of cut-short removals could not be saved; their logs stay: " +
                       recovered.saveError->description);
        return journal;
    };
    if (model->env_.readsJournalLater()) {
        model->moves_.awaitJournal();
        const std::weak_ptr<UninstallModel> weak = model;
        Task::start(Priority::userInitiated, [weak, readJournal, main = model->main_](std::stop_token) {
            // Held once: the journal's saves take the published one, whose runs share their items with
            // what they take. Left here by a model gone meanwhile, it is freed off the main queue.
            auto read = disposal::share<Journal>(readJournal());
            main->post([weak, read] {
                if (const auto alive = weak.lock())
                    alive->takeJournal(std::move(*read));
            });
        });
    } else {
        model->journal.set(readJournal());
    }

    // The list carries the environment's clock from the start.
    model->publishList(AppList({}, model->env_.now()));

    auto& defaults = *model->context_->defaults;
    const auto stored = defaults.strings(hiddenKey).value_or(std::vector<std::string>{});
    model->hidden.set(std::set<std::string>(stored.begin(), stored.end()));
    model->updateSettings.set(UpdateSettings::read(defaults));

    // A failure is left for the next start, which tries again while the helper is not off.
    if (!model->env_.isFixture() && model->env_.helperStatus() != HelperAccess::Status::off)
        (void)model->env_.unregisterHelper();
    model->observeApps();
    return model;
}

void UninstallModel::wireHooks()
{
    updates_.onAppsChanged = [this] { load(); };
    leftovers_.onFound = [this](const MatchList& sure, const MatchList& other) {
        suggestions.set(appList_.suggestionCards(sure, other));
    };
    leftovers_.onSkipped = [this] { refreshSuggestions(); };
    appList_.setArea = [this](Area to) { setArea(to); };
    appList_.onLoaded = [this] {
        // The search of what removed apps left reads the journal: it waits for it.
        if (moves_.journalRead())
            searchLeftovers();
        else
            leftoversAfterJournal_ = true;
        refreshAfterActivation();
    };
    appList_.onChosen = [this](std::optional<ItemPath> chosen) { findFiles(std::move(chosen)); };
    appList_.openTrashed = [this](ItemPath path) { (void)open(WayIn::trashed(std::move(path))); };
    files_.updateSummary = [this] { updateSummary(); };
    moves_.publishList = [this](AppList next) { publishList(std::move(next)); };
    moves_.makeMatcher = [this](FileSystemRef fs) { return makeMatcher(std::move(fs)); };
    moves_.games = [this]() -> const std::map<ItemPath, Game>& { return appList_.games(); };
    moves_.setArea = [this](Area to) { setArea(to); };
    moves_.reload = [this] { load(); };
    waysIn_.loadedOnce = [this] { return appList_.loadedOnce(); };
    waysIn_.load = [this](std::function<void()> done) { load(std::move(done)); };
    waysIn_.publishList = [this](AppList next) { publishList(std::move(next)); };
    waysIn_.makeMatcher = [this] { return makeMatcher(); };
    waysIn_.take = [this](const std::vector<platform::URL>& urls) { take(urls); };
    // What grows with the items of the apps shown and of the removals.
    findings.freeReplacedLater();
    plan.freeReplacedLater();
    summary.freeReplacedLater();
    result.freeReplacedLater();
    journal.freeReplacedLater();
    confirming.freeReplacedLater();
    extensionPlan.freeReplacedLater();
    leftovers.freeReplacedLater();
    sure.freeReplacedLater();
    leftoverPlan.freeReplacedLater();
    hidden.afterWrite([this](const auto&) { appList_.saveHidden(); });
    list.afterWrite([this](const AppList& old) {
        if (list().tickedPaths() != old.tickedPaths())
            ticksChanged();
    });
    selection.afterWrite([this](const std::optional<ItemPath>& previous) { appList_.setSelection(previous); });
    openIDs.afterWrite([this](const TextSet& old) {
        if (openIDs() != old)
            updateSummary();
    });
    plan.afterWrite([this](const auto&) { updateSummary(); });
    extensionTicks.afterWrite([this](const PathSet& old) {
        if (extensionTicks() != old)
            extensions_.rebuildExtensionPlan();
    });
    updateTicks.afterWrite([this](const tessary::ListSelection<ItemPath>& old) {
        if (updateTicks().selected() != old.selected())
            refreshOpenForUpdate();
    });
}

void UninstallModel::takeJournal(Journal read)
{
    moves_.takeJournal(std::move(read));
    if (std::exchange(leftoversAfterJournal_, false))
        searchLeftovers();
}

void UninstallModel::observeApps()
{
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    const auto openAppsChanged = [weak] {
        requireMain("The observer of launched and ended apps");
        if (const auto model = weak.lock())
            model->refreshOpenApps();
    };
    if (env_.watchesApps()) {
        appWatch_.push_back(appEvents_.observe(AppEvent::launched, openAppsChanged));
        appWatch_.push_back(appEvents_.observe(AppEvent::terminated, openAppsChanged));
    }
    appWatch_.push_back(appEvents_.observe(AppEvent::becameActive, [weak] {
        requireMain("The observer of the application becoming active");
        if (const auto model = weak.lock())
            model->refreshAfterActivation();
    }));
}

// Areas and navigation.

void UninstallModel::setArea(Area to)
{
    if (to == area())
        return;
    previousArea = area();
    area.set(to);
    if (to == Area::updates) {
        removingSelf.set(false);
        refreshOpenForUpdate();
        refreshAfterActivation();
    }
}

bool UninstallModel::canGoBack() const { return (result() && result()->area == area()) || area() == Area::log; }

void UninstallModel::goBack()
{
    if (result() && result()->area == area()) {
        result.set(std::nullopt);
        // The result of removing the last extensions was all that kept their area.
        if (appList_.extensionsAreaGoes())
            setArea(Area::apps);
        return;
    }
    if (area() == Area::log)
        setArea(previousArea == Area::log ? Area::apps : previousArea);
}

tessary::FlowStage UninstallModel::areaState(Area of) const
{
    using tessary::FlowStage;
    if (working() && workingArea() == of)
        return FlowStage::working;
    if (result() && result()->area == of)
        return FlowStage::done;
    switch (of) {
    case Area::updates:
        if (updatingNow())
            return FlowStage::working;
        if (updateDone())
            return FlowStage::done;
        return updateReport() ? FlowStage::results : FlowStage::start;
    case Area::leftovers:
        return leftovers() ? FlowStage::results : FlowStage::scanning;
    default:
        return FlowStage::results;
    }
}

// Upkeep.

void UninstallModel::updateSummary()
{
    if (!plan()) {
        summary.set(std::nullopt);
        return;
    }
    const auto refused = FilesArea::refusedApps(*plan(), protection(), removingSelf());
    // A search's plan comes with the summary it made of it off the main queue.
    if (auto ready = files_.takeReadySummary(refused)) {
        summary.set(std::move(*ready));
        return;
    }
    // A plan that only changed its ticks shares its items with the one summed up before, and so does
    // the summary its gathering.
    if (summary())
        summary.set(RemovalSummary(*plan(), openIDs(), refused, *summary()));
    else
        summary.set(RemovalSummary(*plan(), openIDs(), refused));
}

std::map<ItemPath, Findings> UninstallModel::findingsByApp(const std::vector<ItemPath>& paths,
                                                           const std::vector<Findings>& found)
{
    std::map<ItemPath, Findings> byApp;
    const std::size_t pairs = std::min(paths.size(), found.size());
    for (std::size_t i = 0; i < pairs; ++i)
        byApp.emplace(paths[i], found[i]);
    return byApp;
}

} // namespace uninstall
