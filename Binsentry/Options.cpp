/*
 * Turns the argument list into an Options value and words the usage text. Reading takes two
 * passes: flags with values are looked up by name first, then a walk in order sets the plain
 * switches and stops at the first unknown one. That switch is only recorded in the result, so the
 * caller decides how to end.
 */
#include "Binsentry/Options.h"

#include "platform/text/Decimal.h"

#include <algorithm>

namespace binsentry {

namespace {

std::optional<std::string> flagValue(const std::vector<std::string>& arguments, std::string_view flag)
{
    const auto found = std::ranges::find(arguments, flag);
    // The end test comes first, since std::next must not step past the end.
    if (found == arguments.end() || std::next(found) == arguments.end())
        return std::nullopt;
    return *std::next(found);
}

} // namespace

std::optional<double> Options::limit(std::string_view text)
{
    const auto value = platform::cNumber(text);
    if (!value || *value > longestLimit)
        return std::nullopt;
    // "-5" gives 0, while 1e9 itself passes, as the test above refuses only larger values.
    return std::max(*value, 0.0);
}

Options Options::read(const std::vector<std::string>& arguments, std::string_view home)
{
    Options options;
    if (const auto watch = flagValue(arguments, "--watch"))
        options.folder = uninstall::ItemPath(*watch);
    else
        options.folder = uninstall::ItemPath(std::string(home)).appending(".Trash");
    options.report = flagValue(arguments, "--report");
    // A refused value such as "abc" leaves the run without a limit and sets no error.
    if (const auto seconds = flagValue(arguments, "--for"))
        options.seconds = limit(*seconds);
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Steps over the value, so "--report -x" does not make -x an unknown switch; after a
        // trailing flag the index just passes the end.
        if (argument == "--watch" || argument == "--report" || argument == "--for")
            ++index;
        else if (argument == "--stop")
            options.stop = true;
        else if (argument == "--help")
            options.help = true;
        else if (argument.size() > 1 && argument.starts_with('-')) {
            options.error = "unknown switch " + argument;
            break;
        }
    }
    return options;
}

std::string Options::usage(std::string_view program)
{
    const std::string name(program);
    return "Usage: " + name + " [--watch <folder>] [--report <file>] [--for <seconds>]\n" + "       " + name +
           " [--watch <folder>] --stop\n" +
           "Watches the top level of the Trash and offers each app that stays there 5 seconds, once.\n"
           "  --watch <folder>   the folder to watch instead of the home's .Trash\n"
           "  --report <file>    appends a line \"offer <name>\" per app to the file instead of notifying\n"
           "  --for <seconds>    ends with status 0 after that long\n"
           "  --stop             ends the watcher of the folder, whichever started it, and then this run\n"
           "  --help             prints this and ends\n";
}

} // namespace binsentry
