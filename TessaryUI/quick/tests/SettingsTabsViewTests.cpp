// The settings tabs on Qt: the General tab's login row and Updates row in both looks, clicked with the
// mouse, over system calls that answer what the test says.
#include "EventLoopWait.h"
#include "QmlFixture.h"

#include "TessaryKit/look/AccentPair.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "TessaryUI/quick/Environment/MacCallsTable.h"
#include "TessaryUI/quick/SettingsTabs/AboutTabState.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

using namespace tessary::ui;
using namespace tessary::ui::quick;
using tessary::AccentPair;
using tessary::OwnerConfig;

namespace {

/// The login item as the test wants it to answer, with each call kept.
struct GeneralTabSystem {
    // Kept in the order they came; the cases compare the whole list, so one status read too many
    // fails them too.
    QStringList calls;
    // Handed out one per read, with the last one staying for later reads: {needsApproval, off}
    // answers needsApproval once, then off from there on. It must not be empty, as the read takes
    // the front unchecked.
    std::deque<LoginItem::Status> statuses{LoginItem::Status::off};
    // One entry is used up per change; with none left a change works. {false, true} fails the
    // first and lets the second and third work.
    std::deque<bool> changes;

    // The functions hold a pointer to this object, so it must outlive the table. The cases declare
    // the system before the window, which is therefore destroyed first.
    MacCalls table()
    {
        MacCalls mac;
        mac.loginStatus = [this] {
            calls.append(QStringLiteral("status"));
            const auto status = statuses.front();
            if (statuses.size() > 1)
                statuses.pop_front();
            return status;
        };
        mac.setLogin = [this](bool on) -> LoginItem::Outcome {
            calls.append(on ? QStringLiteral("set on") : QStringLiteral("set off"));
            const bool works = changes.empty() || changes.front();
            if (!changes.empty())
                changes.pop_front();
            if (works)
                return {};
            return LoginItem::Error{LoginItem::Error::Kind::notWritten, "no"};
        };
        mac.openLoginItems = [this] { calls.append(QStringLiteral("login items")); };
        return mac;
    }
};

/// A General tab on screen, 480 points wide, over the system's calls.
struct GeneralTabWindow {
    // The order matters: the table, its name in the engine's context, the text that refers to it,
    // then the window. A constructor cannot use ASSERT_TRUE, so text that fails leaves `root` null
    // and its errors in the fixture, for the case to assert on.
    GeneralTabWindow(GeneralTabSystem& system, const QByteArray& tabProperties, bool glass = false)
        : table(system.table(), nullptr)
    {
        fixture.engine.rootContext()->setContextProperty(QStringLiteral("system"), &table);
        // `tabProperties` is pasted inside the tab's braces, so it may hold several properties
        // parted by semicolons, or a whole object as in the updates case.
        const QByteArray qml = "import QtQuick\nimport TessaryUI\n"
                               "Item { width: 480; height: 400; Environment.macCalls: system\n"
                               "Environment.settingsGlass: " +
                               QByteArray(glass ? "true" : "false") +
                               "\nGeneralSettingsTab { objectName: \"tab\"; width: 480; " + tabProperties + " } }";
        object = fixture.make(qml);
        root = qobject_cast<QQuickItem*>(object.get());
        if (!root)
            return;
        window.resize(480, 400);
        // Sets the visual parent alone: `object` still owns the item, and the window, destroyed
        // first, does not delete it.
        root->setParentItem(window.contentItem());
        window.show();
        waitUntil([&] { return window.isExposed(); });
    }
    QQuickItem* item(const char* name) const
    {
        return qobject_cast<QQuickItem*>(QmlFixture::find(object.get(), QString::fromLatin1(name)));
    }
    /// Whether the item is on screen: it and every item above it visible.
    bool shows(const char* name) const
    {
        QQuickItem* found = item(name);
        // isVisible() already takes in the items above; the height rules out a visible row folded
        // to nothing. A name no item carries gives false as well, so renaming an item in the QML
        // means renaming it here too.
        return found && found->isVisible() && found->height() > 0;
    }
    void click(const char* name)
    {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << name;
        // The item's middle in scene coordinates: one of 40 by 20 at (100, 50) is clicked at (120,
        // 60). A failed assert above leaves this method, not the case that called it.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Destroyed from the bottom up: window, object, the engine that made it, and last the table
    // the text refers to. With `object` above `fixture` it would outlive its engine.
    MacCallsTable table;
    QmlFixture fixture;
    std::unique_ptr<QObject> object;
    QQuickItem* root = nullptr;
    QQuickWindow window;
};

} // namespace

// The plain look's blocks are named sections and the glass look's cards, so each pass checks that
// one shows and the other does not. The empty call list proves that not even the status is read.
TEST(GeneralSettingsTabView, WithoutTheLoginItemNeitherLookShowsItOrAsksTheSystem)
{
    for (bool glass : {false, true}) {
        GeneralTabSystem system;
        GeneralTabWindow tab(system, "offersLoginItem: false", glass);
        ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
        EXPECT_FALSE(tab.shows("loginSection") || tab.shows("loginCard")) << "glass " << glass;
        EXPECT_TRUE(tab.shows(glass ? "updatesCard" : "updatesSection"));
        EXPECT_FALSE(tab.shows(glass ? "updatesSection" : "updatesCard"));
        EXPECT_TRUE(system.calls.isEmpty());
    }
}

// The first status, needsApproval, is read as the tab is made and shows as on. Opening the login
// items adds no read. The click on the switch asks for off and reads again, and the answer, off,
// takes the approval row away.
TEST(GeneralSettingsTabView, AnItemAwaitingApprovalShowsOnWithItsRowAndSwitchesOff)
{
    GeneralTabSystem system;
    system.statuses = {LoginItem::Status::needsApproval, LoginItem::Status::off};
    GeneralTabWindow tab(system, "offersLoginItem: true");
    ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
    EXPECT_TRUE(tab.item("loginSwitch")->property("checked").toBool());
    EXPECT_TRUE(tab.shows("approvalRow"));
    tab.click("openLoginItems");
    tab.click("loginSwitch");
    EXPECT_EQ(system.calls, (QStringList{"status", "login items", "set off", "status"}));
    EXPECT_FALSE(tab.item("loginSwitch")->property("checked").toBool());
    EXPECT_FALSE(tab.shows("approvalRow"));
}

TEST(GeneralSettingsTabView, AFailedChangeShowsItsMessageUntilOneWorksInEitherLook)
{
    for (bool glass : {false, true}) {
        GeneralTabSystem system;
        // The statuses line up with the three reads: off at the start, off after the failed
        // change, on after the one that works. The failure leaves the switch off, so the second
        // click asks for on again.
        system.changes = {false, true};
        system.statuses = {LoginItem::Status::off, LoginItem::Status::off, LoginItem::Status::on};
        GeneralTabWindow tab(system, "offersLoginItem: true", glass);
        ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
        const char* toggle = glass ? "loginGlassSwitch" : "loginSwitch";
        const QString failed =
            QStringLiteral("Couldn't change this. Try again from System Settings > Login Items & Extensions.");
        // The plain look has a row for the message, the glass look uses the switch's detail text.
        // Both give an empty string when nothing is shown, so the same comparisons serve either
        // look.
        const auto shownError = [&]() -> QString {
            if (glass) {
                auto* detail = QmlFixture::find(tab.item("loginGlassSwitch"), QStringLiteral("detail"));
                return detail && detail->property("visible").toBool() ? detail->property("text").toString() : QString();
            }
            auto* row = tab.item("loginErrorRow");
            return row->isVisible() ? row->property("label").toString() : QString();
        };
        tab.click(toggle);
        EXPECT_EQ(shownError(), failed) << "glass " << glass;
        tab.click(toggle);
        EXPECT_EQ(shownError(), QString()) << "glass " << glass;
        EXPECT_EQ(system.calls, (QStringList{"status", "set on", "status", "set on", "status"}));
    }
}

TEST(GeneralSettingsTabView, TheUpdatesRowSaysWhetherUpdatesAreSetUpAndChecksOnlyWhenItCan)
{
    GeneralTabSystem system;
    // `configured` is false while `canCheck` is true to hold the two apart: the wording tells of
    // the first, the button follows the second. The handler counts requests in a property of the
    // object itself, which the case reads back.
    GeneralTabWindow tab(system, "updates: UpdatesState { objectName: \"updates\"; configured: false; "
                                 "canCheck: true; property int checks: 0; onCheckRequested: checks += 1 }");
    ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
    QObject* updates = QmlFixture::find(tab.object.get(), QStringLiteral("updates"));
    EXPECT_EQ(updates->property("detail").toString(), QStringLiteral("Updates aren't set up in this build yet."));
    EXPECT_TRUE(tab.item("checkForUpdates")->isEnabled());
    tab.click("checkForUpdates");
    EXPECT_EQ(updates->property("checks").toInt(), 1);

    updates->setProperty("canCheck", false);
    EXPECT_FALSE(tab.item("checkForUpdates")->isEnabled());
    tab.click("checkForUpdates");
    EXPECT_EQ(updates->property("checks").toInt(), 1);
}

// ---- About tab and the diagnostics sheet

namespace {

/// The catalog as a server gives it, counting the requests; `held` keeps the first answer back until
/// `release`.
struct CatalogServer {
    // Counted as a request comes in, before any hold, while `answered` is counted once the reply
    // is built; equal counts mean none still waits here. Both are atomic because requests run on
    // pool threads while the case reads the counts on its own.
    std::atomic<int> requests = 0;
    std::atomic<int> answered = 0;
    std::mutex lock;
    std::condition_variable released;
    bool holdFirst = false;
    bool open = false;
    // Request n, from zero, gets answer n, and the last repeats: two answers serve requests 0, 1
    // and 2 as first, second, second. At least one is needed, or `at` throws.
    std::vector<std::string> answers;

