// What the program's start puts in the user's folders for the desktop, and what its removal of itself
// takes away again: the program in process, on a demo Mac in the fixture cache, with data and
// configuration folders of the test's own.
#include "Uninstall/app/FileManagerItems.h"
#include "Uninstall/app/SchemeHandler.h"
#include "platform/log/Log.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void desktopFilesApplication()
{
    static int argc = 1;
    static char programName[] = "UninstallApp_tests";
    static char* argv[] = {programName, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

template <typename Done>
bool desktopFilesSpinUntil(Done done, int milliseconds = 20000)
{
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

} // namespace

// The cases of Thunar's fuzzing at the start: a Mac's path that is not UTF-8 or holds a carriage return
// leaves the user's file byte for byte as it was and says why; a file kept elsewhere stays a link, and
// what it leads to takes the item. The desktop entry's launcher carries such a Mac all the same, and an
// entry whose launcher no entry can name is not written.
TEST(DesktopFiles, TheStartWritesThroughLinksAndLeavesWhatItCannotCarryAsItIs)
{
    desktopFilesApplication();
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
    EXPECT_TRUE(desktopFilesSpinUntil([&] { return fs::exists(home / "config/mimeapps.list"); }));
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
