/*
 * Holds a whole main window's worth of state for the tests: places in memory, a model over them,
 * the window model and the permission state. Each reset throws these away, builds them anew from
 * the flags the scene keeps, and starts a load. The waiting methods then turn Qt's event loop
 * until the model has published. Other methods write straight into the model's state, as if the
 * model had got there itself, and most send `counted` so that bound properties are read again.
 */
#include "Uninstall/quick/tests/MainViewScene.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "testsupport/mac/FixtureMac.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace quicktests {

namespace {

// Held still, so that the model's "now" is the same in every run.
constexpr double sceneClock = 1'790'000'000;

// `withLeftovers` and `moreApps` count only together with `withFoo`; without it the file system
// starts empty and `signatures` keeps its default.
uninstall::Places::Parts scenePlaces(std::shared_ptr<std::atomic<int>> loads, bool withFoo, bool withLeftovers,
                                     int moreApps)
{
    std::shared_ptr<uninstall::MemoryFileSystem> fs;
    uninstall::SignatureReadingRef signatures;
    if (withFoo) {
        testsupport::FixtureMac mac;
        mac.app("Foo", "com.example.foo");
        // Numbers start at 1: with `moreApps` 2 this adds "App 1" as com.example.app1 and "App 2"
        // as com.example.app2; with 0 it adds none.
        for (int app = 1; app <= moreApps; ++app)
            mac.app("App " + std::to_string(app), "com.example.app" + std::to_string(app));
        if (withLeftovers) {
            // Foo's own cache, which its summary lists among the files that go with it.
            mac.fs()->addFile(mac.userLibrary("Caches/com.example.foo/Cache.db").string(), std::string(2048, 'f'),
                              std::nullopt, 40);
            // Metadata ties this container to its identifier, while the two goneapp files below
            // have only their file names to go by. That gives the scene both a sure leftover and
            // unsure ones.
            mac.containerMetadata("com.example.notesmith", "com.example.notesmith");
            mac.fs()->addFile(mac.userLibrary("Containers/com.example.notesmith/Data/notes.db").string(),
                              std::string(9000, 'n'), std::nullopt, 40);
            mac.fs()->addFile(mac.userLibrary("Caches/com.example.notesmith/Cache.db").string(), std::string(4096, 'c'),
                              std::nullopt, 40);
            mac.fs()->addFile(mac.userLibrary("Preferences/com.example.goneapp.plist").string(), "prefs", std::nullopt,
                              40);
            mac.fs()->addFile(mac.userLibrary("Caches/com.example.goneapp/data.bin").string(), std::string(65536, 'g'),
                              std::nullopt, 40);
        }
        fs = mac.fs();
        signatures = mac.signatures();
    } else {
        fs = std::make_shared<uninstall::MemoryFileSystem>(platform::Date{sceneClock});
    }
    uninstall::Places::Parts env;
    env.fs = fs;
    env.signatures = signatures;
    env.roots = uninstall::Roots::under(uninstall::ItemPath("/"));
    // Works on the same file system the model reads, so what is moved to the trash is gone from
    // its old place at the next look.
    env.trash = std::make_shared<uninstall::MemoryTrash>(fs, env.roots.trash());
    env.now = [] { return platform::Date{sceneClock}; };
    env.isFixture = true;
    env.selfID = "com.example.uninstall";
    env.isOpen = [](const uninstall::Blocker&) { return false; };
    env.close = [](const uninstall::Blocker&, bool) {};
    env.useRecords = [](const std::vector<uninstall::AppIdentity>&) { return uninstall::UseRecords::empty(); };
    env.openApps = [] { return std::unordered_set<uninstall::ItemPath>{}; };
    env.helper.status = [] { return uninstall::HelperAccess::Status::off; };
    env.helper.unregister = []() -> platform::Result<void> { return {}; };
    // Asked once by every load of the app list.
    env.readsContainers = [loads] {
        // The lambda owns a share of the counter, which is atomic, so a load may ask from another
        // thread or outlive the scene.
        ++*loads;
        return true;
    };
    return env;
}

} // namespace

MainViewScene::MainViewScene()
    : main_(std::make_shared<uninstall::quick::QtMainExecutor>(QCoreApplication::instance())),
      context_(tessary::ui::AppContext::make("com.example.uninstall.quicktests", tessary::AccentPair::uninstall(), {},
                                             {"uninstall", "--state-dir", state_.string()}, true))
{
    // Set before the desk is installed, because `quit()` calls it without checking. The desk
    // raises `quits` first, so whoever hears `counted` reads the new number.
    desk_->onQuit = [this] { emit counted(); };
    tessary::ui::Desk::install(desk_);
    // Leaves `window()` and `access()` non-null from the start.
    reset(false, false, false);
}

// The desk's callback points at this scene, so the desk must not stay installed after it.
MainViewScene::~MainViewScene() { tessary::ui::Desk::install(nullptr); }

bool MainViewScene::asked() const { return defaults_->flag(uninstall::quick::Access::askedKey).value_or(false); }
bool MainViewScene::hasMessage() const { return model_->message().has_value(); }
bool MainViewScene::hasConfirm() const { return model_->confirming().has_value(); }
bool MainViewScene::hasUndo() const { return model_->undo().has_value(); }

