/*
 * Keeps one process-wide answer to which system is running, and reads such answers from a plist or
 * an os-release file. The setters store a version and a line under one lock and the getters hand
 * out copies. The file readers store nothing themselves, so a caller has to pass their result to a
 * setter. While no line has been set, it is derived from the version on each call.
 */
#include "TessaryKit/system/SystemVersion.h"

#include "platform/files/Files.h"
#include "platform/plist/Plist.h"

#include <charconv>
#include <map>
#include <mutex>

namespace tessary {

namespace {

// Guards both values below, so a reader on another thread cannot copy a string that is half
// replaced.
std::mutex versionLock;
SystemVersion runningVersion;
// Empty while the program has said nothing: the line then follows the running version.
std::optional<std::optional<SystemLine>> runningLine;

std::optional<std::string> osReleaseText(const std::string& file)
{
    const auto bytes = platform::files::read(file);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes.value().begin(), bytes.value().end());
}

// An os-release value: quoted in double or single quotes, with backslash escapes inside double ones.
std::string osReleaseValue(std::string_view value)
{
    // Only a matching pair of quotes is taken off. A single quote character alone, or a value
    // quoted at one end only, is returned unchanged.
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return std::string(value);
    const char quote = value.front();
    value = value.substr(1, value.size() - 2);
    std::string text;
    for (std::size_t at = 0; at < value.size(); ++at) {
        // The backslash is skipped and the character after it taken literally, so "a\"b" gives
        // a"b. A backslash in the last place has nothing to escape and is kept.
        if (quote == '"' && value[at] == '\\' && at + 1 < value.size())
            ++at;
        text += value[at];
    }
    return text;
}

} // namespace

std::string SystemVersion::text() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

SystemVersion SystemVersion::running()
{
    std::lock_guard guard(versionLock);
    return runningVersion;
}

void SystemVersion::setRunning(SystemVersion version)
{
    std::lock_guard guard(versionLock);
    runningVersion = version;
}

std::optional<SystemVersion> SystemVersion::parse(std::string_view text)
{
    int numbers[3] = {0, 0, 0};
    std::size_t count = 0;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (count < 3) {
        const auto [next, error] = std::from_chars(at, end, numbers[count]);
        // from_chars accepts a minus sign, so "-1" has to be refused here. The empty part after
        // the dot in "15." and a number too large for an int arrive as errors.
        if (error != std::errc() || next == at || numbers[count] < 0)
            return std::nullopt;
        ++count;
        at = next;
        if (at == end)
            return SystemVersion{.major = numbers[0], .minor = numbers[1], .patch = numbers[2]};
        if (*at != '.')
            return std::nullopt;
        ++at;
    }
    return std::nullopt;
}

std::optional<SystemVersion> SystemVersion::fromPlist(const std::string& file)
{
    const auto bytes = platform::files::read(file);
    if (!bytes)
        return std::nullopt;
    const auto value = platform::plist::parse(bytes.value());
    const auto* dictionary = value ? value->dictionary() : nullptr;
    const auto* version = dictionary ? platform::plist::string(*dictionary, "ProductVersion") : nullptr;
    return version ? parse(*version) : std::nullopt;
}

std::optional<SystemLine> SystemLine::fromOSRelease(const std::string& file)
{
    const auto text = osReleaseText(file);
    if (!text)
        return std::nullopt;
    std::map<std::string, std::string, std::less<>> fields;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A last line without a line end leaves nothing over, which ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
            continue;
        // Only the first "=" splits the line, so a value may contain more of them. A key that
        // occurs twice keeps its last value.
        fields[std::string(line.substr(0, equals))] = osReleaseValue(line.substr(equals + 1));
    }
    const auto field = [&](std::string_view key) {
        const auto found = fields.find(key);
        return found == fields.end() ? std::string() : found->second;
    };
    std::string name = field("PRETTY_NAME");
    if (name.empty()) {
        name = field("NAME");
        // VERSION only adds to a NAME; alone it names no system, and the result is nothing.
        if (const std::string version = field("VERSION"); !name.empty() && !version.empty())
            name += " " + version;
    }
    if (name.empty())
        return std::nullopt;
    return SystemLine{.label = "System", .text = std::move(name)};
}

std::optional<SystemLine> SystemLine::running()
{
    {
        // The lock must end with this block: SystemVersion::running() takes the same mutex, which
        // cannot be locked twice by one thread.
        std::lock_guard guard(versionLock);
        if (runningLine)
            return *runningLine;
    }
    return of(SystemVersion::running());
}

void SystemLine::setRunning(std::optional<SystemLine> line)
{
    std::lock_guard guard(versionLock);
    // Passing nothing counts as an answer: the outer optional then holds an empty inner one, and
    // running() gives no line instead of falling back on the version.
    runningLine = std::move(line);
}

} // namespace tessary
