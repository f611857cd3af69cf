// The application's frame on Qt: the menu bar's keys, Quit through the quit rule, the file panels, the
// file manager on the session bus and the system calls handed down the view tree.
#include "EventLoopWait.h"
#include "QmlFixture.h"

#include "TessaryUI/MacCalls/MacCalls.h"
#include "TessaryUI/quick/Environment/Environment.h"
#include "TessaryUI/quick/FieldPieces/StandardMenus.h"
#include "TessaryUI/quick/MacCalls/LiveDesk.h"
#include "TessaryUI/quick/MacCalls/QuitRequest.h"
#include "TessaryUI/quick/StandardMenus/MainMenuModel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace tessary::ui;
using namespace tessary::ui::quick;

namespace {

const QByteArray frameMenuPage = R"(
import QtQuick
import TessaryUI
Item {
    width: 480; height: 200
    MenuBarView { objectName: "bar"; width: parent.width; model: MainMenuModel { applicationName: "Uninstall" } }
}
)";

/// A window on screen with the QML text's item in it, and the desk of a live program installed.
struct FrameWindow {
    explicit FrameWindow(const QByteArray& qml)
    {
        object = fixture.make(qml);
        root = qobject_cast<QQuickItem*>(object.get());
        Desk::install(desk);
        if (!root)
            return;
        window.resize(480, 300);
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        waitUntil([&] { return window.isExposed() && QGuiApplication::focusWindow() == &window; });
    }
    ~FrameWindow()
    {
        Desk::install(nullptr);
        QuitRequest::shared().setRule(nullptr);
        if (root)
            root->setParentItem(nullptr);
    }

    QmlFixture fixture;
    std::shared_ptr<LiveDesk> desk = std::make_shared<LiveDesk>(fixture.engine);
    std::unique_ptr<QObject> object;
    QQuickItem* root = nullptr;
    QQuickWindow window;
};

/// Answers the panel of that name once it shows in the window: `answer` is called again and again while
/// the panel shows, until it says it answered.
void answerPanelWhenShown(QQuickWindow& window, const char* name, std::function<bool(QObject*)> answer)
{
    auto* poll = new QTimer(&window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&window, name, answer, poll] {
        QObject* panel = window.findChild<QObject*>(name);
        if (!panel || !panel->property("visible").toBool() || !answer(panel))
            return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start();
}

} // namespace

TEST(FrameView, QuitFromTheMenuAsksTheQuitRuleAndKeepsRunningWhenItCancels)
{
    FrameWindow shown(frameMenuPage);
    ASSERT_TRUE(shown.root) << shown.fixture.errors.toStdString();
    int asked = 0;
    QuitRequest::shared().setRule([&] {
        ++asked;
        return QuitRequest::Answer::cancel;
    });
    QSignalSpy quitting(&QuitRequest::shared(), &QuitRequest::quitting);
    QTest::keyClick(&shown.window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(quitting.count(), 0);
    EXPECT_TRUE(shown.window.isVisible());
}

TEST(FrameViewDeathTest, QuitFromTheMenuEndsTheApplicationWhenTheRuleAgrees)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FrameWindow shown(frameMenuPage);
            bool asked = false;
            QuitRequest::shared().setRule([&] {
                asked = true;
                return QuitRequest::Answer::now;
            });
            QTimer::singleShot(0, [&] { QTest::keyClick(&shown.window, Qt::Key_Q, Qt::ControlModifier); });
            // Stops the run if the quit never comes.
            QTimer::singleShot(20000, [] { std::_Exit(2); });
            const int code = QCoreApplication::exec();
            std::_Exit(asked && code == 0 ? 7 : 1);
        },
        testing::ExitedWithCode(7), "");
}

