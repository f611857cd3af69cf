#include "Uninstall/views/Intents/DesktopEntry.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace uninstall::views;

TEST(DesktopEntry, LeavesPlainArgumentsPlainAndQuotesWhatTheRulesReserve)
{
    struct Case {
        std::string argument;
        std::string value;
    };
    const Case cases[] = {
        {"/opt/Uninstall.app/Contents/MacOS/Uninstall", "/opt/Uninstall.app/Contents/MacOS/Uninstall"},
        {"/home/me/100%/Mac", "/home/me/100%%/Mac"},
        {"/home/me/My Mac", "\"/home/me/My Mac\""},
        {"/a$b", "\"/a\\\\$b\""},
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/a'b%", "\"/a'b%%\""},
        {"~/Mac", "\"~/Mac\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(execArgument(c.argument), c.value) << c.argument;
}

TEST(DesktopEntry, OpensTheSchemeWithTheProgramOnTheMacItWasStartedOn)
{
    const std::string live = desktopEntry("Uninstall", "/opt/Uninstall.app/Contents/MacOS/Uninstall", std::nullopt);
    EXPECT_NE(live.find("\nExec=/opt/Uninstall.app/Contents/MacOS/Uninstall %u\n"), std::string::npos) << live;
    EXPECT_NE(live.find("\nMimeType=x-scheme-handler/harrowly-uninstall;\n"), std::string::npos) << live;
    EXPECT_TRUE(live.starts_with("[Desktop Entry]\nType=Application\nName=Uninstall\n")) << live;

    const std::string demo = desktopEntry("Uninstall", "/opt/U/Uninstall", std::string("/home/me/Demo Mac"));
    EXPECT_NE(demo.find("\nExec=/opt/U/Uninstall --roots \"/home/me/Demo Mac\" %u\n"), std::string::npos) << demo;
    // The shortcuts as the entry's actions, each on the same Mac, each switch one the program reads back.
    EXPECT_NE(demo.find("\nActions=uninstall-named;find-leftovers;remove-leftovers;\n"), std::string::npos) << demo;
    // No desktop asks for the name the first one wants: it goes blank, not missing.
    const std::tuple<std::string, std::string, std::string> actions[] = {
        {"uninstall-named", "Uninstall an App\u2026", "--uninstall-named \"\""},
        {"find-leftovers", "Find Leftovers", "--find-leftovers"},
        {"remove-leftovers", "Remove Leftovers", "--remove-leftovers"},
    };
    for (const auto& [id, name, arguments] : actions) {
        const std::string group = "\n[Desktop Action " + id + "]\nName=" + name +
                                  "\nExec=/opt/U/Uninstall --roots \"/home/me/Demo Mac\" " + arguments + "\n";
        EXPECT_NE(demo.find(group), std::string::npos) << id << "\n" << demo;
    }
}

TEST(DesktopEntry, LiesInTheUsersApplicationsFolder)
{
    EXPECT_EQ(applicationsFolder(std::string("/x/data"), "/home/me"), "/x/data/applications");
    // A relative or empty value is no folder by the rules: the default stands.
    EXPECT_EQ(applicationsFolder(std::string("data"), "/home/me"), "/home/me/.local/share/applications");
    EXPECT_EQ(applicationsFolder(std::string(), "/home/me"), "/home/me/.local/share/applications");
    EXPECT_EQ(applicationsFolder(std::nullopt, "/home/me"), "/home/me/.local/share/applications");
    EXPECT_EQ(desktopEntryName("com.kelvarine.tessary.uninstall"), "com.kelvarine.tessary.uninstall.desktop");
}