    // The function returned holds a pointer to this server, which must therefore outlive each
    // request made through it.
    tessary::QorCatalog::Get get()
    {
        return [this](const platform::URL&,
                      const tessary::QorCatalog::RedirectCheck&) -> std::optional<tessary::QorCatalog::Reply> {
            const int number = requests++;
            std::unique_lock guard(lock);
            // The wait gives up the lock, so a second request can be answered meanwhile. It checks
            // `open` before sleeping too, so a release that came earlier is not lost.
            if (number == 0 && holdFirst)
                released.wait(guard, [this] { return open; });
            const std::string& body = answers.at(std::min<std::size_t>(number, answers.size() - 1));
            tessary::QorCatalog::Reply reply{200, platform::bytesOf(body)};
            ++answered;
            return reply;
        };
    }
    void release()
    {
        std::lock_guard guard(lock);
        open = true;
        released.notify_all();
    }
};

/// The shared thread pool, which starts as many threads as there are cores, with at least `count`
/// while it lasts.
struct PoolThreadsAtLeast {
    // Read before the constructor's body changes the limit. With 8 threads allowed, a count of 2
    // keeps 8; with 1 it becomes 2, and the destructor puts 1 back.
    int before = QThreadPool::globalInstance()->maxThreadCount();
    explicit PoolThreadsAtLeast(int count)
    {
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(before, count));
    }
    ~PoolThreadsAtLeast() { QThreadPool::globalInstance()->setMaxThreadCount(before); }
};

/// Lets a held answer go when a case ends early, before the tab that waits for it is gone, and waits
/// until every request has its answer, so that none is made of a server that is gone.
struct ReleaseAtEnd {
    CatalogServer& server;
    ~ReleaseAtEnd()
    {
        // Release has to come before the wait: with the first answer still held, `answered` would
        // stay short of `requests`.
        server.release();
        EXPECT_TRUE(waitUntil([this] { return server.answered == server.requests; })) << "an answer never came";
    }
};

std::string catalogOf(std::initializer_list<const char*> ids)
{
    std::string json = R"({"apps": [)";
    for (const char* id : ids) {
        // The text ends in a bracket before the first app and in a brace after each, which tells
        // whether a comma is due: two ids give one comma, none give an empty list.
        if (json.back() == '}')
            json += ",";
        json += std::string(R"({"id": ")") + id + R"(", "name": "App )" + id + R"(", "line": "Does )" + id +
                R"(", "url": "https://example.com/)" + id + R"("})";
    }
    return json + "]}";
}

