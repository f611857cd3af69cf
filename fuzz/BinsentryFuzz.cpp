// The Trash watcher's command line and report lines: reading the options never crashes, and a time
// limit read is never negative nor beyond the longest; a command line is refused exactly when an
// argument that no flag takes as its value begins with "-" and is no switch of the watcher's, which
// the refusal names, and asks for help or a stop only when such an argument does; a report line is one
// line of UTF-8 with no control character and no line or paragraph separator in it, from which the
// name reads back whole.
//
// The input's parts: the command line's arguments, each also taken as a name and as a "--for" value.

#include "Binsentry/Options.h"
#include "Binsentry/ReportLine.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The name a report line was written from, its escapes undone; nothing for a line no name writes.
std::optional<std::string> nameOf(std::string_view line)
{
    if (!line.starts_with("offer "))
        return std::nullopt;
    line.remove_prefix(6);
    std::string name;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != '\\') {
            name += line[at];
            continue;
        }
        if (line.substr(at, 2) == "\\\\") {
            name += '\\';
            ++at;
            continue;
        }
        if (line.size() - at < 4 || line[at + 1] != 'x')
            return std::nullopt;
        const auto hex = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        name += static_cast<char>(hex(line[at + 2]) * 16 + hex(line[at + 3]));
        at += 3;
    }
    return name;
}

bool breaksLines(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using binsentry::Options;
    const auto parts = fuzz::parts(data, size);
    const std::vector<std::string> arguments(parts.begin(), parts.end());
    const auto options = Options::read(arguments, "/home/ann");
    if (options.seconds)
        fuzz::check(*options.seconds >= 0 && *options.seconds <= Options::longestLimit, "a limit lies in its range");
    // The switches, each argument once: a flag's value is never one.
    std::vector<std::string> switches;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument.size() > 1 && argument[0] == '-')
            switches.push_back(argument);
        if (argument == "--watch" || argument == "--report" || argument == "--for")
            ++index;
    }
    const auto known = [](const std::string& name) {
        return name == "--watch" || name == "--report" || name == "--for" || name == "--stop" || name == "--help";
    };
    const auto unknown = std::find_if_not(switches.begin(), switches.end(), known);
    fuzz::check(options.error == (unknown == switches.end() ? std::nullopt
                                                            : std::optional<std::string>("unknown switch " + *unknown)),
                "the first switch it does not know is refused by its name");
    const auto given = [&](const char* name) {
        return std::find(switches.begin(), unknown, std::string(name)) != unknown;
    };
    fuzz::check(options.help == given("--help"), "help is asked by its switch only");
    fuzz::check(options.stop == given("--stop"), "a stop is asked by its switch only");

    for (const auto& part : parts) {
        if (const auto limit = Options::limit(part))
            fuzz::check(*limit >= 0 && *limit <= Options::longestLimit, "a limit lies in its range");
        const std::string line = binsentry::reportLine(part);
        fuzz::check(platform::unicode::isValidUTF8(line), "a report line is UTF-8");
        for (const char32_t c : platform::unicode::codePoints(line))
            fuzz::check(!breaksLines(c), "a report line holds no control character and no line break");
        fuzz::check(nameOf(line) == std::string(part), "the name reads back from its line");
    }
    return 0;
}
