// The leftovers and extensions areas' keys and clicks, tested from QML: the cases in qml/Areas/ run by
// Qt Quick Test in windows of this program's own application, over a real model on a Mac laid out in a
// temporary folder, whose Trash is a real folder.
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
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

using namespace uninstall;

/// A Mac with what two removed apps left (one of them known gone by its container), two installer
/// files, and browser extensions in Chrome, Brave and Firefox; the model behind the cases' windows.
class AreasScene : public QObject {
    Q_OBJECT
    Q_PROPERTY(uninstall::quick::MainWindowModel* window READ window CONSTANT)
    Q_PROPERTY(QString pictures READ pictures CONSTANT)

public:
    AreasScene()
    {
        testsupport::FixtureMac mac;
        mac.userApp("Foo", "com.example.foo").executable("Foo");
        mac.containerMetadata("com.example.notesmith", "com.example.notesmith");
        // Untouched for 40 days: sure leftovers, ticked from the start.
        mac.fs()->addFile(mac.userLibrary("Containers/com.example.notesmith/Data/notes.db").string(),
                          std::string(9000, 'n'), std::nullopt, 40);
        mac.fs()->addFile(mac.userLibrary("Caches/com.example.notesmith/Cache.db").string(), std::string(4096, 'c'),
                          std::nullopt, 40);
        // Old too, but nothing shows that their app is gone: found, not ticked.
        const auto aged = [&](const ItemPath& path, std::string text) {
            mac.fs()->addFile(path.string(), text, std::nullopt, 40);
        };
        aged(mac.userLibrary("Preferences/com.example.goneapp.plist"), "prefs");
        aged(mac.userLibrary("Caches/com.example.goneapp/data.bin"), std::string(65536, 'g'));
        aged(mac.roots().home.appending("Downloads/Notesmith-3.2.dmg"), std::string(16384, 'd'));
        aged(mac.roots().home.appending("Desktop/Tunebox Installer.pkg"), std::string(8192, 'p'));
        const std::string manifest = R"({"name": "%s", "version": "1.0", "manifest_version": 3})";
        const auto chromium = [&](Browser browser, const std::string& profile, const std::string& id,
                                  const std::string& name) {
            std::string text = manifest;
            text.replace(text.find("%s"), 2, name);
            mac.chromiumExtension(browser, profile, id, "1.0_0", text);
        };
        chromium(Browser::chrome, "Default", std::string(32, 'a'), "Translate Helper");
        for (const char* profile : {"Default", "Profile 1", "Profile 2"})
            chromium(Browser::chrome, profile, std::string(32, 'b'), "Page Reader");
        chromium(Browser::brave, "Default", std::string(32, 'c'), "Shield Notes");
        mac.firefoxExtension("abc.default", "tabs@example.com");
        roots_ = testsupport::DiskMac::write(mac, folder_.path());
        std::filesystem::create_directories(roots_.trash().string());

        Places::Parts env = Environments::disk(ItemPath(folder_.string()), mac.defaultNow(), "com.example.uninstall");
        env.sweepDelay = 0.05;
        env.calls = tessary::ui::MacCalls{};
        env.calls.reveal = [this](const std::vector<platform::URL>& urls) {
            for (const auto& url : urls)
                revealed_.push_back(QString::fromStdString(url.string()));
        };
        env.isOpen = [](const Blocker&) { return false; };
        auto context =
            tessary::ui::AppContext::make("com.example.uninstall.areatests", tessary::AccentPair::uninstall(), {},
                                          {"uninstall", "--state-dir", state_.string()}, true);
        main_ = std::make_shared<quick::QtMainExecutor>(this);
        model_ = UninstallModel::make(context, std::move(env), main_);
        window_ = new quick::MainWindowModel(model_, QStringLiteral("Uninstall"), this);
    }

    quick::MainWindowModel* window() const { return window_; }
    QString pictures() const { return qEnvironmentVariable("UNINSTALL_PICTURES"); }

