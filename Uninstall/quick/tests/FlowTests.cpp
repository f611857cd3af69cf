// The flow bar's, the result screen's and the log's keys and clicks, tested from QML: the cases in
// qml/Flow/ run by Qt Quick Test in
// windows of this program's own application, over a real model on a Mac laid out in a temporary
// folder, whose Trash is a real folder.
#include "TessaryUI/quick/tests/ScriptErrors.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppIconProvider.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/quick/MainView/MainWindowModel.h"
#include "platform/system/Threads.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using namespace uninstall;

/// The model behind the cases' windows, on a Mac of one app, Foo, with three files of its own in the
/// user's Library, and what the cases ask of it beyond the window.
class QuickScene : public QObject {
    Q_OBJECT
    Q_PROPERTY(uninstall::quick::MainWindowModel* window READ window CONSTANT)
    Q_PROPERTY(QString pictures READ pictures CONSTANT)

public:
    QuickScene()
    {
        testsupport::FixtureMac mac;
        mac.userApp("Foo", "com.example.foo").executable("Foo");
        const std::string library = mac.userLibrary().string();
        mac.fs()->addFile(library + "/Preferences/com.example.foo.plist", "prefs");
        mac.fs()->addFile(library + "/Caches/com.example.foo/cache.db", std::string(3000, 'c'));
        mac.fs()->addFile(library + "/Application Support/com.example.foo/data.json", "{}");
        roots_ = testsupport::DiskMac::write(mac, folder_.path());
        std::filesystem::create_directories(roots_.trash().string());
        // An app that root owns moves only with a password; this one is the user's, whoever runs the tests.
        if (::getuid() == 0 && ::chown(fooPath().string().c_str(), 501, 20) != 0)
            ADD_FAILURE() << "cannot hand Foo.app to an ordinary user";

        Places::Parts env = Environments::disk(ItemPath(folder_.string()), mac.defaultNow(), "com.example.uninstall");
        env.sweepDelay = 0.05;
        // Nothing reaches the desktop: the calls are recorded.
        env.calls = tessary::ui::MacCalls{};
        env.calls.open = [this](const platform::URL& url) { opened_.push_back(QString::fromStdString(url.string())); };
        auto context =
            tessary::ui::AppContext::make("com.example.uninstall.quicktests", tessary::AccentPair::uninstall(), {},
                                          {"uninstall", "--state-dir", state_.string()}, true);
        main_ = std::make_shared<quick::QtMainExecutor>(this);
        model_ = UninstallModel::make(context, std::move(env), main_);
        window_ = new quick::MainWindowModel(model_, QStringLiteral("Uninstall"), this);
    }

    quick::MainWindowModel* window() const { return window_; }
    QString pictures() const { return qEnvironmentVariable("UNINSTALL_PICTURES"); }

