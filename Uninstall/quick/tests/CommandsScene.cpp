#include "Uninstall/quick/tests/CommandsScene.h"

#include "TessaryKit/look/AccentPair.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"

#include <QCoreApplication>
#include <QTest>

namespace quicktests {

namespace {

using namespace uninstall;

// One fixed time for the file system, the clock, the list and the kept removal, so no result
// depends on the day of the run.
constexpr double commandsNow = 1'790'000'000;

AppIdentity commandsApp(const std::string& name, const std::string& id, std::optional<std::string> displayName = {})
{
    AppIdentity app;
    app.path = ItemPath("/Applications/" + name + ".app");
    app.bundleID = id;
    app.name = name;
    app.displayName = std::move(displayName);
    app.architectures = {"arm64"};
    return app;
}

// Foo goes by "Foo Pro" among the installed apps; the list rows show the names.
std::vector<AppIdentity> commandsApps()
{
    return {commandsApp("Foo", "com.example.foo", "Foo Pro"), commandsApp("Beta", "com.example.beta"),
            commandsApp("Alpha", "com.example.alpha"), commandsApp("Safari", "com.apple.Safari")};
}

} // namespace

CommandsScene::CommandsScene()
{
    // The state directory is the scene's own temporary folder, which keeps one scene's state apart
    // from another's.
    auto context = tessary::ui::AppContext::make("com.example.uninstall.tests", tessary::AccentPair::uninstall(), {},
                                                 {"uninstall", "--state-dir", state_.string()}, true);
    auto fs = std::make_shared<MemoryFileSystem>(platform::Date{commandsNow});
    Places::Parts env;
    env.fs = fs;
    env.roots = Roots::under(ItemPath("/"));
    env.trash = std::make_shared<MemoryTrash>(fs, env.roots.trash());
    env.now = [] { return platform::Date{commandsNow}; };
    env.isFixture = true;
    env.selfID = "com.example.uninstall";
    env.isOpen = [](const Blocker&) { return false; };
    env.close = [](const Blocker&, bool) {};
    env.useRecords = [](const std::vector<AppIdentity>&) { return UseRecords::empty(); };
    env.openApps = [] { return std::unordered_set<ItemPath>{}; };
    env.helper.status = [] { return HelperAccess::Status::off; };
    env.helper.unregister = []() -> platform::Result<void> { return {}; };
    model_ = UninstallModel::make(std::move(context), std::move(env),
                                  std::make_shared<quick::QtMainExecutor>(QCoreApplication::instance()));
    // settings_ is still null during this first call, and the reset checks for that.
    reset();
    window_ = std::make_unique<quick::MainWindowModel>(model_, QStringLiteral("Uninstall"));
    settings_ = std::make_unique<quick::SettingsModel>(model_);
    // Both callbacks ignore the identifier they are given and work on the one watching_ flag.
    // Turning the item on or off always reports a default Outcome, and access always counts as
    // granted.
    trashWatch_ = std::make_unique<quick::TrashWatchSectionModel>(views::TrashWatchSection::Calls{
        .isOn = [this](std::string_view) { return watching_; },
        .set =
            [this](std::string_view, bool on) {
                watching_ = on;
                return tessary::ui::LoginItem::Outcome();
            },
        .granted = [] { return true; },
    });
}

CommandsScene::~CommandsScene()
{
    // Each view model is released while model_ is still held, the last made first.
    trashWatch_.reset();
    settings_.reset();
    window_.reset();
}

void CommandsScene::reset()
{
    model_->selection.set(std::nullopt);
    model_->hidden.set({});
    model_->extensionsArea().setKnown({});
    model_->journal.set(Journal{});
    model_->working.set(false);
    model_->result.set(std::nullopt);
    // The catalog keeps the display name "Foo Pro", while the rows made below drop it, so a case
    // can tell which of the two a name was looked up in.
    model_->installed.set(InstalledApps(commandsApps()));
    std::vector<AppRow> rows;
    // Taken by value because the loop changes each app before moving it into its row.
    for (AppIdentity app : commandsApps()) {
        app.displayName.reset();
        // Only the row is marked as Apple's; the copy in the catalog above keeps its source as
        // built.
        if (app.bundleID == "com.apple.Safari")
            app.source = AppSource::apple;
        rows.emplace_back(std::move(app));
    }
    AppList list(std::move(rows), platform::Date{commandsNow});
    list.prune();
    model_->publishList(std::move(list));
    model_->loading.set(false);
    model_->setArea(Area::apps);
    // Set after setArea, so it ends as the apps area whatever was shown before the reset.
    model_->previousArea = Area::apps;
    // Forgets the tab an earlier case chose, since the store outlives a reset.
    model_->context().defaults->remove(quick::SettingsModel::tabKey);
    if (settings_)
        setUpdates(false, false);
}

void CommandsScene::setUpdates(bool configured, bool canCheck)
{
    // The callback adds to checks_, which neither this call nor a reset sets back to zero, so the
    // count runs on for the life of the scene.
    settings_->setUpdates(configured, canCheck, [this] { ++checks_; });
}

QString CommandsScene::area() const { return QString::fromStdString(std::string(rawValue(model_->area()))); }

void CommandsScene::setArea(const QString& area)
{
    // A name that matches no area leaves the current one in place.
    if (const auto named = areaNamed(area.toStdString()))
        model_->setArea(*named);
}

void CommandsScene::uninstallNamed(const QString& name) { (void)model_->uninstallNamed(name.toStdString()); }

QString CommandsScene::sort() const { return QString::fromStdString(std::string(rawValue(model_->list().sort()))); }

QStringList CommandsScene::ticked() const
{
    QStringList names;
    for (const AppRow& row : model_->list().tickedRows())
        names.push_back(QString::fromStdString(row.identity.name));
    // Sorted by name, so the answer does not depend on how the list is sorted.
    names.sort();
    return names;
}

// Unlike ticked(), keeps the list's own order, so a case can check the sorting as well as the
// filtering.
QStringList CommandsScene::shown() const
{
    QStringList names;
    for (const AppRow& row : model_->list().visibleRows())
        names.push_back(QString::fromStdString(row.identity.name));
    return names;
}

bool CommandsScene::showApple() const { return model_->list().showApple(); }

void CommandsScene::setShowApple(bool show)
{
    // Changes a copy and publishes it whole, so the change goes out the same way as any new list.
    AppList next = model_->list();
    next.setShowApple(show);
    model_->publishList(std::move(next));
}

void CommandsScene::knowExtension()
{
    BrowserExtension extension;
    extension.id = "abcdefgh";
    extension.name = "Blocker";
    extension.paths = {ItemPath("/Users/u/Library/Application Support/Google/Chrome/Default/Extensions/abcdefgh")};
    extension.profiles = {"Default"};
    auto known = model_->extensionsArea().known();
    // Keyed by its first path, so a second call writes the same entry again, and other known
    // extensions stay.
    known[extension.paths.front()] = extension;
    model_->extensionsArea().setKnown(std::move(known));
    // The tiles and the menu read the extensions with the catalog that a load publishes beside them.
    model_->installed.set(model_->installed());
}

void CommandsScene::keepRemoval(bool working)
{
    JournalRun run;
    run.date = platform::Date{commandsNow};
    run.appNames = {"Gone"};
    run.appIDs = {"com.example.gone"};
    run.entries = {
        JournalEntry{.original = ItemPath("/Applications/Gone.app"), .trashed = ItemPath("/Users/u/.Trash/Gone.app")}};
    // A new journal replaces the old one, so this run is the only one kept. It only records the
    // two paths; no file is made at either.
    Journal journal;
    journal.add(run);
    model_->journal.set(std::move(journal));
    model_->working.set(working);
}

// Also true after a move has ended, for as long as its result is held; busy() ignores the result
// but counts loading and a sweep.
bool CommandsScene::workingNow() const { return model_->working() || model_->result().has_value(); }

bool CommandsScene::busy() const { return model_->working() || model_->loading() || model_->sweepingRun().has_value(); }

void CommandsScene::showSheet(const QString& sheet)
{
    // Each call sets all three values, so one sheet at most is asked for, and a name that matches
    // none clears them all. The confirmation's action is empty, so confirming resets nothing.
    model_->confirming.set(sheet == QStringLiteral("confirm")
                               ? std::optional(tessary::ui::CountedConfirm(3, "Reset Foo?", "", "Reset", true, [] {}))
                               : std::nullopt);
    model_->message.set(sheet == QStringLiteral("message") ? std::optional<std::string>("Not an app.") : std::nullopt);
    model_->askingToQuit.set(sheet == QStringLiteral("quit"));
}

void CommandsScene::hide(const QStringList& ids)
{
    // The set drops duplicates and sorts: "b", "a", "b" is kept as "a", "b".
    std::set<std::string> hidden;
    for (const QString& id : ids)
        hidden.insert(id.toStdString());
    model_->hidden.set(std::move(hidden));
}

// Reads the settings store and not the model's hidden value, so it shows what was saved. A missing
// key gives an empty list.
QStringList CommandsScene::storedHidden() const
{
    QStringList ids;
    for (const std::string& id :
         model_->context().defaults->strings(UninstallModel::hiddenKey).value_or(std::vector<std::string>{}))
        ids.push_back(QString::fromStdString(id));
    return ids;
}

QString CommandsScene::storedTab() const
{
    return QString::fromStdString(model_->context().defaults->string(quick::SettingsModel::tabKey).value_or(""));
}

// Makes a second settings model over the same store and asks it, so the answer comes from what was
// stored and not from what settings_ remembers.
QString CommandsScene::tabOnReopen() const { return quick::SettingsModel(model_).tab(); }

void CommandsScene::pressKey(QWindow* window, int key, int modifiers)
{
    // Key and modifiers arrive from QML as plain integers, so they are cast back to Qt's types
    // before the press and release are sent.
    QTest::keyClick(window, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
}

} // namespace quicktests