// Every object the bar holds for the menus it draws: each menu, its title in the bar and its lines,
// which a menu makes when it first opens.
const QByteArray rebuiltMenuPage = R"(
import QtQuick
import TessaryUI
Item {
    width: 480; height: 200
    property alias menus: model
    MenuBarView { id: bar; width: parent.width; model: MainMenuModel { id: model; applicationName: "Uninstall" } }
    function drawn() {
        const all = []
        for (let at = 0; at < bar.count; ++at) {
            const menu = bar.menuAt(at)
            all.push(menu, bar.itemAt(at))
            for (let line = 0; line < menu.count; ++line)
                all.push(menu.itemAt(line))
        }
        return all
    }
    function menuAt(at) { return bar.menuAt(at) }
    function openEach() {
        for (let at = 0; at < bar.count; ++at) {
            bar.menuAt(at).open()
            bar.menuAt(at).close()
        }
    }
}
)";

TEST(FrameView, MenusMadeAgainLeaveNothingOfTheOldOnesBehind)
{
    FrameWindow shown(rebuiltMenuPage);
    ASSERT_TRUE(shown.root) << shown.fixture.errors.toStdString();
    auto* menus = shown.root->property("menus").value<MainMenuModel*>();
    ASSERT_TRUE(menus);
    const auto drawn = [&] {
        QVariant all;
        QMetaObject::invokeMethod(shown.root, "drawn", Q_RETURN_ARG(QVariant, all));
        std::vector<QPointer<QObject>> objects;
        for (const QVariant& each : all.toList())
            objects.emplace_back(each.value<QObject*>());
        return objects;
    };
    // The keys are held beside the menus, by the bar.
    const auto keys = [&] {
        const auto all = shown.root->findChildren<QObject*>();
        return std::count_if(all.begin(), all.end(), [](QObject* each) { return each->inherits("QQuickShortcut"); });
    };
    const auto everything = [&] { return shown.root->findChildren<QObject*>().size(); };
    // What was let go is deleted once the loop runs.
    const auto settle = [&] {
        shown.fixture.engine.collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // Help comes and goes, each change a new publication of every menu; an even count of changes
    // leaves the first menus. The first two let the bar make all it keeps for either.
    const auto change = [&](int changes, std::vector<QPointer<QObject>>& made) {
        for (int at = 0; at < changes; ++at) {
            menus->setHasHelp(!menus->hasHelp());
            QMetaObject::invokeMethod(shown.root, "openEach");
            const auto now = drawn();
            made.insert(made.end(), now.begin(), now.end());
        }
    };
    QMetaObject::invokeMethod(shown.root, "openEach");
    std::vector<QPointer<QObject>> old = drawn();
    change(2, old);
    settle();
    const auto first = drawn();
    ASSERT_GT(first.size(), 10u);
    const auto keysAtFirst = keys();
    ASSERT_GT(keysAtFirst, 5);
    const qsizetype everythingAtFirst = everything();
    change(6, old);
    settle();

    const auto last = drawn();
    EXPECT_EQ(last.size(), first.size());
    const auto left = std::count_if(old.begin(), old.end(), [&](const QPointer<QObject>& object) {
        return object && std::find(last.begin(), last.end(), object) == last.end();
    });
    EXPECT_EQ(left, 0) << "menus, titles or lines no longer drawn are still alive";
    EXPECT_EQ(keys(), keysAtFirst);
    EXPECT_EQ(everything(), everythingAtFirst);

    // The menus made last still answer their keys, each once.
    QSignalSpy posted(&FindRequest::shared(), &FindRequest::requested);
    QTest::keyClick(&shown.window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(posted.count(), 1);
}

namespace {

/// A File menu of one line, Open, enabled or not.
MainMenu fileMenu(bool openEnabled)
{
    MenuItem open{.title = "Open", .does = MenuItem::Action([] {}), .enabled = openEnabled};
    return MainMenu{.menus = {Menu{.title = "File",
                                   .role = Menu::Role::file,
                                   .sections = {{.group = MenuGroup::newItem, .items = {std::move(open)}}}}}};
}

} // namespace

// The bar makes a menu per title and its lines when it first opens; a change of the lines alone keeps
// the menu and reaches its lines, and a publication that changes nothing is not told.
TEST(FrameView, AMenuStaysWhileItsTitleDoesAndMakesItsLinesWhenItOpens)
{
    FrameWindow shown(rebuiltMenuPage);
    ASSERT_TRUE(shown.root) << shown.fixture.errors.toStdString();
    auto* menus = shown.root->property("menus").value<MainMenuModel*>();
    ASSERT_TRUE(menus);
    menus->setMenu(fileMenu(true));
    const auto file = [&] {
        QVariant menu;
        QMetaObject::invokeMethod(shown.root, "menuAt", Q_RETURN_ARG(QVariant, menu), Q_ARG(QVariant, 0));
        return menu.value<QObject*>();
    };
    const auto openLine = [&] {
        QQuickItem* line = nullptr;
        QMetaObject::invokeMethod(file(), "itemAt", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, 0));
        return line;
    };
    const QPointer<QObject> made = file();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->property("count").toInt(), 0) << "no line before the menu opens";
    QMetaObject::invokeMethod(made, "open");
    ASSERT_EQ(made->property("count").toInt(), 1);
    EXPECT_TRUE(openLine()->property("enabled").toBool());

    QSignalSpy titles(menus, &MainMenuModel::titlesChanged);
    QSignalSpy lines(menus, &MainMenuModel::menusChanged);
    menus->setMenu(fileMenu(false));
    EXPECT_EQ(titles.count(), 0);
    EXPECT_EQ(lines.count(), 1);
    ASSERT_EQ(file(), made.data()) << "the menu was made again for a change of its lines";
    EXPECT_TRUE(made->property("visible").toBool()) << "the open menu closed for a change of its lines";
    ASSERT_EQ(made->property("count").toInt(), 1);
    EXPECT_FALSE(openLine()->property("enabled").toBool());

    menus->setMenu(fileMenu(false));
    EXPECT_EQ(lines.count(), 1) << "the same menus told again";
    QMetaObject::invokeMethod(made, "close");
}