    /// Loads the Mac anew, what a removal took put back first; true once the leftovers search has
    /// answered and no extension is ticked.
    Q_INVOKABLE bool reset()
    {
        if (const auto run = model_->lastPutBackRun(); run && !model_->working()) {
            model_->putBack(*run);
            if (!settle())
                return false;
        }
        model_->result.set(std::nullopt);
        model_->stuck.set({});
        model_->setExtensionTicks({});
        revealed_.clear();
        bool loaded = false;
        model_->load([&] { loaded = true; });
        return spin([&] { return loaded && model_->leftovers().has_value() && !model_->extensionPlan(); });
    }
    /// Waits for the model to finish what it runs.
    Q_INVOKABLE bool settle()
    {
        return spin([&] { return !model_->working() && !model_->sweepingRun(); });
    }
    /// Pretends a move runs, or ends the pretence.
    Q_INVOKABLE void pretendWorking(bool working) { model_->working.set(working); }
    /// Leaves the preferences of `count` more removed apps in the Library, each a group of its own, old
    /// enough to be found; none with a count of 0. Load anew to see them.
    Q_INVOKABLE void leaveGoneApps(int count)
    {
        const std::filesystem::path folder = std::filesystem::path(roots_.home.string()) / "Library/Preferences";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with("org.example.gone"))
                std::filesystem::remove(entry.path());
        }
        // Untouched for 40 days before the Mac's today.
        const double old = testsupport::FixtureMac::defaultNow().secondsSince1970 - 40 * 86400.0;
        const timespec times[2] = {{static_cast<time_t>(old), 0}, {static_cast<time_t>(old), 0}};
        for (int app = 0; app < count; ++app) {
            const auto path = folder / ("org.example.gone" + std::to_string(1000 + app) + ".plist");
            std::ofstream(path) << "prefs";
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
    }
    /// Pretends the search has not answered yet.
    Q_INVOKABLE void forgetLeftovers() { model_->leftovers.set(std::nullopt); }
    /// Pretends the search found nothing.
    Q_INVOKABLE void clearPlan() { model_->leftoverPlan.set(std::nullopt); }
    /// Pretends no extension was found.
    Q_INVOKABLE void forgetExtensions()
    {
        model_->extensionsArea().setKnown({});
        model_->setExtensionTicks({});
        model_->stuck.set({});
    }
    /// Pretends a quit left these browsers open.
    Q_INVOKABLE void leaveOpen(const QStringList& names)
    {
        std::vector<Blocker> stuck;
        for (const QString& name : names)
            stuck.push_back({.name = name.toStdString(), .path = std::nullopt, .ids = {}});
        model_->stuck.set(std::move(stuck));
    }
    Q_INVOKABLE int stuckCount() const { return static_cast<int>(model_->stuck().size()); }
    /// The names at the top of the Mac's Trash.
    Q_INVOKABLE QStringList trashed() const
    {
        QStringList names;
        for (const auto& item : std::filesystem::directory_iterator(roots_.trash().string()))
            names.push_back(QString::fromStdString(item.path().filename().string()));
        names.sort();
        return names;
    }
    /// Whether the path below the home folder is there.
    Q_INVOKABLE bool inHome(const QString& path) const
    {
        return std::filesystem::exists(roots_.home.string() + "/" + path.toStdString());
    }
    Q_INVOKABLE QString lastRunPurpose() const
    {
        return model_->journal().runs.empty()
                   ? QString()
                   : QString::fromStdString(std::string(rawValue(model_->journal().runs.front().purpose)));
    }
    /// The paths of the leftover plan's items, for the cases' messages.
    Q_INVOKABLE QString planned() const
    {
        QStringList paths;
        if (const auto& plan = model_->leftoverPlan())
            for (const Match& item : plan->items())
                paths.push_back(QString::fromStdString(item.path.string()));
        return paths.join(QStringLiteral(", "));
    }
    Q_INVOKABLE QStringList revealed() const { return revealed_; }
    Q_INVOKABLE bool removingExtensions() const
    {
        return model_->working() && model_->workingArea() == Area::extensions;
    }

private:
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
    Roots roots_;
    std::shared_ptr<quick::QtMainExecutor> main_;
    std::shared_ptr<UninstallModel> model_;
    quick::MainWindowModel* window_ = nullptr;
    QStringList revealed_;
};

class AreasSetup : public QObject {
    Q_OBJECT

public:
    AreasScene* scene = nullptr;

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

TEST(AreasQmlCases, AllPass)
{
    AreasScene scene;
    AreasSetup setup;
    setup.scene = &scene;
    QByteArray program("UninstallQuick_tests");
    QByteArray input("-input");
    QByteArray folder = QByteArray(UNINSTALL_QML_TESTS) + "/Areas";
    char* arguments[] = {program.data(), input.data(), folder.data(), nullptr};
    EXPECT_EQ(quick_test_main_with_setup(3, arguments, "Uninstall", nullptr, &setup), 0)
        << "see the failed QML test cases above";
}

#include "AreasTests.moc"
