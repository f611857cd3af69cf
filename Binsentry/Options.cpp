#include "Binsentry/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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
    // from_chars reads the C notation whatever the process's locale; it takes no "+" of its own.
    const bool plus = text.starts_with('+');
    if (plus)
        text.remove_prefix(1);
    if (text.empty() || (plus && text.starts_with('-')))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value > longestLimit)
        return std::nullopt;
    return std::max(value, 0.0);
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
