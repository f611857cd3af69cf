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

namespace {

// GLib's white space, which leaves out the vertical tab.
bool isKeyFileSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// One line of a key file as GLib's reader takes it: where it lies, the group it opens or the key it
// gives a value, and where that value begins.
struct KeyFileLine {
    /// Its first byte, the end of what it holds (before "\n", or "\r\n") and the start of the next line.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    /// The name of the group it opens: "[", the name, "]", blanks after it only; an empty name for a
    /// header GLib refuses, which opens no group of ours.
    std::optional<std::string_view> group;
    /// The key it sets in the group it lies in: the text before its first "=", less white space around it.
    std::optional<std::string_view> key;
    std::string_view inGroup;
    /// Its value: after the "=" and the white space that follows it.
    std::size_t valueBegin = 0;
};

std::vector<KeyFileLine> keyFileLines(std::string_view text)
{
    std::vector<KeyFileLine> lines;
    std::string_view group;
    for (std::size_t begin = 0; begin < text.size();) {
        KeyFileLine line;
        line.begin = begin;
        const std::size_t feed = text.find('\n', begin);
        line.next = feed == std::string_view::npos ? text.size() : feed + 1;
        // GLib drops the CR before a line feed, and keeps one that ends the file.
        line.end = feed == std::string_view::npos           ? text.size()
                   : feed > begin && text[feed - 1] == '\r' ? feed - 1
                                                            : feed;
        begin = line.next;
        std::size_t at = line.begin;
        while (at < line.end && isKeyFileSpace(text[at]))
            ++at;
        const std::string_view content = text.substr(at, line.end - at);
        if (content.starts_with('[')) {
            const std::size_t close = content.find(']');
            // After the "]", GLib steps over blanks, and over the bytes that continue a UTF-8 character
            // as if they were part of the one before them, wherever they stand.
            const auto blank = [](char c) {
                return c == ' ' || c == '\t' || (static_cast<unsigned char>(c) & 0xc0) == 0x80;
            };
            if (close != std::string_view::npos && std::ranges::all_of(content.substr(close + 1), blank)) {
                const std::string_view name = content.substr(1, close - 1);
                const bool valid = !name.empty() && std::ranges::none_of(name, [](char c) {
                    return c == '[' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7f;
                });
                group = valid ? name : std::string_view{};
                line.group = group;
            }
        } else if (!content.starts_with('#') && content.find('=') != std::string_view::npos &&
                   !content.starts_with('=')) {
            const std::size_t equals = content.find('=');
            std::string_view key = content.substr(0, equals);
            while (!key.empty() && isKeyFileSpace(key.back()))
                key.remove_suffix(1);
            line.key = key;
            line.valueBegin = at + equals + 1;
            while (line.valueBegin < line.end && isKeyFileSpace(text[line.valueBegin]))
                ++line.valueBegin;
        }
        line.inGroup = group;
        lines.push_back(line);
    }
    return lines;
}

// The entries of a list value as GLib splits it: at each ";" that no backslash escapes, the piece after
// the last one only when it is not empty. Each as its first byte and its end, with the end of its ";".
struct ListPiece {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

std::vector<ListPiece> listPieces(std::string_view text, std::size_t begin, std::size_t end)
{
    std::vector<ListPiece> pieces;
    std::size_t start = begin;
    for (std::size_t at = begin; at < end; ++at) {
        if (text[at] == '\\') {
            ++at;
            continue;
        }
        if (text[at] == ';') {
            pieces.push_back({start, at, at + 1});
            start = at + 1;
        }
    }
    if (start < end)
        pieces.push_back({start, std::min(end, text.size()), std::min(end, text.size())});
    return pieces;
}

bool isAssociationGroup(std::string_view group)
{
    return group == "Default Applications" || group == "Added Associations";
}

std::string_view lineEndOf(std::string_view text)
{
    const auto feed = text.find('\n');
    return feed != std::string_view::npos && feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
}

// The text with its last line ended, that line read as before: GLib drops one CR before a line feed,
// and keeps every CR that ends the file.
std::string ended(std::string text, std::string_view lineEnd)
{
    if (!text.ends_with('\n'))
        text.append(text.ends_with('\r') ? "\r\n" : lineEnd);
    return text;
}

} // namespace

std::optional<std::string> mimeAppsWithDefault(const std::optional<std::string>& current, std::string_view type,
                                               std::string_view entryName)
{
    const std::string ours = std::string(entryName) + ";";
    const std::string line = std::string(type) + "=" + ours;
    if (!current || current->empty())
        return "[Default Applications]\n" + line + "\n";
    const std::string& text = *current;
    std::string result;
    std::size_t copied = 0;
    bool named = false;
    std::optional<std::size_t> firstGroupEnd;
    for (const KeyFileLine& at : keyFileLines(text)) {
        if (at.group == "Default Applications" && !firstGroupEnd)
            firstGroupEnd = at.next;
        if (at.inGroup != "Default Applications" || at.key != type)
            continue;
        named = true;
        const auto pieces = listPieces(text, at.valueBegin, at.end);
        if (!pieces.empty() &&
            std::string_view(text).substr(pieces.front().begin, pieces.front().end - pieces.front().begin) == entryName)
            continue;
        // Before the list the user had, which taking ours away gives back as it was.
        result.append(text, copied, at.valueBegin - copied).append(ours);
        copied = at.valueBegin;
    }
    if (named) {
        if (copied == 0)
            return std::nullopt;
        return result.append(text, copied);
    }
    const std::string_view lineEnd = lineEndOf(text);
    if (firstGroupEnd) {
        result = ended(text.substr(0, *firstGroupEnd), lineEnd);
        return result.append(line).append(lineEnd).append(text, *firstGroupEnd);
    }
    return ended(text, lineEnd).append("[Default Applications]").append(lineEnd).append(line).append(lineEnd);
}

std::optional<std::string> mimeAppsWithout(const std::string& current, std::string_view type,
                                           std::string_view entryName)
{
    std::string text;
    std::size_t copied = 0;
    for (const KeyFileLine& line : keyFileLines(current)) {
        if (!isAssociationGroup(line.inGroup) || line.key != type)
            continue;
        const auto pieces = listPieces(current, line.valueBegin, line.end);
        const auto isOurs = [&](const ListPiece& piece) {
            return std::string_view(current).substr(piece.begin, piece.end - piece.begin) == entryName;
        };
        if (std::ranges::none_of(pieces, isOurs))
            continue;
        // A list of nothing but ours goes whole, with its line's end: the line ours went in alone.
        if (std::ranges::all_of(pieces, isOurs) && pieces.back().next == line.end) {
            text.append(current, copied, line.begin - copied);
            copied = line.next;
            continue;
        }
        // Each of ours goes with its ";", the last one without one with the ";" before it: the rest of
        // the list stays as it was written.
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            const ListPiece& piece = pieces[index];
            if (!isOurs(piece))
                continue;
            const bool ended = piece.next > piece.end;
            const std::size_t from = ended || index == 0 ? piece.begin : pieces[index - 1].end;
            text.append(current, copied, from - copied);
            copied = ended ? piece.next : piece.end;
        }
    }
    if (copied == 0)
        return std::nullopt;
    return text.append(current, copied);
}

std::filesystem::path applicationsFolder(const std::optional<std::string>& dataHome, const std::string& home)
{
    if (dataHome && !dataHome->empty() && dataHome->front() == '/')
        return std::filesystem::path(*dataHome) / "applications";
    return std::filesystem::path(home) / ".local/share/applications";
}

} // namespace uninstall::views
