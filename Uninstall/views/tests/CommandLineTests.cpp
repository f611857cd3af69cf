/*
 * Checks how the command line is read, which of its parts are handed on as items to open, what
 * intents those items become, and the usage text. Apart from the fixed cases it walks the table
 * from switches(), so a switch added there is checked without a new case.
 */
#include "Uninstall/views/Intents/CommandLine.h"
#include "Uninstall/views/Intents/OpenRequest.h"

#include <gtest/gtest.h>

using namespace uninstall::views;

TEST(CommandLine, KnowsEverySwitchAndItsValueOnce)
{
    struct Case {
        std::vector<std::string> arguments;
        CommandLine read;
    };
    // A switch that wants a value does not accept another switch as one: "--screenshot --help" is
    // an error, not a request for help. In the last case "on" satisfies the first switch, and the
    // reading goes on to the one at the end.
    const Case cases[] = {
        {{"Uninstall"}, {}},
        {{"Uninstall", "--help"}, {.help = true, .error = std::nullopt}},
        {{"Uninstall", "/Applications/A.app", "--roots", "/m", "--help"}, {.help = true, .error = std::nullopt}},
        {{"Uninstall", "--screenshot", "--help"}, {.error = "--screenshot wants <png>"}},
        {{"Uninstall", "--self-id", "--roots", "/Applications/A.app"}, {.error = "--self-id wants <identifier>"}},
        {{"Uninstall", "--bogus"}, {.error = "unknown switch --bogus"}},
        {{"Uninstall", "--roots"}, {.error = "--roots wants <folder>"}},
        {{"Uninstall", "--find-leftovers", "--uninstall-named"}, {.error = "--uninstall-named wants <name>"}},
        {{"Uninstall", "--full-disk-access", "on", "--picture-of"}, {.error = "--picture-of wants <what>"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readCommandLine(c.arguments), c.read) << c.arguments.back();

    // A switch and its value are never items to open, whichever switch it is; a shortcut's switch and its
    // value are handed on as they are.
    std::vector<std::string> line{"Uninstall"};
    std::vector<std::string> handed;
    for (const auto& known : switches()) {
        line.emplace_back(known.name);
        if (known.handedOver)
            handed.emplace_back(known.name);
        if (known.takesValue()) {
            line.emplace_back("/value/of" + std::string(known.name));
            if (known.handedOver)
                handed.push_back(line.back());
        }
    }
    line.emplace_back("/Applications/A.app");
    handed.emplace_back("/Applications/A.app");
    EXPECT_EQ(readCommandLine(line).error, std::nullopt);
    EXPECT_EQ(openedItems(line), handed);
    EXPECT_EQ(openedItems({"Uninstall", "--remove-leftovers"}), std::vector<std::string>{"--remove-leftovers"});
    // The path of the app adds no intent, and the intents keep the order of the switches.
    EXPECT_EQ(openRequest(handed).intents,
              (std::vector<Intent>{UninstallAppIntent{.appName = "/value/of--uninstall-named"}, FindLeftoversIntent{},
                                   RemoveLeftoversIntent{}}));

    const std::string text = usage("Uninstall", true);
    // The space after the name keeps a switch from being found inside a longer one that starts the
    // same way.
    for (const auto& known : switches())
        EXPECT_NE(text.find(std::string(known.name) + " "), std::string::npos) << known.name;
    EXPECT_EQ(usage("Uninstall", false).find("--roots"), std::string::npos);
}