/// The running application's context with these owner settings, as the tab reads it.
std::shared_ptr<AppContext> aboutContext(std::map<std::string, std::string, std::less<>> info)
{
    OwnerConfig config;
    // emplace leaves a key that is already there, so a case can override these three. The site and
    // support settings have no default here, and the blocks that need them stay hidden until a
    // case gives them.
    info.emplace("CFBundleName", "Uninstall");
    info.emplace("QTQorName", "Qor");
    info.emplace("QTQorAppsURL", "https://example.com/qor-apps.json");
    config.info = std::move(info);
    return AppContext::make("com.example.uninstall", AccentPair::uninstall(), config, {"/bin/uninstall"}, false);
}

/// An About tab on screen over a recording table, its catalog answered by the server.
struct AboutTabWindow {
    // The getter goes in before the text is made, so that the tab's first load already reaches the
    // server. It is set for the class, not for one tab, and the destructor clears it, so two such
    // windows must not overlap.
    AboutTabWindow(CatalogServer& server, const QByteArray& tabProperties)
    {
        AboutTabState::setCatalogGet(server.get());
        // The table is an object of the text itself, found again by its objectName so that the
        // cases can read its `calls`.
        const QByteArray qml = "import QtQuick\nimport TessaryUI\n"
                               "Item { width: 520; height: 900; Environment.macCalls: recorded\n"
                               "MacCallsTable { id: recorded; objectName: \"recorded\" }\n"
                               "AboutSettingsTab { objectName: \"tab\"; width: 520; aboutLine: \"Moves apps.\"; " +
                               tabProperties + " } }";
        object = fixture.make(qml);
        root = qobject_cast<QQuickItem*>(object.get());
        if (!root)
            return;
        window.resize(520, 900);
        root->setParentItem(window.contentItem());
        window.show();
        window.requestActivate();
        waitUntil([&] { return window.isExposed(); });
    }
    ~AboutTabWindow() { AboutTabState::setCatalogGet(nullptr); }
    QObject* find(const char* name) const { return QmlFixture::find(object.get(), QString::fromLatin1(name)); }
    QQuickItem* item(const char* name) const { return qobject_cast<QQuickItem*>(find(name)); }
    // Null when the text made no tab. otherIds() uses the result unchecked, so a case asserts
    // `root` first.
    AboutTabState* state() const { return qobject_cast<AboutTabState*>(find("aboutState")); }
    QStringList calls() const { return find("recorded")->property("calls").toStringList(); }
    QStringList otherIds() const
    {
        QStringList ids;
        for (const QVariant& app : state()->others())
            ids << app.toMap().value(QStringLiteral("id")).toString();
        return ids;
    }
    // Takes an item rather than a name, because each app's row has its own `download`, which has
    // to be looked up below that row.
    void click(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        // Rows the catalog's answer just added stand where their column lays them only once it is
        // polished: before that they lie over each other, and a click would reach more than one.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    QmlFixture fixture;
    std::unique_ptr<QObject> object;
    QQuickItem* root = nullptr;
    QQuickWindow window;
};

/// A desktop mail composer that keeps its arguments, first on a search path of its own.
struct MailComposer {
    QTemporaryDir folder;
    // Kept before the constructor replaces it. PATH belongs to the whole process, so the
    // destructor must put it back for later cases.
    QByteArray previousPath = qgetenv("PATH");

