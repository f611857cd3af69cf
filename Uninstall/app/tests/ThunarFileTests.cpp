// Thunar's file on the disk, as the program's start and its removal of itself leave it: a file the
// program made for its action alone goes with the action, a file of the user's stays, and one that is
// no well-formed list of actions is left byte for byte as it was, with a line in the log.
#include "Uninstall/app/FileManagerItems.h"
#include "Uninstall/app/tests/EventLoop.h"
#include "platform/log/Log.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* id = "com.example.uninstall";

// A home whose search path holds Thunar, and no uca.xml yet.
struct ThunarHome {
    testsupport::TempFolder home;
    fs::path file = home / "config/Thunar/uca.xml";
    testsupport::ScopedEnvironment environment{{"XDG_DATA_HOME", (home / "data").string()},
                                               {"XDG_CONFIG_HOME", (home / "config").string()},
                                               {"PATH", (home / "managers").string() + ":/usr/bin:/bin"}};
    ThunarHome()
    {
        app_tests::application();
        home.write("managers/thunar", "#!/bin/sh\n");
        fs::permissions(home / "managers/thunar", fs::perms::owner_all);
    }
};

} // namespace

TEST(ThunarFile, TheFileMadeForOurActionAloneGoesWithItAndTheUsersStays)
{
    ThunarHome made;
    EXPECT_EQ(uninstall::app::installFileManagerItems(id, std::nullopt).size(), 1u);
    ASSERT_TRUE(fs::exists(made.file));
    // Moved to another Mac, then taken away.
    EXPECT_EQ(uninstall::app::installFileManagerItems(id, std::string("/home/me/Mac")).size(), 1u);
    EXPECT_TRUE(uninstall::app::removeFileManagerItems(id));
    EXPECT_FALSE(fs::exists(made.file));

    // The user's, however little it holds.
    for (const std::string users :
         {"<actions/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n"}) {
        ThunarHome own;
        own.home.write("config/Thunar/uca.xml", users);
        EXPECT_EQ(uninstall::app::installFileManagerItems(id, std::nullopt).size(), 1u);
        EXPECT_NE(testsupport::contentOf(own.file).find("findersync"), std::string::npos);
        EXPECT_TRUE(uninstall::app::removeFileManagerItems(id));
        ASSERT_TRUE(fs::exists(own.file)) << users;
        EXPECT_EQ(testsupport::contentOf(own.file).find("findersync"), std::string::npos);
    }
}

TEST(ThunarFile, AFileThatIsNotWellFormedIsLeftAsItIsAndTheLogSaysWhy)
{
    const std::string faulty[] = {"<actions><!-- a--b --></actions>", "<actions>&#x110000;</actions>",
                                  "<actions><name>&bogus;</name></actions>"};
    for (const std::string& users : faulty) {
        ThunarHome home;
        home.home.write("config/Thunar/uca.xml", users);
        std::vector<std::string> logged;
        const auto sink =
            platform::log::setSink([&](const platform::LogEntry& entry) { logged.push_back(entry.message); });
        EXPECT_TRUE(uninstall::app::installFileManagerItems(id, std::nullopt).empty());
        EXPECT_TRUE(uninstall::app::removeFileManagerItems(id));
        platform::log::setSink(sink);
        EXPECT_EQ(testsupport::contentOf(home.file), users);
        ASSERT_EQ(logged.size(), 2u) << users;
        EXPECT_TRUE(
            logged[0].starts_with("Not written: " + home.file.string() + ", which is not well-formed XML (line 1"))
            << logged[0];
        EXPECT_TRUE(
            logged[1].starts_with("Not changed: " + home.file.string() + ", which is not well-formed XML (line 1"))
            << logged[1];
    }
}
