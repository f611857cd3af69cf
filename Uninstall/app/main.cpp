// Uninstall: the main window on the live system. It opens the app paths and harrowly-uninstall:// URLs
// it is given and runs the shortcuts' switches; a later start hands them all to the first. `Uninstall
// --help` lists its switches (the list is Uninstall/views/Intents/Switches.def); builds that allow test
// environments also take the Mac of a folder ("--roots"), pictures drawn without a screen
// ("--screenshot", "--picture-of") and their appearance, the answer of the Full Disk Access probe and a
// network of their own.
// With UNINSTALL_PROBE set in the environment it says on the error output when the window, the loaded list
// and the settled list were first drawn ("quit": and quits once the list has settled).
#include "TessaryUI/MacCalls/Desk.h"
#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/MacCalls/LiveDesk.h"
#include "TessaryUI/quick/MacCalls/QuitRequest.h"
#include "TessaryUI/quick/SettingsTabs/AboutTabState.h"
#include "Uninstall/app/AppDelegate.h"
#include "Uninstall/app/CatalogGet.h"
#include "Uninstall/app/DesktopFiles.h"
#include "Uninstall/app/InstanceServer.h"
#include "Uninstall/app/QuitAndReopen.h"
#include "Uninstall/app/StartProbe.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/Disposal.h"
#include "Uninstall/model/executor/RestRelease.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/AppsArea/AppIconProvider.h"
#include "Uninstall/quick/Executor/FieldWatch.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/quick/MainView/MainWindowModel.h"
#include "Uninstall/quick/Settings/SettingsModel.h"
#include "Uninstall/quick/TrashWatchSetting/TrashWatchSectionModel.h"
#include "Uninstall/views/Access/AccessSheet.h"
#include "Uninstall/views/Intents/CommandLine.h"
#include "Uninstall/views/MainView/MainWindow.h"
#include "UninstallCore/words/Words.h"
#include "bindings/network/TestNetwork.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/resources/MainBundle.h"
#include "platform/system/Graphics.h"
#include "platform/system/Memory.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Threads.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

Q_IMPORT_QML_PLUGIN(TessaryUIPlugin)
Q_IMPORT_QML_PLUGIN(UninstallPlugin)

namespace {

// Closing the window is a quit, and goes through the same rule.
class CloseRule : public QObject {
public:
    explicit CloseRule(uninstall::app::AppDelegate& delegate) : delegate_(delegate) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && !delegate_.shouldTerminate()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    uninstall::app::AppDelegate& delegate_;
};

// The live desk and the quit rule, for as long as the engine and the delegate are there: Quit in the
// menu asks the desk, which asks the same rule as closing the window.
class LiveFrame {
public:
    LiveFrame(QQmlEngine& engine, uninstall::app::AppDelegate& delegate)
    {
        using Answer = tessary::ui::quick::QuitRequest::Answer;
        tessary::ui::Desk::install(std::make_shared<tessary::ui::quick::LiveDesk>(engine));
        tessary::ui::quick::QuitRequest::shared().setRule(
            [&delegate] { return delegate.shouldTerminate() ? Answer::now : Answer::cancel; });
    }
    ~LiveFrame()
    {
        tessary::ui::quick::QuitRequest::shared().setRule(nullptr);
        tessary::ui::Desk::install(nullptr);
    }
    LiveFrame(const LiveFrame&) = delete;
    LiveFrame& operator=(const LiveFrame&) = delete;
};

// The kit's name of an appearance given as "light" or "dark"; any other text as it is.
QString appearanceName(const std::string& given)
{
    if (given == "light")
        return QStringLiteral("aqua");
    if (given == "dark")
        return QStringLiteral("darkAqua");
    return QString::fromStdString(given);
}

// The item of that name in the tree below `item`, by its visual children; none when there is none.
QQuickItem* itemNamed(QQuickItem* item, const QString& name)
{
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    return nullptr;
}

// The application's icon, the glyph drawn at 256 px, made in the first window shown, where Qt Quick
// draws: windows show it and the About tab stands it over the name.
void drawApplicationIcon(QQmlEngine& engine, QQuickWindow& window)
{
    QQmlComponent component(&engine);
    // Beside the window's content, out of its sight: the grab draws it alone.
    component.setData("import Uninstall\nAppGlyph { size: 256; x: -512 }", QUrl());
    auto* glyph = qobject_cast<QQuickItem*>(component.create());
    if (!glyph)
        return;
    glyph->setParentItem(window.contentItem());
    const QSharedPointer<QQuickItemGrabResult> grab = glyph->grabToImage(QSize(256, 256));
    if (!grab) {
        delete glyph;
        return;
    }
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, glyph, [glyph, grab] {
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(grab->image())));
        glyph->deleteLater();
    });
}

