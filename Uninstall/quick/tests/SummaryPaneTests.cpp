// The summary pane's pieces and the preview, tested from QML: the cases in qml/SummaryPane/ run by Qt
// Quick Test in windows of this program's own application, over a real model on a Mac laid out in a
// temporary folder, with the system calls recorded.
#include "TessaryUI/quick/tests/ScriptErrors.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppIconProvider.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/quick/Suggestions/SuggestionsModel.h"
#include "Uninstall/quick/SummaryPane/SummaryPaneModel.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace uninstall;

/// A Mac of five apps: Foo with settings, two caches, support files and a folder that only carries its
/// name; Bar with a cache; Baz alone; two named in Hebrew and Arabic. The pane's cases choose and tick
/// them and read what the model did.
class SummaryScene : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* summary READ summary CONSTANT)
    Q_PROPERTY(QObject* suggestions READ suggestions CONSTANT)
    Q_PROPERTY(QString pictures READ pictures CONSTANT)
    Q_PROPERTY(QString files READ files CONSTANT)

public:
    SummaryScene()
    {
        testsupport::FixtureMac mac;
        mac.userApp("Foo", "com.example.foo")
            .info("CFBundleShortVersionString", std::string("2.4"))
            .info("NSHumanReadableCopyright", std::string("Copyright 2024 Example Inc."))
            .executable("Foo", {"arm64", "x86_64"});
        mac.userApp("Bar", "com.example.bar").executable("Bar");
        mac.userApp("Baz", "com.example.baz").executable("Baz", {"x86_64"});
        // Names written right to left, for the batch's rows.
        mac.userApp("\u05E2\u05D5\u05E8\u05DA", "com.example.orekh").executable("Orekh");
        mac.userApp("\u0645\u062D\u0631\u0631", "com.example.muharrir").executable("Muharrir");
        const std::string library = mac.userLibrary().string();
        mac.fs()->addFile(library + "/Preferences/com.example.foo.plist", std::string(900, 'p'));
        mac.fs()->addFile(library + "/Caches/com.example.foo/cache.db", std::string(30000, 'c'));
        mac.fs()->addFile(library + "/Logs/com.example.foo/run.log", std::string(2000, 'l'));
        mac.fs()->addFile(library + "/Application Support/com.example.foo/data.json", "{}");
        mac.fs()->addFile(library + "/Application Support/Foo/notes.txt", "notes");
        mac.fs()->addFile(library + "/Caches/com.example.bar/cache.db", std::string(5000, 'b'));
        roots_ = testsupport::DiskMac::write(mac, folder_.path());
        std::filesystem::create_directories(roots_.trash().string());
        if (::getuid() == 0)
            for (const std::string name : {"Foo", "Bar", "Baz"})
                if (::chown(appPath(name).string().c_str(), 501, 20) != 0)
                    ADD_FAILURE() << "cannot hand the apps to an ordinary user";

        Places::Parts env = Environments::disk(ItemPath(folder_.string()), mac.defaultNow(), "com.example.uninstall");
        env.calls = tessary::ui::MacCalls{};
        env.calls.open = [this](const platform::URL& url) { opened_.push_back(QString::fromStdString(url.string())); };
        env.calls.reveal = [this](const std::vector<platform::URL>& urls) {
            for (const auto& url : urls)
                revealed_.push_back(QString::fromStdString(url.string()));
        };
        auto context =
            tessary::ui::AppContext::make("com.example.uninstall.summarytests", tessary::AccentPair::uninstall(), {},
                                          {"uninstall", "--state-dir", state_.string()}, true);
        main_ = std::make_shared<quick::QtMainExecutor>(this);
        model_ = UninstallModel::make(context, std::move(env), main_);
        summary_ = new quick::SummaryPaneModel(model_, this);
        suggestions_ = new quick::SuggestionsModel(model_, this);
        std::ofstream(files_.path() / "notes.txt") << "First line\nSecond line\n";
        ::mkfifo((files_.path() / "pipe").c_str(), 0600);
    }

    QObject* summary() const { return summary_; }
    QObject* suggestions() const { return suggestions_; }
    QString pictures() const { return qEnvironmentVariable("UNINSTALL_PICTURES"); }
    /// A folder of a text file, "notes.txt", and a named pipe, "pipe", for the preview.
    QString files() const { return QString::fromStdString(files_.string()); }

    /// The list loaded, nothing chosen, ticked, stuck or open; no calls recorded.
    Q_INVOKABLE bool reset()
    {
        if (!model_->appList().loadedOnce()) {
            bool loaded = false;
            model_->load([&] { loaded = true; });
            if (!spin([&] { return loaded; }))
                return false;
        }
        model_->clearTicks();
        model_->selection.set(std::nullopt);
        model_->findFiles(std::nullopt);
        model_->stuck.set({});
        model_->leftOut.set({});
        model_->removingSelf.set(false);
        model_->showRemoved.set(false);
        model_->hidden.set({});
        opened_.clear();
        revealed_.clear();
        return spin([&] { return !model_->finding(); });
    }
    /// Chooses the app; true once its summary is there.
    Q_INVOKABLE bool choose(const QString& name)
    {
        model_->selectApp(appPath(name));
        return spin([&] { return model_->summary().has_value() && !model_->finding(); });
    }
    /// Ticks the apps; true once the batch's summary is there.
    Q_INVOKABLE bool tick(const QStringList& names)
    {
        for (const QString& name : names)
            model_->toggleTick(appPath(name));
        return spin([&] { return model_->summary().has_value() && !model_->finding(); });
    }
    /// Chooses the app and holds it as if its files were still being found: the search it starts is
    /// stopped before it answers, and no plan stands.
    Q_INVOKABLE void look(const QString& name)
    {
        model_->selection.set(appPath(name));
        model_->filesArea().stopFinding();
        model_->plan.set(std::nullopt);
        model_->finding.set(true);
    }
    Q_INVOKABLE QStringList ticked() const
    {
        QStringList names;
        for (const AppRow& row : model_->list().tickedRows())
            names.push_back(QString::fromStdString(row.identity.name));
        names.sort();
        return names;
    }
    /// The file of that name is ticked in the plan.
    Q_INVOKABLE bool fileTicked(const QString& name) const
    {
        if (!model_->plan())
            return false;
        for (const Match& match : model_->plan()->items())
            if (match.path.name() == name.toStdString())
                return model_->plan()->isTicked(match.path);
        return false;
    }
    Q_INVOKABLE void setStuck(const QStringList& names)
    {
        std::vector<Blocker> stuck;
        for (const QString& name : names)
            stuck.push_back(Blocker{.name = name.toStdString(), .path = std::nullopt, .ids = {}});
        model_->stuck.set(std::move(stuck));
    }
    Q_INVOKABLE int stuckCount() const { return static_cast<int>(model_->stuck().size()); }
    Q_INVOKABLE void setFinding(bool finding) { model_->finding.set(finding); }
    Q_INVOKABLE bool showRemoved() const { return model_->showRemoved(); }
    Q_INVOKABLE QStringList opened() const { return opened_; }
    Q_INVOKABLE QStringList revealed() const { return revealed_; }
    Q_INVOKABLE QString appFile(const QString& name) const { return QString::fromStdString(appPath(name).string()); }
    /// The path of the file of that name among the plan's items.
    Q_INVOKABLE QString planned(const QString& name) const
    {
        if (model_->plan())
            for (const Match& match : model_->plan()->items())
                if (match.path.name() == name.toStdString())
                    return QString::fromStdString(match.path.string());
        return {};
    }

