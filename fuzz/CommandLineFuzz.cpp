// The program's command line (`readCommandLine`, `openedItems`, `openRequest`, and the live side's
// `switchValue`): no command line ends in anything but an answer; a command line that reads without an
// error tells its switches, their values and its items apart as every reader of it does, so that no
// switch's value is opened as an item nor read as another switch, and "--help" counts only as a switch;
// a shortcut's switch and its value are handed on as items, in their place; what it asks to open is
// absolute files and ways in that read back as themselves; and the later start's hand-over carries each
// item in messages the running copy reads, which ask it for the same request, or names the item as left.
//
// The input's parts: the arguments after the program's path.

#include "Uninstall/live/Environments.h"
#include "Uninstall/views/Intents/CommandLine.h"
#include "Uninstall/views/Intents/OpenRequest.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    std::vector<std::string> arguments{"/Applications/Uninstall.app/Contents/MacOS/Uninstall"};
    arguments.insert(arguments.end(), parts.begin(), parts.end());

    const views::CommandLine line = views::readCommandLine(arguments);
    const std::vector<std::string> items = views::openedItems(arguments);
    const views::OpenRequest request = views::openRequest(items);

    if (!line.error) {
        // The command line as the usage describes it: the first of each switch gives its value.
        std::map<std::string, std::string> values;
        std::vector<std::string> expectedItems;
        bool help = false;
        for (std::size_t index = 1; index < arguments.size(); ++index) {
            const views::Switch* known = views::switchNamed(arguments[index]);
            if (!known) {
                fuzz::check(!arguments[index].starts_with("--"), "a command line read whole has no unknown switch");
                expectedItems.push_back(arguments[index]);
                continue;
            }
            help = help || known->name == "--help";
            // A shortcut's switch goes to the copy that runs, as the desktop's actions start it.
            if (known->handedOver)
                expectedItems.push_back(arguments[index]);
            if (known->takesValue()) {
                fuzz::check(index + 1 < arguments.size(), "a command line read whole gives each switch its value");
                values.try_emplace(std::string(known->name), arguments[index + 1]);
                if (known->handedOver)
                    expectedItems.push_back(arguments[index + 1]);
                ++index;
            }
        }
        fuzz::check(line.help == help, "--help counts as a switch, and never as another switch's value");
        fuzz::check(items == expectedItems,
                    "the items are what is neither a switch nor a switch's value, and the shortcuts with theirs");
        for (const views::Switch& known : views::switches()) {
            if (!known.takesValue())
                continue;
            const auto value = Environments::switchValue(arguments, known.name);
            const auto expected = values.find(std::string(known.name));
            fuzz::check(expected == values.end() ? !value : value == expected->second,
                        "the program reads each switch's value where the command line gives it");
        }
    }

    for (const ItemPath& file : request.files)
        fuzz::check(file.string().starts_with('/') && file.string().find('\0') == std::string::npos,
                    "a file to open is an absolute path without a NUL");
    for (const WayIn& wayIn : request.wayIns)
        fuzz::check(WayIn::parse(wayIn.url()) == wayIn, "a way in reads back as itself");
    fuzz::check(request.files.size() + request.wayIns.size() <= items.size(), "each item asks for one thing at most");

    // A later start hands its items over in messages the running copy reads, which together ask for what
    // the later start would have opened; what none carries is named, and only that is missing.
    const views::OpenMessages carried = views::openMessages(items);
    fuzz::check(!carried.messages.empty(), "a hand-over sends one message at least");
    std::vector<std::string> handed;
    views::OpenRequest asked;
    for (const auto& message : carried.messages) {
        const std::string bytes = views::encodeOpenMessage(message);
        const auto read = views::decodeOpenMessage(bytes);
        fuzz::check(read.has_value() && *read == message, "every message of a hand-over reads as sent");
        handed.insert(handed.end(), message.begin(), message.end());
        const views::OpenRequest part = views::openRequest(message);
        asked.files.insert(asked.files.end(), part.files.begin(), part.files.end());
        asked.wayIns.insert(asked.wayIns.end(), part.wayIns.begin(), part.wayIns.end());
        asked.intents.insert(asked.intents.end(), part.intents.begin(), part.intents.end());
    }
    fuzz::check(handed.size() + carried.left.size() == items.size(), "each item is handed over or named as left");
    fuzz::check(asked == views::openRequest(handed), "a shortcut's switch travels with its value");
    if (carried.left.empty())
        fuzz::check(handed == items && asked == request, "the running copy opens what was asked");
    for (const views::LeftItem& left : carried.left)
        fuzz::check(platform::unicode::isValidUTF8(views::leftText(left)), "what is not handed over is named in UTF-8");
    return 0;
}
