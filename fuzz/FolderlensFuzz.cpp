// The Finder extension's command line (`folderlens::Command`): no command line ends in anything but an
// answer; what it opens is always an address that Uninstall reads as an app's path; its menu item is
// offered only for one app in the items' menu, and a click on the item then carries that app.
//
// The input's parts: the current folder (none when the first part is empty), then the arguments.

#include "Folderlens/Command.h"
#include "Folderlens/Folderlens.h"
#include "UninstallCore/wayin/WayIn.h"
#include "fuzz/FuzzInput.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using folderlens::Command;
    const auto parts = fuzz::parts(data, size);
    std::optional<std::string> current;
    if (!parts[0].empty())
        current = std::string(parts[0]);
    const std::vector<std::string> arguments(parts.begin() + 1, parts.end());
    const std::string title = folderlens::Folderlens::commandEnglish;

    const Command command = Command::run(arguments, "/Users/ann", current, title);
    if (command.opened) {
        const auto way = uninstall::WayIn::parse(*command.opened);
        fuzz::check(way && std::holds_alternative<uninstall::WayIn::Path>(way->value()),
                    "what opens is an address Uninstall reads as an app's path");
        fuzz::check(arguments.size() >= 2 && arguments[0] == "--review", "only a review opens anything");
    }
    if (arguments.empty() || arguments[0] != "--folders")
        fuzz::check(command.printed.empty() || command.printed == title + "\n", "the menu prints its title or nothing");
    if (!command.printed.empty() && arguments[0] == "--menu") {
        fuzz::check(arguments.size() == 3 && arguments[1] == "0",
                    "the item is offered in the items' menu for one item");
        const Command click = Command::run({"--review", arguments[2]}, "/Users/ann", current, title);
        fuzz::check(click.opened.has_value(), "an item offered carries its app when clicked");
    }
    return 0;
}
