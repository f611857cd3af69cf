#include "Uninstall/views/Intents/DesktopEntry.h"

#include "TessaryUI/MacCalls/LoginItem.h"
#include "Uninstall/views/Intents/FileManagerItems.h"
#include "Uninstall/views/Intents/OpenRequest.h"

#include <algorithm>
#include <vector>

namespace uninstall::views {

std::string desktopEntryName(std::string_view bundleId) { return std::string(bundleId) + ".desktop"; }

bool carriesInDesktopFiles(std::string_view text) { return tessary::ui::LoginItem::carries(text); }

bool isPlainPath(std::string_view path)
{
    constexpr std::string_view plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@";
    return !path.empty() && path.find_first_not_of(plain) == std::string_view::npos;
}

std::string execArgument(std::string_view argument)
{
    // Quoted only where the rules ask for it, so that a plain argument reads the same to every reader.
    constexpr std::string_view reserved = " \t\n\r\"'\\><~|&;$*?#()`";
    const bool plain = !argument.empty() && argument.find_first_of(reserved) == std::string_view::npos;
    if (!plain)
        return tessary::ui::LoginItem::execValue(std::string(argument));
    std::string value;
    for (const char c : argument)
        value += c == '%' ? std::string("%%") : std::string(1, c);
    return value;
}

std::filesystem::path launcherFile(const std::filesystem::path& dataFolder, std::string_view bundleId)
{
    return dataFolder / std::string(bundleId) / "start";
}

std::string launcherScript(const std::filesystem::path& program, const std::optional<std::string>& roots)
{
    std::string text = "#!/bin/sh\n";
    text.append("# Written by Uninstall at its start for its desktop entry, which starts it through this file.\n");
    text.append("exec ").append(shellWord(program.string()));
    // Every start from the desktop lands on the same Mac as the copy that wrote the entry, so that it
    // reaches that copy rather than starting one on another Mac.
    if (roots)
        text.append(" --roots ").append(shellWord(*roots));
    text.append(" \"$@\"\n");
    return text;
}

std::optional<std::string> desktopEntry(std::string_view name, const std::filesystem::path& launcher)
{
    if (!carriesInDesktopFiles(launcher.string()))
        return std::nullopt;
    // A launcher whose path the generic opener cannot read is started by the shell: GLib looks for the
    // program an entry names before it undoes "%%", and finds none at a path that holds a "%".
    const std::string command = isPlainPath(launcher.string())
                                    ? launcher.string()
                                    : std::string(launcherShell) + " " + execArgument(launcher.string());
    std::string text = "[Desktop Entry]\nType=Application\nName=";
    text.append(name).append("\nComment=Opens harrowly-uninstall:// links and apps handed to ").append(name);
    text.append("\nExec=").append(command).append(" %u\n");
    text.append("MimeType=").append(schemeHandlerType).append(";\n");
    text.append("Categories=Utility;\nTerminal=false\n");
    // The shortcuts, in their order. No desktop asks for the app's name that the first wants: it is
    // started with a blank one.
    struct Action {
        std::string_view id;
        std::string_view name;
        std::string arguments;
    };
    const Action actions[] = {
        {"uninstall-named", appShortcuts[0].shortTitle, std::string(intentSwitch(UninstallAppIntent{})) + " \"\""},
        {"find-leftovers", appShortcuts[1].shortTitle, std::string(intentSwitch(FindLeftoversIntent{}))},
        {"remove-leftovers", appShortcuts[2].shortTitle, std::string(intentSwitch(RemoveLeftoversIntent{}))},
    };
    text.append("Actions=");
    for (const Action& action : actions)
        text.append(action.id).append(";");
    text.append("\n");
    for (const Action& action : actions) {
        text.append("\n[Desktop Action ").append(action.id).append("]\nName=").append(action.name);
        text.append("\nExec=").append(command).append(" ").append(action.arguments).append("\n");
    }
    return text;
}

std::optional<std::string> mimeAppsWithout(const std::string& current, std::string_view type,
                                           std::string_view entryName)
{
    std::string text;
    bool changed = false;
    bool inAssociations = false;
    std::size_t start = 0;
    while (start < current.size()) {
        const std::size_t end = std::min(current.find('\n', start), current.size());
        std::string_view line = std::string_view(current).substr(start, end - start);
        const bool ended = end < current.size();
        start = end + 1;
        // A line ended by CRLF is read without its CR and keeps it.
        const bool cr = line.ends_with('\r');
        if (cr)
            line.remove_suffix(1);
        const std::string_view lineEnd = cr ? (ended ? "\r\n" : "\r") : (ended ? "\n" : "");
        if (line.starts_with("["))
            inAssociations = line == "[Default Applications]" || line == "[Added Associations]";
        const auto equals = line.find('=');
        if (!inAssociations || equals == std::string_view::npos || line.substr(0, equals) != type) {
            text.append(line).append(lineEnd);
            continue;
        }
        // A list of entries, each ended by ";" (the last one may lack it).
        std::string kept;
        bool named = false;
        std::string_view rest = line.substr(equals + 1);
        while (!rest.empty()) {
            const auto semicolon = rest.find(';');
            const auto entry = rest.substr(0, semicolon);
            rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
            if (entry == entryName)
                named = true;
            else if (!entry.empty())
                kept.append(entry).append(";");
        }
        if (!named) {
            text.append(line).append(lineEnd);
            continue;
        }
        changed = true;
        if (!kept.empty())
            text.append(type).append("=").append(kept).append(lineEnd);
    }
    if (!changed)
        return std::nullopt;
    return text;
}

std::filesystem::path applicationsFolder(const std::optional<std::string>& dataHome, const std::string& home)
{
    if (dataHome && !dataHome->empty() && dataHome->front() == '/')
        return std::filesystem::path(*dataHome) / "applications";
    return std::filesystem::path(home) / ".local/share/applications";
}

} // namespace uninstall::views