// How long the window may take to appear before a picture of it is given up.
constexpr int exposeMilliseconds = 10000;

// A window of the application that is made on first use and kept: the settings window, the update
// checks' notice.
class KeptWindow {
public:
    KeptWindow(QQmlEngine& engine, const char* url, QVariantMap properties)
        : engine_(engine), url_(QString::fromLatin1(url)), properties_(std::move(properties))
    {
    }
    QQuickWindow* window()
    {
        if (!window_) {
            // Read and compiled when first asked for, not while the main window is on its way.
            if (!component_)
                component_.emplace(&engine_, url_);
            window_.reset(qobject_cast<QQuickWindow*>(component_->createWithInitialProperties(properties_)));
            if (!window_)
                std::fprintf(stderr, "Uninstall: %s\n", qPrintable(component_->errorString()));
        }
        return window_.get();
    }
    void show()
    {
        if (QQuickWindow* shown = window()) {
            shown->show();
            shown->raise();
            shown->requestActivate();
        }
    }

private:
    QQmlEngine& engine_;
    QUrl url_;
    std::optional<QQmlComponent> component_;
    QVariantMap properties_;
    std::unique_ptr<QQuickWindow> window_;
};

// The switches of builds that allow test environments; none in others.
struct Switches {
    std::optional<std::string> screenshot;
    std::optional<std::string> appearance;
    std::optional<std::string> pictureOf;
    std::optional<std::string> testNetwork;
    std::optional<std::string> roots;
};

Switches switchesOf(const std::vector<std::string>& arguments)
{
    if (!uninstall::Places::testsAllowed)
        return {};
    namespace Environments = uninstall::Environments;
    return {.screenshot = Environments::switchValue(arguments, "--screenshot"),
            .appearance = Environments::switchValue(arguments, "--appearance"),
            .pictureOf = Environments::switchValue(arguments, "--picture-of"),
            .testNetwork = Environments::switchValue(arguments, "--test-network"),
            .roots = Environments::switchValue(arguments, "--roots")};
}

// The network of "--test-network <port>:<file>" in `scope`, for as long as the program runs; false, said
// on the error output, when the switch cannot be followed.
bool routeTestNetwork(const std::string& routes, std::optional<uninstall::network::TestNetwork::Scope>& scope)
{
    const auto colon = routes.find(':');
    const auto authority = platform::files::read(colon == std::string::npos ? "" : routes.substr(colon + 1));
    if (colon == std::string::npos || !authority) {
        std::fprintf(stderr, "--test-network wants <port>:<file of PEM text>\n");
        return false;
    }
    scope.emplace(
        uninstall::network::TestNetwork{.authorityPEM = std::string(authority.value().begin(), authority.value().end()),
                                        .hosts = {"example.test"},
                                        .port = std::atoi(routes.substr(0, colon).c_str())});
    return true;
}

