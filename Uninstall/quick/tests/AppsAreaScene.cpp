/*
 * Builds one app model over an in-memory file system with a fixed clock, and hands out view models
 * that share it. The constructor fills the environment with stubs, makes the model, publishes the
 * first list through the reset, and then makes the view models. After that, setters write the
 * model's values directly or publish a new list, while readers turn its state into Qt strings.
 * Opened and revealed URLs are only recorded.
 */
#include "Uninstall/quick/tests/AppsAreaScene.h"

#include "TessaryKit/look/AccentPair.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "UninstallCore/trash/MemoryTrash.h"

#include <QCoreApplication>

namespace quicktests {

namespace {

using namespace uninstall;

// Shared by the file system, the environment's clock, the list and the last-use dates, so ages
// never drift with the real time. AppsAreaModelTests.cpp repeats the value to compute its own
// dates, so the two change together.
constexpr double sceneNow = 1'790'000'000;

// An app opened 2 days ago gets 1'790'000'000 - 2 * 86'400 = 1'789'827'200. Without a number of
// days, lastSeen stays as the row's constructor left it.
AppRow sceneRow(const std::string& name, const std::string& id, std::optional<double> openedDaysAgo = std::nullopt,
                std::optional<std::int64_t> size = std::nullopt)
{
    AppIdentity app;
    app.path = ItemPath("/Applications/" + name + ".app");
    app.bundleID = id;
    app.name = name;
    app.architectures = {"arm64"};
    AppRow row(std::move(app), size);
    if (openedDaysAgo)
        row.lastSeen = LastSeen::opened(platform::Date{sceneNow - *openedDaysAgo * 86'400});
    return row;
}

// Sorted by name: Alpha, Beta, Foo, Old Scanner, Safari; Apple's Safari is only shown.
std::vector<AppRow> sceneRows()
{
    AppRow scanner = sceneRow("Old Scanner", "com.example.oldscanner", 400, 2'000'000);
    scanner.identity.architectures = {"ppc"};
    // Foo stays first here whatever order the list shows, because suggest() takes the front row as
    // its app.
    return {sceneRow("Foo", "com.example.foo", 2, 120'000'000), sceneRow("Beta", "com.example.beta", 100),
            sceneRow("Alpha", "com.example.alpha", std::nullopt, 45'000'000), scanner,
            sceneRow("Safari", "com.apple.Safari", 1)};
}

} // namespace

AppsAreaScene::AppsAreaScene()
{
    auto context = tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                                 {"uninstall", "--state-dir", state_.string()}, true);
    auto fs = std::make_shared<MemoryFileSystem>(platform::Date{sceneNow});
    Places::Parts env;
    env.fs = fs;
    env.roots = Roots::under(ItemPath("/"));
    env.trash = std::make_shared<MemoryTrash>(fs, env.roots.trash());
    env.now = [] { return platform::Date{sceneNow}; };
    env.isFixture = true;
    env.selfID = "com.example.uninstall";
    env.isOpen = [](const Blocker&) { return false; };
    env.close = [](const Blocker&, bool) {};
    env.useRecords = [](const std::vector<AppIdentity>&) { return UseRecords::empty(); };
    env.openApps = [] { return std::unordered_set<ItemPath>{}; };
    env.helper.status = [] { return HelperAccess::Status::off; };
    env.helper.unregister = []() -> platform::Result<void> { return {}; };
    // The callbacks keep the scene's address and append to its lists, so the cases can read what
    // would have been opened or revealed.
    env.calls.open = [this](const platform::URL& url) { opened_.push_back(QString::fromStdString(url.string())); };
    env.calls.reveal = [this](const std::vector<platform::URL>& urls) {
        for (const auto& url : urls)
            revealed_.push_back(QString::fromStdString(url.string()));
    };
    // The executor is given the application object, so a QCoreApplication has to exist before a
    // scene is made.
    model_ = UninstallModel::make(std::move(context), std::move(env),
                                  std::make_shared<quick::QtMainExecutor>(QCoreApplication::instance()));
    // Runs before the view models are made, so they are built over a model that already has its
    // rows. It touches none of them, which is why it can run this early.
    reset();
    area_ = std::make_unique<quick::AppsAreaModel>(model_);
    suggestions_ = std::make_unique<quick::SuggestionsModel>(model_);
    summary_ = std::make_unique<quick::SummaryPaneModel>(model_);
}

// The view models go in the reverse order of their making, while model_ still holds the model they
// were given.
AppsAreaScene::~AppsAreaScene()
{
    summary_.reset();
    suggestions_.reset();
    area_.reset();
}

// A list built from the rows replaces the old one, and its ticks and search go with it. The values
// behind setSearchesDone, setNotes and setWorking are not set here.
void AppsAreaScene::reset()
{
    model_->selection.set(std::nullopt);
    model_->hidden.set({});
    AppList list(sceneRows(), platform::Date{sceneNow});
    list.prune();
    model_->publishList(std::move(list));
    model_->loading.set(false);
    model_->showRemoved.set(false);
    model_->area.set(Area::apps);
    model_->suggestions.set({});
    revealed_.clear();
    opened_.clear();
}

// No rows together with loading makes a first load; setLoading(true) alone keeps the rows, as in a
// reload.
void AppsAreaScene::startFirstLoad()
{
    model_->publishList(AppList({}, platform::Date{sceneNow}));
    model_->loading.set(true);
}

void AppsAreaScene::setLoading(bool loading) { model_->loading.set(loading); }

QString AppsAreaScene::chosen() const
{
    const auto& chosen = model_->selection();
    // Cuts the four characters of ".app", so "Foo.app" reads as "Foo"; the scene's paths all end
    // that way.
    return chosen ? QString::fromStdString(chosen->name()).chopped(4) : QString();
}

QStringList AppsAreaScene::ticked() const
{
    QStringList names;
    for (const AppRow& row : model_->list().tickedRows())
        names.push_back(QString::fromStdString(row.identity.name));
    names.sort();
    return names;
}

bool AppsAreaScene::showRemoved() const { return model_->showRemoved(); }
QString AppsAreaScene::search() const { return QString::fromStdString(model_->list().search()); }

// Tells only the kind of group, not which source or maker it holds. With no default case, a
// compiler can warn when a kind is added.
QString AppsAreaScene::group() const
{
    switch (model_->list().group().kind()) {
    case AppList::Group::Case::all:
        return QStringLiteral("all");
    case AppList::Group::Case::notOpenedLately:
        return QStringLiteral("notOpenedLately");
    case AppList::Group::Case::ticked:
        return QStringLiteral("ticked");
    case AppList::Group::Case::source:
        return QStringLiteral("source");
    case AppList::Group::Case::maker:
        return QStringLiteral("maker");
    case AppList::Group::Case::copies:
        return QStringLiteral("copies");
    }
    return {};
}

QString AppsAreaScene::sort() const { return QString::fromStdString(std::string(rawValue(model_->list().sort()))); }
QString AppsAreaScene::areaShown() const { return QString::fromStdString(std::string(rawValue(model_->area()))); }

// A name that matches no kind is skipped, so fewer suggestions than names may result. An empty
// list clears them.
void AppsAreaScene::suggest(const QStringList& kinds)
{
    std::vector<Suggestion> suggestions;
    for (const QString& kind : kinds)
        if (const auto named = suggestionKindNamed(kind.toStdString()))
            suggestions.push_back({.kind = *named, .apps = {sceneRows().front()}, .size = 1'200'000});
    model_->suggestions.set(std::move(suggestions));
}

void AppsAreaScene::setSearchesDone(bool leftovers, bool sizes)
{
    // An empty vector means the search answered and found nothing; nullopt means it has not
    // answered yet.
    model_->leftovers.set(leftovers ? std::optional<std::vector<Match>>(std::vector<Match>{}) : std::nullopt);
    model_->sizingDone.set(sizes);
}

void AppsAreaScene::setNotes(bool network, const QStringList& unread)
{
    std::vector<ItemPath> folders;
    for (const QString& folder : unread)
        folders.emplace_back(folder.toStdString());
    model_->leftoversNotSearched.set(network);
    model_->unreadFolders.set(std::move(folders));
}

void AppsAreaScene::setWorking(bool working) { model_->working.set(working); }

} // namespace quicktests
