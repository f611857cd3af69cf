// The program itself under a virtual X display, driven by keys and clicks from another X client:
// an app is uninstalled from the window and put back from the removal log, Control-Q quits, and a
// later start's URL brings the apps back.
#include "Uninstall/app/tests/SpokenTree.h"
#include "Uninstall/app/tests/XTools.h"
#include "Uninstall/app/tests/XWindowPicture.h"
#include "UninstallCore/journal/JournalFile.h"
#include "platform/json/JSON.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"

#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::uint64_t inodeOf(const fs::path& path)
{
    struct stat facts {};
    return ::lstat(path.c_str(), &facts) == 0 ? facts.st_ino : 0;
}

// The runs of the journal the program keeps below the home folder (a Mac in a folder keeps it in that
// Mac's own home, which lies in the home's fixture cache); empty while there is none.
// The runs of the journal the program keeps below the home folder, as their stored objects: read as the
// program reads them, from journal.json and the changes that follow it.
std::vector<platform::JSON> journalRuns(const fs::path& home)
{
    std::error_code error;
    for (fs::recursive_directory_iterator item(home, error), end; item != end; item.increment(error))
        if (item->path().filename() == uninstall::JournalFile::fileName) {
            const uninstall::Journal journal = uninstall::JournalFile(item->path().parent_path(), "tests").load();
            const platform::json::DateCodingScope dates(platform::json::DateCoding::iso8601);
            std::vector<platform::JSON> runs;
            for (const auto& run : journal.runs)
                runs.push_back(platform::json::encode(run));
            return runs;
        }
    return {};
}

// Foo with a file in each of three Library folders, and Bar beside it when asked for, written as a Mac
// into `macFolder`, whose Trash is made.
struct FooMac {
    fs::path userHome;
    fs::path trash;
    /// Foo's items, the app first.
    std::vector<fs::path> items;
    /// The inode of each item as it was written.
    std::map<fs::path, std::uint64_t> inodes;
};

FooMac writeFooMac(const fs::path& macFolder, bool withBar)
{
    testsupport::FixtureMac mac;
    mac.userApp("Foo", "com.example.foo").executable("Foo");
    // Bar comes first in the list: a search the field lost would choose it.
    if (withBar)
        mac.userApp("Bar", "com.example.bar").executable("Bar");
    const std::string library = mac.userLibrary().string();
    mac.fs()->addFile(library + "/Preferences/com.example.foo.plist", "prefs");
    mac.fs()->addFile(library + "/Caches/com.example.foo/cache.db", std::string(3000, 'c'));
    mac.fs()->addFile(library + "/Application Support/com.example.foo/data.json", "{}");
    const uninstall::Roots roots = testsupport::DiskMac::write(mac, macFolder);
    FooMac written{.userHome = roots.home.string(), .trash = roots.trash().string(), .items = {}, .inodes = {}};
    fs::create_directories(written.trash);
    written.items = {written.userHome / "Applications/Foo.app",
                     written.userHome / "Library/Preferences/com.example.foo.plist",
                     written.userHome / "Library/Caches/com.example.foo",
                     written.userHome / "Library/Application Support/com.example.foo"};
    for (const fs::path& item : written.items)
        written.inodes[item] = inodeOf(item);
    return written;
}

// Starts the program at `home` on the Mac laid out in `macFolder`, with Full Disk Access on (the sheet
// that asks for it would come first) and the arguments given after those; its main window, empty when
// none showed.
QString startProgram(QProcess& program, const fs::path& home, const fs::path& macFolder, const QStringList& more = {})
{
    x_tools::runsAt(program, home);
    program.start(UNINSTALL_PROGRAM, QStringList{QStringLiteral("--roots"), QString::fromStdString(macFolder.string()),
                                                 QStringLiteral("--full-disk-access"), QStringLiteral("on")} +
                                         more);
    if (!program.waitForStarted(10000)) {
        ADD_FAILURE() << "the program did not start";
        return {};
    }
    return x_tools::windowOf(program);
}

} // namespace