    // With `present` false the folder stays empty, and as it is the whole search path no composer
    // is found there.
    explicit MailComposer(bool present)
    {
        if (present) {
            QFile script(folder.filePath(QStringLiteral("xdg-email")));
            script.open(QIODevice::WriteOnly);
            // The script sets its own PATH because the inherited one holds this folder alone,
            // without mv. A zero byte ends each argument, so line breaks in the report survive.
            // The file is written under another name and then moved, so `arguments` sees it whole
            // or not at all.
            script.write("#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\0' \"$@\" > \"${0%/*}/mail.new\"\n"
                         "mv \"${0%/*}/mail.new\" \"${0%/*}/mail\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Its folder alone: a composer of the machine must not answer in its place.
        qputenv("PATH", folder.path().toUtf8());
    }
    ~MailComposer() { qputenv("PATH", previousPath); }
    /// The arguments it was started with; none when it was not within the time.
    QStringList arguments(int milliseconds = 5000) const
    {
        const QString file = folder.filePath(QStringLiteral("mail"));
        if (!waitUntil([&] { return QFile::exists(file); }, milliseconds))
            return {};
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        // The zero byte after the last argument leaves an empty piece: two arguments split into
        // three pieces, and the last is dropped.
        QStringList list = QString::fromUtf8(in.readAll()).split(QChar(0));
        list.removeLast();
        return list;
    }
};

} // namespace

TEST(AboutSettingsTabView, ShowsOnlyTheBlocksItsSettingsGive)
{
    CatalogServer server;
    server.answers = {catalogOf({})};
    const auto context = aboutContext({});
    AboutTabWindow tab(server, "showsOtherApps: false; privacyLine: \"Ours alone.\"");
    ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
    EXPECT_EQ(tab.item("version")->property("text").toString(), QStringLiteral("Version 1.0 ()"));
    EXPECT_EQ(tab.item("privacy")->property("text").toString(), QStringLiteral("Ours alone."));
    EXPECT_FALSE(tab.item("siteLink")->isVisible());
    EXPECT_FALSE(tab.item("supportLine")->isVisible());
    EXPECT_FALSE(tab.item("reportButton")->isVisible()) << "no way to the sheet without a support address";
    // Nothing signals that a load did not happen, so one gets 100 milliseconds in which to show
    // itself.
    runFor(100);
    EXPECT_EQ(server.requests, 0) << "no catalog asked for";
    EXPECT_FALSE(tab.item("divider")->isVisible());
}

// A preview of another application shows that application's version and build, not the running one's.
TEST(AboutSettingsTabView, APreviewShowsTheVersionOfTheApplicationItShows)
{
    CatalogServer server;
    server.answers = {catalogOf({})};
    AboutTabWindow tab(server, "information: ({\"CFBundleName\": \"Tunebox\", \"CFBundleShortVersionString\": "
                               "\"2.3\", \"CFBundleVersion\": \"45\"})");
    ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
    EXPECT_EQ(tab.item("name")->property("text").toString(), QStringLiteral("Tunebox"));
    EXPECT_EQ(tab.item("version")->property("text").toString(), QStringLiteral("Version 2.3 (45)"));
}

TEST(AboutSettingsTabView, ListsTheOtherAppsButItselfAndOpensLinksThroughTheTable)
{
    CatalogServer server;
    // The running application stands in the middle of the three, so two remain and their order is
    // tested as well.
    server.answers = {catalogOf({"com.example.notes", "com.example.uninstall", "com.example.clock"})};
    const auto context =
        aboutContext({{"QTSiteURL", "https://example.com/uninstall"}, {"QTSupportEmail", "help@example.com"}});
    AboutTabWindow tab(server, "showsOtherApps: true");
    ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
    ASSERT_TRUE(waitUntil([&] { return tab.otherIds().size() == 2; }));
    EXPECT_EQ(tab.otherIds(), (QStringList{"com.example.notes", "com.example.clock"}));
    EXPECT_TRUE(tab.item("divider")->isVisible());
    EXPECT_EQ(tab.item("otherAppsTitle")->property("text").toString(), QStringLiteral("Other apps in Qor"));
    EXPECT_TRUE(tab.item("reportButton")->isVisible());

    tab.click(tab.item("siteLink"));
    tab.click(
        qobject_cast<QQuickItem*>(QmlFixture::find(tab.item("app com.example.clock"), QStringLiteral("download"))));
    EXPECT_EQ(tab.calls(),
              (QStringList{"open https://example.com/uninstall", "open https://example.com/com.example.clock"}))
        << tab.calls().join(QStringLiteral(" | ")).toStdString();
}

// Every control of the tab that Tab reaches is ringed while it has the keyboard, in both looks, one in
// each appearance: the links too, whose owner gives them a font of its own.
TEST(AboutSettingsTabView, EveryStopOfTheTabShowsItsFocusMark)
{
    const std::pair<bool, const char*> looks[] = {{false, "aqua"}, {true, "darkAqua"}};
    for (const auto& [glass, appearance] : looks) {
        SCOPED_TRACE(std::string(glass ? "glass, " : "plain, ") + appearance);
        CatalogServer server;
        server.answers = {catalogOf({"com.example.notes", "com.example.clock"})};
        const auto context =
            aboutContext({{"QTSiteURL", "https://example.com/uninstall"}, {"QTSupportEmail", "help@example.com"}});
        AboutTabWindow tab(server, "showsOtherApps: true; Environment.appearance: \"" + QByteArray(appearance) +
                                       "\"; Environment.settingsGlass: " + QByteArray(glass ? "true" : "false"));
        ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
        ASSERT_TRUE(waitUntil([&] { return tab.otherIds().size() == 2; }));
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&tab.window));
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &tab.window; }));
        QStringList reached;
        QQuickItem* first = nullptr;
        // Goes round until focus is back on the first stop, leaving before that one is counted
        // twice: with five stops the sixth press ends it. The limit of 30 ends a round that does
        // not return to its start.
        for (int press = 0; press < 30; ++press) {
            QTest::keyClick(&tab.window, Qt::Key_Tab);
            QQuickItem* focused = tab.window.activeFocusItem();
            ASSERT_TRUE(focused);
            if (focused == first)
                break;
            if (!first)
                first = focused;
            const QString text = focused->property("text").toString();
            reached << text;
            auto* ring = qobject_cast<QQuickItem*>(QmlFixture::find(focused, QStringLiteral("focusRing")));
            EXPECT_TRUE(ring && ring->isVisible()) << "no focus mark on " << text.toStdString();
            if (ring) {
                // A visible ring could still have a transparent border, so the colour's alpha is
                // checked too.
                EXPECT_GT(ring->property("border").value<QObject*>()->property("color").value<QColor>().alpha(), 0);
            }
        }
        // The site, the support mail, the report button and the two apps' downloads.
        EXPECT_EQ(reached.size(), 5) << reached.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST(AboutSettingsTabView, AnEmptyCatalogShowsNoOtherAppsBlock)
{
    CatalogServer server;
    // The catalog holds the running application alone, so leaving itself out is what empties the
    // list.
    server.answers = {catalogOf({"com.example.uninstall"})};
    const auto context = aboutContext({});
    AboutTabWindow tab(server, "showsOtherApps: true");
    ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
    ASSERT_TRUE(waitUntil([&] { return server.requests == 1; }));
    // The request is counted but its answer may still be on the way, and the tab needs time to
    // take it in.
    runFor(100);
    EXPECT_FALSE(tab.item("divider")->isVisible());
    EXPECT_FALSE(tab.item("otherAppsTitle")->isVisible());
}

