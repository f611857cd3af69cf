/*
 * Runs file panels as Qt Quick dialogs built from a short QML text, and asks a file manager over
 * D-Bus to show items. A panel request is first turned into a setup by panelFor; run then picks a
 * window, creates the dialog, waits in a nested event loop and converts the chosen QUrls back to
 * platform URLs. An empty result stands for a cancelled panel as well as for one that could not be
 * made. Quitting and raising a window are handed straight on to other code.
 */
#include "TessaryUI/quick/MacCalls/LiveDesk.h"

#include "TessaryUI/MacCalls/CallsLog.h"
#include "TessaryUI/quick/MacCalls/QuitRequest.h"
#include "TessaryUI/quick/MacCalls/X11BringUp.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace tessary::ui::quick {

namespace {

// Used in showItems both as the bus name and as the interface name.
const QString fileManager = QStringLiteral("org.freedesktop.FileManager1");

// A focus window that is not a QQuickWindow fails the cast and is passed over, as is a hidden
// window in the fallback loop.
QQuickWindow* panelWindow()
{
    if (auto* focused = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()))
        return focused;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible())
            return quick;
    return nullptr;
}

QUrl qurl(const platform::URL& url) { return QUrl(QString::fromStdString(url.string()), QUrl::StrictMode); }

std::optional<platform::URL> fromQUrl(const QUrl& url)
{
    // Full encoding keeps the text plain ASCII for the parser: a space in a file name arrives as
    // %20.
    return platform::URL::parse(url.toString(QUrl::FullyEncoded).toStdString());
}

// The dialog's QML and what it is given, for one kind of panel.
QByteArray dialogSource(PanelSetup::Mode mode)
{
    if (mode == PanelSetup::Mode::openFolder)
        return "import QtQuick.Dialogs\nFolderDialog {}\n";
    return "import QtQuick.Dialogs\nFileDialog {}\n";
}

QVariantMap dialogProperties(const PanelSetup& setup, QQuickWindow* window)
{
    using Mode = PanelSetup::Mode;
    QVariantMap properties;
    properties[QStringLiteral("objectName")] =
        setup.mode == Mode::saveFile ? QStringLiteral("savePanel") : QStringLiteral("openPanel");
    properties[QStringLiteral("parentWindow")] = QVariant::fromValue(static_cast<QWindow*>(window));
    // FolderDialog has neither a fileMode nor a nameFilters property, so these are given to
    // FileDialog alone.
    if (setup.mode != Mode::openFolder) {
        // FileDialog.OpenFile, OpenFiles and SaveFile.
        properties[QStringLiteral("fileMode")] = setup.mode == Mode::openFile    ? 0
                                                 : setup.mode == Mode::openFiles ? 1
                                                                                 : 2;
        QStringList filters;
        for (const std::string& filter : setup.nameFilters)
            filters << QString::fromStdString(filter);
        if (!filters.isEmpty())
            properties[QStringLiteral("nameFilters")] = filters;
    }
    if (setup.start)
        properties[QStringLiteral("currentFolder")] = qurl(*setup.start);
    if (setup.mode == Mode::saveFile && !setup.name.empty()) {
        // Without a start folder the name is proposed in the home folder. The slash is added only
        // when missing: a start path of /home/u or /home/u/ with the name a.txt gives
        // /home/u/a.txt either way.
        QUrl proposed = setup.start ? qurl(*setup.start) : QUrl::fromLocalFile(QDir::homePath());
        proposed.setPath(proposed.path() + (proposed.path().endsWith(QLatin1Char('/')) ? "" : "/") +
                         QString::fromStdString(setup.name));
        properties[QStringLiteral("selectedFile")] = proposed;
    }
    if (setup.title)
        properties[QStringLiteral("title")] = QString::fromStdString(*setup.title);
    if (setup.acceptLabel)
        properties[QStringLiteral("acceptLabel")] = QString::fromStdString(*setup.acceptLabel);
    // QFileDialogOptions::ReadOnly: the dialog offers no new folder.
    if (!setup.canCreateFolders)
        properties[QStringLiteral("options")] = 0x10;
    return properties;
}

} // namespace

