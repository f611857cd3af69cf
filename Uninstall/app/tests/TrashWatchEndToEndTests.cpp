// The Trash watcher and the Finder extension reaching the running program, as on a desktop: under a
// virtual X display and a private session bus, the watcher started from its autostart entry, a
// notification server of the test's own that clicks the notice, the items the program put in the file
// managers' menus run as each manager runs them, and the desktop's own opener, which finds the program
// through the desktop entry it registered and starts it, which hands the URL to the running copy.
#include "TessaryUI/MacCalls/LoginItem.h"
#include "Uninstall/app/tests/EventLoop.h"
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

// The selected item in place of each of a command line's codes, "%%" a "%", as Nemo and Thunar put it
// in before GLib splits the line; GLib reads the shell's quotes.
std::string withSelection(const std::string& line, char code, const std::string& item)
{
    std::string quoted = "'";
    for (const char c : item)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    std::string expanded;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '%' && at + 1 < line.size() && (line[at + 1] == code || line[at + 1] == '%'))
            expanded += line[++at] == '%' ? std::string("%") : quoted;
        else
            expanded += line[at];
    }
    return expanded;
}

// A key file's value as GLib reads it: its escapes undone, "\;" too, as in a list.
std::string keyFileValue(const std::string& file, const std::string& key)
{
    const auto start = file.find("\n" + key + "=");
    if (start == std::string::npos)
        return "";
    const auto from = start + key.size() + 2;
    const std::string value = file.substr(from, file.find('\n', from) - from);
    std::string read;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] != '\\' || at + 1 == value.size()) {
            read += value[at];
            continue;
        }
        const char next = value[++at];
        read += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next == 's' ? ' ' : next;
    }
    return read;
}

