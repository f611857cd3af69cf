// The Finder extension's command line (`folderlens::Command`): no command line ends in anything but an
// answer; one is refused, ending in 2, exactly when it names no command it knows (after "--roots" and an
// absolute folder), a menu without its kind, or a switch among the paths after its command; what it
// opens is always an address that Uninstall reads as an app's path; its menu item is offered only for
// one app in the items' menu, and a click on the item then carries that app.
//
// The input's parts: the current folder (none when the first part is empty), then the arguments.

#include "Folderlens/Command.h"
#include "Folderlens/Folderlens.h"
#include "UninstallCore/wayin/WayIn.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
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
    // The command, after the Mac's folder when one is given.
    const bool onRoots = !arguments.empty() && arguments[0] == "--roots";
    const std::size_t at = onRoots ? 2 : 0;
    const std::string given = at < arguments.size() ? arguments[at] : std::string();
    const bool known = given == "--folders" || given == "--menu" || given == "--review" || given == "--help";
    const bool menuKind = at + 1 < arguments.size() && arguments[at + 1].size() == 1 && arguments[at + 1][0] >= '0' &&
                          arguments[at + 1][0] <= '3';
    const std::size_t paths = std::min(arguments.size(), at + (given == "--menu" ? 2 : 1));
    const bool switchAmongPaths =
        given != "--help" && std::any_of(arguments.begin() + static_cast<std::ptrdiff_t>(paths), arguments.end(),
                                         [](const std::string& path) { return path.starts_with("--"); });
    const bool followed = (!onRoots || (arguments.size() > 1 && arguments[1].starts_with('/'))) && known &&
                          (given != "--menu" || menuKind) && !switchAmongPaths;
    fuzz::check(command.error.has_value() == !followed,
                "a command line is refused exactly when it names no command it knows, with its kind and Mac, "
                "or a switch follows the command");
    fuzz::check(command.status == (command.error                                  ? 2
                                   : given == "--menu" && command.printed.empty() ? 1
                                                                                  : 0),
                "it ends in 2 for a mistake, in 1 for a menu without the item, else in 0");
    fuzz::check(command.help == (followed && given == "--help"), "help is asked for by its command only");
    if (command.error || command.help)
        fuzz::check(command.printed.empty() && !command.opened, "a mistake or the usage does nothing else");
    if (command.opened) {
        const auto way = uninstall::WayIn::parse(*command.opened);
        fuzz::check(way && std::holds_alternative<uninstall::WayIn::Path>(way->value()),
                    "what opens is an address Uninstall reads as an app's path");
        fuzz::check(given == "--review" && arguments.size() > at + 1, "only a review of a selection opens anything");
    }
    if (given != "--folders")
        fuzz::check(command.printed.empty() || command.printed == title + "\n", "the menu prints its title or nothing");
    if (!command.printed.empty() && given == "--menu") {
        fuzz::check(arguments.size() == at + 3 && arguments[at + 1] == "0",
                    "the item is offered in the items' menu for one item");
        std::vector<std::string> click(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(at));
        click.insert(click.end(), {"--review", arguments[at + 2]});
        fuzz::check(Command::run(click, "/Users/ann", current, title).opened.has_value(),
                    "an item offered carries its app when clicked");
    }
    return 0;
}
