/*
 * Puts together a plain-text report from a name, labelled facts and log lines, and scrubs the
 * lines on the way. build makes one Scrubber, so the name pattern is compiled once, and passes
 * each line through it: the line comes back with home folders shortened to "~", or not at all when
 * a name still stands in it. The newest lines that remain, up to the limit, follow the facts, and
 * a footer closes the text.
 */
#include "TessaryKit/report/DiagnosticReport.h"

#include "TessaryKit/text/Copy.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/Regex.h"
#include "platform/text/Unicode.h"

#include <deque>
#include <memory>

namespace tessary {

namespace {

// Any of the names as a whole word: not inside a longer word, whatever stands at its edges ("Ann's
// Mac (2)"). One pattern for all of them reads each line once.
std::unique_ptr<platform::Regex> wordPattern(const std::vector<std::string>& names)
{
    std::string alternatives;
    for (const auto& name : names) {
        if (name.empty())
            continue;
        if (!alternatives.empty())
            alternatives.push_back('|');
        for (char c : name) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               static_cast<unsigned char>(c) >= 0x80;
            // Every other ASCII character is taken literally; a backslash before a letter could mean more.
            if (!plain)
                alternatives.push_back('\\');
            alternatives.push_back(c);
        }
    }
    // Without a name there must be no pattern at all: an empty group would match in an empty line
    // or between two spaces and drop lines for no reason.
    if (alternatives.empty())
        return nullptr;
    // Lookarounds instead of "\b", which needs a word character on one side and would fail after
    // the ")" of "Mac (2)" at the end of a line.
    return std::make_unique<platform::Regex>("(?i)(?<!\\w)(?:" + alternatives + ")(?!\\w)");
}

// "/" alone or a relative path would match far more than a home folder.
bool isUsableHome(std::string_view home)
{
    // Stops at one character, so "/" or "///" ends as "/" and is refused below.
    while (home.size() > 1 && home.back() == '/')
        home.remove_suffix(1);
    return home.size() > 1 && home.front() == '/';
}

// The line with the prefix made "~" wherever a "/" or the end follows it.
std::string shortened(std::string_view line, std::string_view prefix)
{
    std::string result;
    std::size_t copied = 0;
    std::size_t at = line.find(prefix);
    while (at != std::string_view::npos) {
        const std::size_t end = at + prefix.size();
        // With the prefix "/Users/ann", "/Users/ann/x" becomes "~/x" but "/Users/anna/x" stays.
        // The end is tested first, which keeps the index within the line.
        if (end == line.size() || line[end] == '/') {
            result.append(line.substr(copied, at - copied)).append("~");
            copied = end;
            at = line.find(prefix, end);
        } else {
            // `copied` stays where it is, so the text passed over is still added by a later
            // append.
            at = line.find(prefix, at + 1);
        }
    }
    result.append(line.substr(copied));
    return result;
}

class Scrubber {
public:
    Scrubber(std::string_view macName, std::string_view userName, std::string_view homeFolder)
        : names_(wordPattern({platform::unicode::repaired(macName), platform::unicode::repaired(userName)}))
    {
        if (!userName.empty())
            homes_.push_back("/Users/" + platform::unicode::repaired(userName));
        std::string home = platform::unicode::repaired(homeFolder);
        // shortened expects the "/" after the prefix, not in it: with "/Users/ann/" as prefix,
        // "/Users/ann/x" would not be recognised.
        while (home.size() > 1 && home.back() == '/')
            home.pop_back();
        // The real home folder may differ from the one built from the user name; it is added only
        // then, to spare a second search for the same path.
        if (isUsableHome(home) && (homes_.empty() || home != homes_.front()))
            homes_.push_back(std::move(home));
    }

    std::optional<std::string> operator()(std::string_view text) const
    {
        std::string line = platform::unicode::repaired(text);
        // Home folders go before the names are looked for. The other way round, a path such as
        // "/Users/ann/x" would cost the whole line, as it holds the user name.
        for (const auto& home : homes_)
            if (line.find(home) != std::string::npos)
                line = shortened(line, home);
        if (names_ && names_->isFound(line))
            return std::nullopt;
        return line;
    }

private:
    std::unique_ptr<platform::Regex> names_;
    std::vector<std::string> homes_;
};

} // namespace

std::optional<std::string> DiagnosticReport::scrub(std::string_view line, std::string_view macName,
                                                   std::string_view userName, std::string_view homeFolder)
{
    return Scrubber(macName, userName, homeFolder)(line);
}

std::optional<std::string> DiagnosticReport::scrub(std::string_view line, std::string_view macName,
                                                   std::string_view userName)
{
    return scrub(line, macName, userName, platform::process::homeFolder());
}

std::string DiagnosticReport::build(std::string_view name,
                                    const std::vector<std::pair<std::string, std::string>>& facts,
                                    const std::vector<std::string>& lines, std::string_view macName,
                                    std::string_view userName, std::string_view homeFolder)
{
    const Scrubber scrubber(macName, userName, homeFolder);
    // The limit counts kept lines: dropped lines make room for older ones.
    std::deque<std::string> kept;
    for (const auto& line : lines) {
        if (auto scrubbed = scrubber(line)) {
            kept.push_back(std::move(*scrubbed));
            // The front is the oldest kept line, given that `lines` runs from old to new.
            if (kept.size() > lineLimit)
                kept.pop_front();
        }
    }
    std::string report(name);
    report.append(" report");
    for (const auto& [label, value] : facts)
        report.append("\n").append(label).append(": ").append(value);
    // Ends the last fact; as each line below starts with its own line break, a blank line sets the
    // two apart.
    report.append("\n");
    for (const auto& line : kept)
        report.append("\n").append(line);
    // Gives the blank line before the footer. With no lines kept, the break after the facts
    // already does so, and another would leave two.
    if (!kept.empty())
        report.append("\n");
    report.append("\n").append(Copy::Diagnostics::footer(name, static_cast<Copy::Count>(lineLimit)));
    return report;
}

std::string DiagnosticReport::build(std::string_view name,
                                    const std::vector<std::pair<std::string, std::string>>& facts,
                                    const std::vector<std::string>& lines, std::string_view macName,
                                    std::string_view userName)
{
    return build(name, facts, lines, macName, userName, platform::process::homeFolder());
}

std::string DiagnosticReport::subject(std::string_view name, std::string_view version, std::string_view build)
{
    // Gives text such as "Tool report 1.2 (34)".
    std::string text(name);
    text.append(" report ").append(version).append(" (").append(build).append(")");
    return text;
}

} // namespace tessary
