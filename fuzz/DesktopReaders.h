#pragma once

// Readers of the desktop's files, written from their rules and nothing else, that the fuzz programs
// of the writers read their output back with: a key file's value (the Desktop Entry rules' escapes),
// an "Exec" value's arguments, a POSIX shell's words, and Thunar's command with the selected item in
// place of "%f". Each answers nothing where the rules call the text invalid, so that a writer whose
// text only happens to come back right is caught as well.

#include "platform/text/Unicode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz::desktop {

/// A key file's string value as its readers unescape it; nothing for an escape the rules do not know,
/// for bytes that are not UTF-8 or for a control character, none of which a value may hold.
inline std::optional<std::string> keyFileValue(std::string_view raw)
{
    if (!platform::unicode::isValidUTF8(raw))
        return std::nullopt;
    std::string value;
    for (std::size_t at = 0; at < raw.size(); ++at) {
        const auto c = static_cast<unsigned char>(raw[at]);
        if (c < 0x20 || c == 0x7f)
            return std::nullopt;
        if (c != '\\') {
            value += raw[at];
            continue;
        }
        if (++at == raw.size())
            return std::nullopt;
        switch (raw[at]) {
        case 's':
            value += ' ';
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        case '\\':
            value += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return value;
}

/// The arguments of an unescaped "Exec" value by the Desktop Entry rules: separated by spaces, a
/// reserved character only inside double quotes, where '"', '`', '$' and '\' are escaped by a
/// backslash; "%%" is a "%", and a field code stands alone as its two characters ("%u"). Nothing for
/// any other text.
inline std::optional<std::vector<std::string>> execArguments(std::string_view value)
{
    constexpr std::string_view reserved = "\t\n\"'\\><~|&;$*?#()`";
    constexpr std::string_view codes = "fFuUdDnNickvm";
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (at < value.size()) {
        if (value[at] == ' ') {
            ++at;
            continue;
        }
        std::string argument;
        if (value[at] == '"') {
            ++at;
            for (;;) {
                if (at == value.size())
                    return std::nullopt;
                const char c = value[at++];
                if (c == '"')
                    break;
                if (c == '\\') {
                    if (at == value.size() || std::string_view("\"`$\\").find(value[at]) == std::string_view::npos)
                        return std::nullopt;
                    argument += value[at++];
                } else if (c == '%') {
                    if (at == value.size() || value[at] != '%')
                        return std::nullopt;
                    argument += '%';
                    ++at;
                } else {
                    argument += c;
                }
            }
            if (at < value.size() && value[at] != ' ')
                return std::nullopt;
        } else {
            while (at < value.size() && value[at] != ' ') {
                const char c = value[at++];
                if (reserved.find(c) != std::string_view::npos)
                    return std::nullopt;
                if (c != '%') {
                    argument += c;
                    continue;
                }
                if (at == value.size())
                    return std::nullopt;
                const char code = value[at++];
                if (code == '%')
                    argument += '%';
                else if (codes.find(code) != std::string_view::npos && argument.empty() &&
                         (at == value.size() || value[at] == ' '))
                    argument = std::string("%") + code;
                else
                    return std::nullopt;
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

/// The words of a POSIX shell's command line without expansions: blanks (space, tab, line feed)
/// separate; single quotes keep every byte; double quotes keep all but '$', '`', '"' and '\', which a
/// backslash escapes (a backslash before anything else stays); a backslash outside quotes keeps the
/// next byte. An unquoted character that the shell would expand or treat as an operator, and an
/// unclosed quote, give nothing.
inline std::optional<std::vector<std::string>> shellWords(std::string_view line)
{
    constexpr std::string_view special = "$`|&;<>()*?[]#~{}";
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at++];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const auto end = line.find('\'', at);
            if (end == std::string_view::npos)
                return std::nullopt;
            word.append(line.substr(at, end - at));
            at = end + 1;
        } else if (c == '"') {
            for (;;) {
                if (at == line.size())
                    return std::nullopt;
                const char q = line[at++];
                if (q == '"')
                    break;
                if (q == '$' || q == '`')
                    return std::nullopt;
                if (q == '\\' && at < line.size() &&
                    std::string_view("$`\"\\\n").find(line[at]) != std::string_view::npos)
                    word += line[at++];
                else
                    word += q;
            }
        } else if (c == '\\') {
            if (at == line.size())
                return std::nullopt;
            word += line[at++];
        } else if (special.find(c) != std::string_view::npos) {
            return std::nullopt;
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

/// A word single-quoted as GLib's g_shell_quote does it.
inline std::string glibQuoted(std::string_view word)
{
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// A file manager's command (Thunar's, Nemo's) with `item` in place of each code `code` ("%f", "%F"),
/// "%%" a "%", as they put it in before GLib splits the line into its shell words.
inline std::string withSelection(std::string_view command, char code, std::string_view item)
{
    std::string line;
    for (std::size_t at = 0; at < command.size(); ++at) {
        if (command[at] == '%' && at + 1 < command.size() && command[at + 1] == code) {
            line += glibQuoted(item);
            ++at;
        } else if (command[at] == '%' && at + 1 < command.size() && command[at + 1] == '%') {
            line += '%';
            ++at;
        } else {
            line += command[at];
        }
    }
    return line;
}

} // namespace fuzz::desktop