TEST(EndToEnd, UninstallsAnAppFromTheWindowAndPutsItBackFromTheLog)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs under a virtual X display (the xvfb run)";
    testsupport::TempFolder home;
    const fs::path macFolder = home.path() / "Library/Caches/Tessary/uninstall-fixtures/endtoend/Mac";
    auto [userHome, trash, items, inodes] = writeFooMac(macFolder, false);
    // An app that root owns moves only with a password; this one is the user's, whoever runs the tests.
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(items[0].c_str(), 501, 20), 0);
    }

    QProcess program;
    const QString window = startProgram(program, home.path(), macFolder, {QString::fromStdString(items[0].string())});
    ASSERT_FALSE(window.isEmpty()) << "the main window never showed\n" << program.readAllStandardError().toStdString();
    // The window gives the desktop the application's icon, drawn once the window has shown.
    std::optional<apptests::WindowPicture> icon;
    EXPECT_TRUE(x_tools::waitFor(
        [&] {
            icon = apptests::iconOfWindow(qEnvironmentVariable("DISPLAY").toStdString(), window.toULong());
            return icon.has_value();
        },
        10000))
        << "the window has no icon";
    if (icon) {
        EXPECT_EQ(icon->width, 256);
        EXPECT_EQ(icon->height, 256);
        EXPECT_NE(std::ranges::count(icon->pixels, icon->pixels.front()), std::ssize(icon->pixels))
            << "the icon is drawn";
    }
    const auto click = [&](int x, int y) {
        x_tools::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                          QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    };

    // The flow bar's "Uninstall Foo" at the window's bottom right, pressed until Foo's files are found.
    const auto trashed = [&] { return std::distance(fs::directory_iterator(trash), fs::directory_iterator()); };
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            if (trashed() == 0)
                click(1040, 684);
            return trashed() == 4 && journalRuns(home.path()).size() == 1;
        },
        60000))
        << trashed() << " items in the Trash";
    const auto runs = journalRuns(home.path());
    EXPECT_EQ(runs.front()["entries"].size(), 4u);
    for (const fs::path& item : items)
        EXPECT_FALSE(fs::exists(fs::symlink_status(item))) << item;

    // The log's "Put Back Last Removal" by Return, which the log offers once the removal's sweep has
    // ended: the log is clicked and Return pressed again until the items start coming back.
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            if (trashed() == 4) {
                click(35, 265);
                x_tools::xdotool({QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Return")});
                x_tools::waitFor([&] { return trashed() < 4; }, 2000);
            }
            const auto now = journalRuns(home.path());
            return trashed() == 0 && now.size() == 1 && now.front().contains("putBack");
        },
        60000))
        << trashed() << " items in the Trash";
    for (const fs::path& item : items)
        EXPECT_EQ(inodeOf(item), inodes[item]) << item << " is back where it was, the same item";

    program.terminate();
    program.waitForFinished(10000);
}

