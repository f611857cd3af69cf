// What the program's start puts in the user's folders for the desktop, and what its removal of itself
// takes away again: the program in process, on a demo Mac in the fixture cache, with data and
// configuration folders of the test's own, its Trash watcher turned on and running, and a notification
// server of the test's own on a private session bus.
#include "TessaryUI/MacCalls/LoginItem.h"
#include "Uninstall/app/AppDelegate.h"
#include "Uninstall/app/DesktopFiles.h"
#include "Uninstall/app/FileManagerItems.h"
#include "Uninstall/app/SchemeHandler.h"
#include "Uninstall/app/tests/EventLoop.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "Uninstall/views/TrashWatchSetting/TrashWatchSection.h"
#include "platform/base/UUID.h"
#include "platform/log/Log.h"
#include "platform/system/ProcessLock.h"
#include "platform/system/Threads.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"
#include "testsupport/notices/NotificationServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every file, link and folder in the data and configuration folders, by its path below `home`.
std::set<std::string> usersItems(const fs::path& home)
{
    std::set<std::string> items;
    for (const char* folder : {"data", "config"})
        for (const auto& entry : fs::recursive_directory_iterator(home / folder))
            items.insert(entry.path().lexically_relative(home).string() + (entry.is_directory() ? "/" : ""));
    return items;
}

bool alive(int pid) { return ::kill(pid, 0) == 0; }

} // namespace

