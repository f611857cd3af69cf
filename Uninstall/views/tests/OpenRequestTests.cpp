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

TEST(OpenRequest, ALaterStartCarriesItsItemsInMessagesTheRunningCopyReadsAndNamesWhatNoneCarries)
{
    // Two thousand paths are more than one message holds: each message reads, and together they ask
    // for what the items ask, a shortcut's switch with its value wherever the split falls.
    // 1,024 paths of 63 bytes and their NULs fill a message: the first path's growth moves the split
    // over the shortcut, from before it (at 106 bytes more), between its switch and its value, to after it
    // (from 111).
    std::vector<std::string> many;
    for (int index = 0; index < 2000; ++index) {
        std::string path = "/Applications/" + std::to_string(index);
        path.resize(59, 'a');
        many.push_back(path + ".app");
    }
    many.insert(many.begin() + 1022, {"--uninstall-named", "Foo"});
    many.insert(many.begin() + 1500, "--find-leftovers");
    for (std::size_t shift = 100; shift < 116; ++shift) {
        std::vector<std::string> items = many;
        items.front() += std::string(shift, 'b');
        const OpenMessages carried = openMessages(items);
        EXPECT_TRUE(carried.left.empty());
        ASSERT_GT(carried.messages.size(), 1u);
        std::vector<std::string> handed;
        OpenRequest asked;
        for (const auto& message : carried.messages) {
            const auto read = decodeOpenMessage(encodeOpenMessage(message));
            ASSERT_TRUE(read) << "a message of " << encodeOpenMessage(message).size() << " bytes";
            handed.insert(handed.end(), read->begin(), read->end());
            const OpenRequest part = openRequest(*read);
            asked.files.insert(asked.files.end(), part.files.begin(), part.files.end());
            asked.intents.insert(asked.intents.end(), part.intents.begin(), part.intents.end());
        }
        EXPECT_EQ(handed, items);
        EXPECT_EQ(asked, openRequest(items)) << "a shortcut's value went without its switch";
    }

    // What no message can carry is named, with why; the rest goes, in order. The first item once went
    // as a message the running copy dropped while the later start said it had handed it over.
    const std::string notUTF8("/Applications/\xff.app");
    const std::string tooLong = "/Applications/" + std::string(longestOpenMessage, 'a') + ".app";
    const OpenMessages carried =
        openMessages({notUTF8, "/Applications/A.app", tooLong, "--uninstall-named", "Caf\xe9", "--find-leftovers"});
    EXPECT_EQ(carried.messages, (std::vector<std::vector<std::string>>{{"/Applications/A.app", "--find-leftovers"}}));
    EXPECT_EQ(carried.left, (std::vector<LeftItem>{{.item = notUTF8, .why = LeftItem::Why::notUTF8},
                                                   {.item = tooLong, .why = LeftItem::Why::tooLong},
                                                   {.item = "--uninstall-named", .why = LeftItem::Why::notUTF8},
                                                   {.item = "Caf\xe9", .why = LeftItem::Why::notUTF8}}));
    EXPECT_EQ(leftText(carried.left.front()), "\"/Applications/\\xFF.app\" cannot be handed to the copy that runs: "
                                              "it is not UTF-8");
    EXPECT_NE(leftText(carried.left[1]).find("longer than"), std::string::npos);

    // A start with nothing to open still asks whether a copy runs, with an empty message.
    EXPECT_EQ(openMessages({}).messages, std::vector<std::vector<std::string>>{{}});
    EXPECT_EQ(openMessages({notUTF8}).messages, std::vector<std::vector<std::string>>{{}});
}