TEST(EndToEnd, UninstallsWithTheMenuKeysOnlyOutsideTheFindFieldAndPutsBackWithControlZ)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs under a virtual X display (the xvfb run)";
    testsupport::TempFolder home;
    const fs::path macFolder = home.path() / "Library/Caches/Tessary/uninstall-fixtures/endtoend/Mac";
    auto [userHome, trash, items, inodes] = writeFooMac(macFolder, true);
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(items[0].c_str(), 501, 20), 0);
        ASSERT_EQ(::chown((userHome / "Applications/Bar.app").c_str(), 501, 20), 0);
    }

    QProcess program;
    const QString window = startProgram(program, home.path(), macFolder);
    ASSERT_FALSE(window.isEmpty()) << "the main window never showed\n" << program.readAllStandardError().toStdString();
    // Keys as the keyboard sends them, to the focused window.
    const auto keys = [&](const QStringList& names) { x_tools::typeInto(window, names, 60); };
    const auto trashed = [&] { return std::distance(fs::directory_iterator(trash), fs::directory_iterator()); };
    // The find field filters the list once its first load has ended.
    QByteArray said;
    ASSERT_TRUE(x_tools::waitForSaid(program, said, "probe list", 60000)) << "the window never showed the loaded list\n"
                                                                          << said.toStdString();

    keys({QStringLiteral("ctrl+f")});
    x_tools::xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("Foo Bar")});
    // In the field Control-Backspace takes the word "Bar" and nothing else: no app moves.
    keys({QStringLiteral("ctrl+BackSpace")});
    QThread::msleep(1500);
    EXPECT_EQ(trashed(), 0) << "Control-Backspace in the find field uninstalled";

    // Down hands the keyboard to the list, Down again chooses its first row: Foo, which "Foo " alone
    // shows. Uninstall is ready once Foo's files are found.
    // Asked again until it is: the keys go on choosing Foo, the one row.
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            if (trashed() == 0)
                keys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("ctrl+BackSpace")});
            return trashed() == 4 && journalRuns(home.path()).size() == 1;
        },
        30000))
        << trashed() << " items in the Trash";
    EXPECT_EQ(journalRuns(home.path()).front()["entries"].size(), 4u);
    for (const fs::path& item : items)
        EXPECT_FALSE(fs::exists(fs::symlink_status(item))) << item;
    EXPECT_TRUE(fs::exists(userHome / "Applications/Bar.app"));

    // Control-Z puts the last removal back once its sweep has ended.
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            const auto runs = journalRuns(home.path());
            if (trashed() != 0)
                keys({QStringLiteral("ctrl+z")});
            return trashed() == 0 && runs.size() == 1 && runs.front().contains("putBack");
        },
        30000))
        << trashed() << " items in the Trash";
    for (const fs::path& item : items)
        EXPECT_EQ(inodeOf(item), inodes[item]) << item << " is back where it was, the same item";

    // Control-Q quits the program, which ends well.
    keys({QStringLiteral("ctrl+q")});
    const bool quit = program.waitForFinished(30000);
    if (!quit) {
        program.kill();
        program.waitForFinished(10000);
    }
    ASSERT_TRUE(quit) << "Control-Q left the program running";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

// The row of the apps list that the keys stand on is the one a screen reader is told has the focus, with
// an app ticked too, where no row is drawn as chosen: Down moves it, and Space ticks that row.
TEST(EndToEnd, TheAppsListTellsTheRowOfItsKeysAsTheFocusedOne)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs under a virtual X display (the xvfb run)";
    apptests::AccessibilityBus spoken;
    ASSERT_TRUE(spoken.started()) << "no accessibility bus on the tests' session bus (at-spi2-core)";
    testsupport::TempFolder home;
    const fs::path macFolder = home.path() / "Library/Caches/Tessary/uninstall-fixtures/spoken/Mac";
    writeFooMac(macFolder, true);

    QProcess program;
    QString window;
    {
        const testsupport::ScopedEnvironment told({{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}});
        window = startProgram(program, home.path(), macFolder);
    }
    ASSERT_FALSE(window.isEmpty()) << "the main window never showed\n" << program.readAllStandardError().toStdString();
    QByteArray said;
    ASSERT_TRUE(x_tools::waitForSaid(program, said, "probe list", 60000)) << "the window never showed the loaded list\n"
                                                                          << said.toStdString();
    const auto keys = [&](const QStringList& names) { x_tools::typeInto(window, names, 100); };
    const auto focused = [&] { return spoken.focusedRow(program.processId(), QStringLiteral("Apps")); };
    const auto focusedIs = [&](const char* name, const char* description) {
        const auto row = focused();
        return row && row->name == QLatin1String(name) && row->description == QLatin1String(description);
    };

    // The find field's Down hands the keys to the list, the next Down chooses Bar, the first row, and
    // Space ticks it.
    keys({QStringLiteral("ctrl+f"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("space")});
    EXPECT_TRUE(x_tools::waitFor([&] { return focusedIs("Bar", "Ticked"); }, 10000))
        << "focused: " << (focused() ? focused()->name.toStdString() : "none");
    keys({QStringLiteral("Down")});
    EXPECT_TRUE(x_tools::waitFor([&] { return focusedIs("Foo", "Not ticked"); }, 10000))
        << "focused after Down: " << (focused() ? focused()->name.toStdString() : "none");
    keys({QStringLiteral("space")});
    EXPECT_TRUE(x_tools::waitFor([&] { return focusedIs("Foo", "Ticked"); }, 10000))
        << "focused after Space: " << (focused() ? focused()->name.toStdString() : "none");

    program.terminate();
    program.waitForFinished(10000);
}