TEST(DesktopFiles, RemovingItselfOnAMacInAFolderEndsItsWatcherAndLeavesNothingOfOursAndAPutBackCopyWritesItAgain)
{
    if (qEnvironmentVariable("UNINSTALL_NOTICES_RUN") != QStringLiteral("1"))
        GTEST_SKIP() << "runs on a private session bus (its own test run)";
    app_tests::application();
    platform::thread::markMain();
    testsupport::NotificationServer server;
    ASSERT_TRUE(server.registered());

    const testsupport::TempFolder home;
    const fs::path managers = home / "managers";
    fs::create_directories(managers);
    for (const char* manager : {"nautilus", "nemo", "dolphin", "thunar"}) {
        home.write(std::string("managers/") + manager, "#!/bin/sh\n");
        fs::permissions(managers / manager, fs::perms::owner_all);
    }
    const testsupport::ScopedEnvironment environment{
        {"XDG_DATA_HOME", (home / "data").string()},
        {"XDG_CONFIG_HOME", (home / "config").string()},
        {"XDG_RUNTIME_DIR", home.folder("runtime").string()},
        {"PATH", managers.string() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")},
        // The generic desktop: its tool keeps the default in the configuration folder's list.
        {"XDG_CURRENT_DESKTOP", std::nullopt},
        {"DESKTOP_SESSION", std::nullopt}};
    // The user's own: an action of Thunar's, defaults of another type and of the scheme, another
    // program's entry, the first two kept from other users; the folders of Nautilus's scripts and of the
    // desktop's autostart entries do not exist yet.
    const std::string usersAction = "<action><icon></icon><name>Open Terminal Here</name><unique-id>1-1</unique-id>"
                                    "<command>exo-open --working-directory %f</command><directories/></action>";
    const std::string usersActions =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + usersAction + "\n</actions>\n";
    const std::string usersList = "[Default Applications]\ntext/plain=gedit.desktop\n"
                                  "x-scheme-handler/harrowly-uninstall = gedit.desktop\n";
    home.write("config/Thunar/uca.xml", usersActions);
    home.write("config/mimeapps.list", usersList);
    for (const char* kept : {"config/Thunar/uca.xml", "config/mimeapps.list"})
        fs::permissions(home / kept, fs::perms::owner_read | fs::perms::owner_write);
    const auto modeOf = [&](const char* file) { return fs::status(home / file).permissions(); };
    home.write("data/applications/gedit.desktop", "[Desktop Entry]\nType=Application\nName=gedit\nExec=gedit %U\n");
    home.folder("data/nemo/actions");
    const std::set<std::string> usersOwn = usersItems(home.path());

    // A Mac in a folder whose own app is one of the demo Mac's.
    const fs::path made = fs::path(uninstall::Environments::fixtureCache().string()) /
                          ("desktop-files-" + platform::UUID::random().string());
    const fs::path mac = made / "Mac";
    fs::create_directories(made);
    QProcess demo;
    demo.start(UNINSTALL_DEMO_MAC_PROGRAM, {QString::fromStdString(mac.string())});
    ASSERT_TRUE(demo.waitForFinished(60000) && demo.exitCode() == 0);
    auto main = std::make_shared<uninstall::quick::QtMainExecutor>(QCoreApplication::instance());
    uninstall::app::AppDelegate delegate({"Uninstall", "--roots", mac.string(), "--self-id", "com.example.clipwise"},
                                         main);
    const std::string id = delegate.context().bundleId;

    // What its start writes for that Mac.
    uninstall::app::writeDesktopFiles(id, "Uninstall", mac.string());
    EXPECT_TRUE(app_tests::spinUntil(
        [&] {
            return testsupport::contentOf(home / "config/mimeapps.list")
                       .find("harrowly-uninstall = " + id + ".desktop;gedit.desktop\n") != std::string::npos;
        },
        20000))
        << "the default handler is set";
    const std::set<std::string> written = usersItems(home.path());
    for (const char* kept : {"config/Thunar/uca.xml", "config/mimeapps.list"})
        EXPECT_EQ(modeOf(kept), fs::perms::owner_read | fs::perms::owner_write) << kept;
    // The entry, its launcher, and the items of Nautilus, Nemo and Dolphin beside the user's own, with
    // the folders they needed.
    EXPECT_TRUE(written.contains("data/" + id + "/start")) << ::testing::PrintToString(written);
    EXPECT_TRUE(written.contains("data/nautilus/scripts/")) << ::testing::PrintToString(written);
    EXPECT_TRUE(written.contains("data/kio/servicemenus/")) << ::testing::PrintToString(written);

    delegate.finishLaunching();
    const auto& model = delegate.model();
    ASSERT_TRUE(app_tests::spinUntil([&] { return !model->loading(); }, 20000));

    // The watch turned on in the settings: its entry, and the watcher of the Mac's Trash running.
    const std::string watcherID = uninstall::views::TrashWatchSection::loginItemID();
    ASSERT_TRUE(delegate.trashWatcher().set(true));
    const fs::path entry = tessary::ui::LoginItem::autostartFolder() / (watcherID + ".desktop");
    EXPECT_TRUE(fs::exists(entry));
    const std::string lock =
        platform::process::ProcessLock::fileFor("binsentry", model->env().roots().trash().string());
    std::optional<int> watcher;
    ASSERT_TRUE(app_tests::spinUntil([&] { return (watcher = platform::process::ProcessLock::holder(lock)); }, 20000))
        << "the watcher runs";
    // A watcher that outlives a failed case ends with it.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> ending(
        &lock, [](const std::string* file) { (void)platform::process::ProcessLock::endHolder(*file); });

    model->removeSelf();
    ASSERT_TRUE(app_tests::spinUntil([&] { return model->confirming().has_value(); }, 20000));
    const auto run = model->confirming()->run;
    model->confirming.set(std::nullopt);
    run();
    ASSERT_TRUE(app_tests::spinUntil([&] { return !model->working() && model->result(); }, 60000));
    EXPECT_FALSE(fs::exists(mac / "Applications/Clipwise.app"));

    // The watcher ended with its entry, and says nothing of the app it would have seen in the Trash.
    EXPECT_FALSE(platform::process::ProcessLock::holder(lock));
    // Collected by the thread that started it, once it ended.
    EXPECT_TRUE(app_tests::spinUntil([&] { return !alive(*watcher); }, 5000));
    EXPECT_FALSE(fs::exists(entry));
    app_tests::spinUntil([&] { return !server.shown().empty(); }, 7000);
    std::vector<std::string> notices;
    for (const QString& summary : server.summaries())
        notices.push_back(summary.toStdString());
    EXPECT_EQ(notices, std::vector<std::string>{});

    // Nothing of ours is left, no file and no folder, and the user's own are as they were.
    EXPECT_EQ(usersItems(home.path()), usersOwn);
    EXPECT_EQ(testsupport::contentOf(home / "config/Thunar/uca.xml"), usersActions);
    EXPECT_EQ(testsupport::contentOf(home / "config/mimeapps.list"), usersList);
    for (const char* kept : {"config/Thunar/uca.xml", "config/mimeapps.list"})
        EXPECT_EQ(modeOf(kept), fs::perms::owner_read | fs::perms::owner_write) << kept;

    // The application quits once its bundle is in the Trash. Put back from there, as the file manager
    // puts an item back, its next start writes it all again; the watch stays off, as the removal left it.
    ASSERT_FALSE(model->journal().runs.empty());
    const auto& entries = model->journal().runs.front().entries;
    const auto bundle = std::ranges::find_if(entries, [&](const uninstall::JournalEntry& moved) {
        return moved.original.string() == (mac / "Applications/Clipwise.app").string();
    });
    ASSERT_NE(bundle, entries.end());
    fs::rename(bundle->trashed.string(), bundle->original.string());
    uninstall::app::writeDesktopFiles(id, "Uninstall", mac.string());
    EXPECT_TRUE(app_tests::spinUntil(
        [&] {
            return testsupport::contentOf(home / "config/mimeapps.list")
                       .find("harrowly-uninstall = " + id + ".desktop;gedit.desktop\n") != std::string::npos;
        },
        20000));
    EXPECT_EQ(usersItems(home.path()), written);
    EXPECT_FALSE(fs::exists(entry));
    std::error_code ignored;
    fs::remove_all(made, ignored);
}

