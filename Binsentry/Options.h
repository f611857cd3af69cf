#pragma once

#include "UninstallCore/paths/ItemPath.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace binsentry {

/// What the command line asks:
///
///     --watch <folder>   the folder to watch (the home's ".Trash" when absent)
///     --report <file>    one line per offered app appended to the file, and no notifications
///     --for <seconds>    end with status 0 after that long
///     --stop             end the watcher of the folder, and then this run
///     --help             print the usage and end
///
/// Each flag with a value counts at its first occurrence among all the arguments, the program's path
/// included, and its value is the next argument as it stands; a flag that is the last argument is
/// absent, and no later occurrence is looked at. Read from the first argument after the program's
/// path on, every argument that begins with "-" and is not a flag's value is a switch, and one it does
/// not know is an error; other arguments are ignored.
struct Options {
    uninstall::ItemPath folder;
    std::optional<std::string> report;
    /// Nothing: run until stopped.
    std::optional<double> seconds;
    bool stop = false;
    bool help = false;
    /// Why the command line cannot be followed: a switch it does not know.
    std::optional<std::string> error;

    static Options read(const std::vector<std::string>& arguments, std::string_view home);

    /// How the program is started and what each switch does, one switch a line.
    static std::string usage(std::string_view program);

    /// Longer limits count as none: no run lasts that long, and a timer could not hold them.
    static constexpr double longestLimit = 1e9;
    /// The seconds of a "--for" value: a whole text in the C notation of a floating-point number,
    /// decimal or hexadecimal ("0x1p4"). Nothing for any other text, one that is not finite (NaN,
    /// infinities, one too large to hold) or beyond `longestLimit`; 0 for a negative one and for one
    /// too close to 0 to hold ("1e-400").
    static std::optional<double> limit(std::string_view text);

    friend bool operator==(const Options&, const Options&) = default;
};

} // namespace binsentry