TEST(EndToEnd, RemovesTickedLeftoversFromTheLeftoversAreaByKeys)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs under a virtual X display (the xvfb run)";
    testsupport::TempFolder home;
    const fs::path macFolder = home.path() / "Library/Caches/Tessary/uninstall-fixtures/leftovers/Mac";
    // Two leftovers of an app whose container names it, an installer, and an app to load.
    testsupport::FixtureMac mac;
    mac.userApp("Foo", "com.example.foo").executable("Foo");
    mac.containerMetadata("com.example.notesmith", "com.example.notesmith");
    mac.fs()->addFile(mac.userLibrary("Caches/com.example.notesmith/Cache.db").string(), std::string(4096, 'c'),
                      std::nullopt, 40);
    mac.fs()->addFile(mac.roots().home.appending("Downloads/Notesmith-3.2.dmg").string(), std::string(16384, 'd'),
                      std::nullopt, 40);
    const uninstall::Roots roots = testsupport::DiskMac::write(mac, macFolder);
    const fs::path userHome = roots.home.string();
    const fs::path trash = roots.trash().string();
    fs::create_directories(trash);
    const std::vector<fs::path> ticked{userHome / "Library/Containers/com.example.notesmith",
                                       userHome / "Library/Caches/com.example.notesmith",
                                       userHome / "Downloads/Notesmith-3.2.dmg"};

    QProcess program;
    const QString window = startProgram(program, home.path(), macFolder);
    ASSERT_FALSE(window.isEmpty()) << "the main window never showed\n" << program.readAllStandardError().toStdString();
    const auto keys = [&](const QString& key) {
        x_tools::xdotool({QStringLiteral("key"), QStringLiteral("--window"), window, key});
        QThread::msleep(300);
    };

    // Ctrl+2 shows the leftovers, Ctrl+A (the Edit menu's Select All) ticks every one, Return presses
    // the bar's Remove and Return again answers the confirmation; pressed again until the items went, as
    // the search may not have answered yet.
    const auto trashed = [&] { return std::distance(fs::directory_iterator(trash), fs::directory_iterator()); };
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            if (trashed() == 0) {
                keys(QStringLiteral("ctrl+2"));
                keys(QStringLiteral("ctrl+a"));
                keys(QStringLiteral("Return"));
                keys(QStringLiteral("Return"));
            }
            return trashed() == 3 && journalRuns(home.path()).size() == 1;
        },
        20000))
        << trashed() << " items in the Trash";
    for (const fs::path& item : ticked)
        EXPECT_FALSE(fs::exists(fs::symlink_status(item))) << item;
    const auto runs = journalRuns(home.path());
    EXPECT_EQ(runs.front()["purpose"], "leftovers");
    EXPECT_EQ(runs.front()["entries"].size(), 3u);
    EXPECT_TRUE(runs.front()["appNames"].empty()) << "the log titles the run \"Leftovers\"";

    // Ctrl+Z puts them back once the run's sweep has ended; asked again until it has.
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            if (trashed() != 0)
                keys(QStringLiteral("ctrl+z"));
            const auto now = journalRuns(home.path());
            return trashed() == 0 && now.size() == 1 && now.front().contains("putBack");
        },
        30000))
        << trashed() << " items in the Trash";
    for (const fs::path& item : ticked)
        EXPECT_TRUE(fs::exists(fs::symlink_status(item))) << item << " is back";

    program.terminate();
    program.waitForFinished(10000);
}