    /// Keeps every message of Qt's from now until `caught` is read, as well as passing it on: some of what
    /// the engine says while it tears a view down is said below the level a case can ignore or fail on.
    Q_INVOKABLE void catchMessages()
    {
        {
            const std::lock_guard lock(caughtLock());
            caughtMessages().clear();
        }
        passOn() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            {
                // The render thread speaks too.
                const std::lock_guard lock(caughtLock());
                caughtMessages().append(text);
            }
            passOn()(type, context, text);
        });
    }

    /// What Qt said since `catchMessages`; it passes its messages on as before from here on.
    Q_INVOKABLE QStringList caught()
    {
        qInstallMessageHandler(passOn());
        const std::lock_guard lock(caughtLock());
        return caughtMessages();
    }

    /// Back to the apps area with nothing done: no result, no runs, Foo and its files in place.
    Q_INVOKABLE void reset()
    {
        // A case that failed halfway, or left its result with Done, leaves its run in the Trash; putting it
        // back says so, which is no message of the next case.
        if (const auto run = model_->lastPutBackRun(); run && !model_->working()) {
            model_->putBack(*run);
            settle();
            model_->message.set(std::nullopt);
        }
        model_->result.set(std::nullopt);
        model_->journal.set(Journal{});
        model_->readingJournal.set(false);
        model_->setArea(Area::apps);
        opened_.clear();
        // The window reads the model once per loop turn: a case's first card is its own, not the last
        // case's.
        spin([&] { return window_->resultScreen()->identity().isEmpty(); });
    }
    /// Loads the app list and chooses Foo; true once its plan is there.
    Q_INVOKABLE bool chooseFoo()
    {
        bool loaded = false;
        model_->load([&] { loaded = true; });
        if (!spin([&] { return loaded; }))
            return false;
        model_->findFiles(fooPath());
        return spin([&] { return model_->plan().has_value() && !model_->finding(); });
    }
    /// Uninstalls Foo as the flow bar's button does; true once its result is there and the sweep after
    /// it is done.
    Q_INVOKABLE bool uninstallFoo()
    {
        if (!chooseFoo())
            return false;
        model_->uninstall(false);
        return settle();
    }
    /// Starts uninstalling Foo, without waiting for its end.
    Q_INVOKABLE bool startUninstallFoo()
    {
        if (!chooseFoo())
            return false;
        model_->uninstall(false);
        return model_->working();
    }
    /// Asks whether to quit as the application does when the user quits; true while something moves.
    Q_INVOKABLE bool askToQuit()
    {
        model_->askingToQuit.set(model_->working());
        return model_->askingToQuit();
    }
    /// Shows the result of an uninstall of Foo that moved nothing: its items skipped as stopped before
    /// they went, and what stayed.
    Q_INVOKABLE void showNothingMoved(int skipped)
    {
        JournalRun run;
        run.purpose = Purpose::uninstall;
        run.appNames = {"Foo"};
        run.appIDs = {"com.example.foo"};
        for (int i = 0; i < skipped; ++i)
            run.skipped.push_back(
                {.path = fooPath().appending("cache-" + std::to_string(i)), .why = Skip::Why::stopped});
        model_->setArea(Area::apps);
        model_->result.set(Outcome{
            .run = run, .putBack = std::nullopt, .area = Area::apps, .stayed = std::vector<Match>{}, .retry = {}});
    }
    /// Shows the result of an uninstall of Foo that moved its bundle and skipped `skipped` of its files
    /// as stopped, which stay on the disk beside `unticked` files that were never ticked.
    Q_INVOKABLE void showSkippedAndStayed(int skipped, int unticked)
    {
        JournalRun run;
        run.purpose = Purpose::uninstall;
        run.appNames = {"Foo"};
        run.appIDs = {"com.example.foo"};
        run.entries = {{.original = fooPath(),
                        .trashed = roots_.trash().appending("Foo.app"),
                        .size = 4096,
                        .kind = Kind::bundle}};
        std::vector<Match> stayed;
        const auto stays = [&](const std::string& name, Tier tier) {
            Match match;
            match.path = roots_.home.appending("Library/Caches/" + name);
            match.kind = Kind::caches;
            match.tier = tier;
            stayed.push_back(match);
            return match.path;
        };
        for (int i = 0; i < skipped; ++i)
            run.skipped.push_back(
                {.path = stays("cache-" + std::to_string(i), Tier::certain), .why = Skip::Why::stopped});
        for (int i = 0; i < unticked; ++i)
            stays("unticked-" + std::to_string(i), Tier::likely);
        model_->setArea(Area::apps);
        model_->result.set(
            Outcome{.run = run, .putBack = std::nullopt, .area = Area::apps, .stayed = std::move(stayed), .retry = {}});
    }
    /// Waits for the model to finish what it runs.
    Q_INVOKABLE bool settle()
    {
        return spin([&] { return !model_->working() && !model_->sweepingRun(); });
    }
    /// Pretends a move of `names` runs in the area, `done` of `of` items gone (no progress when `of`
    /// is negative), or ends the pretence with an empty `area`.
    Q_INVOKABLE void pretendMove(const QString& area, const QStringList& names, int done, int of)
    {
        if (area.isEmpty()) {
            model_->working.set(false);
            model_->workingArea.set(std::nullopt);
            model_->progress.set(std::nullopt);
            model_->workingNames.set({});
            model_->moves().stopFlag()->set(false);
            return;
        }
        std::vector<std::string> shown;
        for (const QString& name : names)
            shown.push_back(name.toStdString());
        model_->workingNames.set(std::move(shown));
        model_->progress.set(of < 0 ? std::nullopt : std::optional<Progress>(Progress{done, of}));
        model_->workingArea.set(areaNamed(area.toStdString()));
        model_->working.set(true);
    }
    /// Pretends the journal kept from earlier starts is still being read, or no longer.
    Q_INVOKABLE void pretendReading(bool reading) { model_->readingJournal.set(reading); }
    Q_INVOKABLE bool stopAsked() const { return model_->moves().stopAsked(); }
    /// How many items lie at the top of the Mac's Trash.
    Q_INVOKABLE int trashCount() const
    {
        int count = 0;
        for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(roots_.trash().string()))
            ++count;
        return count;
    }
    Q_INVOKABLE bool fooInPlace() const { return std::filesystem::exists(fooPath().string()); }
    /// Takes the newest run's item of that name out of the Trash to a folder of the scene's, as if the
    /// Trash were emptied of it; `returnTaken` lays it where it was before the run, for the next case.
    Q_INVOKABLE bool takeFromTrash(const QString& name)
    {
        if (model_->journal().runs.empty())
            return false;
        for (const JournalEntry& entry : model_->journal().runs.front().entries)
            if (entry.original.name() == name.toStdString()) {
                const std::filesystem::path aside = folder_.path() / "taken" / name.toStdString();
                std::error_code failed;
                std::filesystem::create_directories(aside.parent_path(), failed);
                std::filesystem::rename(entry.trashed.string(), aside, failed);
                if (!failed)
                    taken_.emplace_back(aside, entry.original.string());
                return !failed;
            }
        return false;
    }
    Q_INVOKABLE bool returnTaken()
    {
        std::error_code failed;
        for (const auto& [aside, original] : taken_)
            std::filesystem::rename(aside, original, failed);
        taken_.clear();
        return !failed;
    }
    Q_INVOKABLE int runs() const { return static_cast<int>(model_->journal().runs.size()); }
    Q_INVOKABLE bool lastRunPutBack() const
    {
        return !model_->journal().runs.empty() && model_->journal().runs.front().putBack.has_value();
    }
    /// The paths of the newest run's entries, then of its skips.
    Q_INVOKABLE QStringList lastRun() const
    {
        QStringList paths;
        if (model_->journal().runs.empty())
            return paths;
        for (const JournalEntry& entry : model_->journal().runs.front().entries)
            paths.push_back(QString::fromStdString(entry.original.string()));
        for (const Skip& skip : model_->journal().runs.front().skipped)
            paths.push_back(QStringLiteral("skipped ") + QString::fromStdString(skip.path.string()));
        return paths;
    }
    /// The addresses the model asked the system to open.
    Q_INVOKABLE QStringList opened() const { return opened_; }