TEST(FrameView, FindPostsForTheKeyWindowOrForNone)
{
    MainMenuModel menus;
    menus.setApplicationName(QStringLiteral("Uninstall"));
    QSignalSpy posted(&FindRequest::shared(), &FindRequest::requested);
    // Edit is the second menu; Find its last line.
    const MenuLine find = menus.menus().at(1).lines.back();
    ASSERT_EQ(find.title, QStringLiteral("Find"));
    QWindow key;
    QWindow other;
    menus.trigger(find.menu, find.line, nullptr, &other);
    menus.trigger(find.menu, find.line, &key, &other);
    ASSERT_EQ(posted.count(), 2);
    EXPECT_EQ(posted.at(0).at(0).value<QWindow*>(), nullptr);
    EXPECT_EQ(posted.at(1).at(0).value<QWindow*>(), &key);
}

TEST(FrameView, PanelsAreFileDialogsThatGiveWhatTheUserChose)
{
    FrameWindow shown(frameMenuPage);
    ASSERT_TRUE(shown.root);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = folder.filePath(QStringLiteral("Report 1.pdf"));
    QFile(chosen).open(QIODevice::WriteOnly);

    QFile(folder.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    const auto start = platform::URL::fileURL(folder.path().toStdString());

    // The user double-clicks the one file the panel lists: the text file is filtered out.
    QVariantMap seen;
    int listed = -1;
    int looks = 0;
    answerPanelWhenShown(shown.window, "openPanel", [&](QObject* panel) {
        // The panel is drawn on the window's overlay.
        auto* list = qobject_cast<QQuickItem*>(
            QmlFixture::find(shown.window.contentItem(), QStringLiteral("fileDialogListView")));
        auto* first = qobject_cast<QQuickItem*>(
            QmlFixture::find(shown.window.contentItem(), QStringLiteral("fileDialogDelegate0")));
        if (!list || !first || first->width() <= 0)
            return false;
        // The list is filtered once it is read; a second's wait shows a filter that never applies.
        listed = list->property("count").toInt();
        if (listed != 1 && ++looks < 100)
            return false;
        for (const char* name : {"fileMode", "nameFilters", "currentFolder", "title", "acceptLabel"})
            seen[QString::fromLatin1(name)] = panel->property(name);
        const QPointF middle = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
        QTest::mouseDClick(&shown.window, Qt::LeftButton, {}, middle.toPoint());
        return true;
    });
    const auto files = shown.desk->openPanel({.folders = false,
                                              .types = {"pdf"},
                                              .multiple = true,
                                              .start = start,
                                              .message = "Choose reports",
                                              .prompt = "Take",
                                              .canCreateFolders = false});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filePath(), chosen.toStdString());
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(seen["fileMode"].toInt(), 1);
    EXPECT_EQ(seen["nameFilters"].toStringList(), QStringList{QStringLiteral("Files (*.pdf)")});
    EXPECT_EQ(seen["currentFolder"].toUrl(), QUrl::fromLocalFile(folder.path()));
    EXPECT_EQ(seen["title"].toString(), QStringLiteral("Choose reports"));
    EXPECT_EQ(seen["acceptLabel"].toString(), QStringLiteral("Take"));
    EXPECT_TRUE(waitUntil([&] { return !shown.window.findChild<QObject*>("openPanel"); }))
        << "the panel goes once answered";

    answerPanelWhenShown(shown.window, "openPanel", [&](QObject*) {
        QTest::keyClick(&shown.window, Qt::Key_Escape);
        return true;
    });
    EXPECT_TRUE(shown.desk
                    ->openPanel({.folders = true,
                                 .types = {},
                                 .multiple = false,
                                 .start = start,
                                 .message = {},
                                 .prompt = {},
                                 .canCreateFolders = true})
                    .empty());

    // The user picks a folder with a click and chooses it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Reports")));
    const QUrl reports = QUrl::fromLocalFile(folder.filePath(QStringLiteral("Reports")));
    int folderLooks = 0;
    answerPanelWhenShown(shown.window, "openPanel", [&](QObject* panel) {
        auto* first = qobject_cast<QQuickItem*>(
            QmlFixture::find(shown.window.contentItem(), QStringLiteral("folderDialogDelegate0")));
        if (!first || first->width() <= 0)
            return false;
        // The panel may list the working folder for a moment before the start folder is read; a few
        // seconds' wait shows a start folder that is never listed.
        if (first->property("file").toUrl() != reports && ++folderLooks < 500)
            return false;
        const QPointF middle = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
        QTest::mouseClick(&shown.window, Qt::LeftButton, {}, middle.toPoint());
        QMetaObject::invokeMethod(panel, "accept");
        return true;
    });
    const auto folders = shown.desk->openPanel({.folders = true,
                                                .types = {},
                                                .multiple = false,
                                                .start = start,
                                                .message = {},
                                                .prompt = {},
                                                .canCreateFolders = true});
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].filePath(), folder.filePath(QStringLiteral("Reports")).toStdString());

    // The save panel proposes the name in the start folder; accepting it gives that file.
    answerPanelWhenShown(shown.window, "savePanel", [](QObject* panel) {
        QMetaObject::invokeMethod(panel, "accept");
        return true;
    });
    const auto saved = shown.desk->savePanel({.name = "summary.txt", .types = {"txt"}, .start = start});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->filePath(), folder.filePath(QStringLiteral("summary.txt")).toStdString());
}

