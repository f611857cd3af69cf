// The Trash watcher and the Finder extension reaching the running program, as on a desktop: under a
// virtual X display and a private session bus, the watcher started from its autostart entry, a
// notification server of the test's own that clicks the notice, and the desktop's own opener, which
// finds the program through the desktop entry it registered and starts it, which hands the URL to the
// running copy.
#include "TessaryUI/MacCalls/LoginItem.h"
#include "Uninstall/app/tests/XWindowPicture.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"
#include "testsupport/notices/NotificationServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

template <typename Done>
bool trashWatchServeUntil(Done done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return done();
}

// The arguments of an autostart entry's Exec value, unquoted as the Desktop Entry rules read them.
std::vector<std::string> execArguments(const std::string& entry)
{
    const auto start = entry.find("\nExec=");
    const std::string value = entry.substr(start + 6, entry.find('\n', start + 6) - start - 6);
    std::string unescaped;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '\\' && at + 1 < value.size() && value[at + 1] == '\\')
            ++at;
        unescaped += value[at];
    }
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    for (std::size_t at = 0; at < unescaped.size(); ++at) {
        const char c = unescaped[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted && c == '\\' && at + 1 < unescaped.size()) {
            current += unescaped[++at];
        } else if (c == '%' && at + 1 < unescaped.size() && unescaped[at + 1] == '%') {
            current += '%';
            ++at;
        } else if (!quoted && c == ' ') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    arguments.push_back(current);
    return arguments;
}

