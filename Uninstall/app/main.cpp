// Uninstall: the main window on the live system. Builds that allow test environments also take
//   --roots <folder>         a Mac laid out in a folder inside the fixture cache, instead of the system
//   --screenshot <png>       draw the window once without a screen, write it as PNG and quit
//   --appearance light|dark  draw in that appearance instead of the system's
#include "TessaryUI/MacCalls/Desk.h"
#include "TessaryUI/quick/MacCalls/LiveDesk.h"
#include "TessaryUI/quick/MacCalls/QuitRequest.h"
#include "Uninstall/app/AppDelegate.h"
#include "Uninstall/app/InstanceServer.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/quick/MainView/MainWindowModel.h"
#include "Uninstall/views/MainView/MainWindow.h"
#include "platform/resources/MainBundle.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Threads.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <chrono>
#include <cstdio>
#include <memory>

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

// How long the window may take to appear before a picture of it is given up.
constexpr int exposeMilliseconds = 10000;

} // namespace

int main(int argc, char* argv[])
{
    // Background jobs may still be reading when the window has gone: the program ends after them, since
    // its end frees what they read. Declared first, it waits last.
    struct JobsEnd {
        ~JobsEnd() { uninstall::Task::waitForAll(std::chrono::seconds(5)); }
    } jobsEnd;
    platform::thread::markMain();
    std::vector<std::string> arguments(argv, argv + argc);
    namespace Environments = uninstall::Environments;
    const auto screenshot =
        uninstall::Places::testsAllowed ? Environments::switchValue(arguments, "--screenshot") : std::nullopt;
    const auto appearance =
        uninstall::Places::testsAllowed ? Environments::switchValue(arguments, "--appearance") : std::nullopt;
    if (screenshot) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    QGuiApplication application(argc, argv);

    // One copy per user and Mac: a later start hands over what it was asked to open and ends. A picture
    // is drawn by a copy of its own.
    const auto items = uninstall::views::openedItems(arguments);
    std::string macFolder;
    if (const auto roots =
            uninstall::Places::testsAllowed ? Environments::switchValue(arguments, "--roots") : std::nullopt)
        if (const auto folder = Environments::rootsFolder(*roots, Environments::fixtureCache()))
            macFolder = folder->string();
    const QString socketName = uninstall::app::InstanceServer::socketName(platform::process::userID(), macFolder);
    if (!screenshot && uninstall::app::InstanceServer::handOver(socketName, items, 500))
        return 0;
    auto main = std::make_shared<uninstall::quick::QtMainExecutor>(&application);
    uninstall::app::AppDelegate delegate(arguments, main);
    application.setApplicationName(QString::fromStdString(delegate.context().bundleId));

    uninstall::quick::MainWindowModel window(
        delegate.model(), QString::fromStdString(uninstall::views::displayName(platform::mainBundleInformation())));

    window.onQuitAnyway = [&delegate] { delegate.quitAnywayNow([] { QCoreApplication::quit(); }); };

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const LiveFrame frame(engine, delegate);
    engine.setInitialProperties({{QStringLiteral("window"), QVariant::fromValue(&window)},
                                 {QStringLiteral("appearance"), appearanceName(appearance.value_or(""))}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Uninstall/MainView/MainWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* view = qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!view)
        return 1;
    CloseRule closeRule(delegate);
    view->installEventFilter(&closeRule);

    delegate.finishLaunching();
    delegate.open(items);
    uninstall::app::InstanceServer server([&](std::vector<std::string> handed) {
        delegate.open(handed);
        view->requestActivate();
        view->raise();
    });
    if (!screenshot)
        server.listen(socketName);

    if (screenshot) {
        view->show();
        const QDeadlineTimer deadline(exposeMilliseconds);
        // The picture shows the loaded list: it waits for the window and for the first load.
        while ((!view->isExposed() || delegate.model()->loading()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        const QImage image = view->grabWindow();
        if (image.isNull() || !image.save(QString::fromStdString(*screenshot), "PNG")) {
            std::fprintf(stderr, "Uninstall: cannot write %s\n", screenshot->c_str());
            return 1;
        }
        return 0;
    }
    view->show();
    // The window opens as the key window, so that its keys work at once.
    view->requestActivate();
    return application.exec();
}