namespace {

/// A file manager on a bus, as the desktop's answers "org.freedesktop.FileManager1".
class RecordingFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};

/// A session bus of the test's own, gone with it: it starts no service the machine has installed.
struct PrivateBus {
    explicit PrivateBus(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        daemon.setProcessEnvironment(environment);
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" TESSARY_TEST_BUS_CONFIG),
                                                     QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted() || !waitUntil([&] { return daemon.canReadLine(); }, 10000))
            return;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        daemon.kill();
        daemon.waitForFinished();
    }
    QProcess daemon;
    QString address;
};

} // namespace

TEST(FrameView, ShowsItemsThroughTheFileManagerOnTheBusAndElseOpensTheFolder)
{
    // A machine with a file manager installed offers it to every session bus that reads the desktop's
    // service folders, to be started on demand.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("dbus-1/services")));
    QFile service(data.filePath(QStringLiteral("dbus-1/services/org.freedesktop.FileManager1.service")));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write("[D-BUS Service]\nName=org.freedesktop.FileManager1\nExec=/bin/false\n");
    service.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    PrivateBus bus(environment);
    ASSERT_FALSE(bus.address.isEmpty()) << "no dbus-daemon";
    QDBusConnection app = QDBusConnection::connectToBus(bus.address, QStringLiteral("frame-app"));
    QDBusConnection manager = QDBusConnection::connectToBus(bus.address, QStringLiteral("frame-manager"));
    ASSERT_TRUE(app.isConnected() && manager.isConnected());
    QmlFixture fixture;
    LiveDesk desk(fixture.engine, app);
    const std::vector<platform::URL> items = {platform::URL::fileURL("/Users/me/My Files/a.txt")};

    EXPECT_FALSE(desk.showItems(items)) << "no file manager on the bus yet";

    RecordingFileManager files;
    ASSERT_TRUE(manager.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &files,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(manager.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    EXPECT_TRUE(desk.showItems(items));
    ASSERT_TRUE(waitUntil([&] { return !files.shown.isEmpty(); }));
    EXPECT_EQ(files.shown, QStringList{QStringLiteral("file:///Users/me/My%20Files/a.txt")});

    QDBusConnection::disconnectFromBus(QStringLiteral("frame-app"));
    QDBusConnection::disconnectFromBus(QStringLiteral("frame-manager"));
}

TEST(FrameView, ViewsReachTheSystemCallsOfTheirSubtree)
{
    QmlFixture fixture;
    const auto object = fixture.make(R"(
import QtQuick
import TessaryUI
Item {
    property alias table: recording
    MacCallsTable { id: recording }
    Item {
        objectName: "branch"
        Environment.macCalls: recording
        Item { objectName: "leaf" }
    }
    Item { objectName: "other" }
}
)");
    ASSERT_TRUE(object) << fixture.errors.toStdString();
    auto* leaf = QmlFixture::find(object.get(), QStringLiteral("leaf"));
    auto* branch = QmlFixture::find(object.get(), QStringLiteral("branch"));
    auto* other = QmlFixture::find(object.get(), QStringLiteral("other"));
    auto* table = object->property("table").value<MacCallsTable*>();
    ASSERT_TRUE(leaf && branch && other && table);

    EXPECT_TRUE(Environment::of(other)->macCalls().isLive) << "the live table when none is set";
    EXPECT_EQ(Environment::of(other)->macCallsTable(), MacCallsTable::live());
    EXPECT_EQ(Environment::of(leaf)->macCallsTable(), table);
    Environment::of(leaf)->macCallsTable()->open(QUrl(QStringLiteral("https://x.test/")));
    Environment::of(leaf)->macCallsTable()->copy(QStringLiteral("report"));
    EXPECT_EQ(table->calls(), (QStringList{QStringLiteral("open https://x.test/"), QStringLiteral("clear"),
                                           QStringLiteral("copy report")}));

    Environment::of(branch)->resetMacCalls();
    EXPECT_TRUE(Environment::of(leaf)->macCalls().isLive);
}

#include "FrameViewTests.moc"