namespace {

// The Apps tile's symbol in a window's picture, drawn on the accent while the apps show.
std::vector<std::uint32_t> tilesOf(const apptests::WindowPicture& picture)
{
    std::vector<std::uint32_t> tile;
    for (int y = 72; y < std::min(picture.height, 100); ++y)
        for (int x = 16; x < std::min(picture.width, 56); ++x)
            tile.push_back(picture.at(x, y));
    return tile;
}

} // namespace

// A quit asked while a removal works is carried out once the work stops, unless the user keeps going; a
// second quit after Keep Going is asked again and carried out too. The removal works here while Foo,
// open, does not quit when the menu's Uninstall asks it to: Uninstall waits for it, then gives up and
// moves nothing.
TEST(EndToEnd, AQuitAskedWhileARemovalWorksGoesOnOnceItStops)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs under a virtual X display (the xvfb run)";
    for (const bool askedTwice : {false, true}) {
        SCOPED_TRACE(askedTwice ? "kept going, then asked again" : "asked once");
        testsupport::TempFolder home;
        const fs::path macFolder = home.path() / "Library/Caches/Tessary/uninstall-fixtures/endtoend/Mac";
        auto [userHome, trash, items, inodes] = writeFooMac(macFolder, false);
        if (::getuid() == 0) {
            ASSERT_EQ(::chown(items[0].c_str(), 501, 20), 0);
        }
        // Foo is open: a shell of its own, which notes each request to quit and stays.
        const fs::path holder = items[0] / "Contents/MacOS/Holder";
        fs::copy_file("/bin/bash", holder);
        const fs::path asked = home.path() / "asked-to-quit";
        QProcess foo;
        foo.start(QString::fromStdString(holder.string()),
                  {QStringLiteral("-c"), QString::fromStdString("trap 'echo term >> \"" + asked.string() +
                                                                "\"' TERM; while :; do sleep 1 & wait $!; done")});
        ASSERT_TRUE(foo.waitForStarted(10000));

        QProcess program;
        const QString window =
            startProgram(program, home.path(), macFolder, {QString::fromStdString(items[0].string())});
        ASSERT_FALSE(window.isEmpty()) << "the main window never showed\n"
                                       << program.readAllStandardError().toStdString();
        const auto keys = [&](const QString& key) {
            x_tools::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            x_tools::xdotool({QStringLiteral("key"), QStringLiteral("--window"), window, key});
        };
        // The menu's Uninstall asks Foo to quit, without forcing it, and waits for it: pressed until Foo
        // is asked.
        ASSERT_TRUE(x_tools::waitFor(
            [&] {
                if (!fs::exists(asked))
                    keys(QStringLiteral("ctrl+BackSpace"));
                return fs::exists(asked);
            },
            20000))
            << "Foo was never asked to quit";
        keys(QStringLiteral("ctrl+q"));
        if (askedTwice) {
            // Escape is Keep Going; the second Control-Q asks again.
            QThread::msleep(300);
            keys(QStringLiteral("Escape"));
            QThread::msleep(300);
            keys(QStringLiteral("ctrl+q"));
        }
        EXPECT_FALSE(program.waitForFinished(300)) << "a quit while the removal works is refused";
        const bool ended = program.waitForFinished(30000);
        if (!ended) {
            program.kill();
            program.waitForFinished(10000);
        }
        foo.kill();
        foo.waitForFinished(10000);
        ASSERT_TRUE(ended) << "the quit the user asked for was dropped when the removal stopped";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(fs::exists(items[0])) << "Foo, still open, stayed";
    }
}

