// What the program's start puts in the user's folders for the desktop, and what its removal of itself
// takes away again: the program in process, on a demo Mac in the fixture cache, with data and
// configuration folders of the test's own.
#include "Uninstall/app/AppDelegate.h"
#include "Uninstall/app/FileManagerItems.h"
#include "Uninstall/app/SchemeHandler.h"
#include "Uninstall/app/tests/EventLoop.h"
#include "Uninstall/live/Environments.h"
#include "Uninstall/quick/Executor/QtMainExecutor.h"
#include "platform/base/UUID.h"
#include "platform/log/Log.h"
#include "platform/system/Threads.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every file and link in the data and configuration folders, by its path below `home`.
std::set<std::string> usersFiles(const fs::path& home)
{
    std::set<std::string> files;
    for (const char* folder : {"data", "config"})
        for (const auto& entry : fs::recursive_directory_iterator(home / folder))
            if (!entry.is_directory() || entry.is_symlink())
                files.insert(entry.path().lexically_relative(home).string());
    return files;
}

} // namespace

TEST(DesktopFiles, RemovingItselfOnAMacInAFolderLeavesNothingOfOursInTheUsersFolders)
{
    app_tests::application();
    platform::thread::markMain();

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
        {"PATH", managers.string() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")},
        // The generic desktop: its tool keeps the default in the configuration folder's list.
        {"XDG_CURRENT_DESKTOP", std::nullopt},
        {"DESKTOP_SESSION", std::nullopt}};
    // The user's own: an action of Thunar's, a default of another type, another program's entry.
    const std::string usersAction = "<action><icon></icon><name>Open Terminal Here</name><unique-id>1-1</unique-id>"
                                    "<command>exo-open --working-directory %f</command><directories/></action>";
    home.write("config/Thunar/uca.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + usersAction + "\n</actions>\n");
    home.write("config/mimeapps.list", "[Default Applications]\ntext/plain=gedit.desktop\n");
    home.write("data/applications/gedit.desktop", "[Desktop Entry]\nType=Application\nName=gedit\nExec=gedit %U\n");
    const std::set<std::string> usersOwn = {"config/Thunar/uca.xml", "config/mimeapps.list",
                                            "data/applications/gedit.desktop"};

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
    ASSERT_TRUE(uninstall::app::registerSchemeHandler(id, "Uninstall", mac.string()));
    EXPECT_EQ(uninstall::app::installFileManagerItems(id, mac.string()).size(), 4u);
    EXPECT_TRUE(app_tests::spinUntil(
        [&] {
            return testsupport::contentOf(home / "config/mimeapps.list").find("harrowly-uninstall=" + id) !=
                   std::string::npos;
        },
        20000))
        << "the default handler is set";
    // The entry, its launcher, and the items of Nautilus, Nemo and Dolphin beside the user's own.
    EXPECT_EQ(usersFiles(home.path()).size(), usersOwn.size() + 5);

    delegate.finishLaunching();
    const auto& model = delegate.model();
    ASSERT_TRUE(app_tests::spinUntil([&] { return !model->loading(); }, 20000));
    model->removeSelf();
    ASSERT_TRUE(app_tests::spinUntil([&] { return model->confirming().has_value(); }, 20000));
    const auto run = model->confirming()->run;
    model->confirming.set(std::nullopt);
    run();
    ASSERT_TRUE(app_tests::spinUntil([&] { return !model->working() && model->result(); }, 60000));
    EXPECT_FALSE(fs::exists(mac / "Applications/Clipwise.app"));

    EXPECT_EQ(usersFiles(home.path()), usersOwn);
    const std::string actions = testsupport::contentOf(home / "config/Thunar/uca.xml");
    EXPECT_NE(actions.find("<command>exo-open --working-directory %f</command>"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("findersync"), std::string::npos) << actions;
    const std::string list = testsupport::contentOf(home / "config/mimeapps.list");
    EXPECT_NE(list.find("text/plain=gedit.desktop"), std::string::npos) << list;
    EXPECT_EQ(list.find("harrowly-uninstall"), std::string::npos) << list;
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
