// The updates area's keys, clicks and texts, tested from QML: the cases in qml/Updates/ run by Qt Quick
// Test in windows of this program's own application, over a real model of a small Mac in memory whose
// reports, steps and results the scene sets; copies go to a recording pasteboard, announcements to a
// recording announcer, and the 2 seconds of "Copied" pass on a clock the cases move.
#include "TessaryKit/look/AccentPair.h"
#include "TessaryUI/DoingPieces/Announce.h"
#include "TessaryUI/LoopLayerView/Scheduler.h"
#include "TessaryUI/quick/tests/ScriptErrors.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppIconProvider.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/quick/MainView/MainWindowModel.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "UninstallCore/updates/SystemUpdate.h"
#include "testsupport/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

namespace {

using namespace uninstall;

constexpr double sceneNow = 1'790'000'000;

AppIdentity sceneApp(const std::string& name)
{
    AppIdentity app;
    app.path = ItemPath("/Applications/" + name + ".app");
    app.bundleID = "com.example." + name;
    app.name = name;
    app.architectures = {"arm64"};
    return app;
}

/// The main window's model over a Mac in memory with three apps, checks allowed.
class UpdatesScene : public QObject {
    Q_OBJECT
    Q_PROPERTY(uninstall::quick::MainWindowModel* window READ window CONSTANT)
    Q_PROPERTY(QString pictures READ pictures CONSTANT)

public:
    UpdatesScene()
    {
        auto context =
            tessary::ui::AppContext::make("com.example.uninstall.updatetests", tessary::AccentPair::uninstall(), {},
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
        env.calls.board = board_;
        model_ = UninstallModel::make(std::move(context), std::move(env),
                                      std::make_shared<quick::QtMainExecutor>(QCoreApplication::instance()));
        window_ = new quick::MainWindowModel(model_, QStringLiteral("Uninstall"), this);
        window_->updates()->setScheduler(&clock_);
        tessary::ui::Announce::use(&announcer_);
    }
    ~UpdatesScene() override { tessary::ui::Announce::use(nullptr); }

    quick::MainWindowModel* window() const { return window_; }
    QString pictures() const { return qEnvironmentVariable("UNINSTALL_PICTURES"); }

    /// Checks on, no report, no steps, no result; nothing copied or announced; the updates area shown.
    Q_INVOKABLE void reset()
    {
        // A run a case started ends first, so that nothing it publishes reaches the next case.
        model_->updates().stopRun();
        const QDeadlineTimer deadline(20000);
        while (model_->updates().running() && model_->updatingNow() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        model_->updatingNow.set(false);
        model_->checkingUpdates.set(false);
        model_->updateDone.set(std::nullopt);
        model_->setUpdateChecks(false);
        model_->setUpdateChecks(true);
        model_->area.set(Area::updates);
        clock_.advance(10);
        board_->steps.clear();
        board_->contents.reset();
        announcer_.posts.clear();
    }
    /// A report of Foo (a feed, 1.2 to 1.3, 52 MB, dated), Shop (the App Store), Brewed (Homebrew in
    /// Terminal with `token`) and macOS, with `asked`, `noAnswer` and `unlisted` as given; or of nothing.
    Q_INVOKABLE void report(bool found, int asked, int noAnswer, int unlisted, const QString& token)
    {
        UpdateReport report{.found = {}, .unlisted = unlisted, .asked = asked, .noAnswer = noAnswer};
        if (found) {
            report.found = {
                UpdateFinding::make(sceneApp("Foo"), UpdateFinding::Source::feed, "1.3",
                                    {.date = platform::Date{sceneNow},
                                     .size = 52'000'000,
                                     .route = UpdateRoute::Install{},
                                     .from = "1.2"}),
                UpdateFinding::make(sceneApp("Shop"), UpdateFinding::Source::appStore, "4.0",
                                    {.route = UpdateRoute::AppStore{}, .from = "3.0"}),
                UpdateFinding::make(sceneApp("Brewed"), UpdateFinding::Source::brew, "2.0",
                                    {.route = UpdateRoute::BrewInTerminal{token.toStdString()}, .from = "1.0"}),
                UpdateFinding::make(SystemUpdate::macOSApp(), UpdateFinding::Source::macOS, "26.2",
                                    {.route = UpdateRoute::SoftwareUpdate{}}),
            };
        }
        model_->publishReport(std::move(report));
    }
    Q_INVOKABLE void setChecking(bool on) { model_->checkingUpdates.set(on); }
    Q_INVOKABLE void setUpdating(bool on) { model_->updatingNow.set(on); }
    Q_INVOKABLE bool checking() const { return model_->checkingUpdates(); }
    Q_INVOKABLE bool checksOn() const { return model_->updateSettings().enabled; }
    Q_INVOKABLE bool updating() const { return model_->updatingNow(); }
    Q_INVOKABLE QStringList jobs() const
    {
        QStringList names;
        for (const ItemPath& path : model_->updateJobs())
            names.push_back(QString::fromStdString(path.name()));
        return names;
    }
    /// The step of the app of that name: "downloading 42", "updated 1.3", "stillOpen", "stopped".
    Q_INVOKABLE void step(const QString& name, const QString& step)
    {
        const QStringList parts = step.split(' ');
        UpdateStep value = UpdateSteps::Stopped{};
        if (parts[0] == "downloading")
            value = UpdateSteps::Downloading{parts.value(1).toInt()};
        else if (parts[0] == "updated")
            value = UpdateSteps::Updated{parts.value(1).toStdString()};
        else if (parts[0] == "stillOpen")
            value = UpdateSteps::Failed{UpdateFailures::StillOpen{}};
        auto steps = model_->updateSteps();
        steps.insert_or_assign(sceneApp(name.toStdString()).path, value);
        model_->updateSteps.set(std::move(steps));
    }
    /// The names of the ticked apps, macOS's as "macOS".
    Q_INVOKABLE QStringList ticked() const
    {
        QStringList names;
        for (const UpdateFinding& finding : model_->tickedUpdates())
            names.push_back(finding.source == UpdateFinding::Source::macOS ? QStringLiteral("macOS")
                                                                           : QString::fromStdString(finding.app.name));
        return names;
    }
    /// The name at the list's cursor; empty for none.
    Q_INVOKABLE QString current() const
    {
        const auto& current = model_->updateTicks().current();
        return current ? QString::fromStdString(current->name()) : QString();
    }
    /// A result: 2 updated (one by Homebrew, with its old version kept) and Shop opened in the App
    /// Store; Gone stopped.
    Q_INVOKABLE void result()
    {
        const ItemPath foo = sceneApp("Foo").path, bar = sceneApp("Bar").path, shop = sceneApp("Shop").path,
                       gone = sceneApp("Gone").path;
        model_->updateDone.set(UpdateDone{
            .outcomes = {{foo, UpdateSteps::Updated{"1.3"}, UpdateRun::Swap{sceneApp("Foo"), ItemPath("/T/Foo.app")}},
                         {bar, UpdateSteps::Updated{"2.0"}, std::nullopt},
                         {shop, UpdateSteps::Opened{UpdateFinding::Note::appStore}, std::nullopt},
                         {gone, UpdateSteps::Stopped{}, std::nullopt}},
            .names = {{foo, "Foo"}, {bar, "Bar"}, {shop, "Shop"}},
            .putBack = std::nullopt,
            .storeApp = "Shop",
            .byBrew = 1});
    }
    /// The old versions are back: 2, one of them Homebrew's staying new.
    Q_INVOKABLE void putBackDone()
    {
        auto done = *model_->updateDone();
        done.putBack = 2;
        model_->updateDone.set(std::move(done));
    }
    Q_INVOKABLE bool showsResult() const { return model_->updateDone().has_value(); }
    /// What the pasteboard holds; "(none)" when it was never written or was cleared last.
    Q_INVOKABLE QString board() const
    {
        return board_->contents ? QString::fromStdString(*board_->contents) : QStringLiteral("(none)");
    }
    Q_INVOKABLE QStringList announced() const
    {
        QStringList texts;
        for (const auto& post : announcer_.posts)
            texts.push_back(QString::fromStdString(post.text));
        return texts;
    }
    /// Moves the clock of "Copied" on.
    Q_INVOKABLE void pass(double seconds) { clock_.advance(seconds); }

private:
    testsupport::TempFolder state_;
    std::shared_ptr<tessary::ui::RecordingPasteboard> board_ = std::make_shared<tessary::ui::RecordingPasteboard>();
    tessary::ui::RecordingAnnouncer announcer_;
    tessary::ui::ManualScheduler clock_;
    std::shared_ptr<UninstallModel> model_;
    quick::MainWindowModel* window_ = nullptr;
};

class UpdatesSetup : public QObject {
    Q_OBJECT

public:
    UpdatesScene* scene = nullptr;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        failOnScriptErrors(*engine);
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("appicon"), new quick::AppIconProvider);
        engine->rootContext()->setContextProperty(QStringLiteral("scene"), scene);
    }
};

} // namespace

TEST(UpdatesQmlCases, AllPass)
{
    UpdatesScene scene;
    UpdatesSetup setup;
    setup.scene = &scene;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    QByteArray folder = QByteArray(UNINSTALL_QML_TESTS) + "/Updates";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    EXPECT_EQ(quick_test_main_with_setup(3, arguments, "Uninstall", nullptr, &setup), 0)
        << "see the failed QML test cases above";
}

#include "UpdatesTests.moc"
