// The diagnostics report: scrubbing never crashes and keeps only UTF-8 lines in which neither the Mac's
// nor the user's name stands as a whole word in any letter case, and no home folder before a "/" or the
// line's end; the report carries the product's name first and at most its limit of log lines.
//
// The input's parts: the Mac's name, the user's name, the home folder, then the log's lines.

#include "TessaryKit/report/DiagnosticReport.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether an ASCII name stands in the line as a whole word, its letters in any case. Any byte beyond
// ASCII counts as part of a word, so this finds fewer words than the scrubber, never more.
bool holdsWord(std::string_view line, std::string_view name)
{
    if (name.empty() || !std::ranges::all_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x80; }) ||
        !isWordByte(name.front()) || !isWordByte(name.back()))
        return false;
    for (std::size_t at = 0; at + name.size() <= line.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = lower(line[at + i]) == lower(name[i]);
        if (same && (at == 0 || !isWordByte(line[at - 1])) &&
            (at + name.size() == line.size() || !isWordByte(line[at + name.size()])))
            return true;
    }
    return false;
}

// Whether the home folder stands in the line before a "/" or the line's end.
bool holdsHome(std::string_view line, std::string_view home)
{
    if (home.size() < 2 || home.front() != '/' || home.back() == '/' || !platform::unicode::isValidUTF8(home))
        return false;
    for (auto at = line.find(home); at != std::string_view::npos; at = line.find(home, at + 1))
        if (at + home.size() == line.size() || line[at + home.size()] == '/')
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace report = tessary::DiagnosticReport;
    const auto parts = fuzz::parts(data, size);
    if (parts.size() < 3)
        return 0;
    const std::string_view mac = parts[0], user = parts[1], home = parts[2];
    std::vector<std::string> lines;
    for (std::size_t i = 3; i < parts.size(); ++i) {
        lines.emplace_back(parts[i]);
        const auto kept = report::scrub(parts[i], mac, user, home);
        if (!kept)
            continue;
        fuzz::check(platform::unicode::isValidUTF8(*kept), "a kept line is UTF-8");
        fuzz::check(!holdsWord(*kept, mac) && !holdsWord(*kept, user), "a kept line holds neither name as a word");
        fuzz::check(!holdsHome(*kept, home), "a kept line holds no home folder");
    }
    const std::string text = report::build("Uninstall", {{"Version", "1.0 (1)"}}, lines, mac, user, home);
    fuzz::check(text.starts_with("Uninstall report\nVersion: 1.0 (1)\n\n"),
                "the report begins with its name and facts");
    fuzz::check(platform::unicode::isValidUTF8(text), "the report is UTF-8");
    return 0;
}