// The cases of Thunar's fuzzing at the start: a Mac's path that is not UTF-8 or holds a carriage return
// leaves the user's file byte for byte as it was and says why; a file kept elsewhere stays a link, and
// what it leads to takes the item. The desktop entry's launcher carries such a Mac all the same, and an
// entry whose launcher no entry can name is not written.
TEST(DesktopFiles, TheStartWritesThroughLinksAndLeavesWhatItCannotCarryAsItIs)
{
    app_tests::application();
    const testsupport::TempFolder home;
    home.write("managers/thunar", "#!/bin/sh\n");
    fs::permissions(home / "managers/thunar", fs::perms::owner_all);
    const testsupport::ScopedEnvironment environment{{"XDG_DATA_HOME", (home / "data").string()},
                                                     {"XDG_CONFIG_HOME", (home / "config").string()},
                                                     {"PATH", (home / "managers").string() + ":/usr/bin:/bin"}};
    const std::string users = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action><name>Mine</name>"
                              "<unique-id>1-1</unique-id><command>x %f</command></action>\n</actions>\n";
    const fs::path kept = home.write("dotfiles/uca.xml", users);
    fs::create_directories(home / "config/Thunar");
    fs::create_symlink("../../dotfiles/uca.xml", home / "config/Thunar/uca.xml");
    std::vector<std::string> logged;
    const auto sink = platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry.message); });
    for (const std::string mac : {"/home/me/caf\xe9/Mac", "/home/me/a\rb/Mac"}) {
        logged.clear();
        EXPECT_TRUE(uninstall::app::installFileManagerItems("com.example.uninstall", mac).empty());
        EXPECT_EQ(testsupport::contentOf(kept), users);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged.front().find("Thunar/uca.xml"), std::string::npos) << logged.front();
        EXPECT_NE(logged.front().find("not UTF-8"), std::string::npos) << logged.front();
    }
    platform::log::setSink(sink);
    EXPECT_EQ(uninstall::app::installFileManagerItems("com.example.uninstall", std::string("/home/me/My Mac")).size(),
              1u);
    EXPECT_TRUE(fs::is_symlink(home / "config/Thunar/uca.xml"));
    const std::string written = testsupport::contentOf(kept);
    EXPECT_NE(written.find("<command>x %f</command>"), std::string::npos) << written;
    EXPECT_NE(written.find("--roots '/home/me/My Mac' --review %f"), std::string::npos) << written;
    EXPECT_TRUE(uninstall::app::removeFileManagerItems("com.example.uninstall"));
    EXPECT_TRUE(fs::is_symlink(home / "config/Thunar/uca.xml"));
    EXPECT_EQ(testsupport::contentOf(kept).find("findersync"), std::string::npos);

    // The launcher takes a Mac no entry could name; the entry names the launcher.
    const std::string controlled = "/home/me/\001\xff/Mac";
    EXPECT_TRUE(uninstall::app::registerSchemeHandler("com.example.uninstall", "Uninstall", controlled));
    EXPECT_TRUE(app_tests::spinUntil([&] { return fs::exists(home / "config/mimeapps.list"); }, 20000));
    const std::string script = testsupport::contentOf(home / "data/com.example.uninstall/start");
    EXPECT_NE(script.find(" --roots '" + controlled + "' \"$@\"\n"), std::string::npos) << script;
    EXPECT_NE(testsupport::contentOf(home / "data/applications/com.example.uninstall.desktop")
                  .find("\nExec=" + (home / "data/com.example.uninstall/start").string() + " %u\n"),
              std::string::npos);
    const fs::path unnamable = home / "data\001";
    const testsupport::ScopedEnvironment data{{"XDG_DATA_HOME", unnamable.string()}};
    logged.clear();
    const auto logging =
        platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry.message); });
    EXPECT_FALSE(uninstall::app::registerSchemeHandler("com.example.uninstall", "Uninstall", std::nullopt));
    platform::log::setSink(logging);
    EXPECT_FALSE(fs::exists(unnamable));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged.front().find("not UTF-8"), std::string::npos) << logged.front();
}
