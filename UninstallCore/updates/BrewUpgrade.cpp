#include "UninstallCore/updates/BrewUpgrade.h"

#include "UninstallCore/updates/QuitAndWait.h"

#include <utility>

namespace uninstall::UpdateRun {

namespace {

struct Decoded {
    char32_t code;
    std::size_t length;
};

/// The character at `at` in UTF-8; a byte that starts no well-formed sequence stands for itself, so
/// output of any encoding is split and trimmed without being refused.
Decoded decode(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length <= 1 || at + length > text.size())
        return {lead, 1};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {lead, 1};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return {code, length};
}

bool breaksLine(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

/// Tabs and the space separators of Unicode (category Zs).
bool isBlank(char32_t c)
{
    return c == '\t' || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

std::vector<std::string> brewArguments(const std::string& token) { return {"upgrade", "--cask", token, "--yes"}; }

std::string lastLine(std::string_view text)
{
    std::string_view last;
    // The line being read, from its first character that is not blank to the end of its last one.
    std::size_t first = std::string_view::npos;
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto [code, length] = decode(text, at);
        if (breaksLine(code)) {
            if (first != std::string_view::npos)
                last = text.substr(first, end - first);
            first = std::string_view::npos;
        } else if (!isBlank(code)) {
            if (first == std::string_view::npos)
                first = at;
            end = at + length;
        }
        at += length;
    }
    if (first != std::string_view::npos)
        last = text.substr(first, end - first);
    return std::string(last);
}

UpdateStep brewUpgrade(const UpdateFinding& finding, const UpdateDoor& door, SwapGate& gate, const Progress& progress,
                       std::stop_token stop)
{
    namespace S = UpdateSteps;
    const auto* route = std::get_if<UpdateRoute::Brew>(&finding.route);
    // No cask to upgrade: Homebrew could not have been run.
    if (!route)
        return S::Failed{UpdateFailures::Timeout{}};
    if (stop.stop_requested())
        return S::Stopped{};
    const ItemPath& path = finding.app.path;
    progress(path, S::Installing{});
    return gate.serial([&]() -> UpdateStep {
        // The turn may come long after the run was cancelled: do not quit the app for nothing.
        if (stop.stop_requested())
            return S::Stopped{};
        const bool ran = door.running(finding.app);
        if (ran && !quitAndWait(finding.app, door))
            return S::Failed{UpdateFailures::StillOpen{}};
        const auto run = door.brew(brewArguments(route->token), brewUpgradeLimit, stop);
        if (ran)
            door.launch(path);
        // Once Homebrew has upgraded the cask the app has changed, cancelled or not.
        if (run && run->status == 0)
            return S::Updated{finding.version};
        if (stop.stop_requested())
            return S::Stopped{};
        if (!run)
            return S::Failed{UpdateFailures::Timeout{}};
        return S::Failed{UpdateFailures::Brew{lastLine(run->output)}};
    });
}

} // namespace uninstall::UpdateRun