// A slow first answer never replaces a newer list, nor reaches a tab that is gone.
TEST(AboutSettingsTabView, OnlyTheNewestLoadOfALivingTabCounts)
{
    // The held load keeps one of the pool's threads; the newer one needs another, on one core too.
    const PoolThreadsAtLeast threads(2);
    CatalogServer server;
    server.holdFirst = true;
    // Request 0 is held and will bring `first`; request 1, started by shown(), overtakes it and
    // brings `second`.
    server.answers = {catalogOf({"com.example.first"}), catalogOf({"com.example.second"})};
    const auto context = aboutContext({});
    {
        AboutTabWindow tab(server, "showsOtherApps: true");
        const ReleaseAtEnd releaseAtEnd{server};
        ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
        // The first load is the one held, however late its thread starts.
        ASSERT_TRUE(waitUntil([&] { return server.requests == 1; }));
        tab.state()->shown();
        ASSERT_TRUE(waitUntil([&] { return tab.otherIds() == QStringList{"com.example.second"}; }));
        server.release();
        runFor(200);
        EXPECT_EQ(tab.otherIds(), QStringList{"com.example.second"});
    }
    // The hold applies to request 0 while `open` is false, so both are reset for the second part,
    // and `answered` with them so that the counts can meet again. ReleaseAtEnd has waited for the
    // earlier requests, so none is running now.
    server.open = false;
    server.requests = 0;
    server.answered = 0;
    {
        // Held by pointer so that the tab can go while its request still waits; the answer
        // released afterwards finds no tab.
        auto gone = std::make_unique<AboutTabWindow>(server, "showsOtherApps: true");
        const ReleaseAtEnd releaseAtEnd{server};
        ASSERT_TRUE(waitUntil([&] { return server.requests == 1; }));
        gone.reset();
        server.release();
        runFor(200);
    }
}