void endProcess(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

TEST(TrashWatchEndToEnd, AClickOnTheNoticeShowsWhatTheTrashedAppLeftAndFolderlensChoosesAnApp)
{
    if (qEnvironmentVariable("UNINSTALL_TRASHWATCH_RUN") != QStringLiteral("1") ||
        qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs under a virtual X display and a private bus (its own test run)";
    static int argc = 1;
    static char programName[] = "UninstallApp_tests";
    static char* argv[] = {programName, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    testsupport::NotificationServer server;
    ASSERT_TRUE(server.registered());

    testsupport::TempFolder home;
    const fs::path mac = home.path() / "Library/Caches/Tessary/uninstall-fixtures/trashwatch/Mac";
    fs::create_directories(mac.parent_path());
    QProcess demo;
    demo.start(UNINSTALL_DEMO_MAC_PROGRAM, {QString::fromStdString(mac.string())});
    ASSERT_TRUE(demo.waitForFinished(60000) && demo.exitCode() == 0);
    fs::path trash;
    for (const auto& user : fs::directory_iterator(mac / "Users"))
        if (fs::exists(user.path() / ".Trash"))
            trash = user.path() / ".Trash";
    ASSERT_FALSE(trash.empty());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home.path() / "config").string()));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home.path() / "data").string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The generic desktop: the opener goes by the registered handler, not by a desktop's own tool.
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("DESKTOP_SESSION"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(UNINSTALL_PROGRAM, {QStringLiteral("--roots"), QString::fromStdString(mac.string()),
                                      QStringLiteral("--full-disk-access"), QStringLiteral("on")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(program.processId())});
    search.waitForFinished(30000);
    const unsigned long window =
        QString::fromLocal8Bit(search.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 0, 0).toULong();
    ASSERT_NE(window, 0u) << "the main window never showed";
    const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    const auto picture = [&](const std::string& name) {
        QImage image;
        const auto shot = apptests::pictureOfWindow(display, window);
        if (!shot)
            return image;
        image = QImage(shot->width, shot->height, QImage::Format_RGB32);
        for (int y = 0; y < shot->height; ++y)
            for (int x = 0; x < shot->width; ++x)
                image.setPixel(x, y, 0xff000000u | shot->at(x, y));
        if (const QString folder = qEnvironmentVariable("UNINSTALL_PICTURES"); !folder.isEmpty())
            image.save(folder + QStringLiteral("/") + QString::fromStdString(name) + QStringLiteral(".png"));
        return image;
    };
    // What the window shows once it has stopped changing for a second.
    const auto settled = [&](const std::string& name) {
        QImage last;
        int same = 0;
        trashWatchServeUntil(
            [&] {
                trashWatchServeUntil([] { return false; }, 500);
                const QImage now = picture(name);
                same = !now.isNull() && now == last ? same + 1 : 0;
                last = now;
                return same >= 2;
            },
            30000);
        return last;
    };
    const QImage before = settled("trashwatch-before");

    // The running copy made itself the handler of its URLs, in an entry the desktop's validator passes.
    const fs::path entry = home.path() / "data/applications/com.kelvarine.tessary.uninstall.desktop";
    ASSERT_TRUE(fs::exists(entry));
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {QString::fromStdString(entry.string())});
    ASSERT_TRUE(validate.waitForFinished(10000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    EXPECT_TRUE(validate.readAll().isEmpty());
    QProcess query;
    query.setProcessEnvironment(environment);
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/harrowly-uninstall")});
    ASSERT_TRUE(query.waitForFinished(10000));
    EXPECT_EQ(query.readAllStandardOutput().trimmed().toStdString(), entry.filename().string());

    // The watcher, started as the desktop starts it at login: from its autostart entry.
    const std::string id = "com.kelvarine.tessary.uninstall.trashwatch";
    tessary::ui::LoginItem::registerHelper(id, BINSENTRY_PROGRAM, {"--watch", trash.string()});
    {
        const testsupport::ScopedEnvironment config{{"XDG_CONFIG_HOME", (home.path() / "config").string()}};
        const tessary::ui::LoginItem items(false, "com.kelvarine.tessary.uninstall", UNINSTALL_PROGRAM);
        ASSERT_TRUE(items.set(id, true));
    }
    std::ifstream entryFile(home.path() / "config/autostart" / (id + ".desktop"));
    const std::string autostart((std::istreambuf_iterator<char>(entryFile)), std::istreambuf_iterator<char>());
    const auto exec = execArguments(autostart);
    ASSERT_EQ(exec, (std::vector<std::string>{BINSENTRY_PROGRAM, "--watch", trash.string()}));
    QProcess watcher;
    watcher.setProcessEnvironment(environment);
    QStringList watcherArguments;
    for (std::size_t index = 1; index < exec.size(); ++index)
        watcherArguments << QString::fromStdString(exec[index]);
    watcher.start(QString::fromStdString(exec.front()), watcherArguments);
    ASSERT_TRUE(watcher.waitForStarted(10000));
    trashWatchServeUntil([] { return false; }, 1000);

    // Clipwise dragged to the Trash: one notice, whose click shows what it left.
    fs::rename(mac / "Applications/Clipwise.app", trash / "Clipwise.app");
    ASSERT_TRUE(trashWatchServeUntil([&] { return !server.shown().empty(); }, 15000));
    EXPECT_EQ(server.shown().front().summary, QStringLiteral("Clipwise is in the Trash"));
    server.click(server.shown().front().id);
    EXPECT_TRUE(trashWatchServeUntil([&] { return picture("trashwatch-leftovers") != before; }, 20000))
        << "the running program shows the trashed app's leftovers";
    const QImage shown = settled("trashwatch-leftovers");

    // Folderlens's item on an app of the Applications folder: that app is chosen.
    QProcess lens;
    lens.setProcessEnvironment(environment);
    // What it starts outlives it: its output goes nowhere rather than into a pipe closed behind it.
    lens.setStandardOutputFile(QProcess::nullDevice());
    lens.setStandardErrorFile(QProcess::nullDevice());
    lens.start(FOLDERLENS_PROGRAM,
               {QStringLiteral("--review"), QString::fromStdString((mac / "Applications/Draftboard.app").string())});
    ASSERT_TRUE(lens.waitForFinished(10000));
    EXPECT_EQ(lens.exitCode(), 0);
    // The opener starts the program, which hands the URL on: the window changes once it has.
    EXPECT_TRUE(trashWatchServeUntil([&] { return picture("folderlens-chosen") != shown; }, 20000))
        << "the running program shows the app chosen in the file manager";
    settled("folderlens-chosen");

    endProcess(watcher);
    endProcess(program);
}