void endProcess(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

// The whole road on a Mac in the folder `macFolder` of the fixture cache.
void clickTheNoticeAndChooseAnAppInEachFileManager(const std::string& macFolder)
{
    app_tests::application();
    testsupport::NotificationServer server;
    ASSERT_TRUE(server.registered());

    testsupport::TempFolder home;
    const fs::path mac = home.path() / "Library/Caches/Tessary/uninstall-fixtures" / macFolder / "Mac";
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
    // The four file managers are present, and Thunar has an action of the user's own.
    const fs::path managers = home.path() / "managers";
    fs::create_directories(managers);
    for (const char* manager : {"nautilus", "nemo", "dolphin", "thunar"}) {
        std::ofstream(managers / manager) << "#!/bin/sh\n";
        fs::permissions(managers / manager, fs::perms::owner_all);
    }
    environment.insert(QStringLiteral("PATH"), QString::fromStdString(managers.string()) + QStringLiteral(":") +
                                                   environment.value(QStringLiteral("PATH")));
    const fs::path thunar = home.path() / "config/Thunar/uca.xml";
    fs::create_directories(thunar.parent_path());
    std::ofstream(thunar) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action><icon></icon><name>Open "
                             "Terminal Here</name><unique-id>1-1</unique-id><command>exo-open --working-directory %f "
                             "--launch TerminalEmulator</command><directories/></action>\n</actions>\n";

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

    // The program put Folderlens's item in each file manager's menu, each file well-formed for it.
    const fs::path data = home.path() / "data";
    const fs::path nautilus = data / "nautilus/scripts/Review Its Files in Uninstall";
    const fs::path nemo = data / "nemo/actions/com.kelvarine.tessary.uninstall.findersync.nemo_action";
    const fs::path dolphin = data / "kio/servicemenus/com.kelvarine.tessary.uninstall.findersync.desktop";
    const auto output = [&](const std::string& tool, const std::vector<std::string>& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList given;
        for (const auto& argument : arguments)
            given << QString::fromStdString(argument);
        process.start(QString::fromStdString(tool), given);
        const bool ended = process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit;
        return std::pair<int, std::string>{ended ? process.exitCode() : -1, process.readAll().toStdString()};
    };
    const auto text = [](const fs::path& file) {
        std::ifstream stream(file);
        return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(output("/bin/sh", {"-n", nautilus.string()}), (std::pair<int, std::string>{0, ""}));
    EXPECT_NE(fs::status(nautilus).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(fs::status(dolphin).permissions() & fs::perms::owner_exec, fs::perms::none);
    // A service menu is of KDE's type "Service", whose two keys the validator knows for applications only.
    const std::string onlyForApplications = "\" is present in group \"Desktop Entry\", but the type is \"Service\" "
                                            "while this key is only valid for type \"Application\"\n";
    EXPECT_EQ(output("desktop-file-validate", {dolphin.string()}).second,
              dolphin.string() + ": error: key \"MimeType" + onlyForApplications + dolphin.string() +
                  ": error: key \"Actions" + onlyForApplications);
    EXPECT_EQ(output("xmllint", {"--noout", thunar.string()}), (std::pair<int, std::string>{0, ""}));
    const std::string nemoText = text(nemo);
    ASSERT_TRUE(nemoText.starts_with("[Nemo Action]\n")) << nemoText;
    // A key file: its group, then one key and value a line.
    ASSERT_TRUE(nemoText.ends_with("\n")) << nemoText;
    for (std::size_t line = nemoText.find('\n'); line + 1 < nemoText.size(); line = nemoText.find('\n', line + 1))
        EXPECT_NE(nemoText.substr(line + 1, nemoText.find('\n', line + 1) - line - 1).find('='), std::string::npos)
            << nemoText;
    // Read by xmllint, a reader of its own: the user's action is there, and ours once, with its command.
    const auto xpath = [&](const std::string& path) { return output("xmllint", {"--xpath", path, thunar.string()}); };
    EXPECT_EQ(xpath("count(/actions/action[unique-id='1-1'])"), (std::pair<int, std::string>{0, "1\n"}))
        << text(thunar);
    const std::string ours = "/actions/action[unique-id='com.kelvarine.tessary.uninstall.findersync']";
    EXPECT_EQ(xpath("count(" + ours + ")"), (std::pair<int, std::string>{0, "1\n"})) << text(thunar);
    auto [read, thunarCommand] = xpath("string(" + ours + "/command)");
    ASSERT_EQ(read, 0);
    if (thunarCommand.ends_with("\n"))
        thunarCommand.pop_back();
    ASSERT_FALSE(thunarCommand.empty()) << text(thunar);

    // Nemo's condition, Folderlens's menu rule, passes one app in an Applications folder and nothing else.
    const fs::path apps = mac / "Applications";
    std::string condition = keyFileValue(nemoText, "Conditions");
    ASSERT_TRUE(condition.starts_with("exec ") && condition.ends_with(";")) << condition;
    condition = condition.substr(5, condition.size() - 6);
    EXPECT_EQ(output("/bin/sh", {"-c", withSelection(condition, 'F', (apps / "Skyline VPN.app").string())}).first, 0);
    EXPECT_NE(output("/bin/sh", {"-c", withSelection(condition, 'F', (apps / "Skyline VPN.APP").string())}).first, 0);
    EXPECT_NE(
        output("/bin/sh", {"-c", withSelection(condition, 'F', (home.path() / "Pixel Forge.app").string())}).first, 0);

    // Each item run as its manager runs it on an app, whose name has a blank where it can: the running
    // program shows that app.
    QImage last = shown;
    const auto choose = [&](const std::string& command, const std::vector<std::string>& arguments,
                            const fs::path& folder, const std::string& name) {
        QProcess item;
        item.setProcessEnvironment(environment);
        item.setWorkingDirectory(QString::fromStdString(folder.string()));
        // What it starts outlives it: its output goes nowhere rather than into a pipe closed behind it.
        item.setStandardOutputFile(QProcess::nullDevice());
        item.setStandardErrorFile(QProcess::nullDevice());
        QStringList given;
        for (const auto& argument : arguments)
            given << QString::fromStdString(argument);
        item.start(QString::fromStdString(command), given);
        ASSERT_TRUE(item.waitForFinished(20000)) << name;
        EXPECT_EQ(item.exitCode(), 0) << name;
        // The opener starts the program, which hands the URL on: the window changes once it has.
        EXPECT_TRUE(trashWatchServeUntil([&] { return picture(name) != last; }, 20000))
            << "the running program shows the app chosen in " << name;
        last = settled(name);
    };
    // Nautilus starts its script in the current folder with the selected items' names.
    choose(nautilus.string(), {"Pixel Forge.app"}, apps, "nautilus-chosen");
    choose("/bin/sh", {"-c", withSelection(keyFileValue(nemoText, "Exec"), 'F', (apps / "Skyline VPN.app").string())},
           "/", "nemo-chosen");
    // Dolphin reads its Exec by the Desktop Entry rules, the one selected item in place of "%f".
    auto dolphinExec = execArguments(text(dolphin));
    ASSERT_EQ(dolphinExec.back(), "%f");
    dolphinExec.back() = (apps / "Pixel Forge.app").string();
    choose(dolphinExec.front(), std::vector<std::string>(dolphinExec.begin() + 1, dolphinExec.end()), "/",
           "dolphin-chosen");
    choose("/bin/sh",
           {"-c", withSelection(thunarCommand, 'f', (mac / "Users/fixture/Applications/Quill.app").string())}, "/",
           "thunar-chosen");

    endProcess(watcher);
    endProcess(program);
}

bool trashWatchRuns()
{
    return qEnvironmentVariable("UNINSTALL_TRASHWATCH_RUN") == QStringLiteral("1") &&
           !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

// The desktop's generic opener splits the entry's command at blanks and reads neither quotes nor "%%":
// every way in reaches the program on a Mac whose path holds either.
TEST(TrashWatchEndToEnd, AClickOnTheNoticeAndEachFileManagersItemReachTheProgramOnAMacWhosePathHoldsABlank)
{
    if (!trashWatchRuns())
        GTEST_SKIP() << "runs under a virtual X display and a private bus (its own test run)";
    clickTheNoticeAndChooseAnAppInEachFileManager("My Mac");
}

TEST(TrashWatchEndToEnd, AClickOnTheNoticeAndEachFileManagersItemReachTheProgramOnAMacWhosePathHoldsAPercent)
{
    if (!trashWatchRuns())
        GTEST_SKIP() << "runs under a virtual X display and a private bus (its own test run)";
    clickTheNoticeAndChooseAnAppInEachFileManager("a%b");
}
