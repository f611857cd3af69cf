#include "Uninstall/views/Intents/OpenRequest.h"

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstall::views;

TEST(OpenRequest, SortsFilesAndWaysInAndDropsTheRest)
{
    const auto items =
        openedItems({"/bin/Uninstall", "--roots", "/tmp/Mac", "/Applications/a.app",
                     "harrowly-uninstall://app?path=/Applications/A.app",
                     "harrowly-uninstall://leftovers?path=/Users/me/.Trash/B.app", "mailto:x@example.com",
                     "file:///Users/me/notes%20one.txt", "relative/c.app", "--screenshot", "/tmp/x.png",
                     "harrowly-uninstall://app?path=relative.app", std::string("/a\0b.app", 8)});
    const OpenRequest request = openRequest(items);
    EXPECT_EQ(request.files,
              (std::vector<ItemPath>{ItemPath("/Applications/a.app"), ItemPath("/Users/me/notes one.txt")}));
    EXPECT_EQ(request.wayIns, (std::vector<WayIn>{WayIn::path(ItemPath("/Applications/A.app")),
                                                  WayIn::trashed(ItemPath("/Users/me/.Trash/B.app"))}));
    EXPECT_TRUE(openRequest({"mailto:x", "", "%%%", "https://example.com/a.app"}).empty());
}

TEST(OpenRequest, ShortcutSwitchesAreHandedOnAndReadAsTheirIntentsInOrder)
{
    const auto items =
        openedItems({"/bin/Uninstall", "--roots", "/tmp/Mac", "--find-leftovers", "--uninstall-named",
                     "--remove-leftovers", "/Applications/a.app", "--remove-leftovers", "--uninstall-named"});
    EXPECT_EQ(items, (std::vector<std::string>{"--find-leftovers", "--uninstall-named", "--remove-leftovers",
                                               "/Applications/a.app", "--remove-leftovers", "--uninstall-named"}));
    // Handed to a running copy, they come back as they went.
    const OpenRequest request = openRequest(decodeOpenMessage(encodeOpenMessage(items)).value());
    EXPECT_EQ(request.intents,
              (std::vector<Intent>{FindLeftoversIntent{}, UninstallAppIntent{.appName = "--remove-leftovers"},
                                   RemoveLeftoversIntent{}, UninstallAppIntent{.appName = ""}}));
    EXPECT_EQ(request.files, std::vector<ItemPath>{ItemPath("/Applications/a.app")});
    EXPECT_EQ(openRequest({"--uninstall-named", "Foo Bar"}).intents,
              std::vector<Intent>{UninstallAppIntent{.appName = "Foo Bar"}});
}

TEST(OpenRequest, MessagesComeBackWholeAndBadOnesAreRefused)
{
    const std::vector<std::string> items{"/Applications/Foo Bar.app", "harrowly-uninstall://app?id=com.example.foo",
                                         "/Ünïcödé/ok.app"};
    EXPECT_EQ(decodeOpenMessage(encodeOpenMessage(items)), items);
    EXPECT_EQ(decodeOpenMessage(""), std::vector<std::string>{});

    const std::pair<std::string, const char*> refused[] = {
        {std::string("/a.app"), "not ended by a NUL"},
        {std::string("/\xff.app") + '\0', "not UTF-8"},
        {std::string(longestOpenMessage, 'a') + '\0', "over 64 KiB"},
    };
    for (const auto& [message, why] : refused)
        EXPECT_EQ(decodeOpenMessage(message), std::nullopt) << why;
    EXPECT_TRUE(decodeOpenMessage(std::string(longestOpenMessage - 1, 'a') + '\0'));
}