TEST(DiagnosticsSheetView, CopyMarksTheCopyAndReturnMailsTheReportToSupport)
{
    CatalogServer server;
    server.answers = {catalogOf({})};
    const auto context = aboutContext({{"QTSupportEmail", "help@example.com"}});
    const MailComposer composer(true);
    AboutTabWindow tab(server, "");
    ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
    tab.click(tab.item("reportButton"));
    auto* sheet = tab.find("diagnosticsSheet");
    ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
    const QString report = sheet->property("text").toString();
    EXPECT_TRUE(report.startsWith(QStringLiteral("Uninstall report\nVersion: 1.0 ()\nmacOS: 26.0.0\nMac: ")));

    auto* body = sheet->property("body").value<QObject*>();
    ASSERT_TRUE(body);
    auto* copy = qobject_cast<QQuickItem*>(QmlFixture::find(body, QStringLiteral("copyButton")));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->property("symbol").toString(), QStringLiteral("doc.on.doc"));
    tab.click(copy);
    EXPECT_EQ(tab.calls(), (QStringList{"clear", "copy " + report}));
    EXPECT_EQ(copy->property("symbol").toString(), QStringLiteral("checkmark"));

    QTest::keyClick(&tab.window, Qt::Key_Return);
    // The address comes last, after the options, and the report arrives as one argument, line
    // breaks included.
    EXPECT_EQ(composer.arguments(),
              (QStringList{"--subject", "Uninstall report 1.0 ()", "--body", report, "help@example.com"}));
    EXPECT_TRUE(waitUntil([&] { return !sheet->property("visible").toBool(); }));
    // The mark's timer dies with the sheet's body, closed well within its 1.5 seconds.
    runFor(1700);
}

TEST(DiagnosticsSheetView, EscapeClosesWithoutMailAndNoComposerOnlyCloses)
{
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return}) {
        CatalogServer server;
        server.answers = {catalogOf({})};
        const auto context = aboutContext({{"QTSupportEmail", "help@example.com"}});
        // Escape is pressed with a composer ready, so the absence of mail is Escape's doing;
        // Return is pressed with none, so the sheet must close without one.
        const MailComposer composer(key == Qt::Key_Escape);
        AboutTabWindow tab(server, "");
        ASSERT_TRUE(tab.root) << tab.fixture.errors.toStdString();
        tab.click(tab.item("reportButton"));
        auto* sheet = tab.find("diagnosticsSheet");
        ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
        QTest::keyClick(&tab.window, key);
        EXPECT_TRUE(waitUntil([&] { return !sheet->property("visible").toBool(); })) << key;
        EXPECT_EQ(composer.arguments(300), QStringList()) << key;
        EXPECT_TRUE(tab.calls().isEmpty());
    }
}