private:
    /// What `takeFromTrash` took: where it lies, and where it lay before the run.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> taken_;
    ItemPath fooPath() const { return roots_.home.appending(std::vector<std::string>{"Applications", "Foo.app"}); }

    template <typename Done>
    bool spin(Done done)
    {
        // A limit for a machine under load and valgrind; a model that answers ends the wait at once.
        const QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    static QStringList& caughtMessages()
    {
        static QStringList messages;
        return messages;
    }
    static std::mutex& caughtLock()
    {
        static std::mutex lock;
        return lock;
    }
    static QtMessageHandler& passOn()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }

    testsupport::TempFolder folder_;
    testsupport::TempFolder state_;
    Roots roots_;
    std::shared_ptr<quick::QtMainExecutor> main_;
    std::shared_ptr<UninstallModel> model_;
    quick::MainWindowModel* window_ = nullptr;
    QStringList opened_;
};

class QuickSetup : public QObject {
    Q_OBJECT

public:
    QuickScene* scene = nullptr;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        failOnScriptErrors(*engine);
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->addImageProvider(QStringLiteral("appicon"), new uninstall::quick::AppIconProvider);
        engine->rootContext()->setContextProperty(QStringLiteral("scene"), scene);
    }
};

} // namespace

TEST(UninstallQmlCases, AllPass)
{
    QuickScene scene;
    QuickSetup setup;
    setup.scene = &scene;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    QByteArray folder = QByteArray(UNINSTALL_QML_TESTS) + "/Flow";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    EXPECT_EQ(quick_test_main_with_setup(3, arguments, "Uninstall", nullptr, &setup), 0)
        << "see the failed QML test cases above";
}

#include "FlowTests.moc"