namespace {

// The processes of the program running on that Mac, other than `but`, with their arguments after the
// program's path.
std::map<int, std::vector<std::string>> programsOn(const fs::path& macFolder, qint64 but)
{
    std::map<int, std::vector<std::string>> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit) || std::stoi(name) == but)
            continue;
        std::ifstream file(entry.path() / "cmdline");
        std::vector<std::string> arguments;
        for (std::string argument; std::getline(file, argument, '\0');)
            arguments.push_back(argument);
        if (arguments.size() > 1 && arguments.front() == UNINSTALL_PROGRAM &&
            std::find(arguments.begin(), arguments.end(), macFolder.string()) != arguments.end())
            found.emplace(std::stoi(name), std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
    return found;
}

} // namespace

// Quit and Reopen on the Full Disk Access sheet ends this copy and starts a new one on the same Mac with
// the same set-up, but not the request the first start served: the shortcut's switch is not asked again.
TEST(EndToEnd, QuitAndReopenStartsANewCopyWithoutTheRequestsServed)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs under a virtual X display (the xvfb run)";
    testsupport::TempFolder home;
    const fs::path macFolder = home.path() / "Library/Caches/Tessary/uninstall-fixtures/endtoend/Mac";
    writeFooMac(macFolder, false);
    QProcess program;
    x_tools::runsAt(program, home.path());
    // The new copy writes where this one does: to a file, as a pipe that this test closes once this copy
    // has ended would end the new copy at its first line.
    const fs::path said = home.path() / "program-said.txt";
    program.setStandardOutputFile(QString::fromStdString(said.string()), QIODevice::Append);
    program.setStandardErrorFile(QString::fromStdString(said.string()), QIODevice::Append);
    program.start(UNINSTALL_PROGRAM,
                  {QStringLiteral("--roots"), QString::fromStdString(macFolder.string()),
                   QStringLiteral("--full-disk-access"), QStringLiteral("off"), QStringLiteral("--find-leftovers")});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString window = x_tools::windowOf(program);
    ASSERT_FALSE(window.isEmpty()) << "the main window never showed\n" << testsupport::contentOf(said);
    // The sheet's "Quit and Reopen" at its bottom left, where it rests once the sheet has come down,
    // clicked until this copy ends.
    const bool ended = x_tools::waitFor(
        [&] {
            if (program.state() == QProcess::NotRunning)
                return true;
            x_tools::xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("330"),
                              QStringLiteral("572"), QStringLiteral("click"), QStringLiteral("1")});
            return program.waitForFinished(1000);
        },
        60000);
    std::map<int, std::vector<std::string>> reopened;
    x_tools::waitFor(
        [&] {
            reopened = programsOn(macFolder, program.processId());
            return !reopened.empty();
        },
        60000);
    // The new copy is this test's to end, whatever the outcome.
    for (const auto& [pid, arguments] : reopened)
        ::kill(pid, SIGTERM);
    if (!ended) {
        program.kill();
        program.waitForFinished(10000);
    }
    ASSERT_TRUE(ended) << "Quit and Reopen left this copy running";
    ASSERT_EQ(reopened.size(), 1u) << "one new copy starts; the copies said:\n" << testsupport::contentOf(said);
    EXPECT_EQ(reopened.begin()->second,
              (std::vector<std::string>{"--roots", macFolder.string(), "--full-disk-access", "off"}));
}

