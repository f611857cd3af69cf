#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall::views {

/// A switch of the program's command line.
struct Switch {
    std::string_view name;
    /// What follows the switch, as the usage writes it; empty when nothing does.
    std::string_view value;
    /// Only builds that allow test environments follow it.
    bool test = false;
    std::string_view help;
    /// A shortcut's switch: with its value, an item that a later start hands to the copy that runs.
    bool handedOver = false;

    bool takesValue() const { return !value.empty(); }
};

/// Every switch the program knows, in the order its usage lists them.
std::span<const Switch> switches();
/// The switch of that exact name; none for any other text.
const Switch* switchNamed(std::string_view name);

/// What the command line (program path first) asks before anything starts.
struct CommandLine {
    /// "--help" was given: the usage is printed and the program ends.
    bool help = false;
    /// Why the command line cannot be followed: an unknown switch, or a switch without its value (a value
    /// never begins with "--").
    std::optional<std::string> error;
    friend bool operator==(const CommandLine&, const CommandLine&) = default;
};
/// Reads the switches of a command line; anything that does not begin with "--" is an item to open.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

/// The usage: how the program is started and what each switch does, one switch a line; the switches
/// of test environments only when `testsAllowed`.
std::string usage(std::string_view program, bool testsAllowed);

} // namespace uninstall::views