void MainViewScene::reset(bool granted, bool asked, bool seenBefore)
{
    static testsupport::TempFolder state;
    static auto main = std::make_shared<uninstall::quick::QtMainExecutor>(QCoreApplication::instance());
    static auto context =
        tessary::ui::AppContext::make("com.example.uninstall.quicktests", tessary::AccentPair::uninstall(), {},
                                      {"uninstall", "--state-dir", state.string()}, true);
    // The window model was built over the model, so it goes first.
    access_.reset();
    window_.reset();
    model_.reset();
    *loads_ = 0;
    confirmed_ = 0;
    undone_ = 0;
    opened_.clear();
    *granted_ = granted;
    // A fresh store forgets earlier answers. The flags go in before `Access` is made, so it finds
    // them at its first read.
    defaults_ = std::make_shared<tessary::MemoryDefaults>();
    if (asked)
        defaults_->setFlag(uninstall::quick::Access::askedKey, true);
    if (seenBefore)
        defaults_->setFlag("grant.fullDiskAccess.seen", true);

    // A list held from the last model must not be put into the new one.
    heldLeftovers_.reset();
    model_ = uninstall::UninstallModel::make(context_, scenePlaces(loads_, withFoo_, withLeftovers_, moreApps_), main_);
    window_ = std::make_unique<uninstall::quick::MainWindowModel>(model_, QStringLiteral("Uninstall"));
    tessary::ui::MacCalls calls;
    // Records the page instead of opening it.
    calls.open = [this](const platform::URL& url) {
        opened_.push_back(QString::fromStdString(url.string()));
        emit counted();
    };
    tessary::ui::quick::PermissionMonitorSetup setup;
    setup.calls = calls;
    // Shares the flag rather than copying its value, so `setGranted` changes the answer without a
    // reset.
    access_ = std::make_unique<uninstall::quick::Access>(
        defaults_, [granted = granted_] { return *granted; }, "Uninstall", std::move(setup));
    connect(access_.get(), &uninstall::quick::Access::finished, this, &MainViewScene::counted);
    // As at launch.
    model_->load();
    // The old window and access objects are gone by now; this makes bindings fetch the new ones.
    emit sceneChanged();
    emit counted();
}

bool MainViewScene::waitForLoad()
{
    // `processEvents` returns once nothing is pending, so this polls for up to ten seconds. The
    // result is false if the load has not published by then.
    const QDeadlineTimer deadline(10000);
    while (!model_->appList().loadedOnce() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return model_->appList().loadedOnce();
}

bool MainViewScene::waitForLeftovers()
{
    const QDeadlineTimer deadline(20000);
    while (!model_->leftovers().has_value() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return model_->leftovers().has_value();
}

void MainViewScene::searchLeftoversAgain()
{
    // Answer before calling this again: a second call would hold the empty state in place of the
    // list.
    heldLeftovers_ = model_->leftovers();
    model_->leftovers.set(std::nullopt);
}

void MainViewScene::answerLeftovers()
{
    if (heldLeftovers_)
        model_->leftovers.set(std::move(heldLeftovers_));
    // A moved-from optional still counts as holding a value, so without this a second call would
    // publish a moved-from list.
    heldLeftovers_.reset();
}

bool MainViewScene::chooseFoo()
{
    model_->findFiles(uninstall::ItemPath("/Applications/Foo.app"));
    const QDeadlineTimer deadline(10000);
    // A plan alone is not enough, since one may be there while the search still runs.
    while ((!model_->plan() || model_->finding()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    emit counted();
    return model_->plan().has_value() && !model_->finding();
}

void MainViewScene::say(const QString& message)
{
    model_->message.set(message.toStdString());
    emit counted();
}

// `askingToQuit` is a method, not a property, so no `counted` is needed.
void MainViewScene::askToQuit(bool asking) { model_->askingToQuit.set(asking); }

bool MainViewScene::askingToQuit() const { return model_->askingToQuit(); }

void MainViewScene::askToConfirm(int count)
{
    std::optional<tessary::ui::CountedConfirm> pending;
    tessary::ui::CountedConfirm(count, "Move " + std::to_string(count) + " apps to the Trash?",
                                "Their files go to the Trash too.", "Move to Trash", false,
                                [this] {
                                    ++confirmed_;
                                    emit counted();
                                })
        .ask(pending);
    // `ask` decides whether a question is due; if it leaves `pending` empty, the model's question
    // stays as it was.
    if (pending)
        model_->confirming.set(std::move(pending));
    emit counted();
}

void MainViewScene::askAsTheModel(int count)
{
    // Goes round `ask`, so the question is put whatever the count, one included.
    model_->confirming.set(tessary::ui::CountedConfirm(count, "Move the leftovers to the Trash?",
                                                       "They stay on your Mac until you empty the Trash.",
                                                       "Move to Trash", true, [this] {
                                                           ++confirmed_;
                                                           emit counted();
                                                       }));
    emit counted();
}

void MainViewScene::offerUndo(const QString& text)
{
    model_->undo.set(tessary::ui::UndoNote(text.toStdString(), [this] {
        ++undone_;
        emit counted();
    }));
    emit counted();
}

void MainViewScene::refresh() { emit counted(); }

} // namespace quicktests