private:
    ItemPath appPath(const QString& name) const { return appPath(name.toStdString()); }
    ItemPath appPath(const std::string& name) const
    {
        return roots_.home.appending(std::vector<std::string>{"Applications", name + ".app"});
    }

    template <typename Done>
    bool spin(Done done)
    {
        // A limit for a machine under load and valgrind; a model that answers ends the wait at once.
        const QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    testsupport::TempFolder folder_;
    testsupport::TempFolder state_;
    testsupport::TempFolder files_;
    Roots roots_;
    std::shared_ptr<quick::QtMainExecutor> main_;
    std::shared_ptr<UninstallModel> model_;
    quick::SummaryPaneModel* summary_ = nullptr;
    quick::SuggestionsModel* suggestions_ = nullptr;
    QStringList opened_;
    QStringList revealed_;
};

class SummarySetup : public QObject {
    Q_OBJECT

public:
    SummaryScene* scene = nullptr;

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

TEST(SummaryPaneQml, AllCasesPass)
{
    SummaryScene scene;
    SummarySetup setup;
    setup.scene = &scene;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    QByteArray folder = qEnvironmentVariableIsSet("UNINSTALL_SUMMARY_TESTS")
                            ? qgetenv("UNINSTALL_SUMMARY_TESTS")
                            : QByteArray(UNINSTALL_QML_TESTS) + "/SummaryPane";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    EXPECT_EQ(quick_test_main_with_setup(3, arguments, "SummaryPane", nullptr, &setup), 0)
        << "see the failed QML test cases above";
}

#include "SummaryPaneTests.moc"