LiveDesk::LiveDesk(QQmlEngine& engine, QDBusConnection bus) : engine_(engine), bus_(std::move(bus)) {}

void LiveDesk::quit() { (void)QuitRequest::shared().ask(); }

std::vector<platform::URL> LiveDesk::openPanel(const OpenAsk& ask)
{
    const auto setup = panelFor(ask);
    return setup ? run(*setup) : std::vector<platform::URL>{};
}

std::optional<platform::URL> LiveDesk::savePanel(const SaveAsk& ask)
{
    const auto setup = panelFor(ask);
    if (!setup)
        return std::nullopt;
    auto chosen = run(*setup);
    if (chosen.empty())
        return std::nullopt;
    // In saveFile mode run adds at most one URL, so the first is the whole answer.
    return chosen.front();
}

// Blocks its caller but not the application: the nested loop keeps delivering events, so other
// code, even another panel request, can run before this returns.
std::vector<platform::URL> LiveDesk::run(const PanelSetup& setup)
{
    QQuickWindow* window = panelWindow();
    if (!window) {
        callsLog().error("no panel shown: the application has no window");
        return {};
    }
    QQmlComponent component(&engine_);
    component.setData(dialogSource(setup.mode), QUrl());
    // The window is its parent, so that it goes with the window at the latest.
    const QPointer<QObject> dialog = component.createWithInitialProperties(dialogProperties(setup, window));
    // A QML error, such as a missing QtQuick.Dialogs module, shows up here as a null object, with
    // the reason in errorString.
    if (!dialog) {
        callsLog().error("no panel shown: " + component.errorString().toStdString());
        return {};
    }
    dialog->setParent(window);

    // Acceptance, rejection or destruction of the dialog ends the wait. Without the last, closing
    // down the parent window would leave the loop running for good. The signals are named as
    // strings because the dialog is known here only as a QObject.
    QEventLoop loop;
    QObject::connect(dialog, SIGNAL(accepted()), &loop, SLOT(quit()));
    QObject::connect(dialog, SIGNAL(rejected()), &loop, SLOT(quit()));
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    QMetaObject::invokeMethod(dialog, "open");
    loop.exec();
    // The QPointer is null when the dialog was destroyed during the loop, so there is no result to
    // read and nothing to delete.
    if (!dialog)
        return {};

    std::vector<platform::URL> chosen;
    // QQuickAbstractDialog::StandardCode: Accepted is 1.
    if (dialog->property("result").toInt() == 1) {
        QList<QUrl> urls;
        if (setup.mode == PanelSetup::Mode::openFolder)
            urls << dialog->property("selectedFolder").toUrl();
        else if (setup.mode == PanelSetup::Mode::saveFile)
            urls << dialog->property("selectedFile").toUrl();
        else
            urls = dialog->property("selectedFiles").value<QList<QUrl>>();
        // Empty or unparsable URLs are dropped, so fewer may be returned than were selected.
        for (const QUrl& url : urls)
            if (const auto parsed = fromQUrl(url); parsed && !url.isEmpty())
                chosen.push_back(*parsed);
    }
    // Otherwise each finished dialog would stay until its parent window is destroyed.
    delete dialog.data();
    return chosen;
}

bool LiveDesk::showItems(const std::vector<platform::URL>& items)
{
    if (items.empty() || !bus_.isConnected())
        return false;
    QDBusConnectionInterface* names = bus_.interface();
    if (!names)
        return false;
    // The manager may be running already or be one the bus can start on the first call. A failed
    // query yields false or an empty list, which counts as not there.
    const bool there = names->isServiceRegistered(fileManager).value() ||
                       names->activatableServiceNames().value().contains(fileManager);
    if (!there)
        return false;
    QStringList uris;
    for (const platform::URL& item : items)
        uris << QString::fromStdString(item.string());
    QDBusMessage call = QDBusMessage::createMethodCall(fileManager, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       fileManager, QStringLiteral("ShowItems"));
    call << uris << QString();
    // True means the message was queued for sending, not that the items were shown.
    return bus_.send(call);
}

bool LiveDesk::bringUp(const std::vector<int>& processes) { return bringUpWindowOf(processes); }

} // namespace tessary::ui::quick