// The demo Mac's window: Ctrl+2 shows the leftovers, a later start of the program with an app's URL
// brings the apps back with that app chosen, and Ctrl+Q ends the program.
TEST(EndToEnd, ALaterStartsURLBringsTheAppsBackAndTheSettingsWindowOpensWholeAndQuitsOnControlQ)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs under a virtual X display (the xvfb run)";
    testsupport::TempFolder home;
    const fs::path mac = home.path() / "Library/Caches/Tessary/uninstall-fixtures/areas/Mac";
    fs::create_directories(mac.parent_path());
    QProcess demo;
    demo.start(UNINSTALL_DEMO_MAC_PROGRAM, {QString::fromStdString(mac.string())});
    ASSERT_TRUE(demo.waitForFinished(60000) && demo.exitCode() == 0);

    QProcess program;
    const QString window = startProgram(program, home.path(), mac);
    ASSERT_FALSE(window.isEmpty()) << "the main window never showed\n" << program.readAllStandardError().toStdString();
    const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
    // The window once it is drawn and has stopped changing, kept as a picture under the name when pictures
    // are asked for. A window mapped before its first frame reads as one colour, however long it stays so.
    const auto settled = [&](const char* name) {
        std::optional<apptests::WindowPicture> last;
        int same = 0;
        const auto drawn = [](const apptests::WindowPicture& picture) {
            return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                               [&](std::uint32_t pixel) { return pixel != picture.pixels.front(); });
        };
        x_tools::waitFor(
            [&] {
                QThread::msleep(400);
                auto now = apptests::pictureOfWindow(display, window.toULong());
                same = now && drawn(*now) && last && now->pixels == last->pixels ? same + 1 : 0;
                last = std::move(now);
                return same >= 2;
            },
            30000);
        if (const QString folder = qEnvironmentVariable("UNINSTALL_PICTURES"); last && !folder.isEmpty()) {
            QImage image(last->width, last->height, QImage::Format_RGB32);
            for (int y = 0; y < last->height; ++y)
                for (int x = 0; x < last->width; ++x)
                    image.setPixel(x, y, 0xff000000u | last->at(x, y));
            image.save(folder + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral(".png"));
        }
        return last;
    };
    const auto keysTo = [](const QString& target, const QString& key) {
        x_tools::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), target});
        x_tools::xdotool({QStringLiteral("key"), QStringLiteral("--window"), target, key});
    };
    const auto keys = [&](const QString& key) { keysTo(window, key); };

    const auto apps = settled("areas-apps");
    ASSERT_TRUE(apps);
    keys(QStringLiteral("ctrl+2"));
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            const auto now = apptests::pictureOfWindow(display, window.toULong());
            return now && tilesOf(*now) != tilesOf(*apps);
        },
        20000))
        << "Ctrl+2 marks another tile";
    const auto leftovers = settled("areas-leftovers");
    ASSERT_TRUE(leftovers);

    // A later start hands the URL to this one and ends at once.
    QProcess later;
    x_tools::runsAt(later, home.path());
    const std::string clipwise = "harrowly-uninstall://app?path=" + (mac / "Applications/Clipwise.app").string();
    later.start(UNINSTALL_PROGRAM,
                {QStringLiteral("--roots"), QString::fromStdString(mac.string()), QString::fromStdString(clipwise)});
    ASSERT_TRUE(later.waitForFinished(20000));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(x_tools::waitFor(
        [&] {
            const auto now = apptests::pictureOfWindow(display, window.toULong());
            return now && tilesOf(*now) == tilesOf(*apps);
        },
        20000))
        << "the Apps tile is marked again";
    const auto chosen = settled("areas-apps-chosen");
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(tilesOf(*chosen) == tilesOf(*apps)) << "the Apps tile stays marked";
    EXPECT_NE(chosen->pixels, apps->pixels) << "Clipwise is chosen";

    // Ctrl+, opens the settings window, and Ctrl+Q quits from it as from the main one.
    keys(QStringLiteral("ctrl+comma"));
    QString settingsWindow;
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            for (const QString& found : x_tools::windowsOf(program))
                if (found != window)
                    settingsWindow = found;
            return !settingsWindow.isEmpty();
        },
        20000))
        << "Ctrl+, opens the settings window";
    // As tall as its tab, however small the window was when it was first mapped.
    EXPECT_TRUE(x_tools::waitFor(
        [&] {
            const auto picture = apptests::pictureOfWindow(display, settingsWindow.toULong());
            return picture && picture->height > 200;
        },
        20000))
        << "the settings window grows to its tab";
    keysTo(settingsWindow, QStringLiteral("ctrl+q"));
    EXPECT_TRUE(program.waitForFinished(20000)) << "Ctrl+Q quits";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
}
