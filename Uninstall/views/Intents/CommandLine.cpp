/*
 * Checks the command line against one table of switches and writes the usage from the same table,
 * so the two agree on names and values. The reader stops at the first error, and apart from help
 * it records no switch: values are only checked for being there.
 */
#include "Uninstall/views/Intents/CommandLine.h"

#include <algorithm>
#include <array>

namespace uninstall::views {

namespace {

// The order of entries in Switches.def is the usage's order; a SHORTCUT entry is handed over and
// is not a test switch.
constexpr std::array knownSwitches{
#define SWITCH(name, value, test, help) Switch{name, value, test, help},
#define SHORTCUT(name, value, intent, help) Switch{name, value, false, help, true},
#include "Uninstall/views/Intents/Switches.def"
#undef SWITCH
#undef SHORTCUT
};

} // namespace

std::span<const Switch> switches() { return knownSwitches; }

const Switch* switchNamed(std::string_view name)
{
    const auto found = std::ranges::find(knownSwitches, name, &Switch::name);
    return found == knownSwitches.end() ? nullptr : &*found;
}

CommandLine readCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (!argument.starts_with("--"))
            continue;
        const Switch* known = switchNamed(argument);
        if (!known) {
            line.error = "unknown switch " + argument;
            return line;
        }
        // Reading goes on after this, so a later bad switch still sets the error beside help.
        if (known->name == "--help")
            line.help = true;
        // A value never begins with "--": whatever does is a switch to every reader of the line, the one
        // that looks a switch's value up by its name included.
        if (known->takesValue() && (++index == arguments.size() || arguments[index].starts_with("--"))) {
            // The check has already stepped onto the value, so a good one is skipped; an empty
            // value passes.
            line.error = argument + " wants " + std::string(known->value);
            return line;
        }
    }
    return line;
}

std::string usage(std::string_view program, bool testsAllowed)
{
    std::string text = "Usage: " + std::string(program) + " [switches] [app or harrowly-uninstall:// URL...]\n";
    text += "Opens the apps and URLs given in the copy that runs for this user and Mac, started when none runs.\n";
    std::size_t width = 0;
    for (const Switch& known : knownSwitches)
        width = std::max(width, known.name.size() + 1 + known.value.size());
    for (const Switch& known : knownSwitches) {
        if (known.test && !testsAllowed)
            continue;
        std::string left = "  " + std::string(known.name);
        if (known.takesValue())
            left += " " + std::string(known.value);
        // Indent of two, widest switch, gap of two: a name of 6 with a value of 4 makes the width
        // 11, so help starts after 15 characters.
        left.resize(std::max(left.size() + 2, width + 4), ' ');
        text += left + std::string(known.help) + "\n";
    }
    return text;
}

} // namespace uninstall::views
