#include "Binsentry/Options.h"

#include "platform/text/Decimal.h"

#include <algorithm>

namespace binsentry {

namespace {

std::optional<std::string> flagValue(const std::vector<std::string>& arguments, std::string_view flag)
{
    const auto found = std::ranges::find(arguments, flag);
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
    if (const auto seconds = flagValue(arguments, "--for"))
        options.seconds = limit(*seconds);
    return options;
}

} // namespace binsentry