// A picture is drawn without a screen and by software alone, so that it comes out the same everywhere;
// asked before the application is made.
void drawWithoutScreen()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// Without a graphics device, OpenGL is a rasterizer in software that loads a compiler for its shaders
// and compiles them for the first frames: the scene graph's own software renderer draws the same window
// sooner and in far less memory, and then repaints only what changed. Asked before the application is
// made; a renderer named in the environment stays.
void drawBySoftwareWithoutDevice()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    if (!platform::graphics::hasDrawingDevice())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// The scene graph sizes its texture atlas from the screen, 2048×1024 on most, and allocates it whole with
// its first image, 8 MiB; the window's small images (the apps' icons in the rows, the symbols) fill a
// part of 512×512, and an image that does not fit is a texture of its own. Asked before the application
// is made; a size set in the environment stays.
void keepTextureAtlasSmall()
{
    for (const char* side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
        if (!qEnvironmentVariableIsSet(side))
            qputenv(side, "512");
}

// The folder of the Mac of "--roots", when given and allowed; none for the live system.
std::optional<std::string> macFolderOf(const std::optional<std::string>& roots)
{
    namespace Environments = uninstall::Environments;
    if (roots)
        if (const auto folder = Environments::rootsFolder(*roots, Environments::fixtureCache()))
            return folder->string();
    return std::nullopt;
}

// The socket of the one copy that runs for this user and this Mac.
QString instanceSocket(const std::optional<std::string>& macFolder)
{
    return uninstall::app::InstanceServer::socketName(platform::process::userID(), macFolder.value_or(""));
}

// The settings' Updates row follows the own updates, which start at launch whether or not the settings
// window ever opens.
void followOwnUpdates(uninstall::quick::SettingsModel& settings,
                      const std::shared_ptr<uninstall::app::Updater>& updater)
{
    const auto readUpdates = [&settings, weak = std::weak_ptr<uninstall::app::Updater>(updater)] {
        const auto held = weak.lock();
        settings.setUpdates(held && held->configured(), held && held->canCheck(),
                            [weak] { uninstall::app::Updater::checkNow(weak); });
    };
    updater->onChange = readUpdates;
    readUpdates();
}

// How long the window stays at rest after work before what the work freed goes back: long enough for
// the result screen's motion to end, whose objects go with it.
constexpr double restSeconds = 3;

// Whether the model works: a load, a search, a move or put back with its sweep, an update check or run.
bool modelWorks(const uninstall::UninstallModel& model)
{
    return model.loading() || model.finding() || model.working() || model.sweepingRun().has_value() ||
           model.checkingUpdates() || model.updatingNow();
}

// Gives back what the script engine and the allocator keep of the objects a piece of work freed.
// The garbage goes first: the objects it holds free more as they go, some of them on the next turn.
// The allocator's pages go back off the main thread, after the values still being freed there: that
// walks every free block of every pool, a tenth of a second and more once a big removal was freed.
void releaseAtRest(QQmlEngine& engine)
{
    engine.collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    uninstall::disposal::queue().post([] { platform::memory::returnFreeMemory(); });
}

// The main window, loaded into the engine; none when it cannot be.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, uninstall::quick::MainWindowModel& window,
                             uninstall::quick::Access& access, const QString& appearance)
{
    engine.addImageProvider(QStringLiteral("appicon"), new uninstall::quick::AppIconProvider);
    engine.setInitialProperties({{QStringLiteral("window"), QVariant::fromValue(&window)},
                                 {QStringLiteral("appearance"), appearance},
                                 {QStringLiteral("access"), QVariant::fromValue(&access)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Uninstall/MainView/MainWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().front());
}

// Quit and Reopen: once the quit is allowed, this copy stops answering later starts and lets go of the
// one-copy lock, so that the new one, started with the same arguments, opens a window of its own.
uninstall::app::QuitAndReopen quitAndReopen(uninstall::app::InstanceServer& server,
                                            std::optional<platform::process::ProcessLock>& instanceLock,
                                            uninstall::app::AppDelegate& delegate,
                                            const std::vector<std::string>& arguments,
                                            uninstall::quick::MainWindowModel& window)
{
    return uninstall::app::QuitAndReopen({
        .mayQuit = [&delegate] { return delegate.shouldTerminate(); },
        .stopAnswering =
            [&server, &instanceLock] {
                server.close();
                instanceLock.reset();
            },
        .startNew =
            [&arguments] {
                QStringList reopened;
                for (const std::string& argument : uninstall::views::reopenArguments(arguments))
                    reopened.push_back(QString::fromStdString(argument));
                return QProcess::startDetached(QString::fromStdString(platform::process::executablePath()), reopened);
            },
        .quit = [] { QCoreApplication::quit(); },
        .waits = [&window](bool waits) { window.setQuitReopens(waits); },
    });
}

// What "--screenshot" draws: the main window, or what "--picture-of" names.
struct Picture {
    std::string file;
    QString of;
};

// Draws the picture once the window is there with the list loaded, and writes it; the program's exit code.
int takePicture(const Picture& picture, QQuickWindow* view, QQmlEngine& engine, uninstall::app::AppDelegate& delegate,
                uninstall::quick::SettingsModel& settings, KeptWindow& settingsWindow)
{
    const bool report = picture.of == QStringLiteral("settings-report");
    if (picture.of.startsWith(QStringLiteral("settings-"))) {
        settings.setTab(report ? QStringLiteral("about") : picture.of.mid(9));
        QQuickWindow* shown = settingsWindow.window();
        if (!shown)
            return 1;
        view = shown;
    }
    view->show();
    drawApplicationIcon(engine, *view);
    const QDeadlineTimer deadline(exposeMilliseconds);
    // The picture shows the loaded list: it waits for the window and for the first load.
    const auto iconsKnown = [&] {
        const auto& model = *delegate.model();
        return std::ranges::all_of(model.list().rows(),
                                   [&](const uninstall::AppRow& row) { return model.icons().contains(row.id()); });
    };
    while ((!view->isExposed() || delegate.model()->loading() || !iconsKnown()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (picture.of.startsWith(QStringLiteral("menu:")))
        QMetaObject::invokeMethod(view, "openMenu", Q_ARG(QVariant, picture.of.mid(5)));
    // The report for support in its sheet over the About tab, as the tab's button opens it.
    if (report)
        if (QQuickItem* about = itemNamed(view->contentItem(), QStringLiteral("aboutTab")))
            QMetaObject::invokeMethod(about, "openReport");
    // The icons decode on threads of their own.
    const QDeadlineTimer decoded(300);
    while (!decoded.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QImage image = view->grabWindow();
    if (image.isNull() || !image.save(QString::fromStdString(picture.file), "PNG")) {
        std::fprintf(stderr, "Uninstall: cannot write %s\n", picture.file.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Background jobs may still be reading when the window has gone: the program ends after them, since
    // its end frees what they read. Declared first, it waits last.
    struct JobsEnd {
        ~JobsEnd() { uninstall::Task::waitForAll(std::chrono::seconds(5)); }
    } jobsEnd;
    platform::thread::markMain();
    // Before any thread starts: what a removal's lists free goes back to the system as they go.
    platform::memory::returnLargeBlocksAtOnce();
    std::vector<std::string> arguments(argv, argv + argc);
    // The command line is read before anything starts: its usage and its mistakes need no display.
    const std::string program =
        arguments.empty() ? std::string("Uninstall") : std::filesystem::path(arguments.front()).filename().string();
    const auto line = uninstall::views::readCommandLine(arguments);
    if (line.error) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), line.error->c_str(),
                     uninstall::views::usage(program, uninstall::Places::testsAllowed).c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(uninstall::views::usage(program, uninstall::Places::testsAllowed).c_str(), stdout);
        return 0;
    }
    if (const auto problem = uninstall::Environments::rootsProblem(arguments, uninstall::Places::testsAllowed)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), problem->c_str());
        return 2;
    }
    const Switches switches = switchesOf(arguments);
    std::optional<uninstall::network::TestNetwork::Scope> testNetwork;
    if (switches.testNetwork && !routeTestNetwork(*switches.testNetwork, testNetwork))
        return 2;
    if (switches.screenshot)
        drawWithoutScreen();
    else
        drawBySoftwareWithoutDevice();
    keepTextureAtlasSmall();

    QGuiApplication application(argc, argv);
    tessary::ui::quick::useSystemFont();
    if (uninstall::app::StartProbe::emptyWindowAsked())
        return uninstall::app::StartProbe::showEmptyWindow();

    // One copy per user and Mac, settled before anything is built: the copy that takes the lock listens
    // at once, and a later start hands it what it was asked to open and ends. What arrives before the
    // window is there waits for it. A picture is drawn by a copy of its own.
    const auto items = uninstall::views::openedItems(arguments);
    const std::optional<std::string> macFolder = macFolderOf(switches.roots);
    const QString socketName = instanceSocket(macFolder);
    std::optional<platform::process::ProcessLock> instanceLock;
    std::vector<std::vector<std::string>> handedEarly;
    std::function<void(std::vector<std::string>)> receiveHanded;
    const platform::Logger instanceLog(uninstall::app::AppDelegate::fallbackID, "instance");
    uninstall::app::InstanceServer server([&](std::vector<std::string> handed) {
        instanceLog.notice("Items handed over by a later start: " + std::to_string(handed.size()));
        if (receiveHanded)
            receiveHanded(std::move(handed));
        else
            handedEarly.push_back(std::move(handed));
    });
    if (!switches.screenshot) {
        auto claim = uninstall::app::InstanceServer::claim(socketName, items);
        if (claim.handedOver) {
            // Handed over is said only of what the running copy took.
            for (const auto& left : claim.left)
                std::fprintf(stderr, "%s: %s\n", program.c_str(), uninstall::views::leftText(left).c_str());
            if (claim.notTaken > 0)
                std::fprintf(stderr, "%s: the copy that runs did not take %zu of the items handed to it\n",
                             program.c_str(), claim.notTaken);
            return claim.whole() ? 0 : 1;
        }
        if (!claim.lock) {
            std::fprintf(stderr, "%s: another copy runs for this Mac and does not answer\n", program.c_str());
            return 1;
        }
        instanceLock = std::move(claim.lock);
        if (!server.listen(socketName)) {
            std::fprintf(stderr, "%s: cannot listen for later starts on %s\n", program.c_str(), qPrintable(socketName));
            return 1;
        }
    }
    auto main = std::make_shared<uninstall::quick::QtMainExecutor>(&application);
    uninstall::app::AppDelegate delegate(arguments, main);
    application.setApplicationName(QString::fromStdString(delegate.context().bundleId));
    // The copy that answers later starts is the one the desktop's opener starts for the application's URLs.
    // Folderlens's item in the file managers' menus opens its app through that handler.
    if (!switches.screenshot) {
        uninstall::app::writeDesktopFiles(delegate.context().bundleId, delegate.context().product.name, macFolder);
    }
    const auto probe = uninstall::app::StartProbe::fromEnvironment(*delegate.model());
    // The catalog is read on its own threads while the window's QML is built, so that the list can show
    // with the window's first frames rather than after them.
    delegate.finishLaunching();

    uninstall::quick::MainWindowModel window(
        delegate.model(), QString::fromStdString(uninstall::views::displayName(platform::mainBundleInformation())));

    // A Quit and Reopen refused while a move runs, or while the journal's save is owed, waits with the
    // quit: Quit Anyway, or the quit going on by itself once nothing is owed, starts the new copy as this
    // one quits; Keep Going drops it.
    uninstall::app::QuitAndReopen reopen = quitAndReopen(server, instanceLock, delegate, arguments, window);
    window.onQuitAnyway = [&delegate, &reopen] { delegate.quitAnywayNow([&reopen] { reopen.quitAnyway(); }); };
    window.onKeepGoing = [&delegate] { delegate.keepGoing(); };
    delegate.onQuitAfterSave = [&reopen] { reopen.quitting(); };
    delegate.onQuitDropped = [&reopen] { reopen.questionGone(); };
    uninstall::quick::Access& access = delegate.access();

    uninstall::quick::SettingsModel settings(delegate.model());
    followOwnUpdates(settings, delegate.updater());

    // The Trash watch switch of the settings: the watcher's login item, and the watcher of this session.
    // Full Disk Access is asked anew whenever the section is drawn.
    uninstall::quick::TrashWatchSectionModel trashWatch(delegate.trashWatcher().calls([monitor = access.monitor()] {
        monitor->refresh();
        return monitor->granted();
    }));
    // The About tab lists the family's other apps from the published catalog, fetched over the network.
    tessary::ui::quick::AboutTabState::setCatalogGet(uninstall::app::catalogGet());

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const LiveFrame frame(engine, delegate);
    const QString appearance = appearanceName(switches.appearance.value_or(""));
    QQuickWindow* view = loadMainWindow(engine, window, access, appearance);
    if (!view)
        return 1;
    KeptWindow settingsWindow(engine, "qrc:/qt/qml/Uninstall/Settings/SettingsWindow.qml",
                              {{QStringLiteral("settings"), QVariant::fromValue(&settings)},
                               {QStringLiteral("trashWatch"), QVariant::fromValue(&trashWatch)},
                               {QStringLiteral("name"), window.displayName()},
                               {QStringLiteral("appearance"), appearance}});
    QObject::connect(window.menus(), &uninstall::quick::UninstallMenus::settingsRequested, &application,
                     [&settingsWindow] { settingsWindow.show(); });
    KeptWindow updateNotice(engine, "qrc:/qt/qml/Uninstall/Settings/UpdateNotice.qml",
                            {{QStringLiteral("name"), window.displayName()},
                             {QStringLiteral("doneTitle"), QString::fromStdString(uninstall::Words::result::done())}});
    delegate.onUpdateSentence = [&updateNotice](std::string sentence) {
        if (QQuickWindow* shown = updateNotice.window()) {
            shown->setProperty("text", QString::fromStdString(sentence));
            updateNotice.show();
        }
    };
    if (probe)
        probe->watch(*view, window.apps());
    CloseRule closeRule(delegate);
    view->installEventFilter(&closeRule);

    delegate.open(items);
    receiveHanded = [&delegate, view](std::vector<std::string> handed) {
        delegate.open(handed);
        view->requestActivate();
        view->raise();
    };
    for (auto& handed : std::exchange(handedEarly, {}))
        receiveHanded(std::move(handed));
    access.onRelaunch = [&application, &reopen] {
        QMetaObject::invokeMethod(
            &application, [&reopen] { (void)reopen.request(); }, Qt::QueuedConnection);
    };
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &application,
                     [&delegate](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             delegate.becameActive();
                         else
                             delegate.resignedActive();
                     });

    if (switches.screenshot)
        return takePicture(
            {.file = *switches.screenshot, .of = QString::fromStdString(switches.pictureOf.value_or(""))}, view, engine,
            delegate, settings, settingsWindow);
    uninstall::RestRelease rest(main, restSeconds, [&engine] { releaseAtRest(engine); });
    using uninstall::Field;
    const uninstall::quick::FieldWatch restWatch(
        *delegate.model(), &application,
        {Field::loading, Field::finding, Field::working, Field::sweepingRun, Field::checkingUpdates,
         Field::updatingNow},
        [&rest, model = delegate.model()] { rest.update(modelWorks(*model)); });
    rest.update(modelWorks(*delegate.model()));
    // The catalog's scan runs while the window is built and, on most Macs, ends first: what it published
    // meanwhile reaches the window before it shows, so that its first frame holds the list. Two turns:
    // the model takes the publications in the first, its adapters refresh from them in the second. Shown
    // first, the window would draw an empty list and keep the main thread waiting on the frames after
    // it, the list a few frames behind.
    for (int turn = 0; turn < 2; ++turn)
        QCoreApplication::sendPostedEvents();
    view->show();
    // The icon is drawn in the frame after the window's first: drawn in the first, its picture taken
    // back from the renderer would hold that frame back.
    QObject::connect(
        view, &QQuickWindow::frameSwapped, view, [&engine, view] { drawApplicationIcon(engine, *view); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    // The window opens as the key window, so that its keys work at once.
    view->requestActivate();
    return application.exec();
}
